/*
 * Draws the lobby overlay's shortcut column and game clock and answers their input. Setup builds
 * the column and the clock between the walk grid and the hero; a click on a shortcut then leaves
 * through `shortcut_pressed`, while a click on the toggle flips `_menu_open`, stores it and moves
 * the buttons. Badge texts live in the buttons, and the toggle's dot is worked out from them and
 * `_menu_open`, so both badge and fold changes pass through `_update_dot`. The clock keeps no hour
 * of its own: it asks the HUD at each draw. Buttons and clock use a picture when one loads and
 * otherwise draw shapes.
 */
#include "screens/lobby/lobby_hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/kit/lobby_top_bar.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

constexpr float PI = 3.14159265f;
constexpr Color CREAM = Color::hex(0xFFF1C7);
constexpr Color PALE_BLUE = Color::hex(0xAAB6D8);
constexpr Color RING_GOLD = Color::hex(0xFFD35A);

// Pictures are loaded once per path (a miss is remembered as well).
render::TexturePtr picture(const std::string& path) {
  // The map lasts as long as the program, so a picture that appears on disk after a first miss
  // stays unseen until the next start.
  static std::map<std::string, render::TexturePtr> cache;
  auto it = cache.find(path);
  if (it == cache.end()) it = cache.emplace(path, render::TextureCache::shared().get(path)).first;
  return it->second;
}

// Text with its left edge at `left` and its baseline at `baseline`.
void text_at(render::Canvas& canvas, int size, const std::string& text, float left, float baseline, Color color,
             int outline = 0) {
  auto font = services::UIFonts::button();
  if (!font || text.empty()) return;
  render::TextParagraph p;
  p.set_text(text);
  render::TextStyle style;
  style.font = font;
  style.size = size;
  style.color = color;
  style.outline_size = outline;
  style.outline_color = UIKit::INK;
  p.set_style(style);
  // The paragraph is placed by its top edge, so the baseline is taken as 0.78 of its height: a
  // text 20 high with baseline 71 starts at y = 55.4.
  p.draw(canvas, {left, baseline - p.size().y * 0.78f});
}

float text_w(int size, const std::string& text) { return lobby_draw::text_width(services::UIFonts::button(), size, text); }

// The medallion base: the picture, else a navy disc in a gold ring.
void medallion(render::Canvas& canvas, Vec2 c, float r, Color tint) {
  // The tint multiplies the picture here and every drawn layer below, so hover brightening works
  // the same for both.
  if (auto base = picture(UIKit::ROUND_BASE)) {
    canvas.draw_texture_rect(base, {c - Vec2{r, r}, {2 * r, 2 * r}}, false, tint);
    return;
  }
  auto mul = [&](Color k) { return Color{k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a}; };
  canvas.draw_circle(c, r, mul({0.35f, 0.24f, 0.08f, 1}));
  canvas.draw_circle(c, r - 1.2f, mul({0.93f, 0.76f, 0.36f, 1}));
  canvas.draw_circle(c, r - 3.6f, mul({0.08f, 0.14f, 0.34f, 1}));
  canvas.draw_circle(c + Vec2{0, r * 0.18f}, r * 0.62f, mul({0.15f, 0.26f, 0.55f, 0.8f}));
  canvas.draw_arc(c, r - 5, PI * 1.1f, PI * 1.6f, 12, mul({1, 1, 1, 0.22f}), 1.5f, true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ShortcutButton

float ShortcutButton::badge_width(const std::string& text) {
  // The minimum equals the badge's drawn height of 18, so a single character sits in a square.
  return std::max(18.0f, 10.0f + 8.0f * float(lobby_top_bar::char_count(text)));
}

ShortcutButton::ShortcutButton() : BaseButton("ShortcutButton") {
  make_drawn_button(this);
  // The signals set just the target; `_process` eases the amount towards it, and size, lift and
  // brightness all follow that amount.
  mouse_entered.connect(this, [this] { _hover.target = 1; });
  mouse_exited.connect(this, [this] { _hover.target = 0; });
}

// At full hover the disc grows by 7 percent: 54 becomes 57.78, and the compact 46 becomes 49.22.
float ShortcutButton::diameter() const { return (compact ? 46.0f : 54.0f) * (1 + 0.07f * _hover.amount); }

// Hover lifts the disc by up to 2 units, and what is placed from this centre rises with it.
Vec2 ShortcutButton::disc_center() const { return {size().x * 0.5f, (compact ? 26.0f : 30.0f) - 2 * _hover.amount}; }

Vec2 ShortcutButton::badge_center() const {
  // The offset scales with the diameter, so the badge stays on the disc's upper right rim during
  // hover. At rest a full button 66 wide has its disc at (33, 30) and its badge at (52.44, 11.64).
  const float d = diameter();
  return disc_center() + Vec2{0.36f * d, -0.34f * d};
}

std::string ShortcutButton::art_path() const {
  // The toggle's picture depends on the fold state, the others on the glyph alone: "mail" gives
  // `ui/lobby_hud/q_mail.png`.
  if (glyph == "toggle") return std::string(ART_DIR) + (open ? "s_toggle_up.png" : "s_toggle_down.png");
  return std::string(ART_DIR) + "q_" + glyph + ".png";
}

void ShortcutButton::_process(double delta) {
  // A redraw is asked for only when the ease reports a step, so a resting button costs no repaint.
  if (_hover.step(delta)) queue_redraw();
}

void ShortcutButton::_draw(render::Canvas& canvas) {
  const float d = diameter(), r = d * 0.5f;
  const Vec2 c = disc_center();
  const float bright = 1 + 0.2f * _hover.amount;
  const Color tint{bright, bright, bright, 1};
  if (auto art = picture(art_path())) {
    const Rect2 box{c - Vec2{r, r}, {d, d}};
    // The shadow is the same picture in black at 35 percent, 3 units lower; it has to come before
    // the bright copy or it would cover it.
    canvas.draw_texture_rect(art, {box.position + Vec2{0, 3}, box.size}, false, {0, 0, 0, 0.35f});
    canvas.draw_texture_rect(art, box, false, tint);
  } else {
    canvas.draw_circle(c + Vec2{0, 3}, r, {0, 0, 0, 0.35f});
    medallion(canvas, c, r, tint);
    // The glyph unit is a fifth of the diameter, 10.8 for a disc of 54, so a point at 1.8 units
    // lies 19.4 from the centre, inside the radius of 27.
    _draw_glyph(canvas, c, d * 0.2f);
  }
  // The caption belongs to the full button; the compact one has no room below its disc and names
  // itself by tooltip.
  if (!compact && !caption.empty()) {
    text_at(canvas, 13, caption, (size().x - text_w(13, caption)) * 0.5f, 71, CREAM, 4);
  }
  const Vec2 b = badge_center();
  // A full button shows its badge text and a compact one the plain dot, both at the same centre,
  // so the two never overlap.
  if (!compact && !badge.empty()) {
    const float w = badge_width(badge);
    const Rect2 box{b - Vec2{w * 0.5f, 9}, {w, 18}};
    canvas.draw_rect(box, {0.85f, 0.15f, 0.15f, 1});
    canvas.draw_rect(box, {1, 1, 1, 1}, false, 1);
    lobby_draw::centered_text(canvas, services::UIFonts::button(), 11, badge, box.center(), {1, 1, 1, 1});
  }
  if (compact && dot) {
    canvas.draw_circle(b, 6.5f, {1, 1, 1, 1});
    canvas.draw_circle(b, 5, {0.85f, 0.15f, 0.15f, 1});
  }
}

void ShortcutButton::_draw_glyph(render::Canvas& canvas, Vec2 c, float u) {
  const Color gold = UIKit::GOLD, ink = UIKit::INK;
  // Points are given in glyph units around the disc's centre and come in by value, so scaling them
  // in place is harmless. The ink pass is 2.6 wider and goes first, leaving a 1.3 rim on either
  // side of the gold.
  auto stroke = [&](std::vector<Vec2> pts, float w) {
    for (Vec2& p : pts) p = c + p * u;
    canvas.draw_polyline(pts, ink, w + 2.6f, true);
    canvas.draw_polyline(pts, gold, w, true);
  };
  // The outline is closed by repeating the first point, so the list must not be empty. The fill
  // goes over the inner half of the 3.0 line, which leaves about 1.5 of ink showing outside.
  auto filled = [&](std::vector<Vec2> pts, Color fill) {
    for (Vec2& p : pts) p = c + p * u;
    std::vector<Vec2> ring = pts;
    ring.push_back(pts.front());
    canvas.draw_polyline(ring, ink, 3.0f, true);
    canvas.draw_colored_polygon(pts, fill);
  };
  if (glyph == "checkin") {
    filled({{-1.5f, -1.1f}, {1.5f, -1.1f}, {1.5f, 1.5f}, {-1.5f, 1.5f}}, gold);
    filled({{-1.5f, -1.1f}, {1.5f, -1.1f}, {1.5f, -0.45f}, {-1.5f, -0.45f}}, {0.8f, 0.25f, 0.2f, 1});
    stroke({{-0.75f, -1.6f}, {-0.75f, -0.8f}}, 1.8f);
    stroke({{0.75f, -1.6f}, {0.75f, -0.8f}}, 1.8f);
    const std::array<Vec2, 3> tick{c + Vec2{-0.75f, 0.45f} * u, c + Vec2{-0.15f, 1.0f} * u, c + Vec2{0.85f, -0.1f} * u};
    canvas.draw_polyline(tick, ink, 2.6f, true);
  } else if (glyph == "ranking") {
    filled({{-0.6f, -0.9f}, {0.6f, -0.9f}, {0.6f, 1.4f}, {-0.6f, 1.4f}}, gold);
    filled({{-1.8f, -0.1f}, {-0.6f, -0.1f}, {-0.6f, 1.4f}, {-1.8f, 1.4f}}, lobby_draw::shade(gold, -0.15f));
    filled({{0.6f, 0.45f}, {1.8f, 0.45f}, {1.8f, 1.4f}, {0.6f, 1.4f}}, lobby_draw::shade(gold, -0.28f));
    canvas.draw_circle(c + Vec2{0, -1.45f} * u, 0.35f * u, {1, 1, 1, 0.9f});
  } else if (glyph == "mail") {
    filled({{-1.7f, -1.1f}, {1.7f, -1.1f}, {1.7f, 1.2f}, {-1.7f, 1.2f}}, gold);
    const std::array<Vec2, 3> flap{c + Vec2{-1.7f, -1.1f} * u, c + Vec2{0, 0.35f} * u, c + Vec2{1.7f, -1.1f} * u};
    canvas.draw_polyline(flap, ink, 2.4f, true);
  } else if (glyph == "settings") {
    std::vector<Vec2> gear;
    for (int i = 0; i < 32; ++i) {
      const float a = float(i) / 32.0f * 2 * PI;
      // Four points make one tooth, two at the outer radius and two at the inner, so 32 points
      // give 8 teeth.
      const bool tooth = (i % 4) == 1 || (i % 4) == 2;
      gear.push_back(Vec2{std::cos(a), std::sin(a)} * (tooth ? 1.65f : 1.2f));
    }
    filled(gear, gold);
    canvas.draw_circle(c, 0.55f * u, ink);
    canvas.draw_circle(c, 0.35f * u, {0.12f, 0.18f, 0.36f, 1});
  } else if (glyph == "toggle") {
    // With y growing downwards, the open menu shows a chevron pointing up (fold) and the folded
    // one a chevron pointing down (unfold).
    if (open) stroke({{-0.9f, 0.4f}, {0, -0.45f}, {0.9f, 0.4f}}, 3.0f);
    else stroke({{-0.9f, -0.4f}, {0, 0.45f}, {0.9f, -0.4f}}, 3.0f);
  } else {
    // Any glyph without a branch above, "invite" among the shortcuts, gets a four-pointed star:
    // radii alternate between 1.7 and 0.5, starting with a long point at the top.
    std::vector<Vec2> star;
    for (int i = 0; i < 8; ++i) {
      const float a = -PI / 2 + float(i) * PI / 4;
      star.push_back(Vec2{std::cos(a), std::sin(a)} * (i % 2 ? 0.5f : 1.7f));
    }
    filled(star, gold);
  }
}

// ---------------------------------------------------------------------------------------------
// ClockBadge

ClockBadge::ClockBadge(LobbyHud* h) : Control("ClockBadge"), hud(h) {
  // The HUD around it ignores the mouse, so the badge has to take it itself for its tooltip to
  // appear.
  set_mouse_filter(ui::MouseFilter::Stop);
  set_tooltip_text(tooltip());
}

// Static so that the constructor and `LobbyHud::retext` share one text; the language is picked at
// the time of the call.
std::string ClockBadge::tooltip() { return Lang::t("Game time: one day lasts 48 minutes", "เวลาในเกม: หนึ่งวันยาว 48 นาที"); }

void ClockBadge::_ready() {
  // The counter adds the nominal 100 ms per tick, not measured time. It drives just the twinkling
  // stars and the turning sun rays; the hour shown does not depend on it.
  tree().add_timer(this, REDRAW, engine::Repeat::Yes, [this] {
    _millis += REDRAW * 1000.0;
    queue_redraw();
  });
}

const char* ClockBadge::phase_of(double h) {
  // Night wraps around midnight, so it is tested first; after that each test needs only its upper
  // bound. 4.9 is night, 5.0 is dawn, and 18.0 falls through to dusk.
  if (h >= 19.5 || h < 5) return "NIGHT";
  if (h < 7) return "DAWN";
  if (h < 17) return "DAY";
  return "DUSK";
}

std::string ClockBadge::time_text(double hour) {
  // The tiny addition keeps a product that lands just under a whole minute, such as
  // 824.9999999999, from showing the minute before. The hours are cut to two digits.
  const int m = int(std::floor(hour * 60.0 + 1e-9));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", (m / 60) % 100, m % 60);
  return buf;
}

void ClockBadge::_draw(render::Canvas& canvas) {
  const float W = size().x, H = size().y;
  // The disc takes a square of the badge's height and the text the rest, so without a size, or
  // when not wider than tall, nothing is drawn.
  if (W <= H || H <= 0) return;
  const double h = hud ? hud->game_hour() : 12.0;
  const std::string phase = phase_of(h);
  // The pill, from the disc's middle to the right edge, with a soft shadow.
  const Rect2 pill{{H * 0.5f, H * 0.1f}, {W - H * 0.5f, H * 0.8f}};
  lobby_draw::rounded_box(canvas, {pill.position + Vec2{0, 3}, pill.size}, pill.size.y * 0.5f, {0, 0, 0, 0.3f});
  lobby_draw::rounded_box(canvas, pill, pill.size.y * 0.5f, {0.03f, 0.06f, 0.16f, 0.78f}, UIKit::GOLD.with_alpha(0.8f), 1);
  // The disc with the phase picture or the drawn symbol.
  const Vec2 c{H * 0.5f, H * 0.5f};
  const float r = H * 0.5f;
  // The lower-case phase selects both the picture, such as `clock_night.png`, and the drawn
  // symbol. The cast matters because `tolower` is undefined for negative character values.
  std::string lower = phase;
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (auto art = picture("ui/lobby_hud/clock_" + lower + ".png")) {
    canvas.draw_texture_rect(art, {{0, 0}, {H, H}});
  } else {
    canvas.draw_circle(c + Vec2{0, 2}, r, {0, 0, 0, 0.3f});
    medallion(canvas, c, r, {1, 1, 1, 1});
    // The 11 units keep the symbol clear of the rim and the day ring. A badge up to 24 high leaves
    // a radius of 1 or less, and the symbol is skipped.
    _draw_symbol(canvas, lower, c, r - 11);
  }
  // The day ring: clockwise from the top through h / 24 of a turn.
  const float ring = r - 3;
  const int segments = 48;
  const float turn = float(std::clamp(h / 24.0, 0.0, 1.0));
  if (turn > 0) {
    std::vector<Vec2> arc;
    // The number of segments grows with the arc, so its smoothness stays even: at 6:00 a quarter
    // turn takes 12 segments and 13 points and ends at the right. At 0:00 the turn is zero and no
    // ring is drawn.
    const int n = std::max(1, int(std::ceil(segments * turn)));
    for (int i = 0; i <= n; ++i) {
      const float a = -PI / 2 + 2 * PI * turn * float(i) / float(n);
      arc.push_back(c + Vec2{std::cos(a), std::sin(a)} * ring);
    }
    canvas.draw_polyline(arc, {0.05f, 0.04f, 0.02f, 0.85f}, 4, true);
    canvas.draw_polyline(arc, RING_GOLD, 2.2f, true);
  }
  // Phase name and time, each 0.6 of its width left of the text space's middle.
  const float mid = (H + 6 + W - 10) * 0.5f;
  const std::string name = Lang::t(phase, phase == "NIGHT"  ? "กลางคืน"
                                          : phase == "DAWN" ? "รุ่งอรุณ"
                                          : phase == "DAY"  ? "กลางวัน"
                                                            : "พลบค่ำ");
  text_at(canvas, 11, name, mid - 0.6f * text_w(11, name), H * 0.41f, PALE_BLUE);
  const std::string time = time_text(h);
  text_at(canvas, 17, time, mid - 0.6f * text_w(17, time), H * 0.79f, CREAM, 4);
}

void ClockBadge::_draw_symbol(render::Canvas& canvas, const std::string& phase, Vec2 c, float r) {
  // Beyond having no room to draw, a radius of zero would break the divisions by `r` further down.
  if (r <= 1) return;
  if (phase == "night") {
    canvas.draw_circle(c, r * 1.15f, {0.56f, 0.64f, 0.88f, 0.12f});
    // The crescent: the moon minus a disc set to the upper right, shaded in rings.
    std::vector<Vec2> moon;
    // The centre of the disc that bites into the moon; its own radius is 0.8 of the moon's.
    const Vec2 cut = c + Vec2{r * 0.45f, -r * 0.25f};
    for (int i = 0; i <= 40; ++i) {
      const float a = PI * 0.5f + float(i) / 40.0f * PI * 1.55f - PI * 0.3f;
      moon.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    // The way back uses the same angles in reverse, so the outline closes without a gap. Points
    // inside the cutting disc are pushed out to its edge and form the inner curve; the others stay
    // on the moon's rim.
    for (int i = 40; i >= 0; --i) {
      const float a = PI * 0.5f + float(i) / 40.0f * PI * 1.55f - PI * 0.3f;
      Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * r;
      const Vec2 d = p - cut;
      const float len = std::hypot(d.x, d.y);
      if (len < r * 0.8f) p = cut + d * (r * 0.8f / std::max(len, 0.001f));
      moon.push_back(p);
    }
    std::vector<Color> colours;
    for (const Vec2& p : moon) {
      // One colour per outline point, by its place across the moon: the left edge gets the cream,
      // the right edge the blue.
      const float t = std::clamp((p.x - (c.x - r)) / (2 * r), 0.0f, 1.0f);
      colours.push_back(Color::hex(0x8FA4E0).lerp(Color::hex(0xFFF7DC), 1 - t));
    }
    canvas.draw_polygon(moon, colours);
    canvas.draw_circle(c + Vec2{-r * 0.45f, r * 0.2f}, r * 0.12f, {0.55f, 0.6f, 0.8f, 0.6f});
    canvas.draw_circle(c + Vec2{-r * 0.2f, r * 0.55f}, r * 0.08f, {0.55f, 0.6f, 0.8f, 0.6f});
    for (Vec2 s : {Vec2{0.55f, 0.35f}, Vec2{0.2f, -0.6f}, Vec2{0.75f, -0.05f}}) {
      // The alpha swings between 0.1 and 1.0 about every 1.6 seconds; the star's x shifts its
      // phase so the three do not pulse together.
      const float b = 0.55f + 0.45f * std::sin(float(_millis) * 0.004f + 3 * s.x);
      lobby_draw::twinkle(canvas, c + s * r, r * 0.16f, {1, 1, 0.9f, b});
    }
  } else if (phase == "dawn" || phase == "dusk") {
    // Dawn and dusk share one shape, a half sun behind a hill, and differ in these two colours.
    const Color core = Color::hex(phase == "dawn" ? 0xFFF2B8 : 0xFFE39A);
    const Color rim = Color::hex(phase == "dawn" ? 0xFFB347 : 0xFF7A3D);
    const Vec2 sun = c + Vec2{0, r * 0.2f};
    for (int i = 0; i < 9; ++i) {
      // Angles from PI to 2 PI cover the upper half, as y grows downwards; the nine rays alternate
      // between long and short.
      const float a = PI + float(i) / 8.0f * PI;
      const float len = (i % 2 ? 0.62f : 0.85f) * r;
      const Vec2 dir{std::cos(a), std::sin(a)};
      canvas.draw_line(sun + dir * r * 0.58f, sun + dir * (r * 0.58f + len * 0.45f), rim, 2.0f, true);
    }
    // Four half discs from large to small, 0.55 down to 0.429 of the radius, imitate a gradient
    // from the rim colour to the core.
    for (int k = 0; k < 4; ++k) {
      const float t = float(k) / 3.0f;
      std::vector<Vec2> half;
      const float rr = r * 0.55f * (1 - 0.22f * t);
      for (int i = 0; i <= 20; ++i) {
        const float a = PI + float(i) / 20.0f * PI;
        half.push_back(sun + Vec2{std::cos(a), std::sin(a)} * rr);
      }
      canvas.draw_colored_polygon(half, rim.lerp(core, t));
    }
    // The dark hill in front.
    std::vector<Vec2> hill;
    // The hill's top is 0.02 of the radius below the centre in the middle and 0.2 at the sides,
    // the height of the sun's flat edge. Drawn last, it hides that edge.
    for (int i = 0; i <= 16; ++i) {
      const float x = -r + 2 * r * float(i) / 16.0f;
      hill.push_back(c + Vec2{x, r * 0.2f - 0.18f * r * std::cos(x / r * PI * 0.5f)});
    }
    hill.push_back(c + Vec2{r * 0.8f, r * 0.75f});
    hill.push_back(c + Vec2{-r * 0.8f, r * 0.75f});
    canvas.draw_colored_polygon(hill, {0.08f, 0.12f, 0.2f, 1});
  } else {
    canvas.draw_circle(c, r * 1.05f, {1.0f, 0.85f, 0.4f, 0.18f});
    // The rays turn by 0.35 radians a second, a full turn in about 18 seconds.
    const float spin = float(_millis) * 0.001f * 0.35f;
    for (int i = 0; i < 12; ++i) {
      const float a = spin + float(i) / 12.0f * 2 * PI;
      const float len = i % 2 ? 0.78f : 1.0f;
      const Vec2 dir{std::cos(a), std::sin(a)};
      canvas.draw_line(c + dir * r * 0.6f, c + dir * r * len, Color::hex(0xFFB347), 2.2f, true);
    }
    for (int k = 0; k < 4; ++k) {
      const float t = float(k) / 3.0f;
      canvas.draw_circle(c, r * 0.55f * (1 - 0.25f * t), Color::hex(0xFF9F2E).lerp(Color::hex(0xFFF6C4), t));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// LobbyHud

LobbyHud::LobbyHud() : Control("LobbyHud") {
  // The overlay covers the whole lobby, so it must let the mouse through; otherwise its empty area
  // would swallow clicks meant for what lies beneath.
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
}

double LobbyHud::game_hour() const {
  if (!hour_source) return 12.0;
  const double h = hour_source();
  // The second `fmod` brings negative hours into range: -1 becomes 23, and 25.5 becomes 1.5.
  // Infinite or NaN hours fall back to noon, as a missing source does.
  return std::isfinite(h) ? std::fmod(std::fmod(h, 24.0) + 24.0, 24.0) : 12.0;
}

void LobbyHud::_fit(ui::Control* control, const std::array<float, 4>& r) {
  // The array holds a width and a height, while the call takes edges: `CLOCK_RECT` ends at 0.1181
  // across and 0.986 down.
  lobby_draw::apply_rect(control, r[0], r[1], r[0] + r[2], r[1] + r[3]);
}

// Returns null for an unknown id. The toggle is not in `_buttons`, so "toggle" is not found
// either.
ShortcutButton* LobbyHud::shortcut(const std::string& id) const {
  for (ShortcutButton* b : _buttons) {
    if (b->glyph == id) return b;
  }
  return nullptr;
}

void LobbyHud::setup(const std::string& avatar_id) {
  _build_walk_grid();
  _build_column();
  _build_clock();
  set_hero(avatar_id);
}

void LobbyHud::_build_column() {
  _column = make_child<ui::Control>("Column");
  _column->set_mouse_filter(ui::MouseFilter::Ignore);
  const Vec2 screen = size();
  // The fractions are turned into units once, from the overlay's present size, so that size must
  // be known before the column is built.
  _column->set_position({COLUMN_POS.x * screen.x, COLUMN_POS.y * screen.y});
  _menu_open = LobbyHudFile::is_open("menu");
  for (const Shortcut& row : SHORTCUTS) {
    auto* b = _column->make_child<ShortcutButton>();
    b->set_name(std::string("Shortcut_") + row.id);
    b->glyph = row.id;
    b->set_size({ShortcutButton::WIDTH, ShortcutButton::HEIGHT});
    // The caption is read at the moment of the press, so listeners get it in the language set by
    // the latest `retext`.
    b->pressed.connect(this, [this, b] { shortcut_pressed.emit(b->glyph, b->caption); });
    _buttons.push_back(b);
  }
  // The toggle stays out of `_buttons`; that keeps it in place when the others fold and out of the
  // badge count.
  _toggle = _column->make_child<ShortcutButton>();
  _toggle->set_name("MenuToggle");
  _toggle->glyph = "toggle";
  _toggle->compact = true;
  _toggle->set_size({ShortcutButton::WIDTH, MENU_TOGGLE_HEIGHT});
  _toggle->pressed.connect(this, [this] { _toggle_menu(); });
  // Captions come first, then the stored fold state is applied without movement, so the lobby does
  // not open with an animation.
  retext();
  _apply_menu(false);
}

void LobbyHud::retext() {
  for (ShortcutButton* b : _buttons) {
    for (const Shortcut& row : SHORTCUTS) {
      if (b->glyph == row.id) b->caption = Lang::is_thai() ? row.caption_th : row.caption;
    }
    b->queue_redraw();
  }
  // These checks are needed because the column calls this before the clock exists; the clock sets
  // its first tooltip in its own constructor.
  if (_toggle) _toggle->set_tooltip_text(Lang::t("Menu", "เมนู"));
  if (_clock) _clock->set_tooltip_text(ClockBadge::tooltip());
}

void LobbyHud::_build_clock() {
  _clock = make_child<ClockBadge>(this);
  _fit(_clock, CLOCK_RECT);
}

// An empty text removes the badge; an unknown id changes no button.
void LobbyHud::set_badge(const std::string& id, const std::string& text) {
  if (ShortcutButton* b = shortcut(id)) {
    b->badge = text;
    b->queue_redraw();
  }
  _update_dot();
}

void LobbyHud::_update_dot() {
  if (!_toggle) return;
  // The dot stands in for badges that are folded away, so it shows only while the menu is closed
  // and at least one button has a badge text.
  const bool any = std::any_of(_buttons.begin(), _buttons.end(), [](ShortcutButton* b) { return !b->badge.empty(); });
  _toggle->dot = !_menu_open && any;
  _toggle->queue_redraw();
}

void LobbyHud::_toggle_menu() {
  _menu_open = !_menu_open;
  // The new state is stored before the movement starts, so an interrupted animation does not
  // affect what is remembered.
  LobbyHudFile::set_open("menu", _menu_open);
  _apply_menu(true);
}

void LobbyHud::_apply_menu(bool animate) {
  _toggle->open = _menu_open;
  // Beyond the dot, this repaints the toggle, which then shows the picture for the `open` value
  // just set.
  _update_dot();
  // A running tween has to go first: it would fight over the same positions, and a fold's closing
  // callback would hide buttons that were just reopened.
  _fold_tween.kill();
  const int n = int(_buttons.size());
  // Without a tree there is nothing to create a tween, so the end state is set at once.
  if (!animate || !is_inside_tree()) {
    for (int i = 0; i < n; ++i) {
      ShortcutButton* b = _buttons[size_t(i)];
      b->set_position({0, _menu_open ? unfolded_y(i) : MENU_FOLDED_Y});
      b->set_modulate({1, 1, 1, _menu_open ? 1.0f : 0.0f});
      b->set_visible(_menu_open);
    }
    return;
  }
  auto& tw = tree().create_tween(this);
  tw.set_parallel(true);
  for (int i = 0; i < n; ++i) {
    ShortcutButton* b = _buttons[size_t(i)];
    // Starting from the present height and alpha lets a quick second click reverse the movement
    // from where it is, without a jump.
    const float y0 = b->position().y, a0 = b->modulate().a;
    auto move = [b](float y) { b->set_position({0, y}); };
    auto fade = [b](float a) { b->set_modulate({1, 1, 1, a}); };
    if (_menu_open) {
      // A finished fold leaves the buttons hidden, so they must be shown before they can fade in.
      b->show();
      // Top to bottom, each button starts 0.045 s after the one above: the fifth starts at 0.18 s
      // and settles at 0.46 s.
      const double late = double(i) * UNFOLD_STAGGER;
      tw.tween_method<float>(move, y0, unfolded_y(i), UNFOLD_SECONDS).trans(engine::Trans::Back).ease(engine::Ease::Out).delay(late);
      tw.tween_method<float>(fade, a0, 1.0f, UNFOLD_FADE).delay(late);
    } else {
      const double late = double(n - 1 - i) * FOLD_STAGGER;  // the lowest first
      tw.tween_method<float>(move, y0, MENU_FOLDED_Y, FOLD_SECONDS).trans(engine::Trans::Quad).ease(engine::Ease::In).delay(late);
      tw.tween_method<float>(fade, a0, 0.0f, FOLD_FADE).delay(late + FOLD_FADE_DELAY);
    }
  }
  if (!_menu_open) {
    // `chain` makes this step wait for all the parallel ones. Hiding at the end keeps transparent
    // buttons from still taking clicks.
    tw.chain().tween_callback([this] {
      for (ShortcutButton* b : _buttons) b->hide();
    });
  }
  _fold_tween = tw;
}

}  // namespace torlune::screens
