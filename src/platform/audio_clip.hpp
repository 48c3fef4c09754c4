#pragma once
// A sound decoded whole into memory (interleaved stereo floats): one-shot sounds and short music.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace torlune::platform {

class AudioClip {
 public:
  AudioClip(std::vector<float> stereo, int rate) : _samples(std::move(stereo)), _rate(rate) {}

  // WAV, OGG or MP3; null when missing, unreadable or empty.
  static std::shared_ptr<const AudioClip> load(const std::string& path);

  const std::vector<float>& samples() const { return _samples; }
  int rate() const { return _rate; }
  std::size_t frames() const { return _samples.size() / 2; }
  double seconds() const { return _rate > 0 ? static_cast<double>(frames()) / _rate : 0.0; }

 private:
  std::vector<float> _samples;
  int _rate;
};

}  // namespace torlune::platform
