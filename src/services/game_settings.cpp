/*
 * Holds the settings as a JSON object that starts from the defaults, is overlaid by the file, and
 * is pushed to the platform key by key. A change goes through set_value, which stores, applies,
 * keeps the quality level and its five preset keys in step, saves if asked, and then tells the
 * listeners. Loading writes the values directly, so start() must apply them afterwards.
 */
#include "services/game_settings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"

namespace torlune::services {
namespace {
// Stands in when no platform is given, so _platform is never null.
SettingsPlatform& null_platform() {
  static SettingsPlatform p;
  return p;
}
// Not owned: nothing here deletes the instance, so whoever set it must clear it before the object
// goes.
GameSettings* g_instance = nullptr;

bool is_preset_key(std::string_view key) {
  return std::find(GameSettings::PRESET_KEYS.begin(), GameSettings::PRESET_KEYS.end(), key) !=
         GameSettings::PRESET_KEYS.end();
}
}  // namespace

const std::vector<std::string>& GameSettings::keys() {
  // "fullscreen" comes before "resolution" because _apply leaves the window size alone while the
  // window is fullscreen. A key missing from this list can be neither set nor saved.
  static const std::vector<std::string> k{
      "master_volume", "music_volume", "sfx_volume", "muted",      "fullscreen", "vsync",
      "fps_limit",     "fixed_size",   "painted_heroes", "show_fps", "resolution", "skip_summon",
      "language",      "quality",      "light_fx",   "env_fx",     "skill_fx",   "screen_shake"};
  return k;
}

const json& GameSettings::DEFAULTS() {
  static const json d = {
      {"master_volume", 100.0}, {"music_volume", 80.0}, {"sfx_volume", 100.0}, {"muted", false},
      {"fullscreen", false},    {"vsync", true},        {"fps_limit", 0},      {"fixed_size", true},
      {"painted_heroes", true}, {"show_fps", true},     {"resolution", 0},     {"skip_summon", false},
      {"language", "th"},       {"quality", 2},         {"light_fx", 2},       {"env_fx", 2},
      {"skill_fx", 2},          {"screen_shake", 2}};
  return d;
}

int GameSettings::default_quality(const SettingsPlatform& p) {
  bool phone = p.is_mobile() || (p.is_web() && p.has_touch_screen());
  return phone ? 1 : 2;
}

GameSettings::GameSettings(SettingsPlatform* platform)
    : _platform(platform ? platform : &null_platform()), _values(DEFAULTS()) {}

GameSettings* GameSettings::instance() { return g_instance; }
void GameSettings::set_instance(GameSettings* s) { g_instance = s; }

void GameSettings::start() {
  _platform->ensure_bus("Music");
  _platform->ensure_bus("SFX");
  load();
  for (const auto& k : keys()) _apply(k);
}

// Writes the values only, with no applying and no listener call, which suits loading.
void GameSettings::_put_preset_values(int quality) {
  const auto& row = PRESETS[static_cast<size_t>(std::clamp(quality, 0, 3))];
  for (size_t i = 0; i < PRESET_KEYS.size(); ++i) _values[std::string(PRESET_KEYS[i])] = row[i];
  _values["quality"] = quality;
}

void GameSettings::load() {
  _values = DEFAULTS();
  core::ConfigFile cfg;
  if (cfg.load(core::user_path(FILE_NAME)) == core::ConfigFile::LoadResult::Ok) {
    for (const auto& k : keys()) _values[k] = cfg.get_value("game", k, DEFAULTS()[k]);
    // A file without a quality level takes the device's preset, which also replaces any of the
    // five preset keys read from that file.
    if (!cfg.has_section_key("game", "quality")) _put_preset_values(default_quality(*_platform));
    return;
  }
  _put_preset_values(default_quality(*_platform));
  core::ConfigFile old;
  if (old.load(core::user_path(OLD_FILE_NAME)) == core::ConfigFile::LoadResult::Ok) {
    // Only these two values are carried over from the old file, and only when the new one could
    // not be loaded.
    _values["master_volume"] = core::to_num(old.get_value("settings", "master_volume", 100.0), 100.0);
    _values["fullscreen"] = core::to_flag(old.get_value("settings", "fullscreen", false), false);
  }
}

// Falls back to the default, then to a null value for an unknown key, which the typed getters
// below turn into 0, false or text.
json GameSettings::get_value(std::string_view key) const {
  auto it = _values.find(key);
  if (it != _values.end()) return *it;
  auto d = DEFAULTS().find(key);
  return d != DEFAULTS().end() ? *d : json();
}

int GameSettings::get_int(std::string_view key) const { return static_cast<int>(core::to_int(get_value(key), 0)); }
double GameSettings::get_num(std::string_view key) const { return core::to_num(get_value(key), 0.0); }
bool GameSettings::get_flag(std::string_view key) const { return core::to_flag(get_value(key), false); }
std::string GameSettings::get_text(std::string_view key) const { return core::to_text(get_value(key)); }

void GameSettings::set_value(std::string_view key_view, json value, bool persist) {
  const std::string key(key_view);
  if (std::find(keys().begin(), keys().end(), key) == keys().end()) return;
  _values[key] = value;
  _apply(key);
  // Only a whole number from 0 to 3 spreads to the preset keys. CUSTOM (4) or a value such as 2.5
  // is just stored.
  if (key == "quality" && value.is_number() && core::to_num(value) >= 0 && core::to_num(value) <= 3 &&
      core::to_num(value) == std::floor(core::to_num(value))) {
    // Not saved here, so that the single save below writes the finished state.
    apply_preset(static_cast<int>(core::to_int(value)), false);
  } else if (is_preset_key(key) && !_applying_preset) {
    _rederive_quality();
  }
  if (persist) save();
  _emit(key, value);
}

void GameSettings::apply_preset(int index, bool persist) {
  index = std::clamp(index, 0, 3);
  // While the row is being written the values are a mix: going from level 2 to 0, the first write
  // gives 0, 2, 2, 2, 0, which fits no preset. The flag stops set_value from reporting CUSTOM in
  // between.
  _applying_preset = true;
  const auto& row = PRESETS[static_cast<size_t>(index)];
  for (size_t i = 0; i < PRESET_KEYS.size(); ++i) set_value(PRESET_KEYS[i], row[i], false);
  _applying_preset = false;
  // Written directly, because set_value on "quality" would call apply_preset again without end.
  _values["quality"] = index;
  _emit("quality", index);
  if (persist) save();
}

// Looks for the preset row that equals all five current values. Raising env_fx from 2 to 3 at
// level 2 gives 2, 3, 2, 2, 0, which fits no row, so the quality becomes CUSTOM; setting it back
// restores 2.
void GameSettings::_rederive_quality() {
  int result = CUSTOM;
  for (int q = 0; q < 4 && result == CUSTOM; ++q) {
    bool all = true;
    for (size_t i = 0; i < PRESET_KEYS.size(); ++i) {
      auto it = _values.find(PRESET_KEYS[i]);
      // A missing key counts as -1, a value that no row holds.
      std::int64_t v = it == _values.end() ? -1 : core::to_int(*it, -1);
      if (v != PRESETS[static_cast<size_t>(q)][i]) {
        all = false;
        break;
      }
    }
    if (all) result = q;
  }
  if (core::to_int(_values["quality"], -1) != result) {
    _values["quality"] = result;
    _emit("quality", result);
  }
}

void GameSettings::reset_to_defaults() {
  for (const auto& k : keys()) {
    // The chosen language survives a reset.
    if (k == "language") continue;
    set_value(k, DEFAULTS()[k], false);
  }
  // Comes last because the defaults say level 2, while a phone must end at level 1.
  apply_preset(default_quality(*_platform), false);
  save();
}

void GameSettings::save() const {
  core::ConfigFile cfg;
  for (const auto& k : keys()) cfg.set_value("game", k, get_value(k));
  cfg.save(core::user_path(FILE_NAME));
}

double GameSettings::percent_to_db(double percent) {
  // Written as a negation so that a NaN from a file also becomes silence.
  if (!(percent > 0)) return -std::numeric_limits<double>::infinity();
  // A file may hold any number: past 100 is full volume, never a gain above it.
  return 20.0 * std::log10(std::min(percent, 100.0) / 100.0);
}

ScreenRect GameSettings::fit_window(const ScreenRect& area, int w, int h) {
  ScreenRect r;
  r.w = std::min(w, area.w);
  r.h = std::min(h, area.h);
  // Centring is relative to the area's own origin: 1280 wide in an area 1920 wide starting at x
  // 100 gives 100 + 320 = 420.
  r.x = area.x + (area.w - r.w) / 2;
  r.y = area.y + (area.h - r.h) / 2;
  return r;
}

// Only keys that act on the platform have a branch; the others are read by their users through the
// getters.
void GameSettings::_apply(const std::string& key) {
  SettingsPlatform& p = *_platform;
  if (key == "master_volume") p.set_bus_volume_db("Master", percent_to_db(get_num(key)));
  else if (key == "music_volume") p.set_bus_volume_db("Music", percent_to_db(get_num(key)));
  else if (key == "sfx_volume") p.set_bus_volume_db("SFX", percent_to_db(get_num(key)));
  else if (key == "muted") p.set_bus_mute("Master", get_flag(key));
  else if (key == "fullscreen") p.set_fullscreen(get_flag(key) || p.is_mobile());
  else if (key == "vsync") p.set_vsync(get_flag(key));
  else if (key == "fps_limit") p.set_fps_cap(std::max(0, get_int(key)));
  else if (key == "fixed_size") {
    if (!p.is_web() && !p.is_mobile()) p.set_resizable(!get_flag(key));
  } else if (key == "resolution") {
    // The size applies only to an ordinary desktop window, and not while a movie is recorded.
    if (p.is_web() || p.is_mobile() || p.is_fullscreen() || p.recording_movie()) return;
    const auto& res = RESOLUTIONS[static_cast<size_t>(std::clamp(get_int(key), 0, 5))];
    p.set_window_rect(fit_window(p.usable_area(), res.w, res.h));
  }
}

bool GameSettings::handle_fullscreen_key(bool is_f11, bool echo) {
  // Key repeats are ignored, or holding the key would flip the mode over and over.
  if (!is_f11 || echo) return false;
  set_value("fullscreen", !get_flag("fullscreen"));
  return true;
}

int GameSettings::connect_setting_changed(Listener fn) {
  int id = _next_listener++;
  _listeners.emplace_back(id, std::move(fn));
  return id;
}

void GameSettings::disconnect_setting_changed(int id) {
  std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void GameSettings::_emit(const std::string& key, const json& value) {
  auto copy = _listeners;  // listeners may disconnect while we call them
  // Since the copy is walked, a listener disconnected during this round may still be called once
  // more.
  for (auto& [id, fn] : copy) fn(key, value);
}

}  // namespace torlune::services
