// The standard dialog: structure, placement on the frame, closing, the shade's pointer rule,
// and label fitting.
#include <gtest/gtest.h>

#include "kit_fixtures.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/ui_harness.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/ui_kit.hpp"

namespace {

using namespace torlune;
using engine::Rect2;
using engine::Vec2;
using ui_kit::DialogLayer;
using ui_kit::UIKit;

// The dialog takes its words from the current language, so the source is fixed to English before
// each test and removed after it. The source is static and would otherwise carry over into other
// tests.
struct DialogTest : ::testing::Test {
  test::UiHarness h;
  void SetUp() override {
    services::Lang::set_source([] { return std::string("en"); });
  }
  void TearDown() override { services::Lang::set_source(nullptr); }
};

TEST_F(DialogTest, MadeHiddenAsLastChildWithNamedParts) {
  // Gives the screen an earlier child, so that being last means something; get_child(-1) counts
  // from the end.
  h.make<ui::Button>("Beneath");
  DialogLayer* d = UIKit::make_dialog(h.screen, "Settings");
  ASSERT_NE(d, nullptr);
  // make_dialog() only builds the dialog. The caller fills content() and then calls show().
  EXPECT_FALSE(d->is_visible());
  EXPECT_EQ(h.screen->get_child(-1), d);
  EXPECT_EQ(d->z_index(), 50);
  EXPECT_TRUE(d->is_z_relative());
  EXPECT_EQ(d->theme(), UIKit::theme());

  // The node names are part of the contract: looking parts up by path must give the same objects
  // as the accessors further down.
  auto* panel = d->get_node<ui::PanelContainer>("Panel");
  auto* content = d->get_node<ui::VBoxContainer>("Panel/Content");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->get_child_count(), 0);
  EXPECT_EQ(content->separation(), 12);
  EXPECT_EQ(d->panel(), panel);
  EXPECT_EQ(d->content(), content);

  // Drawing order: shade, panel, plate, title, close button.
  ASSERT_EQ(d->get_child_count(), 5);
  EXPECT_EQ(d->get_child(0), d->shade());
  EXPECT_EQ(d->get_child(1), panel);
  EXPECT_EQ(d->get_child(2), d->title_plate());
  EXPECT_EQ(d->get_child(3), d->title_label());
  EXPECT_EQ(d->get_child(4), d->close_button());

  ui::Label* title = d->title_label();
  EXPECT_EQ(title->name(), "Title");
  EXPECT_EQ(title->text(), "Settings");
  EXPECT_EQ(title->font_size(), 20);
  EXPECT_EQ(title->font(), services::UIFonts::heading());
  // The title and its plate lie over the panel in drawing order, so they must let the pointer
  // through to whatever is beneath.
  EXPECT_EQ(title->mouse_filter(), ui::MouseFilter::Ignore);
  // The metadata holds the label's path relative to the dialog, not a pointer, so it has to go
  // through get_node() to reach the label.
  EXPECT_EQ(d->get_meta("title_label"), "Title");
  EXPECT_EQ(d->get_node(d->get_meta("title_label").get<std::string>()), title);

  EXPECT_EQ(d->title_plate()->mouse_filter(), ui::MouseFilter::Ignore);
  EXPECT_TRUE(d->close_button()->is_visible());
  EXPECT_EQ(d->close_button()->size(), (Vec2{40, 40}));
  EXPECT_EQ(d->close_button()->tooltip_text(), "Close");

  const auto shade = d->shade()->color();
  EXPECT_FLOAT_EQ(shade.r, 0.02f);
  EXPECT_FLOAT_EQ(shade.g, 0.035f);
  EXPECT_FLOAT_EQ(shade.b, 0.09f);
  EXPECT_FLOAT_EQ(shade.a, 0.78f);
}

TEST_F(DialogTest, PanelAnchorsAndFrameMargins) {
  DialogLayer* d = UIKit::make_dialog(h.screen, "T", 0.7f);
  h.settle();
  ui::PanelContainer* p = d->panel();
  // Opposite anchors add up to 1, which centres the panel: 0.24 and 0.76 across, 0.19 and 0.81
  // down. On a canvas 1152 wide that gives a left edge at 276.48 and a width of 599.04.
  EXPECT_FLOAT_EQ(p->anchor(ui::SIDE_LEFT), 0.24f);
  EXPECT_FLOAT_EQ(p->anchor(ui::SIDE_TOP), 0.19f);
  EXPECT_FLOAT_EQ(p->anchor(ui::SIDE_RIGHT), 0.76f);
  EXPECT_FLOAT_EQ(p->anchor(ui::SIDE_BOTTOM), 0.81f);
  EXPECT_NEAR(p->rect().position.x, 1152 * 0.24f, 0.01f);
  EXPECT_NEAR(p->rect().size.x, 1152 * 0.52f, 0.01f);
  auto box = p->get_theme_stylebox("panel");
  EXPECT_FLOAT_EQ(box->content_margin(ui::SIDE_LEFT), 34);
  EXPECT_FLOAT_EQ(box->content_margin(ui::SIDE_RIGHT), 34);
  EXPECT_FLOAT_EQ(box->content_margin(ui::SIDE_TOP), 52);
  EXPECT_FLOAT_EQ(box->content_margin(ui::SIDE_BOTTOM), 43);
  // The style box is held through its base type; the cast gives access to the picture path, art
  // margins and pixel ratio. Those art margins (108) are separate from the content margins above.
  auto art = std::dynamic_pointer_cast<ui_kit::ArtBox>(box);
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->path, "ui/dialog/frame_2x.png");
  EXPECT_FLOAT_EQ(art->margins[0], 108);
  EXPECT_FLOAT_EQ(art->pixel_ratio, 2);
  // Content sits inside the frame's margins.
  EXPECT_NEAR(d->content()->rect().position.x, 34, 0.01f);
  EXPECT_NEAR(d->content()->rect().position.y, 52, 0.01f);
}

TEST_F(DialogTest, PlateTitleAndCloseButtonFollowThePanel) {
  // The plate picture is provided so its aspect is known exactly: 600 x 120 (1 : 5).
  test::ProvidedArt art;
  art.add(UIKit::TITLE_PLATE, 600, 120);
  DialogLayer* d = UIKit::make_dialog(h.screen, "T");
  h.settle();
  // The plate is 220 narrower than the panel, held between 170 and 300. A panel of 450 gives 230,
  // 389 would give 169 and is raised to 170, and 940 would give 720 and is cut to 300. The pairs
  // 389/390 and 519/520 sit at the two limits.
  struct Case {
    float panel_width;
    float plate_width;
  } cases[] = {{300, 170}, {389, 170}, {390, 170}, {450, 230}, {519, 299}, {520, 300}, {940, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel_width);
    const Rect2 panel{100, 150, c.panel_width, 400};
    // Moves the panel directly; the plate, title and close button must follow at once, as no frame
    // is run before they are read.
    test::place_at(d->panel(), panel);
    const Rect2 plate = d->title_plate()->rect();
    const float ph = c.plate_width / 5;
    EXPECT_NEAR(plate.size.x, c.plate_width, 0.01f);
    EXPECT_NEAR(plate.size.y, ph, 0.01f);
    EXPECT_NEAR(plate.center().x, panel.center().x, 0.01f);
    // The plate is centred on the panel's top edge, then raised by 4. For the panel of 450 the
    // plate is 46 high, so its top is 150 - 23 - 4 = 123.
    EXPECT_NEAR(plate.position.y, 150 - ph / 2 - 4, 0.01f);
    const Rect2 title = d->title_label()->rect();
    EXPECT_NEAR(title.position.x, plate.position.x, 0.01f);
    // The title starts a tenth of the plate's height plus 2 below the plate's top. With the plate
    // at 123 and 46 high, that is 129.6.
    EXPECT_NEAR(title.position.y, plate.position.y + ph / 10 + 2, 0.01f);
    EXPECT_NEAR(title.size.x, plate.size.x, 0.01f);
    const Vec2 close = d->close_button()->rect().center();
    // The button's centre keeps a fixed distance from the panel's top right corner, 50 in and 61
    // down, whatever the plate's size.
    EXPECT_NEAR(close.x, 100 + c.panel_width - 50, 0.01f);
    EXPECT_NEAR(close.y, 150 + 61, 0.01f);
  }
}

TEST_F(DialogTest, PlateOfAPanelNearlyAsTallAsTheScreenStaysOnIt) {
  test::ProvidedArt art;
  art.add(UIKit::TITLE_PLATE, 600, 120);
  DialogLayer* d = UIKit::make_dialog(h.screen, "T");
  h.settle();
  // Panel tops from well below the screen's top edge to right at it: the plate (300 x 60) rides
  // the frame while it fits and stops at the screen's top edge, still over the frame's edge.
  for (float top : {80.0f, 34.0f, 24.0f, 0.0f}) {
    SCOPED_TRACE(top);
    test::place_at(d->panel(), {100, top, 900, 400});
    const Rect2 plate = d->title_plate()->rect();
    // 34 is half the plate's height of 60 plus the lift of 4. A top of 80 gives 46, and 34 gives
    // exactly 0; a top of 24 would give -10 and is held at 0.
    EXPECT_NEAR(plate.position.y, std::max(top - 34, 0.0f), 0.01f);
    EXPECT_GT(plate.position.y + plate.size.y, top) << "the plate still covers the frame's top edge";
    // 8 is a tenth of 60 plus 2. The title is placed from the plate's final position, after it was
    // held on the screen.
    EXPECT_NEAR(d->title_label()->rect().position.y, plate.position.y + 8, 0.01f) << "the title follows";
  }
}

TEST_F(DialogTest, PlateKeepsAStandInAspectWithoutItsPicture) {
  DialogLayer* d = UIKit::make_dialog(h.screen, "T");
  test::place_at(d->panel(), {0, 100, 450, 300});
  const Rect2 plate = d->title_plate()->rect();
  EXPECT_NEAR(plate.size.x, 230, 0.01f);
  EXPECT_NEAR(plate.size.y, 230 * UIKit::TITLE_PLATE_STAND_IN_ASPECT, 0.01f);
}

TEST_F(DialogTest, CloseButtonHidesAndNeverFrees) {
  DialogLayer* d = UIKit::make_dialog(h.screen, "T");
  d->show();
  h.settle();
  int hidden = 0;
  // The signal fires for showing as well as hiding, so only changes that leave the dialog hidden
  // are counted. It is connected after show(), which keeps that first change out.
  d->visibility_changed.connect(d, [&] { hidden += d->is_visible() ? 0 : 1; });
  h.click(test::UiHarness::center(d->close_button()));
  // Leaves time for a queued free to run, so the checks below would notice a dialog that removed
  // itself.
  h.frames(2);
  EXPECT_FALSE(d->is_visible());
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(d->is_queued_for_deletion());
  EXPECT_EQ(h.screen->get_child(-1), d);
  // Shown again, it keeps its content.
  d->content()->make_child<ui::Label>("kept");
  d->show();
  d->hide();
  d->show();
  EXPECT_EQ(d->content()->get_child_count(), 1);
}

TEST_F(DialogTest, NotClosableHasNoCloseButtonShown) {
  DialogLayer* d = UIKit::make_dialog(h.screen, "Leave the battle?", 0.7f, false);
  d->show();
  h.settle();
  EXPECT_FALSE(d->close_button()->is_visible());
  // Aims at the spot where the close button's centre would be, 50 in from the panel's right edge
  // and 61 down. A button that was merely invisible but still took clicks would close the dialog
  // here.
  h.click(Vec2{d->panel()->global_rect().end().x - 50, d->panel()->global_rect().position.y + 61});
  h.frame();
  EXPECT_TRUE(d->is_visible());
}

TEST_F(DialogTest, ShadeAboveZeroBlocksTheHostsControlsBeneath) {
  struct Case {
    float alpha;
    bool beneath_pressed;
  } cases[] = {{0.78f, false}, {0.2f, false}, {0.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    // Each case builds its own screen and does not use the fixture's, so no earlier dialog lies
    // over this one.
    test::UiHarness hh;
    auto* beneath = hh.make<ui::Button>("Under");
    beneath->set_rect({10, 10, 120, 40});  // outside the panel
    int under = 0;
    beneath->pressed.connect(beneath, [&] { ++under; });
    DialogLayer* d = UIKit::make_dialog(hh.screen, "T", c.alpha);
    auto* ok = d->content()->make_child<ui::Button>("OK");
    int oks = 0;
    ok->pressed.connect(ok, [&] { ++oks; });
    d->show();
    hh.frames(2);
    // The centre of the button beneath. It is left of the panel, so only the shade can stand
    // between the pointer and the button.
    hh.click({70, 30});
    EXPECT_EQ(under, c.beneath_pressed ? 1 : 0);
    // Any alpha above zero blocks, even a faint 0.2. At exactly zero the shade ignores the pointer
    // and the screen beneath stays usable.
    EXPECT_EQ(d->shade()->mouse_filter(), c.alpha > 0 ? ui::MouseFilter::Stop : ui::MouseFilter::Ignore);
    // The dialog's own controls answer either way.
    hh.click(test::UiHarness::center(ok));
    EXPECT_EQ(oks, 1);
    // Hidden, it blocks nothing.
    d->hide();
    hh.frame();
    hh.click({70, 30});
    // The count runs on from the first click: a blocking shade gives 0 + 1, a clear one 1 + 1.
    EXPECT_EQ(under, c.beneath_pressed ? 2 : 1);
  }
}

TEST_F(DialogTest, CloseTooltipFollowsTheLanguage) {
  // Takes the place of the English source from SetUp before the dialog is made, since the tooltip
  // is read straight afterwards.
  services::Lang::set_source([] { return std::string("th"); });
  DialogLayer* d = UIKit::make_dialog(h.screen, "ตั้งค่า");
  EXPECT_EQ(d->close_button()->tooltip_text(), "ปิด");
}

TEST_F(DialogTest, FrameBoxes) {
  auto window = UIKit::window_frame_box();
  EXPECT_EQ(window->path, "ui/dialog/frame_2x.png");
  EXPECT_FLOAT_EQ(window->margins[1], 108);
  EXPECT_FLOAT_EQ(window->pixel_ratio, 2);
  // The bare frame adds no space at the top for content, unlike the dialog's panel, which has 52.
  EXPECT_FLOAT_EQ(window->content_margin(ui::SIDE_TOP), 0);
  auto panel = UIKit::panel_frame_box();
  EXPECT_EQ(panel->path, "ui/hero_page/panel_frame_2x.png");
  EXPECT_FLOAT_EQ(panel->margins[0], 56);
  EXPECT_FLOAT_EQ(panel->margins[3], 56);
  // Callers can change the margins of their box without affecting another user's. `window` keeps
  // the first box alive, so the second cannot turn up at the same address.
  EXPECT_NE(UIKit::window_frame_box(), window);  // a new box on every call
}

// --- fitting ------------------------------------------------------------------------------------

float one_line_width(const ui::FontPtr& font, const std::string& text, int size) {
  // No wrapping width is set, so the paragraph stays on one line and its width is that of the
  // whole text. This lets the tests check fit_size() against a separate measurement.
  render::TextParagraph p;
  render::TextStyle st;
  st.font = font;
  st.size = size;
  p.set_style(st);
  p.set_text(text);
  return p.size().x;
}

TEST(FitSize, LargestSizeThatFitsOneLine) {
  auto font = services::UIFonts::body();
  const std::string text = "Claim the daily reward";
  // The cases are fractions of a measured width, so they do not depend on the exact metrics of the
  // font.
  const float w24 = one_line_width(font, text, 24);
  ASSERT_GT(w24, 0);
  struct Case {
    float width;
    int start;
    int minimum;
  } cases[] = {{w24 + 1, 24, 9}, {w24 * 0.75f, 24, 9}, {w24 * 0.5f, 24, 9}, {5, 24, 9}, {5, 24, 14}, {1, 8, 9}, {1, 9, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const int s = UIKit::fit_size(font, text, c.width, 1, c.start, c.minimum);
    // The search only runs downwards from start. With a start of 8 and a minimum of 9 there is
    // nowhere to go, and the result is 8, below the minimum.
    if (c.start <= c.minimum) {
      EXPECT_EQ(s, c.start);  // returned unchanged
      continue;
    }
    EXPECT_LE(s, c.start);
    EXPECT_GE(s, c.minimum);
    // At the minimum the text may still be too wide, so the fit is only checked above it.
    if (s > c.minimum) {
      EXPECT_LE(one_line_width(font, text, s), c.width);
    }
    // One size larger must overflow, otherwise fit_size() would have shrunk the text more than
    // needed.
    if (s < c.start) {
      EXPECT_GT(one_line_width(font, text, s + 1), c.width);  // the largest that fits
    }
  }
  EXPECT_EQ(UIKit::fit_size(font, text, 5, 1, 24, 9), 9);  // never fits: the minimum
}

TEST(FitSize, SeveralLinesCountWrappedLines) {
  auto font = services::UIFonts::body();
  const std::string text = "Your hero reached a new level and learned a stronger skill";
  const float w = one_line_width(font, text, 20);
  // Half the one-line width at 20 needs about two lines at 20.
  const int two = UIKit::fit_size(font, text, w * 0.55f, 2, 20);
  // Two lines of 0.55 hold 1.1 times the text's width, which leaves a little room for breaking
  // between words, so the starting size is kept.
  EXPECT_EQ(two, 20);
  const int one = UIKit::fit_size(font, text, w * 0.55f, 1, 20);
  EXPECT_LT(one, 20);
  // Three lines of 0.2 hold only 0.6 of the text at size 20, so it has to shrink. The minimum is
  // left to its default, which the last check puts at 9 or more.
  const int three = UIKit::fit_size(font, text, w * 0.2f, 3, 20);
  EXPECT_LT(three, 20);
  EXPECT_GE(three, 9);
}

TEST(FitLabel, OnlyEverShrinks) {
  test::UiHarness h;
  auto* label = h.make<ui::Label>("A rather long caption for a narrow plate");
  label->set_font(services::UIFonts::body());
  label->set_font_size(22);
  UIKit::fit_label(label, 300);
  const int fitted = label->font_size();
  EXPECT_LT(fitted, 22);
  EXPECT_GE(fitted, 9);
  // A short text afterwards keeps the smaller size.
  label->set_text("OK");
  // The fit starts from the label's present size, not from the 22 it once had. A label reused for
  // new text must have its size set again first if it is to grow back.
  UIKit::fit_label(label, 300);
  EXPECT_EQ(label->font_size(), fitted);
  // A longer text shrinks further from the current size.
  label->set_text("A rather long caption for a narrow plate, and then some more words");
  UIKit::fit_label(label, 300);
  EXPECT_LT(label->font_size(), fitted);
  // Too long even at the minimum: left at the minimum.
  label->set_font_size(22);
  // One unbroken run of letters, far wider than 120 even at the minimum size of 11.
  label->set_text(std::string(200, 'W'));
  UIKit::fit_label(label, 120, 1, 11);
  EXPECT_EQ(label->font_size(), 11);
}

TEST(FitLabel, LeavesAFittingLabelWithoutOverride) {
  test::UiHarness h;
  auto* label = h.make<ui::Label>("OK");
  label->set_font(services::UIFonts::body());
  // No size has been set on this label, so the value read is the one it gets by default, and a fit
  // that succeeds at once must leave it alone.
  const int before = label->font_size();
  UIKit::fit_label(label, 400);
  EXPECT_EQ(label->font_size(), before);
  // A null label is accepted and skipped, so callers need no check of their own; the test passes
  // if the call simply returns.
  UIKit::fit_label(nullptr, 100);  // nothing to fit
}

}  // namespace
