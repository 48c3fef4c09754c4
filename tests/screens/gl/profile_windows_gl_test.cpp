// The lobby's social windows (party views, friends, invite, mail, ranking, own profile) through
// the GL back end with filled lists, in English and Thai at two window sizes. Each picture is
// written to $TORLUNE_TEST_ARTIFACTS to be looked at.
#include <gtest/gtest.h>

#include "../profile_fixture.hpp"
#include "lobby_gl_fixture.hpp"

namespace {

using namespace torlune;
using screens::MainLobby;

struct SocialWindowsGl : test::LobbyGlTest {
  void shoot(int w, int h) {
    const Player player{.script = [](test::SignInFixture& f) { test::script_social(f.net.server, 48213); }};
    each_language(w, h, player, [&](test::SignInFixture& f, MainLobby* lobby, const std::string& tag) {
      f.h.advance(1.0);
      for (const auto& shot : test::social_shots()) {
        ASSERT_TRUE(shot.open(lobby, f)) << shot.name;
        f.h.frames(3);
        save_artifact(render(f.h.tree), "social_" + shot.name + "_" + tag);
      }
    });
  }
};

TEST_F(SocialWindowsGl, At1152x648) {
  if (open_window(1152, 648)) shoot(1152, 648);
}

TEST_F(SocialWindowsGl, At1920x1080) {
  if (open_window(1920, 1080)) shoot(1920, 1080);
}

}  // namespace
