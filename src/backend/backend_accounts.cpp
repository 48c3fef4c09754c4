// Accounts, the stored session and forced sign-outs.
#include "backend/backend.hpp"
#include <cerrno>
#include <cstring>

#include "backend/error_texts.hpp"
#include "backend/line_text.hpp"
#include "backend/session_file.hpp"
#include "platform/beast_web_socket.hpp"
#include "services/lang.hpp"
#include "core/clock.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"

namespace torlune::backend {

// Signs players in and renews their login, keeping one session in memory in step with a session
// file. Sign-up, sign-in, guest and refresh requests all pass through _auth, which adopts any
// login in a successful answer and stores it at once; the callers then only judge the answer.
// Restoring reads the file, drops one written for another server and renews a login close to
// expiry. Claiming a session key starts the realtime socket, whose handlers can lead to a forced
// sign-out. Forced sign-outs meet in _forced, which stays silent after the first until a claim or
// a reconnect clears _dead.
Reply<RpcResult> Backend::_auth(std::string path, json body) {
  RpcResult r = co_await _request(std::move(path), "POST", std::move(body), false);
  if (r.ok) {
    // The clock is passed because this session is kept. Elsewhere from_grant gets 0 and its result
    // is thrown away, as only the presence of a login is tested.
    if (auto s = AuthSession::from_grant(r.data, core::unix_seconds())) {
      session = std::move(*s);
      _store_session();
    }
  }
  co_return r;
}

Reply<RpcResult> Backend::sign_up(std::string email, std::string password) {
  // Only the address is trimmed; spaces in a password count as part of it.
  json args = {{"email", core::trim(email)}, {"password", password}};
  RpcResult r = co_await _auth("/auth/v1/signup", std::move(args));
  if (r.ok && !AuthSession::from_grant(r.data, 0)) {
    // The server wants the address confirmed first; nothing was stored.
    co_return RpcResult::failure(
        services::Lang::t("A confirmation e-mail was sent. Please confirm your e-mail before logging in.",
                  "ส่งอีเมลยืนยันแล้ว กรุณายืนยันอีเมลก่อนเข้าสู่ระบบ"),
        std::move(r.data));
  }
  co_return r;
}

// A sign-in that answers success without a login would leave the player signed out while the
// screen goes on as if signed in: it is a failure.
static RpcResult needs_login(RpcResult r) {
  // A failed answer passes through with its own error; only a success without a login is
  // rewritten.
  if (r.ok && !AuthSession::from_grant(r.data, 0)) return RpcResult::failure(ErrorTexts::bad_answer(), std::move(r.data));
  return r;
}

Reply<RpcResult> Backend::sign_in(std::string email, std::string password) {
  json args = {{"email", core::trim(email)}, {"password", password}};
  co_return needs_login(co_await _auth("/auth/v1/token?grant_type=password", std::move(args)));
}

// A guest is a sign-up with an empty body. There is no address to confirm, so an answer without a
// login gets the bad-answer text, not the confirmation message of sign_up.
Reply<RpcResult> Backend::sign_in_guest() { co_return needs_login(co_await _auth("/auth/v1/signup", json::object())); }

Reply<RpcResult> Backend::link_email(std::string email, std::string password) {
  if (!is_guest()) {
    co_return RpcResult::failure(services::Lang::t("This account already has an e-mail.", "บัญชีนี้มีอีเมลอยู่แล้ว"));
  }
  const std::string trimmed = core::trim(email);
  json args = {{"email", trimmed}, {"password", password}};
  RpcResult r = co_await _request("/auth/v1/user", "PUT", std::move(args), true);
  // The player may have signed out while the request was in flight. The address goes to
  // pending_email only; session.email changes when refresh_user reads it from the server.
  if (r.ok && is_signed_in()) {
    session.pending_email = trimmed;
    _store_session();
  }
  co_return r;
}

Reply<bool> Backend::refresh_user() {
  if (!is_signed_in()) co_return false;
  const std::string user = session.user_id;
  const RpcResult r = co_await _request("/auth/v1/user", "GET", nullptr, true);
  // Another account may have signed in during the wait, so the user id taken before the request
  // must still match, or its fields would be overwritten with those of the earlier player.
  if (!r.ok_map() || !is_signed_in() || session.user_id != user) co_return false;
  session.is_anonymous = core::flag(r.data, "is_anonymous", false);
  session.email = r.data.contains("email") && r.data["email"].is_string() ? r.data["email"].get<std::string>() : "";
  const std::string new_email = core::text(r.data, "new_email");
  // An address the server reports as new becomes the pending one. Without it, a full account has
  // nothing pending, while a guest keeps what link_email recorded.
  if (!new_email.empty()) {
    session.pending_email = new_email;
  } else if (!session.is_anonymous) {
    session.pending_email.clear();
  }
  _store_session();
  co_return true;
}

Reply<bool> Backend::restore_session() {
  if (!is_configured()) co_return false;
  const auto stored = SessionFile::read();
  if (!stored) co_return false;  // none, or unreadable: left for the next write
  // A login is only good for the server that issued it, so a file that names another server, or
  // none, is deleted before its tokens are used.
  if (!stored->contains("server") || core::text(*stored, "server") != _url) {
    SessionFile::remove();
    co_return false;
  }
  session = AuthSession::from_stored(*stored);
  if (session.empty()) {
    session = AuthSession{};
    co_return false;
  }
  // A login inside the margin is renewed first. With a margin of 60, one that expires at 1000 is
  // used as it is up to 939 and renewed from 940 on.
  if (session.expires_at - EARLY_REFRESH_SECONDS > core::unix_seconds()) co_return true;
  const std::string refresh = session.refresh_token;
  json args = {{"refresh_token", refresh}};
  const RpcResult r = co_await _auth("/auth/v1/token?grant_type=refresh_token", std::move(args));
  // By now _auth has replaced the session and tried to write the file. A success without a login
  // counts as a failed renewal.
  if (r.ok && AuthSession::from_grant(r.data, 0)) co_return true;
  // The stored session stays for the next try.
  session = AuthSession{};
  co_return false;
}

void Backend::_store_session() {
  // An empty session never overwrites the file.
  if (session.empty()) return;
  int error = 0;
  if (SessionFile::write(session, _url, &error)) {
    if (_session_unsaved) core::log_info("backend: the session file is written again");
    _forget_unsaved_session();
    return;
  }
  _session_unsaved = true;
  // One repeating timer serves all retries; without the active check each failed retry would add
  // another. The callback saves whatever session is current then, not the one that failed. With no
  // host there is no timer, and the next call here is the next try.
  if (_host && !_session_retry.active()) {
    _session_retry = engine::add_real_timer(_host, SESSION_SAVE_RETRY_SECONDS, engine::Repeat::Yes, [this] {
      if (_session_unsaved) _store_session();
    });
  }
  // The player is told once per run of failures; a successful write resets the flag, so a later
  // failure is told again.
  if (!_session_unsaved_told) {
    _session_unsaved_told = true;
    system_say(session_unsaved_text(error, session.is_anonymous), /*names_account=*/true);
  }
}

void Backend::_forget_unsaved_session() {
  _session_unsaved = false;
  _session_unsaved_told = false;
  // When a retry succeeds, this runs inside the callback of the very timer it cancels.
  _session_retry.cancel();
  _session_retry = {};
}

std::string Backend::session_unsaved_text(int error, bool guest) {
  using services::Lang;
  std::string why;
  if (error == ENOSPC || error == EDQUOT) {
    why = Lang::t("the disk is full", "พื้นที่ดิสก์เต็ม");
  } else if (error == EACCES || error == EPERM || error == EROFS) {
    why = Lang::t("the game may not write to its folder", "เกมไม่มีสิทธิ์เขียนไฟล์ในโฟลเดอร์ของเกม");
  } else {
    // Causes without a text of their own show the system's description of the error number.
    const std::string cause = std::strerror(error);
    why = Lang::t("the file could not be written (" + cause + ")", "เขียนไฟล์ไม่ได้ (" + cause + ")");
  }
  const std::string cost = guest ? Lang::t("this guest account will be lost.", "บัญชีผู้เยี่ยมชมนี้จะหายไป")
                                 : Lang::t("you will have to sign in again next time.", "ครั้งหน้าคุณจะต้องเข้าสู่ระบบใหม่");
  return line_text::say("Your sign-in cannot be saved on this device: %s. The game keeps trying; if it still cannot when "
                        "you quit, %s",
                        "บันทึกการเข้าสู่ระบบไว้ในเครื่องนี้ไม่ได้: %s เกมจะลองบันทึกต่อไป หากยังบันทึกไม่ได้เมื่อปิดเกม %s",
                        {why, cost});
}

// ---- forced sign-out

std::string Backend::blocked_reason(const std::string& raw, bool banned) {
  const std::string marker = banned ? "banned:" : "maintenance:";
  const std::string lower = core::to_lower_ascii(raw);
  const auto at = lower.find(marker);
  if (at == std::string::npos) return {};
  // The marker is found in the lowercased copy but the reason is cut from the raw text, so its
  // capitals survive; ASCII lowering keeps the offsets equal. For {"message":"Banned: Cheating"}
  // the rest is Cheating"} and the cut at the quote leaves Cheating.
  std::string rest = core::trim(std::string_view(raw).substr(at + marker.size()));
  if (auto quote = rest.find('"'); quote != std::string::npos) rest.resize(quote);
  // A quote inside the server's JSON string is escaped: drop the escape's backslash too.
  while (!rest.empty() && rest.back() == '\\') rest.pop_back();
  return core::trim(rest);
}

void Backend::_forced(ForcedCause cause, bool keep_saved, std::string reason) {
  if (_dead) return;  // one notice per episode
  // Set before signing out, so a second cause raised during the sign-out or by a listener finds
  // the guard closed.
  _dead = true;
  sign_out(keep_saved);
  forced_sign_out.emit(ForcedSignOut{cause, std::move(reason)});
}

void Backend::_handle_session_replaced() {
  _forced(ForcedCause::SessionReplaced, ForcedNotice::keeps_stored_session(ForcedCause::SessionReplaced), {});
}

void Backend::_handle_connection_lost() {
  _forced(ForcedCause::ConnectionLost, ForcedNotice::keeps_stored_session(ForcedCause::ConnectionLost), {});
}

void Backend::_handle_blocked(bool banned, const std::string& raw) {
  _forced(banned ? ForcedCause::Banned : ForcedCause::Maintenance, false, blocked_reason(raw, banned));
}

void Backend::_handle_kicked(bool banned) { _forced(banned ? ForcedCause::KickBanned : ForcedCause::Kicked, false, {}); }

Reply<bool> Backend::reconnect() {
  auto restored = restore_session();
  bool ok = co_await restored;
  if (ok) {
    // The save load claims a new session key, which makes this device the newest one again.
    auto loaded = load_save();
    const RpcResult r = co_await loaded;
    // A forced sign-out can arrive while the save loads, so a good answer alone does not prove the
    // player is still in.
    ok = r.ok && is_signed_in();
  }
  // Cleared after a failed attempt too, so that the next forced sign-out is announced.
  _dead = false;
  co_return ok;
}

// ---- one-session claim

Reply<bool> Backend::_claim_session() {
  if (_claiming) {
    // One claim at a time. The server keeps only the newest key of the account; two claims in
    // flight could leave this device holding the older one (whichever answer came last), and
    // the next check would then sign it out as "signed in elsewhere".
    Reply<bool> in_flight = _claim_done;
    const bool claimed = co_await in_flight;
    co_return claimed;
  }
  _claiming = true;
  Reply<bool> done;
  _claim_done = done;
  _dead = false;
  const std::string user = session.user_id;
  const RpcResult r = co_await _request("/rest/v1/rpc/claim_session", "POST", json::object(), true);
  // The key is accepted only as a non-empty string, and only if the account that asked for it is
  // still signed in.
  const bool claimed = r.ok && r.data.is_string() && !r.data.get<std::string>().empty() && is_signed_in() &&
                       session.user_id == user;
  if (claimed) {
    session_key = r.data.get<std::string>();
    _start_realtime();
  }
  // Lowered before the waiters are completed, so one that resumes can start a new claim instead of
  // joining this finished one.
  _claiming = false;
  done.complete(claimed);
  co_return claimed;
}

// ---- realtime socket

void Backend::_install_realtime_handlers() {
  RealtimeSocket::Handlers h;
  h.chat = [this](json message) { chat_received.emit(std::move(message)); };
  h.kick = [this](bool banned) { _handle_kicked(banned); };
  h.session = [this](const std::string& token) {
    // With no key claimed yet there is nothing to replace, so early tokens are ignored.
    if (!session_key.empty() && token != session_key) _handle_session_replaced();
  };
  h.may_reconnect = [this] { return is_signed_in() && !session_key.empty(); };
  _realtime.set_handlers(std::move(h));
}

void Backend::set_web_socket_factory(RealtimeSocket::SocketFactory factory) {
  if (!factory) factory = [] { return std::make_unique<platform::BeastWebSocket>(); };
  _realtime.set_factory(std::move(factory));
}

void Backend::_start_realtime() {
  // Stopped before the checks, so without a user or a configuration no old socket stays running.
  _realtime.stop();
  if (session.user_id.empty() || !is_configured()) return;
  _realtime.start(RealtimeSocket::address(_url, _key), session.user_id);
}

void Backend::_stop_realtime() { _realtime.stop(); }

}  // namespace torlune::backend
