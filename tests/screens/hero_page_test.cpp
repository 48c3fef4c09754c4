// The hero page in the headless tree: entry and hand-overs, stepping through heroes, the toast,
// the list order and its file, the grid's cells, level-up, lock and dissolve against the fake
// backend, and the Info tab's numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "lang_scope.hpp"

#include "backend_net.hpp"
#include "core/config_file.hpp"
#include "core/rng.hpp"
#include "core/user_dir.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "render/image.hpp"
#include "render/text/font_library.hpp"
#include "render/vfs.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/heroes/hero_sort.hpp"
#include "screens/heroes/hero_stats.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "ui/label.hpp"
#include "ui/base_button.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace {

using namespace torlune;
using data::TeamRoster;
using screens::HeroPage;
using test::BackendNet;
using test::FakeReply;
using test::rpc;

// Builds one hero copy as the backend lists it. The hero id is the part before '#', so "aiden#2"
// belongs to "aiden"; an id without '#' is taken whole, because find() then returns npos.
json copy(const std::string& id, int level, bool locked = false) {
  return {{"id", id}, {"hero_id", id.substr(0, id.find('#'))}, {"level", level}, {"locked", locked}};
}

// Each test gets its own fake backend and tree. A test usually calls roster() first and open()
// after it, so that the page is built from that data; a test that skips roster() runs signed out.
struct HeroPageTest : ::testing::Test {
  BackendNet net;
  test::HeadlessTree h;

  HeroPageTest() {
    render::set_canvas_size(h.tree, {1152, 648});
    h.tree.register_screen(HeroPage::SCREEN, [] { return std::make_unique<HeroPage>(); });
    // A bare control is enough for the lobby, as the tests check just the name of the screen they
    // land on.
    h.tree.register_screen(HeroPage::LOBBY, [] { return std::make_unique<ui::Control>("Lobby"); });
    // This is static and outlives the fixture. A hero left here by an earlier test would make the
    // next open() start in the detail view instead of the grid.
    TeamRoster::picked_hero.clear();
  }

  // Signed in with these copies (their heroes owned), the gear cache loaded, and the given purse.
  void roster(const std::vector<json>& list, std::int64_t soul = 0, std::int64_t gold = 0) {
    // Parentheses, not braces: with this JSON library, braces around a single value can wrap it in
    // one more array.
    const json copies = json(list);
    net.sign_in_as("u1");
    json heroes = json::array();
    std::set<std::string> seen;
    // insert().second is true just for the first copy of a hero, so aiden#1, aiden#2 and lumi#1
    // give two hero entries, aiden and lumi.
    for (const json& c : copies)
      if (seen.insert(c["hero_id"].get<std::string>()).second) heroes.push_back({{"hero_id", c["hero_id"]}});
    // The two currencies live in different places: gold is a field of the player, while Soul Power
    // is the amount of the item exp_potion.
    net.backend().set_save({{"player", {{"gold", gold}}}, {"heroes", heroes}, {"items", {{"exp_potion", soul}}}});
    net.backend().set_hero_copies(copies);
    net.backend().equipment_loaded = true;
  }

  // Each call has the registered factory build a new page, so pointers taken from an earlier page
  // must not be used afterwards. The result is null if the current screen is not a HeroPage.
  HeroPage* open() {
    EXPECT_TRUE(h.tree.change_screen(HeroPage::SCREEN));
    h.frame();
    return dynamic_cast<HeroPage*>(h.tree.current_screen());
  }

  // Returns the first node of that name that is also a T, passing over namesakes of other types,
  // or null if there is none. The search starts at the page's content, so windows placed outside
  // it are not found.
  template <class T = ui::Control>
  T* find(HeroPage* page, const std::string& name) {
    auto found = page->content()->find_children(name);
    for (auto* n : found)
      if (auto* t = dynamic_cast<T*>(n)) return t;
    return nullptr;
  }
  std::string label_text(HeroPage* page, const std::string& name) {
    auto* l = find<ui::Label>(page, name);
    return l ? l->text() : "<none>";
  }
};

TEST_F(HeroPageTest, AValidHandOverWinsOverThePickedHeroAndBadIdsAreDropped) {
  roster({copy("aiden#1", 30), copy("aiden#2", 5), copy("lumi#1", 12)});
  // Both hand-overs are set at once and name different heroes, so the result shows which one has
  // priority.
  TeamRoster::picked_hero = "lumi";
  h.tree.set_global("hero_page_open", {{"copy", "aiden#2"}, {"tab", "equip"}});
  HeroPage* page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->selected(), "aiden");
  EXPECT_EQ(page->selected_copy(), "aiden#2");  // exactly that copy, not the best one
  EXPECT_EQ(page->view(), "detail");
  EXPECT_EQ(page->tab(), "equip");
  // Opening the page uses up both hand-overs, the losing one too; otherwise the next visit would
  // jump to the same hero again.
  EXPECT_TRUE(TeamRoster::picked_hero.empty());
  EXPECT_FALSE(h.tree.has_global("hero_page_open"));

  // Ids from outside that name no owned hero or copy change nothing.
  TeamRoster::picked_hero = "../../etc/passwd";
  // The tab is a real one, but it goes with a copy that does not exist. The whole hand-over is
  // dropped, so the page opens on the grid and the info tab.
  h.tree.set_global("hero_page_open", {{"copy", "../x#1"}, {"tab", "skill"}});
  page = open();
  EXPECT_EQ(page->selected(), "aiden");
  // With no hand-over left the page picks the hero's best copy: aiden#1 at level 30 rather than
  // aiden#2 at level 5.
  EXPECT_EQ(page->selected_copy(), "aiden#1");
  EXPECT_EQ(page->view(), "grid");
  EXPECT_EQ(page->tab(), "info");

  // A walking hero clicked in the town opens its detail on the best copy.
  TeamRoster::picked_hero = "lumi";
  page = open();
  EXPECT_EQ(page->selected(), "lumi");
  EXPECT_EQ(page->selected_copy(), "lumi#1");
  EXPECT_EQ(page->view(), "detail");
}

TEST_F(HeroPageTest, LeftAndRightWrapAroundTheHeroesInSortOrder) {
  roster({copy("varek#1", 12), copy("aiden#1", 30), copy("lumi#1", 30), copy("lumi#2", 3)});
  HeroPage* page = open();
  // The order expected below depends on this default. aiden and lumi tie at level 30 and are
  // ordered by name, varek follows at 12, and lumi#2 adds no second entry for its hero.
  ASSERT_EQ(page->sort(), 1);  // Level
  EXPECT_EQ(page->_unique_ids(), (std::vector<std::string>{"aiden", "lumi", "varek"}));
  page->_select("aiden");
  // aiden is first in the list, so a step to the left wraps to the last hero, varek, and a step to
  // the right from there wraps back.
  h.tap_key(engine::keys::LEFT);
  EXPECT_EQ(page->selected(), "varek");
  h.tap_key(engine::keys::RIGHT);
  EXPECT_EQ(page->selected(), "aiden");
  page->_select("lumi", -1);
  h.tap_key(engine::keys::RIGHT);
  EXPECT_EQ(page->selected(), "varek");
  h.tap_key(engine::keys::RIGHT);
  EXPECT_EQ(page->selected(), "aiden");
  EXPECT_EQ(page->selected_copy(), "aiden#1");
}

TEST_F(HeroPageTest, ASecondToastReplacesTheFirstAndHoldsFromItsOwnCall) {
  HeroPage* page = open();
  page->_show_toast("first");
  h.advance(1.0);
  // The first toast's timer must not act on the second text. The checks put the start of the fade
  // between 1.7 and 2.05 s after a toast's own call, and its end no later than 2.55 s after it.
  page->_show_toast("second");
  EXPECT_EQ(page->toast_label()->text(), "second");
  h.advance(1.7);  // 2.7 s after the first, 1.7 s after the second: still fully visible
  EXPECT_FLOAT_EQ(page->toast_label()->modulate().a, 1.0f);
  h.advance(0.35);
  EXPECT_LT(page->toast_label()->modulate().a, 1.0f);
  h.advance(0.5);
  EXPECT_FLOAT_EQ(page->toast_label()->modulate().a, 0.0f);
}

TEST(HeroSort, CopiesFollowTheChosenKeyThenLevelNameAndGatheringOrder) {
  // The index stands for the order in which copies were gathered and settles ties that the other
  // keys leave. In the star case below, raina (3 stars, level 9) comes before lumi (3 stars, level
  // 5), and aiden's level 40 does not lift its single star above them.
  auto entry = [](std::string id, int level, int index, int stars = 1) {
    screens::heroes::CopyEntry e;
    e.id = id;
    e.hero = id.substr(0, id.find('#'));
    e.level = level;
    e.index = index;
    e.stars = stars;
    return e;
  };
  // Level: no first key, so level then name decide.
  EXPECT_EQ(screens::heroes::sort_copies({entry("varek#1", 12, 0), entry("aiden#1", 30, 1), entry("lumi#1", 30, 2)}, 1),
            (std::vector<std::string>{"aiden#1", "lumi#1", "varek#1"}));
  // Stars first, then level.
  EXPECT_EQ(screens::heroes::sort_copies({entry("aiden#1", 40, 0, 1), entry("lumi#1", 5, 1, 3), entry("raina#1", 9, 2, 3)}, 2),
            (std::vector<std::string>{"raina#1", "lumi#1", "aiden#1"}));
  // Name: two equal copies of one hero keep the order they were gathered in.
  EXPECT_EQ(screens::heroes::sort_copies({entry("lumi#2", 7, 0), entry("lumi#1", 7, 1), entry("aiden#1", 1, 2)}, 3),
            (std::vector<std::string>{"aiden#1", "lumi#2", "lumi#1"}));
  // Role orders by the stored Thai text whatever the language shown.
  std::vector<screens::heroes::CopyEntry> all;
  int i = 0;
  // All entries share level 1 and one star, so the order by role can't come from those two keys.
  for (const auto& hero : TeamRoster::HEROES) all.push_back(entry(std::string(hero.id) + "#1", 1, i++));
  const auto by_role = screens::heroes::sort_copies(all, 5);
  // Compares each neighbour with the one before it, hence the start at 1. Equal roles are allowed,
  // as several heroes may share one.
  for (size_t k = 1; k < by_role.size(); ++k) {
    const std::string a = screens::heroes::hero_role(by_role[k - 1].substr(0, by_role[k - 1].find('#')));
    const std::string b = screens::heroes::hero_role(by_role[k].substr(0, by_role[k].find('#')));
    EXPECT_LE(screens::heroes::natural_compare(a, b), 0) << a << " / " << b;
  }
  // Runs of digits compare as numbers, so 2 comes before 10, where plain text order would put "10"
  // first. Upper and lower case count as equal.
  EXPECT_LT(screens::heroes::natural_compare("hero2", "Hero10"), 0);
  EXPECT_EQ(screens::heroes::natural_compare("ABC", "abc"), 0);
}

TEST_F(HeroPageTest, TheSortChoiceIsKeptPerAccountAndClamped) {
  roster({copy("aiden#1", 3)});
  HeroPage* page = open();
  page->_set_sort(5);
  // The second argument of read() is the value returned when the account has no entry, as the next
  // line shows for an account that was never written.
  EXPECT_EQ(screens::heroes::HeroSortFile::read("u1", 1), 5);
  EXPECT_EQ(screens::heroes::HeroSortFile::read("someone-else", 1), 1);
  screens::heroes::HeroSortFile::write("u2", 3);
  EXPECT_EQ(screens::heroes::HeroSortFile::read("u1", 1), 5);  // other sections kept
  // The section name is "u_" followed by the account id. The stored 9 is above the highest choice,
  // so the newly opened page clamps it to 5.
  core::write_file_atomic(core::user_path(screens::heroes::HeroSortFile::FILE), "[u_u1]\nsort=9\n");
  EXPECT_EQ(open()->sort(), 5);
  // A file that can't be parsed counts as having no choice: the page opens with the default sort,
  // 1.
  core::write_file_atomic(core::user_path(screens::heroes::HeroSortFile::FILE), "not a config file [[[");
  EXPECT_EQ(open()->sort(), 1);
}

TEST_F(HeroPageTest, TheGridAlwaysEndsWithARowOfEmptyCells) {
  struct Case {
    // Rows hold 7 cells and there are at least 6 of them. 35 copies fill 5 rows and the sixth
    // stays empty, leaving 7 cells. 40 copies reach into row six, so a seventh is added: 49 - 40 =
    // 9 empty cells.
    int copies, rows, empty;
  };
  for (const Case c : {Case{0, 6, 42}, Case{35, 6, 7}, Case{40, 7, 9}}) {
    SCOPED_TRACE(c.copies);
    std::vector<json> list;
    // Ids must differ, so the number after '#' counts up, while levels run from 1 to 20 and start
    // over.
    for (int i = 0; i < c.copies; ++i) list.push_back(copy("aiden#" + std::to_string(i + 1), 1 + i % 20));
    roster(list);
    HeroPage* page = open();
    ui_kit::VirtualGrid* grid = page->grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->count(), c.copies);
    EXPECT_EQ(grid->rows(), c.rows);
    EXPECT_EQ(grid->total_cells() - grid->count(), c.empty);
  }
}

TEST_F(HeroPageTest, ShortagesToastTheAmountsAndSendNothing) {
  // The price is 100 of each currency per current level: 100 at level 1 and 500 at level 5. Soul
  // Power is checked before gold, so the third case, short of both, names Soul Power. In the first
  // case gold is exactly enough and 99 Soul Power is one too few.
  struct Case {
    int level;
    std::int64_t soul, gold;
    const char* toast;
  };
  const Case cases[] = {
      {1, 99, 100, "Not enough EXP (Soul Power): 100 needed, you have 99. Earn it by clearing stages."},
      {5, 500, 40, "Not enough gold: 500 needed, you have 40."},
      {5, 10, 10, "Not enough EXP (Soul Power): 500 needed, you have 10. Earn it by clearing stages."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    roster({copy("aiden#1", c.level)}, c.soul, c.gold);
    HeroPage* page = open();
    // Counted after the page has opened, so that requests made while opening don't mix with those
    // of the level-up.
    const std::size_t before = net.server.request_count();
    page->_level_up("aiden#1");
    EXPECT_EQ(page->toast_label()->text(), c.toast);
    // A refused attempt must not leave the page busy, or later presses would be ignored.
    EXPECT_FALSE(page->level_busy());
    EXPECT_EQ(net.server.request_count(), before);
  }
}

TEST_F(HeroPageTest, TheLevelPriceWritesGoldWithThousandsSeparators) {
  // Level 10 after one awakening with stage 1-12 cleared: the next level costs 1000 of each.
  const auto level_ten = [&](std::int64_t gold) {
    roster({copy("aiden#1", 10)}, 5000, gold);
    // roster() has just written the save, so it is read back and extended; building a new one here
    // would lose the purse and the heroes.
    json save = net.backend().save();
    save["stages"] = {{"1-12", 1}};
    net.backend().set_save(save);
    // Without an awakening, level 10 is the hero's cap and the price would read MAX instead of an
    // amount.
    net.backend().set_hero_awakens({{"aiden#1", 1}});
    return open();
  };
  HeroPage* page = level_ten(900);
  // The two amounts are formatted differently: gold gets a thousands separator and EXP does not,
  // even when both are 1000.
  EXPECT_EQ(label_text(page, "Price"), "1000 EXP + 1,000 Gold");
  EXPECT_EQ(find<ui::Label>(page, "Price")->tooltip_text(),
            "The next level costs 1000 EXP (Soul Power) and 1,000 gold. You have 5000 EXP and 900 gold.");
  EXPECT_EQ(find<HeroPage::LevelUpArrow>(page, "LevelUpArrow")->tooltip_text(), "Not enough gold: 1,000 needed, you have 900");
  page->_level_up("aiden#1");
  EXPECT_EQ(page->toast_label()->text(), "Not enough gold: 1,000 needed, you have 900.");

  // This opens a second page with enough gold, so the label and the arrow are looked up again on
  // it.
  page = level_ten(12000);
  EXPECT_EQ(find<HeroPage::LevelUpArrow>(page, "LevelUpArrow")->tooltip_text(), "Level up: 1000 EXP (Soul Power) + 1,000 gold");
  EXPECT_EQ(find<ui::Label>(page, "Price")->tooltip_text(),
            "The next level costs 1000 EXP (Soul Power) and 1,000 gold. You have 5000 EXP and 12,000 gold.");
}

TEST_F(HeroPageTest, ASecondTapWhileTheLevelUpWaitsSendsNothing) {
  roster({copy("aiden#1", 1)}, 1000, 1000);
  // The gate holds back the server's answer, which keeps the first call in flight for as long as
  // the test needs.
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("level_up_copy"),
                FakeReply::json(200, {{"level", 2}, {"soul_power", 900}, {"gold", 900}}).held_by(gate));
  HeroPage* page = open();
  page->_level_up("aiden#1");
  // Waits until the request has reached the server, so the second tap surely falls while the first
  // is unanswered.
  ASSERT_TRUE(gate->wait_held(1));
  EXPECT_TRUE(page->level_busy());
  page->_level_up("aiden#1");
  gate->open();
  // The answer is taken in while frames run, so the test steps the tree until the page is no
  // longer busy.
  ASSERT_TRUE(test::frames_until(h, [&] { return !page->level_busy(); }));
  EXPECT_EQ(net.requests_to(rpc("level_up_copy")).size(), 1u);
  // The level comes from the server's answer, and one request means one level: p_levels is 1.
  EXPECT_EQ(net.backend().copy_level("aiden#1"), 2);
  EXPECT_EQ(net.requests_to(rpc("level_up_copy")).front().json_body(), (json{{"p_copy", "aiden#1"}, {"p_levels", 1}}));
}

// The first lesson's level-up step, signed in, points at the arrow and ends only with a level-up
// that was done: one refused for too little Soul Power or by the server leaves it pointing.
TEST_F(HeroPageTest, TheLevelUpLessonEndsOnlyWithADoneLevelUp) {
  using screens::tutorial::TutorialManager;
  // One row per outcome of the tap. The first hero level costs 100 Soul Power, so with 10 the page
  // refuses by itself and that row's server answer goes unused. The second row gets as far as the
  // server and is turned down there.
  struct Case {
    const char* what;
    std::int64_t soul;
    int status;
    json answer;
    bool done;
  };
  const Case cases[] = {
      {"too little Soul Power", 10, 200, json::object(), false},
      {"refused by the server", 1000, 400, {{"message", "level cap reached"}}, false},
      {"done", 1000, 200, {{"level", 2}, {"soul_power", 900}, {"gold", 900}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    roster({copy("aiden#1", 1)}, c.soul, 1000);
    json save = net.backend().save();
    save["stages"] = {{"1-1", 3}};  // the first stage is cleared: the lesson has reached the heroes
    net.backend().set_save(save);
    net.server.on("POST", rpc("level_up_copy"), FakeReply::json(c.status, c.answer));
    // Each case gets a lesson manager of its own, added once the save is ready and before the page
    // opens; it is freed at the end of the case so that two of them don't run side by side.
    auto* tut = h.add<TutorialManager>(false, std::vector<std::string>{});
    HeroPage* page = open();
    h.advance(1.0);  // the lesson's tick
    ASSERT_EQ(tut->active().id, "level_up");
    // The player's tap as the lesson sees it, and the press of the arrow it points at.
    const std::size_t sent = net.requests_to(rpc("level_up_copy")).size();
    h.click(tut->target_rect().center());
    auto* arrow = dynamic_cast<ui::BaseButton*>(h.tree.get_nodes_in_group("tut_level_arrow").front());
    ASSERT_NE(arrow, nullptr);
    // The press is emitted by hand just when the click started no call, which shows as neither a
    // busy page nor a new request. Without this test one tap could buy two levels.
    if (!page->level_busy() && net.requests_to(rpc("level_up_copy")).size() == sent) arrow->pressed.emit();
    ASSERT_TRUE(test::frames_until(h, [&] { return !page->level_busy(); }));
    h.advance(1.0);
    EXPECT_EQ(TutorialManager::_is_done("level_up"), c.done);
    EXPECT_EQ(net.backend().copy_level("aiden#1"), c.done ? 2 : 1);
    if (!c.done) {
      EXPECT_EQ(tut->active().id, "level_up") << "the arrow is still pointed at";
    }
    // queue_free() takes effect later, so a frame passes before the next case adds its own
    // manager.
    tut->queue_free();
    h.frame();
  }
}

TEST_F(HeroPageTest, AnAnswerAfterThePageIsGoneTouchesNoPage) {
  roster({copy("aiden#1", 1)}, 1000, 1000);
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("level_up_copy"), FakeReply::json(200, {{"level", 2}}).held_by(gate));
  HeroPage* page = open();
  page->_level_up("aiden#1");
  ASSERT_TRUE(gate->wait_held(1));
  // From here on the page pointer is dangling, so the checks below go through the backend and the
  // tree.
  ASSERT_TRUE(h.tree.change_screen(HeroPage::LOBBY));
  h.frame();  // the page is freed while its call waits
  gate->open();
  // The backend still takes in the new level although the page that asked for it is gone.
  ASSERT_TRUE(test::frames_until(h, [&] { return net.backend().copy_level("aiden#1") == 2; }));
  // A few more frames give any late callback the chance to run while no page exists.
  h.frames(3);
  EXPECT_EQ(h.tree.current_screen_name(), HeroPage::LOBBY);
}

TEST_F(HeroPageTest, ASkillAnimationPlaysOnceAndSwitchingToInfoStopsIt) {
  screens::visuals::StandInPack::mount();  // the figures' frames, as the game mounts them
  roster({copy("aiden#1", 10), copy("lumi#1", 4)});
  TeamRoster::picked_hero = "aiden";
  HeroPage* page = open();
  page->_set_tab("skill");
  page->_play_skill(2);
  EXPECT_EQ(page->anim(), "ultimate");
  // The length is read from the page's own table of frames, and the check for more than zero
  // matters because the steps below are fractions of it.
  const double length = HeroPage::_anim_length("aiden", "ultimate");
  ASSERT_GT(length, 0.0);
  h.advance_frames(length * 0.5);
  EXPECT_EQ(page->anim(), "ultimate");
  // Half a length has passed already, so this brings the total to 1.1 lengths plus a tenth of a
  // second, past the end of the single run.
  h.advance_frames(length * 0.6 + 0.1);
  EXPECT_EQ(page->anim(), "idle");
  page->_play_skill(1);
  page->_set_view("grid");  // a view change keeps the animation
  EXPECT_EQ(page->anim(), "special");
  page->_set_tab("info");
  EXPECT_EQ(page->anim(), "idle");
  // -1 means that no skill is chosen.
  EXPECT_EQ(page->skill_index(), -1);
}

// Hero pictures in a pack mounted over the game's files for one test: `count` frames of an
// animation, each opaque only in columns x0..x0+w (so the used area is known).
struct HeroArt {
  // The random part keeps test runs that go on at the same time from writing into each other's
  // folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("torlune_hero_art_" + core::Rng::process().random_hex(6));
  // Writes f0.png, f1.png and so on as square pictures. The ASSERT inside leaves just this
  // function, so the calling test goes on after a failed save.
  void frames(const std::string& hero, const std::string& folder, const std::string& anim, int count, int side,
              int x0, int w) {
    for (int n = 0; n < count; ++n) {
      const auto path = dir / "characters" / hero / folder / anim / ("f" + std::to_string(n) + ".png");
      std::filesystem::create_directories(path.parent_path());
      render::Image img(side, side, {0, 0, 0, 0});
      // The upper quarter stays transparent, so a side of 128 has its opaque part in rows 32 to
      // 127.
      for (int y = side / 4; y < side; ++y)
        for (int x = x0; x < x0 + w; ++x) img.set_pixel(x, y, {220, 160, 90, 255});
      ASSERT_TRUE(img.save_png(path.string()));
    }
  }
  void mount() {
    // The folder must exist even when no frames were written, as in the case without pictures,
    // where an empty one is mounted.
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(render::Vfs::shared().mount(dir, nullptr, "hero art"));
    // Art looked up before the mount may be cached, so the caches are emptied to have the new
    // files found.
    TeamRoster::clear_art_caches();
  }
  // Unmounts before the files are deleted and empties the caches again, so the next case doesn't
  // meet pictures of this one. The error_code overload keeps a failed removal from throwing out of
  // the destructor.
  ~HeroArt() {
    render::Vfs::shared().unmount("hero art");
    TeamRoster::clear_art_caches();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

TEST_F(HeroPageTest, ThePreviewPlaysTheHerosPicturesAndTheSharedFigureOnlyStandsIn) {
  struct Case {
    const char* what;
    bool pixel, painted;
  };
  const Case cases[] = {{"pixel and painted frames", true, true}, {"pixel frames", true, false}, {"no pictures", false, false}};
  // The file system object is shared by the whole process, and another test in this file mounts
  // this pack without taking it down.
  render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));  // only the test's pictures
  roster({copy("aiden#1", 10)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop, so each case's pictures are unmounted and deleted when its turn
    // ends.
    HeroArt art;
    if (c.pixel) art.frames("aiden", "anim", "idle", 8, 128, 40, 40);  // the body's middle at x 60
    if (c.painted) {
      // The opaque columns are 150 to 279, whose middle is (150 + 279) / 2 = 214.5, the value used
      // in the position check below.
      art.frames("aiden", "anim2d", "idle", 8, 444, 150, 130);
      art.frames("aiden", "anim2d", "attack", 3, 444, 150, 130);
    }
    art.mount();
    TeamRoster::picked_hero = "aiden";
    HeroPage* page = open();
    ASSERT_EQ(page->view(), "detail");
    if (!c.pixel && !c.painted) {
      EXPECT_EQ(page->picture(), nullptr);
      EXPECT_EQ(page->hd_picture(), nullptr);
      EXPECT_NE(page->figure(), nullptr) << "the shared figure stands in";
      continue;
    }
    EXPECT_EQ(page->figure(), nullptr);
    ui::TextureRect* pic = page->picture();
    ASSERT_NE(pic, nullptr);
    ASSERT_NE(pic->texture(), nullptr);
    EXPECT_EQ(pic->texture()->name(), "assets/characters/aiden/anim/idle/f0.png");
    EXPECT_EQ(pic->texture_filter(), render::ItemTextureFilter::Nearest);
    EXPECT_EQ(pic->size(), (engine::Vec2{128, 128}));
    const float feet = c.painted ? 258 : 232;  // the tall layout with painted frames
    // The body's middle at x 60 is placed on the stage's middle at x 270, so the left edge is at
    // 210. The top edge is 258 - 122 = 136 with painted frames and 232 - 122 = 110 without.
    EXPECT_EQ(pic->position(), (engine::Vec2{270 - 60, feet - 122}));
    ui::TextureRect* hd = page->hd_picture();
    EXPECT_EQ(hd != nullptr, c.painted);
    EXPECT_EQ(page->hd_animated(), c.painted);
    if (c.painted) {
      ASSERT_NE(hd, nullptr);
      // The painted frame is scaled, unlike the pixel one, which stays at 128. With a hero size
      // factor of 1 the 444 pixel frame would be about 169.5 wide.
      const float scale = float(160.0 / 419.0 * TeamRoster::anim2d_size("aiden"));
      EXPECT_EQ(hd->texture()->name(), "assets/characters/aiden/anim2d/idle/f0.png");
      EXPECT_EQ(hd->texture_filter(), render::ItemTextureFilter::LinearMipmaps);
      EXPECT_NEAR(hd->size().x, 444 * scale, 1e-3);
      EXPECT_NEAR(hd->position().x + 214.5f * scale, 270, 1e-3) << "the frame's feet on the stage's middle";
      EXPECT_NEAR(hd->position().y + 429 * scale, feet + 6, 1e-3);
      h.frame();
      EXPECT_TRUE(hd->is_visible());
      EXPECT_FALSE(pic->is_visible()) << "one of the two pictures shows";
      // Idle loops at 8 painted frames a second; an attack plays once, then idle again.
      h.advance_frames(1.0 / 8 + 0.02);
      EXPECT_EQ(hd->texture()->name(), "assets/characters/aiden/anim2d/idle/f1.png");
      page->_set_tab("skill");
      page->_play_skill(0);
      // The picture is asked for again because hd was taken before the tab and the skill changed.
      ASSERT_NE(page->hd_picture(), nullptr);
      EXPECT_EQ(page->anim(), "attack");
      // Three frames at the hero's own rate. At 0.9 of that time, 2.7 frames have passed and f2
      // shows; at 1.1 the run is over.
      const double attack = 3 / TeamRoster::anim2d_fps("aiden", "attack");
      h.advance_frames(attack * 0.9);
      EXPECT_EQ(page->hd_picture()->texture()->name(), "assets/characters/aiden/anim2d/attack/f2.png");
      h.advance_frames(attack * 0.2);
      EXPECT_EQ(page->anim(), "idle") << "its three frames once, then idle";
    } else {
      h.advance_frames(1.0 / 6 + 0.02);
      EXPECT_EQ(pic->texture()->name(), "assets/characters/aiden/anim/idle/f1.png") << "idle at 6 frames a second";
      EXPECT_TRUE(pic->is_visible());
    }
    // The page is left before art goes out of scope, so its pictures are not taken away under a
    // page that shows them.
    h.tree.change_screen(HeroPage::LOBBY);
    h.frame();
  }
}

TEST_F(HeroPageTest, TheStageCaptionIsTheDefaultFontEmboldenedAndTextsAreOutlinedInInk) {
  roster({copy("aiden#1", 10)});
  TeamRoster::picked_hero = "aiden";
  HeroPage* page = open();
  auto* caption = find<ui::Label>(page, "Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "Lv.10  Aiden");
  ASSERT_NE(caption->font(), nullptr);
  // The faces are those of the default font; just the embolden setting differs, so no separate
  // bold font is loaded for the caption.
  EXPECT_EQ(caption->font()->faces(), render::FontLibrary::default_font()->faces());
  EXPECT_FLOAT_EQ(caption->font()->settings().embolden, 0.9f);
  // Asks for the layout before the paragraph is read, because the outline is checked on the
  // laid-out text's style.
  caption->text_layout();
  EXPECT_EQ(caption->paragraph().style().outline_color, (engine::Color{0.04f, 0.03f, 0.02f, 0.92f}));
  // Both labels share one font object, not merely equal settings.
  EXPECT_EQ(find<ui::Label>(page, "Role")->font(), caption->font());
  EXPECT_EQ(HeroPage::GOLD, (engine::Color{1.0f, 0.82f, 0.35f}));
  EXPECT_EQ(HeroPage::CREAM, (engine::Color{0.97f, 0.93f, 0.8f}));
  // Light page colours never pass the navy rule; a dark warm fill does, and its border only when dark.
  EXPECT_EQ(screens::kit::navy(HeroPage::GOLD), HeroPage::GOLD);
  EXPECT_EQ(screens::kit::navy(HeroPage::CREAM), HeroPage::CREAM);
  const auto story = screens::kit::box({0.06f, 0.04f, 0.03f, 0.72f}, {0.45f, 0.32f, 0.18f, 0.9f}, 8, 2);
  // The dark warm fill had more red than blue, and the rule turns that round. The border is bright
  // enough to stay as given.
  EXPECT_GT(story->bg_color.b, story->bg_color.r);
  EXPECT_EQ(story->border_color, (engine::Color{0.45f, 0.32f, 0.18f, 0.9f}));
}

TEST(HeroPageTexts, LevelErrorsPickTheFirstMatchingRow) {
  // The texts follow the current language, so the test sets it instead of relying on the one in
  // use.
  test::LangScope lang("en");
  EXPECT_EQ(HeroPage::_level_error("level cap"),
            "This hero is at its level cap. Awaken it, or raise the account cap by clearing stages.");
  EXPECT_EQ(HeroPage::_level_error("not enough gold"), "Not enough gold.");
  EXPECT_EQ(HeroPage::_level_error("not enough soul power"), "Not enough EXP (Soul Power).");
  // A message that matches no row is shown as it came, after a general opening.
  EXPECT_EQ(HeroPage::_level_error("boom"), "Could not level up: boom");
  EXPECT_EQ(HeroPage::_role_text("แทงก์"), "Tank");
  // Scopes end in reverse order, so this one is undone before the English one declared above it.
  test::LangScope thai("th");
  EXPECT_EQ(HeroPage::_role_text("แทงก์"), "แทงก์");
}

TEST(HeroPageHelpers, NavyRuleRecoloursDarkWarmFillsOnly) {
  const engine::Color navy = screens::kit::navy({0.18f, 0.13f, 0.1f});
  EXPECT_GT(navy.b, navy.r);
  const engine::Color light{1.0f, 0.92f, 0.6f};
  EXPECT_EQ(screens::kit::box({0.18f, 0.13f, 0.1f}, light, 6, 3)->border_color, light);
  // A fill with more blue than red is not warm and comes back unchanged.
  EXPECT_EQ(screens::kit::navy({0.2f, 0.5f, 0.9f}), (engine::Color{0.2f, 0.5f, 0.9f}));
  // A label of the shared look, with no page at all.
  EXPECT_EQ(screens::kit::label("x", 14)->text(), "x");
}

TEST(HeroStats, NumbersAreWrittenWholeOrWithTwoDecimals) {
  EXPECT_EQ(screens::heroes::stat_number(112.4), "112.40");
  EXPECT_EQ(screens::heroes::stat_number(2.5), "2.50");
  // A value this close to a whole number is written without decimals, so tiny rounding errors
  // don't show as "300.00".
  EXPECT_EQ(screens::heroes::stat_number(300.0000001), "300");
  EXPECT_EQ(screens::heroes::pct_text(35.0), "35");
  // Percentages, unlike stats, drop decimals they don't need: 12.5 stays "12.5" where stat_number
  // would write "12.50".
  EXPECT_EQ(screens::heroes::pct_text(12.5), "12.5");
  EXPECT_EQ(screens::heroes::pct_text(screens::heroes::def_reduction_pct(40)), "35");
  EXPECT_EQ(screens::heroes::pct_text(screens::heroes::def_reduction_pct(0)), "0");
  // A defence below zero counts as zero and does not turn into a negative reduction.
  EXPECT_EQ(screens::heroes::pct_text(screens::heroes::def_reduction_pct(-5)), "0");
}

TEST_F(HeroPageTest, TheInfoTabShowsTheCopysLevelPriceAndStats) {
  roster({copy("aiden#1", 10), copy("lumi#1", 4)}, 50, 5000);
  HeroPage* page = open();
  page->_select("lumi");
  // lumi is at level 4, so the price is 4 * 100 = 400 of each. Gold is plentiful, and the 50 Soul
  // Power alone turns the price red.
  EXPECT_EQ(label_text(page, "Price"), "400 EXP + 400 Gold");
  EXPECT_EQ(find<ui::Label>(page, "Price")->font_color(), (engine::Color{1.0f, 0.45f, 0.4f}));
  auto* arrow = find<HeroPage::LevelUpArrow>(page, "LevelUpArrow");
  ASSERT_NE(arrow, nullptr);
  // Dim but not disabled: a tap must still reach the page so that it can say what is missing.
  EXPECT_TRUE(arrow->dim());
  EXPECT_FALSE(arrow->is_disabled());
  EXPECT_EQ(arrow->tooltip_text(), "Not enough EXP (Soul Power): 400 needed, you have 50");
  const auto base = screens::heroes::stat_block("lumi", "lumi#1", false);
  const auto* hp = find<ui::Control>(page, "Stat_hp");
  ASSERT_NE(hp, nullptr);
  const auto* value = dynamic_cast<ui::Label*>(hp->find_child("Value"));
  ASSERT_NE(value, nullptr);
  // The expected text is worked out with the stat functions instead of being written in, so new
  // base numbers for a hero don't break this test.
  EXPECT_EQ(value->text(), screens::heroes::stat_number(base.at("hp")));
  EXPECT_EQ(hp->find_child("Gain"), nullptr);  // no gear, no gain
  // At its cap (10 with no awakening) the arrow is disabled and the price reads MAX.
  page->_select("aiden");
  // Looked up again, as the earlier pointer was taken while another hero was selected.
  arrow = find<HeroPage::LevelUpArrow>(page, "LevelUpArrow");
  EXPECT_TRUE(arrow->is_disabled());
  EXPECT_EQ(arrow->tooltip_text(), "Max level");
  EXPECT_EQ(label_text(page, "Price"), "MAX");
}

TEST_F(HeroPageTest, DissolveIsOnlyForExtraUnlockedCopies) {
  roster({copy("aiden#1", 10), copy("aiden#2", 3, true), copy("lumi#1", 4)});
  HeroPage* page = open();
  page->_select("lumi");
  auto* dissolve = find<ui::Button>(page, "Dissolve");
  ASSERT_NE(dissolve, nullptr);
  EXPECT_TRUE(dissolve->is_disabled());
  EXPECT_EQ(dissolve->tooltip_text(), "Only extra copies can be dissolved (this is your only copy).");
  // Without a slot the hero's best copy is selected, aiden#1. It may be dissolved because a second
  // copy exists, even though that one is locked.
  page->_select("aiden");
  EXPECT_FALSE(find<ui::Button>(page, "Dissolve")->is_disabled());
  EXPECT_EQ(find<ui::Button>(page, "Dissolve")->tooltip_text(), "Turn this copy into 50 shards.");
  const auto slots = page->_listed_copies();
  // _select() takes a position in the listed copies as its second argument, so the position of
  // aiden#2 is found here instead of assuming a sort order.
  const int locked_slot = int(std::find(slots.begin(), slots.end(), "aiden#2") - slots.begin());
  page->_select("aiden", locked_slot);
  EXPECT_EQ(page->selected_copy(), "aiden#2");
  EXPECT_TRUE(find<ui::Button>(page, "Dissolve")->is_disabled());
  EXPECT_EQ(find<ui::Button>(page, "Dissolve")->tooltip_text(), "Locked.");
}

// The Thai warning calls the copy a hero copy (ร่างซ้ำ), as the other texts of the page do.
TEST_F(HeroPageTest, TheThaiDissolveWarningNamesTheHeroCopy) {
  test::LangScope th("th");
  roster({copy("aiden#1", 10), copy("aiden#2", 3)});
  HeroPage* page = open();
  page->_confirm_dissolve("aiden#2", "aiden");
  auto dialogs = page->find_children("DissolveDialog");
  ASSERT_EQ(dialogs.size(), 1u);
  auto* warning = dynamic_cast<ui::Label*>(dialogs.front()->find_child("Warning", true));
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->text(),
            "เปลี่ยนร่างซ้ำนี้เป็นเศษของฮีโร่ 50 ชิ้น\nเลเวลของร่างซ้ำจะหายไป และอุปกรณ์จะกลับเข้ากระเป๋า\nย้อนกลับไม่ได้");
}

TEST_F(HeroPageTest, AfterADissolveThePageSelectsTheBestRemainingCopy) {
  roster({copy("aiden#1", 10), copy("aiden#2", 3), copy("lumi#1", 4)});
  // The answer carries the whole list of copies that remain, and aiden#2 is absent from it.
  net.server.on("POST", rpc("dissolve_hero_copy"),
                FakeReply::json(200, {{"shards", 50}, {"copies", json::array({copy("aiden#1", 10), copy("lumi#1", 4)})}}));
  HeroPage* page = open();
  const auto slots = page->_listed_copies();
  page->_select("aiden", int(std::find(slots.begin(), slots.end(), "aiden#2") - slots.begin()));
  ASSERT_EQ(page->selected_copy(), "aiden#2");
  page->_confirm_dissolve("aiden#2", "aiden");
  auto dialogs = page->find_children("DissolveDialog");
  ASSERT_EQ(dialogs.size(), 1u);
  auto* confirm = dynamic_cast<ui::Button*>(dialogs.front()->find_child("Confirm", true));
  ASSERT_NE(confirm, nullptr);
  confirm->pressed.emit();
  // The button is disabled as soon as it is pressed, before any answer, so a second press can't
  // send the request again.
  EXPECT_TRUE(confirm->is_disabled());
  ASSERT_TRUE(test::frames_until(h, [&] { return page->selected_copy() != "aiden#2"; }));
  // The selection stays with the same hero while it has a copy left, so aiden#1 is chosen and not
  // lumi#1.
  EXPECT_EQ(page->selected_copy(), "aiden#1");
  EXPECT_EQ(page->toast_label()->text(), "+50 shards of Aiden");
  EXPECT_EQ(net.requests_to(rpc("dissolve_hero_copy")).size(), 1u);
}

TEST_F(HeroPageTest, SignedOutEveryReleasedHeroIsListedAndLockWorksLocally) {
  // roster() is not called, so nobody is signed in and the list comes from the roster's own
  // owned_ids().
  HeroPage* page = open();
  EXPECT_EQ(page->_unique_ids().size(), TeamRoster::owned_ids().size());
  EXPECT_FALSE(page->_unique_ids().empty());
  // This variable hides the copy() helper for the rest of the test.
  const std::string copy = page->_copy_for(page->selected());
  EXPECT_FALSE(net.backend().copy_locked(copy));
  page->_toggle_copy_lock(copy);
  ASSERT_TRUE(test::frames_until(h, [&] { return net.backend().copy_locked(copy); }));
  EXPECT_TRUE(find<HeroPage::PadlockToggle>(page, "PadlockToggle")->locked());
}

TEST_F(HeroPageTest, EscapeClosesTheCollectionFirstThenLeaves) {
  roster({copy("aiden#1", 10), copy("aiden#2", 3), copy("aiden#3", 3), copy("lumi#1", 4)});
  HeroPage* page = open();
  page->_open_collection();
  ASSERT_NE(page->collection(), nullptr);
  auto counts = page->collection()->find_children("CopyCount");
  // One count label for two heroes: aiden has three copies and shows x3, while a single copy such
  // as lumi's gets no label.
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(dynamic_cast<ui::Label*>(counts.front())->text(), "x3");
  h.tap_key(engine::keys::ESCAPE);
  EXPECT_EQ(page->collection(), nullptr);
  // With the collection closed, the same key now reaches the page, which goes back to the lobby.
  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(h.tree.current_screen_name(), HeroPage::LOBBY);
}

TEST_F(HeroPageTest, MainTeamOpensOneEditorAtATime) {
  HeroPage* page = open();
  page->_open_main_team();
  ui::Control* first = page->team_window();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->is_in_group("tut_team_window"));
  page->_open_main_team();
  // A second call while the editor is open keeps the existing window, so both pointers are equal.
  EXPECT_EQ(page->team_window(), first);
  EXPECT_EQ(page->find_children("TeamWindow", false).size(), 1u);
  h.tap_key(engine::keys::ESCAPE);  // the editor takes the cancel key first
  h.frame();
  EXPECT_EQ(page->team_window(), nullptr);
  EXPECT_EQ(h.tree.current_screen(), page);
  // Closing with the key must also clear the page's record of the window, or this call would find
  // it taken and open nothing.
  page->_open_main_team();
  EXPECT_NE(page->team_window(), nullptr);
}

TEST_F(HeroPageTest, TheSortListClosesOnATapOutsideWithoutChangingTheSort) {
  HeroPage* page = open();
  page->_toggle_sort_list();
  ASSERT_NE(page->sort_list(), nullptr);
  // The point lies outside the list, so the tap closes it without choosing a row and the sort
  // stays at 1.
  h.click({100, 100});
  EXPECT_EQ(page->sort_list(), nullptr);
  EXPECT_EQ(page->sort(), 1);
}

}  // namespace
