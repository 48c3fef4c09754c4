#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "core/config_file.hpp"
#include "core/rng.hpp"
#include "core/user_dir.hpp"
#include "data/arena_db.hpp"
#include "data/arena_rules.hpp"
#include "data/mode_state.hpp"
#include "data/power_score.hpp"
#include "data/pvp_match.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"
#include "engine/node.hpp"

using namespace torlune;
using namespace torlune::data;
using test::FakeReply;
using test::rpc;

namespace {

void set_local_rating(int rating) {
  core::ConfigFile f;
  f.set_value("arena", "rating", rating);
  f.save(core::user_path(ArenaDB::LOCAL_PATH));
}

class ArenaOfflineTest : public test::ModeOfflineTest {};

// ---- offline rating ----------------------------------------------------------------------------

TEST_F(ArenaOfflineTest, LocalEloExamples) {
  struct Case {
    int mine;
    int opponent;
    bool won;
    int change;
  };
  const Case cases[] = {
      {1000, 1000, true, 8}, {1000, 1000, false, -8}, {1000, 1080, true, 10}, {1000, 1080, false, -6},
      {1000, 920, true, 6},  {1000, 920, false, -10}, {0, 1000, false, 0},    {3, 3, false, -3},  // never below 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mine << " vs " << c.opponent << (c.won ? " won" : " lost"));
    set_local_rating(c.mine);
    const ArenaReport r = ArenaDB::_local_elo(c.opponent, c.won);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.change, c.change);
    EXPECT_EQ(r.rating, c.mine + c.change);
    EXPECT_EQ(r.attempts_left, -1);
    EXPECT_EQ(ArenaDB::local_rating(), c.mine + c.change);
  }
  // The file holds only the rating.
  core::ConfigFile f;
  f.load(core::user_path(ArenaDB::LOCAL_PATH));
  EXPECT_EQ(f.get_sections(), std::vector<std::string>{"arena"});
  EXPECT_EQ(f.get_section_keys("arena"), std::vector<std::string>{"rating"});
}

TEST_F(ArenaOfflineTest, MissingOrBrokenFileStartsAtOneThousand) {
  EXPECT_EQ(ArenaDB::local_rating(), 1000);
  core::write_file_atomic(core::user_path(ArenaDB::LOCAL_PATH), "[arena\nrating=");
  EXPECT_EQ(ArenaDB::local_rating(), 1000);
  const ArenaState s = run(ArenaDB::fetch_state());
  EXPECT_EQ(s, (ArenaState{1000, 0, 0, 0, -1, false, 0}));
  EXPECT_TRUE(s.unlimited());
  EXPECT_EQ(ArenaDB::state, s);
}

TEST_F(ArenaOfflineTest, OfflineReportsRateBotsByTheirRatingAndPlayersAtOneThousand) {
  ArenaDB::opponent = ArenaOpponent{};
  ArenaDB::opponent.bot = true;
  ArenaDB::opponent.rating = 1080;
  EXPECT_EQ(run(ArenaDB::report(true)).change, 10);
  EXPECT_EQ(ArenaDB::local_rating(), 1010);

  set_local_rating(1000);
  ArenaDB::opponent = ArenaOpponent{};
  ArenaDB::opponent.player_id = "p-7";
  ArenaDB::opponent.rating = 1500;  // a player's own rating is not used offline
  EXPECT_EQ(run(ArenaDB::report(false)).change, -8);
}

// ---- bots --------------------------------------------------------------------------------------

TEST(ArenaBotTest, SkillUpsDealtByLevel) {
  struct Case {
    int level;
    std::array<int, 3> ups;
  };
  const Case cases[] = {{1, {0, 0, 0}}, {5, {0, 0, 0}}, {10, {1, 0, 0}}, {15, {1, 0, 0}}, {20, {1, 1, 0}}, {30, {1, 1, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(ArenaDB::_bot_ups(c.level), c.ups);
  }
}

TEST(ArenaBotTest, CandidateGear) {
  core::Rng rng(5);
  EXPECT_TRUE(ArenaDB::_bot_loadout("aiden", 1, 10, 0, 0, rng).items.empty());

  const HeroLoadout h = ArenaDB::_bot_loadout("lumi", 4, 20, 3, 20, rng);
  EXPECT_EQ(h.hero_id, "lumi");
  EXPECT_EQ(h.slot, 4);
  EXPECT_EQ(h.level, 20);
  EXPECT_EQ(h.ups, (std::array<int, 3>{1, 1, 0}));
  ASSERT_EQ(h.items.size(), 10u);
  std::set<std::string> slots;
  for (const auto& p : h.items) {
    SCOPED_TRACE(p.slot);
    slots.insert(p.slot);
    EXPECT_EQ(p.id, "pvp_lumi_" + p.slot);
    EXPECT_EQ(p.equipped_hero, "pvp_lumi");
    EXPECT_EQ(p.tier, 1);
    EXPECT_EQ(p.rarity, 3);
    EXPECT_EQ(p.upgrade, 20);
    EXPECT_EQ(p.enchant_exp, EquipmentDB::max_exp(p));
    EXPECT_TRUE(EquipmentDB::fits(p, "lumi"));
    ASSERT_EQ(p.rows.size(), 3u);
    for (size_t i = 0; i < p.rows.size(); ++i) {
      EXPECT_TRUE(p.rows[i].open);
      EXPECT_EQ(p.rows[i].value, EquipmentDB::min_value_for_stars(p.rolls[i].stat, 1, 3));
    }
  }
  EXPECT_EQ(slots.size(), 10u);

  const HeroLoadout plain = ArenaDB::_bot_loadout("aiden", 1, 5, 2, 0, rng);
  for (const auto& p : plain.items) EXPECT_EQ(p.upgrade, 0);
}

TEST(ArenaBotTest, BotShapeAndPowerFit) {
  for (int target : {0, 1500, 6000, 20000}) {
    SCOPED_TRACE(target);
    core::Rng rng(42);
    const ArenaOpponent bot = ArenaDB::make_bot(target, 7, &rng);
    EXPECT_TRUE(bot.bot);
    EXPECT_TRUE(bot.player_id.empty());
    EXPECT_EQ(bot.name, "Bot Mira");  // 7 mod 5
    EXPECT_EQ(bot.level, 1);
    EXPECT_EQ(bot.rating, 1000);
    ASSERT_EQ(bot.snapshot.heroes.size(), 5u);
    EXPECT_EQ(bot.avatar, bot.snapshot.heroes[0].hero_id);
    std::set<std::string> heroes;
    std::vector<int> slots;
    for (const auto& h : bot.snapshot.heroes) {
      heroes.insert(h.hero_id);
      slots.push_back(h.slot);
      EXPECT_TRUE(TeamRoster::is_released(h.hero_id));
    }
    EXPECT_EQ(heroes.size(), 5u);
    EXPECT_EQ(slots, (std::vector<int>{1, 0, 2, 4, 3}));
    EXPECT_EQ(bot.power, ArenaDB::power_of(bot.snapshot.heroes));
    if (target >= 6000) {
      // Every hero is the candidate nearest to its share, so the team lands near the target.
      EXPECT_NEAR(bot.power, target, target * 0.2) << "power " << bot.power;
    } else {
      // Below what the weakest candidate has: level 1 without gear.
      for (const auto& h : bot.snapshot.heroes) {
        EXPECT_EQ(h.level, 1);
        EXPECT_TRUE(h.items.empty());
      }
    }
  }
}

TEST(ArenaBotTest, TinyTargetsAreFittedToThreeHundred) {
  core::Rng a(9), b(9);
  EXPECT_EQ(ArenaDB::make_bot(0, 0, &a), ArenaDB::make_bot(300, 0, &b));
}

TEST(ArenaBotTest, StrongerTargetsGiveStrongerBots) {
  core::Rng rng(3);
  const int low = ArenaDB::make_bot(2000, 0, &rng).power;
  const int high = ArenaDB::make_bot(12000, 0, &rng).power;
  EXPECT_LT(low, high);
}

TEST_F(ArenaOfflineTest, OfflineOpponentsAreThreeBotsAroundThePlayer) {
  // Offline, the main team stands in for the attack team; at level 30 bots can be fitted to it.
  for (const auto& row : TeamRoster::POINTS) {
    backend::Backend::instance().set_offline_copy_level(std::string(row.hero_id) + "#1", 30);
  }
  const int power = ArenaDB::power_of(ArenaDB::my_loadouts());
  ASSERT_GT(power, 0);
  const std::vector<ArenaOpponent> list = run(ArenaDB::fetch_opponents());
  ASSERT_EQ(list.size(), 3u);
  const int ratings[] = {920, 1000, 1080};
  const char* names[] = {"Bot Aria", "Bot Finn", "Bot Mira"};
  const double ratios[] = {0.8, 1.0, 1.2};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(list[i].bot);
    EXPECT_EQ(list[i].rating, ratings[i]);
    EXPECT_EQ(list[i].name, names[i]);
    const double wanted = power * ratios[i];
    EXPECT_NEAR(list[i].power, wanted, wanted * 0.2) << "power " << list[i].power << " of " << power;
  }

  ArenaDB::state = ArenaState{};
  ArenaDB::state->rating = 1500;  // a state read earlier gives the rating
  const auto rated = run(ArenaDB::fetch_opponents());
  EXPECT_EQ(rated[0].rating, 1420);
  EXPECT_EQ(rated[2].rating, 1580);
  EXPECT_TRUE(run(ArenaDB::fetch_players()).empty());
  EXPECT_TRUE(run(ArenaDB::leaderboard()).empty());
}

// ---- loadouts and the fight --------------------------------------------------------------------

TEST_F(ArenaOfflineTest, LoadoutsFromAnAssignment) {
  auto& be = backend::Backend::instance();
  be.set_offline_copy_level("aiden#1", 17);
  be.set_offline_skill_ups("aiden#1", json::array({1, 0, 0}));
  core::Rng rng(1);
  GearPiece worn = EquipmentDB::make_piece("helm", "", 2, 1, rng);
  worn.id = "g1";
  worn.equipped_hero = "aiden#1";
  GearPiece other = worn;
  other.id = "g2";
  other.equipped_hero = "raina#1";
  PowerScore::equipment_source = [=] { return GearList{worn, other}; };

  const auto list = ArenaDB::loadouts_from({{"aiden#1", 4}, {"ghost#1", 0}});
  ASSERT_EQ(list.size(), 1u);  // a key whose hero is not in the stat table is skipped
  EXPECT_EQ(list[0].hero_id, "aiden");
  EXPECT_EQ(list[0].slot, 4);
  EXPECT_EQ(list[0].level, 17);
  EXPECT_EQ(list[0].ups, (std::array<int, 3>{1, 0, 0}));
  ASSERT_EQ(list[0].items.size(), 1u);
  EXPECT_EQ(list[0].items[0].id, "g1");
  EXPECT_EQ(list[0].items[0].equipped_hero, "pvp_aiden");
  EXPECT_EQ(PowerScore::equipment_source()[0].equipped_hero, "aiden#1");  // the cache is untouched
  EXPECT_EQ(ArenaDB::power_of(list), PowerScore::for_loadout(list[0]));
}

TEST_F(ArenaOfflineTest, SaveDefenceNeedsHeroesAndASession) {
  EXPECT_EQ(run(ArenaDB::save_defense()), (json{{"error", "offline"}}));
  scope.sign_in(json::object(), json::array());  // signed in without a hero
  EXPECT_EQ(run(ArenaDB::save_defense()), (json{{"error", "no heroes"}}));
}

TEST_F(ArenaOfflineTest, StartAndEndAFight) {
  test::HeadlessTree& h = run.h;
  bool loaded = false;
  h.tree.register_screen("BattlePrototype", [&] {
    loaded = true;
    return std::make_unique<engine::Node>();
  });
  TeamPlan::save_stage("arena", {{"aiden#1", 1}, {"lumi#1", 4}});
  const ArenaOpponent target = ArenaOpponent::from_json(
      {{"player_id", "p-9"},
       {"name", "Rival"},
       {"rating", 1234},
       {"snapshot",
        {{"heroes", {{{"hero_id", "raina"}, {"slot", 0}, {"level", 12}}, {{"hero_id", "raina"}, {"slot", 1}}}},
         {"guild_bonus", 0.2}}}});
  ArenaDB::start_fight(h.tree, target);
  h.frame();

  EXPECT_TRUE(loaded);
  EXPECT_EQ(ArenaDB::opponent.player_id, "p-9");
  EXPECT_TRUE(PvpMatch::active);
  EXPECT_TRUE(PvpMatch::arena);
  EXPECT_DOUBLE_EQ(PvpMatch::right_guild_bonus, 0.05);
  EXPECT_TRUE(ArenaRules::active);
  EXPECT_EQ(StageDB::current_stage_id, "1-1");
  ASSERT_EQ(PvpMatch::left.size(), 2u);
  ASSERT_EQ(PvpMatch::right.size(), 1u);
  EXPECT_EQ(PvpMatch::right[0].hero_id, "raina");

  ArenaDB::end_fight();
  EXPECT_FALSE(PvpMatch::active);
  EXPECT_FALSE(PvpMatch::arena);
  EXPECT_EQ(PvpMatch::right_guild_bonus, 0.0);
  EXPECT_TRUE(PvpMatch::right.empty());
  EXPECT_FALSE(ArenaRules::active);
  EXPECT_EQ(ArenaDB::opponent.name, "Rival");  // kept for the result window
}

}  // namespace
