#pragma once
// StartScreen ("StartScreen"): the first screen of the program. Over the animated title art it
// shows a news board with four tabbed pages, START, the server selector, the settings gear and
// the version. START fades to black in 0.4 s and opens the sign-in screen; a password-recovery
// link presses START by itself. Builds that patch themselves offer a downloaded update first.
// Dialogs: the server check (the backend's /auth/v1/health), the settings window with a quit
// entry, and the quit confirmation (desktop builds only). The screen stores nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "engine/task.hpp"
#include "services/patch_updater.hpp"
#include "ui/button.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "ui/progress_bar.hpp"
#include "ui/rich_text_label.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::platform {
class Browser;
}
namespace torlune::ui_kit {
class StatusLight;
}

namespace torlune::screens {

class GearIcon;
class ServerBar;
class StartParallax;
class StartPlateArt;
class TabGlow;
class TitleBackdrop;

class StartScreen : public ui::Control {
 public:
  static constexpr const char* SCREEN = "StartScreen";
  static constexpr const char* LOGIN = "lobby/LoginScreen";
  static constexpr const char* HEALTH_PATH = "/auth/v1/health";
  static constexpr double FADE_SECONDS = 0.4;
  static constexpr double QUIT_FADE_SECONDS = 0.3;
  static constexpr double DIALOG_FADE_SECONDS = 0.16;
  static constexpr double GLOW_MOVE_SECONDS = 0.2;
  static constexpr double HEALTH_TIMEOUT = 6.0;
  static constexpr double RESTART_PAUSE = 0.8;
  static constexpr int FADE_ORDER = 40;    // the START fade, above the dialogs
  static constexpr int UPDATE_ORDER = 45;  // the update dialog, above the START fade
  static constexpr int QUIT_ORDER = 50;    // the quit fade, above everything

  // Placement over the art, fractions of the screen (left, top, width, height).
  static constexpr engine::Rect2 BOARD{0.43f, 0.18f, 0.565f, 0.676f};
  static constexpr engine::Rect2 BOARD_BASE{0.425f, 0.66f, 0.6f, 0.355f};
  static constexpr engine::Rect2 FRONT_STRIP{0.4f, 0.8f, 0.6f, 0.2f};
  static constexpr engine::Rect2 GRASS_LINE{-0.1f, 0.795f, 0.6f, 0.15f};
  static constexpr engine::Rect2 START_RECT{0.0963f, 0.7642f, 0.29f, 0.122f};
  static constexpr engine::Rect2 SERVER_RECT{0.1104f, 0.8938f, 0.26f, 0.0563f};
  static constexpr engine::Rect2 GEAR_RECT{0.9283f, 0.8844f, 0.0455f, 0.0804f};
  static constexpr engine::Rect2 TAB_RECTS[4] = {{0.5119f, 0.2963f, 0.087f, 0.0629f},
                                                 {0.6066f, 0.2909f, 0.0899f, 0.0635f},
                                                 {0.7029f, 0.2861f, 0.0915f, 0.0649f},
                                                 {0.8023f, 0.2807f, 0.0983f, 0.0683f}};
  // Where tab `index` stands: on the painted board where its picture puts it (the tabs step up
  // with the board's perspective); on the drawn stand-in board all four in one row.
  static engine::Rect2 tab_rect(int index, bool painted_board);
  static constexpr engine::Rect2 NEWS_TITLE{0.52f, 0.405f, 0.368f, 0.055f};
  static constexpr engine::Rect2 NEWS_BODY{0.53f, 0.475f, 0.348f, 0.29f};
  static constexpr float BODY_RIGHT = 0.878f;
  static constexpr float TITLE_CENTRE = 0.704f;
  static constexpr float PARAGRAPH_GAP = 10;

  struct NewsPage {
    std::string tab, title, body;
    bool list = false;
  };
  // The four pages in the current language.
  static std::vector<NewsPage> _news_pages();

  enum class Verdict { Offline, Checking, CannotConnect, Smooth, Normal, Slow };
  // Reachable: an answer came with a status from 1 to 499.
  static Verdict verdict(bool online, bool reachable, int ms);
  static std::string verdict_text(Verdict v, int ms);
  static engine::Color verdict_text_color(Verdict v);
  // The light's colour; nullopt keeps the one shown.
  static std::optional<engine::Color> verdict_light_color(Verdict v);

  // ---- seams for the app and for tests
  // The monotonic millisecond clock the server check is timed with.
  static void set_clock(std::function<std::int64_t()> clock);
  // Makes the update check's updater (the app hands in its patch host and arguments).
  static void set_updater_factory(std::function<std::unique_ptr<services::PatchUpdater>()> factory);
  // The browser that opens the download page.
  static void set_browser(platform::Browser* browser);
  // Overrides whether this build may quit from the screen (nullopt: desktop builds only).
  static void set_quit_allowed_override(std::optional<bool> allowed);
  static bool quit_allowed();

  StartScreen();
  ~StartScreen() override;
  std::string_view type_name() const override { return "StartScreen"; }

  // ---- what tests and neighbours read
  TitleBackdrop* backdrop() const { return _backdrop; }
  StartParallax* parallax() const { return _parallax; }
  StartPlateArt* plate() const { return _plate; }
  ui::Button* start_button() const { return _start; }
  ui::Button* server_button() const { return _server_button; }
  ui::Button* settings_button() const { return _settings_button; }
  ServerBar* server_bar() const { return _server_bar; }
  GearIcon* gear() const { return _gear; }
  TabGlow* tab_glow() const { return _glow; }
  ui::Button* tab(int i) const { return _tabs[i]; }
  int page() const { return _page; }
  engine::Rect2 glow_fraction() const { return _glow_now; }
  ui::Label* news_title() const { return _title; }
  const std::vector<ui::Label*>& body_labels() const { return _body; }
  ui::Label* version_label() const { return _version; }
  ui_kit::DialogLayer* server_dialog() const { return _server_dialog; }
  ui_kit::DialogLayer* settings_dialog() const { return _settings_dialog; }
  ui_kit::DialogLayer* exit_dialog() const { return _exit_dialog; }
  ui_kit::DialogLayer* update_dialog() const { return _update_dialog; }
  ui::Label* server_status() const { return _status_text; }
  ui_kit::StatusLight* server_light() const { return _status_light; }
  ui::Label* server_name() const { return _server_name; }
  bool ping_busy() const { return _ping_busy; }
  int server_checks() const { return _checks; }
  ui::ColorRect* start_fade() const { return _fade; }
  ui::ColorRect* quit_fade() const { return _quit_fade; }
  bool leaving() const { return _leaving; }
  ui::Label* update_message() const { return _update_message; }
  ui::Label* update_status() const { return _update_status; }
  ui::ProgressBar* update_bar() const { return _update_bar; }
  ui::Button* update_main_button() const { return _update_main; }
  ui::Button* update_later_button() const { return _update_later; }

  // ---- operations
  void _show_news_page(int index);
  void _layout_news_body(const std::string& body, bool is_list, const std::string& title);
  void _on_start_pressed();
  void _open_server_dialog();
  void _open_settings_dialog();
  void _open_exit_dialog();
  void _quit_game();

 protected:
  void _ready() override;
  void _input(engine::InputEvent& event) override;

 private:
  void _build_screen();
  void _add_version_label();
  void _start_music();
  void _build_start();
  void _build_server_bar();
  void _build_gear();
  void _build_tabs();
  void _build_server_dialog();
  void _build_settings_dialog();
  void _build_exit_dialog();
  ui_kit::DialogLayer* _make_dialog(const std::string& title_text);
  void _show_dialog(ui_kit::DialogLayer* layer);
  static void _style_dialog_button(ui::Button* button);
  void _set_verdict(Verdict v, int ms);
  engine::Task _check_server();
  engine::Task _check_for_update();
  engine::Task _run_update(json manifest);
  void _build_update_dialog(const services::PatchCheck& check, bool required);
  engine::Task _after_opening();

  ui::Label* _add_label(const std::string& text, const engine::Rect2& rect, int font_size, engine::Color color,
                        ui::HAlign alignment);
  ui::Button* _add_button(const std::string& text, const engine::Rect2& rect, int font_size, float hover_radius = 0);
  ui::Control* _add_image(render::TexturePtr texture, const engine::Rect2& rect);
  static void _apply_rect(ui::Control* control, const engine::Rect2& rect);
  static void _no_shadow(ui::Label* label);

  TitleBackdrop* _backdrop = nullptr;
  StartParallax* _parallax = nullptr;
  StartPlateArt* _plate = nullptr;
  ui::RichTextLabel* _caption = nullptr;
  ui::Button* _start = nullptr;
  ServerBar* _server_bar = nullptr;
  ui::Button* _server_button = nullptr;
  GearIcon* _gear = nullptr;
  ui::Button* _settings_button = nullptr;
  ui::Button* _tabs[4] = {};
  TabGlow* _glow = nullptr;
  bool _board_painted = false;  // the board picture was found
  bool _glow_placed = false;
  engine::Rect2 _glow_now;
  int _page = 0;
  ui::Label* _title = nullptr;
  std::vector<ui::Label*> _body;
  ui::Label* _version = nullptr;

  ui_kit::DialogLayer* _server_dialog = nullptr;
  ui_kit::DialogLayer* _settings_dialog = nullptr;
  ui_kit::DialogLayer* _exit_dialog = nullptr;
  ui_kit::StatusLight* _status_light = nullptr;
  ui::Label* _status_text = nullptr;
  ui::Label* _server_name = nullptr;
  bool _online = false;
  bool _ping_busy = false;
  int _checks = 0;

  ui::ColorRect* _fade = nullptr;
  ui::ColorRect* _quit_fade = nullptr;
  bool _leaving = false;
  bool _quitting = false;

  services::PatchUpdater* _updater = nullptr;
  ui_kit::DialogLayer* _update_dialog = nullptr;
  ui::Label* _update_message = nullptr;
  ui::Label* _update_status = nullptr;
  ui::ProgressBar* _update_bar = nullptr;
  ui::Button* _update_main = nullptr;
  ui::Button* _update_later = nullptr;
  std::string _update_state;
  bool _update_required = false;
  bool _close_only = false;
};

}  // namespace torlune::screens
