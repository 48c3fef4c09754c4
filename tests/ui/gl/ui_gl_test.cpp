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

// Flat boxes fill their outline with a strip of triangles: on screen the same pixels as a fan
// from the centre, for wide, tall and square boxes, round or square corners, whole or fractional
// places, see-through or not, under a shadow of the same fill.
TEST_F(UiGl, AFlatBoxFillsThePixelsAFanFromItsCentreFills) {
  if (!open_window(400, 300)) GTEST_SKIP() << "no GL context";
  struct Case {
    engine::Rect2 rect;
    float radius[4];
  };
  static const Case cases[] = {
      {{10, 10, 138, 10}, {3, 3, 3, 3}},       {{10.4f, 30.3f, 150, 62}, {6, 6, 6, 6}},
      {{170, 10, 9, 80}, {4, 4, 4, 4}},        {{190.7f, 12.2f, 40, 40}, {20, 20, 20, 20}},
      {{240, 10, 60, 30}, {0, 8, 2, 12}},      {{310, 10, 2.5f, 40}, {3, 3, 3, 3}},
      {{10, 110, 300, 24.6f}, {0, 0, 0, 0}},   {{20.25f, 150.75f, 77.3f, 91.1f}, {9, 1, 14, 5}},
  };
  struct Boxes : Control {
    bool fan = false;
    void _draw(render::Canvas& canvas) override {
      for (const Case& c : cases) {
        for (const Color color : {Color(0.9f, 0.7f, 0.2f, 1), Color(0.2f, 0.5f, 0.9f, 0.55f)}) {
          const engine::Rect2 at{c.rect.position + Vec2{0, color.a < 1 ? 140.0f : 0.0f}, c.rect.size};
          if (!fan) {
            auto box = StyleBoxFlat::make(color);
            std::copy(std::begin(c.radius), std::end(c.radius), box->corner_radius);
            box->anti_aliased = false;
            box->draw(canvas, at);
            continue;
          }
          const std::vector<Vec2> pts = StyleBoxFlat::rounded_outline(at, c.radius, 8);
          std::vector<render::Vertex> v;
          std::vector<std::uint32_t> idx;
          Vec2 centre;
          for (Vec2 p : pts) centre += p;
          v.push_back({centre / float(pts.size()), {}, color});
          for (Vec2 p : pts) v.push_back({p, {}, color});
          for (std::uint32_t i = 0; i < pts.size(); ++i)
            idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % std::uint32_t(pts.size())});
          canvas.draw_triangles(std::move(v), std::move(idx));
        }
      }
    }
  };
  test::HeadlessTree h;
  auto* boxes = h.root().make_child<Boxes>();
  boxes->set_rect({0, 0, 400, 300});
  const render::Image strip = render(h.tree);
  boxes->fan = true;
  boxes->queue_redraw();
  const render::Image fan = render(h.tree);
  EXPECT_TRUE(strip == fan) << "the strip lights other pixels than the fan";
  EXPECT_NE(strip.pixel(80, 15), fan.pixel(399, 299)) << "the boxes are drawn";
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
