#pragma once
// Native WebSocket client (Boost.Beast): one worker thread per connection runs the socket;
// wss verifies the certificate and the host name and sends SNI.
#include <memory>
#include <string>

#include "platform/web_socket.hpp"

namespace torlune::platform {

struct WebSocketOptions {
  std::string ca_file;              // trusted authorities instead of the system store (tests)
  int connect_timeout_ms = 10000;   // resolving, TCP, TLS and the upgrade together
  int close_timeout_ms = 5000;      // longest a closing handshake may take, ours or the server's
  int idle_ping_ms = 0;             // > 0: ping when the connection is quiet that long
  std::size_t max_message_bytes = 4u * 1024 * 1024;
  // Bytes of read messages that may wait for the owner (see WebSocket::backlog_bytes): past it
  // the socket reads no further until the owner has taken some, so a peer that sends faster
  // than the game takes its messages fills the connection, not the memory.
  std::size_t max_backlog_bytes = 8u * 1024 * 1024;
};

class BeastWebSocket final : public WebSocket {
 public:
  explicit BeastWebSocket(WebSocketOptions options = {});
  // Closes (1001) if still open, waits for the worker (at most about close_timeout_ms), and drops
  // pending events.
  ~BeastWebSocket() override;
  BeastWebSocket(const BeastWebSocket&) = delete;
  BeastWebSocket& operator=(const BeastWebSocket&) = delete;

  bool connect(const std::string& url) override;
  bool send_text(std::string text) override;
  bool ping() override;
  void close(int code = 1000, const std::string& reason = {}) override;
  WebSocketState state() const override { return _state; }
  std::size_t backlog_bytes() const override;
  // The reader has stopped because the backlog reached max_backlog_bytes (natively; a page
  // cannot stop its WebSocket, so there the connection is dropped instead, as for a message
  // over the size limit).
  bool reading_held() const;

  struct Impl;

 private:
  void _deliver_open();
  void _message_taken(std::size_t bytes);
  void _deliver_message(std::string text);
  void _deliver_pong();
  void _deliver_error(std::string error);
  void _deliver_close(int code, std::string reason);

  WebSocketOptions _options;
  WebSocketState _state = WebSocketState::Idle;
  std::shared_ptr<Impl> _impl;
  std::shared_ptr<bool> _alive;  // main thread only: events check it before touching this object
};

}  // namespace torlune::platform
