#pragma once
// Loopback listener over non-blocking POSIX sockets. A connection that sends no complete request
// line within `READ_LIMIT_MS`, or a line longer than `MAX_LINE`, is answered 400 and closed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/loopback_listener.hpp"

namespace torlune::platform {

class SocketLoopbackListener final : public LoopbackListener {
 public:
  static constexpr std::int64_t READ_LIMIT_MS = 3000;
  static constexpr std::size_t MAX_LINE = 8192;
  static constexpr std::size_t MAX_CONNECTIONS = 8;

  // `clock` gives monotonic milliseconds (tests pass a manual one).
  explicit SocketLoopbackListener(std::function<std::int64_t()> clock = {});
  ~SocketLoopbackListener() override;
  SocketLoopbackListener(const SocketLoopbackListener&) = delete;
  SocketLoopbackListener& operator=(const SocketLoopbackListener&) = delete;

  bool listen(std::uint16_t port) override;
  std::uint16_t port() const override { return _port; }
  bool listening() const override { return _fd >= 0; }
  void stop() override;
  int poll(const Handler& handler) override;

  std::size_t open_connections() const { return _conns.size(); }

 private:
  struct Conn {
    int fd = -1;
    std::int64_t since_ms = 0;
    std::string in;
    std::string out;
    bool answered = false;
    bool shut = false;  // answer sent and our side shut: reading what is left until the peer closes
  };

  void _accept_waiting();
  bool _read(Conn& c);   // false when the peer went away
  bool _flush(Conn& c);  // true when everything was sent
  static std::string _response(int status, const std::string& html);

  std::function<std::int64_t()> _clock;
  int _fd = -1;
  std::uint16_t _port = 0;
  std::vector<Conn> _conns;
};

}  // namespace torlune::platform
