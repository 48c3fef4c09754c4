/*
 * Builds GameServices on a headless tree inside an inner scope, checks what can be reached while
 * it lives, then checks that leaving the scope takes it all away again.
 */
#include "app/game_services.hpp"

#include <gtest/gtest.h>

#include "engine/input_event.hpp"
#include "headless_tree.hpp"
#include "services/lang.hpp"
#include "services/music_manager.hpp"
#include "test_dir.hpp"

using namespace torlune;

TEST(GameServices, StartOrderAndGlobalReach) {
  // Declared first, so it is destroyed last and the user folder outlasts the tree and the
  // services.
  test::TempUserDir dir;
  test::HeadlessTree h;
  app::CommandLine cl = app::CommandLine::parse(std::vector<std::string>{"--headless"});
  {
    app::GameServices s(h.tree, cl, nullptr, nullptr, nullptr);
    EXPECT_EQ(services::GameSettings::instance(), &s.settings());
    EXPECT_EQ(services::PlayerProfile::instance(), &s.profile());
    EXPECT_NE(h.root().get_node<services::MusicManager>("MusicManager"), nullptr);
    EXPECT_NE(h.root().get_node<engine::Node>("Backend"), nullptr);
    // The language follows the settings service.
    s.settings().set_value("language", "en");
    EXPECT_EQ(services::Lang::t("Gold", "ทอง"), "Gold");
    // F11 nobody took flips full screen and is saved.
    EXPECT_FALSE(s.settings().get_flag("fullscreen"));
    h.key(engine::keys::F11);
    EXPECT_TRUE(s.settings().get_flag("fullscreen"));
    // Had the repeat been taken, the flag would have flipped back to false.
    h.key(engine::keys::F11, engine::mods::NONE, true, true);  // a repeat does nothing
    EXPECT_TRUE(s.settings().get_flag("fullscreen"));
  }
  // The destructor must clear the global pointers, or later callers would reach destroyed
  // services.
  EXPECT_EQ(services::GameSettings::instance(), nullptr);
  EXPECT_EQ(h.root().get_node<services::MusicManager>("MusicManager"), nullptr);
  // The language was "en" inside the scope, so this shows it falls back to "th".
  EXPECT_EQ(services::Lang::code(), "th");
}
