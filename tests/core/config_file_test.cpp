#include "core/config_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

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

  ConfigFile d;
  ASSERT_EQ(d.load(dir.path() / "a.cfg"), ConfigFile::LoadResult::Ok);
  EXPECT_EQ(d.get_sections(), (std::vector<std::string>{"settings", "hero"}));
  EXPECT_EQ(d.get_section_keys("settings"), (std::vector<std::string>{"music_volume", "language", "vsync"}));
  EXPECT_EQ(d.get_value("settings", "music_volume"), 80);
  EXPECT_EQ(d.get_value("settings", "language"), "th");
  EXPECT_EQ(d.get_value("hero", "list")[1], "ผู้เล่น");
  EXPECT_DOUBLE_EQ(d.get_value("hero", "ratio").get<double>(), 0.25);
  EXPECT_EQ(d.get_value("hero", "missing", 7), 7);
  EXPECT_EQ(d.to_text(), c.to_text());
}

TEST(ConfigFile, NullErasesKeyAndEmptySection) {
  ConfigFile c;
  c.set_value("a", "k", 1);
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
  EXPECT_EQ(c.load(p), ConfigFile::LoadResult::Corrupt);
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
  ASSERT_TRUE(c.save(dir.path() / "sub" / "session.cfg", true));
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "sub" / "session.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // No temporary file left behind.
  int files = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path() / "sub")) ++files;
  EXPECT_EQ(files, 1);
}

TEST(ConfigFile, RefusesNamesThatWouldBreakTheFormat) {
  ConfigFile c;
  c.set_value("a]\n[b", "k", 1);
  c.set_value("s", "k=x\ny", 1);
  EXPECT_TRUE(c.empty());
  c.set_value("s", "k", "line\n[evil]\nx=1");
  auto round = ConfigFile::parse(c.to_text());
  ASSERT_TRUE(round);
  EXPECT_EQ(round->get_sections(), std::vector<std::string>{"s"});
  EXPECT_EQ(round->get_value("s", "k"), "line\n[evil]\nx=1");
}
