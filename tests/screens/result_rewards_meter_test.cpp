// What the result window shows of rewards (tiles, lines, gear, notes, the strip) and of the
// damage meter (the compact numbers, the shared slot of the totals, pitches and tile sides).
#include <gtest/gtest.h>

#include "result_fixture.hpp"
#include "screens/kit/results/result_meter.hpp"
#include "screens/kit/results/result_rewards.hpp"
#include "ui/color_rect.hpp"

namespace {

using namespace torlune;
using screens::BattleResultWindow;
namespace rr = screens::result_rewards;
using test::ResultTest;

using ResultRewards = ResultTest;
using ResultMeter = ResultTest;

// Reads the tiles straight from the window's item builder, so the caller can use a window that was
// never put in a tree and needs no frame.
std::vector<std::string> tile_names(BattleResultWindow& w) {
  std::vector<std::string> out;
  for (auto& item : w._reward_items()) out.push_back(item.tile->name());
  return out;
}

// The expected order is neither the written order of the keys nor the alphabetical one, so it has
// to come from the window's own list: currencies first, then the hero shard, then gear. The stone
// entry at 0 and the rubies entry at -5 give no tile at all.
TEST_F(ResultRewards, TilesFollowTheirOrderAndSkipZeroOrLess) {
  BattleResultWindow w;
  w.rewards = {{"gear", json::array({{{"slot", "helm"}, {"rarity", 2}, {"tier", 1}}})},
               {"hero_shard", 3},
               {"stone", 0},
               {"gold", 500},
               {"rubies", -5},
               {"soul", 40},
               {"torlite", 2}};
  EXPECT_EQ(tile_names(w), (std::vector<std::string>{"Tile_gold", "Tile_soul", "Tile_torlite", "Tile_hero_shard", "Tile_gear"}));
  // These keys describe the run rather than something paid out, so a record that holds only them
  // builds no tile.
  w.rewards = {{"first", true}, {"runs", 2}};
  EXPECT_TRUE(w._reward_items().empty());
  // The star count is added to the hover text of the ruby tile.
  w.rewards = {{"rubies", 30}, {"new_stars", 2}};
  EXPECT_EQ(w._reward_items()[0].hover, "Rubies  +30  (new stars 2)");
}

// The gold bonus is 500 times the new level: level 20 gives 10000, level 21 gives 10500, and a
// record without a level counts as level 1 and gives 500. Rubies appear at level 20 but not at 21.
// An exp of 0 still produces its part because the key is present, while a record with neither exp
// nor level_up gives no parts.
TEST_F(ResultRewards, AccountLinePartsAndTheTenthLevelBonus) {
  struct Case {
    json rewards;
    std::vector<std::string> parts;
  } cases[] = {
      {{{"exp", 0}}, {"Player EXP  +0"}},
      {{{"exp", 120}, {"level_up", true}, {"level", 20}}, {"Player EXP  +120", "Level up!  Lv.20", "+10000 gold  +1,000 rubies"}},
      {{{"level_up", true}, {"level", 21}}, {"Level up!  Lv.21", "+10500 gold"}},
      {{{"level_up", true}}, {"Level up!  Lv.1", "+500 gold"}},
      {{{"gold", 5}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rewards.dump());
    EXPECT_EQ(rr::line_parts(c.rewards), c.parts);
  }
  // A known hero id is shown by its display name, an unknown one as the raw id, and a null id
  // gives an empty line.
  EXPECT_EQ(rr::joined_text({{"hero", "lumi"}}), "Lumi joined the team!");
  EXPECT_EQ(rr::joined_text({{"hero", "lumi"}, {"hero_copy", true}}), "Another copy of Lumi joined!");
  EXPECT_EQ(rr::joined_text({{"hero", "zed_x"}}), "zed_x joined the team!");
  EXPECT_EQ(rr::joined_text({{"hero", nullptr}}), "");
}

// Rarity is held to 1..4 and tier to 1..5, so 9 becomes 4, 7 becomes 5 and -3 becomes 1. A null or
// absent number falls back to 1, and a null or absent weapon type to an empty string. A weapon
// type sent with another slot is kept, as the ring with "staff" shows.
TEST_F(ResultRewards, GearFromTheServerIsClampedBeforeItIsDrawn) {
  struct Case {
    json drop;
    int rarity, tier;
    const char* weapon;
  } cases[] = {
      {{{"slot", "weapon"}, {"rarity", 9}, {"tier", 7}, {"weapon_type", nullptr}}, 4, 5, ""},
      {{{"slot", "armor"}, {"rarity", 0}, {"tier", nullptr}}, 1, 1, ""},
      {{{"slot", "ring"}, {"rarity", -3}, {"tier", 2}, {"weapon_type", "staff"}}, 1, 2, "staff"},
      {{{"slot", "helm"}}, 1, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drop.dump());
    const data::GearPiece p = rr::gear_record(c.drop);
    EXPECT_EQ(p.rarity, c.rarity);
    EXPECT_EQ(p.tier, c.tier);
    EXPECT_EQ(p.weapon_type, c.weapon);
    EXPECT_EQ(p.upgrade, 0);
    EXPECT_FALSE(p.locked);
  }
  // A gear value that is no list counts as no gear, and inside a list only the entries that are
  // maps survive: of the number 1 and the shoe, just the shoe is left.
  EXPECT_TRUE(rr::gear_list({{"gear", "three swords"}}).empty());
  EXPECT_EQ(rr::gear_list({{"gear", json::array({1, {{"slot", "shoe"}}})}}).size(), 1u);
}

// A refused id costs only the portrait. The shard tile itself stays, because the amount was still
// paid.
TEST_F(ResultRewards, AShardHeroIdIsCheckedBeforeAnyPictureIsLookedUp) {
  for (const char* id : {"../../etc/passwd", "a/b", ""}) {
    SCOPED_TRACE(id);
    BattleResultWindow w;
    w.rewards = {{"hero_shard", 4}, {"hero_shard_hero", id}};
    auto items = w._reward_items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(test::ResultTest::find<ui::Control>(items[0].tile.get(), "ShardHead"), nullptr);
  }
  // Without a hero id the parentheses stay empty, and an id such as sun_mage is turned into words
  // with capitals.
  EXPECT_EQ(rr::tile_hover("hero_shard", {{"hero_shard", 4}}), "Hero Shard ()  +4");
  EXPECT_EQ(rr::tile_hover("hero_shard", {{"hero_shard", 4}, {"hero_shard_hero", "sun_mage"}}), "Hero Shard (Sun Mage)  +4");
}

// In the second case the error wins over the 10 gold beside it: its text becomes the note and no
// gold tile is built. The heading stays in both cases.
TEST_F(ResultRewards, EmptyOrFailedRecordsShowANoteInsteadOfTiles) {
  struct Case {
    json rewards;
    const char* note;
  } cases[] = {{json::object(), "Rewards are paid when you are signed in."},
               {{{"error", "bag full"}, {"gold", 10}}, "bag full"}};
  for (const auto& c : cases) {
    BattleResultWindow* w = window([&](BattleResultWindow& r) { r.rewards = c.rewards; });
    auto* note = find<ui::Label>(w->panel(), "RewardsNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), c.note);
    EXPECT_NE(find<ui::Label>(w->panel(), "RewardsHeading"), nullptr);
    EXPECT_TRUE(find_all<ui::Control>(w->panel(), "Tile_").empty());
    // remove_child hands the window back to the caller and reset destroys it, so the host holds
    // one window at a time.
    host->remove_child(w).reset();
  }
}

TEST_F(ResultRewards, TheRewardsViewShowsTheJoinedHeroAndMovesTheAccountLineUp) {
  BattleResultWindow* w = window([](BattleResultWindow& r) {
    r.rewards = {{"gold", 100}, {"exp", 30}, {"hero", "lumi"}};
  });
  auto* line = find<ui::Label>(w->panel(), "AccountLine");
  auto* joined = find<ui::Label>(w->panel(), "JoinedLine");
  ASSERT_TRUE(line && joined);
  EXPECT_EQ(line->text(), "Player EXP  +30");
  EXPECT_FLOAT_EQ(line->position().y, 402);
  EXPECT_EQ(joined->text(), "Lumi joined the team!");
}

// Twelve tiles at 36 px with gaps of 8 take 12 x 36 + 11 x 8 = 520 px, whereas six keep their full
// 50 px and take 340.
TEST_F(ResultRewards, TheStripShrinksManyTilesToFitItsRow) {
  struct Case {
    int tiles;
    float shown;
  } cases[] = {{12, 36}, {6, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tiles);
    json gear = json::array();
    for (int i = 0; i < c.tiles; ++i) gear.push_back({{"slot", "ring"}, {"rarity", 1}});
    BattleResultWindow* w = window([&](BattleResultWindow& r) {
      r.rewards = {{"gear", gear}};
      r.field_meter = true;
      r.meter_rows = {{{"hero_id", "aiden"}, {"dealt", 5}}};
    });
    auto tiles = find_all<ui::Control>(w->panel(), "Tile_gear");
    ASSERT_EQ(static_cast<int>(tiles.size()), c.tiles);
    // The strip may shrink a tile by its scale and leave its size alone, so the width on screen is
    // the product of the two.
    EXPECT_FLOAT_EQ(tiles[0]->size().x * tiles[0]->scale().x, c.shown);
    EXPECT_FLOAT_EQ(tiles[1]->position().x - tiles[0]->position().x, c.shown + 8);
    EXPECT_FLOAT_EQ(w->tile_side(), BattleResultWindow::ICON) << "the tile side returns to 72";
    host->remove_child(w).reset();
  }
}

// Three rows of 72 px with two gaps of 12 need 240 px, more than the area shows at once, so the
// grid's minimum height has to exceed the area while its width must not.
TEST_F(ResultRewards, FifteenTilesScrollInTheRewardsView) {
  json gear = json::array();
  for (int i = 0; i < 15; ++i) gear.push_back({{"slot", "shoe"}, {"rarity", 1}});
  BattleResultWindow* w = window([&](BattleResultWindow& r) { r.rewards = {{"gear", gear}}; });
  auto* grid = find<ui::Control>(w->panel(), "RewardGrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_FLOAT_EQ(grid->get_combined_minimum_size().y, 3 * 72 + 2 * 12) << "three rows in a 160-px area";
  EXPECT_FLOAT_EQ(grid->get_combined_minimum_size().x, 620) << "never wider than the area";
}

// Values below 10000 are written out with a comma. Above that the decimals shrink as the whole
// part grows, and the choice is made on the rounded value: 99995 would round to 100.00k and so
// becomes 100.0k, and 999950 would round to 1000.0k and so moves up to 1.000M. The sign is
// dropped, as -12000 shows.
TEST(ResultNumbers, CompactFormatKeepsFourSignificantDigits) {
  struct Case {
    long long v;
    const char* text;
  } cases[] = {{0, "0"},          {999, "999"},         {9999, "9,999"},        {10000, "10.00k"},
               {99994, "99.99k"}, {99995, "100.0k"},    {150000, "150.0k"},     {999949, "999.9k"},
               {999950, "1.000M"}, {2500000, "2.500M"}, {25000000, "25.00M"},   {999950000, "1.000B"},
               {1234567890, "1.235B"}, {-12000, "12.00k"}};
  for (const auto& c : cases) EXPECT_EQ(BattleResultWindow::_fmt(c.v), c.text) << c.v;
}

// The y of a half's total line (the 1-px rule just below the total slot's top).
float total_rule_y(ui::Control* half) {
  // The rule is recognised by its size, 288 by 1. The -1 returned when there is none matches no
  // expected position, so a missing rule fails the comparison.
  for (auto* r : ResultTest::find_all<ui::ColorRect>(half)) {
    if (r->size().x == 288 && r->size().y == 1) return r->position().y;
  }
  return -1;
}

// The longer team sets the layout for both halves. Up to five lines are 31 px apart and six are
// 27, so six lines put the rule at 150 + 32 + 162 + 1 = 345. The strip's tiles give way as lines
// are added: 50 px at three, 44 at five, 40 at six.
TEST_F(ResultMeter, FieldResultPitchTotalsSlotAndStripSide) {
  struct Case {
    int ours, theirs;
    float rule_y;  // top 150 + 32 + pitch x lines + 1
    float tile;
  } cases[] = {{3, 2, 150 + 32 + 31 * 3 + 1, 50}, {6, 1, 150 + 32 + 27 * 6 + 1, 40}, {2, 5, 150 + 32 + 31 * 5 + 1, 44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ours);
    BattleResultWindow* w = window([&](BattleResultWindow& r) {
      for (int i = 0; i < c.ours; ++i) r.meter_rows.push_back({{"hero_id", "aiden"}, {"dealt", 10}, {"mvp", i == 0}});
      for (int i = 0; i < c.theirs; ++i)
        r.meter_rows_enemy.push_back({{"hero_id", "rift_imp"}, {"monster", true}, {"name", "Rift Imp"}, {"dealt", 3}});
      r.field_meter = true;
      // One reward is enough to give the strip a tile whose side can be measured.
      r.rewards = {{"gold", 10}};
    });
    auto* ours = find<ui::Control>(w->panel(), "OurHalf");
    auto* theirs = find<ui::Control>(w->panel(), "EnemyHalf");
    ASSERT_TRUE(ours && theirs);
    EXPECT_FLOAT_EQ(total_rule_y(ours), c.rule_y);
    EXPECT_FLOAT_EQ(total_rule_y(theirs), c.rule_y) << "both totals share one slot";
    auto* gold = find<ui::Control>(w->panel(), "Tile_gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_FLOAT_EQ(gold->size().x, c.tile);
    host->remove_child(w).reset();
  }
}

// The teams have two and three rows, yet the totals sit below five slots, at 152 + 34 + 185 + 1 =
// 372.
TEST_F(ResultMeter, TwoTeamMeterReservesFiveSlotsAndSharesTheColumnScale) {
  BattleResultWindow* w = window([](BattleResultWindow& r) {
    r.summary = true;
    r.meter_rows = {{{"hero_id", "aiden"}, {"dealt", 1000}, {"mvp", true}}, {{"hero_id", "lumi"}, {"dealt", 1}}};
    r.meter_rows_enemy = {{{"hero_id", "mira"}, {"dealt", 500}}, {{"hero_id", "orrin"}}, {{"hero_id", "raina"}}};
  });
  EXPECT_EQ(w->view(), "split");
  auto* ours = find<ui::Control>(w->panel(), "OurHalf");
  auto* theirs = find<ui::Control>(w->panel(), "EnemyHalf");
  EXPECT_FLOAT_EQ(total_rule_y(ours), 152 + 34 + 37 * 5 + 1);
  // Bars: the enemy's 500 is half the shared maximum 1000; a tiny value still gets 2 px.
  std::vector<float> widths;
  for (auto* half : {ours, theirs})
    for (auto* r : find_all<ui::ColorRect>(half))
      if (r->size().y == 3) widths.push_back(r->size().x);
  // Our half is collected first. 1000 fills the 56 px column, 1 would be 0.056 px and is raised to
  // 2, and 500 gives 28. The two enemy rows without a dealt value add no bar.
  EXPECT_EQ(widths, (std::vector<float>{56, 2, 28}));
  // Nothing healed: "-" in every row and the total, and no bars at all in that column.
  int healed_dashes = 0;
  // The healed column is found by its x of 236. The enemy's three rows and its total make the four
  // dashes.
  for (auto* l : find_all<ui::Label>(theirs, "")) {
    if (l->position().x == 236 && l->text() == "-") ++healed_dashes;
  }
  EXPECT_EQ(healed_dashes, 4);
}

// Both kinds of slash are refused, for heroes and for monsters. The row and its face are still
// built, so the meter keeps its line and only the picture is left out.
TEST_F(ResultMeter, ARowIdThatIsNoPlainNameGetsAnEmptyFace) {
  BattleResultWindow* w = window([](BattleResultWindow& r) {
    r.meter_rows = {{{"hero_id", "../../x"}, {"dealt", 5}}, {{"hero_id", "a\\b"}, {"dealt", 1}, {"monster", true}, {"name", "B"}}};
  });
  const auto faces = find_all<ui::Control>(w->panel(), "Face");
  ASSERT_EQ(faces.size(), 2u);
  for (auto* f : faces) EXPECT_EQ(find<ui::Control>(f, "Picture"), nullptr);
}

// The top value fills 132 px, and 50 of 13200 gives 50 / 13200 x 132 = 0.5 px. Unlike the split
// view, nothing raises that to 2 px.
TEST_F(ResultMeter, SingleTeamBarsFollowTheRatioWithoutAMinimum) {
  BattleResultWindow* w = window([](BattleResultWindow& r) {
    r.meter_rows = {{{"hero_id", "aiden"}, {"dealt", 13200}, {"mvp", true}}, {{"hero_id", "lumi"}, {"dealt", 50}}};
  });
  EXPECT_EQ(w->view(), "single");
  std::vector<float> widths;
  for (auto* r : find_all<ui::ColorRect>(w->panel()))
    if (r->size().y == 3) widths.push_back(r->size().x);
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_FLOAT_EQ(widths[0], 132);
  EXPECT_FLOAT_EQ(widths[1], 0.5f);
  EXPECT_NE(find<ui::Control>(w->panel(), "MvpTag"), nullptr);
}

// The only row has damage taken and none dealt, and there are no rewards, so the headline and the
// three shortcuts must not depend on either. A lost battle builds no star nodes.
TEST_F(ResultMeter, ADefeatedStoryFieldShowsTheHeadlineAndTheShortcutStrip) {
  BattleResultWindow* w = window([](BattleResultWindow& r) {
    r.won = false;
    r.field_meter = true;
    r.meter_rows = {{{"hero_id", "aiden"}, {"taken", 900}}};
  });
  auto* head = find<ui::Label>(w->panel(), "DefeatHeadline");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->text(), "Your squad has fallen.");
  EXPECT_EQ(find_all<ui::Control>(w->panel(), "ShortcutStrip_").size(), 3u);
  EXPECT_TRUE(w->star_nodes().empty());
}

}  // namespace
