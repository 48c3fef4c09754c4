// Each screen and the windows it opens come to rest in English and Thai: a frame or two after a
// change the deferred phase runs dry, a quiet frame lays nothing out, and nothing warns. (A
// wrapped label on a page that is built hidden kept the start screen laying out every frame.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend_net.hpp"
#include "lang_scope.hpp"
#include "screens/common/link_email_dialog.hpp"
#include "services/game_settings.hpp"
#include "settle_check.hpp"
#include "signin_fixture.hpp"
#include "start_fixture.hpp"

namespace {

using namespace torlune;

struct Step {
  const char* what;
  std::function<void()> act;
  int max_frames = 2;
};

// Runs the steps in order on one screen; after each the tree must come to rest. With `net`, every
// request a frame started is answered before the next frame runs, and a frame that left a request
// out is not the quiet one, so an answer lands on the same frame however busy the machine is.
void expect_each_step_settles(test::HeadlessTree& h, const std::vector<Step>& steps,
                              test::BackendNet* net = nullptr) {
  const std::function<void()> answer_all = [net] {
    if (net) net->settle();
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    test::WarningCapture warnings;
    s.act();
    const int frames = test::frames_to_settle(h, 12, answer_all, [net] { return net && net->backend().requests_in_flight() > 0; });
    EXPECT_GT(frames, 0) << "the deferred phase keeps finding work";
    EXPECT_LE(frames, s.max_frames);
    answer_all();
    h.frame();
    EXPECT_EQ(h.tree.stats().deferred_calls, 0u) << "a quiet frame lays nothing out";
    EXPECT_TRUE(warnings.lines.empty()) << warnings.first();
  }
}

TEST(ScreensComeToRest, StartScreenAndItsWindows) {
  for (const char* language : {"en", "th"}) {
    SCOPED_TRACE(language);
    test::LangScope lang(language);
    test::StartFixture f;
    screens::StartScreen* s = nullptr;
    expect_each_step_settles(f.h, {
        {"opened", [&] { f.open(); s = f.screen(); }},
        {"news tab 2", [&] { f.h.click(s->tab(1)->global_rect().center()); }},
        {"news tab 3", [&] { f.h.click(s->tab(2)->global_rect().center()); }},
        {"settings", [&] { s->_open_settings_dialog(); }},
        {"server list", [&] { s->_open_server_dialog(); }},
        {"exit", [&] { s->_open_exit_dialog(); }},
    });
  }
}

TEST(ScreensComeToRest, SignInAndLobbyAndTheirWindows) {
  for (const char* language : {"en", "th"}) {
    SCOPED_TRACE(language);
    test::LangScope lang(language);
    test::SignInFixture f;
    services::GameSettings settings;
    services::GameSettings::set_instance(&settings);
    screens::LoginScreen* s = nullptr;
    expect_each_step_settles(f.h, {
        {"sign-in opened", [&] { f.open(); s = f.screen(); }},
        {"e-mail form", [&] { s->_on_toggle_email(); }},
        {"register", [&] { s->_set_mode("register"); }},
        {"long status", [&] { s->_set_status("The server did not answer in time; check the connection and try again", true); }},
        {"forgot password", [&] { s->_open_forgot_dialog(); }},
        {"new password", [&] { s->_open_new_password_dialog(); }},
        {"resume box", [&] { s->_show_resume(); }},
    }, &f.net);
    f.net.sign_in_as("u1", 3600, true);
    f.net.backend().set_save(test::SignInFixture::player(5, "Player5"));
    screens::MainLobby* lobby = nullptr;
    expect_each_step_settles(f.h, {
        // The change itself waits a frame; the town's hidden card windows wrap their texts on the next;
        // the answers to the lobby's first calls lay the top bar out once more; the chat's history,
        // whisper, game-master and shout-price calls go one after another, a frame each.
        {"lobby opened", [&] { f.h.tree.change_screen(screens::MainLobby::SCREEN); }, 8},
        {"rename", [&] {
           lobby = f.lobby();
           lobby->rename_status()->set_text("Choose your player name (it must be unique)");
           lobby->rename_dialog()->show();
         }},
        {"profile picture", [&] { lobby->_open_profile_dialog(); }},
        {"settings", [&] { lobby->open_settings("keys"); }},
        {"link e-mail", [&] { screens::LinkEmailDialog::open(lobby); }},
    }, &f.net);
    services::GameSettings::set_instance(nullptr);
  }
}

}  // namespace
