#pragma once
// Pictures of a lobby window through the GL back end, signed in against the fake backend: the
// game settings in force, the stand-in pack mounted and, for English and Thai in turn, a fresh
// signed-in backend that takes the game's log events.
#include <functional>
#include <string>

#include "backend_net.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "ui/ui_gl.hpp"

namespace torlune::test {

struct SignedInWindowGl : UiGlTest {
  services::GameSettings settings;

  void TearDown() override {
    services::Lang::set_source(nullptr);
    services::GameSettings::set_instance(nullptr);
    UiGlTest::TearDown();
  }

  // Runs `shots(net, lang, size)` once per language in a w x h window; `size` ends the pictures'
  // names ("_1152x648.png").
  void each_language(int w, int h,
                     const std::function<void(BackendNet&, const std::string&, const std::string&)>& shots) {
    if (!open_window(w, h)) return;
    services::GameSettings::set_instance(&settings);
    screens::visuals::StandInPack::mount();
    const std::string size = "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      BackendNet net;
      services::Lang::set_source([lang] { return lang; });
      net.sign_in_as("u1");
      net.server.on("POST", rpc("log_event"), FakeReply::empty(204));
      shots(net, lang, size);
      net.settle();
    }
  }
};

}  // namespace torlune::test
