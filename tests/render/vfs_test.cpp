// Virtual file system layers, pack archives and the texture cache on top of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "render/pack_archive.hpp"
#include "render/sprite_frames.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "test_dir.hpp"
#include "watchdog.hpp"

namespace torlune::render {
namespace {

namespace fs = std::filesystem;

// Parents are created first because ofstream makes no directories. The temporary stream truncates
// an old file and closes at the end of the statement, so a caller can write the same name again
// and open it at once.
void write_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Vfs, NormalizesAndRefusesUnsafePaths) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  };
  const Case cases[] = {
      {"ui/button.png", "ui/button.png"},
      {"res://ui/button.png", "ui/button.png"},
      {"./ui//./button.png", "ui/button.png"},
      {"assets/characters/aiden/aiden2d.png", "characters/aiden/aiden2d.png"},
      {"res://assets/ui/x.png", "ui/x.png"},
      {"assets/../x", std::nullopt},
      {"../secret", std::nullopt},
      {"ui/../../etc/passwd", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"C:/windows", std::nullopt},
      {"ui\\button.png", std::nullopt},
      {"", std::nullopt},
      {"./", std::nullopt},
  };
  for (const auto& tc : cases) EXPECT_EQ(Vfs::normalize(tc.in), tc.out) << tc.in;
}

class VfsLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(dir.path() / "assets/a.txt", "shipped a");
    write_file(dir.path() / "assets/b.txt", "shipped b");
    write_file(dir.path() / "outside.txt", "private");
    write_file(dir.path() / "pack1/a.txt", "pack a");
    vfs.set_root(dir.path() / "assets");
  }
  test::TempUserDir dir;
  Vfs vfs;
};

TEST_F(VfsLayers, LaterMountsOverrideEarlierAndUnmountRestores) {
  ASSERT_TRUE(vfs.mount(dir.path() / "pack1", nullptr, "p1"));
  // b.txt has a shipped version beneath it and new/c.txt exists in this pack alone, so unmounting
  // p2 must bring the first back and make the second vanish.
  ASSERT_TRUE(PackArchive::write(dir.path() / "p2.tlpk", {{"b.txt", bytes_of("pack b")}, {"new/c.txt", bytes_of("c")}}));
  std::string error;
  ASSERT_TRUE(vfs.mount(dir.path() / "p2.tlpk", &error, "p2")) << error;
  EXPECT_EQ(vfs.read_text("a.txt"), "pack a");
  EXPECT_EQ(vfs.read_text("res://b.txt"), "pack b");
  EXPECT_EQ(vfs.read_text("new/c.txt"), "c");
  // The layers merge into one sorted list: a.txt lies in both the root and p1 but appears once.
  EXPECT_EQ(vfs.list(), (std::vector<std::string>{"a.txt", "b.txt", "new/c.txt"}));
  EXPECT_EQ(vfs.list("new"), (std::vector<std::string>{"new/c.txt"}));
  EXPECT_TRUE(vfs.unmount("p2"));
  EXPECT_EQ(vfs.read_text("b.txt"), "shipped b");
  EXPECT_FALSE(vfs.exists("new/c.txt"));
  EXPECT_FALSE(vfs.read("../outside.txt"));
}

TEST_F(VfsLayers, LinksOutOfAFolderAreNotFollowed) {
  // The target exists and can be read, so the two calls below have to fail because of where the
  // link leads.
  fs::create_symlink(dir.path() / "outside.txt", dir.path() / "assets/link.txt");
  EXPECT_FALSE(vfs.read("link.txt"));
  EXPECT_FALSE(vfs.exists("link.txt"));
}

TEST_F(VfsLayers, CorruptArchivesAreRefused) {
  ASSERT_TRUE(PackArchive::write(dir.path() / "good.tlpk", {{"x.txt", bytes_of("0123456789")}}));
  std::ifstream in(dir.path() / "good.tlpk", std::ios::binary);
  std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string truncated = good.substr(0, good.size() - 3);  // the entry runs past the end
  std::string bad_magic = "XLPK" + good.substr(4);
  std::string evil = good;
  // Swapping five characters for five moves no later byte, so lengths and offsets still fit and
  // the name is what must be refused.
  evil.replace(evil.find("x.txt"), 5, "../xx");  // same length, unsafe name
  std::string huge_count = good;
  // Read low byte first, bytes 8 to 11 now give 0x7fffffff, or 2147483647 entries, in an archive
  // that holds one.
  huge_count[8] = char(0xff), huge_count[9] = char(0xff), huge_count[10] = char(0xff), huge_count[11] = char(0x7f);
  const Case cases[] = {{"truncated", truncated}, {"bad magic", bad_magic}, {"unsafe name", evil},
                        {"huge count", huge_count}, {"empty", ""}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    write_file(dir.path() / "bad.tlpk", tc.bytes);
    std::string error;
    EXPECT_FALSE(vfs.mount(dir.path() / "bad.tlpk", &error));
    EXPECT_FALSE(error.empty());
  }
  // The five failed mounts must not leave a half-added layer behind.
  EXPECT_TRUE(vfs.mounts().empty());
  EXPECT_FALSE(PackArchive::write(dir.path() / "w.tlpk", {{"../x", {}}}));
}

// Opening a FIFO for reading waits for a writer that never comes; a device reads for ever.
TEST_F(VfsLayers, PipesAndDevicesAreNoPacks) {
  // Set up before the first mount, since a blocked open would never get as far as a failing
  // expectation.
  test::Watchdog watchdog(std::chrono::seconds(20));
  const fs::path fifo = dir.path() / "fifo.tlpk";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, dir.path() / "to_fifo.tlpk");
  for (const fs::path& p : {fifo, dir.path() / "to_fifo.tlpk", fs::path("/dev/zero")}) {
    SCOPED_TRACE(p.string());
    std::string error;
    EXPECT_FALSE(vfs.mount(p, &error));
    // The text ties the refusal to the kind of file; a plain false could also come from unsuitable
    // contents.
    EXPECT_NE(error.find("not a plain file"), std::string::npos) << error;
    EXPECT_FALSE(PackArchive::looks_like_archive(p));
  }
  EXPECT_TRUE(vfs.mounts().empty());
}

TEST_F(VfsLayers, TextureCacheDecodesOnceRemembersMissesAndSeesNewPacks) {
  Image img(3, 2, {10, 20, 30, 255});
  auto png = img.encode_png();
  std::ofstream(dir.path() / "assets/pic.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  write_file(dir.path() / "assets/not_a_picture.png", "hello");
  TextureCache cache(vfs);
  auto t = cache.get("pic.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->image().pixel(1, 1), (Rgba8{10, 20, 30, 255}));
  // This compares handles, not pixels: a second decode giving an equal picture would still fail
  // here.
  EXPECT_EQ(cache.get("pic.png"), t);
  EXPECT_EQ(cache.get("res://./pic.png"), t);  // one picture, however it is spelled
  // Neither this absent file nor the refused path further down yields bytes to decode, so they add
  // nothing to decode_count().
  EXPECT_EQ(cache.get("missing.png"), nullptr);
  EXPECT_EQ(cache.get("missing.png"), nullptr);
  EXPECT_EQ(cache.get("not_a_picture.png"), nullptr);
  EXPECT_EQ(cache.get("not_a_picture.png"), nullptr);
  EXPECT_EQ(cache.get("../outside.txt"), nullptr);
  EXPECT_EQ(cache.decode_count(), 2);  // pic and the bad file, once each
  // A generated texture survives a mount; a miss filled by the new pack is now found.
  auto gen = Texture::from_image(Image(1, 1));
  cache.put("gen:dot", gen);
  ASSERT_TRUE(PackArchive::write(dir.path() / "p.tlpk", {{"missing.png", png}}));
  // The mount is made on vfs alone; the cache, built earlier, has to notice it without a call of
  // its own.
  ASSERT_TRUE(vfs.mount(dir.path() / "p.tlpk"));
  EXPECT_NE(cache.get("missing.png"), nullptr);
  EXPECT_EQ(cache.get("gen:dot"), gen);
}

TEST_F(VfsLayers, SpriteFramesLoadNumberedPicturesUntilTheFirstGap) {
  auto png = Image(4, 2, {1, 2, 3, 255}).encode_png();
  // f3 is left out on purpose: numbering from 0 finds f0, f1 and f2, then stops, so the count is 3
  // and f4 is not reached.
  for (const char* f : {"idle/f0.png", "idle/f1.png", "idle/f2.png", "idle/f4.png"}) {
    fs::create_directories((dir.path() / "assets" / f).parent_path());
    std::ofstream(dir.path() / "assets" / f, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }
  TextureCache cache(vfs);
  auto frames = SpriteFrames::create();
  // Each path is prefix, number and suffix joined, so the first one tried is "idle/f0.png".
  EXPECT_EQ(frames->add_sequence("idle", cache, "idle/f", ".png", 0, 8.0f), 3);
  EXPECT_EQ(frames->frame_count("idle"), 3);
  EXPECT_EQ(frames->animation("idle")->fps, 8.0f);
  EXPECT_EQ(frames->add_sequence("run", cache, "run/f"), 0);  // no pictures: an empty animation
  EXPECT_TRUE(frames->has_animation("run"));
}

}  // namespace
}  // namespace torlune::render
