#pragma once
// The player's settings for the whole run: 18 keys with defaults, four quality presets, the file
// game_settings.cfg, and applying the settings that act on the platform (audio buses, window,
// vertical sync, frame-rate cap).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "services/settings_platform.hpp"

namespace torlune::services {

struct Resolution {
  int w, h;
};

class GameSettings {
 public:
  static constexpr int CUSTOM = 4;
  static constexpr std::array<Resolution, 6> RESOLUTIONS{{
      {1152, 648}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}}};
  // Key order: applied at start and written to the file in this order.
  static const std::vector<std::string>& keys();
  static const json& DEFAULTS();
  // The five preset keys in row order: light_fx, env_fx, skill_fx, screen_shake, fps_limit.
  static constexpr std::array<std::string_view, 5> PRESET_KEYS{"light_fx", "env_fx", "skill_fx", "screen_shake",
                                                               "fps_limit"};
  static constexpr std::array<std::array<int, 5>, 4> PRESETS{{
      {0, 0, 1, 0, 30},
      {1, 1, 2, 1, 60},
      {2, 2, 2, 2, 0},
      {3, 3, 3, 2, 0},
  }};
  static constexpr const char* FILE_NAME = "game_settings.cfg";
  static constexpr const char* OLD_FILE_NAME = "start_screen_settings.cfg";

  // 1 on a phone (a mobile build, or a web build on a touch device), 2 elsewhere.
  static int default_quality(const SettingsPlatform& platform);

  explicit GameSettings(SettingsPlatform* platform = nullptr);

  // Start: buses, load, apply every key in order.
  void start();
  void load();

  json get_value(std::string_view key) const;
  int get_int(std::string_view key) const;
  double get_num(std::string_view key) const;
  bool get_flag(std::string_view key) const;
  std::string get_text(std::string_view key) const;

  void set_value(std::string_view key, json value, bool persist = true);
  void apply_preset(int index, bool persist = true);
  void reset_to_defaults();
  void save() const;

  // F11 (not a repeat, not taken by a control): flips `fullscreen`. Returns true when handled.
  bool handle_fullscreen_key(bool is_f11, bool echo);

  using Listener = std::function<void(const std::string& key, const json& value)>;
  // `setting_changed(key, value)`: after every change of a key.
  int connect_setting_changed(Listener fn);
  void disconnect_setting_changed(int id);

  // The window rectangle for a size inside the usable area: cut to the area, centred.
  static ScreenRect fit_window(const ScreenRect& area, int w, int h);
  // Linear percent to decibels: 100 (or more) -> 0 dB, 80 -> -1.94 dB, 0 (or less) -> silence (-inf).
  static double percent_to_db(double percent);

  SettingsPlatform& platform() const { return *_platform; }

  // The global instance (created by the app before the first screen); null when absent.
  static GameSettings* instance();
  static void set_instance(GameSettings* s);

 private:
  void _apply(const std::string& key);
  void _rederive_quality();
  void _put_preset_values(int quality);
  void _emit(const std::string& key, const json& value);

  SettingsPlatform* _platform;
  json _values;
  bool _applying_preset = false;
  std::vector<std::pair<int, Listener>> _listeners;
  int _next_listener = 1;
};

}  // namespace torlune::services
