#pragma once
// The battle's result pieces in a headless tree: a full-screen host standing for the
// interface's MainControl, the route pages registered by name, the run-long hand-over state of
// the modes reset around each test, and helpers that find built controls by name and type.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend_scope.hpp"
#include "battle/battle_prototype.hpp"
#include "data/arena_db.hpp"
#include "data/dungeon_db.hpp"
#include "data/pvp_match.hpp"
#include "data/repeat_run.hpp"
#include "data/stage_state_guard.hpp"
#include "data/tower_db.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "screens/kit/results/battle_result_window.hpp"
#include "screens/battle_view/battle_results.hpp"
#include "screens/battle_view/route_stand_ins.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"

namespace torlune::test {

class ResultTest : public StageStateTest {
 protected:
  static constexpr engine::Vec2 SCREEN{1152, 648};

  void SetUp() override {
    StageStateTest::SetUp();
    reset_modes();
    render::set_canvas_size(h.tree, SCREEN);
    h.tree.register_screen(std::string(battle::BattlePrototype::SCENE_NAME),
                           [] { return std::make_unique<ui::Control>("BattleStandIn"); });
    h.tree.register_screen(screens::BattleResults::LOBBY, [] { return std::make_unique<ui::Control>("Lobby"); });
    screens::register_route_stand_ins(h.tree);
    host = h.add<ui::Control>("MainControl");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  }
  void TearDown() override {
    reset_modes();
    StageStateTest::TearDown();
  }
  static void reset_modes() {
    data::RepeatRun::reset();
    data::PvpMatch::arena = false;
    data::DungeonDB::info = {};
    data::TowerDb::info = {};
  }

  // A window configured by `fill`, added under the host and built.
  screens::BattleResultWindow* window(const std::function<void(screens::BattleResultWindow&)>& fill) {
    auto w = std::make_unique<screens::BattleResultWindow>();
    fill(*w);
    auto* raw = host->add_child(std::move(w));
    h.frame();
    return raw;
  }

  // --- finding built controls ---
 public:
  template <class T>
  static void collect(engine::Node* node, std::vector<T*>& out, const std::function<bool(T*)>& keep) {
    for (engine::Node* child : node->get_children()) {
      if (auto* t = dynamic_cast<T*>(child); t && keep(t)) out.push_back(t);
      collect<T>(child, out, keep);
    }
  }
  // Every descendant of `node` of type T whose name starts with `prefix`, in tree order.
  template <class T>
  static std::vector<T*> find_all(engine::Node* node, const std::string& prefix = "") {
    std::vector<T*> out;
    collect<T>(node, out, [&](T* t) { return t->name().rfind(prefix, 0) == 0; });
    return out;
  }
  template <class T>
  static T* find(engine::Node* node, const std::string& prefix) {
    auto all = find_all<T>(node, prefix);
    return all.empty() ? nullptr : all.front();
  }
  static std::vector<std::string> texts(const std::vector<ui::Label*>& labels) {
    std::vector<std::string> out;
    for (auto* l : labels) out.push_back(l->text());
    return out;
  }


 protected:
  BackendScope backend;
  LangScope lang{"en"};
  HeadlessTree h;
  ui::Control* host = nullptr;
};

}  // namespace torlune::test
