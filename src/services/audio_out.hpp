#pragma once
// What the music manager and the sound-effect player need of the audio device. The app adapts
// the platform's audio device to it; tests use a recording fake; headless runs a silent one.
#include <memory>
#include <string>

namespace torlune::services {

// One music player: streams one file, looping or once, at a gain.
class MusicDeck {
 public:
  virtual ~MusicDeck() = default;
  // Opens the file for streaming; false when it is missing or cannot be decoded.
  virtual bool open(const std::string& path, bool loop) = 0;
  virtual void play() = 0;  // from the beginning
  virtual void stop() = 0;
  virtual bool playing() const = 0;
  virtual void set_gain_db(double db) = 0;
  virtual double gain_db() const = 0;
  // Length of the open file in seconds (0 when unknown).
  virtual double length() const = 0;
};

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual bool has_bus(const std::string& bus) const { return true; }
  virtual std::unique_ptr<MusicDeck> make_deck(const std::string& bus) = 0;
  virtual bool file_exists(const std::string& path) const = 0;
  // One-shot sounds: load once (false when missing), then play freely; plays overlap.
  virtual bool load_sound(const std::string& name, const std::string& path) = 0;
  virtual void play_sound(const std::string& name, double gain_db, double pitch, const std::string& bus) = 0;
};

// Plays nothing; every file counts as missing.
class SilentAudio final : public AudioOut {
 public:
  std::unique_ptr<MusicDeck> make_deck(const std::string&) override;
  bool file_exists(const std::string&) const override { return false; }
  bool load_sound(const std::string&, const std::string&) override { return false; }
  void play_sound(const std::string&, double, double, const std::string&) override {}
};

}  // namespace torlune::services
