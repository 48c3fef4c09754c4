// The link e-mail dialog and the guest warning before a sign-out, on a plain host against the
// fake backend.
#include <gtest/gtest.h>

#include "screens/common/link_email_dialog.hpp"
#include "signin_fixture.hpp"
#include "ui/button.hpp"
#include "ui/line_edit.hpp"

namespace {

using namespace torlune;
using screens::LinkEmailDialog;
using test::FakeReply;
namespace sb = test::supabase;

// A fixture plus one full-size control in its tree for the dialogs to attach to. The constructor
// runs a frame so the host is in the tree and laid out before a test opens anything on it.
struct Host {
  test::SignInFixture f;
  ui::Control* host = nullptr;
  Host() {
    host = f.h.add<ui::Control>("Host");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    f.h.frame();
  }
  // Finds an input by its node name. The callers use the result unchecked, so renaming a field in
  // the dialog breaks these tests at the first access.
  ui::LineEdit* field(ui_kit::DialogLayer* d, const char* name) { return d->find_child<ui::LineEdit>(name); }
};

TEST(LinkEmailRules, EmailNeedsADotAfterTheAt) {
  struct Case {
    const char* email;
    bool ok;
  } cases[] = {{"a@b", false},          {"a@b.c", true},     {"  a@b.c  ", true}, {"", false},
               {"ab.c", false},         {"a@b@c.d", false},  {"a.b@c", false},    {"a@b.c@d", true},
               {"mira@example.com", true}};
  for (const auto& c : cases) EXPECT_EQ(LinkEmailDialog::email_ok(c.email), c.ok) << c.email;
}

TEST(LinkEmailDialog, RefusesBadFormsWithoutARequest) {
  Host t;
  t.f.net.sign_in_as("g1", 3600, true);
  ui_kit::DialogLayer* d = LinkEmailDialog::open(t.host);
  // Each row breaks one rule and satisfies those checked before it, so the message shows which
  // check stopped the form. "12345" is repeated correctly and fails on its 5 characters alone.
  struct Case {
    const char* email;
    const char* password;
    const char* repeat;
    const char* message;
  } cases[] = {{"a@b", "secret1", "secret1", "Please type a valid e-mail."},
               {"a@b.c", "12345", "12345", "The password needs at least 6 characters."},
               {"a@b.c", "secret1", "secret2", "The two passwords do not match."}};
  auto* message = d->find_child<ui::Label>("Message");
  for (const auto& c : cases) {
    // One dialog serves all the rows, so all three fields are overwritten each time and nothing is
    // left over from the row before.
    t.field(d, "Email")->set_text(c.email);
    t.field(d, "Password")->set_text(c.password);
    t.field(d, "Repeat")->set_text(c.repeat);
    ASSERT_TRUE(t.f.click(d->find_child<ui::Button>("Send")));
    EXPECT_EQ(message->text(), c.message) << c.email;
  }
  // Pending work is run out first; a request that was merely queued would otherwise be missed by
  // the check below.
  t.f.settle();
  EXPECT_TRUE(t.f.net.requests_to("/auth/v1/user").empty());
}

TEST(LinkEmailDialog, FieldsHoldAtMost64Characters) {
  Host t;
  t.f.net.sign_in_as("g1", 3600, true);
  ui_kit::DialogLayer* d = LinkEmailDialog::open(t.host);
  for (const char* name : {"Email", "Password", "Repeat"}) {
    ui::LineEdit* e = t.field(d, name);
    // Typed keys go to the focused control, so each field needs the focus before its 70 characters
    // are sent. The last 6 are dropped.
    e->grab_focus();
    t.f.h.type_text(std::string(70, 'x'));
    EXPECT_EQ(e->text().size(), 64u) << name;
  }
}

TEST(LinkEmailDialog, SuccessKeepsTheDialogCallsBackAndPostsToSystemChat) {
  Host t;
  t.f.net.sign_in_as("g1", 3600, true);
  // The reply is held until the gate opens. That keeps the dialog in its sending state long enough
  // to check the text and the disabled button.
  auto gate = std::make_shared<test::Gate>();
  t.f.net.server.on("PUT", "/auth/v1/user", FakeReply::json(200, sb::auth_user("g1", "", true)).held_by(gate));
  std::vector<std::string> said;
  // The hook is static, shared by every dialog, and this one writes into a local list. It is
  // cleared further down, once the line has been collected.
  LinkEmailDialog::system_say = [&](const std::string& line) { said.push_back(line); };
  int done = 0;
  ui_kit::DialogLayer* d = LinkEmailDialog::open(t.host, [&] { ++done; });
  // The spaces around the address are deliberate: the message, the chat line, the request and the
  // session must all show it without them.
  t.field(d, "Email")->set_text(" mira@example.com ");
  const std::string password(64, 'p');  // the longest password is accepted
  t.field(d, "Password")->set_text(password);
  t.field(d, "Repeat")->set_text(password);
  auto* send = d->find_child<ui::Button>("Send");
  auto* message = d->find_child<ui::Label>("Message");
  ASSERT_TRUE(t.f.click(send));
  EXPECT_EQ(message->text(), "Sending...");
  EXPECT_TRUE(send->is_disabled());
  gate->open();
  // The callback marks the end of the request, so the checks on the button, the text and the
  // session wait for it.
  ASSERT_TRUE(t.f.run_until([&] { return done == 1; }));
  LinkEmailDialog::system_say = nullptr;
  // Success leaves the dialog open with the button usable again, so the e-mail can be sent once
  // more.
  EXPECT_FALSE(send->is_disabled());
  EXPECT_TRUE(d->is_visible());
  EXPECT_EQ(message->text(),
            "Almost done! We sent a confirmation link to mira@example.com. Click it, then your account is permanent. "
            "(Check your spam folder too.)");
  EXPECT_EQ(said, std::vector<std::string>{"Confirmation e-mail sent to mira@example.com."});
  const auto sent = t.f.net.requests_to("/auth/v1/user");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json_body()["email"], "mira@example.com");
  EXPECT_EQ(t.f.net.backend().session.pending_email, "mira@example.com");

  // Opened again, the pending address is shown at once.
  ui_kit::DialogLayer* again = LinkEmailDialog::open(t.host);
  EXPECT_EQ(t.field(again, "Email")->text(), "mira@example.com");
  EXPECT_EQ(again->find_child<ui::Label>("Message")->text(),
            "A confirmation e-mail was sent to mira@example.com. Click the link in it to finish (check spam too). You "
            "can send it again below.");
}

TEST(LinkEmailDialog, FailureShowsTheCallsText) {
  Host t;
  t.f.net.sign_in_as("u1", 3600, false);
  // The server refuses the address with a 422, which must end in a message in the dialog and not
  // in the callback.
  t.f.net.server.on("PUT", "/auth/v1/user", sb::auth_error(422, "email_exists", "A user with this email address has already been registered"));
  int done = 0;
  ui_kit::DialogLayer* d = LinkEmailDialog::open(t.host, [&] { ++done; });
  t.field(d, "Email")->set_text("mira@example.com");
  t.field(d, "Password")->set_text("secret1");
  t.field(d, "Repeat")->set_text("secret1");
  ASSERT_TRUE(t.f.click(d->find_child<ui::Button>("Send")));
  auto* message = d->find_child<ui::Label>("Message");
  // The wait ends as soon as the sending text is replaced. The checks after it accept any
  // non-empty text but the success one, so the exact wording of the failure is not fixed here.
  ASSERT_TRUE(t.f.run_until([&] { return message->text() != "Sending..."; }));
  EXPECT_FALSE(message->text().empty());
  EXPECT_EQ(message->text().find("Almost done"), std::string::npos);
  EXPECT_EQ(done, 0);
}

TEST(GuestWarning, OnlyAGuestIsWarned) {
  Host t;
  int confirmed = 0;
  t.f.net.sign_in_as("u1", 3600, false);
  // Without a guest session there is nothing to confirm: the callback has already run when the
  // call returns, and no dialog comes back.
  EXPECT_EQ(LinkEmailDialog::confirm_sign_out(t.host, [&] { ++confirmed; }), nullptr);
  EXPECT_EQ(confirmed, 1);

  t.f.net.sign_in_as("g1", 3600, true);
  ui_kit::DialogLayer* w = LinkEmailDialog::confirm_sign_out(t.host, [&] { ++confirmed; });
  ASSERT_NE(w, nullptr);
  // For a guest the callback waits for the player's choice, so the count is still 1 from the first
  // call.
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(w->title_label()->text(), "GUEST ACCOUNT");
  // "Link e-mail" trades the warning for the link dialog, which completes nothing further.
  ASSERT_TRUE(t.f.click(w->find_child<ui::Button>("Link")));
  // The swap of the two dialogs is checked one frame later, when the warning must be gone from the
  // host.
  t.f.h.frame();
  EXPECT_EQ(t.host->get_node("GuestWarning"), nullptr);
  EXPECT_NE(t.host->get_node("LinkEmailDialog"), nullptr);
  EXPECT_EQ(confirmed, 1);

  // A fresh warning is needed because the first one was closed by its link button. Here the other
  // button runs the callback, taking the count from 1 to 2.
  ui_kit::DialogLayer* w2 = LinkEmailDialog::confirm_sign_out(t.host, [&] { ++confirmed; });
  ASSERT_TRUE(t.f.click(w2->find_child<ui::Button>("SignOutAnyway")));
  EXPECT_EQ(confirmed, 2);
}

}  // namespace
