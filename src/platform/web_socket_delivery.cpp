#include "platform/beast_web_socket.hpp"

// What a socket tells its owner, on the main thread, for both socket forms (Boost.Beast natively,
// the browser's WebSocket in a page): each event only in the states where it still means
// something, so a socket the owner closed meanwhile reports nothing more.
namespace torlune::platform {

void BeastWebSocket::_deliver_open() {
  if (_state != WebSocketState::Connecting) return;  // closed by the caller meanwhile
  _state = WebSocketState::Open;
  if (on_open) on_open();
}

void BeastWebSocket::_deliver_message(std::string text) {
  _message_taken(text.size());  // off the backlog whether or not it is still wanted
  if (_state != WebSocketState::Open) return;
  if (on_message) on_message(text);
}

void BeastWebSocket::_deliver_pong() {
  if (_state == WebSocketState::Open && on_pong) on_pong();
}

void BeastWebSocket::_deliver_error(std::string error) {
  if (_state == WebSocketState::Closed || _state == WebSocketState::Idle) return;
  if (on_error) on_error(error);
}

void BeastWebSocket::_deliver_close(int code, std::string reason) {
  if (_state == WebSocketState::Closed || _state == WebSocketState::Idle) return;
  _state = WebSocketState::Closed;
  if (on_close) on_close(code, reason);
}

}  // namespace torlune::platform
