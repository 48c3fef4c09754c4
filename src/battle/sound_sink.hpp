#pragma once
// One-shot battle sounds by name with a volume in decibels. Headless runs use NullSoundSink.
#include <string_view>

namespace torlune::battle {

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void play(std::string_view name, double volume_db) {}
};

class NullSoundSink final : public SoundSink {
 public:
  static NullSoundSink& instance() {
    static NullSoundSink sink;
    return sink;
  }
};

}  // namespace torlune::battle
