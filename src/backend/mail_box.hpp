#pragma once
// The player's mailbox: one mail list shared by every screen, the flag by which a screen asks for
// it to be read again, and the mail calls. All members are static.
//
//   json mails = co_await MailBox::fetch();
//   lobby_badge(MailBox::waiting());
//
// A mail (`MailItem`): id, title, body, created_at, expires_at (null: never), read, claimed,
// rewards {gems, rubies, gold, items}. Failure texts come back lower-cased so that the mail
// window can find its keys in them.
#include <cstdint>

#include "backend/backend.hpp"

namespace torlune::backend {

class MailBox {
 public:
  MailBox() = delete;

  // The mails in the order of the last `get_mail` answer.
  static json& mails();
  // Set by a screen that has just caused a new mail; the lobby then reads the mail again.
  static bool dirty;
  // The last fetch brought no list (an error, no connection, an answer of another kind): the
  // list kept is the one before it, so an empty list then means "not known", not "no mail".
  static bool failed;

  static bool available();
  // Clears `dirty`; signed out empties the list and sends nothing; keeps the list on failure.
  static Reply<json> fetch();
  // Unread mails, and unclaimed ones that hold a reward.
  static int waiting();
  static bool has_reward(const json& mail);
  // Marks the cached mail read at once; the server is told while signed in.
  static Reply<Done> mark_read(std::int64_t id);
  static Reply<Backend::Answer> claim(std::int64_t id);  // {ok, error, rewards}
  static Reply<Backend::Answer> claim_all();             // {ok, count}
  static Reply<Backend::Answer> delete_mail(std::int64_t id);  // {ok, error}

  // Forgets the list and the flag (tests, a new run).
  static void reset();
};

}  // namespace torlune::backend
