// The interface through the GL back end: a golden picture of a themed panel with buttons and a
// field, and the review gallery of every control in English and Thai (kept as test artefacts).
#include <gtest/gtest.h>

#include "headless_tree.hpp"
#include "render/golden.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/gallery.hpp"
#include "ui/gui.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui/option_button.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/theme.hpp"
#include "ui/ui_gl.hpp"

namespace torlune::ui {
namespace {

using engine::Color;
using engine::Vec2;

class UiGl : public test::UiGlTest {};

TEST_F(UiGl, ThemedPanelWithButtonsAndAFieldMatchesTheGolden) {
  if (!open_window(360, 220)) GTEST_SKIP() << "no GL context";
  test::HeadlessTree h;
  auto theme = Theme::make_default();
  auto panel_box = StyleBoxFlat::make(Color::hex(0x22304A));
  panel_box->set_corner_radius_all(14);
  panel_box->set_border_width_all(3);
  panel_box->border_color = Color::hex(0xC9A45C);
  panel_box->shadow_size = 8;
  panel_box->shadow_offset = {0, 4};
  panel_box->set_content_margin_all(18);
  theme->set_stylebox("panel", "PanelContainer", panel_box);
  auto ok = StyleBoxFlat::make(Color::hex(0x3F7D4E));
  ok->set_corner_radius_all(8);
  ok->set_content_margin_all(8);
  theme->set_stylebox("normal", "OkButton", ok);

  auto* screen = h.root().make_child<Control>("Screen");
  screen->set_theme(theme);
  screen->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  auto* panel = screen->make_child<PanelContainer>("Dialog");
  panel->set_rect({20, 16, 320, 180});
  auto* col = panel->make_child<VBoxContainer>();
  col->set_separation(10);
  auto* title = col->make_child<Label>("Rename your hero");
  title->set_font_size(20);
  title->set_horizontal_alignment(HAlign::Center);
  auto* field = col->make_child<LineEdit>();
  field->set_text("Aria");
  auto* row = col->make_child<HBoxContainer>();
  row->set_separation(12);
  auto* cancel = row->make_child<Button>("Cancel");
  cancel->set_h_size_flags(size_flags::EXPAND_FILL);
  auto* confirm = row->make_child<Button>("OK");
  confirm->set_h_size_flags(size_flags::EXPAND_FILL);
  confirm->set_theme_type_variation("OkButton");
  h.frame();
  field->grab_focus();
  h.frame();

  auto image = render(h.tree);
  save_artifact(image, "ui_themed_panel.png");
  EXPECT_EQ(test::match_golden(image, "ui_themed_panel", 10), "");
}

TEST_F(UiGl, GalleryOfEveryControlInEnglishAndThai) {
  if (!open_window(1280, 800)) GTEST_SKIP() << "no GL context";
  for (bool thai : {false, true}) {
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {1280, 800});
    auto parts = test::build_gallery(h.root(), thai);
    h.frame();
    h.frame();
    // Show a few live states: a hovered button with its tooltip, a focused field with a selection.
    h.move_to(parts.hover_target->global_rect().center());
    static_cast<LineEdit*>(parts.field)->grab_focus();
    static_cast<LineEdit*>(parts.field)->select(0, 4);
    h.advance(Gui::TOOLTIP_DELAY + 0.1);
    ASSERT_NE(Gui::of(h.tree).tooltip(), nullptr);
    h.frame();
    EXPECT_GT(parts.controls, 60);
    auto image = render(h.tree);
    // Something was drawn everywhere the gallery has columns (not a blank or half-empty frame).
    int lit_columns = 0;
    for (int x = 40; x < 1280; x += 80) {
      bool lit = false;
      for (int y = 40; y < 760 && !lit; y += 4) lit = image.pixel(x, y).r > 60;
      lit_columns += lit;
    }
    EXPECT_GE(lit_columns, 14) << (thai ? "th" : "en");
    save_artifact(image, thai ? "ui_gallery_th.png" : "ui_gallery_en.png");
  }
}

}  // namespace
}  // namespace torlune::ui
