// Google sign-in inside a hosting page: a pop-up window named "tl_google" and the answer that the
// host's "/oauth.html" posts back, polled from the page every 0.3 s.
#include <gtest/gtest.h>

#include "backend/backend_host.hpp"
#include "backend/oauth_answer.hpp"
#include "backend/session_file.hpp"
#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "platform/browser.hpp"
#include "services/web_bridge.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
namespace sb = test::supabase;

// The page side of the pop-up flow, answered from a few fields.
struct PopupPage : services::WebBridge {
  // Makes the opening script answer "blocked"; the other scripts take no notice of it.
  bool blocked = false;
  bool pop_closed = false;
  std::string answer;  // what the pop-up posted; empty while waiting
  std::string open_script;
  int polls = 0, closes = 0;
  bool has_page() const override { return true; }
  std::optional<std::string> eval(const std::string& script) override {
    if (script == "location.origin") return "https://play.example";
    if (script.find("window.open(") != std::string::npos) {
      open_script = script;
      return blocked ? "blocked" : "open";
    }
    // Tested after the opening script, so a script that opens the window is never counted as a
    // poll.
    if (script.find("window.__tlOauth;") != std::string::npos) {
      ++polls;
      // The leading "=" sets a posted answer apart from the plain words "open" and "closed". An
      // answer is looked at before `pop_closed`, so one posted just before the window went away
      // still counts.
      if (!answer.empty()) return "=" + answer;
      return pop_closed ? "closed" : "open";
    }
    if (script.find(".close()") != std::string::npos) ++closes;
    return std::nullopt;
  }
};

struct NoBrowser final : platform::Browser {
  // Counts the calls, so a test can show that the system browser was left alone.
  int opened = 0;
  bool open_url(const std::string&) override { return ++opened, true; }
};

struct PopupFixture : ::testing::Test {
  BackendNet net;
  test::HeadlessTree h;
  PopupPage page;
  NoBrowser* browser = nullptr;

  Backend& be() { return net.backend(); }
  void SetUp() override {
    // The bridge keeps a raw pointer to `page`, which is why TearDown clears it before the
    // fixture's members are destroyed.
    services::WebBridge::set_current(&page);
    h.add<BackendHost>();
    h.frame(0.0);
    auto b = std::make_unique<NoBrowser>();
    // Taken before the move: the backend owns the browser from then on, and this pointer is good
    // only while it does.
    browser = b.get();
    be().set_browser(std::move(b));
    // The posted answer carries tokens but no user, so the sign-in looks the user up here; "g1" in
    // the tests comes from this reply.
    net.server.on("GET", "/auth/v1/user", FakeReply::json(200, sb::auth_user("g1", "g1@example.com")));
  }
  void TearDown() override { services::WebBridge::set_current(nullptr); }
  // Moves game time by exactly one polling interval, so one call stands for one poll.
  void poll() { h.advance(Backend::OAUTH_POPUP_POLL_SECONDS); }
};

TEST_F(PopupFixture, TheAnswerPostedByThePopUpSignsIn) {
  auto attempt = be().google_sign_in();
  ASSERT_FALSE(attempt.is_ready());
  // One window named "tl_google", 480 x 680, centred, at the authorization address whose return
  // address is the page origin's "/oauth.html"; the listener goes in once and resets the answer.
  const std::string& s = page.open_script;
  EXPECT_NE(s.find("window.__tlOauth=null"), std::string::npos);
  EXPECT_NE(s.find("if(!window.__tlOauthListener){window.__tlOauthListener=true"), std::string::npos);
  EXPECT_NE(s.find("e.origin===location.origin"), std::string::npos);
  EXPECT_NE(s.find("'tl_google'"), std::string::npos);
  EXPECT_NE(s.find("w=480,h=680"), std::string::npos);
  EXPECT_NE(s.find("Math.max(0,(screen.width-w)/2)"), std::string::npos);
  EXPECT_NE(s.find(services::WebBridge::quote(net.server.http_url() + "/auth/v1/authorize?provider=google&redirect_to=" +
                                              OAuthAnswer::percent_encode("https://play.example/oauth.html"))),
            std::string::npos);
  EXPECT_EQ(browser->opened, 0) << "no system browser and no listener in a page";

  poll();
  EXPECT_FALSE(attempt.is_ready());
  page.answer = "access_token=tok-w&refresh_token=ref-w&expires_in=900&token_type=bearer";
  poll();
  // The poll has delivered the tokens, but the user lookup still has to be answered before the
  // attempt settles.
  const json r = net.wait(attempt);
  EXPECT_EQ(r, json({{"ok", true}, {"error", ""}}));
  EXPECT_EQ(be().session.access_token, "tok-w");
  // `expires_in` is relative: 900 seconds counted from the test clock's NOW.
  EXPECT_EQ(be().session.expires_at, BackendNet::NOW + 900);
  EXPECT_EQ(be().session.user_id, "g1");
}

TEST_F(PopupFixture, WaysTheAttemptEnds) {
  // The expected errors are English texts, so the language is fixed for the whole test.
  test::LangScope en("en");
  struct Case {
    const char* name;
    bool blocked;
    const char* answer;  // posted after the first poll
    json want;
  };
  const Case cases[] = {
      {"blocked", true, "",
       {{"ok", false}, {"error", "The sign-in window was blocked. Allow pop-ups for this site and try again."}}},
      {"provider error", false, "error=access_denied&error_description=User+said+no",
       {{"ok", false}, {"error", "Google sign-in failed: User said no"}}},
      {"answer without a token", false, "state=1", {{"ok", false}, {"error", "Google sign-in failed."}}},
  };
  for (const auto& c : cases) {
    // Assigns over the same object, so the pointer held by the bridge stays valid while the fields
    // go back to their defaults.
    page = PopupPage{};
    page.blocked = c.blocked;
    auto attempt = be().google_sign_in();
    page.answer = c.answer;
    // A blocked window settles the attempt within the call itself; the other two cases need one
    // poll to pick up the answer.
    if (!attempt.is_ready()) poll();
    ASSERT_TRUE(attempt.is_ready()) << c.name;
    EXPECT_EQ(attempt.value(), c.want) << c.name;
    EXPECT_FALSE(be().is_signed_in()) << c.name;
  }
  // None of the three cases yields a token, so there was nothing to look a user up with.
  EXPECT_TRUE(net.requests_to("/auth/v1/user").empty());
}

TEST_F(PopupFixture, AClosedPopUpCancelsAtTheFifthClosedPoll) {
  auto attempt = be().google_sign_in();
  poll();  // open
  page.pop_closed = true;
  // Four closed polls make 4 x 0.3 = 1.2 s. The fifth, at 1.5 s, gives up and reports a cancel
  // with an empty error instead of a failure.
  for (int i = 0; i < 4; ++i) poll();
  EXPECT_FALSE(attempt.is_ready()) << "1.2 s closed is not yet given up";
  poll();
  ASSERT_TRUE(attempt.is_ready());
  EXPECT_EQ(attempt.value(), json({{"ok", false}, {"error", ""}, {"cancelled", true}}));
}

TEST_F(PopupFixture, CancelClosesThePopUpAndTheWaitEndsAfter180Seconds) {
  auto attempt = be().google_sign_in();
  be().google_cancel();
  poll();
  ASSERT_TRUE(attempt.is_ready());
  EXPECT_EQ(attempt.value()["cancelled"], true);
  EXPECT_EQ(page.closes, 1);

  test::LangScope en("en");
  attempt = be().google_sign_in();  // the cancel flag starts cleared
  // 180 / 0.3 should be 600, but the quotient may fall a hair below it in floating point; adding
  // 0.5 before the cut rounds it to the nearest whole number.
  const int polls = static_cast<int>(Backend::OAUTH_WAIT_SECONDS / Backend::OAUTH_POPUP_POLL_SECONDS + 0.5);
  // After 599 polls the attempt must still be waiting, and the 600th ends it.
  for (int i = 0; i < polls - 1; ++i) poll();
  EXPECT_FALSE(attempt.is_ready());
  poll();
  ASSERT_TRUE(attempt.is_ready());
  EXPECT_EQ(attempt.value()["error"], "Google sign-in timed out.");
}

}  // namespace
}  // namespace torlune::backend
