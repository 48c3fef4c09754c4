/*
 * Assembles the title screen and controls the way out of it. _ready builds the nodes from back to
 * front, then starts a coroutine that either presses START for a recovery link or looks for an
 * update. Clear buttons lie over the artwork and pass hover and press on to it. Tabs lead to
 * _show_news_page, which moves the glow and lays out the text; START leads to _on_start_pressed,
 * which fades to black before changing the screen.
 */
#include "screens/start/start_screen.hpp"

#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "core/clock.hpp"
#include "core/log.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "render/text/font.hpp"
#include "render/text/text_shaper.hpp"
#include "screens/start/gear_icon.hpp"
#include "screens/start/server_bar.hpp"
#include "screens/start/start_parallax.hpp"
#include "screens/start/start_plate_art.hpp"
#include "screens/start/tab_glow.hpp"
#include "screens/start/title_art.hpp"
#include "screens/start/title_backdrop.hpp"
#include "screens/start/title_stand_in.hpp"
#include "services/lang.hpp"
#include "services/music_manager.hpp"
#include "services/sfx.hpp"
#include "services/ui_fonts.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using services::UIFonts;
using ui_kit::UIKit;

namespace {

// The moment the program was loaded, for the "app_open" report.
const std::int64_t g_boot_ms = core::monotonic_ms();

// The default shadow of _add_label; the news title and body remove it again with _no_shadow.
constexpr Color SHADOW{0, 0, 0, 0.45f};
constexpr Color CAPTION_OUTLINE = Color::hex(0x2A1606);

}  // namespace

// ---------------------------------------------------------------------------------------------
// News

std::vector<StartScreen::NewsPage> StartScreen::_news_pages() {
  // The order is that of the tabs, and _build_tabs reads four entries. A blank line in the body
  // separates paragraphs, which become labels of their own, and single line breaks decide a
  // label's height. The last field marks a list, set left-aligned and smaller. The texts are
  // fetched again at each call.
  return {
      {Lang::t("News", "ข่าวสาร"), Lang::t("Alpha Development", "การพัฒนาช่วงอัลฟา"),
       Lang::t("This server is in its alpha test.\nGame data may change or be reset,\nand some faults may still show up."
               "\n\nThank you for helping to make Torluria better!\nPlease tell us about anything you find.",
               "เซิร์ฟเวอร์นี้อยู่ในช่วงทดสอบอัลฟา\nข้อมูลในเกมอาจเปลี่ยนแปลงหรือถูกรีเซ็ต\nและอาจยังพบข้อผิดพลาดบางอย่าง"
               "\n\nขอบคุณที่ช่วยกันทำให้ทอร์ลูเรียดีขึ้น!\nหากพบสิ่งใดผิดปกติ โปรดแจ้งให้เราทราบ"),
       false},
      {Lang::t("Patch Notes", "บันทึกแพตช์"), Lang::t("Test version 1.0 - Major update", "เวอร์ชันทดสอบ 1.0 - อัปเดตครั้งใหญ่"),
       Lang::t("•  High-definition animated heroes\n•  The arena\n•  Hard mode for the 12 stages of chapter 1\n"
               "•  Daily dungeons of six elements and awakening\n•  The forge\n"
               "•  Chat, friends, mailbox and the item mall",
               "•  ฮีโร่เคลื่อนไหวความละเอียดสูง\n•  อารีน่า\n•  โหมดยากสำหรับ 12 ด่านของบทที่ 1\n"
               "•  ดันเจี้ยนประจำวันหกธาตุและการปลุกพลัง\n•  โรงตีเหล็ก\n•  แชท เพื่อน กล่องจดหมาย และไอเทมมอล"),
       true},
      {Lang::t("Events", "กิจกรรม"), Lang::t("Events in Torluria", "กิจกรรมในทอร์ลูเรีย"),
       Lang::t("No events are open yet.\n\nDuring the alpha test, events, rewards\nand reward codes are announced here\n"
               "and on the game's social channels.",
               "ยังไม่มีกิจกรรมที่เปิดอยู่ในขณะนี้\n\nระหว่างการทดสอบอัลฟา กิจกรรม รางวัล\nและโค้ดรางวัลจะประกาศที่นี่\n"
               "และในช่องทางโซเชียลของเกม"),
       false},
      {Lang::t("Promotions", "โปรโมชัน"), Lang::t("Support for your journey", "สนับสนุนการเดินทางของคุณ"),
       Lang::t("Packs and promotions come later.\n\nThe item mall's top-up buttons are for testing\nand free during the "
               "alpha test.\nAll data may be reset before launch.",
               "แพ็กและโปรโมชันจะตามมาในภายหลัง\n\nปุ่มเติมเงินในไอเทมมอลมีไว้เพื่อทดสอบ\nและใช้ได้ฟรีในช่วงทดสอบอัลฟา\n"
               "ข้อมูลทั้งหมดอาจถูกรีเซ็ตก่อนเปิดให้บริการจริง"),
       false},
  };
}

// ---------------------------------------------------------------------------------------------
// Building

StartScreen::StartScreen() : Control("StartScreen") {}
StartScreen::~StartScreen() = default;

void StartScreen::_ready() {
  auto& be = Backend::instance();
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // boot_ms runs from the loading of the program to this point, so the report comes before the
  // screen is built and leaves out that cost.
  be.log_event("app_open", {{"boot_ms", core::monotonic_ms() - g_boot_ms}, {"lang", Lang::code()}}, "app_open");
  if (auto body = UIFonts::body()) {
    add_theme_font_override("font", body);
    add_theme_font_size_override("font_size", 16);
  }
  _build_screen();
  // Has to follow _build_screen: the label is moved to the index of the server dialog, which must
  // exist by then.
  _add_version_label();
  engine::start(this, _after_opening());
}

engine::Task StartScreen::_after_opening() {
  // Right after the opening has finished: the recovery link's START, or the update check.
  co_await engine::next_frame(this);
  auto& be = Backend::instance();
  // Just a filled object counts as a recovery. It goes straight through the START path, and the
  // update check is then skipped.
  const bool recovery = be.recovery.is_object() && !be.recovery.empty();
  if (recovery) {
    _on_start_pressed();
    co_return;
  }
  if (services::PatchUpdater::supported()) engine::start(this, _check_for_update());
}

void StartScreen::_start_music() {
  // Without a music manager the screen simply stays silent.
  if (auto* music = services::MusicManager::instance()) music->play("title", 0.0);
}

void StartScreen::_apply_rect(ui::Control* control, const Rect2& rect) { TitleArt::fit(control, rect); }

void StartScreen::_no_shadow(ui::Label* label) { label->set_shadow({0, 0, 0, 0}, {0, 0}); }

ui::Label* StartScreen::_add_label(const std::string& text, const Rect2& rect, int font_size, Color color,
                                   ui::HAlign alignment) {
  auto* label = make_child<ui::Label>(text);
  _apply_rect(label, rect);
  if (auto body = UIFonts::body()) label->set_font(body);
  label->set_font_size(font_size);
  label->set_font_color(color);
  label->set_shadow(SHADOW, {1, 2});
  label->set_horizontal_alignment(alignment);
  // Labels let the pointer through, so they do not block a button in the same place.
  label->set_mouse_filter(ui::MouseFilter::Ignore);
  return label;
}

ui::Button* StartScreen::_add_button(const std::string& text, const Rect2& rect, int font_size, float hover_radius) {
  auto* button = make_child<ui::Button>(text);
  _apply_rect(button, rect);
  // No keyboard focus, so a key press cannot trigger a button that the player sees merely as part
  // of the picture.
  button->set_focus_mode(ui::FocusMode::None);
  button->set_default_cursor_shape(ui::CursorShape::PointingHand);
  button->set_font_size(font_size);
  auto clear = ui::StyleBoxFlat::make({0, 0, 0, 0});
  // Each state gets the clear box, or the theme's own box would show over the artwork in the
  // states left out.
  for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"}) {
    button->add_theme_stylebox_override(state, clear);
  }
  // A positive radius adds a light tint for hover and a dark one for press, as the gear uses with
  // 40. With 0 the button stays invisible and the artwork below has to show the reaction.
  if (hover_radius > 0) {
    auto hover = ui::StyleBoxFlat::make({1, 0.95f, 0.8f, 0.14f});
    hover->set_corner_radius_all(int(hover_radius));
    auto down = ui::StyleBoxFlat::make({0, 0, 0, 0.22f});
    down->set_corner_radius_all(int(hover_radius));
    button->add_theme_stylebox_override("hover", hover);
    button->add_theme_stylebox_override("pressed", down);
    button->add_theme_stylebox_override("hover_pressed", down);
  } else {
    button->set_flat(true);
  }
  return button;
}

ui::Control* StartScreen::_add_image(render::TexturePtr texture, const Rect2& rect) {
  auto* image = make_child<ui::TextureRect>(std::move(texture), "Board");
  _apply_rect(image, rect);
  image->set_expand(true);
  // The board keeps its proportions inside the rect, so a different window shape adds space around
  // it and does not distort it.
  image->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
  image->set_mouse_filter(ui::MouseFilter::Ignore);
  return image;
}

// Children are drawn in the order they are added, so this sequence is the stacking: landscape,
// board, its base, plate and buttons, tabs, glow, and the dialogs on top.
void StartScreen::_build_screen() {
  _backdrop = make_child<TitleBackdrop>();
  _parallax = _backdrop->parallax;
  _start_music();

  if (auto board = TitleArt::picture("f_board.png")) {
    _add_image(board, BOARD);
  } else {
    auto* drawn = make_child<TitleStandIn>(TitleStandIn::Kind::Board);
    drawn->set_name("Board");
    _apply_rect(drawn, BOARD);
  }
  // These three belong to this screen, as they must cover the board, yet the landscape moves them
  // with its layers. Base and grass share depth 0.35 and stay together; the strip between them
  // repeats the foreground, so the foreground seems to pass in front of the base.
  add_child(_parallax->make_piece(TitleArt::picture("i_board_base.png"), BOARD_BASE, 0.35f));
  add_child(_parallax->make_front_strip(FRONT_STRIP));
  add_child(_parallax->make_piece(TitleArt::picture("g_grass_line.png"), GRASS_LINE, 0.35f));

  _build_start();
  _build_server_bar();
  _build_gear();
  _build_tabs();

  _glow = make_child<TabGlow>();
  // Needs the glow as well as the title and body labels from _build_tabs, so it comes after both.
  _show_news_page(0);

  _build_server_dialog();
  _build_settings_dialog();
  _build_exit_dialog();
}

void StartScreen::_build_start() {
  _plate = make_child<StartPlateArt>();
  _apply_rect(_plate, START_RECT);
  _caption = _plate->make_child<ui::RichTextLabel>("", "Caption");
  _caption->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _caption->set_mouse_filter(ui::MouseFilter::Ignore);
  // A wider, spaced-out variant of the face is made for the caption; without the face the label
  // keeps the font it has.
  if (auto base = UIFonts::face_font(UIFonts::CINZEL_BOLD)) {
    render::FontSettings wide;
    wide.stretch = 1.15f;
    wide.glyph_spacing = 8;
    _caption->set_font(render::Font::make(base->faces(), wide));
  }
  _caption->set_font_size(31);
  _caption->set_font_color(Color::hex(0xFFF1C8));
  _caption->set_outline(8, CAPTION_OUTLINE);
  _caption->set_shadow({0.08f, 0.04f, 0.01f, 0.55f}, {0, 3});
  _caption->set_horizontal_alignment(ui::HAlign::Center);
  _caption->set_vertical_alignment(ui::VAlign::Center);
  // The first and last letters are set at 44 against 31 for the others.
  _caption->set_text("[font_size=44]S[/font_size]TAR[font_size=44]T[/font_size]");
  // From here on the plate sets the caption's position and scale each frame, so changes made to
  // them elsewhere do not last.
  _plate->follower = _caption;
  _plate->follower_offset_y = 1.5f;

  // Added after the plate and over the same rect: the plate lets the pointer pass, so this button
  // receives it and drives the plate through the signals below.
  _start = _add_button("", START_RECT, 16);
  _start->set_name("Start");
  _start->mouse_entered.connect(this, [this] { _plate->hovered = true; });
  // Clears the press as well, so the plate does not stay sunk when the pointer slides off while
  // held.
  _start->mouse_exited.connect(this, [this] {
    _plate->hovered = false;
    _plate->pressed = false;
  });
  _start->button_down.connect(this, [this] { _plate->pressed = true; });
  _start->button_up.connect(this, [this] { _plate->pressed = false; });
  _start->pressed.connect(this, [this] { _on_start_pressed(); });
}

void StartScreen::_build_server_bar() {
  _server_bar = make_child<ServerBar>();
  _apply_rect(_server_bar, SERVER_RECT);
  // The caption belongs to the button, which lies over the bar; the bar draws just the background,
  // lamp and mark.
  _server_button = _add_button(Lang::t("Select server", "เลือกเซิร์ฟเวอร์"), SERVER_RECT, 18);
  _server_button->set_name("SelectServer");
  if (auto body = UIFonts::body()) _server_button->add_theme_font_override("font", body);
  _server_button->mouse_entered.connect(this, [this] { _server_bar->hovered = true; });
  _server_button->mouse_exited.connect(this, [this] { _server_bar->hovered = false; });
  _server_button->pressed.connect(this, [this] { _open_server_dialog(); });
}

void StartScreen::_build_gear() {
  _gear = make_child<GearIcon>();
  _apply_rect(_gear, GEAR_RECT);
  _settings_button = _add_button("", GEAR_RECT, 16, 40);
  _settings_button->set_name("Settings");
  _settings_button->set_tooltip_text(Lang::t("Settings", "ตั้งค่า"));
  _settings_button->mouse_entered.connect(this, [this] { _gear->set_hovered(true); });
  _settings_button->mouse_exited.connect(this, [this] { _gear->set_hovered(false); });
  _settings_button->pressed.connect(this, [this] { _open_settings_dialog(); });
}

engine::Rect2 StartScreen::tab_rect(int index, bool painted_board) {
  // An index outside 0 to 3 is clamped, so 7 gives the last tab.
  const Rect2 painted = TAB_RECTS[std::clamp(index, 0, 3)];
  if (painted_board) return painted;
  // Without the picture the tabs need not match painted shapes, so they share the top of the first
  // tab and the greatest height; the drawn names then stand on one line. Horizontal position and
  // width stay as they were.
  float height = 0;
  for (const Rect2& r : TAB_RECTS) height = std::max(height, r.size.y);
  return {{painted.position.x, TAB_RECTS[0].position.y}, {painted.size.x, height}};
}

void StartScreen::_build_tabs() {
  const auto pages = _news_pages();
  // Set before the first tab_rect call here, and read again by _show_news_page, so that buttons
  // and glow use the same rects.
  _board_painted = TitleArt::picture("f_board.png") != nullptr;
  for (int i = 0; i < 4; ++i) {
    const Rect2 rect = tab_rect(i, _board_painted);
    if (!_board_painted) {
      // Without the board picture nothing shows the tab names: draw them.
      auto* name = _add_label(pages[i].tab, rect, 15, UIKit::CREAM, ui::HAlign::Center);
      name->set_name("TabName");
      name->set_vertical_alignment(ui::VAlign::Center);
      name->set_outline(3, UIKit::INK);
    }
    _tabs[i] = _add_button("", rect, 16);
    _tabs[i]->set_name("Tab" + std::to_string(i));
    _tabs[i]->set_tooltip_text(pages[i].tab);
    // i is captured by value: the loop variable is gone by the time the tab is pressed.
    _tabs[i]->pressed.connect(this, [this, i] { _show_news_page(i); });
  }
  _title = _add_label("", NEWS_TITLE, 25, UIKit::GOLD, ui::HAlign::Center);
  _title->set_name("NewsTitle");
  _title->set_vertical_alignment(ui::VAlign::Center);
  _no_shadow(_title);
  // One body label exists from the start, because _layout_news_body places further ones behind the
  // last in the list.
  auto* first = _add_label("", NEWS_BODY, 17, UIKit::CREAM, ui::HAlign::Center);
  first->set_name("NewsBody");
  first->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  first->set_clip_text(true);
  _no_shadow(first);
  _body.push_back(first);
}

void StartScreen::_add_version_label() {
  _version = make_child<ui::Label>(services::PatchUpdater::version_text(), "Version");
  // Left and right anchors coincide at 95.11 % of the width, and the offsets of ±75 open a box 150
  // pixels wide around that point. The label thus keeps its width while following the window.
  _version->set_anchor(ui::SIDE_LEFT, 0.9511f, false);
  _version->set_anchor(ui::SIDE_RIGHT, 0.9511f, false);
  _version->set_anchor(ui::SIDE_TOP, 0.9648f, false);
  _version->set_anchor(ui::SIDE_BOTTOM, 1.0f, false);
  _version->set_offset(ui::SIDE_LEFT, -75);
  _version->set_offset(ui::SIDE_RIGHT, 75);
  _version->set_offset(ui::SIDE_TOP, 0);
  _version->set_offset(ui::SIDE_BOTTOM, 0);
  _version->set_font_size(14);
  _version->set_font_color(Color::hex(0xF3DFA2));
  _version->set_outline(5, UIKit::INK);
  _version->set_horizontal_alignment(ui::HAlign::Center);
  _version->set_mouse_filter(ui::MouseFilter::Ignore);
  // Above the screen's controls, below its dialogs.
  if (_server_dialog) move_child(_version, _server_dialog->get_index());
}

// ---------------------------------------------------------------------------------------------
// News pages

void StartScreen::_show_news_page(int index) {
  const auto pages = _news_pages();
  // An unknown index leaves page, glow and text as they are.
  if (index < 0 || index >= int(pages.size())) return;
  _page = index;
  const Rect2 to = tab_rect(index, _board_painted);
  // The first page sets the glow in place at once; there is no earlier tab for it to come from.
  if (!_glow_placed) {
    _glow_placed = true;
    _glow_now = to;
    _apply_rect(_glow, to);
  } else {
    // Starts from where the glow is now, which may be between two tabs if the last move is still
    // running, so a quick second press causes no jump at the start.
    const Rect2 from = _glow_now;
    auto& tween = tree().create_tween(_glow);
    // Back with Out runs a little past the end before settling, so p exceeds 1 for a moment and
    // the glow briefly overshoots its tab. _glow_now is updated at each step for the next move to
    // start from.
    tween.tween_method<float>(
             [this, from, to](float p) {
               _glow_now = {from.position.lerp(to.position, p), from.size.lerp(to.size, p)};
               _apply_rect(_glow, _glow_now);
             },
             0.0f, 1.0f, GLOW_MOVE_SECONDS)
        .trans(engine::Trans::Back)
        .ease(engine::Ease::Out);
  }
  _title->set_text(pages[index].title);
  _layout_news_body(pages[index].body, pages[index].list, pages[index].title);
}

void StartScreen::_layout_news_body(const std::string& body, bool is_list, const std::string& title) {
  const int font_size = is_list ? 16 : 17;
  const float spacing = is_list ? 2 : 3;
  auto font = UIFonts::body();
  // Without a font the height is estimated: 17 * 1.4 + 3 gives 26.8 pixels per line, and 24.4 for
  // a list.
  const float line_height = (font ? font->line_height(font_size) : float(font_size) * 1.4f) + spacing;

  std::vector<std::string> paragraphs;
  // Splits at blank lines: "A\n\nB" gives "A" and then, from index 3, "B". A text without a blank
  // line gives one paragraph, so the list is never empty.
  for (std::size_t from = 0;;) {
    const std::size_t at = body.find("\n\n", from);
    paragraphs.push_back(body.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 2;
  }
  // Labels are kept and reused between pages; new ones are made just when a page has more
  // paragraphs than any before it.
  while (_body.size() < paragraphs.size()) {
    auto* extra = _add_label("", NEWS_BODY, font_size, UIKit::CREAM, ui::HAlign::Center);
    extra->set_name("NewsBody" + std::to_string(_body.size()));
    extra->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    extra->set_clip_text(true);
    _no_shadow(extra);
    // Stays with the other body labels, under the dialogs.
    move_child(extra, _body.back()->get_index() + 1);
    _body.push_back(extra);
  }

  // Before the first layout the size may still be 0, which would break the division by the width
  // below.
  const Vec2 area = size().x > 0 ? size() : Vec2{1152, 648};
  float left = 0.53f, right = BODY_RIGHT;
  if (is_list) {
    // Measured at 25, the font size of the title label, so that a list starts under the title's
    // left edge. A title 288 pixels wide on a screen of 1152 puts it 0.125 left of TITLE_CENTRE.
    const float title_width = font ? render::TextShaper::measure(title, *font, 25) : 0.0f;
    left = TITLE_CENTRE - 0.5f * title_width / area.x;
  }
  float y = 0.475f * area.y;
  for (std::size_t i = 0; i < _body.size(); ++i) {
    ui::Label* label = _body[i];
    // Labels left over from a longer page are hidden, or their old text would remain on screen.
    if (i >= paragraphs.size()) {
      label->hide();
      continue;
    }
    const std::string& text = paragraphs[i];
    // Counts the written line breaks and not wrapped lines, so the page texts must break their
    // lines to fit the width. Three lines of 26.8 give a height of 80.4; from y = 307.8 on a
    // 648-pixel screen, the next paragraph starts at 388.2 plus the gap.
    const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    const float height = float(lines) * line_height;
    label->set_text(text);
    label->set_font_size(font_size);
    label->set_line_spacing(spacing);
    label->set_horizontal_alignment(is_list ? ui::HAlign::Left : ui::HAlign::Center);
    // Left and right follow the screen width through the anchors, while top and bottom are
    // anchored at 0, which makes their offsets plain pixel positions.
    label->set_anchor(ui::SIDE_LEFT, left, false);
    label->set_anchor(ui::SIDE_RIGHT, right, false);
    label->set_anchor(ui::SIDE_TOP, 0, false);
    label->set_anchor(ui::SIDE_BOTTOM, 0, false);
    label->set_offset(ui::SIDE_LEFT, 0);
    label->set_offset(ui::SIDE_RIGHT, 0);
    label->set_offset(ui::SIDE_TOP, y);
    label->set_offset(ui::SIDE_BOTTOM, y + height);
    label->show();
    y += height + PARAGRAPH_GAP;
  }
}

// ---------------------------------------------------------------------------------------------
// START and Escape

void StartScreen::_on_start_pressed() {
  // Further presses during the fade are ignored, so the sound, the fade and the screen change
  // happen once.
  if (_leaving) return;
  if (!tree().has_screen(LOGIN)) {
    // Fading out would leave the player on a black screen with no way on.
    core::log_error(std::string("start screen: no screen named ") + LOGIN);
    return;
  }
  // Set after the check for the login screen, so a press that fails there leaves START usable.
  _leaving = true;
  services::SFX::play(this, "start_game", 0.0, -4.0);
  if (!_fade) {
    _fade = make_child<ui::ColorRect>(Color{0, 0, 0, 0}, "StartFade");
    _fade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // Raised by its order, so the black also covers the dialogs whatever their place among the
    // children.
    _fade->set_z_index(FADE_ORDER);
  }
  auto& tween = tree().create_tween(this);
  tween.tween_method<float>([this](float a) { _fade->set_color({0, 0, 0, a}); }, 0.0f, 1.0f, FADE_SECONDS);
  // The steps of a tween run one after the other, so the screen changes when the black is fully
  // opaque.
  tween.tween_callback([this] { tree().change_screen(LOGIN); });
}

void StartScreen::_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Reacts to the first press of Escape; releases and repeats from a held key are passed over, so
  // holding it does not close several dialogs in a row.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  // One press closes one dialog, with the exit dialog tried first. The null check covers a press
  // before the dialogs are built.
  for (ui_kit::DialogLayer* d : {_exit_dialog, _server_dialog, _settings_dialog}) {
    if (d && d->is_visible()) {
      d->hide();
      // Accepted when a dialog was closed; with none open the event is left for other handlers.
      event.accept();
      return;
    }
  }
}

}  // namespace torlune::screens
