#pragma once
// The game's software mixer, run inside the audio device's callback: music decks streamed from
// their decoders (each with a gain the caller drives, so two decks cross-fade) and one-shot voices
// with their own gain and pitch, summed per bus (Music, SFX) and then through Master.
// Thread-safe: the main thread changes it while the audio thread calls `mix`.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_bus.hpp"
#include "platform/audio_clip.hpp"
#include "platform/music_stream.hpp"

namespace torlune::platform {

class AudioMixer {
 public:
  static constexpr int DECKS = 3;  // two cross-fading music players and a stinger player
  static constexpr float MIN_DB = -60.0f;  // at or below: silent
  static constexpr int MAX_VOICES = 32;  // the oldest one-shot gives way beyond this

  explicit AudioMixer(int output_rate = 44100);
  ~AudioMixer();

  int output_rate() const;
  void set_output_rate(int rate);
  static float db_to_gain(float db);

  void set_bus_gain_db(AudioBus bus, float db);
  float bus_gain_db(AudioBus bus) const;
  void set_bus_mute(AudioBus bus, bool mute);
  bool bus_muted(AudioBus bus) const;

  // Decks: a stream is loaded stopped; play starts it from its first frame.
  void set_deck(int deck, std::unique_ptr<MusicStream> stream);
  bool deck_loaded(int deck) const;
  void play_deck(int deck, bool loop);
  void stop_deck(int deck);
  bool deck_playing(int deck) const;
  // The gain glides to a new value over one mixing block (no clicks); fades are driven by the
  // caller setting it every frame.
  void set_deck_gain_db(int deck, float db);
  float deck_gain_db(int deck) const;
  double deck_length(int deck) const;
  double deck_position(int deck) const;

  // One-shots: `pitch` 1 plays at the clip's own speed (and pitch); positive dB boosts.
  bool play(std::shared_ptr<const AudioClip> clip, float volume_db, float pitch, AudioBus bus = AudioBus::Sfx);
  void stop_sounds();
  int voices() const;

  // Audio thread: fills `frames` interleaved stereo frames.
  void mix(float* out, std::size_t frames);

 private:
  struct Deck {
    std::unique_ptr<MusicStream> stream;
    bool playing = false;
    bool loop = false;
    float target_db = MIN_DB;
    float gain = 0.0f;  // linear, what the last block ended at
    double step = 1.0;
    std::vector<float> buf;  // decoded source frames, stereo
    std::size_t buf_frames = 0;
    double t = 0.0;             // read position in buf, in frames
    std::int64_t consumed = 0;  // source frames dropped from buf since this pass began
    bool exhausted = false;
  };
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double pos = 0.0;
    double step = 1.0;
    float gain = 1.0f;
    AudioBus bus = AudioBus::Sfx;
  };

  static bool _valid(int deck) { return deck >= 0 && deck < DECKS; }
  float _bus_gain(AudioBus bus) const;  // under the lock
  bool _fill(Deck& d);
  void _mix_deck(Deck& d, float* out, std::size_t frames, float bus);
  static void _restart(Deck& d);

  int _rate;
  mutable std::mutex _mutex;
  std::array<float, 3> _bus_db{0.0f, 0.0f, 0.0f};
  std::array<bool, 3> _bus_mute{false, false, false};
  std::array<Deck, DECKS> _decks;
  std::vector<Voice> _voices;
};

}  // namespace torlune::platform
