#include "screens/common/settings_window.hpp"

#include "backend/backend.hpp"
#include "screens/panel_center.hpp"
#include "core/text_util.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "screens/common/link_email_dialog.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/check_box.hpp"
#include "ui/clipboard.hpp"
#include "ui/h_slider.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui/option_button.hpp"
#include "ui_kit/ui_kit.hpp"
#include "engine/node_ref.hpp"

namespace torlune::screens {

using backend::Backend;
using services::GameSettings;
using services::Lang;
using ui_kit::UIKit;

namespace {

// What the window keeps between refreshes: a node under the layer.
class SettingsState : public engine::Node {
 public:
  SettingsState() : Node("SettingsState") {}
  SettingsWindow::Options options;
  ui::Control* host = nullptr;
  std::string tab = "sound";
  std::vector<std::pair<std::string, ui::Control*>> pages;
  std::vector<std::function<void()>> refreshers;
};

SettingsState* state_of(ui_kit::DialogLayer* layer) {
  return layer ? layer->get_node<SettingsState>("SettingsState") : nullptr;
}

GameSettings* settings() { return GameSettings::instance(); }

ui::HBoxContainer* row(ui::VBoxContainer* page, const std::string& caption) {
  auto* r = page->make_child<ui::HBoxContainer>();
  r->set_separation(10);
  auto* l = r->make_child<ui::Label>(caption);
  l->set_custom_minimum_size({190, 0});
  l->set_vertical_alignment(ui::VAlign::Center);
  return r;
}

void add_slider(SettingsState* st, ui::VBoxContainer* page, const std::string& caption, const std::string& key) {
  auto* s = row(page, caption)->make_child<ui::HSlider>();
  s->set_name(key);
  s->set_min(0);
  s->set_max(100);
  s->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  s->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  s->value_changed.connect(s, [key](double v) {
    if (auto* gs = settings()) gs->set_value(key, v);
  });
  st->refreshers.push_back([s, key] {
    if (auto* gs = settings()) s->set_value_no_signal(gs->get_num(key));
  });
}

void add_toggle(SettingsState* st, ui::VBoxContainer* page, const std::string& caption, const std::string& key) {
  auto* t = row(page, caption)->make_child<ui::CheckButton>();
  t->set_name(key);
  t->set_focus_mode(ui::FocusMode::None);
  t->toggled.connect(t, [key](bool on) {
    if (auto* gs = settings()) gs->set_value(key, on);
  });
  st->refreshers.push_back([t, key] {
    if (auto* gs = settings()) t->set_pressed(gs->get_flag(key), false);
  });
}

void fill(ui_kit::DialogLayer* layer, SettingsState* st);

void build_account(ui_kit::DialogLayer* layer, SettingsState* st, ui::VBoxContainer* page) {
  auto* lang = row(page, Lang::t("Language", "ภาษา"))->make_child<ui::OptionButton>();
  lang->set_name("Language");
  lang->add_item("English");
  lang->add_item("ไทย");
  lang->set_custom_minimum_size({200, 0});
  lang->item_selected.connect(lang, [layer, st](int index) {
    if (auto* gs = settings()) gs->set_value("language", index == 1 ? "th" : "en");
    st->tab = "account";
    // Rebuilt at the end of the frame: the picker that emits is among what goes.
    layer->call_deferred([layer, st] { fill(layer, st); });
  });
  st->refreshers.push_back([lang] { lang->select(Lang::is_thai() ? 1 : 0); });

  auto* code_row = row(page, Lang::t("Reward code", "โค้ดรางวัล"));
  auto* code = code_row->make_child<ui::LineEdit>();
  code->set_name("RewardCode");
  code->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  auto* redeem = code_row->make_child<ui::Button>(Lang::t("Redeem", "แลก"));
  redeem->set_name("Redeem");
  UIKit::style_secondary(redeem, 16);
  redeem->set_focus_mode(ui::FocusMode::None);
  auto* code_note = page->make_child<ui::Label>();
  code_note->set_name("RewardNote");
  redeem->pressed.connect(redeem, [code, code_note, redeem] {
    const std::string text = core::trim(code->text());
    if (text.empty()) return;
    redeem->set_disabled(true);
    Backend::instance().redeem_code(text).then([code_note, redeem, ref = engine::NodeRef(redeem)](const json& a) {
      if (!ref.get()) return;
      redeem->set_disabled(false);
      const std::string error = core::text(a, "error");
      code_note->set_text(error.empty() ? Lang::t("Code accepted. Check your mail.", "ใช้โค้ดแล้ว ตรวจดูจดหมายของคุณ")
                                        : Backend::friendly_error(error));
    });
  });
  st->refreshers.push_back([code, redeem, code_note] {
    const bool in = Backend::instance().is_signed_in();
    code->set_editable(in);
    redeem->set_disabled(!in);
    code->set_placeholder(in ? Lang::t("Type a code", "กรอกโค้ด")
                             : Lang::t("Sign in to use reward codes.", "ลงชื่อเข้าใช้เพื่อใช้โค้ดรางวัล"));
    if (!in) code_note->set_text("");
  });

  if (!st->options.account) return;
  auto* account = page->make_child<ui::HBoxContainer>("AccountRow");
  account->set_separation(10);
  auto* id = account->make_child<ui::Label>();
  id->set_name("PlayerId");
  id->set_vertical_alignment(ui::VAlign::Center);
  id->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  auto* copy = account->make_child<ui::Button>(Lang::t("Copy", "คัดลอก"));
  copy->set_name("Copy");
  auto* sw = account->make_child<ui::Button>(Lang::t("Switch account", "เปลี่ยนบัญชี"));
  sw->set_name("SwitchAccount");
  auto* link = page->make_child<ui::Button>(Lang::t("Link e-mail (keep your progress)", "ผูกอีเมล (เก็บความคืบหน้าไว้)"));
  link->set_name("LinkEmail");
  for (auto* b : {copy, sw, link}) {
    UIKit::style_secondary(b, 16);
    b->set_focus_mode(ui::FocusMode::None);
  }
  link->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  copy->pressed.connect(copy, [id] { ui::Clipboard::current().set_text(id->get_meta("game_id", "").get<std::string>()); });
  sw->pressed.connect(sw, [st] {
    if (st->options.on_switch_account) st->options.on_switch_account();
  });
  link->pressed.connect(link, [st] { LinkEmailDialog::open(st->host); });
  st->refreshers.push_back([id, link] {
    auto& be = Backend::instance();
    const json& save = be.save();
    const json player = save.is_object() && save.contains("player") ? save["player"] : json::object();
    const std::string gid = core::to_text(core::integer(player, "game_id", 0));
    id->set_meta("game_id", gid);
    id->set_text(Lang::t("Player ID: ", "ไอดีผู้เล่น: ") + gid);
    link->set_visible(be.is_signed_in() && be.is_guest());
  });
}


void fill(ui_kit::DialogLayer* layer, SettingsState* st) {
  ui::VBoxContainer* content = layer->content();
  for (engine::Node* child : content->get_children()) {
    content->remove_child(child);  // freed here: the state keeps no pointer to it
  }
  st->pages.clear();
  st->refreshers.clear();
  layer->title_label()->set_text(Lang::t("SETTINGS", "ตั้งค่า"));
  content->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 28});
  auto* tabs = content->make_child<ui::HBoxContainer>("Tabs");
  tabs->set_separation(8);
  const std::pair<const char*, std::string> names[4] = {{"sound", Lang::t("Sound", "เสียง")},
                                                         {"graphics", Lang::t("Graphics", "กราฟิก")},
                                                         {"keys", Lang::t("Keys", "ปุ่ม")},
                                                         {"account", Lang::t("Account", "บัญชี")}};
  for (const auto& [key, caption] : names) {
    auto* b = tabs->make_child<ui::Button>(caption);
    b->set_name(std::string("Tab_") + key);
    UIKit::style_secondary(b, 16);
    b->set_focus_mode(ui::FocusMode::None);
    b->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    const std::string tab = key;
    b->pressed.connect(b, [layer, tab] { SettingsWindow::show_tab(layer, tab); });
    auto* page = content->make_child<ui::VBoxContainer>(std::string("Page_") + key);
    page->set_separation(8);
    page->set_v_size_flags(ui::size_flags::EXPAND_FILL);
    st->pages.emplace_back(key, page);
  }
  auto page = [st](int i) { return static_cast<ui::VBoxContainer*>(st->pages[static_cast<size_t>(i)].second); };
  add_slider(st, page(0), Lang::t("Master volume", "ระดับเสียงหลัก"), "master_volume");
  add_slider(st, page(0), Lang::t("Music volume", "ระดับเสียงดนตรี"), "music_volume");
  add_slider(st, page(0), Lang::t("Sound effects", "เสียงเอฟเฟกต์"), "sfx_volume");
  add_toggle(st, page(0), Lang::t("Mute", "ปิดเสียง"), "muted");
  add_toggle(st, page(1), Lang::t("Full screen", "เต็มจอ"), "fullscreen");
  add_toggle(st, page(1), Lang::t("Vertical sync", "ซิงก์แนวตั้ง"), "vsync");
  add_toggle(st, page(1), Lang::t("Show FPS", "แสดง FPS"), "show_fps");
  auto* keys = page(2)->make_child<ui::Label>(Lang::t("F11: full screen on or off", "F11: เปิดหรือปิดโหมดเต็มจอ"));
  keys->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  build_account(layer, st, page(3));

  auto* bottom = content->make_child<ui::HBoxContainer>("Bottom");
  bottom->set_separation(10);
  bottom->set_alignment(ui::BoxAlignment::Center);
  auto* reset = bottom->make_child<ui::Button>(Lang::t("Reset to defaults", "คืนค่าเริ่มต้น"));
  reset->set_name("Reset");
  UIKit::style_secondary(reset, 16);
  reset->set_focus_mode(ui::FocusMode::None);
  reset->pressed.connect(reset, [layer] {
    if (auto* gs = settings()) gs->reset_to_defaults();
    SettingsWindow::refresh(layer);
  });
  if (st->options.on_quit && SettingsWindow::quit_allowed()) {
    auto* quit = bottom->make_child<ui::Button>(Lang::t("Quit game", "ออกจากเกม"));
    quit->set_name("Quit");
    UIKit::style_secondary(quit, 16);
    quit->set_focus_mode(ui::FocusMode::None);
    quit->pressed.connect(quit, [st] { st->options.on_quit(); });
  }
  SettingsWindow::refresh(layer);
  SettingsWindow::show_tab(layer, st->tab);
}

}  // namespace

bool SettingsWindow::quit_allowed() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
  return false;
#else
  return true;
#endif
}

ui_kit::DialogLayer* SettingsWindow::create(ui::Control* host, Options options) {
  ui_kit::DialogLayer* layer = UIKit::make_dialog(host, Lang::t("SETTINGS", "ตั้งค่า"));
  layer->set_name("SettingsWindow");
  ui::Control* panel = layer->panel();
  center_panel(panel, WIDTH, HEIGHT);
  auto* st = layer->make_child<SettingsState>();
  st->host = host;
  bool known = false;
  for (const char* t : TABS) known = known || options.tab == t;
  st->tab = known ? options.tab : "sound";
  st->options = std::move(options);
  fill(layer, st);
  return layer;
}

void SettingsWindow::refresh(ui_kit::DialogLayer* layer) {
  SettingsState* st = state_of(layer);
  if (!st) return;
  for (const auto& fn : st->refreshers) fn();
}

std::string SettingsWindow::current_tab(ui_kit::DialogLayer* layer) {
  SettingsState* st = state_of(layer);
  return st ? st->tab : std::string();
}

void SettingsWindow::show_tab(ui_kit::DialogLayer* layer, const std::string& tab) {
  SettingsState* st = state_of(layer);
  if (!st) return;
  st->tab = tab;
  for (const auto& [key, page] : st->pages) page->set_visible(key == tab);
}

}  // namespace torlune::screens
