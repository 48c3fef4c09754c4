// libFuzzer target: the typed per-user files as the game reads them, beyond their .cfg syntax:
// the offline stars, the offline tower, dungeon and arena records, the teams, the lobby heroes,
// the settings, the player's name, the waiting invitation code, the installation id, the patch
// state and marker, the hero sort, the whisper partners and the story marks. The same bytes go
// into every file ("@day" and "@week" stand for today's day and week keys, at a pinned clock).
// Whatever they hold: no crash, every value read is one the game can use (stars 0..3, floors
// 1..60, runs and ratings within their ranges, settings the platform can apply), an offline win
// never loses progress, and a write over any file reads back as written.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "backend/install_id.hpp"
#include "backend/referral_file.hpp"
#include "core/clock.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "data/arena_db.hpp"
#include "data/dungeon_db.hpp"
#include "data/formation.hpp"
#include "data/level_caps.hpp"
#include "data/stage_progress.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"
#include "data/tower_db.hpp"
#include "render/vfs.hpp"
#include "screens/heroes/hero_sort.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/social/chat_lines.hpp"
#include "services/game_settings.hpp"
#include "services/patch_loader.hpp"
#include "services/player_profile.hpp"
#include "services/settings_platform.hpp"
#include "scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torlune;

constexpr double PINNED_NOW = 1'700'000'000.0;  // a Tuesday

const char* const FILES[] = {
    "stage_progress.cfg", "tower_local.cfg", "dungeon_local.cfg", "arena_local.cfg", "formations.cfg",
    "lobby_heroes.cfg",   "game_settings.cfg", "start_screen_settings.cfg", "player.cfg", "referral.cfg",
    "install.cfg",        "patch_state.cfg",   "patch_marker.cfg", "hero_sort.cfg", "chat_recent.cfg",
    "story_seen.cfg",
};

// The user folder, at a pinned clock.
const fs::path& fuzz_dir() {
  static const bool pinned = (core::set_unix_time_override(PINNED_NOW), true);
  (void)pinned;
  return fuzz::user_dir("user_files");
}

void replace_all(std::string& s, std::string_view from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// What a settings file may ask of the platform: volumes in decibels at most 0 (or silence), a
// frame cap of at least 0, a window inside the usable area.
struct CheckingPlatform : services::SettingsPlatform {
  void set_bus_volume_db(const std::string&, double db) override {
    if (std::isnan(db) || db > 1e-9) std::abort();
  }
  void set_fps_cap(int fps) override {
    if (fps < 0) std::abort();
  }
  void set_window_rect(const services::ScreenRect& r) override {
    const auto a = usable_area();
    if (r.w <= 0 || r.h <= 0 || r.x < a.x || r.y < a.y || r.x + r.w > a.x + a.w || r.y + r.h > a.y + a.h) std::abort();
  }
};

void check_stars() {
  // Each read loads the whole file: a few stages, and the level caps' own read of one.
  for (const char* stage : {"1-1", "1-12"}) {
    const int s = data::StageProgress::stars(stage);
    if (s < 0 || s > data::StageProgress::MAX_STARS) std::abort();
  }
  data::StageProgress::is_unlocked("1-2");
  if (data::LevelCaps::stars("2-6") < 0) std::abort();
}

void check_tower() {
  using data::TowerDb;
  const data::TowerInfo before = TowerDb::_local_info();
  if (before.cleared < 0 || before.cleared > TowerDb::FLOORS || before.carry < 0 || before.carry > TowerDb::FLOORS)
    std::abort();
  const int floor = before.next_floor();
  if (!TowerDb::_local_start(floor).ok) std::abort();
  TowerDb::current_floor = floor;
  TowerDb::_local_finish();
  if (TowerDb::_local_info().cleared < before.cleared) std::abort();
}

void check_dungeon() {
  using data::DungeonDB;
  const data::DungeonInfo before = DungeonDB::_local_info();
  if (before.runs_used < 0 || before.runs_left() < 0) std::abort();
  DungeonDB::_local_start();
  DungeonDB::_local_finish();
  if (DungeonDB::_local_info().runs_used < before.runs_used) std::abort();
}

void check_arena() {
  using data::ArenaDB;
  const int rating = ArenaDB::local_rating();
  if (rating < 0 || rating > ArenaDB::MAX_RATING) std::abort();
  const data::ArenaState s = ArenaDB::offline_state();
  // Offline there is no record of wins and losses, whatever lines the file holds.
  if (s.wins != 0 || s.losses != 0 || s.rating != rating) std::abort();
  for (const bool won : {true, false}) {
    const data::ArenaReport r = ArenaDB::_local_elo(ArenaDB::START_RATING, won);
    if (r.rating < 0 || r.rating > ArenaDB::MAX_RATING) std::abort();
  }
}

void check_teams() {
  for (const auto& assignment : {data::TeamPlan::main_assignment(), data::TeamPlan::for_stage("1-1"),
                                 data::TeamPlan::for_stage(data::ArenaDB::KEY)}) {
    std::set<int> slots;
    for (const auto& [copy, slot] : assignment) {
      if (slot < 0 || slot >= data::TeamPlan::SLOT_COUNT || !slots.insert(slot).second) std::abort();
    }
  }
  data::Formation::load_raw("arena");
  const auto lobby = data::TeamRoster::lobby_choice();
  if (std::set<std::string>(lobby.begin(), lobby.end()).size() != lobby.size()) std::abort();
}

void check_settings() {
  CheckingPlatform platform;
  services::GameSettings settings(&platform);
  settings.start();
  for (const auto& key : services::GameSettings::keys()) {
    settings.get_int(key);
    if (!std::isfinite(settings.get_num(key))) std::abort();
  }
}

void check_small_files() {
  services::PlayerProfile profile;
  profile.load_name();
  profile.set_player_name("Mali");
  profile.load_name();
  if (profile.player_name() != "Mali") std::abort();

  const std::string code = backend::ReferralFile::read();
  if (!code.empty() && backend::ReferralFile::clean(code) != code) std::abort();
  if (backend::ReferralFile::write("ABC123") && backend::ReferralFile::read() != "ABC123") std::abort();

  const std::string id = backend::InstallId::read_or_make();
  if (id.size() < backend::InstallId::MIN_LENGTH || id.size() > backend::InstallId::MAX_LENGTH) std::abort();

  services::PatchLoader::level = 0;
  services::PatchLoader::start([](const fs::path&) { return true; });
  if (services::PatchLoader::level < 0) std::abort();
  render::Vfs files;
  files.set_root(fuzz_dir());
  const int marker = services::PatchMarker::in_force(files);
  if (marker < 0) std::abort();

  using screens::heroes::HeroSortFile;
  const int sort = HeroSortFile::read("u1", 2);
  if (sort < 0 || sort > 5) std::abort();
  if (HeroSortFile::write("u1", 4) && HeroSortFile::read("u1", 0) != 4) std::abort();

  const auto partners = screens::social::load_partners(7);
  if (partners.size() > screens::social::RECENT_MAX) std::abort();
  for (const auto& p : partners)
    if (p.id == 0 || p.name.empty()) std::abort();

  screens::StoryDB::has_seen("1-1_before");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = fuzz_dir();
  std::string text(reinterpret_cast<const char*>(data), size);
  const int day = data::TowerDb::day_number();
  replace_all(text, "@week", std::to_string(data::TowerDb::week_number(day)));
  replace_all(text, "@day", std::to_string(day));
  for (const char* name : FILES) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    if (!out) return 0;  // a full disk says nothing about the reading
  }
  check_stars();
  check_tower();
  check_dungeon();
  check_arena();
  check_teams();
  check_settings();
  check_small_files();
  return 0;
}
