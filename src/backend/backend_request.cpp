// The request layer: every exchange with the hosted backend goes through `_request`.
#include <string>

#include "backend/backend.hpp"
#include "backend/answer_reader.hpp"
#include "backend/error_texts.hpp"
#include "backend/net_pipe.hpp"
#include "services/lang.hpp"
#include "core/clock.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "platform/http_client.hpp"

namespace torlune::backend {
namespace {

bool in_lower(const std::string& lower_body, std::string_view needle) { return core::contains(lower_body, needle); }

// "JWT expired" of the data API (PGRST301 / PGRST303) or of the auth service.
bool is_jwt_expired(const std::string& lower_body, const json& parsed) {
  if (in_lower(lower_body, "jwt expired")) return true;
  const std::string code = core::text(parsed, "code");
  return code == "PGRST301" || code == "PGRST303";
}

}  // namespace

std::string Backend::_readable_error(const json& parsed, int code) { return ErrorTexts::readable_error(parsed, code); }

std::string Backend::friendly_error(std::string_view raw) { return ErrorTexts::friendly_error(raw); }

Reply<RpcResult> Backend::call_rpc(std::string function_name, json args) {
  if (!args.is_object() && !args.is_array()) args = json::object();
  return _request("/rest/v1/rpc/" + function_name, "POST", std::move(args), true);
}

Reply<platform::HttpResponse> Backend::_send(platform::HttpRequest request) {
  Reply<platform::HttpResponse> reply;
  ++_in_flight;
  _http().send(std::move(request), [this, reply](platform::HttpResponse response) {
    --_in_flight;
    reply.complete(std::move(response));
  });
  return reply;
}

Reply<RpcResult> Backend::_request(std::string path, std::string method, json body, bool with_user_token,
                                   bool retried, double wait_seconds) {
  if (!is_configured()) co_return RpcResult::failure(ErrorTexts::not_set_up());

  // Refresh a login that is about to run out before using it. `expires_at` 0 is a temporary
  // session that is never refreshed early.
  if (with_user_token && !retried && is_signed_in() && session.expires_at > 0 &&
      session.expires_at - EARLY_REFRESH_SECONDS <= core::unix_seconds()) {
    co_await _refresh_session();
  }

  platform::HttpRequest req;
  req.method = method;
  req.url = _url + path;
  req.headers.emplace_back("apikey", _key);
  req.headers.emplace_back("Content-Type", "application/json");
  // Without a login the API key is the bearer, and the answer is read as one made without the
  // user: it never refreshes, repeats or signs out.
  const bool as_user = with_user_token && is_signed_in();
  const std::string sent_token = as_user ? session.access_token : std::string();
  const std::string sent_user = session.user_id;
  req.headers.emplace_back("Authorization", "Bearer " + (as_user ? session.access_token : _key));
  if (with_user_token && !session_key.empty()) req.headers.emplace_back("x-tl-session", session_key);
  if (method != "GET") req.body = body.is_null() ? std::string("{}") : core::dump_json(body);
  req.timeout_ms = static_cast<int>(wait_seconds * 1000.0);
  req.max_body_bytes = AnswerReader::MAX_BYTES;

  // The keep-alive pool first; a request it did not send goes one-shot. One it sent is never
  // sent again, whatever came of it.
  platform::HttpResponse resp;
  bool answered = false;
  if (_pipe_usable()) {
    auto pipe_reply = _pipe_request(path, method, req.headers, req.body, wait_seconds);
    PipeAnswer piped = co_await pipe_reply;
    if (piped) {
      resp = std::move(*piped);
      answered = true;
    }
  }
  if (!answered) {
    auto sent_reply = _send(std::move(req));
    resp = co_await sent_reply;
  }

  if (resp.result == platform::TransportResult::RequestFailed && !resp.sent) {
    co_return RpcResult::failure(ErrorTexts::request_failed(resp.result_code()));
  }
  if (resp.result == platform::TransportResult::BodyTooLarge) {
    core::log_warn("backend: request " + path + " answered with a body past " + std::to_string(AnswerReader::MAX_BYTES) + " bytes");
    co_return RpcResult::failure(ErrorTexts::bad_answer());
  }
  if (!resp.ok()) {
    core::log_warn("backend: request " + path + " failed: transport " + std::to_string(resp.result_code()) +
                   ", status " + std::to_string(resp.status));
    co_return RpcResult::failure(ErrorTexts::cannot_connect(resp.result_code()));
  }

  const int status = resp.status;
  json parsed;
  if (resp.body.size() >= AnswerReader::OFF_THREAD_FROM) {
    // Read on the reader's thread; the request counts as under way until the value is back.
    struct Reading {
      int& count;
      explicit Reading(int& c) : count(c) { ++count; }
      ~Reading() { --count; }
    } reading(_in_flight);
    // A success's body is not needed again; a refusal's is read for its words below.
    // (Named first: a temporary made inside a co_await expression is not kept safely by every
    // compiler across the suspension.)
    std::string text;
    if (status >= 200 && status <= 299) text = std::move(resp.body);
    else text = resp.body;
    auto reading_reply = AnswerReader::read(std::move(text));
    const AnswerReader::Value value = co_await reading_reply;
    parsed = std::move(*value);
  } else if (!resp.body.empty()) {
    parsed = core::parse_json(resp.body);
  }
  const bool unreadable = parsed.is_discarded();
  if (unreadable) parsed = nullptr;

  if (status >= 200 && status <= 299) {
    // A success whose body is not JSON (a proxy page, a cut answer) is not a success.
    if (unreadable) {
      core::log_warn("backend: request " + path + " answered " + std::to_string(status) + " with a body that is not JSON");
      RpcResult bad = RpcResult::failure(ErrorTexts::bad_answer());
      bad.status = status;
      co_return bad;
    }
    RpcResult ok = RpcResult::success(std::move(parsed));
    ok.status = status;
    co_return ok;
  }

  const std::string lower = core::to_lower_ascii(resp.body);
  // An answer that comes back after the player signed out, or after another account signed in,
  // says nothing about the login now held. After a forced sign-out the other calls of the same
  // login still answer with the short keys (the notice is already up).
  // The temporary login of a Google sign-in or a new password has no user yet: its refusals are
  // ordinary failures of that attempt, never a forced sign-out of a session the player never had.
  const bool same_login =
      as_user && !sent_user.empty() && (is_signed_in() ? session.user_id == sent_user : _dead);
  if (same_login) {
    if (status == 401 && is_jwt_expired(lower, parsed)) {
      if (!retried) {
        // Another call may have refreshed the login while this one was on its way.
        bool refreshed = session.access_token != sent_token;
        if (!refreshed) refreshed = co_await _refresh_session();
        if (refreshed) {
          co_return co_await _request(path, method, body, with_user_token, true, wait_seconds);
        }
        // A refresh that could not reach the server (or met a server error) keeps the session:
        // the player is not signed out for a bad connection.
        if (_last_refresh == RefreshOutcome::Transient) {
          co_return RpcResult::failure(_last_refresh_error, std::move(parsed));
        }
      }
      _handle_connection_lost();
      co_return RpcResult::failure("connection lost", std::move(parsed));
    }
    if (status >= 400) {
      if (in_lower(lower, "session replaced")) {
        _handle_session_replaced();
        co_return RpcResult::failure("session replaced", std::move(parsed));
      }
      if (in_lower(lower, "banned:")) {
        _handle_blocked(true, resp.body);
        co_return RpcResult::failure("banned", std::move(parsed));
      }
      if (in_lower(lower, "maintenance:")) {
        _handle_blocked(false, resp.body);
        co_return RpcResult::failure("maintenance", std::move(parsed));
      }
    }
  }
  std::string error = _readable_error(parsed, status);
  RpcResult failed = RpcResult::failure(std::move(error), std::move(parsed));
  failed.status = status;
  co_return failed;
}

bool Backend::_pipe_usable() const {
  return USE_PIPE && !WEB_BUILD && (_pipe || _host) && _mono_ms() >= _pipe_paused_until;
}

Reply<Backend::PipeAnswer> Backend::_pipe_request(std::string path, std::string method, platform::HttpHeaders headers,
                                                  std::string payload, double wait_seconds) {
  Reply<PipeAnswer> out;
  if (!_pipe) {
    if (!_host) {
      out.complete(std::nullopt);
      return out;
    }
    // Lanes open their connections on their own threads: hand them the client itself, made here
    // on the main thread.
    platform::HttpClient* client = &_http();
    auto made = std::make_unique<NetPipe>([client] { return client->open_connection(); });
    made->setup(_url);
    _pipe = _host->add_child(std::move(made));
  }
  ++_in_flight;
  auto job = _pipe->request(std::move(path), std::move(method), std::move(headers), std::move(payload), wait_seconds);
  job.then(nullptr, [this, out](const NetPipe::JobPtr& done) {
    --_in_flight;
    if (!done->sent) {
      // Three unsent jobs in a row: leave the pool alone for a minute.
      if (++_pipe_fails >= PIPE_FAILS_BEFORE_PAUSE) {
        _pipe_fails = 0;
        _pipe_paused_until = _mono_ms() + static_cast<std::int64_t>(PIPE_PAUSE_SECONDS * 1000.0);
      }
      out.complete(std::nullopt);
      return;
    }
    _pipe_fails = 0;
    platform::HttpResponse r;
    r.result = static_cast<platform::TransportResult>(done->result);
    r.status = done->code;
    r.body = done->body;
    r.sent = true;
    out.complete(std::move(r));
  });
  return out;
}

Reply<bool> Backend::_refresh_session() {
  if (_refreshing) {
    // One refresh at a time: later callers wait for the one in flight and take its own answer.
    // Reading the login afterwards instead would let a caller whose token the server has just
    // refused find it "still valid" by the local clock, repeat with it and be signed out.
    Reply<RefreshAnswer> in_flight = _refresh_done;
    const RefreshAnswer shared = co_await in_flight;
    _last_refresh = shared.outcome;
    _last_refresh_error = shared.error;
    co_return shared.ok;
  }
  if (session.refresh_token.empty()) {
    _last_refresh = RefreshOutcome::Rejected;
    co_return false;
  }
  _refreshing = true;
  Reply<RefreshAnswer> done;
  _refresh_done = done;
  const std::string user = session.user_id;
  json args = {{"refresh_token", session.refresh_token}};
  const RpcResult r = co_await _request("/auth/v1/token?grant_type=refresh_token", "POST", std::move(args), false);
  RefreshAnswer answer;
  if (session.user_id != user || !is_signed_in()) {
    // Signed out (or another account signed in) while the refresh was on its way.
    answer.outcome = RefreshOutcome::Rejected;
  } else if (r.ok && r.data.is_object() && session.apply_refresh(r.data, core::unix_seconds())) {
    _store_session();
    answer.outcome = RefreshOutcome::Refreshed;
    answer.ok = true;
  } else if (!r.ok && r.status >= 400 && r.status <= 499 && r.status != 429) {
    // The auth service turned the refresh token down: this login is over.
    answer.outcome = RefreshOutcome::Rejected;
  } else {
    answer.outcome = RefreshOutcome::Transient;
    answer.error = r.error;
  }
  _last_refresh = answer.outcome;
  _last_refresh_error = answer.error;
  _refreshing = false;
  done.complete(answer);
  co_return answer.ok;
}

}  // namespace torlune::backend
