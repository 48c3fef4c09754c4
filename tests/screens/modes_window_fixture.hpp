#pragma once
// The mode windows' tests: a headless tree at the reference size with an empty host screen and
// a stand-in battle scene, English texts, the settings and profile services, the backend on the
// fake server and the modes' run-long records reset around each test.
#include <gtest/gtest.h>

#include <memory>

#include "backend_net.hpp"
#include "data/mode_state.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"
#include "ui/control.hpp"

namespace torlune::test {

class ModeWindowTest : public ModeStateTest {
 protected:
  static constexpr const char* BATTLE = "BattlePrototype";

  void SetUp() override {
    ModeStateTest::SetUp();
    services::GameSettings::set_instance(&settings);
    services::PlayerProfile::set_instance(&profile);
    render::set_canvas_size(h.tree, {1152, 648});
    h.tree.register_screen("Host", [] { return std::make_unique<ui::Control>("Host"); });
    h.tree.register_screen(BATTLE, [] { return std::make_unique<ui::Control>("Battle"); });
    net.server.on("POST", rpc("log_event"), FakeReply::empty(204));
    h.tree.change_screen("Host");
    h.frame();
    host = dynamic_cast<ui::Control*>(h.tree.current_screen());
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  }
  void TearDown() override {
    net.settle();
    services::PlayerProfile::set_instance(nullptr);
    services::GameSettings::set_instance(nullptr);
    ModeStateTest::TearDown();
  }
  // Signed in as player 77 owning one copy of Aiden (or the copies given).
  void sign_in_player(json copies = json::array({{{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 12}}})) {
    net.sign_in_as("u1");
    net.backend().set_save({{"player", {{"game_id", 77}, {"level", 30}}}});
    net.backend().set_hero_copies(std::move(copies));
  }

  BackendNet net;
  HeadlessTree h;
  LangScope lang{"en"};
  services::GameSettings settings;
  services::PlayerProfile profile;
  ui::Control* host = nullptr;
};

}  // namespace torlune::test
