/*
 * Sets up the hero page's fixed frame and its selection state, and replaces the content below that
 * frame whenever the state changes. _ready works out the starting hero, copy, view and tab, builds
 * the frame once and then calls _rebuild. View, tab, hero and skill changes follow one path: store
 * the new state, then call _rebuild, which discards the old content and lets the builders read the
 * members again. Between rebuilds, _process advances the preview animation from _anim and
 * _anim_time. The rest are shared helpers for translated texts, element colours, toasts, keyboard
 * control and centred windows.
 */
#include "screens/heroes/hero_page.hpp"
#include "screens/heroes/hero_page_names.hpp"
#include "screens/kit/page_parts.hpp"

#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "data/power_score.hpp"
#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "render/text/font_library.hpp"
#include "screens/common/page_frame.hpp"
#include "screens/heroes/hero_sort.hpp"
#include "screens/kit/visuals/hero_figure.hpp"
#include "screens/kit/visuals/unit_figures.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/screen_fit.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::screens {

namespace {

using heroes::hero_name;

// One text in both languages. _tr looks rows up by the English column, role_en by the Thai one.
struct Words {
  const char* en;
  const char* th;
};
// The English text is the lookup key, so a caption changed elsewhere in the page must be changed
// here too, or _tr returns it untranslated.
constexpr Words TH[] = {
    {"Info", "ข้อมูล"},          {"Skill", "สกิล"},        {"Equip", "อุปกรณ์"},        {"Awaken", "ปลุกพลัง"},
    {"Rune", "รูน"},             {"Equipment", "อุปกรณ์"},  {"Sort: Level", "เรียง: เลเวล"}, {"Sort: Stars", "เรียง: ดาว"},
    {"Sort: Power", "เรียง: พลัง"}, {"Sort: A-Z", "เรียง: A-Z"}, {"Sort: Element", "เรียง: ธาตุ"}, {"Sort: Role", "เรียง: บทบาท"},
    {"Level", "เลเวล"},          {"Element", "ธาตุ"},      {"Role", "บทบาท"},         {"Power", "พลังรวม"},
    {"Vitality", "พื้นฐาน"},      {"Offense", "การโจมตี"},  {"Defense", "การป้องกัน"},   {"Light", "แสง"},
    {"Dark", "มืด"},             {"Fire", "ไฟ"},           {"Water", "น้ำ"},            {"Wind", "ลม"},
    {"Earth", "ดิน"},
};

// Searched by the Thai column, since the roles passed to role_en are Thai. The comparison is
// exact, so a different spelling of the same role needs a row of its own.
constexpr Words ROLE_EN[] = {
    {"Melee Tank", "แทงค์ประชิด"},
    {"Ranged Mage", "เวทระยะไกล"},
    {"Ranged Healer", "ฮีลเลอร์ระยะไกล"},
    {"Melee Duelist", "นักดวลประชิด"},
    {"Ranged Archer / Debuff Control", "นักธนูระยะไกล / ควบคุมด้วยดีบัฟ"},
    {"Melee Controller", "นักควบคุมประชิด"},
    {"Melee Warrior", "นักรบประชิด"},
    {"Ranged Controller", "นักควบคุมระยะไกล"},
    {"Ranged Archmage", "จอมเวทระยะไกล"},
    {"Magic Support", "ซัพพอร์ตเวท"},
    {"Tank", "แทงก์"},
};

struct ElementColor {
  const char* element;
  Color color;
};
// Keyed by the English element name. A name outside this table gets CREAM from element_color.
constexpr ElementColor ELEMENT_COLORS[] = {
    {"Light", {1.0f, 0.9f, 0.5f}},   {"Wind", {0.55f, 0.9f, 0.7f}}, {"Water", {0.45f, 0.75f, 1.0f}},
    {"Fire", {1.0f, 0.5f, 0.35f}},   {"Earth", {0.75f, 0.6f, 0.4f}}, {"Dark", {0.7f, 0.55f, 0.95f}},
};

constexpr Color TOAST_COLOR{1.0f, 0.88f, 0.55f};
// Seconds handed to show_toast together with TOAST_FADE, 2.3 in total.
constexpr double TOAST_HOLD = 1.8;
constexpr double TOAST_FADE = 0.5;


// A hero id from outside the page (a hand-over, a copy's prefix) names a catalogue hero.
bool known_hero(const std::string& id) { return !id.empty() && TeamRoster::hero(id) != nullptr; }


// The page's backdrop: the home picture covering the area, or a dusk gradient with soft arches.
class HeroBackdrop : public ui::Control {
 public:
  HeroBackdrop() : Control("Background") { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& c) override {
    const Vec2 s = size();
    if (auto art = heroes::picture(HeroPage::BACKGROUND)) {
      const Vec2 ts = art->size();
      // The larger of the two ratios makes the picture cover the area, cropping the longer side. A
      // 1600x900 picture in a 1200x800 area gives 0.75 and 0.889; k is 0.889, so it is drawn about
      // 1422x800 and starts at x = -111. The lower bound of 1 keeps a texture of size zero from
      // dividing by zero.
      const float k = std::max(s.x / std::max(1.0f, ts.x), s.y / std::max(1.0f, ts.y));
      const Vec2 d = ts * k;
      c.draw_texture_rect(art, {(s - d) * 0.5f, d});
      return;
    }
    const Vec2 quad[] = {{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
    // One colour per corner in the order of quad: the two top corners share the lighter blue, the
    // two bottom ones the darker.
    const Color cols[] = {Color::hex(0x1C2F5E), Color::hex(0x1C2F5E), Color::hex(0x0B1428), Color::hex(0x0B1428)};
    c.draw_polygon(quad, cols);
    // The centres sit at 10, 30, 50, 70 and 90 % of the width and close to the bottom edge, so the
    // upper halves show as arches.
    for (int i = 0; i < 5; ++i) {
      const float x = s.x * (0.1f + 0.2f * float(i));
      c.draw_ellipse({x, s.y * 0.95f}, {s.x * 0.12f, s.y * 0.55f}, Color{0.35f, 0.5f, 0.85f, 0.06f});
    }
  }
};

}  // namespace

// ==== construction and entry ====================================================================

HeroPage::HeroPage() : Control("HeroPage") {}
HeroPage::~HeroPage() = default;

void HeroPage::_ready() {
  // The frame's children are added to the page itself, so a second pass would duplicate them.
  if (_built) return;
  _built = true;
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_theme(UIKit::theme());
  auto& be = Backend::instance();
  _sort = heroes::HeroSortFile::read(be.session.user_id, _sort);

  // The fallback selection is the first owned hero, or the first of the catalogue for a player who
  // owns none. The hand-overs below may replace it.
  const std::vector<std::string> owned = TeamRoster::owned_ids();
  if (!owned.empty()) _selected = owned.front();
  else if (!TeamRoster::HEROES.empty()) _selected = std::string(TeamRoster::HEROES.front().id);
  // The exchange empties picked_hero even when the id turns out to be unusable, so a later visit
  // does not open the same hero again.
  const std::string picked = std::exchange(TeamRoster::picked_hero, std::string());
  if (known_hero(picked) && TeamRoster::is_owned(picked)) {
    _selected = picked;
    _view = "detail";
  }
  _selected_copy = be.best_copy(_selected);
  const json open = tree().take_global("hero_page_open");
  if (open.is_object()) {
    const std::string copy = core::any(open, "copy").is_string() ? core::any(open, "copy").get<std::string>() : "";
    const std::string hero = copy.empty() ? std::string() : be.copy_hero(copy);
    // The copy must exist and its hero must be in the catalogue and owned; otherwise the whole
    // hand-over, its tab included, is ignored. Running after picked_hero is what lets this one
    // win, and it keeps the exact copy instead of the hero's best one.
    if (!copy.empty() && be.is_copy(copy) && known_hero(hero) && TeamRoster::is_owned(hero)) {
      _selected = hero;
      _selected_copy = copy;
      _view = "detail";
      const json tab = core::has(open, "tab") ? core::any(open, "tab") : json("info");
      _tab = tab.is_string() ? tab.get<std::string>() : "info";
    }
  }
  // The frame has to come first, because _rebuild returns at once while _content is null. The page
  // then shows with what the backend already holds, and the equipment request started last
  // rebuilds it again when it completes.
  _build_frame();
  _rebuild();
  engine::start(this, _run_fetch_equipment());
}

engine::Task HeroPage::_run_fetch_equipment() {
  co_await Backend::instance().fetch_equipment();
  _rebuild();
}

void HeroPage::_exit_tree() { ui_kit::ScreenFit::fixed(false); }

// Painted frames take precedence over pixel frames, as in _step_preview. For pixel frames the
// range is inclusive: first 4, last 11 at 10 fps is 8 frames, or 0.8 seconds. A frame rate of zero
// or less gives 0 instead of a division by zero.
double HeroPage::_anim_length(const std::string& hero, const std::string& anim, bool* loops) {
  const auto painted = TeamRoster::anim2d_frames(hero, anim);
  if (!painted.empty()) {
    if (loops) *loops = TeamRoster::anim2d_loops(anim);
    const double fps = TeamRoster::anim2d_fps(hero, anim);
    return fps > 0 ? double(painted.size()) / fps : 0.0;
  }
  const data::AnimSetting a = TeamRoster::anim_config(hero, anim);
  if (loops) *loops = a.loops;
  return a.fps > 0 && !TeamRoster::frames(hero, anim).empty() ? double(a.last - a.first + 1) / a.fps : 0.0;
}

void HeroPage::_process(double delta) {
  if (_picture) {
    _step_preview(delta);
    return;
  }
  // The stand-in figure plays its own frames; the page only brings a skill animation back to
  // idle once it has played through (idle and other looping animations run on).
  if (!_figure || _anim == "idle") return;
  _anim_time += delta;
  bool loops = false;
  const double length = known_hero(_selected) ? _anim_length(_selected, _anim, &loops) : 0.0;
  if (loops || _anim_time < length) return;
  _anim = "idle";
  _anim_time = 0;
  if (auto* f = dynamic_cast<visuals::HeroFigure*>(_figure.get())) f->play_animation("idle");
}

// One frame of the preview: the painted picture plays the animation's painted frames when it has
// them, else the frame picture plays its pixel frames. A run that does not loop ends on idle; an
// animation without pictures leaves the preview standing.
void HeroPage::_step_preview(double delta) {
  // Returns true only when a run that does not loop is over; the caller then keeps the last
  // texture for this frame, and idle starts from time 0 on the next one. For a looping run it
  // wraps index in place: 12 frames at 8 fps reach index 12 after 1.5 seconds, which becomes 0.
  // While index is below count nothing changes.
  auto end_of_run = [this](size_t& index, size_t count, bool loops) {
    if (index < count) return false;
    if (loops) {
      index %= count;
      return false;
    }
    _anim = "idle";
    _anim_time = 0;
    return true;
  };
  ui::TextureRect* hd = _hd_picture.get();
  if (hd && _hd_animated) {
    const auto frames = TeamRoster::anim2d_frames(_selected, _anim);
    // Decided anew each frame, because a hero may have painted frames for one animation and not
    // for another. Exactly one of the two pictures is visible, and without painted frames the code
    // falls through to the pixel frames below.
    hd->set_visible(!frames.empty());
    _picture->set_visible(frames.empty());
    if (!frames.empty()) {
      _anim_time += delta;
      size_t index = size_t(_anim_time * TeamRoster::anim2d_fps(_selected, _anim));
      if (end_of_run(index, frames.size(), TeamRoster::anim2d_loops(_anim))) return;
      hd->set_texture(frames[index]);
      return;
    }
  }
  const data::AnimSetting config = TeamRoster::anim_config(_selected, _anim);
  const auto frames = TeamRoster::frames(_selected, _anim);
  // Leaves before the clock advances, so the current texture and _anim stay as they are.
  if (frames.empty()) return;
  _anim_time += delta;
  size_t index = size_t(_anim_time * config.fps);
  if (end_of_run(index, frames.size(), config.loops)) return;
  _picture->set_texture(frames[index]);
}

void HeroPage::_build_frame() {
  auto* bg = make_child<HeroBackdrop>();
  bg->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* dim = make_child<ui::ColorRect>(Color{0.02f, 0.04f, 0.12f, 0.8f}, "Dim");
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  dim->set_mouse_filter(ui::MouseFilter::Ignore);

  const float plate_w = 230;
  _title = add_page_frame(this, WINDOW, plate_w, GOLD,
                          fill(Lang::t("Hero %d / %d", "ฮีโร่ %d / %d"),
                               {num(std::int64_t(_listed_ids().size())), num(Backend::instance().hero_cap())}));
  UIKit::fit_label(_title, plate_w - 24);

  const char* kinds[] = {"detail", "grid"};
  // The order detail, grid must match _toggles and view_toggle. The buttons stand 44 apart, at x
  // 730 and 774.
  for (int i = 0; i < 2; ++i) {
    auto* t = make_child<ViewToggle>(kinds[i]);
    t->set_position({BOTTOM_ROW_X + 44.0f * float(i), BOTTOM_ROW_Y});
    const std::string v = kinds[i];
    t->pressed.connect(this, [this, v] { _set_view(v); });
    t->set_tooltip_text(i == 0 ? Lang::t("Hero detail", "รายละเอียดฮีโร่") : Lang::t("All copies", "ฮีโร่ทั้งหมด"));
    _toggles[static_cast<size_t>(i)] = t;
  }
  _build_sort_menu();

  auto* close = make_child<ui_kit::CloseButton>("Close");
  place(close, {1062, 38}, {ui_kit::CloseButton::SIZE, ui_kit::CloseButton::SIZE});
  close->set_tooltip_text(Lang::t("Back to the lobby", "กลับล็อบบี้"));
  close->pressed.connect(this, [this] { _back(); });

  // This first _content is an empty holder; _rebuild swaps it for a new one each time. What must
  // survive a rebuild, such as the title, toggles and close button, is a child of the page
  // instead.
  _content = make_child<ui::Control>("Content");
  _content->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _content->set_mouse_filter(ui::MouseFilter::Ignore);
  ui_kit::ScreenFit::center(this, {bg, dim});
}

// Returns null for any view name other than the two known ones, and before the frame is built.
HeroPage::ViewToggle* HeroPage::view_toggle(const std::string& view) const {
  return view == "detail" ? _toggles[0] : view == "grid" ? _toggles[1] : nullptr;
}

// ==== rebuild, selection, tabs ==================================================================

void HeroPage::_rebuild() {
  if (!_content) return;
  // Heroes or copies may have changed since the last build, so the cached listing is marked stale
  // before the builders run.
  _listed_valid = false;
  // Scroll offsets have to be read while the old grid and strip are still referenced. A view
  // without one of them leaves its kept offset alone, so it survives a switch to the other view
  // and back.
  if (auto* g = _grid.get()) _kept_grid_scroll = g->v_scroll();
  if (auto* s = _strip.get()) _kept_strip_scroll = s->h_scroll();
  // Each view creates only some of these nodes. Clearing them all first leaves the others null,
  // and _process relies on that when it chooses between picture, figure and doing nothing.
  _grid = nullptr;
  _strip = nullptr;
  _figure = nullptr;
  _picture = nullptr;
  _hd_picture = nullptr;
  _hd_animated = false;
  for (ViewToggle* t : _toggles) {
    if (!t) continue;
    t->active = t->kind() == _view;
    t->queue_redraw();
  }
  _content = fresh_content(this, _content);
  if (_view == "grid") _build_grid_left();
  else _build_detail_left();
  _build_right_panel();
}

void HeroPage::_set_view(const std::string& view) {
  _view = view;
  _rebuild();
}

void HeroPage::_set_tab(const std::string& tab) {
  _tab = tab;
  // Leaving the Skill tab drops the picked skill and returns the preview to idle; entering it
  // keeps both.
  if (tab != "skill") {
    _anim = "idle";
    _anim_time = 0;
    _skill_index = -1;
  }
  _rebuild();
}

void HeroPage::_select(const std::string& hero_id, int slot) {
  // Choosing another copy of the same hero does not interrupt the running animation or lose the
  // picked skill.
  if (hero_id != _selected) {
    _anim = "idle";
    _anim_time = 0;
    _skill_index = -1;
  }
  _selected = hero_id;
  _slot = slot;
  const auto& listed = _listed_copies();
  auto& be = Backend::instance();
  // The slot counts only if it lies in the list and still holds a copy of this hero. The default
  // of -1, or a slot that no longer matches, falls back to the hero's best copy. This happens
  // before _rebuild marks the listing stale.
  if (slot >= 0 && slot < int(listed.size()) && be.copy_hero(listed[size_t(slot)]) == hero_id) {
    _selected_copy = listed[size_t(slot)];
  } else {
    _selected_copy = be.best_copy(hero_id);
  }
  _rebuild();
}

// The picked copy is used only for the selected hero and only while the backend still assigns it
// to that hero; in other cases the best copy stands in.
std::string HeroPage::_copy_for(const std::string& hero_id) const {
  auto& be = Backend::instance();
  if (hero_id == _selected && !_selected_copy.empty() && be.copy_hero(_selected_copy) == hero_id) return _selected_copy;
  return be.best_copy(hero_id);
}

void HeroPage::_play_skill(int index) {
  _skill_index = index;
  // Only the animation index is clamped, while _skill_index keeps the value passed in. An index
  // past the last skill animation, as PASSIVE_INDEX can be, therefore plays the last one and is
  // still remembered as the passive.
  const int i = std::clamp(index, 0, int(TeamRoster::SKILL_ANIMS.size()) - 1);
  _anim = std::string(TeamRoster::SKILL_ANIMS[size_t(i)]);
  _anim_time = 0;
  _rebuild();
}

void HeroPage::_show_toast(const std::string& text) {
  // Created on first use and then reused. It belongs to the page and not to _content, so a rebuild
  // right after the message does not remove it. Its z index of 80 lies above DIALOG_LAYER (60) and
  // below PICKER_LAYER (120).
  if (!_toast) {
    auto label = kit::label("", 20, TOAST_COLOR, 5);
    _toast = add_child(std::move(label));
    _toast->set_name("Toast");
    _toast->set_z_index(80);
    // The strip under the title, clear of the list, the tabs, the close button and the bottom
    // buttons in both views.
    place(_toast, {48, 48}, {990, 32});
    _toast->set_horizontal_alignment(ui::HAlign::Center);
    _toast->set_vertical_alignment(ui::VAlign::Center);
    _toast->set_clip_text(true);
  }
  // Fitting may have changed the size for the previous text, so each message starts again from 20.
  // The fit comes after show_toast because that call receives the new text.
  _toast->set_font_size(20);
  show_toast(this, _toast, text, _toast_tween, TOAST_HOLD, TOAST_FADE);
  ui_kit::UIKit::fit_label(_toast, 990, 1, 12);
}

void HeroPage::_back() { tree().change_screen(LOBBY); }

int HeroPage::_hero_level(const std::string& hero_id) { return Backend::instance().hero_level(hero_id); }

int HeroPage::_hero_stars(const std::string& id) { return TeamRoster::stars(id); }

std::string HeroPage::_tr(const std::string& text) {
  if (!Lang::is_thai()) return text;
  for (const auto& w : TH)
    if (text == w.en) return w.th;
  return text;
}

// The reverse lookup of _tr, from Thai to English. A role without a row comes back unchanged.
std::string HeroPage::role_en(const std::string& role) {
  for (const auto& r : ROLE_EN)
    if (role == r.th) return r.en;
  return role;
}

std::string HeroPage::_role_text(const std::string& role) { return Lang::is_thai() ? role : role_en(role); }

void HeroPage::_step_hero(int direction) {
  const std::vector<std::string> ids = _unique_ids();
  if (ids.empty()) return;
  const int n = int(ids.size());
  const auto it = std::find(ids.begin(), ids.end(), _selected);
  const int index = it == ids.end() ? -1 : int(it - ids.begin());
  // Adding n before the second remainder keeps the result in range, since % in C++ can be
  // negative. With 5 heroes, stepping left from index 0 gives -1, then 4, the last hero; stepping
  // right from 4 gives 0.
  const int next = ((index + direction) % n + n) % n;
  _select(ids[size_t(next)]);
}

void HeroPage::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Key repeats are ignored, so holding an arrow key moves one hero and holding Escape closes one
  // thing.
  if (!key || !key->pressed || key->echo) return;
  if (key->keycode == engine::keys::ESCAPE) {
    event.accept();
    // Escape closes one level per press: the team window first, then the collection, and only with
    // neither open does it leave for the lobby.
    if (auto* team = _team_window.get()) team->queue_free();
    else if (_collection) _close_collection();
    else _back();
  } else if (key->keycode == engine::keys::RIGHT || key->keycode == engine::keys::LEFT) {
    event.accept();
    _step_hero(key->keycode == engine::keys::RIGHT ? 1 : -1);
  }
}

std::shared_ptr<render::Font> HeroPage::_bold_font() {
  // Built on the first call and shared by all later ones. It copies the default font's settings,
  // so the emboldening does not touch the default font itself.
  static const std::shared_ptr<render::Font> font = [] {
    const auto& base = render::FontLibrary::default_font();
    render::FontSettings bold = base->settings();
    bold.embolden = 0.9f;
    return render::Font::make(base->faces(), bold);
  }();
  return font;
}

Color HeroPage::element_color(const std::string& element) {
  for (const auto& e : ELEMENT_COLORS)
    if (element == e.element) return e.color;
  return CREAM;
}

ui_kit::DialogLayer* HeroPage::_centred_dialog(const std::string& title, Vec2 size, int layer) {
  auto* d = UIKit::make_dialog(this, title, 0.7f);
  d->set_z_index(layer);
  d->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  ui::PanelContainer* panel = d->panel();
  // With all four anchors at the middle, the offsets of half the size keep the panel centred when
  // the screen is resized. A 600x400 window gets -300 to 300 across and -200 to 200 down.
  for (int side = 0; side < 4; ++side) panel->set_anchor(ui::Side(side), 0.5f);
  panel->set_offset(ui::SIDE_LEFT, -size.x / 2);
  panel->set_offset(ui::SIDE_RIGHT, size.x / 2);
  panel->set_offset(ui::SIDE_TOP, -size.y / 2);
  panel->set_offset(ui::SIDE_BOTTOM, size.y / 2);
  return d;
}

HeroPage::WindowButtons HeroPage::_window_buttons(ui::VBoxContainer* column, ui::Control* window,
                                                  const std::string& close_text, const std::string& confirm_text,
                                                  Vec2 confirm_size) {
  auto* row = column->make_child<ui::HBoxContainer>("Buttons");
  row->set_separation(14);
  row->set_alignment(ui::BoxAlignment::Center);
  WindowButtons out;
  out.close = row->add_child(kit::plate_button(close_text, {150, 52}, 17, false));
  out.close->set_name("Close");
  // The handler holds a Ref instead of the raw pointer, so a press that arrives after the window
  // is gone does nothing.
  out.close->pressed.connect(this, [ref = engine::Ref<ui::Control>(window)] {
    if (auto* w = ref.get()) w->queue_free();
  });
  // Without a confirm text, confirm stays null and callers must allow for that. No action is
  // connected to it here; that is left to the caller.
  if (!confirm_text.empty()) {
    out.confirm = row->add_child(kit::plate_button(confirm_text, confirm_size, 19, true));
    out.confirm->set_name("Confirm");
  }
  return out;
}

void HeroPage::_add_ornament(ui::Control* parent, Vec2 at, Vec2 size) {
  auto* o = parent->make_child<PanelOrnament>();
  place(o, at, size);
}

}  // namespace torlune::screens
