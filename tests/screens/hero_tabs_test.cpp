// The hero page's Skill, Equip, Awaken and Rune tabs in the headless tree against the fake
// backend: the skill-up rule on the rows and in the windows, choosing the copies to give up and
// what is sent, the numbers of the details window, the passive pick, greedy auto equip and what
// its toast reports, unequip all, the picker's filter chips, and the awaken table and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "backend_net.hpp"
#include "core/rng.hpp"
#include "data/equipment_db.hpp"
#include "data/power_score.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/heroes/hero_page.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"

namespace {

using namespace torlune;
using data::TeamRoster;
using screens::HeroPage;
using test::FakeReply;
using test::rpc;

// The hero id is the part of the copy id before the '#', so "lumi#1" belongs to "lumi". An id
// without a '#' is taken whole as the hero id.
json copy(const std::string& id, int level, json ups = json::array({0, 0, 0}), bool locked = false) {
  return {{"id", id}, {"hero_id", id.substr(0, id.find('#'))}, {"level", level}, {"locked", locked}, {"skill_ups", ups}};
}

// A piece of gear as the server lists it.
json piece(const std::string& id, const std::string& slot, int rarity, int tier = 1, const std::string& on = "",
           const std::string& weapon = "") {
  // The generator starts from the same seed on every call, so two calls with equal arguments roll
  // the same piece. Tests rely on this when they build the server's list and the client's list
  // separately and expect them to match.
  core::Rng rng(11);
  data::GearPiece p = data::EquipmentDB::make_piece(slot, weapon, rarity, tier, rng);
  p.id = id;
  p.equipped_hero = on;
  return p.to_json();
}

// GoogleTest builds a new fixture for each test, so no server, tree or save carries over from one
// test to the next. The tree is declared after the net and is therefore destroyed first, which
// takes the pages down while the backend still exists.
struct HeroTabsTest : ::testing::Test {
  test::BackendNet net;
  test::HeadlessTree h;

  // The lobby and the items page are registered as bare controls, enough to check by name that the
  // hero page moved there. The picked hero is static and outlives the fixture, so it is cleared
  // here to keep one test's choice out of the next.
  HeroTabsTest() {
    render::set_canvas_size(h.tree, {1152, 648});
    h.tree.register_screen(HeroPage::SCREEN, [] { return std::make_unique<HeroPage>(); });
    h.tree.register_screen(HeroPage::LOBBY, [] { return std::make_unique<ui::Control>("Lobby"); });
    h.tree.register_screen("lobby/ItemsPage", [] { return std::make_unique<ui::Control>("Items"); });
    TeamRoster::picked_hero.clear();
  }

  // Signed in with these copies (their heroes owned), this gear and these items and stages.
  void roster(const std::vector<json>& copies, json gear = json::array(), json items = json::object(),
              json stages = json::object(), json awakens = json::object()) {
    // A test may call this several times: each call puts a new save, copies, awakenings and gear
    // in place of the previous ones. Open the page again afterwards, as the looping tests do.
    net.sign_in_as("u1");
    // One hero row is written per distinct hero id, since insert() reports true only for the first
    // copy. "lumi#1" and "lumi#2" together give a single "lumi" row.
    json heroes = json::array();
    std::set<std::string> seen;
    for (const json& c : copies)
      if (seen.insert(c["hero_id"].get<std::string>()).second) heroes.push_back({{"hero_id", c["hero_id"]}});
    net.backend().set_save({{"player", {{"gold", 1000}}}, {"heroes", heroes}, {"items", items}, {"stages", stages}});
    net.backend().set_hero_copies(json(copies));
    net.backend().set_hero_awakens(awakens);
    net.backend().equipment = gear;
    // The gear counts as already fetched, so a get_equipment request seen later comes from the
    // action under test. The tests that count those requests depend on this.
    net.backend().equipment_loaded = true;
  }

  // The hero is handed over through the static pick, so it has to be set before the screen
  // changes. One frame runs before the current screen is read. The result is null if that screen
  // is not a hero page.
  HeroPage* open(const std::string& hero, const std::string& tab) {
    TeamRoster::picked_hero = hero;
    EXPECT_TRUE(h.tree.change_screen(HeroPage::SCREEN));
    h.frame();
    auto* page = dynamic_cast<HeroPage*>(h.tree.current_screen());
    if (page) page->_set_tab(tab);
    return page;
  }

  // The first node of that name and type under the page (tabs, dialogs, the picker).
  template <class T = ui::Control>
  T* find(engine::Node* under, const std::string& name) {
    // Nodes of another type and nodes hidden in the tree are passed over, so null means either
    // absent or not visible. Use find_children directly where hidden nodes should count too.
    for (auto* n : under->find_children(name))
      if (auto* t = dynamic_cast<T*>(n); t && t->is_visible_in_tree()) return t;
    return nullptr;
  }
  std::string text(engine::Node* under, const std::string& name) {
    auto* l = find<ui::Label>(under, name);
    return l ? l->text() : "<none>";
  }
  // Table rows carry their number in a child called "Value", so the row is looked up by name first
  // and the label inside it second.
  std::string value_of(engine::Node* under, const std::string& row) {
    auto* r = find<ui::Control>(under, row);
    auto* v = r ? dynamic_cast<ui::Label*>(r->find_child("Value")) : nullptr;
    return v ? v->text() : "<none>";
  }
  // Null covers both a missing row and a row without an arrow. A test that expects no arrow should
  // therefore check the row separately.
  HeroPage::LevelUpArrow* arrow(HeroPage* page, int index) {
    auto* row = find<ui::Control>(page->content(), "SkillRow" + std::to_string(index));
    return row ? dynamic_cast<HeroPage::LevelUpArrow*>(row->find_child("SkillUpArrow")) : nullptr;
  }
  // The ids come in the order the server recorded the requests. Auto equip sends its calls side by
  // side, so compare sorted ids or the count when more than one is expected.
  std::vector<std::string> equip_calls() {
    std::vector<std::string> ids;
    for (const auto& r : net.requests_to(rpc("equip_item"))) ids.push_back(r.json_body().value("p_id", std::string()));
    return ids;
  }
};

// ==== skills ====================================================================================

TEST_F(HeroTabsTest, SkillUpArrowsFollowTheSlotAndBalanceRules) {
  const std::string no_slot = "No skill-up slot left. You get one more every 10 hero levels.";
  const std::string balance = "Raise your other skills first: no skill may be more than 1 level above the lowest one.";
  // One hero level with its skill-ups, and what the tab must show for them: the slot line and the
  // reason on each of the three arrows.
  struct Case {
    int level;
    json ups;
    std::string slots;
    std::array<std::string, 3> reasons;  // empty: the arrow is enabled
  };
  // Slots are the hero level divided by 10, rounded down, and the used ones are the sum of the
  // skill-ups: level 30 with {1, 1, 0} gives 2 / 3. At level 20 with {1, 0, 0}, raising the first
  // skill to 2 would put it 2 above the lowest, so it is blocked for balance. With {1, 1, 0} at
  // level 20 the first two skills break both rules, and the missing slot is the reason shown.
  const Case cases[] = {
      {9, {0, 0, 0}, "Skill Up slots: 0 / 0   (1 more every 10 levels)", {no_slot, no_slot, no_slot}},
      {20, {1, 0, 0}, "Skill Up slots: 1 / 2   (1 more every 10 levels)", {balance, "", ""}},
      {20, {1, 1, 0}, "Skill Up slots: 2 / 2   (1 more every 10 levels)", {no_slot, no_slot, no_slot}},
      {30, {1, 1, 0}, "Skill Up slots: 2 / 3   (1 more every 10 levels)", {balance, balance, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    roster({copy("lumi#1", c.level, c.ups)});
    HeroPage* page = open("lumi", "skill");
    EXPECT_EQ(text(page->content(), "SkillSlots"), c.slots);
    for (int i = 0; i < 3; ++i) {
      auto* a = arrow(page, i);
      ASSERT_NE(a, nullptr);
      // An empty reason stands for an enabled arrow, so the disabled state must be the exact
      // opposite of "reason is empty".
      EXPECT_EQ(a->is_disabled(), !c.reasons[size_t(i)].empty()) << i;
      // The reason is compared only for disabled arrows, because an enabled one uses the same
      // tooltip for its cost. The check after the loop reads that cost from the page of the last
      // case, where the third arrow is enabled.
      if (!c.reasons[size_t(i)].empty()) {
        EXPECT_EQ(a->tooltip_text(), c.reasons[size_t(i)]);
      }
    }
  }
  // An allowed arrow names the cost of its skill.
  EXPECT_EQ(arrow(dynamic_cast<HeroPage*>(h.tree.current_screen()), 2)->tooltip_text(),
            "Skill Up: give up 3 extra copy(ies) of this hero for +10% power");
}

TEST_F(HeroTabsTest, AHeroNotOwnedShowsItsSkillsWithoutLevelsOrArrows) {
  // The page opens on an owned hero and then switches to one without a copy, so the lack of levels
  // and arrows comes from the selection and not from an empty roster.
  roster({copy("aiden#1", 10)});
  HeroPage* page = open("aiden", "skill");
  page->_select("lumi");
  EXPECT_NE(find<ui::Control>(page->content(), "SkillRow0"), nullptr);
  EXPECT_EQ(arrow(page, 0), nullptr);
  EXPECT_EQ(find<ui::Label>(page->content(), "SkillLevel"), nullptr);
  EXPECT_EQ(find<ui::Label>(page->content(), "SkillSlots"), nullptr);
  // Its details run from level 1 to 2 with neither a status line nor the way to a skill-up.
  page->_open_skill_details("lumi", 1);
  auto* window = find<ui::Control>(page, "SkillDetailsWindow");
  ASSERT_NE(window, nullptr);
  // One level adds a tenth of the base value: 140% plus 14 points is 154%.
  EXPECT_EQ(text(window, "RowNow0"), "140%");
  EXPECT_EQ(text(window, "RowNext0"), "154%");
  EXPECT_EQ(find<ui::Label>(window, "Status"), nullptr);
  EXPECT_EQ(find<ui::Button>(window, "SkillUp"), nullptr);
  // A skill index outside the list opens nothing.
  page->_open_skill_details("lumi", 3);
  // The window opened for skill 1 is still there, so a count of one proves that index 3 added
  // none. Valid indices are 0 to 2.
  EXPECT_EQ(page->find_children("SkillDetailsWindow*").size(), 1u);
}

// Row 0 is the damage, which keeps growing, and row 1 is a chance, which stops at 70%.
TEST_F(HeroTabsTest, SkillDetailsCapChanceRowsAndMarkThemMax) {
  // The values expected now and after one more level, and whether the chance row has already
  // reached its cap.
  struct Case {
    json ups;
    std::string damage_now, damage_next, chance_now, chance_next;
    bool capped;
  };
  // Damage is 140 plus 14 per skill-up: four give 196%, five give 210%. Chance is 50 plus 5 per
  // skill-up, held at 70%. With three, the next value lands on 70% and still counts as a gain, so
  // it has no mark. With four, the value is already 70% and the next one cannot rise, so it reads
  // "70% (max)".
  const Case cases[] = {
      {{0, 0, 0}, "140%", "154%", "50%", "55%", false},
      {{4, 4, 4}, "196%", "210%", "70%", "70% (max)", true},
      {{3, 3, 3}, "182%", "196%", "65%", "70%", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ups.dump());
    // The skill-ups are set directly and go beyond what level 9 has slots for. The displayed
    // numbers follow the stored skill-ups, while the status line follows the level.
    roster({copy("lumi#1", 9, c.ups)});
    HeroPage* page = open("lumi", "skill");
    page->_open_skill_details("lumi", 1);
    auto* window = find<ui::Control>(page, "SkillDetailsWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(window, "RowNow0"), c.damage_now);
    EXPECT_EQ(text(window, "RowNext0"), c.damage_next);
    EXPECT_EQ(text(window, "RowNow1"), c.chance_now);
    EXPECT_EQ(text(window, "RowNext1"), c.chance_next);
    const engine::Color next = find<ui::Label>(window, "RowNext1")->font_color();
    // The next value is amber when the cap stops it and green when it is a real gain.
    EXPECT_EQ(next, c.capped ? (engine::Color{1.0f, 0.8f, 0.45f}) : (engine::Color{0.55f, 1.0f, 0.65f}));
    // Level 9: no slot, so the status names the rule and "Skill Up..." stays off.
    EXPECT_EQ(text(window, "Status"), "No skill-up slot left. You get one more every 10 hero levels.");
    EXPECT_TRUE(find<ui::Button>(window, "SkillUp")->is_disabled());
    // queue_free does not delete at once, so a frame is run to remove the window before the next
    // case looks one up by the same name.
    window->queue_free();
    h.frame();
  }
}

TEST_F(HeroTabsTest, SkillDetailsShowTheKindCooldownAndLeadToTheSkillUpWindow) {
  // Level 10 gives exactly one slot, and lumi#2 is the one spare copy, which is what the first
  // skill costs. Both are needed for the button below to be enabled.
  roster({copy("lumi#1", 10), copy("lumi#2", 2)});
  HeroPage* page = open("lumi", "skill");
  page->_open_skill_details("lumi", 0);
  auto* window = find<ui::Control>(page, "SkillDetailsWindow");
  EXPECT_EQ(text(window, "Kind"), "Normal Attack");  // a cooldown of 0 is not shown
  EXPECT_EQ(text(window, "Status"), "Cost: 1 extra copy(ies) of this hero.");
  auto* go = find<ui::Button>(window, "SkillUp");
  ASSERT_FALSE(go->is_disabled());
  // Emitting the signal runs the button's handler directly, without a mouse event. The frame after
  // it lets the details window go before the test checks that the skill-up window took its place.
  go->pressed.emit();
  h.frame();
  EXPECT_TRUE(page->find_children("SkillDetailsWindow").empty());
  auto* up = find<ui::Control>(page, "SkillUpWindow");
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(text(up, "Head"), "Wind Gust   Lv.1  >  Lv.2");
  // Skill details take a skill index counted from 0, so 2 is the third skill. The skill-up window
  // counts skills from 1 instead.
  page->_open_skill_details("lumi", 2);
  EXPECT_EQ(text(find<ui::Control>(page, "SkillDetailsWindow"), "Kind"), "Ultimate Skill   CD 4 turns");
}

TEST_F(HeroTabsTest, SkillUpTakesExactlyTheCostInCopiesAndSendsTheirIdsAsTexts) {
  // Four spare copies; a locked one and one wearing gear are never offered.
  roster({copy("lumi#1", 30), copy("lumi#5", 7), copy("lumi#2", 1), copy("lumi#3", 4), copy("lumi#4", 2),
          copy("lumi#6", 1, json::array({0, 0, 0}), true), copy("lumi#7", 1)},
         json::array({piece("g1", "helm", 1, 1, "lumi#7")}));
  // The reply carries the copy list after the skill-up: the third skill of lumi#1 raised once and
  // the three spent copies gone.
  net.server.on("POST", rpc("skill_up_copy"),
                FakeReply::json(200, {{"copies", json::array({copy("lumi#1", 30, {0, 0, 1}), copy("lumi#5", 7)})}}));
  // The save is read once, when this line runs, so it has to come after roster() or the reply
  // would hold an earlier save.
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, net.backend().save()));
  HeroPage* page = open("lumi", "skill");
  // The skill is numbered from 1 here and goes to the server as p_skill with the same number.
  // Skill 3 costs three copies.
  page->_open_skill_up("lumi#1", 3);
  auto* window = find<ui::Control>(page, "SkillUpWindow");
  ASSERT_NE(window, nullptr);
  std::vector<std::string> tiles;
  // Children are returned in tree order, so this list also checks the order in which the tiles are
  // laid out.
  for (auto* n : window->find_children("Tile_*")) tiles.push_back(n->name());
  EXPECT_EQ(tiles, (std::vector<std::string>{"Tile_lumi#2", "Tile_lumi#4", "Tile_lumi#3", "Tile_lumi#5"}));  // lowest level first
  auto tap = [&](const std::string& id) { find<ui::Button>(window, "Tile_" + id)->pressed.emit(); };
  auto* confirm = find<ui::Button>(window, "Confirm");
  EXPECT_EQ(text(window, "CostLine"), "Give up 3 extra copy(ies) of Lumi:  0 / 3 chosen   (you have 4 to choose from)");
  EXPECT_TRUE(confirm->is_disabled());
  tap("lumi#2");
  tap("lumi#3");
  EXPECT_TRUE(confirm->is_disabled());
  tap("lumi#4");
  EXPECT_FALSE(confirm->is_disabled());
  tap("lumi#5");  // a fourth does nothing
  EXPECT_EQ(text(window, "CostLine"), "Give up 3 extra copy(ies) of Lumi:  3 / 3 chosen   (you have 4 to choose from)");
  tap("lumi#3");  // unchoosing one turns the button off again
  EXPECT_TRUE(confirm->is_disabled());
  tap("lumi#5");
  ASSERT_FALSE(confirm->is_disabled());
  confirm->pressed.emit();
  // The button goes off at the press, before the reply has come, so a second press cannot send the
  // same copies again.
  EXPECT_TRUE(confirm->is_disabled());
  // The window closes only after the server has accepted, and the reply comes from another thread,
  // so the test runs frames until it is gone.
  ASSERT_TRUE(test::frames_until(h, [&] { return page->find_children("SkillUpWindow").empty(); }));
  const auto sent = net.requests_to(rpc("skill_up_copy"));
  ASSERT_EQ(sent.size(), 1u);
  const json body = sent.front().json_body();
  EXPECT_EQ(body["p_copy"], "lumi#1");
  EXPECT_EQ(body["p_skill"], 3);
  // The taps chose 2, 3 and 4, then dropped 3 and added 5, which leaves 2, 4 and 5. Comparing json
  // arrays is strict about order, so the order sent counts too.
  EXPECT_EQ(body["p_fodder"], json::array({"lumi#2", "lumi#4", "lumi#5"}));
  EXPECT_EQ(page->toast_label()->text(), "Song of Tempest: Wind Vow raised to Lv.2");
}

TEST_F(HeroTabsTest, CopyIdsThatCameAsNumbersAreSentAsTexts) {
  // These ids are json numbers and hold no '#', so the hero id is written out instead of being cut
  // from the id as copy() does.
  auto numbered = [](int id, int level) {
    return json{{"id", id}, {"hero_id", "lumi"}, {"level", level}, {"locked", false}, {"skill_ups", {0, 0, 0}}};
  };
  roster({numbered(501, 20), numbered(502, 1), numbered(503, 2)});
  net.server.on("POST", rpc("skill_up_copy"), FakeReply::json(200, {{"copies", json::array({numbered(501, 20)})}}));
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, net.backend().save()));
  HeroPage* page = open("lumi", "skill");
  // The page handles ids as texts, so the copy stored as the number 501 is opened and its tiles
  // are found by text. Skill 2 costs two copies, hence the two taps.
  page->_open_skill_up("501", 2);
  auto* window = find<ui::Control>(page, "SkillUpWindow");
  ASSERT_NE(window, nullptr);
  find<ui::Button>(window, "Tile_502")->pressed.emit();
  find<ui::Button>(window, "Tile_503")->pressed.emit();
  find<ui::Button>(window, "Confirm")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return !net.requests_to(rpc("skill_up_copy")).empty(); }));
  // The expected array holds strings: json treats "502" and 502 as different values, so sending
  // the numbers through unchanged would fail here.
  EXPECT_EQ(net.requests_to(rpc("skill_up_copy")).front().json_body()["p_fodder"], json::array({"502", "503"}));
}

TEST_F(HeroTabsTest, ARefusedSkillUpKeepsTheWindowAndItsChoice) {
  roster({copy("lumi#1", 20), copy("lumi#2", 1)});
  // The server's wording is not what the player reads. The window turns this refusal into its own
  // sentence, checked below.
  net.server.on("POST", rpc("skill_up_copy"), FakeReply::json(400, {{"message", "Fodder worn: take the gear off"}}));
  HeroPage* page = open("lumi", "skill");
  page->_open_skill_up("lumi#1", 1);
  auto* window = find<ui::Control>(page, "SkillUpWindow");
  find<ui::Button>(window, "Tile_lumi#2")->pressed.emit();
  auto* confirm = find<ui::Button>(window, "Confirm");
  confirm->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return !text(window, "Message").empty(); }));
  EXPECT_EQ(text(window, "Message"), "A chosen copy is wearing gear. Take it off first.");
  // With the window still open and the copy still chosen, the player can take the gear off and
  // confirm again. The choice would be lost if a refusal rebuilt the window.
  EXPECT_FALSE(confirm->is_disabled());
  // A refusal must leave the local copy untouched: no skill-up is counted before the server
  // agrees.
  EXPECT_EQ(net.backend().copy_skill_ups("lumi#1"), (std::array<int, 3>{0, 0, 0}));
  // Too few spare copies: the window says so and can never be confirmed.
  page->_open_skill_up("lumi#1", 2);
  // The refused window is still open beside the new one. The trailing '*' matches both, and the
  // last one found is the newer.
  auto windows = page->find_children("SkillUpWindow*");
  ASSERT_EQ(windows.size(), 2u);
  // The second skill costs two copies and lumi#2 is the only spare, so two are needed and one is
  // there.
  EXPECT_EQ(text(windows.back(), "Message"),
            "Not enough extra copies of Lumi: you need 2, you have 1. Get more from the summon.");
  EXPECT_TRUE(find<ui::Button>(windows.back(), "Confirm")->is_disabled());
}

TEST_F(HeroTabsTest, ThePassivePickMovesTheHighlightAndTheDetailsButton) {
  roster({copy("lumi#1", 10)});
  HeroPage* page = open("lumi", "skill");
  ASSERT_NE(find<ui::Control>(page->content(), "PassiveRow"), nullptr);
  // The details button is looked up again on each call, so the helper holds no pointer to a button
  // that a new pick may have replaced.
  auto details = [&] { find<ui::Button>(page->content(), "SkillDetails")->pressed.emit(); };
  details();  // nothing picked yet: the first skill
  EXPECT_EQ(page->find_children("SkillDetailsWindow").size(), 1u);
  find<ui::Button>(page->content(), "PassiveRow")->pressed.emit();
  EXPECT_EQ(page->skill_index(), HeroPage::PASSIVE_INDEX);
  details();
  ASSERT_EQ(page->find_children("PassiveDetails").size(), 1u);
  // The name is compared with the roster's own entry, so renaming the passive in the data does not
  // break the test.
  EXPECT_EQ(text(page->find_children("PassiveDetails").front(), "PassiveName"), TeamRoster::passive("lumi").name);
  find<ui::Button>(page->content(), "SkillRow1")->pressed.emit();
  EXPECT_EQ(page->skill_index(), 1);
  details();
  // Windows opened earlier stay open: one skill window from before the passive was picked and one
  // now. The passive window stays at one, which shows that this press went to the skill.
  EXPECT_EQ(page->find_children("SkillDetailsWindow*").size(), 2u);
  EXPECT_EQ(page->find_children("PassiveDetails*").size(), 1u);
  // Another tab forgets the pick.
  page->_set_tab("info");
  // -1 means that nothing is picked, and the details button then falls back to the first skill.
  EXPECT_EQ(page->skill_index(), -1);
}

// ==== equipment =================================================================================

// Six pieces: the worn weapon and an equal free one, a weak and a strong free helm, an armour
// worn by another copy of the hero and a weak free one.
json six_pieces() {
  // This piece is built with the arguments of w1 and then given its own id, so the two weapons are
  // equally strong. The tie shows that auto equip keeps the worn piece and does not swap it for an
  // equal one.
  json w2 = piece("w1", "weapon", 2, 1, "", "staff");
  w2["id"] = "w2";
  return json::array({piece("w1", "weapon", 2, 1, "lumi#1", "staff"), w2, piece("h1", "helm", 1),
                      piece("h2", "helm", 4), piece("a1", "armor", 4, 1, "lumi#2"), piece("a2", "armor", 1)});
}

// The fake server's gear list: equip_item moves the piece onto the copy (taking off what the copy
// wore in that slot) unless `refuse`, and answers the whole list, as get_equipment does.
struct ServerGear {
  json list;
  bool refuse = false;
  // The server answers the page's calls side by side, each on its own connection's thread: every
  // handler holds this while it reads or changes `list`.
  std::mutex lock;
  // The handlers keep a pointer to this object, so it must live as long as the server may still
  // call them. A test that ends with calls under way has to settle the net first. A test may also
  // register its own handler for a route after mounting.
  void mount(test::FakeServer& server) {
    server.on("POST", rpc("equip_item"), [this](const test::RecordedRequest& r) {
      std::lock_guard hold(lock);
      // The refusal comes before any change, so a refused call leaves the list as it was.
      if (refuse) return FakeReply::json(400, {{"message", "Item is on the market"}});
      const json b = r.json_body();
      std::string slot;
      // The slot of the wanted piece has to be known before anything is taken off, which is why
      // the list is walked twice.
      for (auto& p : list)
        if (p["id"] == b["p_id"]) slot = p["slot"];
      // Taking off comes before putting on within each step. If the piece is already on that copy,
      // the first line clears it and the second puts it back. The other order would leave it off.
      for (auto& p : list) {
        if (p["equipped_hero"] == b["p_hero"] && p["slot"] == slot) p["equipped_hero"] = "";
        if (p["id"] == b["p_id"]) p["equipped_hero"] = b["p_hero"];
      }
      return FakeReply::json(200, list);
    });
    // An empty equipped_hero means that the piece is free. Like equip_item, the answer is the
    // whole list and not just the changed piece.
    server.on("POST", rpc("unequip_item"), [this](const test::RecordedRequest& r) {
      std::lock_guard hold(lock);
      if (refuse) return FakeReply::json(400, {{"message", "Nope"}});
      for (auto& p : list)
        if (p["id"] == r.json_body()["p_id"]) p["equipped_hero"] = "";
      return FakeReply::json(200, list);
    });
    // Reloading ignores `refuse`, so a test can turn equip calls down and still let the client
    // read the true list.
    server.on("POST", rpc("get_equipment"), [this](const test::RecordedRequest&) {
      std::lock_guard hold(lock);
      return FakeReply::json(200, list);
    });
  }
};

TEST_F(HeroTabsTest, AutoEquipTakesTheBestFreePieceOfEachSlotAndSendsOnlyTheChanges) {
  // Server and client start from two separately built lists. They agree because piece() rolls the
  // same values each time.
  ServerGear server{six_pieces()};
  server.mount(net.server);
  roster({copy("lumi#1", 10), copy("lumi#2", 4)}, six_pieces());
  HeroPage* page = open("lumi", "equip");
  const auto plan = HeroPage::_gear_plan("lumi", "lumi#1");
  // The weapon stays w1 because w2 only equals it, the helm is h2 with rarity 4 over 1, and the
  // armour is the weak a2 because the stronger a1 is on another copy.
  EXPECT_EQ(plan, (std::vector<std::pair<std::string, std::string>>{{"weapon", "w1"}, {"helm", "h2"}, {"armor", "a2"}}));
  // Power is read before the press and again after the run has ended, because the toast must show
  // exactly these two numbers.
  const int before = data::PowerScore::for_copy("lumi#1");
  find<ui::Button>(page->content(), "AutoEquip")->pressed.emit();
  EXPECT_TRUE(page->gear_busy());
  page->_auto_equip("lumi");  // a second press while one runs is ignored
  ASSERT_TRUE(test::frames_until(h, [&] { return !page->gear_busy(); }));
  std::vector<std::string> calls = equip_calls();
  std::sort(calls.begin(), calls.end());  // the calls run side by side, in any order
  // The weapon is in the plan but already worn, so it causes no request.
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "h2"}));
  // Each equip reply shows the list at its own moment, and replies can arrive in any order, so the
  // last one to arrive may lack the other change. A single reload afterwards settles what is worn.
  EXPECT_EQ(net.requests_to(rpc("get_equipment")).size(), 1u);  // forced once: two pieces changed
  const int after = data::PowerScore::for_copy("lumi#1");
  EXPECT_GT(after, before);
  EXPECT_EQ(page->toast_label()->text(),
            "Equipped 2 piece(s): power " + std::to_string(before) + " > " + std::to_string(after));
  // The piece of the other copy stays where it was; a second run finds nothing to change.
  EXPECT_EQ(data::EquipmentDB::worn_by(data::EquipmentDB::normalize(net.backend().equipment), "lumi#2").at("armor")->id, "a1");
  page->_auto_equip("lumi");
  ASSERT_TRUE(test::frames_until(h, [&] { return !page->gear_busy(); }));
  EXPECT_EQ(page->toast_label()->text(), "Nothing better in the bag.");
  // The count is still that of the first run, so the second one sent no request.
  EXPECT_EQ(equip_calls().size(), 2u);
}

TEST_F(HeroTabsTest, AutoEquipOfOnePieceSkipsTheReloadAndAnEmptyBagCallsNothing) {
  json one = json::array({piece("h1", "helm", 3)});
  ServerGear server{one};
  server.mount(net.server);
  roster({copy("lumi#1", 10), copy("aiden#1", 10)}, one);
  HeroPage* page = open("lumi", "equip");
  page->_auto_equip("lumi");
  ASSERT_TRUE(test::frames_until(h, [&] { return !page->gear_busy(); }));
  EXPECT_EQ(equip_calls(), (std::vector<std::string>{"h1"}));
  // With a single call, its reply already holds the final list, so no reload is needed.
  EXPECT_TRUE(net.requests_to(rpc("get_equipment")).empty());
  // rfind with position 0 matches only at the start of the text. The power numbers are left open
  // here, since this test is about the calls.
  EXPECT_EQ(page->toast_label()->text().rfind("Equipped 1 piece(s): power ", 0), 0u);
  // Aiden finds the helm on Lumi and nothing else.
  page->_select("aiden");
  page->_auto_equip("aiden");
  ASSERT_TRUE(test::frames_until(h, [&] { return !page->gear_busy(); }));
  EXPECT_EQ(page->toast_label()->text(), "Nothing better in the bag.");
  EXPECT_EQ(equip_calls().size(), 1u);
}

TEST_F(HeroTabsTest, AutoEquipReportsRefusalsAndNeverASuccessForThem) {
  // The second value turns refusal on from the start, so both planned pieces are turned down.
  ServerGear server{six_pieces(), true};
  server.mount(net.server);
  roster({copy("lumi#1", 10), copy("lumi#2", 4)}, six_pieces());
  HeroPage* page = open("lumi", "equip");
  page->_auto_equip("lumi");
  ASSERT_TRUE(test::frames_until(h, [&] { return !page->gear_busy(); }));
  EXPECT_EQ(equip_calls().size(), 2u);
  EXPECT_EQ(page->toast_label()->text(), "Could not equip: 2 piece(s) refused.");
  // Half refused: the success line counts only the piece that is on.
  {
    // The handlers read this flag on the server's threads, so it is changed under the same lock.
    std::lock_guard hold(server.lock);
    server.refuse = false;
  }
  // This handler takes the place of the mounted one. The refused first run changed nothing, so the
  // plan is again h2 and a2, and now one is accepted and one is turned down.
  net.server.on("POST", rpc("equip_item"), [&server](const test::RecordedRequest& r) {
    if (r.json_body()["p_id"] == "a2") return FakeReply::json(400, {{"message", "Item is locked"}});
    std::lock_guard hold(server.lock);
    for (auto& p : server.list)
      if (p["id"] == "h2") p["equipped_hero"] = "lumi#1";
    return FakeReply::json(200, server.list);
  });
  page->_auto_equip("lumi");
  ASSERT_TRUE(test::frames_until(h, [&] { return !page->gear_busy(); }));
  const std::string toast = page->toast_label()->text();
  EXPECT_EQ(toast.rfind("Equipped 1 piece(s): power ", 0), 0u) << toast;
  EXPECT_NE(toast.find("(1 refused)"), std::string::npos) << toast;
}

TEST_F(HeroTabsTest, ABulkActionFinishesItsCallsAndReloadAfterThePageIsGone) {
  ServerGear server{six_pieces()};
  server.mount(net.server);
  auto gate = std::make_shared<test::Gate>();
  // The list changes as soon as the call arrives, but the reply waits at the gate. The lock is
  // released when the handler returns, so the second call can get in and reach the gate too. The
  // gate is shared by pointer, which keeps it alive for as long as the handler holds it.
  net.server.on("POST", rpc("equip_item"), [&server, gate](const test::RecordedRequest& r) {
    std::lock_guard hold(server.lock);
    for (auto& p : server.list)
      if (p["id"] == r.json_body()["p_id"]) p["equipped_hero"] = "lumi#1";
    return FakeReply::json(200, server.list).held_by(gate);
  });
  roster({copy("lumi#1", 10), copy("lumi#2", 4)}, six_pieces());
  HeroPage* page = open("lumi", "equip");
  page->_auto_equip("lumi");
  // Both calls must be waiting before the page is left. Otherwise the run might already be over
  // and the test would show nothing about a page that goes away midway.
  ASSERT_TRUE(gate->wait_held(2));
  ASSERT_TRUE(h.tree.change_screen(HeroPage::LOBBY));
  h.frame();  // the page is freed while its calls wait
  gate->open();
  // The reload is started once the replies are in, with no page left to ask for it, so the run
  // must not reach back into the page.
  ASSERT_TRUE(test::frames_until(h, [&] { return net.requests_to(rpc("get_equipment")).size() == 1; }));
  // The request being recorded does not mean that its reply has been taken in, so the net is
  // settled before the stored gear is read.
  net.settle();
  const auto bag = data::EquipmentDB::normalize(net.backend().equipment);  // the pieces `worn` points into
  const auto worn = data::EquipmentDB::worn_by(bag, "lumi#1");
  EXPECT_EQ(worn.at("helm")->id, "h2");
  EXPECT_EQ(worn.at("armor")->id, "a2");
  EXPECT_EQ(h.tree.current_screen_name(), HeroPage::LOBBY);
}

TEST_F(HeroTabsTest, UnequipAllTakesOffWhatTheCopyWears) {
  ServerGear server{six_pieces()};
  server.mount(net.server);
  roster({copy("lumi#1", 10), copy("lumi#2", 4), copy("aiden#1", 3)}, six_pieces());
  HeroPage* page = open("aiden", "equip");
  page->_unequip_all("aiden");
  ASSERT_TRUE(test::frames_until(h, [&] { return !page->gear_busy(); }));
  EXPECT_EQ(page->toast_label()->text(), "Nothing to take off.");
  // A copy that wears nothing gets its toast straight from the local gear, without a request.
  EXPECT_TRUE(net.requests_to(rpc("unequip_item")).empty());
  page->_select("lumi");
  find<ui::Button>(page->content(), "UnequipAll")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return !page->gear_busy(); }));
  ASSERT_EQ(net.requests_to(rpc("unequip_item")).size(), 1u);
  // Only the weapon is on lumi#1. The armour a1 belongs to lumi#2 and must stay there, though it
  // is the same hero.
  EXPECT_EQ(net.requests_to(rpc("unequip_item")).front().json_body()["p_id"], "w1");
  EXPECT_EQ(page->toast_label()->text(), "Took off 1 piece(s).");
}

TEST_F(HeroTabsTest, TheSlotGridOffersButtonsOnlyForAnOwnedHero) {
  roster({copy("aiden#1", 10)}, json::array({piece("h1", "helm", 2, 1, "aiden#1")}));
  HeroPage* page = open("aiden", "equip");
  auto* grid = find<ui::Control>(page->content(), "SlotGrid");
  ASSERT_NE(grid, nullptr);
  std::vector<std::string> order;
  // The grid is laid out row by row as left slot, middle cell, right slot. Five rows hold the ten
  // slots, and each middle cell is numbered by the first slot of its row: 0, 2, 4, 6, 8.
  for (auto* n : grid->get_children()) order.push_back(n->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Slot_weapon", "Middle0", "Slot_helm", "Slot_armor", "Middle2", "Slot_trouser",
                                             "Slot_glove", "Middle4", "Slot_shoe", "Slot_necklace", "Middle6",
                                             "Slot_earring", "Slot_bracelet", "Middle8", "Slot_ring"}));
  EXPECT_NE(find<ui::Control>(grid, "Worn"), nullptr);
  EXPECT_EQ(find<ui::Control>(grid, "Slot_helm")->tooltip_text(), "Helm\nHP");
  EXPECT_TRUE(find<ui::Button>(grid, "AutoEquip")->is_in_group("tut_auto_equip"));
  EXPECT_EQ(grid->find_children("SlotButton").size(), 10u);
  // Gear bag hands the copy to the items page.
  find<ui::Button>(grid, "GearBag")->pressed.emit();
  h.frame();
  EXPECT_EQ(h.tree.current_screen_name(), "lobby/ItemsPage");
  // The id handed over is that of the copy and not of the hero, because gear is worn by a single
  // copy.
  EXPECT_EQ(h.tree.take_global("items_equip_for"), "aiden#1");
  page = open("aiden", "equip");
  // Lumi has no copy here. The grid is still drawn for her, but without slot buttons or auto
  // equip.
  page->_select("lumi");
  grid = find<ui::Control>(page->content(), "SlotGrid");
  EXPECT_TRUE(grid->find_children("SlotButton").empty());
  EXPECT_EQ(find<ui::Button>(grid, "AutoEquip"), nullptr);
}

TEST_F(HeroTabsTest, PickerChipsNarrowAcrossGroupsAndWidenWithinOne) {
  roster({copy("lumi#1", 10), copy("lumi#2", 4)},
         json::array({piece("t1c", "helm", 1, 1), piece("t2e", "helm", 3, 2), piece("t2r", "helm", 2, 2),
                      piece("t1e", "helm", 3, 1), piece("worn", "helm", 4, 3, "lumi#2"), piece("arm", "armor", 4, 1)}));
  HeroPage* page = open("lumi", "equip");
  page->_open_picker("lumi", "helm");
  ui::Control* picker = page->collection();
  ASSERT_NE(picker, nullptr);
  // Tiles are read in tree order and the "Pick_" prefix, five characters long, is cut off to get
  // the piece id.
  auto shown = [&] {
    std::vector<std::string> ids;
    for (auto* n : picker->find_children("Pick_*")) ids.push_back(n->name().substr(5));
    return ids;
  };
  // A chip is a toggle, so calling this twice with the same name puts the filter back as it was.
  auto chip = [&](const std::string& name) { find<ui::Button>(picker, name)->set_pressed(!find<ui::Button>(picker, name)->is_pressed()); };
  EXPECT_EQ(shown(), (std::vector<std::string>{"t1c", "t2e", "t2r", "t1e"}));  // another copy's piece is never offered
  // One chip to toggle and the pieces that must be left afterwards. The steps build on each other.
  struct Step {
    const char* chip;
    std::vector<std::string> ids;
  };
  // The chips add up from step to step. Tier 2 leaves t2e and t2r, and rarity 3 on top leaves t2e.
  // Tier 1 as well widens that to t2e and t1e. Tier 2 off leaves t1e. Tier 1 off leaves rarity 3
  // alone, so t2e and t1e. With the last chip off, the four pieces are back in their first order.
  const Step steps[] = {
      {"ChipTier2", {"t2e", "t2r"}},
      {"ChipRarity3", {"t2e"}},
      {"ChipTier1", {"t2e", "t1e"}},
      {"ChipTier2", {"t1e"}},
      {"ChipTier1", {"t2e", "t1e"}},
      {"ChipRarity3", {"t1c", "t2e", "t2r", "t1e"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.chip);
    chip(s.chip);
    EXPECT_EQ(shown(), s.ids);
  }
  // The preview leaves with its piece for the first one still shown, or for the empty message.
  find<ui::Button>(picker, "Pick_t2r")->pressed.emit();
  // Rarity 3 hides the previewed t2r, and the equip button stays because the preview moves on to
  // t2e.
  chip("ChipRarity3");
  EXPECT_NE(find<ui::Control>(picker, "EquipButton"), nullptr);
  // Rarity 3 is still on, so tier 4 joins it, and no helm in the bag has that tier.
  chip("ChipTier4");
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(text(picker, "NoPieces"), "No helm to show.");
  EXPECT_EQ(find<ui::Control>(picker, "EquipButton"), nullptr);
  // A second overlay never opens over it; Escape closes it.
  page->_open_picker("lumi", "armor");
  // The request for the armour picker is dropped while the helm picker is open, so the count stays
  // at one.
  EXPECT_EQ(page->find_children("GearPicker*").size(), 1u);
  h.tap_key(engine::keys::ESCAPE);
  EXPECT_EQ(page->collection(), nullptr);
  // Escape must stop at the picker. If it went on to the page, the page could close as well.
  EXPECT_EQ(h.tree.current_screen(), page);
}

TEST_F(HeroTabsTest, ThePickersButtonsCloseItAndSendOneCall) {
  ServerGear server{json::array({piece("h1", "helm", 2), piece("a1", "armor", 2, 1, "lumi#1")})};
  server.mount(net.server);
  roster({copy("lumi#1", 10)}, server.list);
  HeroPage* page = open("lumi", "equip");
  page->_open_picker("lumi", "helm");
  // No tile is tapped first: the picker previews the first piece on its own, so the equip button
  // already has h1 to send.
  find<ui::Button>(page->collection(), "EquipButton")->pressed.emit();
  // The picker closes at the press and does not wait for the reply. The request is therefore
  // awaited separately.
  EXPECT_EQ(page->collection(), nullptr);
  ASSERT_TRUE(test::frames_until(h, [&] { return equip_calls().size() == 1; }));
  EXPECT_EQ(net.requests_to(rpc("equip_item")).front().json_body()["p_hero"], "lumi#1");
  // The armour slot is already filled by lumi#1, which is why this picker has a button to take the
  // piece off.
  page->_open_picker("lumi", "armor");
  find<ui::Button>(page->collection(), "UnequipButton")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return net.requests_to(rpc("unequip_item")).size() == 1; }));
  EXPECT_EQ(net.requests_to(rpc("unequip_item")).front().json_body()["p_id"], "a1");
  net.settle();  // the server's handler reads `server`, which ends with this test
}

// ==== awakening =================================================================================

TEST_F(HeroTabsTest, TheAwakenTabReadsEachStepOfTheTable) {
  // One state of a copy and the account, with the texts the tab must show. `met` follows the row
  // order: hero level, account cap, shards.
  struct Case {
    int steps, level, shards;
    json stages;
    std::string cap_now, next, need_level, need_account, need_shards;
    std::array<bool, 3> met;
  };
  // The hero needs level 10, 20, 30 or 40, the account cap 15, 25, 35 or 45, and the shards double
  // from 10 to 80. The first case meets the three needs and each later one misses a different one.
  // The cap now is the smaller of the awakening's cap and the account's: three steps allow 40, but
  // the account allows 35, so 35 is shown.
  const Case cases[] = {
      {0, 10, 10, {{"1-12", 3}}, "10", "Next awakening: level cap 20", "Lv.10 / 10", "15 / 15", "10 / 10", {true, true, true}},
      {1, 20, 19, {{"11-12", 1}}, "20", "Next awakening: level cap 30", "Lv.20 / 20", "25 / 25", "19 / 20", {true, true, false}},
      {2, 25, 40, {{"2-12", 1}}, "30", "Next awakening: level cap 40", "Lv.25 / 30", "35 / 35", "40 / 40", {false, true, true}},
      {3, 40, 80, {{"2-12", 1}}, "35", "Next awakening: level cap 50", "Lv.40 / 40", "35 / 45", "80 / 80", {true, false, true}},
  };
  const engine::Color green{0.55f, 1.0f, 0.55f};
  const engine::Color red{1.0f, 0.45f, 0.4f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    roster({copy("lumi#1", c.level)}, json::array(), {{"awaken_shard", c.shards}}, c.stages, {{"lumi#1", c.steps}});
    HeroPage* page = open("lumi", "awaken");
    ui::Control* tab = page->content();
    EXPECT_EQ(value_of(tab, "Row_Awakening"), std::to_string(c.steps) + " / 4");
    EXPECT_EQ(value_of(tab, "Row_Level cap now"), c.cap_now);
    EXPECT_NE(find<ui::Label>(tab, "Section_" + c.next), nullptr);
    const char* rows[] = {"NeedLevel", "NeedAccount", "NeedShards"};
    const std::string values[] = {c.need_level, c.need_account, c.need_shards};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(value_of(tab, rows[i]), values[i]);
      // The colour sits on the "Value" label inside the row, so the row is found first and its
      // child after it.
      auto* v = dynamic_cast<ui::Label*>(find<ui::Control>(tab, rows[i])->find_child("Value"));
      EXPECT_EQ(v->font_color(), c.met[size_t(i)] ? green : red) << rows[i];
    }
    // A single missing need is enough to turn the button off.
    const bool ok = c.met[0] && c.met[1] && c.met[2];
    EXPECT_EQ(find<ui::Button>(tab, "AwakenButton")->is_disabled(), !ok);
  }
  // Four steps: the count, the cap, and only the note on what comes later.
  roster({copy("lumi#1", 50)}, json::array(), {{"awaken_shard", 500}}, {{"3-12", 1}}, {{"lumi#1", 4}});
  HeroPage* page = open("lumi", "awaken");
  EXPECT_EQ(value_of(page->content(), "Row_Awakening"), "4 / 4");
  EXPECT_EQ(value_of(page->content(), "Row_Level cap now"), "50");
  EXPECT_EQ(text(page->content(), "AwakenNote"),
            "Awakenings beyond level 50 use duplicate level-50 copies of this hero (coming later).");
  // After the fourth step there is no button at all, not a disabled one, even with plenty of
  // shards.
  EXPECT_EQ(find<ui::Button>(page->content(), "AwakenButton"), nullptr);
}

TEST_F(HeroTabsTest, TheAwakenHintNamesTheCapForNowOnlyWhenTheAccountAllowsTheStep) {
  // With stage 1-12 cleared the account cap is 15, which is enough for the first awakening. The
  // awakening itself would allow level 20, so the hint names 15 for now and the stage that lifts
  // it to 20.
  roster({copy("lumi#1", 10)}, json::array(), {{"awaken_shard", 10}}, {{"1-12", 1}});
  HeroPage* page = open("lumi", "awaken");
  EXPECT_EQ(text(page->content(), "AwakenHint"),
            "After this awakening the hero can level up to 15 for now. Clear Hard stage 1-6 to raise the cap to 20.");
  // The same copy and shards without any cleared stage: the account cap is now what blocks the
  // step, so the hint names the stage that unlocks it instead of a level to reach.
  roster({copy("lumi#1", 10)}, json::array(), {{"awaken_shard", 10}});
  page = open("lumi", "awaken");
  EXPECT_EQ(text(page->content(), "AwakenHint"), "Clear stage 1-12 to raise the cap to 15.");
  EXPECT_TRUE(find<ui::Button>(page->content(), "AwakenButton")->is_disabled());
  page->_select("aiden");
  EXPECT_EQ(text(page->content(), "AwakenNote"), "Own this hero to awaken it.");
}

TEST_F(HeroTabsTest, AnAwakeningRaisesTheCapAndEachRefusalHasItsToast) {
  // A state in which awakening must fail, and the exact toast that tells why.
  struct Case {
    int steps, level, shards;
    json stages;
    std::string toast;
  };
  // Each of these states fails at one point: hero level, account cap, shards, the server's own
  // refusal, or no step left. The state for "copy is busy" meets every local need, so it is the
  // one that reaches the server.
  const Case refused[] = {
      {0, 5, 10, {{"1-12", 1}}, "The hero must reach its level cap first."},
      {0, 10, 10, json::object(), "The account level cap is too low: clear stage 1-12 first."},
      // Past stage 1-12 too: the toast is the one text, the tab's hint names the next stage.
      {1, 20, 20, {{"1-12", 1}}, "The account level cap is too low: clear stage 1-12 first."},
      {0, 10, 9, {{"1-12", 1}}, "Not enough Awaken Shards."},
      {0, 10, 10, {{"1-12", 1}}, "copy is busy"},  // the server's own words, lower-cased
      {4, 50, 99, {{"3-12", 1}}, "awaken max"},
  };
  net.server.on("POST", rpc("awaken_copy"), FakeReply::json(400, {{"message", "Copy Is Busy"}}));
  for (const Case& c : refused) {
    SCOPED_TRACE(c.toast);
    roster({copy("lumi#1", c.level)}, json::array(), {{"awaken_shard", c.shards}}, c.stages, {{"lumi#1", c.steps}});
    HeroPage* page = open("lumi", "awaken");
    page->_awaken("lumi#1");
    // The page is opened anew for each case and has no toast until the first message, so a label
    // that exists is the sign that the answer has come.
    ASSERT_TRUE(test::frames_until(h, [&] { return page->toast_label() != nullptr; }));
    EXPECT_EQ(page->toast_label()->text(), c.toast);
    // The stored step count must be unchanged after a refusal, whether the page or the server
    // refused.
    EXPECT_EQ(net.backend().copy_awaken("lumi#1"), c.steps);
  }
  EXPECT_EQ(net.requests_to(rpc("awaken_copy")).size(), 1u);  // the local checks ask nothing

  // From here on the server accepts. This replaces the refusing handler, and the reply gives the
  // new step count and the shards left.
  net.server.on("POST", rpc("awaken_copy"), FakeReply::json(200, {{"awaken", 1}, {"shards", 0}}));
  roster({copy("lumi#1", 10)}, json::array(), {{"awaken_shard", 10}}, {{"1-12", 1}});
  HeroPage* page = open("lumi", "awaken");
  find<ui::Button>(page->content(), "AwakenButton")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return page->toast_label() != nullptr; }));
  EXPECT_EQ(page->toast_label()->text(), "Awakened! Level cap 15.");  // the account cap limits it
  EXPECT_EQ(value_of(page->content(), "Row_Awakening"), "1 / 4");
  EXPECT_EQ(value_of(page->content(), "Row_Level cap now"), "15");
  // The table has moved on to the second step, whose account need is 25, while the account itself
  // still stands at 15.
  EXPECT_EQ(value_of(page->content(), "NeedAccount"), "15 / 25");
  EXPECT_EQ(text(page->content(), "AwakenHint"), "Clear Hard stage 1-6 to raise the cap to 20.");
}

TEST_F(HeroTabsTest, TheRuneTabHoldsItsNote) {
  roster({copy("lumi#1", 10)});
  HeroPage* page = open("lumi", "rune");
  EXPECT_EQ(text(page->content(), "TabNote"), "No runes yet (the rune system is coming soon)");
}

}  // namespace
