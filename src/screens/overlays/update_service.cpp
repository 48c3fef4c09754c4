/*
 * Runs the update checks and the notice and dialog that report them. _ready() decides whether the
 * service works at all, builds the notice and starts the timers. Timers, focus and screen changes
 * lead into check(), which starts a native or a web task unless one is running. The tasks write
 * _state, and the native one the manifest too; _frame() polls them to show the notice, and the
 * buttons act on them. Full and Web end the checking, while Ready can still move on to a newer
 * patch or to Full.
 */
#include "screens/overlays/update_service.hpp"

#include <algorithm>
#include <cmath>

#include "core/clock.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "platform/browser.hpp"
#include "services/app_events.hpp"
#include "services/device_info.hpp"
#include "services/lang.hpp"
#include "services/web_bridge.hpp"
#include "ui/box_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {
namespace {
using services::Lang;

bool has_arg(const std::vector<std::string>& args, std::string_view flag) {
  return std::find(args.begin(), args.end(), flag) != args.end();
}

std::string notice_text(UpdateService::State s) {
  switch (s) {
    case UpdateService::State::Web:
      return Lang::t("A new version is ready - click to update.", "เวอร์ชันใหม่พร้อมแล้ว - คลิกเพื่ออัปเดต");
    case UpdateService::State::Full:
      return Lang::t("A new version of the app is out. Press to open the download page.",
                     "แอปเวอร์ชันใหม่ออกแล้ว กดเพื่อเปิดหน้าดาวน์โหลด");
    case UpdateService::State::Ready:
      return Lang::t("Update ready - it will apply the next time you open the game.",
                     "อัปเดตพร้อมแล้ว - จะใช้ในครั้งถัดไปที่คุณเปิดเกม");
    case UpdateService::State::None: break;
  }
  return {};
}
}  // namespace

UpdateService::UpdateService(services::PatchHost& host, std::vector<std::string> args, platform::Browser* browser)
    : engine::Node("UpdateService"), _host(host), _args(std::move(args)), _browser(browser) {
  set_process_mode(engine::ProcessMode::Always);
}

bool UpdateService::is_calm(std::string_view screen_name) {
  // The whole screen name must match, folder included.
  return std::find(CALM_SCENES.begin(), CALM_SCENES.end(), screen_name) != CALM_SCENES.end();
}

double UpdateService::web_period(std::string_view page_query) {
  const auto v = services::WebBridge::query_value(page_query, "updatecheck");
  if (!v) return WEB_CHECK_EVERY;
  const json n = core::parse_json(core::trim(*v));
  // A value that is no number keeps the usual period rather than asking every 3 s.
  if (!n.is_number()) return WEB_CHECK_EVERY;
  // updatecheck=20 gives 20 s, and updatecheck=1 is raised to 3 s.
  return std::max(MIN_WEB_CHECK_EVERY, n.get<double>());
}

std::string UpdateService::signature_of(const platform::HttpResponse& r) {
  // The two bars are there even when the header values are blank, so a signature is never empty.
  // That lets _page_signature() use an empty string to mean failure.
  return core::trim(r.header("ETag")) + "|" + core::trim(r.header("Content-Length")) + "|" +
         core::trim(r.header("Last-Modified"));
}

void UpdateService::_ready() {
  const auto& device = services::DeviceInfo::current();
  _test_mode = has_arg(_args, "--updatetest");
  _web = device.web;
  // Leaving here keeps _working false and _layer null, which makes check() and _process() do
  // nothing.
  if (!services::PatchUpdater::supported() && !_test_mode && !_web) return;  // nothing to watch here
  _working = true;
  _updater = make_child<services::PatchUpdater>(_host, _args);
  _build_notice();
  services::AppEvents::focus_gained.connect(this, [this] { _on_focus(); });
  // Test mode starts as if a patch had been downloaded and sets no timers. _downloaded_level stays
  // 0, and a change of focus or screen can still start a check.
  if (_test_mode) {
    _state = State::Ready;
    _manifest = {{"patch", 99}, {"note", ""}, {"required", has_arg(_args, "--updaterequired")}};
    return;
  }
  const auto run = [this] { check(); };
  // The timers call check() without regard to the 120 s gap, which holds for focus and screen
  // changes. On a native build whose first screen shows at 2 s, checks fall at about 2, 25, 300
  // and 600 s.
  _first_timer = engine::add_real_timer(this, _web ? FIRST_CHECK_DELAY_WEB : FIRST_CHECK_DELAY, engine::Repeat::No, run);
  const double every = _web ? web_period(services::WebBridge::current().page_query()) : CHECK_EVERY;
  _repeat_timer = engine::add_real_timer(this, every, engine::Repeat::Yes, run);
}

bool UpdateService::_since_last_check_over_min() const {
  // _last_check starts at -1e18, so this is true before the first check and the first screen
  // triggers one at once.
  return tree().real_time() - _last_check > MIN_BETWEEN_CHECKS;
}

void UpdateService::_on_focus() {
  if (_working && _since_last_check_over_min()) check();
}

void UpdateService::check() {
  // A call during a running check is dropped, not queued. Ready is left out of this list so that a
  // later patch or a full release is still found.
  if (!_working || _busy || _state == State::Full || _state == State::Web) return;
  if (_web)
    engine::start(this, _check_web());
  else
    engine::start(this, _check_native());
}

engine::Task UpdateService::_check_native() {
  // Set before the first co_await and cleared as the last step. A co_return added in between would
  // leave it set, and check() would refuse from then on.
  _busy = true;
  // Taken at the start, so a check that fails also counts towards the 120 s gap.
  _last_check = tree().real_time();
  ++_checks;
  auto asked = _updater->check();
  services::PatchCheck c = co_await asked;
  if (c.state == "full") {
    _manifest = c.manifest;
    _state = State::Full;
    _dismissed = false;  // a new state shows the notice again
  } else if (c.state == "patch") {
    const int level = static_cast<int>(core::integer(c.manifest, "patch", 0));
    // Stops the same patch from being fetched at each check: after patch 7 is downloaded, 7 is
    // skipped and 8 is fetched. Without a patch number the level falls back to 0, which is not
    // above the initial 0.
    if (level > _downloaded_level) {
      auto fetched = _updater->download(c.manifest);
      services::PatchDownload d = co_await fetched;
      // State, manifest and level change together, and only after a good download. A failure
      // leaves an earlier Ready as it was, and the next check that offers the patch tries again.
      if (d.ok) {
        _downloaded_level = level;
        _manifest = c.manifest;
        _state = State::Ready;
        _dismissed = false;
      } else {
        core::log_warn("update: background download failed (" + d.error + ")");
      }
    }
  }
  _busy = false;
}

engine::Task UpdateService::_check_web() {
  _busy = true;
  _last_check = tree().real_time();
  ++_checks;
  auto read = _page_signature();
  const std::string sig = co_await std::move(read);
  // The first signature read becomes the baseline, so a change can be seen from the second
  // successful check on. An empty one means the request failed and is ignored, so a lost
  // connection is not taken for a new version.
  if (!sig.empty()) {
    if (_signature.empty()) {
      _signature = sig;
    } else if (sig != _signature) {
      _state = State::Web;
      _dismissed = false;
    }
  }
  _busy = false;
}

engine::TaskOf<std::string> UpdateService::_page_signature() {
  const std::string address = services::WebBridge::current().resolve_address(CONTENT_FILE);
  if (address.empty()) co_return std::string();
  // Stored without the time parameter, for the reload in press_notice_button().
  _content_address = address;
  // The changing t value makes the address differ from one second to the next, so a cache does not
  // answer with stored headers. An address that already has a query gets "&t=" instead of "?t=".
  const std::string url = address + (address.find('?') == std::string::npos ? "?t=" : "&t=") +
                          std::to_string(core::unix_seconds());
  auto answer = _host.head(url, SIGNATURE_TIMEOUT_MS);
  platform::HttpResponse r = co_await answer;
  if (!r.ok() || r.status != 200) co_return std::string();
  co_return signature_of(r);
}

void UpdateService::_build_notice() {
  _layer = make_child<render::CanvasLayer>(LAYER, "UpdateNotice");
  _layer->set_visible(false);
  _host_control = _layer->make_child<ui::Control>("Host");
  _host_control->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // This control fills the screen, so it must ignore the pointer to leave the game beneath usable.
  _host_control->set_mouse_filter(ui::MouseFilter::Ignore);

  _notice = _host_control->make_child<ui::Panel>("Notice");
  // Both side anchors sit at the middle and the offsets are -215 and 215, which keeps the notice
  // centred at any canvas width. It spans y 74 to 116.
  _notice->set_anchor(ui::SIDE_LEFT, 0.5f);
  _notice->set_anchor(ui::SIDE_RIGHT, 0.5f);
  _notice->set_offset(ui::SIDE_LEFT, -NOTICE_SIZE.x / 2);
  _notice->set_offset(ui::SIDE_RIGHT, NOTICE_SIZE.x / 2);
  _notice->set_offset(ui::SIDE_TOP, NOTICE_TOP);
  _notice->set_offset(ui::SIDE_BOTTOM, NOTICE_TOP + NOTICE_SIZE.y);
  auto box = ui::StyleBoxFlat::make(engine::Color{0.05f, 0.09f, 0.2f, 0.94f});
  box->border_color = ui_kit::UIKit::GOLD;
  box->set_border_width_all(2);
  box->set_corner_radius_all(8);
  _notice->add_theme_stylebox_override("panel", box);

  auto* row = _notice->make_child<ui::HBoxContainer>("Row");
  row->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect, 5);
  row->set_separation(8);
  row->set_mouse_filter(ui::MouseFilter::Ignore);
  _notice_label = row->make_child<ui::Label>("Text");
  _notice_label->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _notice_label->set_vertical_alignment(render::VAlign::Center);
  _notice_label->set_font_color(ui_kit::UIKit::CREAM);
  _notice_label->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _notice_label->set_font_size(13);
  _notice_label->set_mouse_filter(ui::MouseFilter::Ignore);
  _notice_button = row->make_child<ui::Button>(Lang::t("Details", "รายละเอียด"), "Button");
  ui_kit::UIKit::style_secondary(_notice_button, 14);
  _notice_button->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  _notice_button->pressed.connect(this, [this] { press_notice_button(); });
  _notice_close = row->make_child<ui_kit::CloseButton>("Close");
  _notice_close->set_custom_minimum_size({28, 28});
  _notice_close->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  _notice_close->set_tooltip_text(Lang::t("Close", "ปิด"));
  _notice_close->pressed.connect(this, [this] {
    // _frame() sets the notice's visibility again on each calm frame, so hide() alone would be
    // undone; the flag makes it last.
    _dismissed = true;
    _notice->hide();
  });
  _notice->hide();
}

void UpdateService::_process(double) {
  if (_layer) _frame();
}

void UpdateService::_frame() {
  engine::Node* screen = tree().current_screen();
  // A screen about to be deleted counts as none, which hides the notice during a change of screen.
  if (screen && screen->is_queued_for_deletion()) screen = nullptr;
  // Arriving on another screen brings a dismissed notice back and may start a check. _seen_screen
  // covers the first screen, when there is nothing to compare with.
  if (screen && (!_seen_screen || _last_screen.get() != screen)) {
    _seen_screen = true;
    _last_screen = screen;
    if (_state != State::None) _dismissed = false;
    if (_since_last_check_over_min()) check();
  }
  const bool show = _state != State::None && screen && is_calm(tree().current_screen_name());
  _layer->set_visible(show);
  if (!show) return;
  const std::string text = notice_text(_state);
  // Text and fitting are redone only when the wording changes, as on a new state. Of the 430
  // width, 160 is kept for the buttons and gaps, leaving 270 for the text.
  if (_notice_label->text() != text) {
    _notice_label->set_text(text);
    ui_kit::UIKit::fit_label(_notice_label, NOTICE_SIZE.x - 160, 2);
  }
  const std::string button = _state == State::Web ? Lang::t("Update", "อัปเดต") : Lang::t("Details", "รายละเอียด");
  if (_notice_button->text() != button) _notice_button->set_text(button);
  _notice->set_visible(!_dismissed);
  // A required patch opens its window unasked, once per run. This comes after the return above, so
  // it waits for a calm screen.
  if (core::flag(_manifest, "required", false) && _state == State::Ready && !_required_shown && !_window) {
    _required_shown = true;
    open_window();
  }
}

void UpdateService::press_notice_button() {
  if (_state == State::Web) {
    services::WebBridge::current().reload_fresh(_content_address);
    return;
  }
  open_window();
}

void UpdateService::open_window() {
  // One window at a time, and none before the notice is built, since the dialog hangs on
  // _host_control.
  if (_window || !_host_control) return;
  if (_state != State::Ready && _state != State::Full) return;
  // The manifest's flag counts only for a downloaded patch; the window for a full release keeps
  // its "Later" button.
  const bool required = core::flag(_manifest, "required", false) && _state == State::Ready;
  auto* layer = ui_kit::UIKit::make_dialog(_host_control, Lang::t("UPDATE", "อัปเดต"), WINDOW_SHADE, !required);
  auto* panel = layer->panel();
  // With the four anchors at the middle, the offsets of 250 and 172 either way centre the 500 x
  // 344 window.
  for (int s = 0; s < 4; ++s) panel->set_anchor(ui::Side(s), 0.5f, false);
  panel->set_offset(ui::SIDE_LEFT, -WINDOW_SIZE.x / 2);
  panel->set_offset(ui::SIDE_RIGHT, WINDOW_SIZE.x / 2);
  panel->set_offset(ui::SIDE_TOP, -WINDOW_SIZE.y / 2);
  panel->set_offset(ui::SIDE_BOTTOM, WINDOW_SIZE.y / 2);

  auto* content = layer->content();
  auto* message = content->make_child<ui::Label>("Message");
  std::string text = _state == State::Full
                         ? Lang::t("A new version of the app is out. Please download the app again.",
                                   "แอปเวอร์ชันใหม่ออกแล้ว โปรดดาวน์โหลดแอปใหม่อีกครั้ง")
                         : Lang::t("The update is already downloaded. It will be used automatically the next time you "
                                   "open the game, or you can restart now.",
                                   "ดาวน์โหลดอัปเดตเรียบร้อยแล้ว ระบบจะใช้อัปเดตโดยอัตโนมัติในครั้งถัดไปที่คุณเปิดเกม "
                                   "หรือคุณจะรีสตาร์ตตอนนี้ก็ได้");
  const std::string note = core::text(_manifest, "note");
  if (_state == State::Ready && !note.empty()) text += "\n" + note;
  message->set_text(text);
  message->set_font_size(MESSAGE_SIZE);
  message->set_horizontal_alignment(render::HAlign::Center);
  message->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  message->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  message->set_font_color(ui_kit::UIKit::CREAM);

  auto* buttons = content->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_alignment(ui::BoxAlignment::Center);
  buttons->set_separation(16);
  auto* main = buttons->make_child<ui::Button>(
      _state == State::Full ? Lang::t("Download page", "หน้าดาวน์โหลด") : Lang::t("Restart now", "รีสตาร์ตตอนนี้"),
      "Main");
  ui_kit::UIKit::style_primary(main);
  main->pressed.connect(this, [this] { _on_main_button(); });
  ui::Button* later = nullptr;
  if (!required) {
    later = buttons->make_child<ui::Button>(Lang::t("Later", "ภายหลัง"), "Later");
    ui_kit::UIKit::style_secondary(later);
    // Hiding is enough here: the visibility handler below frees the dialog and clears _window, so
    // open_window() can run again.
    later->pressed.connect(layer, [layer] { layer->hide(); });
  }
  // A window closed by "Later" or its close button is gone; the next one is made anew.
  layer->visibility_changed.connect(this, [this, layer] {
    // The signal also covers becoming visible, so the test lets only hiding through.
    if (!layer->is_visible()) {
      layer->queue_free();
      _window = nullptr;
    }
  });
  _window = layer;
  _window_message = message;
  _window_main = main;
  _window_later = later;
  layer->show();
}

void UpdateService::_on_main_button() {
  if (_state == State::Full) {
    const std::string page = services::PatchUpdater::DOWNLOAD_PAGE;
    // Without a browser, or with a page that is not a web address, the press has no effect.
    if (_browser && platform::Browser::is_web_address(page)) _browser->open_url(page);
    return;
  }
  // When restart() reports failure, the window stays open, asks the player to restart by hand and
  // disables the button.
  if (_updater && _updater->restart()) return;
  if (auto* m = _window_message.get())
    m->set_text(Lang::t("Close the game completely and open it again to use the update.",
                        "ปิดเกมให้สนิทแล้วเปิดใหม่อีกครั้งเพื่อใช้อัปเดต"));
  if (auto* b = _window_main.get()) b->set_disabled(true);
}

}  // namespace torlune::screens
