// Hero-copy calls and the equipment cache against the fake backend, with stand-in rules.
#include <gtest/gtest.h>

#include "backend_net.hpp"
#include "backend_scope.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
using test::rpc;
namespace sb = test::supabase;

// Stand-ins for the data layer: skill-ups allowed up to a level-bound slot count, one copy per
// skill number, awakening flags scripted by the test, level cap 30, 100 Soul Power a level.
struct StandInRules {
  // The tests change these flags after the rules are registered, and the change takes effect
  // because awaken_check reads this member at each call. The cost of 10 is the shard price of one
  // step: 25 shards held leave 15.
  json awaken = {{"steps_ok", true}, {"level_ok", true}, {"account_ok", true}, {"shards_ok", true}, {"cost", 10}};
  int normalized = 0;

  // Two of the rules, awaken_check and normalize_gear, capture this object by pointer, so it must
  // stay alive and in place for as long as a backend holds the returned rules. The others carry no
  // state.
  Backend::Rules make() {
    Backend::Rules r;
    r.released_heroes = {"aiden", "lumi"};
    r.clean_skill_ups = [](const json& ups) {
      std::array<int, 3> out{0, 0, 0};
      // Anything that is not an array leaves three zeros, a short list is padded and a long one is
      // cut: [2] gives {2, 0, 0} and [1, 2, 3, 4, 5] gives {1, 2, 3}.
      for (size_t i = 0; i < 3 && ups.is_array() && i < ups.size(); ++i) out[i] = static_cast<int>(core::to_int(ups[i]));
      return out;
    };
    // An empty string means allowed. The skill range is tested before the slots, and the slot
    // count is the level divided by ten, rounded down. Level 9 has no slot, so even zero ups are
    // refused; level 30 with 2 ups still has one of its three slots free.
    r.skill_up_check = [](int level, const std::array<int, 3>& ups, int skill) -> std::string {
      if (skill < 1 || skill > 3) return "bad skill";
      return ups[0] + ups[1] + ups[2] >= level / 10 ? "no slot" : "";
    };
    // The price is counted in fodder copies: skill 1 takes one copy, skill 3 takes three, so
    // offering two for skill 3 is refused.
    r.skill_up_cost = [](int skill) { return skill; };
    r.awaken_check = [this](std::string_view) { return awaken; };
    r.level_cap = [](std::string_view) { return 30; };
    // Raising a copy from level 7 costs 700. A level below 1 is priced as level 1, so the cost
    // never drops to zero.
    r.exp_to_next = [](int level) { return std::int64_t{100} * std::max(1, level); };
    r.normalize_gear = [this](const json& list) {
      ++normalized;
      json out = json::array();
      // Each piece is taken by value, so the caller's list stays as it was. Indexing a missing key
      // inserts a null, which means a piece without a wearer entry ends up with an empty string
      // just like one whose wearer is null.
      for (json p : list) {
        if (!p["equipped_hero"].is_string()) p["equipped_hero"] = "";
        // This mark is in none of the scripted answers, so a piece that has it must have passed
        // through this rule.
        p["normalized"] = true;
        out.push_back(std::move(p));
      }
      return out;
    };
    return r;
  }
};

class CopyCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    be.set_rules(rules.make());
    // A gold count of 5 in the cache is the sign that a save reload took place, as the tests that
    // look for it start from other values or none.
    net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"gold", 5}}}, {"items", json::object()}}));
  }
  // The stand-ins point into this fixture; the process-wide backend must not keep them.
  void TearDown() override { be.set_rules({}); }
  // Sets the signed-in state by hand without loading a save, so the count of ensure_player calls
  // starts at zero in each test and every later one comes from the call under test.
  void sign_in(json copies = json::array()) {
    net.sign_in_as("u1");
    be.session_key = "k";
    be.set_hero_copies(std::move(copies));
  }
  std::size_t calls(const char* name) const { return net.requests_to(rpc(name)).size(); }

  // The order of these members matters: be is bound to the backend that net owns, so net has to be
  // built first, and rules is destroyed after net because it is declared before it.
  StandInRules rules;
  BackendNet net;
  Backend& be = net.backend();
};

// Each copy serves a case: lumi#1 is at the level cap with two of three slots used, lumi#2 is
// plain fodder, lumi#3 is locked, lumi#4 at level 9 has no slot yet, and aiden#1 has more
// skill-ups than the rules keep.
const json SIX_COPIES = json::parse(R"([
  {"id": "lumi#1", "hero_id": "lumi", "level": 30, "skill_ups": [2]},
  {"id": "lumi#2", "hero_id": "lumi", "level": 5},
  {"id": "lumi#3", "hero_id": "lumi", "level": 2, "locked": true},
  {"id": "lumi#4", "hero_id": "lumi", "level": 9},
  {"id": "lumi#5", "hero_id": "lumi", "level": 1},
  {"id": "aiden#1", "hero_id": "aiden", "level": 12, "skill_ups": [1, 2, 3, 4, 5]}
])");

TEST_F(CopyCalls, AccessorsAndCaps) {
  sign_in(SIX_COPIES);
  EXPECT_EQ(be.copy_hero("vesper#3"), "vesper");
  EXPECT_EQ(be.copy_hero("orrin"), "orrin");
  // An id that is not in the list reads as level 1, and a hero with no copies reads as level 1
  // with a count of 0, so callers need no separate check for ownership.
  EXPECT_EQ(be.copy_level("lumi#99"), 1);
  EXPECT_EQ(be.copy_skill_ups("lumi#1"), (std::array<int, 3>{2, 0, 0}));
  EXPECT_EQ(be.copy_skill_ups("aiden#1"), (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(be.best_copy("lumi"), "lumi#1");
  EXPECT_EQ(be.hero_level("lumi"), 30);
  EXPECT_EQ(be.copy_count("lumi"), 5);
  EXPECT_EQ(be.hero_level("vesper"), 1);
  EXPECT_EQ(be.copy_count("vesper"), 0);
  EXPECT_TRUE(be.copy_locked("lumi#3"));

  // lumi#5 wears a ring: it may not be spent; neither may the locked lumi#3.
  be.equipment = json::parse(R"([{"id": "r1", "slot": "ring", "equipped_hero": "lumi#5"}])");
  // Of the five lumi copies the target itself, the locked one and the one wearing a ring drop out.
  // The vectors are compared whole, so the order of the result is checked too.
  std::vector<std::string> ids;
  for (const auto& c : be.skill_up_fodder("lumi#1")) ids.push_back(core::text(c, "id"));
  EXPECT_EQ(ids, (std::vector<std::string>{"lumi#2", "lumi#4"}));

  EXPECT_EQ(be.hero_cap(), 200) << "the items page has not fetched the caps yet";
  EXPECT_EQ(be.bag_cap(), 500);
  EXPECT_EQ(be.bag_count(), 1);
  net.server.on("POST", rpc("get_capacity"), FakeReply::json(200, {{"hero_cap", 260}, {"bag_cap", 620}}));
  net.wait(be.fetch_capacity());
  EXPECT_EQ(be.hero_cap(), 260);
  EXPECT_EQ(be.bag_cap(), 620);
  net.server.on("POST", rpc("get_capacity"), sb::raised("down"));
  net.wait(be.fetch_capacity());
  EXPECT_EQ(be.bag_cap(), 620) << "a failed read keeps the caps";
  // The fetched caps belong to the account, so signing out brings back the defaults of 200 and
  // 500.
  be.sign_out(true);
  EXPECT_EQ(be.hero_cap(), 200);
  EXPECT_EQ(be.bag_cap(), 500);
}

// These calls have no scripted answers. Each refusal has to come from the local rules, and the
// request count at the end proves that nothing reached the server.
TEST_F(CopyCalls, LocalRefusalsSendNothing) {
  sign_in(SIX_COPIES);
  struct Case {
    const char* name;
    // The call is wrapped in a function so that it starts inside the loop, one case at a time, and
    // not while the table is being built.
    std::function<Reply<Backend::Answer>()> call;
    const char* error;
  };
  const Case cases[] = {
      {"skill out of range", [&] { return be.skill_up_copy("lumi#1", 4, {"lumi#2"}); }, "bad skill"},
      {"no free slot", [&] { return be.skill_up_copy("lumi#4", 1, {"lumi#2"}); }, "no slot"},
      {"skill 3 with two copies", [&] { return be.skill_up_copy("lumi#1", 3, {"lumi#2", "lumi#4"}); },
       "not enough copies"},
      {"level at the cap", [&] { return be.level_up_copy("lumi#1"); }, "level cap"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(net.wait(c.call())["error"], c.error) << c.name;
  }
  // Awakening flags are tested in their order (the checks fail one more at a time, from the
  // last): the first failing flag gives the key; each refusal keeps the steps.
  be.set_hero_awakens({{"lumi#1", 2}});
  const std::pair<const char*, const char*> flags[] = {
      {"shards_ok", "not enough shards"}, {"account_ok", "account cap"}, {"level_ok", "level too low"}, {"steps_ok", "awaken max"}};
  for (const auto& [flag, key] : flags) {
    // A flag is never set back to true. In the second round both shards_ok and account_ok are
    // false, and the answer "account cap" shows that the account flag is tested before the shards.
    rules.awaken[flag] = false;
    const json a = net.wait(be.awaken_copy("lumi#1"));
    EXPECT_EQ(a, json({{"ok", false}, {"error", key}, {"awaken", 2}})) << flag;
  }
  EXPECT_EQ(net.server.request_count(), 0u);
}

// The table fixes how a server text becomes a short key. Case is ignored and a known key is found
// inside a longer text, as in "last copy of lumi". When two keys fit, a set order decides, so
// "hero locked" wins over "hero not owned". An unknown text comes back in lower case, and the
// potion text is renamed to soul power.
TEST_F(CopyCalls, ServerRefusalKeys) {
  sign_in(SIX_COPIES);
  struct Case {
    const char* rpc;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"dissolve_hero_copy", "Hero Locked", "hero locked"},
      {"dissolve_hero_copy", "last copy of lumi", "last copy"},
      {"dissolve_hero_copy", "hero not owned, hero locked", "hero locked"},
      {"dissolve_hero_copy", "odd", "odd"},
      {"skill_up_copy", "no slot", "no slot"},
      {"skill_up_copy", "Balance!", "balance"},
      {"skill_up_copy", "fodder worn by x", "fodder worn"},
      {"skill_up_copy", "fodder locked", "fodder locked"},
      {"skill_up_copy", "hero not owned", "hero not owned"},
      {"skill_up_copy", "not enough copies", "not enough copies"},
      {"level_up_copy", "Level Cap reached", "level cap"},
      {"level_up_copy", "not enough gold", "not enough gold"},
      {"level_up_copy", "not enough exp potions", "not enough soul power"},
      {"level_up_copy", "Nope", "nope"},
      {"awaken_copy", "Not Enough Shards", "not enough shards"},
      {"lock_hero_copy", "Hero Not Owned", "hero not owned"},
  };
  for (const auto& c : cases) {
    net.server.on("POST", rpc(c.rpc), sb::raised(c.text));
    const std::string name = c.rpc;
    // The arguments have to pass the local rules, or the call would be refused before the server
    // text is read. For the skill-up, lumi#1 has a free slot, skill 1 costs one copy and lumi#2 is
    // neither locked nor worn.
    const json a = name == "dissolve_hero_copy" ? net.wait(be.dissolve_hero_copy("lumi#2"))
                   : name == "skill_up_copy"    ? net.wait(be.skill_up_copy("lumi#1", 1, {"lumi#2"}))
                   : name == "level_up_copy"    ? net.wait(be.level_up_copy("lumi#2"))
                   : name == "awaken_copy"      ? net.wait(be.awaken_copy("lumi#2"))
                                                : net.wait(be.lock_hero_copy("lumi#2", true));
    EXPECT_EQ(a["ok"], false) << c.text;
    EXPECT_EQ(a["error"], c.error) << c.text;
  }
  EXPECT_EQ(be.hero_copies, SIX_COPIES) << "no refusal changes a cache";
  // A refused call does not reload the save either.
  EXPECT_EQ(calls("ensure_player"), 0u);
}

TEST_F(CopyCalls, AnswersReplaceTheCopyList) {
  sign_in(SIX_COPIES);
  const json after = json::parse(R"([{"id": "lumi#1", "hero_id": "lumi", "level": 30, "locked": true}])");

  // The lock call answers with the bare list, while dissolving puts the list under "copies"; both
  // forms replace the cached copies.
  net.server.on("POST", rpc("lock_hero_copy"), FakeReply::json(200, after));
  EXPECT_EQ(net.wait(be.lock_hero_copy("lumi#1", true)), json({{"ok", true}, {"error", ""}}));
  EXPECT_EQ(net.server.last().json_body(), json({{"p_copy", "lumi#1"}, {"p_locked", true}}));
  EXPECT_EQ(be.hero_copies, after);

  be.set_hero_copies(SIX_COPIES);
  // The shard count is sent as text here and must come out as the number 50.
  net.server.on("POST", rpc("dissolve_hero_copy"), FakeReply::json(200, {{"copies", after}, {"shards", "50"}}));
  EXPECT_EQ(net.wait(be.dissolve_hero_copy("lumi#2")), json({{"ok", true}, {"error", ""}, {"shards", 50}}));
  EXPECT_EQ(be.gold(), 5) << "dissolving reloads the save";

  // The dissolve answer cut the cache down to one copy, so the full list is put back; without it
  // the two fodder copies would be missing and the skill-up refused locally.
  be.set_hero_copies(SIX_COPIES);
  net.server.on("POST", rpc("skill_up_copy"), FakeReply::json(200, {{"done", true}}));
  EXPECT_EQ(net.wait(be.skill_up_copy("lumi#1", 2, {"lumi#2", "lumi#4"})), json({{"ok", true}, {"error", ""}}));
  // The request is looked up by its path because the save reload follows it, so the last request
  // on the server is a different one.
  EXPECT_EQ(net.requests_to(rpc("skill_up_copy")).back().json_body(),
            json({{"p_copy", "lumi#1"}, {"p_skill", 2}, {"p_fodder", {"lumi#2", "lumi#4"}}}));
  EXPECT_EQ(be.hero_copies, SIX_COPIES) << "an answer without copies keeps the list";
  // One reload came from dissolving and one from the skill-up. Locking caused none.
  EXPECT_EQ(calls("ensure_player"), 2u);

  net.server.on("POST", rpc("combine_hero_shards"), FakeReply::json(200, {{"copy", "lumi#7"}}));
  const RpcResult combined = net.wait(be.combine_hero_shards("lumi"));
  EXPECT_EQ(combined.data, json({{"copy", "lumi#7"}}));
  EXPECT_EQ(calls("ensure_player"), 3u) << "a combine reloads the save before answering";
  net.server.on("POST", rpc("combine_hero_shards"), sb::raised("not enough shards"));
  EXPECT_FALSE(net.wait(be.combine_hero_shards("lumi")).ok);
  // A refused combine leaves the count at 3, so only a successful one reloads.
  EXPECT_EQ(calls("ensure_player"), 3u);
}

TEST_F(CopyCalls, LevelUpAndAwakeningPatchInPlace) {
  sign_in(SIX_COPIES);
  // Soul Power is held as the item exp_potion, so the soul_power in a level-up answer overwrites
  // that count. The torlite entry is there to show that other items are left alone.
  be.set_save({{"player", {{"gold", 5000}}}, {"items", {{"exp_potion", 900}, {"awaken_shard", 40}, {"torlite", 3}}}});
  int emitted = 0;
  // Connected after set_save, so the counter sees only what the calls below emit. The counter is
  // declared first and therefore outlives the connection that refers to it.
  engine::ScopedConnection c = be.save_updated.connect([&] { ++emitted; });

  net.server.on("POST", rpc("level_up_copy"), FakeReply::json(200, {{"level", 6}, {"soul_power", 400}, {"gold", 4500}}));
  EXPECT_EQ(net.wait(be.level_up_copy("lumi#2")), json({{"ok", true}, {"error", ""}, {"level", 6}}));
  EXPECT_EQ(net.server.last().json_body(), json({{"p_copy", "lumi#2"}, {"p_levels", 1}}));
  EXPECT_EQ(be.copy_level("lumi#2"), 6);
  EXPECT_EQ(be.soul_power(), 400);
  EXPECT_EQ(be.gold(), 4500);
  EXPECT_EQ(be.item_count("torlite"), 3);

  // Answers that leave out the counts keep what is held.
  net.server.on("POST", rpc("level_up_copy"), FakeReply::json(200, json::object()));
  // With no level in the answer, the new level is the held one plus the one level asked for: 6
  // becomes 7.
  EXPECT_EQ(net.wait(be.level_up_copy("lumi#2"))["level"], 7);
  EXPECT_EQ(be.soul_power(), 400);
  EXPECT_EQ(be.gold(), 4500);

  be.set_hero_awakens({{"lumi#1", 1}});
  net.server.on("POST", rpc("awaken_copy"), FakeReply::json(200, {{"awaken", 2}, {"shards", 20}}));
  EXPECT_EQ(net.wait(be.awaken_copy("lumi#1")), json({{"ok", true}, {"error", ""}, {"awaken", 2}}));
  EXPECT_EQ(be.item_count("awaken_shard"), 20);
  net.server.on("POST", rpc("awaken_copy"), FakeReply::json(200, json::object()));
  // The step count works the same way: the held 2 becomes 3 when the answer does not name it.
  EXPECT_EQ(net.wait(be.awaken_copy("lumi#1"))["awaken"], 3);
  EXPECT_EQ(be.item_count("awaken_shard"), 20);

  EXPECT_EQ(emitted, 0) << "level-up and awakening patch quietly";
  EXPECT_EQ(calls("ensure_player"), 0u);
}

TEST_F(CopyCalls, SignedOutRunsLocally) {
  // Level-up: 100 Soul Power and 100 gold a level.
  be.set_offline_copy_level("lumi#1", 7);
  // Going from level 7 to 8 costs 700 of each, so 699 is one short. The gold case below is also
  // one short and is reached only once the Soul Power suffices.
  be.set_offline_item("exp_potion", 699);
  EXPECT_EQ(net.wait(be.level_up_copy("lumi#1"))["error"], "not enough soul power");
  be.set_offline_item("exp_potion", 800);
  be.offline_gold = 699;
  EXPECT_EQ(net.wait(be.level_up_copy("lumi#1"))["error"], "not enough gold");
  be.offline_gold = 1000;
  EXPECT_EQ(net.wait(be.level_up_copy("lumi#1")), json({{"ok", true}, {"error", ""}, {"level", 8}}));
  // Both prices are taken in full: 800 less 700 leaves 100 Soul Power, and 1000 less 700 leaves
  // 300 gold.
  EXPECT_EQ(be.soul_power(), 100);
  EXPECT_EQ(be.gold(), 300);
  EXPECT_EQ(be.copy_level("lumi#1"), 8);

  // Awakening spends the step's shards.
  be.set_offline_item("awaken_shard", 25);
  EXPECT_EQ(net.wait(be.awaken_copy("lumi#1")), json({{"ok", true}, {"error", ""}, {"awaken", 1}}));
  EXPECT_EQ(be.item_count("awaken_shard"), 15);
  EXPECT_EQ(be.copy_awaken("lumi#1"), 1);

  // Lock; skill-up needs fodder among the allowed copies, and there is none offline.
  EXPECT_EQ(net.wait(be.lock_hero_copy("lumi#1", true))["ok"], true);
  EXPECT_TRUE(be.copy_locked("lumi#1"));
  // Level 20 opens two slots. At level 8 the slot rule would answer "no slot" first and the fodder
  // check would not be reached.
  be.set_offline_copy_level("lumi#1", 20);
  EXPECT_TRUE(be.skill_up_fodder("lumi#1").empty());
  // Fodder must be a copy of the same hero, so aiden#1 does not count for lumi#1. The test copy
  // added next does.
  EXPECT_EQ(net.wait(be.skill_up_copy("lumi#1", 1, {"aiden#1"}))["error"], "not enough copies");
  be.set_offline_test_copies(json::parse(R"([{"id": "lumi#2", "hero_id": "lumi", "level": 1}])"));
  EXPECT_EQ(net.wait(be.skill_up_copy("lumi#1", 1, {"lumi#2"})), json({{"ok", true}, {"error", ""}}));
  EXPECT_EQ(be.copy_skill_ups("lumi#1"), (std::array<int, 3>{1, 0, 0}));

  // Dissolving and combining need a signed-in player.
  EXPECT_EQ(net.wait(be.dissolve_hero_copy("lumi#1")), json({{"ok", false}, {"error", "last copy"}, {"shards", 0}}));
  const RpcResult combine = net.wait(be.combine_hero_shards("lumi"));
  EXPECT_FALSE(combine.ok);
  EXPECT_EQ(combine.error, "Sign in to combine shards.");
  EXPECT_EQ(net.server.request_count(), 0u);
}

class GearCache : public CopyCalls {};

// The null wearer of g1 gives the cleaning rule something to change, and the two pieces differ in
// their lock so that both lock answers can be checked.
const json TWO_PIECES = json::parse(R"([
  {"id": "g1", "slot": "helm", "equipped_hero": null, "locked": true},
  {"id": "g2", "slot": "ring", "equipped_hero": "lumi#1"}
])");

// A plain fetch goes to the server only while the list is marked as not loaded; passing true
// fetches in any case. The call counts 1, 2 and 3 follow the first load, the stale mark and the
// forced fetch.
TEST_F(GearCache, FetchLoadsOnceUntilStale) {
  sign_in();
  net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, TWO_PIECES));
  json list = net.wait(be.fetch_equipment());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["equipped_hero"], "") << "stored as the rules cleaned it";
  EXPECT_EQ(list[0]["normalized"], true);
  EXPECT_TRUE(be.equipment_loaded);
  EXPECT_TRUE(be.is_item_locked("g1"));
  EXPECT_FALSE(be.is_item_locked("g2"));
  EXPECT_FALSE(be.is_item_locked("nope"));

  net.wait(be.fetch_equipment());
  EXPECT_EQ(calls("get_equipment"), 1u);
  be.mark_equipment_stale();
  net.wait(be.fetch_equipment());
  EXPECT_EQ(calls("get_equipment"), 2u);
  net.wait(be.fetch_equipment(true));
  EXPECT_EQ(calls("get_equipment"), 3u);

  // A failed or malformed fetch keeps the list and the flag.
  be.mark_equipment_stale();
  // The second answer succeeds but is an object and not a list. The flag stays false after both,
  // so the next fetch tries again.
  for (FakeReply bad : {sb::raised("down"), FakeReply::json(200, {{"equipment", 1}})}) {
    net.server.on("POST", rpc("get_equipment"), bad);
    EXPECT_EQ(net.wait(be.fetch_equipment()).size(), 2u);
    EXPECT_FALSE(be.equipment_loaded);
  }

  be.sign_out(true);
  EXPECT_TRUE(be.equipment.empty());
  EXPECT_FALSE(be.equipment_loaded);
  EXPECT_TRUE(net.wait(be.fetch_equipment(true)).empty());
  // Three good fetches and two failed ones make five. The forced fetch after signing out adds
  // none.
  EXPECT_EQ(calls("get_equipment"), 5u) << "signed out nothing is fetched";
}

TEST_F(GearCache, ListWrappersReplaceTheCacheOnlyWithAList) {
  sign_in();
  be.equipment = TWO_PIECES;
  be.equipment_loaded = true;
  const json after = json::parse(R"([{"id": "g2", "slot": "ring", "equipped_hero": "aiden#1"}])");
  struct Case {
    const char* rpc;
    std::function<Reply<json>()> call;
    json args;
  };
  const Case cases[] = {
      {"equip_item", [&] { return be.equip_item("g2", "aiden#1"); }, {{"p_id", "g2"}, {"p_hero", "aiden#1"}}},
      {"unequip_item", [&] { return be.unequip_item("g2"); }, {{"p_id", "g2"}}},
      {"set_equipment_lock", [&] { return be.set_equipment_lock("g2", true); }, {{"p_id", "g2"}, {"p_locked", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpc);
    // The case before this one left its one-piece list in the cache, so the old state is set again
    // before each case.
    be.equipment = TWO_PIECES;
    net.server.on("POST", rpc(c.rpc), sb::raised("item not owned"));
    EXPECT_EQ(net.wait(c.call()), TWO_PIECES) << "a refusal shows the old state";
    net.server.on("POST", rpc(c.rpc), FakeReply::json(200, {{"ok", true}}));
    EXPECT_EQ(net.wait(c.call()), TWO_PIECES) << "so does an answer that is not a list";
    net.server.on("POST", rpc(c.rpc), FakeReply::json(200, after));
    const json list = net.wait(c.call());
    EXPECT_EQ(list.size(), 1u);
    // The reply and the cache must be the same list. Only the size is compared with the scripted
    // answer, so the test does not depend on what the rules change in a piece.
    EXPECT_EQ(list, be.equipment);
    EXPECT_EQ(net.server.last().json_body(), c.args);
    EXPECT_TRUE(be.equipment_loaded);
  }
}

TEST_F(GearCache, SellAndFuseAnswers) {
  sign_in();
  be.equipment = TWO_PIECES;
  net.server.on("POST", rpc("sell_equipment"),
                FakeReply::json(200, {{"gold", 650.9}, {"sold", "1"}, {"equipment", json::array({TWO_PIECES[0]})}}));
  // Numbers from the server are made whole: 650.9 is cut to 650, not rounded up, and the text "1"
  // becomes 1.
  EXPECT_EQ(net.wait(be.sell_equipment({"g2"})), json({{"ok", true}, {"error", ""}, {"gold", 650}, {"sold", 1}}));
  EXPECT_EQ(net.requests_to(rpc("sell_equipment"))[0].json_body(), json({{"p_ids", {"g2"}}}));
  EXPECT_EQ(be.equipment.size(), 1u);
  EXPECT_EQ(calls("ensure_player"), 1u);

  net.server.on("POST", rpc("sell_equipment"), sb::raised("Item Worn"));
  // A refusal keeps the same fields with zero counts, so a caller can read gold and sold without
  // testing for them.
  EXPECT_EQ(net.wait(be.sell_equipment({"g1"})), json({{"ok", false}, {"error", "item worn"}, {"gold", 0}, {"sold", 0}}));

  // Fuse: the weapon kind goes only with the weapon slot; refresh false skips the reload.
  be.equipment = TWO_PIECES;
  net.server.on("POST", rpc("fuse_equipment"), FakeReply::json(200, {{"upgraded", true}, {"equipment", TWO_PIECES}}));
  const json fused = net.wait(be.fuse_equipment({"a", "b", "c", "d"}, "weapon", "staff", false));
  // The answer names neither rarity, slot nor gold. Rarity falls back to 1 and gold to 0, and the
  // slot is the one that was asked for.
  EXPECT_EQ(fused, json({{"ok", true}, {"error", ""}, {"upgraded", true}, {"rarity", 1}, {"slot", "weapon"}, {"gold", 0}}));
  EXPECT_EQ(net.requests_to(rpc("fuse_equipment")).back().json_body(),
            json({{"p_ids", {"a", "b", "c", "d"}}, {"p_slot", "weapon"}, {"p_weapon_type", "staff"}}));
  // The one reload is still that of the successful sale: neither the refused sale nor the fuse
  // with refresh off added another.
  EXPECT_EQ(calls("ensure_player"), 1u);
  net.wait(be.fuse_equipment({"a", "b", "c", "d"}, "helm", "staff"));
  EXPECT_EQ(net.requests_to(rpc("fuse_equipment")).back().json_body()["p_weapon_type"], nullptr);
  EXPECT_EQ(calls("ensure_player"), 2u);
  // The keys are matched without regard to case, and extra text such as the price in brackets is
  // dropped.
  for (const auto& [text, key] : {std::pair{"Not enough GOLD (500)", "not enough gold"}, std::pair{"Same Rarity Needed", "same rarity needed"}}) {
    net.server.on("POST", rpc("fuse_equipment"), sb::raised(text));
    EXPECT_EQ(net.wait(be.fuse_equipment({"a", "b", "c", "d"}, "helm", ""))["error"], key);
  }
}

// The action has succeeded on the server, but its new gear list is not known here. The call
// therefore still reports ok, keeps the old pieces on show and clears the loaded flag.
TEST_F(GearCache, AnswerWithoutTheListKeepsTheCacheAndMarksItStale) {
  sign_in();
  struct Case {
    const char* rpc;
    std::function<Reply<Backend::Answer>()> call;
  };
  const Case cases[] = {
      {"sell_equipment", [&] { return be.sell_equipment({"g1"}); }},
      {"fuse_equipment", [&] { return be.fuse_equipment({"a", "b", "c", "d"}, "helm", ""); }},
      {"enchant_item_radiant", [&] { return be.enchant_item("g2", 1); }},
      {"wipe_row", [&] { return be.wipe_row("g2", 0); }},
      {"upgrade_item", [&] { return be.upgrade_item("g2", false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpc);
    be.equipment = TWO_PIECES;
    // Set to true in each round, since the case before cleared it and the check below would
    // otherwise prove nothing.
    be.equipment_loaded = true;
    net.server.on("POST", rpc(c.rpc), FakeReply::json(200, {{"gold", 10}}));
    EXPECT_EQ(net.wait(c.call())["ok"], true);
    EXPECT_EQ(be.equipment, TWO_PIECES) << "the old gear stays";
    EXPECT_FALSE(be.equipment_loaded) << "and is read afresh next time";
  }
  // The stale mark makes this unforced fetch go out. An empty list is a valid answer and clears
  // the cache, unlike an answer without a list.
  net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, json::array()));
  net.wait(be.fetch_equipment());
  EXPECT_TRUE(be.equipment.empty());
  EXPECT_TRUE(be.equipment_loaded);
}

// Signed out, the actions run on the device and depend on the registered rules. Calling an empty
// std::function throws, so each action has to notice the missing rule and refuse before it spends
// or changes anything.
TEST(MissingRules, DeviceActionsRefuseAndChangeNothing) {
  test::BackendScope scope;
  Backend& be = scope.backend();
  be.set_rules({});
  const json bag = json::parse(R"([{"id": "g1", "slot": "helm", "rarity": 1}, {"id": "g2", "slot": "helm"},
                                   {"id": "g3", "slot": "helm"}, {"id": "g4", "slot": "helm"}])");
  be.equipment = bag;
  be.set_offline_item("enchant_stone", 5);
  const std::vector<std::string> four = {"g1", "g2", "g3", "g4"};
  // The values are read without waiting, so signed-out replies have to be ready as soon as the
  // call returns.
  const json answers[] = {
      be.enchant_item("g1", 1).value(),    be.wipe_row("g1", 0).value(),
      be.upgrade_item("g1", false).value(), be.sell_equipment({"g1"}).value(),
      be.fuse_equipment(four, "ring", "").value(), be.level_up_copy("aiden#1").value(),
      be.awaken_copy("aiden#1").value(),    be.skill_up_copy("aiden#1", 1, {}).value(),
  };
  for (const auto& a : answers) EXPECT_EQ(a["error"], "rules missing") << a.dump();
  // This call returns the gear list and not an answer with an error key, so its refusal shows only
  // as an unchanged bag.
  EXPECT_EQ(be.equip_item("g1", "aiden#1").value(), bag);
  EXPECT_EQ(be.equipment, bag);
  EXPECT_EQ(be.gold(), Backend::OFFLINE_GOLD);
  EXPECT_EQ(be.item_count("enchant_stone"), 5);
}

}  // namespace
}  // namespace torlune::backend
