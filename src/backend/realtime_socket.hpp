#pragma once
// The realtime socket: one Phoenix-channel connection (JSON text frames, vsn 1.0.0) to the
// backend's realtime service, polled once per frame on the main thread.
//
// It joins five topics in order (the player's session topic, the three public chat channels,
// the player's whisper topic), sends a heartbeat every 25 s of open connection and reconnects
// 3 s after the connection closes (5 s when a connection cannot even start). A heartbeat whose
// reply has not come by the next beat means a dead link: the socket is dropped and reconnects.
//
// What waits is bounded: the socket reads no further while 8 MB of messages wait for the main
// thread (back-pressure), and each frame handles everything the last drain of the main queue
// delivered; should the waiting messages pass MAX_INBOX_BYTES all the same (frames that do not
// come), the link is dropped and repaired like any lost one.
//
// Who may say what: session orders ("kick", "session") count only on the player's own session
// topic, and a chat line's channel is the topic it came on, never what its payload claims.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/json.hpp"

namespace torlune::platform {
class WebSocket;
}

namespace torlune::backend {

class RealtimeSocket {
 public:
  static constexpr double HEARTBEAT_SECONDS = 25.0;
  static constexpr double RECONNECT_SECONDS = 3.0;
  static constexpr double START_RETRY_SECONDS = 5.0;
  static constexpr const char* VSN = "1.0.0";
  static constexpr std::size_t MAX_INBOX_BYTES = std::size_t{16} << 20;

  using SocketFactory = std::function<std::unique_ptr<platform::WebSocket>()>;
  struct Handlers {
    std::function<void(json message)> chat;         // channel set from the topic
    std::function<void(bool banned)> kick;          // a game master's kick
    std::function<void(const std::string& token)> session;  // the account's newest session key
    std::function<bool()> may_reconnect;            // still signed in with a key
  };

  RealtimeSocket();
  ~RealtimeSocket();
  RealtimeSocket(const RealtimeSocket&) = delete;
  RealtimeSocket& operator=(const RealtimeSocket&) = delete;

  // "wss://host/realtime/v1/websocket?apikey=<key>&vsn=1.0.0" ("ws://" for an http address).
  static std::string address(const std::string& base_url, const std::string& api_key);
  static json join_payload();

  void set_factory(SocketFactory factory) { _factory = std::move(factory); }
  void set_handlers(Handlers handlers) { _handlers = std::move(handlers); }

  // Stops any running socket, then connects for this user.
  void start(const std::string& address, const std::string& user_id);
  // Closes and drops the socket and forgets the user: no more per-frame work.
  void stop();
  // At exit: stops, and lets go of the sockets still closing, whose worker threads are joined
  // as they go.
  void shut_down();
  // The per-frame work; `dt` is real seconds.
  void frame(double dt);

  bool running() const { return !_user_id.empty(); }
  bool has_socket() const { return _socket != nullptr; }
  bool joined() const { return _joined; }
  const std::string& user_id() const { return _user_id; }
  double heartbeat_clock() const { return _beat_clock; }
  double retry_countdown() const { return _retry; }
  // A heartbeat was sent and its reply has not come yet.
  bool awaiting_heartbeat() const { return !_beat_ref.empty(); }
  // Sockets let go that have not finished closing yet.
  int closing_sockets() const { return static_cast<int>(_retiring.size()); }
  // Connections opened since the start of the run, and links found dead.
  int connections() const { return _connections; }
  int dead_links() const { return _dead_links; }
  // Bytes of messages that wait: read by the socket and not yet delivered, and delivered and not
  // yet handled.
  std::size_t queued_bytes() const;
  // Back to a fresh run: counter at 1 (tests).
  void reset();

  // The topics of one user, in join order.
  static std::string session_topic(const std::string& user_id);
  static std::string whisper_topic(const std::string& user_id);

 private:
  bool _connect();
  void _drop(double retry_seconds);
  void _retire(std::unique_ptr<platform::WebSocket> socket);
  void _reap();
  void _send(const std::string& topic, const std::string& event, const json& payload);
  void _handle(const std::string& text);
  std::string _chat_channel(const std::string& topic) const;

  SocketFactory _factory;
  Handlers _handlers;
  std::unique_ptr<platform::WebSocket> _socket;
  // Sockets that were let go and are still closing. Destroying one waits for its thread, so
  // that happens only once it has closed: the frame loop never waits on a slow closing handshake.
  std::vector<std::unique_ptr<platform::WebSocket>> _retiring;
  std::deque<std::string> _inbox;
  std::size_t _inbox_bytes = 0;
  bool _inbox_overflow = false;  // a message did not fit: the link is dropped at the next frame
  std::string _address;
  std::string _user_id;
  bool _joined = false;
  double _beat_clock = 0;
  double _retry = 0;
  std::string _beat_ref;  // ref of the heartbeat still waiting for its reply
  std::int64_t _counter = 1;
  int _connections = 0;
  int _dead_links = 0;
};

}  // namespace torlune::backend
