// The invite window: rewards paid before the record loads, the rules paragraph's defaults, the
// invitee marks, the bind section's three forms, the code sent trimmed (a blank one not at all),
// the bind error texts and the Copy buttons.
#include <gtest/gtest.h>

#include "backend/mail_box.hpp"
#include "profile_fixture.hpp"
#include "screens/social/invite_window.hpp"
#include "ui/clipboard.hpp"
#include "ui/line_edit.hpp"

namespace {

using namespace torlune;
using screens::social::InviteWindow;
using test::SocialHost;

// Builds the my_referral answer. Keys in extra replace the defaults of the same name and leave the
// others, so {"can_bind": false} still comes with MIRA42 and 5 days left.
json record(json extra = json::object()) {
  json r = {{"code", "MIRA42"}, {"invitees", json::array()}, {"can_bind", true}, {"days_left", 5}};
  r.update(extra);
  return r;
}

TEST(InviteWindowRules, RulesDefaultsInviteeMarksAndBindTexts) {
  test::LangScope lang("en");
  // An empty record makes each rule line fall back on its built-in numbers. The m3_level case
  // below shows that one given value replaces only itself: the level turns to 30, the 10 Soul
  // Crystals stay.
  const auto lines = InviteWindow::rules_lines(json::object());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "- clears stage 1-12 (Normal): 10 Soul Fragments");
  EXPECT_EQ(lines[3], "- reaches account level 20: 10 Soul Crystals");
  EXPECT_EQ(lines[4], "- tops up more than 300 baht in total: 20 Soul Crystals");
  EXPECT_EQ(lines[5], "Rewards arrive in your mailbox (up to 20 friends).");
  EXPECT_EQ(InviteWindow::rules_lines({{"rules", {{"m3_level", 30}}}})[3], "- reaches account level 30: 10 Soul Crystals");

  // The flags m1 to m4 fill the four boxes in that order. In the second call they are absent and
  // read as unmarked, and the missing level reads as 1.
  EXPECT_EQ(InviteWindow::invitee_line({{"name", "Rin"}, {"level", 8}, {"m1", true}, {"m2", true}, {"m3", true}, {"m4", true}}),
            "Rin  Lv.8   [x] [x] [x] [x]");
  EXPECT_EQ(InviteWindow::invitee_line({{"name", "Kai"}, {"guest", true}}),
            "Kai  Lv.1   [ ] [ ] [ ] [ ]   (guest: link an e-mail to count)");

  // Only "own code" and "too late" have a text of their own here. Other keys, a network failure
  // among them, share the general one.
  const std::pair<const char*, const char*> keys[] = {{"own code", "You cannot enter your own code."},
                                                      {"too late", "The first week has passed."},
                                                      {"no code", "Could not enter the code. Try again."},
                                                      {"network", "Could not enter the code. Try again."}};
  for (auto [key, text] : keys) EXPECT_EQ(InviteWindow::bind_error_text(key), text) << key;
}

TEST(InviteWindow, PaysDueRewardsFirstThenLoadsAndSendsTheCodeTrimmed) {
  SocialHost t;
  // The flag is static and may still be set by an earlier test, so it is cleared for the check
  // below to prove that this window's sync set it.
  backend::MailBox::dirty = false;
  t.on("referral_sync", {{"paid", 2}});
  t.on("my_referral", record());
  t.on("bind_referral", test::supabase::raised("own code"));
  auto* w = t.open<InviteWindow>();
  // The code field is null until the record has loaded and the bind form is built, so its presence
  // marks the end of both opening calls.
  ASSERT_TRUE(t.until([&] { return w->code_field() != nullptr; }));
  EXPECT_EQ(t.calls(), (std::vector<std::string>{"referral_sync", "my_referral"}));
  EXPECT_TRUE(backend::MailBox::dirty);
  EXPECT_EQ(w->status()->text(), "2 reward(s) sent to your mailbox!");

  // Both blanks go straight to _apply_code. Settling after each gives a request time to go out,
  // without which the empty list below would prove nothing.
  for (const char* blank : {"", "   "}) {
    w->code_field()->set_text(blank);
    w->_apply_code(w->code_field()->text(), w->button("Enter"));
    t.settle();
  }
  EXPECT_TRUE(t.sent("bind_referral").empty()) << "a blank code sends nothing";
  EXPECT_EQ(w->status()->text(), "2 reward(s) sent to your mailbox!") << "and shows no text";

  w->code_field()->set_text("  FRIEND7 ");
  ASSERT_TRUE(t.press(w->button("Enter")));
  // Waits for the request and for the end of busy. With the first alone, the status could still
  // hold the reward notice.
  ASSERT_TRUE(t.until([&] { return !t.sent("bind_referral").empty() && !w->busy(); }));
  t.settle();
  EXPECT_EQ(t.sent("bind_referral").front().json_body()["p_code"], "FRIEND7");
  EXPECT_EQ(w->status()->text(), "You cannot enter your own code.");
  EXPECT_FALSE(w->button("Enter")->is_disabled());
  EXPECT_EQ(w->code_field()->text(), "  FRIEND7 ") << "the field keeps the code for correcting";

  // The current clipboard is shared by the whole program, so the test puts in its own and clears
  // it again at the end.
  auto clip = std::make_shared<ui::MemoryClipboard>();
  ui::Clipboard::set_current(clip);
  ASSERT_TRUE(t.press(w->body()->find_child<ui::Control>("LinkRow", true)->find_child<ui::Button>("Copy", true)));
  EXPECT_EQ(clip->text(), std::string(InviteWindow::LINK_BASE) + "MIRA42");
  EXPECT_EQ(w->status()->text(), "Copied!");
  ui::Clipboard::set_current(nullptr);
}

TEST(InviteWindow, BindSectionForms) {
  struct Case {
    json extra;
    const char* shown;
    const char* text;
  } cases[] = {
      {{{"bound", {{"name", ""}}}}, "Bound", "You joined through an invite. Thank you!"},
      {{{"bound", {{"name", "Rin"}}}}, "Bound", "You joined through Rin. Thank you!"},
      {{{"can_bind", false}}, "TooLate", "The first week has passed, so a code can no longer be entered."},
      {{{"days_left", 3}}, "BindHint", "Enter a friend's code within 3 day(s) of signing up to get a welcome gift."},
  };
  // Each case gets its own host and window. The two bound records keep can_bind true, so they also
  // show that being bound wins over the entry form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SocialHost t;
    t.on("referral_sync", {{"paid", 0}});
    t.on("my_referral", record(c.extra));
    auto* w = t.open<InviteWindow>();
    ASSERT_TRUE(t.until([&] { return w->body()->find_child<ui::Label>(c.shown, true) != nullptr; }));
    EXPECT_EQ(w->body()->find_child<ui::Label>(c.shown, true)->text(), c.text);
    // Only the form with the hint offers a field; in the bound and too-late forms code_field()
    // stays null.
    EXPECT_EQ(w->code_field() != nullptr, std::string(c.shown) == "BindHint");
    EXPECT_EQ(w->status()->text(), "") << "nothing paid: no notice";
  }

  // The sync succeeds and only the record fails, so the message comes from the second of the two
  // opening calls.
  SocialHost failed;
  failed.on("referral_sync", {{"paid", 0}});
  failed.on("my_referral", test::supabase::raised("boom"));
  auto* f = failed.open<InviteWindow>();
  ASSERT_TRUE(failed.until([&] { return f->body()->find_child<ui::Label>("Failed", true) != nullptr; }));
  EXPECT_EQ(f->body()->find_child<ui::Label>("Failed", true)->text(), "Could not load. Try again later.");
}

}  // namespace
