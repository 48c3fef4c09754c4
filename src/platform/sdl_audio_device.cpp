#include "platform/sdl_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/log.hpp"
#include "platform/quiet_stderr.hpp"

namespace torlune::platform {
namespace {
std::atomic<bool> g_device_in_use{false};
}

SdlAudioDevice::SdlAudioDevice() : _mixer(std::make_unique<AudioMixer>()) {}

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open(int rate, int buffer_frames) {
  if (_open) return true;
  if (g_device_in_use.exchange(true)) {
    _error = "another audio device is open";
    return false;
  }
  // Without a sound card the driver libraries print every step of their probe; the reason is
  // kept in open_error() and the console gets one line.
  bool opened = false;
  {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      _error = std::string("audio unavailable: ") + SDL_GetError();
    } else if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, buffer_frames) != 0) {
      _error = std::string("cannot open the audio device: ") + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      opened = true;
    }
  }
  if (!opened) {
    g_device_in_use = false;
    core::log_warn(NO_DEVICE_LINE);
    return false;
  }
  int got_rate = rate;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&got_rate, &format, &channels);
  _mixer->set_output_rate(got_rate);
  _scratch.assign(static_cast<size_t>(std::max(buffer_frames, 4096)) * 2, 0.0f);
  Mix_HookMusic(&SdlAudioDevice::_hook, this);
  _open = true;
  _error.clear();
  return true;
}

void SdlAudioDevice::close() {
  if (!_open) return;
  Mix_HookMusic(nullptr, nullptr);  // waits for the callback to finish (takes the audio lock)
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _open = false;
  g_device_in_use = false;
}

void SdlAudioDevice::_hook(void* self, unsigned char* stream, int len) {
  auto* dev = static_cast<SdlAudioDevice*>(self);
  const std::size_t frames = static_cast<std::size_t>(len) / (2 * sizeof(Sint16));
  if (dev->_scratch.size() < frames * 2) dev->_scratch.resize(frames * 2);
  dev->_mixer->mix(dev->_scratch.data(), frames);
  auto* out = reinterpret_cast<Sint16*>(stream);
  for (std::size_t i = 0; i < frames * 2; ++i) {
    const float v = std::clamp(dev->_scratch[i], -1.0f, 1.0f);
    out[i] = static_cast<Sint16>(std::lrint(v * 32767.0f));
  }
  dev->_frames_output += frames;
  dev->_output_cv.notify_all();
}

bool SdlAudioDevice::wait_for_output(std::uint64_t frames, std::chrono::milliseconds limit) {
  std::unique_lock lock(_output_mutex);
  return _output_cv.wait_for(lock, limit, [&] { return _frames_output.load() >= frames; });
}

bool SdlAudioDevice::load_music(int deck, const std::string& path) {
  return load_music(deck, MusicStream::open(path));
}

bool SdlAudioDevice::load_music(int deck, std::unique_ptr<MusicStream> stream) {
  const bool ok = stream != nullptr;
  _mixer->set_deck(deck, std::move(stream));
  return ok;
}

std::shared_ptr<const AudioClip> SdlAudioDevice::load_sound(const std::string& path) {
  if (auto it = _sounds.find(path); it != _sounds.end()) return it->second;
  auto clip = AudioClip::load(path);
  if (clip) _sounds.emplace(path, clip);
  return clip;
}

bool SdlAudioDevice::play_sound(const std::shared_ptr<const AudioClip>& clip, float volume_db, float pitch,
                                AudioBus bus) {
  return _mixer->play(clip, volume_db, pitch, bus);
}

}  // namespace torlune::platform
