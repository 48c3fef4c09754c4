#pragma once
// Audio through SDL's own audio device: the whole mix (music decks, one-shots, buses) is our
// AudioMixer, run from the device's callback. If no device opens (no sound card, a failing
// driver) the device stays usable and silent. One open device per process.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio_device.hpp"
#include "platform/audio_mixer.hpp"

namespace torlune::platform {

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // The one console line when no output can be opened.
  static constexpr const char* NO_DEVICE_LINE = "no audio device: running silent";

  // Opens the output (S16 stereo). False leaves the device silent; the reason is in open_error().
  bool open(int rate = 44100, int buffer_frames = 1024);
  void close();
  const std::string& open_error() const { return _error; }
  // Frames handed to the output so far (the device pulls them on its own thread).
  std::uint64_t frames_output() const { return _frames_output.load(); }
  // Blocks until the output has taken at least `frames` in total; false after the time limit.
  bool wait_for_output(std::uint64_t frames, std::chrono::milliseconds limit);
  AudioMixer& mixer() { return *_mixer; }

  bool is_open() const override { return _open; }
  void set_bus_gain_db(AudioBus bus, float db) override { _mixer->set_bus_gain_db(bus, db); }
  float bus_gain_db(AudioBus bus) const override { return _mixer->bus_gain_db(bus); }
  void set_bus_mute(AudioBus bus, bool mute) override { _mixer->set_bus_mute(bus, mute); }
  bool bus_muted(AudioBus bus) const override { return _mixer->bus_muted(bus); }

  bool load_music(int deck, const std::string& path) override;
  bool load_music(int deck, std::unique_ptr<MusicStream> stream) override;
  void play_music(int deck, bool loop) override { _mixer->play_deck(deck, loop); }
  void stop_music(int deck) override { _mixer->stop_deck(deck); }
  void set_music_gain_db(int deck, float db) override { _mixer->set_deck_gain_db(deck, db); }
  bool music_playing(int deck) const override { return _mixer->deck_playing(deck); }
  double music_length(int deck) const override { return _mixer->deck_length(deck); }
  double music_position(int deck) const override { return _mixer->deck_position(deck); }

  std::shared_ptr<const AudioClip> load_sound(const std::string& path) override;
  bool play_sound(const std::shared_ptr<const AudioClip>& clip, float volume_db, float pitch = 1.0f,
                  AudioBus bus = AudioBus::Sfx) override;
  void stop_sounds() override { _mixer->stop_sounds(); }
  int sounds_playing() const override { return _mixer->voices(); }

 private:
  static void _hook(void* self, unsigned char* stream, int len);

  std::unique_ptr<AudioMixer> _mixer;
  std::uint32_t _device = 0;  // SDL's audio device id (0: none)
  bool _open = false;
  std::string _error;
  std::vector<float> _scratch;  // audio thread only
  std::atomic<std::uint64_t> _frames_output{0};
  std::mutex _output_mutex;
  std::condition_variable _output_cv;
  std::map<std::string, std::shared_ptr<const AudioClip>> _sounds;
};

}  // namespace torlune::platform
