#pragma once
// The sign-in and lobby screens in a headless tree on the manual clock, against the fake backend.
//
//   SignInFixture f;                 // registers the screens, answers the save load for "u1"
//   f.open();                        // changes to the sign-in screen
//   f.click(f.screen()->guest_button());
//   ASSERT_TRUE(f.run_until([&] { return f.lobby(); }));
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "main_queue_wait.hpp"
#include "render/canvas_layer.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/screen_registry.hpp"
#include "screens/start/login_screen.hpp"
#include "services/player_profile.hpp"
#include "supabase_shapes.hpp"

namespace torlune::test {

inline const char* const SIGNUP = "/auth/v1/signup";
inline const char* const TOKEN = "/auth/v1/token";

inline FakeReply grant(const std::string& user, bool guest = false) {
  const json u = supabase::auth_user(user, guest ? "" : user + "@example.com", guest);
  return FakeReply::json(200, supabase::auth_session("access-" + user, "refresh-" + user, 3600, u));
}

class SignInFixture {
 public:
  SignInFixture() {
    services::PlayerProfile::set_instance(&profile);
    render::set_canvas_size(h.tree, {1152, 648});
    screens::register_all(h.tree);
    h.tree.register_screen(screens::LoginScreen::START, [] {
      auto s = std::make_unique<ui::Control>("StartScreen");
      return s;
    });
    net.server.on("POST", rpc("log_event"), FakeReply::empty(204));
    script_save(player(4242, "Mira"));
  }
  ~SignInFixture() { services::PlayerProfile::set_instance(nullptr); }

  static json player(std::int64_t game_id, const std::string& name) {
    return {{"player", {{"game_id", game_id}, {"name", name}, {"avatar", "lumi"}, {"level", 7}, {"gold", 900}}}};
  }
  // The procedures of a save load; `ensure` answers the save.
  void script_save(const json& save) { script_save(FakeReply::json(200, save)); }
  void script_save(FakeReply ensure) { script_save_on(net.server, std::move(ensure)); }
  static void script_save_on(FakeServer& server, FakeReply ensure) {
    server.on("POST", rpc("ensure_player"), std::move(ensure));
    server.on("POST", rpc("claim_session"), FakeReply::json(200, ""));
    server.on("POST", rpc("get_story_seen"), FakeReply::json(200, json::array()));
    server.on("POST", rpc("get_hero_copies"), FakeReply::json(200, json::array()));
    server.on("POST", rpc("get_hero_awakens"), FakeReply::json(200, json::object()));
    server.on("POST", rpc("get_stage_teams"), FakeReply::json(200, json::object()));
    server.on("POST", rpc("set_profile"), FakeReply::json(200, json::object()));
  }

  void open() {
    h.tree.change_screen(screens::LoginScreen::SCREEN);
    h.frame();
  }
  screens::LoginScreen* screen() { return dynamic_cast<screens::LoginScreen*>(h.tree.current_screen()); }
  screens::MainLobby* lobby() { return dynamic_cast<screens::MainLobby*>(h.tree.current_screen()); }

  // Frames of 50 ms until `done` holds, waiting on the main queue (never sleeping) while the fake
  // server answers. False when it never held.
  template <class F>
  bool run_until(F done, int max_frames = 400) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      drain_until(
          [&] {
            // Blocks only while a request is out and nothing else is due: repeating timers must
            // not run the game clock ahead of the server's answer.
            return done() || h.tree.has_frame_work() || net.backend().requests_in_flight() == 0;
          },
          std::chrono::milliseconds(500));
      h.advance(0.05);
    }
    return done();
  }
  // Lets every started request come back and the screen settle.
  void settle() {
    net.settle();
    run_until([] { return false; }, 30);
  }

  // A press at the middle of the control, through the input router.
  bool click(ui::Control* c) {
    h.frame();
    return h.click(c->global_rect().center());
  }

  std::string status() { return screen()->status_label()->is_visible() ? screen()->status_label()->text() : ""; }

  BackendNet net;
  HeadlessTree h;
  services::PlayerProfile profile;
};

}  // namespace torlune::test
