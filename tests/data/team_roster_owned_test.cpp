/*
 * Checks which heroes a player owns and which of them are chosen for the lobby. Ownership comes
 * from the signed-in save, or covers the full catalogue when signed out; lobby_choice then filters
 * the list stored in lobby_heroes.cfg by it. The file and the sign-in both last from step to step
 * within a test, so the steps of LobbyChoice depend on their order.
 */
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/team_roster.hpp"

using namespace torlune;
using namespace torlune::data;

namespace {
std::vector<std::string> all_heroes() {
  std::vector<std::string> out;
  for (const auto& h : TeamRoster::HEROES) out.emplace_back(h.id);
  return out;
}
// ASSERT_TRUE returns from this helper alone: a failed write marks the test as failed, but the
// caller carries on.
void write_lobby(const std::string& text) {
  ASSERT_TRUE(core::write_file_atomic(core::user_path("lobby_heroes.cfg"), text));
}
}  // namespace

TEST(TeamRosterOwned, SignedOutOwnsEveryReleasedHero) {
  test::BackendScope scope;
  EXPECT_EQ(TeamRoster::owned_ids(), all_heroes());
  EXPECT_TRUE(TeamRoster::is_owned("nerissa"));
  EXPECT_FALSE(TeamRoster::is_owned("nobody"));
}

TEST(TeamRosterOwned, SignedInOwnsTheSavesHeroesInDisplayOrder) {
  test::BackendScope scope;
  scope.sign_in(json::parse(R"({"heroes":[{"hero_id":"nerissa"},{"hero_id":"lumi","copies":2},
                                          {"hero_id":"ghost"}]})"));
  EXPECT_EQ(TeamRoster::owned_ids(), (std::vector<std::string>{"lumi", "nerissa"}));
  EXPECT_FALSE(TeamRoster::is_owned("aiden"));
  EXPECT_FALSE(TeamRoster::is_owned("ghost"));  // not a catalogue hero
}

TEST(TeamRosterOwned, LobbyChoice) {
  test::BackendScope scope;
  // No file: aiden when owned.
  EXPECT_EQ(TeamRoster::lobby_choice(), (std::vector<std::string>{"aiden"}));
  // Repeats and heroes the player lacks are dropped, the stored order kept.
  scope.sign_in(json::parse(R"({"heroes":[{"hero_id":"aiden"},{"hero_id":"lumi"}]})"));
  // lumi and the first aiden stay; the second aiden is a repeat, vesper isn't owned and 7 is no
  // hero id.
  write_lobby("[lobby]\nheroes=[\"lumi\",\"aiden\",\"aiden\",\"vesper\",7]\n");
  EXPECT_EQ(TeamRoster::lobby_choice(), (std::vector<std::string>{"lumi", "aiden"}));
  // No file and no aiden: nothing.
  std::filesystem::remove(core::user_path("lobby_heroes.cfg"));
  scope.sign_in(json::parse(R"({"heroes":[{"hero_id":"lumi"}]})"));
  EXPECT_TRUE(TeamRoster::lobby_choice().empty());
  // A file without the key, or a corrupt one, counts as no file.
  scope.sign_in(json::parse(R"({"heroes":[{"hero_id":"aiden"}]})"));
  write_lobby("[other]\nx=1\n");
  EXPECT_EQ(TeamRoster::lobby_choice(), (std::vector<std::string>{"aiden"}));
  write_lobby("garbage without sections = = =\n[[[");
  EXPECT_EQ(TeamRoster::lobby_choice(), (std::vector<std::string>{"aiden"}));
}

TEST(TeamRosterOwned, LobbySetKeepsTheRestOfTheFile) {
  test::BackendScope scope;
  write_lobby("[lobby]\nheroes=[\"aiden\"]\nspeed=2\n[extra]\nkeep=\"yes\"\n");
  std::vector<std::string> picks;
  for (const auto& h : TeamRoster::HEROES) picks.emplace_back(h.id);  // eleven: not cut to LOBBY_MAX
  // Signed out, all heroes are owned, so lobby_choice has nothing to filter and must return the
  // picks unchanged.
  TeamRoster::lobby_set(picks);
  EXPECT_EQ(TeamRoster::lobby_choice(), picks);
  core::ConfigFile f;
  ASSERT_EQ(f.load(core::user_path("lobby_heroes.cfg")), core::ConfigFile::LoadResult::Ok);
  // lobby_set may replace only its own key, so another key in the same section and a foreign
  // section both survive.
  EXPECT_EQ(f.get_value("lobby", "speed"), 2);
  EXPECT_EQ(f.get_value("extra", "keep"), "yes");
}

// picked_hero is shared static state; this holds only while no earlier test in the process leaves
// it set.
TEST(TeamRosterOwned, PickedHeroStartsEmpty) { EXPECT_EQ(TeamRoster::picked_hero, ""); }
