// The patch marker in force: the shipped one until a pack carries its own; the last mounted
// pack's readable marker wins, and the start log shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "render/vfs.hpp"
#include "services/patch_loader.hpp"
#include "services/player_profile.hpp"
#include "test_dir.hpp"

namespace torlune::services {
namespace {

namespace fs = std::filesystem;

// A pack folder holding a marker file with `text` (none when null).
fs::path pack_with(const fs::path& root, const char* name, const char* text) {
  const fs::path dir = root / name;
  fs::create_directories(dir);
  if (text != nullptr) std::ofstream(dir / PatchMarker::FILE) << text;
  std::ofstream(dir / "other.txt") << "x";
  return dir;
}

TEST(PatchMarker, TheLastPackWithAMarkerWinsOverTheShippedOne) {
  test::TempUserDir dir;
  render::Vfs files;
  files.set_root(pack_with(dir.path(), "shipped", nullptr));
  EXPECT_EQ(PatchMarker::in_force(files), 93);

  ASSERT_TRUE(files.mount(pack_with(dir.path(), "layer", "[marker]\nVALUE=95\n")));
  EXPECT_EQ(PatchMarker::in_force(files), 95);
  ASSERT_TRUE(files.mount(pack_with(dir.path(), "patch", "[marker]\nVALUE=97\n")));
  EXPECT_EQ(PatchMarker::in_force(files), 97);
  // A pack without a marker leaves the one below in force.
  ASSERT_TRUE(files.mount(pack_with(dir.path(), "plain", nullptr)));
  EXPECT_EQ(PatchMarker::in_force(files), 97);
}

TEST(PatchMarker, AnUnreadableMarkerFallsBackToTheShippedValue) {
  test::TempUserDir dir;
  const char* broken[] = {"[marker]\nVALUE=\"ninety\"\n", "[marker]\nVALUE=1.5\n", "[other]\nVALUE=96\n",
                          "not a config [", "[marker]\nVALUE=-4\n"};
  int n = 0;
  for (const char* text : broken) {
    render::Vfs files;
    files.set_root(pack_with(dir.path(), "shipped", nullptr));
    ASSERT_TRUE(files.mount(pack_with(dir.path(), "good", "[marker]\nVALUE=95\n")));
    ASSERT_TRUE(files.mount(pack_with(dir.path(), ("bad" + std::to_string(n++)).c_str(), text)));
    EXPECT_EQ(PatchMarker::in_force(files), 93) << text;
  }
}

TEST(PatchMarker, TheStartLogShowsTheMarkerInForce) {
  test::TempUserDir dir;
  render::Vfs files;
  files.set_root(pack_with(dir.path(), "shipped", nullptr));
  EXPECT_EQ(PlayerProfile::start_log_line(PatchMarker::in_force(files)),
            "PATCH base 2 level 0 layer 0 stamp 93 top 93 broken false");
}

}  // namespace
}  // namespace torlune::services
