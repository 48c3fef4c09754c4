/*
 * Lays out damage-meter rows as tables of labels, bars and icons placed at fixed coordinates on
 * the window's panel, which must exist before a view is built. The two-sided views first take the
 * highest values over both teams, then give each team's rows to _build_half, so bars on the left
 * and right share one scale. _build_meter draws its own wider table for one team. Values pass
 * through cell and _fmt to meter_number, and totals are summed while the rows are drawn. The field
 * view goes on to place rewards or shortcuts in the space left under its table.
 */
#include "screens/kit/results/result_meter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "backend/backend.hpp"
#include "core/json.hpp"
#include "core/text_util.hpp"
#include "data/asset_id.hpp"
#include "data/team_roster.hpp"
#include "render/canvas.hpp"
#include "render/text/text_shaper.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/results/battle_result_window.hpp"
#include "screens/kit/results/result_art.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;

// Shortens a value for a narrow column. Below 10,000 it is written in full with grouping; above
// that it becomes k, M or B, as in 12,340 to 12.34k and 2,500,000 to 2.500M. The sign is dropped.
std::string meter_number(std::int64_t value) {
  // Converting before taking the absolute value avoids the overflow that negating the smallest
  // 64-bit integer would cause.
  const double v = std::fabs(static_cast<double>(value));
  if (v < 10000) {
    return core::group_thousands(static_cast<std::int64_t>(v));
  }
  const char* unit = "k";
  double scaled = v / 1000.0;
  // The unit changes slightly before the round number because of rounding: 999,950 printed in k
  // with one decimal would read 1000.0k, so it moves on and reads 1.000M. The B limit works the
  // same way, and the larger one has to be tested first.
  if (v >= 999'950'000.0) {
    unit = "B";
    scaled = v / 1'000'000'000.0;
  } else if (v >= 999'950.0) {
    unit = "M";
    scaled = v / 1'000'000.0;
  }
  // Decimals shrink as the number grows. The limit is 99.995 and not 100 because two decimals
  // would round that value up to 100.00; 99,995 is therefore written 100.0k.
  int decimals = scaled < 99.995 ? 2 : 1;
  if (unit[0] != 'k' && scaled < 10) decimals = 3;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f%s", decimals, scaled, unit);
  return buf;
}

MeterIcon::MeterIcon(std::string kind) : Control("MeterIcon"), _kind(std::move(kind)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void MeterIcon::_draw(render::Canvas& c) {
  // Points are given on a GRID by GRID board and scaled by the shorter side, line widths included,
  // so the icon keeps its proportions. It is drawn from the top left corner, and an unknown kind
  // draws nothing.
  const float k = std::min(size().x, size().y) / GRID;
  auto p = [k](float x, float y) { return Vec2{x * k, y * k}; };
  if (_kind == "dealt") {
    c.draw_line(p(5, 17), p(17, 5), Color{1.0f, 0.86f, 0.55f}, 3.2f * k, true);
    c.draw_line(p(5, 11), p(11, 17), Color{1.0f, 0.68f, 0.25f}, 2.6f * k, true);
    c.draw_circle(p(4, 18), 2.2f * k, Color{1.0f, 0.68f, 0.25f}, true, -1, true);
  } else if (_kind == "taken") {
    const std::vector<Vec2> shield = {p(4, 3), p(18, 3), p(18, 11), p(11, 19), p(4, 11)};
    c.draw_colored_polygon(shield, Color{0.95f, 0.42f, 0.38f});
    c.draw_polyline(shield, Color{1.0f, 0.75f, 0.7f}, 1.6f * k, true, true);
    const std::vector<Vec2> crack = {p(11, 5), p(9, 10), p(12, 13)};
    c.draw_polyline(crack, Color{0.35f, 0.08f, 0.08f}, 1.8f * k, true);
  } else if (_kind == "healed") {
    c.draw_circle(p(11, 11), 8.5f * k, Color{0.55f, 0.95f, 0.65f}, false, 2 * k, true);
    c.draw_line(p(11, 6), p(11, 16), Color{0.7f, 1.0f, 0.75f}, 3 * k, true);
    c.draw_line(p(6, 11), p(16, 11), Color{0.7f, 1.0f, 0.75f}, 3 * k, true);
  } else if (_kind == "crown") {
    const std::vector<Vec2> crown = {p(2, 17), p(2, 7), p(7, 12), p(11, 4), p(15, 12), p(20, 7), p(20, 17)};
    c.draw_colored_polygon(crown, Color{1.0f, 0.82f, 0.3f});
    c.draw_polyline(crown, Color{0.7f, 0.45f, 0.05f}, 1.6f * k, true, true);
    c.draw_circle(p(11, 11), 1.6f * k, Color{1.0f, 0.95f, 0.75f}, true, -1, true);
  }
}

namespace {

using Window = BattleResultWindow;

// One column of the meter: the row key it reads, which also names its icon, its place in a half
// table, and its text and bar colours.
struct Measure {
  const char* key;
  float x;  // offset in a half table
  float w;
  Color text;
  Color bar;
};
// The order is shared by index with SINGLE_X, max_of and the totals arrays, so a reordered or
// added column has to change in all of them. The columns span 118-174, 176-234 and 236-290, inside
// the 296 px half.
constexpr Measure MEASURES[3] = {
    {"dealt", 118, 56, {1.0f, 0.82f, 0.5f}, {1.0f, 0.62f, 0.2f}},
    {"taken", 176, 58, {1.0f, 0.6f, 0.55f}, {0.95f, 0.3f, 0.28f}},
    {"healed", 236, 54, {0.65f, 0.96f, 0.7f}, {0.35f, 0.85f, 0.45f}},
};
constexpr float SINGLE_X[3] = {268, 410, 552};
constexpr float SINGLE_W = 132;
constexpr float HALF_W = 296;
// Matches the upper clamp of 6 lines in both two-sided views. If more rows were let through, they
// would run over the total line, whose place is worked out from the clamped count.
constexpr int MAX_HALF_ROWS = 6;
constexpr Color OUR_ACCENT{0.2f, 0.45f, 0.95f};
constexpr Color ENEMY_ACCENT{0.9f, 0.26f, 0.24f};
constexpr Color MVP_FILL{0.66f, 0.46f, 0.08f, 0.5f};
constexpr Color ROW_FILL{0.08f, 0.13f, 0.28f, 0.72f};
constexpr Color ROW_BORDER{0.3f, 0.36f, 0.55f, 0.55f};
constexpr Color FACE_MVP{1.0f, 0.82f, 0.35f};
constexpr Color FACE_RIM{0.75f, 0.62f, 0.35f};
constexpr Color TOTAL_RULE{1.0f, 0.82f, 0.35f, 0.45f};
constexpr Color DIVIDER{1.0f, 0.82f, 0.35f, 0.35f};

long long value_of(const json& row, const char* key) { return core::integer(row, key, 0); }

std::vector<json> first_rows(const std::vector<json>& rows) {
  return {rows.begin(), rows.begin() + std::min<std::ptrdiff_t>(MAX_HALF_ROWS, static_cast<std::ptrdiff_t>(rows.size()))};
}

// The fields of Maxima start at 1, so a column of zeros still gives a valid divisor. The lists
// come in as pointers, which spares copying the rows.
Window::Maxima maxima_of(std::initializer_list<const std::vector<json>*> sides) {
  Window::Maxima m;
  for (const auto* rows : sides) {
    for (const json& r : *rows) {
      m.dealt = std::max(m.dealt, value_of(r, "dealt"));
      m.taken = std::max(m.taken, value_of(r, "taken"));
      m.healed = std::max(m.healed, value_of(r, "healed"));
    }
  }
  return m;
}

long long max_of(const Window::Maxima& m, int column) { return column == 0 ? m.dealt : column == 1 ? m.taken : m.healed; }

void fill_rect(ui::Control* parent, Rect2 r, Color color) {
  auto* c = parent->make_child<ui::ColorRect>(color);
  c->set_mouse_filter(ui::MouseFilter::Ignore);
  c->set_position(r.position);
  c->set_size(r.size);
}

ui::Panel* boxed(ui::Control* parent, Rect2 r, std::shared_ptr<ui::StyleBoxFlat> look, const std::string& name) {
  auto* p = parent->make_child<ui::Panel>(name);
  p->set_mouse_filter(ui::MouseFilter::Ignore);
  p->add_theme_stylebox_override("panel", std::move(look));
  p->set_position(r.position);
  p->set_size(r.size);
  return p;
}

// The face of a row: a monster's icon or a hero's portrait, covering its square; none for an id
// that may not name a file.
void face(ui::Control* parent, const json& row, Rect2 frame, bool mvp) {
  auto look = result_art::box(Color{0, 0, 0, 0}, 2, mvp ? FACE_MVP : FACE_RIM, 3);
  look->draw_center = false;
  auto* holder = boxed(parent, frame, look, "Face");
  // Portraits cover their square and may be wider or taller than it, so whatever sticks out is cut
  // off at the frame.
  holder->set_clip_contents(true);
  const std::string id = core::text(row, "hero_id");
  // The check comes before the id is used to look up a picture. Rows that fail it, or have no
  // picture, keep the empty frame, so the columns stay aligned.
  if (!data::is_safe_asset_id(id)) return;
  const bool monster = core::flag(row, "monster", false);
  render::TexturePtr pic = monster ? data::TeamRoster::monster_icon(id) : data::TeamRoster::portrait(id);
  if (!pic) return;
  auto* tex = holder->make_child<ui::TextureRect>(pic, "Picture");
  tex->set_expand(true);
  tex->set_stretch_mode(ui::StretchMode::KeepAspectCovered);
  tex->set_mouse_filter(ui::MouseFilter::Ignore);
  const bool nearest = !monster && data::TeamRoster::portrait_filter(id) == render::TextureFilter::Nearest;
  tex->set_texture_filter(nearest ? render::ItemTextureFilter::Nearest : render::ItemTextureFilter::Linear);
  // Relative to the holder: an inset of 2 px on each side, the width of the frame's border, keeps
  // the rim visible.
  tex->set_position({2, 2});
  tex->set_size(frame.size - Vec2{4, 4});
  tex->set_clip_contents(true);
}

// A monster row carries its own name, while a hero's is looked up from its id through the backend.
std::string row_name(const json& row) {
  if (core::flag(row, "monster", false)) return core::text(row, "name");
  return backend::Backend::instance().hero_label(core::text(row, "hero_id"));
}

ui::Label* value_label(ui::Control* parent, const std::string& text, int size, Color color, Rect2 box, int outline = 4) {
  auto* l = parent->make_child<ui::Label>(text, "Value");
  l->set_font_role("button");
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_outline(outline, Window::INK);
  l->set_mouse_filter(ui::MouseFilter::Ignore);
  l->set_horizontal_alignment(ui::HAlign::Right);
  l->set_position(box.position);
  l->set_size(box.size);
  return l;
}

// Zero and negative values become a dash, for single cells and totals alike.
std::string cell(long long v) { return v > 0 ? Window::_fmt(v) : "-"; }

// Measures with the body font, so it suits labels in that face only. Without a font it assumes 8
// px per byte at any size, which overestimates Thai text, as its letters take several bytes each
// in UTF-8.
float body_width(const std::string& text, int size) {
  const auto font = services::UIFonts::body();
  return font ? render::TextShaper::measure(text, *font, size) : 8.0f * static_cast<float>(text.size());
}

}  // namespace

std::string Window::_fmt(long long value) { return meter_number(value); }

// Picks the image when the cache has it and the drawn icon otherwise. Both carry the same node
// name and size, and the caller receives ownership to pass on to add_child.
std::unique_ptr<ui::Control> Window::_meter_icon(const std::string& kind, float side) {
  const std::string path = "assets/ui/result/meter_" + kind + ".png";
  std::unique_ptr<ui::Control> icon;
  if (render::TextureCache::shared().get(path)) {
    icon = std::make_unique<ResultPicture>(path, "", "MeterIcon");
  } else {
    icon = std::make_unique<MeterIcon>(kind);
  }
  icon->set_mouse_filter(ui::MouseFilter::Ignore);
  icon->set_size({side, side});
  return icon;
}

// Builds one team's table. The row pitch selects the density: 36 and up is normal, below 30 is
// tiny, and the range between is compact. `maxima` has to cover the rows given here, or a bar
// would grow wider than its column.
void Window::_build_half(const std::vector<json>& rows, float x0, Color accent, const std::string& title,
                         const Maxima& maxima, int total_rows, float top, float pitch) {
  const bool tiny = pitch < 30;
  const bool normal = pitch >= 36;
  const int text = normal ? 15 : tiny ? 13 : 14;
  const float text_dy = normal ? 6 : tiny ? 1 : 3;
  // The node name is decided by comparing the title with the translated text, so callers have to
  // pass that same Lang::t string; any other title gives EnemyHalf.
  auto* half = _panel->make_child<ui::Control>(title == Lang::t("Our team", "ทีมเรา") ? "OurHalf" : "EnemyHalf");
  half->set_mouse_filter(ui::MouseFilter::Ignore);
  // The half starts at y = 0 of the panel and is only moved sideways, so y values in here are
  // panel coordinates while x values count from the half's left edge.
  half->set_position({x0, 0});
  half->set_size({HALF_W, BOX_H});

  // Head band.
  boxed(half, {0, top, HALF_W, 28},
        result_art::box(Color{accent.r * 0.7f, accent.g * 0.7f, accent.b * 0.7f, 0.85f}, 1, accent.lerp(Color::white(), 0.35f), 9),
        "Head");
  auto* head = half->make_child<ui::Label>(title, "Title");
  head->set_font_role("body");
  head->set_font_size(16);
  head->set_font_color(CREAM);
  head->set_outline(4, INK);
  head->set_mouse_filter(ui::MouseFilter::Ignore);
  head->set_position({12, top + 2});
  head->set_size({100, 24});
  for (const Measure& m : MEASURES) {
    auto* icon = half->add_child(_meter_icon(m.key, 22));
    // The icon ends 2 px before the column's right edge, above the right-aligned numbers; for the
    // first column that is x = 118 + 56 - 24 = 150.
    icon->set_position({m.x + m.w - 2 - 22, top + 3});
  }

  const float start = top + (normal ? 34.0f : 32.0f);
  long long totals[3] = {0, 0, 0};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const json& row = rows[i];
    const float y = start + static_cast<float>(i) * pitch;
    const bool mvp = core::flag(row, "mvp", false);
    auto look = mvp ? result_art::box(MVP_FILL, 0, Color{}, 9) : result_art::box(ROW_FILL, 1, ROW_BORDER, 9);
    boxed(half, {0, y, HALF_W, pitch - 2}, look, mvp ? "RowMvp" : "Row");
    // Face sides come to 29, 23 and 20 px for pitches of 37, 31 and 27. Starting at x = 5, even
    // the largest ends at 34, clear of the name at 40.
    const float f = tiny ? pitch - 7 : pitch - 8;
    face(half, row, {5, y + 3, f, f}, mvp);

    // The best row gives up 22 px of its name for the crown: the name ends at 94, the crown starts
    // at 95 or 97, and it ends by 117, just before the first number column at 118.
    const float name_w = mvp ? 54 : 76;
    auto* name = half->make_child<ui::Label>(row_name(row), "Name");
    name->set_font_role("body");
    name->set_font_color(CREAM);
    name->set_outline(3, INK);
    name->set_mouse_filter(ui::MouseFilter::Ignore);
    name->set_clip_text(true);
    name->set_font_size(text);
    if (core::flag(row, "monster", false)) {
      name->set_position({40, y});
      name->set_size({name_w, pitch - 2});
      name->set_vertical_alignment(ui::VAlign::Center);
      name->set_autowrap_mode(ui::AutowrapMode::WordSmart);
      name->set_line_spacing(-5);
      // Long monster names may wrap onto two tight lines. One too wide for a single line is first
      // reduced to 10 px (9 beside a crown), and wrapping is turned off if it then fits; otherwise
      // it wraps at the small size.
      if (body_width(name->text(), text) > name_w) {
        const int small = mvp ? 9 : 10;
        name->set_font_size(small);
        if (body_width(name->text(), small) <= name_w) name->set_autowrap_mode(ui::AutowrapMode::None);
      }
    } else {
      name->set_position({40, y + text_dy});
      name->set_size({name_w, static_cast<float>(text) + 6});
    }
    if (mvp) {
      const float crown = tiny ? 18 : 22;
      auto* icon = half->add_child(_meter_icon("crown", crown));
      icon->set_position({tiny ? 97.0f : 95.0f, y + (normal ? 6.0f : 3.0f)});
    }
    for (int col = 0; col < 3; ++col) {
      const Measure& m = MEASURES[col];
      const long long v = value_of(row, m.key);
      totals[col] += v;
      value_label(half, cell(v), text, m.text, {m.x, y + text_dy, m.w, static_cast<float>(text) + 6});
      if (v > 0) {
        // The bar is scaled against the highest value of its column and grows leftwards from the
        // right edge. With a maximum of 20,000, a value of 5,000 in the 56 px column gives 14 px.
        // Tiny values still get 2 px so they can be seen.
        const float w = std::max(2.0f, m.w * static_cast<float>(v) / static_cast<float>(max_of(maxima, col)));
        fill_rect(half, {m.x + m.w - w, y + pitch - 8, w, 3}, m.bar.with_alpha(0.8f));
      }
    }
  }

  // Uses the line count shared by both halves, not this team's own number of rows, so the two
  // total lines sit level when one team is smaller.
  const float slot = start + static_cast<float>(total_rows) * pitch;
  fill_rect(half, {4, slot + 1, 288, 1}, TOTAL_RULE);
  auto* total = half->make_child<ui::Label>(Lang::t("Total", "รวม"), "Total");
  total->set_font_role("body");
  total->set_font_size(text);
  total->set_font_color(GOLD);
  total->set_outline(4, INK);
  total->set_mouse_filter(ui::MouseFilter::Ignore);
  total->set_position({12, slot + text_dy});
  total->set_size({100, static_cast<float>(text) + 6});
  for (int col = 0; col < 3; ++col) {
    const Measure& m = MEASURES[col];
    value_label(half, cell(totals[col]), text, m.text, {m.x, slot + text_dy, m.w, static_cast<float>(text) + 6})
        ->set_name("TotalValue");
  }
}

void Window::_build_field_result() {
  // The longer team decides the line count, and at least one line is kept so that empty lists
  // still leave room for a row.
  const int lines = std::clamp(static_cast<int>(std::max(meter_rows.size(), meter_rows_enemy.size())), 1, 6);
  const float pitch = lines <= 5 ? 31 : 27;
  const float top = 150;
  const Maxima m = maxima_of({&meter_rows, &meter_rows_enemy});
  _build_half(first_rows(meter_rows), 76, OUR_ACCENT, Lang::t("Our team", "ทีมเรา"), m, lines, top, pitch);
  _build_half(first_rows(meter_rows_enemy), 388, ENEMY_ACCENT, Lang::t("Enemy", "ศัตรู"), m, lines, top, pitch);
  // Repeats the row layout of _build_half: 32 px of head, the rows, then 28 px for the total. The
  // 32 holds because both pitches here are below 36; a normal pitch would start its rows at 34.
  const float table_end = top + 32 + pitch * static_cast<float>(lines) + 28;
  fill_rect(_panel, {379, top, 1, table_end - top}, DIVIDER);
  fill_rect(_panel, {70, table_end + 2, 620, 1}, Color{1.0f, 0.82f, 0.35f, 0.3f});
  // The strip is centred between the table and y = 420. With six lines the table ends at 150 + 32
  // + 162 + 28 = 372, so the middle is 396 and a 40 px tile starts at 376.
  const float middle = (table_end + 420) / 2;
  if (won) {
    // The side has to be set before the strip is built, because tiles are sized from it, and is
    // put back afterwards so that later tiles get the default size. More lines leave less height,
    // hence the smaller tiles.
    _tile_side = lines < 5 ? 50.0f : lines == 5 ? 44.0f : 40.0f;
    _build_reward_strip(middle - _tile_side / 2);
    _tile_side = ICON;
  } else {
    _build_shortcut_strip(middle - 25);
    if (!summary) {
      auto* head = _label(Lang::t("Your squad has fallen.", "ทีมของคุณพ่ายแพ้แล้ว"), 30, Color{1.0f, 0.824f, 0.784f},
                          {60, 78}, {640, 40}, 6);
      head->set_name("DefeatHeadline");
      head->set_horizontal_alignment(ui::HAlign::Center);
    }
  }
}

void Window::_build_meter_split() {
  // Never fewer than five lines, so small teams don't pull the total line upwards. Both densities
  // end at nearly the same height: five lines put the total at 152 + 34 + 185 = 371, six at 152 +
  // 32 + 186 = 370. That is why the divider can have a fixed length.
  const int lines = std::clamp(static_cast<int>(std::max(meter_rows.size(), meter_rows_enemy.size())), 5, 6);
  const float pitch = lines == 5 ? 37 : 31;
  const float top = 152;
  const Maxima m = maxima_of({&meter_rows, &meter_rows_enemy});
  _build_half(first_rows(meter_rows), 76, OUR_ACCENT, Lang::t("Our team", "ทีมเรา"), m, lines, top, pitch);
  _build_half(first_rows(meter_rows_enemy), 388, ENEMY_ACCENT, Lang::t("Enemy", "ศัตรู"), m, lines, top, pitch);
  fill_rect(_panel, {379, top, 1, 262}, DIVIDER);
}

void Window::_build_meter() {
  const Maxima m = maxima_of({&meter_rows});
  const std::string titles[3] = {Lang::t("Damage dealt", "ความเสียหายที่ทำ"), Lang::t("Damage taken", "ความเสียหายที่รับ"),
                                 Lang::t("Healing", "การรักษา")};
  _label(Lang::t("Hero", "ฮีโร่"), 15, GOLD, {86, 160}, {160, 22})->set_name("HeroHeader");
  for (int col = 0; col < 3; ++col) {
    auto* t = _label(titles[col], 15, GOLD, {SINGLE_X[col], 160}, {SINGLE_W, 22});
    t->set_horizontal_alignment(ui::HAlign::Right);
    // The title is right-aligned, so its left edge has to be measured to put the icon 6 px before
    // it. A 90 px title in the first column starts at 310 and its icon at 278.
    const float text_left = SINGLE_X[col] + SINGLE_W - body_width(titles[col], 15);
    auto* icon = _panel->add_child(_meter_icon(MEASURES[col].key, 26));
    icon->set_position({text_left - 6 - 26, 157});
  }
  fill_rect(_panel, {60, 183, 640, 1}, TOTAL_RULE);
  long long totals[3] = {0, 0, 0};
  float y = 188;
  for (const json& row : meter_rows) {
    const bool mvp = core::flag(row, "mvp", false);
    boxed(_panel, {54, y, 652, 36},
          mvp ? result_art::box(MVP_FILL, 0, Color{}, 9) : result_art::box(ROW_FILL, 1, ROW_BORDER, 9),
          mvp ? "RowMvp" : "Row");
    face(_panel, row, {60, y + 3, 30, 30}, mvp);
    const std::string name = row_name(row);
    _label(name, 17, CREAM, {98, y + 4}, {160, 26}, 3)->set_name("Name");
    if (mvp) {
      // The crown follows the name with an 8 px gap but stops at x = 214, so a long name can't
      // push it into the first column: it ends at 242 and the column starts at 268.
      const float crown_x = std::min(106 + body_width(name, 17), 214.0f);
      auto* crown = _panel->add_child(_meter_icon("crown", 28));
      crown->set_position({crown_x, y + 4});
      const std::string tag = "MVP";
      const float tag_w = body_width(tag, 13);
      boxed(_panel, {crown_x + 30, y + 9, tag_w + 14, 18}, result_art::box(Color{1.0f, 0.82f, 0.3f}, 0, Color{}, 8), "MvpTag");
      auto* t = _panel->make_child<ui::Label>(tag, "MvpText");
      t->set_font_role("body");
      t->set_font_size(13);
      t->set_font_color(Color{0.22f, 0.1f, 0.0f});
      t->set_mouse_filter(ui::MouseFilter::Ignore);
      t->set_position({crown_x + 37, y + 8});
      t->set_size({tag_w + 2, 20});
    }
    for (int col = 0; col < 3; ++col) {
      const long long v = value_of(row, MEASURES[col].key);
      totals[col] += v;
      value_label(_panel, cell(v), 18, MEASURES[col].text, {SINGLE_X[col], y + 4, SINGLE_W, 24});
      if (v > 0) {
        const float w = SINGLE_W * static_cast<float>(v) / static_cast<float>(max_of(m, col));
        // Same scaling as in the half tables, here without a minimum width. The 3 px bar sits at y
        // + 30, below the number and inside the 36 px row.
        fill_rect(_panel, {SINGLE_X[col] + SINGLE_W - w, y + 30, w, 3}, MEASURES[col].bar.with_alpha(0.8f));
      }
    }
    y += 37;
  }
  // After the loop y is the end of the last row, so the total follows however many rows there
  // were; with none it comes right under the header line, at 188.
  fill_rect(_panel, {60, y, 640, 1}, TOTAL_RULE);
  _label(Lang::t("Team total", "รวมทั้งทีม"), 16, GOLD, {86, y + 4}, {160, 24})->set_name("TeamTotal");
  for (int col = 0; col < 3; ++col)
    value_label(_panel, cell(totals[col]), 18, MEASURES[col].text, {SINGLE_X[col], y + 4, SINGLE_W, 24})->set_name("TotalValue");
}

}  // namespace torlune::screens
