#pragma once
// A headless tree at the design size with every screen registered (and stand-ins for the battle
// scene and the item mall), a clean backend in a fresh user folder, English texts and the
// run-long stage state put back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/repeat_run.hpp"
#include "data/stage_progress.hpp"
#include "engine/input_event.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "screens/adventure/stage_select.hpp"
#include "screens/adventure/stage_team_popup.hpp"
#include "screens/kit/team/team_widgets.hpp"
#include "screens/adventure/world_map.hpp"
#include "screens/screen_registry.hpp"
#include "data/stage_state_guard.hpp"
#include "ui/control.hpp"

namespace torlune::test {

class AdventureTest : public StageStateTest {
 protected:
  static constexpr const char* BATTLE = "BattlePrototype";
  static constexpr const char* MALL = "lobby/ItemMall";

  void SetUp() override {
    StageStateTest::SetUp();
    reset_adventure();
    render::set_canvas_size(h.tree, {1152, 648});
    screens::register_all(h.tree);
    // Stand-ins for screens other areas build.
    if (!h.tree.has_screen(BATTLE))
      h.tree.register_screen(BATTLE, [] { return std::make_unique<engine::Node>("BattleStandIn"); });
    if (!h.tree.has_screen(MALL)) h.tree.register_screen(MALL, [] { return std::make_unique<engine::Node>("MallStandIn"); });
  }
  void TearDown() override {
    reset_adventure();
    StageStateTest::TearDown();
  }
  static void reset_adventure() {
    data::RepeatRun::reset();
    data::StageProgress::unlock_all = false;
    screens::StageSelect::practice_fight = nullptr;
    screens::TeamWidgets::clear_caches();
  }

  // Stars of the signed-out player (stage_progress.cfg).
  void set_offline_stars(const json& stars) {
    core::ConfigFile cfg;  // replaces every earlier star
    for (const auto& [id, n] : stars.items()) cfg.set_value(data::StageProgress::SECTION, id, n);
    ASSERT_TRUE(cfg.save(core::user_path(data::StageProgress::PATH)));
  }
  // Every stage of a chapter (normal or hard) with `n` stars.
  static json chapter_stars(int chapter, int n, bool hard = false) {
    json out = json::object();
    for (int i = 1; i <= 12; ++i) out[std::to_string(chapter + (hard ? 10 : 0)) + "-" + std::to_string(i)] = n;
    return out;
  }

  template <class T>
  T* open(const std::string& screen) {
    EXPECT_TRUE(h.tree.change_screen(screen));
    h.frame();
    return dynamic_cast<T*>(h.tree.current_screen());
  }
  screens::StageSelect* open_stage_map(json chapter = nullptr, json hard = nullptr) {
    if (!chapter.is_null()) h.tree.set_global("stage_map_chapter", chapter);
    if (!hard.is_null()) h.tree.set_global("stage_map_hard", hard);
    return open<screens::StageSelect>(screens::StageSelect::SCREEN);
  }
  screens::StageTeamPopup* open_window(screens::StageSelect* map, const std::string& stage_id) {
    map->_on_medal_pressed(map->medal(stage_id));
    h.frame();
    return map->popup();
  }

  // A press and release on the middle of a control.
  void click(ui::Control* c) {
    const engine::Rect2 r = c->global_rect();
    h.click(r.position + r.size * 0.5f);
  }
  void escape() { h.tap_key(engine::keys::ESCAPE); }
  std::string screen_name() const { return h.tree.current_screen_name(); }
  // Alpha of a toast now.
  static float alpha(const ui::Control* c) { return c->modulate().a; }

  BackendScope scope;
  LangScope lang{"en"};
  HeadlessTree h;
};

}  // namespace torlune::test
