/*
 * Keeps small lobby settings in per-user config files and turns whatever is stored there into
 * usable values. The typed accessors go through one generic read and write pair, and readers
 * convert the stored JSON leniently, falling back to a default. No value is cached here, so each
 * getter goes back to the file.
 */
#include "screens/kit/lobby_files.hpp"

#include <algorithm>
#include <limits>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "screens/kit/lobby_top_bar.hpp"

namespace torlune::screens {

json LobbyFiles::read(std::string_view file, std::string_view section, std::string_view key, const json& def) {
  core::ConfigFile cfg;
  if (cfg.load(core::user_path(file)) != core::ConfigFile::LoadResult::Ok) return def;
  return cfg.get_value(section, key, def);
}

// The new value is set inside the update callback, which works on the loaded file, so the other
// keys are carried into the save.
bool LobbyFiles::write(std::string_view file, std::string_view section, std::string_view key, json value) {
  return core::ConfigFile::update(core::user_path(file), [&](core::ConfigFile& cfg) {
    cfg.set_value(section, key, std::move(value));
    return true;
  });
}

// Any non-zero number counts as true, 0.5 included. Texts must match exactly, so "True" or "1"
// gives the default.
bool LobbyFiles::as_bool(const json& value, bool def) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0.0;
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if (s == "true") return true;
    if (s == "false") return false;
  }
  return def;
}

std::int64_t LobbyFiles::as_int(const json& value, std::int64_t def) {
  // Numbers past the integer range (1e308) clamp to it; texts are not numbers here.
  if (value.is_number() || value.is_boolean()) return core::to_int(value, def);
  return def;
}

bool LobbyHudFile::is_open(std::string_view section) {
  return LobbyFiles::as_bool(LobbyFiles::read(PATH, section, "open", true), true);
}

bool LobbyHudFile::set_open(std::string_view section, bool open) { return LobbyFiles::write(PATH, section, "open", open); }

int LobbyHudFile::chat_level() {
  const auto level = LobbyFiles::as_int(LobbyFiles::read(PATH, "chat", "level", 1), 1);
  // Clamped while still 64 bits wide: narrowing first could wrap a huge stored number into a
  // valid-looking level. A stored 7 becomes 2 and -3 becomes 0.
  return static_cast<int>(std::clamp<std::int64_t>(level, 0, 2));
}

bool LobbyHudFile::set_chat_level(int level) {
  return LobbyFiles::write(PATH, "chat", "level", std::clamp(level, 0, 2));
}

int AdventureFile::last_chapter() {
  const auto chapter = LobbyFiles::as_int(LobbyFiles::read(PATH, "adventure", "last_chapter", 0), 0);
  // Negative chapters become 0 and values past the int range stop at its maximum, so the cast
  // cannot wrap.
  return static_cast<int>(std::clamp<std::int64_t>(chapter, 0, std::numeric_limits<int>::max()));
}

bool AdventureFile::set_last_chapter(int chapter) { return LobbyFiles::write(PATH, "adventure", "last_chapter", chapter); }

std::string ProfileFile::profile_id(std::string_view hero_id) {
  return std::string(lobby_top_bar::profile_info(hero_id).id);
}

std::string ProfileFile::avatar() {
  const json v = LobbyFiles::read(PATH, "profile", "avatar", DEFAULT_AVATAR);
  // The stored id is checked again on reading, so an edited file or a hero no longer in the table
  // still yields a known profile hero.
  return profile_id(v.is_string() ? v.get<std::string>() : std::string(DEFAULT_AVATAR));
}

bool ProfileFile::set_avatar(std::string_view hero_id) {
  return LobbyFiles::write(PATH, "profile", "avatar", profile_id(hero_id));
}

}  // namespace torlune::screens
