#pragma once
// A TCP listener on 127.0.0.1 for answers that a browser hands back to the game (the native
// Google sign-in). Polled from the frame loop: `poll` never blocks.
#include <cstdint>
#include <functional>
#include <string>

namespace torlune::platform {

struct LoopbackRequest {
  std::string request_line;  // "GET /?access_token=... HTTP/1.1"
  std::string method;
  std::string target;  // path and query
  std::string path;
  std::string query;  // after the first "?", empty when none
};

struct LoopbackAnswer {
  int status = 200;
  std::string html;  // sent as text/html; charset=utf-8, then the connection closes
};

class LoopbackListener {
 public:
  using Handler = std::function<LoopbackAnswer(const LoopbackRequest&)>;

  virtual ~LoopbackListener() = default;
  // Listens on 127.0.0.1:port (0 picks a free port). False when the port is taken.
  virtual bool listen(std::uint16_t port) = 0;
  virtual std::uint16_t port() const = 0;
  virtual bool listening() const = 0;
  // Stops listening and drops every open connection.
  virtual void stop() = 0;
  // Accepts waiting connections, reads what they sent, and for each whose request line is complete
  // asks the handler for the answer, sends it and closes. Returns how many requests were answered.
  virtual int poll(const Handler& handler) = 0;
};

}  // namespace torlune::platform
