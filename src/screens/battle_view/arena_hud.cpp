/*
 * Paints the head-to-head overlay of a ranked fight straight onto the canvas, without child nodes.
 * The factory copies both sides' names, powers and unit references into a new overlay, _ready
 * loads the plate and frames, and _process then asks for a redraw every frame. _draw works out the
 * enrage level from the round once and lets it steer the glow, text size, note and flame, while
 * health is read afresh from the units. Where the plate, a frame or a flame strip is missing,
 * plain shapes are drawn instead, so null textures are expected here.
 */
#include "screens/battle_view/arena_hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "data/arena_rules.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "render/image.hpp"
#include "render/texture.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens {

namespace {

using data::ArenaRules;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using services::UIFonts;

constexpr Color INK{0.03f, 0.05f, 0.16f, 0.95f};
constexpr Color TEXT_INK{0.02f, 0.04f, 0.12f, 0.95f};
constexpr Color LEFT_BAR{0.35f, 0.85f, 0.4f, 1};
constexpr Color RIGHT_BAR{0.95f, 0.32f, 0.28f, 1};
// The flame's outline in units of its height, y pointing down: the tip is at -1 and the foot at
// 0.53.
constexpr Vec2 FLAME[] = {{0.06f, -1.0f}, {0.16f, -0.74f}, {0.32f, -0.5f},  {0.45f, -0.22f},
                          {0.49f, 0.1f},  {0.4f, 0.36f},   {0.2f, 0.5f},    {0.0f, 0.53f},
                          {-0.2f, 0.49f}, {-0.38f, 0.34f}, {-0.46f, 0.08f}, {-0.42f, -0.18f},
                          {-0.3f, -0.36f}, {-0.22f, -0.22f}, {-0.16f, -0.42f}, {-0.06f, -0.7f}};

struct FlameLook {
  Color glow, outer, middle, inner;
  float height;
};
// Indexed by enrage level minus one; level 0 has no entry, so callers must rule it out first.
constexpr FlameLook FLAMES[3] = {
    {{1.0f, 0.8f, 0.25f, 1}, {1.0f, 0.8f, 0.25f, 1}, {1.0f, 0.92f, 0.45f, 1}, {1.0f, 1.0f, 0.8f, 1}, 21},
    {{1.0f, 0.5f, 0.1f, 1}, {1.0f, 0.5f, 0.1f, 1}, {1.0f, 0.72f, 0.2f, 1}, {1.0f, 0.95f, 0.55f, 1}, 23},
    {{0.95f, 0.15f, 0.08f, 1}, {0.95f, 0.12f, 0.08f, 1}, {1.0f, 0.45f, 0.12f, 1}, {1.0f, 0.95f, 0.85f, 1}, 25},
};

// The pattern with its "%d" filled and "%%" shown as "%".
std::string percent_fill(const std::string& pattern, int value) {
  // Anything but the two known pairs is copied as it stands, a lone "%" at the end included.
  // "+%d%%" with 10 gives "+10%".
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 'd') {
        out += std::to_string(value);
        ++i;
        continue;
      }
      if (pattern[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Rect2 grown(Rect2 r, float l, float t, float rr, float b) {
  return {{r.position.x - l, r.position.y - t}, {r.size.x + l + rr, r.size.y + t + b}};
}
Rect2 grown(Rect2 r, float by) { return grown(r, by, by, by, by); }

std::vector<Vec2> rounded(Rect2 r, float radius) {
  const float radii[4] = {radius, radius, radius, radius};
  return ui::StyleBoxFlat::rounded_outline(r, radii, 8);
}

const std::shared_ptr<render::Font>& mitr_bold() {
  static const std::shared_ptr<render::Font> font = UIFonts::face_font(UIFonts::MITR_BOLD);
  return font;
}

render::TexturePtr art(const char* file) {
  return render::TextureCache::shared().get(std::string(ArenaHud::ART_DIR) + file);
}

// The flame strips of levels 1 to 3, looked up once for the run.
const render::TexturePtr& flame_strip(int level) {
  // The optional tells "not looked up yet" from "looked up and null", so a missing strip is not
  // asked for again each frame. The level must be 1 to 3, as it indexes the array.
  static std::array<std::optional<render::TexturePtr>, 3> strips;
  auto& slot = strips[static_cast<std::size_t>(level - 1)];
  if (!slot) {
    char name[32];
    std::snprintf(name, sizeof name, "flame_%d.png", level);
    slot = art(name);
  }
  return *slot;
}

// The bar frame picture scaled to BAR_FRAME_HEIGHT with a Lanczos filter, or null.
render::TexturePtr bar_frame_picture() {
  const std::string path = std::string(ArenaHud::ART_DIR) + "hud_bar.png";
  auto bytes = render::Vfs::shared().read(path);
  if (!bytes) return nullptr;
  auto image = render::Image::decode(*bytes);
  if (!image || image->width() <= 0 || image->height() <= 0) return nullptr;
  // Keeps the picture's proportions: 400 x 92 becomes 200 x 46. The cap widths of the nine-slice
  // are counted in pixels of this scaled picture, so they depend on BAR_FRAME_HEIGHT.
  const int w = std::max(1, static_cast<int>(std::lround(image->width() * ArenaHud::BAR_FRAME_HEIGHT / image->height())));
  return render::Texture::from_image(image->resized_lanczos(w, static_cast<int>(ArenaHud::BAR_FRAME_HEIGHT)), path);
}

}  // namespace

ArenaHud::ArenaHud() : ui::Control("ArenaHud") {
  // The overlay takes no mouse input, so presses reach what lies under it.
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_texture_filter(render::ItemTextureFilter::LinearMipmaps);
  set_z_index(Z_INDEX);
}

std::unique_ptr<ui::Control> ArenaHud::make(const battle::BattleView::ArenaSide& left,
                                            const battle::BattleView::ArenaSide& right) {
  auto hud = std::make_unique<ArenaHud>();
  // The units are held through references that read null once a unit is gone, so the overlay may
  // outlive them.
  for (battle::BattleUnit* u : left.units) hud->left_units.emplace_back(u);
  for (battle::BattleUnit* u : right.units) hud->right_units.emplace_back(u);
  hud->left_name = left.name;
  hud->right_name = right.name;
  hud->left_power = left.power;
  hud->right_power = right.power;
  // An empty avatar keeps the default hero id of the field.
  if (!left.avatar.empty()) hud->left_avatar = left.avatar;
  if (!right.avatar.empty()) hud->right_avatar = right.avatar;
  return hud;
}

void ArenaHud::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::TopWide);
  // Has to follow the preset, which sets the offsets as well.
  set_offset(ui::SIDE_BOTTOM, HEIGHT);
  _plate = art("hud_plate.png");
  _frame_blue = art("hud_portrait_blue.png");
  _frame_red = art("hud_portrait_red.png");
  _bar_frame = bar_frame_picture();
}

void ArenaHud::set_round(int round_number) {
  _round = std::max(round_number, 1);
  queue_redraw();
}

int ArenaHud::enrage_level(int round) {
  // With ENRAGE_START at 10 the warning covers rounds 7, 8 and 9.
  if (round < ArenaRules::ENRAGE_START - 3) return 0;
  if (round < ArenaRules::ENRAGE_START) return 1;
  if (round < ArenaRules::ENRAGE_2_START) return 2;
  return 3;
}

std::string ArenaHud::enrage_note(int round) {
  const int level = enrage_level(round);
  if (level == 0) return {};
  if (level == 1) {
    // Counts down 3, 2, 1 over the warning rounds; it can't reach 0, because level 2 begins at
    // that round.
    return percent_fill(Lang::t("Enrage in %d", "คลั่งในอีก %d"), ArenaRules::ENRAGE_START - round);
  }
  // Rounded because the subtraction is inexact: a multiplier of 1.15 yields slightly less than 15,
  // which a plain cast would show as 14.
  const long percent = std::lround((ArenaRules::damage_multiplier(round) - 1.0) * 100.0);
  return percent_fill(Lang::t("ENRAGE  +%d%% damage", "คลั่ง  ความเสียหาย +%d%%"), static_cast<int>(percent));
}

std::string ArenaHud::turn_text(int round) {
  return std::to_string(std::min(round, ArenaRules::ROUND_LIMIT)) + "/" + std::to_string(ArenaRules::ROUND_LIMIT);
}

double ArenaHud::health_share(const Units& units) {
  double living = 0, total = 0;
  for (const auto& ref : units) {
    const battle::BattleUnit* u = ref.get();
    if (u == nullptr) continue;
    // A fallen unit still counts in the total, so the bar drops for good with each loss: two units
    // of 100, one dead and one at 50, give 50 / 200 = 0.25. A unit that is gone leaves both sums.
    total += u->max_hp;
    if (u->is_alive) living += std::max(0, u->current_hp);
  }
  // The floor of 1 keeps an empty side from dividing by zero; its share is 0. The clamp caps
  // health above the maximum at a full bar.
  return std::clamp(living / std::max(total, 1.0), 0.0, 1.0);
}

double ArenaHud::_clock() const { return is_inside_tree() ? tree().real_time() : 0.0; }

void ArenaHud::_process(double) { queue_redraw(); }

void ArenaHud::_draw(render::Canvas& c) {
  // Later calls paint over earlier ones, so the numbered steps below run from back to front.
  const float cx = size().x / 2;
  const double t = _clock();
  const int level = enrage_level(_round);
  const Rect2 plate{{cx - PLATE_WIDTH / 2, 8}, {PLATE_WIDTH, 54}};

  // 1. The pulsing red glow of the last enrage level.
  if (level == 3) {
    const float p = 0.5f + 0.5f * static_cast<float>(std::sin(6 * t));
    for (int i = 0; i < 4; ++i) {
      // Four outlines, 3, 6, 9 and 12 px outside the plate, fade from 0.28 to 0.10 before the
      // pulse scales them by 0.6 to 1.1. The corner radius grows with the distance, which keeps
      // the rings parallel.
      const float g = 3.0f * static_cast<float>(i + 1);
      const float a = (0.28f - 0.06f * static_cast<float>(i)) * (0.6f + 0.5f * p);
      c.draw_polyline(rounded(grown(plate, g), 14 + g), {1.0f, 0.2f, 0.1f, a}, 3, true, true);
    }
  }
  // 2. The plate.
  if (_plate) {
    c.draw_texture_rect(_plate, grown(plate, 16, 10, 16, 12));
  } else {
    const auto outline = rounded(plate, 14);
    c.draw_colored_polygon(outline, {0.03f, 0.06f, 0.15f, 0.9f});
    c.draw_polyline(outline, GOLD, 2, true, true);
  }
  // 3-5. Bars, portraits, names.
  _draw_bar(c, {{cx - 442, 22}, {262, BAR_HEIGHT}}, health_share(left_units), LEFT_BAR, true);
  // Mirrors the left bar: they span cx - 442 to cx - 180 and cx + 180 to cx + 442. Portraits and
  // names are paired about cx in the same way, so a change on one side needs its twin.
  _draw_bar(c, {{cx + 180, 22}, {262, BAR_HEIGHT}}, health_share(right_units), RIGHT_BAR, false);
  _draw_portrait(c, {{cx - 176, 8}, {52, 52}}, left_avatar, _frame_blue);
  _draw_portrait(c, {{cx + 124, 8}, {52, 52}}, right_avatar, _frame_red);
  _draw_names(c, cx - 440, left_name, left_power, true);
  _draw_names(c, cx + 440, right_name, right_power, false);

  // 6. The turn text: the word and the number, 8 px apart, centred together.
  const float axis = cx - PLATE_WIDTH / 2 + PLATE_AXIS_X;
  // From level 1 on the text shrinks and moves up to make room for the note, whose baseline is at
  // 53.5. The axis lies 12.5 px right of cx, leaving the plate's left part to the flame.
  const int size = level == 0 ? 24 : 20;
  const float baseline = level == 0 ? 48 : 42.5f;
  const render::TextStyle word = overlay::style(mitr_bold(), size, {0.86f, 0.92f, 1.0f, 1}, 6, INK);
  const render::TextStyle number =
      overlay::style(mitr_bold(), size, level >= 2 ? Color{1.0f, 0.62f, 0.5f, 1} : GOLD, 8, INK);
  const std::string turn_word = Lang::t("TURN", "เทิร์น");
  const std::string turn_number = turn_text(_round);
  const float ww = overlay::text_width(turn_word, word), nw = overlay::text_width(turn_number, number);
  const float left = axis - (ww + 8 + nw) / 2;
  overlay::draw_line_text(c, turn_word, word, {left, baseline});
  overlay::draw_line_text(c, turn_number, number, {left + ww + 8, baseline});

  // 7-8. Flame and note.
  _draw_flame(c, {cx - 99, 41}, level, t);
  const std::string note = enrage_note(_round);
  if (!note.empty()) {
    const Color tone = level == 1 ? Color{1.0f, 0.85f, 0.45f, 1} : Color{1.0f, 0.55f, 0.45f, 1};
    overlay::draw_line_text(c, note, overlay::style(UIFonts::body(), 10, tone, 3, INK), {axis, 53.5f},
                            overlay::Align::Center);
  }
}

void ArenaHud::_draw_bar(render::Canvas& c, Rect2 bar, double share, Color color, bool left) const {
  Rect2 area = bar;
  if (_bar_frame) {
    // Under a frame picture the fill area reaches slightly beyond the bar, so that no gap shows
    // along the frame's inner edge.
    area = grown(bar, 4, 2, 4, 2);
  } else {
    c.draw_rect(grown(bar, 2), {0.02f, 0.03f, 0.08f, 0.9f});
  }
  c.draw_rect(area, {0.12f, 0.14f, 0.2f, 1});
  const float w = area.size.x * static_cast<float>(share);
  // Both bars are anchored at the end nearer the centre and empty from the outside in. At a share
  // of 0.5 the left area of 270 px has its fill start 135 px in, while the right one starts at its
  // left edge.
  const Rect2 fill{{left ? area.position.x + area.size.x - w : area.position.x, area.position.y}, {w, area.size.y}};
  if (w > 0) {
    c.draw_rect(fill, color);
    c.draw_rect({fill.position, {w, BAR_HEIGHT * 0.4f}}, {1, 1, 1, 0.16f});
  }
  if (_bar_frame) {
    // The padding of 11 above and below makes the 24 px bar 46 px high, which equals
    // BAR_FRAME_HEIGHT, so the picture isn't stretched vertically. Change one and the others must
    // follow.
    const Rect2 frame = grown(bar, BAR_FRAME_PAD[0], BAR_FRAME_PAD[1], BAR_FRAME_PAD[2], BAR_FRAME_PAD[3]);
    const render::NineSlice margins{BAR_CAP_LEFT, 4, BAR_CAP_RIGHT, 4};
    const Rect2 src{{0, 0}, {static_cast<float>(_bar_frame->width()), static_cast<float>(_bar_frame->height())}};
    // The right bar shows the picture mirrored left to right, about the frame's centre line.
    if (!left) c.draw_set_transform({2 * frame.position.x + frame.size.x, 0}, 0, {-1, 1});
    // Under the mirror x becomes 2 * left + width - x, so the frame's left and right edges swap
    // places and the frame stays where it was.
    c.draw_nine_slice(_bar_frame, frame, src, margins);
    // Without this reset the percentage below, and all that follows it, would be drawn mirrored.
    if (!left) c.draw_set_transform({0, 0});
  } else {
    c.draw_polyline(rounded(grown(bar, 2), 0), GOLD, 2, false, true);
  }
  char pct[16];
  // Rounded to the nearest whole number, so 0.996 already reads 100%.
  std::snprintf(pct, sizeof pct, "%d%%", static_cast<int>(std::lround(share * 100)));
  overlay::draw_line_text(c, pct, overlay::style(UIFonts::button(), 16, {1, 1, 1, 1}, 6, TEXT_INK),
                          {area.position.x + area.size.x / 2, area.position.y + area.size.y / 2 + 6},
                          overlay::Align::Center);
}

void ArenaHud::_draw_portrait(render::Canvas& c, Rect2 tile, const std::string& hero_id, const render::TexturePtr& frame) {
  c.draw_rect(grown(tile, 2), {0.03f, 0.06f, 0.15f, 1});
  auto it = _portraits.find(hero_id);
  // Each hero's portrait is looked up once, and a null result is kept too. Filling this map is why
  // the method isn't const.
  if (it == _portraits.end()) it = _portraits.emplace(hero_id, data::TeamRoster::portrait(hero_id)).first;
  if (it->second) c.draw_texture_rect(it->second, tile);
  if (frame) {
    c.draw_texture_rect(frame, grown(tile, 7));
  } else {
    c.draw_polyline(rounded(grown(tile, 2), 0), GOLD, 2, false, true);
  }
}

void ArenaHud::_draw_names(render::Canvas& c, float at, const std::string& name, int power, bool left) const {
  const std::string figure = std::to_string(power);
  const auto font = UIFonts::button();
  const render::TextStyle name_style = overlay::style(font, 18, CREAM, 7, TEXT_INK);
  const render::TextStyle power_style = overlay::style(font, 18, GOLD, 7, TEXT_INK);
  const float nw = overlay::text_width(name, name_style), pw = overlay::text_width(figure, power_style);
  constexpr float GAP = 22, BASELINE = 80;
  // The left text starts at the given x and the right one ends there. With widths of 100 and 50
  // the right one starts 100 + 22 + 50 = 172 px before it.
  const float start = left ? at : at - (nw + GAP + pw);
  // The style comes in by value, and the shadow is a further copy without outline, drawn first and
  // 2 px lower so that the text covers it.
  auto shadowed = [&](const std::string& text, render::TextStyle s, float x) {
    render::TextStyle shadow = s;
    shadow.color = {0, 0, 0, 0.45f};
    shadow.outline_size = 0;
    overlay::draw_line_text(c, text, shadow, {x, BASELINE + 2});
    overlay::draw_line_text(c, text, s, {x, BASELINE});
  };
  shadowed(name, name_style, start);
  shadowed(figure, power_style, start + nw + GAP);
  c.draw_circle({start + nw + GAP / 2, BASELINE - 6}, 2.4f, with_alpha(GOLD, 0.9f), true, -1, true);
}

void ArenaHud::_draw_flame(render::Canvas& c, Vec2 centre, int level, double t) const {
  // Also guards the table and strip lookups below, which index with level - 1.
  if (level <= 0) return;
  const FlameLook& look = FLAMES[level - 1];
  const float p = 0.5f + 0.5f * static_cast<float>(std::sin(5 * t));
  for (int g = 0; g < 5; ++g) {
    // The circles shrink from 18 to 6 px while their alpha rises, so the overlap makes the glow
    // strongest in the middle.
    const float a = (0.06f + 0.035f * static_cast<float>(g)) * (0.8f + 0.4f * p);
    c.draw_circle(centre, 18.0f - 3.0f * static_cast<float>(g), with_alpha(look.glow, a), true, -1, true);
  }
  if (const render::TexturePtr& strip = flame_strip(level)) {
    const float sw = static_cast<float>(strip->width()), sh = static_cast<float>(strip->height());
    // Frames are taken to be square and side by side, so the count is width over height: 352 x 44
    // holds 8. At ten frames a second, t = 1.25 gives 12 % 8, frame 4.
    const int frames = std::max(1, static_cast<int>(std::lround(sw / std::max(sh, 1.0f))));
    const int frame = static_cast<int>(std::floor(10 * t)) % frames;
    const float fw = sw / static_cast<float>(frames);
    c.draw_texture_rect_region(strip, {centre - Vec2{22, 24}, {44, 44}}, {{fw * static_cast<float>(frame), 0}, {fw, sh}});
    return;
  }
  const float h = look.height;
  // The outline runs from -1 to 0.53, so its middle is at -0.235; moving the base down by that
  // share of the height centres the flame.
  const Vec2 base = centre + Vec2{0, 0.235f * h};
  const Color colors[3] = {look.outer, look.middle, look.inner};
  for (int k = 0; k < 3; ++k) {
    const float kf = static_cast<float>(k);
    // The layers shrink to 1, 0.74 and 0.48 of the size about the same base, and each sways and
    // stretches at its own speed, so they don't move in step.
    const float scale = 1 - 0.26f * kf;
    const float w = 0.14f * static_cast<float>(std::sin(t * (9 + 3 * kf) + kf));
    const float s = 1 + 0.1f * static_cast<float>(std::sin(t * (13 + 2 * kf)));
    std::vector<Vec2> pts;
    pts.reserve(std::size(FLAME));
    for (Vec2 q : FLAME) {
      // Only points above -0.5 sway, from nothing there to the full w at the tip, so the foot
      // stays still.
      if (q.y < -0.5f) q.x += w * (-q.y - 0.5f) * 2;
      pts.push_back(base + Vec2{0.8f * h * q.x, h * s * q.y} * scale);
    }
    c.draw_colored_polygon(pts, colors[k]);
  }
  c.draw_circle(centre + Vec2{0, 0.2f * h}, 2.2f + 0.8f * p, {1.0f, 1.0f, 0.95f, 0.85f}, true, -1, true);
  if (level >= 2) {
    for (int i = 0; i < 4; ++i) {
      const double fi = i;
      double f = t * (0.9 + 0.2 * fi) + 0.37 * fi;
      // Keeps the fraction of the running time, so each spark climbs 26 px and starts over. It has
      // faded to nothing by the top, which hides the jump back; the 0.37 steps spread the four
      // apart.
      f -= std::floor(f);
      const Vec2 at = centre + Vec2{7 * static_cast<float>(std::sin(4 * t + 2.1 * fi)), 0.35f * h - 26 * static_cast<float>(f)};
      c.draw_circle(at, 1.6f * (1 - static_cast<float>(f)) + 0.4f, {1.0f, 0.85f, 0.4f, 1 - static_cast<float>(f)}, true, -1, true);
    }
  }
}

}  // namespace torlune::screens
