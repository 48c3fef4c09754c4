// Labels and rich text: minimum size from the text, wrapping with the width, cutting with an
// ellipsis, links, fitting the content and following the end of a chat.
#include <gtest/gtest.h>

#include "render/text/font.hpp"
#include "render/text/font_library.hpp"
#include "ui/box_container.hpp"
#include "ui/label.hpp"
#include "ui/rich_text_label.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

using engine::Vec2;
using test::UiHarness;

TEST(Labels, MinimumSizeFollowsTextAndFontSize) {
  UiHarness h;
  auto* small = h.make<Label>("Gold");
  auto* big = h.make<Label>("Gold");
  big->set_font_size(32);
  auto* thai = h.make<Label>("ทอง");
  h.settle();
  Vec2 s = small->get_combined_minimum_size(), b = big->get_combined_minimum_size();
  EXPECT_GT(s.x, 20);
  // The other label keeps the default size, so a ratio near 2 against 32 puts that default at
  // about 16. The tolerance accepts 1.75 to 2.25, as glyph widths and line heights need not scale
  // exactly.
  EXPECT_NEAR(b.x / s.x, 2.0f, 0.25f);
  EXPECT_NEAR(b.y / s.y, 2.0f, 0.25f);
  EXPECT_GT(thai->get_combined_minimum_size().x, 10) << "Thai text comes through the fallback face";
  small->set_text("Gold and gems");
  EXPECT_GT(small->get_combined_minimum_size().x, s.x * 2);
  // No settle() runs after set_text(), so both the new minimum and the new size must be available
  // without waiting for a frame.
  EXPECT_EQ(small->size().x, small->get_combined_minimum_size().x) << "an unsized label grows";
}

TEST(Labels, AutowrapModesGrowTheHeightAtTheWidth) {
  struct Case {
    AutowrapMode mode;
    const char* text;
    // A lower bound, as the exact number of lines depends on the font's glyph widths.
    int min_lines;
  };
  // The Arbitrary text has no spaces, so it can only wrap between letters. The Thai text has none
  // either, yet uses Word mode, so its word breaks must be found without them.
  const Case cases[] = {
      {AutowrapMode::Word, "The quick brown fox jumps over the lazy dog", 3},
      {AutowrapMode::WordSmart, "Supercalifragilisticexpialidocious words", 2},
      {AutowrapMode::Arbitrary, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnop", 3},
      {AutowrapMode::Word, "ผู้เล่นยินดีต้อนรับสู่เกมของเราวันนี้", 2},
  };
  for (const auto& c : cases) {
    UiHarness h;
    auto* col = h.make<VBoxContainer>();
    // The width of 120 is what the labels wrap to. The height of 10 is too small on purpose, so
    // that the column has to grow.
    col->set_size({120, 10});
    auto* l = col->make_child<Label>(c.text);
    l->set_autowrap_mode(c.mode);
    h.settle();
    EXPECT_EQ(l->size().x, 120) << c.text;
    EXPECT_GE(l->get_line_count(), c.min_lines) << c.text;
    // If the label asked for its unwrapped width, the column would be stretched past 120 and
    // nothing would wrap.
    EXPECT_EQ(l->get_combined_minimum_size().x, 0) << "a wrapping label asks no width";
    // Ties height to line count at 16 units or more a line: three lines need at least 48.
    EXPECT_GE(l->size().y, l->get_line_count() * 16.0f) << c.text;
    EXPECT_EQ(col->size().y, l->size().y) << "the column grows with the wrapped label";
  }
}

TEST(Labels, EllipsisCutsALineThatDoesNotFit) {
  UiHarness h;
  auto* l = h.make<Label>("A very long hero name that cannot fit");
  l->set_ellipsis(true);
  l->set_size({90, 20});
  h.settle();
  EXPECT_TRUE(l->is_truncated());
  ASSERT_EQ(l->text_layout().lines.size(), 1u);
  // Half a unit of slack for fractional glyph widths.
  EXPECT_LE(l->text_layout().lines[0].width, 90.5f);
  // The label stays at the 90 it was given. Without the ellipsis an unsized label grows to its
  // text, and then nothing would be cut.
  EXPECT_EQ(l->size().x, 90);
  l->set_size({900, 20});
  // The cut is worked out again for the new width, with no settle() in between.
  EXPECT_FALSE(l->is_truncated());
}

TEST(Labels, FontRoleResolverPicksTheRoleFont) {
  UiHarness h;
  auto role_font = render::Font::make({render::FontLibrary::face(render::FontLibrary::NOTO_SANS_BOLD)});
  // The resolver is set for the whole process, not for one label. It returns null for a role it
  // does not know, which sends the label to its theme font.
  set_font_role_resolver([&](std::string_view r) { return r == "heading" ? role_font : nullptr; });
  auto* l = h.make<Label>("Title");
  l->set_font_role("heading");
  EXPECT_EQ(l->font(), role_font);
  l->set_font_role("unknown");
  EXPECT_NE(l->font(), role_font) << "an unknown role falls back to the theme font";
  // The lambda refers to the local role_font, so it must be removed before this test returns or
  // later labels would call it with a dangling reference.
  set_font_role_resolver(nullptr);
}

TEST(RichText, LinkClickEmitsItsMetaAndPlainTextDoesNot) {
  UiHarness h;
  auto* r = h.make<RichTextLabel>("Read the [url=rules]rules[/url] or [b]not[/b]");
  r->set_rect({0, 0, 600, 40});
  std::vector<std::string> metas;
  r->meta_clicked.connect([&](const std::string& m) { metas.push_back(m); });
  h.settle();
  const auto& links = r->text_layout().links;
  // Guards links[0] below; the bold tag must not count as a link.
  ASSERT_EQ(links.size(), 1u);
  // The middle of the link's box. The label sits at (0, 0), so its own coordinates and the canvas
  // coordinates that click() takes are the same.
  Vec2 on_link{links[0].x + links[0].w * 0.5f, links[0].y + links[0].h * 0.5f};
  EXPECT_EQ(r->get_cursor_shape(on_link), CursorShape::PointingHand);
  h.click(on_link);
  // Same line, but x 2 falls in the first word, ahead of the link.
  h.click({2, on_link.y});
  EXPECT_EQ(metas, (std::vector<std::string>{"rules"}));
  EXPECT_EQ(r->get_parsed_text(), "Read the rules or not");
}

TEST(RichText, FitContentAndScrollFollowingForChat) {
  UiHarness h;
  auto* chat = h.make<RichTextLabel>();
  chat->set_rect({0, 0, 300, 60});
  chat->set_scroll_following(true);
  // The line break goes before each message except the first, so the text does not end in an empty
  // line that would push the last message up.
  for (int i = 0; i < 12; ++i)
    chat->append_text(std::string(i ? "\n" : "") + "[color=#ffd700]Player" + std::to_string(i) + "[/color]: hello");
  h.settle();
  EXPECT_EQ(chat->size().y, 60) << "without fit-content the chat keeps its height";
  auto rec = h.record();
  // The drawn text ends at the bottom of the box: the last lines are in view.
  float lowest = -1e9f, highest = 1e9f;
  for (const auto& c : rec->commands())
    for (const auto& v : c.vertices) {
      // Vertices are brought into canvas units by the command's transform. Clipping is not applied
      // to them, so text scrolled out of the box is still measured.
      Vec2 p = c.state.transform.xform(v.pos);
      lowest = std::max(lowest, p.y);
      highest = std::min(highest, p.y);
    }
  EXPECT_LE(lowest, 62);
  // Together with the upper limit this puts the end of the text between 40 and 62 in a box 60
  // high. Scrolled too far, the text would end higher; not scrolled, it would run far below.
  EXPECT_GT(lowest, 40);
  EXPECT_LT(highest, 0) << "earlier lines are above the box (clipped)";

  auto* note = h.make<RichTextLabel>("one\ntwo\nthree");
  note->set_fit_content(true);
  // Starts with no height, so all of the final height comes from fitting the three lines.
  note->set_size({200, 0});
  h.settle();
  EXPECT_GE(note->size().y, 3 * 16.0f);
}

}  // namespace
}  // namespace torlune::ui

namespace torlune::ui {
namespace {

// Left edge and top of the drawn glyphs of a label, in canvas units.
Rect2 glyph_bounds(test::UiHarness& h) {
  auto rec = h.record();
  Rect2 b;
  // The first vertex starts the box. Growing from a default rectangle would pull in the origin,
  // and centred text would then seem to begin at 0. With nothing drawn, the default rectangle is
  // returned.
  bool first = true;
  for (const auto& c : rec->commands())
    for (const auto& v : c.vertices) {
      Vec2 p = c.state.transform.xform(v.pos);
      b = first ? Rect2{p, {}} : b.expand_to(p);
      first = false;
    }
  return b;
}

TEST(Labels, AlignmentPlacesTheTextInTheBoxAndClipCutsIt) {
  struct Case {
    HAlign h;
    VAlign v;
    // Ranges, not exact values, since glyphs do not fill their line box. Centred text must lie
    // within 20 units of the middle (150, 50); right and bottom text within 40 and 30 units of
    // those edges.
    float x_min, x_max, y_min, y_max;  // where the glyphs' box must lie
  };
  // "OK" at 16 px in a 300x100 box at (0, 0).
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 0, 40, 0, 30},
      {HAlign::Center, VAlign::Center, 130, 170, 30, 70},
      {HAlign::Right, VAlign::Bottom, 260, 300, 70, 100},
  };
  for (const auto& c : cases) {
    // A new harness each time, so the recording holds the glyphs of one label only.
    test::UiHarness h;
    auto* l = h.make<Label>("OK");
    l->set_rect({0, 0, 300, 100});
    l->set_horizontal_alignment(c.h);
    l->set_vertical_alignment(c.v);
    h.settle();
    Rect2 g = glyph_bounds(h);
    EXPECT_GE(g.position.x, c.x_min) << int(c.h);
    EXPECT_LE(g.end().x, c.x_max) << int(c.h);
    EXPECT_GE(g.position.y, c.y_min) << int(c.v);
    EXPECT_LE(g.end().y, c.y_max) << int(c.v);
  }
  test::UiHarness h;
  auto* l = h.make<Label>("A label far wider than its little box");
  l->set_clip_text(true);
  l->set_size({60, 20});
  h.settle();
  EXPECT_EQ(l->size().x, 60) << "a clipped label asks no width";
  auto rec = h.record();
  ASSERT_FALSE(rec->commands().empty());
  // The clip is optional, so it has to be present before its right edge can be read.
  ASSERT_TRUE(rec->commands()[0].state.clip.has_value());
  EXPECT_LE(rec->commands()[0].state.clip->end().x, 60.5f);
}

}  // namespace
}  // namespace torlune::ui
