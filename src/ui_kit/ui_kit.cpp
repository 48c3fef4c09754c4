// UIKit: the standard dialog, its frames and label fitting.
#include "ui_kit/ui_kit.hpp"

#include <algorithm>
#include <cmath>

#include "render/text/text_paragraph.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/close_button.hpp"

namespace torlune::ui_kit {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;

namespace {

// Stand-ins of the frames while their art is missing: deep navy with a gold edge and a shadow.
std::shared_ptr<ui::StyleBoxFlat> window_frame_stand_in() {
  auto b = flat_box(Color::hex(0x0B1530).with_alpha(0.97f), 18, 3, UIKit::GOLD, 14, Color{0, 0, 0, 0.55f});
  b->shadow_offset = {0, 4};
  return b;
}

std::shared_ptr<ui::StyleBoxFlat> panel_frame_stand_in() {
  return flat_box(Color::hex(0x0E1A3A).with_alpha(0.92f), 12, 2, Color::hex(0xA8894A), 4);
}

std::shared_ptr<ui::StyleBoxFlat> title_plate_stand_in() {
  auto b = flat_box(Color::hex(0x1A2C5C), 14, 2, UIKit::GOLD, 5, Color{0, 0, 0, 0.45f});
  b->shadow_offset = {0, 2};
  return b;
}

}  // namespace

std::shared_ptr<ArtBox> UIKit::window_frame_box() {
  return ArtBox::make(FRAME_2X, FRAME_MARGIN * 2, FRAME_MARGIN * 2, 2.0f, window_frame_stand_in());
}

std::shared_ptr<ArtBox> UIKit::panel_frame_box() {
  return ArtBox::make(PANEL_FRAME_2X, PANEL_FRAME_MARGIN * 2, PANEL_FRAME_MARGIN * 2, 2.0f, panel_frame_stand_in());
}

// The returned pointer does not own the layer: the host does. The window comes back hidden and
// with an empty content column, for the caller to fill and show; a null host gives null.
DialogLayer* UIKit::make_dialog(ui::Control* host, const std::string& title_text, float shade_alpha, bool closable) {
  if (!host) return nullptr;
  auto made = std::make_unique<DialogLayer>();
  DialogLayer* layer = made.get();
  // Hidden before it joins the host, so a half-built window is not shown.
  layer->hide();
  layer->set_z_index(50);
  layer->set_z_as_relative(true);
  layer->set_theme(theme());
  layer->set_mouse_filter(ui::MouseFilter::Ignore);
  host->add_child(std::move(made));
  layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);

  auto* shade = layer->make_child<ui::ColorRect>(SHADE_COLOR.with_alpha(shade_alpha), "Shade");
  shade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // A shade with any strength takes the pointer, which keeps clicks from what lies behind; a fully
  // clear one lets them through.
  shade->set_mouse_filter(shade_alpha > 0 ? ui::MouseFilter::Stop : ui::MouseFilter::Ignore);
  layer->_shade = shade;

  auto* panel = layer->make_child<ui::PanelContainer>("Panel");
  panel->set_anchor(ui::SIDE_LEFT, 0.24f);
  panel->set_anchor(ui::SIDE_TOP, 0.19f);
  panel->set_anchor(ui::SIDE_RIGHT, 0.76f);
  panel->set_anchor(ui::SIDE_BOTTOM, 0.81f);
  // With zero offsets the anchors alone set the rect: 52 % of the layer's width and 62 % of its
  // height, about 599 by 402 in 1152 by 648.
  for (int s = 0; s < 4; ++s) panel->set_offset(ui::Side(s), 0);
  auto frame = window_frame_box();
  frame->set_content_margin(ui::SIDE_LEFT, 34);
  frame->set_content_margin(ui::SIDE_RIGHT, 34);
  frame->set_content_margin(ui::SIDE_TOP, 52);
  frame->set_content_margin(ui::SIDE_BOTTOM, 43);
  panel->add_theme_stylebox_override("panel", frame);
  layer->_panel = panel;

  auto* content = panel->make_child<ui::VBoxContainer>("Content");
  content->set_separation(12);
  layer->_content = content;

  auto* plate = layer->make_child<ArtRect>(TITLE_PLATE, title_plate_stand_in(),
                                           Vec2{PLATE_MAX_WIDTH, PLATE_MAX_WIDTH * TITLE_PLATE_STAND_IN_ASPECT},
                                           "TitlePlate");
  plate->set_size({PLATE_MAX_WIDTH, PLATE_MAX_WIDTH * plate->aspect()});
  layer->_plate = plate;

  auto* title = layer->make_child<ui::Label>(title_text, "Title");
  title->set_font(services::UIFonts::heading());
  title->set_font_size(20);
  title->set_font_color(Color::hex(0xF6DDA0));
  title->set_outline(4, INK);
  title->set_horizontal_alignment(ui::HAlign::Center);
  title->set_vertical_alignment(ui::VAlign::Center);
  title->set_mouse_filter(ui::MouseFilter::Ignore);
  title->set_size(plate->size());
  layer->_title = title;

  auto* close = layer->make_child<CloseButton>("CloseButton");
  close->set_tooltip_text(Lang::t("Close", "ปิด"));
  close->set_visible(closable);
  // Closing hides the layer and frees nothing, so the same window can be shown again.
  close->pressed.connect(layer, [layer] { layer->hide(); });
  layer->_close = close;

  layer->set_meta("title_label", "Title");

  // The plate, title and close button are the panel's siblings, so no container moves them: place
  // must run again when the panel's rect changes or the layer is shown.
  panel->item_rect_changed.connect(layer, [layer] { layer->place(); });
  layer->visibility_changed.connect(layer, [layer] { layer->place(); });
  layer->place();
  // Repeats the placement after the current call, when the containers may have given the panel a
  // new rect.
  if (layer->is_inside_tree()) layer->call_deferred([layer] { layer->place(); });
  return layer;
}

// Ties the literal 20 in CLOSE_BOTTOM to half the close button's side, so a new button size stops
// the build until both agree.
static_assert(UIKit::CLOSE_BOTTOM == UIKit::FRAME_TOP_GEM + UIKit::CLOSE_DROP + CloseButton::SIZE / 2);

// With make_dialog's top margin of 52 this gives 81 - 52 = 29; a margin of 81 or more gives 0.
float UIKit::close_reach(const DialogLayer* dialog) {
  if (!dialog || !dialog->panel()) return 0;
  return std::max(0.0f, CLOSE_BOTTOM - dialog->panel()->get_theme_stylebox("panel")->content_margin(ui::SIDE_TOP));
}

void DialogLayer::place() {
  if (!_panel) return;
  const Rect2 p = _panel->rect();
  // The plate leaves 110 px free at each side within its limits: a panel 450 wide gets 230, one
  // 599 wide is held at 300 and one 350 wide is raised to 170.
  const float pw = std::clamp(p.size.x - 220.0f, UIKit::PLATE_MIN_WIDTH, UIKit::PLATE_MAX_WIDTH);
  const float ph = pw * _plate->aspect();
  // The plate's middle rides 4 px above the frame's top edge; a panel nearly as tall as the
  // screen would push the plate's top off the screen, so it is kept inside the layer.
  const Vec2 plate_pos{p.position.x + (p.size.x - pw) * 0.5f, std::max(p.position.y - ph * 0.5f - 4, 0.0f)};
  _plate->set_rect({plate_pos, {pw, ph}});
  // The title's box is the plate's size but lower, by 8 px for a plate 60 high, which moves the
  // centred text below the plate's middle.
  _title->set_rect({plate_pos + Vec2{0, ph * 0.1f + 2}, {pw, ph}});
  const Vec2 centre{p.position.x + p.size.x - UIKit::CLOSE_INSET, p.position.y + UIKit::FRAME_TOP_GEM + UIKit::CLOSE_DROP};
  const Vec2 cs = _close->size();
  _close->set_rect({centre - cs * 0.5f, cs});
}

// Steps down from the start one size at a time. The minimum is returned unmeasured, so text may
// still overflow there, and a start at or below the minimum comes back unchanged.
int UIKit::fit_size(const ui::FontPtr& font, const std::string& text, float width, int max_lines, int start,
                    int minimum) {
  int size = start;
  render::TextParagraph para;
  para.set_text(text);
  while (size > minimum) {
    render::TextStyle st;
    st.font = font;
    st.size = size;
    para.set_style(st);
    render::LayoutOptions o;
    if (max_lines <= 1) {
      para.set_options(o);
      if (para.size().x <= width) break;
    } else {
      o.width = width;
      o.wrap = render::WrapMode::WordSmart;
      para.set_options(o);
      // The line count is derived from the height: a block 66 high at a line height of 22 counts
      // as 3. Rounding absorbs small differences, and the size stands in for the line height when
      // there is no font.
      const float line_h = font ? font->line_height(size) : float(size);
      const float lines = std::max(1.0f, para.size().y / std::max(1.0f, line_h));
      if (std::lround(lines) <= max_lines) break;
    }
    --size;
  }
  return size;
}

void UIKit::fit_label(ui::Label* label, float width, int max_lines, int minimum) {
  if (!label) return;
  ui::FontPtr font = label->font();
  if (!font) return;
  // Starts from the label's present size, so a label shrunk for a long text stays small for a
  // later short one unless the caller resets it.
  const int current = label->font_size();
  const int fitted = fit_size(font, label->text(), width, max_lines, current, minimum);
  if (fitted != current) label->set_font_size(fitted);
}

}  // namespace torlune::ui_kit
