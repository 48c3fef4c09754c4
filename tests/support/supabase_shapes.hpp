#pragma once
// Answer bodies shaped like the real hosted services, for scripting the fake server:
// Supabase Auth (GoTrue), PostgREST and the realtime service's Phoenix channel frames (vsn 1.0.0).
#include <string>

#include "core/json.hpp"
#include "fake_server.hpp"

namespace torlune::test::supabase {

// ---- Auth (GoTrue)
json auth_user(const std::string& id, const std::string& email, bool is_anonymous = false);
// A token grant / sign-up answer with a session.
json auth_session(const std::string& access_token, const std::string& refresh_token, int expires_in,
                  const json& user);
// Current error shape: {"code": <status>, "error_code": ..., "msg": ...}.
FakeReply auth_error(int status, const std::string& error_code, const std::string& msg);
// Older error shape: {"error": ..., "error_description": ...}.
FakeReply auth_legacy_error(int status, const std::string& error, const std::string& description);

// ---- PostgREST
// {"code","message","details","hint"} with the given status.
FakeReply postgrest_error(int status, const std::string& code, const std::string& message,
                          const json& details = nullptr, const json& hint = nullptr);
// An exception raised inside a remote procedure (P0001, 400).
FakeReply raised(const std::string& message);
// Unknown remote procedure (PGRST202, 404).
FakeReply function_not_found(const std::string& name);
// Expired login token (PGRST303 by default, or PGRST301; 401 "JWT expired").
FakeReply jwt_expired(const std::string& code = "PGRST303");

// ---- Realtime (Phoenix channels, vsn 1.0.0): frames {"topic","event","payload","ref"}
std::string phx_frame(const std::string& topic, const std::string& event, const json& payload,
                      const json& ref = nullptr);
std::string phx_reply(const std::string& topic, const json& ref, const std::string& status = "ok",
                      const json& response = json::object());
std::string heartbeat_reply(const json& ref);
// A broadcast as the realtime service relays it: payload {"type":"broadcast","event","payload"}.
std::string broadcast(const std::string& topic, const std::string& event, const json& payload);
std::string phx_close(const std::string& topic);
std::string phx_error(const std::string& topic);

}  // namespace torlune::test::supabase
