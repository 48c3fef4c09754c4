/*
 * Covers the arena from the rating to the fight, through ArenaDB's static functions. Offline tests
 * keep the rating in a local file and build bots as opponents; server tests answer the same calls
 * with fake replies and inspect the requests sent. In between, snapshots of other players' teams,
 * which may hold anything, go through clean_loadouts and are measured against the rules of a real
 * team. Much of the state is static (ArenaDB::opponent, ArenaDB::state, PvpMatch, ArenaRules), so
 * tests set what they depend on before they call report, fetch_opponents or start_fight.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "core/config_file.hpp"
#include "core/log.hpp"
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

// Starts from an empty ConfigFile, so the saved file holds this one key and whatever was there
// before is gone.
void set_local_rating(int rating) {
  core::ConfigFile f;
  f.set_value("arena", "rating", rating);
  f.save(core::user_path(ArenaDB::LOCAL_PATH));
}

// Adds nothing to the base fixture but a name of its own for the test suite. run, used throughout,
// drives an asynchronous call to its end and returns its result.
class ArenaOfflineTest : public test::ModeOfflineTest {};

// ---- offline rating ----------------------------------------------------------------------------

TEST_F(ArenaOfflineTest, LocalEloExamples) {
  struct Case {
    int mine;
    int opponent;
    bool won;
    int change;
  };
  // The changes fit 16 * (result - expected score). Against 1080 the expected score is about
  // 0.387, so a win gives 16 * 0.613 = 9.8, rounded to 10, and a loss gives -6.2, rounded to -6. A
  // loss at rating 3 would cost 8 but takes only the 3 that are left.
  const Case cases[] = {
      {1000, 1000, true, 8}, {1000, 1000, false, -8}, {1000, 1080, true, 10}, {1000, 1080, false, -6},
      {1000, 920, true, 6},  {1000, 920, false, -10}, {0, 1000, false, 0},    {3, 3, false, -3},  // never below 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mine << " vs " << c.opponent << (c.won ? " won" : " lost"));
    set_local_rating(c.mine);
    // Computes the change and stores the new rating, which is why local_rating() below can confirm
    // it from the file.
    const ArenaReport r = ArenaDB::_local_elo(c.opponent, c.won);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.change, c.change);
    // The reported change is the one applied after the floor at 0, so rating and change still add
    // up for the two low ratings.
    EXPECT_EQ(r.rating, c.mine + c.change);
    // -1 stands for no limit on attempts; a state holding it answers unlimited() with true.
    EXPECT_EQ(r.attempts_left, -1);
    EXPECT_EQ(ArenaDB::local_rating(), c.mine + c.change);
  }
  // The file holds the rating only.
  core::ConfigFile f;
  f.load(core::user_path(ArenaDB::LOCAL_PATH));
  EXPECT_EQ(f.get_sections(), std::vector<std::string>{"arena"});
  EXPECT_EQ(f.get_section_keys("arena"), (std::vector<std::string>{"rating"}));
}

TEST_F(ArenaOfflineTest, OfflineTheRecordStaysAtNoWinsAndNoLosses) {
  // report takes the opponent from this static, so a fresh value keeps an earlier test's opponent
  // out of the result.
  ArenaDB::opponent = ArenaOpponent{};
  ArenaDB::opponent.bot = true;
  ArenaDB::opponent.rating = 1000;
  EXPECT_EQ(run(ArenaDB::report(true)).change, 8);
  ArenaState s = run(ArenaDB::fetch_state());
  // 1008 is the starting 1000 plus 8 for beating an equal bot.
  EXPECT_EQ(s, (ArenaState{1008, 0, 0, 0, -1, false, 0})) << "a won fight moves the rating only";
  run(ArenaDB::report(false));
  EXPECT_EQ(run(ArenaDB::fetch_state()).losses, 0);

  // A file that already holds a record reads without complaint; the record is neither shown nor
  // counted on, and its lines stay as they are.
  core::write_file_atomic(core::user_path(ArenaDB::LOCAL_PATH), "[arena]\nrating=1000\nwins=7\nlosses=\"many\"\n");
  std::vector<std::string> warnings;
  core::set_log_sink([&](core::LogLevel level, std::string_view line) {
    if (level >= core::LogLevel::Warn) warnings.emplace_back(line);
  });
  s = run(ArenaDB::fetch_state());
  EXPECT_EQ(s, (ArenaState{1000, 0, 0, 0, -1, false, 0}));
  // Writes the rating into the existing file: the reads below find 1000 + 8 = 1008 next to the
  // untouched wins and the odd "many".
  run(ArenaDB::report(true));
  core::set_log_sink(nullptr);
  // The message part runs only when the check fails, so front() is not called on an empty vector.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  core::ConfigFile f;
  f.load(core::user_path(ArenaDB::LOCAL_PATH));
  EXPECT_EQ(f.get_value("arena", "rating", 0), json(1008));
  EXPECT_EQ(f.get_value("arena", "wins", 0), json(7));
  EXPECT_EQ(f.get_value("arena", "losses", 0), json("many"));
  EXPECT_EQ(run(ArenaDB::fetch_state()).wins, 0);
}

TEST_F(ArenaOfflineTest, MissingOrBrokenFileStartsAtOneThousand) {
  EXPECT_EQ(ArenaDB::local_rating(), 1000);
  // The section line is not closed, so no key can be read and the rating falls back to 1000 as if
  // there were no file.
  core::write_file_atomic(core::user_path(ArenaDB::LOCAL_PATH), "[arena\nrating=");
  EXPECT_EQ(ArenaDB::local_rating(), 1000);
  const ArenaState s = run(ArenaDB::fetch_state());
  EXPECT_EQ(s, (ArenaState{1000, 0, 0, 0, -1, false, 0}));
  EXPECT_TRUE(s.unlimited());
  // fetch_state also stores its result in ArenaDB::state, where fetch_opponents later looks for
  // the player's rating.
  EXPECT_EQ(ArenaDB::state, s);
}

TEST_F(ArenaOfflineTest, OfflineReportsRateBotsByTheirRatingAndPlayersAtOneThousand) {
  ArenaDB::opponent = ArenaOpponent{};
  ArenaDB::opponent.bot = true;
  ArenaDB::opponent.rating = 1080;
  // +10 is the change for a win against 1080; a bot counted at 1000 would give 8.
  EXPECT_EQ(run(ArenaDB::report(true)).change, 10);
  EXPECT_EQ(ArenaDB::local_rating(), 1010);

  set_local_rating(1000);
  ArenaDB::opponent = ArenaOpponent{};
  ArenaDB::opponent.player_id = "p-7";
  ArenaDB::opponent.rating = 1500;  // a player's own rating is not used offline
  // Losing to an equal costs 8. Had the 1500 been used, the expected score of about 0.05 would
  // have made the loss 1.
  EXPECT_EQ(run(ArenaDB::report(false)).change, -8);
}

// ---- bots --------------------------------------------------------------------------------------

TEST(ArenaBotTest, SkillUpsDealtByLevel) {
  struct Case {
    int level;
    std::array<int, 3> ups;
  };
  // One point for each full ten levels, dealt from the first skill on: level 15 still has one,
  // level 20 has two, level 30 has one for each skill.
  const Case cases[] = {{1, {0, 0, 0}}, {5, {0, 0, 0}}, {10, {1, 0, 0}}, {15, {1, 0, 0}}, {20, {1, 1, 0}}, {30, {1, 1, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(ArenaDB::_bot_ups(c.level), c.ups);
  }
}

TEST(ArenaBotTest, CandidateGear) {
  core::Rng rng(5);
  // The arguments after the hero are slot, level, rarity and upgrade. Rarity 0 stands for no gear
  // at all.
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
    // The id is made from hero and slot, so it stays unique in a team in which no hero appears
    // twice.
    EXPECT_EQ(p.id, "pvp_lumi_" + p.slot);
    EXPECT_EQ(p.equipped_hero, "pvp_lumi");
    EXPECT_EQ(p.tier, 1);
    EXPECT_EQ(p.rarity, 3);
    EXPECT_EQ(p.upgrade, 20);
    // Enchanting is at its maximum, which is what allows the three rows checked below to be open.
    EXPECT_EQ(p.enchant_exp, EquipmentDB::max_exp(p));
    EXPECT_TRUE(EquipmentDB::fits(p, "lumi"));
    ASSERT_EQ(p.rows.size(), 3u);
    for (size_t i = 0; i < p.rows.size(); ++i) {
      EXPECT_TRUE(p.rows[i].open);
      // Bots get the lowest value that still earns three stars, not a random one. rows and rolls
      // run in parallel, so the same index names the same stat.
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
    // A new generator with the same seed for each target, so the targets differ in nothing but
    // their number.
    core::Rng rng(42);
    const ArenaOpponent bot = ArenaDB::make_bot(target, 7, &rng);
    EXPECT_TRUE(bot.bot);
    EXPECT_TRUE(bot.player_id.empty());
    EXPECT_EQ(bot.name, "Bot Mira");  // 7 mod 5
    EXPECT_EQ(bot.level, 1);
    // make_bot gives every bot 1000; fetch_opponents puts in the rating around the player's own.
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
    // Battle slots go by position in the list, whichever heroes were drawn.
    EXPECT_EQ(slots, (std::vector<int>{1, 0, 2, 4, 3}));
    // power is counted from the finished team, not copied from the target, so it tells the truth
    // even where the target could not be met.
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
  // Two generators with the same seed: make_bot draws from the one it is given, so a shared one
  // would give the second bot other heroes.
  core::Rng a(9), b(9);
  EXPECT_EQ(ArenaDB::make_bot(0, 0, &a), ArenaDB::make_bot(300, 0, &b));
}

TEST(ArenaBotTest, StrongerTargetsGiveStrongerBots) {
  core::Rng rng(3);
  const int low = ArenaDB::make_bot(2000, 0, &rng).power;
  // Goes on with the same generator, so the two bots may have different heroes; the gap between
  // the targets is wide enough to decide the order anyway.
  const int high = ArenaDB::make_bot(12000, 0, &rng).power;
  EXPECT_LT(low, high);
}

TEST_F(ArenaOfflineTest, OfflineOpponentsAreThreeBotsAroundThePlayer) {
  // Offline, the main team stands in for the attack team; at level 30 bots can be fitted to it.
  for (const auto& row : TeamRoster::POINTS) {
    // Raises the first copy of each hero, named "<hero>#1". A weaker team would put the targets
    // below what the weakest bot has, where no fit is possible.
    backend::Backend::instance().set_offline_copy_level(std::string(row.hero_id) + "#1", 30);
  }
  const int power = ArenaDB::power_of(ArenaDB::my_loadouts());
  ASSERT_GT(power, 0);
  const std::vector<ArenaOpponent> list = run(ArenaDB::fetch_opponents());
  ASSERT_EQ(list.size(), 3u);
  // The player's rating minus 80, as it is, and plus 80. There is no stored rating here, so the
  // middle one is 1000.
  const int ratings[] = {920, 1000, 1080};
  const char* names[] = {"Bot Aria", "Bot Finn", "Bot Mira"};
  const double ratios[] = {0.8, 1.0, 1.2};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(list[i].bot);
    EXPECT_EQ(list[i].rating, ratings[i]);
    EXPECT_EQ(list[i].name, names[i]);
    // The share of the player's power this bot aims for. Candidates come in steps, so the check
    // allows 20 % either way.
    const double wanted = power * ratios[i];
    EXPECT_NEAR(list[i].power, wanted, wanted * 0.2) << "power " << list[i].power << " of " << power;
  }

  ArenaDB::state = ArenaState{};
  ArenaDB::state->rating = 1500;  // a state read earlier gives the rating
  const auto rated = run(ArenaDB::fetch_opponents());
  // 1500 - 80. The state in memory is used before the offline default.
  EXPECT_EQ(rated[0].rating, 1420);
  EXPECT_EQ(rated[2].rating, 1580);
  // Bots stand in only for fetch_opponents; lists of real players and the leaderboard stay empty
  // offline.
  EXPECT_TRUE(run(ArenaDB::fetch_players()).empty());
  EXPECT_TRUE(run(ArenaDB::leaderboard()).empty());
}

// ---- loadouts and the fight --------------------------------------------------------------------

TEST_F(ArenaOfflineTest, LoadoutsFromAnAssignment) {
  auto& be = backend::Backend::instance();
  be.set_offline_copy_level("aiden#1", 17);
  be.set_offline_skill_ups("aiden#1", json::array({1, 0, 0}));
  core::Rng rng(1);
  // The type argument is empty because a helm, unlike a weapon, has none. The two pieces differ
  // only in id and wearer.
  GearPiece worn = EquipmentDB::make_piece("helm", "", 2, 1, rng);
  worn.id = "g1";
  worn.equipped_hero = "aiden#1";
  GearPiece other = worn;
  other.id = "g2";
  other.equipped_hero = "raina#1";
  // The lambda keeps its own copies of both pieces, so it does not depend on this test's local
  // variables.
  PowerScore::equipment_source = [=] { return GearList{worn, other}; };

  // Each entry pairs a copy's key with a battle slot; level, skill-ups and gear are then looked up
  // by that key.
  const auto list = ArenaDB::loadouts_from({{"aiden#1", 4}, {"ghost#1", 0}});
  ASSERT_EQ(list.size(), 1u);  // a key whose hero is not in the stat table is skipped
  EXPECT_EQ(list[0].hero_id, "aiden");
  EXPECT_EQ(list[0].slot, 4);
  EXPECT_EQ(list[0].level, 17);
  EXPECT_EQ(list[0].ups, (std::array<int, 3>{1, 0, 0}));
  ASSERT_EQ(list[0].items.size(), 1u);
  EXPECT_EQ(list[0].items[0].id, "g1");
  // In a fight the wearer is named after the hero, not after the owned copy. The change is made on
  // the loadout's own piece, as the check on the source below shows.
  EXPECT_EQ(list[0].items[0].equipped_hero, "pvp_aiden");
  EXPECT_EQ(PowerScore::equipment_source()[0].equipped_hero, "aiden#1");  // the cache is untouched
  EXPECT_EQ(ArenaDB::power_of(list), PowerScore::for_loadout(list[0]));
}

TEST_F(ArenaOfflineTest, SaveDefenceNeedsHeroesAndASession) {
  EXPECT_EQ(run(ArenaDB::save_defense()), (json{{"error", "offline"}}));
  // With a session the same call gets past the offline check and stops at the next one, the empty
  // team.
  scope.sign_in(json::object(), json::array());  // signed in without a hero
  EXPECT_EQ(run(ArenaDB::save_defense()), (json{{"error", "no heroes"}}));
}

TEST_F(ArenaOfflineTest, StartAndEndAFight) {
  test::HeadlessTree& h = run.h;
  bool loaded = false;
  // A stub in place of the real battle screen: it records that the fight asked for the screen and
  // returns an empty node.
  h.tree.register_screen("BattlePrototype", [&] {
    loaded = true;
    return std::make_unique<engine::Node>();
  });
  TeamPlan::save_stage("arena", {{"aiden#1", 1}, {"lumi#1", 4}});
  // The target breaks two rules on purpose: raina is listed twice, and the guild bonus of 0.2 is
  // over the cap of 0.05.
  const ArenaOpponent target = ArenaOpponent::from_json(
      {{"player_id", "p-9"},
       {"name", "Rival"},
       {"rating", 1234},
       {"snapshot",
        {{"heroes", {{{"hero_id", "raina"}, {"slot", 0}, {"level", 12}}, {{"hero_id", "raina"}, {"slot", 1}}}},
         {"guild_bonus", 0.2}}}});
  ArenaDB::start_fight(h.tree, target);
  // Runs one frame of the tree before looking for the new screen.
  h.frame();

  EXPECT_TRUE(loaded);
  EXPECT_EQ(ArenaDB::opponent.player_id, "p-9");
  EXPECT_TRUE(PvpMatch::active);
  EXPECT_TRUE(PvpMatch::arena);
  EXPECT_DOUBLE_EQ(PvpMatch::right_guild_bonus, 0.05);
  EXPECT_TRUE(ArenaRules::active);
  // An arena fight borrows stage "1-1" as its current stage.
  EXPECT_EQ(StageDB::current_stage_id, "1-1");
  // The two heroes saved for "arena" above; on the right the second raina has been dropped.
  ASSERT_EQ(PvpMatch::left.size(), 2u);
  ASSERT_EQ(PvpMatch::right.size(), 1u);
  EXPECT_EQ(PvpMatch::right[0].hero_id, "raina");

  // Has to undo every static that start_fight set, otherwise the next ordinary battle would run
  // with arena rules and the rival's team.
  ArenaDB::end_fight();
  EXPECT_FALSE(PvpMatch::active);
  EXPECT_FALSE(PvpMatch::arena);
  EXPECT_EQ(PvpMatch::right_guild_bonus, 0.0);
  EXPECT_TRUE(PvpMatch::right.empty());
  EXPECT_FALSE(ArenaRules::active);
  EXPECT_EQ(ArenaDB::opponent.name, "Rival");  // kept for the result window
}

}  // namespace

// ---- other players' snapshots ----------------------------------------------------------------

namespace {

// Slot, level, ups and items are json and not numbers, so that a case can pass text, null or
// fractions the way a bad server entry would.
json hero(const char* id, json slot, json level = 10, json ups = json::array({0, 0, 0}), json items = json::array()) {
  return {{"hero_id", id}, {"slot", slot}, {"level", level}, {"ups", ups}, {"items", items}};
}

// Fields in extra are copied last and so replace the defaults. The default wearer "pvp_x" matches
// none of the heroes, so a kept piece must have been given its owner by the cleaning.
json piece(const char* id, const char* slot, json extra = json::object()) {
  json p = {{"id", id}, {"slot", slot}, {"tier", 1}, {"rarity", 2}, {"equipped_hero", "pvp_x"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
  return p;
}

// What a real player's defence can hold.
void expect_real_team(const std::vector<HeroLoadout>& team) {
  EXPECT_LE(team.size(), 5u);
  // heroes and ids are gathered over the whole team, while worn_slots below starts anew for each
  // hero: two heroes may both wear a helm, but not the same piece.
  std::set<std::string> heroes, ids;
  std::set<int> slots;
  for (const auto& h : team) {
    SCOPED_TRACE(h.hero_id);
    EXPECT_NE(TeamRoster::points_row(h.hero_id), nullptr);
    EXPECT_TRUE(heroes.insert(h.hero_id).second);
    // The slot is inserted only after its range has been checked; insert reports false if another
    // hero already stands there.
    EXPECT_TRUE(h.slot >= 0 && h.slot <= 5 && slots.insert(h.slot).second) << h.slot;
    EXPECT_GE(h.level, 1);
    EXPECT_LE(h.level, 50);
    const int lo = *std::min_element(h.ups.begin(), h.ups.end());
    const int hi = *std::max_element(h.ups.begin(), h.ups.end());
    EXPECT_GE(lo, 0);
    // Skill-ups are dealt in turn, so no skill may be more than one ahead of another: {2, 2, 1} is
    // possible and {3, 1, 1} is not.
    EXPECT_LE(hi - lo, 1);
    // Integer division: level 29 allows two points, level 50 five.
    EXPECT_LE(h.ups[0] + h.ups[1] + h.ups[2], h.level / 10);
    std::set<std::string> worn_slots;
    for (const auto& p : h.items) {
      SCOPED_TRACE(p.id);
      EXPECT_EQ(p.equipped_hero, h.owner());
      EXPECT_TRUE(EquipmentDB::is_slot(p.slot));
      EXPECT_TRUE(worn_slots.insert(p.slot).second);
      EXPECT_TRUE(ids.insert(p.id).second);
      EXPECT_TRUE(EquipmentDB::fits(p, h.hero_id));
      EXPECT_TRUE(p.tier >= 1 && p.tier <= 3);
      EXPECT_TRUE(p.rarity >= 1 && p.rarity <= 4);
      EXPECT_TRUE(p.upgrade >= 0 && p.upgrade <= 20);
      EXPECT_TRUE(p.enchant_exp >= 0 && p.enchant_exp <= EquipmentDB::max_exp(p));
      // A piece has no more rows than its rarity, 1 to 4, and enchanting decides how many of them
      // may be open.
      EXPECT_LE(p.rows.size(), static_cast<size_t>(p.rarity));
      int open = 0;
      for (const auto& r : p.rows) {
        open += r.open ? 1 : 0;
        // The range depends on the tier as well, so a value has to be judged against the tier left
        // after cleaning.
        const RollRange range = EquipmentDB::range_of(r.stat, p.tier);
        EXPECT_TRUE(r.value >= range.lo && r.value <= range.hi) << r.stat << " " << r.value;
      }
      EXPECT_LE(open, EquipmentDB::open_row_count(p));
    }
    EXPECT_GE(PowerScore::for_loadout(h), 0);
  }
  // Snapshots can be cleaned when they are read and again when the fight starts; the second pass
  // must not alter the team the player was shown.
  EXPECT_EQ(ArenaDB::clean_loadouts(team), team);  // cleaning again changes nothing
}

// Keeps the team's order, so comparing with it also checks which of several claimants was kept and
// where.
std::vector<std::string> ids_of(const std::vector<HeroLoadout>& team) {
  std::vector<std::string> out;
  for (const auto& h : team) out.push_back(h.hero_id);
  return out;
}

TEST(ArenaSnapshotTest, HostileSnapshotsAreCleaned) {
  // Picks a type that differs from aiden's own whatever the hero table says, so the case holds if
  // his weapon changes.
  const std::string wrong_weapon = EquipmentDB::hero_weapon("aiden") == "sword" ? "staff" : "sword";
  json open_rows = json::array();
  for (int i = 0; i < 4; ++i) open_rows.push_back({{"open", true}, {"stat", "spd"}, {"value", 1}});
  json many = json::array();
  for (int i = 0; i < 20000; ++i) many.push_back(hero("aiden", i % 6));

  struct Case {
    const char* what;
    json heroes;
    std::vector<std::string> kept;
    // May be empty: where kept says it all, the case passes nullptr.
    std::function<void(const std::vector<HeroLoadout>&)> check;
  };
  // Two kinds of repair are at work. Numbers with a sensible nearest value, such as level, tier or
  // upgrade, are clamped, while a slot outside 0..5 or already taken drops the hero. Readable
  // values are converted first: "3" counts as slot 3 and 2.6 rounds to 3. The limit of five counts
  // entries looked at, not heroes kept, so five junk entries leave no room for the aiden after
  // them.
  const Case cases[] = {
      {"more heroes than a defence holds",
       {hero("aiden", 0), hero("raina", 1), hero("lumi", 2), hero("vesper", 3), hero("sylvara", 4),
        hero("orrin", 5), hero("stella", 0)},
       {"aiden", "raina", "lumi", "vesper", "sylvara"}, nullptr},
      {"unknown, empty and path-like ids",
       {hero("ghost", 0), hero("", 1), hero("../../etc/passwd", 2), hero("aiden", 3)}, {"aiden"}, nullptr},
      {"a hero twice", {hero("aiden", 0), hero("aiden", 1, 30)}, {"aiden"},
       [](const auto& t) { EXPECT_EQ(t[0].slot, 0); EXPECT_EQ(t[0].level, 10); }},
      {"slots outside 0..5 or taken",
       {hero("aiden", -1), hero("raina", 6), hero("vesper", 2), hero("sylvara", 2), hero("stella", "3")},
       {"vesper", "stella"}, nullptr},
      {"slots missing or not numbers",
       {{{"hero_id", "orrin"}}, hero("lumi", "front"), hero("raina", 2.6), hero("aiden", nullptr)}, {"raina"},
       [](const auto& t) { EXPECT_EQ(t[0].slot, 3); }},
      {"levels no copy can reach",
       {hero("aiden", 0, 9999), hero("raina", 1, -5), hero("lumi", 2, "abc"), hero("vesper", 3, 1e300)},
       {"aiden", "raina", "lumi", "vesper"},
       [](const auto& t) {
         // 9999 and 1e300 both stop at 50; -5 and the text "abc" end at 1.
         EXPECT_EQ(t[0].level, 50);
         EXPECT_EQ(t[1].level, 1);
         EXPECT_EQ(t[2].level, 1);
         EXPECT_EQ(t[3].level, 50);
       }},
      {"skill-ups beyond the level's slots",
       {hero("aiden", 0, 30, {99, -3, 7}), hero("raina", 1, 5, {1, 1, 1}), hero("lumi", 2, 50, {5, 0, 0}),
        hero("vesper", 3, 30, "lots"), hero("sylvara", 4, 20, {1, 0, 0, 9, 9})},
       {"aiden", "raina", "lumi", "vesper", "sylvara"},
       [](const auto& t) {
         // Level 5 has no points to give, so the claimed {1, 1, 1} becomes zeros.
         EXPECT_EQ(t[1].ups, (std::array<int, 3>{0, 0, 0}));
         // Level 50 has five points, but {5, 0, 0} puts one skill far ahead. With the others at 0
         // the first may be at most 1.
         EXPECT_EQ(t[2].ups, (std::array<int, 3>{1, 0, 0}));
         EXPECT_EQ(t[3].ups, (std::array<int, 3>{0, 0, 0}));
         // Only the first three entries are skills; the two nines after them are ignored.
         EXPECT_EQ(t[4].ups, (std::array<int, 3>{1, 0, 0}));
       }},
      {"gear beyond the gear rules",
       {hero("aiden", 0, 20, {0, 0, 0},
             {piece("h1", "helm"), piece("h2", "helm"), piece("h3", "helm", {{"equipped_hero", "someone#2"}}),
              piece("c1", "crown"), piece("w1", "weapon", {{"weapon_type", wrong_weapon}}),
              piece("b1", "shoe",
                    {{"tier", 99}, {"rarity", 9}, {"upgrade", 500}, {"enchant_exp", 1e9},
                     {"rolls", {{{"stat", "spd"}, {"value", 1000000}}}}}),
              piece("g1", "glove", {{"rarity", 4}, {"enchant_exp", 0}, {"rows", open_rows}})}),
        hero("raina", 1, 20, {0, 0, 0}, {piece("h3", "helm"), piece("r1", "ring"), "not a piece"})},
       {"aiden", "raina"},
       [](const auto& t) {
         std::vector<std::string> aiden;
         for (const auto& p : t[0].items) aiden.push_back(p.id);
         // Three helms want one slot and h3, the last in the list, stays. "crown" is no gear slot,
         // and w1 has a weapon type aiden cannot use.
         ASSERT_EQ(aiden, (std::vector<std::string>{"h3", "b1", "g1"}));
         ASSERT_EQ(t[1].items.size(), 1u);  // h3 is already worn by aiden
         EXPECT_EQ(t[1].items[0].id, "r1");
         // 500 is cut to the highest upgrade, 20; tier 99 becomes 3 and rarity 9 becomes 4.
         EXPECT_EQ(t[0].items[1].upgrade, 20);
         EXPECT_EQ(t[0].items[1].tier, 3);
         EXPECT_EQ(t[0].items[1].rarity, 4);
         for (const auto& row : t[0].items[2].rows) EXPECT_FALSE(row.open);  // enchant 0 opens none
       }},
      {"entries that are not maps", {"junk", 42, nullptr, json::array(), hero("aiden", 0)}, {"aiden"}, nullptr},
      {"entries past the limit are never read", {"junk", "junk", "junk", "junk", "junk", hero("aiden", 0)}, {},
       nullptr},
      {"not a list", {{"aiden", 0}}, {}, nullptr},
      {"a very long list", many, {"aiden"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto team = ArenaDB::clean_loadouts(c.heroes);
    EXPECT_EQ(ids_of(team), c.kept);
    expect_real_team(team);
    // The lambdas index straight into the team, so they run only if its size is as expected; a
    // wrong size has already failed in the comparison above.
    if (c.check && team.size() == c.kept.size()) c.check(team);
  }
}

// Random snapshots built from the fields a server entry carries, odd values included.
TEST(ArenaSnapshotTest, RandomSnapshotsAlwaysCleanToARealTeam) {
  core::Rng rng(2024);
  // Mixes real heroes with an unknown id, an empty one and one in capitals.
  const char* ids[] = {"aiden", "raina", "lumi", "vesper", "sylvara", "orrin", "stella", "varek", "mira",
                       "eldrin", "nerissa", "ghost", "", "AIDEN"};
  const char* slots[] = {"weapon", "helm", "armor", "trouser", "glove", "shoe", "necklace", "earring", "bracelet",
                         "ring", "crown", ""};
  const char* stats[] = {"spd", "atk", "crit", "hp_pct", "nothing"};
  // Takes the array by reference so that std::size knows its length. randi_range includes its
  // upper end, hence the - 1.
  auto pick = [&](auto& list) { return list[rng.randi_range(0, std::size(list) - 1)]; };
  auto any_int = [&](int lo, int hi) { return static_cast<int>(rng.randi_range(lo, hi)); };
  for (int round = 0; round < 300; ++round) {
    json heroes = json::array();
    // Up to nine heroes, more than a team holds, so the limit is tried as well as the single
    // fields.
    for (int n = any_int(0, 9); n > 0; --n) {
      json items = json::array();
      for (int k = any_int(0, 14); k > 0; --k) {
        json rows = json::array();
        for (int r = any_int(0, 6); r > 0; --r) {
          rows.push_back({{"open", rng.chance(0.7)}, {"wiped", rng.chance(0.1)}, {"stat", pick(stats)},
                          {"value", any_int(-50, 5000)}, {"tier", any_int(-2, 9)}});
        }
        // With only 21 possible ids and up to 14 pieces per hero, ids often repeat within a hero
        // and across the team.
        items.push_back({{"id", "p" + std::to_string(any_int(0, 20))},
                         {"slot", pick(slots)},
                         {"weapon_type", rng.chance(0.5) ? "sword" : "staff"},
                         {"tier", any_int(-3, 9)},
                         {"rarity", any_int(-3, 9)},
                         {"upgrade", any_int(-30, 300)},
                         {"enchant_exp", any_int(-100, 99999)},
                         {"enchant_level", any_int(-5, 99)},
                         {"equipped_hero", rng.chance(0.5) ? "pvp_aiden" : "x#1"},
                         {"rows", rows}});
      }
      heroes.push_back({{"hero_id", pick(ids)},
                        {"slot", any_int(-2, 8)},
                        {"level", any_int(-10, 400)},
                        {"ups", {any_int(-5, 30), any_int(-5, 30), any_int(-5, 30)}},
                        {"items", items}});
    }
    // Puts the whole input into a failure message, so a failing round can be copied into the table
    // above.
    SCOPED_TRACE(heroes.dump());
    expect_real_team(ArenaDB::clean_loadouts(heroes));
    // Stops at the first failing round; the other rounds would only bury its input under more
    // output.
    if (HasFailure()) break;
  }
}

TEST(ArenaSnapshotTest, OpponentEntriesAreReadSafely) {
  struct Case {
    json snapshot;
    // Empty when the snapshot names no bonus. That is kept apart from 0.0, which a negative or
    // unreadable bonus turns into.
    std::optional<double> bonus;
  };
  const Case cases[] = {
      {{{"guild_bonus", 0.2}}, 0.05},
      {{{"guild_bonus", 0.03}}, 0.03},
      {{{"guild_bonus", -1}}, 0.0},
      {{{"guild_bonus", "abc"}}, 0.0},
      {json::object(), std::nullopt},
      {"a text", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.snapshot.dump());
    // The entry also carries a negative power and no rating, to be read as 0 and 1000 whatever the
    // snapshot holds.
    const ArenaOpponent o = ArenaOpponent::from_json({{"name", "X"}, {"power", -50}, {"snapshot", c.snapshot}});
    EXPECT_EQ(o.snapshot.guild_bonus, c.bonus);
    EXPECT_EQ(o.power, 0);
    EXPECT_EQ(o.rating, 1000);
    EXPECT_TRUE(o.snapshot.heroes.empty());
  }
}

TEST(ArenaSnapshotTest, BotSnapshotsAreAlreadyClean) {
  core::Rng rng(11);
  const ArenaOpponent bot = ArenaDB::make_bot(30000, 1, &rng);
  // If cleaning changed a bot, it would fight with another team than the one its shown power was
  // counted from.
  EXPECT_EQ(ArenaDB::clean_loadouts(bot.snapshot.heroes), bot.snapshot.heroes);
  // ... and survive the trip through a server entry.
  EXPECT_EQ(ArenaOpponent::from_json(bot.to_json()), bot);
}

TEST_F(ArenaOfflineTest, HostileTargetIsCleanedWhenTheFightStarts) {
  ArenaOpponent target;
  // Filled in directly, without from_json, so nothing has been cleaned before start_fight gets it.
  // The second aiden and the unknown hero must go.
  target.snapshot.heroes = {HeroLoadout{"aiden", 0, 999, {9, 9, 9}, {}}, HeroLoadout{"aiden", 1, 10, {}, {}},
                            HeroLoadout{"nobody", 2, 10, {}, {}}};
  target.snapshot.guild_bonus = 7.0;
  ArenaDB::start_fight(run.h.tree, target);
  ASSERT_EQ(PvpMatch::right.size(), 1u);
  EXPECT_EQ(PvpMatch::right[0].level, 50);
  // Level 999 is first cut to 50, which gives five points; {9, 9, 9} is brought down to them
  // evenly, with the odd one out at the last skill.
  EXPECT_EQ(PvpMatch::right[0].ups, (std::array<int, 3>{2, 2, 1}));  // five slots at level 50
  EXPECT_DOUBLE_EQ(PvpMatch::right_guild_bonus, 0.05);
  ArenaDB::end_fight();
}

}  // namespace

// ---- signed in ---------------------------------------------------------------------------------

namespace {

// Signed-in counterpart of the offline fixture: requests go to net.server, where a test registers
// a reply for each RPC it expects.
class ArenaServerTest : public test::ModeNetTest {
 protected:
  void SetUp() override {
    ModeNetTest::SetUp();
    auto& be = net.backend();
    // The copy numbers 3 and 8 are not 1, so code that assumed "<hero>#1" would find no level
    // here. lumi has no skill_ups field.
    be.set_hero_copies(json::array({
        {{"id", "aiden#3"}, {"hero_id", "aiden"}, {"level", 22}, {"skill_ups", {1, 1, 0}}},
        {{"id", "lumi#8"}, {"hero_id", "lumi"}, {"level", 15}},
    }));
    be.set_save({{"heroes", {{{"hero_id", "aiden"}}, {{"hero_id", "lumi"}}}}});
    // Attack and defence are different teams, two heroes against one, so a test can tell which of
    // them was sent.
    TeamPlan::save_stage("arena", {{"aiden#3", 1}, {"lumi#8", 4}});
    TeamPlan::save_stage("arena_def", {{"lumi#8", 0}});
  }
  // Body of the latest request to that RPC. back() needs at least one, so use it only after the
  // call under test has run.
  json last_body(const char* name) const { return net.requests_to(rpc(name)).back().json_body(); }
};

TEST_F(ArenaServerTest, StateFromTheServerOrOffline) {
  net.server.on("POST", rpc("get_arena_state"),
                FakeReply::json(200, {{"rating", 1333}, {"wins", 4}, {"attempts_left", 999}, {"has_defense", true}}));
  const ArenaState s = run(ArenaDB::fetch_state());
  EXPECT_EQ(s.rating, 1333);
  EXPECT_EQ(s.wins, 4);
  // 999 attempts from the server count as unlimited, like the -1 used offline.
  EXPECT_TRUE(s.unlimited());
  EXPECT_TRUE(s.has_defense);

  // Registering the same RPC again replaces its reply.
  net.server.on("POST", rpc("get_arena_state"), FakeReply::json(503, {{"message", "down"}}));
  // A server error is not passed on to the caller; the offline state takes its place.
  EXPECT_EQ(run(ArenaDB::fetch_state()), ArenaDB::offline_state());
}

TEST_F(ArenaServerTest, ServerOpponentsAreCleanedAndToppedUpWithBots) {
  // Sets the rating the bot is built around: 1200 + 80 = 1280 below.
  ArenaDB::state = ArenaState{};
  ArenaDB::state->rating = 1200;
  const json hostile = {{"player_id", "p-1"},
                        {"name", "Cheater"},
                        {"rating", 1210},
                        {"snapshot", {{"heroes", {hero("aiden", 0, 5000, {50, 50, 50}), hero("aiden", 1), hero("x", 2)}}}}};
  const json fair = {{"player_id", "p-2"}, {"name", "Fair"}, {"snapshot", {{"heroes", {hero("raina", 3, 12)}}}}};
  // Three entries, of which the text "junk" cannot be an opponent; the cheater stays in the list,
  // but with a cleaned team.
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array({hostile, "junk", fair})));

  const auto list = run(ArenaDB::fetch_opponents());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "Cheater");
  ASSERT_EQ(list[0].snapshot.heroes.size(), 1u);
  EXPECT_EQ(list[0].snapshot.heroes[0].level, 50);
  EXPECT_EQ(list[0].snapshot.heroes[0].ups, (std::array<int, 3>{2, 2, 1}));
  EXPECT_EQ(list[1].player_id, "p-2");
  // Two players leave the third place open, so the bot added is the third of the offline set: 120
  // % power, +80 rating, "Bot Mira".
  EXPECT_TRUE(list[2].bot);  // one bot at 120 %
  EXPECT_EQ(list[2].rating, 1280);
  EXPECT_EQ(list[2].name, "Bot Mira");
  const int power = ArenaDB::power_of(ArenaDB::my_loadouts());
  // The request carries the power of the attack team, not that of the defence.
  EXPECT_EQ(last_body("arena_opponents"), (json{{"p_power", power}}));

  // The same players without the topping up, so only the two real ones.
  const auto players = run(ArenaDB::fetch_players());
  EXPECT_EQ(players.size(), 2u);
}

TEST_F(ArenaServerTest, ReportsNameTheOpponent) {
  ArenaDB::opponent = ArenaOpponent{};
  ArenaDB::opponent.bot = true;
  ArenaDB::opponent.rating = 1080;
  net.server.on("POST", rpc("arena_report_bot"),
                FakeReply::json(200, {{"change", 9}, {"rating", 1209}, {"attempts_left", 4}}));
  const ArenaReport won = run(ArenaDB::report(true));
  EXPECT_EQ(won, (ArenaReport{9, 1209, 4, ""}));
  EXPECT_EQ(won.to_json(), (json{{"change", 9}, {"rating", 1209}, {"attempts_left", 4}}));
  // A bot has no id the server could look up, so its rating is sent instead; a real opponent below
  // goes to another RPC with the player id.
  EXPECT_EQ(last_body("arena_report_bot"), (json{{"p_bot_rating", 1080}, {"p_won", true}}));

  ArenaDB::opponent = ArenaOpponent::from_json({{"player_id", "p-5"}});
  // Status 200 with an error field is still a refusal. The report then holds the reason, and its
  // JSON the error alone.
  net.server.on("POST", rpc("arena_report"), FakeReply::json(200, {{"error", "no attempts left"}}));
  const ArenaReport refused = run(ArenaDB::report(false));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error, "no attempts left");
  EXPECT_EQ(refused.to_json(), (json{{"error", "no attempts left"}}));
  EXPECT_EQ(last_body("arena_report"), (json{{"p_opponent", "p-5"}, {"p_won", false}}));

  net.server.on("POST", rpc("arena_report"), FakeReply::json(500, {{"message", "db down"}}));
  // For a failed request the reason comes from the reply's message field.
  EXPECT_EQ(run(ArenaDB::report(true)).error, "db down");
  EXPECT_FALSE(std::filesystem::exists(core::user_path(ArenaDB::LOCAL_PATH)));  // no offline rating signed in
}

TEST_F(ArenaServerTest, SaveDefenceSendsTheSnapshotAndItsPower) {
  // The server answers with null on success, so an empty reply must not be taken for a failure.
  net.server.on("POST", rpc("arena_set_defense"), FakeReply::json(200, nullptr));
  EXPECT_EQ(run(ArenaDB::save_defense()), (json{{"ok", true}}));
  const json body = last_body("arena_set_defense");
  const auto defence = ArenaDB::defense_loadouts();
  // One hero, lumi from "arena_def"; the attack team would give two.
  ASSERT_EQ(defence.size(), 1u);
  EXPECT_EQ(body["p_snapshot"]["heroes"], json::array({defence[0].to_json()}));
  EXPECT_TRUE(body["p_snapshot"]["name"].is_string());
  EXPECT_EQ(body["p_power"], ArenaDB::power_of(defence));
  EXPECT_EQ(body["p_snapshot"]["heroes"][0]["hero_id"], "lumi");
  EXPECT_EQ(body["p_snapshot"]["heroes"][0]["level"], 15);

  net.server.on("POST", rpc("arena_set_defense"), FakeReply::json(400, {{"message", "team invalid"}}));
  // The server's own reason reaches the caller, who can show it to the player.
  EXPECT_EQ(run(ArenaDB::save_defense()), (json{{"error", "team invalid"}}));
}

TEST_F(ArenaServerTest, LeaderboardKeepsRows) {
  const json row = {{"game_id", "g1"}, {"name", "Top"}, {"rating", 2000}, {"wins", 50}, {"losses", 3}, {"power", 90000}};
  net.server.on("POST", rpc("arena_leaderboard"), FakeReply::json(200, json::array({row, 7, "x"})));
  // The 7 and the "x" are dropped, since a row has to be a map; the real row passes through
  // unchanged.
  EXPECT_EQ(run(ArenaDB::leaderboard()), json::array({row}));
  EXPECT_EQ(last_body("arena_leaderboard"), (json{{"p_limit", 50}}));
  net.server.on("POST", rpc("arena_leaderboard"), FakeReply::json(200, {{"rows", 1}}));
  // A reply that is not a list gives an empty array rather than null, so a caller can loop over it
  // either way.
  EXPECT_EQ(run(ArenaDB::leaderboard()), json::array());
}

}  // namespace
