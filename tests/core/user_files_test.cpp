// Damaged and hostile per-user files: deep nesting, one bad line among good ones, files that are
// not regular, files past the size limit, and the original kept before the first write over them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/config_file.hpp"
#include "core/json.hpp"
#include "core/log.hpp"
#include "test_dir.hpp"

using namespace torlune;
using torlune::core::ConfigFile;
namespace fs = std::filesystem;

namespace {

// nested(3) gives "[[[]]]": valid JSON whose only unusual property is its depth.
std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// Goes around ConfigFile so that a test can put broken content on disk. Binary mode keeps the
// bytes as given, and the stream closes on return, before anything reads the file.
void write_raw(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Collects warnings while it lives.
struct Warnings {
  std::vector<std::string> seen;
  Warnings() {
    // The sink holds this object's address, so a Warnings must not be copied or moved while in
    // use, and its destructor has to take the sink away. Two alive at once would clash, since
    // there is one sink.
    core::set_log_sink([this](core::LogLevel l, std::string_view m) {
      if (l == core::LogLevel::Warn) seen.emplace_back(m);
    });
  }
  ~Warnings() { core::set_log_sink(nullptr); }
  // Both parts must be in the same message. The default empty b is found in every string, so it
  // adds no condition.
  bool any_with(std::string_view a, std::string_view b = {}) const {
    for (const auto& w : seen)
      if (w.find(a) != std::string::npos && w.find(b) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST(JsonDepth, NestingPastTheLimitIsRefusedAndBracketsInStringsDoNotCount) {
  struct Case {
    std::string text;
    bool ok;
  };
  // The enclosing object counts as a level: one object plus JSON_MAX_DEPTH - 1 arrays just fits,
  // and one array more does not. Brackets inside a string add nothing, and an escaped quote must
  // not be taken for the string's end.
  const Case cases[] = {
      {nested(core::JSON_MAX_DEPTH), true},
      {nested(core::JSON_MAX_DEPTH + 1), false},
      {nested(80'000), false},
      {"{\"a\":" + nested(core::JSON_MAX_DEPTH - 1) + "}", true},
      {"{\"a\":" + nested(core::JSON_MAX_DEPTH) + "}", false},
      {"\"" + std::string(200, '[') + "\"", true},                  // inside a string
      {"[\"\\\"" + std::string(200, '{') + "\"]", true},            // after an escaped quote
      {std::string(100'000, '['), false},                            // unbalanced and deep
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!core::parse_json(c.text).is_discarded(), c.ok) << c.text.substr(0, 80);
  }
}

TEST(UserFiles, DeepValueIsDroppedAtReadAndTheNextSaveDoesNotRecurse) {
  test::TempUserDir dir;
  const auto p = dir.path() / "player.cfg";
  const std::string original = "[player]\nname=\"Mali\"\ndeep=" + nested(80'000) + "\nlevel=12\n";
  write_raw(p, original);
  Warnings w;
  ConfigFile c;
  // Ok together with damaged() means that some lines were lost but others could be read.
  ASSERT_EQ(c.load(p), ConfigFile::LoadResult::Ok);
  EXPECT_TRUE(c.damaged());
  EXPECT_EQ(c.get_value("player", "name"), "Mali");
  EXPECT_EQ(c.get_value("player", "level"), 12);
  EXPECT_FALSE(c.has_section_key("player", "deep"));
  EXPECT_TRUE(w.any_with(p.string(), "line 3"));
  c.set_value("player", "level", 13);
  ASSERT_TRUE(c.save(p));
  // Saving over a damaged file first keeps the original, byte for byte, under the same name with
  // ".corrupt" added.
  EXPECT_EQ(*core::read_file(fs::path(p.string() + ".corrupt")), original);

  // A file holding nothing but the deep value reads as corrupt.
  write_raw(p, "[s]\nk=" + nested(5'000) + "\n");
  ConfigFile d;
  EXPECT_EQ(d.load(p), ConfigFile::LoadResult::Corrupt);
  EXPECT_TRUE(d.empty());
}

TEST(UserFiles, OneBadLineIsDroppedAloneAndTheOriginalIsKeptOnce) {
  test::TempUserDir dir;
  const auto p = dir.path() / "stage_progress.cfg";
  std::string original = "[stars]\n";
  for (int i = 1; i <= 11; ++i) original += "1-" + std::to_string(i) + "=3\n";
  original += "1-12=3x\n";
  write_raw(p, original);
  Warnings w;
  ConfigFile c;
  ASSERT_EQ(c.load(p), ConfigFile::LoadResult::Ok);
  EXPECT_EQ(c.get_section_keys("stars").size(), 11u);
  EXPECT_TRUE(w.any_with(p.string(), "line 13"));
  // Reading leaves the file as it was.
  EXPECT_EQ(*core::read_file(p), original);

  c.set_value("stars", "1-12", 1);
  ASSERT_TRUE(c.save(p));
  const fs::path kept = p.string() + ".corrupt";
  EXPECT_EQ(*core::read_file(kept), original);
  ConfigFile again;
  ASSERT_EQ(again.load(p), ConfigFile::LoadResult::Ok);
  EXPECT_FALSE(again.damaged());
  // Eleven entries that were read plus the "1-12" set before the save.
  EXPECT_EQ(again.get_section_keys("stars").size(), 12u);
  // Later writes over the mended file leave the kept original alone.
  again.set_value("stars", "1-1", 2);
  // again was loaded from a mended file, so this save keeps no new copy. One that did would
  // replace the player's original with the already shortened file.
  ASSERT_TRUE(again.save(p));
  EXPECT_EQ(*core::read_file(kept), original);
}

TEST(UserFiles, KeysUnderABrokenSectionLineGoWithIt) {
  std::vector<size_t> bad;
  const ConfigFile c = ConfigFile::parse_readable("[a]\nx=1\n[b\ny=2\nz=3\n[c]\nw=4\n=5\n", bad);
  EXPECT_EQ(c.get_sections(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(c.get_value("c", "w"), 4);
  EXPECT_EQ(bad, (std::vector<size_t>{3, 4, 5, 8}));
  // Whatever is kept writes out as a valid file.
  EXPECT_TRUE(ConfigFile::parse(c.to_text()));
}

TEST(UserFiles, OnlyRegularFilesWithinTheLimitAreRead) {
  test::TempUserDir dir;
  const auto fifo = dir.path() / "fifo.cfg";
  // A plain blocking open of a FIFO waits until someone opens it for writing, so a reader that did
  // not refuse it would hang this test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto zero = dir.path() / "zero.cfg";
  // Reading /dev/zero never reaches an end. The link leads to it, so the check has to look at the
  // target and not at the link.
  fs::create_symlink("/dev/zero", zero);
  const auto folder = dir.path() / "folder.cfg";
  fs::create_directory(folder);
  const auto big = dir.path() / "big.cfg";
  // The text around the value adds 9 bytes, so the file is just over the limit.
  write_raw(big, "[s]\nk=\"" + std::string(core::MAX_FILE_BYTES, 'a') + "\"\n");
  const auto small = dir.path() / "small.cfg";
  write_raw(small, "[s]\nk=1\n");
  const auto link = dir.path() / "link.cfg";
  fs::create_symlink(small, link);

  struct Case {
    fs::path path;
    core::ReadStatus read;
  };
  const Case cases[] = {
      {fifo, core::ReadStatus::Refused},  {zero, core::ReadStatus::Refused},
      {folder, core::ReadStatus::Refused}, {big, core::ReadStatus::Refused},
      {small, core::ReadStatus::Ok},       {link, core::ReadStatus::Ok},
      {dir.path() / "none.cfg", core::ReadStatus::Missing},
  };
  Warnings w;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string bytes;
    EXPECT_EQ(core::read_file(c.path, bytes), c.read);
    ConfigFile cfg;
    const auto loaded = cfg.load(c.path);
    // Each read status has its matching load result. Refused turns into Corrupt and not Missing,
    // so a later save still knows there is something to keep.
    switch (c.read) {
      case core::ReadStatus::Ok: EXPECT_EQ(loaded, ConfigFile::LoadResult::Ok); break;
      case core::ReadStatus::Missing: EXPECT_EQ(loaded, ConfigFile::LoadResult::Missing); break;
      case core::ReadStatus::Refused:
        EXPECT_EQ(loaded, ConfigFile::LoadResult::Corrupt);
        EXPECT_TRUE(cfg.empty());
        EXPECT_TRUE(bytes.empty());
        break;
    }
  }
  // A file exactly at the limit is still read.
  std::string bytes;
  // The limit itself is included, and blank lines are enough since only the reading is tested.
  write_raw(big, std::string(core::MAX_FILE_BYTES, '\n'));
  EXPECT_EQ(core::read_file(big, bytes), core::ReadStatus::Ok);
  EXPECT_EQ(bytes.size(), core::MAX_FILE_BYTES);

  // Writing over the FIFO keeps it beside the new file (as it is: nothing is read from it).
  ConfigFile cfg;
  cfg.load(fifo);
  cfg.set_value("s", "k", 1);
  // The FIFO was refused at load, so save moves it aside and puts a regular file in its place.
  ASSERT_TRUE(cfg.save(fifo));
  struct stat st {};
  // lstat looks at the entry itself. That it is still a FIFO shows it was moved, not read and
  // copied.
  ASSERT_EQ(::lstat((fifo.string() + ".corrupt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(cfg.load(fifo), ConfigFile::LoadResult::Ok);
  EXPECT_EQ(cfg.get_value("s", "k"), 1);
}
