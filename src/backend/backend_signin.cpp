// What the outside world hands the game at sign-in time: a Google answer through the browser and
// a loopback listener, a password-recovery link in the page address, and an invitation code.
#include "backend/backend.hpp"
#include "backend/error_texts.hpp"
#include "backend/oauth_answer.hpp"
#include "backend/referral_file.hpp"
#include "core/clock.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "platform/crypto.hpp"
#include "platform/socket_loopback_listener.hpp"
#include "platform/system_browser.hpp"
#include "services/lang.hpp"
#include "services/web_bridge.hpp"

namespace torlune::backend {
namespace {

using services::Lang;

json failed(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }

std::string listener_failed_text() {
  return Lang::t("Could not open the sign-in listener. Close other copies of the game and try again.",
                 "เปิดตัวรับการเข้าสู่ระบบไม่ได้ กรุณาปิดเกมที่เปิดซ้อนอยู่แล้วลองอีกครั้ง");
}

std::string timed_out_text() { return Lang::t("Google sign-in timed out.", "เข้าสู่ระบบด้วย Google หมดเวลา"); }

// "/path?query" of an address, without the fragment.
std::string path_and_query(const std::string& address) {
  std::string s = address.substr(0, address.find('#'));
  const auto scheme = s.find("://");
  if (scheme == std::string::npos) return s;
  const auto slash = s.find('/', scheme + 3);
  return slash == std::string::npos ? std::string("/") : s.substr(slash);
}

}  // namespace

json Backend::_oauth_params(std::string_view text) { return OAuthAnswer::params(text); }

json Backend::_oauth_result(std::string_view text) { return OAuthAnswer::result(text); }

void Backend::set_browser(std::unique_ptr<platform::Browser> browser) { _browser = std::move(browser); }

std::string Backend::_authorize_url(const std::string& redirect_to) const {
  return _url + "/auth/v1/authorize?provider=google&redirect_to=" + OAuthAnswer::percent_encode(redirect_to);
}

Reply<Done> Backend::_after(double seconds) {
  Reply<Done> r;
  if (!_host || !_host->is_inside_tree()) {
    r.complete({});
    return r;
  }
  engine::add_real_timer(_host, seconds, engine::Repeat::No, [r] { r.complete({}); });
  return r;
}

// ---- Google sign-in

Reply<Backend::Answer> Backend::google_sign_in() {
  if (!is_configured()) co_return failed(ErrorTexts::not_set_up());
  _google_cancel = false;
  json outcome;
  if (services::WebBridge::current().has_page()) {
    auto flow = _google_popup_flow();
    outcome = co_await flow;
  } else {
    auto flow = _google_loopback_flow();
    outcome = co_await flow;
  }
  if (core::flag(outcome, "cancelled", false)) co_return json{{"ok", false}, {"error", ""}, {"cancelled", true}};
  if (outcome.contains("error")) co_return failed(core::text(outcome, "error"));
  auto finishing = _session_from_oauth(std::move(outcome));
  const RpcResult r = co_await finishing;
  co_return json{{"ok", r.ok}, {"error", r.error}};
}

// Web builds: a pop-up window named "tl_google" signs in; the host's "/oauth.html" posts the
// answer back to this page, where a message listener (installed once per page) keeps it in
// `__tlOauth`. A page isolated for its threads loses its handle on a pop-up that navigates to
// another origin (the provider's): the answer then comes over the origin's broadcast channel,
// and since the cut-off handle reads as closed, only Cancel and the time limit end the wait there.
Reply<json> Backend::_google_popup_flow() {
  services::WebBridge& page = services::WebBridge::current();
  const std::string origin = page.eval("location.origin").value_or("");
  const std::string url = _authorize_url(origin + "/oauth.html");
  const std::string opened = page.eval(
      "(function(){window.__tlOauth=null;"
      "if(!window.__tlOauthListener){window.__tlOauthListener=true;"
      "var take=function(d){if(d&&d.type==='tl-oauth')window.__tlOauth=d.hash==null?'':String(d.hash)};"
      "window.addEventListener('message',function(e){if(e.origin===location.origin)take(e.data)});"
      "try{new BroadcastChannel('tl-oauth').onmessage=function(e){take(e.data)}}catch(e){}}"
      "var w=480,h=680,l=Math.max(0,(screen.width-w)/2),t=Math.max(0,(screen.height-h)/2),p=null;"
      "try{p=window.open(" + services::WebBridge::quote(url) +
      ",'tl_google','popup=yes,width='+w+',height='+h+',left='+l+',top='+t)}catch(e){}"
      "window.__tlPop=p;return p?'open':'blocked'})()").value_or("blocked");
  if (opened != "open") {
    co_return json{{"error", Lang::t("The sign-in window was blocked. Allow pop-ups for this site and try again.",
                                     "หน้าต่างเข้าสู่ระบบถูกบล็อก กรุณาอนุญาตป๊อปอัปสำหรับเว็บนี้แล้วลองอีกครั้ง")}};
  }
  double closed_for = 0;
  for (double waited = 0;; waited += OAUTH_POPUP_POLL_SECONDS) {
    if (_google_cancel) {
      page.eval("try{window.__tlPop&&window.__tlPop.close()}catch(e){}");
      co_return json{{"cancelled", true}};
    }
    // "=" and the answer text, or "closed" / "open" while there is none.
    const std::string state =
        page.eval("(function(){var a=window.__tlOauth;if(typeof a==='string'&&a.length)return '='+a;"
                  "var p=window.__tlPop;return (!p||(p.closed&&!window.crossOriginIsolated))?'closed':'open'})()")
            .value_or("closed");
    if (!state.empty() && state[0] == '=') co_return OAuthAnswer::result(std::string_view(state).substr(1));
    if (state == "closed") {
      closed_for += OAUTH_POPUP_POLL_SECONDS;
      if (closed_for > OAUTH_POPUP_CLOSED_GRACE + 1e-9) co_return json{{"cancelled", true}};
    }
    if (waited >= OAUTH_WAIT_SECONDS - 1e-9) co_return json{{"error", timed_out_text()}};
    auto tick = _after(OAUTH_POPUP_POLL_SECONDS);
    co_await tick;
  }
}

// Native builds: the system browser signs in and "/oauth_app.html" sends the answer on to a
// listener on the loopback port.
Reply<json> Backend::_google_loopback_flow() {
  // A fresh secret per attempt travels in the return address and must come back with the
  // answer: other programs on this machine can reach the listener too.
  const std::optional<std::string> secret = platform::Crypto::random_hex(16);
  if (!secret) co_return json{{"error", Lang::t("Google sign-in failed.", "เข้าสู่ระบบด้วย Google ไม่สำเร็จ")}};
  std::unique_ptr<platform::LoopbackListener> listener =
      _loopback_factory ? _loopback_factory() : std::make_unique<platform::SocketLoopbackListener>();
  if (!listener || !listener->listen(_oauth_port)) co_return json{{"error", listener_failed_text()}};
  _oauth_listener_port = listener->port();

  if (!_browser) _browser = std::make_unique<platform::SystemBrowser>();
  const std::string back = oauth_app_page() + "?state=" + *secret;
  if (!_browser->open_url(_authorize_url(back))) core::log_warn("backend: the browser could not be opened for Google sign-in");

  json outcome;
  json answer;
  const platform::LoopbackListener::Handler handle = [&](const platform::LoopbackRequest& req) {
    const platform::LoopbackAnswer page{200, OAuthAnswer::confirmation_page()};
    if (!answer.is_null() || !OAuthAnswer::is_answer(req.query)) return page;  // an icon, a second tab...
    const json params = OAuthAnswer::params(req.query);
    if (!OAuthAnswer::same_secret(core::text(params, "state"), *secret)) {
      core::log_warn("backend: a sign-in answer without this attempt's state was refused");
      return platform::LoopbackAnswer{400, OAuthAnswer::refused_page()};
    }
    answer = OAuthAnswer::result(req.query);
    return page;
  };
  for (double waited = 0;; waited += OAUTH_POLL_SECONDS) {
    if (_google_cancel) {
      outcome = {{"cancelled", true}};
      break;
    }
    listener->poll(handle);
    if (!answer.is_null()) {
      outcome = std::move(answer);
      break;
    }
    if (waited >= OAUTH_WAIT_SECONDS - 1e-9) {
      outcome = {{"error", timed_out_text()}};
      break;
    }
    auto tick = _after(OAUTH_POLL_SECONDS);
    co_await tick;
  }
  listener->stop();
  _oauth_listener_port = 0;

  co_return outcome;
}

// Signs in with a token handed in from outside (a Google answer, a recovery link): the user
// request runs under a temporary login that holds only that token (`expires_at` 0: never
// refreshed early), and the session is made from the tokens and the user it answers.
Reply<RpcResult> Backend::_sign_in_with_token(json tokens, std::string method, json body) {
  AuthSession temp;
  temp.access_token = core::text(tokens, "access_token");
  session = temp;
  auto call = _request("/auth/v1/user", std::move(method), std::move(body), true);
  RpcResult r = co_await call;
  if (!r.ok_map() || core::text(r.data, "id").empty()) {
    session = AuthSession{};
    if (r.ok) r = RpcResult::failure(ErrorTexts::bad_answer(), std::move(r.data));
    co_return r;
  }
  session = AuthSession::from_tokens(tokens, r.data, core::unix_seconds());
  _store_session();
  co_return RpcResult::success(nullptr);
}

Reply<RpcResult> Backend::_session_from_oauth(json params) {
  auto signing_in = _sign_in_with_token(std::move(params), "GET", nullptr);
  co_return co_await signing_in;
}

// ---- password recovery

Reply<RpcResult> Backend::request_password_reset(std::string email) {
  json args = {{"email", email}};  // exactly as typed
  auto sent = _request("/auth/v1/recover", "POST", std::move(args), false);
  co_return co_await sent;
}

Reply<RpcResult> Backend::set_new_password(std::string new_password) {
  if (!recovery.is_object() || core::text(recovery, "access_token").empty()) {
    co_return RpcResult::failure("no link");
  }
  json args = {{"password", new_password}};
  auto storing = _sign_in_with_token(recovery, "PUT", std::move(args));
  const RpcResult r = co_await storing;
  if (r.ok) recovery = json::object();
  co_return r;
}

void Backend::capture_page_address(const std::string& address) {
  // The recovery answer comes in the fragment.
  const auto hash = address.find('#');
  const std::string fragment = hash == std::string::npos ? std::string() : address.substr(hash);
  if (fragment.size() >= 2) {
    const json p = OAuthAnswer::params(fragment);
    bool set = false;
    if (core::text(p, "type") == "recovery" && p.contains("access_token")) {
      recovery = {{"access_token", core::text(p, "access_token")},
                  {"refresh_token", core::text(p, "refresh_token")},
                  {"expires_in", core::integer(p, "expires_in", 3600)}};
      set = true;
    } else if (p.contains("error_code") || p.contains("error")) {
      std::string reason = core::text(p, "error_description");
      if (reason.empty()) reason = core::text(p, "error");
      recovery = {{"error", reason}};
      set = true;
    }
    // The tokens must not stay in the address bar or the history.
    if (set && _page_history_replace) _page_history_replace(path_and_query(address));
  }
  // The invitation code comes in the query.
  std::string before_hash = address.substr(0, hash);
  const auto q = before_hash.find('?');
  if (q != std::string::npos) {
    const json p = OAuthAnswer::params(std::string_view(before_hash).substr(q));
    if (p.contains("ref")) {
      if (auto code = ReferralFile::clean(core::text(p, "ref"))) ReferralFile::write(*code);
    }
  }
}

// ---- referral

// The bind itself; a bound code pays into the save, which is reloaded.
Reply<RpcResult> Backend::_bind_referral_call(std::string code) {
  json args = {{"p_code", code}};
  auto call = call_rpc("bind_referral", std::move(args));
  const RpcResult r = co_await call;
  if (r.ok) {
    auto reload = load_save();
    co_await reload;
  }
  co_return r;
}

Backend::Answer Backend::_bind_answer(const RpcResult& r) {
  if (r.ok) return {{"ok", true}, {"error", ""}, {"data", r.data}};
  const std::string lower = core::to_lower_ascii(r.error);
  for (const char* key : {"unknown code", "own code", "already bound", "too late", "no code"}) {
    if (core::contains(lower, key)) return failed(key);
  }
  // No answer from the server (or an empty refusal) says nothing about the code.
  if (lower.empty() || (r.status == 0 && r.data.is_null())) return failed("network");
  return failed(lower);
}

Reply<Backend::Answer> Backend::bind_referral(std::string code) {
  if (!is_signed_in()) co_return failed("sign in");
  auto call = _bind_referral_call(std::move(code));
  const RpcResult r = co_await call;
  co_return _bind_answer(r);
}

Reply<Backend::Answer> Backend::bind_pending_ref() {
  const std::string code = ReferralFile::read();
  if (code.empty() || !is_signed_in()) co_return json{{"ok", false}, {"error", ""}, {"pending", false}};
  auto call = _bind_referral_call(code);
  const RpcResult r = co_await call;
  Answer a = _bind_answer(r);
  // The code is used up only once the server has judged it. A lost connection, a server error
  // or a refusal of the session itself leaves it for the next attempt.
  const bool judged = r.ok || (r.status >= 400 && r.status < 500 && r.status != 429);
  if (judged) ReferralFile::remove();
  a["pending"] = true;
  co_return a;
}

Reply<json> Backend::my_referral() {
  if (!is_signed_in()) co_return json::object();
  auto call = call_rpc("my_referral");
  const RpcResult r = co_await call;
  co_return r.ok_map() ? r.data : json::object();
}

Reply<std::int64_t> Backend::referral_sync() {
  if (!is_signed_in()) co_return 0;
  auto call = call_rpc("referral_sync");
  const RpcResult r = co_await call;
  co_return r.ok ? core::integer(r.data, "paid", 0) : 0;
}

}  // namespace torlune::backend
