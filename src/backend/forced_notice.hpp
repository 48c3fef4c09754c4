#pragma once
// The causes that sign the player out without asking, and what the notice shows for each.
//
// Every cause signs the player out at once; the notice covers every screen and offers only
// Reconnect (`Backend::reconnect`). A replaced session and an expired login keep the stored
// session, so Reconnect can bring the player straight back; the others delete it.
#include <string>

namespace torlune::backend {

enum class ForcedCause { SessionReplaced, ConnectionLost, Banned, Maintenance, KickBanned, Kicked };

struct ForcedSignOut {
  ForcedCause cause = ForcedCause::ConnectionLost;
  std::string reason;  // of a ban or maintenance; empty when the server gave none
};

struct ForcedNotice {
  static constexpr int LAYER = 250;  // above every screen and overlay

  std::string title;
  std::string message;  // "\n" is a line break
  std::string button;   // "Reconnect"

  // In the current language.
  static ForcedNotice for_event(const ForcedSignOut& event);
  // The replaced-session texts fill an empty title or message.
  static ForcedNotice with_defaults(std::string title, std::string message);
  // Whether the stored session survives this cause.
  static bool keeps_stored_session(ForcedCause cause);
};

}  // namespace torlune::backend
