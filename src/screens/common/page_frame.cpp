/*
 * Places the shared parts of a full page, swaps its content layer and runs its toast. The frame,
 * plate and title are children of the page and ignore the pointer, so they do not take clicks
 * meant for the controls.
 */
#include "screens/common/page_frame.hpp"

#include "engine/scene_tree.hpp"
#include "services/ui_fonts.hpp"
#include "ui/panel.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;
using ui_kit::UIKit;

ui::Label* add_page_frame(ui::Control* page, engine::Rect2 window, float plate_width, Color trim,
                          std::string title) {
  auto* frame = page->make_child<ui::Panel>("Window");
  frame->add_theme_stylebox_override("panel", UIKit::window_frame_box());
  frame->set_mouse_filter(ui::MouseFilter::Ignore);
  // The frame reaches 10 past the window at the left and right and 6 past it at the top and
  // bottom.
  frame->set_position(window.position - Vec2{10, 6});
  frame->set_size(window.size + Vec2{20, 12});

  auto stand_in = ui_kit::flat_box(Color::hex(0x1A2C5C), 14, 2, trim, 5, Color{0, 0, 0, 0.45f});
  auto* plate = page->make_child<ui_kit::ArtRect>(UIKit::TITLE_PLATE, stand_in,
                                                  Vec2{plate_width, plate_width * 0.2f}, "TitlePlate");
  // The height follows the plate's own aspect. A 300 wide plate over a window at x 100 and 600
  // wide starts at 250.
  const float plate_height = plate_width * plate->aspect();
  const float left = window.position.x + window.size.x / 2 - plate_width / 2;
  plate->set_position({left, 0});
  plate->set_size({plate_width, plate_height});
  plate->set_mouse_filter(ui::MouseFilter::Ignore);

  auto* label = page->make_child<ui::Label>(std::move(title), "Title");
  label->set_font(services::UIFonts::heading());
  label->set_font_size(19);
  label->set_font_color(Color::hex(0xF6DDA0));
  label->set_outline(4, UIKit::INK);
  label->set_horizontal_alignment(ui::HAlign::Center);
  label->set_vertical_alignment(ui::VAlign::Center);
  label->set_mouse_filter(ui::MouseFilter::Ignore);
  label->set_position({left, plate_height * 0.1f + 2});
  label->set_size({plate_width, plate_height});
  return label;
}

ui::Control* fresh_content(ui::Control* page, ui::Control* old) {
  // The old layer stays in the child list until it is freed, so the new one goes directly after it
  // and moves into its index later. Renaming the old one first leaves the name "Content" to the
  // new layer.
  const int at = old->get_index();
  old->hide();
  old->set_name("OldContent");
  old->queue_free();
  auto* content = page->make_child<ui::Control>("Content");
  page->move_child(content, at + 1);
  content->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  content->set_mouse_filter(ui::MouseFilter::Ignore);
  return content;
}

void show_toast(ui::Control* page, ui::Label* toast, const std::string& text, engine::TweenRef& tween, double hold,
                double fade) {
  toast->set_text(text);
  // A fade still running from the last toast would go on lowering the opacity, so it is stopped
  // before the opacity is restored.
  tween.kill();
  toast->set_modulate({1, 1, 1, 1});
  auto& tw = page->tree().create_tween(page);
  tw.tween_interval(hold);
  tw.tween_method<float>([toast](float a) { toast->set_modulate({1, 1, 1, a}); }, 1.0f, 0.0f, fade);
  tween = tw;
}

}  // namespace torlune::screens
