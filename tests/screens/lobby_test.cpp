// The first lobby (player card, one-shot notice, the rename prompt and rename, account switch),
// and the forced sign-out notice with Reconnect.
#include <gtest/gtest.h>

#include "backend/backend_host.hpp"
#include "screens/overlays/forced_sign_out_notice.hpp"
#include "services/game_settings.hpp"
#include "lang_scope.hpp"
#include "services/lang.hpp"
#include "settle_check.hpp"
#include "signin_fixture.hpp"
#include "ui/button.hpp"
#include "ui/h_slider.hpp"
#include "ui/line_edit.hpp"
#include "ui/option_button.hpp"

namespace {

using namespace torlune;
using screens::ForcedSignOutNotice;
using screens::MainLobby;
using test::FakeReply;
using test::rpc;
using test::SignInFixture;
namespace sb = test::supabase;

// Callers run this before they open the lobby, since the name, the level and the rename prompt are
// settled from the session and the save when the lobby is entered.
void signed_in_with(SignInFixture& f, const json& save, bool guest = false) {
  f.net.sign_in_as("u1", 3600, guest);
  f.net.backend().set_save(save);
}

// Several tests call this twice to enter the lobby again. State that must survive this, such as
// the notice or the asked flag, is kept by the backend and not by the screen.
MainLobby* open_lobby(SignInFixture& f) {
  f.h.tree.change_screen(MainLobby::SCREEN);
  f.h.frame();
  return f.lobby();
}

// While signed out the card shows the name stored on the device. Once a save is present its name
// wins, although the device still holds "Vesper".
TEST(MainLobby, ShowsTheCachedPlayerOrTheLocalName) {
  SignInFixture f;
  f.profile.set_player_name("Vesper");
  MainLobby* lobby = open_lobby(f);
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->name_label()->text(), "Vesper");

  signed_in_with(f, SignInFixture::player(4242, "Mira"));
  lobby = open_lobby(f);
  EXPECT_EQ(lobby->name_label()->text(), "Mira");
  EXPECT_EQ(lobby->level_label()->text(), "7");
  EXPECT_FALSE(lobby->rename_dialog()->is_visible());
}

TEST(MainLobby, LastNoticeIsShownOnceAsAToast) {
  SignInFixture f;
  f.net.backend().last_notice = "Could not set the name";
  MainLobby* lobby = open_lobby(f);
  EXPECT_TRUE(lobby->toast_box()->is_visible());
  EXPECT_EQ(lobby->toast()->text(), "Could not set the name");
  // Showing the notice also empties it on the backend. Without that, the second visit to the lobby
  // below would show the toast again.
  EXPECT_EQ(f.net.backend().last_notice, "");
  // The first step ends 0.05 s into the fade, where the box must still be visible. The second adds
  // the whole fade time and so ends 0.05 s past its end.
  f.h.advance(MainLobby::TOAST_SECONDS + 0.05);
  EXPECT_TRUE(lobby->toast_box()->is_visible()) << "fading out";
  f.h.advance(MainLobby::TOAST_FADE);
  EXPECT_FALSE(lobby->toast_box()->is_visible());
  lobby = open_lobby(f);
  EXPECT_FALSE(lobby->toast_box()->is_visible());
}

// The prompt needs an account that is no guest and a name of the default form. "Player5" is asked
// about for a full account and left alone for a guest, while "Orrin" counts as chosen.
TEST(MainLobby, DefaultNameIsAskedOncePerSignIn) {
  struct Case {
    const char* what;
    bool guest;
    const char* name;
    bool asked;
  } cases[] = {{"default name", false, "Player5", true},
               {"guest", true, "Player5", false},
               {"chosen name", false, "Orrin", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own fixture, because the asked flag stays set on the backend and would
    // silence the cases that follow.
    SignInFixture f;
    signed_in_with(f, SignInFixture::player(5, c.name), c.guest);
    MainLobby* lobby = open_lobby(f);
    EXPECT_EQ(lobby->rename_dialog()->is_visible(), c.asked);
    EXPECT_EQ(f.net.backend().name_prompted, c.asked);
    if (!c.asked) continue;
    EXPECT_EQ(lobby->rename_status()->text(), "Choose your player name (it must be unique)");
    // The second entry meets the same default name, so only the backend's flag can keep the dialog
    // closed.
    lobby = open_lobby(f);
    EXPECT_FALSE(lobby->rename_dialog()->is_visible()) << "asked only once until the next sign-out";
  }
}

// The default name makes the lobby open the dialog by itself, so the test doesn't have to open it.
// The blanks around the typed name must be gone in the request, the save, the device profile and
// the card alike.
TEST(MainLobby, RenameWritesTheSaveAndTheDeviceName) {
  SignInFixture f;
  signed_in_with(f, SignInFixture::player(5, "Player5"));
  MainLobby* lobby = open_lobby(f);
  ASSERT_TRUE(lobby->rename_dialog()->is_visible());
  auto* field = lobby->rename_dialog()->find_child<ui::LineEdit>("NameField");
  field->set_text("  Sylvara ");
  ASSERT_TRUE(f.click(lobby->rename_dialog()->find_child<ui::Button>("Ok")));
  // The rename goes through a request and is not finished when the click returns, so frames run
  // until the dialog closes.
  ASSERT_TRUE(f.run_until([&] { return !lobby->rename_dialog()->is_visible(); }));
  EXPECT_EQ(f.net.requests_to(rpc("set_profile")).back().json_body()["p_name"], "Sylvara");
  EXPECT_EQ(f.net.backend().save()["player"]["name"], "Sylvara");
  EXPECT_EQ(f.profile.player_name(), "Sylvara");
  EXPECT_EQ(lobby->name_label()->text(), "Sylvara");
}

TEST(MainLobby, FailedRenameKeepsEverything) {
  SignInFixture f;
  signed_in_with(f, SignInFixture::player(5, "Player5"));
  // The refusal has to be in place before OK is clicked, as it is the answer to that request.
  f.net.server.on("POST", rpc("set_profile"), sb::raised("name taken"));
  MainLobby* lobby = open_lobby(f);
  lobby->rename_dialog()->find_child<ui::LineEdit>("NameField")->set_text("Sylvara");
  ASSERT_TRUE(f.click(lobby->rename_dialog()->find_child<ui::Button>("Ok")));
  auto* message = lobby->rename_status();
  // The end of the busy state is what to wait for here: unlike a successful rename, a refused one
  // doesn't close the dialog.
  ASSERT_TRUE(f.run_until([&] { return !lobby->rename_busy(); }));
  EXPECT_EQ(message->text(), "This name is already taken.");
  EXPECT_EQ(f.net.backend().save()["player"]["name"], "Player5");
  // "Tester" is the device name from before the sign-in. Neither the save's "Player5" nor the
  // refused name may replace it.
  EXPECT_EQ(f.profile.player_name(), "Tester");
}

TEST(MainLobby, SwitchAccountSignsOutToTheSignInScreen) {
  SignInFixture f;
  signed_in_with(f, SignInFixture::player(5, "Orrin"));
  MainLobby* lobby = open_lobby(f);
  // The settings are opened at the account section, where the button is looked up by its node
  // name.
  lobby->open_settings("account");
  auto* sw = lobby->settings_window()->find_child<ui::Button>("SwitchAccount");
  ASSERT_NE(sw, nullptr);
  ASSERT_TRUE(f.click(sw));
  f.h.frame();
  // The session ends at once, within a frame of the click, while the change of screen waits for
  // the fade-out checked below.
  EXPECT_FALSE(f.net.backend().is_signed_in());
  f.h.advance(MainLobby::FADE_OUT + 0.05);
  f.h.frame();
  EXPECT_NE(f.screen(), nullptr) << "on the sign-in screen after the fade";
}

// ---- forced sign-out notice over the real screens

// The backend's node with the notice installed on it.
engine::Node* notice_host(SignInFixture& f) {
  auto* host = f.h.add<backend::BackendHost>();
  // This frame has zero length, so the new node gets a frame before the notice is installed and no
  // game time passes.
  f.h.frame(0.0);
  ForcedSignOutNotice::install(f.net.backend(), host);
  return host;
}

// Collects the notices among the host's direct children. One that is queued for deletion counts as
// gone already, so a test needn't wait for the frame that removes it.
std::vector<ForcedSignOutNotice*> notices(engine::Node* host) {
  std::vector<ForcedSignOutNotice*> out;
  for (auto* n : host->get_children()) {
    if (auto* w = dynamic_cast<ForcedSignOutNotice*>(n); w && !w->is_queued_for_deletion()) out.push_back(w);
  }
  return out;
}

TEST(ForcedNotice, OneNoticeForSeveralCauses) {
  SignInFixture f;
  engine::Node* host = notice_host(f);
  signed_in_with(f, SignInFixture::player(4242, "Mira"));
  f.open();
  auto& be = f.net.backend();
  // The first cause decides the text: the kick comes last, yet the title must still speak of the
  // other device. The later calls may neither add a second notice nor rewrite the first.
  be._handle_session_replaced();
  be._handle_session_replaced();
  be._handle_kicked(true);
  f.h.frame();
  // This has to be an ASSERT, because front() on an empty vector is undefined.
  ASSERT_EQ(notices(host).size(), 1u);
  ForcedSignOutNotice* w = notices(host).front();
  EXPECT_EQ(w->layer(), 250);
  EXPECT_EQ(w->dialog()->title_label()->text(), "SIGNED IN ELSEWHERE");
  EXPECT_NE(w->message()->text().find("signed in on another device"), std::string::npos);
  EXPECT_FALSE(be.is_signed_in());
}

// Both cases press the same button; what differs is whether a session is left to restore. A
// replaced session leads back to the lobby, a ban to the sign-in screen.
TEST(ForcedNotice, ReconnectLeadsToTheLobbyOrTheSignInScreen) {
  struct Case {
    const char* what;
    bool banned;
    const char* screen;
  } cases[] = {{"replaced session, tokens still good", false, MainLobby::SCREEN},
               {"ban, stored session deleted", true, screens::LoginScreen::SCREEN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SignInFixture f;
    engine::Node* host = notice_host(f);
    signed_in_with(f, SignInFixture::player(4242, "Mira"));
    // The gate holds back the reply with the save, so the reconnect is still running when the
    // disabled button is checked. With an immediate reply that state could be over too soon to
    // see.
    auto gate = std::make_shared<test::Gate>();
    f.script_save(FakeReply::json(200, SignInFixture::player(4242, "Mira")).held_by(gate));
    auto& be = f.net.backend();
    if (c.banned) {
      be._handle_blocked(true, R"({"message":"banned: cheating"})");
    } else {
      be._handle_session_replaced();
    }
    f.h.frame();
    ASSERT_EQ(notices(host).size(), 1u);
    ForcedSignOutNotice* w = notices(host).front();
    // This pointer is used after the click only in the case without a ban. After a ban the notice
    // and its button may be deleted by then.
    ui::Button* reconnect = w->reconnect_button();
    ASSERT_TRUE(f.click(reconnect));
    // (After a ban nothing can be restored: the notice goes within the same frame.)
    if (!c.banned) { EXPECT_TRUE(reconnect->is_disabled()); }
    gate->open();
    ASSERT_TRUE(f.run_until([&] { return f.h.tree.current_screen_name() == c.screen; }));
    EXPECT_TRUE(notices(host).empty());
    // A finished reconnect, or the return to the sign-in screen, must also take the backend out of
    // its dead state and not just remove the notice.
    EXPECT_FALSE(be.is_dead());
  }
}

}  // namespace
