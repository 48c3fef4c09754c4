#include "data/team_plan.hpp"

#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/fake_stage_server.hpp"
#include "data/stage_db.hpp"
#include "data/stage_state_guard.hpp"
#include "data/team_roster.hpp"

#include <set>

using namespace torlune;
using namespace torlune::data;

namespace {

// Signed in with these copies: {copy id, level}; the hero is the text before "#".
json copies(std::initializer_list<std::pair<const char*, int>> list) {
  json out = json::array();
  for (const auto& [id, level] : list) {
    std::string s(id);
    out.push_back({{"id", s}, {"hero_id", s.substr(0, s.find('#'))}, {"level", level}});
  }
  return out;
}

class TeamPlanTest : public test::StageStateTest {
 protected:
  test::BackendScope scope;  // signed out: one copy "<hero>#1" of every hero
  test::FakeStageServer server;

  void own(json list) {
    json heroes = json::array();
    for (const auto& c : list) heroes.push_back({{"hero_id", c["hero_id"]}});
    scope.sign_in({{"heroes", heroes}}, std::move(list));
  }
  static void write_file(const std::string& text) {
    ASSERT_TRUE(core::write_file_atomic(core::user_path(Formation::SAVE_PATH), text));
  }
  static void store(std::string_view section, const json& assignment) {
    write_file("[" + std::string(section) + "]\ntemplate=\"3/3\"\nassignment=" + assignment.dump() + "\n");
  }
  static core::ConfigFile read_file() {
    core::ConfigFile f;
    f.load(core::user_path(Formation::SAVE_PATH));
    return f;
  }
};

}  // namespace

TEST_F(TeamPlanTest, NumberIsThePlaceInThePriorityOrder) {
  const std::pair<int, int> cases[] = {{1, 1}, {0, 2}, {2, 3}, {4, 4}, {3, 5}, {5, 6}, {-1, 0}, {6, 0}, {100, 0}};
  for (auto [slot, number] : cases) EXPECT_EQ(TeamPlan::number(slot), number) << slot;
}

TEST_F(TeamPlanTest, FreeSlotFollowsTheHerosFillOrder) {
  struct Case {
    TeamAssignment team;
    std::string key;
    int slot;
  };
  const Case cases[] = {
      {{}, "aiden#1", 1},                                 // melee: middle front first
      {{}, "lumi#1", 4},                                  // ranged: middle back first
      {{}, "lumi", 4},                                    // a hero id is its own hero
      {{}, "stranger", 1},                                // unknown ids count as melee
      {{{"aiden#1", 1}, {"vesper#1", 0}}, "orrin#1", 2},  // then top, then bottom
      {{{"aiden#1", 1}, {"vesper#1", 0}, {"orrin#1", 2}}, "varek#1", 4},
      {{{"lumi#1", 4}, {"mira#1", 3}, {"raina#1", 5}}, "stella#1", 1},
      {{{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 4}, {"f", 5}}, "lumi#1", 0},  // full
  };
  for (const auto& c : cases) EXPECT_EQ(TeamPlan::_free_slot(c.team, c.key), c.slot) << c.key;
}

TEST_F(TeamPlanTest, HasHeroLooksThroughCopies) {
  own(copies({{"lumi#7", 3}}));
  EXPECT_TRUE(TeamPlan::_has_hero({{"lumi#7", 4}}, "lumi"));
  EXPECT_TRUE(TeamPlan::_has_hero({{"lumi", 4}}, "lumi"));  // a guest or stored hero id
  EXPECT_FALSE(TeamPlan::_has_hero({{"lumi#7", 4}}, "aiden"));
  EXPECT_FALSE(TeamPlan::_has_hero({}, "lumi"));
}

TEST_F(TeamPlanTest, CleanKeepsOwnedCopiesOnceEachInTheBestSlots) {
  own(copies({{"lumi#1", 7}, {"lumi#2", 12}, {"aiden#1", 5}, {"raina#1", 3}, {"vesper#1", 4}, {"orrin#1", 2},
              {"mira#1", 9}}));
  struct Case {
    const char* name;
    std::string raw;
    int limit;
    TeamAssignment want;
  };
  const Case cases[] = {
      {"hero id becomes the best copy", R"({"lumi":4})", 6, {{"lumi#2", 4}}},
      {"copy ids kept as they are", R"({"lumi#1":4})", 6, {{"lumi#1", 4}}},
      {"unowned and unknown keys dropped", R"({"stella":1,"stella#1":2,"ghost":3,"":4,"lumi#9":5})", 6, {}},
      {"slots outside 0..5 dropped", R"({"aiden#1":6,"raina#1":-1,"mira#1":5})", 6, {{"mira#1", 5}}},
      {"slots that are not whole numbers dropped",
       R"({"aiden#1":1.5,"raina#1":"x","mira#1":null,"vesper#1":[1],"orrin#1":"2"})", 6, {{"orrin#1", 2}}},
      {"one entry per slot", R"({"aiden#1":1,"raina#1":1})", 6, {{"aiden#1", 1}}},
      {"the better-placed copy of a hero stays", R"({"lumi#1":5,"lumi#2":1})", 6, {{"lumi#2", 1}}},
      {"a stored hero id and its own copy count as one hero", R"({"lumi":3,"lumi#2":0})", 6, {{"lumi#2", 0}}},
      {"a limit of 3 keeps slots 1, 0, 2",
       R"({"aiden#1":0,"raina#1":1,"mira#1":2,"vesper#1":3,"orrin#1":4,"lumi#1":5})", 3,
       {{"raina#1", 1}, {"aiden#1", 0}, {"mira#1", 2}}},
      {"after the front row the middle back slot comes next", R"({"aiden#1":5,"raina#1":4,"mira#1":3,"vesper#1":2})", 2,
       {{"vesper#1", 2}, {"raina#1", 4}}},
      {"limit 0", R"({"aiden#1":1})", 0, {}},
      {"not a map", R"([["aiden#1",1]])", 6, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TeamPlan::_clean(json::parse(c.raw), c.limit), c.want) << c.name;
  }
  // Without any copy of Lumi the entry disappears.
  own(copies({{"aiden#1", 5}}));
  EXPECT_EQ(TeamPlan::_clean(json::parse(R"({"lumi":4,"aiden":1})"), 6), (TeamAssignment{{"aiden#1", 1}}));
}

TEST_F(TeamPlanTest, CleanNeverIndexesPastSixSlotsWhateverTheRecordSays) {
  // A hostile record: huge and negative numbers, repeats, every hero twice.
  json raw = json::object();
  int n = 0;
  for (const auto& h : TeamRoster::HEROES) {
    raw[std::string(h.id)] = (n % 3 == 0) ? 1e12 : (n % 3 == 1 ? -7 : n);
    raw[std::string(h.id) + "#1"] = n++;
  }
  auto team = TeamPlan::_clean(raw, 99);
  EXPECT_LE(team.size(), 6u);
  std::set<int> slots;
  for (const auto& [id, slot] : team) {
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, 6);
    EXPECT_TRUE(slots.insert(slot).second) << "slot " << slot << " twice";
  }
}

TEST_F(TeamPlanTest, MainTeamIsToppedUpToSixInCatalogueOrder) {
  // Owns eight heroes; saved two.
  own(copies({{"nerissa#1", 1}, {"mira#1", 1}, {"vesper#1", 1}, {"raina#1", 1}, {"lumi#1", 1}, {"aiden#1", 1},
              {"orrin#1", 1}, {"eldrin#1", 1}}));
  store("team", json::parse(R"({"mira#1":1,"orrin#1":4})"));
  // Catalogue order: aiden, lumi, raina, vesper, ... ; each at its free slot.
  EXPECT_EQ(TeamPlan::main_assignment(),
            (TeamAssignment{{"mira#1", 1}, {"orrin#1", 4}, {"aiden#1", 0}, {"lumi#1", 3}, {"raina#1", 5},
                            {"vesper#1", 2}}));

  // Nothing saved (or a section with another template): the first six owned heroes.
  write_file("[team]\ntemplate=\"2/2\"\nassignment={\"nerissa#1\":1}\n");
  EXPECT_EQ(TeamPlan::main_assignment(),
            (TeamAssignment{{"aiden#1", 1}, {"lumi#1", 4}, {"raina#1", 3}, {"vesper#1", 0}, {"orrin#1", 2},
                            {"mira#1", 5}}));

  // Fewer than six owned: all of them.
  own(copies({{"lumi#3", 5}, {"lumi#4", 9}}));
  EXPECT_EQ(TeamPlan::main_assignment(), (TeamAssignment{{"lumi#4", 4}}));

  // No heroes: empty, and so is every key's team.
  own(json::array());
  EXPECT_TRUE(TeamPlan::main_assignment().empty());
  for (std::string_view key : {"1-1", "3-5", "tower", "arena", "arena_def", "worldboss", "dungeon"}) {
    EXPECT_TRUE(TeamPlan::for_stage(key).empty()) << key;
  }
}

TEST_F(TeamPlanTest, StageTeamsFallBackToTheMainTeamCutToTheLimit) {
  // Signed out: one copy of every hero. A six-hero main team, melee in front.
  store("team", json::parse(R"({"aiden#1":1,"vesper#1":0,"orrin#1":2,"lumi#1":4,"mira#1":3,"raina#1":5})"));
  struct Case {
    std::string_view id;
    TeamAssignment want;
  };
  const Case cases[] = {
      {"1-4", {{"aiden#1", 1}, {"vesper#1", 0}, {"orrin#1", 2}}},                   // 3 heroes
      {"11-4", {{"aiden#1", 1}, {"vesper#1", 0}, {"orrin#1", 2}}},                  // hard chapter 1
      {"2-7", {{"aiden#1", 1}, {"vesper#1", 0}, {"orrin#1", 2}, {"lumi#1", 4}}},    // 4 heroes
      {"tower", {{"aiden#1", 1}, {"vesper#1", 0}, {"orrin#1", 2}, {"lumi#1", 4}, {"mira#1", 3}}},
      {"worldboss", TeamPlan::main_assignment()},
  };
  for (const auto& c : cases) EXPECT_EQ(TeamPlan::for_stage(c.id), c.want) << c.id;

  // A player owning just three ranged heroes, in 4, 3 and 5, gets all three for a chapter-1 stage.
  own(copies({{"lumi#1", 1}, {"mira#1", 1}, {"raina#1", 1}}));
  store("team", json::parse(R"({"lumi#1":4,"mira#1":3,"raina#1":5})"));
  auto team = TeamPlan::for_stage("1-2");
  EXPECT_EQ(team.size(), 3u);
  EXPECT_EQ(team.at("lumi#1"), 4);
  EXPECT_EQ(team.at("mira#1"), 3);
  EXPECT_EQ(team.at("raina#1"), 5);
}

TEST_F(TeamPlanTest, AStageTeamOfItsOwnWins) {
  write_file(
      "[team]\ntemplate=\"3/3\"\nassignment={\"aiden#1\":1}\n"
      "[1-4]\ntemplate=\"3/3\"\nassignment={\"lumi\":4,\"mira#1\":1,\"raina#1\":0,\"eldrin#1\":2}\n"
      "[1-5]\ntemplate=\"3/3\"\nassignment={\"ghost#1\":1}\n");
  EXPECT_EQ(TeamPlan::for_stage("1-4"), (TeamAssignment{{"mira#1", 1}, {"raina#1", 0}, {"eldrin#1", 2}}));
  // Nothing owned left after cleaning: the main team.
  EXPECT_EQ(TeamPlan::for_stage("1-5").count("aiden#1"), 1u);
  EXPECT_EQ(TeamPlan::_stage_saved("1-5"), json::parse(R"({"ghost#1":1})"));
}

TEST_F(TeamPlanTest, TheDungeonIdMapsToTheModeTeam) {
  write_file(
      "[tower]\ntemplate=\"3/3\"\nassignment={\"lumi#1\":4}\n"
      "[worldboss]\ntemplate=\"3/3\"\nassignment={\"mira#1\":3}\n"
      "[dungeon]\ntemplate=\"3/3\"\nassignment={\"eldrin#1\":1}\n");
  EXPECT_EQ(TeamPlan::for_stage("dungeon"), (TeamAssignment{{"eldrin#1", 1}}));
  StageDB::dungeon.tower = true;
  EXPECT_EQ(TeamPlan::for_stage("dungeon"), (TeamAssignment{{"lumi#1", 4}}));
  StageDB::dungeon = ModeFight{};
  StageDB::dungeon.world_boss = true;
  EXPECT_EQ(TeamPlan::for_stage("dungeon"), (TeamAssignment{{"mira#1", 3}}));
}

TEST_F(TeamPlanTest, SignedInTheStageTeamCacheWinsOverTheFile) {
  own(copies({{"aiden#1", 3}, {"lumi#1", 3}, {"mira#2", 8}}));
  store("1-4", json::parse(R"({"aiden#1":1})"));
  server.stage_teams["1-4"] = json::parse(R"({"lumi#1":4})");
  EXPECT_EQ(TeamPlan::for_stage("1-4"), (TeamAssignment{{"lumi#1", 4}}));
  // An empty cached map falls through to the file.
  server.stage_teams["1-4"] = json::object();
  EXPECT_EQ(TeamPlan::for_stage("1-4"), (TeamAssignment{{"aiden#1", 1}}));
  // A server record naming unknown heroes, repeating a hero and a slot, and giving a wild slot is
  // cleaned in the record's own order: mira#2 takes slot 0 first, then "lumi" (read as lumi#1)
  // finds slot 0 taken and lumi#1 itself takes slot 5.
  server.stage_teams["1-4"] = json::parse(R"({"zed#1":1,"mira":9,"mira#2":0,"lumi":0,"lumi#1":"5"})");
  EXPECT_EQ(TeamPlan::for_stage("1-4"), (TeamAssignment{{"mira#2", 0}, {"lumi#1", 5}}));
  server.stage_teams["1-4"] = json::parse(R"({"lumi":0,"mira#2":0,"lumi#1":"5"})");
  EXPECT_EQ(TeamPlan::for_stage("1-4"), (TeamAssignment{{"lumi#1", 0}})) << "lumi first: mira#2 finds slot 0 taken";
  // Signed out the cache is not read.
  scope.backend().set_access_token("");
  EXPECT_EQ(TeamPlan::_stage_saved("1-4"), json::parse(R"({"aiden#1":1})"));
}

TEST_F(TeamPlanTest, GuestsJoinAndTheWorstPlacedHeroesLeave) {
  store("1-3", json::parse(R"({"aiden#1":1,"vesper#1":0,"orrin#1":2})"));
  own(copies({{"aiden#1", 3}, {"vesper#1", 3}, {"orrin#1", 3}, {"varek#1", 2}}));
  // A ranged guest takes slot 4; the hero in slot 2 (number 3) makes room.
  EXPECT_EQ(TeamPlan::battle_assignment("1-3", {"sylvara"}),
            (TeamAssignment{{"aiden#1", 1}, {"vesper#1", 0}, {"sylvara", 4}}));
  // A melee guest takes the first free melee slot.
  EXPECT_EQ(TeamPlan::battle_assignment("1-3", {"eldrin"}),
            (TeamAssignment{{"aiden#1", 1}, {"vesper#1", 0}, {"eldrin", 4}}));
  // A guest the player owns is not added.
  EXPECT_EQ(TeamPlan::battle_assignment("1-3", {"varek"}),
            (TeamAssignment{{"aiden#1", 1}, {"vesper#1", 0}, {"orrin#1", 2}}));
  // More guests than the limit: guests only, larger than the limit. The fourth guest found all
  // six slots held and took slot 0.
  auto lineup = TeamPlan::battle_assignment("1-3", {"lumi", "mira", "raina", "stella"});
  EXPECT_EQ(lineup, (TeamAssignment{{"lumi", 4}, {"mira", 3}, {"raina", 5}, {"stella", 0}}));
  // The same guest twice is added once; no guests leaves the team alone.
  EXPECT_EQ(TeamPlan::battle_assignment("1-3", {"lumi", "lumi"}).size(), 3u);
  EXPECT_EQ(TeamPlan::battle_assignment("1-3"), TeamPlan::for_stage("1-3"));
}

TEST_F(TeamPlanTest, SavingSignedOutWritesOnlyTheFile) {
  write_file("[arena]\ntemplate=\"3/3\"\nassignment={\"lumi#1\":4}\n");
  TeamPlan::save_main({{"aiden#1", 1}, {"lumi#1", 4}});
  TeamPlan::save_stage("2-5", {{"mira#1", 3}});
  auto f = read_file();
  EXPECT_EQ(f.get_value("team", "template"), "3/3");
  EXPECT_EQ(f.get_value("team", "assignment"), json::parse(R"({"aiden#1":1,"lumi#1":4})"));
  EXPECT_EQ(f.get_value("team", "heroes"), json::parse(R"(["aiden#1","lumi#1"])"));
  EXPECT_EQ(f.get_value("2-5", "assignment"), json::parse(R"({"mira#1":3})"));
  EXPECT_EQ(f.get_value("arena", "assignment"), json::parse(R"({"lumi#1":4})"));
  EXPECT_TRUE(server.calls.empty());
  EXPECT_FALSE(scope.backend().save().contains("team"));
}

TEST_F(TeamPlanTest, SavingSignedInAlsoUpdatesTheSaveAndTheServer) {
  own(copies({{"aiden#1", 3}, {"lumi#2", 3}}));
  TeamPlan::save_main({{"aiden#1", 1}, {"lumi#2", 4}});
  TeamPlan::save_stage("2-5", {{"lumi#2", 3}});

  const json map = json::parse(R"({"aiden#1":1,"lumi#2":4})");
  EXPECT_EQ(scope.backend().save()["team"], (json{{"template", "3/3"}, {"assignment", map}}));
  ASSERT_EQ(server.names(), (std::vector<std::string>{"save_team", "save_stage_team"}));
  EXPECT_EQ(server.calls[0].args, (json{{"template", "3/3"}, {"assignment", map}}));
  EXPECT_EQ(server.calls[1].stage, "2-5");
  EXPECT_EQ(server.calls[1].args, json::parse(R"({"lumi#2":3})"));
  // The file holds both as well, and the cached stage team is what a read now sees.
  EXPECT_EQ(read_file().get_value("team", "assignment"), map);
  EXPECT_EQ(read_file().get_value("2-5", "assignment"), json::parse(R"({"lumi#2":3})"));
  EXPECT_EQ(TeamPlan::for_stage("2-5"), (TeamAssignment{{"lumi#2", 3}}));
}
