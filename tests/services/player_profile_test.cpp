#include "services/player_profile.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "services/patch_loader.hpp"
#include "render/pack_archive.hpp"
#include "render/vfs.hpp"
#include "test_dir.hpp"
#include "watchdog.hpp"

using namespace torlune;
using namespace torlune::services;
namespace fs = std::filesystem;

namespace {
struct PatchFixture {
  test::TempUserDir dir;
  std::vector<std::string> mounted;
  PackMounter mount = [this](const fs::path& p) {
    mounted.push_back(p.filename().string());
    return true;
  };
  PatchFixture() {
    PatchLoader::level = 0;
    PlayerProfile::layer_loaded = 0;
    PlayerProfile::layer_broken = false;
  }
  void state(int base, int level, int layer) {
    core::ConfigFile c;
    c.set_value("patch", "base", base);
    c.set_value("patch", "level", level);
    c.set_value("patch", "layer", layer);
    c.save(PatchLoader::state_path());
  }
  void pack(const std::string& name) {
    fs::create_directories(PatchLoader::patch_dir());
    std::ofstream(PatchLoader::patch_dir() / name) << "pack";
  }
  // Start order of the app: the layer step, then the patch step.
  void start() {
    PlayerProfile::load_layer(mount);
    PatchLoader::start(mount);
  }
};
}  // namespace

TEST(PatchPacks, StateCases) {
  {
    PatchFixture f;  // a foreign base loads nothing
    f.state(1, 5, 0);
    f.pack("patch_5.pck");
    f.start();
    EXPECT_EQ(PatchLoader::level, 0);
    EXPECT_TRUE(f.mounted.empty());
  }
  {
    PatchFixture f;  // a patch without a layer: the patch step alone
    f.state(2, 3, 0);
    f.pack("patch_3.pck");
    f.start();
    EXPECT_EQ(PatchLoader::level, 3);
    EXPECT_EQ(PlayerProfile::layer_loaded, 0);
    EXPECT_EQ(f.mounted, std::vector<std::string>{"patch_3.pck"});
  }
  {
    PatchFixture f;  // layer first, then the patch on top
    f.state(2, 3, 2);
    f.pack("patch_3.pck");
    f.pack("layer_2.pck");
    f.start();
    EXPECT_EQ(PatchLoader::level, 3);
    EXPECT_EQ(PlayerProfile::layer_loaded, 2);
    ASSERT_GE(f.mounted.size(), 2u);
    EXPECT_EQ(f.mounted[0], "layer_2.pck");
    EXPECT_EQ(f.mounted.back(), "patch_3.pck");
  }
  {
    PatchFixture f;  // missing layer: broken, state deleted
    f.state(2, 3, 2);
    f.pack("patch_3.pck");
    f.start();
    EXPECT_TRUE(PlayerProfile::layer_broken);
    EXPECT_FALSE(fs::exists(PatchLoader::state_path()));
    EXPECT_EQ(PatchLoader::level, 0);
  }
  {
    PatchFixture f;  // a named patch that fails to mount leaves level 0 and keeps the state
    f.state(2, 4, 0);
    f.pack("patch_4.pck");
    f.mount = [](const fs::path&) { return false; };
    f.start();
    EXPECT_EQ(PatchLoader::level, 0);
    EXPECT_TRUE(fs::exists(PatchLoader::state_path()));
  }
  {
    PatchFixture f;  // a corrupt state file loads nothing
    { std::ofstream(PatchLoader::state_path()) << "\x01garbage"; }
    f.start();
    EXPECT_EQ(PatchLoader::level, 0);
  }
}

// A FIFO where the downloaded layer should be: the start goes on without it (with the real pack
// reader as the mounter, which would otherwise wait on the pipe for good), and the state that
// named it is dropped so the next check downloads it again.
TEST(PatchPacks, AFifoInPlaceOfTheLayerIsRefusedAtTheStart) {
  test::Watchdog watchdog(std::chrono::seconds(20));
  PatchFixture f;
  render::Vfs vfs;
  f.mount = [&](const fs::path& p) { return vfs.mount(p); };
  f.state(2, 3, 2);
  fs::create_directories(PatchLoader::patch_dir());
  ASSERT_TRUE(render::PackArchive::write(PatchLoader::patch_dir() / "patch_3.pck", {{"x.txt", {'x'}}}));
  ASSERT_EQ(::mkfifo((PatchLoader::patch_dir() / "layer_2.pck").c_str(), 0600), 0);
  f.start();
  EXPECT_TRUE(PlayerProfile::layer_broken);
  EXPECT_EQ(PlayerProfile::layer_loaded, 0);
  EXPECT_FALSE(fs::exists(PatchLoader::state_path()));
  EXPECT_TRUE(vfs.mounts().empty());
}

TEST(PlayerProfile, NameRules) {
  test::TempUserDir dir;
  PlayerProfile p;
  p.load_name();
  EXPECT_EQ(p.player_name(), "Tester");
  const std::pair<const char*, const char*> cases[] = {
      {"  Mira  ", "Mira"},
      {"abcdefghijklmnopqrst", "abcdefghijklmnop"},
      {"   ", "Tester"},
      {"ผู้เล่นคนที่หนึ่งของเรา", "ผู้เล่นคนที่หนึ่"},  // 16 code points, not bytes
  };
  for (auto [in, want] : cases) {
    p.set_player_name(in);
    EXPECT_EQ(p.player_name(), want);
    PlayerProfile q;
    q.load_name();
    EXPECT_EQ(q.player_name(), want);
  }
}

TEST(PlayerProfile, StartLogLine) {
  PatchLoader::level = 3;
  PlayerProfile::layer_loaded = 2;
  PlayerProfile::layer_broken = false;
  EXPECT_EQ(PlayerProfile::start_log_line(-1), "PATCH base 2 level 3 layer 2 stamp 93 top -1 broken false");
  PatchLoader::level = 0;
  PlayerProfile::layer_loaded = 0;
}
