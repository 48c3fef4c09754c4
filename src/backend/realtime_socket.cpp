/*
 * Keeps one realtime link alive and turns its messages into handler calls, all driven by frame().
 * The socket's callback only fills `_inbox`; frame() later drains it through _handle(), which
 * picks the handler. A non-empty `_user_id` means the link is wanted, while `_socket` may be null
 * between attempts, with `_retry` counting down to the next one. Links are given up through
 * _drop(), which clears the per-link state and passes the socket to _retire(), and _reap()
 * destroys it once closed. Handlers should be set before start(), and frame() must be called
 * regularly for anything to progress.
 */
#include "backend/realtime_socket.hpp"

#include "core/log.hpp"
#include "platform/beast_web_socket.hpp"

namespace torlune::backend {
namespace {

const char* const TOPIC_PREFIX = "realtime:";

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Frame times add up with rounding errors; a deadline this close counts as reached.
constexpr double DUE_EPSILON = 1e-9;

}  // namespace

RealtimeSocket::RealtimeSocket() {
  _factory = [] { return std::make_unique<platform::BeastWebSocket>(); };
}

RealtimeSocket::~RealtimeSocket() {
  // Moves the current socket to `_retiring` and detaches its callbacks, which hold `this`, so the
  // steps below cover it too.
  _drop(0);
  _reap();
  // A socket whose closing never finished is left to the end of the process rather than
  // waited for.
  for (auto& s : _retiring) s.release();
}

std::string RealtimeSocket::address(const std::string& base_url, const std::string& api_key) {
  std::string url = base_url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (starts_with(url, "https://")) {
    url = "wss://" + url.substr(8);
  } else if (starts_with(url, "http://")) {
    url = "ws://" + url.substr(7);
  }
  return url + "/realtime/v1/websocket?apikey=" + api_key + "&vsn=" + VSN;
}

json RealtimeSocket::join_payload() {
  return {{"config",
           {{"broadcast", {{"self", false}, {"ack", false}}}, {"presence", {{"key", ""}}}, {"private", false}}}};
}

std::string RealtimeSocket::session_topic(const std::string& user_id) {
  return std::string(TOPIC_PREFIX) + "session:" + user_id;
}

std::string RealtimeSocket::whisper_topic(const std::string& user_id) {
  return std::string(TOPIC_PREFIX) + "whisper:" + user_id;
}

void RealtimeSocket::start(const std::string& address, const std::string& user_id) {
  stop();
  if (user_id.empty()) return;
  _address = address;
  _user_id = user_id;
  // A failed first attempt is not final: `_user_id` is already set, so frame() counts the delay
  // down and tries again.
  if (!_connect()) _drop(START_RETRY_SECONDS);
}

bool RealtimeSocket::_connect() {
  _socket = _factory ? _factory() : nullptr;
  if (!_socket) return false;
  _socket->on_message = [this](const std::string& text) {
    // Once one message has been refused, later ones are refused too, even if they would fit: the
    // stream has a gap, and _drop() will discard the whole inbox anyway.
    if (_inbox_overflow) return;
    if (_inbox_bytes + text.size() > MAX_INBOX_BYTES) {
      _inbox_overflow = true;
      return;
    }
    _inbox_bytes += text.size();
    _inbox.push_back(text);
  };
  _socket->on_error = [](const std::string& error) { core::log_warn("realtime: " + error); };
  if (!_socket->connect(_address)) {
    _socket.reset();
    return false;
  }
  ++_connections;
  return true;
}

void RealtimeSocket::_retire(std::unique_ptr<platform::WebSocket> socket) {
  if (!socket) return;
  // The callbacks go first, because a socket that is still closing could otherwise add its late
  // messages to the inbox of the link that replaces it.
  socket->on_message = nullptr;
  socket->on_error = nullptr;
  const auto state = socket->state();
  if (state == platform::WebSocketState::Closed || state == platform::WebSocketState::Idle) return;  // ends here
  if (state != platform::WebSocketState::Closing) socket->close();
  _retiring.push_back(std::move(socket));
}

void RealtimeSocket::_reap() {
  std::erase_if(_retiring, [](const std::unique_ptr<platform::WebSocket>& s) {
    const auto state = s->state();
    return state == platform::WebSocketState::Closed || state == platform::WebSocketState::Idle;
  });
}

// Ends the current link and sets the wait before the next. `_beat_clock` is deliberately not among
// the cleared fields: open time adds up across links, so after 20 s on one link the next sends its
// first heartbeat after 5 s.
void RealtimeSocket::_drop(double retry_seconds) {
  _retire(std::move(_socket));
  _socket.reset();
  _inbox.clear();
  _inbox_bytes = 0;
  _inbox_overflow = false;
  _joined = false;
  _beat_ref.clear();
  _retry = retry_seconds;
}

void RealtimeSocket::stop() {
  _drop(0);
  _user_id.clear();
}

// Unlike the destructor, which releases unfinished sockets without waiting, this destroys them and
// so may block until their threads end.
void RealtimeSocket::shut_down() {
  stop();
  _retiring.clear();
}

void RealtimeSocket::reset() {
  stop();
  _counter = 1;
  _beat_clock = 0;
  _connections = 0;
  _dead_links = 0;
}

std::size_t RealtimeSocket::queued_bytes() const { return _inbox_bytes + (_socket ? _socket->backlog_bytes() : 0); }

void RealtimeSocket::_send(const std::string& topic, const std::string& event, const json& payload) {
  // Counted up before use, so the first ref of a run is "2": the five joins take 2 to 6 and the
  // first heartbeat gets 7.
  ++_counter;
  // Fields in the protocol's order (a json object would sort them): topic, event, payload, ref.
  std::string frame = "{\"topic\":" + core::dump_json(json(topic)) + ",\"event\":" + core::dump_json(json(event)) +
                      ",\"payload\":" + core::dump_json(payload) + ",\"ref\":" +
                      core::dump_json(json(std::to_string(_counter))) + "}";
  _socket->send_text(std::move(frame));
}

void RealtimeSocket::frame(double dt) {
  _reap();
  if (!running()) return;
  if (!_socket) {
    _retry -= dt;
    // While `may_reconnect` says no, the countdown stays expired and the question is asked again
    // on each frame, so the link returns as soon as the answer changes. Without that handler,
    // reconnecting is allowed.
    if (_retry <= DUE_EPSILON && (!_handlers.may_reconnect || _handlers.may_reconnect())) {
      if (!_connect()) _drop(START_RETRY_SECONDS);
    }
    return;
  }
  if (_inbox_overflow) {
    core::log_warn("realtime: messages came faster than they were handled, reconnecting");
    _drop(RECONNECT_SECONDS);
    return;
  }
  const auto state = _socket->state();
  if (state == platform::WebSocketState::Open) {
    // Joins are sent once per link, on the first frame that sees it open; _drop() clears the flag
    // so that a new link joins again.
    if (!_joined) {
      _joined = true;
      const json join = join_payload();
      for (const std::string& topic :
           {session_topic(_user_id), std::string(TOPIC_PREFIX) + "chat:general", std::string(TOPIC_PREFIX) + "chat:shout",
            std::string(TOPIC_PREFIX) + "chat:announce", whisper_topic(_user_id)}) {
        _send(topic, "phx_join", join);
      }
    }
    _beat_clock += dt;
    if (_beat_clock >= HEARTBEAT_SECONDS - DUE_EPSILON) {
      _beat_clock = 0;
      if (!_beat_ref.empty()) {
        // The last heartbeat was never answered: the link is dead even if the socket has not
        // noticed. Drop it and connect again.
        core::log_warn("realtime: heartbeat unanswered, reconnecting");
        ++_dead_links;
        _drop(RECONNECT_SECONDS);
        return;
      }
      _send("phoenix", "heartbeat", json::object());
      // _send() has just advanced the counter, so its current value is the ref that was sent;
      // _handle() clears this when the matching reply arrives.
      _beat_ref = std::to_string(_counter);
    }
  }
  // Closed is included so that messages delivered before the link ended are still handled; the
  // drop at the end of this function would discard them.
  if (state == platform::WebSocketState::Open || state == platform::WebSocketState::Closed) {
    // A handler may sign the player out, which stops the socket mid-loop.
    while (_socket && !_inbox.empty()) {
      // The text is taken out and its bytes subtracted before the handler runs. A handler that
      // stops the socket empties the inbox and zeroes the count, so popping or subtracting
      // afterwards would hit an empty queue and wrap the unsigned count.
      std::string text = std::move(_inbox.front());
      _inbox.pop_front();
      _inbox_bytes -= text.size();
      _handle(text);
    }
  }
  if (_socket && _socket->state() == platform::WebSocketState::Closed) _drop(RECONNECT_SECONDS);
}

// Maps a topic to the channel name handed to the chat handler. Names are matched against a fixed
// list, and an empty result tells _handle() to discard the message.
std::string RealtimeSocket::_chat_channel(const std::string& topic) const {
  const std::string prefix = std::string(TOPIC_PREFIX) + "chat:";
  if (starts_with(topic, prefix)) {
    const std::string name = topic.substr(prefix.size());
    if (name == "general" || name == "shout" || name == "announce") return name;
    return {};
  }
  if (topic == whisper_topic(_user_id)) return "whisper";
  return {};
}

void RealtimeSocket::_handle(const std::string& text) {
  const json frame = core::parse_json(text);
  if (!frame.is_object()) return;  // unreadable frames are ignored
  const std::string event = core::text(frame, "event");
  const std::string topic = core::text(frame, "topic");
  if (event == "phx_reply") {
    // Only the reply to the latest heartbeat counts; one with an older ref leaves the wait in
    // place.
    if (topic == "phoenix" && !_beat_ref.empty() && frame.contains("ref") && frame["ref"].is_string() &&
        frame["ref"].get<std::string>() == _beat_ref) {
      _beat_ref.clear();
    }
    return;  // join replies, refused joins included, change nothing
  }
  if (event != "broadcast") return;
  const json& outer = core::object(frame, "payload");
  const std::string inner_event = core::text(outer, "event");
  // A missing inner payload becomes json null, which the is_object() tests below turn away; a kick
  // still goes through without one, with an empty reason and therefore not as a ban.
  const json inner = outer.contains("payload") ? outer["payload"] : json();
  if (inner_event == "chat") {
    const std::string channel = _chat_channel(topic);
    if (channel.empty() || !inner.is_object()) return;
    json message = inner;
    message["channel"] = channel;
    if (_handlers.chat) _handlers.chat(std::move(message));
    return;
  }
  // Session orders come only on the player's own session topic: the chat topics are public.
  if (topic != session_topic(_user_id)) return;
  if (inner_event == "kick") {
    const std::string reason = inner.is_object() ? core::text(inner, "reason") : std::string();
    if (_handlers.kick) _handlers.kick(reason == "ban");
  } else if (inner_event == "session") {
    if (!inner.is_object()) return;
    const std::string token = core::text(inner, "token");
    if (!token.empty() && _handlers.session) _handlers.session(token);
  }
}

}  // namespace torlune::backend
