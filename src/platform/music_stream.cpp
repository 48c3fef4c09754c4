/*
 * Picks a decoder by a file's leading bytes and delivers interleaved stereo floats from it. Vorbis
 * and MP3 are decoded block by block through a scratch buffer and `to_stereo`, while WAV is
 * converted whole and then served from memory by ClipStream. `AudioClip::load` takes the same
 * route and pulls a stream until `read` gives 0.
 */
#include "platform/music_stream.hpp"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio_clip.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace torlune::platform {
namespace {

// Plays samples held in memory.
class ClipStream final : public MusicStream {
 public:
  explicit ClipStream(std::shared_ptr<const AudioClip> clip) : _clip(std::move(clip)) {}
  int rate() const override { return _clip->rate(); }
  std::size_t read(float* out, std::size_t frames) override {
    // `_pos` counts frames and never passes the clip's end, so the subtraction cannot wrap; at the
    // end n is 0 and nothing is copied.
    const std::size_t n = std::min(frames, _clip->frames() - _pos);
    std::memcpy(out, _clip->samples().data() + _pos * 2, n * 2 * sizeof(float));
    _pos += n;
    return n;
  }
  bool rewind() override {
    _pos = 0;
    return true;
  }
  double length_seconds() const override { return _clip->seconds(); }

 private:
  std::shared_ptr<const AudioClip> _clip;
  std::size_t _pos = 0;
};

// Spreads mono to both sides; keeps the first two channels of anything wider.
void to_stereo(const float* in, int channels, std::size_t frames, float* out) {
  // With 6 channels, frame 1 takes in[6] and in[7] and skips the other four; with 1 channel both
  // sides get in[1].
  for (std::size_t i = 0; i < frames; ++i) {
    const float l = in[i * channels];
    const float r = channels > 1 ? in[i * channels + 1] : l;
    out[i * 2] = l;
    out[i * 2 + 1] = r;
  }
}

// Owns the stb_vorbis handle from a successful `open` until destruction. The constructor is
// private, so an object exists only with a handle whose channel count and rate were checked.
class VorbisStream final : public MusicStream {
 public:
  static std::unique_ptr<MusicStream> open(const std::string& path) {
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &err, nullptr);
    if (!v) return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.sample_rate == 0) {
      stb_vorbis_close(v);
      return nullptr;
    }
    return std::unique_ptr<MusicStream>(new VorbisStream(v, info));
  }
  ~VorbisStream() override { stb_vorbis_close(_v); }
  int rate() const override { return static_cast<int>(_info.sample_rate); }
  std::size_t read(float* out, std::size_t frames) override {
    std::size_t done = 0;
    while (done < frames) {
      // Blocks of at most 4096 frames bound the scratch buffer however much the caller asks for.
      const std::size_t want = std::min<std::size_t>(frames - done, 4096);
      _tmp.resize(want * _info.channels);
      // The size argument counts floats over all channels, but the result counts frames: room for
      // 8192 stereo floats yields at most 4096.
      const int got = stb_vorbis_get_samples_float_interleaved(_v, _info.channels, _tmp.data(),
                                                               static_cast<int>(_tmp.size()));
      if (got <= 0) break;
      to_stereo(_tmp.data(), _info.channels, static_cast<std::size_t>(got), out + done * 2);
      done += static_cast<std::size_t>(got);
    }
    return done;
  }
  bool rewind() override { return stb_vorbis_seek_start(_v) != 0; }
  double length_seconds() const override { return _length; }

 private:
  VorbisStream(stb_vorbis* v, stb_vorbis_info info) : _v(v), _info(info) {
    // The library counts samples per channel, so the channel count plays no part: 441000 samples
    // at 44100 Hz give 10 seconds.
    _length = static_cast<double>(stb_vorbis_stream_length_in_samples(v)) / info.sample_rate;
  }
  stb_vorbis* _v;
  stb_vorbis_info _info;
  double _length = 0;
  std::vector<float> _tmp;
};

// Wraps an mpg123 handle whose output format is fixed in `open`, so the rate and channel count
// stored here hold for every later read. `_ended` latches the end of decoding until `rewind`
// clears it.
class Mp3Stream final : public MusicStream {
 public:
  static std::unique_ptr<MusicStream> open(const std::string& path) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return nullptr;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the accepted formats, then allows every supported rate in float only, so
    // `mpg123_getformat` reports the file's own rate and channels and the samples fit `to_stereo`.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    long rate = 0;
    int channels = 0;
    int enc = 0;
    if (mpg123_open(h, path.c_str()) != MPG123_OK || mpg123_getformat(h, &rate, &channels, &enc) != MPG123_OK ||
        rate <= 0 || channels < 1 || enc != MPG123_ENC_FLOAT_32) {
      mpg123_delete(h);
      return nullptr;
    }
    mpg123_format_none(h);
    mpg123_format(h, rate, channels, enc);  // keep this format for the whole file
    mpg123_scan(h);                         // exact length
    return std::unique_ptr<MusicStream>(new Mp3Stream(h, static_cast<int>(rate), channels));
  }
  ~Mp3Stream() override { mpg123_delete(_h); }
  int rate() const override { return _rate; }
  std::size_t read(float* out, std::size_t frames) override {
    std::size_t done = 0;
    int empty_reads = 0;
    while (done < frames && !_ended) {
      const std::size_t want = std::min<std::size_t>(frames - done, 4096);
      _tmp.resize(want * _channels);
      size_t bytes = 0;
      const int rc = mpg123_read(_h, reinterpret_cast<unsigned char*>(_tmp.data()), _tmp.size() * sizeof(float), &bytes);
      // Turns bytes into frames: 32768 bytes of stereo floats are 32768 / 8 = 4096 frames.
      const std::size_t got = bytes / (sizeof(float) * _channels);
      to_stereo(_tmp.data(), _channels, got, out + done * 2);
      done += got;
      // Checked after the samples are stored, because the call that reports the end may still
      // deliver some. A new-format notice is not an end, so the loop goes on.
      if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) _ended = true;  // the end, or a broken stream
      // A notice can come with no samples, so two empty reads per call are tolerated; the third
      // ends the stream, which keeps the loop from spinning.
      if (got == 0 && ++empty_reads > 2) _ended = true;
    }
    return done;
  }
  bool rewind() override {
    // Without this reset, `read` would keep returning 0 after the seek.
    _ended = false;
    return mpg123_seek(_h, 0, SEEK_SET) >= 0;
  }
  double length_seconds() const override {
    // A negative length is mpg123's error value and becomes 0, the header's "unknown".
    const off_t n = mpg123_length(_h);
    return n > 0 ? static_cast<double>(n) / _rate : 0.0;
  }

 private:
  Mp3Stream(mpg123_handle* h, int rate, int channels) : _h(h), _rate(rate), _channels(channels) {}
  mpg123_handle* _h;
  int _rate;
  int _channels;
  bool _ended = false;
  std::vector<float> _tmp;
};

// WAV files are short: converted whole to float stereo by SDL.
std::unique_ptr<MusicStream> open_wav(const std::string& path) {
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &data, &len)) return nullptr;
  SDL_AudioCVT cvt;
  // Source and target rates are equal, so only sample type and channel count change. A negative
  // result means the conversion is unsupported; `cvt.needed` tells whether there is any work.
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 2, format.freq) < 0) {
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the growth: 1000 bytes of 16-bit mono are
  // 500 frames and become 4000 bytes of stereo float.
  std::vector<Uint8> buf(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
  std::memcpy(buf.data(), data, len);
  SDL_FreeWAV(data);
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
  // `len_cvt` is filled in by the conversion, so without one the loaded length counts.
  const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
  std::vector<float> samples(bytes / sizeof(float));
  std::memcpy(samples.data(), buf.data(), samples.size() * sizeof(float));
  // Drops an unpaired last float, 7 becoming 6, so that the clip holds whole stereo frames.
  samples.resize(samples.size() / 2 * 2);
  return MusicStream::from_clip(std::make_shared<AudioClip>(std::move(samples), format.freq));
}

}  // namespace

std::unique_ptr<MusicStream> MusicStream::from_clip(std::shared_ptr<const AudioClip> clip) {
  // ClipStream dereferences the clip unchecked, so null is turned away here, as is a rate that
  // could not be played.
  if (!clip || clip->rate() <= 0) return nullptr;
  return std::make_unique<ClipStream>(std::move(clip));
}

std::unique_ptr<MusicStream> MusicStream::open(const std::string& path) {
  unsigned char magic[12] = {0};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  // A short file leaves n below 12; each test below checks n before it trusts the bytes.
  const size_t n = std::fread(magic, 1, sizeof magic, f);
  std::fclose(f);
  if (n >= 4 && std::memcmp(magic, "OggS", 4) == 0) return VorbisStream::open(path);
  // Bytes 4 to 7 lie between the two tags and are not compared.
  if (n >= 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) return open_wav(path);
  const bool id3 = n >= 3 && std::memcmp(magic, "ID3", 3) == 0;
  // An MPEG frame starts with eleven set bits: 0xFF, then the top three of the next byte. 0xFB
  // passes, as 0xFB & 0xE0 is 0xE0; 0xC0 does not.
  const bool sync = n >= 2 && magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0;
  if (id3 || sync) return Mp3Stream::open(path);
  return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
  auto stream = MusicStream::open(path);
  if (!stream) return nullptr;
  std::vector<float> samples;
  std::vector<float> block(8192 * 2);
  // `got` counts frames and the block holds two floats for each, so only got * 2 floats are
  // appended; a short last block leaves stale samples behind it.
  for (std::size_t got; (got = stream->read(block.data(), 8192)) > 0;) {
    samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got * 2));
  }
  if (samples.empty()) return nullptr;
  return std::make_shared<AudioClip>(std::move(samples), stream->rate());
}

}  // namespace torlune::platform
