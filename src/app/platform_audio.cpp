/*
 * Carries the game's named sounds, buses and music decks over to one audio device. Loaded clips
 * are kept by name and looked up again on each play, and decks hold a reference to the device, so
 * it must outlive them.
 */
#include "app/platform_audio.hpp"

#include <cmath>
#include <filesystem>

namespace torlune::app {
namespace {
class DeviceDeck final : public services::MusicDeck {
 public:
  DeviceDeck(platform::AudioDevice& d, int index) : _d(d), _i(index) {}
  bool open(const std::string& path, bool loop) override {
    // Loading takes no loop flag, so it is kept here until play() passes it on.
    _loop = loop;
    return _i >= 0 && _d.load_music(_i, path);
  }
  void play() override {
    if (_i >= 0) _d.play_music(_i, _loop);
  }
  void stop() override {
    if (_i >= 0) _d.stop_music(_i);
  }
  bool playing() const override { return _i >= 0 && _d.music_playing(_i); }
  void set_gain_db(double db) override {
    // Kept for a silent deck too, so gain_db() answers what was last set.
    _db = db;
    if (_i >= 0) _d.set_music_gain_db(_i, static_cast<float>(db));
  }
  double gain_db() const override { return _db; }
  double length() const override { return _i >= 0 ? _d.music_length(_i) : 0.0; }

 private:
  platform::AudioDevice& _d;
  int _i;  // -1: more players asked for than the device has (silent)
  bool _loop = true;
  double _db = platform::AudioDevice::MIN_DB;
};

// Replaces values that are not finite before they reach the device: nan becomes MIN_DB, minus
// infinity (a linear volume of 0 in decibels) becomes -200 and plus infinity 24.
float finite_db(double db) {
  if (std::isnan(db)) return platform::AudioDevice::MIN_DB;
  if (std::isinf(db)) return db < 0 ? -200.0f : 24.0f;
  return static_cast<float>(db);
}
}  // namespace

platform::AudioBus PlatformAudio::bus_of(const std::string& name) {
  if (name == "Music") return platform::AudioBus::Music;
  if (name == "SFX") return platform::AudioBus::Sfx;
  // Any other name, a misspelt one included, lands on Master.
  return platform::AudioBus::Master;
}

std::unique_ptr<services::MusicDeck> PlatformAudio::make_deck(const std::string&) {
  // Indices are handed out in order and not given back when a deck is destroyed; once they run
  // out, a deck gets -1, and its open() returns false.
  int index = _next_deck < platform::AudioDevice::MUSIC_DECKS ? _next_deck++ : -1;
  return std::make_unique<DeviceDeck>(_device, index);
}

bool PlatformAudio::file_exists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool PlatformAudio::load_sound(const std::string& name, const std::string& path) {
  auto clip = _device.load_sound(path);
  // A failed load leaves a clip already stored under this name in place.
  if (!clip) return false;
  _sounds[name] = std::move(clip);
  return true;
}

void PlatformAudio::play_sound(const std::string& name, double gain_db, double pitch, const std::string& bus) {
  auto it = _sounds.find(name);
  // A name that was never loaded plays nothing and reports nothing.
  if (it == _sounds.end()) return;
  _device.play_sound(it->second, finite_db(gain_db), static_cast<float>(pitch), bus_of(bus));
}

void PlatformAudio::set_bus_volume_db(const std::string& bus, double db) {
  _device.set_bus_gain_db(bus_of(bus), finite_db(db));
}

void PlatformAudio::set_bus_mute(const std::string& bus, bool mute) { _device.set_bus_mute(bus_of(bus), mute); }

}  // namespace torlune::app
