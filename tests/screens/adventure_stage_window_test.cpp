// The pre-battle stage window: the squad and its size, the drop strip, the star rows, the
// stamina pill, rounds, Start and Repeat storing the team, and the sweep's three conditions.
#include <gtest/gtest.h>

#include "adventure_fixture.hpp"
#include "data/fake_stage_server.hpp"
#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "screens/kit/scene_fade.hpp"
#include "screens/adventure/stage_popup_parts.hpp"
#include "backend_net.hpp"
#include "screens/kit/results/battle_result_window.hpp"

namespace {

using namespace torlune;
using screens::StageTeamPopup;

// The fixture for the stage window on its own, without a map behind it. A case opens the window
// with a chosen stage, cost and stamina text and then presses its controls or calls its handlers
// directly. What the map would do with a start is replaced by a listener on start_pressed.
struct StageWindowTest : test::AdventureTest {
  // The window alone over an empty host, as the stage map would open it.
  StageTeamPopup* window(const std::string& stage, const std::string& have = "80/100", int cost = 6) {
    // Each call adds a new host and leaves earlier windows in the tree. A case that opens two must
    // keep using the pointer of the one it means.
    auto* host = h.add<ui::Control>("Host");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    auto popup = std::make_unique<StageTeamPopup>();
    // The fields are filled in before the window joins the tree, so whatever it builds on entry
    // already knows its stage.
    popup->stage_id = stage;
    popup->cost = cost;
    popup->have_text = have;
    // The host takes ownership, so the raw pointer is good only until the window closes.
    auto* raw = host->add_child(std::move(popup));
    h.frame();
    return raw;
  }
  // Tooltips of the drop tiles in order.
  static std::vector<std::string> tooltips(StageTeamPopup* w) {
    std::vector<std::string> out;
    // Tiles are found by node name and cast without a check, so every node called "DropPicture"
    // has to be a Control.
    for (auto* pic : w->drop_strip()->find_children("DropPicture")) out.push_back(static_cast<ui::Control*>(pic)->tooltip_text());
    return out;
  }
  static std::vector<std::string> chances(StageTeamPopup* w) {
    std::vector<std::string> out;
    for (auto* l : w->drop_strip()->find_children("Chance")) out.push_back(static_cast<ui::Label*>(l)->text());
    return out;
  }
  void premium_sign_in(const json& stars = json::object()) {
    scope.sign_in({{"player", {{"stamina", 50}, {"premium", true}}},
                   {"stages", stars},
                   {"heroes", {{{"hero_id", "aiden"}}, {{"hero_id", "lumi"}}}}},
                  {{{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 5}}, {{"id", "lumi#1"}, {"hero_id", "lumi"}, {"level", 4}}});
  }
};

// The pass adds a fifth to gold, Divezi and Torlite, rounded to the nearest whole number: 1-3
// Divezi become 1.2 and 3.6, shown as 1-4. Soul Power stays as it is. Hard 1-4 gives one and a
// half times the normal values, 700 gold becoming 1050, and the pass comes on top: 1260.
TEST_F(StageWindowTest, DropStripValues) {
  struct Row {
    const char* stage;
    bool pass;
    std::int64_t soul, gold;
    std::pair<int, int> divezi, torlite;
    std::vector<std::string> gear;  // shown chances, in rarity order
  };
  // The gear figures are chances for at least one piece, so the pass does not simply multiply
  // them: on 1-4 it lifts 51% to 58%, not to 61%.
  const Row rows[] = {
      {"1-1", false, 75, 200, {1, 3}, {3, 6}, {"42%", "28%"}},
      {"1-1", true, 75, 240, {1, 4}, {4, 7}, {"50%", "34%"}},
      {"1-4", false, 180, 700, {4, 6}, {10, 14}, {"51%", "91%"}},
      {"1-4", true, 180, 840, {5, 7}, {12, 17}, {"58%", "94%"}},
      {"11-4", false, 270, 1050, {6, 9}, {15, 21}, {"91%", "51%"}},
      {"11-4", true, 270, 1260, {7, 11}, {18, 25}, {"94%", "58%"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.stage) + (row.pass ? " with the pass" : ""));
    const auto v = StageTeamPopup::drop_values(row.stage, row.pass);
    EXPECT_EQ(v.soul, row.soul);
    EXPECT_EQ(v.gold, row.gold);
    EXPECT_EQ(v.divezi, row.divezi);
    EXPECT_EQ(v.torlite, row.torlite);
    EXPECT_EQ(v.tier, 1);
    std::vector<std::string> shown;
    // A chance of zero means that rarity does not drop here and gets no tile, so only the others
    // are compared.
    for (double c : v.gear)
      if (c > 0) shown.push_back(data::StageDB::percent_text(c));
    EXPECT_EQ(shown, row.gear);
  }
}

// The strip is built when the window opens, from the stage and from whether it was cleared before.
// The first-clear lines appear only while the stage has no stars.
TEST_F(StageWindowTest, TheStripShowsTilesWithTheirNotes) {
  auto* w = window("1-1");
  auto tips = tooltips(w);
  ASSERT_EQ(tips.size(), 6u);  // Soul Power, gold, Divezi, Torlite, Common, Rare
  EXPECT_EQ(tips[0], "Soul Power  +75\n(+500 the first time you clear this stage)");
  EXPECT_EQ(tips[1], "Gold  +200 every run");
  EXPECT_EQ(tips[2], "Divezi  x1-3 every run\n(+5 the first time you clear this stage)");
  EXPECT_EQ(tips[4], "Tier I  Common\nChance to get at least one piece of this rarity in one run\n(the first clear adds one "
                     "more piece, Rare or better)");
  // The first four tiles are certain in every run. Only the two gear tiles carry a real chance.
  EXPECT_EQ(chances(w), (std::vector<std::string>{"100%", "100%", "100%", "100%", "42%", "28%"}));
  // Six tiles need five steps of 62 and then the last tile's own 54, 364 in all.
  EXPECT_EQ(w->drop_strip()->get_combined_minimum_size().x, 62.0f * 5 + 54);

  // A cleared hard stage: no first-clear lines, Epic and Legendary only, red stars, "[HARD]".
  set_offline_stars({{"11-4", 2}});
  auto* hard = window("11-4");
  tips = tooltips(hard);
  ASSERT_EQ(tips.size(), 6u);
  EXPECT_EQ(tips[0], "Soul Power  +270");
  // The first twelve characters are exactly the tier and the rarity. The explanation after them is
  // not compared here.
  EXPECT_EQ(tips[4].substr(0, 12), "Tier I  Epic");
  EXPECT_EQ(tips[5].find("first clear"), std::string::npos);
  // The title uses the number and name of the normal twin, so 11-4 reads as 1-4 and only the
  // suffix tells that it is hard.
  EXPECT_EQ(hard->title()->text(), "STAGE 1-4  " + std::string(data::StageDB::stage("1-4")->name) + "  [HARD]");
}

TEST_F(StageWindowTest, ThePassNoteIsOnEveryTileButSoulPower) {
  premium_sign_in();
  auto* w = window("1-1");
  const auto tips = tooltips(w);
  ASSERT_EQ(tips.size(), 6u);
  EXPECT_EQ(tips[0].find("Dovivu"), std::string::npos);
  // Starts at 1 because tile 0 is Soul Power, which the pass does not raise.
  for (std::size_t i = 1; i < tips.size(); ++i) EXPECT_NE(tips[i].find("\n(Dovivu Ruvu: +20%)"), std::string::npos) << i;
  // The sweep button is bright although 1-1 has no stars yet: its brightness follows the pass
  // alone.
  EXPECT_FLOAT_EQ(w->sweep_button()->modulate().a, 1.0f);
}

TEST_F(StageWindowTest, SquadSizeStarRowsAndStart) {
  // Offline every released hero is owned: 1-1 takes the best three by the stored main team.
  auto* w = window("1-1");
  EXPECT_EQ(w->hero_limit(), 3);
  EXPECT_EQ(w->assignment().size(), 3u);
  EXPECT_EQ(w->count_label()->text(), "3 / 3");
  EXPECT_NE(w->star_rows()->find_child("Condition2"), nullptr);
  // Take all but one out: the 2-star row stays as it was built; Start stays enabled.
  const auto keep = w->assignment().begin()->first;
  // The ids are copied into a list first, because each press takes an entry out of the assignment
  // and would leave an iterator into it invalid.
  for (auto copy : std::vector<std::string>{std::next(w->assignment().begin())->first,
                                            std::next(w->assignment().begin(), 2)->first})
    w->_on_roster_pressed(copy);
  EXPECT_EQ(w->count_label()->text(), "1 / 3");
  EXPECT_NE(w->star_rows()->find_child("Condition2"), nullptr);
  EXPECT_FALSE(w->start_button()->is_disabled());
  // Pressing a placed hero takes it out, so this empties the squad, and only now is Start
  // disabled.
  w->_on_roster_pressed(keep);
  EXPECT_TRUE(w->start_button()->is_disabled()) << "an empty squad on a stage without guests";
  int starts = 0;
  w->start_pressed.connect(w, [&](std::string, data::TeamAssignment) { ++starts; });
  // Both handlers are called directly, past the disabled button, so they have to check for the
  // empty squad themselves.
  w->_on_start();
  w->_on_repeat();
  EXPECT_EQ(starts, 0);

  // Opened with one copy stored for the stage, the 2-star row is left out.
  data::TeamPlan::save_stage("1-2", {{"aiden#1", 1}});
  auto* one = window("1-2");
  EXPECT_EQ(one->assignment().size(), 1u);
  EXPECT_EQ(one->star_rows()->find_child("Condition2"), nullptr);
  EXPECT_NE(one->star_rows()->find_child("Condition3"), nullptr);
}

// A full team refuses a new hero, but another copy of a hero already placed takes that one's cell
// instead. This keeps the team at three and never puts the same hero in twice.
TEST_F(StageWindowTest, RosterPressesFillSwapAndRefuse) {
  data::TeamPlan::save_stage("1-3", {{"aiden#1", 1}, {"vesper#1", 0}, {"orrin#1", 2}});
  auto* w = window("1-3");
  ASSERT_EQ(w->assignment().size(), 3u);
  w->_on_roster_pressed("lumi#1");
  EXPECT_EQ(w->toast()->text(), "The team is full (3). Click a placed hero to take it out first.");
  EXPECT_EQ(w->assignment().count("lumi#1"), 0u);
  scope.backend().set_offline_test_copies({{{"id", "aiden#2"}, {"hero_id", "aiden"}, {"level", 9}}});
  // A new window is opened so that its roster is built with the second copy in it.
  auto* again = window("1-3");
  again->_on_roster_pressed("aiden#2");
  // aiden#2 stands in cell 1, where aiden#1 stood, and the other two have not moved.
  EXPECT_EQ(again->assignment(), (data::TeamAssignment{{"aiden#2", 1}, {"vesper#1", 0}, {"orrin#1", 2}}));
  // The field refuses with its own text.
  again->field()->rejected.emit();
  EXPECT_EQ(again->toast()->text(), "The team is full (3). Drag a hero onto another hero to replace it.");
}

TEST_F(StageWindowTest, RoundsAndRepeat) {
  auto* w = window("1-1");
  EXPECT_EQ(w->rounds(), 3);
  EXPECT_EQ(w->rounds_label()->text(), "x3");
  // More presses than needed on purpose: five down from 3 must stop at 1, and 25 up from there
  // must stop at 20 instead of 26.
  for (int i = 0; i < 5; ++i) click(w->minus_button());
  EXPECT_EQ(w->rounds(), 1);
  for (int i = 0; i < 25; ++i) click(w->plus_button());
  EXPECT_EQ(w->rounds(), 20);
  EXPECT_EQ(w->rounds_label()->text(), "x20");
  int starts = 0;
  w->start_pressed.connect(w, [&](std::string, data::TeamAssignment) { ++starts; });
  // 11 is a valid number of rounds for the window, but too many for Repeat. The refusal comes
  // before the run is set up and before the signal, so neither may have happened.
  w->set_rounds(11);
  click(w->repeat_button());
  EXPECT_EQ(w->toast()->text(), "Repeat battle is limited to 10 rounds.");
  EXPECT_FALSE(data::RepeatRun::active);
  EXPECT_EQ(starts, 0);
  // The limit is inclusive: 10 rounds are accepted, and the run is active with its stage and
  // total.
  w->set_rounds(10);
  click(w->repeat_button());
  EXPECT_TRUE(data::RepeatRun::active);
  EXPECT_EQ(data::RepeatRun::total_rounds, 10);
  EXPECT_EQ(data::RepeatRun::stage_id, "1-1");
  EXPECT_EQ(starts, 1);
}

// A start writes the team in two places, to the server and to the local file, both under the
// stage's own id, and hands the same team to the listener.
TEST_F(StageWindowTest, StartStoresTheStageTeamFirst) {
  premium_sign_in();
  test::FakeStageServer server(&h.tree);
  auto* w = window("1-2");
  std::vector<std::string> order;
  w->start_pressed.connect(w, [&](std::string id, data::TeamAssignment a) {
    order.push_back("start " + id);
    // Compared inside the listener, at the moment of the signal, while the window still holds its
    // team.
    EXPECT_EQ(a, w->assignment());
  });
  w->_on_start();
  // Asserted, because the lines below read the first entry and would run past the end of an empty
  // list.
  ASSERT_EQ(server.calls_named("save_stage_team").size(), 1u);
  EXPECT_EQ(server.calls_named("save_stage_team")[0].stage, "1-2");
  EXPECT_EQ(server.calls_named("save_stage_team")[0].args, data::Formation::to_json(w->assignment()));
  EXPECT_EQ(order, (std::vector<std::string>{"start 1-2"}));
  EXPECT_EQ(data::Formation::load_raw("1-2"), data::Formation::to_json(w->assignment())) << "the file too";
}

// Three conditions are checked in turn and the toast names the first that fails. The signed-out
// row has no pass either, yet it is asked to sign in, so that check comes before the pass.
TEST_F(StageWindowTest, SweepRefusalsCallNothing) {
  struct Row {
    const char* what;
    bool signed_in;
    bool premium;
    int stars;
    const char* toast;
  };
  const Row rows[] = {
      {"signed out", false, false, 3, "Sign in to sweep stages."},
      {"no pass", true, false, 3, "Sweep is a premium feature."},
      {"two stars", true, true, 2, "Clear this stage with 3 stars first."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::BackendScope fresh;
    if (row.signed_in) {
      scope.sign_in({{"player", {{"premium", row.premium}}}, {"stages", {{"1-1", row.stars}}}});
    } else {
      set_offline_stars({{"1-1", row.stars}});
    }
    auto* w = window("1-1");
    // The two-star row is bright and still refused: the dimming tells only about the pass, not
    // about the stars.
    EXPECT_FLOAT_EQ(w->sweep_button()->modulate().a, row.premium ? 1.0f : 0.55f);
    click(w->sweep_button());
    EXPECT_EQ(w->toast()->text(), row.toast);
    // A refusal must leave no trace: no running call that would block the next press, and no
    // summary window.
    EXPECT_FALSE(w->sweep_busy());
    EXPECT_EQ(w->summary(), nullptr);
  }
}

// The pill reads its text as "have/max" and warns when have is below the cost: 5 against 6 warns,
// 80 does not, and 120 over a maximum of 100 is fine. Anything that does not parse, such as a text
// with two slashes, becomes "Offline" without a warning.
TEST_F(StageWindowTest, TheStaminaPill) {
  struct Row {
    const char* have;
    int cost;
    const char* shown;
    int size;
    bool warning;
  };
  const Row rows[] = {
      {"80/100", 6, "80/100", 18, false}, {"120/100", 6, "120/100", 15, false}, {"5/100", 6, "5/100", 18, true},
      {"abc", 6, "Offline", 15, false},   {"12/30/9", 6, "Offline", 15, false}, {"1000/1000", 20, "1000/1000", 13, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.have);
    auto* w = window("1-1", row.have, row.cost);
    EXPECT_EQ(w->stamina_have()->text(), row.shown);
    // In these rows the size shrinks with the length of the shown text: up to six characters 18,
    // seven characters 15, nine characters 13.
    EXPECT_EQ(w->stamina_have()->font_size(), row.size);
    EXPECT_EQ(w->stamina_pill()->warning(), row.warning);
    EXPECT_FALSE(w->start_button()->is_disabled()) << "the pill only informs";
  }
}

TEST_F(StageWindowTest, CloseAndEscapeDropTheChanges) {
  auto* w = window("1-1");
  int closed = 0;
  // The listener needs a node that outlives the window. With no screen open, the root serves.
  w->closed.connect(h.tree.current_screen() ? h.tree.current_screen() : &h.root(), [&] { ++closed; });
  // Changes the squad first, so there is something that closing could wrongly store.
  w->_on_roster_pressed(w->assignment().begin()->first);
  escape();
  h.frame();
  EXPECT_EQ(closed, 1);
  // A missing entry and an empty one both count as nothing stored.
  EXPECT_TRUE(data::Formation::load_raw("1-1").is_null() || data::Formation::load_raw("1-1").empty())
      << "nothing stored";
}

}  // namespace

namespace {

using torlune::test::BackendNet;
using torlune::test::FakeReply;
using torlune::test::rpc;

// A sweep against the request layer: one call at a time, the summary line from the answer, and
// Escape on the summary closing both windows.
TEST(StageWindowSweep, ASweepSumsUpAndClosesWithTheWindow) {
  // Declared before the tree, so it is destroyed after it and the nodes can still reach the
  // backend while they go down.
  BackendNet net;
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {1152, 648});
  auto& be = net.backend();
  net.sign_in_as("u1");
  be.set_save({{"player", {{"premium", true}, {"stamina", 90}}}, {"stages", {{"1-1", 3}}}, {"heroes", json::array()}});
  // The gate holds the answer back until the test opens it, so the busy state can be looked at
  // while the call is really out.
  auto gate = std::make_shared<test::Gate>();
  const json summary = {{"runs", 12}, {"asked", 20}, {"stop", "NOT ENOUGH STAMINA"}, {"gold", 2400}, {"gear", json::array()}};
  net.server.on("POST", rpc("sweep_stage"), FakeReply::json(200, summary).held_by(gate));
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, be.save()));
  net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, json::array()));
  net.server.on("POST", rpc("log_event"), FakeReply::empty(204));

  auto* host = h.root().make_child<ui::Control>("Host");
  host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto popup = std::make_unique<StageTeamPopup>();
  popup->stage_id = "1-1";
  popup->cost = 6;
  popup->have_text = "90/100";
  auto* w = host->add_child(std::move(popup));
  h.frame();
  int closed = 0;
  w->closed.connect(host, [&] { ++closed; });
  w->set_rounds(20);
  w->_on_sweep();
  // Returns once the request has reached the server, so the checks below do not run too early.
  ASSERT_TRUE(gate->wait_held());
  EXPECT_TRUE(w->sweep_busy());
  EXPECT_TRUE(w->sweep_button()->is_disabled());
  w->_on_sweep();  // a second press while the call runs does nothing
  gate->open();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->summary() != nullptr; }));
  // Lets outstanding requests finish before they are counted. A wrongly sent second sweep would
  // otherwise be missed.
  net.settle();
  const auto sent = net.requests_to(rpc("sweep_stage"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json_body(), json({{"p_stage", "1-1"}, {"p_count", 20}}));
  auto* result = dynamic_cast<screens::BattleResultWindow*>(w->summary());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->summary);
  EXPECT_EQ(result->summary_title, "SWEEP COMPLETE");
  // 12 of the 20 asked rounds were run, and the stop reason from the server is put into lower case
  // for the line.
  EXPECT_EQ(result->summary_line, "Rounds done: 12 / 20   (stopped: not enough stamina)");
  EXPECT_EQ(result->rewards.value("gold", 0), 2400);
  EXPECT_FALSE(w->sweep_busy());
  // One key press closes the summary and the window under it, and closed is emitted once, not once
  // per window.
  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(host->find_child("StageTeamPopup"), nullptr);
}

}  // namespace

namespace {

// The team power first counts no gear, and rises once the gear list arrives while the window is
// still open.
TEST(StageWindowGear, TeamPowerCountsTheGearOnceItArrives) {
  BackendNet net;
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {1152, 648});
  auto& be = net.backend();
  net.sign_in_as("u1");
  be.set_save({{"player", {{"stamina", 90}}}, {"heroes", {{{"hero_id", "aiden"}}}}});
  be.set_hero_copies({{{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 10}}});
  // Holds back the gear list, so the first power figure is surely worked out without it.
  auto gate = std::make_shared<test::Gate>();
  // The sword names the copy, aiden#1, as its wearer, which ties its strength to the hero in the
  // squad.
  const json sword = {{"id", "g1"},     {"slot", "weapon"}, {"weapon_type", "sword"}, {"rarity", 3},
                      {"tier", 1},      {"upgrade", 10},    {"equipped_hero", "aiden#1"}};
  net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, json::array({sword})).held_by(gate));
  net.server.on("POST", rpc("log_event"), FakeReply::empty(204));

  auto popup = std::make_unique<StageTeamPopup>();
  popup->stage_id = "1-1";
  popup->have_text = "90/100";
  auto* w = h.root().add_child(std::move(popup));
  h.frame();
  ASSERT_TRUE(gate->wait_held());
  ASSERT_EQ(w->assignment().size(), 1u);
  const std::string before = w->power_label()->text();
  gate->open();
  // Nothing is pressed here. The arrival of the gear alone has to refresh the label of the open
  // window.
  ASSERT_TRUE(test::frames_until(h, [&] { return w->power_label()->text() != before; }));
  // The figure stands on the label's second line. It is compared as a number, since as text "99"
  // would rank above "100".
  const auto number = [](const std::string& label) { return std::stoi(label.substr(label.find('\n') + 1)); };
  EXPECT_GT(number(w->power_label()->text()), number(before));
}

}  // namespace
