/*
 * Builds one screen that shows many widgets in varied states, with English or Thai text, for tests
 * to lay out, draw and poke at. Builder creates every control here and counts it, while its
 * section helper wraps each topic in a titled card. The cards are spread over three columns inside
 * a margin. GalleryParts carries back the root, the few controls that tests act on, and the final
 * count, which is read after the last control has been added.
 */
#include "ui/gallery.hpp"

#include <functional>

#include "render/texture.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/center_container.hpp"
#include "ui/check_box.hpp"
#include "ui/color_rect.hpp"
#include "ui/flow_container.hpp"
#include "ui/grid_container.hpp"
#include "ui/h_slider.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui/margin_container.hpp"
#include "ui/option_button.hpp"
#include "ui/panel.hpp"
#include "ui/panel_container.hpp"
#include "ui/progress_bar.hpp"
#include "ui/rich_text_label.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/style_box_texture.hpp"
#include "ui/texture_button.hpp"
#include "ui/texture_rect.hpp"
#include "ui/ui_gl.hpp"

namespace torlune::test {

using namespace torlune::ui;
using engine::Color;
using engine::Vec2;

namespace {

// Carries the language choice and the running count through the build. Controls should be created
// through add(), since one made directly with make_child would be missing from the count.
struct Builder {
  bool thai;
  int count = 0;
  const char* t(const char* en, const char* th) const { return thai ? th : en; }
  template <class T, class... A>
  T* add(engine::Node* parent, A&&... args) {
    ++count;
    // The new node is attached to its parent at once, so siblings stand in the order of the calls.
    return parent->make_child<T>(std::forward<A>(args)...);
  }
  // A titled card holding a column.
  VBoxContainer* section(Control* parent, const char* en, const char* th) {
    // Returns the inner column, not the card, so callers add their content below the title. Each
    // section raises the count by three: card, column and title.
    auto* card = add<PanelContainer>(parent);
    auto* col = add<VBoxContainer>(card);
    col->set_separation(6);
    auto* title = add<Label>(col, t(en, th));
    title->set_font_size(18);
    title->set_font_color(Color::hex(0xE3B55B));
    return col;
  }
};

}  // namespace

GalleryParts build_gallery(engine::Node& parent, bool thai) {
  Builder b{thai};
  GalleryParts parts;
  auto* screen = b.add<Control>(&parent, "Gallery");
  screen->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  parts.screen = screen;
  auto* bg = b.add<ColorRect>(screen, Color::hex(0x10121A));
  bg->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  auto* margin = b.add<MarginContainer>(screen);
  margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  margin->set_margin_all(12);
  auto* columns = b.add<HBoxContainer>(margin);
  columns->set_separation(12);
  // Equal expand flags let the three columns share the width left by the separations, instead of
  // shrinking to their contents.
  auto column = [&] {
    auto* c = b.add<VBoxContainer>(columns);
    c->set_separation(10);
    c->set_h_size_flags(size_flags::EXPAND_FILL);
    return c;
  };
  auto* c1 = column();
  auto* c2 = column();
  auto* c3 = column();
  auto icon = checker_texture(20, 20, Color::hex(0xE3B55B), Color::hex(0x8A4B2A), 5);
  // Twice as wide as high, so that the square frames further down make the stretch modes look
  // different.
  auto picture = checker_texture(64, 32, Color::hex(0x4A7FBF), Color::hex(0x2A3F6F), 8);

  // --- text ---
  auto* text = b.section(c1, "Labels and rich text", "ป้ายข้อความและข้อความจัดรูปแบบ");
  auto* big = b.add<Label>(text, b.t("Victory!", "ชัยชนะ!"));
  big->set_font_size(34);
  big->set_outline(6, Color::hex(0x3A1A08));
  big->set_font_color(Color::hex(0xFFD56A));
  big->set_shadow(Color{0, 0, 0, 0.6f}, {3, 3});
  big->set_horizontal_alignment(HAlign::Center);
  auto* wrap = b.add<Label>(text, b.t("Heroes gather at the gate before the dawn; the long road to the dragon's keep begins today.",
                                      "เหล่าวีรบุรุษรวมตัวกันที่ประตูก่อนรุ่งสาง การเดินทางอันยาวไกลสู่ป้อมมังกรเริ่มต้นวันนี้"));
  wrap->set_autowrap_mode(AutowrapMode::Word);
  wrap->set_horizontal_alignment(HAlign::Center);
  auto* cut = b.add<Label>(text, b.t("A name far too long for its little plate", "ชื่อที่ยาวเกินกว่าจะใส่ในป้ายเล็ก ๆ นี้ได้"));
  cut->set_ellipsis(true);
  // Keeps the label from widening to the whole column, where the text might fit. At the minimum
  // width of 220 it has to be cut, which brings out the ellipsis.
  cut->set_h_size_flags(size_flags::SHRINK_BEGIN);
  cut->set_custom_minimum_size({220, 0});
  cut->set_font_color(Color::hex(0x9FD3FF));
  auto* rich = b.add<RichTextLabel>(text, std::string(b.t("[b]Bold[/b], [i]italic[/i], [color=#ff8a70]coral[/color] and a [url=help]link[/url].",
                                                          "[b]ตัวหนา[/b] [i]ตัวเอียง[/i] [color=#ff8a70]สีส้ม[/color] และ[url=help]ลิงก์[/url]")));
  rich->set_fit_content(true);
  auto* bar_label = b.add<Label>(text, b.t("Progress and slider", "แถบความคืบหน้าและแถบเลื่อน"));
  bar_label->set_font_size(14);
  auto* progress = b.add<ProgressBar>(text);
  progress->set_custom_minimum_size({0, 14});
  progress->set_value(64);
  auto* slider = b.add<HSlider>(text);
  slider->set_value(35);
  slider->set_custom_minimum_size({0, 24});

  // --- containers ---
  auto* boxes = b.section(c1, "Grid, flow and boxes", "ตาราง การไหล และกล่อง");
  auto* grid = b.add<GridContainer>(boxes);
  grid->set_columns(6);
  grid->set_h_separation(4);
  grid->set_v_separation(4);
  for (int i = 0; i < 12; ++i) {
    // Dividing by 11, not 12, makes the twelve swatches reach both end colours: the first has
    // weight 0 and the last weight 1. With six columns they fill two rows.
    auto* sw = b.add<ColorRect>(grid, Color::hex(0x30405A).lerp(Color::hex(0xE3B55B), float(i) / 11.0f));
    sw->set_custom_minimum_size({28, 18});
  }
  auto* flow = b.add<FlowContainer>(boxes);
  const char* chips_en[] = {"Fire", "Water", "Earth", "Wind", "Light", "Dark", "Thunder"};
  const char* chips_th[] = {"ไฟ", "น้ำ", "ดิน", "ลม", "แสง", "มืด", "สายฟ้า"};
  // The bound must match the length of both name arrays, since they are indexed without a check.
  for (int i = 0; i < 7; ++i) {
    auto* chip = b.add<PanelContainer>(flow);
    auto chip_box = StyleBoxFlat::make(Color::hex(0x2E3450));
    chip_box->set_corner_radius_all(10);
    chip_box->set_content_margin_all(4);
    // The side margins come after set_content_margin_all, which would otherwise set them back to
    // 4. The chip ends with 10 left and right and 4 above and below.
    chip_box->set_content_margin(SIDE_LEFT, 10);
    chip_box->set_content_margin(SIDE_RIGHT, 10);
    chip->add_theme_stylebox_override("panel", chip_box);
    auto* l = b.add<Label>(chip, thai ? chips_th[i] : chips_en[i]);
    l->set_font_size(14);
  }

  // --- buttons ---
  auto* buttons = b.section(c2, "Buttons", "ปุ่ม");
  auto* row1 = b.add<HBoxContainer>(buttons);
  auto* normal = b.add<Button>(row1, b.t("Start", "เริ่ม"));
  normal->set_h_size_flags(size_flags::EXPAND_FILL);
  auto* hover = b.add<Button>(row1, b.t("Hover", "ชี้อยู่"));
  hover->set_h_size_flags(size_flags::EXPAND_FILL);
  // Nothing here puts the button into its hover state. The test gets the pointer and has to move
  // the mouse over it, which also serves the tooltip.
  parts.hover_target = hover;
  hover->set_tooltip_text(b.t("Shows after a short wait\nand may run over two lines", "แสดงหลังรอสักครู่\nและยาวได้สองบรรทัด"));
  auto* down = b.add<Button>(row1, b.t("Down", "กดค้าง"));
  // Toggle mode lets the button stay pressed in a still picture, with no mouse holding it down.
  down->set_toggle_mode(true);
  down->set_pressed(true);
  down->set_h_size_flags(size_flags::EXPAND_FILL);
  auto* row2 = b.add<HBoxContainer>(buttons);
  auto* off = b.add<Button>(row2, b.t("Locked", "ล็อกอยู่"));
  off->set_disabled(true);
  off->set_h_size_flags(size_flags::EXPAND_FILL);
  auto* flat = b.add<Button>(row2, b.t("Flat", "แบบเรียบ"));
  flat->set_flat(true);
  flat->set_h_size_flags(size_flags::EXPAND_FILL);
  auto* with_icon = b.add<Button>(row2, b.t("Gold", "ทอง"));
  with_icon->set_icon(icon);
  with_icon->set_h_size_flags(size_flags::EXPAND_FILL);
  auto* tabs = b.add<HBoxContainer>(buttons);
  tabs->set_separation(0);
  // One group is shared by the three tabs, which makes them exclusive.
  auto group = ButtonGroup::make();
  const char* tab_en[] = {"Heroes", "Items", "Shop"};
  const char* tab_th[] = {"ฮีโร่", "ไอเทม", "ร้านค้า"};
  for (int i = 0; i < 3; ++i) {
    auto* tab = b.add<Button>(tabs, thai ? tab_th[i] : tab_en[i]);
    tab->set_button_group(group);
    tab->set_h_size_flags(size_flags::EXPAND_FILL);
    // Pressed after joining the group, so the choice is made as a group member; index 1 is the
    // middle tab.
    if (i == 1) tab->set_pressed(true);
  }
  auto* checks = b.add<GridContainer>(buttons);
  checks->set_columns(2);
  auto* cb_on = b.add<CheckBox>(checks, b.t("Sound on", "เปิดเสียง"));
  cb_on->set_pressed(true);
  b.add<CheckBox>(checks, b.t("Vibration", "การสั่น"));
  auto* sw_on = b.add<CheckButton>(checks, b.t("Music", "เพลง"));
  sw_on->set_pressed(true);
  b.add<CheckButton>(checks, b.t("Auto battle", "ต่อสู้อัตโนมัติ"));
  auto* opt = b.add<OptionButton>(buttons);
  opt->add_item(b.t("Normal speed", "ความเร็วปกติ"));
  opt->add_item(b.t("Double speed", "ความเร็วสองเท่า"));
  opt->add_item(b.t("Triple speed (locked)", "ความเร็วสามเท่า (ล็อก)"));
  // Indexes start at zero, so 2 is the third entry, the one whose text says it is locked.
  opt->set_item_disabled(2, true);
  parts.option = opt;
  // The option list's menu, shown open in place for the picture.
  auto* menu = b.add<PopupMenu>(buttons, "MenuPreview");
  menu->add_item(b.t("Profile", "โปรไฟล์"));
  menu->add_item(b.t("Send gift", "ส่งของขวัญ"));
  menu->add_separator();
  menu->add_item(b.t("Block (disabled)", "บล็อก (ปิดใช้งาน)"));
  // The separator takes up an index too: the entries before it are 0 and 1, it is 2, and the
  // blocked entry is 3. Removing the separator would mean changing this to 2.
  menu->set_item_disabled(3, true);
  menu->set_h_size_flags(size_flags::SHRINK_BEGIN);
  menu->show();
  auto* tex_row = b.add<HBoxContainer>(buttons);
  auto* tb = b.add<TextureButton>(tex_row);
  tb->set_texture_normal(checker_texture(40, 40, Color::hex(0x5FB36A), Color::hex(0x2F6A3A), 10));
  auto* tb2 = b.add<TextureButton>(tex_row);
  tb2->set_texture_normal(checker_texture(40, 40, Color::hex(0x5FB36A), Color::hex(0x2F6A3A), 10));
  tb2->set_disabled(true);
  // Only a normal texture is set, so the lower alpha is what marks this copy as disabled beside
  // its twin.
  tb2->set_modulate({1, 1, 1, 0.4f});

  // --- fields ---
  auto* fields = b.section(c3, "Text fields", "ช่องข้อความ");
  auto* name = b.add<LineEdit>(fields);
  name->set_text(b.t("Aria the Brave", "อาเรียผู้กล้าหาญ"));
  // Handed back so that a test can focus the field or type into it; it already holds text in the
  // chosen language.
  parts.field = name;
  auto* empty = b.add<LineEdit>(fields);
  // No text is set on this field, because a placeholder shows only while the field is empty.
  empty->set_placeholder(b.t("Search friends...", "ค้นหาเพื่อน..."));
  auto* secret = b.add<LineEdit>(fields);
  secret->set_secret(true);
  // The same in both languages, since the field masks its characters anyway.
  secret->set_text("hunter2");
  auto* ro = b.add<LineEdit>(fields);
  ro->set_text(b.t("Read-only: ID 4711", "อ่านอย่างเดียว: ID 4711"));
  ro->set_editable(false);

  // --- scrolling and pictures ---
  auto* scrolls = b.section(c3, "Scroll area and pictures", "พื้นที่เลื่อนและรูปภาพ");
  auto* scroll = b.add<ScrollContainer>(scrolls);
  scroll->set_custom_minimum_size({0, 96});
  auto* list = b.add<VBoxContainer>(scroll);
  list->set_h_size_flags(size_flags::EXPAND_FILL);
  // Nine rows are meant to be taller than the 96 units of the scroll area, which gives the offset
  // set below room to take effect.
  for (int i = 1; i <= 9; ++i) {
    auto* row = b.add<Button>(list, std::string(b.t("Stage ", "ด่าน ")) + std::to_string(i));
    row->set_text_alignment(HAlign::Left);
  }
  // Set once the rows exist, as an empty list would have nothing to scroll. It shows the list
  // partway down instead of at its top.
  scroll->set_v_scroll(60);
  auto* pics = b.add<HBoxContainer>(scrolls);
  const StretchMode modes[] = {StretchMode::KeepAspectCentered, StretchMode::KeepAspectCovered, StretchMode::Tile,
                               StretchMode::Scale};
  // One frame for each entry of modes, so a new mode needs a larger bound as well. Only the last
  // frame, with Scale, is flipped.
  for (int i = 0; i < 4; ++i) {
    auto* frame = b.add<Panel>(pics);
    frame->set_custom_minimum_size({56, 56});
    auto* tr = b.add<TextureRect>(frame, picture);
    tr->set_expand(true);
    tr->set_stretch_mode(modes[i]);
    tr->set_flip_h(i == 3);
    // Insets the picture by 4 on each side, leaving 48 by 48 in a 56 by 56 frame. The 64 by 32
    // picture then becomes 48 by 24 when centred with its aspect kept, but needs 96 by 48,
    // cropped, to cover the square.
    tr->set_anchors_and_offsets_preset(LayoutPreset::FullRect, 4);
  }
  auto* nine = b.add<PanelContainer>(scrolls);
  // Margins of 6 on a 24 pixel texture leave a 12 pixel middle between the fixed corners.
  auto nine_box = StyleBoxTexture::make(checker_texture(24, 24, Color::hex(0x4A5478), Color::hex(0x2A3048), 4), 6);
  // Only the horizontal axis is switched to tiling; the vertical one keeps its default.
  nine_box->h_stretch = AxisStretch::Tile;
  nine_box->set_content_margin_all(10);
  nine->add_theme_stylebox_override("panel", nine_box);
  auto* nine_label = b.add<Label>(nine, b.t("Nine-slice box, tiled edges", "กล่องเก้าช่อง ขอบแบบปูกระเบื้อง"));
  nine_label->set_horizontal_alignment(HAlign::Center);
  // Must stay after the last add() call. Controls that a widget creates inside itself are not
  // included, because they do not pass through Builder.
  parts.controls = b.count;
  return parts;
}

}  // namespace torlune::test
