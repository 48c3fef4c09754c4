/*
 * Builds the title, message and button text of the notice that follows a forced sign-out.
 * for_event chooses the texts by cause, and with_defaults supplies the replaced-session texts for
 * whatever is left empty. Texts are looked up when the notice is built, so one that already exists
 * does not follow a later change of language.
 */
#include "backend/forced_notice.hpp"

#include "services/lang.hpp"

namespace torlune::backend {
namespace {

using services::Lang;

// The reason goes on a line of its own; an empty one adds nothing, so the message never ends in a
// stray line break.
std::string with_reason(std::string text, const std::string& reason) {
  if (!reason.empty()) text += "\n" + reason;
  return text;
}

std::string reconnect_text() { return Lang::t("Reconnect", "เชื่อมต่ออีกครั้ง"); }

}  // namespace

// Names the causes that keep the session; a cause added to the enum counts as not keeping it until
// it is listed here.
bool ForcedNotice::keeps_stored_session(ForcedCause cause) {
  return cause == ForcedCause::SessionReplaced || cause == ForcedCause::ConnectionLost;
}

// Title and message are filled separately, so a caller's own title can stand above the default
// message.
ForcedNotice ForcedNotice::with_defaults(std::string title, std::string message) {
  if (title.empty()) title = Lang::t("SIGNED IN ELSEWHERE", "มีการเข้าสู่ระบบจากที่อื่น");
  if (message.empty()) {
    message = Lang::t(
        "This account was signed in on another device, so this game was disconnected.\n"
        "Please sign in again if you want to play here.",
        "บัญชีนี้ถูกเข้าสู่ระบบจากอุปกรณ์อื่น เกมนี้จึงถูกตัดการเชื่อมต่อ\n"
        "หากต้องการเล่นที่นี่ กรุณาเข้าสู่ระบบอีกครั้ง");
  }
  return {std::move(title), std::move(message), reconnect_text()};
}

ForcedNotice ForcedNotice::for_event(const ForcedSignOut& event) {
  switch (event.cause) {
    case ForcedCause::SessionReplaced:
      return with_defaults({}, {});
    case ForcedCause::ConnectionLost:
      return {Lang::t("CONNECTION LOST", "การเชื่อมต่อขาดหาย"),
              Lang::t("Your login has expired, so the game lost its connection to the server.\n"
                      "Please sign in again to continue.",
                      "การเข้าสู่ระบบของคุณหมดอายุแล้ว เกมจึงขาดการเชื่อมต่อกับเซิร์ฟเวอร์\n"
                      "กรุณาเข้าสู่ระบบอีกครั้งเพื่อเล่นต่อ"),
              reconnect_text()};
    case ForcedCause::Banned:
      return {Lang::t("ACCOUNT BANNED", "บัญชีถูกระงับ"),
              with_reason(Lang::t("This account has been banned.", "บัญชีนี้ถูกระงับการใช้งานแล้ว"), event.reason),
              reconnect_text()};
    case ForcedCause::Maintenance:
      return {Lang::t("UNDER MAINTENANCE", "ปิดปรับปรุง"),
              with_reason(Lang::t("The game is under maintenance. Please come back later.",
                                  "เกมอยู่ระหว่างปิดปรับปรุง กรุณากลับมาใหม่ภายหลัง"),
                          event.reason),
              reconnect_text()};
    // For this cause and for Kicked, event.reason is not shown.
    case ForcedCause::KickBanned:
      return {Lang::t("ACCOUNT BANNED", "บัญชีถูกระงับ"), Lang::t("A GM has banned this account.", "GM ได้ระงับบัญชีนี้แล้ว"),
              reconnect_text()};
    case ForcedCause::Kicked:
      return {Lang::t("REMOVED FROM THE GAME", "ถูกนำออกจากเกม"),
              Lang::t("A GM removed you from the game. You can sign in again.",
                      "GM ได้นำคุณออกจากเกมแล้ว คุณสามารถเข้าสู่ระบบใหม่ได้"),
              reconnect_text()};
  }
  // Reached only by a value outside the enumerators, since each case returns. Leaving out a
  // default label lets compilers warn when a new cause has no case.
  return with_defaults({}, {});
}

}  // namespace torlune::backend
