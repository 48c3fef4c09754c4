#pragma once
// The music manager's, the sound player's and the settings' view of the platform audio device.
#include <map>
#include <memory>
#include <string>

#include "app/window_settings.hpp"
#include "platform/audio_device.hpp"
#include "services/audio_out.hpp"

namespace torlune::app {

class PlatformAudio final : public services::AudioOut, public AudioBuses {
 public:
  explicit PlatformAudio(platform::AudioDevice& device) : _device(device) {}

  // services::AudioOut. Paths are the shipped files' own (absolute or relative to the folder).
  std::unique_ptr<services::MusicDeck> make_deck(const std::string& bus) override;
  bool file_exists(const std::string& path) const override;
  bool load_sound(const std::string& name, const std::string& path) override;
  void play_sound(const std::string& name, double gain_db, double pitch, const std::string& bus) override;

  // AudioBuses: the device has Master, Music and SFX from the start.
  void ensure_bus(const std::string&) override {}
  void set_bus_volume_db(const std::string& bus, double db) override;
  void set_bus_mute(const std::string& bus, bool mute) override;

  static platform::AudioBus bus_of(const std::string& name);

 private:
  platform::AudioDevice& _device;
  int _next_deck = 0;
  std::map<std::string, std::shared_ptr<const platform::AudioClip>> _sounds;
};

}  // namespace torlune::app
