// The items page in the headless tree against the fake backend: the bag grid and its view filter
// with bag_view.cfg, bulk selling, the gear detail with equipping, the hero chooser and the
// equip-for round trip, the enchant dialog, the materials tab and shard combining, and answers
// that arrive after the page was left.
#include <gtest/gtest.h>

#include <fstream>

#include "../services/fake_audio.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/team_roster.hpp"
#include "gear_page_fixture.hpp"
#include "lang_scope.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/material_emblem.hpp"
#include "screens/items/items_page.hpp"
#include "services/sfx.hpp"
#include "ui/label.hpp"
#include "ui/progress_bar.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace {

using namespace torlune;
using data::EquipmentDB;
using screens::ItemsPage;
using test::FakeReply;
using test::rpc;

// The hero id is the part before the #, so "lumi#2" belongs to "lumi". An id without a # is its
// own hero id.
json copy(const std::string& id, int level) {
  return {{"id", id}, {"hero_id", id.substr(0, id.find('#'))}, {"level", level}};
}

// An open tier-1 row of `stars` stars (0: a closed row).
json row(int stars) {
  if (stars == 0) return {{"open", false}};
  // Tries each value in the tier-1 range of hp, then of p_def, and takes the first one the game's
  // own table rates at the wanted stars. Tests can so ask for stars without knowing which values
  // give them.
  for (const char* stat : {"hp", "p_def"}) {
    const auto range = EquipmentDB::range_of(stat, 1);
    for (int v = range.lo; v <= range.hi; ++v)
      if (EquipmentDB::row_stars({true, false, stat, v, 1}, 1) == stars) return {{"open", true}, {"stat", stat}, {"value", v}};
  }
  // Marks the test as failed but does not stop it; the closed row only gives the caller something
  // to go on with.
  ADD_FAILURE() << "no row value gives " << stars << " stars";
  return {{"open", false}};
}

// Pieces are tier 1 unless extra says otherwise: the filter tests pass their own tier through it.
json gear(const std::string& id, const std::string& slot, int rarity, json extra = json::object()) {
  return test::gear_piece(id, slot, rarity, 1, extra);
}

// Makes n Common rings named g0, g1 and so on. The first `worn` of them sit on aiden#1, aiden#2
// and onwards; the others have an empty hero, which means they lie in the bag.
json many(int n, int worn = 0) {
  json list = json::array();
  for (int i = 0; i < n; ++i)
    list.push_back(gear("g" + std::to_string(i), "ring", 1,
                        {{"equipped_hero", i < worn ? "aiden#" + std::to_string(i + 1) : std::string()}}));
  return list;
}

struct ItemsPageTest : test::GearPageTest<ItemsPage> {
  ItemsPageTest() {
    // The page can leave for the hero page, so a bare control stands under that name. Tests then
    // check the screen's name and the global handed over, not the hero page itself.
    h.tree.register_screen(ItemsPage::HERO_PAGE, [] { return std::make_unique<ui::Control>("HeroStub"); });
  }

  // Signed in with these copies (their heroes owned), this gear list and these materials.
  void sign_in(const json& list, const std::vector<json>& copies = {copy("aiden#1", 10)}, json items = json::object(),
               std::int64_t gold = 10000) {
    net.sign_in_as("u1");
    json heroes = json::array();
    // One entry is made per copy, so two copies of a hero put that hero in the list twice.
    for (const json& c : copies) heroes.push_back({{"hero_id", c["hero_id"]}});
    net.backend().set_save({{"player", {{"gold", gold}}}, {"heroes", heroes}, {"items", items}});
    net.backend().set_hero_copies(json(copies));
    // The list goes straight into the backend and is flagged as loaded, so no request is made for
    // it. Calling sign_in again replaces the whole account state, which the looping tests use
    // between cases.
    net.backend().equipment = list;
    net.backend().equipment_loaded = true;
  }

  // Changes to the items screen and runs frames until it is built. The tree owns the page, and a
  // later change of screen frees it, so a test that opens the page again must use the newly
  // returned pointer.
  ItemsPage* open() {
    EXPECT_TRUE(h.tree.change_screen(ItemsPage::SCREEN));
    h.frame();
    auto* page = dynamic_cast<ItemsPage*>(h.tree.current_screen());
    EXPECT_NE(page, nullptr);
    EXPECT_TRUE(test::frames_until(h, [&] { return page->built(); }));
    return page;
  }

  // Lets the page's request come back and the page rebuild.
  void answer(ItemsPage* page) {
    // Waits on busy() and then runs one more frame, as the rebuild follows the answer. If the page
    // sent nothing, it is not busy and this returns quickly.
    ASSERT_TRUE(test::frames_until(h, [&] { return !page->busy(); }));
    h.frame();
  }

  // Icons and blanks the grid has built.
  std::pair<int, int> cells(ItemsPage* page) {
    int icons = 0, blanks = 0;
    // The grid makes cells only for rows in view, so it is refreshed before counting. The counts
    // cover the full bag only when it is small enough to fit.
    page->grid()->refresh();
    for (auto* n : page->grid()->holder()->get_children()) {
      icons += n->name().starts_with("Cell");
      blanks += n->name().starts_with("Blank");
    }
    return {icons, blanks};
  }
  void write_file(const std::string& name, const std::string& body) {
    // The stream is a temporary, so the file is written and closed when the statement ends. It
    // must be written before open(), since the page reads it while it is built.
    std::ofstream(core::user_path(name)) << body;
  }
};

// ---- bag grid and view filter -----------------------------------------------------------------

TEST_F(ItemsPageTest, TheGridFillsFiveRowsWithBlanksAndTheCounterCountsWornPieces) {
  struct Case {
    int pieces, worn, cap;
    int icons, blanks;
    const char* counter;
    bool red;
  } cases[] = {
      {3, 0, 500, 3, 32, "3 / 500", false},
      {36, 0, 500, 36, 6, "36 / 500", false},
      {500, 20, 500, 480, 0, "500 / 500", true},
  };
  // Five rows of seven make 35 cells: 3 pieces leave 32 blanks. 36 pieces need a sixth row, 42
  // cells, so 6 blanks. With 20 of 500 worn the grid holds 480, yet the counter stays at 500,
  // since worn pieces use up room too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pieces);
    sign_in(many(c.pieces, c.worn));
    net.server.on("POST", rpc("get_capacity"), FakeReply::json(200, {{"bag_cap", c.cap}}));
    ItemsPage* page = open();
    EXPECT_EQ(page->grid()->count(), c.icons);
    if (c.pieces < 100) {
      EXPECT_EQ(cells(page), std::make_pair(c.icons, c.blanks));
    } else {
      // 480 pieces would otherwise mean 480 cells; the bound shows that the grid does not build
      // them all.
      EXPECT_LT(page->grid()->built_cell_count(), 100) << "only the rows in view are made";
    }
    auto* counter = find<ui::Label>(page, "BagCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), c.counter);
    // Red is told by a low green part, so the check does not depend on the exact shade.
    EXPECT_EQ(counter->font_color().g < 0.6f, c.red);
  }
}

TEST_F(ItemsPageTest, ARebuildKeepsTheGridsScrollPlace) {
  sign_in(many(100));
  ItemsPage* page = open();
  page->grid()->set_v_scroll(400);
  h.frames(2);
  // Makes sure the scroll was really taken before the press. Without it, a grid that could not
  // scroll would make the last check meaningless.
  ASSERT_FLOAT_EQ(page->grid()->v_scroll(), 400);
  // Selecting a piece rebuilds the page, grid included, which is where the scroll place could be
  // lost.
  press(page, "Gear_g40");  // row 6, in view at this place
  EXPECT_EQ(page->selected(), "g40");
  h.frames(2);
  EXPECT_FLOAT_EQ(page->grid()->v_scroll(), 400);
}

TEST_F(ItemsPageTest, TheViewFilterNarrowsByEveryTickedGroupAndKeepsTheTickOrderInItsFile) {
  sign_in(json::array({gear("a", "ring", 1, {{"tier", 1}}), gear("b", "ring", 2, {{"tier", 2}}),
                       gear("c", "helm", 2, {{"tier", 3}}), gear("d", "ring", 2, {{"tier", 3}})}));
  ItemsPage* page = open();
  press(page, "FilterButton");
  ASSERT_NE(page->view_dialog(), nullptr);
  press(page, "Chip_tier_3");
  press(page, "Chip_tier_2");
  press(page, "Chip_rarity_2");
  // Values ticked in one group are alternatives, and a piece must pass each group that has ticks.
  // Tier 3 or 2 with rarity 2 drops a; adding the ring slot then drops the helm c.
  EXPECT_EQ(page->grid()->count(), 3);  // b, c, d
  press(page, "Chip_slot_ring");
  EXPECT_EQ(page->grid()->count(), 2);  // b, d
  EXPECT_EQ(text(page, "Showing"), "Showing 2 of 4");
  EXPECT_EQ(find<ui::Button>(page, "FilterButton")->text(), "Filter *");
  ASSERT_NE(page->view_dialog(), nullptr) << "the dialog stays open while ticking";

  core::ConfigFile cfg;
  ASSERT_EQ(cfg.load(core::user_path(ItemsPage::VIEW_FILE)), core::ConfigFile::LoadResult::Ok);
  // The list is stored in the order of the presses, 3 before 2, and not sorted.
  EXPECT_EQ(cfg.get_value("view", "tier"), json({3, 2}));
  EXPECT_EQ(cfg.get_value("view", "rarity"), json({2}));
  EXPECT_EQ(cfg.get_value("view", "slot"), json({"ring"}));

  // Unticking takes the value out of the list; a fresh page reads the file back as it was left.
  press(page, "Chip_tier_3");
  page = open();
  EXPECT_EQ(page->view_filter().tier, (std::vector<int>{2}));
  EXPECT_EQ(page->view_filter().slot, (std::vector<std::string>{"ring"}));
  EXPECT_EQ(page->grid()->count(), 1);  // b
}

TEST_F(ItemsPageTest, AStoredValueWithNoChipStillNarrowsUntilClearAll) {
  write_file(ItemsPage::VIEW_FILE, "[view]\ntier=[7]\nrarity=\"2\"\n");  // rarity is not a list: ignored
  sign_in(json::array({gear("a", "ring", 1), gear("b", "helm", 2)}));
  ItemsPage* page = open();
  // Tier 7 fits neither piece, so nothing is shown. It has no chip to untick, which leaves Clear
  // all as the way to drop it. The grid still draws its 35 blanks.
  EXPECT_EQ(page->grid()->count(), 0);
  EXPECT_EQ(cells(page), std::make_pair(0, 35));
  EXPECT_EQ(text(page, "Showing"), "Showing 0 of 2");
  EXPECT_TRUE(page->view_filter().rarity.empty());
  press(page, "FilterButton");
  press(page, "ClearAll");
  EXPECT_EQ(page->grid()->count(), 2);
  EXPECT_NE(page->view_dialog(), nullptr) << "Clear all opens the dialog afresh";
  // With no filter active the line that counts the shown pieces is not there at all.
  EXPECT_EQ(text(page, "Showing"), "<none>");
}

TEST_F(ItemsPageTest, ACorruptViewFileGivesTheEmptyFilter) {
  // The first body cannot be read as a config and gives no filter. The second parses, but its
  // lists hold mixed kinds: 2.0 counts as the tier 2, while the text, the object and the number
  // among the slots are dropped.
  for (const char* body : {"\x01\x02garbage\n[[[", "[view]\ntier=[1,\"x\",{\"a\":1},2.0]\nslot=[\"ring\",5]\n"}) {
    SCOPED_TRACE(body);
    write_file(ItemsPage::VIEW_FILE, body);
    sign_in(json::array({gear("a", "ring", 1), gear("b", "helm", 1, {{"tier", 2}})}));
    ItemsPage* page = open();
    const auto& f = page->view_filter();
    // Entries of the wrong kind are dropped; the rest of a list is kept.
    if (f.active()) {
      EXPECT_EQ(f.tier, (std::vector<int>{1, 2}));
      EXPECT_EQ(f.slot, (std::vector<std::string>{"ring"}));
      // Both tiers pass, so it is the slot that decides: a is a ring and stays, b is a helm and
      // goes.
      EXPECT_EQ(page->grid()->count(), 1);
    } else {
      EXPECT_EQ(page->grid()->count(), 2);
    }
  }
}

TEST_F(ItemsPageTest, SellModeShowsTheWholeBagWhateverIsTicked) {
  write_file(ItemsPage::VIEW_FILE, "[view]\nrarity=[4]\n");
  sign_in(json::array({gear("a", "ring", 1), gear("b", "helm", 2)}));
  ItemsPage* page = open();
  // Neither piece is Legendary, so the stored filter hides the bag. Sell mode sets the filter
  // aside without clearing it, and cancelling brings it back into force.
  EXPECT_EQ(page->grid()->count(), 0);
  press(page, "SellStart");
  EXPECT_EQ(page->grid()->count(), 2);
  EXPECT_EQ(find<ui::Button>(page, "FilterButton"), nullptr);
  press(page, "SellCancel");
  EXPECT_EQ(page->grid()->count(), 0);
}

TEST_F(ItemsPageTest, NamesOfHeroesAndMaterialsFallBackOnTheirIds) {
  // A hero id is made readable by turning underscores into spaces and giving each word a capital.
  // An unknown material keeps its id unchanged.
  EXPECT_EQ(ItemsPage::_hero_name("sea_witch"), "Sea Witch");
  EXPECT_EQ(ItemsPage::_hero_name("lumi"), "Lumi");
  EXPECT_EQ(ItemsPage::_item_name("star_dust_9"), "star_dust_9");
  EXPECT_EQ(ItemsPage::_item_name("enchant_stone"), "Divezi");
  EXPECT_EQ(ItemsPage::_item_name("shard_lumi"), "Lumi Shard");
  EXPECT_EQ(ItemsPage::_item_name("exp_potion"), "Soul Power");
  // An id containing path steps gives no picture path, so it can never lead to a file outside the
  // art folders.
  EXPECT_EQ(ItemsPage::_material_art("../../etc/passwd"), "");
  test::LangScope th("th");
  EXPECT_EQ(ItemsPage::_item_name("exp_potion"), "EXP (พลังวิญญาณ)");
  EXPECT_EQ(ItemsPage::_item_name("soul_fragment"), "เศษวิญญาณ");
}

TEST_F(ItemsPageTest, MaterialsWithoutPicturesShowTheFirstTwoLettersOfTheirNames) {
  sign_in(json::array(), {copy("aiden#1", 10)}, {{"torlite", 3}, {"star_dust_9", 2}, {"shard_aiden", 5}});
  struct Case {
    const char* lang;
    const char* icon;
    const char* letters;  // none: a shard shows only its hero's head
  } cases[] = {{"en", "Mat_torlite", "To"},     {"th", "Mat_torlite", "ทอ"},
               {"en", "Mat_star_dust_9", "st"}, {"en", "Mat_shard_aiden", nullptr}};
  // "To" comes from the material's name, while "st" comes from an id that has no name. The Thai
  // case shows that letters are counted as characters: each of the two takes three bytes in UTF-8,
  // so cutting by bytes would break them.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " " << c.icon);
    test::LangScope lang(c.lang);
    ItemsPage* page = open();
    press(page, "Tab_materials");
    auto* icon = find<ui::Button>(page, c.icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->find_child<screens::MaterialEmblem>("Emblem"), nullptr) << "the page's own fallback, no emblem";
    auto* letters = icon->find_child<ui::Label>("Letters");
    ASSERT_EQ(letters != nullptr, c.letters != nullptr);
    if (letters) {
      EXPECT_EQ(letters->text(), c.letters);
    }
  }
}

TEST_F(ItemsPageTest, ASecondToastReplacesTheFirstAndHoldsFromItsOwnStart) {
  sign_in(json::array());
  ItemsPage* page = open();
  page->_show_toast("first");
  h.advance(1.0);
  page->_show_toast("second");
  EXPECT_EQ(page->toast_label()->text(), "second");
  // This is 3.3 seconds after the first toast. The last check shows a toast gone 3.15 seconds
  // after its start, so had the first one's timing still been running, the label would already be
  // invisible here.
  h.advance(2.3);
  EXPECT_FLOAT_EQ(page->toast_label()->modulate().a, 1.0f);
  h.advance(0.35);
  EXPECT_LT(page->toast_label()->modulate().a, 1.0f);
  h.advance(0.5);
  EXPECT_FLOAT_EQ(page->toast_label()->modulate().a, 0.0f);
}

// ---- bulk sell --------------------------------------------------------------------------------

TEST_F(ItemsPageTest, TheStartRulesMarkOnlyPlainCommonsThatAreNotTheBestSpare) {
  sign_in(json::array({
      gear("best_ring", "ring", 1, {{"rows", {row(2)}}}),      // the best spare ring: kept
      gear("ring_low", "ring", 1, {{"rows", {row(1)}}}),        // 1 star: sold
      gear("ring_none", "ring", 1),                             // no open row: sold
      gear("ring_3", "ring", 1, {{"rows", {row(3)}}}),          // 3 stars are kept... and it is the best
      gear("ring_up", "ring", 1, {{"upgrade", 1}}),             // upgraded: kept
      gear("ring_exp", "ring", 1, {{"enchant_exp", 10}}),       // enchanted: kept
      gear("ring_lock", "ring", 1, {{"locked", true}}),         // locked: never
      gear("ring_worn", "ring", 1, {{"equipped_hero", "aiden#1"}}),
      gear("rare", "helm", 2),                                  // rarity not ticked
      gear("sword1", "weapon", 1, {{"weapon_type", "sword"}}),  // best of weapon:sword
      gear("sword2", "weapon", 1, {{"weapon_type", "sword"}}),  // equal rank, later: sold
      gear("staff1", "weapon", 1, {{"weapon_type", "staff"}}),  // best of weapon:staff
  }));
  ItemsPage* page = open();
  press(page, "SellStart");
  EXPECT_TRUE(page->sell_mode());
  // One ring is held back, the one with the highest rank. ring_3 has 3 stars against the 2 of
  // best_ring, so best_ring is marked in spite of its name. The two swords rank the same, and then
  // the earlier in the list is held back.
  EXPECT_EQ(page->sell_set(), (std::set<std::string>{"best_ring", "ring_low", "ring_none", "sword2"}));
  // Best spares are chosen among sellable pieces only, one per slot and weapon kind.
  EXPECT_EQ(ItemsPage::_best_spare_ids(page->items()), (std::set<std::string>{"ring_3", "sword1", "staff1", "rare"}));
}

TEST_F(ItemsPageTest, RankOrdersRarityThenStarsThenUpgradeThenCappedEnchantExp) {
  // Passes the piece through normalize first, since the rank is taken from the game's own piece
  // type and not from the JSON.
  auto rank = [](json g) { return ItemsPage::_piece_rank(data::EquipmentDB::normalize(json::array({g})).front()); };
  // Each earlier measure outweighs all later ones together: a bare Rare beats a Common with +20
  // and 5 stars, and 3 stars beat 2 stars with +20.
  EXPECT_GT(rank(gear("r", "ring", 2)), rank(gear("c", "ring", 1, {{"upgrade", 20}, {"rows", {row(5)}}})));
  EXPECT_GT(rank(gear("a", "ring", 1, {{"rows", {row(3)}}})), rank(gear("b", "ring", 1, {{"upgrade", 20}, {"rows", {row(2)}}})));
  // 4000 and 999 EXP rank the same, so both must lie at or above the cap. Without one, a large EXP
  // could spill over into the measures ranked above it.
  EXPECT_EQ(rank(gear("x", "ring", 4, {{"enchant_exp", 4000}})), rank(gear("y", "ring", 4, {{"enchant_exp", 999}})));
  // A worn Legendary helm does not count as the best helm.
  const auto list = EquipmentDB::normalize(
      json::array({gear("worn", "helm", 4, {{"equipped_hero", "aiden#1"}}), gear("spare", "helm", 1)}));
  // The worn helm is not a spare, so the Common one is the best that remains and is held back.
  EXPECT_EQ(ItemsPage::_best_spare_ids(list), (std::set<std::string>{"spare"}));
}

TEST_F(ItemsPageTest, HandMarksToggleAreDroppedByAChipAndTheSummaryAddsSellPrices) {
  sign_in(json::array({gear("a", "ring", 1, {{"enchant_exp", 50}}), gear("b", "ring", 1), gear("c", "ring", 1),
                       gear("locked", "ring", 1, {{"locked", true}}), gear("rare", "helm", 2)}));
  ItemsPage* page = open();
  press(page, "SellStart");
  EXPECT_EQ(page->sell_set(), (std::set<std::string>{"b", "c"}));  // a is enchanted and the best spare ring
  press(page, "Gear_a");
  press(page, "Gear_rare");
  // A press by hand passes over the start rules: a is enchanted and rare is a Rare, yet both can
  // be marked. Only worn and locked pieces are refused.
  EXPECT_EQ(page->sell_set(), (std::set<std::string>{"a", "b", "c", "rare"}));
  // A tier-1 Common with 50 EXP counts 100 + 25; a Common 100; a Rare 300.
  EXPECT_EQ(text(page, "SellSummary"), "4 selected   +625 gold");
  press(page, "Gear_locked");
  EXPECT_EQ(page->toast_label()->text(), "Worn or locked pieces cannot be sold.");
  EXPECT_EQ(page->sell_set().size(), 4u);
  press(page, "Gear_c");
  EXPECT_EQ(page->sell_set(), (std::set<std::string>{"a", "b", "rare"}));
  // Any chip press applies the rules afresh: the hand marks go.
  press(page, "SellBest");
  EXPECT_EQ(page->sell_set(), (std::set<std::string>{"b", "c"}));
  EXPECT_FALSE(page->sell_filter().best);
  core::ConfigFile cfg;
  // The chips are saved to a file of their own, one key for each choice, separate from the view
  // filter's lists.
  ASSERT_EQ(cfg.load(core::user_path(ItemsPage::SELL_FILE)), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(cfg.get_value("filter", "best"), json(false));
  EXPECT_EQ(cfg.get_value("rarity", "1"), json(true));
  EXPECT_EQ(cfg.get_value("stars", "5"), json(true));
  // Sell mode survives a trip to the materials tab.
  press(page, "Tab_materials");
  press(page, "Tab_equipment");
  EXPECT_TRUE(page->sell_mode());
}

TEST_F(ItemsPageTest, SellSendsTheSetOnceAndReportsTheAnswer) {
  sign_in(json::array({gear("a", "ring", 1), gear("b", "ring", 1), gear("c", "ring", 1)}));
  // The gate holds the server's answer back, so the page stays busy for as long as the test needs.
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("sell_equipment"),
                FakeReply::json(200, {{"gold", 240}, {"sold", 2}, {"equipment", json::array({gear("a", "ring", 1)})}})
                    .held_by(gate));
  ItemsPage* page = open();
  press(page, "SellStart");
  ASSERT_EQ(page->sell_set(), (std::set<std::string>{"b", "c"}));
  press(page, "SellDo");
  // The request must have reached the server before the second call, or the two calls would not
  // overlap.
  ASSERT_TRUE(gate->wait_held(1));
  page->_do_sell();  // a second press while the first waits
  gate->open();
  answer(page);
  const auto sent = net.requests_to(rpc("sell_equipment"));
  // The second call found the page busy and sent nothing.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().json_body(), (json{{"p_ids", {"b", "c"}}}));
  // The toast takes its numbers from the answer: two plain Commons would come to 200 by the page's
  // own prices, and it says 240.
  EXPECT_EQ(page->toast_label()->text(), "Sold 2 pieces for 240 gold.");
  EXPECT_FALSE(page->sell_mode());
  EXPECT_TRUE(page->sell_set().empty());
  EXPECT_EQ(page->items().size(), 1u);

  // A refusal keeps every piece and still ends sell mode.
  net.server.on("POST", rpc("sell_equipment"), FakeReply::json(400, {{"message", "Item Is Locked"}}));
  // Signing in again gives b back, since the sale above left only a in the backend's list.
  sign_in(json::array({gear("a", "ring", 1), gear("b", "ring", 1)}));
  page = open();
  press(page, "SellStart");
  press(page, "SellDo");
  answer(page);
  // rfind with position 0 can match only at the very start, so this checks the beginning of the
  // text and leaves the reason after it open.
  EXPECT_EQ(page->toast_label()->text().rfind("Could not sell: ", 0), 0u) << page->toast_label()->text();
  EXPECT_FALSE(page->sell_mode());
  EXPECT_EQ(page->items().size(), 2u);
}

// ---- detail, equipping and the hero chooser ----------------------------------------------------

TEST_F(ItemsPageTest, TheChooserListsOnlyHeroesThePieceFitsEachHerosCopiesHighestFirst) {
  // lumi has two copies with the lower level first, to show the sorting. raina's level 5 lies
  // between them but is still listed after both, so levels are compared within a hero and not
  // across heroes.
  const std::vector<json> copies = {copy("aiden#1", 10), copy("lumi#1", 3), copy("lumi#2", 9), copy("raina#1", 5)};
  struct Case {
    json piece;
    std::vector<std::string> listed;
  } cases[] = {
      {gear("s", "weapon", 1, {{"weapon_type", "staff"}}), {"lumi#2", "lumi#1", "raina#1"}},
      {gear("w", "weapon", 1, {{"weapon_type", "sword"}}), {"aiden#1"}},
      {gear("h", "helm", 1), {"aiden#1", "lumi#2", "lumi#1", "raina#1"}},
  };
  for (const auto& c : cases) {
    sign_in(json::array({c.piece}), copies);
    EXPECT_EQ(ItemsPage::_chooser_copies(EquipmentDB::normalize(json::array({c.piece})).front()), c.listed);
  }
  // A card press closes the chooser and sends one equip call; no toast follows.
  sign_in(json::array({gear("h", "helm", 1)}), copies);
  // The server answers with the whole gear list, in which the helm is now worn. The page takes
  // this as the new state.
  json worn = json::array({gear("h", "helm", 1, {{"equipped_hero", "lumi#2"}})});
  net.server.on("POST", rpc("equip_item"), FakeReply::json(200, worn));
  ItemsPage* page = open();
  press(page, "EquipButton");
  // With no copy handed over, the equip button opens the chooser and sends nothing yet.
  ASSERT_NE(page->chooser(), nullptr);
  press(page, "Copy_lumi#2");
  EXPECT_EQ(page->chooser(), nullptr);
  answer(page);
  const auto sent = net.requests_to(rpc("equip_item"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().json_body(), (json{{"p_id", "h"}, {"p_hero", "lumi#2"}}));
  EXPECT_EQ(page->toast_label()->text(), "");
  // A worn piece is not shown in the bag, and this was the only one, so no selection is left.
  EXPECT_EQ(page->selected(), "") << "the worn piece left the bag";
  EXPECT_EQ(text(page, "EmptyHint"), "Select an item.");
}

TEST_F(ItemsPageTest, EquipForPutsThePieceOnTheHandedCopyAndBackReturnsToItsEquipTab) {
  test::FakeAudio audio;
  audio.files = {"assets/audio/sfx/equip_item.wav"};
  // The sound service is global and points at a local object, so it has to be unset again before
  // the test ends.
  services::SFX::configure(&audio, "assets");
  auto* host = h.add<test::BackendTestHost>();
  sign_in(json::array({gear("sword", "weapon", 1, {{"weapon_type", "sword"}}), gear("helm", "helm", 1),
                       gear("ring", "ring", 1)}),
          {copy("lumi#1", 7), copy("aiden#1", 3)});
  net.backend().start(*host);
  // The page reads the global while opening, so it must be set first. It is also removed then, so
  // a later visit opens as the plain page.
  h.tree.set_global("items_equip_for", "lumi#1");
  ItemsPage* page = open();
  EXPECT_FALSE(h.tree.has_global("items_equip_for"));
  EXPECT_EQ(page->equip_for(), "lumi#1");
  EXPECT_EQ(text(page, "EquipFor"), "For Lumi  Lv.7");
  EXPECT_EQ(find<ui::Button>(page, "EquipButton")->text(), "Equip");

  // A sword on a staff hero is refused on the page.
  ASSERT_EQ(page->selected(), "sword");
  press(page, "EquipButton");
  EXPECT_EQ(page->toast_label()->text(), "Lumi cannot use this weapon type.");
  // The weapon type is checked before sending, so the server is never asked.
  EXPECT_TRUE(net.requests_to(rpc("equip_item")).empty());

  // The server refuses: no success toast, the piece stays in the bag; the equip sound plays
  // whatever the answer.
  net.server.on("POST", rpc("equip_item"), FakeReply::json(400, {{"message", "hero not found"}}));
  press(page, "Gear_helm");
  press(page, "EquipButton");
  answer(page);
  EXPECT_EQ(page->toast_label()->text().rfind("Could not equip: ", 0), 0u) << page->toast_label()->text();
  // A single play for the two presses so far: the refusal on the page makes no sound, the call to
  // the server does.
  ASSERT_EQ(audio.plays.size(), 1u);
  EXPECT_EQ(page->selected(), "helm");
  audio.plays.clear();

  // Accepted: the toast, the sound, and the next piece of the bag selected; the counter stays.
  json after = json::array({gear("sword", "weapon", 1, {{"weapon_type", "sword"}}),
                            gear("helm", "helm", 1, {{"equipped_hero", "lumi#1"}}), gear("ring", "ring", 1)});
  net.server.on("POST", rpc("equip_item"), FakeReply::json(200, after));
  press(page, "EquipButton");
  answer(page);
  EXPECT_EQ(page->toast_label()->text(), "Equipped on Lumi");
  ASSERT_EQ(audio.plays.size(), 1u);
  EXPECT_EQ(audio.plays.front().name, "equip_item");
  // The helm is now worn and leaves the bag, so the selection moves to the sword, the first of the
  // two pieces left.
  EXPECT_EQ(page->selected(), "sword");
  // The helm still takes up room while worn, so the count does not drop.
  EXPECT_EQ(text(page, "BagCounter"), "3 / 500");

  // Back, from the materials tab too, opens the hero page's equip tab for the copy.
  press(page, "Tab_materials");
  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(h.tree.current_screen_name(), ItemsPage::HERO_PAGE);
  // Taking the global also removes it, so nothing is left over for a later visit.
  EXPECT_EQ(h.tree.take_global("hero_page_open"), (json{{"copy", "lumi#1"}, {"tab", "equip"}}));
  services::SFX::configure(nullptr, "");
  net.backend().reset();  // while its host, which holds the request pool, still lives
}

TEST_F(ItemsPageTest, BackInEquipForModeHandsTheCopyBackFromEitherTabByKeyOrButton) {
  sign_in(json::array({gear("helm", "helm", 1)}), {copy("aiden#1", 3), copy("aiden#2", 9)});
  for (const char* tab : {"equipment", "materials"}) {
    for (const bool key : {true, false}) {
      SCOPED_TRACE(std::string(tab) + (key ? " escape" : " close button"));
      // Set again in each round, because opening the page uses it up. aiden#2 rather than the
      // first copy shows that the exact copy is handed back and not merely the hero.
      h.tree.set_global("items_equip_for", "aiden#2");
      ItemsPage* page = open();
      page->_set_tab(tab);
      h.frame();
      if (key) h.tap_key(engine::keys::ESCAPE);
      else press(page, "Close");
      h.frame();
      EXPECT_EQ(h.tree.current_screen_name(), ItemsPage::HERO_PAGE);
      EXPECT_EQ(h.tree.take_global("hero_page_open"), (json{{"copy", "aiden#2"}, {"tab", "equip"}}));
    }
  }
}

TEST_F(ItemsPageTest, AnUnknownHandedCopyGivesThePlainPage) {
  sign_in(json::array({gear("helm", "helm", 1)}));
  // A copy that is no longer owned, a value that is not text, and an id shaped like a path are all
  // dropped without a message.
  for (const json& handed : {json("dissolved#9"), json(12), json("../x#1")}) {
    SCOPED_TRACE(handed.dump());
    h.tree.set_global("items_equip_for", handed);
    ItemsPage* page = open();
    EXPECT_EQ(page->equip_for(), "");
    EXPECT_EQ(find<ui::Control>(page, "EquipBanner"), nullptr);
    EXPECT_EQ(find<ui::Button>(page, "EquipButton")->text(), "Equip...");
    press(page, "Close");
    // Without a copy to return to, closing leads to the lobby and hands nothing to the hero page.
    EXPECT_EQ(h.tree.current_screen_name(), ItemsPage::LOBBY_SCENE);
    EXPECT_FALSE(h.tree.has_global("hero_page_open"));
  }
}

TEST_F(ItemsPageTest, LockingKeepsTheSelectionAndFlipsTheButton) {
  sign_in(json::array({gear("a", "ring", 1), gear("b", "helm", 1)}));
  // The answer is the full list with b locked. The page is rebuilt from it, and the selection must
  // be found again by id, as a comes first in the bag.
  net.server.on("POST", rpc("set_equipment_lock"),
                FakeReply::json(200, json::array({gear("a", "ring", 1), gear("b", "helm", 1, {{"locked", true}})})));
  ItemsPage* page = open();
  press(page, "Gear_b");
  EXPECT_EQ(find<ui::Button>(page, "LockButton")->text(), "Lock item");
  press(page, "LockButton");
  answer(page);
  EXPECT_EQ(net.requests_to(rpc("set_equipment_lock")).front().json_body(), (json{{"p_id", "b"}, {"p_locked", true}}));
  EXPECT_EQ(page->selected(), "b");
  EXPECT_EQ(find<ui::Button>(page, "LockButton")->text(), "Unlock item");
  // A lock prevents selling and enchanting, but the piece can still be equipped.
  EXPECT_FALSE(find<ui::Button>(page, "EquipButton")->is_disabled());
}

// ---- enchant dialog ---------------------------------------------------------------------------

TEST_F(ItemsPageTest, EnchantLimitsShareOneCapSetByTheExpNeededAndTheGold) {
  struct Case {
    std::int64_t gold, divezi, radiant;
    int radiant_chosen;
    int divezi_limit;
  } cases[] = {
      {10000, 5, 0, 0, 2},  // a Common needs 300 EXP: 2 stones
      {100, 9, 0, 0, 2},    // 100 gold pays for 2
      {10000, 5, 3, 1, 1},  // one Radiant chosen leaves room for 1 Divezi
  };
  // One Divezi gives 150 EXP and costs 40 gold, as the preview test below shows with 2 for 300 and
  // 80. So 300 EXP takes 2, and 100 gold also pays for 2. Both kinds of stone draw on the same
  // allowance.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gold);
    sign_in(json::array({gear("a", "ring", 1, {{"rows", {row(0)}}})}), {copy("aiden#1", 1)},
            {{"enchant_stone", c.divezi}, {"divezi_radiant", c.radiant}}, c.gold);
    ItemsPage* page = open();
    page->_open_enchant(page->_find("a"));
    // The Radiant stones are chosen first, because Max fills whatever room is left at that moment.
    for (int i = 0; i < c.radiant_chosen; ++i) press(page, "RadiantPlus");
    press(page, "DiveziMax");
    EXPECT_EQ(text(page, "DiveziCount"), std::to_string(c.divezi_limit));
    EXPECT_TRUE(find<ui::Button>(page, "DiveziPlus")->is_disabled());
  }
}

TEST_F(ItemsPageTest, TheEnchantBlocksAreTitledDiveziAndRadiantDiveziInBothLanguages) {
  for (const char* lang : {"en", "th"}) {
    SCOPED_TRACE(lang);
    test::LangScope scope(lang);
    sign_in(json::array({gear("a", "ring", 1, {{"rows", {row(0)}}})}), {copy("aiden#1", 1)},
            {{"enchant_stone", 5}, {"divezi_radiant", 1}}, 10000);
    ItemsPage* page = open();
    page->_open_enchant(page->_find("a"));
    // These two titles are names and stay the same in Thai, unlike the material names that are
    // translated.
    EXPECT_EQ(text(page, "DiveziTitle"), "Divezi");
    EXPECT_EQ(text(page, "RadiantTitle"), "Radiant Divezi");
  }
}

TEST_F(ItemsPageTest, EnchantPreviewsThenSendsAndMarksTheOpenedRow) {
  sign_in(json::array({gear("a", "ring", 1, {{"rows", {row(0)}}})}), {copy("aiden#1", 1)}, {{"enchant_stone", 5}},
          10000);
  // The state after the call: 300 EXP is level 5, and row 1, closed before, is now open with 3
  // stars.
  json fresh = gear("a", "ring", 1, {{"enchant_exp", 300}, {"enchant_level", 5}, {"rows", {row(3)}}});
  net.server.on("POST", rpc("enchant_item_radiant"),
                FakeReply::json(200, {{"gained", 300}, {"gold", 80}, {"improved", 0}, {"refilled", 0},
                                      {"equipment", json::array({fresh})}}));
  ItemsPage* page = open();
  page->_open_enchant(page->_find("a"));
  press(page, "DiveziMax");
  // Max picks 2 of the 5 stones, enough for the Common's full 300 EXP. The arrow shows the level
  // this would reach, and nothing has been sent yet.
  EXPECT_EQ(text(page, "EnchantLevel"), "Enchant 0 / 5   ->   5");
  EXPECT_EQ(text(page, "EnchantSummary"), "+300 EXP");
  EXPECT_EQ(text(page, "EnchantGold"), "Gold: 10,000   (cost 80)");
  auto* preview = find<ui::Control>(page, "BarPreview");
  ASSERT_NE(preview, nullptr);
  EXPECT_FLOAT_EQ(preview->size().x, 328) << "row 1's bar previews full";
  press(page, "EnchantGo");
  answer(page);
  // The same call serves both kinds of stone, so it is used even when the number of Radiant ones
  // is 0.
  EXPECT_EQ(net.requests_to(rpc("enchant_item_radiant")).front().json_body(),
            (json{{"p_id", "a"}, {"p_stones", 2}, {"p_radiant", 0}}));
  // The page compares the rows before and after: row 1 was closed and is open in the answer, which
  // gives the extra words and the mark on the row.
  EXPECT_EQ(text(page, "EnchantSummary"), "+300 EXP  -  new sub-stat!");
  EXPECT_NE(find<ui::Label>(page, "RowNew"), nullptr);
  // The choice goes back to 0 after the call, so a second press cannot spend the same number again
  // unnoticed.
  EXPECT_EQ(text(page, "DiveziCount"), "0");
}

TEST_F(ItemsPageTest, EnchantRefusalsReadAsTheNote) {
  // A locked piece is refused without a request.
  sign_in(json::array({gear("a", "ring", 1, {{"locked", true}, {"rows", {row(0)}}})}), {copy("aiden#1", 1)},
          {{"enchant_stone", 5}}, 10000);
  ItemsPage* page = open();
  page->_open_enchant(page->_find("a"));
  // A stone is chosen first, so it is the lock that stops the call and not an empty choice.
  press(page, "DiveziPlus");
  press(page, "EnchantGo");
  answer(page);
  EXPECT_EQ(text(page, "EnchantSummary"), "Could not enchant: item is locked");
  EXPECT_EQ(text(page, "DiveziCount"), "0");
  EXPECT_EQ(net.requests_to(rpc("enchant_item_radiant")).size(), 0u);
  // A piece at its maximum with nothing wiped never opens the dialog.
  sign_in(json::array({gear("m", "ring", 1, {{"enchant_exp", 300}})}));
  page = open();
  page->_open_enchant(page->_find("m"));
  EXPECT_EQ(page->enchant_dialog(), nullptr);
  EXPECT_EQ(page->toast_label()->text(), "This piece is already at the maximum enchant level.");
}

// ---- materials --------------------------------------------------------------------------------

TEST_F(ItemsPageTest, MaterialsShowFixedKindsThenShardsInRosterOrderThenTheRestInTheSavesOrder) {
  // The list is mixed on purpose: raina's shards come before aiden's, and the fixed kinds stand
  // between others. awaken_shard is left out for its count of 0, and exp_potion is left out even
  // at 999.
  const std::vector<std::pair<std::string, std::int64_t>> counts = {
      {"zz_odd", 1},     {"torlite", 4}, {"shard_raina", 2}, {"shard_aiden", 3}, {"exp_potion", 999},
      {"gold_2000", 1},  {"soul_fragment", 9}, {"awaken_shard", 0}};
  EXPECT_EQ(ItemsPage::_shown_materials(counts),
            (std::vector<std::string>{"soul_fragment", "torlite", "shard_aiden", "shard_raina", "zz_odd", "gold_2000"}));
  // The save's own order reaches the grid.
  sign_in(json::array(), {copy("aiden#1", 1)}, {{"zz_odd", 1}, {"gold_2000", 2}, {"torlite", 3}});
  ItemsPage* page = open();
  press(page, "Tab_materials");
  std::vector<std::string> icons;
  auto* grid = find<ui::Control>(page, "MaterialGrid");
  ASSERT_NE(grid, nullptr);
  for (engine::Node* n : grid->get_children())
    if (n->name().starts_with("Mat_")) icons.push_back(std::string(n->name()));
  EXPECT_EQ(icons, (std::vector<std::string>{"Mat_torlite", "Mat_zz_odd", "Mat_gold_2000"}));

  sign_in(json::array(), {copy("aiden#1", 1)}, json::object());
  page = open();
  press(page, "Tab_materials");
  EXPECT_EQ(text(page, "KindsCounter"), "0 / 200");
  EXPECT_EQ(text(page, "EmptyHint"), "You have no materials yet. Clear stages to find some.");
  // With no materials the grid still draws five rows of seven blanks, like the empty bag.
  EXPECT_EQ(page->find_children("Blank*").size(), 35u);
}

TEST_F(ItemsPageTest, ShardsCombineOnlyFromFiftyAndTheBarFillsAtFifty) {
  struct Case {
    int shards;
    const char* owned;
    bool sent;
  } cases[] = {{49, "Owned: 49 / 50", false}, {73, "Owned: 73 / 50", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shards);
    net.server.on("POST", rpc("combine_hero_shards"), FakeReply::json(200, {{"ok", true}}));
    net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"gold", 1}}}}));
    sign_in(json::array(), {copy("aiden#1", 1)}, {{"shard_lumi", c.shards}});
    // The server's request log runs on over both cases, so each case counts only what was added
    // since this point.
    const std::size_t before = net.requests_to(rpc("combine_hero_shards")).size();
    ItemsPage* page = open();
    press(page, "Tab_materials");
    // The shards are the only material, so they are selected when the tab opens.
    EXPECT_EQ(page->mat_selected(), "shard_lumi");
    EXPECT_EQ(text(page, "MaterialOwned"), c.owned);
    auto* bar = find<ui::ProgressBar>(page, "ShardBar");
    ASSERT_NE(bar, nullptr);
    // 49 shards give 0.98, and 73 would give 1.46 but stop at 1. The text above still shows the
    // real 73.
    EXPECT_DOUBLE_EQ(bar->ratio(), std::min(1.0, c.shards / 50.0));
    press(page, "CombineButton");
    if (!c.sent) {
      EXPECT_EQ(page->toast_label()->text(), "Not enough shards: you have 49 of 50. Collect 50 first.");
      // The refusal comes from the page itself. No call is under way, so there is nothing to wait
      // for.
      EXPECT_FALSE(page->busy());
    } else {
      answer(page);
      EXPECT_EQ(page->toast_label()->text(), "Lumi joined your heroes!");
      EXPECT_EQ(net.requests_to(rpc("combine_hero_shards")).back().json_body(), (json{{"p_hero", "lumi"}}));
    }
    EXPECT_EQ(net.requests_to(rpc("combine_hero_shards")).size() - before, c.sent ? 1u : 0u);
  }
}

// ---- answers after the page is gone -----------------------------------------------------------

TEST_F(ItemsPageTest, AnAnswerAfterThePageWasLeftChangesNothing) {
  const char* calls[] = {"enchant_item_radiant", "sell_equipment", "equip_item", "combine_hero_shards"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    sign_in(json::array({gear("a", "ring", 1), gear("b", "ring", 1)}), {copy("aiden#1", 1)},
            {{"enchant_stone", 5}, {"shard_aiden", 60}});
    auto gate = std::make_shared<test::Gate>();
    net.server.on("POST", rpc(call), FakeReply::json(200, {{"gained", 150}}).held_by(gate));
    // With a copy handed over, the equip button sends its call at once. Otherwise it would open
    // the chooser, and the gate would wait for a request that never comes.
    h.tree.set_global("items_equip_for", "aiden#1");
    ItemsPage* page = open();
    const std::string name = call;
    if (name == "enchant_item_radiant") {
      page->_open_enchant(page->_find("a"));
      press(page, "DiveziPlus");
      press(page, "EnchantGo");
    } else if (name == "sell_equipment") {
      press(page, "SellStart");
      // Of the two equal rings the first is held back as the best spare, so there is still one
      // piece to sell.
      press(page, "SellDo");
    } else if (name == "equip_item") {
      press(page, "EquipButton");
    } else {
      press(page, "Tab_materials");
      // 60 shards are above the 50 needed, so the press really sends the call.
      press(page, "Mat_shard_aiden");
      press(page, "CombineButton");
    }
    // Leaving before the request has reached the server would not test a late answer.
    ASSERT_TRUE(gate->wait_held(1));
    ASSERT_TRUE(h.tree.change_screen(ItemsPage::LOBBY_SCENE));
    h.frame();  // the page is freed while its call waits
    gate->open();
    // Lets the released answer arrive; the frames after it give whatever was waiting for it the
    // chance to run.
    net.settle();
    h.frames(3);
    EXPECT_EQ(h.tree.current_screen_name(), ItemsPage::LOBBY_SCENE);
  }
}

}  // namespace
