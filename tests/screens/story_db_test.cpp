// The story files and the story database: the title rules that give scene keys, a fixture pair of
// Thai and English files (rejected titles, a repeated key, short and long English scenes, broken
// lines reported with their file and line), the scenes before and after a stage by stars and seen
// marks, the seen marks signed out and signed in (the fake backend's call log), and the shipped
// story of chapters 1 and 2.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "backend_net.hpp"
#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "data/stage_progress.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/story/story_file.hpp"
#include "screens/kit/story/story_speakers.hpp"
#include "services/device_info.hpp"

namespace {

using namespace torlune;
using screens::StoryDB;
using screens::StoryFile;
using screens::StoryTable;
using Keys = std::vector<std::string>;

// Captures warnings for one test.
struct Warnings {
  Warnings() {
    core::set_log_quiet(true);
    core::set_log_sink([this](core::LogLevel level, std::string_view m) {
      if (level >= core::LogLevel::Warn) lines.emplace_back(m);
    });
  }
  ~Warnings() {
    core::set_log_sink(nullptr);
    core::set_log_quiet(false);
  }
  bool any(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

Keys keys_of(const data::StoryScenes& scenes) {
  Keys out;
  for (const auto& s : scenes) out.push_back(s.key);
  return out;
}

TEST(StoryFileTest, TitlesGiveKeysByTheFirstRuleThatFits) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"ฉากเปิดเรื่อง 1", "open:1"},
      {"ฉากเปิดเรื่อง บทนำ 7", "open:7"},           // the last word counts
      {"ฉากเปิดเรื่อง", std::nullopt},              // one word
      {"ฉากเปิดบท 2 ตอน 3", "open2:3"},
      {"ฉากเปิดบท 2 ตอน ที่ 4", "open2:4"},        // four or more: the second and the last
      {"ฉากเปิดบท 2 3", std::nullopt},              // three words
      {"ฉากจบบท 1", "end:1"},
      {"ฉาก 1-5 ก่อนสู้", "1-5:before"},
      {"ฉาก  2-12   หลังสู้", "2-12:after"},        // runs of blanks are one cut
      {"ฉาก 11-5 ตอนเช้า ก่อนสู้", "11-5:before"},
      {"ฉาก 1-5 ระหว่างสู้", std::nullopt},          // neither before nor after
      {"ฉาก 1-5", std::nullopt},                    // two words
      {" ฉาก 1-5 ก่อนสู้", std::nullopt},           // a blank after "[" defeats the rules
      {"ฉาก\t1-5 ก่อนสู้", std::nullopt},           // a tab does not cut
  };
  for (const auto& [title, key] : cases) {
    SCOPED_TRACE(title);
    EXPECT_EQ(StoryFile::key_for_title(title), key);
  }
}

TEST(StoryFileTest, LinesAreCutAtTheirFirstTwoSeparators) {
  auto l = StoryFile::read_line("  Aiden |  ยิ้ม | a | b | c \r");
  ASSERT_EQ(l.kind, StoryFile::Line::Kind::Dialogue);
  EXPECT_EQ(l.dialogue.speaker, "Aiden");
  EXPECT_EQ(l.dialogue.emotion, "ยิ้ม");
  EXPECT_EQ(l.dialogue.text, "a | b | c");
  EXPECT_EQ(StoryFile::read_line("Aiden | only one").kind, StoryFile::Line::Kind::ShortDialogue);
  EXPECT_EQ(StoryFile::read_line("Aiden|x|y").kind, StoryFile::Line::Kind::ShortDialogue);
  EXPECT_EQ(StoryFile::read_line(" | | ").kind, StoryFile::Line::Kind::ShortDialogue);  // stripped first
  EXPECT_EQ(StoryFile::read_line("x |  | ").kind, StoryFile::Line::Kind::ShortDialogue);
  auto empty = StoryFile::read_line("a |  | b");
  EXPECT_EQ(empty.kind, StoryFile::Line::Kind::Dialogue);
  EXPECT_EQ(empty.dialogue.emotion, "");

  auto h = StoryFile::read_line("[ฉาก 1-1 ก่อนสู้]   พื้นหลัง=  Stage1-1_Shrine Entrance  ");
  ASSERT_EQ(h.kind, StoryFile::Line::Kind::Header);
  EXPECT_EQ(h.title, "ฉาก 1-1 ก่อนสู้");
  EXPECT_EQ(h.bg, "Stage1-1_Shrine Entrance");
  EXPECT_EQ(StoryFile::read_line("[ฉาก 1-1 ก่อนสู้] bg=x").bg, "");          // any other text: no background
  EXPECT_EQ(StoryFile::read_line("[ฉาก 1-1 ก่อนสู้] พื้นหลัง =x").bg, "");  // "=" right after the word
  EXPECT_EQ(StoryFile::read_line("[ฉาก 1-1 ก่อนสู้").kind, StoryFile::Line::Kind::BrokenHeader);
  EXPECT_EQ(StoryFile::read_line("   # comment").kind, StoryFile::Line::Kind::Skip);
}

// --- the database over a fixture pair ------------------------------------------------------------

const char* FIXTURE_TH =
    "\xEF\xBB\xBF# chapter one\r\n"
    "orphan | - | before any header\r\n"
    "[ฉากเปิดเรื่อง 2] พื้นหลัง=dawn\r\n"
    "Narrator | - | เปิดสอง\r\n"
    "[ฉากเปิดเรื่อง 1]\r\n"
    "Aiden | ยิ้ม | เปิดหนึ่ง\r\n"
    "[ ฉาก 1-1 ก่อนสู้]\r\n"
    "Aiden | - | dropped with its scene\r\n"
    "[ฉาก 1-1 ก่อนสู้]\r\n"
    "Aiden | - | แรก\r\n"
    "[ฉาก 1-1 หลังสู้\r\n"  // broken: the scene before goes on
    "Lumi | - | สอง\r\n"
    "Lumi says hello\r\n"    // fewer than two separators
    "Stranger | - | สาม\r\n"
    "[ฉาก 1-12 หลังสู้]\r\n"
    "Orrin | - | จบ\r\n"
    "[ฉากจบบท 1]\r\n"
    "Narrator | - | ปิดบท\r\n"
    "[ฉาก 1-1 ก่อนสู้]\r\n"  // the same key again: this content wins, the place stays
    "Aiden | - | ใหม่หนึ่ง\r\n"
    "Raina | - | ใหม่สอง\r\n"
    "Lumi | - | ใหม่สาม\r\n";

const char* FIXTURE_EN =
    "[ฉากเปิดเรื่อง 1]\n"
    "Aiden | - | Opening one\n"
    "Aiden | - | an extra line\n"
    "[ฉาก 1-1 ก่อนสู้]\n"
    "x | - | New one\n"
    "a broken line\n"  // does not shift the lines after it
    "x | - | New two\n"
    "[ฉาก 9-9 ก่อนสู้]\n"
    "x | - | nowhere to go\n";

class StoryDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoryDB::reset();
    files = {{"story/chapter1.story", FIXTURE_TH}, {"story/chapter1.en.story", FIXTURE_EN}};
    StoryDB::set_file_reader([this](std::string_view path) -> std::optional<std::string> {
      ++reads;
      auto it = files.find(std::string(path));
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
  void TearDown() override {
    StoryDB::set_file_reader(nullptr);
    StoryDB::reset();
  }
  void set_stars(const std::string& stage, int stars) {
    core::ConfigFile cfg;
    cfg.load(core::user_path(data::StageProgress::PATH));
    cfg.set_value(data::StageProgress::SECTION, stage, stars);
    cfg.save(core::user_path(data::StageProgress::PATH));
  }
  core::ConfigFile seen_file() {
    core::ConfigFile cfg;
    cfg.load(core::user_path(StoryDB::SEEN_FILE));
    return cfg;
  }

  test::BackendScope scope;
  std::map<std::string, std::string> files;
  int reads = 0;
};

TEST_F(StoryDbTest, TheFixtureGivesItsKeysWithTheRejectionAndRepeatRules) {
  Warnings w;
  EXPECT_EQ(StoryDB::keys(), (Keys{"open:2", "open:1", "1-1:before", "1-12:after", "end:1"}));

  const auto before = StoryDB::scene("1-1:before");
  ASSERT_EQ(before.lines.size(), 3u);  // the later scene's lines only
  EXPECT_EQ(before.lines[0].text, "ใหม่หนึ่ง");
  EXPECT_EQ(before.lines[0].text_en, "New one");
  EXPECT_EQ(before.lines[1].text_en, "New two");
  EXPECT_FALSE(before.lines[2].text_en.has_value());  // the English scene is one line short
  EXPECT_EQ(StoryDB::scene("open:2").bg, "dawn");
  EXPECT_EQ(StoryDB::scene("open:1").lines[0].text_en, "Opening one");
  EXPECT_TRUE(StoryDB::scene("1-1:after").key.empty());
  EXPECT_TRUE(StoryDB::scene("nothing").lines.empty());

  // Every broken spot is named with its file and line.
  for (const char* where :
       {"story/chapter1.story:2:", "story/chapter1.story:7:", "story/chapter1.story:11:", "story/chapter1.story:13:",
        "story/chapter1.story:14: unknown speaker", "story/chapter1.story:19:", "story/chapter1.story:4: no English",
        "story/chapter1.story:22: no English", "story/chapter1.en.story:3:", "story/chapter1.en.story:6:",
        "story/chapter1.en.story:8:"}) {
    EXPECT_TRUE(w.any(where)) << where;
  }
  EXPECT_TRUE(w.any("StoryDB: cannot open story/chapter2.story"));
  EXPECT_FALSE(w.any("chapter2.en.story"));  // a missing English file is no fault

  // The files are read once per run.
  const int after_first = reads;
  StoryDB::scenes_before("1-1");
  StoryDB::scenes_after("1-12");
  EXPECT_EQ(reads, after_first);
}

TEST_F(StoryDbTest, ScenesBeforeReplayUntilTheStageHasStarsThenOnlyTheUnseen) {
  // Openings of chapter 1 in the order of definition, then the stage's own scene.
  EXPECT_EQ(StoryDB::before_keys("1-1"), (Keys{"open:2", "open:1", "1-1:before"}));
  EXPECT_EQ(StoryDB::before_keys("1-4"), (Keys{"1-4:before"}));
  EXPECT_EQ(StoryDB::before_keys("2-1"), (Keys{"2-1:before"}));  // no open2: scenes here

  StoryDB::mark_all_seen({"open:2", "open:1", "1-1:before"});
  EXPECT_EQ(keys_of(StoryDB::scenes_before("1-1")), (Keys{"open:2", "open:1", "1-1:before"}));  // no stars yet

  set_stars("1-1", 2);
  EXPECT_TRUE(StoryDB::scenes_before("1-1").empty());

  scope.backend().story_seen = json::array();
  EXPECT_TRUE(StoryDB::has_seen("open:1"));  // still in the file
}

TEST_F(StoryDbTest, ScenesAfterAreTheUnseenOnesAndTheChapterEnd) {
  const std::vector<std::pair<std::string, Keys>> cases = {
      {"1-12", {"1-12:after", "end:1"}},
      {"1-1", {}},  // no after-scene for it
      {"11-12", {}},
  };
  for (const auto& [stage, keys] : cases) EXPECT_EQ(keys_of(StoryDB::scenes_after(stage)), keys) << stage;
  StoryDB::mark_all_seen({"end:1"});
  EXPECT_EQ(keys_of(StoryDB::scenes_after("1-12")), (Keys{"1-12:after"}));
}

TEST_F(StoryDbTest, MarkBeforeSeenStoresTheKeysEvenWithoutAScene) {
  StoryDB::mark_before_seen("1-4");
  StoryDB::mark_before_seen("1-1");
  const auto cfg = seen_file();
  EXPECT_EQ(cfg.get_section_keys("seen_local"), (Keys{"1-4:before", "open:2", "open:1", "1-1:before"}));
  EXPECT_EQ(scope.backend().story_seen, json({"1-4:before", "open:2", "open:1", "1-1:before"}));
}

TEST_F(StoryDbTest, SignedOutMarksGoToTheLocalSectionOnly) {
  StoryDB::mark_all_seen({"", ""});
  EXPECT_FALSE(std::filesystem::exists(core::user_path(StoryDB::SEEN_FILE)));  // nothing to write

  StoryDB::mark_all_seen({"1-2:after", "", "1-2:after"});
  const auto cfg = seen_file();
  EXPECT_EQ(cfg.get_sections(), (Keys{"seen_local"}));
  EXPECT_EQ(cfg.get_value("seen_local", "1-2:after"), json(true));
  EXPECT_EQ(scope.backend().story_seen, json({"1-2:after"}));  // once in memory

  // A signed-in account does not see the signed-out player's marks.
  scope.backend().story_seen = json::array();
  scope.backend().session.user_id = "u9";
  EXPECT_FALSE(StoryDB::has_seen("1-2:after"));
  scope.backend().session.user_id.clear();
  EXPECT_TRUE(StoryDB::has_seen("1-2:after"));
}

TEST_F(StoryDbTest, AnUnreadableSeenFileCountsAsEmptyAndMarkingStartsAnew) {
  core::write_file_atomic(core::user_path(StoryDB::SEEN_FILE), "not = [a config");
  EXPECT_FALSE(StoryDB::has_seen("1-3:after"));
  StoryDB::mark_all_seen({"1-3:after"});
  EXPECT_EQ(seen_file().get_value("seen_local", "1-3:after"), json(true));
}

TEST(StoryDbNetTest, SignedInMarksSendOneCallWithEveryKey) {
  StoryDB::reset();
  test::BackendNet net;
  net.server.on("POST", test::rpc("mark_story_seen"), test::FakeReply::json(200, json::array()));
  net.sign_in_as("u1");
  StoryDB::mark_all_seen({"2-3:before", "", "2-3:after"});
  net.settle();
  const auto calls = net.requests_to(test::rpc("mark_story_seen"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].json_body(), json({{"p_keys", {"2-3:before", "2-3:after"}}}));
  core::ConfigFile cfg;
  cfg.load(core::user_path(StoryDB::SEEN_FILE));
  EXPECT_EQ(cfg.get_section_keys("seen_u1"), (Keys{"2-3:before", "2-3:after"}));

  // A key another device marked is seen once the memory list holds it.
  net.backend().story_seen = json({"2-4:after"});
  EXPECT_TRUE(StoryDB::has_seen("2-4:after"));
}

TEST(StoryDbSwitchTest, CutscenesPlayOnlyWithADisplayAndWithoutTheSwitch) {
  auto& device = services::DeviceInfo::current();
  const bool display = device.display;
  StoryDB::reset();
  EXPECT_TRUE(StoryDB::can_play());
  StoryDB::set_story_switched_off(true);
  EXPECT_FALSE(StoryDB::can_play());
  StoryDB::set_story_switched_off(false);
  device.display = false;
  EXPECT_FALSE(StoryDB::can_play());
  device.display = display;
}

// --- the shipped story ---------------------------------------------------------------------------

TEST(StoryShippedTest, ChaptersOneAndTwoLoadWithoutAWarningAndEveryStageHasItsScenes) {
  test::BackendScope scope;
  StoryDB::reset();
  Warnings w;
  const Keys keys = StoryDB::keys();
  EXPECT_TRUE(w.lines.empty()) << w.lines.front();

  Keys expected{"open:1", "open:2"};
  for (int chapter : {1, 2}) {
    if (chapter == 2) {
      expected.push_back("open2:1");
      expected.push_back("open2:2");
    }
    for (int stage = 1; stage <= 12; ++stage) {
      const std::string id = std::to_string(chapter) + "-" + std::to_string(stage);
      expected.push_back(id + ":before");
      expected.push_back(id + ":after");
    }
    expected.push_back("end:" + std::to_string(chapter));
  }
  EXPECT_EQ(keys, expected);

  for (const auto& key : keys) {
    const auto scene = StoryDB::scene(key);
    SCOPED_TRACE(key);
    EXPECT_FALSE(scene.lines.empty());
    EXPECT_FALSE(scene.bg.empty());
    for (const auto& line : scene.lines) {
      EXPECT_TRUE(screens::StorySpeakers::known(line.speaker)) << line.speaker;
      EXPECT_FALSE(line.text.empty());
      EXPECT_TRUE(line.text_en.has_value() && !line.text_en->empty()) << line.text;
    }
  }
  EXPECT_EQ(keys_of(StoryDB::scenes_before("2-1")), (Keys{"open2:1", "open2:2", "2-1:before"}));
  StoryDB::reset();
}

}  // namespace
