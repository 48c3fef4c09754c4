/*
 * Supplies the numbers, texts and pictures of the lobby's top bar. The free functions work from
 * their arguments and constant tables, so they can be called in any order; the shader is the one
 * object built on first use and then shared. The drawn face layers soft-edged shapes pixel by
 * pixel through a few distance and blending helpers. The two controls at the end paint themselves
 * from shapes scaled to their size, with no picture needed.
 */
#include "screens/kit/lobby_top_bar.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/canvas.hpp"
#include "render/text/text_paragraph.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using ui_kit::UIKit;

namespace lobby_top_bar {

// Returns a reference into the constant table, so it stays valid for the whole run. An unknown or
// empty id is not reported; it silently gets the first row.
const ProfileHero& profile_info(std::string_view hero_id) {
  for (const ProfileHero& row : PROFILE_HEROES) {
    if (row.id == hero_id) return row;
  }
  return PROFILE_HEROES[0];
}

std::string format_number(std::int64_t value) {
  const bool negative = value < 0;
  // Digits of the magnitude, without overflow for the lowest value.
  std::string digits;
  // Negating in unsigned arithmetic is defined for every input: the lowest 64-bit value has no
  // positive signed counterpart, yet gives 2^63 here.
  std::uint64_t v = negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
  // The body runs before the test so that 0 still yields one digit.
  do {
    digits.push_back(char('0' + v % 10));
    v /= 10;
  } while (v);
  std::string out;
  // The digits are stored lowest first, which makes grouping a matter of counting from the start.
  // 1234567 is built as "765,432,1" and reversed to "1,234,567"; the minus sign is appended last
  // so that it ends up in front.
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && i % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  if (negative) out.push_back('-');
  std::reverse(out.begin(), out.end());
  return out;
}

namespace {
// The pattern must take an int first and then at most two long long values, in that order;
// arguments it does not use are ignored. The result is cut at 255 bytes, so a longer translation
// would lose its end.
std::string printf_text(const std::string& pattern, int a, std::int64_t b = 0, std::int64_t c = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, pattern.c_str(), a, (long long)b, (long long)c);
  return buf;
}
}  // namespace

ExpBar exp_bar(int level, std::int64_t exp, int cap, const std::string& unlock_hint) {
  // Tested before the share is computed, so a capped account shows a full bar whatever its EXP.
  // The hint is appended outside the formatting, which keeps a percent sign in it harmless and its
  // length free of the buffer limit.
  if (exp >= 0 && level >= cap) {
    std::string text = printf_text(
        services::Lang::t("Account level %d   MAX for now.\n", "เลเวลบัญชี %d   สูงสุดในตอนนี้\n"), level);
    return {1.0f, text + unlock_hint};
  }
  if (exp >= 0) {
    const std::int64_t need = std::int64_t(level) * EXP_PER_LEVEL;
    // The divisor is at least 1, so level 0 does not divide by zero. EXP beyond the need fills the
    // bar but stays in the text: level 5 with 650 gives 1.0 and "650 / 500".
    const double fill = std::clamp(double(exp) / double(std::max<std::int64_t>(need, 1)), 0.0, 1.0);
    return {float(fill), printf_text(services::Lang::t("Account level %d   EXP %lld / %lld",
                                                       "เลเวลบัญชี %d   EXP %lld / %lld"),
                                     level, exp, need)};
  }
  return {0.35f, {}};
}

// The order of the rows is the array order. The last row has no mall tab, so its plus colour is
// left fully transparent.
const std::array<CurrencyRow, 5> CURRENCY_ROWS{{
    {"diamond", "topup", {0.6f, 0.82f, 1.0f, 1},
     "Diamonds — from top-ups and special events. Used to summon on both the Normal and the Legend banners.",
     "เพชร — ได้จากการเติมเงินและกิจกรรมพิเศษ ใช้อัญเชิญได้ทั้งตู้ปกติและตู้ตำนาน"},
    {"ruby", "other", {1.0f, 0.4f, 0.45f, 1},
     "Rubies — free from playing (the first star of a stage). Used on the Normal banner. Diamonds can be exchanged for more.",
     "รูบี้ — ได้ฟรีจากการเล่น (ดาวดวงแรกของด่าน) ใช้กับตู้ปกติ แลกเพิ่มด้วยเพชรได้"},
    {"gold", "other", {1.0f, 0.82f, 0.35f, 1},
     "Gold — spent on upgrading and enchanting gear, levelling heroes, fusing gear and buying stamina. Earned from stages and by selling gear.",
     "ทอง — ใช้ตีบวกและเอนชานต์อุปกรณ์ อัปเลเวลฮีโร่ หลอมอุปกรณ์ และซื้อสเตมินา ได้จากด่านและการขายอุปกรณ์"},
    {"stamina", "stamina", {0.55f, 0.95f, 0.45f, 1}, "Stamina — used to enter stages. It refills over time.",
     "สเตมินา — ใช้เข้าด่าน ฟื้นฟูเองตามเวลา"},
    {"soul", nullptr, {0, 0, 0, 0},
     "Soul Power — the EXP of your heroes: press the arrow on the hero page to level a hero up. Earned from stages and summons.",
     "พลังวิญญาณ — EXP ของฮีโร่: กดลูกศรในหน้าฮีโร่เพื่ออัปเลเวล ได้จากด่านและการอัญเชิญ"},
}};

// "Player12" matches the first prefix and leaves "12", so it is free; "Guest7a" leaves "7a" and is
// not. Both prefixes are tried before giving up.
bool rename_is_free(std::string_view name) {
  // Folds ASCII letters only, independent of the locale; the bytes of Thai and other UTF-8 letters
  // pass unchanged.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  for (std::string_view prefix : {std::string_view("player"), std::string_view("guest")}) {
    // A bare prefix is skipped here because the digit test below would hold for an empty rest.
    if (name.size() <= prefix.size()) continue;
    bool match = true;
    for (size_t i = 0; i < prefix.size() && match; ++i) match = lower(name[i]) == prefix[i];
    if (!match) continue;
    const std::string_view rest = name.substr(prefix.size());
    if (std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
  }
  return false;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). A Thai letter takes three
// bytes and counts once, but a vowel or tone mark written above or below it is a code point of its
// own and counts too. The text is not validated.
int char_count(std::string_view text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

const render::ShaderPtr& rounded_shader() {
  static const render::ShaderPtr shader = render::Shader::create(R"(
uniform float radius;
void fragment() {
  vec2 p = UV - vec2(0.5);
  vec2 q = abs(p) - vec2(0.5 - radius);
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
  float a = max(fwidth(d), 0.0001);
  COLOR = texture(TEXTURE, UV) * VERTEX_COLOR;
  COLOR.a *= 1.0 - smoothstep(-a, a, d);
}
)", {}, "lobby/rounded_face");
  // The static initialiser makes the default radius run once, however often the function is
  // called.
  static const bool defaults = (shader->set_default("radius", 0.5f), true);
  (void)defaults;
  return shader;
}

// Each call makes a new material around the shared shader, so setting one face's radius leaves the
// others alone.
render::MaterialPtr rounded_material(float radius) {
  auto m = render::Material::create(rounded_shader());
  m->set_param("radius", radius);
  return m;
}

// Follows the shader's formula step by step, so a change to one must be made in the other. With
// radius 0.5 the middle of the right side (1, 0.5) has d = 0, hence t = 0.5 and coverage 0.5; the
// centre has d = -0.5 and, for a small edge, coverage 1. The softness must be above zero, since it
// divides.
float rounded_coverage(float u, float v, float radius, float a) {
  const float qx = std::abs(u - 0.5f) - (0.5f - radius), qy = std::abs(v - 0.5f) - (0.5f - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
  const float t = std::clamp((d + a) / (2 * a), 0.0f, 1.0f);
  return 1.0f - t * t * (3 - 2 * t);
}

namespace {

struct FaceColours {
  Color hair, backdrop, cloth;
};

// Falls back to the first row, as the profile lookup does. The keys repeat the profile heroes'
// ids, so a hero added there needs a row here to get colours of its own.
FaceColours face_colours(std::string_view id) {
  static const std::array<std::pair<std::string_view, FaceColours>, 11> table{{
      {"aiden", {{0.42f, 0.26f, 0.14f, 1}, {0.28f, 0.45f, 0.85f, 1}, {0.2f, 0.3f, 0.62f, 1}}},
      {"lumi", {{0.98f, 0.9f, 0.55f, 1}, {0.95f, 0.72f, 0.35f, 1}, {0.9f, 0.92f, 0.98f, 1}}},
      {"raina", {{0.75f, 0.22f, 0.2f, 1}, {0.92f, 0.45f, 0.35f, 1}, {0.45f, 0.2f, 0.2f, 1}}},
      {"vesper", {{0.2f, 0.16f, 0.3f, 1}, {0.45f, 0.3f, 0.7f, 1}, {0.22f, 0.14f, 0.36f, 1}}},
      {"sylvara", {{0.45f, 0.72f, 0.4f, 1}, {0.35f, 0.68f, 0.45f, 1}, {0.2f, 0.42f, 0.26f, 1}}},
      {"orrin", {{0.6f, 0.6f, 0.62f, 1}, {0.5f, 0.56f, 0.66f, 1}, {0.3f, 0.33f, 0.4f, 1}}},
      {"stella", {{0.85f, 0.88f, 1.0f, 1}, {0.4f, 0.55f, 0.95f, 1}, {0.88f, 0.8f, 0.5f, 1}}},
      {"varek", {{0.15f, 0.12f, 0.12f, 1}, {0.7f, 0.25f, 0.22f, 1}, {0.3f, 0.12f, 0.12f, 1}}},
      {"mira", {{0.95f, 0.55f, 0.72f, 1}, {0.85f, 0.5f, 0.8f, 1}, {0.55f, 0.3f, 0.6f, 1}}},
      {"eldrin", {{0.9f, 0.9f, 0.86f, 1}, {0.3f, 0.62f, 0.72f, 1}, {0.2f, 0.34f, 0.5f, 1}}},
      {"nerissa", {{0.25f, 0.6f, 0.78f, 1}, {0.22f, 0.5f, 0.72f, 1}, {0.12f, 0.3f, 0.45f, 1}}},
  }};
  for (const auto& [key, c] : table) {
    if (key == id) return c;
  }
  return table[0].second;
}

// Source-over blending with straight alpha: the channels are weighted by alpha and then divided by
// the resulting alpha, which is why a fully transparent result returns early. Half-covered white
// over an opaque 0.2 gives 0.5 + 0.2 x 0.5 = 0.6.
Color over(Color dst, Color src, float coverage) {
  const float a = std::clamp(src.a * coverage, 0.0f, 1.0f);
  const float out_a = a + dst.a * (1 - a);
  if (out_a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out_a; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), out_a};
}

// Coverage of a signed distance (negative inside) with an edge of one pixel.
float cover(float d, float px) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); }

// An approximate signed distance: the radius in ellipse units minus 1, scaled by the shorter
// half-axis. It is exact for a circle and zero on the outline, but too small along the long axis,
// so flat ellipses get softer tips there. Both half-axes must be above zero.
float ellipse_d(float x, float y, float cx, float cy, float rx, float ry) {
  const float nx = (x - cx) / rx, ny = (y - cy) / ry;
  return (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
}

}  // namespace

// Each pixel is composed from back to front, so the order of the layers decides what hides what.
// Shapes are placed in fractions of the side with y downward, which keeps the face the same at any
// size. Nothing random enters, so equal arguments give equal pixels.
render::Image drawn_face(std::string_view hero_id, int size) {
  const FaceColours c = face_colours(hero_id);
  const Color skin{0.98f, 0.84f, 0.72f, 1}, skin_shadow{0.9f, 0.7f, 0.6f, 1}, eye{0.12f, 0.1f, 0.16f, 1};
  // One pixel in those fractions, about 0.0078 at size 128; it is the edge width passed to the
  // coverage helper.
  const float px = 1.0f / float(size);
  render::Image img(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sampled at pixel centres, hence the half, so that the shapes stay symmetrical about the
      // middle.
      const float u = (float(x) + 0.5f) * px, v = (float(y) + 0.5f) * px;
      // Backdrop: the hero's colour, lighter behind the head.
      const float r = std::hypot(u - 0.5f, v - 0.42f);
      // The shade starts at +0.35 behind the head, reaches zero about 0.39 away and darkens beyond
      // that.
      Color col = lobby_draw::shade(c.backdrop, std::clamp(0.35f - r * 0.9f, -0.45f, 0.35f));
      // Shoulders and collar.
      col = over(col, c.cloth, cover(ellipse_d(u, v, 0.5f, 1.02f, 0.42f, 0.3f), px));
      col = over(col, lobby_draw::shade(c.cloth, 0.25f), cover(ellipse_d(u, v, 0.5f, 0.8f, 0.12f, 0.06f), px));
      // Neck.
      col = over(col, skin_shadow, cover(std::max(std::abs(u - 0.5f) - 0.07f, std::abs(v - 0.72f) - 0.08f), px));
      // Hair behind the head.
      col = over(col, lobby_draw::shade(c.hair, -0.2f), cover(ellipse_d(u, v, 0.5f, 0.5f, 0.27f, 0.3f), px));
      // Head, lit from the upper left.
      const float head = ellipse_d(u, v, 0.5f, 0.5f, 0.2f, 0.22f);
      Color face = skin;
      // The shadow grows toward the lower right: nothing at the centre, 0.5 at (0.6, 0.6), at most
      // 0.6. It is mixed into the skin colour before the head shape is cut out, so it cannot spill
      // past the face.
      face = over(face, skin_shadow, std::clamp((u - 0.5f) * 3.0f + (v - 0.5f) * 2.0f, 0.0f, 0.6f));
      col = over(col, face, cover(head, px));
      // Fringe over the brow: the top of a larger ellipse cut by a wavy line.
      const float wave = 0.39f + 0.025f * std::sin(u * 38.0f);
      // Taking the maximum intersects the two shapes: a pixel is fringe only when it is inside the
      // ellipse and above the wavy line.
      const float fringe = std::max(ellipse_d(u, v, 0.5f, 0.46f, 0.23f, 0.22f), v - wave);
      col = over(col, c.hair, cover(fringe, px));
      col = over(col, lobby_draw::shade(c.hair, 0.35f), cover(ellipse_d(u, v, 0.42f, 0.31f, 0.07f, 0.025f), px) * 0.7f);
      // Eyes with a light dot, and cheeks.
      for (float ex : {0.43f, 0.57f}) {
        col = over(col, eye, cover(ellipse_d(u, v, ex, 0.52f, 0.025f, 0.038f), px));
        col = over(col, {1, 1, 1, 1}, cover(ellipse_d(u, v, ex - 0.008f, 0.508f, 0.009f, 0.011f), px));
        // Each cheek is pushed 0.03 outward from its eye, to 0.40 and 0.60, and its low alpha lets
        // the skin show through.
        col = over(col, {1.0f, 0.55f, 0.55f, 0.35f}, cover(ellipse_d(u, v, ex + (ex < 0.5f ? -0.03f : 0.03f), 0.6f, 0.035f, 0.018f), px));
      }
      // Mouth.
      col = over(col, {0.7f, 0.3f, 0.3f, 0.9f}, cover(ellipse_d(u, v, 0.5f, 0.635f, 0.03f, 0.01f), px));
      img.set_pixel(x, y, render::Rgba8::from(col));
    }
  }
  return img;
}

}  // namespace lobby_top_bar

// ---------------------------------------------------------------------------------------------
// ProfileCardPlate

ProfileCardPlate::ProfileCardPlate() : Control("ProfileCardPlate") { set_mouse_filter(ui::MouseFilter::Ignore); }

// Paints from back to front: plate, name and EXP troughs, level disc, then the face socket, which
// covers the plate's left end. It leaves the picture, name, level number and EXP fill undrawn.
void ProfileCardPlate::_draw(render::Canvas& canvas) {
  using lobby_draw::rounded_box;
  const Vec2 s = size();
  // One scale taken from the width serves both axes of the slots, while the plate's own height
  // comes from the control's height. The control has to keep the frame's proportions for the two
  // to line up.
  const float k = s.x / 2237.0f;  // the frame art's pixels to the card's
  auto slot = [&](float x, float y, float w, float h) { return Rect2{{x * k, y * k}, {w * k, h * k}}; };
  const Rect2 face = slot(38, 35, 550, 556), name = slot(679, 146, 1413, 189), level = slot(698, 387, 137, 137),
              bar = slot(844, 419.5f, 1238.2f, 62.5f);
  // The plate: from the face's centre to the right edge, with a gold rim and a soft shadow.
  const Rect2 plate{{face.center().x, s.y * 0.1f}, {s.x - face.center().x - 2, s.y * 0.78f}};
  rounded_box(canvas, {plate.position + Vec2{0, 3}, plate.size}, 18, {0, 0, 0, 0.35f});
  rounded_box(canvas, plate, 18, {0.05f, 0.09f, 0.22f, 0.92f}, UIKit::GOLD.with_alpha(0.85f), 1.5f);
  rounded_box(canvas, {plate.position + Vec2{3, 3}, {plate.size.x - 6, plate.size.y * 0.45f}}, 15, {1, 1, 1, 0.05f});
  // Name plate and EXP trough.
  rounded_box(canvas, {name.position - Vec2{4, 0}, name.size + Vec2{4, 0}}, name.size.y * 0.5f, {0.02f, 0.04f, 0.12f, 0.75f},
              UIKit::GOLD.with_alpha(0.3f), 1);
  // Two pixels larger on each side, with the corner radius taken from the enlarged height so that
  // the ends stay half circles.
  rounded_box(canvas, {bar.position - Vec2{2, 2}, bar.size + Vec2{4, 4}}, (bar.size.y + 4) * 0.5f, {0.01f, 0.02f, 0.06f, 0.9f},
              UIKit::GOLD.with_alpha(0.5f), 1);
  // Level disc.
  const Vec2 lc = level.center();
  const float lr = level.size.x * 0.5f + 3;
  canvas.draw_circle(lc + Vec2{0, 1.5f}, lr + 1, {0, 0, 0, 0.4f});
  canvas.draw_circle(lc, lr, UIKit::GOLD);
  canvas.draw_circle(lc, lr - 2, {0.12f, 0.18f, 0.4f, 1});
  // Face socket: a gold ring around the elliptical face.
  const Vec2 fc = face.center();
  canvas.draw_ellipse(fc + Vec2{0, 2}, face.size * 0.5f + Vec2{4, 4}, {0, 0, 0, 0.4f});
  // Three shrinking ellipses form the ring: 2.5 pixels of gold stay visible, then 1.5 of dark
  // brown, then the navy socket on the slot itself.
  canvas.draw_ellipse(fc, face.size * 0.5f + Vec2{4, 4}, UIKit::GOLD);
  canvas.draw_ellipse(fc, face.size * 0.5f + Vec2{1.5f, 1.5f}, {0.5f, 0.36f, 0.12f, 1});
  canvas.draw_ellipse(fc, face.size * 0.5f, {0.03f, 0.05f, 0.14f, 1});
}

// ---------------------------------------------------------------------------------------------
// TileBadge

TileBadge::TileBadge(std::string kind) : Control("Badge_" + kind), _kind(std::move(kind)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_size({SIZE, SIZE});
  set_custom_minimum_size({SIZE, SIZE});
}

void TileBadge::_draw(render::Canvas& canvas) {
  // A 28-unit design scaled from its top-left corner; offsets are from its centre (14, 14).
  const float k = SIZE / 28.0f;
  // Maps design offsets to pixels: at 20 / 28, about 0.714, the offset (0, 0) lands on (10, 10).
  auto at = [&](float x, float y) { return Vec2{(14 + x) * k, (14 + y) * k}; };
  const Color brown{0.29f, 0.17f, 0.07f, 1}, gold{1.0f, 0.8f, 0.3f, 1};
  canvas.draw_circle(at(0, 1.5f), 14 * k, {0, 0, 0, 0.35f});
  // Each smaller disc leaves a rim of the one before, so they must be drawn from largest to
  // smallest.
  canvas.draw_circle(at(0, 0), 13.5f * k, brown);
  canvas.draw_circle(at(0, 0), 12.2f * k, gold);
  canvas.draw_circle(at(0, 0), 10 * k, {0.08f, 0.13f, 0.34f, 1});
  canvas.draw_circle(at(0, 3), 7.4f * k, {0.22f, 0.36f, 0.72f, 0.9f});
  canvas.draw_circle(at(-3.5f, -4.5f), 2.4f * k, {1, 1, 1, 0.28f});
  // Only "P" selects the letter; any other kind gets the house. Without a font the medal is still
  // drawn, just with no letter.
  if (_kind == "P") {
    auto font = services::UIFonts::body();
    if (!font) return;
    render::TextParagraph p;
    p.set_text("P");
    render::TextStyle style;
    style.font = font;
    style.size = int(std::lround(16 * k));
    style.color = gold;
    style.outline_size = 3;
    style.outline_color = brown;
    p.set_style(style);
    const Vec2 ps = p.size();
    // Centred across; the box's middle stands a little above the 5.6-unit baseline.
    p.draw(canvas, {at(0, 0).x - ps.x * 0.5f, at(0, 5.6f).y - ps.y * 0.78f});
  } else {
    // The roof's base sits at -0.5, where the walls begin, and overhangs them by 2.3 units on each
    // side. Walls and door both end at 7.0, so the door stands on the ground line.
    const std::array<Vec2, 3> roof{at(-7.5f, -0.5f), at(0, -7.5f), at(7.5f, -0.5f)};
    canvas.draw_colored_polygon(roof, gold);
    canvas.draw_rect({at(-5.2f, -0.5f), Vec2{10.4f, 7.5f} * k}, gold);
    canvas.draw_rect({at(-1.6f, 2.6f), Vec2{3.2f, 4.4f} * k}, brown);
  }
}

}  // namespace torlune::screens
