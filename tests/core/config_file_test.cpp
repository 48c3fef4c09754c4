/*
 * Pins down ConfigFile's text format and its behaviour on disk: what survives a save and a load,
 * which texts parse refuses, and what load answers for missing or damaged files. The first group
 * works through set_value, save, load and parse; the ConfigFileUpdate group runs
 * ConfigFile::update, which hands a callback the file as read and writes it back only if the
 * callback returns true. Paths come from a TempUserDir. Log sinks and write faults stay installed
 * until replaced, so a test that sets one resets it with nullptr before it ends.
 */
#include "core/config_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/file_lock.hpp"
#include "core/log.hpp"
#include "test_dir.hpp"

using namespace torlune;
using torlune::core::ConfigFile;
namespace fs = std::filesystem;

TEST(ConfigFile, RoundTripKeepsValuesTypesAndOrder) {
  torlune::test::TempUserDir dir;
  ConfigFile c;
  c.set_value("settings", "music_volume", 80);
  c.set_value("settings", "language", "th");
  c.set_value("settings", "vsync", true);
  c.set_value("hero", "list", json::array({"aiden#1", "ผู้เล่น"}));
  c.set_value("hero", "ratio", 0.25);
  ASSERT_TRUE(c.save(dir.path() / "a.cfg"));

  // Loads into a second object, so the checks see what reached the disk and not what c still holds
  // in memory.
  ConfigFile d;
  ASSERT_EQ(d.load(dir.path() / "a.cfg"), ConfigFile::LoadResult::Ok);
  // Order is insertion order, not sorted: "hero" would come before "settings" in an alphabetical
  // list.
  EXPECT_EQ(d.get_sections(), (std::vector<std::string>{"settings", "hero"}));
  EXPECT_EQ(d.get_section_keys("settings"), (std::vector<std::string>{"music_volume", "language", "vsync"}));
  EXPECT_EQ(d.get_value("settings", "music_volume"), 80);
  EXPECT_EQ(d.get_value("settings", "language"), "th");
  EXPECT_EQ(d.get_value("hero", "list")[1], "ผู้เล่น");
  EXPECT_DOUBLE_EQ(d.get_value("hero", "ratio").get<double>(), 0.25);
  EXPECT_EQ(d.get_value("hero", "missing", 7), 7);
  // Equal text means that loading a file and saving it again does not rewrite it in another form.
  EXPECT_EQ(d.to_text(), c.to_text());
}

TEST(ConfigFile, NullErasesKeyAndEmptySection) {
  ConfigFile c;
  c.set_value("a", "k", 1);
  // Setting null deletes the key. "k" was the only key of "a", so the section goes as well; "b"
  // below keeps "y" and stays.
  c.set_value("a", "k", nullptr);
  EXPECT_FALSE(c.has_section("a"));
  c.set_value("b", "x", 1);
  c.set_value("b", "y", 2);
  c.erase_section_key("b", "x");
  EXPECT_TRUE(c.has_section_key("b", "y"));
  EXPECT_FALSE(c.has_section_key("b", "x"));
}

TEST(ConfigFile, ParseTable) {
  struct Case {
    const char* text;
    bool ok;
  };
  // parse is all or nothing: one bad line refuses the whole text. Empty text, comments, CRLF line
  // ends and a leading UTF-8 byte order mark are accepted.
  const Case cases[] = {
      {"", true},
      {"; comment\n[s]\nk=1\n", true},
      {"[s]\r\nk = \"v\"\r\n", true},
      {"\xEF\xBB\xBF[s]\nk=1\n", true},
      {"k=1\n", false},                // value outside a section
      {"[s]\nk=not json\n", false},    // value is not a JSON literal
      {"[s\nk=1\n", false},            // unterminated section
      {"[s]\nnovalue\n", false},
      {"[s]\nk={\"a\":\n", false},
      {"\x01\x02", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConfigFile::parse(c.text).has_value(), c.ok) << c.text;
  }
}

TEST(ConfigFile, CorruptFileReadsEmptyAndStaysUntilNextSave) {
  torlune::test::TempUserDir dir;
  const auto p = dir.path() / "bad.cfg";
  { std::ofstream(p) << "[s]\nk=oops\n"; }
  std::vector<std::string> warnings;
  core::set_log_sink([&](core::LogLevel l, std::string_view m) {
    if (l == core::LogLevel::Warn) warnings.emplace_back(m);
  });
  ConfigFile c;
  // Corrupt, not Ok, because the only key is unreadable and nothing is left to keep.
  EXPECT_EQ(c.load(p), ConfigFile::LoadResult::Corrupt);
  // The sink refers to the local warnings vector, so it has to be removed before that vector goes
  // out of scope.
  core::set_log_sink(nullptr);
  EXPECT_TRUE(c.empty());
  ASSERT_EQ(warnings.size(), 1u);
  // Untouched on disk.
  EXPECT_EQ(*core::read_file(p), "[s]\nk=oops\n");
  c.set_value("s", "k", 2);
  ASSERT_TRUE(c.save(p));
  ConfigFile d;
  EXPECT_EQ(d.load(p), ConfigFile::LoadResult::Ok);
  EXPECT_EQ(d.get_value("s", "k"), 2);
}

TEST(ConfigFile, MissingFileAndPrivateMode) {
  torlune::test::TempUserDir dir;
  ConfigFile c;
  EXPECT_EQ(c.load(dir.path() / "nope.cfg"), ConfigFile::LoadResult::Missing);
  c.set_value("auth", "access_token", "secret");
  // "sub" does not exist yet, so save has to create it. The third argument asks for a file that
  // only its owner can read and write.
  ASSERT_TRUE(c.save(dir.path() / "sub" / "session.cfg", true));
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "sub" / "session.cfg").c_str(), &st), 0);
  // The mask leaves out the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // No temporary file left behind.
  int files = 0;
  // A leftover temporary file would make the count 2.
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path() / "sub")) ++files;
  EXPECT_EQ(files, 1);
}

TEST(ConfigFile, RefusesNamesThatWouldBreakTheFormat) {
  ConfigFile c;
  // Written as it stands, this name would end its section line early and start a second section
  // "[b". set_value ignores such names instead of storing them.
  c.set_value("a]\n[b", "k", 1);
  c.set_value("s", "k=x\ny", 1);
  EXPECT_TRUE(c.empty());
  // Values need no such refusal: they are written as JSON, where a line break becomes an escape
  // and the value stays on one line.
  c.set_value("s", "k", "line\n[evil]\nx=1");
  auto round = ConfigFile::parse(c.to_text());
  ASSERT_TRUE(round);
  EXPECT_EQ(round->get_sections(), std::vector<std::string>{"s"});
  EXPECT_EQ(round->get_value("s", "k"), "line\n[evil]\nx=1");
}

// Two writers of one file at the same moment (two games on one user folder; here two threads,
// whose separate opens of the lock flock keeps apart as it does two processes): each of their
// read-modify-writes sees the other's last one, so no key and no count is lost.
TEST(ConfigFileUpdate, TwoWritersAtOnceLoseNothing) {
  torlune::test::TempUserDir dir;
  const fs::path path = dir.path() / "stage_progress.cfg";
  constexpr int ROUNDS = 150;
  auto writer = [&](const std::string& who) {
    for (int i = 0; i < ROUNDS; ++i) {
      // ASSERT_TRUE returns from the lambda only, so a failed update ends this writer's loop and
      // the other one goes on.
      ASSERT_TRUE(ConfigFile::update(path, [&](ConfigFile& cfg) {
        // The writer's name keeps the keys of the two threads apart, so a lost update shows as a
        // missing key. The shared count shows it too, as a total below 300.
        cfg.set_value("stars", who + "-" + std::to_string(i), 3);
        cfg.set_value("count", "all", core::to_int(cfg.get_value("count", "all", 0), 0) + 1);
        return true;
      }));
    }
  };
  std::thread a(writer, "a");
  std::thread b(writer, "b");
  a.join();
  b.join();
  ConfigFile after;
  ASSERT_EQ(after.load(path), ConfigFile::LoadResult::Ok);
  EXPECT_EQ(after.get_section_keys("stars").size(), 2u * ROUNDS);
  EXPECT_EQ(after.get_value("count", "all"), 2 * ROUNDS);
  EXPECT_TRUE(fs::exists(core::FileLock::lock_path(path))) << "the lock file stays beside the file";
}

TEST(ConfigFileUpdate, ReadsWhatIsThereAndWritesOnlyWhenAsked) {
  torlune::test::TempUserDir dir;
  const fs::path path = dir.path() / "f.cfg";
  ASSERT_TRUE(core::write_file_atomic(path, "[keep]\nx=1\n[stars]\n1-1=2\nbad line\n"));
  bool saw_damage = false;
  EXPECT_TRUE(ConfigFile::update(path, [&](ConfigFile& cfg) {
    saw_damage = cfg.damaged();
    EXPECT_EQ(cfg.get_value("keep", "x"), 1);
    // Returning false skips the write, yet update still returns true: its result says that nothing
    // failed, not that something was written.
    return false;
  }));
  EXPECT_TRUE(saw_damage);
  EXPECT_EQ(core::read_file(path), "[keep]\nx=1\n[stars]\n1-1=2\nbad line\n") << "not asked to write: untouched";
  // Writing back leaves out the bad line, so the next load finds no damage, and "1-1" from the old
  // file is still there beside "1-2".
  EXPECT_TRUE(ConfigFile::update(path, [](ConfigFile& cfg) {
    cfg.set_value("stars", "1-2", 1);
    return true;
  }));
  ConfigFile after;
  ASSERT_EQ(after.load(path), ConfigFile::LoadResult::Ok);
  EXPECT_FALSE(after.damaged());
  EXPECT_EQ(after.get_value("keep", "x"), 1);
  EXPECT_EQ(after.get_section_keys("stars"), (std::vector<std::string>{"1-1", "1-2"}));
  // A missing file is an empty one; a write that fails says so.
  const fs::path fresh = dir.path() / "new.cfg";
  core::set_write_fault([](const fs::path&) { return ENOSPC; });
  // The callback still runs, on an empty config; only the write after it fails, and that makes
  // update return false.
  EXPECT_FALSE(ConfigFile::update(fresh, [](ConfigFile& cfg) {
    EXPECT_TRUE(cfg.empty());
    cfg.set_value("a", "b", 1);
    return true;
  }));
  core::set_write_fault(nullptr);
  EXPECT_FALSE(fs::exists(fresh));
}

// A write the file system refuses fails with its cause, leaves the old file as it was and no
// temporary file behind.
TEST(ConfigFileUpdate, ARefusedWriteKeepsTheOldFileAndSaysWhy) {
  torlune::test::TempUserDir dir;
  const fs::path path = dir.path() / "session.cfg";
  ASSERT_TRUE(core::write_file_atomic(path, "[session]\nuser_id=\"u1\"\n", true));
  for (int cause : {ENOSPC, EROFS, EIO}) {
    SCOPED_TRACE(cause);
    // The fault is asked with the path of the file being saved and returns an errno value, or 0 to
    // let the write go on.
    core::set_write_fault([cause](const fs::path& p) { return p.filename() == "session.cfg" ? cause : 0; });
    int error = 0;
    ConfigFile c;
    c.set_value("session", "user_id", "u2");
    EXPECT_FALSE(c.save(path, true, &error));
    EXPECT_EQ(error, cause);
    EXPECT_TRUE(c.save(dir.path() / "other.cfg")) << "only the file the fault names";
    core::set_write_fault(nullptr);
    // The old content must survive whole. A save that emptied the file before writing would fail
    // here.
    EXPECT_EQ(core::read_file(path), "[session]\nuser_id=\"u1\"\n");
  }
  for (const auto& e : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
  }
}
