// The web game's main road in a real browser: sign-in, the lobby, a stage's fight on AUTO at 4x,
// its results and back to the lobby.
#include <gtest/gtest.h>

#include "battle_road_fixture.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "ui_kit/home_medallion.hpp"
#include "web_page_fixture.hpp"

namespace torlune::test {
namespace {

namespace sb = supabase;

// Where the road's controls sit on the 1152 x 648 canvas in Thai (the page's first language):
// the same road walked once in the headless tree, offline.
struct RoadLayout {
  Vec2 battle, adventure, chapter1, stage11, start, story_skip, auto_play, speed, stage_map, home;
};

struct RoadProbe : BattleRoadTest {
  void TestBody() override {}

  RoadLayout walk() {
    RoadLayout out;
    SetUp();
    data::set_language("th");
    install_battle();
    h.tree.change_screen(screens::MainLobby::SCREEN);
    h.advance_frames(1.0);
    out.battle = tap_group("tut_menu_battle");
    h.advance_frames(0.5);
    out.adventure = tap_group("tut_card_adventure");
    h.advance_frames(0.8);
    auto* world = need(dynamic_cast<screens::WorldMap*>(h.tree.current_screen()), "the world map");
    out.chapter1 = tap(world->plate(1));
    h.advance_frames(0.8);
    auto* map = need(dynamic_cast<screens::StageSelect*>(h.tree.current_screen()), "the stage map");
    out.home = centre(need(map->home_button(), "the stage map's home"));
    out.stage11 = tap(map->medal("1-1"));
    h.advance_frames(0.5);
    out.start = tap(need(map->popup(), "the stage window")->start_button());
    // The opening story of a first visit: its Skip, one scene at a time.
    for (int i = 0; i < 8; ++i) {
      h.advance_frames(0.5);
      screens::DialoguePlayer* story = cutscene();
      if (!story) break;
      out.story_skip = tap(story->skip_button());
    }
    h.advance_frames(0.5);
    screens::BattleUI* ui = need(battle_ui(), "the fight");
    out.auto_play = centre(ui->auto_button());
    out.speed = centre(ui->speed_button());
    auto_at_four_times(ui);
    need(fight_to_result(ui), "the result window");
    h.advance_frames(1.5);
    out.stage_map = tap_group(screens::BattleResultWindow::TUT_MAP);
    TearDown();
    return out;
  }
  // The headless road must reach each step; a step it missed stops the case with its name.
  template <class T>
  static T* need(T* found, const char* what) {
    if (!found) throw std::runtime_error(std::string("the headless road found no ") + what);
    return found;
  }
  Vec2 tap(ui::Control* c) {
    const Vec2 at = centre(need(c, "control to press"));
    click(c);
    return at;
  }
  Vec2 tap_group(const char* group) { return tap(dynamic_cast<ui::Control*>(h.tree.get_first_node_in_group(group))); }
};

const RoadLayout& road() {
  static const RoadLayout l = [] {
    RoadProbe probe;
    return probe.walk();
  }();
  return l;
}

struct WebRoad : WebPage {
  // A signed-in player past the first lesson and the stage's closing story, with three heroes
  // and a full stamina bar; the stage calls of one fight answered.
  void script_player() {
    json session = sb::auth_session("access-web", "refresh-web", 3600, sb::auth_user("web", "web@example.com", false));
    session.erase("expires_at");  // dated by the game's own clock
    server->on("POST", TOKEN, FakeReply::json(200, session));
    json copies = json::array(), heroes = json::array();
    for (const char* id : {"aiden", "lumi", "raina"}) {
      copies.push_back({{"id", std::string(id) + "#1"}, {"hero_id", id}, {"level", 30}});
      heroes.push_back({{"hero_id", id}});
    }
    json save = SignInFixture::player(777, "Webby");
    save["player"]["stamina"] = 100;
    save["heroes"] = heroes;
    SignInFixture::script_save_on(*server, FakeReply::json(200, save));
    server->on("POST", rpc("get_hero_copies"), FakeReply::json(200, copies));
    server->on("POST", rpc("get_story_seen"), FakeReply::json(200, json::array({"tut:done", "1-1:after"})));
    server->on("POST", rpc("save_stage_team"), FakeReply::json(200, json::object()));
    server->on("POST", rpc("start_stage"), FakeReply::json(200, {{"stamina", 94}}));
    server->on("POST", rpc("submit_battle_report"), FakeReply::json(200, true));
    server->on("POST", rpc("record_stage_clear"), FakeReply::json(200, json::object()));
  }
  // Waits for the button at `at` to be there, presses it, and lets the screen it opens come in.
  void press_when_ready(Vec2 at, const std::string& what) {
    if (!wait_cursor(at)) {
      save_screenshot("web_road_failed.png");
      FAIL() << "no button for " << what << " (the page as it was: web_road_failed.png)";
    }
    press(at);
    let_page_run(1.0);
  }
};

TEST_F(WebRoad, SignInTheLobbyAFightItsResultsAndBackToTheLobby) {
  const RoadLayout& at = road();
  script_player();
  open_game("/");
  go_to_sign_in();
  // The desktop road: the e-mail form typed into through the canvas's own keyboard events.
  press(layout().toggle);
  ASSERT_TRUE(wait_cursor(layout().email, "text")) << "the e-mail field";
  let_page_run(1.0);  // the form slides in
  press(layout().email);
  browser->type_text("web@example.com");
  press(layout().password);
  browser->type_text("secret1");
  press(layout().submit);
  const auto signed_in = [](const RecordedRequest& r) { return r.header("Authorization") == "Bearer access-web"; };
  ASSERT_TRUE(wait_count(rpc("ensure_player"), 1, signed_in));
  ASSERT_TRUE(wait_count(rpc("get_mail"), 1)) << "the lobby opened";
  EXPECT_EQ(first_to(TOKEN)->json_body(), json({{"email", "web@example.com"}, {"password", "secret1"}}));

  // The lobby's Battle board, Adventure, chapter 1, stage 1-1 and its Start.
  let_page_run(1.0);
  save_screenshot("web_road_lobby.png");
  ASSERT_NO_FATAL_FAILURE(press_when_ready(at.battle, "the lobby's Battle"));
  ASSERT_NO_FATAL_FAILURE(press_when_ready(at.adventure, "Adventure"));
  ASSERT_NO_FATAL_FAILURE(press_when_ready(at.chapter1, "chapter 1"));
  ASSERT_NO_FATAL_FAILURE(press_when_ready(at.stage11, "stage 1-1"));
  ASSERT_NO_FATAL_FAILURE(press_when_ready(at.start, "the stage window's Start"));
  ASSERT_TRUE(wait_count(rpc("start_stage"), 1));
  ASSERT_GT(at.story_skip.x, 0) << "the headless road showed the opening story";
  // The opening story shows before the first fight: Skip until AUTO is there.
  for (int i = 0; i < 8 && !wait_cursor(at.auto_play, "pointer", 1.0); ++i)
    if (wait_cursor(at.story_skip, "pointer", 1.0)) press(at.story_skip);
  EXPECT_EQ(first_to(rpc("start_stage"))->json_body(), json({{"p_stage", "1-1"}}));

  // The fight on AUTO at 4x (two presses of the speed button from 1x).
  ASSERT_NO_FATAL_FAILURE(press_when_ready(at.auto_play, "AUTO"));
  press(at.speed);
  press(at.speed);
  let_page_run(1.0);
  save_screenshot("web_road_fight.png");
  ASSERT_TRUE(wait_count(rpc("record_stage_clear"), 1)) << "the fight was won and its stars sent";
  const json clear = first_to(rpc("record_stage_clear"))->json_body();
  EXPECT_EQ(clear.value("p_stage", ""), "1-1");
  EXPECT_GE(clear.value("p_stars", 0), 1);

  // The result window's Stage map, then home to the lobby, where the Battle board opens again.
  ASSERT_TRUE(wait_cursor(at.stage_map)) << "the result window";
  save_screenshot("web_road_results.png");
  ASSERT_NO_FATAL_FAILURE(press_when_ready(at.stage_map, "the results' Stage map"));
  ASSERT_NO_FATAL_FAILURE(press_when_ready(at.home, "the stage map's home"));
  ASSERT_TRUE(wait_cursor(at.battle)) << "back in the lobby";
  save_screenshot("web_road_back_in_lobby.png");
  for (const auto& line : browser->console()) EXPECT_EQ(line.find("Aborted"), std::string::npos) << line;
}

}  // namespace
}  // namespace torlune::test
