/*
 * Keeps nothing in memory between calls: each reader loads the config into a local object and
 * converts the value by its JSON type, while both setters share one load-change-save helper and
 * return whether the save worked.
 */
#include "screens/adventure/adventure_file.hpp"

#include <string>

#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"

namespace torlune::screens {

namespace {

bool load(core::ConfigFile& cfg) { return cfg.load(core::user_path(AdventureFile::PATH)) == core::ConfigFile::LoadResult::Ok; }

bool write(std::string_view key, json value) {
  core::ConfigFile cfg;
  load(cfg);  // a missing or unreadable file counts as empty
  cfg.set_value(AdventureFile::SECTION, key, std::move(value));
  const bool ok = cfg.save(core::user_path(AdventureFile::PATH));
  if (!ok) core::log_warn("adventure: could not write adventure.cfg");
  return ok;
}

// Reader and setter both build the key here, so they stay in step: chapter 3 gives "team_note_3".
std::string note_key(int chapter) { return "team_note_" + std::to_string(chapter); }

}  // namespace

bool AdventureFile::loads() {
  core::ConfigFile cfg;
  return load(cfg);
}

int AdventureFile::last_chapter(int fallback) {
  core::ConfigFile cfg;
  if (!load(cfg)) return fallback;
  const json v = cfg.get_value(SECTION, "last_chapter");
  // The cast drops the fraction, so 2.7 gives chapter 2; a boolean gives 1 or 0, and other types
  // give the fallback.
  if (v.is_number()) return static_cast<int>(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return fallback;
}

bool AdventureFile::set_last_chapter(int chapter) { return write("last_chapter", chapter); }

bool AdventureFile::team_note_shown(int chapter) {
  core::ConfigFile cfg;
  if (!load(cfg)) return false;
  const json v = cfg.get_value(SECTION, note_key(chapter));
  if (v.is_boolean()) return v.get<bool>();
  // Numbers count too: 0 means not shown, 1 means shown.
  if (v.is_number()) return v.get<double>() != 0;
  return false;
}

bool AdventureFile::set_team_note_shown(int chapter) { return write(note_key(chapter), true); }

}  // namespace torlune::screens
