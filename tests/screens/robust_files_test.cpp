// The screens' own stored files when they are damaged on disk (bytes that are no text, a file
// cut off mid-line, nesting deeper than any reader takes): reading gives the default, the next
// write stores the new value, and the damaged file is kept beside it rather than lost.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/social/chat_lines.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "test_dir.hpp"

namespace {

using namespace torlune;

struct Store {
  const char* file;
  std::function<bool()> reads_default;  // the value read is the one a missing file gives
  std::function<void()> write;          // stores a new value
  std::function<bool()> reads_written;  // that value is read back
};

std::vector<Store> stores() {
  using screens::AdventureFile;
  using screens::LobbyHudFile;
  using screens::ProfileFile;
  using screens::tutorial::TutorialStore;
  namespace social = screens::social;
  return {
      {TutorialStore::FILE, [] { return TutorialStore::get("intro_done", false) == json(false); },
       [] { TutorialStore::put("intro_done", true); }, [] { return TutorialStore::flag("intro_done"); }},
      {social::RECENT_FILE, [] { return social::load_partners(7).empty(); },
       [] { social::save_partners(7, {{8, "Ann"}}); },
       [] { return social::load_partners(7) == std::vector<social::Partner>{{8, "Ann"}}; }},
      {LobbyHudFile::PATH, [] { return LobbyHudFile::chat_level() == 1; }, [] { LobbyHudFile::set_chat_level(2); },
       [] { return LobbyHudFile::chat_level() == 2; }},
      {AdventureFile::PATH, [] { return AdventureFile::last_chapter() == 0; }, [] { AdventureFile::set_last_chapter(3); },
       [] { return AdventureFile::last_chapter() == 3; }},
      {ProfileFile::PATH, [] { return ProfileFile::avatar() == ProfileFile::DEFAULT_AVATAR; },
       [] { ProfileFile::set_avatar("lumi"); }, [] { return ProfileFile::avatar() == "lumi"; }},
  };
}

TEST(RobustFiles, DamagedStoresReadAsDefaultsAndKeepTheOriginalOnTheNextWrite) {
  const std::pair<const char*, std::string> damages[] = {
      {"bytes that are no text", std::string("\x00\xff\xfe[\x01\x02]\n= = =\n\x00", 14)},
      {"cut off mid-line", "[u_local]\nintro_done = tr"},
      {"nested too deep", "[chat]\nlevel = " + std::string(5000, '[') + "\n"},
  };
  for (const auto& [damage, bytes] : damages) {
    for (const Store& s : stores()) {
      SCOPED_TRACE(std::string(s.file) + ", " + damage);
      test::TempUserDir dir;
      const auto path = core::user_path(s.file);
      {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
      }
      EXPECT_TRUE(s.reads_default());
      s.write();
      EXPECT_TRUE(s.reads_written());
      auto kept = path;
      kept += ".corrupt";
      EXPECT_EQ(core::read_file(kept), bytes) << "the damaged file is kept beside the new one";
    }
  }
}

}  // namespace
