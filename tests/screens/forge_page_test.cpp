// The forge page in the headless tree against the fake backend: the tab hand-over, quick mode in
// forge.cfg, the upgrade tab's chance, cost and pity lines, the automatic run and what stops it
// (leaving the page included), the enchant dialog's limit from the enchant tab, the wipe tab and
// the fuse tab's counts and a run stopped by a refusal.
#include <gtest/gtest.h>

#include <fstream>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "gear_page_fixture.hpp"
#include "lang_scope.hpp"
#include "screens/items/forge_page.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"

namespace {

using namespace torlune;
using screens::ForgePage;
using test::FakeReply;
using test::rpc;

// Passes 1 as the fourth argument of gear_piece; the gold test calls gear_piece itself with 3
// there to get a dearer fuse fee. The fields in `extra` are added to the piece.
json gear(const std::string& id, const std::string& slot, int rarity, json extra = json::object()) {
  return test::gear_piece(id, slot, rarity, 1, extra);
}

// A worn weapon at an upgrade level.
json worn_sword(int level) { return gear("w", "weapon", 1, {{"upgrade", level}, {"equipped_hero", "aiden#1"}}); }

// The server's answer to one try of the worn sword.
FakeReply try_answer(int from, int to, bool success) {
  // "dropped" is worked out from the levels: 6 to 5 is a drop, 4 to 4 is a plain failure. The
  // piece is sent back at its new level. The chance of 50 is a fixed filler and need not match the
  // chance the page shows.
  return FakeReply::json(200, {{"success", success}, {"dropped", to < from}, {"from", from}, {"to", to},
                               {"chance", 50}, {"spent", 1}, {"gold", 10},
                               {"equipment", json::array({worn_sword(to)})}});
}

struct ForgePageTest : test::GearPageTest<ForgePage> {
  // Runs before any page exists. The pity reply must be there because open() waits for it, and
  // forge.cfg is removed because a page reads it when it is made, so a quick mode left on by an
  // earlier test would carry over.
  ForgePageTest() {
    net.server.on("POST", rpc("get_upgrade_pity"), FakeReply::json(200, json::object()));
    std::remove(core::user_path(ForgePage::CONFIG_FILE).c_str());
  }

  // Writes the account straight into the backend instead of loading it, and marks the equipment as
  // loaded. The one hero copy is "aiden#1", the id that worn pieces name in equipped_hero. It may
  // be called again within a test to change stones, gold or pieces; open a new page afterwards.
  void sign_in(const json& list, json items = {{"torlite", 500}}, std::int64_t gold = 100000) {
    net.sign_in_as("u1");
    net.backend().set_save({{"player", {{"gold", gold}}}, {"heroes", json::array({{{"hero_id", "aiden"}}})}, {"items", items}});
    net.backend().set_hero_copies(json::array({{{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 10}}}));
    net.backend().equipment = list;
    net.backend().equipment_loaded = true;
  }

  // Each call makes a new page, so pointers to the former one must be dropped. It waits for the
  // pity counts because the chance line depends on them.
  ForgePage* open() {
    EXPECT_TRUE(h.tree.change_screen(ForgePage::SCREEN));
    h.frame();
    auto* page = dynamic_cast<ForgePage*>(h.tree.current_screen());
    EXPECT_NE(page, nullptr);
    EXPECT_TRUE(test::frames_until(h, [&] { return page->pity_loaded(); }));
    h.frame();
    return page;
  }

  // Lets the page's request come back, moving the manual clock on through the hammering wait.
  void answer(ForgePage* page) {
    // The clock moves only while the page is busy. A timeout here is fatal for this helper alone:
    // the calling test records the failure and goes on.
    ASSERT_TRUE(test::frames_until(h, [&] {
      if (!page->busy()) return true;
      h.advance(0.05);
      return false;
    }));
    h.frame();
  }

  // Lets an automatic run go on until it ends (or `steps` pauses have passed).
  void run_out(ForgePage* page) {
    // Both flags are needed. Between two tries the run is on but nothing is in flight, and after a
    // stop the run is off while the last try may still be waiting for its answer.
    ASSERT_TRUE(test::frames_until(h, [&] {
      if (!page->auto_running() && !page->busy()) return true;
      h.advance(0.05);
      return false;
    }));
    h.frame();
  }
};

// Only "enchant" and "upgrade" are accepted as a handed-over tab. Other names, and values that are
// not text such as 42, open the upgrade tab. The global is removed in each case, so a later visit
// does not land on an old shortcut.
TEST_F(ForgePageTest, OpensOnTheHandedOverShortcutTabOnlyAndTakesTheValue) {
  const std::pair<json, const char*> cases[] = {
      {"enchant", "enchant"}, {"upgrade", "upgrade"}, {"fuse", "upgrade"}, {"reforge", "upgrade"}, {42, "upgrade"}};
  for (const auto& [value, tab] : cases) {
    SCOPED_TRACE(value.dump());
    sign_in(json::array({worn_sword(0)}));
    h.tree.set_global("forge_tab", value);
    ForgePage* page = open();
    EXPECT_EQ(page->tab(), tab);
    EXPECT_FALSE(h.tree.has_global("forge_tab"));
  }
}

TEST_F(ForgePageTest, QuickModeIsReadFromForgeCfgAndWrittenOnEachPress) {
  sign_in(json::array({worn_sword(0)}));
  // Other sections of the file survive the write.
  std::ofstream(core::user_path(ForgePage::CONFIG_FILE)) << "[other]\nkeep=7\n";
  // The temporary stream above is destroyed at the end of its statement, which flushes and closes
  // the file before the page reads it.
  ForgePage* page = open();
  EXPECT_FALSE(page->quick());
  press(page, "QuickToggle");
  EXPECT_TRUE(page->quick());
  core::ConfigFile cfg;
  ASSERT_EQ(cfg.load(core::user_path(ForgePage::CONFIG_FILE)), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(cfg.get_value("forge", "quick"), json(true));
  EXPECT_EQ(cfg.get_value("other", "keep"), json(7));
  page = open();
  EXPECT_TRUE(page->quick()) << "read back when the page is made";
  press(page, "QuickToggle");
  page = open();
  EXPECT_FALSE(page->quick());
  // An unreadable file leaves quick mode off.
  std::ofstream(core::user_path(ForgePage::CONFIG_FILE)) << "\x01\x02 not a config [[[";
  page = open();
  EXPECT_FALSE(page->quick());
}

// The texts must match for all 60 pairs of tier and level. The tier multiplies stones and gold but
// leaves the chance alone. The holdings of 7 and 900 are shown as they are, even where the cost is
// higher.
TEST_F(ForgePageTest, ChanceStonesAndGoldOfEveryLevelAtEachTier) {
  // Base chance of a try from +0 .. +19 and the tier-I stones; the tier factor is 1, 2, 4.
  const int chance[20] = {100, 100, 100, 63, 60, 56, 49, 46, 42, 39, 35, 32, 28, 25, 21, 18, 15, 14, 12, 11};
  const int stones[20] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
  sign_in(json::array({worn_sword(0)}), {{"torlite", 7}}, 900);
  ForgePage* page = open();
  for (int tier = 1; tier <= 3; ++tier) {
    const int factor = tier == 3 ? 4 : tier;
    for (int level = 0; level < 20; ++level) {
      SCOPED_TRACE(testing::Message() << "tier " << tier << " +" << level);
      net.backend().equipment = json::array({gear("w", "weapon", 1, {{"upgrade", level}, {"tier", tier}, {"equipped_hero", "aiden#1"}})});
      // The backend's list was replaced behind the page's back, so the page first has to take the
      // new pieces and then rebuild its lines; a rebuild alone would work from the old ones.
      page->_take_items();
      page->_rebuild();
      EXPECT_EQ(text(page, "ChanceLine"), "Chance " + std::to_string(chance[level]) + "%");
      // For example, tier 3 at +12 costs 2 * 4 = 8 Torlite and 10 * 13 * 4 = 520 gold.
      EXPECT_EQ(text(page, "CostLine"), "Cost " + std::to_string(stones[level] * factor) + " Torlite + " +
                                            std::to_string(10 * (level + 1) * factor) + " gold   (have 7 / 900)");
    }
  }
  // +20 lies past the end of both tables: the page shows the maximum line and makes no upgrade
  // button at all, not a disabled one.
  net.backend().equipment = json::array({worn_sword(20)});
  page->_take_items();
  page->_rebuild();
  EXPECT_EQ(text(page, "MaxLevel"), "Maximum level reached (+20).");
  EXPECT_EQ(find<ui::Button>(page, "UpgradeButton"), nullptr);
}

// At +10 the base is 35%. Nine failures add 27 for 62%, ten add 30 for 65%, and the eleventh adds
// nothing, although the line still counts 11. The limit holds for this bonus alone: radiant puts
// another 10 on top, which gives 75%.
TEST_F(ForgePageTest, FailedTriesRaiseTheChanceByThreeUpToThirty) {
  const struct {
    int fails;
    bool radiant;
    const char* line;
  } cases[] = {
      {0, false, "Chance 35%"},
      {1, false, "Chance 38%  (+3% from 1 failed tries)"},
      {9, false, "Chance 62%  (+27% from 9 failed tries)"},
      {10, false, "Chance 65%  (+30% from 10 failed tries)"},
      {11, false, "Chance 65%  (+30% from 11 failed tries)"},
      {11, true, "Chance 75%  (+30% from 11 failed tries)"},
  };
  sign_in(json::array({worn_sword(10)}));
  ForgePage* page = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fails);
    // Set after open(), since the page loads the counts from the server when it opens. The map is
    // keyed by the id of the piece.
    net.backend().upgrade_pity = {{"w", c.fails}};
    // The toggle flips the state, so it is pressed only when the case wants the other one. The
    // last case leaves radiant on, which the loss line after the loop needs.
    if (page->use_radiant() != c.radiant) press(page, "RadiantToggle");
    page->_rebuild();
    EXPECT_EQ(text(page, "ChanceLine"), c.line);
  }
  EXPECT_EQ(text(page, "LossLine"), "Radiant: a failed try never lowers the level.");
}

// The first answer keeps the sword at +4 and sets its count to 1, so the chance rises from 60% to
// 63%. The second succeeds and must bring the count back to 0.
TEST_F(ForgePageTest, ATryCountsItsFailureAndASuccessClearsIt) {
  sign_in(json::array({worn_sword(4)}));
  net.server.on_sequence("POST", rpc("upgrade_item"), {try_answer(4, 4, false), try_answer(4, 5, true)});
  ForgePage* page = open();
  press(page, "UpgradeButton");
  answer(page);
  EXPECT_EQ(net.backend().pity_of("w"), 1);
  EXPECT_EQ(text(page, "ResultLine"), "Failed.  The level stays at +4");
  EXPECT_EQ(text(page, "ChanceLine"), "Chance 63%  (+3% from 1 failed tries)");
  press(page, "UpgradeButton");
  answer(page);
  EXPECT_EQ(net.backend().pity_of("w"), 0);
  EXPECT_EQ(text(page, "ResultLine"), "Success!  +4  >  +5   (safe point reached)");
}

// The goal is the next safe point above the starting level. From +3 the run ends at +5 after two
// tries, and the third reply is there to catch a run that goes too far. From +6 the goal is +10:
// the drop to +5, a safe point itself, must not end the run, which then needs six tries in all.
TEST_F(ForgePageTest, TheAutomaticRunStopsAtTheGoalOnARefusalAndGoesOnAfterADrop) {
  const struct {
    const char* name;
    int start;
    std::vector<FakeReply> replies;
    std::size_t requests;
    int level;
    const char* result;
  } cases[] = {
      {"goal", 3, {try_answer(3, 4, true), try_answer(4, 5, true), try_answer(5, 6, true)}, 2, 5,
       "Success!  +4  >  +5   (safe point reached)"},
      {"refused", 3,
       {try_answer(3, 4, true), FakeReply::json(400, {{"message", "Not enough torlite"}})}, 2, 4,
       "Cannot upgrade: not enough torlite."},
      {"drop", 6,
       {try_answer(6, 5, false), try_answer(5, 6, true), try_answer(6, 7, true), try_answer(7, 8, true),
        try_answer(8, 9, true), try_answer(9, 10, true), try_answer(10, 11, true)},
       6, 10, "Success!  +9  >  +10   (safe point reached)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sign_in(json::array({worn_sword(c.start)}));
    net.server.on_sequence("POST", rpc("upgrade_item"), c.replies);
    // The request log keeps growing over the cases, so each case counts from where it began.
    const std::size_t before = net.requests_to(rpc("upgrade_item")).size();
    ForgePage* page = open();
    // Quick mode is kept in forge.cfg and is still on when the next case opens its page; pressing
    // the toggle without looking would switch it off again.
    if (!page->quick()) press(page, "QuickToggle");
    press(page, "AutoButton");
    EXPECT_TRUE(page->auto_running());
    run_out(page);
    EXPECT_FALSE(page->auto_running());
    EXPECT_EQ(net.requests_to(rpc("upgrade_item")).size() - before, c.requests);
    EXPECT_EQ(page->_find("w").upgrade, c.level);
    EXPECT_EQ(page->last_text(), c.result);
    // The button must offer a new run again instead of stopping one.
    EXPECT_NE(find<ui::Button>(page, "AutoButton")->text().find("Auto to"), std::string::npos);
  }
}

// Four ways to end a run, each taken while the first try is waiting for its answer. That try may
// finish, but the two further replies must stay unused.
TEST_F(ForgePageTest, StopTabModeAndLeavingEndTheRunAfterTheTryInFlight) {
  // The first three are names of buttons to press; "leave" is no button and changes the screen
  // instead.
  const char* actions[] = {"AutoButton", "ForgeTab_enchant", "Mode_bag", "leave"};
  for (const char* action : actions) {
    SCOPED_TRACE(action);
    sign_in(json::array({worn_sword(0)}));
    net.server.on_sequence("POST", rpc("upgrade_item"),
                           {try_answer(0, 1, true), try_answer(1, 2, true), try_answer(2, 3, true)});
    const std::size_t before = net.requests_to(rpc("upgrade_item")).size();
    ForgePage* page = open();
    press(page, "AutoButton");
    // Waits until the request is on record, so that the stop falls in the middle of a try and not
    // before it.
    ASSERT_TRUE(test::frames_until(h, [&] { return net.requests_to(rpc("upgrade_item")).size() == before + 1; }));
    if (std::string(action) == "leave") {
      // The page is replaced here, so this branch must not touch `page` again and looks only at
      // the tree and the request log.
      ASSERT_TRUE(h.tree.change_screen(ForgePage::LOBBY_SCENE));
      h.frame();
      // The answer of the try in flight and the pause pass with the page gone.
      for (int i = 0; i < 10; ++i) {
        h.advance(0.5);
        h.frame();
      }
      EXPECT_EQ(h.tree.current_screen_name(), ForgePage::LOBBY_SCENE);
    } else {
      press(page, action);
      EXPECT_FALSE(page->auto_running());
      run_out(page);
      // Two more seconds pass on the clock, enough for a try that was wrongly left scheduled to
      // show up in the count.
      for (int i = 0; i < 4; ++i) {
        h.advance(0.5);
        h.frame();
      }
    }
    EXPECT_EQ(net.requests_to(rpc("upgrade_item")).size() - before, 1u) << "no try after the stop";
  }
}

// At 300 / 300 EXP no stone is needed for the level, but a wiped row can still be refilled, and
// one stone does that. Max therefore gives 1 although 5 are held, and the summary warns that the
// EXP of that stone is lost.
TEST_F(ForgePageTest, TheEnchantTabOpensTheDialogWhoseLimitIsOneStoneForAWipedRowAtMaxExp) {
  sign_in(json::array({gear("c", "ring", 1,
                            {{"enchant_exp", 300}, {"equipped_hero", "aiden#1"},
                             {"rows", json::array({{{"open", false}, {"wiped", true}}})}})}),
          {{"enchant_stone", 5}});
  ForgePage* page = open();
  press(page, "ForgeTab_enchant");
  EXPECT_EQ(text(page, "EnchantLevel"), "Enchant level 5 / 5    EXP 300 / 300");
  press(page, "EnchantButton");
  ASSERT_NE(page->enchant_dialog(), nullptr);
  press(page, "DiveziMax");
  EXPECT_EQ(text(page, "DiveziCount"), "1");
  EXPECT_NE(text(page, "EnchantSummary").find("over the maximum is lost"), std::string::npos) << text(page, "EnchantSummary");
}

// The tier does not scale all stats alike: from tier 1 to 3 Crit.Dmg grows fourfold, from 0.5 ~
// 1.5 to 2 ~ 6, while the P.ATK percentage stays at 1 ~ 2.
TEST_F(ForgePageTest, EnchantTabListsRangesOnThePieceTier) {
  const struct {
    int tier;
    const char* first;
    const char* second;
  } cases[] = {{1, "P.ATK  +1 ~ 2%", "Crit.Dmg  +0.5 ~ 1.5"}, {3, "P.ATK  +1 ~ 2%", "Crit.Dmg  +2 ~ 6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tier);
    sign_in(json::array({gear("s", "weapon", 1, {{"weapon_type", "sword"}, {"tier", c.tier}, {"equipped_hero", "aiden#1"}})}));
    h.tree.set_global("forge_tab", "enchant");
    ForgePage* page = open();
    EXPECT_EQ(text(page, "PossibleLine_0"), c.first);
    EXPECT_EQ(text(page, "PossibleLine_1"), c.second);
  }
}

// The first half has an open row but no crystal, so the button stays disabled. The second half
// signs in again with one crystal and goes through with the wipe. Mind the counting: WipeRow_0 and
// p_row count from 0, while ClosedRow_2, WipedRow_1 and the texts count from 1.
TEST_F(ForgePageTest, WipeNeedsAnOpenPickedRowAndACrystal) {
  const json rows = json::array({{{"open", true}, {"stat", "p_def"}, {"value", 4}}, {{"open", false}}});
  sign_in(json::array({gear("a", "armor", 2, {{"enchant_exp", 400}, {"equipped_hero", "aiden#1"}, {"rows", rows}})}),
          {{"reforge_crystal", 0}});
  h.tree.set_global("forge_tab", "upgrade");
  ForgePage* page = open();
  // The tab is reached by its button, because "reforge" is not accepted as a handed-over tab.
  press(page, "ForgeTab_reforge");
  EXPECT_EQ(text(page, "ClosedRow_2"), "Row 2  (opens at Enchant 10)");
  press(page, "WipeRow_0");
  EXPECT_EQ(page->reforge_row(), 0);
  EXPECT_TRUE(find<ui::Button>(page, "WipeButton")->is_disabled()) << "no crystal";

  json wiped = rows;
  wiped[0] = {{"open", false}, {"wiped", true}};
  net.server.on("POST", rpc("wipe_row"),
                FakeReply::json(200, {{"equipment", json::array({gear("a", "armor", 2, {{"enchant_exp", 400},
                                                                                       {"equipped_hero", "aiden#1"},
                                                                                       {"rows", wiped}})})}}));
  sign_in(net.backend().equipment, {{"reforge_crystal", 1}});
  page = open();
  press(page, "ForgeTab_reforge");
  press(page, "WipeRow_0");
  ASSERT_FALSE(find<ui::Button>(page, "WipeButton")->is_disabled());
  press(page, "WipeButton");
  answer(page);
  EXPECT_EQ(net.requests_to(rpc("wipe_row")).front().json_body(), (json{{"p_id", "a"}, {"p_row", 0}}));
  EXPECT_EQ(text(page, "WipedRow_1"), "Row 1  (wiped: enchant with Divezi to refill)");
  // rfind with position 0 can match only at the start, so this checks that the text begins with
  // "Wiped: ".
  EXPECT_EQ(page->reforge_text().rfind("Wiped: ", 0), 0u) << page->reforge_text();
  EXPECT_TRUE(find<ui::Button>(page, "WipeButton")->is_disabled()) << "the wiped row is no longer open";
}

TEST_F(ForgePageTest, GoldIsWrittenWithThousandsSeparators) {
  sign_in(json::array({worn_sword(0)}), {{"torlite", 500}}, 50000);
  ForgePage* page = open();
  EXPECT_EQ(text(page, "CostLine"), "Cost 1 Torlite + 10 gold   (have 500 / 50,000)");

  json rings = json::array();
  // Made with 3 as the fourth argument, a set of four Rare rings costs 2,000 gold; Rare rings made
  // with 1 cost 500 a set. The higher fee is what gives the line a separator to show.
  for (int i = 0; i < 4; ++i) rings.push_back(test::gear_piece("t" + std::to_string(i), "ring", 2, 3));
  sign_in(rings, json::object(), 900);
  page = open();
  press(page, "ForgeTab_fuse");
  for (int i = 0; i < 4; ++i) page->_toggle_fuse_mark("t" + std::to_string(i));
  h.frame();
  EXPECT_EQ(text(page, "FuseFee"), "Fee 2,000 gold   (you have 900)");
}

// A set is four pieces. Five marks read "5 / 8", the count rounded up to whole sets, while the fee
// of 500 covers the one set that is complete. The button stays disabled until the marks make whole
// sets. Of the nine Rare rings the automatic pick takes eight, for two sets.
TEST_F(ForgePageTest, FuseMarksNeedWholeSetsAndKeepToOneRarity) {
  json list = json::array();
  for (int i = 0; i < 9; ++i) list.push_back(gear("r" + std::to_string(i), "ring", 2));
  list.push_back(gear("c0", "ring", 1));
  sign_in(list, json::object(), 100000);
  ForgePage* page = open();
  press(page, "ForgeTab_fuse");
  EXPECT_EQ(find<ui::Button>(page, "Mode_hero"), nullptr);
  for (int i = 0; i < 5; ++i) page->_toggle_fuse_mark("r" + std::to_string(i));
  h.frame();
  EXPECT_EQ(text(page, "FuseCount"), "5 / 8 marked   (Rare)   10%: Epic");
  EXPECT_EQ(text(page, "FuseFee"), "Fee 500 gold   (you have 100,000)");
  EXPECT_TRUE(find<ui::Button>(page, "FuseButton")->is_disabled());
  page->_toggle_fuse_mark("c0");
  EXPECT_EQ(page->fuse_set().size(), 5u) << "another rarity cannot be marked";
  page->_auto_pick_fuse();
  h.frame();
  EXPECT_EQ(page->fuse_set().size(), 8u) << "every whole set of the first group that has one (one Common is not a set)";
  EXPECT_EQ(text(page, "FuseSets"), "Rare: 2 sets");
}

// Twelve rings make three sets, sent one request at a time. The first answer removes p0 to p3 and
// adds a helm, and the second is a refusal. The third set must not be sent, hence two requests.
// The result still shows the one piece made, and all marks are cleared, those of the unfused sets
// included.
TEST_F(ForgePageTest, AFuseRunOfThreeSetsStoppedAtTheSecondKeepsTheFirst) {
  json list = json::array();
  for (int i = 0; i < 12; ++i) list.push_back(gear("p" + std::to_string(i), "ring", 1));
  sign_in(list, json::object(), 100000);
  json after_first = json::array();
  for (int i = 4; i < 12; ++i) after_first.push_back(gear("p" + std::to_string(i), "ring", 1));
  after_first.push_back(gear("new1", "helm", 1));
  net.server.on_sequence("POST", rpc("fuse_equipment"),
                         {FakeReply::json(200, {{"upgraded", false}, {"rarity", 1}, {"slot", "helm"}, {"gold", 500},
                                                {"equipment", after_first}}),
                          FakeReply::json(400, {{"message", "Not enough gold"}})});
  ForgePage* page = open();
  press(page, "ForgeTab_fuse");
  page->_auto_pick_fuse();
  h.frame();
  ASSERT_EQ(page->fuse_set().size(), 12u);
  // Picks the slot to fuse for; the canned answer returns a piece of the same slot.
  press(page, "FuseChoice_helm");
  press(page, "FuseButton");
  answer(page);
  EXPECT_EQ(net.requests_to(rpc("fuse_equipment")).size(), 2u);
  ASSERT_NE(find(page, "FuseBatch"), nullptr);
  EXPECT_EQ(text(page, "BatchStopped"), "Stopped after 1 of 3 sets.");
  EXPECT_EQ(find(page, "BatchPieces")->get_child_count(), 1);
  EXPECT_EQ(page->last_text(), "Fused 1 of 3 sets (0 rarity up).  not enough gold");
  EXPECT_TRUE(page->fuse_set().empty());
}

// One set fused: the line names the answer's rarity and slot, a weapon as Weapon, and the same
// text goes to the system chat; the Thai names the thing before its grade.
TEST_F(ForgePageTest, OneFusedSetNamesTheAnswersRarityAndSlot) {
  struct Case {
    const char* lang;
    const char* line;
  } cases[] = {{"en", "Got a Rare Weapon!"}, {"th", "ได้ อาวุธ หายาก!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // Lives for one pass of the loop, so the language is set before the page builds its texts and
    // given back before the next case.
    test::LangScope lang(c.lang);
    json list = json::array();
    for (int i = 0; i < 4; ++i) list.push_back(gear("p" + std::to_string(i), "ring", 2));
    sign_in(list, json::object(), 100000);
    const json made = gear("new1", "weapon", 2, {{"weapon_type", "staff"}});
    net.server.on("POST", rpc("fuse_equipment"),
                  FakeReply::json(200, {{"upgraded", false}, {"rarity", 2}, {"slot", "weapon"}, {"gold", 500},
                                        {"equipment", json::array({made})}}));
    ForgePage* page = open();
    press(page, "ForgeTab_fuse");
    page->_auto_pick_fuse();
    h.frame();
    // The choice is the weapon type "staff", yet the expected line says Weapon, since it is built
    // from the slot in the answer.
    press(page, "FuseChoice_staff");
    press(page, "FuseButton");
    answer(page);
    EXPECT_EQ(page->last_text(), c.line);
    const json& log = net.backend().system_log;
    ASSERT_FALSE(log.empty());
    // Only the newest entry is compared, because the log may already hold the line of the case
    // before.
    EXPECT_EQ(log.back()["body"], c.line);
  }
}

// A run stopped by a refusal says how many sets were fused, in Thai as in English.
TEST_F(ForgePageTest, TheThaiStopLineSaysHowManySetsWereFused) {
  test::LangScope lang("th");
  json list = json::array();
  // Eight rings make two sets; with the second one refused, the line has to read 1 of 2.
  for (int i = 0; i < 8; ++i) list.push_back(gear("p" + std::to_string(i), "ring", 1));
  sign_in(list, json::object(), 100000);
  json after_first = json::array();
  for (int i = 4; i < 8; ++i) after_first.push_back(gear("p" + std::to_string(i), "ring", 1));
  after_first.push_back(gear("new1", "helm", 1));
  net.server.on_sequence("POST", rpc("fuse_equipment"),
                         {FakeReply::json(200, {{"upgraded", false}, {"rarity", 1}, {"slot", "helm"}, {"gold", 500},
                                                {"equipment", after_first}}),
                          FakeReply::json(400, {{"message", "Not enough gold"}})});
  ForgePage* page = open();
  press(page, "ForgeTab_fuse");
  page->_auto_pick_fuse();
  h.frame();
  press(page, "FuseButton");
  answer(page);
  EXPECT_EQ(text(page, "BatchStopped"), "หยุดแล้ว หลอมได้ 1 จาก 2 ชุด");
}

}  // namespace
