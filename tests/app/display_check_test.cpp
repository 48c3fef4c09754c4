// A windowed run without a display stops with one line instead of running invisibly; asking for
// a video driver is always honoured.
#include "app/display_check.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace torlune::app {
namespace {

// Stands in for getenv: an unset name gives null, a set one gives a pointer into the map the
// lambda owns. That pointer is valid only while the callable lives.
DisplayCheck::Env env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DisplayCheck, ADisplayIsNeededUnlessADriverIsAskedFor) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    bool reachable;
  } cases[] = {
      {"an X display", {{"DISPLAY", ":0"}}, true},
      {"a Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {"a driver asked for", {{"SDL_VIDEODRIVER", "offscreen"}}, true},
#if defined(__linux__)
      {"nothing", {}, false},
      {"empty values", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, false},
#endif
  };
  // A variable that is set but empty counts as not set, as the "empty values" row shows.
  for (const Case& c : cases) EXPECT_EQ(DisplayCheck::display_reachable(env_of(c.env)), c.reachable) << c.name;
}

TEST(DisplayCheck, AFallBackToADriverThatShowsNothingStopsTheRun) {
  // The first argument is the driver asked for, null or empty when there is none; the second is
  // the driver in use. "offscreen" is refused as a fallback but accepted when it was asked for by
  // name.
  EXPECT_TRUE(DisplayCheck::shows_window(nullptr, "x11"));
  EXPECT_TRUE(DisplayCheck::shows_window(nullptr, "wayland"));
  EXPECT_FALSE(DisplayCheck::shows_window(nullptr, "offscreen"));
  EXPECT_FALSE(DisplayCheck::shows_window("", "dummy"));
  EXPECT_TRUE(DisplayCheck::shows_window("offscreen", "offscreen"));  // asked for
  // The line shown to the player has to name the switch that runs without a display.
  EXPECT_NE(std::string(DisplayCheck::NO_DISPLAY_LINE).find("--headless"), std::string::npos);
}

}  // namespace
}  // namespace torlune::app
