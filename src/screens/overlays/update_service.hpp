#pragma once
// UpdateService: looks for updates for as long as the game runs. Native builds ask the patch
// updater at intervals (as soon as the first screen shows, 25 s after start, then every 300 s,
// and on regaining the focus or changing screen once 120 s have passed since the last check),
// download a newer patch silently and then tell the player it is ready; when the host offers a
// whole new app the notice points to the download page. Web builds watch the headers of the
// page's main content file and offer to reload the page when it changed. The notice (layer 110)
// shows only on calm screens: the lobby, the stage map and the world map. Runs while paused.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "engine/node.hpp"
#include "engine/node_ref.hpp"
#include "engine/scene_tree.hpp"
#include "engine/task.hpp"
#include "render/canvas_layer.hpp"
#include "services/patch_host.hpp"
#include "services/patch_updater.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/panel.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::platform {
class Browser;
}

namespace torlune::screens {

class UpdateService : public engine::Node {
 public:
  static constexpr double FIRST_CHECK_DELAY = 25.0;
  static constexpr double FIRST_CHECK_DELAY_WEB = 15.0;
  static constexpr double CHECK_EVERY = 300.0;
  static constexpr double WEB_CHECK_EVERY = 600.0;
  static constexpr double MIN_WEB_CHECK_EVERY = 3.0;
  static constexpr double MIN_BETWEEN_CHECKS = 120.0;
  static constexpr int SIGNATURE_TIMEOUT_MS = 12000;
  static constexpr int LAYER = 110;
  static constexpr engine::Vec2 NOTICE_SIZE{430, 42};
  static constexpr float NOTICE_TOP = 74;
  static constexpr engine::Vec2 WINDOW_SIZE{500, 344};
  static constexpr float WINDOW_SHADE = 0.6f;
  static constexpr int MESSAGE_SIZE = 17;
  static constexpr const char* CONTENT_FILE = "index.pck";
  static constexpr std::array<std::string_view, 3> CALM_SCENES = {"lobby/MainLobby", "lobby/StageSelect",
                                                                  "lobby/WorldMap"};

  enum class State { None, Ready, Full, Web };

  // `args`: the game's command line (--updatetest, --updaterequired, --patchurl=). `browser` opens
  // the download page (may be null).
  UpdateService(services::PatchHost& host, std::vector<std::string> args, platform::Browser* browser = nullptr);
  std::string_view type_name() const override { return "UpdateService"; }

  static bool is_calm(std::string_view screen_name);
  // The web check period for a page query: `updatecheck` (at least 3 s), else 600 s.
  static double web_period(std::string_view page_query);
  // "ETag|Content-Length|Last-Modified" of a HEAD answer, values trimmed.
  static std::string signature_of(const platform::HttpResponse& r);

  // Runs a check now unless one is running or the state is final.
  void check();

  bool working() const { return _working; }
  bool test_mode() const { return _test_mode; }
  State state() const { return _state; }
  bool busy() const { return _busy; }
  int checks_started() const { return _checks; }
  int downloaded_level() const { return _downloaded_level; }
  const json& manifest() const { return _manifest; }
  bool dismissed() const { return _dismissed; }
  const std::string& web_signature() const { return _signature; }
  services::PatchUpdater* updater() const { return _updater; }

  render::CanvasLayer* notice_layer() const { return _layer; }
  ui::Panel* notice() const { return _notice; }
  ui::Label* notice_label() const { return _notice_label; }
  ui::Button* notice_button() const { return _notice_button; }
  ui_kit::CloseButton* notice_close() const { return _notice_close; }
  // The open update window, if any.
  ui_kit::DialogLayer* window() const { return _window.get(); }
  ui::Label* window_message() const { return _window_message.get(); }
  ui::Button* window_main_button() const { return _window_main.get(); }
  ui::Button* window_later_button() const { return _window_later.get(); }

  void open_window();
  // The notice's button: reloads the page in state "web", else opens the update window.
  void press_notice_button();

 protected:
  void _ready() override;
  void _process(double delta) override;

 private:
  void _build_notice();
  void _on_focus();
  void _frame();
  engine::Task _check_native();
  engine::Task _check_web();
  engine::TaskOf<std::string> _page_signature();
  void _on_main_button();
  bool _since_last_check_over_min() const;

  services::PatchHost& _host;
  std::vector<std::string> _args;
  platform::Browser* _browser;
  services::PatchUpdater* _updater = nullptr;
  bool _working = false;
  bool _test_mode = false;
  bool _web = false;
  State _state = State::None;
  bool _busy = false;
  int _checks = 0;
  double _last_check = -1e18;
  json _manifest = json::object();
  int _downloaded_level = 0;
  engine::NodeRef _last_screen;
  bool _seen_screen = false;
  bool _dismissed = false;
  bool _required_shown = false;
  std::string _signature;
  std::string _content_address;
  engine::TimerHandle _first_timer, _repeat_timer;

  render::CanvasLayer* _layer = nullptr;
  ui::Control* _host_control = nullptr;
  ui::Panel* _notice = nullptr;
  ui::Label* _notice_label = nullptr;
  ui::Button* _notice_button = nullptr;
  ui_kit::CloseButton* _notice_close = nullptr;
  engine::Ref<ui_kit::DialogLayer> _window;
  engine::Ref<ui::Label> _window_message;
  engine::Ref<ui::Button> _window_main, _window_later;
};

}  // namespace torlune::screens
