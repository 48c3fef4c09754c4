#include <emscripten/websocket.h>

#include <algorithm>

#include "platform/beast_web_socket.hpp"
#include "platform/main_queue.hpp"

// The WebSocket in the browser: the page's own WebSocket object, created and answered on the main
// thread. Its events still go through MainQueue, so they arrive where and when the native ones do.
namespace torlune::platform {

struct BeastWebSocket::Impl {
  EMSCRIPTEN_WEBSOCKET_T socket = 0;
  BeastWebSocket* owner = nullptr;
  std::shared_ptr<bool> alive;
  std::size_t max_message_bytes = 0;
  std::size_t max_backlog_bytes = 0;
  // Bytes of messages posted to the main queue and not yet delivered. A page cannot make its
  // WebSocket wait, so a backlog over the limit drops the connection.
  std::size_t backlog = 0;
  bool overflowed = false;

  template <class Fn>
  void later(Fn fn) {
    MainQueue::instance().post([alive = alive, owner = owner, fn = std::move(fn)]() mutable {
      if (*alive) fn(*owner);
    });
  }
};

BeastWebSocket::BeastWebSocket(WebSocketOptions options) : _options(std::move(options)) {}

BeastWebSocket::~BeastWebSocket() {
  if (_alive) *_alive = false;
  if (_impl && _impl->socket) {
    emscripten_websocket_close(_impl->socket, 1000, "");
    emscripten_websocket_delete(_impl->socket);
  }
}

bool BeastWebSocket::connect(const std::string& url) {
  if (_state == WebSocketState::Connecting || _state == WebSocketState::Open ||
      _state == WebSocketState::Closing) {
    return false;
  }
  if (url.rfind("ws://", 0) != 0 && url.rfind("wss://", 0) != 0) return false;
  if (_impl && _impl->socket) emscripten_websocket_delete(_impl->socket);
  if (_alive) *_alive = false;
  _alive = std::make_shared<bool>(true);
  auto impl = std::make_shared<Impl>();
  impl->owner = this;
  impl->alive = _alive;
  impl->max_message_bytes = _options.max_message_bytes;
  impl->max_backlog_bytes = _options.max_backlog_bytes;

  EmscriptenWebSocketCreateAttributes attr;
  emscripten_websocket_init_create_attributes(&attr);
  attr.url = url.c_str();
  attr.createOnMainThread = EM_TRUE;
  const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attr);
  if (socket <= 0) return false;
  impl->socket = socket;
  _impl = impl;
  _state = WebSocketState::Connecting;
  Impl* raw = impl.get();
  emscripten_websocket_set_onopen_callback(
      socket, raw, [](int, const EmscriptenWebSocketOpenEvent*, void* d) -> EM_BOOL {
        static_cast<Impl*>(d)->later([](BeastWebSocket& ws) { ws._deliver_open(); });
        return EM_TRUE;
      });
  emscripten_websocket_set_onmessage_callback(
      socket, raw, [](int, const EmscriptenWebSocketMessageEvent* e, void* d) -> EM_BOOL {
        auto* impl = static_cast<Impl*>(d);
        if (!e->isText) return EM_TRUE;  // the game speaks text frames only
        // A page may close only with 1000 or a code of 3000-4999 (any other throws inside the
        // page's close): the private 4009 and 4008 stand for 1009 and 1008.
        if (e->numBytes > impl->max_message_bytes) {
          emscripten_websocket_close(impl->socket, 4009, "message too big");
          impl->later([](BeastWebSocket& ws) { ws._deliver_error("a message was larger than allowed"); });
          return EM_TRUE;
        }
        if (impl->overflowed) return EM_TRUE;
        // The same bound as a native socket's: a message is taken while less than the limit waits.
        if (impl->backlog >= std::max<std::size_t>(impl->max_backlog_bytes, 1)) {
          impl->overflowed = true;
          emscripten_websocket_close(impl->socket, 4008, "messages came faster than they were read");
          impl->later([](BeastWebSocket& ws) { ws._deliver_error("messages came faster than the game could read them"); });
          return EM_TRUE;
        }
        // Text frames arrive with a closing zero byte.
        std::string text(reinterpret_cast<const char*>(e->data), e->numBytes ? e->numBytes - 1 : 0);
        impl->backlog += text.size();
        impl->later([t = std::move(text)](BeastWebSocket& ws) mutable { ws._deliver_message(std::move(t)); });
        return EM_TRUE;
      });
  emscripten_websocket_set_onerror_callback(
      socket, raw, [](int, const EmscriptenWebSocketErrorEvent*, void* d) -> EM_BOOL {
        static_cast<Impl*>(d)->later([](BeastWebSocket& ws) { ws._deliver_error("the connection failed"); });
        return EM_TRUE;
      });
  emscripten_websocket_set_onclose_callback(
      socket, raw, [](int, const EmscriptenWebSocketCloseEvent* e, void* d) -> EM_BOOL {
        const int code = e->wasClean ? e->code : 1006;
        std::string reason = e->reason;
        static_cast<Impl*>(d)->later(
            [code, r = std::move(reason)](BeastWebSocket& ws) mutable { ws._deliver_close(code, std::move(r)); });
        return EM_TRUE;
      });
  return true;
}

bool BeastWebSocket::send_text(std::string text) {
  if (_state != WebSocketState::Open) return false;
  return emscripten_websocket_send_utf8_text(_impl->socket, text.c_str()) == EMSCRIPTEN_RESULT_SUCCESS;
}

bool BeastWebSocket::ping() {
  // A page cannot send pings (the browser answers the server's own); an open socket is taken as
  // answered, so keep-alive checks that rely on pongs see the connection as alive.
  if (_state != WebSocketState::Open) return false;
  _impl->later([](BeastWebSocket& ws) { ws._deliver_pong(); });
  return true;
}

std::size_t BeastWebSocket::backlog_bytes() const { return _impl ? _impl->backlog : 0; }

bool BeastWebSocket::reading_held() const { return false; }

void BeastWebSocket::_message_taken(std::size_t bytes) { _impl->backlog -= bytes; }

void BeastWebSocket::close(int code, const std::string& reason) {
  if (_state != WebSocketState::Open && _state != WebSocketState::Connecting) return;
  _state = WebSocketState::Closing;
  emscripten_websocket_close(_impl->socket, static_cast<unsigned short>(code), reason.c_str());
}

}  // namespace torlune::platform
