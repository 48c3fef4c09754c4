// The standard dialog through the GL back end, in English and in Thai: the drawn frame, title
// plate and close button (no art shipped), plate buttons, a field, a slider, a toggle and an
// option list on the shared theme. The goldens were rendered once and checked by eye; each run
// also writes its picture to $TORLUNE_TEST_ARTIFACTS.
#include <gtest/gtest.h>

#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "render/golden.hpp"
#include "ui/ui_gl.hpp"
#include "services/lang.hpp"
#include "ui/check_box.hpp"
#include "ui/h_slider.hpp"
#include "ui/line_edit.hpp"
#include "ui/option_button.hpp"
#include "ui_kit/ui_kit.hpp"

namespace {

using namespace torlune;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

constexpr int W = 640, H = 440;

ui::Label* add_label(ui::Control* parent, const std::string& text) {
  auto* l = parent->make_child<ui::Label>(text);
  l->set_custom_minimum_size({130, 0});
  l->set_vertical_alignment(ui::VAlign::Center);
  return l;
}

// Builds the settings-like window in the current language.
void build_dialog(test::HeadlessTree& h, const std::string& lang) {
  render::set_canvas_size(h.tree, {float(W), float(H)});
  auto* screen = h.add<ui::Control>("Screen");
  screen->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);

  ui_kit::DialogLayer* d = UIKit::make_dialog(screen, Lang::t("Settings", "ตั้งค่า"), 0.7f);
  ui::PanelContainer* panel = d->panel();
  panel->set_anchors_preset(ui::LayoutPreset::Center);
  panel->set_offset(ui::SIDE_LEFT, -280);
  panel->set_offset(ui::SIDE_RIGHT, 280);
  panel->set_offset(ui::SIDE_TOP, -170);
  panel->set_offset(ui::SIDE_BOTTOM, 190);
  ui::VBoxContainer* content = d->content();
  // As the screens do: a spacer so the first line clears the title plate and the close button.
  content->make_child<ui::Control>("Spacer")->set_custom_minimum_size({0, 28});

  auto row = [&](const std::string& caption) {
    auto* r = content->make_child<ui::HBoxContainer>();
    r->set_separation(10);
    add_label(r, caption);
    return r;
  };
  auto* name_row = row(Lang::t("Name", "ชื่อ"));
  auto* field = name_row->make_child<ui::LineEdit>();
  field->set_text(Lang::t("Hero of Torlune", "ผู้กล้าแห่งทอร์ลูน"));
  field->set_h_size_flags(ui::size_flags::EXPAND_FILL);

  auto* volume_row = row(Lang::t("Music volume", "ระดับเสียงดนตรี"));
  auto* slider = volume_row->make_child<ui::HSlider>();
  slider->set_value(60);
  slider->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  slider->set_v_size_flags(ui::size_flags::SHRINK_CENTER);

  auto* toggle_row = row(Lang::t("Show FPS", "แสดง FPS"));
  auto* toggle = toggle_row->make_child<ui::CheckButton>(Lang::t("On", "เปิด"));
  toggle->set_pressed(true, false);

  auto* lang_row = row(Lang::t("Language", "ภาษา"));
  auto* option = lang_row->make_child<ui::OptionButton>();
  option->add_item("English");
  option->add_item("ไทย");
  option->select(lang == "en" ? 0 : 1);
  option->set_custom_minimum_size({200, 0});

  auto* buttons = content->make_child<ui::HBoxContainer>();
  buttons->set_alignment(ui::BoxAlignment::Center);
  buttons->set_separation(16);
  auto* cancel = buttons->make_child<ui::Button>(Lang::t("Cancel", "ยกเลิก"));
  UIKit::style_secondary(cancel);
  cancel->set_custom_minimum_size({150, 0});
  auto* save = buttons->make_child<ui::Button>(Lang::t("Save", "บันทึก"));
  UIKit::style_primary(save);
  save->set_custom_minimum_size({170, 0});

  d->show();
  h.frames(3);
}

struct DialogGl : test::UiGlTest {
  void TearDown() override {
    Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }
};

TEST_F(DialogGl, DialogWithControlsInBothLanguages) {
  if (!open_window(W, H)) return;
  for (const std::string lang : {"en", "th"}) {
    SCOPED_TRACE(lang);
    Lang::set_source([lang] { return lang; });
    test::HeadlessTree h;
    build_dialog(h, lang);
    const render::Image img = render(h.tree, render::Color::rgba8(58, 74, 96));
    save_artifact(img, "ui_kit_dialog_" + lang + ".png");
    EXPECT_EQ(test::match_golden(img, "ui_kit_dialog_" + lang, 8), "");
  }
}

}  // namespace
