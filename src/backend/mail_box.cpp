/*
 * Keeps one cached mail list in step with the server. fetch and claim_all read the whole list
 * again, while mark_read, claim and delete_mail edit the cached entries in place. claim and
 * delete_mail do so only once the server has agreed; mark_read does not wait. Both claims reload
 * the save afterwards.
 */
#include "backend/mail_box.hpp"

#include "core/text_util.hpp"

namespace torlune::backend {
namespace {

json g_mails = json::array();

Backend& be() { return Backend::instance(); }

// The id must be a JSON number; the text "7" does not match 7.
bool same_id(const json& mail, std::int64_t id) {
  if (!mail.is_object()) return false;
  auto it = mail.find("id");
  return it != mail.end() && it->is_number() && core::to_int(*it) == id;
}

}  // namespace

bool MailBox::dirty = false;
bool MailBox::failed = false;

// Callers get a reference to the shared list and could assign anything to it, so a value that is
// not a list is replaced by an empty one.
json& MailBox::mails() {
  if (!g_mails.is_array()) g_mails = json::array();
  return g_mails;
}

bool MailBox::available() { return be().is_signed_in(); }

Reply<json> MailBox::fetch() {
  // Cleared before the call, so a mail announced while the request is running sets the flag again
  // and is not lost.
  dirty = false;
  if (!available()) {
    failed = false;
    mails() = json::array();
    co_return mails();
  }
  auto reply = be().call_rpc("get_mail");
  RpcResult r = co_await reply;
  // Only maps are mails: other entries are passed over, and a list holding nothing but such
  // entries is an answer that could not be read.
  json kept = json::array();
  if (r.ok && r.data.is_array())
    for (json& m : r.data)
      if (m.is_object()) kept.push_back(std::move(m));
  // An empty list is a valid empty mailbox. [1, 2] keeps nothing and counts as failed; a list of
  // one mail and a 1 keeps the mail and succeeds.
  failed = !(r.ok && r.data.is_array()) || (kept.empty() && !r.data.empty());
  if (!failed) mails() = std::move(kept);
  co_return mails();
}

bool MailBox::has_reward(const json& mail) {
  if (!mail.is_object()) return false;
  auto it = mail.find("rewards");
  return it != mail.end() && it->is_object() && !it->empty();
}

int MailBox::waiting() {
  int n = 0;
  for (const json& m : mails()) {
    if (!m.is_object()) continue;
    const bool unread = !core::flag(m, "read", false);
    const bool unclaimed_reward = !core::flag(m, "claimed", false) && has_reward(m);
    // A mail that is both unread and unclaimed counts once.
    if (unread || unclaimed_reward) ++n;
  }
  return n;
}

Reply<Done> MailBox::mark_read(std::int64_t id) {
  for (json& m : mails()) {
    if (same_id(m, id)) m["read"] = true;
  }
  if (!available()) co_return Done{};
  json args = {{"p_id", id}};
  auto reply = be().call_rpc("mark_mail_read", std::move(args));
  co_await reply;  // the answer is not read
  co_return Done{};
}

Reply<Backend::Answer> MailBox::claim(std::int64_t id) {
  json args = {{"p_id", id}};
  auto reply = be().call_rpc("claim_mail", std::move(args));
  const RpcResult r = co_await reply;
  // Any success counts as claimed, even without a map of rewards; the answer then holds an empty
  // one.
  if (!r.ok) {
    co_return json{{"ok", false}, {"error", core::to_lower_ascii(r.error)}, {"rewards", json::object()}};
  }
  for (json& m : mails()) {
    if (!same_id(m, id)) continue;
    m["claimed"] = true;
    m["read"] = true;
  }
  auto save = be().load_save();
  co_await save;
  co_return json{{"ok", true}, {"error", ""}, {"rewards", r.data.is_object() ? r.data : json::object()}};
}

Reply<Backend::Answer> MailBox::claim_all() {
  auto reply = be().call_rpc("claim_all_mail");
  const RpcResult r = co_await reply;
  if (!r.ok_map()) co_return json{{"ok", false}, {"count", 0}};
  auto list = fetch();
  co_await list;
  auto save = be().load_save();
  co_await save;
  co_return json{{"ok", true}, {"count", core::integer(r.data, "count", 0)}};
}

Reply<Backend::Answer> MailBox::delete_mail(std::int64_t id) {
  json args = {{"p_id", id}};
  auto reply = be().call_rpc("delete_mail", std::move(args));
  const RpcResult r = co_await reply;
  if (!r.ok) co_return json{{"ok", false}, {"error", core::to_lower_ascii(r.error)}};
  json& list = mails();
  for (auto it = list.begin(); it != list.end();) {
    // erase returns the entry after the removed one, so the iterator steps on only when the mail
    // stays.
    it = same_id(*it, id) ? list.erase(it) : it + 1;
  }
  co_return json{{"ok", true}, {"error", ""}};
}

void MailBox::reset() {
  g_mails = json::array();
  dirty = false;
  failed = false;
}

}  // namespace torlune::backend
