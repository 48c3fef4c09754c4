/*
 * Runs GameSettings against a temporary user directory and, where effects matter, a platform that
 * remembers the last value it was given. A typical test prepares a config file or none, calls
 * start(), changes values and then compares three views: the getters, the platform's fields and
 * the file on disk. The directory is created before the settings object because start() reads from
 * it. Several tests hinge on the link between quality and its five preset keys, where a change on
 * either side can alter the other.
 */
#include "services/game_settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "test_dir.hpp"

using namespace torlune;
using namespace torlune::services;

namespace {
// Records what the settings did to the platform.
struct FakePlatform : SettingsPlatform {
  bool mobile = false, web = false, touch = false, fullscreen = false;
  std::map<std::string, double> bus_db;
  std::vector<std::string> buses;
  bool master_muted = false;
  // Starts at -1 because 0 is a real result (the computer preset's cap), so a cap that was never
  // applied cannot pass for one.
  int fps = -1;
  bool vsync = false;
  std::optional<ScreenRect> window;
  ScreenRect area{0, 0, 1920, 1040};

  void ensure_bus(const std::string& n) override { buses.push_back(n); }
  void set_bus_volume_db(const std::string& b, double db) override { bus_db[b] = db; }
  void set_bus_mute(const std::string& b, bool m) override {
    // Mute calls for other buses are dropped; only Master is observed.
    if (b == "Master") master_muted = m;
  }
  void set_fullscreen(bool on) override { fullscreen = on; }
  bool is_fullscreen() const override { return fullscreen; }
  void set_vsync(bool on) override { vsync = on; }
  void set_fps_cap(int f) override { fps = f; }
  ScreenRect usable_area() const override { return area; }
  void set_window_rect(const ScreenRect& r) override { window = r; }
  bool is_mobile() const override { return mobile; }
  bool is_web() const override { return web; }
  bool has_touch_screen() const override { return touch; }
};

// Values come out in PRESET_KEYS order, which the expected lists below rely on: light, env, skill,
// shake, fps.
std::vector<int> preset_values(const GameSettings& s) {
  std::vector<int> out;
  for (auto k : GameSettings::PRESET_KEYS) out.push_back(s.get_int(k));
  return out;
}
}  // namespace

TEST(GameSettings, FirstStartPresetByDevice) {
  struct Case {
    bool mobile, web, touch;
    int quality;
    std::vector<int> values;  // light, env, skill, shake, fps
  };
  const Case cases[] = {
      {false, false, false, 2, {2, 2, 2, 2, 0}},  // computer
      {true, false, false, 1, {1, 1, 2, 1, 60}},  // phone build
      {false, true, true, 1, {1, 1, 2, 1, 60}},   // web on a touch device
      {false, true, false, 2, {2, 2, 2, 2, 0}},   // web on a computer
  };
  for (const auto& c : cases) {
    // A fresh directory for each case, so no case can start from settings another one left behind.
    test::TempUserDir dir;
    FakePlatform p;
    p.mobile = c.mobile;
    p.web = c.web;
    p.touch = c.touch;
    GameSettings s(&p);
    s.start();
    EXPECT_EQ(s.get_int("quality"), c.quality);
    EXPECT_EQ(preset_values(s), c.values);
    EXPECT_EQ(p.fps, c.values[4]);
    EXPECT_EQ(p.buses, (std::vector<std::string>{"Music", "SFX"}));
  }
}

TEST(GameSettings, BusGainsInDecibels) {
  test::TempUserDir dir;
  FakePlatform p;
  GameSettings s(&p);
  s.start();
  // Gain is 20 * log10(percent / 100): 80 gives 20 * log10(0.8) = -1.94 dB, and 50 gives -6.02 dB.
  EXPECT_NEAR(p.bus_db["Music"], -1.94, 0.005);  // default 80
  EXPECT_NEAR(p.bus_db["Master"], 0.0, 1e-9);
  s.set_value("sfx_volume", 50.0);
  EXPECT_NEAR(p.bus_db["SFX"], -6.02, 0.005);
  s.set_value("sfx_volume", 0.0);
  // Zero percent is minus infinity decibels. isinf alone would also accept plus infinity, hence
  // the sign check.
  EXPECT_TRUE(std::isinf(p.bus_db["SFX"]) && p.bus_db["SFX"] < 0);
  s.set_value("muted", true);
  EXPECT_TRUE(p.master_muted);
  // Muting uses the bus's mute flag and leaves the stored volume at 100, so the level is still
  // there after unmuting.
  EXPECT_DOUBLE_EQ(s.get_num("master_volume"), 100.0);
}

// A file holding volumes past the slider's range: no bus is set louder than full volume (a gain
// of 1e308 percent would be some 6,000 dB).
TEST(GameSettings, VolumesPastTheRangeOfTheFileAreFullOrSilent) {
  test::TempUserDir dir;
  {
    std::ofstream f(core::user_path(GameSettings::FILE_NAME));
    f << "[game]\nmaster_volume=1e308\nmusic_volume=150\nsfx_volume=-1e308\nquality=2\n";
  }
  FakePlatform p;
  GameSettings s(&p);
  s.start();
  EXPECT_DOUBLE_EQ(p.bus_db["Master"], 0.0);
  EXPECT_DOUBLE_EQ(p.bus_db["Music"], 0.0);
  // The negative volume has to be raised to 0 before the logarithm: log10 of a negative number is
  // NaN, which isinf rejects.
  EXPECT_TRUE(std::isinf(p.bus_db["SFX"]) && p.bus_db["SFX"] < 0);
}

TEST(GameSettings, RoundTripThroughTheFile) {
  test::TempUserDir dir;
  {
    // The settings also work without a platform. This scope ends before the file is read, so what
    // the second object returns can only come from disk.
    GameSettings s;
    s.start();
    s.set_value("language", "en");
    s.set_value("music_volume", 35.5);
    s.set_value("resolution", 3);
  }
  core::ConfigFile cfg;
  ASSERT_EQ(cfg.load(core::user_path("game_settings.cfg")), core::ConfigFile::LoadResult::Ok);
  // Only three values were changed, yet the file must hold the whole key list.
  EXPECT_EQ(cfg.get_section_keys("game"), GameSettings::keys());
  GameSettings t;
  t.start();
  EXPECT_EQ(t.get_text("language"), "en");
  EXPECT_DOUBLE_EQ(t.get_num("music_volume"), 35.5);
  EXPECT_EQ(t.get_int("resolution"), 3);
}

TEST(GameSettings, FileWithoutQualityTakesDevicePreset) {
  test::TempUserDir dir;
  core::ConfigFile cfg;
  cfg.set_value("game", "light_fx", 0);
  cfg.set_value("game", "language", "en");
  cfg.set_value("game", "vsync", false);
  cfg.save(core::user_path("game_settings.cfg"));
  FakePlatform p;
  p.mobile = true;
  GameSettings s(&p);
  s.start();
  EXPECT_EQ(s.get_int("quality"), 1);
  // The saved light_fx of 0 gives way to the phone preset's 1, because without a quality the whole
  // preset is applied. Keys outside the preset, such as language and vsync, keep their saved
  // values.
  EXPECT_EQ(preset_values(s), (std::vector<int>{1, 1, 2, 1, 60}));
  EXPECT_EQ(s.get_text("language"), "en");
  EXPECT_FALSE(s.get_flag("vsync"));
}

TEST(GameSettings, CorruptOrMissingFileGivesDefaultsAndOldFileIsRead) {
  test::TempUserDir dir;
  { std::ofstream(core::user_path("game_settings.cfg")) << "[game\ngarbage"; }
  core::ConfigFile old;
  // The old file uses the section "settings", where the current one uses "game".
  old.set_value("settings", "master_volume", 40);
  old.set_value("settings", "fullscreen", true);
  old.save(core::user_path("start_screen_settings.cfg"));
  FakePlatform p;
  GameSettings s(&p);
  s.start();
  EXPECT_DOUBLE_EQ(s.get_num("master_volume"), 40.0);
  EXPECT_TRUE(p.fullscreen);
  // The old file names no quality, so the computer preset applies.
  EXPECT_EQ(s.get_int("quality"), 2);
  // Reading the old file writes nothing.
  core::ConfigFile check;
  EXPECT_EQ(check.load(core::user_path("game_settings.cfg")), core::ConfigFile::LoadResult::Corrupt);
}

TEST(GameSettings, QualityRederivation) {
  test::TempUserDir dir;
  GameSettings s;
  s.start();
  std::vector<std::pair<std::string, json>> events;
  s.connect_setting_changed([&](const std::string& k, const json& v) { events.emplace_back(k, v); });
  s.set_value("light_fx", 3, false);
  // Starting from preset 2, the keys are now {3, 2, 2, 2, 0}, which matches no preset.
  EXPECT_EQ(s.get_int("quality"), GameSettings::CUSTOM);
  s.set_value("env_fx", 3, false);
  s.set_value("skill_fx", 3, false);
  EXPECT_EQ(s.get_int("quality"), 3);  // shake 2, fps 0 match Ultra
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), (std::pair<std::string, json>{"skill_fx", 3}));
  // The derived quality is announced before the key that caused it, so a listener told of skill_fx
  // can already read the new quality.
  EXPECT_EQ(events[events.size() - 2], (std::pair<std::string, json>{"quality", 3}));
  // quality 4 set by hand stores 4 and changes nothing, even though the keys match Ultra.
  s.set_value("quality", 4, false);
  EXPECT_EQ(s.get_int("quality"), 4);
  EXPECT_EQ(preset_values(s), (std::vector<int>{3, 3, 3, 2, 0}));
  // fps_limit is already 0 here: writing an equal value is enough to move quality from 4 back to
  // 3.
  s.set_value("fps_limit", 0, false);  // next change of a preset key re-derives
  EXPECT_EQ(s.get_int("quality"), 3);
  s.set_value("quality", 0, false);
  EXPECT_EQ(preset_values(s), (std::vector<int>{0, 0, 1, 0, 30}));
}

TEST(GameSettings, UnknownKeysAndReset) {
  test::TempUserDir dir;
  GameSettings s;
  s.start();
  int events = 0;
  s.connect_setting_changed([&](const std::string&, const json&) { ++events; });
  s.set_value("no_such_key", 1);
  EXPECT_EQ(events, 0);
  // An unknown key is neither announced nor stored, and reading it gives null.
  EXPECT_TRUE(s.get_value("no_such_key").is_null());
  s.set_value("language", "en", false);
  s.set_value("music_volume", 10.0, false);
  s.set_value("screen_shake", 0, false);
  s.reset_to_defaults();
  // Language survives a reset, while volume and the preset keys return to their defaults.
  EXPECT_EQ(s.get_text("language"), "en");
  EXPECT_DOUBLE_EQ(s.get_num("music_volume"), 80.0);
  EXPECT_EQ(s.get_int("quality"), 2);
  EXPECT_EQ(s.get_int("screen_shake"), 2);
  core::ConfigFile cfg;
  // The settings object is still alive, so the file must have been written by the calls above and
  // not on destruction.
  ASSERT_EQ(cfg.load(core::user_path("game_settings.cfg")), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(cfg.get_value("game", "language"), "en");
}

TEST(GameSettings, WindowSizeCutToUsableAreaAndCentred) {
  // Centred by halving the spare space: (1920 - 1280) / 2 = 320 and (1040 - 720) / 2 = 160.
  EXPECT_EQ(GameSettings::fit_window({0, 0, 1920, 1040}, 1280, 720), (ScreenRect{320, 160, 1280, 720}));
  // Larger than the area both ways, so it is cut to 1366 x 738 with no margin left, and the area's
  // own top offset of 30 is kept.
  EXPECT_EQ(GameSettings::fit_window({0, 30, 1366, 738}, 2560, 1440), (ScreenRect{0, 30, 1366, 738}));
  test::TempUserDir dir;
  FakePlatform p;
  GameSettings s(&p);
  s.start();
  s.set_value("resolution", 99);  // clamped to the last size
  ASSERT_TRUE(p.window);
  EXPECT_EQ(*p.window, (ScreenRect{0, 0, 1920, 1040}));
  // Forgets the earlier rectangle, so the last check sees only calls made from here on.
  p.window.reset();
  s.set_value("fullscreen", true);
  s.set_value("resolution", 1);
  EXPECT_FALSE(p.window);  // not applied in full screen
}

TEST(GameSettings, F11FlipsFullscreenButNotOnRepeat) {
  test::TempUserDir dir;
  FakePlatform p;
  p.mobile = true;
  GameSettings s(&p);
  s.start();
  EXPECT_TRUE(p.fullscreen);  // phones stay full screen
  // The second argument marks a key repeat: the call returns false and the setting stays
  // unflipped, so holding the key does not toggle back and forth.
  EXPECT_FALSE(s.handle_fullscreen_key(true, true));
  EXPECT_FALSE(s.get_flag("fullscreen"));
  EXPECT_TRUE(s.handle_fullscreen_key(true, false));
  EXPECT_TRUE(s.get_flag("fullscreen"));
  EXPECT_TRUE(s.handle_fullscreen_key(true, false));
  EXPECT_FALSE(s.get_flag("fullscreen"));
  // On a phone the stored flag and the real state differ: the flag has flipped back to false, yet
  // the platform is still full screen.
  EXPECT_TRUE(p.fullscreen);
}
