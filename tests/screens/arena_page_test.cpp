// The arena page in the headless tree against the fake backend on the manual clock: the state
// card's lines, FIGHT PLAYERS and the defence warning, where the defence team stands and in what
// order it is drawn, the feet offset of a pixel hero, the player scan (at once, then 3 s after
// each empty answer; a stop drops the answer in flight; the first player found is fought), the
// order of the calls after a team editor closes, the rival cards, the ranking window dropping a
// stale answer and the Escape chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "backend_net.hpp"
#include "data/mode_state.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "render/text/text_layout.hpp"
#include "screens/modes/arena_lights.hpp"
#include "screens/modes/arena_page.hpp"
#include "screens/kit/team/arena_team_screen.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"
#include "ui/label.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/running_light.hpp"

namespace {

using namespace torlune;
using data::ArenaDB;
using data::ArenaState;
using engine::Vec2;
using screens::modes::ArenaPage;
using test::FakeReply;
using test::rpc;

// Runs ArenaPage against a fake server whose reply to each remote call is set by path, with time
// moved by hand. A test signs in and sets the replies first, then opens the page, which loads its
// state and rivals as it appears; a reply set later serves the calls that follow. Since answers
// arrive some frames after the call, tests wait on a condition, and gates hold an answer back
// where the order of events matters. ArenaDB keeps its state and the chosen opponent in static
// members, which is how a fight is handed to the battle screen. Rules that need no page are tested
// as static functions.
constexpr const char* BATTLE = "BattlePrototype";

// One rival as the server sends it, with a single hero in its snapshot. json::array is spelled out
// because a bare brace list of key and value pairs would become an object, not a list holding one.
json player_entry(const std::string& name, const std::string& hero = "raina") {
  return {{"player_id", "p-" + name},
          {"name", name},
          {"power", 4200},
          {"rating", 1310},
          {"snapshot", {{"heroes", json::array({{{"hero_id", hero}, {"slot", 1}, {"level", 12}}})}}}};
}

// Each copy gets the id hero#1, so a hero should be listed only once per call. An empty list gives
// an empty array, which is how a test gets a player without an attack team.
json copies(std::initializer_list<const char*> heroes) {
  json out = json::array();
  for (const char* h : heroes) out.push_back({{"id", std::string(h) + "#1"}, {"hero_id", h}, {"level", 10}});
  return out;
}

// Members are destroyed in reverse order, so the tree with its page goes before the network that
// the page calls. Keep net declared ahead of h.
struct ArenaPageTest : test::ModeStateTest {
  test::BackendNet net;
  test::HeadlessTree h;
  services::GameSettings settings;
  services::PlayerProfile profile;

  void SetUp() override {
    ModeStateTest::SetUp();
    services::GameSettings::set_instance(&settings);
    services::PlayerProfile::set_instance(&profile);
    render::set_canvas_size(h.tree, {1152, 648});
    h.tree.register_screen(ArenaPage::SCREEN, [] { return std::make_unique<ArenaPage>(); });
    // The lobby and the battle are bare controls here. The tests look only at the name of the
    // current screen, so nothing of the real ones has to load.
    h.tree.register_screen(ArenaPage::LOBBY, [] { return std::make_unique<ui::Control>("Lobby"); });
    h.tree.register_screen(BATTLE, [] { return std::make_unique<ui::Control>("Battle"); });
    net.server.on("POST", rpc("log_event"), FakeReply::empty(204));
    screens::modes::register_arena_team_screen(nullptr);  // the stand-in editor, whatever ran before
  }
  void TearDown() override {
    // Outstanding calls finish first, so no late answer meets a profile or settings pointer that
    // has already been cleared.
    net.settle();
    services::PlayerProfile::set_instance(nullptr);
    services::GameSettings::set_instance(nullptr);
    ModeStateTest::TearDown();
  }

  // Signed in as "u1" owning these heroes, the server answering the state.
  void sign_in(const json& state, std::initializer_list<const char*> heroes = {"aiden", "lumi", "raina"}) {
    // Call it before open(), because the page reads the account while it loads. The game id 77 set
    // here is what the ranking test uses to find the player's own row, and the hero copies decide
    // whether there is an attack team.
    net.sign_in_as("u1");
    net.backend().set_save({{"player", {{"game_id", 77}, {"name", "Mira"}}}});
    net.backend().set_hero_copies(copies(heroes));
    net.server.on("POST", rpc("get_arena_state"), FakeReply::json(200, state));
  }

  // Null as soon as another screen is current, which is why open() tests page() before it asks
  // loaded().
  ArenaPage* page() { return dynamic_cast<ArenaPage*>(h.tree.current_screen()); }
  // Builds a new page on each call and returns once its first load is done. After a second open()
  // use the new pointer, not the old one. It cannot serve a test that holds the first answers
  // back, since loaded() would not turn true.
  ArenaPage* open() {
    EXPECT_TRUE(h.tree.change_screen(ArenaPage::SCREEN));
    h.frame();
    EXPECT_TRUE(test::frames_until(h, [&] { return page() && page()->loaded(); }));
    return page();
  }
  bool wait_for(const std::function<bool()>& done) { return test::frames_until(h, done); }
  // Names of the remote calls in the order the server got them. The prefix /rest/v1/rpc/ is 13
  // characters long, hence the substr. Event logging is left out, as it would disturb the counts
  // and the order that tests compare.
  std::vector<std::string> rpc_paths() const {
    std::vector<std::string> out;
    for (const auto& r : net.server.requests())
      if (r.path.rfind("/rest/v1/rpc/", 0) == 0 && r.path != rpc("log_event")) out.push_back(r.path.substr(13));
    return out;
  }
};

// ---- state lines ---------------------------------------------------------------------------

TEST(ArenaPageRules, LeaguesByRatingInBothLanguages) {
  // Lower bounds are inclusive: 1800 is Legend while 1799 is Platinum, and 900 is Silver while 899
  // is Bronze. A negative rating has no league, so its number is 0 and its name is empty.
  struct Case {
    int rating;
    const char* en;
    const char* th;
    int number;
  };
  const Case cases[] = {{1800, "Legend League", "เลเจนด์ลีก", 5},   {1799, "Platinum League", "แพลตตินัมลีก", 4},
                        {1500, "Platinum League", "แพลตตินัมลีก", 4}, {1200, "Gold League", "โกลด์ลีก", 3},
                        {900, "Silver League", "ซิลเวอร์ลีก", 2},     {899, "Bronze League", "บรอนซ์ลีก", 1},
                        {0, "Bronze League", "บรอนซ์ลีก", 1},         {-5, "", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rating);
    EXPECT_EQ(ArenaPage::league_number(c.rating), c.number);
    {
      // The inner block ends the English scope before the Thai one starts, so the two languages do
      // not nest.
      test::LangScope en("en");
      EXPECT_EQ(ArenaPage::_league_name(c.rating), c.en);
    }
    test::LangScope th("th");
    EXPECT_EQ(ArenaPage::_league_name(c.rating), c.th);
  }
}

TEST(ArenaPageRules, CardLinesOfAState) {
  test::LangScope en("en");
  struct Case {
    ArenaState state;
    const char* head;
    const char* sub;
  };
  // Fields not named keep their defaults. Rank 0 drops the rank text but keeps the three-space
  // separator, so the line starts with blanks, and a rating of -5 does the same to the league
  // name. Attempts read as a number up to 998, as ∞ at 999 and as the offline text at -1.
  const Case cases[] = {
      {{.rating = 1250, .wins = 3, .losses = 2, .rank = 7, .attempts_left = 5}, "Gold League   Rating 1,250",
       "Rank 7   Attempts left today: 5   Wins 3  Losses 2"},
      {{.rating = 1000, .wins = 1200, .rank = 0, .attempts_left = 999}, "Silver League   Rating 1,000",
       "   Attempts left today: ∞   Wins 1,200  Losses 0"},
      {{.rating = 1800, .rank = 1, .attempts_left = 998}, "Legend League   Rating 1,800",
       "Rank 1   Attempts left today: 998   Wins 0  Losses 0"},
      {{.rating = -5, .attempts_left = -1}, "   Rating -5",
       "   Offline: practice against bots (no ranking)   Wins 0  Losses 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArenaPage::head_line(c.state), c.head);
    EXPECT_EQ(ArenaPage::sub_line(c.state), c.sub);
  }
  EXPECT_EQ(ArenaPage::power_line(12345, 0), "Attack 12,345   •   Defense 0");
  // FIGHT PLAYERS: off at exactly 0 attempts or without an attack team, on offline (-1).
  EXPECT_FALSE(ArenaPage::can_fight(0, false));
  // The second argument says that the attack team is empty; that alone blocks the fight, even with
  // 5 attempts left.
  EXPECT_FALSE(ArenaPage::can_fight(5, true));
  EXPECT_TRUE(ArenaPage::can_fight(-1, false));
  EXPECT_TRUE(ArenaPage::can_fight(999, false));
}

TEST_F(ArenaPageTest, TheCardFollowsTheServersStateAndWarnsWithoutADefence) {
  sign_in({{"rating", 1250}, {"rank", 7}, {"attempts_left", 0}, {"wins", 3}, {"losses", 2}});
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array()));
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->head_label()->text(), "Gold League   Rating 1,250");
  EXPECT_EQ(p->sub_label()->text(), "Rank 7   Attempts left today: 0   Wins 3  Losses 2");
  EXPECT_TRUE(p->fight_button()->is_disabled()) << "no attempts left";
  EXPECT_TRUE(p->warning_label()->is_visible()) << "has_defense absent";
  EXPECT_EQ(p->warning_label()->text(), "Defense team not saved: others cannot fight you");
  // The server offers no players, so these three rivals are bots, and zero attempts switch off
  // their buttons too.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(p->rival_fight(i)->is_disabled());

  // A state without rating or attempts: 1000 (Silver) and the offline line, FIGHT PLAYERS on.
  net.server.on("POST", rpc("get_arena_state"), FakeReply::json(200, {{"has_defense", true}}));
  // The page reads the state while it loads, so the new reply shows only on a page opened after it
  // was set. Missing attempts become -1, not 0, and that difference keeps the buttons on.
  p = open();
  EXPECT_EQ(p->head_label()->text(), "Silver League   Rating 1,000");
  EXPECT_EQ(p->sub_label()->text(), "   Offline: practice against bots (no ranking)   Wins 0  Losses 0");
  EXPECT_FALSE(p->fight_button()->is_disabled());
  EXPECT_FALSE(p->warning_label()->is_visible());
  EXPECT_FALSE(p->rival_fight(0)->is_disabled());
}

TEST_F(ArenaPageTest, EachCardLineFitsOneLineOfThreeHundredFiftyPixels) {
  // Large numbers make the record line too wide at its full size, so that shrinking really
  // happens.
  sign_in({{"rating", 1250}, {"rank", 12345}, {"attempts_left", 998}, {"wins", 123456}, {"losses", 654321}});
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array()));
  for (const char* lang : {"en", "th"}) {
    SCOPED_TRACE(lang);
    test::LangScope scope(lang);
    ArenaPage* p = open();
    ASSERT_NE(p, nullptr);
    struct Line {
      ui::Label* label;
      int base, minimum;
    } lines[] = {{p->head_label(), 26, 16}, {p->sub_label(), 19, 11}, {p->power_label(), 20, 12}};
    for (const Line& l : lines) {
      SCOPED_TRACE(l.label->text());
      // Measures with the label's own font, so that only the size varies between the checks.
      const auto width = [&](int size) {
        render::TextStyle style;
        style.font = l.label->font();
        style.size = size;
        return render::measure_text(l.label->text(), style);
      };
      const int size = l.label->font_size();
      ASSERT_GE(size, l.minimum);
      ASSERT_LE(size, l.base);
      // At the minimum size a line may still be too wide, because shrinking stops there. A fit is
      // therefore required only above the minimum.
      if (size > l.minimum) {
        EXPECT_LE(width(size), ArenaPage::CARD_TEXT_WIDTH);
      }
      if (size < l.base) {
        // The size has to be the largest that fits: if a label ended at 14, its text must fit at
        // 14 and be too wide at 15.
        EXPECT_GT(width(size + 1), ArenaPage::CARD_TEXT_WIDTH) << "shrunk no further than needed";
      }
    }
    EXPECT_LT(p->sub_label()->font_size(), 19) << "the long record line had to shrink";
  }
}

TEST_F(ArenaPageTest, SignedOutThePageRunsOnTheLocalStateWithThreeBots) {
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->head_label()->text(), "Silver League   Rating 1,000");
  EXPECT_EQ(p->sub_label()->text(), "   Offline: practice against bots (no ranking)   Wins 0  Losses 0");
  EXPECT_FALSE(p->warning_label()->is_visible());
  ASSERT_EQ(p->rivals().size(), 3u);
  for (const auto& r : p->rivals()) EXPECT_TRUE(r.bot);
  EXPECT_FALSE(p->rival_fight(2)->is_disabled()) << "practice against bots";
  EXPECT_TRUE(rpc_paths().empty());

  // FIGHT PLAYERS only tells a signed-out player where the bots are.
  p->fight_button()->pressed.emit();
  EXPECT_FALSE(p->scanning());
  EXPECT_EQ(p->fight_button()->text(), "FIGHT PLAYERS");
  EXPECT_EQ(p->message_label()->text(),
            "Sign in to fight other players. You can practise against bots in the Rival list.");
  // The message holds 2.6 s, then fades out over 0.5 s.
  h.advance(2.6);
  EXPECT_FLOAT_EQ(p->message_label()->modulate().a, 1.0f);
  h.advance(0.5);
  EXPECT_FLOAT_EQ(p->message_label()->modulate().a, 0.0f);

  // A bot's Fight starts the match at once, sending nothing.
  p->rival_fight(1)->pressed.emit();
  h.frame();
  EXPECT_EQ(h.tree.current_screen_name(), BATTLE);
  EXPECT_TRUE(ArenaDB::opponent.bot);
  EXPECT_EQ(ArenaDB::opponent.name, "Bot Finn");
  EXPECT_TRUE(rpc_paths().empty());
}

TEST_F(ArenaPageTest, SignedOutTheRecordStaysAtNoWinsAfterAWonFight) {
  // The opponent is static and may still hold values from an earlier test, so it is reset before
  // the fields that matter are set.
  ArenaDB::opponent = {};
  ArenaDB::opponent.bot = true;
  ArenaDB::opponent.rating = 1000;
  // Reported before the page opens, since the page takes its record line from the state it finds
  // while loading.
  run(ArenaDB::report(true));
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->sub_label()->text(), "   Offline: practice against bots (no ranking)   Wins 0  Losses 0");
}

TEST_F(ArenaPageTest, WithoutAnAttackTeamNothingStartsAndTheButtonGoesOffOnceFilled) {
  sign_in({{"attempts_left", 5}, {"has_defense", true}}, {});
  auto hold = std::make_shared<test::Gate>();
  // Holding the opponents back stops the page between two steps: the state has arrived, but the
  // first fill has not. That is the moment the first half of the test looks at.
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array()).held_by(hold));
  // Not open(), which waits for a load that the held answer cannot finish.
  ASSERT_TRUE(h.tree.change_screen(ArenaPage::SCREEN));
  h.frame();
  ArenaPage* p = page();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(wait_for([&] { return ArenaDB::state.has_value(); }));
  EXPECT_FALSE(p->fight_button()->is_disabled()) << "on until the first fill";
  // The button is still enabled, so the handler itself has to notice the missing team, show the
  // message and start no scan.
  p->fight_button()->pressed.emit();
  EXPECT_EQ(p->message_label()->text(), "Pick your team first.");
  EXPECT_FALSE(p->scanning());
  hold->open();
  ASSERT_TRUE(wait_for([&] { return p->loaded(); }));
  EXPECT_TRUE(p->fight_button()->is_disabled());
  // A scan asks the same path at once, so a second request here would mean the press had started
  // one.
  EXPECT_EQ(net.requests_to(rpc("arena_opponents")).size(), 1u) << "only the page's own load";
}

// ---- the defence team on the stage -----------------------------------------------------------

TEST(ArenaPageRules, SpotsAndDrawingOrderForZeroToFiveHeroes) {
  using P = ArenaPage;
  struct Case {
    int heroes;
    std::vector<Vec2> spots;
    std::vector<Vec2> back_to_front;
  };
  // Placement order for an odd count: the centre first, then the inner pair, then the outer pair.
  // Even counts leave the centre empty, so 2 heroes take the inner pair and 4 take both pairs.
  // Zero heroes get all five spots.
  const std::vector<Vec2> five{P::CRYSTAL_CENTER, P::CRYSTAL_INNER_LEFT, P::CRYSTAL_INNER_RIGHT, P::CRYSTAL_OUTER_LEFT,
                               P::CRYSTAL_OUTER_RIGHT};
  const Case cases[] = {
      {0, five, {P::CRYSTAL_OUTER_LEFT, P::CRYSTAL_OUTER_RIGHT, P::CRYSTAL_INNER_RIGHT, P::CRYSTAL_INNER_LEFT, P::CRYSTAL_CENTER}},
      {1, {P::CRYSTAL_CENTER}, {P::CRYSTAL_CENTER}},
      {2, {P::CRYSTAL_INNER_LEFT, P::CRYSTAL_INNER_RIGHT}, {P::CRYSTAL_INNER_RIGHT, P::CRYSTAL_INNER_LEFT}},
      {3, {P::CRYSTAL_CENTER, P::CRYSTAL_INNER_LEFT, P::CRYSTAL_INNER_RIGHT},
       {P::CRYSTAL_INNER_RIGHT, P::CRYSTAL_INNER_LEFT, P::CRYSTAL_CENTER}},
      {4, {P::CRYSTAL_INNER_LEFT, P::CRYSTAL_INNER_RIGHT, P::CRYSTAL_OUTER_LEFT, P::CRYSTAL_OUTER_RIGHT},
       {P::CRYSTAL_OUTER_LEFT, P::CRYSTAL_OUTER_RIGHT, P::CRYSTAL_INNER_RIGHT, P::CRYSTAL_INNER_LEFT}},
      {5, five, {P::CRYSTAL_OUTER_LEFT, P::CRYSTAL_OUTER_RIGHT, P::CRYSTAL_INNER_RIGHT, P::CRYSTAL_INNER_LEFT, P::CRYSTAL_CENTER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heroes);
    const auto spots = ArenaPage::_spots_for(c.heroes);
    EXPECT_EQ(spots, c.spots);
    std::vector<Vec2> drawn;
    // back_to_front returns indexes into spots, not points, so they are turned back into points
    // before comparing.
    for (int i : ArenaPage::back_to_front(spots)) drawn.push_back(spots[size_t(i)]);
    EXPECT_EQ(drawn, c.back_to_front);
  }
  // Equal heights go left to right.
  const std::vector<Vec2> level{{500, 400}, {100, 400}, {300, 300}};
  // The smallest y is drawn first: index 2 at height 300. The other two share 400, so x decides
  // and index 1 at 100 comes before index 0 at 500.
  EXPECT_EQ(ArenaPage::back_to_front(level), (std::vector<int>{2, 1, 0}));
}

TEST_F(ArenaPageTest, TheDefenceTeamStandsBySlotNumberBackToFrontAndLightsItsTiles) {
  struct Case {
    data::TeamAssignment team;
    std::vector<ArenaPage::StageHero> drawn;
  };
  // Two orders meet here. Slots choose the spots, while heights choose the drawing order. For
  // vesper in 4 and orrin in 0, orrin comes first and takes the inner left spot, vesper takes the
  // inner right one, and vesper is drawn first because that spot lies further back.
  const Case cases[] = {
      // Slot 1 comes first (the centre), then slot 0, then slot 2.
      {{{"aiden", 0}, {"lumi", 1}, {"raina", 2}},
       {{"raina", ArenaPage::CRYSTAL_INNER_RIGHT}, {"aiden", ArenaPage::CRYSTAL_INNER_LEFT}, {"lumi", ArenaPage::CRYSTAL_CENTER}}},
      {{{"vesper", 4}, {"orrin", 0}},
       {{"vesper", ArenaPage::CRYSTAL_INNER_RIGHT}, {"orrin", ArenaPage::CRYSTAL_INNER_LEFT}}},
      {{{"mira", 5}}, {{"mira", ArenaPage::CRYSTAL_CENTER}}},
  };
  for (const Case& c : cases) {
    // Saved before open(), because the page places the team from the stored plan while it loads.
    data::TeamPlan::save_stage(ArenaDB::KEY_DEFENSE, c.team);
    ArenaPage* p = open();
    ASSERT_NE(p, nullptr);
    const auto& drawn = p->stage_heroes();
    ASSERT_EQ(drawn.size(), c.drawn.size());
    std::vector<Vec2> spots;
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].hero_id, c.drawn[i].hero_id) << i;
      EXPECT_EQ(drawn[i].spot, c.drawn[i].spot) << i;
      spots.push_back(drawn[i].spot);
    }
    // The lights know exactly the occupied tiles.
    for (const Vec2 tile : ArenaPage::TILES)
      EXPECT_EQ(p->lights()->occupied(tile), std::find(spots.begin(), spots.end(), tile) != spots.end());
    // Name tags in drawing order, later ones over earlier ones.
    std::vector<std::string> tags;
    // A rebuilt stage can leave old tags in the tree until they are deleted, so tags whose parent
    // is queued for deletion are skipped.
    for (auto* n : p->stage_layer()->find_children("NameTag"))
      if (auto* l = dynamic_cast<ui::Label*>(n); l && !n->get_parent()->is_queued_for_deletion()) tags.push_back(l->text());
    ASSERT_EQ(tags.size(), c.drawn.size());
    EXPECT_EQ(tags.front(), net.backend().hero_label(c.drawn.front().hero_id));
  }
}

TEST_F(ArenaPageTest, APixelHeroStandsOnTheCentreOfItsFeet) {
  // Only the idle front frame of Aiden ships: its opaque lowest third is 11 pixels wide,
  // centred 6 pixels right of the frame's middle (x 65..75 in 128).
  const std::string frame = "assets/characters/aiden/anim/idle_front/f0.png";
  // The first function says which files exist and the second delivers the picture. Only one path
  // exists, so lumi has no frame and falls back to an offset of 0.
  data::TeamRoster::set_picture_source({[frame](const std::string& path) { return path == frame; },
                                        [](const std::string&) -> std::optional<render::Image> {
                                          render::Image img(128, 128);
                                          for (int y = 40; y < 128; ++y)
                                            for (int x = 65; x <= 75; ++x) img.set_pixel(x, y, render::Rgba8{200, 90, 40, 255});
                                          // Faint pixels and the upper rows do not count.
                                          for (int x = 0; x < 20; ++x) img.set_pixel(x, 120, render::Rgba8{0, 0, 0, 100});
                                          // These pixels are opaque but far above the feet, and
                                          // the ones at row 120 are low enough but too faint.
                                          // Counting either would stretch the feet from column 0
                                          // to 75 and give a negative offset in place of 70 - 64 =
                                          // 6.
                                          for (int x = 0; x < 20; ++x) img.set_pixel(x, 10, render::Rgba8{0, 0, 0, 255});
                                          return img;
                                        }});
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->_feet_offset("aiden"), 6.0f);
  EXPECT_FLOAT_EQ(p->_feet_offset("lumi"), 0.0f) << "no frame: no offset";
  // The sprite moves against the offset: feet 6 pixels right of the middle shift the picture 5.7
  // pixels left at the stage scale, which puts the feet on the spot.
  EXPECT_NEAR(-p->_feet_offset("aiden") * ArenaPage::HERO_SCALE, -5.7f, 1e-5);
  data::TeamRoster::set_picture_source({});
}

// ---- the player scan -------------------------------------------------------------------------

TEST_F(ArenaPageTest, TheScanAsksAtOnceThenThreeSecondsAfterEachEmptyAnswerAndFightsTheFirstPlayer) {
  sign_in({{"attempts_left", 5}, {"has_defense", true}});
  // Used up in order: the first answer goes to the page's own load, the next two to the scan, and
  // the fourth ends it with two players.
  net.server.on_sequence("POST", rpc("arena_opponents"),
                         {FakeReply::json(200, json::array()), FakeReply::json(200, json::array()),
                          FakeReply::json(200, json::array()),
                          FakeReply::json(200, json::array({player_entry("Kai"), player_entry("Noor")}))});
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  const auto asked = [&] { return net.requests_to(rpc("arena_opponents")).size(); };
  ASSERT_EQ(asked(), 1u);  // the page's load

  p->fight_button()->pressed.emit();
  EXPECT_TRUE(p->scanning());
  EXPECT_EQ(p->fight_button()->text(), "SEARCHING...");
  EXPECT_TRUE(p->fight_light()->active());
  ASSERT_TRUE(wait_for([&] { return asked() == 2u; })) << "at once";
  for (size_t step = 3; step <= 4; ++step) {
    net.settle();
    // A frame of zero length lets the page take the answer without moving the clock, so the 3 s
    // wait starts at a known time. With a normal frame the checks at 2.9 and 3.0 s would drift.
    h.frame(0);  // the empty answer is taken: the 3 s wait starts
    h.advance(2.9);
    EXPECT_EQ(net.backend().requests_in_flight(), 0) << "not before 3 s";
    // Completes the 3 s. The loop runs twice, for the third and the fourth request, and the fourth
    // is the one that brings players.
    h.advance(0.1);
    ASSERT_TRUE(wait_for([&] { return asked() == step; }));
  }
  const auto body = json::parse(net.requests_to(rpc("arena_opponents")).back().body);
  // The whole body is compared, so it may carry the power of the attack team and nothing else.
  EXPECT_EQ(body, (json{{"p_power", ArenaDB::power_of(ArenaDB::my_loadouts())}}));
  ASSERT_TRUE(wait_for([&] { return h.tree.current_screen_name() == BATTLE; }));
  EXPECT_EQ(ArenaDB::opponent.name, "Kai") << "the first player of the answer";
  EXPECT_FALSE(ArenaDB::opponent.bot);
}

TEST_F(ArenaPageTest, AStopDropsTheAnswerInFlightAndLeavingEndsTheScan) {
  sign_in({{"attempts_left", 5}, {"has_defense", true}});
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array()));
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array({player_entry("Kai")})).held_by(gate));
  p->fight_button()->pressed.emit();
  // Makes sure the request has reached the server before the stop. Otherwise the stop could come
  // first and there would be no answer in flight to drop.
  ASSERT_TRUE(gate->wait_held());
  p->fight_button()->pressed.emit();  // stop while the call runs
  EXPECT_FALSE(p->scanning());
  EXPECT_EQ(p->fight_button()->text(), "FIGHT PLAYERS");
  EXPECT_FALSE(p->fight_light()->active());
  // A new press while the old answer is still out runs its own loop only.
  p->fight_button()->pressed.emit();
  // Starts a second scan and stops it again, so by the time the gate opens both scans are stopped
  // and neither may act on Kai.
  p->fight_button()->pressed.emit();
  gate->open();
  net.settle();
  // Gives a wrongly surviving scan some frames to take the answer and change the screen.
  h.frames(3);
  EXPECT_EQ(h.tree.current_screen(), p) << "a stopped scan's player is not fought";
  const size_t asked = net.requests_to(rpc("arena_opponents")).size();
  // Far longer than the 3 s pause, so a loop that still ran would have asked again by now.
  h.advance(10);
  EXPECT_EQ(net.requests_to(rpc("arena_opponents")).size(), asked);

  // Escape while scanning leaves the page and the scan with it.
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array()));
  p->fight_button()->pressed.emit();
  ASSERT_TRUE(p->scanning());
  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(h.tree.current_screen_name(), ArenaPage::LOBBY);
  net.settle();
  // Counted after the page is gone and the last call has settled, so that any growth could only
  // come from a scan that outlived its page.
  const size_t after = net.requests_to(rpc("arena_opponents")).size();
  h.advance(10);
  EXPECT_EQ(net.requests_to(rpc("arena_opponents")).size(), after);
  EXPECT_EQ(h.tree.current_screen_name(), ArenaPage::LOBBY);
}

// ---- team editors ----------------------------------------------------------------------------

TEST_F(ArenaPageTest, ClosingTheDefenceEditorPushesTheDefenceThenRereadsTheState) {
  sign_in({{"attempts_left", 5}});
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array({player_entry("Kai")})));
  net.server.on("POST", rpc("arena_set_defense"), FakeReply::json(200, nullptr));
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  // Marks where the editor's calls begin, so the calls of the page's own load stay out of the
  // comparison.
  const size_t before = rpc_paths().size();

  p->bottom_button(1)->pressed.emit();
  auto* editor = dynamic_cast<screens::modes::ArenaTeamStandIn*>(p->team_screen());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->team_key(), ArenaDB::KEY_DEFENSE);
  // Set before the editor closes, so the re-read that follows gets it. The warning can disappear
  // only through this answer, which makes it a good sign to wait for.
  net.server.on("POST", rpc("get_arena_state"), FakeReply::json(200, {{"attempts_left", 0}, {"has_defense", true}}));
  h.tap_key(engine::keys::ESCAPE);  // closed without saving
  ASSERT_TRUE(wait_for([&] { return !p->warning_label()->is_visible(); }));
  const std::vector<std::string> paths = rpc_paths();
  const std::vector<std::string> after(paths.begin() + long(before), paths.end());
  // The push has to come first: a state read before it could still report that no defence is
  // saved. The exact list also shows that the rivals were not fetched again.
  EXPECT_EQ(after, (std::vector<std::string>{"arena_set_defense", "get_arena_state"}));
  const json sent = json::parse(net.requests_to(rpc("arena_set_defense")).back().body);
  EXPECT_EQ(sent["p_power"], ArenaDB::power_of(ArenaDB::defense_loadouts()));
  EXPECT_EQ(sent["p_snapshot"]["heroes"].size(), ArenaDB::defense_loadouts().size());
  // The rivals stay, their Fight buttons follow the new attempts.
  ASSERT_EQ(p->rivals().front().name, "Kai");
  // The new state has 0 attempts, so the card of the same rival has to switch its button off
  // without being reloaded.
  EXPECT_TRUE(p->rival_fight(0)->is_disabled());
  EXPECT_TRUE(p->fight_button()->is_disabled());

  // The attack editor re-reads only the state; a refused push shows its text.
  const size_t mark = rpc_paths().size();
  p->bottom_button(0)->pressed.emit();
  ASSERT_NE(p->team_screen(), nullptr);
  dynamic_cast<screens::modes::ArenaTeamStandIn*>(p->team_screen())->close();
  // Exactly one more call, so the attack editor pushes nothing.
  ASSERT_TRUE(wait_for([&] { return rpc_paths().size() == mark + 1; }));
  EXPECT_EQ(rpc_paths().back(), "get_arena_state");
  net.server.on("POST", rpc("arena_set_defense"), FakeReply::json(400, {{"message", "team invalid"}}));
  p->bottom_button(1)->pressed.emit();
  dynamic_cast<screens::modes::ArenaTeamStandIn*>(p->team_screen())->close();
  // The message is empty up to here, so the first text to appear is that of the refused push.
  ASSERT_TRUE(wait_for([&] { return !p->message_label()->text().empty(); }));
  EXPECT_EQ(p->message_label()->text(), backend::Backend::friendly_error("team invalid"));
  net.settle();
  EXPECT_EQ(rpc_paths().back(), "get_arena_state") << "the state is read even after a refusal";
}

TEST_F(ArenaPageTest, SignedOutClosingTheDefenceEditorSendsNothing) {
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  p->bottom_button(1)->pressed.emit();
  // Checked before the cast below, which would otherwise be used on a null screen.
  ASSERT_NE(p->team_screen(), nullptr);
  dynamic_cast<screens::modes::ArenaTeamStandIn*>(p->team_screen())->close();
  // Gives the closing editor time to go and any call time to be sent before the empty list is
  // checked.
  h.frames(3);
  EXPECT_EQ(p->team_screen(), nullptr);
  EXPECT_TRUE(rpc_paths().empty());
}

// ---- rivals, ranking and keys ----------------------------------------------------------------

TEST_F(ArenaPageTest, RivalCardsShowOnlyCleanedSnapshots) {
  sign_in({{"attempts_left", 5}, {"has_defense", true}});
  // A hostile entry: an unknown id shaped like a path, a duplicate, too many heroes.
  json heroes = json::array({{{"hero_id", "../../secret"}, {"slot", 0}}, {{"hero_id", "lumi"}, {"slot", 1}, {"level", 7}},
                             {{"hero_id", "lumi"}, {"slot", 2}}});
  // Brings the entry to nine heroes, six of them claiming the same slot, so the cut to the team
  // size has something to remove.
  for (const char* h : {"aiden", "raina", "vesper", "orrin", "mira", "nerissa"}) heroes.push_back({{"hero_id", h}, {"slot", 3}});
  json hostile = player_entry("Eve");
  hostile["snapshot"]["heroes"] = heroes;
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array({hostile})));
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  // A short answer is filled up with bots to three cards.
  ASSERT_EQ(p->rival_cards().size(), 3u) << "one player and two bots";
  const auto tiles = p->rival_cards()[0]->find_children("HeroTile*");
  const auto& cleaned = p->rivals()[0].snapshot.heroes;
  // The card has to be built from the cleaned list: one tile per hero kept, not one per entry
  // received.
  ASSERT_EQ(tiles.size(), cleaned.size());
  EXPECT_LE(cleaned.size(), size_t(ArenaDB::TEAM_SIZE));
  // Each id that is left must belong to a known hero, which rules out the path-like one.
  for (const auto& h : cleaned) EXPECT_NE(data::TeamRoster::hero(h.hero_id), nullptr) << h.hero_id;
}

TEST_F(ArenaPageTest, RefreshIsBusyGuardedAndTheRivalPanelSlides) {
  sign_in({{"attempts_left", 5}, {"has_defense", true}});
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array()));
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->rival_panel()->is_visible());
  p->rival_button()->pressed.emit();
  // The panel slides in for a quarter of a second, so its final position can be read only after
  // that time.
  h.advance(0.25);
  EXPECT_FLOAT_EQ(p->rival_panel()->position().x, ArenaPage::RIVAL_X);

  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array({player_entry("Kai")})).held_by(gate));
  p->refresh_button()->pressed.emit();
  p->refresh_button()->pressed.emit();
  EXPECT_TRUE(p->busy());
  // A fight started now would leave the page while its refresh is still waiting.
  p->rival_fight(0)->pressed.emit();  // ignored while the refresh waits
  EXPECT_EQ(h.tree.current_screen(), p);
  gate->open();
  ASSERT_TRUE(wait_for([&] { return !p->busy(); }));
  h.frame();
  // One call from the page's load and one from the refresh; the second press added none.
  EXPECT_EQ(net.requests_to(rpc("arena_opponents")).size(), 2u);
  EXPECT_EQ(p->rivals().front().name, "Kai");

  // Escape: the rules window first, then the panel, then the page.
  p->_open_info();
  h.tap_key(engine::keys::ESCAPE);
  EXPECT_FALSE(p->rules_dialog()->is_visible());
  EXPECT_TRUE(p->rival_panel()->is_visible());
  h.tap_key(engine::keys::ESCAPE);
  h.advance(0.25);
  EXPECT_FALSE(p->rival_panel()->is_visible());
  EXPECT_FLOAT_EQ(p->rival_panel()->position().x, ArenaPage::RIVAL_OUT_X);
  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(h.tree.current_screen_name(), ArenaPage::LOBBY);
}

TEST_F(ArenaPageTest, TheRankingShowsOnlyTheNewestAnswerAndFindsTheOwnRowByGameId) {
  sign_in({{"attempts_left", 5}, {"has_defense", true}});
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array()));
  ArenaPage* p = open();
  ASSERT_NE(p, nullptr);
  auto first = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("arena_leaderboard"),
                FakeReply::json(200, json::array({{{"game_id", 1}, {"name", "Old"}, {"rating", 900}}})).held_by(first));
  p->bottom_button(3)->pressed.emit();
  // The first request must already have picked up the old reply, because setting the next one
  // replaces what later requests get.
  ASSERT_TRUE(first->wait_held());
  // The second answer: another "Mira" first, the player (game id 77) second.
  net.server.on("POST", rpc("arena_leaderboard"),
                FakeReply::json(200, json::array({{{"game_id", 5}, {"name", "Mira"}, {"rating", 1850}, {"wins", 20}, {"losses", 3}, {"power", 91000}},
                                                  {{"game_id", 77}, {"name", "Mira"}, {"rating", 1300}}})));
  p->bottom_button(3)->pressed.emit();
  ASSERT_TRUE(wait_for([&] { return p->ranking_rows() != nullptr; }));
  // The old answer is released only after the new rows are shown. Arriving last, it would
  // overwrite them if the page did not check which request it belongs to.
  first->open();
  net.settle();
  h.frames(2);
  ui::VBoxContainer* rows = p->ranking_rows();
  ASSERT_EQ(rows->get_child_count(), 2) << "the stale answer is dropped";
  EXPECT_EQ(rows->get_child(0)->name(), "Row");
  // Both rows carry the name Mira, the player's own name, so only game id 77 can tell which one is
  // the player's.
  EXPECT_EQ(rows->get_child(1)->name(), "OwnRow");
  std::vector<std::string> cells;
  for (auto* n : rows->get_child(0)->find_children("Cell*")) cells.push_back(dynamic_cast<ui::Label*>(n)->text());
  // The columns are place, name, league, rating, wins and losses, and power. The league follows
  // from the rating: 1850 is at or above 1800, so Legend.
  EXPECT_EQ(cells, (std::vector<std::string>{"#1", "Mira", "Legend League", "1,850", "20 - 3", "91,000"}));
  EXPECT_EQ(json::parse(net.requests_to(rpc("arena_leaderboard")).back().body), (json{{"p_limit", 50}}));

  // An empty (or failed) answer.
  net.server.on("POST", rpc("arena_leaderboard"), FakeReply::json(500, {{"message", "down"}}));
  p->bottom_button(3)->pressed.emit();
  // A failed call shows the same text as an empty list, so the window does not stay on the earlier
  // rows.
  ASSERT_TRUE(wait_for([&] { return p->ranking_status()->text() == "Nobody has saved a defense team yet."; }));
  h.tap_key(engine::keys::ESCAPE);
  EXPECT_FALSE(p->ranking_dialog()->is_visible());
  // Escape closes the ranking alone; the page behind it stays.
  EXPECT_EQ(h.tree.current_screen(), p);
}

}  // namespace
