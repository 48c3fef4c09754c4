/*
 * Builds the lesson list as a dialog over the screen it is given, reading the tutorial's progress
 * and the sign-in state once at opening, so the window does not follow changes made while it
 * stands. Progress decides the greeting, the gift count and the look of each row; being signed out
 * only swaps the wording about gifts. A row's button closes the dialog and then asks the tutorial
 * manager to start that lesson. The dialog layer owns everything inside it, including the small
 * node that listens for Escape.
 */
#include "screens/tutorial/orlu_guide.hpp"

#include <cmath>

#include "backend/backend.hpp"
#include "engine/input_event.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/common/panel_center.hpp"
#include "screens/tutorial/tutorial_drawing.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::tutorial {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

constexpr Color PALE_BLUE{0.66f, 0.76f, 0.95f, 1};

// Closes the guide on Escape before the screen under it sees the key, as every other window of
// the lobby does.
class EscapeCloser : public engine::Node {
 public:
  // The closer is made as a child of the very layer it points to, so the plain pointer needs no
  // ownership of its own.
  explicit EscapeCloser(ui_kit::DialogLayer* layer) : Node("EscapeCloser"), _layer(layer) {}

 protected:
  // Only a fresh press of Escape counts: a release or the repeats of a held key pass through
  // untouched, and so does the key while the layer is hidden.
  void _unhandled_input(engine::InputEvent& event) override {
    auto* key = event.as<engine::KeyEvent>();
    if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE || !_layer->is_visible_in_tree()) return;
    // Accepting the event marks it as handled, which keeps the same key press from also acting on
    // the lobby beneath.
    event.accept();
    _layer->queue_free();
  }

 private:
  ui_kit::DialogLayer* _layer;
};

}  // namespace

// The size is set both as a minimum and directly, so the icon is a 44 x 44 square with or without
// a container laying it out. Ignoring the mouse keeps the icon from catching the pointer.
Check::Check(bool is_done) : Control("Check"), done(is_done) {
  set_custom_minimum_size({SIDE, SIDE});
  set_size({SIDE, SIDE});
  set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  set_mouse_filter(ui::MouseFilter::Ignore);
}

// The picture is asked for at each draw, and the book painted in code is used only when the cache
// returns none. Done and unfinished lessons use different pictures, and different cover colours in
// the painted book.
void Check::_draw(render::Canvas& canvas) {
  if (auto pic = render::TextureCache::shared().get(done ? DONE_PICTURE : TODO_PICTURE)) {
    canvas.draw_texture_rect(pic, {{0, 0}, size()});
    return;
  }
  // In the 44 x 44 square the centre is (22, 22), so the cover runs from (8, 5) to (36, 39). The
  // later parts are placed from the cover, not from the control.
  const Vec2 c = size() * 0.5f;
  const Rect2 cover{c - Vec2{14, 17}, {28, 34}};
  const Color gold = OrluGuide::GOLD;
  const Color base = done ? Color{0.16f, 0.5f, 0.3f, 1} : Color{0.62f, 0.22f, 0.2f, 1};
  const Color spine{base.r * 0.7f, base.g * 0.7f, base.b * 0.7f, 1};
  // Later shapes paint over earlier ones: the shadow, shifted by 3, has to come before the cover,
  // and the spine and page edge before the gold frame that crosses them.
  canvas.draw_rect({cover.position + Vec2{3, 3}, cover.size}, {0, 0, 0, 0.35f});
  canvas.draw_rect(cover, base);
  canvas.draw_rect({cover.position, {6, cover.size.y}}, spine);
  canvas.draw_rect({{cover.end().x - 2, cover.position.y}, {2, cover.size.y}}, {0.96f, 0.92f, 0.8f, 1});
  canvas.draw_rect(cover, gold, false, 2);
  fill_star(canvas, cover.center() + Vec2{2, 0}, 5, 6.0f, 2.6f, gold);
  if (done) {
    // The green tick disc is centred almost on the cover's lower right corner, at (35, 37) for the
    // usual size, and the tick's three points are offsets from that centre.
    const Vec2 b = cover.end() - Vec2{1, 2};
    canvas.draw_circle(b, 10, {0.2f, 0.62f, 0.34f, 1}, true, -1, true);
    canvas.draw_circle(b, 10, {0.85f, 1.0f, 0.88f, 1}, false, 1.5f, true);
    const Vec2 tick[3] = {b + Vec2{-5, 0}, b + Vec2{-1.5f, 4}, b + Vec2{5, -4}};
    canvas.draw_polyline(tick, Color::white(), 2.5f, true);
  }
}

// The manager is looked up at each call, and both checks come before anything is built, so a null
// return leaves the host unchanged.
ui_kit::DialogLayer* OrluGuide::open(ui::Control* host) {
  TutorialManager* tut = TutorialManager::current();
  if (!host || !tut) return nullptr;
  ui_kit::DialogLayer* layer = UIKit::make_dialog(host, Lang::t("ORLU'S GUIDE", "คู่มือของออร์ลู"), 0.7f);
  // OrluHelper finds the open guide by this name among its parent's children and holds its speech
  // bubble back meanwhile, so both places must use the same constant.
  layer->set_name(DIALOG_NAME);
  layer->set_z_index(STACK_LEVEL);
  center_panel(layer->panel(), PANEL_SIZE.x, PANEL_SIZE.y);
  ui::VBoxContainer* column = layer->content();
  column->set_separation(8);

  // Finishing the first lesson changes both Orlu's face and the greeting. It is tested before the
  // sign-in state below, as the greeting for a returning player mentions no gift and suits both
  // cases.
  const bool basics_done = tut->lesson_done(BASICS);
  // Lesson gifts come by mail from the server: offline the guide promises none.
  const bool offline = !backend::Backend::instance().is_signed_in();
  // Counts gifts claimed, not lessons finished; the two can differ, and the rows below show them
  // separately.
  int received = 0;
  for (const auto& l : LESSONS) received += tut->reward_claimed(l.id) ? 1 : 0;
  const int total = int(LESSONS.size());

  // Greeting.
  auto* greet = column->make_child<ui::HBoxContainer>("Greeting");
  greet->set_separation(12);
  auto* face = greet->make_child<ui::TextureRect>();
  face->set_name("Face");
  face->set_expand(true);
  face->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
  face->set_custom_minimum_size({104, 104});
  face->set_texture(render::TextureCache::shared().get(std::string(TutorialManager::ORLU_DIR) + "orlu_" +
                                                       (basics_done ? "heart" : "notice") + ".png"));
  auto* hello = make_label(greet, basics_done
                                 ? Lang::t("Hi, I'm Orlu! Pick a lesson and I'll walk you through it. You can come back to me any time.",
                                           "สวัสดี ฉันคือออร์ลู! เลือกบทเรียนแล้วฉันจะพาทำทีละขั้น กลับมาหาฉันได้ทุกเมื่อนะ")
                                 : offline ? Lang::t("Hi, I'm Orlu! Start with First steps: I'll walk you through your first fight.",
                                                     "สวัสดี ฉันคือออร์ลู! เริ่มจากบท “ก้าวแรก” ก่อนเลย ฉันจะพาคุณผ่านการต่อสู้ครั้งแรก")
                                 : Lang::t("Hi, I'm Orlu! Start with First steps: every lesson you finish sends a gift of 10 summons to your mailbox!",
                                           "สวัสดี ฉันคือออร์ลู! เริ่มจากบท “ก้าวแรก” ก่อนเลย ทุกบทเรียนที่เรียนจบจะส่งของขวัญอัญเชิญ 10 ครั้งไปที่กล่องจดหมายของคุณ!"),
                      "Greeting", 17, CREAM);
  hello->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  hello->set_vertical_alignment(ui::VAlign::Center);
  hello->set_v_size_flags(ui::size_flags::EXPAND_FILL);

  // Gift panel.
  const bool all = received == total;
  const Color count_color = all ? PALE_GREEN : GOLD;
  auto* gift = column->make_child<ui::PanelContainer>("Gifts");
  auto box = ui::StyleBoxFlat::make();
  box->bg_color = {0.05f, 0.08f, 0.17f, 0.85f};
  box->border_color = count_color;
  box->set_border_width_all(1);
  box->set_corner_radius_all(10);
  box->set_content_margin_all(10);
  gift->add_theme_stylebox_override("panel", box);
  auto* gift_row = gift->make_child<ui::HBoxContainer>("Row");
  gift_row->set_separation(10);
  auto* gift_text = make_label(gift_row,
                          offline ? Lang::t("Lesson gifts (10 Normal summons each) are sent to your mailbox only when you are signed in.",
                                            "ของขวัญบทเรียน (อัญเชิญปกติ 10 ครั้งต่อบท) จะส่งไปที่กล่องจดหมายเมื่อเข้าสู่ระบบเท่านั้น")
                                  : Lang::t("Every lesson sends a gift to your mailbox: 10 Normal summons (once per lesson)",
                                            "ทุกบทเรียนส่งของขวัญไปที่กล่องจดหมาย: อัญเชิญปกติ 10 ครั้ง (ครั้งเดียวต่อบทเรียน)"),
                          "Text", 15, CREAM);
  gift_text->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  std::string count = Lang::t("Received %d / %d", "ได้รับแล้ว %d / %d");
  // Each replace consumes the first "%d" still left, so received must go in before total: with 2
  // of 5, "Received %d / %d" becomes "Received 2 / %d", then "Received 2 / 5". Every translation
  // needs both markers in that order, since replace throws when find reports no match.
  count.replace(count.find("%d"), 2, std::to_string(received));
  count.replace(count.find("%d"), 2, std::to_string(total));
  auto* count_label = make_label(gift_row, count, "Count", 15, count_color, false);
  count_label->set_horizontal_alignment(ui::HAlign::Right);
  count_label->set_vertical_alignment(ui::VAlign::Center);
  count_label->set_v_size_flags(ui::size_flags::EXPAND_FILL);

  // Lessons.
  auto* scroll = column->make_child<ui::ScrollContainer>("Lessons");
  // The list keeps at least 286 units of height and takes whatever the greeting and gift panel
  // leave over; further rows are reached by scrolling.
  scroll->set_custom_minimum_size({0, 286});
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* list = scroll->make_child<ui::VBoxContainer>("List");
  list->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  list->set_separation(8);
  for (const auto& l : LESSONS) {
    // Done drives the book, the name's colour and the button, while claimed drives only the gift
    // tag. A lesson finished without its gift claimed therefore shows Replay beside "x10 summons".
    const bool done = tut->lesson_done(l.id);
    const bool claimed = tut->reward_claimed(l.id);
    auto* row = list->make_child<ui::HBoxContainer>(std::string("Row_") + l.id);
    row->set_separation(12);
    row->make_child<Check>(done);
    auto* texts = row->make_child<ui::VBoxContainer>("Texts");
    texts->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    texts->set_separation(2);
    auto* name = make_label(texts, Lang::is_thai() ? l.name[1] : l.name[0], "Name", 19, done ? DONE_NAME : GOLD);
    name->set_font(services::UIFonts::heading_soft());
    make_label(texts, Lang::is_thai() ? l.desc[1] : l.desc[0], "Desc", 13, PALE_BLUE);
    auto* tag = make_label(row, claimed ? Lang::t("Claimed", "รับแล้ว") : Lang::t("x10 summons", "อัญเชิญ x10"), "Gift", 13,
                      claimed ? PALE_GREEN : GOLD, false);
    tag->set_vertical_alignment(ui::VAlign::Center);
    tag->set_v_size_flags(ui::size_flags::EXPAND_FILL);
    // The tag carries a tooltip, so it must not ignore the mouse as the book icon does.
    tag->set_mouse_filter(ui::MouseFilter::Pass);
    tag->set_tooltip_text(offline ? Lang::t("The gift arrives in your mailbox when you finish the lesson while signed in.",
                                            "ของขวัญจะส่งถึงกล่องจดหมายเมื่อคุณเรียนบทนี้จบขณะเข้าสู่ระบบ")
                                  : Lang::t("The gift arrives in your mailbox when you finish the lesson.",
                                            "ของขวัญจะส่งถึงกล่องจดหมายเมื่อคุณเรียนบทนี้จบ"));
    auto* button = row->make_child<ui::Button>(done ? Lang::t("Replay", "เล่นซ้ำ") : Lang::t("Start", "เริ่ม"), "Button");
    if (done) UIKit::style_secondary(button, 15);
    else UIKit::style_primary(button, 16);
    button->set_custom_minimum_size({122, 42});
    button->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    // The handler keeps its own copy of the lesson id and looks the manager up again when pressed,
    // instead of relying on the pointer read at opening. The guide is dismissed first, so the
    // lesson starts with its window already on the way out.
    button->pressed.connect(layer, [layer, id = std::string(l.id)] {
      layer->queue_free();
      if (TutorialManager* t = TutorialManager::current()) t->start_lesson(id);
    });
  }
  // Added to the layer itself, so the Escape handling ends together with the window.
  layer->make_child<EscapeCloser>(layer);
  layer->show();
  return layer;
}

}  // namespace torlune::screens::tutorial
