// The backend's device-side economy with the real gear, forge and copy rules: what a signed-out
// player's forge, bag and hero page do, and the rules handed to the backend.
#include "data/backend_rules.hpp"

#include <gtest/gtest.h>

#include "../services/fake_audio.hpp"
#include "backend_net.hpp"
#include "backend_scope.hpp"
#include "data/equipment_db.hpp"
#include "data/power_score.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "services/sfx.hpp"

namespace torlune::data {
namespace {

using backend::Backend;
using test::BackendNet;
using test::FakeReply;
using test::rpc;

json roll(const char* stat, int value) { return {{"stat", stat}, {"value", value}}; }

// A helm with its rolls in place and its derived rows built.
json helm(const std::string& id, int rarity, int tier, int exp, json rolls, json extra = json::object()) {
  json p = {{"id", id}, {"slot", "helm"}, {"rarity", rarity}, {"tier", tier}, {"enchant_exp", exp}, {"rolls", rolls}};
  // The extra fields are merged last, so they can add a field such as a lock or replace a base
  // one, as the mixed rarity case of the fuse test does.
  for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
  GearPiece piece = GearPiece::from_json(p);
  return EquipmentDB::reveal(piece).to_json();
}

// Asks the pool for a stat that a helm of this tier may roll, so the tests need not name one. It
// reads entry 0 and so needs a pool that is not empty.
std::string first_pool_stat(int tier) {
  GearPiece p;
  p.slot = "helm";
  p.tier = tier;
  return std::string(EquipmentDB::def_for(p).pool[0]);
}

// Gives each test its own fake server and backend, running with the real rules. Most tests stay
// signed out, write the bag and item counts directly, and then check both the answer and what is
// left on the device.
class DeviceEconomy : public ::testing::Test {
 protected:
  void SetUp() override {
    TeamRoster::register_backend_rules();
    be.set_rules(BackendRules::make());
    // Upgrades and fusions depend on chance. A fixed seed repeats the forge generator's draws from
    // run to run, so the pity search and the drop shares below do not vary.
    be.forge_rng().seed(7);
  }
  std::int64_t item(const char* id) const { return be.item_count(id); }

  BackendNet net;
  // Refers into net, so net has to stay declared above it: members are built in order of
  // declaration.
  Backend& be = net.backend();
};

TEST_F(DeviceEconomy, NormalizedGearKeepsUnknownFields) {
  const json list = json::parse(R"([
    {"id": "a", "slot": "ring", "equipped_hero": null, "weapon_type": null, "tier": 2, "rarity": 1,
     "rows": [{"open": true, "stat": "crit", "value": 3}], "listed_at": "2026-01-01"},
    {"id": "b", "slot": "cape"}
  ])");
  // Piece "a" sends nulls, which must become empty strings, and a row without a tier, which must
  // take the piece's tier 2. Its listed_at field has no meaning to the rules here but must
  // survive.
  const json out = be.rules().normalize_gear(list);
  ASSERT_EQ(out.size(), 1u) << "a piece of an unknown slot is dropped";
  ASSERT_EQ(out[0]["rows"].size(), 1u) << "rows sent ready stay";
  EXPECT_EQ(out[0]["equipped_hero"], "");
  EXPECT_EQ(out[0]["weapon_type"], "");
  EXPECT_EQ(out[0]["rows"][0]["tier"], 2);
  EXPECT_EQ(out[0]["listed_at"], "2026-01-01");

  // The same raw list now arrives through the signed-in path, where the fetch itself has to apply
  // the normalizing.
  net.sign_in_as("u1");
  net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, list));
  const json cached = net.wait(be.fetch_equipment());
  ASSERT_EQ(cached.size(), 1u);
  EXPECT_EQ(cached[0]["equipped_hero"], "");

  // The power score reads the backend's gear once the rules are installed.
  PowerScore::equipment_source = nullptr;
  // The source is shared by all tests in the process and was cleared just before, so finding it
  // set afterwards proves that the install did it.
  BackendRules::install();
  ASSERT_TRUE(PowerScore::equipment_source);
  const GearList gear = PowerScore::equipment_source();
  ASSERT_EQ(gear.size(), 1u);
  EXPECT_EQ(gear[0].id, "a");
  be.sign_out(true);
  // The bare score is taken before the helm is placed, and the fetched piece is worn by nobody, so
  // the rise measured below comes from the helm.
  const int bare = PowerScore::for_copy("aiden#1");
  be.equipment = json::array({helm("h", 4, 3, 4200, json::array(), {{"upgrade", 20}, {"equipped_hero", "aiden#1"}})});
  EXPECT_GT(PowerScore::for_copy("aiden#1"), bare) << "the copy's worn gear counts";
}

TEST_F(DeviceEconomy, EnchantOffline) {
  const std::string stat = first_pool_stat(1);
  // A Common piece (at most 300 experience) at 200 with 3 Divezi.
  be.equipment = json::array({helm("c1", 1, 1, 200, json::array({roll(stat.c_str(), 1)}))});
  be.set_offline_item("enchant_stone", 5);
  // Three stones give 450 experience for 120 gold, or 150 and 40 a stone. 200 + 450 would be 650,
  // but the piece stops at 300; the surplus is lost and all three stones are still spent.
  const json a = net.wait(be.enchant_item("c1", 3));
  EXPECT_EQ(a, json({{"ok", true}, {"error", ""}, {"gained", 450}, {"gold", 120}, {"improved", 0}, {"refilled", 0}}));
  EXPECT_EQ(be.gold(), Backend::OFFLINE_GOLD - 120);
  EXPECT_EQ(item("enchant_stone"), 2);
  EXPECT_EQ(be.equipment[0]["enchant_exp"], 300);
  EXPECT_EQ(be.equipment[0]["rows"][0]["open"], true) << "its only row opens";

  struct Refusal {
    int stones;
    int radiant;
    const char* error;
  };
  // Two stones are left from the step above and no radiant ones. So 9 fails on the stones, while 1
  // and 1 passes the stone count and fails on the radiant. A negative stone count is refused even
  // when a radiant count comes with it.
  const Refusal refusals[] = {
      {0, 0, "bad stones"},
      {-1, 2, "bad stones"},
      {9, 0, "not enough stones"},
      {1, 1, "not enough radiant divezi"},
  };
  be.equipment = json::array({helm("c2", 2, 1, 0, json::array({roll(stat.c_str(), 1), roll(stat.c_str(), 1)}))});
  for (const auto& r : refusals) {
    EXPECT_EQ(net.wait(be.enchant_item("c2", r.stones, r.radiant))["error"], r.error) << r.stones << "/" << r.radiant;
  }
  // One stone costs 40 gold, so 39 is one short.
  be.offline_gold = 39;
  EXPECT_EQ(net.wait(be.enchant_item("c2", 1))["error"], "not enough gold");
  EXPECT_EQ(net.wait(be.enchant_item("nope", 1))["error"], "no item");
  EXPECT_EQ(be.gold(), 39);
  EXPECT_EQ(item("enchant_stone"), 2) << "refusals spend nothing";
  EXPECT_EQ(be.equipment[0]["enchant_exp"], 0);
}

TEST_F(DeviceEconomy, EnchantRefillsTheLowestWipedRowFirst) {
  const std::string stat = first_pool_stat(1);
  const RollRange range = EquipmentDB::range_of(stat, 1);
  // A Rare piece with both rows open and wiped, rolls already at the top of their range.
  json p = helm("w1", 2, 1, 600, json::array({roll(stat.c_str(), range.hi), roll(stat.c_str(), range.hi)}),
                {{"wiped", {1, 0}}});
  // The wiped list is stored as 1, 0 on purpose for this check: taking its front entry would
  // refill row 1, whereas the charge has to go to the lowest index.
  be.equipment = json::array({p});
  be.set_offline_item("enchant_stone", 1);
  be.set_offline_item("divezi_radiant", 1);
  // Zero stones are accepted here because a radiant one is spent; zero of both is refused as "bad
  // stones".
  const json a = net.wait(be.enchant_item("w1", 0, 1));
  EXPECT_EQ(a["refilled"], 1);
  EXPECT_EQ(a["improved"], 0) << "nothing beats a top roll; the charge is used anyway";
  EXPECT_EQ(item("divezi_radiant"), 0);
  EXPECT_EQ(be.equipment[0]["wiped"], json::array({1})) << "row 0 refilled, row 1 still wiped";
  EXPECT_EQ(be.equipment[0]["rows"][0]["open"], true);
  EXPECT_EQ(be.equipment[0]["rows"][1]["wiped"], true);
}

TEST_F(DeviceEconomy, WipeOffline) {
  const std::string stat = first_pool_stat(1);
  // Rare: row 0 opens at enchant level 5 (300 experience), row 1 at level 10.
  be.equipment = json::array({helm("r1", 2, 1, 300, json::array({roll(stat.c_str(), 1), roll(stat.c_str(), 1)}))});
  // No crystal is held yet, so these answers also show that the open check comes before the
  // crystal count. Index 7, past the piece's two rows, gets the same text as a closed row.
  EXPECT_EQ(net.wait(be.wipe_row("r1", 1))["error"], "that row is not open yet");
  EXPECT_EQ(net.wait(be.wipe_row("r1", 7))["error"], "that row is not open yet");
  EXPECT_EQ(net.wait(be.wipe_row("r1", 0))["error"], "not enough wipe crystal");
  EXPECT_EQ(net.wait(be.wipe_row("zz", 0))["error"], "no item");
  be.set_offline_item("reforge_crystal", 2);
  EXPECT_EQ(net.wait(be.wipe_row("r1", 0)), json({{"ok", true}, {"error", ""}}));
  EXPECT_EQ(item("reforge_crystal"), 1);
  // The row's index is recorded on the piece, and the derived row must show the wipe as well.
  EXPECT_EQ(be.equipment[0]["wiped"], json::array({0}));
  EXPECT_EQ(be.equipment[0]["rows"][0]["wiped"], true);
  EXPECT_EQ(be.gold(), Backend::OFFLINE_GOLD) << "a wipe costs no gold";
}

TEST_F(DeviceEconomy, UpgradeOfflineWithPity) {
  be.set_offline_item("torlite", 100000);
  be.offline_gold = 100'000'000;
  be.equipment = json::array({helm("u20", 1, 1, 0, json::array(), {{"upgrade", 20}})});
  EXPECT_EQ(net.wait(be.upgrade_item("u20", false))["error"], "already at +20");

  // Refusals in their order.
  be.equipment = json::array({helm("u1", 1, 1, 0, json::array(), {{"upgrade", 3}})});
  // With neither torlite nor radiant in the bag, torlite is the one named. Restoring it exposes
  // the missing radiant, and the last call passes false so that gold is the only thing short.
  be.set_offline_item("torlite", 0);
  EXPECT_EQ(net.wait(be.upgrade_item("u1", true))["error"], "not enough torlite");
  be.set_offline_item("torlite", 100000);
  EXPECT_EQ(net.wait(be.upgrade_item("u1", true))["error"], "not enough radiant");
  be.offline_gold = 0;
  EXPECT_EQ(net.wait(be.upgrade_item("u1", false))["error"], "not enough gold");
  be.offline_gold = 100'000'000;

  // Every failed try raises the chance by 3 points; a success clears the pity.
  GearPiece piece = GearPiece::from_json(be.equipment[0]);
  // The snapshot stays at +3 and the bag's piece is put back to 3 before each try, so the expected
  // cost and gold hold throughout and only the pity moves the chance.
  const int base = EquipmentDB::upgrade_chance(piece, 0, false);
  int fails_seen = 0;
  bool reset_seen = false;
  // A success after fewer than three failures restarts the count, so the loop ends only on one
  // that follows at least three failures in a row, or after 200 tries.
  for (int i = 0; i < 200 && !reset_seen; ++i) {
    be.equipment[0]["upgrade"] = 3;
    // Read before the try, because the chance reported must use the pity as it stood at the roll;
    // the try itself changes it.
    const int pity = be.pity_of("u1");
    const json a = net.wait(be.upgrade_item("u1", false));
    ASSERT_EQ(a["ok"], true);
    EXPECT_EQ(a["chance"], EquipmentDB::upgrade_chance(piece, pity, false));
    EXPECT_EQ(a["spent"], EquipmentDB::upgrade_cost(piece));
    EXPECT_EQ(a["gold"], EquipmentDB::upgrade_gold(piece));
    if (a["success"] == true) {
      EXPECT_EQ(be.pity_of("u1"), 0);
      EXPECT_EQ(be.equipment[0]["upgrade"], 4);
      reset_seen = fails_seen >= 3;
      fails_seen = 0;
    } else {
      EXPECT_EQ(be.pity_of("u1"), pity + 1);
      EXPECT_EQ(a["dropped"], false) << "+3 never drops";
      if (++fails_seen == 3) {
        EXPECT_EQ(EquipmentDB::upgrade_chance(piece, be.pity_of("u1"), false), base + 9);
      }
    }
  }
  EXPECT_TRUE(reset_seen) << "no success after three failures in 200 tries";

  // +5 never drops; +6 without Radiant Torlite drops in about 3 of 10 failures.
  for (const auto& [level, lo, hi] : {std::tuple{5, 0.0, 0.0}, std::tuple{6, 0.2, 0.4}}) {
    int failures = 0;
    int drops = 0;
    for (int i = 0; i < 600; ++i) {
      // Level and pity are both put back each round so that every try has the same odds; otherwise
      // failures would keep raising the chance and drops would change the level under test.
      be.equipment[0]["upgrade"] = level;
      be.upgrade_pity = json::object();
      const json a = net.wait(be.upgrade_item("u1", false));
      if (a["success"] == true) continue;
      ++failures;
      if (a["dropped"] == true) {
        ++drops;
        EXPECT_EQ(be.equipment[0]["upgrade"], level - 1);
      }
    }
    // Successes say nothing about drops, so the share is taken over failures alone. Requiring more
    // than 100 of them keeps it meaningful and the divisor above zero. At +5 both bounds are 0, so
    // a single drop fails the test; at +6, 30 drops in 100 failures would give 0.3 and pass.
    ASSERT_GT(failures, 100);
    const double share = static_cast<double>(drops) / failures;
    EXPECT_GE(share, lo) << level;
    EXPECT_LE(share, hi) << level;
  }
  // Radiant Torlite keeps the level on a failure.
  be.set_offline_item("torlite_radiant", 300);
  // There are as many tries as radiant pieces, 300 each, so the count of 0 afterwards shows that
  // one is used per try, whether it succeeds or fails.
  for (int i = 0; i < 300; ++i) {
    be.equipment[0]["upgrade"] = 12;
    const json a = net.wait(be.upgrade_item("u1", true));
    EXPECT_EQ(a["dropped"], false);
  }
  EXPECT_EQ(item("torlite_radiant"), 0);
  // Signed out, all of this is settled on the device without asking the server.
  EXPECT_EQ(net.server.request_count(), 0u);
}

TEST_F(DeviceEconomy, SellOffline) {
  be.equipment = json::array({
      helm("locked", 2, 2, 100, json::array(), {{"locked", true}}),
      helm("worn", 2, 2, 100, json::array(), {{"equipped_hero", "lumi#1"}}),
      helm("free", 2, 2, 100, json::array()),
      helm("other", 1, 1, 0, json::array()),
  });
  // The locked piece, the worn piece and the unknown id are passed over without an error; only
  // "free" is sold, for 650. The bag goes from 4 to 3, with "other" kept because it was not
  // listed.
  const json a = net.wait(be.sell_equipment({"locked", "worn", "free", "ghost"}));
  EXPECT_EQ(a, json({{"ok", true}, {"error", ""}, {"gold", 650}, {"sold", 1}}));
  EXPECT_EQ(be.gold(), Backend::OFFLINE_GOLD + 650);
  EXPECT_EQ(be.bag_count(), 3);
  // When none of the listed pieces can be sold, the call reports a failure instead of a sale of 0.
  EXPECT_EQ(net.wait(be.sell_equipment({"locked", "worn"})),
            json({{"ok", false}, {"error", "nothing to sell"}, {"gold", 0}, {"sold", 0}}));
  EXPECT_EQ(be.bag_count(), 3);
}

TEST_F(DeviceEconomy, FuseOffline) {
  // Makes four Rare helms, f0 to f3, of one tier. The extra fields go on the last one only, so a
  // single odd piece is what spoils an otherwise good set.
  const auto four = [](int tier, json extra_of_last = json::object()) {
    json list = json::array();
    for (int i = 0; i < 4; ++i) list.push_back(helm("f" + std::to_string(i), 2, tier, 0, json::array(), i == 3 ? extra_of_last : json::object()));
    return list;
  };
  const std::vector<std::string> ids = {"f0", "f1", "f2", "f3"};
  struct Case {
    const char* name;
    json bag;
    std::vector<std::string> ids;
    const char* error;
  };
  // An id that is not in the bag gets the same answer as a list that is too short. An upgraded or
  // locked piece shares the text used for mixed rarity, although the rarities match.
  const Case cases[] = {
      {"three pieces", four(3), {"f0", "f1", "f2"}, "need 4 plain pieces"},
      {"an id not in the bag", four(3), {"f0", "f1", "f2", "zz"}, "need 4 plain pieces"},
      {"one upgraded piece", four(3, {{"upgrade", 1}}), ids, "same rarity needed"},
      {"a locked piece", four(3, {{"locked", true}}), ids, "same rarity needed"},
      {"mixed rarity", four(3, {{"rarity", 3}}), ids, "same rarity needed"},
  };
  for (const auto& c : cases) {
    be.equipment = c.bag;
    EXPECT_EQ(net.wait(be.fuse_equipment(c.ids, "ring", ""))["error"], c.error) << c.name;
    // Comparing the whole bag shows that a refusal removes nothing, not even the pieces that did
    // qualify.
    EXPECT_EQ(be.equipment, c.bag) << c.name;
    EXPECT_EQ(be.gold(), Backend::OFFLINE_GOLD) << c.name;
  }
  // Fusing this set costs 2000 gold, so 1999 is one short.
  be.offline_gold = 1999;
  be.equipment = four(3);
  EXPECT_EQ(net.wait(be.fuse_equipment(ids, "ring", ""))["error"], "not enough gold");

  be.offline_gold = 5000;
  json bag = four(3);
  bag.push_back(helm("keep", 1, 1, 0, json::array()));
  be.equipment = bag;
  const json a = net.wait(be.fuse_equipment(ids, "weapon", "staff"));
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["gold"], 2000);
  EXPECT_EQ(be.gold(), 3000);
  // The result keeps rarity 2 or rises to 3 by chance, so both are accepted; the upgraded flag and
  // the number of rolls are then checked against whichever came out.
  EXPECT_TRUE(a["rarity"] == 2 || a["rarity"] == 3);
  EXPECT_EQ(a["upgraded"], a["rarity"] == 3);
  // Four of the five pieces are consumed and the new one is added at the end, so "keep" moves to
  // index 0 and the result is at index 1.
  ASSERT_EQ(be.bag_count(), 2);
  const json& made = be.equipment[1];
  EXPECT_EQ(be.equipment[0]["id"], "keep");
  EXPECT_EQ(made["tier"], 3);
  EXPECT_EQ(made["slot"], "weapon");
  EXPECT_EQ(made["weapon_type"], "staff");
  EXPECT_EQ(made["rolls"].size(), a["rarity"].get<std::size_t>());
  const std::string id = made["id"];
  // A search from the back limited to position 0 can match only at the start, so this is a prefix
  // test.
  EXPECT_EQ(id.rfind("local_", 0), 0u);
  EXPECT_EQ(id.substr(id.size() - 2), "_f");
}

TEST_F(DeviceEconomy, EquipOffline) {
  be.equipment = json::array({
      helm("old_helm", 1, 1, 0, json::array(), {{"equipped_hero", "aiden#1"}}),
      helm("new_helm", 1, 1, 0, json::array()),
      {{"id", "staff"}, {"slot", "weapon"}, {"weapon_type", "staff"}, {"equipped_hero", ""}},
  });
  const json before = be.equipment;
  // A refused equip gives no error here; it answers with the unchanged list.
  EXPECT_EQ(net.wait(be.equip_item("staff", "aiden#1")), before) << "aiden fights with a sword";
  net.wait(be.equip_item("new_helm", "aiden#1"));
  EXPECT_EQ(be.equipment[0]["equipped_hero"], "") << "the old helm goes back to the bag";
  EXPECT_EQ(be.equipment[1]["equipped_hero"], "aiden#1");
  net.wait(be.equip_item("new_helm", "lumi#1"));
  EXPECT_EQ(be.equipment[1]["equipped_hero"], "lumi#1") << "a worn piece simply moves";
  net.wait(be.set_equipment_lock("new_helm", true));
  EXPECT_TRUE(be.is_item_locked("new_helm"));
  // The piece was locked just above, and a lock does not stop it from being taken off.
  net.wait(be.unequip_item("new_helm"));
  EXPECT_EQ(be.equipment[1]["equipped_hero"], "");
  EXPECT_EQ(net.server.request_count(), 0u);
}

// The equip sound plays at once, at -7 dB, whatever the outcome: a staff that a sword hero cannot
// wear changes nothing, yet the sound plays, as it does for a helm that goes on.
TEST_F(DeviceEconomy, TheEquipSoundPlaysWhateverTheOutcome) {
  test::FakeAudio audio;
  audio.files = {"assets/audio/sfx/equip_item.wav"};
  services::SFX::configure(&audio, "assets");
  engine::SceneTree tree;
  auto* host = tree.root().add_child(std::make_unique<test::BackendTestHost>());
  be.start(*host);
  be.equipment = json::array({
      helm("helm", 1, 1, 0, json::array()),
      {{"id", "staff"}, {"slot", "weapon"}, {"weapon_type", "staff"}, {"equipped_hero", ""}},
  });
  const json before = be.equipment;
  EXPECT_EQ(net.wait(be.equip_item("staff", "aiden#1")), before) << "aiden fights with a sword";
  // An ASSERT, because the next lines index into the list and must not run if it is empty.
  ASSERT_EQ(audio.plays.size(), 1u);
  EXPECT_EQ(audio.plays[0].name, "equip_item");
  EXPECT_DOUBLE_EQ(audio.plays[0].db, -7.0);
  // An id that matches no piece still counts: staff, missing piece and helm make three calls and
  // three plays.
  net.wait(be.equip_item("no_such_piece", "aiden#1"));
  net.wait(be.equip_item("helm", "aiden#1"));
  EXPECT_EQ(be.equipment[0]["equipped_hero"], "aiden#1");
  ASSERT_EQ(audio.plays.size(), 3u);
  EXPECT_EQ(audio.plays[2].name, "equip_item");
  // The sound service was given the address of a local object, so it has to let go before this
  // body ends.
  services::SFX::configure(nullptr, "");
  // The tree and its host are locals, while the backend belongs to the fixture and outlives them.
  be.reset();  // while its host still lives
}

TEST_F(DeviceEconomy, CopiesOffline) {
  // With nothing set up, a signed-out player holds one copy of each released hero, numbered 1.
  // With no second copy of a hero, there is no fodder for a skill-up either.
  const json list = be.copies();
  std::size_t released = 0;
  for (const auto& h : TeamRoster::HEROES) released += TeamRoster::is_released(h.id) ? 1 : 0;
  ASSERT_EQ(list.size(), released);
  for (const auto& c : list) {
    const std::string id = c["id"];
    EXPECT_EQ(id, core::text(c, "hero_id") + "#1");
    EXPECT_EQ(be.copy_count(core::text(c, "hero_id")), 1);
    EXPECT_TRUE(be.skill_up_fodder(id).empty());
  }

  // Level-up costs 100 x level of Soul Power and of gold.
  for (const auto& [level, cost] : {std::pair{7, 700}, std::pair{1, 100}}) {
    // Level, Soul Power and gold are all set again for each pair, so the second cost is measured
    // from a full 1000 and not from what the first left.
    be.set_offline_copy_level("aiden#1", level);
    be.set_offline_item("exp_potion", 1000);
    be.offline_gold = 1000;
    const json a = net.wait(be.level_up_copy("aiden#1"));
    EXPECT_EQ(a["level"], level + 1) << a.dump();
    EXPECT_EQ(be.soul_power(), 1000 - cost);
    EXPECT_EQ(be.gold(), 1000 - cost);
  }

  // Awakening: four steps is the end; one step at a level below 20 is too early.
  be.set_offline_item("awaken_shard", 500);
  be.set_offline_awaken("aiden#1", 4);
  be.set_offline_copy_level("aiden#1", 50);
  // Level and shards would both do here, so the step limit alone refuses. The answer still carries
  // the current step count.
  EXPECT_EQ(net.wait(be.awaken_copy("aiden#1")), json({{"ok", false}, {"error", "awaken max"}, {"awaken", 4}}));
  // One step puts the cap at 20, so level 19 is one short. The level is judged before the account
  // cap, so no stage stars are needed for this answer.
  be.set_offline_awaken("aiden#1", 1);
  be.set_offline_copy_level("aiden#1", 19);
  EXPECT_EQ(net.wait(be.awaken_copy("aiden#1"))["error"], "level too low");
  // Neither refusal has spent a shard.
  EXPECT_EQ(be.item_count("awaken_shard"), 500);
  EXPECT_EQ(net.server.request_count(), 0u);
}

}  // namespace
}  // namespace torlune::data
