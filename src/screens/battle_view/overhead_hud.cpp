/*
 * Builds the block over one fighter and keeps it current through that unit's signals. The
 * constructor makes the badge and the two bars; bind_unit then fills them in, adds the status
 * strip and connects the events, so badges() is null before binding. Bars are pushed: each health
 * or time event writes its value into the bar. The strip is pulled: a status event only queues a
 * redraw, and _draw asks plan() to read the unit's statuses afresh. A badge is painted from a
 * picture in a cache shared by all strips, or from drawn shapes when it has no picture.
 */
#include "screens/battle_view/overhead_hud.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "render/text/font_library.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "ui/box_container.hpp"
#include "ui/panel_container.hpp"

namespace torlune::screens {

namespace {

using battle::Kind;
using engine::Color;
using engine::Vec2;

using engine::PI;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color BLACK{0, 0, 0, 1};
constexpr Color DARK_MARK{0.1f, 0.1f, 0.2f, 1};
constexpr Color BADGE_BACK{0.04f, 0.05f, 0.09f, 0.92f};
constexpr Color DEBUFF_RING{1.0f, 0.35f, 0.3f, 1};
constexpr Color BUFF_RING{0.55f, 0.85f, 1.0f, 1};
// The badge disc lies under the anti-aliased ring, which hides its edge: a plain 20-gon will do.
constexpr int DISC_POINTS = 20;

// The box comes back shared, so whoever keeps the pointer can recolour it after it was handed to a
// control. bind_unit relies on this for the badge rim and the health fill.
std::shared_ptr<ui::StyleBoxFlat> flat(Color fill, Color border, float border_width, float radius) {
  auto b = ui::StyleBoxFlat::make(fill);
  b->border_color = border;
  b->set_border_width_all(border_width);
  b->set_corner_radius_all(radius);
  b->shadow_size = 0;
  b->anti_aliased = true;
  return b;
}

ui::ProgressBar* make_bar(ui::Control* parent, const char* name, float height, Color fill) {
  auto* bar = parent->make_child<ui::ProgressBar>(name);
  bar->set_custom_minimum_size({OverheadHUD::BAR_W, height});
  bar->set_h_size_flags(ui::size_flags::FILL);
  bar->set_mouse_filter(ui::MouseFilter::Ignore);
  // The background draws nothing, so the frame's dark panel shows through the unfilled part of the
  // bar.
  auto empty = ui::StyleBoxFlat::make({0, 0, 0, 0});
  empty->draw_center = false;
  bar->add_theme_stylebox_override("background", empty);
  bar->add_theme_stylebox_override("fill", flat(fill, fill, 0, 2));
  return bar;
}

std::shared_ptr<render::Font> level_font() {
  // Built on the first call and then shared by every block, so the faces are gathered only once.
  static const std::shared_ptr<render::Font> font = [] {
    std::vector<std::shared_ptr<render::FontFace>> faces;
    // Noto Sans Thai, with Noto Sans behind it for the digits a Thai-only cut lacks.
    for (const char* path : {render::FontLibrary::NOTO_SANS_THAI, render::FontLibrary::NOTO_SANS}) {
      // A face that could not be had comes back null and is left out, so either font alone is
      // enough.
      if (auto face = render::FontLibrary::face(path, false)) faces.push_back(face);
    }
    if (faces.empty()) return render::FontLibrary::default_font();
    render::FontSettings settings;
    settings.embolden = render::Font::SYNTHETIC_BOLD;
    return render::Font::make(std::move(faces), settings);
  }();
  return font;
}

// Channels are cast but not scaled, so the incoming values must already be on the 0 to 1 scale of
// Color.
Color rgb(battle::Rgb c, float a = 1) {
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), a};
}

// A star of n points: 2n corners from straight up, alternating outer and inner radius.
std::vector<Vec2> star(Vec2 c, int n, float outer, float inner) {
  std::vector<Vec2> pts;
  pts.reserve(static_cast<std::size_t>(2 * n));
  for (int k = 0; k < 2 * n; ++k) {
    // Y grows downwards, so the -PI / 2 start points up. With n = 4 the step is 45 degrees: k = 0
    // gives the outer corner (0, -outer), k = 1 an inner corner up and to the right, k = 2 the
    // outer corner (outer, 0).
    const float a = static_cast<float>(k) * PI / static_cast<float>(n) - PI / 2;
    const float r = k % 2 == 0 ? outer : inner;
    pts.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
  }
  return pts;
}

// Moves points given as offsets from a badge's centre to where the badge stands, so each glyph
// below can be written around (0, 0).
std::vector<Vec2> shifted(Vec2 c, std::initializer_list<Vec2> pts) {
  std::vector<Vec2> out;
  out.reserve(pts.size());
  for (Vec2 p : pts) out.push_back(c + p);
  return out;
}

void shield(render::Canvas& cv, Vec2 c, Color color) {
  cv.draw_colored_polygon(shifted(c, {{-4, -4.5f}, {4, -4.5f}, {4, 0.5f}, {0, 5}, {-4, 0.5f}}), color);
}

void plus(render::Canvas& cv, Vec2 c, float arm, Color color, float width) {
  cv.draw_line(c + Vec2{-arm, 0}, c + Vec2{arm, 0}, color, width);
  cv.draw_line(c + Vec2{0, -arm}, c + Vec2{0, arm}, color, width);
}

// Only four styles exist: size 7 plain or outlined, size 8 with an outline and size 9 without. The
// flag counts for size 7 alone, and any size other than 7 or 8 gets the size 9 style, so a new
// size needs its own entry and its own branch.
const render::TextStyle& small_style(int size, bool outlined) {
  static const std::array<render::TextStyle, 4> styles = {
      overlay::style(nullptr, 7, WHITE, 0), overlay::style(nullptr, 7, WHITE, 3, BLACK),
      overlay::style(nullptr, 8, WHITE, 3, BLACK), overlay::style(nullptr, 9, WHITE, 0)};
  if (size == 7) return styles[outlined ? 1 : 0];
  return size == 8 ? styles[2] : styles[3];
}

// The drawn glyph of a badge without a picture, in the badge's colour unless the kind has its own.
void draw_glyph(render::Canvas& cv, const battle::StatusBadge& badge, Vec2 c) {
  const Color color = rgb(badge.color);
  switch (static_cast<Kind>(badge.kind)) {
    case Kind::STUN: {
      std::vector<Vec2> spiral;
      for (int j = 0; j < 16; ++j) {
        const float f = static_cast<float>(j) / 15.0f;
        // f runs from 0 to 1 over the 16 points, so the line winds 1.6 turns while its radius
        // grows from 0.8 to 5.2.
        const float a = 2 * PI * 1.6f * f - 1.2f, r = 0.8f + 4.4f * f;
        spiral.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
      }
      cv.draw_polyline(spiral, color, 1.4f, true);
      break;
    }
    case Kind::FREEZE:
      // Each line runs right through the centre, so three of them 60 degrees apart give six arms.
      for (float deg : {0.0f, 60.0f, 120.0f}) {
        const float a = deg * PI / 180.0f;
        const Vec2 d{std::cos(a) * 5, std::sin(a) * 5};
        cv.draw_line(c - d, c + d, color, 1.3f, false);
      }
      break;
    case Kind::SLEEP:
      cv.draw_polyline(shifted(c, {{-3, -3}, {3, -3}, {-3, 3}, {3, 3}}), color, 1.5f, false);
      break;
    case Kind::SILENCE:
      cv.draw_arc(c, 4, 0, 2 * PI, 15, color, 1.4f, false);
      cv.draw_line(c + Vec2{-3, 3}, c + Vec2{3, -3}, color, 1.4f, false);
      break;
    case Kind::FEAR:
      cv.draw_line(c + Vec2{0, -4.5f}, c + Vec2{0, 1}, color, 1.8f, false);
      cv.draw_circle(c + Vec2{0, 3.8f}, 1.1f, color, true, -1, false);
      break;
    case Kind::TAUNT:
      cv.draw_circle(c, 4.2f, color, false, 1.3f, false);
      cv.draw_circle(c, 1.4f, color, true, -1, false);
      break;
    case Kind::HEAL_DOWN:
      plus(cv, c, 3.5f, color, 1.6f);
      cv.draw_line(c + Vec2{-4, 4}, c + Vec2{4, -4}, {1.0f, 0.3f, 0.3f, 1}, 1.3f, false);
      break;
    case Kind::BLEED:
    case Kind::POISON: {
      // The drop is its tip 5.5 above the centre plus seven points on a circle of radius 3.8
      // around (0, 1). Their angles run 1.26 radians to either side of straight down, from right
      // to left, so the outline closes back to the tip without crossing itself. Bleed and poison
      // differ only by the badge's colour.
      std::vector<Vec2> drop{c + Vec2{0, -5.5f}};
      for (int k = -3; k <= 3; ++k) {
        const float a = PI / 2 + 0.42f * static_cast<float>(k);
        drop.push_back(c + Vec2{0, 1} + Vec2{std::cos(a) * 3.8f, std::sin(a) * 3.8f});
      }
      cv.draw_colored_polygon(drop, color);
      break;
    }
    case Kind::BURN:
      cv.draw_colored_polygon(shifted(c, {{0, -5.5f}, {3.5f, -0.5f}, {3, 3.5f}, {0, 5}, {-3, 3.5f}, {-3.5f, -0.5f}, {-1, 0}}),
                              color);
      break;
    case Kind::STAT_MOD: {
      // The sign turns the whole arrow over. A debuff has its tip at y = 4.2, pointing down; a
      // buff has it at -4.2, pointing up. The shaft reaches 1.2 into the head, so no gap shows
      // between them.
      const float d = badge.debuff ? 1.0f : -1.0f;
      const Color arrow = badge.debuff ? Color{1.0f, 0.45f, 0.4f, 1} : Color{0.5f, 1.0f, 0.6f, 1};
      cv.draw_colored_polygon(shifted(c, {{0, 4.2f * d}, {-3.4f, -0.6f * d}, {3.4f, -0.6f * d}}), arrow);
      cv.draw_line(c + Vec2{0, -3.8f * d}, c + Vec2{0, 0.6f * d}, arrow, 1.8f, false);
      if (!badge.stat.empty()) overlay::draw_line_text(cv, badge.stat, small_style(7, false), c + Vec2{-7, 0});
      break;
    }
    case Kind::SHIELD:
      shield(cv, c, color);
      break;
    case Kind::GUARDIAN:
      shield(cv, c, color);
      cv.draw_line(c + Vec2{0, -3}, c + Vec2{0, 2.5f}, DARK_MARK, 1.2f, false);
      cv.draw_line(c + Vec2{-2.5f, -0.5f}, c + Vec2{2.5f, -0.5f}, DARK_MARK, 1.2f, false);
      break;
    case Kind::DAMAGE_REDUCTION:
      shield(cv, c, color);
      cv.draw_line(c + Vec2{-2.5f, -1}, c + Vec2{2.5f, -1}, DARK_MARK, 1.2f, false);
      break;
    case Kind::IMMORTAL:
      cv.draw_colored_polygon(shifted(c, {{0, 4.5f}, {-4.5f, -0.5f}, {-3.2f, -3.8f}, {0, -2.2f}, {3.2f, -3.8f}, {4.5f, -0.5f}}),
                              color);
      break;
    case Kind::CC_IMMUNE:
      cv.draw_circle(c, 4.2f, color, false, 1.4f, false);
      cv.draw_polyline(shifted(c, {{-2, 0.2f}, {-0.5f, 2}, {2.5f, -2}}), color, 1.5f, false);
      break;
    case Kind::REFLECT:
      cv.draw_colored_polygon(shifted(c, {{-5, 0}, {-1, -4}, {-1, 4}}), color);
      cv.draw_colored_polygon(shifted(c, {{5, 0}, {1, -4}, {1, 4}}), color);
      break;
    case Kind::DEBUFF_IMMUNE:
      cv.draw_colored_polygon(star(c, 4, 5, 1.6f), color);
      break;
    case Kind::REGEN:
      plus(cv, c, 3.8f, color, 2.0f);
      break;
    // A kind with no shape of its own still shows as a dot in the badge's colour instead of an
    // empty ring.
    default:
      cv.draw_circle(c, 3, color, true, -1, false);
      break;
  }
}

// Indexed by the number of a Kind, so the order must follow that enum exactly; an entry put in the
// wrong place shifts the pictures of the kinds after it. STAT_MOD never reads the table, because
// its name depends on whether the badge is a debuff.
constexpr std::array<std::string_view, 19> PICTURES = {
    "stun",  "freeze",    "sleep",   "silence", "fear",          "taunt",         "heal_down",
    "bleed", "poison",    "burn",    "",        "shield",        "damage_reduction", "immortal",
    "cc_immune", "reflect", "debuff_immune", "regen", "guardian"};

struct PictureSlot {
  std::string name;
  render::TexturePtr picture;
};
// A static inside the function is created at first use, so it does not depend on the order in
// which globals are set up.
std::vector<PictureSlot>& picture_cache() {
  static std::vector<PictureSlot> cache;
  return cache;
}

}  // namespace

// --- the status strip ---------------------------------------------------------------------------

OverheadHUD::StatusBadges::StatusBadges() : ui::Control("StatusBadges") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  // The strip spans y -12 to 5 of the block. Icon centres lie at y = 9 in the strip, which is 3
  // above the block's top edge.
  set_position({0, -12});
  set_size({WIDTH, 17});
}

void OverheadHUD::StatusBadges::bind(battle::BattleUnit& unit) {
  _unit = &unit;
  unit.statuses_changed.connect(this, [this] { queue_redraw(); });
  unit.unit_died.connect(this, [this](battle::BattleUnit*) { hide(); });
  // The unit may already carry statuses when it is bound, and no event will come for those.
  queue_redraw();
}

// Centres the row in WIDTH. One icon starts at (100 - 16) / 2 = 42. Six take 6 * 16 + 5 * 3 = 111,
// so they start at -5.5 and stick out equally on both sides. For 0 the result has no meaning, but
// plan() then places no icon.
float OverheadHUD::StatusBadges::first_icon_x(int shown) {
  return (WIDTH - (ICON * static_cast<float>(shown) + GAP * static_cast<float>(shown - 1))) / 2.0f;
}

std::string OverheadHUD::StatusBadges::corner_label(const battle::StatusBadge& badge) {
  // Stacks win over turns: a badge with 3 stacks and 2 turns left reads "x3".
  if (badge.stacks > 1) return "x" + std::to_string(badge.stacks);
  if (badge.turns < 99) return std::to_string(badge.turns);
  return {};
}

std::string_view OverheadHUD::StatusBadges::picture_name(const battle::StatusBadge& badge) {
  // Must come before the table lookup, which cannot tell a raised stat from a lowered one.
  if (static_cast<Kind>(badge.kind) == Kind::STAT_MOD) return badge.debuff ? "stat_down" : "stat_up";
  // The kind is a plain number, so both ends are checked before it is used as an index. The empty
  // name makes picture() answer null, and _draw then falls back to the drawn glyph.
  if (badge.kind < 0 || badge.kind >= static_cast<int>(PICTURES.size())) return {};
  return PICTURES[static_cast<std::size_t>(badge.kind)];
}

render::TexturePtr OverheadHUD::StatusBadges::picture(std::string_view name) {
  if (name.empty()) return nullptr;
  auto& cache = picture_cache();
  for (const PictureSlot& slot : cache) {
    if (slot.name == name) return slot.picture;
  }
  render::TexturePtr pic = render::TextureCache::shared().get(std::string(ART_DIR) + std::string(name) + ".png");
  // A null answer is stored as well, so a missing picture is not asked for again at every redraw.
  // A picture that turns up later is seen only after clear_pictures().
  cache.push_back({std::string(name), pic});
  return pic;
}

void OverheadHUD::StatusBadges::clear_pictures() { picture_cache().clear(); }

// Works out the whole strip without a canvas, and _draw only paints the result. A strip with no
// unit gives an empty plan.
OverheadHUD::StatusBadges::Plan OverheadHUD::StatusBadges::plan() const {
  Plan p;
  const battle::BattleUnit* unit = _unit.get();
  if (unit == nullptr) return p;
  std::vector<battle::StatusBadge> list = unit->statuses().badges();
  const int count = static_cast<int>(list.size());
  const int shown = std::min(count, MAX_SHOWN);
  const float x = first_icon_x(shown);
  // The first six badges in list order are kept. With 8 statuses the text is "+2" and stands at x
  // = -5.5 + 19 * 6 = 108.5, just past the last icon; 14 is its baseline.
  if (count > MAX_SHOWN) {
    p.more = "+" + std::to_string(count - MAX_SHOWN);
    p.more_at = {x + (ICON + GAP) * MAX_SHOWN, 14};
  }
  for (int i = 0; i < shown; ++i) {
    battle::StatusBadge& badge = list[static_cast<std::size_t>(i)];
    // Read before the next line moves the badge out of the list. With two icons x is 32.5, so the
    // centres fall at 40.5 and 59.5, evenly about the middle at 50.
    std::string label = corner_label(badge);
    p.icons.push_back({std::move(badge), {x + (ICON + GAP) * static_cast<float>(i) + ICON / 2, 9}, std::move(label)});
  }
  return p;
}

void OverheadHUD::StatusBadges::_draw(render::Canvas& cv) {
  const Plan p = plan();
  if (!p.more.empty()) overlay::draw_line_text(cv, p.more, small_style(9, false), p.more_at);
  for (const Icon& icon : p.icons) {
    const battle::StatusBadge& badge = icon.badge;
    const Vec2 c = icon.centre;
    if (render::TexturePtr pic = picture(picture_name(badge))) {
      // 19 units is ICON + GAP, so neighbouring pictures touch but do not overlap.
      const float side = ICON + 3;
      cv.draw_texture_rect(pic, {c - Vec2{side / 2, side / 2}, {side, side}});
      // Needed on this branch too, because draw_glyph, which writes the stat for drawn badges,
      // does not run here.
      if (static_cast<Kind>(badge.kind) == Kind::STAT_MOD && !badge.stat.empty()) {
        overlay::draw_line_text(cv, badge.stat, small_style(7, true), c + Vec2{-9, -3});
      }
    } else {
      // Painted from back to front: the dark disc, the ring that tells debuff from buff, then the
      // glyph.
      cv.draw_circle(c, 8, BADGE_BACK, true, -1, false, DISC_POINTS);
      overlay::draw_soft_ring(cv, c, 7.5f, 1.4f, badge.debuff ? DEBUFF_RING : BUFF_RING, 20);
      draw_glyph(cv, badge, c);
    }
    // Comes last on both branches, so the count lies over the picture or glyph.
    if (!icon.label.empty()) overlay::draw_line_text(cv, icon.label, small_style(8, true), c + Vec2{2, 9});
  }
}

// --- the block -------------------------------------------------------------------------------

OverheadHUD::OverheadHUD() : ui::Control("OverheadHUD") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_custom_minimum_size({WIDTH, BADGE_SIZE});
  set_size({WIDTH, BADGE_SIZE});

  auto* row = make_child<ui::HBoxContainer>(ROW_NAME);
  row->set_mouse_filter(ui::MouseFilter::Ignore);
  row->set_alignment(ui::BoxAlignment::Center);
  // The negative gap slides the bars' frame 4 units under the badge; the z indices, 2 for the
  // badge and 1 for the frame, keep the badge on top.
  row->set_separation(-4);
  row->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _row = row;

  // A corner radius of 99 is far more than half the 22-unit badge, which makes the square panel a
  // disc. The pointer is kept so that bind_unit can change the rim.
  _badge_style = flat({0.1f, 0.11f, 0.15f, 1}, UNBOUND_RIM, 2, 99);
  _badge_style->set_content_margin_all(0);
  _level_badge = row->make_child<ui::Panel>("LevelBadge");
  _level_badge->set_mouse_filter(ui::MouseFilter::Ignore);
  _level_badge->set_custom_minimum_size({BADGE_SIZE, BADGE_SIZE});
  _level_badge->set_h_size_flags(ui::size_flags::SHRINK_BEGIN);
  _level_badge->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  _level_badge->set_z_index(2);
  _level_badge->set_clip_contents(true);
  _level_badge->add_theme_stylebox_override("panel", _badge_style);
  _level_lbl = _level_badge->make_child<ui::Label>("", "LevelLabel");
  _level_lbl->set_mouse_filter(ui::MouseFilter::Ignore);
  _level_lbl->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _level_lbl->set_horizontal_alignment(render::HAlign::Center);
  _level_lbl->set_vertical_alignment(render::VAlign::Center);
  _level_lbl->set_font(level_font());
  _level_lbl->set_font_size(11);
  _level_lbl->set_font_color(WHITE);
  _level_lbl->set_outline(3, BLACK);

  auto* frame = row->make_child<ui::PanelContainer>("BarsFrame");
  frame->set_mouse_filter(ui::MouseFilter::Ignore);
  frame->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  frame->set_z_index(1);
  auto frame_style = flat({0.07f, 0.08f, 0.1f, 0.95f}, {0.72f, 0.75f, 0.82f, 1}, 1, 3);
  frame_style->set_content_margin(0, 2);
  frame_style->set_content_margin(2, 2);
  frame_style->set_content_margin(1, 1);
  frame_style->set_content_margin(3, 1);
  frame->add_theme_stylebox_override("panel", frame_style);
  auto* column = frame->make_child<ui::VBoxContainer>("BarsBox");
  column->set_mouse_filter(ui::MouseFilter::Ignore);
  column->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  column->set_separation(1);
  _hp_bar = make_bar(column, "HPBar", HP_H, PLAYER_HP);
  // The cast is not checked at run time: it holds because make_bar set a StyleBoxFlat as the fill.
  // Change the fill's type there and this line must change too.
  _hp_fill = std::static_pointer_cast<ui::StyleBoxFlat>(_hp_bar->get_theme_stylebox("fill"));
  _atb_bar = make_bar(column, "ATBBar", ATB_H, ATB_FILL);
  // The time bar has a fixed range of 0 to 100, while the health bar's maximum comes from the unit
  // in bind_unit.
  _atb_bar->set_min(0);
  _atb_bar->set_max(100);
  // The badge, its number, the frame and the health bar change seldom (a hit, a level): the GL
  // back end keeps each as one picture between their changes instead of filling their soft
  // edges every frame. The active-time bar moves every tick and is drawn live.
  for (render::CanvasItem* still : std::initializer_list<render::CanvasItem*>{_level_badge, _level_lbl, frame, _hp_bar})
    still->set_kept_as_picture(true);
}

Color OverheadHUD::element_rim(data::ElementType element) {
  switch (element) {
    case data::ElementType::FIRE: return {0.95f, 0.25f, 0.2f, 1};
    case data::ElementType::EARTH: return {0.7f, 0.45f, 0.2f, 1};
    case data::ElementType::WIND: return {0.25f, 0.85f, 0.45f, 1};
    case data::ElementType::WATER: return {0.2f, 0.65f, 1.0f, 1};
    case data::ElementType::LIGHT: return {1.0f, 0.92f, 0.35f, 1};
    case data::ElementType::DARK: return {0.65f, 0.25f, 0.9f, 1};
    case data::ElementType::NONE: break;
  }
  // Reached by NONE and by any value without a case. Having no default label lets a compiler warn
  // when an element is added but not handled.
  return WHITE;
}

// Call it once per block: each call adds another strip and another set of connections.
void OverheadHUD::bind_unit(battle::BattleUnit& unit, int level) {
  _bound = &unit;
  _level_lbl->set_text(std::to_string(level));
  _hp_bar->set_step(0);
  // The maximum goes in before the value, here and in the hp_changed handler, so the value is set
  // against the range it belongs to.
  _hp_bar->set_max(unit.max_hp);
  _hp_bar->set_value(unit.current_hp);
  _atb_bar->set_step(0);
  // The unit's gauge may run past 100; a value of 130 shows as a full bar.
  _atb_bar->set_value(std::min(unit.current_atb, 100.0));
  _hp_fill->bg_color = unit.is_player_team ? PLAYER_HP : ENEMY_HP;
  _hp_fill->border_color = _hp_fill->bg_color;
  _hp_bar->set_self_modulate(WHITE);
  _atb_bar->set_self_modulate(WHITE);
  _badge_style->border_color = element_rim(unit.hero_data.element);
  // The colours above were written into the style boxes, not through a call on these controls.
  // Both are kept as pictures, so they must be told to draw again.
  _level_badge->queue_redraw();
  _hp_bar->queue_redraw();

  // A child of the block and not of the row, so the row's layout does not move it from its place
  // above.
  _badges = make_child<StatusBadges>();
  _badges->set_kept_as_picture(true);  // redrawn on status changes only
  _badges->bind(unit);

  unit.hp_changed.connect(this, [this](int current, int max) {
    _hp_bar->set_max(max);
    _hp_bar->set_value(current);
  });
  unit.atb_changed.connect(this, [this](double atb) { _atb_bar->set_value(std::min(atb, 100.0)); });
  // Nothing in the block shows it again, so a unit that comes back would need a new handler.
  unit.unit_died.connect(this, [this](battle::BattleUnit*) { hide(); });
}

}  // namespace torlune::screens
