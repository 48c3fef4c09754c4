// libFuzzer target: the realtime server's text frames as the realtime socket handles them. The
// input is a run of frames, one per line, delivered by a stand-in WebSocket one frame at a time
// after the five joins and a heartbeat. Whatever the frames hold: no crash; a chat line reaches
// the game only as a map whose channel is one of the four the socket joined; a kick or a session
// order comes only from a frame on the player's own session topic, and a session order always
// carries a key. A kick stops the socket mid-run, as a forced sign-out does, and it starts again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "backend/realtime_socket.hpp"
#include "core/json.hpp"
#include "core/log.hpp"
#include "platform/web_socket.hpp"

namespace {

using namespace torlune;
using backend::RealtimeSocket;

constexpr const char* USER = "u1";
constexpr int MAX_FRAMES = 64;

// Open from the first connect; frames come in only through `deliver`.
class StandInSocket : public platform::WebSocket {
 public:
  bool connect(const std::string&) override {
    _state = platform::WebSocketState::Open;
    return true;
  }
  bool send_text(std::string) override { return _state == platform::WebSocketState::Open; }
  bool ping() override { return false; }
  void close(int, const std::string&) override { _state = platform::WebSocketState::Closed; }
  platform::WebSocketState state() const override { return _state; }
  void deliver(const std::string& text) {
    if (on_message) on_message(text);
  }

 private:
  platform::WebSocketState _state = platform::WebSocketState::Idle;
};

struct Run {
  RealtimeSocket socket;
  StandInSocket* live = nullptr;  // the socket's current connection
  std::string frame;              // the frame being handled
  bool stop_on_kick = false;

  Run() {
    core::set_log_quiet(true);
    socket.set_factory([this] {
      auto s = std::make_unique<StandInSocket>();
      live = s.get();
      return s;
    });
    RealtimeSocket::Handlers h;
    h.chat = [](json message) {
      const std::string channel = core::text(message, "channel");
      if (!message.is_object() ||
          (channel != "general" && channel != "shout" && channel != "announce" && channel != "whisper"))
        std::abort();
    };
    h.kick = [this](bool) {
      from_session_topic();
      if (stop_on_kick) socket.stop();
    };
    h.session = [this](const std::string& token) {
      from_session_topic();
      if (token.empty()) std::abort();
    };
    h.may_reconnect = [] { return true; };
    socket.set_handlers(std::move(h));
  }

  void from_session_topic() const {
    const json f = core::parse_json(frame);
    if (core::text(f, "topic") != RealtimeSocket::session_topic(USER)) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Run run;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  run.socket.reset();
  run.live = nullptr;
  run.stop_on_kick = size % 2 == 1;
  run.socket.start("ws://127.0.0.1/realtime/v1/websocket", USER);
  run.socket.frame(0.0);  // joins
  if (!run.socket.joined()) std::abort();
  // One heartbeat waits for its reply (ref "7", after the joins' "2".."6").
  run.socket.frame(RealtimeSocket::HEARTBEAT_SECONDS);
  if (!run.socket.awaiting_heartbeat()) std::abort();

  std::size_t at = 0;
  for (int n = 0; n < MAX_FRAMES && at <= input.size(); ++n) {
    const std::size_t end = std::min(input.find('\n', at), input.size());
    run.frame = std::string(input.substr(at, end - at));
    at = end + 1;
    if (!run.socket.running()) run.socket.start("ws://127.0.0.1/realtime/v1/websocket", USER);
    if (!run.live || !run.socket.has_socket()) run.socket.frame(RealtimeSocket::RECONNECT_SECONDS);
    if (run.live && run.socket.has_socket()) run.live->deliver(run.frame);
    run.socket.frame(1.0 / 60);
  }
  run.socket.stop();
  return 0;
}
