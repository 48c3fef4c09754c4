#pragma once
// A WebSocket client for text frames. Every event is delivered on the main thread (through
// MainQueue), and `state()` changes only as those events are delivered, so a caller polling once
// per frame always sees a state that matches the events it has handled.
#include <cstddef>
#include <functional>
#include <string>

namespace torlune::platform {

enum class WebSocketState { Idle, Connecting, Open, Closing, Closed };

class WebSocket {
 public:
  virtual ~WebSocket() = default;

  // Starts connecting to a ws:// or wss:// address. False (and no events) when it cannot start:
  // a malformed address, or a socket that is still connecting or open.
  virtual bool connect(const std::string& url) = 0;
  // Queues a text frame; false unless open.
  virtual bool send_text(std::string text) = 0;
  // Sends a ping; its pong raises on_pong.
  virtual bool ping() = 0;
  // Starts the closing handshake; on_close follows once it completes (or fails). Messages that
  // arrive after this call are not delivered.
  virtual void close(int code = 1000, const std::string& reason = {}) = 0;
  virtual WebSocketState state() const = 0;
  // Bytes of messages read from the connection that wait to be delivered to on_message.
  virtual std::size_t backlog_bytes() const { return 0; }

  std::function<void()> on_open;
  std::function<void(const std::string& text)> on_message;
  std::function<void()> on_pong;
  // Always last, once per connection. Abnormal ends (no closing handshake) report 1006.
  std::function<void(int code, const std::string& reason)> on_close;
  // A failure before on_close: cannot connect, time-out, TLS check, lost connection.
  std::function<void(const std::string& error)> on_error;
};

}  // namespace torlune::platform
