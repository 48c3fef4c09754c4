/*
 * Paints a skill button's face from plain public fields that its owner sets. _draw() works from
 * back to front, so each numbered step covers the ones before it: glow, body, icon, veil, ring,
 * then number and badge. _process() advances the pulse clock and asks for a redraw only while a
 * ready ultimate is visible. Setting a field does not queue a redraw by itself, so whoever changes
 * one has to do that.
 */
#include "screens/battle_view/skill_face.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include "core/text_util.hpp"
#include "render/text/text_canvas.hpp"
#include "render/text/text_layout.hpp"
#include "render/texture_cache.hpp"
#include "services/ui_fonts.hpp"

namespace torlune::screens {

namespace {

using engine::Color;
using engine::Vec2;

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
// An arc counts points and a closed one repeats its first point, so 65 points make 64 segments.
// The draw_circle calls take the segment count, hence the -1 there.
constexpr int FULL_CIRCLE_POINTS = 65;  // 64 segments

Color darkened(Color c, float amount) { return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a}; }
// Moves each channel the given share of the way to 1 and keeps alpha: 0.4 with amount 0.55 becomes
// 0.4 + 0.6 * 0.55 = 0.73.
Color lightened(Color c, float amount) {
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

void ring(render::Canvas& canvas, Vec2 c, float radius, float width, Color color, int points = FULL_CIRCLE_POINTS) {
  canvas.draw_arc(c, radius, 0.0f, TAU, points, color, width, true);
}

// Text centred in a box `box_width` wide about c.x, its first baseline `baseline_below` px under c.
void centred_text(render::Canvas& canvas, std::string_view text, const render::TextStyle& style, Vec2 c,
                  float box_width, float baseline_below) {
  render::LayoutOptions options;
  options.width = box_width;
  options.h_align = render::HAlign::Center;
  const render::TextLayout layout = render::layout_text(text, style, options);
  if (layout.lines.empty()) return;
  // Subtracting the first line's own baseline puts the text at the same height whatever the font's
  // ascent. With a baseline of 20 and baseline_below of 8, the layout starts 12 px above c.y.
  render::draw_text(canvas, layout, {c.x - box_width / 2.0f, c.y + baseline_below - layout.lines.front().baseline});
}

}  // namespace

SkillFace::SkillFace(std::string name) : ui::Control(std::move(name)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_texture_filter(render::ItemTextureFilter::Linear);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
}

Color SkillFace::element_accent(data::ElementType element) {
  switch (element) {
    case data::ElementType::FIRE: return {1.0f, 0.541f, 0.361f, 1};
    case data::ElementType::WATER: return {0.435f, 0.722f, 1.0f, 1};
    case data::ElementType::WIND: return {0.498f, 0.902f, 0.706f, 1};
    case data::ElementType::EARTH: return {0.827f, 0.616f, 0.369f, 1};
    case data::ElementType::LIGHT: return {0.91f, 0.784f, 0.416f, 1};
    case data::ElementType::DARK: return {0.706f, 0.549f, 1.0f, 1};
    default: return DEFAULT_ACCENT;
  }
}

// A 100 x 80 control gives 37. Below 6 px a side the result is negative, and _draw() then paints
// nothing.
float SkillFace::radius() const { return std::min(size().x, size().y) / 2.0f - 3.0f; }

// The first call looks up both kinds, whichever is asked for. The returned reference is to a
// static, so it outlives any face.
const render::TexturePtr& SkillFace::ring_art(bool ultimate) {
  // One look-up per kind for the whole run; a missing picture is not looked for again.
  static const render::TexturePtr normal = render::TextureCache::shared().get(NORMAL.ring_art);
  static const render::TexturePtr ult = render::TextureCache::shared().get(ULTIMATE.ring_art);
  return ultimate ? ult : normal;
}

std::string SkillFace::initials(std::string_view label) {
  std::string out = core::utf8_left(label, 2);
  for (char& ch : out) {
    // Bytes from 0x80 up belong to multi-byte UTF-8 letters and must stay as they are, or Thai
    // names would break. The unsigned cast is needed because toupper is undefined for negative
    // values. "fire" gives "FI".
    if (static_cast<unsigned char>(ch) < 0x80) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  return out;
}

void SkillFace::_process(double delta) {
  // Only a shown, ready ultimate pulses; otherwise its clock stands still.
  if (!ultimate || !ready() || !is_visible_in_tree()) return;
  // The clock is not reset when the pulse stops, so the glow resumes at the phase where it paused.
  _time += delta;
  queue_redraw();
}

void SkillFace::_draw(render::Canvas& canvas) {
  const Kind& k = kind();
  const Vec2 c = size() * 0.5f;
  const float r = radius();
  if (r <= 0) return;
  const bool is_ready = ready();
  const bool on_cooldown = cooldown > 0;

  // 1. The ultimate's glow.
  if (ultimate && is_ready) {
    // Swings between 0 and 1, one full beat for every 2.09 of _time (TAU / 3).
    const float pulse = 0.5f + 0.5f * std::sin(3.0f * static_cast<float>(_time));
    for (int i = 0; i < 5; ++i) {
      // The innermost ring varies from 0.11 to 0.2 in alpha, and the outermost peaks at 0.04. The
      // rings are 3.5 px wide but 2.5 px apart, so they overlap into a soft edge that reaches
      // beyond the face's radius.
      const float alpha = 0.2f * (1.0f - i / 5.0f) * (0.55f + 0.45f * pulse);
      ring(canvas, c, r + 3.0f + 2.5f * i, 3.5f, accent.with_alpha(alpha));
    }
  }

  // 2. Shadow and body.
  canvas.draw_circle(c + Vec2{0, 3}, r + 1.0f, Color{0, 0, 0, 0.38f}, true, -1, true, FULL_CIRCLE_POINTS - 1);
  canvas.draw_circle(c, r, BODY, true, -1, true, FULL_CIRCLE_POINTS - 1);

  // 3. Radii.
  const render::TexturePtr& art = ring_art(ultimate);
  // With r = 40 and art, inner is 32 and a normal icon reaches 35.2, a little under the ring
  // picture. Without art both radii are 36.
  const float inner = art ? 0.8f * r : r - 4.0f;
  const float icon_r = art ? inner * k.ring_cover : r - 4.0f;

  // 4. Icon, or the initials of the skill.
  if (icon) {
    // A cooling skill keeps full colour here because the veil darkens it later. A blocked or
    // silenced one without a cooldown is greyed.
    Color tint = is_ready || on_cooldown ? Color::white() : Color{0.7f, 0.7f, 0.75f, 1};
    if (hover && is_ready) tint = {1.18f, 1.18f, 1.18f, 1};
    std::array<Vec2, ICON_SIDES> points{};
    std::array<Vec2, ICON_SIDES> uvs{};
    for (int i = 0; i < ICON_SIDES; ++i) {
      const float a = TAU * static_cast<float>(i) / ICON_SIDES;
      const Vec2 dir{std::cos(a), std::sin(a)};
      points[static_cast<std::size_t>(i)] = c + dir * icon_r;
      // A radius of 0.48 about the texture's centre samples from 0.02 to 0.98, just short of the
      // picture's edges.
      uvs[static_cast<std::size_t>(i)] = Vec2{0.5f, 0.5f} + dir * ICON_UV_RADIUS;
    }
    canvas.draw_colored_polygon(points, tint, uvs, icon);
  } else if (!label_text.empty()) {
    render::TextStyle style;
    style.font = services::UIFonts::heading();
    style.size = 24;
    style.color = INITIALS;
    centred_text(canvas, initials(label_text), style, c, 2.0f * inner, 8.0f);
  }

  // 5. Veil.
  if (on_cooldown || silenced) canvas.draw_circle(c, icon_r, VEIL, true, -1, true, FULL_CIRCLE_POINTS - 1);

  // 6. Ring.
  if (art) {
    ring(canvas, c, r - 1.0f, 5.0f, accent.with_alpha(0.35f));
    // Scales the picture until its hole has the radius inner: for r = 40 and the normal ring, 64 /
    // 0.7738 is about 82.7 px a side.
    const float side = 2.0f * inner / k.ring_hole;
    canvas.draw_texture_rect(art, {c - Vec2{side / 2.0f, side / 2.0f}, {side, side}});
  } else {
    const Color dark = darkened(accent, 0.5f);
    const Color light = lightened(accent, 0.55f);
    const Color grey{0.45f, 0.47f, 0.55f, 1};
    const float ring_r = r - k.ring_width / 2.0f;
    const float step = TAU / RING_PIECES;
    for (int i = 0; i < RING_PIECES; ++i) {
      const float mid = (static_cast<float>(i) + 0.5f) * step;
      // Peaks where mid + 2.356 is a full turn, at 225 degrees. With y pointing down that is the
      // upper left, and the lower right gets 0.
      const float lit = 0.5f + 0.5f * std::cos(mid + 2.356f);
      Color shade = dark.lerp(light, lit);
      if (on_cooldown && !is_ready) shade = shade.lerp(grey, 0.55f);
      // Each piece runs 0.03 rad past both ends so that no seams show between neighbours.
      canvas.draw_arc(c, ring_r, i * step - 0.03f, (i + 1) * step + 0.03f, 4, shade, k.ring_width, true);
    }
    ring(canvas, c, r + 0.5f, 1.5f, Color{0.03f, 0.04f, 0.08f, 0.9f});
  }

  // 7. Hover highlight.
  if (hover && is_ready) ring(canvas, c, r - k.ring_width - 1.0f, 1.5f, Color{1, 1, 1, 0.5f});

  // 8. Cooldown number, or the silence cross.
  if (on_cooldown) {
    render::TextStyle style;
    style.font = services::UIFonts::button();
    style.size = k.cooldown_size;
    style.color = NUMBER;
    style.outline_size = 7;
    style.outline_color = NUMBER_OUTLINE;
    centred_text(canvas, std::to_string(cooldown), style, c, 2.0f * inner, 12.0f);
  } else if (silenced) {
    const float h = inner / 2.0f;
    canvas.draw_line(c + Vec2{-h, -h}, c + Vec2{h, h}, CROSS, CROSS_WIDTH, true);
    canvas.draw_line(c + Vec2{-h, h}, c + Vec2{h, -h}, CROSS, CROSS_WIDTH, true);
  }

  // 9. Key badge, lower left.
  const Vec2 badge = c + Vec2{-0.72f * r, 0.74f * r};
  canvas.draw_circle(badge, 11.0f, Color{0.03f, 0.05f, 0.1f, 1}, true, -1, true, 24);
  ring(canvas, badge, 10.0f, 1.8f, accent.with_alpha(0.9f), 25);
  if (!key_text.empty()) {
    render::TextStyle style;
    style.font = services::UIFonts::button();
    style.size = 14;
    style.color = NUMBER;
    centred_text(canvas, key_text, style, badge, 16.0f, 5.0f);
  }
}

}  // namespace torlune::screens
