/*
 * Builds the JSON bodies, HTTP replies and realtime frames that tests script the fake server with.
 * The PostgREST-style errors funnel through postgrest_error, while the two auth errors call
 * FakeReply::json themselves. The realtime builders end in phx_frame and return serialized text,
 * not a FakeReply. No state is kept between calls, so equal arguments give equal output.
 */
#include "supabase_shapes.hpp"

namespace torlune::test::supabase {

json auth_user(const std::string& id, const std::string& email, bool is_anonymous) {
  // The flag changes both is_anonymous and the provider, but the email is written as passed, so an
  // anonymous user needs a fitting email from the caller.
  return {{"id", id},
          {"aud", "authenticated"},
          {"role", "authenticated"},
          {"email", email},
          {"is_anonymous", is_anonymous},
          {"app_metadata", {{"provider", is_anonymous ? "anonymous" : "email"}}},
          {"user_metadata", json::object()},
          {"created_at", "2026-01-01T00:00:00Z"}};
}

json auth_session(const std::string& access_token, const std::string& refresh_token, int expires_in,
                  const json& user) {
  // expires_at counts from a fixed base, the same instant as created_at in auth_user, and not from
  // the clock. With expires_in 3600 it is 1767229200, whatever the day of the run.
  return {{"access_token", access_token}, {"token_type", "bearer"}, {"expires_in", expires_in},
          {"expires_at", 1767225600 + expires_in}, {"refresh_token", refresh_token}, {"user", user}};
}

FakeReply auth_error(int status, const std::string& error_code, const std::string& msg) {
  // The status goes in twice, as the HTTP status and as the body's code, so the two cannot
  // disagree.
  return FakeReply::json(status, {{"code", status}, {"error_code", error_code}, {"msg", msg}});
}

FakeReply auth_legacy_error(int status, const std::string& error, const std::string& description) {
  return FakeReply::json(status, {{"error", error}, {"error_description", description}});
}

FakeReply postgrest_error(int status, const std::string& code, const std::string& message, const json& details,
                          const json& hint) {
  return FakeReply::json(status, {{"code", code}, {"message", message}, {"details", details}, {"hint", hint}});
}

FakeReply raised(const std::string& message) { return postgrest_error(400, "P0001", message); }

FakeReply function_not_found(const std::string& name) {
  return postgrest_error(404, "PGRST202",
                         "Could not find the function public." + name + " without parameters in the schema cache",
                         "Searched for the function public." + name + " without parameters",
                         "Perhaps you meant to call another function");
}

FakeReply jwt_expired(const std::string& code) { return postgrest_error(401, code, "JWT expired"); }

std::string phx_frame(const std::string& topic, const std::string& event, const json& payload, const json& ref) {
  // Field order as the realtime service writes them: topic, event, payload, ref.
  json j;
  j["topic"] = topic;
  j["event"] = event;
  j["payload"] = payload;
  j["ref"] = ref;
  return j.dump();
}

// The service writes the fields of its own payloads in name order.
std::string phx_reply(const std::string& topic, const json& ref, const std::string& status, const json& response) {
  return phx_frame(topic, "phx_reply", {{"response", response}, {"status", status}}, ref);
}

// The ref must be the one the client sent with its heartbeat, since that is how it pairs the
// answer; status and response come from the defaults of phx_reply.
std::string heartbeat_reply(const json& ref) { return phx_reply("phoenix", ref); }

std::string broadcast(const std::string& topic, const std::string& event, const json& payload) {
  // The event name sits inside the payload, while the frame's own event is "broadcast". The ref
  // stays null because no request is being answered.
  return phx_frame(topic, "broadcast", {{"event", event}, {"payload", payload}, {"type", "broadcast"}});
}

std::string phx_close(const std::string& topic) { return phx_frame(topic, "phx_close", json::object()); }

std::string phx_error(const std::string& topic) { return phx_frame(topic, "phx_error", json::object()); }

}  // namespace torlune::test::supabase
