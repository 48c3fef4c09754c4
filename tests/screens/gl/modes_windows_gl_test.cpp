// The tower page with its window, the carry-over rewards dialog, the daily dungeon window and
// the world boss window's three tabs through the GL back end, signed in against the fake backend,
// in English and Thai at the reference size and a wide window. Each picture goes to
// $TORLUNE_TEST_ARTIFACTS for a look by eye; in the dungeon and world boss windows nothing may be
// drawn over another piece (tests/support/ui/picture_check.hpp).
#include <gtest/gtest.h>

#include "backend_net.hpp"
#include "data/mode_state.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/modes/dungeon_window.hpp"
#include "screens/modes/tower_page.hpp"
#include "screens/modes/tower_window.hpp"
#include "screens/modes/world_boss_window.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "signed_in_window_gl.hpp"

namespace {

using namespace torlune;
using services::Lang;
using test::FakeReply;
using test::rpc;

// Reaches the modes' reset of their run-long records.
struct ModeRecords : test::ModeStateTest {
  // GoogleTest leaves TestBody pure virtual, so this empty one makes the type concrete; it is not
  // registered as a test. The using line makes reset_modes callable from outside by the type's
  // name, without an object.
  void TestBody() override {}
  using ModeStateTest::reset_modes;
};

struct ModesGl : test::SignedInWindowGl {
  void TearDown() override {
    // Records that last for the whole run would otherwise reach the next test, so they are cleared
    // after each one, before the base class takes its own parts down.
    ModeRecords::reset_modes();
    SignedInWindowGl::TearDown();
  }

  void shoot(int w, int h) {
    // A failed ASSERT in here returns from this lambda only, not from shoot. Within a pass the
    // order matters: replies first, then the tree and its screens, which ask for them.
    each_language(w, h, [&](test::BackendNet& net, const std::string& lang, const std::string& size) {
    net.backend().set_save({{"player", {{"game_id", 77}, {"level", 30}}}});
    net.backend().set_hero_copies(json::array({{{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 12}}}));
    net.server.on("POST", rpc("get_tower_info"),
                  FakeReply::json(200, {{"cleared", 23}, {"carry", 20}, {"carry_claimed", false}, {"open", true},
                                        {"resets_in", 3 * 86400 + 4 * 3600 + 300}}));
    net.server.on("POST", rpc("get_dungeon_info"),
                  FakeReply::json(200, {{"element", "water"}, {"next_element", "wind"}, {"resets_in", 5 * 3600 + 420},
                                        {"level", 30}, {"bracket", 3}, {"runs_limit", 3}, {"runs_used", 1}}));
    // Set against the best of 62000 and the tier_claimed of 1 below, the tiers cover three cases:
    // the first claimed, the second reached but unclaimed, the third still out of reach.
    const json tiers = json::array({{{"tier", 1}, {"need", 10000}, {"rewards", {{"gold", 2500}}}},
                                    {{"tier", 2}, {"need", 50000}, {"rewards", {{"gems", 50}, {"items", {{"enchant_stone", 3}}}}}},
                                    {{"tier", 3}, {"need", 100000}, {"rewards", {{"gems", 100}, {"items", {{"soul_fragment", 5}}}}}}});
    net.server.on("POST", rpc("wb_get"),
                  FakeReply::json(200, {{"element", "dark"}, {"boss_level", 35}, {"resets_in", 2 * 86400 + 7200},
                                        {"tries_limit", 3}, {"tries_used", 1}, {"best", 62000}, {"rank", 4},
                                        {"participants", 1234}, {"last", {{"rank", 9}}},
                                        {"daily", {{"gold", 20000}, {"soul", 1500}, {"stone", 2}}}, {"tiers", tiers},
                                        {"tier_claimed", 1},
                                        {"rank_rewards", json::array({{{"rank_from", 1}, {"rank_to", 1}, {"gems", 500}},
                                                                      {{"rank_from", 2}, {"rank_to", 3}, {"gems", 300}},
                                                                      {{"rank_from", 101}, {"pct_to", 0.1}, {"rubies", 20}}})}}));
    json rows = json::array();
    // Row 4 carries game_id 77, the signed-in player's, and the reply's me block names the same
    // rank. Best falls by integer division from 900000 to 150000, so the rows are already in rank
    // order.
    for (int i = 1; i <= 6; ++i)
      rows.push_back({{"rank", i}, {"game_id", i == 4 ? 77 : i}, {"name", i == 4 ? "Mira" : "Player " + std::to_string(i)},
                      {"level", 40 - i}, {"avatar", i % 2 ? "lumi" : "aiden"}, {"best", 900000 / i}});
    net.server.on("POST", rpc("wb_ranking"), FakeReply::json(200, {{"rows", rows}, {"me", {{"rank", 4}, {"best", 62000}}}}));

    test::HeadlessTree tree;
    render::set_canvas_size(tree.tree, {float(w), float(h)});
    tree.tree.register_screen(screens::modes::TowerPage::SCREEN, [] { return std::make_unique<screens::modes::TowerPage>(); });
    // A bare control as a screen, giving the dungeon and world boss windows a parent with no page
    // of its own behind them.
    tree.tree.register_screen("Host", [] { return std::make_unique<ui::Control>("Host"); });
    ASSERT_TRUE(tree.tree.change_screen(screens::modes::TowerPage::SCREEN));
    tree.frame();
    auto* page = dynamic_cast<screens::modes::TowerPage*>(tree.tree.current_screen());
    // The window is tested first because it can be null in early frames; the picture waits for a
    // second build, as one is not enough here.
    ASSERT_TRUE(test::frames_until(tree, [&] { return page->window() && page->window()->builds() >= 2; }));
    tree.frames(4);
    save_artifact(render(tree.tree), "tower_page_" + lang + size);
    // The result is handed in directly, so the dialog opens without a claim being made first; gold
    // of 0 puts an empty reward among the real ones.
    page->window()->_show_claimed({{"carry", 20}, {"awaken_shard", 56}, {"hero_shards", {{"aiden", 10}, {"lumi", 10}}},
                                   {"soul_fragment", 20}, {"gold", 0}, {"soul", 400}});
    tree.frames(3);
    save_artifact(render(tree.tree), "tower_claimed_" + lang + size);

    ASSERT_TRUE(tree.tree.change_screen("Host"));
    tree.frame();
    auto* host = dynamic_cast<ui::Control*>(tree.tree.current_screen());
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    auto* dungeon = host->make_child<screens::modes::DungeonWindow>();
    ASSERT_TRUE(test::frames_until(tree, [&] { return dungeon->built(); }));
    tree.frames(3);
    save_artifact(render(tree.tree), "dungeon_window_" + lang + size);
    expect_clean_picture(tree.tree, "dungeon window " + lang + size);
    // The removal is queued, and the frame after it lets it happen; without that the old window
    // could still be under host when the next is added, and both could land in the picture and its
    // overlap check.
    dungeon->queue_free();
    tree.frame();

    auto* boss = host->make_child<screens::modes::WorldBossWindow>();
    ASSERT_TRUE(test::frames_until(tree, [&] { return boss->builds() >= 2; }));
    tree.frames(3);
    save_artifact(render(tree.tree), "world_boss_boss_" + lang + size);
    expect_clean_picture(tree.tree, "world boss " + lang + size);
    // This tab has a request of its own, wb_ranking, hence the wait; the rewards tab below is
    // drawn from the wb_get answer and needs only a few frames.
    boss->_go("ranking");
    ASSERT_TRUE(test::frames_until(tree, [&] { return boss->ranking_loaded(); }));
    tree.frames(3);
    save_artifact(render(tree.tree), "world_boss_ranking_" + lang + size);
    expect_clean_picture(tree.tree, "world boss ranking " + lang + size);
    boss->_go("rewards");
    tree.frames(3);
    save_artifact(render(tree.tree), "world_boss_rewards_" + lang + size);
    expect_clean_picture(tree.tree, "world boss rewards " + lang + size);
    });
  }
};

TEST_F(ModesGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(ModesGl, WideWindow) { shoot(1600, 900); }

}  // namespace
