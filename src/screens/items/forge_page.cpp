// The forge page: creation (tab hand-over, quick mode), build and leave steps, the tabs, the left
// panel in hero and bag mode with its slot filter, the top of the detail panel and the effects.
#include "screens/items/forge_page.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/config_file.hpp"
#include "core/rng.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"
#include "data/power_score.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "screens/kit/team/team_widgets.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/kit/page_parts.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using data::TeamRoster;
using engine::Color;
using engine::Vec2;
using heroes::place;
using services::Lang;

// The order here is the order on screen, and the ids are what _build_left and _build_detail
// compare against. The id "reforge" carries the label "Wipe", so match on the id and not on the
// label. An id that _build_detail does not name ends up in the upgrade tab.
const std::array<ForgePage::TabDef, 4> ForgePage::FORGE_TABS{{
    {"upgrade", "Upgrade", "ตีบวก"},
    {"enchant", "Enchant", "เอนชานต์"},
    {"reforge", "Wipe", "ล้างค่า"},
    {"fuse", "Fuse", "หลอมรวม"},
}};

// The empty key means no filter. Keys starting with "weapon:" narrow the weapon slot by weapon
// type, and the others are compared directly with a piece's slot. The number of entries also sets
// the height of the drop-down panel.
const std::array<const char*, 12> ForgePage::FILTER_KEYS{
    "", "weapon:sword", "weapon:staff", "helm", "armor", "trouser", "glove", "shoe", "necklace", "earring",
    "bracelet", "ring"};

namespace {

constexpr Color PANEL_FILL{0.07f, 0.1f, 0.2f, 0.92f};
constexpr Color PANEL_EDGE{0.78f, 0.62f, 0.3f, 0.8f};
constexpr Color LIGHT_GOLD{1.0f, 0.9f, 0.55f};
constexpr Color LIGHT_RED{1.0f, 0.55f, 0.5f};

std::string capitalised(std::string s) {
  // The cast matters because std::toupper is undefined for negative values, which a plain char can
  // hold for bytes outside ASCII.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// Cubic curve that starts fast and settles: 0.5 gives 1 - 0.125 = 0.875. The clamp lets callers
// pass values outside 0 to 1, which ForgeFx relies on for delayed sparks (negative input) and for
// rays that finish early (1.2 * p).
float ease_out(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
}

constexpr float PI = 3.14159265f;

float frand(core::Rng& rng, double from, double to) { return float(rng.randf_range(from, to)); }

// One effect of a forge try, drawn over the page at the gear icon of the detail panel; it counts
// its own age and frees itself at the end of its life.
class ForgeFx : public ui::Control {
 public:
  // Rolls all random values once, so that _draw only has to evaluate positions from the age and
  // the picture does not jitter between frames. Kinds other than "hammer" and "success" share the
  // last branch, where only "drop" gets its own colour and arrow.
  ForgeFx(std::string kind, std::string text) : Control("ForgeFx"), _kind(std::move(kind)), _text(std::move(text)) {
    set_mouse_filter(ui::MouseFilter::Ignore);
    set_z_index(200);
    core::Rng& rng = core::Rng::process();
    if (_kind == "hammer") {
      // The second strike starts at 0.17 s and lasts 0.25 s, so 0.42 s is just long enough to
      // finish it. Changing either number in _draw calls for a new life here.
      _life = 0.42f;
      // The first ten sparks belong to the strike at 0 s, the other ten to the one at 0.17 s. The
      // angles lie between -0.95 and -0.05 of PI, where the sine is negative, so the sparks fly
      // upwards before they fall.
      for (int i = 0; i < 20; ++i)
        _parts.push_back({frand(rng, -0.95f * PI, -0.05f * PI), frand(rng, 90, 230),
                          frand(rng, 1.6f, 3.2f), i < 10 ? 0.0f : 0.17f});
    } else if (_kind == "success") {
      _life = 1.05f;
      for (int i = 0; i < 30; ++i)
        _parts.push_back({frand(rng, 0, 2 * PI), frand(rng, 55, 170), frand(rng, 1.8f, 4.2f),
                          frand(rng, 0, 0.14f)});
      // The rays are spread evenly around the circle and then nudged by up to 0.08 radians, which
      // breaks the regular look without leaving large gaps.
      for (int i = 0; i < 14; ++i)
        _rays.push_back({2 * PI * float(i) / 14 + frand(rng, -0.08f, 0.08f), frand(rng, 0.65f, 1.15f),
                         frand(rng, 0.05f, 0.1f), 0});
    } else {
      _life = 0.95f;
      for (int i = 0; i < 12; ++i)
        _parts.push_back({frand(rng, 0, 2 * PI), frand(rng, 30, 95), frand(rng, 3, 7),
                          frand(rng, -6, 6)});
    }
  }
  std::string_view type_name() const override { return "ForgeFx"; }
  const std::string& kind() const { return _kind; }

 protected:
  void _ready() override {
    // Without a text no label is made; _label stays null and _place_text returns at once, so the
    // effect is drawing only.
    if (_text.empty()) return;
    _label = make_child<ui::Label>(_text, "FxText");
    _label->set_font(services::UIFonts::heading());
    _label->set_outline(8, Color{0.05f, 0.04f, 0.08f});
    _label->set_font_color(_kind == "success" ? Color{1.0f, 0.82f, 0.35f}
                           : _kind == "drop"  ? Color{1.0f, 0.4f, 0.35f}
                                              : Color{0.75f, 0.82f, 0.92f});
    _label->set_horizontal_alignment(ui::HAlign::Center);
    _label->set_mouse_filter(ui::MouseFilter::Ignore);
    // Sets size, place and opacity for age zero here, so the label does not wait for the first
    // _process call to get them.
    _place_text();
  }
  void _process(double delta) override {
    _age += float(delta);
    // The effect returns straight after queueing its own removal, so neither the label nor the
    // drawing is updated once the life is over.
    if (_age >= _life) {
      queue_free();
      return;
    }
    _place_text();
    queue_redraw();
  }
  // The text grows from 28 to 38 and back within the first fifth of the life, rises from 22 to
  // 48 px below the centre, and fades after 60 % of the life.
  void _place_text() {
    if (!_label) return;
    const float p = std::clamp(_age / _life, 0.0f, 1.0f);
    // Two straight slopes that meet at p = 0.1. At p = 0.05 the value is about 0.5, giving a size
    // near 33; at p = 0.1 it is 1, giving 38; from p = 0.2 on it is 0.
    const float grow = p < 0.1f ? p / 0.1f : p < 0.2f ? (0.2f - p) / 0.1f : 0.0f;
    _label->set_font_size(int(28 + 10 * grow));
    place(_label, {150 - 90, 22 + 26 * p - 40}, {180, 48});
    _label->set_modulate({1, 1, 1, p < 0.6f ? 1.0f : 1.0f - (p - 0.6f) / 0.4f});
  }
  void _draw(render::Canvas& c) override {
    const float p = std::clamp(_age / _life, 0.0f, 1.0f);
    if (_kind == "hammer") {
      for (float strike : {0.0f, 0.17f}) {
        const float t = _age - strike;
        // Skipping times outside the quarter second keeps k between 0 and 1, so the fading alphas
        // below never turn negative.
        if (t < 0 || t > 0.25f) continue;
        const float k = t / 0.25f;
        c.draw_circle({0, 18}, 14 + 22 * k, Color{1.0f, 0.6f, 0.2f, 0.6f * (1 - k)});
        for (const Part& s : _parts) {
          // This exact float comparison works because d was filled from the same literals, 0.0f
          // and 0.17f, that the loop runs over. If one place changes without the other, the sparks
          // of that strike are no longer drawn.
          if (s.d != strike) continue;
          // Straight flight at b pixels per second, with a fall that grows with the square of the
          // time: after 0.25 s it has added 260 * 0.0625 = 16.25 px. The 18 puts the origin at the
          // centre of the strike circle.
          const Vec2 at{std::cos(s.a) * s.b * t, std::sin(s.a) * s.b * t + 18 + 260 * t * t};
          c.draw_circle(at, s.c * (1 - 0.6f * k), Color{1.0f, 0.8f, 0.35f, 1 - k});
        }
      }
    } else if (_kind == "success") {
      // The white flash runs on seconds rather than on p, so its length stays 0.2 s if the life of
      // the effect is changed.
      if (_age < 0.2f) c.draw_circle({0, 0}, 34 + 30 * _age / 0.2f, Color{1, 1, 1, 0.7f * (1 - _age / 0.2f)});
      for (int i = 0; i < 4; ++i)
        c.draw_circle({0, 0}, (20 + 14 * float(i)) * ease_out(p), Color{1.0f, 0.82f, 0.35f, 0.12f * (1 - p)});
      for (float start : {0.0f, 0.12f}) {
        // Rescales the remaining time so that a ring starting late still ends at p = 1. For the
        // second ring p = 0.56 gives (0.56 - 0.12) / 0.88 = 0.5. Before its start q is 0 and the
        // ring is skipped.
        const float q = std::clamp((p - start) / (1 - start), 0.0f, 1.0f);
        if (q > 0) c.draw_circle({0, 0}, 143 * ease_out(q), Color{1.0f, 0.85f, 0.4f, 0.7f * (1 - q)}, false, 4 * (1 - q) + 1);
      }
      for (const Part& r : _rays) {
        const float a = r.a + 0.5f * p;
        // Because of the factor 1.2 the rays reach full length at about p = 0.83 and then only
        // turn and fade. The longest possible ray is (30 + 105) * 1.15, about 155 px.
        const float len = (30 + 105 * ease_out(1.2f * p)) * r.b;
        const Vec2 pts[] = {{0, 0}, {std::cos(a - r.c) * len, std::sin(a - r.c) * len},
                            {std::cos(a + r.c) * len, std::sin(a + r.c) * len}};
        // One colour per corner: the centre is half opaque and both outer corners are fully
        // transparent, so the ray fades out along its length.
        const Color cols[] = {Color{1, 0.9f, 0.5f, 0.5f * (1 - p)}, Color{1, 0.8f, 0.3f, 0}, Color{1, 0.8f, 0.3f, 0}};
        c.draw_polygon(pts, cols);
      }
      for (const Part& s : _parts) {
        // d delays the spark as a share of the life. Until p passes d the argument is negative and
        // ease_out returns 0, so there is no outward movement yet. The largest delay, 0.14, plus
        // 0.8 ends at 0.94, so each spark arrives before the effect is gone.
        const float q = ease_out((p - s.d) / 0.8f);
        const Vec2 at{std::cos(s.a) * s.b * q, std::sin(s.a) * s.b * q - 38 * p};
        c.draw_circle(at, s.c * (1 - 0.5f * p), Color{1.0f, 0.9f, 0.5f, 1 - p});
      }
    } else {
      const bool drop = _kind == "drop";
      for (int i = 0; i < 5; ++i)
        c.draw_circle({float(i - 2) * 12, -30 * p - 4 * float(i)}, 14 + 10 * p, Color{0.15f, 0.15f, 0.2f, 0.4f * (1 - p)});
      for (const Part& s : _parts) {
        const Vec2 at{std::cos(s.a) * s.b * ease_out(p), std::sin(s.a) * s.b * ease_out(p) + 150 * p * p};
        // For these shards d is the total turn in radians over the whole life, and its sign gives
        // the direction of the spin.
        const float rot = s.d * p;
        Vec2 pts[3];
        for (int k = 0; k < 3; ++k)
          pts[k] = at + Vec2{std::cos(rot + 2.1f * float(k)), std::sin(rot + 2.1f * float(k))} * s.c;
        const Color col = drop ? Color{0.9f, 0.3f, 0.25f, 1 - p} : Color{0.6f, 0.68f, 0.8f, 1 - p};
        const Color cols[] = {col, col, col};
        c.draw_polygon(pts, cols);
      }
      // The falling arrow belongs to "drop" alone. Its base moves from y = -10 to y = 60 while it
      // fades, with the tip 14 px further down.
      if (drop) {
        const float y = -10 + 70 * p;
        const Vec2 pts[] = {{-10, y}, {10, y}, {0, y + 14}};
        const Color red{0.95f, 0.25f, 0.2f, 1 - p};
        const Color cols[] = {red, red, red};
        c.draw_line({0, y - 16}, {0, y}, red, 4);
        c.draw_polygon(pts, cols);
      }
    }
  }

 private:
  // One record serves several uses, so its fields change meaning with the list and the kind. a is
  // always an angle. b is a speed for hammer sparks, a travel distance for the other particles and
  // a length factor for rays. c is a radius, or half the opening angle of a ray. d is a strike
  // time, a delay or a spin; rays leave it at 0.
  struct Part {
    float a, b, c, d;
  };
  std::string _kind, _text;
  // In seconds, like _age. Each branch of the constructor replaces this default, and it must stay
  // above zero because _place_text and _draw divide by it.
  float _life = 1;
  float _age = 0;
  std::vector<Part> _parts;
  std::vector<Part> _rays;
  ui::Label* _label = nullptr;
};

// The small gold triangle at the right end of the slot-filter field.
class FilterArrow : public ui::Control {
 public:
  FilterArrow() : Control("FilterArrow") { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& c) override {
    const Vec2 pts[] = {{2, 17}, {14, 17}, {8, 25}};
    const Color cols[] = {ForgePage::GOLD, ForgePage::GOLD, ForgePage::GOLD};
    c.draw_polygon(pts, cols);
  }
};

}  // namespace

ForgePage::ForgePage() {
  set_name("ForgePage");
  _tab = "upgrade";
  _title_en = "FORGE";
  _title_th = "โรงตีเหล็ก";
  core::ConfigFile cfg;
  if (cfg.load(core::user_path(CONFIG_FILE)) == core::ConfigFile::LoadResult::Ok) {
    const json q = cfg.get_value("forge", "quick");
    // The type is tested first, so a missing or hand-edited value of another type simply counts as
    // off instead of reaching get<bool>.
    _quick = q.is_boolean() && q.get<bool>();
  }
}

// Settles the tab before the base page is built, then waits for the pity data and builds the
// content once more with _pity_loaded set. The fetch result is not looked at, so the flag says
// that the request has ended, not that it succeeded. The page may have been left while waiting;
// _rebuild checks for that itself.
engine::Task ForgePage::_build() {
  // The hand-over is read once and removed; only the two shortcut tabs are honoured.
  if (tree().has_global("forge_tab")) {
    const json v = tree().take_global("forge_tab");
    const std::string tab = v.is_string() ? v.get<std::string>() : std::string();
    _tab = tab == "enchant" ? "enchant" : "upgrade";
  }
  _new_look = true;
  co_await ItemsPage::_build();
  co_await Backend::instance().fetch_upgrade_pity();
  _pity_loaded = true;
  _rebuild();
}

// Stops the automatic tries and marks the page as left before the base class takes its own leave
// steps, so _on_screen is already false while those run.
void ForgePage::_leave() {
  _auto = false;
  _left = true;
  ItemsPage::_leave();
}

// Needs all three tests: the page can still be in the tree after _leave, and it can also be queued
// for deletion without having been removed yet.
bool ForgePage::_on_screen() const { return !_left && is_inside_tree() && !is_queued_for_deletion(); }

// ---- rebuild ----------------------------------------------------------------------------------

void ForgePage::_rebuild() {
  if (!_content || !_active) return;
  // The scroll positions must be read before _new_content replaces the widgets. They are handed to
  // the new grid and strip in _build_bag_left and _build_hero_left, so a rebuild does not throw
  // the player back to the start.
  if (auto* g = _grid_ref.get()) _grid_scroll = g->v_scroll();
  if (auto* s = _strip_ref.get()) _strip_scroll = s->h_scroll();
  _grid_ref = nullptr;
  _strip_ref = nullptr;
  _filter_list = nullptr;
  _new_content();
  // _find gives a piece with an empty id when nothing matches. A selection that no longer exists
  // falls back to the first piece, or to none if there are no pieces. The left panel may narrow
  // this choice further.
  if (_find(_selected).id.empty()) _selected = _items.empty() ? std::string() : _items.front().id;

  for (std::size_t i = 0; i < FORGE_TABS.size(); ++i) {
    const TabDef& def = FORGE_TABS[i];
    auto b = kit::tab_button(Lang::t(def.en, def.th), _tab == def.id, 108);
    b->set_name(std::string("ForgeTab_") + def.id);
    place(b.get(), {636 + 118 * float(i), 84}, {108, 50});
    const std::string id = def.id;
    _content->add_child(std::move(b))->pressed.connect(this, [this, id] { _set_forge_tab(id); });
  }
  auto* frame = _content->make_child<ui::Panel>("LeftPanel");
  frame->add_theme_stylebox_override("panel", kit::box(PANEL_FILL, PANEL_EDGE, 10, 1));
  frame->set_mouse_filter(ui::MouseFilter::Ignore);
  place(frame, LP, LEFT_SIZE);

  if (_tab != "fuse") {
    const std::pair<const char*, std::pair<const char*, const char*>> modes[] = {
        {"hero", {"Hero gear", "อุปกรณ์ฮีโร่"}}, {"bag", {"Bag", "กระเป๋า"}}};
    float x = 48;
    for (const auto& [id, names] : modes) {
      auto b = kit::tab_button(Lang::t(names.first, names.second), _mode == id, 132);
      b->set_name(std::string("Mode_") + id);
      place(b.get(), {x, 84}, {132, 50});
      const std::string m = id;
      _content->add_child(std::move(b))->pressed.connect(this, [this, m] { _set_mode(m); });
      x += 142;
    }
    if (_mode == "bag") _build_slot_filter({336, 88});
  }
  // The left panel has to come first, because it may change _selected to a piece that fits the
  // shown hero or the filter, and _build_detail then shows that piece.
  _build_left();
  _build_detail();
}

// Stops the automatic tries and drops _last_text, so neither carries over into the tab that is
// opened.
void ForgePage::_set_forge_tab(const std::string& tab) {
  _auto = false;
  _tab = tab;
  _last_text.clear();
  _rebuild();
}

void ForgePage::_set_mode(const std::string& mode) {
  _auto = false;
  _mode = mode;
  _rebuild();
}

void ForgePage::_show_copy(const std::string& copy_id) {
  _auto = false;
  _hero_copy = copy_id;
  // With no selection, _rebuild first takes the front piece of _items. _build_hero_left keeps it
  // only if the new hero copy wears it, and otherwise moves on to the first filled slot of that
  // copy.
  _selected.clear();
  _rebuild();
}

void ForgePage::_set_filter(const std::string& key) {
  _slot_filter = key;
  _grid_scroll = 0;
  if (auto* g = _grid_ref.get()) g->set_v_scroll(0);
  // The reference has to go before _rebuild, which would otherwise read the scroll position back
  // from the old grid into _grid_scroll. A shorter filtered list should start at the top.
  _grid_ref = nullptr;
  _rebuild();
}

// ---- small helpers ----------------------------------------------------------------------------

std::string ForgePage::_filter_name(const std::string& key) {
  if (key.empty()) return Lang::t("All", "ทั้งหมด");
  // Seven is the length of "weapon:", so "weapon:staff" is looked up as "staff". _matches_filter
  // cuts the key at the same place.
  if (key.rfind("weapon:", 0) == 0) return EquipmentDB::slot_name(std::string_view(key).substr(7));
  return EquipmentDB::slot_name(key);
}

bool ForgePage::_matches_filter(const GearPiece& item) const {
  if (_slot_filter.empty()) return true;
  if (_slot_filter.rfind("weapon:", 0) == 0) {
    if (item.slot != "weapon") return false;
    // A weapon without a type counts as a sword, so it shows up under "weapon:sword" rather than
    // under no weapon filter at all.
    const std::string type = item.weapon_type.empty() ? "sword" : item.weapon_type;
    return type == _slot_filter.substr(7);
  }
  return item.slot == _slot_filter;
}

std::string ForgePage::_stat_text(const GearPiece& item) {
  std::string out;
  for (const data::MainStat& m : EquipmentDB::main_stats(item)) {
    if (!out.empty()) out += ", ";
    out += m.name + " " + m.text;
  }
  return out;
}

// Shows the value with the name of the piece's first main stat and adds a percent sign only when
// that stat is applied as a percentage. Without main stats the key is empty and goes through the
// same lookups; a null info just means no percent sign.
std::string ForgePage::_milestone_text(const GearPiece& item, double value) {
  const auto stats = EquipmentDB::main_stats(item);
  const std::string key = stats.empty() ? std::string() : stats.front().key;
  const data::StatInfo* info = EquipmentDB::stat_info(key);
  // One decimal, then trailing zeros and a trailing point stripped.
  char buf[32];
  // Rounding before formatting sends halves away from zero: 0.25 becomes 0.3, where "%.1f" alone
  // would usually print 0.2. The steps below then turn "12.0" into "12" and leave "2.5" as it is.
  std::snprintf(buf, sizeof buf, "%.1f", std::round(value * 10) / 10);
  std::string num = buf;
  // Zeros are stripped only behind a decimal point, as a whole number such as "10" would otherwise
  // shrink to "1".
  if (num.find('.') != std::string::npos) {
    while (!num.empty() && num.back() == '0') num.pop_back();
    if (!num.empty() && num.back() == '.') num.pop_back();
  }
  // A tiny negative value such as -0.04 rounds to minus zero, prints as "-0.0" and is stripped to
  // "-0", which should not be shown.
  if (num == "-0") num = "0";
  return fill("%s +%s%s", {EquipmentDB::stat_name(key), num, info && info->apply == data::StatApply::Percent ? "%" : ""});
}

// Leaves 8 px free at the top and left of the icon. A 72 px cell gives an 80 px holder, which
// matches the cell size that _build_bag_left sets for its grid.
std::unique_ptr<ui::Control> ForgePage::_padded(std::unique_ptr<ui::Control> inner, float cell) const {
  auto holder = std::make_unique<ui::Control>("Cell");
  holder->set_mouse_filter(ui::MouseFilter::Ignore);
  holder->set_size({cell + 8, cell + 8});
  inner->set_position({8, 8});
  holder->add_child(std::move(inner));
  return holder;
}

std::unique_ptr<ui::Control> ForgePage::_blank_cell(float cell) const {
  auto box = std::make_unique<ui::Panel>("Blank");
  box->add_theme_stylebox_override("panel", kit::box(TeamWidgets::NAVY_EMPTY, TeamWidgets::NAVY_EDGE, cell * 0.2f, 2));
  box->set_mouse_filter(ui::MouseFilter::Ignore);
  box->set_size({cell, cell});
  return box;
}

void ForgePage::_footer(const std::string& text) {
  auto* l = _line("Footer", text, 15, CREAM, {LP.x, LP.y + LEFT_SIZE.y - 34});
  l->set_size({LEFT_SIZE.x, 22});
  l->set_horizontal_alignment(ui::HAlign::Center);
}

ui::Label* ForgePage::_line(const std::string& name, const std::string& text, int size, Color colour, Vec2 at,
                            float fit_width, int min_size) {
  auto* l = _put_label(_content, text, size, colour, at);
  l->set_name(name);
  l->set_mouse_filter(ui::MouseFilter::Ignore);
  // A fit_width of 0 or less leaves the label at its given size; otherwise kit::fit_label is asked
  // to fit it, with min_size as the lower limit.
  if (fit_width > 0) kit::fit_label(l, fit_width, size, min_size);
  return l;
}

// Lists the ids of all owned hero copies, highest level first, then highest power. The result is
// kept, so a later change of level or power does not reorder the strip while _copy_ids_made stays
// set. The separate flag also lets an empty list count as done.
std::vector<std::string> ForgePage::_copy_ids() {
  if (_copy_ids_made) return _copy_ids_cache;
  _copy_ids_made = true;
  auto& be = Backend::instance();
  struct Entry {
    std::string id;
    int level;
    int power;
  };
  std::vector<Entry> entries;
  for (const std::string& hero : TeamRoster::owned_ids())
    for (const json& c : be.copies_of(hero)) {
      const std::string id = core::text(c, "id");
      entries.push_back({id, be.copy_level(id), data::PowerScore::for_copy(id)});
    }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.level != b.level) return a.level > b.level;
    if (a.power != b.power) return a.power > b.power;
    // The id settles ties, so copies with equal level and power keep one fixed order instead of
    // depending on how std::sort arranges equal entries.
    return a.id < b.id;
  });
  for (const Entry& e : entries) _copy_ids_cache.push_back(e.id);
  return _copy_ids_cache;
}

// ---- left panel -------------------------------------------------------------------------------

void ForgePage::_build_left() {
  if (_tab == "fuse") {
    _build_fuse_left();
  } else if (_mode == "bag") {
    _build_bag_left();
  } else {
    _build_hero_left();
  }
}

std::unique_ptr<ui::Control> ForgePage::_hero_chip(const std::string& copy_id, float size) {
  auto& be = Backend::instance();
  const bool shown = copy_id == _hero_copy;
  auto chip = std::make_unique<ui::Button>(std::string(), "HeroChip_" + copy_id);
  chip->set_size({size, size});
  auto box = kit::box(TeamWidgets::NAVY_EMPTY, shown ? LIGHT_GOLD : TeamWidgets::NAVY_EDGE, 8, shown ? 3.0f : 2.0f);
  // The same box is used for all states, so the gold edge marks the shown copy alone and does not
  // react to hovering or pressing.
  for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"}) chip->add_theme_stylebox_override(state, box);
  const std::string hero = be.copy_hero(copy_id);
  // The portrait is looked up only for heroes that kit::hero_info knows. In the other cases, or
  // when there is no picture, the chip shows the first two characters of the hero id.
  if (auto art = kit::hero_info(hero) ? TeamRoster::portrait(hero) : nullptr) {
    auto* pic = chip->make_child<ui::TextureRect>(art, "Portrait");
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::KeepAspectCovered);
    pic->set_mouse_filter(ui::MouseFilter::Ignore);
    place(pic, {4, 4}, {size - 8, size - 8});
  } else {
    auto* initial = chip->add_child(kit::label(capitalised(hero).substr(0, 2), int(size * 0.34f), GOLD, 3));
    initial->set_mouse_filter(ui::MouseFilter::Ignore);
    initial->set_horizontal_alignment(ui::HAlign::Center);
    initial->set_vertical_alignment(ui::VAlign::Center);
    place(initial, {0, 0}, {size, size});
  }
  auto* level = chip->add_child(kit::label(std::to_string(be.copy_level(copy_id)), int(size * 0.24f), CREAM, 3));
  level->set_name("Level");
  level->set_mouse_filter(ui::MouseFilter::Ignore);
  level->set_position({5, 2});
  chip->pressed.connect(this, [this, copy_id] { _show_copy(copy_id); });
  return chip;
}

void ForgePage::_build_hero_left() {
  const std::vector<std::string> copies = _copy_ids();
  if (copies.empty()) {
    _line("NoHeroes", Lang::t("No heroes yet.", "ยังไม่มีฮีโร่"), 18, CREAM, LP + Vec2{22, 20});
    _selected.clear();
    return;
  }
  // Covers the first visit, when no copy has been chosen, as well as a copy that is no longer
  // owned. The front entry is the one with the highest level.
  if (std::find(copies.begin(), copies.end(), _hero_copy) == copies.end()) _hero_copy = copies.front();
  auto& be = Backend::instance();

  auto* strip = _content->make_child<ui_kit::VirtualGrid>("HeroStrip");
  strip->horizontal = true;
  place(strip, LP + Vec2{14, 8}, {542, 92});
  kit::style_scroll(strip);
  // The list is captured by value because the grid keeps the callback and may ask for cells after
  // this method has returned.
  strip->setup(static_cast<int>(copies.size()), 1, {72, 70}, [this, copies](int i) {
    return _hero_chip(copies[static_cast<std::size_t>(i)], 64);
  });
  strip->set_h_scroll(_strip_scroll);
  _strip_ref = strip;

  _line("HeroHeading",
        fill("%s  Lv.%d", {capitalised(be.copy_hero(_hero_copy)), std::to_string(be.copy_level(_hero_copy))}), 18, GOLD,
        LP + Vec2{18, 106});

  // One entry per slot, null when the slot is empty. The pointers lead into _items, so they are
  // only good as long as _items is not changed, and they are not kept beyond this method. If two
  // pieces claim the same slot, the first one found is shown.
  std::vector<const GearPiece*> worn(EquipmentDB::SLOT_COUNT, nullptr);
  for (const GearPiece& p : _items) {
    if (p.equipped_hero != _hero_copy) continue;
    for (int s = 0; s < EquipmentDB::SLOT_COUNT; ++s)
      if (EquipmentDB::SLOTS[std::size_t(s)] == p.slot && !worn[std::size_t(s)]) worn[std::size_t(s)] = &p;
  }
  const GearPiece sel = _find(_selected);
  // A selection from the bag or from another copy does not belong in this view. It is replaced by
  // the first filled slot, and stays empty if this copy wears nothing.
  if (sel.equipped_hero != _hero_copy || sel.id.empty()) {
    _selected.clear();
    for (const GearPiece* p : worn)
      if (p) {
        _selected = p->id;
        break;
      }
  }
  int count = 0;
  for (int s = 0; s < EquipmentDB::SLOT_COUNT; ++s) {
    // Five slots per row. Slot 7 lands in column 2 of row 1, which gives an offset of 24 + 216 =
    // 240 and 150 + 124 = 274 from LP.
    const Vec2 at = LP + Vec2{24 + 108 * float(s % 5), 150 + 124 * float(s / 5)};
    const GearPiece* p = worn[std::size_t(s)];
    std::unique_ptr<ui::Control> cell = p ? std::unique_ptr<ui::Control>(_item_icon(*p, 80, p->id == _selected)) : _blank_cell(80);
    if (p) ++count;
    cell->set_name(std::string("Slot_") + std::string(EquipmentDB::SLOTS[std::size_t(s)]));
    cell->set_position(at);
    _content->add_child(std::move(cell));
    auto* name = _line("SlotName", EquipmentDB::slot_name(EquipmentDB::SLOTS[std::size_t(s)]), 13, CREAM, at + Vec2{-10, 90});
    name->set_size({100, 18});
    name->set_horizontal_alignment(ui::HAlign::Center);
  }
  _footer(fill(Lang::t("Worn: %d / %d pieces", "สวมอยู่: %d / %d ชิ้น"), {std::to_string(count), "10"}));
}

// Works in two steps because the footer needs both numbers: bag holds the pieces nobody wears,
// shown those that also pass the filter.
void ForgePage::_build_bag_left() {
  std::vector<GearPiece> bag, shown;
  for (const GearPiece& p : _items)
    if (p.equipped_hero.empty()) bag.push_back(p);
  for (const GearPiece& p : bag)
    if (_matches_filter(p)) shown.push_back(p);
  if (shown.empty()) {
    _selected.clear();
  } else {
    const GearPiece sel = _find(_selected);
    // The selection survives a rebuild only if it is unworn and still visible under the filter.
    // Otherwise the detail panel would show a piece that the grid does not contain.
    const bool ok = !sel.id.empty() && sel.equipped_hero.empty() && _matches_filter(sel);
    if (!ok) _selected = shown.front().id;
  }
  auto* grid = _content->make_child<ui_kit::VirtualGrid>("ForgeBagGrid");
  place(grid, LP + Vec2{22, 8}, {510, 400});
  kit::style_scroll(grid);
  grid->setup(
      static_cast<int>(shown.size()), BAG_COLUMNS, {80, 80},
      [this, shown](int i) {
        const GearPiece& p = shown[static_cast<std::size_t>(i)];
        return _padded(_item_icon(p, 72, p.id == _selected), 72);
      },
      5, [this](int) { return _padded(_blank_cell(72), 72); });
  grid->set_v_scroll(_grid_scroll);
  _grid_ref = grid;
  if (_slot_filter.empty()) {
    _footer(fill(Lang::t("Bag: %d pieces", "กระเป๋า: %d ชิ้น"), {std::to_string(bag.size())}));
  } else {
    _footer(fill(Lang::t("Showing %d of %d pieces", "แสดง %d จาก %d ชิ้น"),
                 {std::to_string(shown.size()), std::to_string(bag.size())}));
  }
}

void ForgePage::_build_slot_filter(Vec2 at) {
  auto field = kit::plate_button(_filter_name(_slot_filter), {150, 42}, 15, !_slot_filter.empty());
  field->set_name("SlotFilter");
  field->set_position(at);
  auto* arrow = field->make_child<FilterArrow>();
  place(arrow, {150 - 28, 0}, {16, 42});
  _content->add_child(std::move(field))->pressed.connect(this, [this] { _toggle_filter_list(); });
}

void ForgePage::_toggle_filter_list() {
  if (auto* open = _filter_list.get()) {
    // Hidden at once because queue_free only removes the layer later. The deferred removal also
    // matters because this can run from the pressed signal of the Catcher, a child of the layer
    // being removed.
    open->hide();
    open->queue_free();
    _filter_list = nullptr;
    return;
  }
  auto* layer = _content->make_child<ui::Control>("FilterList");
  layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  layer->set_z_index(40);
  // A flat button over the whole content area closes the list when the player clicks beside the
  // panel.
  auto* catcher = layer->make_child<ui::Button>(std::string(), "Catcher");
  catcher->set_flat(true);
  catcher->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  catcher->pressed.connect(this, [this] { _toggle_filter_list(); });
  auto* panel = layer->make_child<ui::Panel>("FilterPanel");
  panel->add_theme_stylebox_override("panel", kit::box(PANEL_FILL, PANEL_EDGE, 8, 2));
  // These numbers repeat the position passed to _build_slot_filter in _rebuild, {336, 88}, and the
  // field height of 42, so the three places must change together. Twelve rows of 32 px plus 8 px
  // at top and bottom make a height of 400.
  place(panel, {336 - 10, 88 + 42 + 4}, {170, 32 * float(FILTER_KEYS.size()) + 16});
  for (std::size_t i = 0; i < FILTER_KEYS.size(); ++i) {
    const std::string key = FILTER_KEYS[i];
    const bool current = key == _slot_filter;
    auto* row = panel->make_child<ui::Button>(_filter_name(key), "FilterRow_" + (key.empty() ? std::string("all") : key));
    row->add_theme_font_size_override("font_size", 15);
    row->add_theme_stylebox_override("normal", kit::box(current ? Color{0.42f, 0.28f, 0.12f} : Color::transparent(),
                                                              Color::transparent(), 6, 0));
    row->add_theme_stylebox_override("hover", kit::box(Color{0.2f, 0.35f, 0.65f}, Color::transparent(), 6, 0));
    row->add_theme_color_override("font_color", current ? GOLD : CREAM);
    place(row, {10, 8 + 32 * float(i)}, {150, 32});
    row->pressed.connect(this, [this, key] { _set_filter(key); });
  }
  _filter_list = layer;
}

// ---- detail panel -----------------------------------------------------------------------------

void ForgePage::_build_detail() {
  auto* frame = _content->make_child<ui::Panel>("DetailPanel");
  frame->add_theme_stylebox_override("panel", kit::box(PANEL_FILL, PANEL_EDGE, 10, 1));
  frame->set_mouse_filter(ui::MouseFilter::Ignore);
  place(frame, PANEL_ORIGIN, PANEL_SIZE);
  if (_tab == "fuse") {
    _build_fuse_tab();
    return;
  }
  const GearPiece item = _find(_selected);
  if (_selected.empty() || item.id.empty()) {
    // An empty bag after a failed load is not known to be empty.
    const bool failed = Backend::instance().is_signed_in() && !Backend::instance().equipment_loaded;
    _line("NoGear",
          failed ? Lang::t("Your gear could not be loaded. Try again later.", "โหลดอุปกรณ์ไม่สำเร็จ ลองใหม่ภายหลัง")
          : Backend::instance().is_signed_in()
                 ? Lang::t("No gear yet. Clear stages to find some.", "ยังไม่มีอุปกรณ์ ผ่านด่านเพื่อหาเพิ่ม")
                 : Lang::t("No gear yet. Stages drop it only when you are signed in.", "ยังไม่มีอุปกรณ์ ด่านจะดรอปอุปกรณ์เมื่อเข้าสู่ระบบเท่านั้น"),
          17, CREAM, PANEL_ORIGIN + Vec2{16, 20}, 436);
    return;
  }
  const Vec2 O = PANEL_ORIGIN;
  auto icon = ItemIcon::make(item, 84);
  icon->set_name("DetailIcon");
  icon->set_disabled(true);
  icon->set_mouse_filter(ui::MouseFilter::Ignore);
  icon->set_position(O + Vec2{16, 14});
  _content->add_child(std::move(icon));
  _line("DetailTitle", fill("%s  +%d", {EquipmentDB::title(item), std::to_string(item.upgrade)}), 22, GOLD,
        O + Vec2{112, 14}, 220, 14);
  _line("DetailSub", fill("%s   %s", {EquipmentDB::tier_text(item), _stat_text(item)}), 16, CREAM, O + Vec2{112, 48}, 220,
        11);
  if (item.locked) {
    auto* l = _line("Owner", Lang::t("Locked: unlock to forge it.", "ล็อกอยู่: ปลดล็อกก่อนจึงตีได้"), 13, LIGHT_RED,
                    O + Vec2{112, 74});
    l->set_size({216, 34});
    l->set_autowrap_mode(ui::AutowrapMode::Word);
  } else {
    const std::string who = item.equipped_hero.empty()
                                ? Lang::t("In the bag", "อยู่ในกระเป๋า")
                                : fill(Lang::t("Worn by %s", "สวมโดย %s"),
                                       {capitalised(Backend::instance().copy_hero(item.equipped_hero))});
    _line("Owner", who, 14, CREAM, O + Vec2{112, 74});
  }
  auto lock = kit::plate_button(item.locked ? Lang::t("Unlock", "ปลดล็อก") : Lang::t("Lock", "ล็อก"), {112, 40}, 15,
                                      item.locked);
  lock->set_name("LockToggle");
  lock->set_position(O + Vec2{340, 58});
  lock->set_tooltip_text(Lang::t("A locked piece cannot be sold or fused.", "ชิ้นที่ล็อกไว้จะขายหรือหลอมรวมไม่ได้"));
  const std::string id = item.id;
  const bool locked = item.locked;
  // The id and lock state are copied when the panel is built, so the button asks for the opposite
  // of what its label was made from.
  _content->add_child(std::move(lock))->pressed.connect(this, [this, id, locked] {
    if (_busy) return;
    // Set before the task starts, so a second press while it is running stops at the check above.
    _busy = true;
    engine::start(this, _run_lock(id, !locked));
  });
  if (_tab == "enchant") {
    _build_enchant_tab(item);
  } else if (_tab == "reforge") {
    _build_reforge_tab(item);
  } else {
    _build_upgrade_tab(item, item.upgrade);
  }
}

// ---- effects ----------------------------------------------------------------------------------

void ForgePage::_spawn_fx(const std::string& kind, const std::string& text) {
  auto* settings = services::GameSettings::instance();
  // Without a settings object the effects count as switched on; a stored value of 0 or less turns
  // them off.
  const int light = settings ? settings->get_int("light_fx") : 2;
  if (light <= 0) return;
  // The effect is a child of the page and not of _content, so it can play on while _rebuild
  // replaces the content below it.
  auto* fx = make_child<ForgeFx>(kind, text);
  // This is the middle of the detail icon: it sits at {16, 14} and is 84 px wide, so 16 + 42 = 58
  // and 14 + 42 = 56. ForgeFx draws around its own origin, so moving or resizing the icon means
  // changing this too.
  fx->set_position(PANEL_ORIGIN + Vec2{58, 56});
}

}  // namespace torlune::screens
