/*
 * Fits a text into a small framed box, hangs the box and its tail over a node and runs the fade
 * that ends with the bubble freeing itself. say attaches the bubble first and then calls _build,
 * which lays the box out around the size, width and text that fit chose. fit measures with the
 * font, outline and wrap rule the label is given, so both break lines alike. Afterwards shift_box
 * can move the box, and hold_in_place makes get_transform answer for a fixed global point.
 */
#include "screens/kit/speech_bubble.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "render/text/text_layout.hpp"
#include "services/ui_fonts.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color TEXT{1.0f, 0.945f, 0.78f, 1};  // #fff1c7
constexpr Color OUTLINE{0.02f, 0.04f, 0.1f, 0.8f};
constexpr Color FILL{0.04f, 0.08f, 0.2f, 0.92f};
constexpr Color RIM{0.86f, 0.72f, 0.4f, 0.95f};

render::TextStyle text_style(int size) {
  render::TextStyle s;
  s.font = services::UIFonts::body();
  s.size = size;
  s.color = TEXT;
  s.outline_size = 3;
  s.outline_color = OUTLINE;
  return s;
}

// The triangle under the box, pointing at the node.
class Tail final : public render::Node2D {
 public:
  explicit Tail(float above) : Node2D("Tail"), _above(above) {}
  std::string_view type_name() const override { return "BubbleTail"; }

 protected:
  void _draw(render::Canvas& c) override {
    // The base reaches half a pixel into the box so that no gap shows: with above = 168 the tip is
    // at y -168, the box ends at -176 and the base lies at -176.5.
    const std::array<Vec2, 3> pts{Vec2{-6, -_above - 8.5f}, Vec2{6, -_above - 8.5f}, Vec2{0, -_above}};
    c.draw_colored_polygon(pts, FILL);
  }

 private:
  float _above;
};

}  // namespace

float SpeechBubble::line_height(int size) {
  static std::array<float, FONT_SIZE + 1> heights{};
  const int i = std::clamp(size, 0, FONT_SIZE);
  // Zero marks a size not measured yet; a measured height is kept for the run. Sizes over 15 are
  // answered as 15.
  if (heights[static_cast<std::size_t>(i)] <= 0) {
    heights[static_cast<std::size_t>(i)] = static_cast<float>(services::UIFonts::body()->line_height(i));
  }
  return heights[static_cast<std::size_t>(i)];
}

float SpeechBubble::wrapped_height(std::string_view text, int size, float width) {
  render::LayoutOptions o;
  o.width = width;
  o.wrap = render::WrapMode::WordSmart;
  return render::layout_text(text, text_style(size), o).height;
}

SpeechBubble::Fit SpeechBubble::fit(std::string_view text) {
  // Smaller sizes are held to this same limit. With line heights in proportion to size, three
  // lines at size 11 count 33 against 30.75, so a third line is still refused.
  const float limit = static_cast<float>(TWO_LINES) * line_height(FONT_SIZE);
  for (int size = FONT_SIZE; size >= MIN_FONT_SIZE; --size) {
    const float one_line = render::measure_text(text, text_style(size));
    // Width is tried before size: a long text goes through 250, 262 and so on up to 394 at size 15
    // before size 14 gets its turn. A text 100 px long starts at 104.
    for (float w = std::min(MAX_WIDTH, one_line + 4); w <= MAX_WIDE; w += WIDTH_STEP) {
      if (wrapped_height(text, size, w) <= limit) return {size, w, std::string(text), false};
    }
  }
  // Nothing fits: size 11 at the widest, the text shortened two characters at a time (never
  // splitting a letter from its marks) until two lines hold it with "…".
  Fit f{MIN_FONT_SIZE, MAX_WIDE, std::string(text), true};
  const float small_limit = static_cast<float>(TWO_LINES) * line_height(MIN_FONT_SIZE);
  const render::TextLayout whole = render::layout_text(text, text_style(MIN_FONT_SIZE), {});
  std::size_t chars = whole.char_count();
  std::string shown = f.text;
  // The check includes the "…" that ends the shown text, so the cut text itself stays in two lines.
  while (chars > 4 && wrapped_height(shown + "…", MIN_FONT_SIZE, MAX_WIDE) > small_limit) {
    // The loop ends at 3 or 4 characters at the latest, so the unsigned count can't wrap below
    // zero. Each cut is taken from the full text, because the offsets belong to its layout.
    chars -= 2;
    shown = f.text.substr(0, whole.cut_offset(chars));
  }
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!shown.empty() && blank(shown.back())) shown.pop_back();
  std::size_t lead = 0;
  while (lead < shown.size() && blank(shown[lead])) ++lead;
  f.text = shown.substr(lead) + "…";
  return f;
}

SpeechBubble::SpeechBubble() : render::Node2D(NAME) {}

SpeechBubble* SpeechBubble::say(render::Node2D* node, std::string_view text, double seconds, double above,
                                bool absolute_z) {
  if (node == nullptr || node->is_queued_for_deletion() || text.empty()) return nullptr;
  if (engine::Node* old = node->get_node(NAME)) {
    old->set_name("SpeechBubbleGone");  // the new one takes the name at once
    old->queue_free();
  }
  auto* bubble = node->make_child<SpeechBubble>();
  if (absolute_z) {
    bubble->set_z_as_relative(false);
    bubble->set_z_index(UI_Z);
  }
  bubble->_build(text, seconds, above);
  return bubble;
}

float SpeechBubble::max_shift() const {
  auto* box = get_node<ui::Control>("Box");
  // Kept 18 px from the box's end, the tail's base (6 px to each side) stays 12 px inside it, past
  // the 11 px rounded corner. A box 274 px wide may move 119 px, one under 36 px not at all.
  return box ? std::max(0.0f, box->size().x * 0.5f - TAIL_ROOM) : 0.0f;
}

void SpeechBubble::shift_box(float dx) {
  auto* box = get_node<ui::Control>("Box");
  if (!box) return;
  const float limit = max_shift();
  // Counted from the centred place and not from the last shift, so repeated calls don't add up.
  box->set_position({-box->size().x / 2 + std::clamp(dx, -limit, limit), box->position().y});
}

void SpeechBubble::hold_in_place() { _held = global_position(); }

engine::Transform2D SpeechBubble::get_transform() const {
  if (!_held) return Node2D::get_transform();
  auto* parent = dynamic_cast<const render::CanvasItem*>(get_parent());
  if (!parent) return engine::Transform2D::translation(*_held);
  // The node's own turn and scale stay; only where it stands is kept.
  const engine::Transform2D above = parent->get_global_transform();
  engine::Transform2D turn = above;
  turn.origin = {0, 0};
  // Under the parent this leaves the held point with the parent's turn and scale. If an unscaled,
  // unturned node moves from x 100 to 160, a bubble held at 100 gets the local x -60.
  return above.affine_inverse() * engine::Transform2D::translation(*_held) * turn;
}

void SpeechBubble::_build(std::string_view text, double seconds, double above) {
  _fit = fit(text);
  auto* box = make_child<ui::PanelContainer>("Box");
  box->set_mouse_filter(ui::MouseFilter::Ignore);
  auto look = ui::StyleBoxFlat::make(FILL);
  look->border_color = RIM;
  look->set_border_width_all(1);
  look->set_corner_radius_all(11);
  look->anti_aliased = true;
  look->set_content_margin(0, 12);
  look->set_content_margin(2, 12);
  look->set_content_margin(1, 6);
  look->set_content_margin(3, 6);
  box->add_theme_stylebox_override("panel", look);
  auto* label = box->make_child<ui::Label>("", "Text");
  label->set_mouse_filter(ui::MouseFilter::Ignore);
  label->set_font(services::UIFonts::body());
  label->set_font_size(_fit.size);
  label->set_font_color(TEXT);
  label->set_outline(3, OUTLINE);
  label->set_horizontal_alignment(render::HAlign::Center);
  label->set_autowrap_mode(render::WrapMode::WordSmart);
  label->set_text(_fit.text);
  label->set_custom_minimum_size({_fit.width, std::ceil(wrapped_height(_fit.text, _fit.size, _fit.width))});
  const Vec2 size = box->get_combined_minimum_size();
  box->set_size(size);
  box->set_position({-size.x / 2, static_cast<float>(-above - 8) - size.y});
  make_child<Tail>(static_cast<float>(above));

  set_modulate({1, 1, 1, 0});
  // Outside the tree the box and tail are laid out, but nothing fades the bubble in or frees it.
  if (!is_inside_tree()) return;
  auto set_alpha = [this](double a) { set_modulate({1, 1, 1, static_cast<float>(a)}); };
  auto& tween = engine::create_tween(this);
  tween.tween_method<double>(set_alpha, 0.0, 1.0, FADE);
  tween.tween_interval(seconds);
  tween.tween_method<double>(set_alpha, 1.0, 0.0, FADE);
  tween.tween_callback([this] { queue_free(); });
}

}  // namespace torlune::screens
