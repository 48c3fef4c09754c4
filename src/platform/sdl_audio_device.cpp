/*
 * Plays the output of an AudioMixer through SDL. open() starts a device whose callback thread
 * pulls float frames from the mixer, turns them into 16-bit samples and counts them, while the
 * music and sound methods hand their streams and clips to the same mixer from the caller's side. A
 * process-wide flag admits one open device at a time, and close() frees it. The mixer exists from
 * construction on, so loading and playing also work before open() or after it has failed.
 */
#include "platform/sdl_audio_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/log.hpp"
#include "platform/quiet_stderr.hpp"

namespace torlune::platform {
namespace {
std::atomic<bool> g_device_in_use{false};
}

SdlAudioDevice::SdlAudioDevice() : _mixer(std::make_unique<AudioMixer>()) {}

// Closing first ends the callback, which reaches _mixer and _scratch through a raw pointer to this
// object, before those members are destroyed.
SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open(int rate, int buffer_frames) {
  if (_open) return true;
  // exchange() reads and claims the flag in one step, so two devices opening at once cannot both
  // find it free. From here on a failure has to give it back.
  if (g_device_in_use.exchange(true)) {
    _error = "another audio device is open";
    return false;
  }
  // The device plays signed 16-bit stereo, whatever the hardware takes (SDL converts); only the
  // rate may differ from the one asked for, and the mixer follows it.
  SDL_AudioSpec have{};
  // Without a sound card the driver libraries print every step of their probe; the reason is
  // kept in open_error() and the console gets one line.
  {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      _error = std::string("audio unavailable: ") + SDL_GetError();
    } else {
      SDL_AudioSpec want{};
      want.freq = rate;
      want.format = AUDIO_S16SYS;
      want.channels = 2;
      // Clamped before the cast because the field has 16 bits: 70000 would wrap to 4464, but
      // becomes 32768 here.
      want.samples = static_cast<Uint16>(std::clamp(buffer_frames, 256, 32768));
      want.callback = &SdlAudioDevice::_hook;
      want.userdata = this;
      _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
      if (_device == 0) {
        _error = std::string("cannot open the audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
  }
  if (_device == 0) {
    g_device_in_use = false;
    core::log_warn(NO_DEVICE_LINE);
    return false;
  }
  // SDL opens a device paused, so the callback is not running yet. The rate and the buffer must be
  // set before the unpause below, as neither is guarded by a lock here.
  _mixer->set_output_rate(have.freq);
  // Two floats a frame and at least 4096 frames (8192 floats), so that _hook seldom has to
  // allocate on the audio thread.
  _scratch.assign(static_cast<size_t>(std::max<int>(buffer_frames, std::max<int>(have.samples, 4096))) * 2, 0.0f);
  SDL_PauseAudioDevice(_device, 0);
  _open = true;
  _error.clear();
  return true;
}

void SdlAudioDevice::close() {
  if (!_open) return;
  SDL_CloseAudioDevice(_device);  // returns once the callback has finished for good
  _device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _open = false;
  g_device_in_use = false;
}

void SdlAudioDevice::_hook(void* self, unsigned char* stream, int len) {
  auto* dev = static_cast<SdlAudioDevice*>(self);
  // len counts bytes and a stereo frame takes 4, so 4096 bytes are 1024 frames.
  const std::size_t frames = static_cast<std::size_t>(len) / (2 * sizeof(Sint16));
  if (dev->_scratch.size() < frames * 2) dev->_scratch.resize(frames * 2);
  dev->_mixer->mix(dev->_scratch.data(), frames);
  auto* out = reinterpret_cast<Sint16*>(stream);
  for (std::size_t i = 0; i < frames * 2; ++i) {
    // A loud mix can pass full scale: 1.5 is held at 1.0 and gives 32767 instead of overflowing
    // the 16-bit sample.
    const float v = std::clamp(dev->_scratch[i], -1.0f, 1.0f);
    out[i] = static_cast<Sint16>(std::lrint(v * 32767.0f));
  }
  dev->_frames_output += frames;
  dev->_output_cv.notify_all();
}

// The count is a running total that close() does not reset, so waiting for 1000 more frames means
// passing frames_output() + 1000.
bool SdlAudioDevice::wait_for_output(std::uint64_t frames, std::chrono::milliseconds limit) {
  std::unique_lock lock(_output_mutex);
  return _output_cv.wait_for(lock, limit, [&] { return _frames_output.load() >= frames; });
}

bool SdlAudioDevice::load_music(int deck, const std::string& path) {
  return load_music(deck, MusicStream::open(path));
}

bool SdlAudioDevice::load_music(int deck, std::unique_ptr<MusicStream> stream) {
  // Read before the move, which leaves stream empty. A null stream still goes to the mixer, so a
  // failed load reaches the deck too.
  const bool ok = stream != nullptr;
  _mixer->set_deck(deck, std::move(stream));
  return ok;
}

std::shared_ptr<const AudioClip> SdlAudioDevice::load_sound(const std::string& path) {
  if (auto it = _sounds.find(path); it != _sounds.end()) return it->second;
  auto clip = AudioClip::load(path);
  // Clips stay cached under the exact path string for the life of this object. A failed load is
  // not stored, so the next call tries again.
  if (clip) _sounds.emplace(path, clip);
  return clip;
}

bool SdlAudioDevice::play_sound(const std::shared_ptr<const AudioClip>& clip, float volume_db, float pitch,
                                AudioBus bus) {
  return _mixer->play(clip, volume_db, pitch, bus);
}

}  // namespace torlune::platform
