// The shared mail list, its waiting count and the mail calls.
#include <gtest/gtest.h>

#include "backend/mail_box.hpp"
#include "social_fixture.hpp"

namespace torlune::backend {
namespace {

using test::FakeReply;
using test::rpc;
using test::SignedInNet;
namespace sb = test::supabase;

// A null rewards argument leaves the "rewards" key out altogether, so a case can tell a mail
// without the key from one whose rewards are an empty object.
json mail(int id, bool read, bool claimed, json rewards) {
  json m = {{"id", id}, {"title", "t"}, {"read", read}, {"claimed", claimed}, {"expires_at", nullptr}};
  if (!rewards.is_null()) m["rewards"] = std::move(rewards);
  return m;
}

// A mail waits when it is unread or still holds an unclaimed reward. has_reward ignores the
// claimed flag, so a read and claimed mail has a reward but does not wait. An empty record or an
// array does not count as a reward.
TEST(MailBox, WaitingCountAndRewards) {
  test::BackendScope scope;
  struct Case {
    const char* name;
    json mail;
    bool waits;
    bool reward;
  };
  const Case cases[] = {
      {"unread without reward", mail(1, false, false, nullptr), true, false},
      {"read with an unclaimed reward", mail(2, true, false, {{"gems", 5}}), true, true},
      {"read without reward", mail(3, true, false, json::object()), false, false},
      {"read and claimed", mail(4, true, true, {{"gold", 10}}), false, true},
      {"rewards that are no record", mail(5, true, false, json::array({1})), false, false},
      {"unread and claimed", mail(6, false, true, {{"gold", 1}}), true, true},
  };
  int waiting = 0;
  MailBox::mails() = json::array();
  for (const auto& c : cases) {
    EXPECT_EQ(MailBox::has_reward(c.mail), c.reward) << c.name;
    MailBox::mails() = json::array({c.mail});
    EXPECT_EQ(MailBox::waiting(), c.waits ? 1 : 0) << c.name;
    waiting += c.waits ? 1 : 0;
  }
  // Three of the six cases wait, so the full list must count 3. The trailing string checks that an
  // entry that is no record is passed over.
  json all = json::array();
  for (const auto& c : cases) all.push_back(c.mail);
  all.push_back("not a mail");
  MailBox::mails() = all;
  EXPECT_EQ(MailBox::waiting(), waiting);
}

// Nobody signs in here. Marking read still changes the cached mail, while fetch answers an empty
// list. The request count at the end covers both calls, so neither may reach the server.
TEST(MailBox, SignedOutFetchAndMarkRead) {
  test::BackendNet net;
  MailBox::mails() = json::array({mail(1, false, false, nullptr)});
  net.wait(MailBox::mark_read(1));
  EXPECT_EQ(MailBox::mails()[0]["read"], true);
  // Set by hand so that the fetch can be seen to clear it even though it asks nobody.
  MailBox::dirty = true;
  EXPECT_FALSE(MailBox::available());
  EXPECT_EQ(net.wait(MailBox::fetch()), json::array());
  EXPECT_FALSE(MailBox::dirty);
  EXPECT_EQ(net.server.request_count(), 0u);
}

// Mail 1 stands in the list twice on purpose: marking, claiming and deleting go by id and must
// reach both copies. The steps build on each other, because the cached list carries over from one
// call to the next.
TEST(MailBox, FetchMarkClaimDelete) {
  SignedInNet net;
  const json list = json::array({mail(1, false, false, {{"gems", 5}}), mail(2, true, false, nullptr),
                                 mail(1, false, false, {{"gems", 5}})});
  net.server.on("POST", rpc("get_mail"), FakeReply::json(200, list));
  MailBox::dirty = true;
  EXPECT_EQ(net.wait(MailBox::fetch()), list);
  EXPECT_FALSE(MailBox::dirty);
  // Each copy of mail 1 counts for itself; mail 2 is read and has no reward, so it adds nothing.
  EXPECT_EQ(MailBox::waiting(), 2);
  // Registering the same procedure again replaces its answer, which is how one test moves from
  // success to failure and back.
  net.server.on("POST", rpc("get_mail"), sb::raised("down"));
  net.wait(MailBox::fetch());
  EXPECT_EQ(MailBox::mails(), list) << "a failed fetch keeps the list";
  EXPECT_EQ(MailBox::waiting(), 2);

  // Mail 2 is already read, yet the call still goes out, and a refusal from the server does not
  // surface to the caller.
  net.server.on("POST", rpc("mark_mail_read"), sb::raised("down"));
  net.wait(MailBox::mark_read(2));
  EXPECT_EQ(net.sent("mark_mail_read"), json({{"p_id", 2}}));

  // The server's text comes back in lower case. A refused claim leaves the list as it was and does
  // not reload the save.
  net.server.on("POST", rpc("claim_mail"), sb::raised("Already Claimed"));
  EXPECT_EQ(net.wait(MailBox::claim(1)), json({{"ok", false}, {"error", "already claimed"}, {"rewards", json::object()}}));
  EXPECT_EQ(MailBox::mails(), list);
  EXPECT_EQ(net.save_reloads(), 0u);
  // The rewards are taken from the answer itself. Only this successful claim reloads the save, so
  // the count goes from 0 to 1, and the waiting count falls from 2 to 0.
  net.server.on("POST", rpc("claim_mail"), FakeReply::json(200, {{"gems", 5}}));
  EXPECT_EQ(net.wait(MailBox::claim(1)), json({{"ok", true}, {"error", ""}, {"rewards", {{"gems", 5}}}}));
  EXPECT_EQ(net.sent("claim_mail"), json({{"p_id", 1}}));
  EXPECT_EQ(net.save_reloads(), 1u);
  EXPECT_EQ(MailBox::waiting(), 0) << "both copies of mail 1 claimed and read";
  // An answer without a body must still give a record for the rewards, not null.
  net.server.on("POST", rpc("claim_mail"), FakeReply::empty(204));
  EXPECT_EQ(net.wait(MailBox::claim(2))["rewards"], json::object());

  net.server.on("POST", rpc("delete_mail"), sb::raised("Claim First"));
  EXPECT_EQ(net.wait(MailBox::delete_mail(1)), json({{"ok", false}, {"error", "claim first"}}));
  EXPECT_EQ(MailBox::mails().size(), 3u);
  // Three cached mails shrink to one, because both copies of mail 1 leave together.
  net.server.on("POST", rpc("delete_mail"), FakeReply::empty(204));
  EXPECT_EQ(net.wait(MailBox::delete_mail(1)), json({{"ok", true}, {"error", ""}}));
  EXPECT_EQ(net.sent("delete_mail"), json({{"p_id", 1}}));
  // An assertion that stops the test, since the next line indexes the first element.
  ASSERT_EQ(MailBox::mails().size(), 1u) << "an id cached twice goes twice";
  EXPECT_EQ(MailBox::mails()[0]["id"], 2);
}

// Claiming everything does not edit the cached mails one by one: on success it reads the list and
// the save again, and on failure it does neither.
TEST(MailBox, ClaimAll) {
  SignedInNet net;
  MailBox::mails() = json::array({mail(1, false, false, {{"gold", 1}})});
  net.server.on("POST", rpc("claim_all_mail"), sb::raised("down"));
  EXPECT_EQ(net.wait(MailBox::claim_all()), json({{"ok", false}, {"count", 0}}));
  EXPECT_EQ(net.calls("get_mail"), 0u);
  EXPECT_EQ(net.save_reloads(), 0u);

  // The mail set at the top disappears because the list read after the claim is empty. An answer
  // without a count reads as 0.
  net.server.on("POST", rpc("get_mail"), FakeReply::json(200, json::array()));
  net.server.on("POST", rpc("claim_all_mail"), FakeReply::json(200, json::object()));
  EXPECT_EQ(net.wait(MailBox::claim_all()), json({{"ok", true}, {"count", 0}}));
  EXPECT_EQ(net.calls("get_mail"), 1u);
  EXPECT_EQ(net.save_reloads(), 1u);
  EXPECT_EQ(MailBox::mails(), json::array());
  net.server.on("POST", rpc("claim_all_mail"), FakeReply::json(200, {{"count", 4}}));
  EXPECT_EQ(net.wait(MailBox::claim_all())["count"], 4);
}

// The mail list is shared static state, so signing out has to empty it, or the next account would
// start with the old mails and their waiting count.
TEST(MailBox, AnotherAccountNeverSeesTheList) {
  SignedInNet net;
  MailBox::mails() = json::array({mail(1, false, false, nullptr)});
  net.backend().sign_out();
  EXPECT_EQ(MailBox::mails(), json::array());
  EXPECT_EQ(MailBox::waiting(), 0);
}

}  // namespace
}  // namespace torlune::backend
