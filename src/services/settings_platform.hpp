#pragma once
// What applying a setting touches outside the game: audio buses and the window.
// The app wires the real audio device and window; tests and headless runs use the base class,
// which records nothing and does nothing.
#include <string>

namespace torlune::services {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScreenRect&) const = default;
};

class SettingsPlatform {
 public:
  virtual ~SettingsPlatform() = default;
  // Creates the bus (sending to Master) when it does not exist yet.
  virtual void ensure_bus(const std::string& name) {}
  virtual void set_bus_volume_db(const std::string& bus, double db) {}
  virtual void set_bus_mute(const std::string& bus, bool mute) {}
  virtual void set_fullscreen(bool on) {}
  virtual bool is_fullscreen() const { return false; }
  virtual void set_vsync(bool on) {}
  virtual void set_fps_cap(int fps) {}
  virtual void set_resizable(bool on) {}
  // The screen's usable area (desktop minus task bars) and placing the window in it.
  virtual ScreenRect usable_area() const { return {0, 0, 1920, 1080}; }
  virtual void set_window_rect(const ScreenRect& rect) {}
  virtual bool is_mobile() const { return false; }
  virtual bool is_web() const { return false; }
  virtual bool has_touch_screen() const { return false; }
  // The run writes a movie of its frames (window size must stay as asked on the command line).
  virtual bool recording_movie() const { return false; }
};

}  // namespace torlune::services
