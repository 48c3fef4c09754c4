/*
 * Paints the tab plates pixel by pixel, keeps the finished ones as style boxes and dresses buttons
 * with them. style_tab picks a kind for each button state and asks tab_style, which calls
 * paint_plate only while its static map has no box for that kind. The paint counter moves with
 * that map, so a direct call to paint_plate leaves it unchanged. commas stands apart and only
 * formats numbers.
 */
#include "screens/kit/tab_plates.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "render/image.hpp"
#include "render/texture.hpp"
#include "services/ui_fonts.hpp"
#include "ui/style_box.hpp"
#include "ui_kit/hi_res_box.hpp"

namespace torlune::screens::kit {

using engine::Color;
using engine::Vec2;

namespace {

constexpr Color TAB_INK_ON{0.2f, 0.1f, 0.02f, 1};
constexpr Color TAB_INK_OFF{0.96f, 0.92f, 0.8f, 1};
constexpr Color TAB_OUTLINE{0.05f, 0.06f, 0.12f, 1};

struct PlateColors {
  Color fill_top, fill_bottom, rim_top, rim_bottom, light;
  float light_alpha;
};

PlateColors plate_colors(const std::string& kind) {
  if (kind == "on") return {{1.0f, 0.89f, 0.5f, 1}, {0.96f, 0.62f, 0.18f, 1}, {1.0f, 0.97f, 0.75f, 1}, {0.8f, 0.48f, 0.1f, 1}, {1, 1, 1, 1}, 0.55f};
  if (kind == "hover")
    return {{0.2f, 0.32f, 0.6f, 1}, {0.08f, 0.14f, 0.33f, 1}, {1.0f, 0.9f, 0.55f, 1}, {0.7f, 0.55f, 0.25f, 1}, {0.8f, 0.9f, 1.0f, 1}, 0.3f};
  return {{0.13f, 0.21f, 0.45f, 1}, {0.05f, 0.09f, 0.23f, 1}, {0.8f, 0.66f, 0.35f, 1}, {0.45f, 0.35f, 0.17f, 1}, {0.7f, 0.8f, 1.0f, 1}, 0.18f};
}

Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

int& plates_painted() {
  static int n = 0;
  return n;
}

}  // namespace

std::vector<std::uint8_t> paint_plate(const std::string& kind) {
  constexpr int W = 96, H = 88;
  const PlateColors k = plate_colors(kind);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(W * H * 4), 0);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const float ty = static_cast<float>(y) / 87.0f;
      const Vec2 p{x + 0.5f - 48.0f, y + 0.5f - 44.0f};
      // Signed distance to a rounded box: the inner half size 26 x 22 plus the corner radius 22
      // gives 48 x 44, half the image, so d is negative inside and the plate reaches the image's
      // edges. A new W or H needs these numbers changed too, along with the 87, 44 and 40.48 used
      // nearby.
      const Vec2 q{std::abs(p.x) - 26.0f, std::abs(p.y) - 22.0f};
      const float outside = std::hypot(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
      const float d = outside + std::min(std::max(q.x, q.y), 0.0f) - 22.0f;
      // One pixel of soft edge: d = -0.5 gives full cover, d = 0.5 none. Pixel (0, 0) has q =
      // (21.5, 21.5) and d of about 8.4, so it is skipped and keeps the zeros px began with.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cover <= 0) continue;
      Color c = mix(k.fill_top, k.fill_bottom, ty);
      if (d > -4.0f) {
        c = mix(k.rim_top, k.rim_bottom, ty);
      } else if (d > -6.0f && y < 44 && k.light_alpha > 0) {
        const float fade = std::clamp(1.0f - std::abs(p.x) / 44.0f, 0.0f, 1.0f);
        c = mix(c, k.light, k.light_alpha * 0.7f * fade);
      } else if (k.light_alpha > 0 && y < 40.48f && d <= -6.0f) {
        // The sheen ends at 0.46 of the height (0.46 * 88 = 40.48). In its last row, y = 40, ty is
        // about 0.4598 and the factor nearly zero, so it fades out without a seam.
        c = mix(c, k.light, k.light_alpha * 0.22f * (1.0f - ty / 0.46f));
      }
      c.a = cover;
      const render::Rgba8 v = render::Rgba8::from(c);
      const std::size_t i = static_cast<std::size_t>((y * W + x) * 4);
      px[i] = v.r;
      px[i + 1] = v.g;
      px[i + 2] = v.b;
      px[i + 3] = v.a;
    }
  }
  return px;
}

std::shared_ptr<ui::StyleBox> tab_style(const std::string& kind) {
  // Other names are folded into "off" before the lookup; otherwise each new name would paint and
  // store one more copy of the same plate.
  const std::string key = kind == "on" || kind == "hover" ? kind : std::string("off");
  static std::map<std::string, std::shared_ptr<ui::StyleBox>> plates;
  if (auto it = plates.find(key); it != plates.end()) return it->second;
  ++plates_painted();
  auto image = render::Image::from_rgba(96, 88, paint_plate(key));
  auto box = ui_kit::HiResBox::make(render::Texture::from_image(std::move(*image), "guild_tab_" + key), 30, 30, 2.0f);
  box->set_content_margin(0, 8);
  box->set_content_margin(2, 8);
  box->set_content_margin(1, 2);
  box->set_content_margin(3, 4);
  plates[key] = box;
  return box;
}

int tab_plates_painted() { return plates_painted(); }

void style_tab(ui::Button* b, bool chosen) {
  b->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  b->set_focus_mode(ui::FocusMode::None);
  b->add_theme_font_override("font", services::UIFonts::button());
  b->set_font_size(16);
  for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
    b->add_theme_stylebox_override(state, tab_style(chosen ? "on" : (std::string_view(state) == "normal" ? "off" : "hover")));
  b->add_theme_stylebox_override("focus", std::make_shared<ui::StyleBoxEmpty>());
  const Color rest = chosen ? TAB_INK_ON : TAB_INK_OFF;
  const Color lit = chosen ? TAB_INK_ON : Color::white();
  b->add_theme_color_override("font_color", rest);
  for (const char* c : {"font_hover_color", "font_pressed_color", "font_hover_pressed_color"}) b->add_theme_color_override(c, lit);
  b->add_theme_color_override("font_outline_color", chosen ? Color{1.0f, 0.95f, 0.75f, 1} : TAB_OUTLINE);
  b->add_theme_constant_override("outline_size", chosen ? 2 : 4);
}

std::string commas(long long value) {
  // The sign is dropped in unsigned arithmetic because the lowest long long has no positive
  // counterpart, and negating it as a signed value would overflow.
  const unsigned long long mag = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  const std::string digits = std::to_string(mag);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 1200000 gets one
    // before index 1 (six left) and index 4 (three left). The i > 0 test keeps 123456 from
    // starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace torlune::screens::kit
