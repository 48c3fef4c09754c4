/*
 * Keeps and draws a ranking of the player's squad by a running total, with a bar and a per-second
 * rate for each row. Every frame _process advances the fight clock and, at intervals, calls
 * refresh, which rebuilds the sorted rows from the units and asks for a redraw. _draw paints from
 * those rows and also records where the tab names ended up, which gui_input then uses to find the
 * tab under a click. The chosen tab and the fold state live in a config file, read once in _ready
 * and written at each change.
 */
#include "screens/battle_view/battle_meter.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_driver.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "screens/kit/results/result_meter.hpp"
#include "services/ui_fonts.hpp"

namespace torlune::screens {

namespace {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

using engine::PI;
constexpr Color TEXT_OUTLINE{0.05f, 0.04f, 0.08f, 0.95f};
constexpr Color PLATE_FILL{0.04f, 0.07f, 0.17f, 0.72f};
constexpr Color PLATE_RIM{0.86f, 0.68f, 0.3f, 0.85f};
constexpr Color ARROW{0.914f, 0.812f, 0.541f, 1};  // #E9CF8A
constexpr Color IDLE_TAB{0.72f, 0.78f, 0.9f, 1};
constexpr float BAR_X = 36, BAR_W = 88;

Color lighter(Color c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a}; }
Color faded(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

render::TextStyle text(int size, Color color, int outline) {
  return overlay::style(services::UIFonts::button(), size, color, outline, TEXT_OUTLINE);
}

// Appends nine points, both ends included. As y points down, rising angles run clockwise on the
// screen: 180 to 270 is a top left corner.
void arc(std::vector<Vec2>& out, Vec2 c, float r, float from_deg, float to_deg) {
  for (int i = 0; i <= 8; ++i) {
    const float a = (from_deg + (to_deg - from_deg) * static_cast<float>(i) / 8.0f) * PI / 180.0f;
    out.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
  }
}

// The panel (corner radius 9) united with the fold tab (radius 2 on its left corners, inside the
// panel, and 11 on its right ones) as one outline.
std::vector<Vec2> plate_outline(float h) {
  constexpr float R = 9, TR = 11;
  constexpr float TAB_RIGHT = BattleMeter::WIDTH + BattleMeter::TAB_W, TAB_TOP = BattleMeter::TAB_TOP;
  constexpr float TAB_BOTTOM = BattleMeter::TAB_TOP + BattleMeter::TAB_H;
  std::vector<Vec2> out;
  arc(out, {R, R}, R, 180, 270);
  // The fold tab cuts into the top right corner, so only the part of that arc above the tab's top
  // edge is kept.
  std::vector<Vec2> corner;
  arc(corner, {BattleMeter::WIDTH - R, R}, R, 270, 360);
  for (Vec2 p : corner) {
    if (p.y < TAB_TOP) out.push_back(p);
  }
  // Finds where the corner circle meets the tab's top edge, by Pythagoras from the circle's
  // centre. This fits a TAB_TOP between 0 and R: at 9, dy would be 0 and x exactly WIDTH.
  const float dy = TAB_TOP - R;
  out.push_back({BattleMeter::WIDTH - R + std::sqrt(R * R - dy * dy), TAB_TOP});
  arc(out, {TAB_RIGHT - TR, TAB_TOP + TR}, TR, 270, 360);
  arc(out, {TAB_RIGHT - TR, TAB_BOTTOM - TR}, TR, 0, 90);
  // From here the outline goes down the panel's right side, so h - R must not lie above the tab's
  // bottom or the line would double back.
  out.push_back({BattleMeter::WIDTH, TAB_BOTTOM});
  arc(out, {BattleMeter::WIDTH - R, h - R}, R, 0, 90);
  arc(out, {R, h - R}, R, 90, 180);
  return out;
}

}  // namespace

// Each entry holds the tab's name, the label in the rows, the total it ranks by and its colour.
// The saved choice is an index into this table, so reordering it changes what an existing save
// selects.
const std::array<BattleMeter::Tab, 3> BattleMeter::TABS = {{
    {"DPS", "Dps:", &battle::CombatStats::damage_dealt_total, {1.0f, 0.62f, 0.2f, 1}},
    {"HPS", "Hps:", &battle::CombatStats::heal_done_total, {0.35f, 0.85f, 0.45f, 1}},
    {"STAT", "Taken:", &battle::CombatStats::damage_taken_total, {0.95f, 0.34f, 0.3f, 1}},
}};

BattleMeter::BattleMeter() : ui::Control("BattleMeter") {
  set_mouse_filter(ui::MouseFilter::Stop);
  set_texture_filter(render::ItemTextureFilter::Linear);
  set_position(HOME);
  set_size({WIDTH + TAB_W, MIN_HEIGHT});
  // Leaving the control brings no further motion over it, so the fold tab's highlight has to be
  // cleared here.
  mouse_exited.connect(this, [this] {
    if (!_hover_fold) return;
    _hover_fold = false;
    queue_redraw();
  });
}

void BattleMeter::setup(battle::BattleDriver* owner_battle) { _battle = owner_battle; }

void BattleMeter::_ready() {
  set_position({position().x, position().y});
  // Must come first: the tab decides how refresh sorts and the fold state decides where _slide
  // puts the panel.
  _load();
  refresh();
  _slide(false);
}

// A squad set on the meter itself wins over the driver's. The result is null when there is
// neither, and callers must check for that.
const std::vector<battle::BattleUnit*>* BattleMeter::_squad() const {
  if (_own_squad != nullptr) return _own_squad;
  const battle::BattleDriver* driver = _battle.get();
  return driver != nullptr ? &driver->player_squad : nullptr;
}

// Climbs the parents to the nearest BattleUI and asks it; a meter placed outside one never counts
// a result as shown.
bool BattleMeter::_result_shown() const {
  for (const engine::Node* n = get_parent(); n != nullptr; n = n->get_parent()) {
    if (const auto* ui = dynamic_cast<const BattleUI*>(n)) return ui->result_host().has_result_window();
  }
  return false;
}

float BattleMeter::panel_height() const {
  return std::max(MIN_HEIGHT, HEADER + ROW * static_cast<float>(_rows.size()) + 6);
}

// While a result is shown this returns early, so clock and rows stay as they were. On other frames
// show() runs each time, undoing a hide() made from elsewhere.
void BattleMeter::_process(double delta) {
  if (_result_shown()) {
    hide();
    return;
  }
  show();
  // The clock waits for the first damage dealt or taken by the squad, so the time before contact
  // does not lower the rates. Healing alone does not start it.
  if (!_clock_running) {
    if (const auto* squad = _squad()) {
      for (const battle::BattleUnit* u : *squad) {
        if (battle::BattleUnit::exists(u) && (u->damage_dealt_total > 0 || u->damage_taken_total > 0)) {
          _clock_running = true;
          break;
        }
      }
    }
  }
  if (_clock_running) _clock += delta;
  _refresh_timer += delta;
  // Battle time runs faster at a higher speed: the refresh keeps its real-time pace.
  const double scale = is_inside_tree() ? tree().time_scale() : 1.0;
  // At double speed the timer gathers battle seconds twice as fast, so the limit doubles too. The
  // floor of 0.1 keeps a scale of 0 from making the limit 0, which would refresh on every frame.
  if (_refresh_timer >= REFRESH * std::max(scale, 0.1)) {
    _refresh_timer = 0;
    refresh();
  }
}

void BattleMeter::refresh() {
  std::map<const battle::BattleUnit*, Row> known;
  _rows.clear();
  if (const auto* squad = _squad()) {
    for (battle::BattleUnit* u : *squad) {
      // The existence test has to come first, since the squad list may still hold units that are
      // gone.
      if (!battle::BattleUnit::exists(u) || u->hero_data.hero_id.empty()) continue;
      const std::string& id = u->hero_data.hero_id;
      // Looked up once per hero; an empty result is kept as well, and _draw then leaves the face
      // blank.
      if (!_portraits.contains(id)) _portraits.emplace(id, data::TeamRoster::portrait(id));
      _rows.push_back({u, id, u->*(TABS[static_cast<std::size_t>(_tab)].total)});
    }
  }
  // Highest first. Being stable, the sort keeps equal totals in squad order, so tied rows do not
  // swap places between refreshes.
  std::stable_sort(_rows.begin(), _rows.end(), [](const Row& a, const Row& b) { return a.value > b.value; });
  const Vec2 size{WIDTH + TAB_W, panel_height()};
  set_custom_minimum_size(size);
  set_size(size);
  queue_redraw();
}

// An index outside the table goes to the nearest end: -1 gives 0 and 7 gives 2.
void BattleMeter::choose_tab(int tab) {
  _tab = std::clamp(tab, 0, static_cast<int>(TABS.size()) - 1);
  _save();
  refresh();
}

void BattleMeter::toggle_fold() {
  _folded = !_folded;
  _save();
  _slide(true);
  queue_redraw();
}

void BattleMeter::_slide(bool animated) {
  // A slide still running would go on setting x against the new one.
  _slide_tween.kill();
  const float target = rest_x();
  if (!animated || !is_inside_tree()) {
    set_position({target, position().y});
    return;
  }
  // Real time keeps the slide equally quick at any battle speed. It starts from the present x, so
  // folding again midway turns back from there, and y is read at each step so that a vertical move
  // is not undone.
  auto& tween = engine::create_tween(this).set_real_time();
  tween.tween_method<double>([this](double x) { set_position({static_cast<float>(x), position().y}); }, position().x,
                             target, SLIDE_SECONDS)
      .trans(engine::Trans::Cubic)
      .ease(engine::Ease::Out);
  _slide_tween = tween;
}

void BattleMeter::_load() {
  core::ConfigFile file;
  if (file.load(core::user_path(SAVE_PATH)) != core::ConfigFile::LoadResult::Ok) return;
  const json tab = file.get_value(SECTION, "tab", 0);
  const json folded = file.get_value(SECTION, "folded", false);
  // Clamped while still a double, since casting a huge number to int is undefined: 1e12 gives 2,
  // and 1.7 gives 1. A value of the wrong type leaves the default.
  if (tab.is_number()) _tab = static_cast<int>(std::clamp(tab.get<double>(), 0.0, static_cast<double>(TABS.size() - 1)));
  if (folded.is_boolean()) _folded = folded.get<bool>();
}

void BattleMeter::_save() const {
  // Other sections are kept; a failed write is ignored.
  core::ConfigFile::update(core::user_path(SAVE_PATH), [this](core::ConfigFile& file) {
    file.set_value(SECTION, "tab", _tab);
    file.set_value(SECTION, "folded", _folded);
    return true;
  });
}

// The clock counts as at least one second, so 300 damage after 0.2 s reads as 300 and not 1500.
// Rates that would round to 0 show a dash: 4 over 10 s is 0.4 and gives "-", 5 over 10 s gives 1.
std::string BattleMeter::rate_text(std::int64_t value, double clock) {
  const double r = static_cast<double>(value) / std::max(clock, 1.0);
  if (r < 0.5) return "-";
  return meter_number(static_cast<std::int64_t>(std::llround(r)));
}

// The control's rectangle includes the strip beside the panel, but of that strip only the fold tab
// counts as part of the meter.
bool BattleMeter::has_point(Vec2 local) const {
  return Rect2{{0, 0}, {WIDTH, panel_height()}}.has_point(local) || fold_tab_rect().has_point(local);
}

ui::CursorShape BattleMeter::get_cursor_shape(Vec2 local) const {
  return fold_tab_rect().has_point(local) ? ui::CursorShape::PointingHand : ui::CursorShape::Arrow;
}

void BattleMeter::gui_input(engine::InputEvent& event) {
  if (auto* motion = event.as<engine::PointerMotionEvent>()) {
    const bool over = fold_tab_rect().has_point(to_local(motion->pos));
    if (over != _hover_fold) {
      _hover_fold = over;
      queue_redraw();
    }
    return;
  }
  auto* press = event.as<engine::PointerButtonEvent>();
  if (press == nullptr || press->button != engine::MouseButton::Left || !press->pressed) return;
  const Vec2 local = to_local(press->pos);
  if (fold_tab_rect().has_point(local)) {
    event.accept();
    toggle_fold();
    return;
  }
  for (int i = 0; i < static_cast<int>(TABS.size()); ++i) {
    // These are the rectangles of the last _draw, so they match the names as they are on the
    // screen.
    if (_tab_rects[static_cast<std::size_t>(i)].has_point(local)) {
      event.accept();
      choose_tab(i);
      return;
    }
  }
}

void BattleMeter::_draw(render::Canvas& c) {
  if (!is_inside_tree()) return;
  const float h = panel_height();
  // 1. Plate.
  const std::vector<Vec2> outline = plate_outline(h);
  c.draw_colored_polygon(outline, PLATE_FILL);
  c.draw_polyline(outline, PLATE_RIM, 1.2f, true, true);
  // 2. Fold arrow: pointing right when folded, left when open.
  const float d = _folded ? 1.0f : -1.0f;
  const Vec2 centre{WIDTH + TAB_W / 2, TAB_TOP + TAB_H / 2};
  const std::array<Vec2, 3> chevron{centre + Vec2{-3.5f * d, -7}, centre + Vec2{3.5f * d, 0}, centre + Vec2{-3.5f * d, 7}};
  c.draw_polyline(chevron, _hover_fold ? ARROW.lerp({1, 1, 1, 1}, 0.5f) : ARROW, 2.4f, true);
  // 3. Tab names.
  float x = 9;
  // The chosen name is set larger, so the positions after it shift with the choice and the click
  // areas are worked out anew. Each area reaches 4 px past its text: a 30 px name at x 9 covers 5
  // to 43, and the next begins at 44.
  for (std::size_t i = 0; i < TABS.size(); ++i) {
    const bool chosen = static_cast<int>(i) == _tab;
    const render::TextStyle s = chosen ? text(16, lighter(TABS[i].color, 0.25f), 4) : text(12, IDLE_TAB, 4);
    const float w = overlay::text_width(TABS[i].name, s);
    overlay::draw_line_text(c, TABS[i].name, s, {x, chosen ? 18.0f : 17.0f});
    _tab_rects[i] = {{x - 4, 0}, {w + 8, HEADER}};
    x += w + 9;
  }
  // 4. The header's rule.
  c.draw_line({6, HEADER}, {162, HEADER}, {0.86f, 0.68f, 0.3f, 0.5f}, 1);
  // 5. Rows.
  const Tab& tab = TABS[static_cast<std::size_t>(_tab)];
  // Starts at 1 so that the bar widths never divide by zero when all totals are 0.
  std::int64_t top = 1;
  for (const Row& r : _rows) top = std::max(top, r.value);
  const double clock = std::max(_clock, 1.0);
  float y = 28;
  for (const Row& r : _rows) {
    const battle::BattleUnit* u = r.unit.get();
    // A fallen or vanished unit keeps its row, at half strength; the row holds its own hero id and
    // value, so it can be drawn without the unit.
    const float dim = (u == nullptr || u->current_hp <= 0) ? 0.5f : 1.0f;
    const Rect2 face{{6, y}, {26, 26}};
    auto pic = _portraits.find(r.hero_id);
    if (pic != _portraits.end() && pic->second) c.draw_texture_rect(pic->second, face, false, {dim, dim, dim, 1});
    c.draw_rect(face, {0.86f, 0.68f, 0.3f, 0.9f}, false, 1.5f);
    const Rect2 bar{{BAR_X, y + 11}, {BAR_W, 14}};
    c.draw_rect(bar, {0.02f, 0.03f, 0.08f, 0.85f});
    if (r.value > 0) {
      // Scaled to the leader: 50 against a top of 200 fills 22 of the 88 px. Anything above 0 gets
      // at least 2 px so that it can be seen.
      const float w = std::max(2.0f, BAR_W * static_cast<float>(r.value) / static_cast<float>(top));
      c.draw_rect({bar.position, {w, bar.size.y}}, faded(tab.color, 0.9f * dim));
    }
    c.draw_rect(bar, {0, 0, 0, 0.6f}, false, 1);
    overlay::draw_line_text(c, tab.label, text(10, {0.85f, 0.88f, 0.96f, dim}, 3), {37, y + 9});
    overlay::draw_line_text(c, r.value > 0 ? meter_number(r.value) : "-", text(12, {1, 1, 1, dim}, 3),
                            {BAR_X + BAR_W / 2, y + 23}, overlay::Align::Center);
    const std::string rate = rate_text(r.value, clock);
    // Longer rates get smaller type, because the text grows leftwards from x 162 towards the bar's
    // end at 124.
    const int size = rate.size() <= 3 ? 16 : rate.size() <= 5 ? 12 : 11;
    overlay::draw_line_text(c, rate, text(size, {1.0f, 0.95f, 0.8f, dim}, 4), {162, y + 21}, overlay::Align::Right);
    y += ROW;
  }
}

}  // namespace torlune::screens
