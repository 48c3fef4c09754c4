// Button plates, scroll bar styles, the shared theme and the drawn pictures.
#include <gtest/gtest.h>

#include "kit_fixtures.hpp"
#include "render/recording_canvas.hpp"
#include "services/ui_fonts.hpp"
#include "ui/check_box.hpp"
#include "ui/h_slider.hpp"
#include "ui/line_edit.hpp"
#include "ui/option_button.hpp"
#include "ui/style_box_texture.hpp"
#include "ui/ui_harness.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace {

using namespace torlune;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using render::DrawKind;
using ui_kit::ArtBox;
using ui_kit::UIKit;

// Checks the looks the kit hands out, in two ways. The style tests put a plain control in a
// harness, run a kit function or set the shared theme, and read the resolved theme items back
// through the control, so they see what drawing would use. The picture tests go further down, to
// recorded draw commands and single pixels. Most results pass through art_box, which yields null
// when a state's box is of another type, and expect_color. Without pictures in the shared texture
// cache the kit falls back to flat shapes, so tests that need art put it there through
// ProvidedArt, which takes it out again.
std::shared_ptr<ArtBox> art_box(const ui::Control* c, const std::string& state) {
  return std::dynamic_pointer_cast<ArtBox>(c->get_theme_stylebox(state));
}

// Channels are compared one by one with a small tolerance, because tints and hex values are float
// products and quotients that need not match bit for bit. Values above 1 are allowed, as
// brightening tints use them.
void expect_color(Color a, Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
  EXPECT_NEAR(a.a, b.a, 1e-4f);
}

// One loop serves all three looks through a function pointer. The margins in the table are
// on-screen sizes; the box itself holds picture pixels, which is why the checks below multiply or
// halve them.
TEST(ButtonStyles, ThreeLooks) {
  test::UiHarness h;
  struct Case {
    void (*style)(ui::Button*, int);
    const char* twin;
    float mx, my, min_height;
    Color normal, pressed, outline;
    int outline_size;
  } cases[] = {
      {UIKit::style_primary, "ui/dialog/btn_primary_2x.png", 52, 14, 58, Color::hex(0xFFF6D6), Color::hex(0xFFE3A0),
       Color::hex(0x7A3A0C), 6},
      {UIKit::style_secondary, "ui/dialog/btn_secondary_2x.png", 44, 12, 52, UIKit::CREAM, UIKit::GOLD, UIKit::INK, 4},
      {UIKit::style_secondary_tall, "ui/dialog/btn_secondary_tall_2x.png", 52, 14, 58, UIKit::CREAM, UIKit::GOLD,
       UIKit::INK, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twin);
    auto* b = h.make<ui::Button>("Go");
    c.style(b, 20);
    for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"}) {
      auto box = art_box(b, state);
      // A fatal check, since the lines below dereference the box. It ends the whole test, so later
      // looks are not tried after a missing box.
      ASSERT_NE(box, nullptr) << state;
      EXPECT_EQ(box->path, c.twin);
      // The twin picture has two pixels per screen unit. For the primary look 52 becomes a margin
      // of 104 picture pixels, and the pixel ratio of 2 brings the drawn border back to 52. The
      // text inset is half the on-screen border, here 26, while the top inset stays 4 for every
      // look.
      EXPECT_FLOAT_EQ(box->margins[0], c.mx * 2);
      EXPECT_FLOAT_EQ(box->margins[1], c.my * 2);
      EXPECT_FLOAT_EQ(box->pixel_ratio, 2);
      EXPECT_FLOAT_EQ(box->content_margin(ui::SIDE_LEFT), c.mx / 2);
      EXPECT_FLOAT_EQ(box->content_margin(ui::SIDE_TOP), 4);
      expect_color(box->modulate_color, UIKit::plate_tint(state));
    }
    // Compares pointers: a button that is both hovered and pressed shares the very box of the
    // pressed state instead of getting a brighter one.
    EXPECT_EQ(b->get_theme_stylebox("hover_pressed"), b->get_theme_stylebox("pressed"));
    EXPECT_FLOAT_EQ(b->custom_minimum_size().y, c.min_height);
    EXPECT_EQ(b->get_theme_font("font"), services::UIFonts::button());
    EXPECT_EQ(b->get_theme_font_size("font_size"), 20);
    expect_color(b->get_theme_color("font_color"), c.normal);
    expect_color(b->get_theme_color("font_hover_color"), Color::white());
    expect_color(b->get_theme_color("font_pressed_color"), c.pressed);
    expect_color(b->get_theme_color("font_outline_color"), c.outline);
    EXPECT_EQ(b->get_theme_constant("outline_size"), c.outline_size);
    EXPECT_EQ(b->focus_mode(), ui::FocusMode::None);
    EXPECT_EQ(b->default_cursor_shape(), ui::CursorShape::PointingHand);
  }
}

// Tints multiply the colours of the plate, so 1.18 brightens and 0.82 darkens one and the same
// picture. The focus tint has zero alpha, which makes the box draw nothing at all, as the drawing
// test below shows.
TEST(ButtonStyles, TintsOfThePlateStates) {
  expect_color(UIKit::plate_tint("normal"), Color::white());
  expect_color(UIKit::plate_tint("hover"), {1.18f, 1.18f, 1.18f, 1});
  expect_color(UIKit::plate_tint("pressed"), {0.82f, 0.82f, 0.82f, 1});
  expect_color(UIKit::plate_tint("disabled"), {0.55f, 0.55f, 0.6f, 0.8f});
  EXPECT_EQ(UIKit::plate_tint("focus").a, 0);
}

// Restyling must replace every box and colour of the earlier look, yet treat the minimum height as
// a floor: the result is the larger of the height already set and the one the style asks for.
TEST(ButtonStyles, StyledTwiceEndsWithTheLastAndNeverLowersTheMinimumHeight) {
  test::UiHarness h;
  auto* b = h.make<ui::Button>("Auto");
  b->set_custom_minimum_size({0, 70});
  UIKit::style_primary(b);
  // The primary look asks for 58, less than the 70 set by the caller, so 70 stays.
  EXPECT_FLOAT_EQ(b->custom_minimum_size().y, 70);
  auto* c = h.make<ui::Button>("Auto");
  UIKit::style_primary(c);
  UIKit::style_secondary(c);
  EXPECT_EQ(art_box(c, "normal")->path, "ui/dialog/btn_secondary_2x.png");
  // The primary call raised the height to 58. The secondary look asks for just 52, so it leaves 58
  // in place although its picture and colours take over.
  EXPECT_FLOAT_EQ(c->custom_minimum_size().y, 58);
  expect_color(c->get_theme_color("font_color"), UIKit::CREAM);
  UIKit::style_secondary_tall(c);
  EXPECT_EQ(art_box(c, "normal")->path, "ui/dialog/btn_secondary_tall_2x.png");
}

// A picture without a double-size twin keeps its own path, and its margins go in unscaled: 20
// stays 20 at a ratio of 1, where a twin would have stored 40 at a ratio of 2.
TEST(ButtonStyles, OtherPicturesAreDrawnAtOneX) {
  test::UiHarness h;
  auto* b = h.make<ui::Button>("Tab");
  UIKit::_plate_styles(b, "ui/shop/tab.png", 20, 8);
  auto box = art_box(b, "normal");
  EXPECT_EQ(box->path, "ui/shop/tab.png");
  EXPECT_FLOAT_EQ(box->margins[0], 20);
  EXPECT_FLOAT_EQ(box->margins[1], 8);
  EXPECT_FLOAT_EQ(box->pixel_ratio, 1);
  EXPECT_EQ(UIKit::plate_twin("ui/shop/tab.png"), "");
  EXPECT_EQ(UIKit::plate_twin(UIKit::ROW_PLATE), "ui/dialog/row_2x.png");
  // Every call makes new boxes.
  auto first = b->get_theme_stylebox("normal");
  // Holding the first box keeps it alive, so the new one cannot land at the same address and the
  // pointer comparison is meaningful. Separate boxes mean that changing one button's box leaves
  // other buttons alone.
  UIKit::_plate_styles(b, "ui/shop/tab.png", 20, 8);
  EXPECT_NE(b->get_theme_stylebox("normal"), first);
}

TEST(ArtBoxDrawing, StandInUntilThePictureArrivesThenNineCells) {
  // The box is made once, before any art exists, and drawn both without and with it. That proves
  // the path is looked up when drawing, so a picture that arrives late shows up without restyling.
  auto box = ArtBox::make("ui/dialog/btn_primary_2x.png", 104, 28, 2,
                          ui_kit::flat_box(Color::hex(0x14244C), 12, 2, UIKit::GOLD));
  box->modulate_color = {1.18f, 1.18f, 1.18f, 1};
  const Rect2 r{0, 0, 200, 58};
  {
    render::RecordingCanvas rec;
    box->draw(rec, r);
    ASSERT_FALSE(rec.commands().empty());
    for (const auto& cmd : rec.commands()) EXPECT_EQ(cmd.texture, nullptr);
    // The stand-in is tinted like the picture would be: its fill is the navy brightened.
    bool tinted_fill = false;
    // The navy's blue channel is 0x4C, 76 of 255 or about 0.298, and the tint lifts it to about
    // 0.352. The alpha condition leaves out faded edge vertices, and one matching vertex is enough
    // because the border has other colours.
    for (const auto& cmd : rec.commands())
      for (const auto& v : cmd.vertices)
        tinted_fill |= std::abs(v.color.b - Color::hex(0x14244C).b * 1.18f) < 1e-3f && v.color.a > 0.99f;
    EXPECT_TRUE(tinted_fill);
  }
  test::ProvidedArt art;
  auto tex = art.add("ui/dialog/btn_primary_2x.png", 300, 100);
  {
    render::RecordingCanvas rec;
    box->draw(rec, r);
    // Four corners, four edges and the centre, one command each. The margins of 104 and 28 picture
    // pixels at a ratio of 2 give a first corner of 52 by 14.
    ASSERT_EQ(rec.commands().size(), 9u);
    for (const auto& cmd : rec.commands()) {
      EXPECT_EQ(cmd.texture, tex);
      EXPECT_FLOAT_EQ(cmd.color.r, 1.18f);
    }
    EXPECT_EQ(rec.commands()[0].rect, (Rect2{0, 0, 52, 14}));
  }
  box->modulate_color = UIKit::plate_tint("focus");
  render::RecordingCanvas rec;
  box->draw(rec, r);
  EXPECT_TRUE(rec.commands().empty());
}

// The second column names the palette whose colours are expected. Marble has no flat colours of
// its own and takes those of navy; its name matters when looking for art, as the next test shows.
TEST(ScrollStyles, FlatPalettesWithoutArt) {
  test::UiHarness h;
  struct Case {
    const char* palette;
    const char* colors;
  } cases[] = {{"navy", "navy"}, {"wood", "wood"}, {"marble", "navy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.palette);
    auto* s = h.make<ui::ScrollContainer>();
    UIKit::style_scrollbar(s, c.palette);
    const auto pal = UIKit::scroll_colors(c.colors);
    EXPECT_EQ(s->get_theme_constant("scroll_thickness"), 10);
    EXPECT_EQ(s->get_theme_constant("grabber_min_size"), 36);
    // The bare names belong to the vertical bar and the prefixed ones to the horizontal bar. Both
    // must be styled, or one bar of the same container would look different.
    for (const char* prefix : {"", "h_"}) {
      auto track = std::dynamic_pointer_cast<ui::StyleBoxFlat>(s->get_theme_stylebox(std::string(prefix) + "scroll"));
      ASSERT_NE(track, nullptr);
      expect_color(track->bg_color, pal.track);
      expect_color(track->border_color, pal.track_edge);
      EXPECT_FLOAT_EQ(track->border_width[0], 1);
      // A radius of 5 is half the bar's thickness of 10, which rounds the ends fully.
      EXPECT_FLOAT_EQ(track->corner_radius[0], 5);
      auto grab = std::dynamic_pointer_cast<ui::StyleBoxFlat>(s->get_theme_stylebox(std::string(prefix) + "grabber"));
      auto lit =
          std::dynamic_pointer_cast<ui::StyleBoxFlat>(s->get_theme_stylebox(std::string(prefix) + "grabber_highlight"));
      auto held =
          std::dynamic_pointer_cast<ui::StyleBoxFlat>(s->get_theme_stylebox(std::string(prefix) + "grabber_pressed"));
      ASSERT_TRUE(grab && lit && held);
      expect_color(grab->bg_color, pal.grabber);
      // Hover moves each channel 15 percent of the way to white, so 0.6 becomes 0.66 and nothing
      // passes 1. Holding scales by 0.9, so 0.6 becomes 0.54.
      EXPECT_NEAR(lit->bg_color.r, pal.grabber.r + (1 - pal.grabber.r) * 0.15f, 1e-4f);
      EXPECT_NEAR(held->bg_color.g, pal.grabber.g * 0.9f, 1e-4f);
      expect_color(grab->border_color, pal.grabber_edge);
      const bool horizontal = std::string(prefix) == "h_";
      // The inset lies along the direction of scrolling, so it changes sides with the bar. The two
      // insets of 18 add up to 36, the same as the minimum grabber size.
      EXPECT_FLOAT_EQ(grab->content_margin(horizontal ? ui::SIDE_LEFT : ui::SIDE_TOP), 18);
      EXPECT_FLOAT_EQ(grab->content_margin(horizontal ? ui::SIDE_RIGHT : ui::SIDE_BOTTOM), 18);
    }
  }
  // The loop compares the styles with scroll_colors itself, so a wrong palette would pass there.
  // These fixed numbers pin the palettes down.
  expect_color(UIKit::scroll_colors("wood").track, {0.08f, 0.06f, 0.05f, 0.9f});
  expect_color(UIKit::scroll_colors("navy").grabber_edge, {1.0f, 0.86f, 0.5f, 1});
}

TEST(ScrollStyles, ArtUnderTheGivenNameTurnedAndResizedToTheBar) {
  test::UiHarness h;
  test::ProvidedArt art;
  // The art has to be registered before the style call, which picks between textures and flat
  // boxes at that moment. When the tests share one process, the flat test has already styled
  // marble without art, so a failed lookup must not be remembered.
  art.add("ui/scroll/marble_track.png", 20, 80);
  art.add("ui/scroll/marble_grabber.png", 30, 60);
  auto* s = h.make<ui::ScrollContainer>();
  UIKit::style_scrollbar(s, "marble");
  auto v_track = std::dynamic_pointer_cast<ui::StyleBoxTexture>(s->get_theme_stylebox("scroll"));
  auto h_track = std::dynamic_pointer_cast<ui::StyleBoxTexture>(s->get_theme_stylebox("h_scroll"));
  ASSERT_TRUE(v_track && h_track);
  // The track is scaled to the bar's thickness with its proportions kept: 20 by 80 shrinks by half
  // to 10 by 40. The horizontal bar uses the same result turned, 40 by 10. The grabber's 30 by 60
  // shrinks to a third, giving the height of 20 checked below.
  EXPECT_EQ(v_track->texture->width(), 10);
  EXPECT_EQ(v_track->texture->height(), 40);
  EXPECT_EQ(h_track->texture->width(), 40);  // turned a quarter clockwise
  EXPECT_EQ(h_track->texture->height(), 10);
  EXPECT_FLOAT_EQ(v_track->texture_margin[ui::SIDE_TOP], 10);
  EXPECT_FLOAT_EQ(h_track->texture_margin[ui::SIDE_LEFT], 10);
  // The same art for every grabber state: hover and press do not change the look.
  auto g = std::dynamic_pointer_cast<ui::StyleBoxTexture>(s->get_theme_stylebox("grabber"));
  auto gl = std::dynamic_pointer_cast<ui::StyleBoxTexture>(s->get_theme_stylebox("grabber_highlight"));
  auto gp = std::dynamic_pointer_cast<ui::StyleBoxTexture>(s->get_theme_stylebox("grabber_pressed"));
  ASSERT_TRUE(g && gl && gp);
  EXPECT_EQ(g->texture, gl->texture);
  EXPECT_EQ(g->texture, gp->texture);
  EXPECT_EQ(g->texture->height(), 20);
  // The resized art is made once and shared.
  auto* s2 = h.make<ui::ScrollContainer>();
  UIKit::style_scrollbar(s2, "marble");
  // Equal texture pointers show that a second container reuses the scaled picture, so many
  // scrolling lists do not each hold a copy.
  EXPECT_EQ(std::dynamic_pointer_cast<ui::StyleBoxTexture>(s2->get_theme_stylebox("scroll"))->texture,
            v_track->texture);
}

TEST(SharedTheme, FieldsSlidersTogglesOptionListsAndPopups) {
  const auto& th = UIKit::theme();
  EXPECT_EQ(UIKit::theme(), th);  // built once
  test::UiHarness h;
  // The theme sits on the harness screen and the controls below get no styles of their own, so
  // each value read from them was inherited from it.
  h.screen->set_theme(th);
  auto* label = h.make<ui::Label>("x");
  expect_color(label->get_theme_color("font_color"), UIKit::CREAM);
  EXPECT_EQ(label->get_theme_font(), services::UIFonts::body());
  EXPECT_EQ(label->get_theme_font_size(), 16);

  auto* field = h.make<ui::LineEdit>();
  auto normal = std::dynamic_pointer_cast<ui::StyleBoxFlat>(field->get_theme_stylebox("normal"));
  // Focus is shown by the border, which goes from 1 to 2 wide and turns gold.
  auto focus = std::dynamic_pointer_cast<ui::StyleBoxFlat>(field->get_theme_stylebox("focus"));
  ASSERT_TRUE(normal && focus);
  expect_color(normal->bg_color, Color::hex(0x09122B));
  EXPECT_FLOAT_EQ(normal->corner_radius[0], 9);
  EXPECT_FLOAT_EQ(normal->border_width[0], 1);
  expect_color(normal->border_color, Color::hex(0xA8894A));
  EXPECT_FLOAT_EQ(focus->border_width[0], 2);
  expect_color(focus->border_color, UIKit::GOLD);
  EXPECT_FLOAT_EQ(normal->content_margin(ui::SIDE_LEFT), 14);
  EXPECT_FLOAT_EQ(normal->content_margin(ui::SIDE_TOP), 9);
  EXPECT_FLOAT_EQ(normal->shadow_size, 3);
  expect_color(field->get_theme_color("caret_color"), UIKit::GOLD);
  expect_color(field->get_theme_color("font_placeholder_color"), Color::hex(0x7F8BB0));

  auto* slider = h.make<ui::HSlider>();
  EXPECT_EQ(slider->get_theme_icon("grabber"), UIKit::slider_knob());
  auto fill = std::dynamic_pointer_cast<ui::StyleBoxFlat>(slider->get_theme_stylebox("grabber_area"));
  auto fill_hot = std::dynamic_pointer_cast<ui::StyleBoxFlat>(slider->get_theme_stylebox("grabber_area_highlight"));
  ASSERT_TRUE(fill && fill_hot);
  expect_color(fill->bg_color, Color::hex(0xD9B457));
  expect_color(fill_hot->bg_color, Color::hex(0xF0CC6A));

  auto* toggle = h.make<ui::CheckButton>("Music");
  EXPECT_EQ(toggle->get_theme_icon("checked"), UIKit::toggle_texture(true));
  EXPECT_EQ(toggle->get_theme_icon("unchecked"), UIKit::toggle_texture(false));
  EXPECT_EQ(toggle->get_theme_constant("h_separation"), 12);
  expect_color(toggle->get_theme_color("font_hover_pressed_color"), Color::white());

  // A disabled option list looks like an enabled one; a disabled plate button is dimmed.
  auto* option = h.make<ui::OptionButton>();
  auto opt_normal = art_box(option, "normal");
  auto opt_disabled = art_box(option, "disabled");
  ASSERT_TRUE(opt_normal && opt_disabled);
  EXPECT_EQ(opt_normal->path, "ui/dialog/btn_secondary_2x.png");
  // The same plate and border as the secondary button, 44 and 12 doubled to 88 and 24, but with
  // its own insets: 26 and 11 instead of 22 and 4.
  EXPECT_FLOAT_EQ(opt_normal->margins[0], 88);
  EXPECT_FLOAT_EQ(opt_normal->margins[1], 24);
  EXPECT_FLOAT_EQ(opt_normal->content_margin(ui::SIDE_LEFT), 26);
  EXPECT_FLOAT_EQ(opt_normal->content_margin(ui::SIDE_TOP), 11);
  expect_color(opt_disabled->modulate_color, Color::white());
  expect_color(option->get_theme_color("font_disabled_color"), UIKit::CREAM);
  // Option lists have tints of their own: pressed is 0.85 here against 0.82 for plate buttons, so
  // the two sets must not be merged.
  expect_color(art_box(option, "pressed")->modulate_color, {0.85f, 0.85f, 0.85f, 1});
  EXPECT_EQ(art_box(option, "focus")->modulate_color.a, 0);
  auto* plate = h.make<ui::Button>("Buy");
  UIKit::style_primary(plate);
  EXPECT_LT(art_box(plate, "disabled")->modulate_color.r, 1);

  // No popup is opened; the box is asked from the theme by type name. The lookup can come back
  // empty, hence the check before it is dereferenced.
  auto panel = th->stylebox("panel", "PopupMenu");
  ASSERT_TRUE(panel);
  auto pp = std::dynamic_pointer_cast<ui::StyleBoxFlat>(*panel);
  expect_color(pp->bg_color, Color::hex(0x0C1736));
  EXPECT_FLOAT_EQ(pp->border_width[0], 2);
  EXPECT_FLOAT_EQ(pp->corner_radius[0], 10);
  auto hover = std::dynamic_pointer_cast<ui::StyleBoxFlat>(*th->stylebox("hover", "PopupMenu"));
  EXPECT_NEAR(hover->bg_color.a, 0.28f, 1e-4f);
}

TEST(DrawnPictures, KnobAndToggles) {
  const auto& knob = UIKit::slider_knob();
  EXPECT_EQ(knob, UIKit::slider_knob());  // made once
  ASSERT_EQ(knob->width(), 26);
  ASSERT_EQ(knob->height(), 26);
  const auto& img = knob->image();
  EXPECT_EQ(img.pixel(0, 0).a, 0);                      // outside the disc
  EXPECT_EQ(img.pixel(13, 13).a, 255);                  // inside
  EXPECT_GT(img.pixel(13, 4).b, img.pixel(13, 22).b);   // light gold above deep gold
  const auto edge = img.pixel(13, 1);                   // the navy ring
  EXPECT_LT(edge.r, 40);
  EXPECT_EQ(img.pixel(13, 0).a, 0);                     // radius 12 in a 26 px picture
  // The centre of this pixel is 8.5 from the middle on both axes, about 12.02 away. The edge at
  // radius 12 runs right through it, so it must be partly transparent.
  EXPECT_GT(img.pixel(4, 4).a, 0);                      // the outer pixel fades, it is not cut
  EXPECT_LT(img.pixel(4, 4).a, 255);

  const auto& off = UIKit::toggle_texture(false)->image();
  const auto& on = UIKit::toggle_texture(true)->image();
  ASSERT_EQ(off.width(), 50);
  ASSERT_EQ(off.height(), 26);
  EXPECT_EQ(off.pixel(0, 0).a, 0);  // rounded ends
  EXPECT_EQ(on.pixel(49, 25).a, 0);
  // The knob sits at the left when off and at the right when on (2 px inside the end circles).
  auto knobness = [](const render::Image& im, int x) { return int(im.pixel(x, 13).r) + im.pixel(x, 13).g; };
  // The two samples lie ten pixels either side of the middle at x = 25. Red plus green serves as a
  // measure of brightness, and the light knob must win on the left when the toggle is off.
  EXPECT_GT(knobness(off, 15), knobness(off, 35));
  EXPECT_GT(knobness(on, 35) + 0, 0);
  EXPECT_NE(on.pixel(35, 13), on.pixel(15, 13));
}

TEST(SharedTheme, ToggleAndKnobPicturesAreDrawnAtTheirOwnSize) {
  test::UiHarness h;
  h.screen->set_theme(UIKit::theme());
  auto* toggle = h.make<ui::CheckButton>("Music");
  toggle->set_position({10, 10});
  auto* slider = h.make<ui::HSlider>();
  slider->set_rect({10, 80, 200, 26});
  slider->set_value(50);
  // Layout has to run before recording, because the sizes checked below come from the laid-out
  // controls.
  h.settle();
  auto rec = h.record();
  bool toggle_seen = false, knob_seen = false;
  for (const auto& cmd : rec->commands()) {
    // Commands are matched by texture pointer. The flags are needed because a loop that matches
    // nothing would otherwise pass without testing a size.
    if (cmd.texture == UIKit::toggle_texture(false)) {
      toggle_seen = true;
      EXPECT_EQ(cmd.rect.size, (Vec2{50, 26}));
    }
    if (cmd.texture == UIKit::slider_knob()) {
      knob_seen = true;
      EXPECT_EQ(cmd.rect.size, (Vec2{26, 26}));
    }
  }
  EXPECT_TRUE(toggle_seen);
  EXPECT_TRUE(knob_seen);
  toggle->set_pressed(true);
  auto on = h.record();
  bool on_seen = false;
  for (const auto& cmd : on->commands()) on_seen |= cmd.texture == UIKit::toggle_texture(true);
  EXPECT_TRUE(on_seen);
}

// These builders return owned nodes that work outside a tree and without the shared theme, so
// every look checked here was set on the nodes themselves.
TEST(SmallPieces, DividerHeadingAndRows) {
  auto div = UIKit::divider(240);
  EXPECT_EQ(div->mouse_filter(), ui::MouseFilter::Ignore);
  ASSERT_EQ(div->get_child_count(), 1);
  auto* pic = dynamic_cast<ui_kit::ArtRect*>(div->get_child(0));
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->path(), UIKit::DIVIDER);
  EXPECT_FLOAT_EQ(pic->custom_minimum_size().x, 240);

  auto with = UIKit::section_heading("Sound");
  ASSERT_EQ(with->get_child_count(), 3);
  auto* gap = dynamic_cast<ui::Control*>(with->get_child(1));
  EXPECT_FLOAT_EQ(gap->custom_minimum_size().y, 10);
  auto* label = dynamic_cast<ui::Label*>(with->get_child(2));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Sound");
  EXPECT_EQ(label->font_size(), 19);
  EXPECT_EQ(label->font(), services::UIFonts::heading_soft());
  expect_color(label->font_color(), UIKit::GOLD);
  // Without the divider the heading loses its first child and the gap shrinks from 10 to 1, which
  // moves the gap to index 0.
  auto without = UIKit::section_heading("Sound", false);
  ASSERT_EQ(without->get_child_count(), 2);
  EXPECT_FLOAT_EQ(dynamic_cast<ui::Control*>(without->get_child(0))->custom_minimum_size().y, 1);

  auto row = UIKit::list_row(false);
  auto box = art_box(row.get(), "panel");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->path, "ui/dialog/row_2x.png");
  // The row's border of 40 by 10 is doubled for its twin picture. Unlike the buttons, its side
  // inset is the full 40, not half the border.
  EXPECT_FLOAT_EQ(box->margins[0], 80);
  EXPECT_FLOAT_EQ(box->margins[1], 20);
  EXPECT_FLOAT_EQ(box->content_margin(ui::SIDE_LEFT), 40);
  EXPECT_FLOAT_EQ(box->content_margin(ui::SIDE_BOTTOM), 4);
  expect_color(box->modulate_color, Color::white());
  // The temporary row lives until the end of this statement, so the raw pointer stays valid while
  // its box is read.
  expect_color(art_box(UIKit::list_row(true).get(), "panel")->modulate_color, {1.12f, 1.1f, 1.0f, 1});
}

}  // namespace
