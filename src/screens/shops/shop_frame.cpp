/*
 * Provides the common shell of a shop page: backdrop, title plate, close button, a content area,
 * and the toast, dialog and text helpers that pages draw with. The shell is built once when the
 * control becomes ready, and only then is the page's own _build run, since it draws into the
 * content area. Redrawing replaces that area and leaves the shell alone. Dialogs and the toast are
 * created on the frame itself, so they outlive such a redraw. Escape goes first to an open window
 * and otherwise leads back to the lobby, as the close button does.
 */
#include "screens/shops/shop_frame.hpp"

#include <cstdlib>

#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "screens/common/page_frame.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/shops/mall_texts.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/gradient_rect.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/screen_fit.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::shops {
namespace {

using services::Lang;
using ui_kit::UIKit;

// Position and size: the frame covers x 24 to 1128 and y 14 to 634. The toast and close button
// have fixed positions chosen to lie inside it, so they must move along with it.
constexpr engine::Rect2 WINDOW{{24, 14}, {1104, 620}};
constexpr engine::Color TOAST_COLOR{1.0f, 0.88f, 0.55f};
constexpr double TOAST_HOLD = 1.8;
constexpr double TOAST_FADE = 0.5;

}  // namespace

// Only stores the name and both titles. The language is chosen in _build_frame, when the title is
// drawn.
ShopFrame::ShopFrame(std::string name, std::string title_en, std::string title_th)
    : Control(std::move(name)), _title_en(std::move(title_en)), _title_th(std::move(title_th)) {}

// Puts a comma wherever a multiple of three digits is left: for 1234567 that is before the 2 and
// the 5, giving 1,234,567. The sign is added last, so -1234 gives -1,234 and never a comma right
// after the minus.
std::string ShopFrame::_thousands(std::int64_t value) {
  // The magnitude as unsigned, so the smallest 64-bit number keeps its digits.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

void ShopFrame::_ready() {
  // A second call must not add another frame and content on top of the first.
  if (_built) return;
  _built = true;
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_theme(UIKit::theme());
  // Has to come before _build, because _content is null until the frame exists.
  _build_frame();
  _build();
}

// The setting is reached through a static call and not through this control, so it would outlast
// the page if it were not switched off here.
void ShopFrame::_exit_tree() { ui_kit::ScreenFit::fixed(false); }

void ShopFrame::_build_frame() {
  auto* bg = make_child<ui::GradientRect>(
      ui::GradientRect::Kind::Vertical,
      std::vector<render::GradientStop>{{0.0f, Color::hex(0x0B1836)}, {0.55f, Color::hex(0x14285A)}, {1.0f, Color::hex(0x070D1F)}},
      "Background");
  bg->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* glow = make_child<ui::GradientRect>(
      ui::GradientRect::Kind::Radial,
      std::vector<render::GradientStop>{{0.0f, Color{0.95f, 0.75f, 0.4f, 0.16f}}, {1.0f, Color{0.95f, 0.75f, 0.4f, 0.0f}}},
      "Glow");
  glow->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* dim = make_child<ui::ColorRect>(Color{0.02f, 0.04f, 0.12f, 0.45f}, "Dim");
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  dim->set_mouse_filter(ui::MouseFilter::Ignore);

  const float plate_w = 260;
  _title = add_page_frame(this, WINDOW, plate_w, UIKit::GOLD, Lang::t(_title_en, _title_th));
  // Keeps 24 of the plate's 260 free, so a long title in either language is fitted into 236.
  UIKit::fit_label(_title, plate_w - 24);

  auto* close = make_child<ui_kit::CloseButton>("Close");
  place(close, {1062, 38}, {ui_kit::CloseButton::SIZE, ui_kit::CloseButton::SIZE});
  close->set_tooltip_text(Lang::t("Back", "กลับ"));
  close->pressed.connect(this, [this] { _back(); });

  _content = make_child<ui::Control>("Content");
  _content->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // The content area covers the whole page, so it must not take presses itself; only the controls
  // placed in it do.
  _content->set_mouse_filter(ui::MouseFilter::Ignore);
  ui_kit::ScreenFit::center(this, {bg, glow, dim});
}

// Pointers to anything inside the old content are not valid for the new one, so a page has to draw
// its controls again afterwards. Before the frame is built this does nothing.
void ShopFrame::_clear_content() {
  if (_content) _content = fresh_content(this, _content);
}

void ShopFrame::_back() { tree().change_screen(LOBBY); }

void ShopFrame::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Only a fresh press of Escape counts. Without the echo test, holding the key down could close a
  // window and then leave the page as well.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  event.accept();
  // When _cancel_window reports true, the press has been used up and the page stays open.
  if (_cancel_window()) return;
  _back();
}

void ShopFrame::_show_toast(const std::string& text) {
  // The label is made on the first toast and reused after that. Label and tween are both members,
  // so a new message takes over the same line instead of adding a second one.
  if (!_toast) {
    _toast = make_child<ui::Label>("", "Toast");
    _toast->set_font_size(20);
    _toast->set_font_color(TOAST_COLOR);
    _toast->set_outline(5, UIKit::INK);
    _toast->set_mouse_filter(ui::MouseFilter::Ignore);
    _toast->set_z_index(140);
    place(_toast, {24, 586}, {1104, 32});
    _toast->set_horizontal_alignment(ui::HAlign::Center);
    _toast->set_vertical_alignment(ui::VAlign::Center);
    _toast->set_clip_text(true);
  }
  show_toast(this, _toast, text, _toast_tween, TOAST_HOLD, TOAST_FADE);
}

// Gives null when no dialog was opened, when it is already gone or when it is hidden, so callers
// have to test the result.
ui_kit::DialogLayer* ShopFrame::confirm_dialog() const {
  auto* d = _confirm_layer.get();
  return d && d->is_visible() ? d : nullptr;
}

// Makes a centred dialog with an empty column. It is not shown yet: the caller fills content() and
// then calls show().
ui_kit::DialogLayer* ShopFrame::_dialog(const std::string& title, float shade_alpha, Vec2 size, int layer) {
  auto* d = UIKit::make_dialog(this, title, shade_alpha);
  d->set_z_index(layer);
  d->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  ui::PanelContainer* panel = d->panel();
  // All four anchors sit at the middle and the offsets reach half the size each way. A size of 500
  // by 270 gives -250 to 250 and -135 to 135, so the panel stays centred at any screen size.
  for (const ui::Side s : {ui::SIDE_LEFT, ui::SIDE_RIGHT, ui::SIDE_TOP, ui::SIDE_BOTTOM}) panel->set_anchor(s, 0.5f);
  panel->set_offset(ui::SIDE_LEFT, -size.x / 2);
  panel->set_offset(ui::SIDE_RIGHT, size.x / 2);
  panel->set_offset(ui::SIDE_TOP, -size.y / 2);
  panel->set_offset(ui::SIDE_BOTTOM, size.y / 2);
  return d;
}

// Asks a yes/no question and runs on_yes only after Confirm. A new question replaces one that is
// still open, whose action is then dropped.
ui_kit::DialogLayer* ShopFrame::_confirm(const std::string& message, std::function<void()> on_yes) {
  if (auto* old = _confirm_layer.get()) old->queue_free();
  auto* d = _dialog(Lang::t("CONFIRM", "ยืนยัน"), 0.7f, {500, 270}, CONFIRM_LAYER);
  d->set_name("ConfirmDialog");
  ui::VBoxContainer* column = d->content();
  column->set_separation(12);
  auto* gap = column->make_child<ui::Control>("Gap");
  gap->set_custom_minimum_size({0, 8});
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* text = column->make_child<ui::Label>(message, "Message");
  text->set_font_size(19);
  text->set_font_color({1.0f, 0.95f, 0.78f});
  text->set_outline(4, UIKit::INK);
  text->set_horizontal_alignment(ui::HAlign::Center);
  text->set_vertical_alignment(ui::VAlign::Center);
  text->set_autowrap_mode(render::WrapMode::WordSmart);
  text->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  text->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* row = column->make_child<ui::HBoxContainer>("Buttons");
  row->set_separation(14);
  row->set_alignment(ui::BoxAlignment::Center);
  auto* cancel = row->add_child(_plate(Lang::t("Cancel", "ยกเลิก"), {150, 54}, 17, false));
  cancel->set_name("Cancel");
  auto* yes = row->add_child(_plate(Lang::t("Confirm", "ยืนยัน"), {180, 54}, 18, true));
  yes->set_name("Confirm");
  engine::Ref<ui_kit::DialogLayer> ref(d);
  cancel->pressed.connect(this, [ref] {
    if (auto* w = ref.get()) w->queue_free();
  });
  yes->pressed.connect(this, [ref, on_yes = std::move(on_yes)] {
    auto* w = ref.get();
    // The first press queues the window for deletion, so a quick second press stops here and
    // on_yes, which may spend currency, runs once at most.
    if (!w || w->is_queued_for_deletion()) return;
    // Closed before on_yes runs, so the action can open another dialog without this one still
    // counting as open.
    w->queue_free();
    if (on_yes) on_yes();
  });
  d->show();
  _confirm_layer = d;
  return d;
}

// Places a label at a fixed spot in its parent. It ignores the mouse, so it cannot take presses
// from controls it overlaps, and it does not wrap unless the caller turns that on.
ui::Label* ShopFrame::_text(ui::Control* parent, const std::string& text, Vec2 at, Vec2 size, int font_size, Color color,
                            int outline) {
  auto* l = parent->make_child<ui::Label>(text);
  l->set_font_size(font_size);
  l->set_font_color(color);
  l->set_outline(outline, UIKit::INK);
  l->set_mouse_filter(ui::MouseFilter::Ignore);
  place(l, at, size);
  return l;
}

ui::Label* ShopFrame::_note(const std::string& text) {
  auto* l = _text(_content, text, {60, 170}, {1000, 60}, 20, NOTE_COLOR);
  l->set_name("Note");
  l->set_autowrap_mode(render::WrapMode::WordSmart);
  return l;
}

ui::Control* ShopFrame::_card_box(ui::Control* parent, Vec2 at, Vec2 size) {
  auto* p = parent->make_child<ui::Panel>("Box");
  p->add_theme_stylebox_override("panel", kit::box(CARD_FILL, CARD_BORDER, 10, 2));
  p->set_mouse_filter(ui::MouseFilter::Ignore);
  place(p, at, size);
  return p;
}

// Returns null and adds nothing when the path is empty or no texture is found, so callers must
// test the result before using it.
ui::Control* ShopFrame::_picture(ui::Control* parent, const std::string& path, Vec2 at, Vec2 size) {
  auto texture = path.empty() ? nullptr : heroes::picture(path);
  if (!texture) return nullptr;
  auto* r = parent->make_child<ui::TextureRect>(texture);
  r->set_expand(true);
  r->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
  r->set_mouse_filter(ui::MouseFilter::Ignore);
  place(r, at, size);
  return r;
}

// The button belongs to the caller until it is handed to add_child, which takes it over and
// returns a plain pointer for the further settings.
std::unique_ptr<ui::Button> ShopFrame::_plate(const std::string& text, Vec2 size, int font_size, bool primary) {
  return kit::plate_button(text, size, font_size, primary);
}

std::unique_ptr<ui::Button> ShopFrame::_tab_plate(const std::string& text, bool active, Vec2 size) {
  auto b = kit::tab_button(text, active, size.x);
  // tab_button is given the width only. The minimum size holds inside a container and set_size
  // applies when the tab is placed by hand, so both are set.
  b->set_custom_minimum_size(size);
  b->set_size(size);
  return b;
}

}  // namespace torlune::screens::shops
