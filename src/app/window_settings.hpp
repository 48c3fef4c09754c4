#pragma once
// The settings service's reach into the game window (full screen, vertical sync, frame-rate cap,
// window size) and the audio buses.
#include "render/window.hpp"
#include "services/settings_platform.hpp"

namespace torlune::app {

class AudioBuses;

class WindowSettings final : public services::SettingsPlatform {
 public:
  // Either may be null (headless runs have neither).
  WindowSettings(render::Window* window, AudioBuses* audio) : _window(window), _audio(audio) {}

  void ensure_bus(const std::string& name) override;
  void set_bus_volume_db(const std::string& bus, double db) override;
  void set_bus_mute(const std::string& bus, bool mute) override;
  void set_fullscreen(bool on) override;
  bool is_fullscreen() const override;
  void set_vsync(bool on) override;
  void set_fps_cap(int fps) override;
  void set_resizable(bool on) override;
  services::ScreenRect usable_area() const override;
  void set_window_rect(const services::ScreenRect& rect) override;

 private:
  render::Window* _window;
  AudioBuses* _audio;
};

// What the settings need of the audio device; the app adapts the platform's device to it.
class AudioBuses {
 public:
  virtual ~AudioBuses() = default;
  virtual void ensure_bus(const std::string& name) = 0;
  virtual void set_bus_volume_db(const std::string& bus, double db) = 0;
  virtual void set_bus_mute(const std::string& bus, bool mute) = 0;
};

}  // namespace torlune::app
