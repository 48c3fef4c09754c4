#pragma once
// A signed-in player (session key held) against the fake server, with the save reload answered,
// and readers for what the social calls sent and posted.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "backend_net.hpp"
#include "lang_scope.hpp"
#include "supabase_shapes.hpp"

namespace torlune::test {

class SignedInNet : public BackendNet {
 public:
  SignedInNet() {
    sign_in_as("u1");
    backend().session_key = "k";
    server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"gems", 7}}}}));
    server.on("POST", rpc("get_story_seen"), FakeReply::json(200, json::array()));
    server.on("POST", rpc("get_hero_copies"), FakeReply::json(200, json::array()));
    server.on("POST", rpc("get_stage_teams"), FakeReply::json(200, json::object()));
    server.on("POST", rpc("log_event"), FakeReply::empty(204));
  }

  // The body of the last call of a procedure (null when it was never sent).
  json sent(const std::string& procedure) const {
    auto list = requests_to(rpc(procedure));
    return list.empty() ? json() : list.back().json_body();
  }
  std::size_t calls(const std::string& procedure) const { return requests_to(rpc(procedure)).size(); }
  std::size_t save_reloads() const { return calls("ensure_player"); }

  // Bodies of the system lines posted so far.
  std::vector<std::string> system_lines() const {
    std::vector<std::string> out;
    for (const auto& l : backend::Backend::instance().system_log) out.push_back(core::text(l, "body"));
    return out;
  }
};

// One row of an error table as the player sees it in each language.
struct TextCase {
  const char* raw;
  const char* en;
  const char* th;
};

// Checks a table-text function against the cases in English and in Thai.
inline void expect_texts(std::string (*text_of)(std::string_view), std::span<const TextCase> cases) {
  for (const char* lang : {"en", "th"}) {
    LangScope scope(lang);
    for (const auto& c : cases) {
      EXPECT_EQ(text_of(c.raw), std::string(lang) == "en" ? c.en : c.th) << lang << ": " << c.raw;
    }
  }
}

}  // namespace torlune::test
