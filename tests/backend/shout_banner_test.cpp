// The shout banner's queue, markup, geometry and timing on the manual clock.
#include <gtest/gtest.h>

#include "backend/shout_banner.hpp"
#include "backend_scope.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/text/markup.hpp"

namespace torlune::backend {
namespace {

// Checks the shout banner from the arriving chat line to the strip leaving the screen. Lines come
// in through take() or the chat_received signal and wait in a queue with notices ahead of shouts.
// Inside a tree the banner takes the first one, measures it, fades in, scrolls, fades out and then
// takes the next. The queue tests use a banner outside a tree, the text tests call its static
// functions, and the timing tests step a manual clock with h.frame and h.advance. The exact
// positions and times rest on the fixed text size the fixture supplies.
json line(const char* channel, std::string body, std::string name = "Mira") {
  return {{"id", 1}, {"channel", channel}, {"sender", 7}, {"name", std::move(name)}, {"body", std::move(body)}};
}

// Lists the waiting lines in order. A line on show has already left the queue, while one held back
// by a battle is still in it.
std::vector<std::string> bodies(const ShoutBanner& b) {
  std::vector<std::string> out;
  for (const auto& l : b.queue()) out.push_back(l["body"]);
  return out;
}

TEST(ShoutBannerQueue, OnlyShoutsAndNoticesNoticesFirstAtMostEight) {
  test::BackendScope scope;
  ShoutBanner banner;  // outside a tree: lines only queue
  for (const char* ch : {"general", "whisper", "party", "guild", "system", ""}) banner.take(line(ch, ch));
  // A message that is not an object is ignored and must not throw.
  banner.take("not a line");
  EXPECT_TRUE(banner.queue().empty());

  for (const char* s : {"s1", "s2", "s3"}) banner.take(line("shout", s));
  banner.take(line("announce", "n1"));
  banner.take(line("announce", "n2"));
  // A notice goes behind the notices already waiting and ahead of the shouts, so n1 stays before
  // n2 although both arrived after s3.
  EXPECT_EQ(bodies(banner), (std::vector<std::string>{"n1", "n2", "s1", "s2", "s3"}));

  // Five lines are waiting, so these three fill the queue to its limit of 8.
  for (const char* s : {"s4", "s5", "s6"}) banner.take(line("shout", s));
  ASSERT_EQ(banner.queue().size(), 8u);
  banner.take(line("shout", "s7"));
  EXPECT_EQ(bodies(banner).back(), "s6") << "a shout arriving at 8 is dropped";
  banner.take(line("announce", "n3"));
  EXPECT_EQ(bodies(banner), (std::vector<std::string>{"n1", "n2", "n3", "s1", "s2", "s3", "s4", "s5"}))
      << "a notice pushes out the last shout";

  // A fresh banner with no shouts in it: when all 8 places hold notices there is nothing to push
  // out, so the newcomer is the one dropped.
  ShoutBanner notices;
  for (int i = 1; i <= 9; ++i) notices.take(line("announce", "n" + std::to_string(i)));
  ASSERT_EQ(notices.queue().size(), 8u);
  EXPECT_EQ(bodies(notices).back(), "n8") << "the ninth notice is dropped";
}

TEST(ShoutBannerText, PlayersTextsNeverBecomeMarkup) {
  test::LangScope lang("en");
  struct Case {
    json line;
    const char* shown;  // the plain text the label shows
  };
  // Square brackets from a player, in the name as in the body, turn into full-width ones, so no
  // tag can open, not even the escape [rb]. Line breaks and tabs become spaces to keep the text on
  // one line. A missing name is treated like an empty one and shows "?".
  const Case cases[] = {
      {line("shout", "[b]big[/b] [color=#f00]red"), "Mira: ［b］big［/b］ ［color=#f00］red"},
      {line("shout", "hi", "[url=x]Boss[/url]"), "［url=x］Boss［/url］: hi"},
      {line("shout", "hi", ""), "?: hi"},
      {json{{"channel", "shout"}, {"body", "hi"}}, "?: hi"},
      {line("shout", "two\nlines\tand [rb]"), "Mira: two lines and ［rb］"},
      {line("announce", "Server [restart] soon"), "[Notice] Server ［restart］ soon"},
  };
  for (const auto& c : cases) {
    const std::string markup = ShoutBanner::markup_for(c.line);
    EXPECT_EQ(render::strip_markup(markup), c.shown) << markup;
  }
  // The banner's own brackets are written as [lb] and [rb], which show as plain brackets. That
  // keeps them distinct from the full-width ones in a player's text.
  EXPECT_EQ(ShoutBanner::markup_for(line("announce", "Hi")), "[b][color=#ff8a70][lb]Notice[rb][/color][/b] [color=#fff3e6]Hi[/color]");
  EXPECT_EQ(ShoutBanner::markup_for(line("shout", "Hi")), "[rainbow freq=0.28 sat=0.75 val=1.0][b]Mira:[/b] Hi[/rainbow]");
  // The word for a notice follows the language in force when markup_for runs.
  test::LangScope th("th");
  EXPECT_EQ(render::strip_markup(ShoutBanner::markup_for(line("announce", "x"))), "[ประกาศ] x");
}

TEST(ShoutBannerText, BattleScreensByName) {
  // The name matches when it contains "battle" anywhere, in upper or lower case.
  const std::pair<const char*, bool> cases[] = {
      {"Battle", true}, {"res://screens/BattlePrototype", true}, {"arena_BATTLE_view", true},
      {"Lobby", false}, {"", false}, {"Batle", false},
  };
  for (const auto& [name, battle] : cases) EXPECT_EQ(ShoutBanner::is_battle_screen(name), battle) << name;
}

class ShoutBannerTiming : public ::testing::Test {
 protected:
  ShoutBannerTiming() {
    h.tree.register_screen("Lobby", [] { return std::make_unique<engine::Node>(); });
    h.tree.register_screen("BattleScreen", [] { return std::make_unique<engine::Node>(); });
    banner = h.add<ShoutBanner>();
    // A fixed 100 by 20 keeps the expected numbers independent of fonts.
    banner->set_measure([](const std::string&) { return engine::Vec2{100.0f, 20.0f}; });
    h.tree.change_screen("Lobby");
    h.frame();
  }
  // Goes through the signal and not take(), so the tests also cover the banner's own connection to
  // the Backend.
  void shout(const char* body) { Backend::instance().chat_received.emit(line("shout", body)); }

  // Declared before the tree, so it is destroyed after it, and the Backend is still there while
  // the nodes go away.
  test::BackendScope scope;
  test::HeadlessTree h;
  ShoutBanner* banner = nullptr;
};

// On the 1152-wide area: strip 692 wide (1152 - 460), run 656, text 100: 12.6 s of scrolling.
TEST_F(ShoutBannerTiming, FadeScrollFadeThenTheNextLine) {
  shout("one");
  shout("two");
  EXPECT_TRUE(banner->busy());
  EXPECT_EQ(bodies(*banner), std::vector<std::string>{"two"});
  EXPECT_FALSE(banner->strip().visible) << "the label learns its size first";

  h.frame();
  // Refers to the live strip, so the checks further down see it change as time advances.
  const auto& s = banner->strip();
  ASSERT_TRUE(s.visible);
  EXPECT_FALSE(s.notice);
  // Centred: (1152 - 692) / 2 = 230.
  EXPECT_FLOAT_EQ(s.rect.position.x, 230.0f);
  EXPECT_FLOAT_EQ(s.rect.position.y, 140.0f);
  EXPECT_FLOAT_EQ(s.rect.size.x, 692.0f);
  EXPECT_FLOAT_EQ(s.rect.size.y, 28.0f);
  // An inset of 18 on both sides leaves 692 - 36 = 656 for the text. The label starts at x 656,
  // just outside the right edge of that window.
  EXPECT_FLOAT_EQ(s.clip.position.x, 18.0f);
  EXPECT_FLOAT_EQ(s.clip.size.x, 656.0f);
  EXPECT_FLOAT_EQ(s.label.position.x, 656.0f);
  EXPECT_FLOAT_EQ(s.label.position.y, 3.0f);
  EXPECT_FLOAT_EQ(s.label.size.x, 108.0f);
  EXPECT_FLOAT_EQ(s.label.size.y, 20.0f);
  EXPECT_FLOAT_EQ(s.alpha, 0.0f);

  // Half of the 0.25 s fade, so about half the opacity.
  h.advance(0.125);
  EXPECT_NEAR(s.alpha, 0.5f, 0.07f);
  h.advance(0.125);
  EXPECT_NEAR(s.alpha, 1.0f, 0.07f);
  h.advance(6.3);  // half the scroll
  // The text covers 656 + 100 = 756 in 12.6 s, which is 60 per second. After 6.3 s it has moved
  // 378.
  EXPECT_NEAR(s.label.position.x, 656.0f - 378.0f, 2.0f);
  EXPECT_FLOAT_EQ(s.alpha, 1.0f);
  h.advance(6.3);
  EXPECT_NEAR(s.label.position.x, -100.0f, 2.0f) << "the text has left at the left end";
  h.advance(0.125);
  EXPECT_NEAR(s.alpha, 0.5f, 0.07f);
  EXPECT_EQ(bodies(*banner), std::vector<std::string>{"two"});
  // Together with the 0.125 s above this passes the end of the 0.25 s fade-out, the moment the
  // next line is taken.
  h.advance(0.15);
  EXPECT_EQ(bodies(*banner), std::vector<std::string>{}) << "the next line was taken";
  EXPECT_TRUE(banner->busy());
  h.frame();
  EXPECT_TRUE(banner->strip().visible);
  EXPECT_FLOAT_EQ(banner->strip().label.position.x, 656.0f);

  // A full run lasts 0.25 + 12.6 + 0.25 = 13.1 s, so this ends just after it.
  h.advance(13.2);
  EXPECT_FALSE(banner->strip().visible);
  EXPECT_FALSE(banner->busy()) << "idle once the queue is found empty";
}

TEST_F(ShoutBannerTiming, HeldWhileABattleIsOnScreen) {
  h.tree.change_screen("BattleScreen");
  h.frame();
  shout("during battle");
  // Busy although nothing is visible: the banner is waiting for the battle to end and has not
  // taken the line.
  EXPECT_TRUE(banner->busy());
  h.advance(10.0);
  h.frame();
  EXPECT_FALSE(banner->strip().visible);
  EXPECT_EQ(bodies(*banner), std::vector<std::string>{"during battle"}) << "the line stays first";

  h.tree.change_screen("Lobby");
  h.frame();
  double waited = 0.0;
  // The limit of 400 steps, 8 s in all, ends the loop even if the strip does not appear.
  for (int i = 0; i < 400 && !banner->strip().visible; ++i) {
    h.frame(0.02);
    waited += 0.02;
  }
  EXPECT_TRUE(banner->strip().visible);
  EXPECT_LE(waited, 3.0 + 0.05) << "shown within 3 s of leaving the battle";
  EXPECT_TRUE(banner->queue().empty());
}

TEST_F(ShoutBannerTiming, RunsWhilePausedNoticesStyledAndRepeatsShowTwice) {
  h.tree.set_paused(true);
  h.tree.set_time_scale(3.0);
  Backend::instance().chat_received.emit(line("announce", "n"));
  // line() gives each message the id 1, so these two are alike in every field and must still both
  // be shown.
  shout("same");
  shout("same");
  h.frame();
  EXPECT_TRUE(banner->strip().notice);
  EXPECT_FLOAT_EQ(banner->strip().ground.r, 0.32f);
  EXPECT_FLOAT_EQ(banner->strip().border.g, 0.42f);
  h.advance(0.25 + 12.6 + 0.25 + 0.01);
  h.frame();
  ASSERT_TRUE(banner->strip().visible) << "real time: pause and battle speed change nothing";
  EXPECT_FALSE(banner->strip().notice);
  EXPECT_FLOAT_EQ(banner->strip().ground.b, 0.3f);
  EXPECT_EQ(bodies(*banner), std::vector<std::string>{"same"}) << "ids are not compared";
}

TEST_F(ShoutBannerTiming, ATweenKilledFromOutsideNeverStallsTheQueue) {
  shout("one");
  shout("two");
  h.frame();
  h.advance(2.0);
  h.tree.kill_tweens(nullptr);  // e.g. a screen that stops every tween it can find
  // 2.0 + 11.1 is the full 13.1 s of an undisturbed run, plus a little to cross its end. Moving on
  // must therefore not depend on the tween finishing.
  h.advance(11.1 + 0.01);
  EXPECT_EQ(bodies(*banner), std::vector<std::string>{}) << "the next line was taken on time";
  h.frame();
  EXPECT_TRUE(banner->strip().visible);
  EXPECT_FLOAT_EQ(banner->strip().label.position.x, 656.0f);
}

TEST_F(ShoutBannerTiming, NarrowAreasAndShortTexts) {
  struct Case {
    float area_w;
    float text_w;
    float strip_w;
    float text_used;
  };
  // The strip is the area less 460, at most 700 and at least 36. For 1920 that is 1460, capped to
  // 700; for 300 it is -160, raised to 36, which leaves a text window of 0.
  const Case cases[] = {
      {1920.0f, 10.0f, 700.0f, 40.0f},  // capped at 700; text at least 40 wide
      {1152.0f, 0.0f, 692.0f, 40.0f},
      {300.0f, 50.0f, 36.0f, 50.0f},  // never narrower than its two insets
  };
  for (const auto& c : cases) {
    banner->set_visible_size([&] { return engine::Vec2{c.area_w, 648.0f}; });
    banner->set_measure([&](const std::string&) { return engine::Vec2{c.text_w, 0.0f}; });
    shout("x");
    h.frame();
    const auto& s = banner->strip();
    EXPECT_FLOAT_EQ(s.rect.size.x, c.strip_w) << c.area_w;
    EXPECT_FLOAT_EQ(s.rect.position.x, (c.area_w - c.strip_w) / 2.0f);
    EXPECT_FLOAT_EQ(s.text_width, c.text_used);
    EXPECT_FLOAT_EQ(s.label.size.y, 1.0f) << "at least 1 high";
    EXPECT_GE(s.clip.size.x, 0.0f);
    // Far longer than the slowest run here, about 12 s. The banner has to be idle again, or the
    // next row's shout would wait in the queue instead of being laid out at the new size.
    h.advance(60.0);
    h.advance(1.0);
    EXPECT_FALSE(banner->busy());
  }
}

}  // namespace
}  // namespace torlune::backend
