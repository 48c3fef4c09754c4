#pragma once
// The game's audio output: buses with gains in dB and mute, music decks that stream and can play
// at once (cross-fades are the caller's gain ramps), and one-shot sounds with gain and pitch.
// Without an output device every call still works and nothing is heard.
#include <memory>
#include <string>

#include "platform/audio_bus.hpp"
#include "platform/audio_clip.hpp"
#include "platform/music_stream.hpp"

namespace torlune::platform {

class AudioDevice {
 public:
  static constexpr int MUSIC_DECKS = 3;
  static constexpr float MIN_DB = -60.0f;

  virtual ~AudioDevice() = default;

  // True when sound really goes to an output device.
  virtual bool is_open() const = 0;

  virtual void set_bus_gain_db(AudioBus bus, float db) = 0;
  virtual float bus_gain_db(AudioBus bus) const = 0;
  virtual void set_bus_mute(AudioBus bus, bool mute) = 0;
  virtual bool bus_muted(AudioBus bus) const = 0;

  // Music decks 0..MUSIC_DECKS-1. Loading stops the deck; false (deck emptied) when the file is
  // missing or unreadable.
  virtual bool load_music(int deck, const std::string& path) = 0;
  virtual bool load_music(int deck, std::unique_ptr<MusicStream> stream) = 0;
  virtual void play_music(int deck, bool loop) = 0;  // from the beginning
  virtual void stop_music(int deck) = 0;
  virtual void set_music_gain_db(int deck, float db) = 0;
  virtual bool music_playing(int deck) const = 0;
  virtual double music_length(int deck) const = 0;  // seconds; 0 when unknown
  virtual double music_position(int deck) const = 0;

  // Sounds are decoded once and cached by path; a missing file gives null and is not cached.
  virtual std::shared_ptr<const AudioClip> load_sound(const std::string& path) = 0;
  virtual bool play_sound(const std::shared_ptr<const AudioClip>& clip, float volume_db, float pitch = 1.0f,
                          AudioBus bus = AudioBus::Sfx) = 0;
  virtual void stop_sounds() = 0;
  virtual int sounds_playing() const = 0;
};

}  // namespace torlune::platform
