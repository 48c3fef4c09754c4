// UIKit: button plates, scroll bars, dividers, headings, list rows, the shared theme and its
// drawn pictures.
#include <algorithm>
#include <cmath>
#include <map>

#include "render/texture_cache.hpp"
#include "services/ui_fonts.hpp"
#include "ui/center_container.hpp"
#include "ui/style_box_texture.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::ui_kit {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

// Mixes alpha along with the colour and does not clamp t, so a caller whose t can leave 0 to 1
// clamps it first.
Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Draws `src` over `dst` with coverage `cover` (straight alpha, "over").
void blend(render::Image& img, int x, int y, Color src, float cover) {
  // Zero coverage leaves the pixel as it is, so what lies outside a shape is untouched.
  if (cover <= 0) return;
  const render::Rgba8 d = img.pixel(x, y);
  const float sa = clamp01(src.a * cover);
  const float da = d.a / 255.0f;
  const float oa = sa + da * (1 - sa);
  // Stored colours are not multiplied by alpha, so the mix is divided by the resulting alpha. Half
  // coverage of an opaque colour over a clear pixel gives sa = oa = 0.5, and the channel comes out
  // as s * 0.5 / 0.5 = s; without the division, soft edges would darken. The test avoids dividing
  // by zero.
  auto ch = [&](float s, std::uint8_t dc) { return oa > 0 ? (s * sa + dc / 255.0f * da * (1 - sa)) / oa : 0.0f; };
  img.set_pixel(x, y, render::Rgba8::from(Color{ch(src.r, d.r), ch(src.g, d.g), ch(src.b, d.b), oa}));
}

// A centred line fading out at both ends with a small diamond in the middle: the divider while
// its picture is missing.
class DividerStandIn : public ui::StyleBox {
 protected:
  void _draw(render::Canvas& canvas, const Rect2& r) const override {
    const float cy = r.position.y + r.size.y * 0.5f;
    const float x0 = r.position.x, x1 = r.position.x + r.size.x, cx = (x0 + x1) * 0.5f;
    const Color edge = UIKit::GOLD.with_alpha(0), mid = UIKit::GOLD.with_alpha(0.75f);
    // Colours are given at the corners, so the line needs two quads that meet at the centre: a
    // single one with clear ends would have no corner to carry the bright middle.
    const Vec2 left[4] = {{x0, cy - 0.75f}, {cx, cy - 0.75f}, {cx, cy + 0.75f}, {x0, cy + 0.75f}};
    const Color lc[4] = {edge, mid, mid, edge};
    canvas.draw_polygon(left, lc);
    const Vec2 right[4] = {{cx, cy - 0.75f}, {x1, cy - 0.75f}, {x1, cy + 0.75f}, {cx, cy + 0.75f}};
    const Color rc[4] = {mid, edge, edge, mid};
    canvas.draw_polygon(right, rc);
    // The diamond reaches 4 px from the centre, or less in a rect under 8 high: a height of 6
    // gives 3.
    const float d = std::min(4.0f, r.size.y * 0.5f);
    const Vec2 diamond[4] = {{cx, cy - d}, {cx + d, cy}, {cx, cy + d}, {cx - d, cy}};
    canvas.draw_colored_polygon(diamond, UIKit::GOLD);
  }
};

// Pairs a plate's 1x path, which serves as the key, with the path of its double-size picture.
struct PlateInfo {
  const char* plate;
  const char* twin;
};
// A row here makes _plate_styles double that plate's margins and draw it at scale 2, so the second
// picture must really be twice the size.
constexpr PlateInfo PLATES[] = {
    {UIKit::PRIMARY_PLATE, "ui/dialog/btn_primary_2x.png"},
    {UIKit::SECONDARY_PLATE, "ui/dialog/btn_secondary_2x.png"},
    {UIKit::SECONDARY_TALL, "ui/dialog/btn_secondary_tall_2x.png"},
    {UIKit::ROW_PLATE, "ui/dialog/row_2x.png"},
};

// These names are used both as theme keys on the button and as input to plate_tint, so the
// spelling has to suit both.
constexpr const char* PLATE_STATES[] = {"normal", "hover", "pressed", "disabled", "focus"};

// The content margins are fixed and do not follow the border, so a field keeps its text in place
// when focus swaps the 1 px edge for the 2 px one.
std::shared_ptr<ui::StyleBoxFlat> field_box(float border, Color border_color) {
  auto b = flat_box(Color::hex(0x09122B), 9, border, border_color, 3, Color{0, 0, 0, 0.35f});
  b->set_content_margin(ui::SIDE_LEFT, 14);
  b->set_content_margin(ui::SIDE_RIGHT, 14);
  b->set_content_margin(ui::SIDE_TOP, 9);
  b->set_content_margin(ui::SIDE_BOTTOM, 9);
  return b;
}

std::shared_ptr<ui::StyleBoxFlat> slider_part(Color fill, float border, Color border_color) {
  auto b = flat_box(fill, 5, border, border_color);
  b->set_content_margin(ui::SIDE_TOP, 4);
  b->set_content_margin(ui::SIDE_BOTTOM, 4);
  return b;
}

// Scroll bar art, read once per path and orientation, turned and resized to the bar's thickness.
// Misses are not kept, so art that a pack brings later is found.
render::TexturePtr scroll_art(const std::string& path, bool horizontal) {
  static std::map<std::string, render::TexturePtr> cache;
  // The orientation is part of the key because the horizontal picture is a turned copy of the same
  // file.
  const std::string key = path + (horizontal ? "#h" : "#v");
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  render::TexturePtr out;
  if (auto tex = render::TextureCache::shared().get(path); tex && tex->has_image()) {
    // The files hold upright bars; a quarter turn makes the horizontal one, after which the
    // thickness is the height.
    render::Image img = horizontal ? tex->image().rotated_90(true) : tex->image();
    const float thick = float(horizontal ? img.height() : img.width());
    // Scales by thickness and keeps the proportions: a picture 20 by 120 gets k = 0.5 and becomes
    // 10 by 60, or 60 by 10 when turned. The lower limits of 1 keep a tiny picture from giving a
    // division by zero or an empty size.
    const float k = UIKit::SCROLL_WIDTH / std::max(1.0f, thick);
    const int w = horizontal ? std::max(1, int(std::lround(img.width() * k))) : int(UIKit::SCROLL_WIDTH);
    const int h = horizontal ? int(UIKit::SCROLL_WIDTH) : std::max(1, int(std::lround(img.height() * k)));
    out = render::Texture::from_image(img.resized_lanczos(w, h), key);
    cache[key] = out;
  }
  return out;
}

ui::StyleBoxPtr scroll_art_box(const render::TexturePtr& tex, bool horizontal) {
  auto b = ui::StyleBoxTexture::make(tex);
  // The end caps are as long as the bar is thick, so rounded ends keep their shape and the part
  // between them stretches.
  const float cap = UIKit::SCROLL_WIDTH;
  if (horizontal) {
    b->texture_margin[ui::SIDE_LEFT] = b->texture_margin[ui::SIDE_RIGHT] = cap;
  } else {
    b->texture_margin[ui::SIDE_TOP] = b->texture_margin[ui::SIDE_BOTTOM] = cap;
  }
  // Starts from no content margins; style_scrollbar then sets the end ones for grabbers and leaves
  // tracks at zero.
  b->set_content_margin_all(0);
  return b;
}

}  // namespace

// --- plates -------------------------------------------------------------------------------------

std::string UIKit::plate_twin(std::string_view plate) {
  // Paths are compared by their text. The empty result for an unlisted plate is what tells
  // _plate_styles to draw at 1x.
  for (const auto& p : PLATES)
    if (plate == p.plate) return p.twin;
  return {};
}

// Factors above 1 brighten and those below darken. Focus has alpha 0, so its plate is set but
// invisible and does not cover the one beneath; normal and unknown names leave the picture
// unchanged.
Color UIKit::plate_tint(std::string_view state) {
  if (state == "hover") return {1.18f, 1.18f, 1.18f, 1};
  if (state == "pressed") return {0.82f, 0.82f, 0.82f, 1};
  if (state == "disabled") return {0.55f, 0.55f, 0.6f, 0.8f};
  if (state == "focus") return {1, 1, 1, 0};
  return Color::white();
}

// Expects the 1x plate path: a twin's path matches none of the cases and would get the plain look
// at the end.
std::shared_ptr<ui::StyleBoxFlat> UIKit::_plate_stand_in(std::string_view plate) {
  std::shared_ptr<ui::StyleBoxFlat> b;
  if (plate == PRIMARY_PLATE) {
    b = flat_box(Color::hex(0xB9832B), 14, 2, Color::hex(0xFFE3A0), 4, Color{0, 0, 0, 0.4f});
  } else if (plate == SECONDARY_PLATE) {
    b = flat_box(Color::hex(0x14244C), 12, 2, Color::hex(0xA8894A), 3, Color{0, 0, 0, 0.35f});
  } else if (plate == SECONDARY_TALL) {
    b = flat_box(Color::hex(0x14244C), 14, 2, Color::hex(0xC7A65E), 3, Color{0, 0, 0, 0.35f});
  } else if (plate == ROW_PLATE) {
    b = flat_box(Color::hex(0x0F1C40).with_alpha(0.85f), 8, 1, Color::hex(0x6A5836));
  } else {
    b = flat_box(Color::hex(0x14244C), 10, 1, Color::hex(0xA8894A));
  }
  b->shadow_offset = {0, 2};
  return b;
}

void UIKit::_plate_styles(ui::Button* button, const std::string& plate, float margin_x, float margin_y) {
  if (!button) return;
  const std::string twin = plate_twin(plate);
  // A new box is made for each state because the tint is stored in the box; a shared one would
  // show the last tint in all of them.
  for (const char* state : PLATE_STATES) {
    // Margins come in as screen pixels. The primary plate passes 52 and 14, so its twin gets 104
    // and 28 at scale 2, which is 52 and 14 again on screen.
    auto box = twin.empty() ? ArtBox::make(plate, margin_x, margin_y, 1.0f, _plate_stand_in(plate))
                            : ArtBox::make(twin, margin_x * 2, margin_y * 2, 2.0f, _plate_stand_in(plate));
    // The content may reach halfway into the side margins: 26 px from the edge for a margin of 52.
    box->set_content_margin(ui::SIDE_LEFT, margin_x / 2);
    box->set_content_margin(ui::SIDE_RIGHT, margin_x / 2);
    box->set_content_margin(ui::SIDE_TOP, 4);
    box->set_content_margin(ui::SIDE_BOTTOM, 4);
    box->modulate_color = plate_tint(state);
    button->add_theme_stylebox_override(state, box);
    // Held under the pointer looks pressed too.
    if (std::string_view(state) == "pressed") button->add_theme_stylebox_override("hover_pressed", box);
  }
}

// Expects a button that is not null, which the style functions check first.
void UIKit::_button_text(ui::Button* button, int font_size, Color normal, Color hover, Color pressed, Color outline,
                         int outline_size) {
  button->add_theme_font_override("font", services::UIFonts::button());
  button->add_theme_font_size_override("font_size", font_size);
  button->add_theme_color_override("font_color", normal);
  button->add_theme_color_override("font_hover_color", hover);
  button->add_theme_color_override("font_pressed_color", pressed);
  // Matches the plates, where a button held under the pointer keeps its pressed look.
  button->add_theme_color_override("font_hover_pressed_color", pressed);
  button->add_theme_color_override("font_outline_color", outline);
  button->add_theme_constant_override("outline_size", outline_size);
  button->set_default_cursor_shape(ui::CursorShape::PointingHand);
  // The button takes no focus, so clicking it does not move focus away from a field.
  button->set_focus_mode(ui::FocusMode::None);
}

namespace {
// Raises the height and leaves the width and any taller minimum alone, so a button styled at 58
// stays there if restyled with 52.
void raise_min_height(ui::Control* c, float h) {
  const Vec2 m = c->custom_minimum_size();
  if (m.y < h) c->set_custom_minimum_size({m.x, h});
}
}  // namespace

void UIKit::style_primary(ui::Button* button, int font_size) {
  // Checked here as well as in _plate_styles, because the two helpers after it use the pointer
  // unchecked.
  if (!button) return;
  _plate_styles(button, PRIMARY_PLATE, 52, 14);
  raise_min_height(button, 58);
  _button_text(button, font_size, Color::hex(0xFFF6D6), Color::white(), Color::hex(0xFFE3A0), Color::hex(0x7A3A0C), 6);
}

void UIKit::style_secondary(ui::Button* button, int font_size) {
  if (!button) return;
  _plate_styles(button, SECONDARY_PLATE, 44, 12);
  raise_min_height(button, 52);
  _button_text(button, font_size, CREAM, Color::white(), GOLD, INK, 4);
}

void UIKit::style_secondary_tall(ui::Button* button, int font_size) {
  if (!button) return;
  // The order matters: this sets the text colours, the ordinary plate and a height of 52, then the
  // tall plate replaces the ordinary one and the height goes up to 58. The other way round the
  // ordinary plate would win.
  style_secondary(button, font_size);
  _plate_styles(button, SECONDARY_TALL, 52, 14);
  raise_min_height(button, 58);
}

// --- small pieces -------------------------------------------------------------------------------

std::unique_ptr<ui::Control> UIKit::divider(float width) {
  // The centring container keeps the picture at the asked width when the column around it is
  // wider.
  auto box = std::make_unique<ui::CenterContainer>("Divider");
  box->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* pic = box->make_child<ArtRect>(DIVIDER, std::make_shared<DividerStandIn>(), Vec2{300, 12});
  pic->set_custom_minimum_size({width, std::round(width * pic->aspect())});
  return box;
}

std::unique_ptr<ui::VBoxContainer> UIKit::section_heading(const std::string& text, bool divider_above) {
  auto col = std::make_unique<ui::VBoxContainer>("SectionHeading");
  // With no separation the Gap control alone sets the distance above the heading: 10 px below a
  // divider, 1 px without one.
  col->set_separation(0);
  if (divider_above) col->add_child(divider(300));
  auto* gap = col->make_child<ui::Control>("Gap");
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  gap->set_custom_minimum_size({0, divider_above ? 10.0f : 1.0f});
  auto* label = col->make_child<ui::Label>(text, "Heading");
  label->set_font(services::UIFonts::heading_soft());
  label->set_font_size(19);
  label->set_font_color(GOLD);
  return col;
}

UIKit::ScrollColors UIKit::scroll_colors(std::string_view palette) {
  if (palette == "wood")
    return {{0.08f, 0.06f, 0.05f, 0.9f}, {0.35f, 0.26f, 0.15f, 1}, {0.72f, 0.52f, 0.22f, 1}, {0.95f, 0.78f, 0.4f, 1}};
  return {{0.03f, 0.06f, 0.15f, 0.85f}, {0.3f, 0.26f, 0.2f, 1}, {0.9f, 0.7f, 0.3f, 1}, {1.0f, 0.86f, 0.5f, 1}};
}

void UIKit::style_scrollbar(ui::ScrollContainer* scroll, std::string_view palette) {
  if (!scroll) return;
  const ScrollColors colors = scroll_colors(palette);
  // The name goes into the path as given, even where scroll_colors falls back to navy, so another
  // palette can have its own pictures and still get navy colours while they are missing.
  const std::string dir = std::string(SCROLL_ART_DIR) + std::string(palette);
  scroll->add_theme_constant_override("scroll_thickness", int(SCROLL_WIDTH));
  scroll->add_theme_constant_override("grabber_min_size", int(SCROLL_MIN_GRABBER));
  // Both directions are styled in one pass; the horizontal entries have the same names with h_ in
  // front.
  for (bool horizontal : {false, true}) {
    const std::string prefix = horizontal ? "h_" : "";
    ui::StyleBoxPtr track;
    // The track and the grabber look for their art separately, so one may be a picture while the
    // other is flat.
    if (auto art = scroll_art(dir + "_track.png", horizontal)) {
      track = scroll_art_box(art, horizontal);
    } else {
      track = flat_box(colors.track, 5, 1, colors.track_edge);
    }
    scroll->add_theme_stylebox_override(prefix + "scroll", track);
    const auto grab_art = scroll_art(dir + "_grabber.png", horizontal);
    // The fills count for the flat grabber alone: with a picture the three states look the same.
    // The highlight mixes in 15 % white at the grabber's own alpha, so it gets lighter but no more
    // opaque.
    const struct {
      const char* name;
      Color fill;
    } states[] = {{"grabber", colors.grabber},
                  {"grabber_highlight", lerp(colors.grabber, Color::white().with_alpha(colors.grabber.a), 0.15f)},
                  {"grabber_pressed", Color{colors.grabber.r * 0.9f, colors.grabber.g * 0.9f, colors.grabber.b * 0.9f,
                                            colors.grabber.a}}};
    for (const auto& s : states) {
      ui::StyleBoxPtr box = grab_art ? scroll_art_box(grab_art, horizontal) : flat_box(s.fill, 5, 1, colors.grabber_edge);
      // Half the smallest grabber at each end along the bar: 18 + 18 = 36, so the box's own
      // margins agree with grabber_min_size.
      const float end = SCROLL_MIN_GRABBER / 2;
      box->set_content_margin(horizontal ? ui::SIDE_LEFT : ui::SIDE_TOP, end);
      box->set_content_margin(horizontal ? ui::SIDE_RIGHT : ui::SIDE_BOTTOM, end);
      scroll->add_theme_stylebox_override(prefix + s.name, box);
    }
  }
}

std::unique_ptr<ui::PanelContainer> UIKit::list_row(bool selected) {
  auto row = std::make_unique<ui::PanelContainer>("Row");
  // The margins are in pixels of the double-size picture: 80 and 20 are 40 and 10 on screen, and
  // the content margin of 40 keeps a row's content clear of the plate's end pieces.
  auto box = ArtBox::make(plate_twin(ROW_PLATE), 80, 20, 2.0f, _plate_stand_in(ROW_PLATE));
  box->set_content_margin(ui::SIDE_LEFT, 40);
  box->set_content_margin(ui::SIDE_RIGHT, 40);
  box->set_content_margin(ui::SIDE_TOP, 4);
  box->set_content_margin(ui::SIDE_BOTTOM, 4);
  // Red and green rise while blue stays, so a selected row turns warmer as well as brighter.
  if (selected) box->modulate_color = {1.12f, 1.1f, 1.0f, 1};
  row->add_theme_stylebox_override("panel", box);
  return row;
}

// --- drawn pictures -----------------------------------------------------------------------------

const render::TexturePtr& UIKit::slider_knob() {
  static const render::TexturePtr knob = [] {
    render::Image img(26, 26);
    const Color navy = Color::hex(0x09122B), light = Color::hex(0xFBE7A6), deep = Color::hex(0xB8862C);
    for (int y = 0; y < 26; ++y) {
      for (int x = 0; x < 26; ++x) {
        // Measures from the middle of the pixel to the middle of the picture at 13; without the
        // half pixel the disc would sit off centre.
        const float dx = x + 0.5f - 13, dy = y + 0.5f - 13;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Coverage falls from 1 to 0 over one pixel around the edge, which smooths it: full up to
        // a distance of 11.5, none from 12.5, so the radius is 12. The gold disc on top has radius
        // 10.5 and leaves a navy rim of 1.5 px.
        blend(img, x, y, navy, clamp01(12.5f - d));
        // The shading spans the gold disc exactly: it starts at its top, 13 - 10.5 = 2.5, and runs
        // over its diameter of 21.
        blend(img, x, y, lerp(light, deep, clamp01((y + 0.5f - 2.5f) / 21.0f)), clamp01(11.0f - d));
      }
    }
    return render::Texture::from_image(std::move(img), "ui_kit/slider_knob");
  }();
  return knob;
}

const render::TexturePtr& UIKit::toggle_texture(bool on) {
  auto make = [](bool lit) {
    constexpr int W = 50, H = 26;
    constexpr float R = 13, KNOB_R = 9;
    render::Image img(W, H);
    // The knob's centre sits at 15 when off and 35 when on, mirrored about the middle at 25.
    const float knob_x = lit ? (W - R) - 2 : R + 2;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // The nearest point on the line from x = 13 to x = 37; the distance to it gives a pill. A
        // pixel at 5.5 measures from 13, one at 25.5 straight up or down.
        const float sx = std::clamp(px, R, W - R);
        const float d = std::hypot(px - sx, py - R);
        const float t = py / H;
        const Color rim = lit ? Color::hex(0xFFE08A) : Color::hex(0x8A7444);
        const Color track = lit ? lerp(Color::hex(0x7A4E1A), Color::hex(0xE2B85A), t) : Color::hex(0x0F1A3A);
        blend(img, x, y, rim, clamp01(R + 0.5f - d));
        // The track is the same pill drawn 2 px smaller, so the rim's colour is left showing
        // around it.
        blend(img, x, y, track, clamp01(R - 2 + 0.5f - d));
        const float kd = std::hypot(px - knob_x, py - R);
        // The lit knob shades from 4 to 22, its own top and bottom: 13 - 9 and 13 + 9.
        const Color knob = lit ? lerp(Color::hex(0xFFF3D0), UIKit::GOLD, clamp01((py - 4) / 18)) : Color::hex(0x8C9AB8);
        blend(img, x, y, knob, clamp01(KNOB_R + 0.5f - kd));
      }
    }
    return render::Texture::from_image(std::move(img), lit ? "ui_kit/toggle_on" : "ui_kit/toggle_off");
  };
  // Both pictures are made on the first call, whichever is asked for, and the returned reference
  // points at one of these statics.
  static const render::TexturePtr off = make(false), lit = make(true);
  return on ? lit : off;
}

// --- theme --------------------------------------------------------------------------------------

const ui::ThemePtr& UIKit::theme() {
  // The first call also builds the knob and toggle pictures and fetches the fonts. Later calls
  // hand out the same object, so a change made to it reaches all dialogs that use it.
  static const ui::ThemePtr t = [] {
    auto th = std::make_shared<ui::Theme>();
    th->set_default_font(services::UIFonts::body());
    th->set_default_font_size(16);

    th->set_color("font_color", "Label", CREAM);
    th->set_color("font_shadow_color", "Label", Color{0, 0, 0, 0.45f});
    th->set_constant("shadow_offset_x", "Label", 0);
    th->set_constant("shadow_offset_y", "Label", 1);

    th->set_stylebox("normal", "LineEdit", field_box(1, Color::hex(0xA8894A)));
    th->set_stylebox("read_only", "LineEdit", field_box(1, Color::hex(0xA8894A)));
    th->set_stylebox("focus", "LineEdit", field_box(2, GOLD));
    th->set_color("font_color", "LineEdit", CREAM);
    th->set_color("font_placeholder_color", "LineEdit", Color::hex(0x7F8BB0));
    th->set_color("caret_color", "LineEdit", GOLD);
    th->set_color("selection_color", "LineEdit", GOLD.with_alpha(0.35f));

    th->set_stylebox("slider", "HSlider", slider_part(Color::hex(0x09122B), 1, Color::hex(0xA8894A)));
    th->set_stylebox("grabber_area", "HSlider", slider_part(Color::hex(0xD9B457), 0, {}));
    th->set_stylebox("grabber_area_highlight", "HSlider", slider_part(Color::hex(0xF0CC6A), 0, {}));
    th->set_icon("grabber", "HSlider", slider_knob());
    th->set_icon("grabber_highlight", "HSlider", slider_knob());
    // Half of the knob picture's 26 px; the track height below equals the 4 + 4 px of margin in
    // slider_part. Change them together.
    th->set_constant("grabber_radius", "HSlider", 13);
    th->set_constant("track_height", "HSlider", 8);

    th->set_icon("unchecked", "CheckButton", toggle_texture(false));
    th->set_icon("checked", "CheckButton", toggle_texture(true));
    // Empty boxes for all the states, so a toggle shows its picture and text with no plate behind.
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
      th->set_stylebox(s, "CheckButton", ui::StyleBoxEmpty::make());
    th->set_color("font_color", "CheckButton", CREAM);
    th->set_color("font_pressed_color", "CheckButton", CREAM);
    th->set_color("font_hover_color", "CheckButton", Color::white());
    th->set_color("font_hover_pressed_color", "CheckButton", Color::white());
    th->set_constant("h_separation", "CheckButton", 12);
    // The height of the toggle pictures.
    th->set_constant("check_size", "CheckButton", 26);

    // Unlike plate_tint, a disabled option button keeps its full colours, and its text stays cream
    // below, so its value remains easy to read.
    const struct {
      const char* state;
      Color tint;
    } option_states[] = {{"normal", Color::white()},       {"hover", {1.18f, 1.18f, 1.18f, 1}},
                         {"pressed", {0.85f, 0.85f, 0.85f, 1}}, {"hover_pressed", {0.85f, 0.85f, 0.85f, 1}},
                         {"disabled", Color::white()},     {"focus", {1, 1, 1, 0}}};
    for (const auto& s : option_states) {
      // The same 44 by 12 screen margins as style_secondary, given here already doubled. The box
      // is made inside the loop because it carries the state's tint.
      auto box = ArtBox::make(plate_twin(SECONDARY_PLATE), 88, 24, 2.0f, _plate_stand_in(SECONDARY_PLATE));
      box->set_content_margin(ui::SIDE_LEFT, 26);
      box->set_content_margin(ui::SIDE_RIGHT, 26);
      box->set_content_margin(ui::SIDE_TOP, 11);
      box->set_content_margin(ui::SIDE_BOTTOM, 11);
      box->modulate_color = s.tint;
      th->set_stylebox(s.state, "OptionButton", box);
    }
    th->set_color("font_color", "OptionButton", CREAM);
    th->set_color("font_hover_color", "OptionButton", Color::white());
    th->set_color("font_pressed_color", "OptionButton", GOLD);
    th->set_color("font_hover_pressed_color", "OptionButton", GOLD);
    th->set_color("font_disabled_color", "OptionButton", CREAM);
    th->set_color("font_outline_color", "OptionButton", INK);
    th->set_constant("outline_size", "OptionButton", 3);
    th->set_color("arrow_color", "OptionButton", GOLD);

    auto popup = flat_box(Color::hex(0x0C1736), 10, 2, GOLD);
    popup->set_content_margin_all(6);
    th->set_stylebox("panel", "PopupMenu", popup);
    // Translucent, so the panel's navy shows through the band behind the hovered entry.
    auto hover = flat_box(GOLD.with_alpha(0.28f), 6);
    hover->set_content_margin_all(0);
    th->set_stylebox("hover", "PopupMenu", hover);
    th->set_color("font_color", "PopupMenu", CREAM);
    th->set_color("font_hover_color", "PopupMenu", Color::white());
    return th;
  }();
  return t;
}

}  // namespace torlune::ui_kit
