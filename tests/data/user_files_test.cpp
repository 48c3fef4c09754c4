// The rule classes' own per-user files when they are damaged: reading never writes, a bad line
// costs only itself, stored numbers and texts are brought back into range.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "backend/install_id.hpp"
#include "backend/referral_file.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/mode_state.hpp"
#include "services/game_settings.hpp"

using namespace torlune;
using namespace torlune::data;
namespace fs = std::filesystem;

namespace {

void write_raw(std::string_view name, const std::string& bytes) {
  std::ofstream out(core::user_path(name), std::ios::binary);
  out << bytes;
}
std::string read_raw(std::string_view name) { return core::read_file(core::user_path(name)).value_or("<missing>"); }
bool kept_beside(std::string_view name, const std::string& original) {
  return core::read_file(core::user_path(std::string(name) + ".corrupt")) == original;
}

class UserFilesTest : public test::ModeOfflineTest {
 protected:
  // The Thai week `week`, on its Wednesday at noon.
  static void in_week(int week) { set_thai_time(7 * week - 3 + 2, 12 * 3600); }
};

// Two games on this user folder at once: `play(game)` runs in two processes started together
// (0 and 1); true when both ended on their own.
bool two_games_at_once(const std::function<void(int game)>& play) {
  pid_t games[2] = {-1, -1};
  for (int g = 0; g < 2; ++g) {
    games[g] = ::fork();
    if (games[g] == 0) {
      play(g);
      ::_exit(0);
    }
  }
  bool ended = true;
  for (pid_t pid : games) {
    int status = 0;
    ended = ended && pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ended;
}

}  // namespace

// Each game reads, changes and writes the same star and arena files, over and over: neither loses
// a star or a fight of the other.
TEST_F(UserFilesTest, TwoGamesOnOneFolderLoseNoStarAndNoFight) {
  constexpr int STAGES = 40;
  auto stage = [](int game, int i) { return std::to_string(game + 1) + "-" + std::to_string(i); };
  ASSERT_TRUE(two_games_at_once([&](int game) {
    for (int i = 1; i <= STAGES; ++i) {
      run(StageProgress::record(stage(game, i), 1 + i % 3));
      // A win over the strongest possible opponent is worth the whole K, whatever the rating.
      ArenaDB::_local_elo(ArenaDB::MAX_RATING, /*won=*/true);
    }
  }));
  for (int game = 0; game < 2; ++game) {
    for (int i = 1; i <= STAGES; ++i) EXPECT_EQ(StageProgress::stars(stage(game, i)), 1 + i % 3) << stage(game, i);
  }
  EXPECT_EQ(ArenaDB::local_rating(), ArenaDB::START_RATING + 2 * STAGES * static_cast<int>(ArenaDB::ELO_K));
}

TEST_F(UserFilesTest, OneBadLineInTheStarsKeepsTheOtherElevenStages) {
  std::string original = "[stars]\n";
  for (int i = 1; i <= 11; ++i) original += "1-" + std::to_string(i) + "=" + std::to_string(1 + i % 3) + "\n";
  original += "1-12=3x\n";
  write_raw(StageProgress::PATH, original);
  EXPECT_EQ(StageProgress::stars("1-11"), 3);

  run(StageProgress::record("1-12", 2));  // a won fight, signed out

  core::ConfigFile after;
  ASSERT_EQ(after.load(core::user_path(StageProgress::PATH)), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(after.get_section_keys(StageProgress::SECTION).size(), 12u);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(StageProgress::stars("1-" + std::to_string(i)), 1 + i % 3) << i;
  EXPECT_EQ(StageProgress::stars("1-12"), 2);
  EXPECT_TRUE(kept_beside(StageProgress::PATH, original));
}

TEST_F(UserFilesTest, OpeningTheTowerLeavesADamagedFileAsItWas) {
  in_week(102);
  struct Case {
    const char* what;
    std::string bytes;
    int cleared;
  };
  const Case cases[] = {
      {"unreadable", std::string("\x01\x02 garbage\0[weeks]", 18), 0},
      {"one bad line", "[weeks]\n102=17\n101=oops\n[carry]\n102=10\n", 17},
      {"this week's line is the bad one", "[weeks]\n101=27\n102=1e\n", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_raw(TowerDb::LOCAL_PATH, c.bytes);
    EXPECT_EQ(run(TowerDb::fetch_info()).cleared, c.cleared);
    EXPECT_EQ(read_raw(TowerDb::LOCAL_PATH), c.bytes);
    EXPECT_TRUE(run(TowerDb::start(c.cleared + 1)).ok);
    EXPECT_EQ(read_raw(TowerDb::LOCAL_PATH), c.bytes);
  }
  // A won floor writes, keeping the original beside the file, and the week's carry with it.
  TowerDb::prepare(21);
  run(TowerDb::finish());
  EXPECT_TRUE(kept_beside(TowerDb::LOCAL_PATH, cases[2].bytes));
  const TowerInfo info = run(TowerDb::fetch_info());
  EXPECT_EQ(info.cleared, 21);
  EXPECT_EQ(info.carry, 20);
  EXPECT_FALSE(info.carry_claimed);
}

TEST_F(UserFilesTest, RatingsAreClampedOnReadAndComputedWithoutOverflow) {
  struct Case {
    std::string stored;
    bool won;
    int after;
  };
  const Case cases[] = {
      {std::to_string(INT_MAX), true, ArenaDB::MAX_RATING},
      {"9223372036854775807", false, ArenaDB::MAX_RATING - 16},
      {"-2147483648", false, 0},
      {"1000", true, 1008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    write_raw(ArenaDB::LOCAL_PATH, "[arena]\nrating=" + c.stored + "\n");
    const ArenaReport r = ArenaDB::_local_elo(ArenaDB::START_RATING, c.won);
    EXPECT_EQ(r.rating, c.after);
    EXPECT_EQ(ArenaDB::local_rating(), c.after);
  }
  // Bots made around a huge rating from the server stay in range too.
  ArenaDB::state = ArenaState{};
  ArenaDB::state->rating = INT_MAX;
  const auto bots = run(ArenaDB::fetch_opponents());
  ASSERT_EQ(bots.size(), 3u);
  EXPECT_EQ(bots[0].rating, ArenaDB::MAX_RATING - 80);
  EXPECT_EQ(bots[2].rating, ArenaDB::MAX_RATING + 80);
}

TEST_F(UserFilesTest, StoredIdsAndCodesAreCheckedOnReadToo) {
  struct Case {
    std::string stored;
    bool kept;
  };
  const Case ids[] = {{"0123456789abcdef0123", true}, {"abc", false}, {std::string(5000, 'f'), false}};
  for (const Case& c : ids) {
    write_raw(backend::InstallId::FILE_NAME, "[install]\nid=\"" + c.stored + "\"\n");
    const std::string id = backend::InstallId::read_or_make();
    EXPECT_EQ(id == c.stored, c.kept) << c.stored.size();
    EXPECT_GE(id.size(), backend::InstallId::MIN_LENGTH);
    EXPECT_LE(id.size(), backend::InstallId::MAX_LENGTH);
  }
  const std::pair<std::string, std::string> codes[] = {
      {"\" ab12 \"", "AB12"}, {"\"" + std::string(5000, 'A') + "\"", ""}, {"\"  \"", ""}, {"42", ""}};
  for (const auto& [stored, read] : codes) {
    write_raw(backend::ReferralFile::FILE_NAME, "[ref]\npending=" + stored + "\n");
    EXPECT_EQ(backend::ReferralFile::read(), read) << stored.substr(0, 20);
  }
}

TEST_F(UserFilesTest, ADeepValueInTheSettingsNeitherStopsTheStartNorTheNextSave) {
  const std::string deep = std::string(80'000, '[') + std::string(80'000, ']');
  write_raw("game_settings.cfg", "[game]\nmusic_volume=35\nnever_read=" + deep + "\nlanguage=\"en\"\n");
  {
    services::GameSettings s;
    s.start();
    EXPECT_DOUBLE_EQ(s.get_num("music_volume"), 35.0);
    EXPECT_EQ(s.get_text("language"), "en");
    s.set_value("music_volume", 40);  // saves
  }
  services::GameSettings again;
  again.start();
  EXPECT_DOUBLE_EQ(again.get_num("music_volume"), 40.0);
  EXPECT_EQ(again.get_text("language"), "en");
  EXPECT_NE(read_raw("game_settings.cfg.corrupt").find(deep), std::string::npos);
}
