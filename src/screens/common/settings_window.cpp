/*
 * Builds the settings dialog and keeps its controls in step with GameSettings and the signed-in
 * account. create() makes the layer and a controller node inside it, and _populate() then builds
 * all four pages, records the controls by settings key and finishes with _show_tab and _refresh.
 * Input goes from a control's signal to GameSettings, and a change there comes back through one
 * listener that calls _refresh. A language switch runs _populate again on the same controller, so
 * the control pointers last for one build only, while _redeeming, _options and _current_tab
 * outlive it.
 */
#include "screens/common/settings_window.hpp"

#include <cmath>

#include "backend/backend.hpp"
#include "backend/mail_box.hpp"
#include "core/text_util.hpp"
#include "screens/common/link_email_dialog.hpp"
#include "services/game_settings.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/button_group.hpp"
#include "ui/check_box.hpp"
#include "ui/clipboard.hpp"
#include "ui/grid_container.hpp"
#include "ui/h_slider.hpp"
#include "ui/line_edit.hpp"
#include "ui/margin_container.hpp"
#include "ui/option_button.hpp"
#include "ui/scroll_container.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using engine::Color;
using services::GameSettings;
using services::Lang;
using ui_kit::UIKit;

namespace {

constexpr Color HINT{0.55f, 0.62f, 0.8f, 1};
constexpr float CAPTION_WIDTH = 170;

// Null while no settings service exists. Each use in this window checks for that, so the window
// still opens, with its controls at zero, off or their first entry.
GameSettings* settings() { return GameSettings::instance(); }

ui::Label* small_note(ui::Control* parent, const std::string& text, const std::string& name) {
  auto* l = parent->make_child<ui::Label>(text, name);
  l->set_font_size(14);
  l->set_font_color(HINT);
  l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  return l;
}

ui::Control* gap(ui::Control* parent, float height) {
  auto* g = parent->make_child<ui::Control>("Gap");
  g->set_mouse_filter(ui::MouseFilter::Ignore);
  g->set_custom_minimum_size({0, height});
  return g;
}

void plain(ui::Button* b) { b->set_focus_mode(ui::FocusMode::None); }

// The four graphics levels and the shake levels, as (English, Thai) entry labels.
std::vector<std::string> level_labels() {
  // The position in this list is the level: entry 0 is "Off" and entry 3 "Very high", matching the
  // {0, 1, 2, 3} that the effect pickers pass beside it. Reordering the labels alone would make a
  // picker store the wrong level.
  return {Lang::t("Off", "ปิด"), Lang::t("Low", "ต่ำ"), Lang::t("High", "สูง"), Lang::t("Very high", "สูงมาก")};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Static helpers

bool SettingsWindow::quit_allowed() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__) || defined(TORLUNE_IOS)
  return false;
#else
  return true;
#endif
}

bool SettingsWindow::computer_build() {
  // Two tests in turn: the build target first, then the platform that the settings service
  // reports. Without a service, the build target alone decides.
  if (!quit_allowed()) return false;
  if (auto* s = settings()) return !s->platform().is_web() && !s->platform().is_mobile();
  return true;
}

// The compared strings are the backend's error codes and must match it exactly. "sign in" is also
// used by _refresh for its hint while nobody is signed in. Any other text, an empty one included,
// gives the general failure message.
std::string SettingsWindow::redeem_error_text(const std::string& error) {
  if (error == "invalid code") return Lang::t("That code does not exist.", "ไม่มีโค้ดนี้");
  if (error == "code expired") return Lang::t("That code has expired.", "โค้ดนี้หมดอายุแล้ว");
  if (error == "code used up") return Lang::t("That code has been used up.", "โค้ดนี้ถูกใช้ครบจำนวนแล้ว");
  if (error == "already redeemed") return Lang::t("You already used this code.", "คุณใช้โค้ดนี้ไปแล้ว");
  if (error == "sign in") return Lang::t("Sign in to use reward codes.", "เข้าสู่ระบบเพื่อใช้โค้ดรางวัล");
  return Lang::t("Could not redeem the code.", "แลกโค้ดไม่สำเร็จ");
}

// Each underscore becomes a space and starts a new word, and the other letters are lowered:
// "magic_DUST" becomes "Magic Dust". Two underscores in a row give two spaces.
std::string SettingsWindow::words_of(const std::string& id) {
  std::string out;
  bool start = true;
  for (char ch : id) {
    if (ch == '_') {
      out += ' ';
      start = true;
      continue;
    }
    // toupper and tolower are defined only for unsigned char values and EOF, and a plain char may
    // be negative.
    const auto c = static_cast<unsigned char>(ch);
    out += static_cast<char>(start ? std::toupper(c) : std::tolower(c));
    start = false;
  }
  return out;
}

std::string SettingsWindow::rewards_text(const json& rewards) {
  std::vector<std::string> parts;
  // Counts of zero or less are left out. With gems 50, gold 0 and an item "magic_dust" of 3, the
  // text is the diamonds' name followed by " x50, Magic Dust x3".
  auto part = [&](const std::string& name, std::int64_t n) {
    if (n > 0) parts.push_back(name + " x" + std::to_string(n));
  };
  if (rewards.is_object()) {
    part(services::item_name("diamonds"), core::integer(rewards, "gems"));
    part(services::item_name("rubies"), core::integer(rewards, "rubies"));
    part(services::item_name("gold"), core::integer(rewards, "gold"));
    const json& items = core::object(rewards, "items");
    for (auto it = items.begin(); it != items.end(); ++it)
      part(words_of(it.key()), core::to_int(it.value()));  // the id in words, in either language
  }
  // Reached when the answer is no object or holds no positive count, so the status line still has
  // something to say after its colon.
  if (parts.empty()) return Lang::t("a reward", "รางวัล");
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

SettingsWindow* SettingsWindow::of(ui::Control* layer) {
  // With a null layer, or one without this controller, the result is null; refresh and show_tab
  // then do nothing and current_tab gives an empty string.
  if (!layer) return nullptr;
  return dynamic_cast<SettingsWindow*>(layer->find_child<engine::Node>("controller", false));
}

ui_kit::DialogLayer* SettingsWindow::create(ui::Control* host, Options options) {
  ui_kit::DialogLayer* layer = UIKit::make_dialog(host, Lang::t("SETTINGS", "ตั้งค่า"));
  if (!layer) return nullptr;
  layer->set_name("SettingsWindow");
  ui::Control* panel = layer->panel();
  // The panel covers a share of its layer, not a fixed size: with the offsets at zero below, a
  // layer 1280 wide gives a panel from 256 to 1024. The height runs from 5.5% to 96%.
  panel->set_anchor(ui::SIDE_LEFT, 0.2f);
  panel->set_anchor(ui::SIDE_RIGHT, 0.8f);
  panel->set_anchor(ui::SIDE_TOP, 0.055f);
  panel->set_anchor(ui::SIDE_BOTTOM, 0.96f);
  for (int s = 0; s < 4; ++s) panel->set_offset(ui::Side(s), 0);
  auto* self = layer->make_child<SettingsWindow>();
  // The layer, host, tab and options must all be set before _populate, which reads them while it
  // builds the pages and the bottom row.
  self->_layer = layer;
  self->_host = host;
  bool known = false;
  // An unknown tab name falls back to "sound". This is settled before the options are moved into
  // the window, because the move may leave options.tab empty.
  for (const char* t : TABS) known = known || options.tab == t;
  self->_current_tab = known ? options.tab : "sound";
  self->_options = std::move(options);
  self->_populate();
  return layer;
}

ui_kit::DialogLayer* SettingsWindow::create(ui::Control* host) { return create(host, Options{}); }

void SettingsWindow::refresh(ui_kit::DialogLayer* layer) {
  if (auto* w = of(layer)) w->_refresh();
}

std::string SettingsWindow::current_tab(ui_kit::DialogLayer* layer) {
  auto* w = of(layer);
  return w ? w->_current_tab : std::string();
}

void SettingsWindow::show_tab(ui_kit::DialogLayer* layer, const std::string& tab) {
  if (auto* w = of(layer)) w->_show_tab(tab);
}

SettingsWindow::~SettingsWindow() {
  // The settings service may be gone (or replaced) before the window at the end of a run.
  if (_listener && _listened && GameSettings::instance() == _listened) _listened->disconnect_setting_changed(_listener);
}

ui::OptionButton* SettingsWindow::picker(const std::string& key) const {
  // The language control is not in _pickers: its setting is a text and not a number, and a choice
  // rebuilds the window. Unknown keys give null here and in the two lookups below.
  if (key == "language") return _language;
  auto it = _pickers.find(key);
  return it == _pickers.end() ? nullptr : it->second.button;
}

ui::HSlider* SettingsWindow::slider(const std::string& key) const {
  auto it = _sliders.find(key);
  return it == _sliders.end() ? nullptr : it->second;
}

ui::Label* SettingsWindow::slider_value(const std::string& key) const {
  auto it = _slider_values.find(key);
  return it == _slider_values.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Building

void SettingsWindow::_populate() {
  ui::VBoxContainer* content = _layer->content();
  // The children are freed at once and not at the end of the frame, so every stored control
  // pointer is stale from here on. The maps and members are emptied before anything new is built;
  // a new control that is kept in a member belongs in this list too.
  for (engine::Node* child : content->get_children()) content->free_child(child);
  _sliders.clear();
  _slider_values.clear();
  _toggles.clear();
  _pickers.clear();
  _pages.clear();
  _tab_buttons.clear();
  _language = nullptr;
  _code = nullptr;
  _redeem_button = nullptr;
  _status = nullptr;
  _player_id = nullptr;
  _copy = nullptr;
  _kind = nullptr;
  // The title belongs to the layer and survives the rebuild, so its text has to be set again in
  // the current language.
  _layer->title_label()->set_text(Lang::t("SETTINGS", "ตั้งค่า"));
  content->set_separation(0);

  gap(content, 30);
  auto* tabs = content->make_child<ui::HBoxContainer>("Tabs");
  tabs->set_separation(8);
  // All four tab buttons share this group, which lets one of them be pressed at a time.
  auto group = std::make_shared<ui::ButtonGroup>();
  const std::pair<const char*, std::string> names[4] = {{"sound", Lang::t("Sound", "เสียง")},
                                                         {"graphics", Lang::t("Graphics", "กราฟิก")},
                                                         {"keys", Lang::t("Keys", "ปุ่มลัด")},
                                                         {"account", Lang::t("Account", "บัญชี")}};
  for (const auto& [id, caption] : names) {
    auto* b = tabs->make_child<ui::Button>(caption, std::string("Tab_") + id);
    plain(b);
    b->set_toggle_mode(true);
    b->set_button_group(group);
    b->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    const std::string tab = id;
    b->pressed.connect(this, [this, tab] { _show_tab(tab); });
    _tab_buttons.emplace_back(id, b);
  }
  gap(content, 10);
  // Only the pages sit inside the scroll area. The tab row above and the bottom row below stay in
  // view however long a page is.
  auto* scroll = content->make_child<ui::ScrollContainer>("Scroll");
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  scroll->set_vertical_scroll_mode(ui::ScrollMode::Auto);
  scroll->set_custom_minimum_size({0, 120});
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  UIKit::style_scrollbar(scroll, "navy");
  // The right margin keeps the controls clear of the scroll bar.
  auto* margin = scroll->make_child<ui::MarginContainer>("PagesMargin");
  margin->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  margin->add_theme_constant_override("margin_right", 22);
  auto* pages = margin->make_child<ui::VBoxContainer>("Pages");
  pages->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  // Every page is built now and _show_tab only changes which one is visible. That way _refresh can
  // fill the controls of hidden pages too.
  for (const char* id : TABS) {
    auto* page = pages->make_child<ui::VBoxContainer>(std::string("Page_") + id);
    page->set_separation(10);
    page->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    _pages.emplace_back(id, page);
  }
  // Each id asked for here must be in TABS, since _page gives null for one that was not created
  // above.
  _build_sound(_page("sound"));
  _build_graphics(_page("graphics"));
  _build_keys(_page("keys"));
  _build_account(_page("account"));
  gap(content, 10);
  _build_bottom(content);
  // Both calls come last because they need the finished build: _show_tab sets visibility and
  // plates over the recorded pages and buttons, and _refresh loads the stored values into the
  // controls.
  _show_tab(_current_tab);
  _refresh();
}

ui::VBoxContainer* SettingsWindow::_page(const std::string& id) {
  for (auto& [key, page] : _pages) {
    // The cast holds because _populate creates every entry of _pages as a VBoxContainer.
    if (key == id) return static_cast<ui::VBoxContainer*>(page);
  }
  return nullptr;
}

ui::Control* SettingsWindow::_field_row(ui::Control* parent, const std::string& caption) {
  // Makes a row with its caption as the first child; the caller adds the control after it.
  // _build_graphics relies on this order and on the name "Caption" when it narrows the rows.
  auto* r = parent->make_child<ui::HBoxContainer>("Row");
  r->set_separation(12);
  r->set_custom_minimum_size({0, 36});
  r->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  auto* l = r->make_child<ui::Label>(caption, "Caption");
  l->set_custom_minimum_size({CAPTION_WIDTH, 0});
  l->set_vertical_alignment(ui::VAlign::Center);
  return r;
}

// The key serves three ends: the control's name, the entry in both slider maps and the setting
// that is read and written. It must be unique within the window, or the later control would
// replace the earlier one in the maps and _refresh would miss the first.
void SettingsWindow::_add_slider(ui::VBoxContainer* page, const std::string& caption, const std::string& key) {
  ui::Control* r = _field_row(page, caption);
  auto* s = r->make_child<ui::HSlider>(key);
  s->set_min(0);
  s->set_max(100);
  s->set_step(1);
  s->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  s->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  auto* value = r->make_child<ui::Label>("", key + "_value");
  value->set_custom_minimum_size({64, 0});
  value->set_horizontal_alignment(ui::HAlign::Right);
  value->set_vertical_alignment(ui::VAlign::Center);
  // While it moves the value applies without writing the file; the file is written once, when
  // the drag ends.
  s->value_changed.connect(this, [key, value](double v) {
    // The percentage is updated even when there is no settings service to take the value.
    value->set_text(std::to_string(int(std::lround(v))) + "%");
    if (auto* gs = settings()) gs->set_value(key, v, false);
  });
  s->drag_ended.connect(this, [this, key](bool) {
    if (auto* gs = settings()) gs->save();
    // The effects slider plays a sound once the drag is over, so the new level can be heard.
    if (key == "sfx_volume") services::SFX::play(this, "hit", 0.0, -6.0);
  });
  _sliders[key] = s;
  _slider_values[key] = value;
}

ui::CheckButton* SettingsWindow::_add_toggle(ui::Control* parent, const std::string& caption, const std::string& key,
                                             const std::string& tooltip) {
  auto* t = parent->make_child<ui::CheckButton>(caption, key);
  plain(t);
  t->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  if (!tooltip.empty()) t->set_tooltip_text(tooltip);
  // Unlike the sliders, a toggle changes once per click, so it does not pass the false that holds
  // back the file write during a drag.
  t->toggled.connect(this, [key](bool on) {
    if (auto* gs = settings()) gs->set_value(key, on);
  });
  _toggles[key] = t;
  return t;
}

// Labels and values run in parallel: choosing entry i stores values[i]. The button is returned as
// a plain pointer that nobody owns yet, so the caller has to hand it to a parent, as _add_picker
// does.
ui::OptionButton* SettingsWindow::_make_picker(const std::string& key, const std::vector<std::string>& labels,
                                               const std::vector<int>& values) {
  _listen();
  auto* p = new ui::OptionButton(key);
  for (const std::string& l : labels) p->add_item(l);
  plain(p);
  p->set_custom_minimum_size({170, 0});
  // Key and values are captured as copies, because the references may point to temporaries of the
  // caller, such as the braced lists in _build_graphics.
  p->item_selected.connect(this, [key, values](int index) {
    // An index outside the list stores nothing, so a list of values shorter than the labels cannot
    // be read past its end.
    if (index < 0 || index >= int(values.size())) return;
    const int v = values[size_t(index)];
    // "Custom" only names a mix of levels; it is never a value to set.
    if (key == "quality" && v == GameSettings::CUSTOM) return;
    if (auto* gs = settings()) gs->set_value(key, v);
  });
  // The values are kept beside the button because _refresh has to go the other way, from a stored
  // value to an index.
  _pickers[key] = {p, values};
  return p;
}

void SettingsWindow::_add_picker(ui::Control* parent, const std::string& caption, const std::string& key,
                                 const std::vector<std::string>& labels, const std::vector<int>& values) {
  ui::Control* r = _field_row(parent, caption);
  // The unique_ptr takes over the bare pointer and the row becomes the owner; the entry in
  // _pickers only borrows it.
  r->add_child(std::unique_ptr<ui::OptionButton>(_make_picker(key, labels, values)));
}

void SettingsWindow::_listen() {
  // Every picker calls this and a rebuild calls it again, yet the listener is registered once.
  // Without a service nothing is kept, so the next picker tries again.
  if (_listener) return;
  _listened = settings();
  if (!_listened) return;
  _listener = _listened->connect_setting_changed([this](const std::string& key, const json&) {
    // One change can move other controls, for example a level that alters the overall quality, so
    // everything is loaded again. The language is left out because _on_language_picked rebuilds
    // the whole window for it.
    if (key != "language") _refresh();
  });
}

void SettingsWindow::_build_sound(ui::VBoxContainer* page) {
  // Four settings in all: three volumes as sliders and the mute switch as a toggle. Their keys
  // must match the names in GameSettings, which _refresh uses to read them back.
  page->add_child(UIKit::section_heading(Lang::t("Sound", "เสียง"), false));
  _add_slider(page, Lang::t("Master", "เสียงหลัก"), "master_volume");
  _add_slider(page, Lang::t("Music", "ดนตรี"), "music_volume");
  _add_slider(page, Lang::t("Effects", "เอฟเฟกต์"), "sfx_volume");
  _add_toggle(page, Lang::t("Mute all", "ปิดเสียงทั้งหมด"), "muted");
}

void SettingsWindow::_build_graphics(ui::VBoxContainer* page) {
  // Asked once for the whole page: the fixed size toggle and the window size picker appear only on
  // a computer. On other platforms they have no entry in the maps, so picker("resolution") gives
  // null there.
  const bool computer = computer_build();
  page->add_child(UIKit::section_heading(Lang::t("Display", "การแสดงผล"), false));
  auto* toggles = page->make_child<ui::GridContainer>("Toggles");
  toggles->set_columns(2);
  toggles->set_h_separation(24);
  toggles->set_v_separation(8);
  _add_toggle(toggles, Lang::t("Full screen", "เต็มจอ"), "fullscreen");
  _add_toggle(toggles, "V-Sync", "vsync");
  if (computer) {
    _add_toggle(toggles, Lang::t("Fixed size", "ล็อกขนาดหน้าต่าง"), "fixed_size",
                Lang::t("The window cannot be resized by dragging its edges.", "ลากขอบเพื่อปรับขนาดหน้าต่างไม่ได้"));
  }
  _add_toggle(toggles, Lang::t("Show FPS", "แสดง FPS"), "show_fps",
              Lang::t("Shows the frame rate and ping at the top of every screen.",
                      "แสดงอัตราเฟรมและค่าปิงที่ด้านบนของทุกหน้าจอ"));
  gap(page, 6);
  if (computer) {
    std::vector<std::string> labels;
    std::vector<int> values;
    for (size_t i = 0; i < GameSettings::RESOLUTIONS.size(); ++i) {
      const auto& r = GameSettings::RESOLUTIONS[i];
      labels.push_back(std::to_string(r.w) + " x " + std::to_string(r.h));
      // The setting stores the position in RESOLUTIONS and not the size itself, so reordering that
      // table would change what a stored value means.
      values.push_back(int(i));
    }
    _add_picker(page, Lang::t("Window size", "ขนาดหน้าต่าง"), "resolution", labels, values);
  }
  {
    std::vector<std::string> labels;
    // Here the stored value is the frame rate itself, and 0 stands for no limit. Labels and values
    // both come from FPS_OPTIONS, which keeps them in step.
    std::vector<int> values(FPS_OPTIONS.begin(), FPS_OPTIONS.end());
    for (int fps : FPS_OPTIONS) labels.push_back(fps == 0 ? Lang::t("Unlimited", "ไม่จำกัด") : std::to_string(fps) + " FPS");
    _add_picker(page, Lang::t("Max FPS", "FPS สูงสุด"), "fps_limit", labels, values);
  }
  gap(page, 6);
  page->add_child(UIKit::section_heading(Lang::t("Quality", "คุณภาพ"), true));
  // "Custom" has an entry so that _refresh can show it when the stored quality is CUSTOM; the
  // handler in _make_picker does not store it.
  _add_picker(page, Lang::t("Quality", "คุณภาพ"), "quality",
              {Lang::t("Low", "ต่ำ"), Lang::t("Medium", "กลาง"), Lang::t("High", "สูง"), Lang::t("Ultra", "สูงสุด"),
               Lang::t("Custom", "กำหนดเอง")},
              {0, 1, 2, 3, GameSettings::CUSTOM});
  auto* levels = page->make_child<ui::GridContainer>("Levels");
  levels->set_columns(2);
  levels->set_h_separation(24);
  levels->set_v_separation(8);
  _add_picker(levels, Lang::t("Light", "แสง"), "light_fx", level_labels(), {0, 1, 2, 3});
  _add_picker(levels, Lang::t("Ambient", "บรรยากาศ"), "env_fx", level_labels(), {0, 1, 2, 3});
  _add_picker(levels, Lang::t("Skills", "สกิล"), "skill_fx", level_labels(), {0, 1, 2, 3});
  // Shake has three steps, so it brings its own labels and must not use level_labels, whose fourth
  // entry would have no value here.
  _add_picker(levels, Lang::t("Shake", "สั่นจอ"), "screen_shake",
              {Lang::t("Off", "ปิด"), Lang::t("Light", "เบา"), Lang::t("Normal", "ปกติ")}, {0, 1, 2});
  // Narrows the rows so that two fit side by side. A row needs at least 170 + 12 + 170 = 352 as
  // built and 100 + 12 + 140 = 252 afterwards, so two columns with their gap of 24 need 528
  // instead of 728.
  for (engine::Node* n : levels->get_children()) {
    auto* row = dynamic_cast<ui::Control*>(n);
    row->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    if (auto* cap = row->find_child<ui::Label>("Caption", false)) cap->set_custom_minimum_size({100, 0});
    // The picker is the last child because _add_picker adds it after the caption. A control added
    // to the row behind it would be resized in its place.
    if (auto* p = dynamic_cast<ui::Control*>(row->get_children().back())) {
      p->set_custom_minimum_size({140, 0});
      p->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    }
  }
  small_note(page,
             Lang::t("Light = crystal glow  •  Ambient = butterflies, birds, smoke  •  Skills = battle effects",
                     "แสง = แสงคริสตัล  •  บรรยากาศ = ผีเสื้อ นก ควัน  •  สกิล = เอฟเฟกต์ในการต่อสู้"),
             "Hint");
}

void SettingsWindow::_build_keys(ui::VBoxContainer* page) {
  page->add_child(UIKit::section_heading(Lang::t("Keyboard shortcuts (PC)", "ปุ่มลัดคีย์บอร์ด (PC)"), false));
  // These rows only describe the shortcuts and no key is handled here, so the list has to be kept
  // in line with the code that reacts to the keys.
  const std::pair<const char*, std::string> KEY_LIST[] = {
      {"C", Lang::t("Heroes", "ฮีโร่")},
      {"I", Lang::t("Items", "ไอเทม")},
      {"B", Lang::t("Battle", "ต่อสู้")},
      {"M", Lang::t("Stage map", "แผนที่ด่าน")},
      {"S", Lang::t("Summon", "อัญเชิญ")},
      {"Esc", Lang::t("Close window / go back", "ปิดหน้าต่าง / ย้อนกลับ")},
      {"F11", Lang::t("Full screen", "เต็มจอ")},
      {"1 2 3", Lang::t("Skills in battle", "สกิลในการต่อสู้")},
      {"A", Lang::t("Auto battle", "ต่อสู้อัตโนมัติ")},
      {"Space / Enter", Lang::t("Continue story and summon results", "เล่นเนื้อเรื่องต่อและดูผลอัญเชิญต่อ")},
  };
  auto* rows = page->make_child<ui::VBoxContainer>("KeyRows");
  rows->set_separation(6);
  for (const auto& [key, text] : KEY_LIST) {
    auto* r = rows->make_child<ui::HBoxContainer>("KeyRow");
    r->set_separation(8);
    auto* k = r->make_child<ui::Label>(key, "Key");
    k->set_font(services::UIFonts::button());
    k->set_font_size(17);
    k->set_font_color(LIGHT_GOLD);
    // One fixed width for all key labels lines the descriptions up in a column.
    k->set_custom_minimum_size({140, 0});
    auto* d = r->make_child<ui::Label>(text, "Description");
    d->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    d->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  }
  small_note(page,
             Lang::t("Shortcuts work in the lobby and in battle while no other window is open.",
                     "ปุ่มลัดใช้ได้ในล็อบบี้และในการต่อสู้ขณะที่ไม่มีหน้าต่างอื่นเปิดอยู่"),
             "KeysNote");
}

void SettingsWindow::_build_account(ui::VBoxContainer* page) {
  ui::Control* lang_row = _field_row(page, "Language");
  _language = lang_row->make_child<ui::OptionButton>("Language");
  // The order carries meaning: index 0 is English and 1 is Thai, both in _refresh and in
  // _on_language_picked.
  _language->add_item("English");
  _language->add_item("ไทย");
  plain(_language);
  _language->set_custom_minimum_size({200, 0});
  _language->set_tooltip_text(Lang::t("Only some screens are translated so far.", "ขณะนี้แปลไว้เพียงบางหน้าจอ"));
  _language->item_selected.connect(this, [this](int index) { _on_language_picked(index); });

  gap(page, 16);
  page->add_child(UIKit::section_heading(Lang::t("Reward code", "โค้ดรางวัล"), true));
  auto* code_row = page->make_child<ui::HBoxContainer>("CodeRow");
  code_row->set_separation(12);
  code_row->set_alignment(ui::BoxAlignment::Center);
  _code = code_row->make_child<ui::LineEdit>("RewardCode");
  _code->set_placeholder(Lang::t("Enter your code", "กรอกโค้ดของคุณ"));
  _code->set_max_length(CODE_MAX);
  _code->set_custom_minimum_size({260, 0});
  _code->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _code->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  _code->text_submitted.connect(this, [this](const std::string&) {
    // Enter does nothing while the button is disabled, so it follows the same conditions as a
    // click: signed in and no redemption under way.
    if (_redeem_button && !_redeem_button->is_disabled()) _redeem();
  });
  _redeem_button = code_row->make_child<ui::Button>(Lang::t("Redeem", "แลกรางวัล"), "Redeem");
  UIKit::style_primary(_redeem_button, 18);
  _redeem_button->set_custom_minimum_size({150, 0});
  _redeem_button->pressed.connect(this, [this] { _redeem(); });
  _status = page->make_child<ui::Label>("", "RewardStatus");
  _status->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _status->set_horizontal_alignment(ui::HAlign::Center);
  _status->set_font_size(15);

  // Without the account option the build ends here. _player_id, _copy and _kind stay null, which
  // _refresh and _copy_id check through _player_id, and the link button is not offered either.
  if (!_options.account) return;
  page->add_child(UIKit::section_heading(Lang::t("Account", "บัญชี"), true));
  auto* row = page->make_child<ui::HBoxContainer>("AccountRow");
  row->set_separation(10);
  auto* cap = row->make_child<ui::Label>(Lang::t("Player ID", "ไอดีผู้เล่น"), "Caption");
  cap->set_vertical_alignment(ui::VAlign::Center);
  _player_id = row->make_child<ui::Label>("-", "PlayerId");
  _player_id->set_font(services::UIFonts::button());
  _player_id->set_font_size(18);
  _player_id->set_font_color(LIGHT_GOLD);
  _player_id->set_vertical_alignment(ui::VAlign::Center);
  _player_id->set_custom_minimum_size({90, 0});
  _copy = row->make_child<ui::Button>(Lang::t("Copy", "คัดลอก"), "Copy");
  UIKit::style_secondary(_copy, 16);
  plain(_copy);
  _copy->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  _copy->pressed.connect(this, [this] { _copy_id(); });
  if (_options.on_switch_account) {
    auto* sw = row->make_child<ui::Button>(Lang::t("Switch account", "เปลี่ยนบัญชี"), "SwitchAccount");
    UIKit::style_secondary(sw, 16);
    plain(sw);
    sw->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    sw->pressed.connect(this, [this] {
      if (_options.on_switch_account) _options.on_switch_account();
    });
  }
  // An empty control that takes the spare width and so pushes the account kind to the right end of
  // the row.
  row->make_child<ui::Control>("Stretch")->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _kind = row->make_child<ui::Label>("", "AccountKind");
  _kind->set_vertical_alignment(ui::VAlign::Center);
  _kind->set_horizontal_alignment(ui::HAlign::Right);
  _kind->set_font_color(NEUTRAL);
  auto& be = Backend::instance();
  // Decided once per build. _refresh updates the account kind beside it but neither adds nor
  // removes this button.
  if (be.is_signed_in() && be.is_guest()) {
    auto* link = page->make_child<ui::Button>(Lang::t("Link e-mail (keep your progress)", "ผูกอีเมล (เก็บความคืบหน้าไว้)"),
                                              "LinkEmail");
    UIKit::style_primary(link, 17);
    link->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
    // Opened on the host screen and not inside this window's layer, so the dialog is no child of
    // the settings.
    link->pressed.connect(this, [this] { LinkEmailDialog::open(_host); });
  }
}

void SettingsWindow::_build_bottom(ui::Control* content) {
  auto* bottom = content->make_child<ui::HBoxContainer>("Bottom");
  bottom->set_separation(10);
  // The button needs both a callback from the host and a computer build, so passing on_quit alone
  // does not make it appear on a phone or in a browser.
  if (_options.on_quit && computer_build()) {
    auto* quit = bottom->make_child<ui::Button>(Lang::t("Quit game", "ออกจากเกม"), "Quit");
    UIKit::style_secondary(quit, 16);
    plain(quit);
    quit->pressed.connect(this, [this] {
      if (_options.on_quit) _options.on_quit();
    });
  }
  bottom->make_child<ui::Control>("Stretch")->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  auto* reset = bottom->make_child<ui::Button>(Lang::t("Reset to defaults", "คืนค่าเริ่มต้น"), "Reset");
  UIKit::style_secondary(reset, 16);
  plain(reset);
  reset->pressed.connect(this, [this] {
    if (auto* gs = settings()) gs->reset_to_defaults();
    // Called directly as well, because the listener skips the "language" key while _refresh also
    // sets the language picker.
    _refresh();
  });
}

// ---------------------------------------------------------------------------------------------
// Showing

void SettingsWindow::_show_tab(const std::string& tab) {
  bool known = false;
  for (const char* t : TABS) known = known || tab == t;
  // The name is checked here as well as in create, since show_tab passes on whatever its caller
  // gives: "video" ends up on "sound".
  _current_tab = known ? tab : "sound";
  for (auto& [id, page] : _pages) page->set_visible(id == _current_tab);
  for (auto& [id, b] : _tab_buttons) {
    const bool shown = id == _current_tab;
    // Sets the state for every button, so the tab row is also right when the change came from
    // show_tab and not from a click.
    b->set_pressed(shown, false);
    // The shown tab wears the gold plate. A click has pressed its tab before this runs, so the
    // plate a tab wears is remembered apart from its pressed state.
    if (b->get_meta("styled_shown") == shown) continue;
    if (shown) UIKit::style_primary(b, 17);
    else UIKit::style_secondary(b, 17);
    plain(b);
    b->set_meta("styled_shown", shown);
  }
  // The pages share one scroll area, so without this a short page could open at the position where
  // a long one was left.
  if (auto* scroll = _layer->find_child<ui::ScrollContainer>("Scroll")) scroll->set_v_scroll(0);
}

void SettingsWindow::_refresh() {
  // Loads stored values into the controls and may run at any time after a build, also in answer to
  // a change that this window made itself.
  GameSettings* gs = settings();
  for (auto& [key, s] : _sliders) {
    const double v = gs ? gs->get_num(key) : 0;
    // Set without the signal, since value_changed would write the value back to the settings and
    // could set off the listener again.
    s->set_value_no_signal(v);
    // The text is taken from the slider and not from v, so it shows what the slider really holds.
    // Both maps are filled together in _add_slider; a key in only one of them would give a null
    // label here.
    _slider_values[key]->set_text(std::to_string(int(std::lround(s->value()))) + "%");
  }
  for (auto& [key, t] : _toggles) t->set_pressed(gs && gs->get_flag(key), false);
  for (auto& [key, p] : _pickers) {
    const std::int64_t stored = gs ? core::to_int(gs->get_value(key)) : 0;
    // A stored value that the picker does not offer shows the first entry. For shake with values
    // {0, 1, 2}, a stored 2 selects "Normal" and a stored 7 selects "Off".
    int index = 0;
    for (size_t i = 0; i < p.values.size(); ++i) {
      if (p.values[i] == stored) {
        index = int(i);
        break;
      }
    }
    p.button->select(index);
  }
  if (_language) _language->select(Lang::is_thai() ? 1 : 0);
  auto& be = Backend::instance();
  const bool in = be.is_signed_in();
  if (_code) {
    _code->set_editable(in);
    // The flag keeps the button disabled through a refresh or a rebuild that happens while an
    // answer is awaited. Button and status label are made in the same build as _code, so checking
    // _code covers them all.
    _redeem_button->set_disabled(!in || _redeeming);
    // The hint goes only into an empty status line, so a refresh does not wipe out the result of a
    // redemption.
    if (!in && _status->text().empty()) _set_status(redeem_error_text("sign in"), NEUTRAL);
  }
  if (_player_id) {
    const json& player = core::object(be.save(), "player");
    // A save may have no game_id yet. The label then shows "-" and the copy button is disabled, so
    // the dash cannot be copied by a click.
    const bool has_id = in && core::has(player, "game_id");
    _player_id->set_text(has_id ? std::to_string(core::integer(player, "game_id")) : "-");
    _copy->set_disabled(!has_id);
    // Puts the caption back after _copy_id has changed it to "Copied"; until the next refresh that
    // word stays.
    _copy->set_text(Lang::t("Copy", "คัดลอก"));
    // Being signed in is tested first, so the guest test matters only for someone who has an
    // account open.
    _kind->set_text(!in ? Lang::t("Offline", "ออฟไลน์") : be.is_guest() ? Lang::t("Visitor", "ผู้เยี่ยมชม") : Lang::t("Email", "อีเมล"));
  }
}

void SettingsWindow::_set_status(const std::string& text, Color color) {
  if (!_status) return;
  _status->set_text(text);
  _status->set_font_color(color);
}

// ---------------------------------------------------------------------------------------------
// Actions

void SettingsWindow::_copy_id() {
  if (!_player_id) return;
  // The text on the label is copied as it stands, which makes the clipboard match what the player
  // sees.
  ui::Clipboard::current().set_text(_player_id->text());
  _copy->set_text(Lang::t("Copied", "คัดลอกแล้ว"));
}

void SettingsWindow::_redeem() {
  // One redemption at a time: the flag lives here, not on the button, so that a rebuild of the
  // controls (a language switch) cannot enable a second one.
  if (_redeeming || !_code) return;
  // Spaces around a pasted code are removed first, and a code of nothing but spaces is treated as
  // empty and not sent.
  const std::string code = core::trim(_code->text());
  if (code.empty()) {
    _set_status(Lang::t("Type a code first.", "กรุณากรอกโค้ดก่อน"), FAILURE);
    return;
  }
  // Set before the request goes out and cleared first thing in the answer, whether it succeeded or
  // not; otherwise one refused code would block every later attempt in this window.
  _redeeming = true;
  _redeem_button->set_disabled(true);
  _set_status(Lang::t("Checking...", "กำลังตรวจสอบ..."), NEUTRAL);
  auto& be = Backend::instance();
  be.redeem_code(code).then(this, [this](const json& answer) {
    _redeeming = false;
    auto& be = Backend::instance();
    // The window may have been rebuilt while the answer was on its way. The members are read now
    // and not captured earlier, so the result reaches the current button, field and status line.
    // The sign-in state is asked again for the same reason.
    if (_redeem_button) _redeem_button->set_disabled(!be.is_signed_in());
    if (core::flag(answer, "ok")) {
      if (_code) _code->set_text("");
      // The reward arrives as mail, so the mailbox is marked as out of date.
      backend::MailBox::dirty = true;
      be.system_say(Lang::t("Reward code accepted: the reward is in your mailbox.",
                            "ใช้โค้ดรางวัลแล้ว: รางวัลอยู่ในกล่องจดหมายของคุณ"));
      _set_status(Lang::t("Sent to your mailbox: ", "ส่งไปที่กล่องจดหมายแล้ว: ") +
                      rewards_text(core::object(answer, "rewards")),
                  SUCCESS);
    } else {
      // The typed code stays in the field after a failure, so that it can be corrected; only a
      // success empties it.
      _set_status(redeem_error_text(core::text(answer, "error")), FAILURE);
    }
  });
}

void SettingsWindow::_on_language_picked(int index) {
  // Index 1 is Thai, and any other index counts as English.
  if (auto* gs = settings()) gs->set_value("language", index == 1 ? "th" : "en");
  // The rebuild opens whatever tab is stored here, so the player comes back to the page with the
  // language picker.
  _current_tab = "account";
  // Rebuilt once the input event is handled: the picker that emits is among what goes.
  call_deferred([this] { _populate(); });
}

}  // namespace torlune::screens
