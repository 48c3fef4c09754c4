#pragma once
// A decoder that hands out audio as interleaved stereo floats at the file's own rate, pulled a
// block at a time so music streams from disk. OGG (stb_vorbis), MP3 (libmpg123) and WAV.
#include <cstddef>
#include <memory>
#include <string>

namespace torlune::platform {

class AudioClip;

class MusicStream {
 public:
  virtual ~MusicStream() = default;

  // Chooses the decoder from the file's first bytes; null when missing or unreadable.
  static std::unique_ptr<MusicStream> open(const std::string& path);
  // Plays a clip that is already in memory.
  static std::unique_ptr<MusicStream> from_clip(std::shared_ptr<const AudioClip> clip);

  virtual int rate() const = 0;
  // Up to `frames` stereo frames into `out` (2 floats each); fewer only at the end.
  virtual std::size_t read(float* out, std::size_t frames) = 0;
  // Back to the first frame; false when the decoder cannot.
  virtual bool rewind() = 0;
  // Total length in seconds; 0 when unknown.
  virtual double length_seconds() const = 0;
};

}  // namespace torlune::platform
