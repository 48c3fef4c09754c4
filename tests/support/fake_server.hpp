#pragma once
// In-process fake backend on 127.0.0.1 for network tests: a plain HTTP listener and an HTTPS
// listener (test certificate made at test time) sharing one script and one request record, with a
// WebSocket endpoint on both (any path asked to upgrade). Each connection runs on its own thread.
//
//   FakeServer server;
//   server.on("POST", "/rest/v1/rpc/ping", FakeReply::json(200, {{"ok", true}}));
//   ... client.send({.method = "POST", .url = server.https_url() + "/rest/v1/rpc/ping"}, ...);
//   EXPECT_EQ(server.last().body, "{}");
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/json.hpp"

namespace torlune::test {

struct TestCertificate;
using Headers = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::string path;
  std::string query;  // after "?", empty when none
  Headers headers;
  std::string body;
  bool tls = false;
  int connection = 0;  // accept number of the connection that carried it (1, 2, ...)

  std::string header(const std::string& name) const;  // letter case ignored; empty when absent
  json json_body() const;                             // discarded when not JSON
};

// Holds scripted answers until the test opens it (and is opened when the server stops).
class Gate {
 public:
  void open();
  bool is_open() const;
  // Server side: blocks until opened.
  void pass();
  // Test side: waits until `count` requests are held at the gate.
  bool wait_held(int count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  mutable std::mutex _mutex;
  std::condition_variable _cv;
  bool _open = false;
  int _held = 0;
};

struct FakeReply {
  enum class Fault {
    None,
    Drop,          // reset the connection without answering
    Close,         // close the connection cleanly (TLS close_notify, FIN) without answering
    QuietClose,    // answer as if keeping the connection, then close it (a server's idle time-out)
    ResetMidBody,  // announce the whole body, send half of it, reset the connection
    NoLength,      // no Content-Length: the body ends when the server closes
  };

  int status = 200;
  std::string body;
  Headers headers;  // Content-Type defaults to application/json when not given
  Fault fault = Fault::None;
  bool close = false;  // answer with "Connection: close" and close afterwards
  std::shared_ptr<Gate> gate;  // answer only once the gate opens

  static FakeReply json(int status, const torlune::json& body);
  static FakeReply text(int status, std::string body, std::string content_type = "text/plain");
  static FakeReply html(int status, std::string body);  // e.g. a proxy's 502 page
  static FakeReply empty(int status);
  static FakeReply drop();
  static FakeReply close_unanswered();
  static FakeReply reset_mid_body(std::string body);
  FakeReply held_by(std::shared_ptr<Gate> g) &&;
  FakeReply with_header(std::string name, std::string value) &&;
};

using FakeHandler = std::function<FakeReply(const RecordedRequest&)>;

class FakeServer {
 public:
  struct Options {
    const TestCertificate* certificate = nullptr;  // default TestCertificate::localhost()
    bool phoenix_replies = true;  // the WS endpoint answers phx_join and heartbeat itself
    std::uint16_t http_port = 0;  // 0: any free port
  };

  FakeServer();
  explicit FakeServer(Options options);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  std::uint16_t http_port() const;
  std::uint16_t https_port() const;
  std::string http_url() const;   // "http://127.0.0.1:<port>"
  std::string https_url() const;  // "https://127.0.0.1:<port>"
  std::string ws_url() const;     // "ws://127.0.0.1:<port>"
  std::string wss_url() const;
  // CA file that makes clients trust this server's certificate.
  std::string ca_file() const;

  // Script: the latest matching route answers; method "*" matches any; the path is compared
  // without the query. Unscripted requests get 404 with a PostgREST-shaped body.
  void on(const std::string& method, const std::string& path, FakeReply reply);
  void on(const std::string& method, const std::string& path, FakeHandler handler);
  // Answers in turn; the last one repeats.
  void on_sequence(const std::string& method, const std::string& path, std::vector<FakeReply> replies);
  // Answers every request no route matches (in place of the 404).
  void otherwise(FakeHandler handler);

  std::vector<RecordedRequest> requests() const;
  std::size_t request_count() const;
  RecordedRequest last() const;
  bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // TCP connections accepted so far on both listeners.
  int accepts() const;
  // Waits until the server has closed this many of the connections it accepted.
  bool wait_for_closed(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  // WebSocket endpoint.
  int ws_sessions() const;  // upgrades accepted so far
  std::vector<std::string> ws_received() const;  // text frames from clients, in order
  bool wait_for_ws_frames(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  bool wait_for_ws_sessions(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Sends a text frame on the newest open session.
  void ws_push(const std::string& text);
  // A flood: this text frame `count` times back to back on the newest session, each as soon as
  // the connection takes the last (frames pushed meanwhile go first).
  void ws_flood(const std::string& text, int count);
  // Closing handshake with this code on the newest open session.
  void ws_close(int code, const std::string& reason = {});
  // Drops the newest session's TCP connection without a closing handshake.
  void ws_drop();
  // A peer that hangs: the newest session stops reading and writing but keeps its connection
  // open until the server stops, so a close from the client is never answered. With a code it
  // first sends a close frame of its own, then never ends the connection. Returns once the
  // session has stopped (false when there was none).
  bool ws_stall(int close_code = 0);
  // The same, first writing these bytes as they are (e.g. a frame no WebSocket may send).
  bool ws_stall_after(const std::string& bytes);

  struct Impl;

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace torlune::test
