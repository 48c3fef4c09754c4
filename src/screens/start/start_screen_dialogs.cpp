// The start screen's server, settings and quit dialogs, and its update offer.
#include <algorithm>
#include <cstdio>

#include "backend/backend.hpp"
#include "core/clock.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "platform/system_browser.hpp"
#include "screens/common/settings_window.hpp"
#include "screens/start/exit_door.hpp"
#include "screens/start/start_screen.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui_kit/status_light.hpp"
#include "ui_kit/tick.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using engine::Color;
using services::Lang;
using services::PatchUpdater;
using ui_kit::UIKit;

namespace {

// The slot is a function-local static, so it exists from the first call, whichever file asks
// first, and every StartScreen shares it. It starts out as an empty std::function, which now_ms()
// treats as "use the real clock".
std::function<std::int64_t()>& clock_slot() {
  static std::function<std::int64_t()> clock;
  return clock;
}
// Tests the slot on each call, so a clock set or cleared between two readings takes effect at
// once. Both readings of one measurement must come from the same clock, or the difference means
// nothing.
std::int64_t now_ms() { return clock_slot() ? clock_slot()() : core::monotonic_ms(); }

// Empty until set_updater_factory() fills it; while it is empty _check_for_update() ends at once
// and no update is offered.
std::function<std::unique_ptr<PatchUpdater>()>& updater_slot() {
  static std::function<std::unique_ptr<PatchUpdater>()> factory;
  return factory;
}

// Returns a reference to the pointer so that set_browser() can assign through it. The slot does
// not own the browser: whoever sets it must keep it alive while the download button can be
// pressed. Null selects the system browser.
platform::Browser*& browser_slot() {
  static platform::Browser* browser = nullptr;
  return browser;
}

// Three states: true and false force the answer of quit_allowed(), nullopt leaves it to
// SettingsWindow.
std::optional<bool>& quit_override() {
  static std::optional<bool> allowed;
  return allowed;
}

// The pattern is used as a printf format, so each translation must hold exactly one %d and write
// any other percent sign as %%. Results longer than 127 bytes are cut, and Thai letters take three
// bytes each in UTF-8.
std::string with_number(const std::string& pattern, int value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern.c_str(), value);
  return buf;
}

// The four numbers are fractions of the layer. With every offset at zero the panel's edges lie
// exactly on its anchors, so 0.27 to 0.73 gives a panel 46% as wide as the layer, whatever the
// window size.
void centre_panel(ui_kit::DialogLayer* layer, float left, float top, float right, float bottom) {
  ui::PanelContainer* panel = layer->panel();
  panel->set_anchor(ui::SIDE_LEFT, left, false);
  panel->set_anchor(ui::SIDE_TOP, top, false);
  panel->set_anchor(ui::SIDE_RIGHT, right, false);
  panel->set_anchor(ui::SIDE_BOTTOM, bottom, false);
  for (auto side : {ui::SIDE_LEFT, ui::SIDE_TOP, ui::SIDE_RIGHT, ui::SIDE_BOTTOM}) panel->set_offset(side, 0);
}

ui::Control* gap(ui::Control* parent, float height) {
  auto* spacer = parent->make_child<ui::Control>("Gap");
  spacer->set_custom_minimum_size({0, height});
  // An empty spacer must not swallow clicks or hover meant for what lies around it.
  spacer->set_mouse_filter(ui::MouseFilter::Ignore);
  return spacer;
}

ui::Label* text_label(ui::Control* parent, const std::string& text, int size, Color color) {
  auto* label = parent->make_child<ui::Label>(text);
  label->set_font_size(size);
  label->set_font_color(color);
  label->set_horizontal_alignment(ui::HAlign::Center);
  label->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  return label;
}

// Takes no keyboard focus, so the button reacts to the pointer alone. The caller connects pressed
// and sets a name where one is needed.
ui::Button* dialog_button(ui::Control* parent, const std::string& text, bool primary, int size, engine::Vec2 min) {
  auto* b = parent->make_child<ui::Button>(text);
  if (primary) UIKit::style_primary(b, size);
  else UIKit::style_secondary(b, size);
  b->set_focus_mode(ui::FocusMode::None);
  b->set_custom_minimum_size(min);
  b->set_default_cursor_shape(ui::CursorShape::PointingHand);
  return b;
}

ui::HBoxContainer* button_row(ui::Control* parent) {
  auto* row = parent->make_child<ui::HBoxContainer>("Buttons");
  row->set_separation(14);
  row->set_alignment(ui::BoxAlignment::Center);
  return row;
}

}  // namespace

void StartScreen::set_clock(std::function<std::int64_t()> clock) { clock_slot() = std::move(clock); }
void StartScreen::set_updater_factory(std::function<std::unique_ptr<PatchUpdater>()> factory) {
  updater_slot() = std::move(factory);
}
void StartScreen::set_browser(platform::Browser* browser) { browser_slot() = browser; }
void StartScreen::set_quit_allowed_override(std::optional<bool> allowed) { quit_override() = allowed; }
// The override wins even when it is false, because value_or tests whether a value is present and
// not whether it is true.
bool StartScreen::quit_allowed() { return quit_override().value_or(SettingsWindow::quit_allowed()); }

// ---------------------------------------------------------------------------------------------
// Verdicts

StartScreen::Verdict StartScreen::verdict(bool online, bool reachable, int ms) {
  // Order matters: ms means something only once an answer came, so the two failure cases are
  // settled first. The limits are exclusive: 199 ms is Smooth, 200 and 449 are Normal, 450 is
  // Slow. Checking is never returned here; callers set it themselves while a request is running.
  if (!online) return Verdict::Offline;
  if (!reachable) return Verdict::CannotConnect;
  if (ms < 200) return Verdict::Smooth;
  if (ms < 450) return Verdict::Normal;
  return Verdict::Slow;
}

// Only Smooth, Normal and Slow print ms; the other verdicts ignore it, which is why callers pass 0
// with them.
std::string StartScreen::verdict_text(Verdict v, int ms) {
  switch (v) {
    case Verdict::Offline: return Lang::t("Offline play only", "เล่นแบบออฟไลน์เท่านั้น");
    case Verdict::Checking: return Lang::t("Checking…", "กำลังตรวจสอบ…");
    case Verdict::CannotConnect: return Lang::t("Cannot connect", "เชื่อมต่อไม่ได้");
    case Verdict::Smooth: return with_number(Lang::t("Smooth • %d ms", "ลื่นไหล • %d ms"), ms);
    case Verdict::Normal: return with_number(Lang::t("Normal • %d ms", "ปกติ • %d ms"), ms);
    case Verdict::Slow: return with_number(Lang::t("Slow • %d ms", "ช้า • %d ms"), ms);
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new verdict is added without its text.
  return {};
}

Color StartScreen::verdict_text_color(Verdict v) {
  switch (v) {
    case Verdict::Offline: return Color::hex(0xE8B070);
    case Verdict::Checking: return Color::hex(0xAAB6D8);
    case Verdict::CannotConnect: return Color::hex(0xFF8A7A);
    case Verdict::Smooth: return Color::hex(0x8FE39A);
    case Verdict::Normal: return Color::hex(0xF0D070);
    case Verdict::Slow: return Color::hex(0xF0A060);
  }
  return Color::white();
}

std::optional<Color> StartScreen::verdict_light_color(Verdict v) {
  switch (v) {
    case Verdict::Offline: return Color{0.95f, 0.6f, 0.25f, 1};
    // No colour of its own: during a repeated check the light keeps the colour of the previous
    // verdict and does not flicker, while the text already says that a check is running.
    case Verdict::Checking: return std::nullopt;
    case Verdict::CannotConnect: return Color{0.95f, 0.35f, 0.3f, 1};
    case Verdict::Smooth: return Color{0.35f, 0.9f, 0.4f, 1};
    case Verdict::Normal: return Color{0.95f, 0.8f, 0.3f, 1};
    case Verdict::Slow: return Color{0.95f, 0.55f, 0.25f, 1};
  }
  return std::nullopt;
}

// Text, text colour and light change together here, so they cannot drift apart. The status label
// and the light must exist, so this may run only after _build_server_dialog() has made them.
void StartScreen::_set_verdict(Verdict v, int ms) {
  _status_text->set_text(verdict_text(v, ms));
  _status_text->set_font_color(verdict_text_color(v));
  if (auto light = verdict_light_color(v)) _status_light->set_light_color(*light);
}

// ---------------------------------------------------------------------------------------------
// Dialogs

ui_kit::DialogLayer* StartScreen::_make_dialog(const std::string& title_text) {
  return UIKit::make_dialog(this, title_text);
}

void StartScreen::_show_dialog(ui_kit::DialogLayer* layer) {
  // Made transparent before it is shown, so the dialog never appears at full strength ahead of its
  // fade. Showing a dialog that is already open replays the fade from zero.
  layer->set_modulate({1, 1, 1, 0});
  layer->show();
  // The tween is created on the layer and not on the screen, since the layer is the only object
  // its callback touches.
  auto& tween = tree().create_tween(layer);
  tween.tween_method<float>([layer](float a) { layer->set_modulate({1, 1, 1, a}); }, 0.0f, 1.0f, DIALOG_FADE_SECONDS);
}

void StartScreen::_style_dialog_button(ui::Button* button) { UIKit::style_secondary(button, 17); }

void StartScreen::_build_server_dialog() {
  // Read once, when the dialog is built. The server name below and the early exit in
  // _check_server() both rest on this value, so later configuration changes do not reach them by
  // themselves.
  _online = Backend::instance().is_configured();
  _server_dialog = _make_dialog(Lang::t("Select server", "เลือกเซิร์ฟเวอร์"));
  _server_dialog->set_name("ServerDialog");
  centre_panel(_server_dialog, 0.27f, 0.22f, 0.73f, 0.78f);
  ui::VBoxContainer* content = _server_dialog->content();
  content->set_separation(14);
  gap(content, 34);
  auto* row = content->add_child(UIKit::list_row(true));
  auto* line = row->make_child<ui::HBoxContainer>("Row");
  line->set_separation(14);
  line->set_alignment(ui::BoxAlignment::Begin);
  _status_light = line->make_child<ui_kit::StatusLight>("Light");
  _status_light->set_custom_minimum_size({26, 26});
  _status_light->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  _server_name = line->make_child<ui::Label>(_online ? "Asia" : Lang::t("Offline", "ออฟไลน์"), "Name");
  _server_name->set_font(services::UIFonts::heading_soft());
  _server_name->set_font_size(20);
  _server_name->set_font_color(UIKit::CREAM);
  _server_name->set_vertical_alignment(ui::VAlign::Center);
  _server_name->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _status_text = line->make_child<ui::Label>("", "Status");
  _status_text->set_font_size(15);
  _status_text->set_vertical_alignment(ui::VAlign::Center);
  auto* tick = line->make_child<ui_kit::Tick>("Tick");
  tick->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  // Gives the light a first colour, because the Checking verdict set next leaves it alone. When
  // offline, the next line replaces this green with the Offline orange.
  _status_light->set_light_color({0.35f, 0.9f, 0.4f, 1});
  _set_verdict(_online ? Verdict::Checking : Verdict::Offline, 0);

  auto* note = text_label(content,
                          Lang::t("There is only one server for now. You choose or create your account after pressing Start.",
                                  "ขณะนี้มีเซิร์ฟเวอร์เดียว คุณจะเลือกหรือสร้างบัญชีได้หลังจากกดปุ่มเริ่ม (START)"),
                          14, Color::hex(0x9FB2D8));
  note->set_name("Note");
  // With no height of its own but the expand flag, this spacer takes the spare height and pushes
  // OK to the bottom of the panel.
  auto* stretch = gap(content, 0);
  stretch->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  auto* ok = dialog_button(content, Lang::t("OK", "ตกลง"), true, 20, {190, 58});
  ok->set_name("OK");
  ok->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  // Hidden, not freed: the same dialog is reused, and a check still running can go on writing to
  // its labels.
  ok->pressed.connect(this, [this] { _server_dialog->hide(); });
}

void StartScreen::_build_settings_dialog() {
  SettingsWindow::Options options;
  // on_quit stays unset where quitting is not allowed. The permission is read when the window is
  // built, and _open_exit_dialog() asks again at the moment of use.
  if (quit_allowed()) options.on_quit = [this] { _open_exit_dialog(); };
  _settings_dialog = SettingsWindow::create(this, std::move(options));
  _settings_dialog->set_name("SettingsDialog");
}

void StartScreen::_build_exit_dialog() {
  _exit_dialog = _make_dialog(Lang::t("Quit game", "ออกจากเกม"));
  _exit_dialog->set_name("ExitDialog");
  centre_panel(_exit_dialog, 0.33f, 0.35f, 0.67f, 0.65f);
  ui::VBoxContainer* content = _exit_dialog->content();
  // The door emblem over the question swings open while the pointer is on "Quit game".
  auto* door = content->make_child<ExitDoor>();
  door->set_custom_minimum_size({64, 64});
  door->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  auto* message = text_label(content, Lang::t("Do you want to quit the game?", "ต้องการออกจากเกมหรือไม่?"), 20, UIKit::CREAM);
  message->set_name("Message");
  message->set_vertical_alignment(ui::VAlign::Center);
  message->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  auto* row = button_row(content);
  auto* cancel = row->make_child<ui::Button>(Lang::t("Cancel", "ยกเลิก"), "Cancel");
  _style_dialog_button(cancel);
  cancel->set_focus_mode(ui::FocusMode::None);
  cancel->set_custom_minimum_size({160, 52});
  cancel->pressed.connect(this, [this] { _exit_dialog->hide(); });
  auto* quit = dialog_button(row, Lang::t("Quit game", "ออกจากเกม"), true, 18, {190, 58});
  quit->set_name("Quit");
  quit->pressed.connect(this, [this] { _quit_game(); });
  // These two connections are tied to the door instead of the screen, as the door is all they use.
  quit->mouse_entered.connect(door, [door] { door->set_hovered(true); });
  quit->mouse_exited.connect(door, [door] { door->set_hovered(false); });
}

// Needs both dialogs built, since neither pointer is tested. Each opening asks for a fresh check;
// if one is still running, the new call returns at once and the running one fills in the verdict.
void StartScreen::_open_server_dialog() {
  _settings_dialog->hide();
  _show_dialog(_server_dialog);
  engine::start(this, _check_server());
}

void StartScreen::_open_settings_dialog() {
  // Refreshed before the fade starts, so the window does not change its contents in view.
  SettingsWindow::refresh(_settings_dialog);
  _server_dialog->hide();
  _show_dialog(_settings_dialog);
}

void StartScreen::_open_exit_dialog() {
  // Only builds that may quit from here ever open it.
  if (!quit_allowed()) return;
  _server_dialog->hide();
  _settings_dialog->hide();
  _show_dialog(_exit_dialog);
}

void StartScreen::_quit_game() {
  // The flag is never cleared: once quitting has begun, further presses must not stack a second
  // fade or ask the tree to quit twice.
  if (_quitting) return;
  _quitting = true;
  _quit_fade = make_child<ui::ColorRect>(Color{0, 0, 0, 0}, "QuitFade");
  _quit_fade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // 50 puts the black above the START fade (40) and the update dialog (45), so nothing stays
  // bright while the screen darkens.
  _quit_fade->set_z_index(QUIT_ORDER);
  auto& tween = tree().create_tween(this);
  tween.tween_method<float>([this](float a) { _quit_fade->set_color({0, 0, 0, a}); }, 0.0f, 1.0f, QUIT_FADE_SECONDS);
  // Queued behind the fade, so the program ends after the 0.3 s of darkening and not at the press.
  tween.tween_callback([this] { tree().quit(); });
}

engine::Task StartScreen::_check_server() {
  if (!_online || _ping_busy) co_return;
  // Set before the first co_await, so a second opening of the dialog during the wait finds it set
  // and leaves. It is cleared after the loop, which both the normal end and the break reach.
  _ping_busy = true;
  // Counts checks, not requests: one check may send two.
  ++_checks;
  _set_verdict(Verdict::Checking, 0);
  auto& be = Backend::instance();
  // A plain one-shot request with the publishable key alone: no user token, no pooled connection,
  // no compressed answer.
  bool answered = false;
  int status = 0;
  std::int64_t took = 0;
  // When the first request is answered a second follows, and only the last one counts, for time as
  // well as status. If the first takes 620 ms and the second 140 ms, the verdict is Smooth with
  // 140 ms. If the second gets no answer, the result is CannotConnect despite the first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    platform::HttpRequest request;
    request.method = "GET";
    request.url = be.supabase_url() + HEALTH_PATH;
    request.headers = {{"apikey", be.supabase_key()}};
    // HttpRequest wants milliseconds: 6.0 s becomes 6000. The limit holds per request, so two slow
    // ones can keep the check busy for nearly 12 s.
    request.timeout_ms = static_cast<int>(HEALTH_TIMEOUT * 1000.0);
    const std::int64_t before = now_ms();
    auto reply = be.send_once(std::move(request));
    const platform::HttpResponse answer = co_await reply;
    took = now_ms() - before;
    answered = answer.ok();
    status = answer.status;
    // No answer at all (not sent, transport failure, time-out): no second try.
    if (!answered) break;
  }
  _ping_busy = false;
  // A refusal such as 401 or 404 still proves that a server replied, so it counts as reachable;
  // 500 and above do not, nor does a status of 0.
  const bool reachable = answered && status >= 1 && status <= 499;
  _set_verdict(verdict(true, reachable, int(took)), int(took));
}

// ---------------------------------------------------------------------------------------------
// Update offer

engine::Task StartScreen::_check_for_update() {
  auto& factory = updater_slot();
  if (!factory) co_return;
  std::unique_ptr<PatchUpdater> made = factory();
  if (!made) co_return;
  // Ownership passes to the screen's children and _updater only points at the object. It has to
  // outlive this task, because _run_update() downloads and restarts through the same updater.
  _updater = add_child(std::move(made));
  auto reply = _updater->check();
  const services::PatchCheck check = co_await reply;
  if (check.state != "patch" && check.state != "full") co_return;
  // A full update is required even if its manifest says otherwise; for a patch, a missing
  // "required" entry means optional.
  const bool required = core::flag(check.manifest, "required", false) || check.state == "full";
  _build_update_dialog(check, required);
}

void StartScreen::_build_update_dialog(const services::PatchCheck& check, bool required) {
  _update_state = check.state;
  _update_required = required;
  _update_dialog = UIKit::make_dialog(this, Lang::t("UPDATE", "อัปเดต"), 0.72f, !required);
  _update_dialog->set_name("UpdateDialog");
  _update_dialog->set_z_index(UPDATE_ORDER);
  ui::PanelContainer* panel = _update_dialog->panel();
  // Anchored to the centre, the offsets give a fixed panel of 520 by 390 units, unlike the other
  // dialogs here, which scale with the screen.
  panel->set_anchors_preset(ui::LayoutPreset::Center);
  panel->set_offset(ui::SIDE_LEFT, -260);
  panel->set_offset(ui::SIDE_RIGHT, 260);
  panel->set_offset(ui::SIDE_TOP, -195);
  panel->set_offset(ui::SIDE_BOTTOM, 195);
  ui::VBoxContainer* content = _update_dialog->content();
  content->set_separation(12);
  gap(content, 34);

  std::string message;
  if (check.state == "full") {
    message = Lang::t("A new version of the game is out. Please download the app again.",
                      "เกมมีเวอร์ชันใหม่แล้ว กรุณาดาวน์โหลดแอปใหม่อีกครั้ง");
  } else {
    char buf[512];
    // The manifest's size is in bytes: 52428800 shows as 50.0 MB. A missing size shows as 0.0 MB.
    const double mb = core::num(check.manifest, "size", 0.0) / 1048576.0;
    std::snprintf(buf, sizeof buf,
                  Lang::t("A new update is ready (%.1f MB). Update now to keep playing with the newest version.",
                          "มีอัปเดตใหม่พร้อมแล้ว (%.1f MB) อัปเดตตอนนี้เพื่อเล่นเวอร์ชันล่าสุดต่อ")
                      .c_str(),
                  mb);
    message = buf;
    const std::string note = core::text(check.manifest, "note");
    if (!note.empty()) message += "\n" + note;
  }
  _update_message = text_label(content, message, 17, UIKit::CREAM);
  _update_message->set_name("Message");
  _update_message->set_custom_minimum_size({430, 70});
  _update_bar = content->make_child<ui::ProgressBar>("Progress");
  _update_bar->set_custom_minimum_size({430, 18});
  _update_bar->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  // Stays hidden until _run_update() starts a download; a full update never shows it.
  _update_bar->hide();
  _update_status = text_label(content, "", 15, Color::hex(0xF3DFA2));
  _update_status->set_name("Status");
  auto* row = button_row(content);
  const bool full = check.state == "full";
  _update_main = dialog_button(row, full ? Lang::t("Download page", "หน้าดาวน์โหลด") : Lang::t("Update now", "อัปเดตเลย"),
                               true, 19, {210, 56});
  _update_main->set_name("Main");
  // A required update gets no Later button, so _update_later stays null and code that uses it must
  // test it first.
  if (!required) {
    _update_later = dialog_button(row, Lang::t("Later", "ไว้ทีหลัง"), false, 17, {150, 52});
    _update_later->set_name("Later");
    _update_later->pressed.connect(this, [this] {
      _update_dialog->queue_free();
      // The pointers are cleared along with the dialog, so the null tests in _run_update() and the
      // accessors no longer lead to controls that are going away.
      _update_dialog = nullptr;
      _update_later = nullptr;
      _update_main = nullptr;
    });
  }
  // Copied because check is a reference into the frame of _check_for_update(), which is gone by
  // the time the button is pressed. The copy stays in the handler, so a retry after a failed
  // download has the manifest again.
  json manifest = check.manifest;
  _update_main->pressed.connect(this, [this, full, manifest] {
    // Tested first because this button changes its job: after an install that could not restart by
    // itself, it closes the game instead of downloading again.
    if (_close_only) {
      tree().quit();
      return;
    }
    if (full) {
      static platform::SystemBrowser system;
      // A browser handed in through set_browser() takes precedence; the shared system one is the
      // fallback.
      platform::Browser* browser = browser_slot() ? browser_slot() : &system;
      if (platform::Browser::is_web_address(PatchUpdater::DOWNLOAD_PAGE)) browser->open_url(PatchUpdater::DOWNLOAD_PAGE);
      return;
    }
    engine::start(this, _run_update(manifest));
  });
  _update_dialog->show();
}

// The manifest is taken by value so that it lives in the coroutine's own frame across the waits; a
// reference could outlast its source.
engine::Task StartScreen::_run_update(json manifest) {
  if (!_updater) co_return;
  // The dialog's controls may go with "Later" only before this point: both buttons are off now.
  auto set_enabled = [this](bool on) {
    if (_update_main) _update_main->set_disabled(!on);
    if (_update_later) _update_later->set_disabled(!on);
  };
  // Main is disabled so a second download cannot start beside the first, and Later because the
  // code below keeps writing to the bar and the status line of the dialog it would remove.
  set_enabled(false);
  _update_bar->show();
  _update_status->set_text(Lang::t("Downloading...", "กำลังดาวน์โหลด..."));
  auto connection = _updater->progress.connect(this, [this](std::uint64_t done, std::uint64_t total) {
    // A total of 0 is raised to 1, so the bar never gets an empty range.
    _update_bar->set_max(double(std::max<std::uint64_t>(1, total)));
    _update_bar->set_value(double(done));
  });
  auto reply = _updater->download(std::move(manifest));
  const services::PatchDownload result = co_await reply;
  if (!result.ok) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  Lang::t("The update failed (%s). Check your connection and try again.",
                          "อัปเดตไม่สำเร็จ (%s) ตรวจสอบการเชื่อมต่อแล้วลองอีกครั้ง")
                      .c_str(),
                  result.error.c_str());
    _update_status->set_text(buf);
    // The dialog stays open with both buttons live again, so the player can retry or, for an
    // optional update, put it off.
    set_enabled(true);
    co_return;
  }
  _update_status->set_text(Lang::t("Update installed. Restarting...", "ติดตั้งอัปเดตแล้ว กำลังเริ่มใหม่..."));
  co_await engine::wait(this, RESTART_PAUSE);
  // On success the buttons stay disabled, as the restart is under way. On failure the update is
  // already installed, so the rest asks the player to reopen the game by hand.
  if (_updater->restart()) co_return;
  _update_status->set_text(Lang::t("Update installed. Close the game completely and open it again.",
                                   "ติดตั้งอัปเดตแล้ว ปิดเกมให้สนิทแล้วเปิดใหม่อีกครั้ง"));
  // Switches the main button's handler to quitting, and must be set by the time that button is
  // enabled again. Later remains disabled.
  _close_only = true;
  if (_update_main) {
    _update_main->set_text(Lang::t("Close the game", "ปิดเกม"));
    _update_main->set_disabled(false);
  }
}

}  // namespace torlune::screens
