#include <gtest/gtest.h>

#include "backend/backend.hpp"
#include "backend_scope.hpp"

using namespace torlune;
using torlune::backend::Backend;

namespace {

// Stands in for the data layer's rules: two released heroes, counts cut to three.
Backend::Rules test_rules() {
  Backend::Rules r;
  r.released_heroes = {"aiden", "lumi"};
  r.clean_skill_ups = [](const json& ups) {
    std::array<int, 3> out{0, 0, 0};
    for (size_t i = 0; i < 3 && ups.is_array() && i < ups.size(); ++i) out[i] = static_cast<int>(core::to_int(ups[i]));
    return out;
  };
  return r;
}

class BackendCopies : public ::testing::Test {
 protected:
  void SetUp() override { be.set_rules(test_rules()); }
  test::BackendScope scope;
  Backend& be = scope.backend();
};

}  // namespace

TEST_F(BackendCopies, SignedOutHasOneCopyPerReleasedHero) {
  EXPECT_FALSE(be.is_signed_in());
  EXPECT_TRUE(be.is_copy("aiden#1"));
  EXPECT_FALSE(be.is_copy("aiden#2"));
  EXPECT_FALSE(be.is_copy("vesper#1"));  // not released here
  EXPECT_FALSE(be.is_copy(""));
  EXPECT_EQ(be.best_copy("lumi"), "lumi#1");
  EXPECT_EQ(be.best_copy("vesper"), "");
  EXPECT_EQ(be.copy_level("aiden#1"), 1);
  be.set_offline_copy_level("aiden#1", 7);
  EXPECT_EQ(be.copy_level("aiden#1"), 7);
  // Developer test copies join the list; the highest level comes first.
  be.set_offline_test_copies(json::parse(R"([{"id":"aiden#9","hero_id":"aiden","level":12}])"));
  auto list = be.copies_of("aiden");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(core::text(list[0], "id"), "aiden#9");
  EXPECT_EQ(be.best_copy("aiden"), "aiden#9");
  // Device tables.
  be.set_offline_awaken("aiden#1", 2);
  be.set_offline_skill_ups("aiden#1", json::array({1, 2, 3, 4}));
  EXPECT_EQ(be.copy_awaken("aiden#1"), 2);
  EXPECT_EQ(be.copy_skill_ups("aiden#1"), (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(be.copy_skill_ups("ghost#1"), (std::array<int, 3>{0, 0, 0}));
  be.set_offline_item("awaken_shard", 30);
  EXPECT_EQ(be.item_count("awaken_shard"), 30);
  EXPECT_EQ(be.item_count("gold_bar"), 0);
}

TEST_F(BackendCopies, SignedInReadsTheServerCaches) {
  be.set_offline_awaken("aiden#1", 3);
  be.set_offline_item("awaken_shard", 99);
  scope.sign_in(json::parse(R"({"heroes":[{"hero_id":"lumi","copies":3},{"hero_id":"aiden"},{"x":1}],
                                "items":{"awaken_shard":"40"}})"),
                json::parse(R"([{"id":"lumi#2","hero_id":"lumi","level":15,"skill_ups":[1,"2"]},
                                {"id":"lumi#5","hero_id":"lumi","level":20,"locked":true},
                                "junk", {"hero_id":"nobody"}])"),
                json::parse(R"({"lumi#5":2})"));
  EXPECT_TRUE(be.is_signed_in());
  auto owned = be.owned_copies();
  EXPECT_EQ(owned.size(), 2u);
  EXPECT_EQ(owned["lumi"], 3);
  EXPECT_EQ(owned["aiden"], 1);  // an entry without a count is one copy
  EXPECT_FALSE(be.is_copy("aiden#1"));  // offline copies are gone
  EXPECT_EQ(be.best_copy("lumi"), "lumi#5");
  EXPECT_EQ(be.copy_level("lumi#2"), 15);
  EXPECT_EQ(be.copy_level("lumi#77"), 1);
  EXPECT_EQ(be.copy_skill_ups("lumi#2"), (std::array<int, 3>{1, 2, 0}));
  EXPECT_EQ(be.copy_skill_ups("lumi#5"), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(be.copy_awaken("lumi#5"), 2);
  EXPECT_EQ(be.copy_awaken("aiden#1"), 0);  // the device table is not read signed in
  EXPECT_TRUE(be.copy_locked("lumi#5"));
  EXPECT_FALSE(be.copy_locked("lumi#2"));
  EXPECT_EQ(be.item_count("awaken_shard"), 40);
  be.sign_out();
  EXPECT_FALSE(be.is_signed_in());
  EXPECT_EQ(be.copy_awaken("aiden#1"), 3);
  EXPECT_EQ(be.item_count("awaken_shard"), 99);
}

TEST_F(BackendCopies, LookupsSeeEveryChangeOfTheCopyList) {
  // Offline: a level set, a test copy added, then signed in the server list replaced and edited
  // in place; each lookup answers from the list as it is now.
  be.set_offline_copy_level("lumi#1", 4);
  EXPECT_EQ(be.copy_level("lumi#1"), 4);
  be.set_offline_test_copies(json::parse(R"([{"id":"mira#9","hero_id":"mira","level":3}])"));
  EXPECT_EQ(be.copy_hero("mira#9"), "mira");
  EXPECT_EQ(be.copy_level("mira#9"), 3);
  EXPECT_EQ(be.copy_level("lumi#1"), 4);
  scope.sign_in(json::object(), json::parse(R"([{"id":"lumi#2","hero_id":"lumi","level":15}])"), json::object());
  EXPECT_EQ(be.copy_level("lumi#2"), 15);
  EXPECT_FALSE(be.is_copy("mira#9"));
  be.set_hero_copies(json::parse(R"([{"id":"lumi#2","hero_id":"lumi","level":16},{"id":"vesper#3","hero_id":"vesper"}])"));
  EXPECT_EQ(be.copy_level("lumi#2"), 16);
  EXPECT_TRUE(be.is_copy("vesper#3"));
  be.hero_copies[0]["level"] = 30;
  EXPECT_EQ(be.copy_level("lumi#2"), 30);
  EXPECT_EQ(be.copies_of("lumi").size(), 1u);
  be.sign_out();
  EXPECT_EQ(be.copy_level("lumi#1"), 4);
  // The offline list follows the released heroes of new rules, and a reset forgets the levels.
  Backend::Rules rules = test_rules();
  rules.released_heroes = {"aiden", "vesper"};
  be.set_rules(rules);
  EXPECT_TRUE(be.is_copy("vesper#1"));
  EXPECT_FALSE(be.is_copy("lumi#1"));
  be.set_offline_copy_level("aiden#1", 9);
  EXPECT_EQ(be.copy_level("aiden#1"), 9);
  be.reset();
  be.set_rules(rules);
  EXPECT_EQ(be.copy_level("aiden#1"), 1);
  EXPECT_FALSE(be.is_copy("mira#9"));
}

// The skill-ups read from an entry of the copy list are those its id looks up, signed out (the
// device table) and signed in (the entry's own list).
TEST_F(BackendCopies, EntrySkillUpsMatchTheLookupById) {
  auto expect_same = [this](const char* when) {
    for (const json& entry : be.copy_list()) {
      if (!entry.is_object()) continue;
      const std::string id = core::text(entry, "id");
      EXPECT_EQ(be.entry_skill_ups(entry), be.copy_skill_ups(id)) << when << " " << id;
    }
  };
  be.set_offline_skill_ups("lumi#1", json::array({2, 1}));
  be.set_offline_test_copies(json::parse(R"([{"id":"aiden#9","hero_id":"aiden","skill_ups":[3,3,3]}])"));
  expect_same("signed out");
  EXPECT_EQ(be.entry_skill_ups(json::parse(R"({"id":"lumi#1"})")), (std::array<int, 3>{2, 1, 0}));
  scope.sign_in(json::object(),
                json::parse(R"([{"id":"lumi#2","skill_ups":[1,"2"]},{"id":"lumi#3"},{"id":7,"skill_ups":[4]}])"),
                json::object());
  expect_same("signed in");
  EXPECT_EQ(be.entry_skill_ups(be.copy_list()[0]), (std::array<int, 3>{1, 2, 0}));
}

TEST_F(BackendCopies, CopyHeroOfUnknownIds) {
  struct Case {
    const char* id;
    const char* hero;
  };
  const Case cases[] = {{"aiden#1", "aiden"}, {"vesper#4", "vesper"}, {"mira", "mira"}, {"a#b#c", "a"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(be.copy_hero(c.id), c.hero) << c.id;
}

TEST_F(BackendCopies, WithoutARegisteredRuleSkillUpsReadZero) {
  Backend::Rules rules = test_rules();
  rules.clean_skill_ups = nullptr;
  be.set_rules(rules);
  be.set_offline_skill_ups("aiden#1", json::array({2, 2, 1}));
  EXPECT_EQ(be.copy_skill_ups("aiden#1"), (std::array<int, 3>{0, 0, 0}));
}
