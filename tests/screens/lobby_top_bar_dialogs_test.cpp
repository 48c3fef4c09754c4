// The dialogs of the lobby's profile card: the CHANGE NAME dialog (free-rename rule, validation,
// the paid rename taken once even when confirmed twice, refusals, guests) and the PROFILE PICTURE
// dialog (picture, lobby guards and their limit, order-free compare, dropped choices), and the
// player's own profile window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/user_dir.hpp"
#include "data/team_roster.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/kit/lobby_top_bar.hpp"
#include "signin_fixture.hpp"
#include "ui/button.hpp"
#include "ui/line_edit.hpp"
#include "ui_kit/close_button.hpp"

namespace {

using namespace torlune;
using data::TeamRoster;
using screens::MainLobby;
using screens::ProfileFile;
using test::FakeReply;
using test::rpc;
using test::SignInFixture;
namespace sb = test::supabase;
namespace tb = screens::lobby_top_bar;

MainLobby* open_lobby(SignInFixture& f) {
  f.h.tree.change_screen(MainLobby::SCREEN);
  f.h.frame();
  return f.lobby();
}

// The prompt flag is set before the lobby opens, so a default name such as "Player5" doesn't bring
// up the rename dialog by itself; the tests open it when they need it. The save holds nothing but
// the player, which means no hero copies either.
MainLobby* signed_in_lobby(SignInFixture& f, const json& player, bool guest = false) {
  f.net.sign_in_as("u1", 3600, guest);
  f.net.backend().set_save({{"player", player}});
  f.net.backend().name_prompted = true;
  return open_lobby(f);
}

// Counts the requests that have reached the fake server so far. Requests arrive with a delay, so
// tests that expect none or exactly one call settle() first.
size_t set_profile_calls(SignInFixture& f) { return f.net.requests_to(rpc("set_profile")).size(); }

// Types the name and presses OK.
void rename_to(SignInFixture& f, MainLobby* lobby, const std::string& name) {
  // ASSERT_TRUE returns from the function it stands in, so the helper must return void. A failed
  // click is reported but ends only this helper, and the calling test goes on.
  lobby->_open_rename_dialog();
  lobby->rename_field()->set_text(name);
  ASSERT_TRUE(f.click(lobby->rename_ok()));
}

// A name is free to change when it is "player" or "guest" in any case, followed by one or more
// digits and nothing else. So "pLaYeR1" passes, while "Player" lacks digits, "Player12a" ends in a
// letter and "xPlayer12" has something in front.
TEST(LobbyRename, FreeRenameRule) {
  const std::pair<const char*, bool> cases[] = {{"Player48213", true}, {"GUEST7", true},  {"guest7", true},
                                                {"pLaYeR1", true},     {"Player", false}, {"Player12a", false},
                                                {"Guest", false},      {"Orrin", false},  {"Player 12", false},
                                                {"xPlayer12", false}};
  for (const auto& [name, free] : cases) EXPECT_EQ(tb::rename_is_free(name), free) << name;
}

TEST(LobbyRename, IntroNamesThePrice) {
  SignInFixture f;
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Player48213"}, {"gems", 0}});
  lobby->_open_rename_dialog();
  EXPECT_TRUE(lobby->rename_dialog()->is_visible());
  EXPECT_EQ(lobby->rename_intro()->text(), "Other players will see this name\nYour first name is free.");
  EXPECT_EQ(lobby->rename_field()->text(), "Player48213");
  // The open dialog also holds back the tutorial.
  EXPECT_TRUE(lobby->tutorial_blocked());
}

// "Player" without digits is not a default name, so the price applies. The dialog opens even with
// no diamonds; a shortage is reported only on confirming.
TEST(LobbyRename, IntroNamesThePriceOfAPaidRename) {
  SignInFixture f;
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Player"}, {"gems", 0}});
  lobby->_open_rename_dialog();
  EXPECT_EQ(lobby->rename_intro()->text(), "Other players will see this name\nChanging your name costs 1,000 diamonds.");
}

// The checks run in a fixed order: the trimmed name against the current one, then the length, then
// the price. "A" is therefore refused for its length although the diamonds are short as well.
TEST(LobbyRename, ValidationSendsNothing) {
  SignInFixture f;
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Orrin"}, {"gems", 999}});
  rename_to(f, lobby, "  Orrin ");
  EXPECT_FALSE(lobby->rename_dialog()->is_visible()) << "the same name closes";
  rename_to(f, lobby, "A");
  EXPECT_EQ(lobby->rename_status()->text(), "The name must be 2-16 characters.");
  // Enter in the field confirms as OK does.
  lobby->rename_status()->set_text("");
  lobby->rename_field()->grab_focus();
  f.h.tap_key(engine::keys::ENTER);
  EXPECT_EQ(lobby->rename_status()->text(), "The name must be 2-16 characters.");
  // 999 diamonds are one short of the price of 1,000. The refusal is made on the device and the
  // dialog stays open for another try.
  rename_to(f, lobby, "Sylvara");
  EXPECT_EQ(lobby->rename_status()->text(), "Not enough diamonds.");
  EXPECT_TRUE(lobby->rename_dialog()->is_visible());
  f.settle();
  EXPECT_EQ(set_profile_calls(f), 0u);
  // A seventeenth character cannot be typed.
  lobby->rename_field()->set_text("");
  lobby->rename_field()->grab_focus();
  f.h.type_text("ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(lobby->rename_field()->text(), "ABCDEFGHIJKLMNOP");
}

// The reply is held at the gate, which keeps the first rename in flight while the test confirms
// again by two other ways. One request and one payment must be the result.
TEST(LobbyRename, PaidRenameIsSentAndPaidOnceWhenConfirmedTwice) {
  SignInFixture f;
  auto gate = std::make_shared<test::Gate>();
  f.net.server.on("POST", rpc("set_profile"), FakeReply::json(200, json::object()).held_by(gate));
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Orrin"}, {"gems", 2500}});
  rename_to(f, lobby, "Sylvara");
  EXPECT_EQ(lobby->rename_status()->text(), "Checking…");
  EXPECT_TRUE(lobby->rename_busy());
  EXPECT_TRUE(lobby->rename_ok()->is_disabled());
  // A second OK and Enter in the field while the first request runs.
  lobby->_confirm_rename();
  lobby->rename_field()->grab_focus();
  f.h.tap_key(engine::keys::ENTER);
  // Waits until the first request is really held. The time after it gives a wrongly sent second
  // request the chance to show up.
  ASSERT_TRUE(gate->wait_held(1));
  f.h.advance(0.2);
  gate->open();
  ASSERT_TRUE(f.run_until([&] { return !lobby->rename_busy(); }));
  // Settling before the count matters: a late duplicate would otherwise arrive unnoticed after the
  // check.
  f.settle();
  ASSERT_EQ(set_profile_calls(f), 1u);
  const json body = f.net.requests_to(rpc("set_profile")).front().json_body();
  EXPECT_EQ(body["p_name"], "Sylvara");
  // The call carries name and picture together, so a rename sends the current picture along
  // unchanged.
  EXPECT_EQ(body["p_avatar"], lobby->profile_hero());
  // The reply is an empty object and holds no new balance, so the price is taken off the cached
  // save: 2500 - 1000 = 1500. The label on the top bar must follow.
  EXPECT_EQ(f.net.backend().save()["player"]["gems"], 1500);
  EXPECT_EQ(lobby->amount_label("diamond")->text(), "1,500");
  EXPECT_EQ(f.net.backend().save()["player"]["name"], "Sylvara");
  EXPECT_EQ(f.profile.player_name(), "Sylvara");
  EXPECT_EQ(lobby->name_label()->text(), "Sylvara");
  EXPECT_FALSE(lobby->rename_dialog()->is_visible());
  EXPECT_EQ(lobby->toast()->text(), "Name changed to Sylvara");
  EXPECT_FALSE(lobby->rename_ok()->is_disabled());
}

TEST(LobbyRename, FreeRenameSubtractsNothing) {
  SignInFixture f;
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "GUEST7"}});
  rename_to(f, lobby, "Sylvara");
  ASSERT_TRUE(f.run_until([&] { return !lobby->rename_dialog()->is_visible(); }));
  EXPECT_EQ(set_profile_calls(f), 1u);
  // The save had no diamond entry, and a free rename must not create one, not even with a zero.
  EXPECT_FALSE(f.net.backend().save()["player"].contains("gems"));
}

// The name and the diamonds change only after the server accepts. With 2500 diamonds the price is
// covered, so the request does go out and the refusal comes from the reply. The typed name stays
// in the field for correction.
TEST(LobbyRename, RefusalKeepsTheNameAndTheDiamonds) {
  SignInFixture f;
  f.net.server.on("POST", rpc("set_profile"), sb::raised("name taken"));
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Orrin"}, {"gems", 2500}});
  rename_to(f, lobby, "Sylvara");
  ASSERT_TRUE(f.run_until([&] { return !lobby->rename_busy(); }));
  EXPECT_EQ(lobby->rename_status()->text(), "This name is already taken.");
  EXPECT_TRUE(lobby->rename_dialog()->is_visible());
  EXPECT_EQ(lobby->rename_field()->text(), "Sylvara");
  EXPECT_EQ(f.net.backend().save()["player"]["gems"], 2500);
  EXPECT_EQ(lobby->name_label()->text(), "Orrin");
}

// Here the lobby is opened without a session. Both entry points answer with a toast that names
// their own reason, and the dialog stays closed.
TEST(LobbyRename, SignedOutGetsAToast) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  lobby->_open_rename_dialog();
  EXPECT_FALSE(lobby->rename_dialog()->is_visible());
  EXPECT_EQ(lobby->toast()->text(), "Sign in to change your name.");
  lobby->_open_my_profile();
  EXPECT_EQ(lobby->toast()->text(), "Sign in to see your profile.");
}

TEST(LobbyRename, GuestsGetAToast) {
  SignInFixture g;
  // "Player5" would be a free rename for a full account, so it is the guest flag alone that
  // refuses here.
  MainLobby* lobby = signed_in_lobby(g, {{"game_id", 5}, {"name", "Player5"}}, true);
  lobby->_open_rename_dialog();
  EXPECT_FALSE(lobby->rename_dialog()->is_visible());
  // rfind with position 0 matches only at the start, so this checks the first sentence and leaves
  // the rest of the text open.
  EXPECT_EQ(lobby->toast()->text().rfind("Guests cannot change their name.", 0), 0u);
  // 4.4 s is just inside the 4.5 s of this toast, so it must still be fully opaque and not yet
  // fading.
  g.h.advance(4.4);
  EXPECT_EQ(lobby->toast_box()->modulate().a, 1.0f) << "shown for 4.5 s";
  g.settle();
  EXPECT_EQ(set_profile_calls(g), 0u);
}

TEST(LobbyRename, OwnProfileOffersChangeName) {
  SignInFixture f;
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 4242}, {"name", "Orrin"}, {"gems", 5000}});
  f.net.server.on("POST", rpc("get_profile"), FakeReply::json(200, {{"game_id", 4242}, {"name", "Orrin"}, {"relation", "self"}}));
  lobby->_open_my_profile();
  f.h.frame();
  auto* window = lobby->find_child<ui::Control>("PlayerProfileWindow");
  ASSERT_NE(window, nullptr);
  // The window exists before its content: the button appears only once the profile reply is in,
  // hence the wait.
  ASSERT_TRUE(f.run_until([&] { return window->find_child<ui::Button>("ChangeName") != nullptr; }));
  // The second call must keep the first window and not replace it, since the pointer taken above
  // is used again for the click below.
  lobby->_open_my_profile();
  f.h.frame();
  EXPECT_EQ(lobby->find_children("PlayerProfileWindow").size(), 1u) << "one window at a time";
  EXPECT_TRUE(lobby->_any_window_open());
  // Change Name hands over from one window to the other: the profile window is gone a frame later
  // and the rename dialog is open.
  ASSERT_TRUE(f.click(window->find_child<ui::Button>("ChangeName")));
  f.h.frame();
  EXPECT_EQ(lobby->find_child<ui::Control>("PlayerProfileWindow"), nullptr);
  EXPECT_TRUE(lobby->rename_dialog()->is_visible());
}

// ---- picture dialog

ui::Button* dialog_button(MainLobby* lobby, const char* name) {
  // The search starts at the picture dialog because the rename dialog has a button named "Ok" too.
  return lobby->profile_dialog()->find_child<ui::Button>(name);
}

// Tests use the existence of this file as proof that a guard choice was written.
std::filesystem::path lobby_heroes_file() { return core::user_path(TeamRoster::LOBBY_FILE); }

TEST(LobbyProfileDialog, NoChangeSavesNothing) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  lobby->_open_profile_dialog();
  // The dialog opens with the current picture selected. Badge 0 marks the profile picture and
  // badge 1 a lobby guard, and the guard button's text depends on whether the selected hero
  // already guards.
  EXPECT_EQ(lobby->profile_pick(), "aiden");
  EXPECT_TRUE(lobby->profile_badge("aiden", 0)->is_visible()) << "P on the profile picture";
  EXPECT_TRUE(lobby->profile_badge("aiden", 1)->is_visible()) << "Aiden guards by default";
  EXPECT_EQ(dialog_button(lobby, "Guard")->text(), "Relieve Guard");
  ASSERT_TRUE(f.click(dialog_button(lobby, "Ok")));
  EXPECT_FALSE(lobby->profile_dialog()->is_visible());
  EXPECT_EQ(lobby->toast()->text(), "Saved.");
  // The toast says "Saved." even when nothing changed, so only the missing files show that nothing
  // was written.
  EXPECT_FALSE(std::filesystem::exists(lobby_heroes_file()));
  EXPECT_FALSE(std::filesystem::exists(core::user_path(ProfileFile::PATH)));
}

TEST(LobbyProfileDialog, HeroesNotOwnedCannotBePicked) {
  SignInFixture f;
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Orrin"}, {"avatar", "aiden"}});
  // Signed in, ownership comes from the save's hero copies: none here, so nothing can be picked.
  lobby->_open_profile_dialog();
  lobby->_pick_in_dialog("mira");
  EXPECT_NE(lobby->profile_pick(), "mira");
  f.h.frame();
  EXPECT_EQ(lobby->profile_tile("mira")->find_child<ui::Button>("Press")->tooltip_text(), "Not owned yet");
  EXPECT_EQ(lobby->profile_tile("mira")->get_parent()->find_child<ui::Label>("Name")->text(), "???");
}

// A pick, the pending picture and the applied picture are three separate steps. Set Profile
// changes only the pending one, OK applies and stores it, and closing the dialog throws it away.
TEST(LobbyProfileDialog, PictureIsAppliedOnlyByOk) {
  SignInFixture g;
  MainLobby* lobby = open_lobby(g);
  const auto before = lobby->avatar_face()->texture();
  lobby->_open_profile_dialog();
  lobby->_pick_in_dialog("mira");
  ASSERT_TRUE(g.click(dialog_button(lobby, "SetProfile")));
  EXPECT_EQ(lobby->pending_profile(), "mira");
  EXPECT_TRUE(lobby->profile_badge("mira", 0)->is_visible());
  EXPECT_EQ(lobby->profile_hero(), "aiden") << "not applied yet";
  // Closing drops the pending choice.
  ASSERT_TRUE(g.click(lobby->profile_dialog()->close_button()));
  EXPECT_FALSE(lobby->profile_dialog()->is_visible());
  EXPECT_EQ(lobby->profile_hero(), "aiden");
  lobby->_open_profile_dialog();
  // Opening the dialog starts again from the applied picture, so the dropped "mira" must not come
  // back.
  EXPECT_EQ(lobby->pending_profile(), "aiden");
  lobby->_pick_in_dialog("mira");
  ASSERT_TRUE(g.click(dialog_button(lobby, "SetProfile")));
  ASSERT_TRUE(g.click(dialog_button(lobby, "Ok")));
  EXPECT_EQ(lobby->profile_hero(), "mira");
  EXPECT_EQ(ProfileFile::avatar(), "mira");
  EXPECT_NE(lobby->avatar_face()->texture(), before);
  EXPECT_EQ(lobby->avatar_face()->texture(), lobby->_face_texture("mira"));
  g.settle();
  EXPECT_EQ(set_profile_calls(g), 0u) << "nothing is sent while signed out";
}

TEST(LobbyProfileDialog, SignedInPictureIsSentWithTheUnchangedName) {
  SignInFixture f;
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Orrin"}, {"avatar", "aiden"}});
  // The picture is chosen without the dialog here. As the server call sets name and picture
  // together, the current name has to be sent with it, or it would be lost or changed.
  lobby->_choose_profile("raina");
  f.settle();
  ASSERT_EQ(set_profile_calls(f), 1u);
  const json body = f.net.requests_to(rpc("set_profile")).front().json_body();
  EXPECT_EQ(body["p_name"], "Orrin");
  EXPECT_EQ(body["p_avatar"], "raina");
  EXPECT_EQ(f.net.backend().save()["player"]["avatar"], "raina");
  EXPECT_EQ(ProfileFile::avatar(), "raina");
}

TEST(LobbyProfileDialog, GuardsUpToTheLimitOrderFree) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  lobby->_open_profile_dialog();
  // Aiden already guards; nine more fill the ten places.
  std::vector<std::string> owned;
  for (const auto& row : tb::PROFILE_HEROES) {
    if (TeamRoster::is_owned(row.id)) owned.emplace_back(row.id);
  }
  // Eleven owned heroes are needed: ten to fill the places and one more to be refused. The loop
  // below skips index 0 because Aiden comes first in the list and guards already.
  ASSERT_GE(owned.size(), 11u);
  for (size_t i = 1; i < 10; ++i) {
    lobby->_pick_in_dialog(owned[i]);
    lobby->_toggle_lobby_guard();
  }
  ASSERT_EQ(lobby->pending_guards().size(), 10u);
  lobby->_pick_in_dialog(owned[10]);
  EXPECT_EQ(dialog_button(lobby, "Guard")->text(), "Lobby Guard");
  // A refused toggle leaves the ten pending guards as they are and only shows the toast.
  lobby->_toggle_lobby_guard();
  EXPECT_EQ(lobby->pending_guards().size(), 10u);
  EXPECT_EQ(lobby->toast()->text(), "Only 10 heroes can guard the lobby.");
  // Relieving one makes room.
  lobby->_pick_in_dialog(owned[3]);
  lobby->_toggle_lobby_guard();
  lobby->_pick_in_dialog(owned[10]);
  lobby->_toggle_lobby_guard();
  EXPECT_EQ(lobby->pending_guards().back(), owned[10]);
  lobby->_confirm_profile_dialog();
  EXPECT_EQ(TeamRoster::lobby_choice().size(), 10u);
  EXPECT_EQ(TeamRoster::lobby_choice().back(), owned[10]) << "stored in the order chosen";
  EXPECT_EQ(lobby->profile_hero(), "aiden") << "the picture did not change";

  // The same guards in another order store nothing.
  const std::vector<std::string> stored = TeamRoster::lobby_choice();
  // Two toggles take the first guard out and append it again, which gives the same ten names in
  // another order.
  lobby->_open_profile_dialog();
  lobby->_pick_in_dialog(stored.front());
  lobby->_toggle_lobby_guard();
  lobby->_toggle_lobby_guard();  // back in, now at the end
  EXPECT_NE(lobby->pending_guards(), stored);
  // The file is deleted before confirming, so if it exists afterwards it can only have been
  // written by that confirmation.
  std::filesystem::remove(lobby_heroes_file());
  lobby->_confirm_profile_dialog();
  EXPECT_FALSE(std::filesystem::exists(lobby_heroes_file())) << "a new order alone is no change";

  // Removing every guard stores an empty list, which stays empty.
  lobby->_open_profile_dialog();
  EXPECT_EQ(lobby->pending_guards(), std::vector<std::string>{"aiden"}) << "nothing stored: Aiden by default";
  // Aiden is selected when the dialog opens, so this toggle removes the only guard. A stored empty
  // list differs from a missing file: the first means no guards, the second falls back to Aiden.
  lobby->_toggle_lobby_guard();
  lobby->_confirm_profile_dialog();
  ASSERT_TRUE(std::filesystem::exists(lobby_heroes_file()));
  EXPECT_TRUE(TeamRoster::lobby_choice().empty());
}

// The walkers must change as soon as the dialog is confirmed, without entering the lobby again. A
// new picture rebuilds them too, although the guards stay the same.
TEST(LobbyProfileDialog, OkRebuildsTheWalkingGuardsAtOnceWhenGuardsOrPictureChanged) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  // The ids are read from the HUD on each call, so the result is never left over from before a
  // confirmation.
  auto walking = [&] {
    std::vector<std::string> ids;
    for (const auto& w : lobby->hud()->walkers()) ids.push_back(w.id);
    return ids;
  };
  ASSERT_EQ(walking(), std::vector<std::string>{"aiden"});
  struct Case {
    const char* what;
    std::function<void()> choose;
    bool rebuilt;
    std::vector<std::string> walkers;
  };
  // The cases share one lobby and build on each other, so their order matters: the second adds
  // Mira, and the two after it start from Aiden and Mira.
  const Case cases[] = {
      {"nothing changed", [] {}, false, {"aiden"}},
      {"one more guard", [&] { lobby->_pick_in_dialog("mira"); lobby->_toggle_lobby_guard(); }, true, {"aiden", "mira"}},
      {"the same guards in another order",
       [&] {
         lobby->_pick_in_dialog("aiden");
         lobby->_toggle_lobby_guard();
         lobby->_toggle_lobby_guard();
       },
       false, {"aiden", "mira"}},
      {"another picture", [&] { lobby->_pick_in_dialog("raina"); ASSERT_TRUE(f.click(dialog_button(lobby, "SetProfile"))); },
       true, {"aiden", "mira"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lobby->_open_profile_dialog();
    c.choose();
    // The address of the first walker's node tells a rebuild from an untouched list, even when the
    // ids are equal. It is only compared later and not followed, since a rebuild may have removed
    // the node.
    const engine::Node* first = lobby->hud()->walkers().front().node;
    lobby->_confirm_profile_dialog();
    EXPECT_EQ(walking(), c.walkers) << "before the lobby is entered again";
    // The next line calls front(), which needs at least one walker.
    ASSERT_FALSE(lobby->hud()->walkers().empty());
    EXPECT_EQ(lobby->hud()->walkers().front().node != first, c.rebuilt);
    // The frame lets the work of this case finish before the next one opens the dialog again.
    f.h.frame();
  }
}

// Both dialogs are open at once, and each press of Escape closes just one of them: the picture
// dialog first, then the rename dialog.
TEST(LobbyProfileDialog, EscapeClosesThePictureDialogFirst) {
  SignInFixture f;
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Orrin"}});
  lobby->_open_rename_dialog();
  lobby->_open_profile_dialog();
  f.h.tap_key(engine::keys::ESCAPE);
  EXPECT_FALSE(lobby->profile_dialog()->is_visible());
  EXPECT_TRUE(lobby->rename_dialog()->is_visible());
  f.h.tap_key(engine::keys::ESCAPE);
  EXPECT_FALSE(lobby->rename_dialog()->is_visible());
}

}  // namespace
