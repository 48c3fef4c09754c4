// The start screen: news pages and the tab glow, the server check's verdicts against the fake
// backend, the settings and quit dialogs (desktop only), START's fade to the sign-in screen, the
// recovery link's own START and Escape.
#include <gtest/gtest.h>

#include <cmath>

#include "lang_scope.hpp"
#include "render/text/text_shaper.hpp"
#include "backend_scope.hpp"
#include "screens/start/exit_door.hpp"
#include "screens/start/gear_icon.hpp"
#include "screens/start/server_bar.hpp"
#include "screens/start/start_plate_art.hpp"
#include "screens/start/tab_glow.hpp"
#include "services/ui_fonts.hpp"
#include "start_fixture.hpp"
#include "ui_kit/status_light.hpp"

namespace {


using namespace torlune;
using engine::Rect2;
using screens::StartScreen;
using test::FakeReply;
using Verdict = StartScreen::Verdict;

// Compares position and size part by part. The default tolerance suits fractions of the canvas;
// comparisons in pixels pass a wider one, such as 0.01.
bool near(const Rect2& a, const Rect2& b, float eps = 1e-4f) {
  return std::fabs(a.position.x - b.position.x) < eps && std::fabs(a.position.y - b.position.y) < eps &&
         std::fabs(a.size.x - b.size.x) < eps && std::fabs(a.size.y - b.size.y) < eps;
}

// Labels a page does not need stay in body_labels() but hidden, so the paragraphs on show are
// counted by visibility and not by the size of the list.
int visible_bodies(StartScreen* s) {
  int n = 0;
  for (auto* l : s->body_labels()) n += l->is_visible() ? 1 : 0;
  return n;
}

// --- news pages and the tab glow ---------------------------------------------------------------

TEST(StartScreenNews, EveryPageInBothLanguages) {
  for (const char* code : {"en", "th"}) {
    test::LangScope lang(code);
    const auto pages = StartScreen::_news_pages();
    // Asserted, not just expected, because pages 1 to 3 are indexed below.
    ASSERT_EQ(pages.size(), 4u) << code;
    for (const auto& p : pages) {
      EXPECT_FALSE(p.tab.empty());
      EXPECT_FALSE(p.title.empty());
      // A blank line parts two paragraphs, so three line breaks in a row would leave a stray one
      // in the text.
      EXPECT_EQ(p.body.find("\n\n\n"), std::string::npos) << p.title;
    }
    // Only the patch notes are a list, of six bullets in one paragraph.
    EXPECT_TRUE(pages[1].list);
    EXPECT_EQ(pages[1].body.find("\n\n"), std::string::npos);
    int bullets = 0;
    // The bullet sign takes three bytes in UTF-8, so a step of 3 moves past it and the same bullet
    // is not found twice.
    for (std::size_t at = 0; (at = pages[1].body.find("•  ", at)) != std::string::npos; at += 3) ++bullets;
    EXPECT_EQ(bullets, 6) << code;
    for (int i : {0, 2, 3}) EXPECT_FALSE(pages[i].list);
  }
  test::LangScope en("en");
  const auto pages = StartScreen::_news_pages();
  EXPECT_EQ(pages[0].tab, "News");
  EXPECT_EQ(pages[1].title, "Test version 1.0 - Major update");
  EXPECT_NE(pages[1].body.find("item mall"), std::string::npos);
  // This scope opens while the English one is still alive and takes over from it; the pages are
  // asked for again because their texts follow the language at the time of the call.
  test::LangScope th("th");
  EXPECT_EQ(StartScreen::_news_pages()[0].tab, "ข่าวสาร");
}

TEST(StartScreenNews, TabsShowTheirPagesAndTheGlowMovesInAFifthOfASecond) {
  test::StartFixture f;
  f.open();
  StartScreen* s = f.screen();
  ASSERT_NE(s, nullptr);
  // The first page is shown without moving the glow.
  EXPECT_EQ(s->page(), 0);
  // The glow is compared before any time is advanced, so a start from somewhere else would show up
  // here.
  EXPECT_TRUE(near(s->glow_fraction(), StartScreen::tab_rect(0, false)));
  EXPECT_EQ(s->news_title()->text(), "Alpha Development");
  EXPECT_EQ(visible_bodies(s), 2);

  // The order matters: it enters the list page from a paragraph page and leaves it again, and it
  // presses tab 3 twice.
  struct Case {
    int tab;
    const char* title;
    int paragraphs;
    bool list;
  } cases[] = {{2, "Events in Torluria", 2, false},
               {1, "Test version 1.0 - Major update", 1, true},
               {3, "Support for your journey", 2, false},
               {3, "Support for your journey", 2, false},  // the tab already shown
               {0, "Alpha Development", 2, false}};
  for (const auto& c : cases) {
    // Taken before the click, because the click runs a frame of its own. When the glow already
    // lies on the tab, as on the second press of tab 3, the check for movement at 0.1 s is
    // skipped.
    const Rect2 before = s->glow_fraction();
    ASSERT_TRUE(f.click(s->tab(c.tab))) << c.tab;
    EXPECT_EQ(s->page(), c.tab);
    EXPECT_EQ(s->news_title()->text(), c.title);
    EXPECT_EQ(visible_bodies(s), c.paragraphs) << c.title;
    if (!near(before, StartScreen::tab_rect(c.tab, false))) {
      f.h.advance(0.1);
      EXPECT_FALSE(near(s->glow_fraction(), StartScreen::tab_rect(c.tab, false))) << "still moving at 0.1 s";
    }
    // The second 0.1 s completes the 0.2 s of the move.
    f.h.advance(0.1);
    f.h.frame();
    EXPECT_TRUE(near(s->glow_fraction(), StartScreen::tab_rect(c.tab, false))) << c.tab;
    // The first label serves both kinds of page, so its alignment and font size must be switched
    // back after the list: tab 1 sets it left at 16, tab 3 returns it to centred at 17.
    const auto body = s->body_labels()[0];
    EXPECT_EQ(body->horizontal_alignment(), c.list ? ui::HAlign::Left : ui::HAlign::Center);
    EXPECT_EQ(body->font_size(), c.list ? 16 : 17);
  }
  // More paragraphs than before made a further label, which stays for later pages.
  EXPECT_EQ(s->body_labels().size(), 2u);
}

TEST(StartScreenNews, ListLinesUpUnderTheTitlesFirstLetterAndParagraphsStack) {
  test::StartFixture f;
  f.open();
  StartScreen* s = f.screen();
  f.click(s->tab(1));
  f.h.frame();
  auto font = services::UIFonts::body();
  ASSERT_NE(font, nullptr);
  // The title is centred at 0.704 of the canvas width, so its first letter starts half its
  // measured width to the left. With a width of 300 the list would begin at 811 - 150 = 661. The
  // size 25 must match the title's font size.
  const float title_w = render::TextShaper::measure(s->news_title()->text(), *font, 25);
  auto* body = s->body_labels()[0];
  EXPECT_NEAR(body->position().x, 0.704f * 1152 - title_w / 2, 0.5f);
  // The right edge is fixed at about 1011.5 whatever the title's width, so a longer title makes
  // the list wider.
  EXPECT_NEAR(body->position().x + body->size().x, 0.878f * 1152, 0.5f);
  // A list line is the font's line height at size 16 plus 2 of spacing. Six bullets in exactly six
  // lines also means that none of them wraps.
  const float line = font->line_height(16) + 2;
  EXPECT_NEAR(body->position().y, 0.475f * 648, 0.01f);
  EXPECT_NEAR(body->size().y, 6 * line, 0.01f);

  f.click(s->tab(0));
  f.h.frame();
  // Paragraph pages have their own line step, size 17 plus 3, and a fixed left edge instead of one
  // taken from the title.
  const float line17 = font->line_height(17) + 3;
  auto* first = s->body_labels()[0];
  auto* second = s->body_labels()[1];
  EXPECT_NEAR(first->position().x, 0.53f * 1152, 0.5f);
  EXPECT_NEAR(first->size().y, 3 * line17, 0.01f);
  // The second paragraph begins below the three lines of the first and a gap of 10. With a line
  // step of 25 that is 307.8 + 75 + 10 = 392.8.
  EXPECT_NEAR(second->position().y, 0.475f * 648 + 3 * line17 + 10, 0.01f);
  EXPECT_NEAR(second->size().y, 2 * line17, 0.01f);
}

TEST(StartScreenLayout, ControlsLieOverTheirArtAndTheVersionSitsBottomRight) {
  test::StartFixture f;
  f.open();
  StartScreen* s = f.screen();
  // The layout constants are fractions of the canvas, which the fixture sets to 1152 by 648: an x
  // of 0.5 becomes 576 pixels.
  auto px = [](const Rect2& r) {
    return Rect2{r.position.x * 1152, r.position.y * 648, r.size.x * 1152, r.size.y * 648};
  };
  // Button and plate share one rectangle, so the area that takes the press is the area where the
  // plate is drawn.
  EXPECT_TRUE(near(s->start_button()->global_rect(), px(StartScreen::START_RECT), 0.01f));
  EXPECT_TRUE(near(s->plate()->global_rect(), px(StartScreen::START_RECT), 0.01f));
  EXPECT_TRUE(near(s->server_button()->global_rect(), px(StartScreen::SERVER_RECT), 0.01f));
  EXPECT_TRUE(near(s->settings_button()->global_rect(), px(StartScreen::GEAR_RECT), 0.01f));
  // No board picture ships: on the drawn board the four tabs and their names stand in one row.
  for (int i = 0; i < 4; ++i) {
    const Rect2 tab = s->tab(i)->global_rect();
    EXPECT_TRUE(near(tab, px(StartScreen::tab_rect(i, false)), 0.01f));
    // Top and height are compared with the first tab and not with TAB_RECTS; on the drawn board
    // only the x position is checked against that table.
    EXPECT_NEAR(tab.position.y, s->tab(0)->global_rect().position.y, 0.01f) << i;
    EXPECT_NEAR(tab.size.y, s->tab(0)->global_rect().size.y, 0.01f) << i;
    EXPECT_NEAR(tab.position.x, StartScreen::TAB_RECTS[i].position.x * 1152, 0.01f) << i;
    EXPECT_EQ(s->tab(i)->tooltip_text(), StartScreen::_news_pages()[i].tab);
  }
  std::vector<float> name_rows;
  for (engine::Node* n : s->find_children("TabName*")) {
    if (auto* c = dynamic_cast<ui::Control*>(n)) name_rows.push_back(c->global_rect().position.y);
  }
  // The pattern could match more or fewer nodes than the tabs have names, and the loop below needs
  // at least one entry to compare with.
  ASSERT_EQ(name_rows.size(), 4u);
  for (float y : name_rows) EXPECT_NEAR(y, name_rows[0], 0.01f);
  // Over the painted board the tabs follow its perspective.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(StartScreen::tab_rect(i, true), StartScreen::TAB_RECTS[i]);
  const Rect2 v = s->version_label()->global_rect();
  EXPECT_NEAR(v.center().x, 0.9511f * 1152, 0.5f);
  EXPECT_NEAR(v.size.x, 150, 0.5f);
  EXPECT_NEAR(v.position.y, 0.9648f * 648, 0.5f);
  EXPECT_EQ(s->version_label()->text(), services::PatchUpdater::version_text());
  EXPECT_EQ(s->settings_button()->tooltip_text(), "Settings");
  // Layering: the version above the controls, the dialogs above the version.
  EXPECT_GT(s->version_label()->get_index(), s->tab_glow()->get_index());
  // Order among the children decides what lies on top, so a node inserted between these can change
  // which one covers the other.
  EXPECT_LT(s->version_label()->get_index(), s->server_dialog()->get_index());
  EXPECT_LT(s->server_dialog()->get_index(), s->settings_dialog()->get_index());
  EXPECT_LT(s->settings_dialog()->get_index(), s->exit_dialog()->get_index());
  // The pointer over the server button lights the bar; over the gear it spins it.
  f.h.move_to(s->server_button()->global_rect().center());
  EXPECT_TRUE(s->server_bar()->hovered);
  f.h.move_to(s->settings_button()->global_rect().center());
  EXPECT_FALSE(s->server_bar()->hovered);
  // The spin is given 0.3 s to build up before its speed is compared.
  f.h.advance_frames(0.3);
  EXPECT_NEAR(s->gear()->speed(), screens::GearIcon::SPIN_SPEED, 1e-9);
}

// --- server check ---------------------------------------------------------------------------

TEST(StartScreenServer, VerdictRules) {
  // The rows sit on both sides of each limit: 199 ms is still Smooth and 200 is Normal, 449 is
  // still Normal and 450 is Slow. Being offline or unreachable decides first, and the time then
  // plays no part in the text.
  struct Case {
    bool online, reachable;
    int ms;
    Verdict v;
    const char* text;
  } cases[] = {
      {false, true, 10, Verdict::Offline, "Offline play only"},
      {true, false, 10, Verdict::CannotConnect, "Cannot connect"},
      {true, true, 0, Verdict::Smooth, "Smooth • 0 ms"},
      {true, true, 199, Verdict::Smooth, "Smooth • 199 ms"},
      {true, true, 200, Verdict::Normal, "Normal • 200 ms"},
      {true, true, 449, Verdict::Normal, "Normal • 449 ms"},
      {true, true, 450, Verdict::Slow, "Slow • 450 ms"},
      {true, true, 5000, Verdict::Slow, "Slow • 5000 ms"},
  };
  test::LangScope en("en");
  for (const auto& c : cases) {
    const Verdict v = StartScreen::verdict(c.online, c.reachable, c.ms);
    EXPECT_EQ(v, c.v) << c.text;
    EXPECT_EQ(StartScreen::verdict_text(v, c.ms), c.text);
  }
  EXPECT_EQ(StartScreen::verdict_text_color(Verdict::Normal), engine::Color::hex(0xF0D070));
  EXPECT_EQ(StartScreen::verdict_light_color(Verdict::CannotConnect), (engine::Color{0.95f, 0.35f, 0.3f, 1}));
  // Checking has no fixed light colour, so the result is an empty optional that callers have to
  // test before use.
  EXPECT_FALSE(StartScreen::verdict_light_color(Verdict::Checking).has_value());
  test::LangScope th("th");
  EXPECT_EQ(StartScreen::verdict_text(Verdict::Normal, 200), "ปกติ • 200 ms");
}

// The clock holds a start and an end reading for each of two requests, and the time shown is the
// difference of the last pair: 0, 90, 1000, 1200 gives 1200 - 1000 = 200 ms.
struct HealthCase {
  const char* name;
  std::vector<FakeReply> replies;
  std::vector<std::int64_t> clock;
  std::size_t requests;
  const char* status;
};

TEST(StartScreenServer, HealthAnswersGiveTheirVerdicts) {
  std::vector<HealthCase> cases;
  // The first answer took 90 ms and would read Smooth, so Normal can come from the second one
  // alone.
  cases.push_back({"second of two answers decides the time", {FakeReply::json(200, {{"ok", true}})}, {0, 90, 1000, 1200},
                   2, "Normal • 200 ms"});
  cases.push_back({"a fast answer", {FakeReply::json(200, {{"ok", true}})}, {0, 500, 1000, 1042}, 2, "Smooth • 42 ms"});
  // A 404 counts as reachable, and the time is 500 - 20 = 480 ms.
  cases.push_back({"a 404 still means the server answered", {FakeReply::empty(404)}, {0, 10, 20, 500}, 2,
                   "Slow • 480 ms"});
  // A 503 does not stop the check after the first request: two are still sent before the verdict.
  cases.push_back({"a server error", {FakeReply::text(503, "unavailable")}, {0, 10, 20, 30}, 2, "Cannot connect"});
  // Without any answer the check ends after one request, so the second pair of clock values
  // belongs to a request that is not made.
  cases.push_back({"a dropped connection", {FakeReply::drop()}, {0, 10, 20, 30}, 1, "Cannot connect"});
  for (auto& c : cases) {
    test::StartFixture f;
    // Answers wait until "Checking…" has been seen.
    auto gate = std::make_shared<test::Gate>();
    // Each case names one reply, and that reply has to answer both requests of the check. The gate
    // keeps them back until the test opens it.
    for (auto& r : c.replies) f.net.server.on("GET", StartScreen::HEALTH_PATH, FakeReply(r).held_by(gate));
    // The queue must be filled before the check starts, since readings are taken from its front;
    // once it is empty the fixture's clock gives 0.
    f.clock.assign(c.clock.begin(), c.clock.end());
    f.open();
    StartScreen* s = f.screen();
    EXPECT_EQ(s->server_name()->text(), "Asia") << c.name;
    f.click(s->server_button());
    EXPECT_TRUE(s->server_dialog()->is_visible());
    EXPECT_EQ(s->server_status()->text(), "Checking…");
    // Waiting until the server holds a request shows that the check is really under way, so the
    // status read above belongs to a running check.
    ASSERT_TRUE(gate->wait_held()) << c.name;
    gate->open();
    // The frames have to keep running here, because the answers come back through the main queue.
    ASSERT_TRUE(f.run_until([&] { return !s->ping_busy(); })) << c.name;
    EXPECT_EQ(s->server_status()->text(), c.status) << c.name;
    const auto sent = f.net.requests_to(StartScreen::HEALTH_PATH);
    EXPECT_EQ(sent.size(), c.requests) << c.name;
    for (const auto& r : sent) {
      EXPECT_EQ(r.method, "GET");
      EXPECT_EQ(r.header("apikey"), test::BackendNet::KEY);
    }
  }
}

TEST(StartScreenServer, TheCheckSendsTheKeyAloneOnConnectionsOfItsOwn) {
  test::StartFixture f;
  // Signed in with a session: neither the user's token nor the session travels with the check.
  f.net.backend().set_access_token("user-token");
  f.net.backend().session_key = "session-1";
  f.net.server.on("GET", StartScreen::HEALTH_PATH, FakeReply::json(200, {{"ok", true}}));
  f.open();
  StartScreen* s = f.screen();
  f.click(s->server_button());
  // No clock values are scripted, so the readings are all 0; this test looks at the requests and
  // not at the verdict.
  ASSERT_TRUE(f.run_until([&] { return !s->ping_busy(); }));
  const auto sent = f.net.requests_to(StartScreen::HEALTH_PATH);
  // Two requests must be there before both are indexed for the comparison of their connections.
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& r : sent) {
    EXPECT_EQ(r.header("apikey"), test::BackendNet::KEY);
    EXPECT_EQ(r.header("Authorization"), "");
    EXPECT_EQ(r.header("x-tl-session"), "");
    EXPECT_EQ(r.header("Content-Type"), "");
    EXPECT_EQ(r.header("Accept-Encoding"), "");  // no compressed answer asked for
  }
  // Each request is one-shot: a connection of its own, not a kept one.
  EXPECT_NE(sent[0].connection, sent[1].connection);
}

TEST(StartScreenServer, CannotConnectTurnsTheLightRed) {
  test::StartFixture f;
  f.net.server.on("GET", StartScreen::HEALTH_PATH, FakeReply::text(503, "down"));
  f.open();
  StartScreen* s = f.screen();
  f.click(s->server_button());
  ASSERT_TRUE(f.run_until([&] { return !s->ping_busy(); }));
  EXPECT_EQ(s->server_status()->text(), "Cannot connect");
  // This is the colour of the status text; the colour of the light for the same verdict is checked
  // in VerdictRules.
  EXPECT_EQ(s->server_status()->font_color(), engine::Color::hex(0xFF8A7A));
}

TEST(StartScreenServer, OneCheckAtATimeAndTheResultLandsInTheHiddenRow) {
  test::StartFixture f;
  auto gate = std::make_shared<test::Gate>();
  f.net.server.on("GET", StartScreen::HEALTH_PATH, FakeReply::json(200, {{"ok", true}}).held_by(gate));
  // The first check measures 130 - 100 = 30 ms from its second pair.
  f.clock = {0, 10, 100, 130};
  f.open();
  StartScreen* s = f.screen();
  f.click(s->server_button());
  ASSERT_TRUE(gate->wait_held(1));
  // Closed and opened again while the first check waits: no second check.
  s->server_dialog()->hide();
  // The dialog is hidden first because its shade would otherwise take the click meant for the
  // button. Hiding it does not cancel the waiting check.
  f.click(s->server_button());
  // The counter goes up when a check starts, so it stays at 1 although the button was pressed
  // twice.
  EXPECT_EQ(s->server_checks(), 1);
  EXPECT_EQ(s->server_status()->text(), "Checking…");
  s->server_dialog()->hide();
  gate->open();
  ASSERT_TRUE(f.run_until([&] { return !s->ping_busy(); }));
  EXPECT_FALSE(s->server_dialog()->is_visible());
  // The row is written while its dialog is hidden, so the result is not lost for a player who
  // closed it early.
  EXPECT_EQ(s->server_status()->text(), "Smooth • 30 ms");
  // The next opening checks again and shows "Checking…" first.
  auto second = std::make_shared<test::Gate>();
  // A new reply with a closed gate holds back the second check as well, long enough to read the
  // status before its answer.
  f.net.server.on("GET", StartScreen::HEALTH_PATH, FakeReply::json(200, {{"ok", true}}).held_by(second));
  // The queue is replaced whole, so nothing of the first check can shift the readings: 350 - 100 =
  // 250 ms.
  f.clock = {0, 10, 100, 350};
  f.click(s->server_button());
  EXPECT_EQ(s->server_checks(), 2);
  // The earlier "Smooth • 30 ms" must be gone as soon as the new check begins.
  EXPECT_EQ(s->server_status()->text(), "Checking…");
  second->open();
  ASSERT_TRUE(f.run_until([&] { return !s->ping_busy(); }));
  EXPECT_EQ(s->server_status()->text(), "Normal • 250 ms");
}

TEST(StartScreenServer, OfflineBuildSaysSoAndAsksNothing) {
  test::StartFixture f;
  // An empty configuration makes the build offline. It has to be set before the screen opens,
  // because the server's name is read right after that.
  f.net.backend().configure("", "");
  f.open();
  StartScreen* s = f.screen();
  EXPECT_EQ(s->server_name()->text(), "Offline");
  f.click(s->server_button());
  // Half a second of frames gives a request time to go out, so the empty list below means
  // something.
  f.h.advance_frames(0.5);
  EXPECT_EQ(s->server_status()->text(), "Offline play only");
  EXPECT_EQ(s->server_checks(), 0);
  EXPECT_TRUE(f.net.requests_to(StartScreen::HEALTH_PATH).empty());
}

TEST(StartScreenServer, LeavingDuringACheckDropsIt) {
  test::StartFixture f;
  auto gate = std::make_shared<test::Gate>();
  f.net.server.on("GET", StartScreen::HEALTH_PATH, FakeReply::json(200, {{"ok", true}}).held_by(gate));
  f.open();
  // The screen is not kept in a pointer here, since the change to the sign-in screen ends its use.
  f.click(f.screen()->server_button());
  ASSERT_TRUE(gate->wait_held(1));
  f.h.tree.change_screen(StartScreen::LOGIN);
  f.h.frame();
  // The order is the point of the test: the screen is left first and the answer let through
  // afterwards, so it arrives with no start screen to show it.
  gate->open();
  f.net.settle();
  f.h.frames(3);
  // Besides the name, this depends on the late answer being handled without touching the screen
  // that was left.
  EXPECT_EQ(f.current(), StartScreen::LOGIN);
}

// --- settings and quit --------------------------------------------------------------------------

TEST(StartScreenDialogs, QuitGoesThroughTheSettingsWindowOnDesktop) {
  test::StartFixture f;
  f.open();
  StartScreen* s = f.screen();
  f.click(s->settings_button());
  ASSERT_TRUE(s->settings_dialog()->is_visible());
  // The pointer is kept and clicked further down, so the button must outlive the hiding and
  // reopening of its window.
  auto* quit = s->settings_dialog()->find_child<ui::Button>("Quit");
  ASSERT_NE(quit, nullptr);
  // The server dialog and the settings window hide each other (opened as their buttons would:
  // each dialog's shade covers the other's button).
  s->_open_server_dialog();
  EXPECT_TRUE(s->server_dialog()->is_visible());
  EXPECT_FALSE(s->settings_dialog()->is_visible());
  s->_open_settings_dialog();
  EXPECT_FALSE(s->server_dialog()->is_visible());
  EXPECT_TRUE(s->settings_dialog()->is_visible());
  s->_open_server_dialog();
  EXPECT_FALSE(s->settings_dialog()->is_visible());
  s->_open_settings_dialog();
  // Each dialog gets 0.2 s of frames after opening before one of its buttons is clicked.
  f.h.advance_frames(0.2);
  ASSERT_TRUE(f.click(quit));
  EXPECT_TRUE(s->exit_dialog()->is_visible());
  EXPECT_FALSE(s->settings_dialog()->is_visible());
  f.h.advance_frames(0.2);
  ASSERT_TRUE(f.click(s->exit_dialog()->find_child<ui::Button>("Cancel")));
  EXPECT_FALSE(s->exit_dialog()->is_visible());
  // Cancel closes the dialog and must not leave a request to quit behind.
  EXPECT_FALSE(f.h.tree.quit_requested());

  s->_open_exit_dialog();
  f.h.advance_frames(0.2);
  ASSERT_TRUE(f.click(s->exit_dialog()->find_child<ui::Button>("Quit")));
  ASSERT_NE(s->quit_fade(), nullptr);
  // The fade to quit lasts 0.3 s, so half of it gives an alpha of 0.5. The quit is requested at
  // its end and not at the press.
  f.h.advance(0.15);
  EXPECT_NEAR(s->quit_fade()->color().a, 0.5f, 0.02f);
  EXPECT_FALSE(f.h.tree.quit_requested());
  // Together 0.31 s have passed, just beyond the end of the fade.
  f.h.advance(0.16);
  EXPECT_TRUE(f.h.tree.quit_requested());
}

TEST(StartScreenDialogs, NoQuitAwayFromTheDesktop) {
  test::StartFixture f;
  // Set after the fixture, whose constructor allows quitting, and before the screen opens, so the
  // settings window is made without the button. The fixture's destructor clears the override.
  StartScreen::set_quit_allowed_override(false);
  f.open();
  StartScreen* s = f.screen();
  f.click(s->settings_button());
  ASSERT_TRUE(s->settings_dialog()->is_visible());
  // The button does not exist at all here, so code that looks it up must expect null.
  EXPECT_EQ(s->settings_dialog()->find_child<ui::Button>("Quit"), nullptr);
  // The refusal comes before anything else is changed: the settings window stays open although the
  // exit dialog was asked for.
  s->_open_exit_dialog();
  EXPECT_FALSE(s->exit_dialog()->is_visible());
  EXPECT_TRUE(s->settings_dialog()->is_visible());
}

TEST(StartScreenDialogs, EscapeHidesTheFirstVisibleDialog) {
  test::StartFixture f;
  f.open();
  StartScreen* s = f.screen();
  // Nothing open: the key is not taken.
  EXPECT_FALSE(f.h.key(engine::keys::ESCAPE));
  s->_open_server_dialog();
  // A true result means that the key was taken, so nothing behind the dialog gets it.
  EXPECT_TRUE(f.h.key(engine::keys::ESCAPE));
  EXPECT_FALSE(s->server_dialog()->is_visible());
  s->_open_settings_dialog();
  // A key repeat does nothing.
  EXPECT_FALSE(f.h.key(engine::keys::ESCAPE, engine::mods::NONE, true, true));
  EXPECT_TRUE(s->settings_dialog()->is_visible());
  EXPECT_TRUE(f.h.key(engine::keys::ESCAPE));
  EXPECT_FALSE(s->settings_dialog()->is_visible());
  s->_open_exit_dialog();
  // Shown directly to have two dialogs open at once. Escape closes the exit dialog first and
  // leaves the server dialog, so one press closes one dialog.
  s->server_dialog()->show();
  EXPECT_TRUE(f.h.key(engine::keys::ESCAPE));
  EXPECT_FALSE(s->exit_dialog()->is_visible());
  EXPECT_TRUE(s->server_dialog()->is_visible());
}

// --- START ------------------------------------------------------------------------------------

// A patching build whose update checks are only counted (the factory makes no updater).
struct CountedUpdateChecks {
  // Member initialisers run before the constructor's body, so this keeps the earlier value before
  // the body sets it to true.
  bool supported = services::PatchUpdater::supported_build;
  int made = 0;
  CountedUpdateChecks() {
    services::PatchUpdater::supported_build = true;
    // The factory holds a pointer to this object, so the destructor must clear it before the
    // counter goes away.
    StartScreen::set_updater_factory([this] {
      ++made;
      return std::unique_ptr<services::PatchUpdater>();
    });
  }
  ~CountedUpdateChecks() {
    // The flag is static and shared by all tests in the process, so it goes back to what it was.
    services::PatchUpdater::supported_build = supported;
    StartScreen::set_updater_factory(nullptr);
  }
};

TEST(StartScreenStart, FadesForFourTenthsThenOpensTheSignInScreen) {
  test::StartFixture f;
  f.open();
  StartScreen* s = f.screen();
  // The plate follows the button's pointer state.
  f.h.move_to(s->start_button()->global_rect().center());
  EXPECT_TRUE(s->plate()->hovered);
  // Press and release are sent apart so that the pressed look can be checked in between; the fade
  // is looked for after the release.
  f.h.press(s->start_button()->global_rect().center());
  EXPECT_TRUE(s->plate()->pressed);
  f.h.release(s->start_button()->global_rect().center());
  EXPECT_FALSE(s->plate()->pressed);
  ASSERT_NE(s->start_fade(), nullptr);
  EXPECT_TRUE(s->leaving());
  // Half of the 0.4 s fade gives an alpha of 0.5, with the start screen still current.
  f.h.advance(0.2);
  EXPECT_NEAR(s->start_fade()->color().a, 0.5f, 0.02f);
  EXPECT_EQ(f.current(), StartScreen::SCREEN);
  // A second press changes nothing: the fade runs to its end once.
  s->_on_start_pressed();
  // This makes 0.39 s, just short of the end, and the next step 0.41 s. Had the second press
  // started the fade anew, the change would not come before 0.6 s.
  f.h.advance(0.19);
  EXPECT_EQ(f.current(), StartScreen::SCREEN);
  f.h.advance(0.02);
  // The new screen's name is read after one more frame, in which the change can take effect.
  f.h.frame();
  EXPECT_EQ(f.current(), StartScreen::LOGIN);
}

TEST(StartScreenStart, ARecoveryLinkPressesStartItselfAndSkipsTheUpdateCheck) {
  // One link that worked and one that failed: both must lead to the sign-in screen, so an error
  // does not leave the player on the title.
  const json recoveries[] = {{{"access_token", "tok"}, {"type", "recovery"}},
                             {{"error", "access_denied"}, {"error_description", "Email link is invalid or has expired"}}};
  for (const auto& recovery : recoveries) {
    test::StartFixture f;
    // Declared after the fixture, so it is destroyed first and takes its factory away while the
    // fixture still exists.
    CountedUpdateChecks checks;
    // The recovery must be known before the screen opens, because the screen presses START by
    // itself with no input from the test.
    f.net.backend().recovery = recovery;
    f.open();
    f.h.frame();
    ASSERT_NE(f.screen()->start_fade(), nullptr) << recovery.dump();
    f.h.advance(0.41);
    f.h.frame();
    EXPECT_EQ(f.current(), StartScreen::LOGIN);
    EXPECT_EQ(checks.made, 0);
  }
}

TEST(StartScreenStart, WithoutRecoveryAPatchingBuildChecksOnce) {
  test::StartFixture f;
  CountedUpdateChecks checks;
  f.open();
  // Longer than the 0.4 s fade, so a START that pressed itself would already have left the screen.
  f.h.advance_frames(0.5);
  EXPECT_EQ(checks.made, 1);
  EXPECT_EQ(f.screen()->start_fade(), nullptr);
  // The factory returns null, and a check without an updater must pass quietly with no dialog.
  EXPECT_EQ(f.screen()->update_dialog(), nullptr);
}

TEST(StartScreenStart, AppOpenIsReportedOncePerRun) {
  test::StartFixture f;
  f.open();
  f.h.tree.change_screen(StartScreen::LOGIN);
  f.h.frame();
  f.open();
  // The reports travel in the background, so they are all let in before being counted; otherwise a
  // second one could be missed.
  f.net.settle();
  int opens = 0;
  for (const auto& r : f.net.requests_to(test::rpc("log_event"))) {
    // value() falls back to an empty string, so a report without the field is passed over instead
    // of throwing. Other events may use the same call and are not counted.
    if (r.json_body().value("p_event", "") == "app_open") {
      ++opens;
      EXPECT_TRUE(r.json_body()["p_data"].contains("boot_ms"));
      EXPECT_EQ(r.json_body()["p_data"].value("lang", ""), "en");
    }
  }
  EXPECT_EQ(opens, 1);
}

}  // namespace

namespace {

// StartFixture is left out on purpose, since it registers the sign-in screen. Here the start
// screen is the only one the tree knows.
TEST(StartScreenStart, WithoutTheSignInScreenStartStaysOnTheTitle) {
  test::HeadlessTree h;
  test::BackendScope backend;
  render::set_canvas_size(h.tree, {1152, 648});
  h.tree.register_screen(StartScreen::SCREEN, [] { return std::make_unique<StartScreen>(); });
  h.tree.change_screen(StartScreen::SCREEN);
  h.frame();
  auto* s = dynamic_cast<StartScreen*>(h.tree.current_screen());
  ASSERT_NE(s, nullptr);
  s->_on_start_pressed();
  // Beyond the 0.4 s a fade would take. The failed change must leave neither a fade over the title
  // nor the leaving state set.
  h.advance(0.5);
  EXPECT_FALSE(s->leaving());
  EXPECT_EQ(s->start_fade(), nullptr);
  EXPECT_EQ(h.tree.current_screen_name(), StartScreen::SCREEN);
}

TEST(StartScreenDialogs, TheQuitButtonSwingsTheDoorOpen) {
  test::StartFixture f;
  f.open();
  StartScreen* s = f.screen();
  s->_open_exit_dialog();
  f.h.advance_frames(0.3);
  auto* door = s->exit_dialog()->find_child<screens::ExitDoor>("ExitDoor");
  ASSERT_NE(door, nullptr);
  // The pointer only rests on Quit and nothing is pressed, so the door follows hovering and not
  // the click.
  f.h.move_to(s->exit_dialog()->find_child<ui::Button>("Quit")->global_rect().center());
  f.h.advance_frames(0.3);
  // Compared exactly, so the swing must stop at its end value and not just come close to it; the
  // same holds for the way back to 0.
  EXPECT_EQ(door->open(), 1.0f);
  // A point near the corner, away from the button, ends the hovering and lets the door close.
  f.h.move_to({5, 5});
  f.h.advance_frames(0.3);
  EXPECT_EQ(door->open(), 0.0f);
}

}  // namespace
