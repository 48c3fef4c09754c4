// The forced sign-out notice: one window above every screen with the cause's title and message,
// no way out but Reconnect, and where Reconnect leads.
#include <gtest/gtest.h>

#include "backend/backend_host.hpp"
#include "backend_net.hpp"
#include "platform/main_queue.hpp"
#include "screens/overlays/forced_sign_out_notice.hpp"
#include "ui/ui_harness.hpp"
#include "ui_kit/close_button.hpp"

namespace {

using namespace torlune;
using screens::ForcedSignOutNotice;
using test::BackendNet;
using test::FakeReply;
using test::rpc;

// Puts the host in the tree and runs a frame before the notice is installed on it. The three
// screens are bare nodes, because the tests look only at the screen name that Reconnect leads to.
// Each test starts signed in, on the battle screen, with session key "key-1".
struct NoticeFixture : ::testing::Test {
  BackendNet net;
  test::UiHarness h;
  backend::BackendHost* host = nullptr;

  backend::Backend& be() { return net.backend(); }
  void SetUp() override {
    host = h.add<backend::BackendHost>();
    h.frame(0.0);
    ForcedSignOutNotice::install(be(), host);
    for (const char* name : {ForcedSignOutNotice::LOBBY_SCREEN, ForcedSignOutNotice::SIGN_IN_SCREEN}) {
      h.tree.register_screen(name, [name] { return std::make_unique<engine::Node>(name); });
    }
    h.tree.register_screen("battle", [] { return std::make_unique<engine::Node>("battle"); });
    h.tree.change_screen("battle");
    net.sign_in_as("u1");
    be().session_key = "key-1";
    h.frame();
  }
  // Leaves out notices already queued for deletion, so a closed one stops counting at once and not
  // only after the frame that frees it.
  std::vector<ForcedSignOutNotice*> notices() const {
    std::vector<ForcedSignOutNotice*> out;
    for (auto* n : host->get_children())
      if (auto* notice = dynamic_cast<ForcedSignOutNotice*>(n); notice && !notice->is_queued_for_deletion())
        out.push_back(notice);
    return out;
  }
  // Frames until `done`, blocking on the main-thread queue while answers are on their way.
  bool pump(const std::function<bool()>& done) { return test::frames_until(h, done); }
};

// The server's answer "banned: Cheating" is split: the prefix selects the title and the first line
// of the message, and the reason after it becomes the second line.
TEST_F(NoticeFixture, OneWindowAboveEveryScreenWithTheCausesTexts) {
  be()._handle_blocked(true, R"({"message":"banned: Cheating"})");
  be()._handle_session_replaced();  // the same episode: ignored
  h.frame();
  auto list = notices();
  ASSERT_EQ(list.size(), 1u);
  ForcedSignOutNotice* n = list[0];
  EXPECT_EQ(n->layer(), 250);
  // The notice hangs on the backend's host and not on the current screen, so a screen change does
  // not take it away.
  EXPECT_EQ(n->get_parent(), host) << "stays while the screen below changes";

  auto* d = n->dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->is_visible());
  EXPECT_EQ(d->title_label()->text(), "ACCOUNT BANNED");
  EXPECT_FLOAT_EQ(d->shade()->color().a, ForcedSignOutNotice::SHADE);
  EXPECT_FALSE(d->close_button()->is_visible()) << "no way out but Reconnect";
  const engine::Rect2 panel = d->panel()->global_rect();
  EXPECT_FLOAT_EQ(panel.size.x, 540);
  EXPECT_FLOAT_EQ(panel.size.y, 300);
  const engine::Rect2 cover = d->global_rect();
  EXPECT_NEAR(panel.center().x, cover.center().x, 0.5);
  EXPECT_NEAR(panel.center().y, cover.center().y, 0.5);
  EXPECT_EQ(d->content()->separation(), 14);

  ui::Label* m = n->message();
  EXPECT_EQ(m->text(), "This account has been banned.\nCheating");
  EXPECT_EQ(m->font_size(), 17);
  EXPECT_EQ(m->autowrap_mode(), ui::AutowrapMode::Word);
  // Label and button sizes are lower bounds, since the layout may stretch them; the panel's 540 x
  // 300 is exact.
  EXPECT_GE(m->size().x, 440);
  EXPECT_GE(m->size().y, 90);
  ui::Button* b = n->reconnect_button();
  EXPECT_EQ(b->text(), "Reconnect");
  EXPECT_GE(b->size().x, 250);
  EXPECT_GE(b->size().y, 58);
  EXPECT_NEAR(b->global_rect().center().x, panel.center().x, 1.0);

  // Esc and clicks beside the panel change nothing.
  h.tap_key(engine::keys::ESCAPE);
  h.click({5, 5});
  h.frame();
  EXPECT_EQ(notices().size(), 1u);
  EXPECT_TRUE(d->is_visible());
}

// After a kick the way leads to sign-in and not to the lobby. The backend must be out of its dead
// state by then, yet still signed out. The button is clicked at its centre on the screen, so the
// test also fails if something lies over it.
TEST_F(NoticeFixture, ReconnectAfterAKickLeadsToSignIn) {
  be()._handle_kicked(false);
  h.frame();
  ASSERT_EQ(notices().size(), 1u);
  ForcedSignOutNotice* n = notices()[0];
  EXPECT_EQ(n->dialog()->title_label()->text(), "REMOVED FROM THE GAME");
  h.click(h.center(n->reconnect_button()));
  ASSERT_TRUE(pump([&] { return h.tree.current_screen_name() == ForcedSignOutNotice::SIGN_IN_SCREEN; }));
  EXPECT_TRUE(notices().empty());
  EXPECT_FALSE(be().is_dead());
  EXPECT_FALSE(be().is_signed_in());
}

TEST_F(NoticeFixture, ReconnectAfterAReplacedSessionTakesTheAccountBack) {
  // The wildcard gives an empty list to the POST calls this test does not care about. The calls
  // that need a real answer get their own replies below.
  net.server.on("POST", "*", FakeReply::json(200, json::array()));
  // The save load waits until the pressed button has been looked at.
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 7}}}}).held_by(gate));
  // Claiming the session returns a key other than the "key-1" of the setup, so the last checks can
  // tell a newly claimed session from the old one.
  net.server.on("POST", rpc("claim_session"), FakeReply::json(200, "key-2"));
  be()._handle_session_replaced();
  h.frame();
  ASSERT_EQ(notices().size(), 1u);
  ForcedSignOutNotice* n = notices()[0];
  EXPECT_EQ(n->dialog()->title_label()->text(), "SIGNED IN ELSEWHERE");
  ui::Button* b = n->reconnect_button();
  h.click(h.center(b));
  EXPECT_TRUE(b->is_disabled()) << "pressed once, while the reconnect runs";
  // Asks with a zero timeout, so frames keep running between the looks. Once it holds, the save
  // request is known to be waiting at the gate, and the next check really sees the button during
  // the load and not just after the click.
  ASSERT_TRUE(pump([&] { return gate->wait_held(1, std::chrono::milliseconds(0)); }));
  EXPECT_TRUE(b->is_disabled()) << "still, while the save loads";
  // Until the gate opens, the save reply is held back and the lobby cannot be reached.
  gate->open();
  // The notice goes away during this wait, so `n` and `b` must not be used below; the remaining
  // checks go through notices() and the backend.
  ASSERT_TRUE(pump([&] { return h.tree.current_screen_name() == ForcedSignOutNotice::LOBBY_SCREEN; }));
  EXPECT_TRUE(notices().empty());
  EXPECT_TRUE(be().is_signed_in());
  EXPECT_EQ(be().session_key, "key-2") << "this device is the newest session again";
  EXPECT_FALSE(be().is_dead());
  net.settle();
}

}  // namespace
