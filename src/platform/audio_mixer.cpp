/*
 * Mixes streamed music decks and in-memory sound voices into one interleaved stereo float buffer,
 * resampling each source by linear interpolation. A deck gets its stream from set_deck() and
 * starts with play_deck(); mix() then pulls frames through _mix_deck(), which calls _fill() when
 * its buffer runs short. Voices are added by play() and removed by mix() once their clip is used
 * up. The control calls and mix() share one mutex, and the helpers _restart(), _bus_gain(),
 * _fill() and _mix_deck() expect the caller to hold it.
 */
#include "platform/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace torlune::platform {
namespace {
constexpr std::size_t CHUNK = 2048;  // source frames decoded per refill
int index(AudioBus b) { return static_cast<int>(b); }
}  // namespace

// The rate is a divisor in every step computation, so a zero or negative one is replaced here and
// ignored in set_output_rate().
AudioMixer::AudioMixer(int output_rate) : _rate(output_rate > 0 ? output_rate : 44100) {}

AudioMixer::~AudioMixer() = default;

int AudioMixer::output_rate() const {
  std::lock_guard lock(_mutex);
  return _rate;
}

void AudioMixer::set_output_rate(int rate) {
  if (rate <= 0) return;
  std::lock_guard lock(_mutex);
  _rate = rate;
  // `step` is source frames per output frame: a 48000 Hz stream on a 44100 Hz output advances
  // about 1.088 frames each time.
  for (Deck& d : _decks) d.step = d.stream ? static_cast<double>(d.stream->rate()) / _rate : 1.0;
}

// 0 dB gives 1.0 and -20 dB gives 0.1; MIN_DB and below is full silence, not just a very small
// gain.
float AudioMixer::db_to_gain(float db) {
  if (!(db > MIN_DB)) return 0.0f;  // also NaN
  return std::pow(10.0f, db / 20.0f);
}

void AudioMixer::set_bus_gain_db(AudioBus bus, float db) {
  std::lock_guard lock(_mutex);
  _bus_db[index(bus)] = db;
}

float AudioMixer::bus_gain_db(AudioBus bus) const {
  std::lock_guard lock(_mutex);
  return _bus_db[index(bus)];
}

void AudioMixer::set_bus_mute(AudioBus bus, bool mute) {
  std::lock_guard lock(_mutex);
  _bus_mute[index(bus)] = mute;
}

bool AudioMixer::bus_muted(AudioBus bus) const {
  std::lock_guard lock(_mutex);
  return _bus_mute[index(bus)];
}

// Mute leaves the stored dB value alone, so unmuting brings the former level back.
float AudioMixer::_bus_gain(AudioBus bus) const {
  return _bus_mute[index(bus)] ? 0.0f : db_to_gain(_bus_db[index(bus)]);
}

void AudioMixer::_restart(Deck& d) {
  d.buf_frames = 0;
  d.t = 0.0;
  d.consumed = 0;
  d.exhausted = false;
}

void AudioMixer::set_deck(int deck, std::unique_ptr<MusicStream> stream) {
  if (!_valid(deck)) return;
  // Closing a stream under the lock would make mix() wait for it.
  std::unique_ptr<MusicStream> old;
  {
    std::lock_guard lock(_mutex);
    Deck& d = _decks[deck];
    old = std::move(d.stream);
    d.stream = std::move(stream);
    d.playing = false;
    d.step = d.stream ? static_cast<double>(d.stream->rate()) / _rate : 1.0;
    // Sized here so that _fill() never has to allocate: 2050 * 2 * 2 = 8200 floats, or 4100 stereo
    // frames.
    if (d.buf.size() < (CHUNK + 2) * 2) d.buf.resize((CHUNK + 2) * 2 * 2);
    _restart(d);
  }
  // `old` is closed here, outside the lock.
}

bool AudioMixer::deck_loaded(int deck) const {
  std::lock_guard lock(_mutex);
  return _valid(deck) && _decks[deck].stream != nullptr;
}

void AudioMixer::play_deck(int deck, bool loop) {
  if (!_valid(deck)) return;
  std::lock_guard lock(_mutex);
  Deck& d = _decks[deck];
  if (!d.stream) return;
  // A stream just given by set_deck() has had nothing read from it, so all three are zero and the
  // rewind is skipped.
  if (d.buf_frames || d.consumed || d.exhausted) d.stream->rewind();
  _restart(d);
  d.loop = loop;
  d.playing = true;
  d.gain = db_to_gain(d.target_db);  // a fresh start does not glide in from the old gain
}

// The position stays readable after a stop, but play_deck() starts over from the beginning.
void AudioMixer::stop_deck(int deck) {
  if (!_valid(deck)) return;
  std::lock_guard lock(_mutex);
  _decks[deck].playing = false;
}

bool AudioMixer::deck_playing(int deck) const {
  std::lock_guard lock(_mutex);
  return _valid(deck) && _decks[deck].playing;
}

// Sets only the target; the next mix() of a playing deck glides to it across its block.
void AudioMixer::set_deck_gain_db(int deck, float db) {
  if (!_valid(deck)) return;
  std::lock_guard lock(_mutex);
  _decks[deck].target_db = db;
}

float AudioMixer::deck_gain_db(int deck) const {
  std::lock_guard lock(_mutex);
  return _valid(deck) ? _decks[deck].target_db : MIN_DB;
}

double AudioMixer::deck_length(int deck) const {
  std::lock_guard lock(_mutex);
  return _valid(deck) && _decks[deck].stream ? _decks[deck].stream->length_seconds() : 0.0;
}

double AudioMixer::deck_position(int deck) const {
  std::lock_guard lock(_mutex);
  if (!_valid(deck) || !_decks[deck].stream) return 0.0;
  const Deck& d = _decks[deck];
  // `consumed` counts frames already dropped from the buffer and `t` is the offset inside it.
  // After a loop the sum is negative while the old pass's last frames still play, hence the clamp.
  return std::max(0.0, (static_cast<double>(d.consumed) + d.t) / d.stream->rate());
}

bool AudioMixer::play(std::shared_ptr<const AudioClip> clip, float volume_db, float pitch, AudioBus bus) {
  if (!clip || clip->frames() == 0 || clip->rate() <= 0 || !(pitch > 0.0f)) return false;
  Voice v;
  v.step = static_cast<double>(pitch) * clip->rate() / _rate;
  v.gain = volume_db <= MIN_DB ? 0.0f : std::pow(10.0f, volume_db / 20.0f);
  v.bus = bus;
  v.clip = std::move(clip);
  // Declared before the lock, so it is destroyed after the unlock; if this was the last reference,
  // the samples are freed without holding up mix().
  std::shared_ptr<const AudioClip> dropped;
  std::lock_guard lock(_mutex);
  // Voices are kept in starting order, so the front one, dropped to make room, is the oldest.
  if (static_cast<int>(_voices.size()) >= MAX_VOICES) {
    dropped = std::move(_voices.front().clip);
    _voices.erase(_voices.begin());
  }
  _voices.push_back(std::move(v));
  return true;
}

void AudioMixer::stop_sounds() {
  // Outlives the lock for the same reason as `dropped` in play().
  std::vector<Voice> gone;
  std::lock_guard lock(_mutex);
  gone.swap(_voices);
}

int AudioMixer::voices() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_voices.size());
}

// Keeps the frames from the read position on and decodes more after them. False when nothing
// could be added (the stream ended and does not loop).
bool AudioMixer::_fill(Deck& d) {
  // With a step above 1, `t` may lie past the buffered frames. With 100 frames and t = 101.5, all
  // 100 are dropped and t becomes 1.5, so the skip carries over into the new data.
  const std::size_t keep_from = std::min(static_cast<std::size_t>(d.t), d.buf_frames);
  if (keep_from) {
    std::memmove(d.buf.data(), d.buf.data() + keep_from * 2, (d.buf_frames - keep_from) * 2 * sizeof(float));
    d.buf_frames -= keep_from;
    d.t -= static_cast<double>(keep_from);
    d.consumed += static_cast<std::int64_t>(keep_from);
  }
  if (d.exhausted) return false;
  const std::size_t room = d.buf.size() / 2 - d.buf_frames;
  std::size_t got = d.stream->read(d.buf.data() + d.buf_frames * 2, room);
  if (got == 0 && d.loop && d.stream->rewind()) {
    // The new pass starts after the frames still kept from the old one.
    d.consumed = -static_cast<std::int64_t>(d.buf_frames);
    got = d.stream->read(d.buf.data() + d.buf_frames * 2, room);
  }
  if (got == 0) {
    // Also reached when a rewound stream yields nothing, which keeps a looping empty stream from
    // being retried forever.
    d.exhausted = true;
    return false;
  }
  d.buf_frames += got;
  return true;
}

void AudioMixer::_mix_deck(Deck& d, float* out, std::size_t frames, float bus) {
  const float g0 = d.gain;
  const float g1 = db_to_gain(d.target_db);
  for (std::size_t i = 0; i < frames; ++i) {
    auto idx = static_cast<std::size_t>(d.t);
    // Interpolation needs the frame after `idx` too. This loops because one short read may not
    // reach that far.
    while (idx + 1 >= d.buf_frames) {
      if (!_fill(d)) break;
      idx = static_cast<std::size_t>(d.t);
    }
    if (idx >= d.buf_frames) {
      d.playing = false;  // every frame has been played
      break;
    }
    const float frac = static_cast<float>(d.t - static_cast<double>(idx));
    // The very last frame has no successor and blends towards silence.
    const bool has_next = idx + 1 < d.buf_frames;
    const float* a = d.buf.data() + idx * 2;
    const float l = a[0] + ((has_next ? a[2] : 0.0f) - a[0]) * frac;
    const float r = a[1] + ((has_next ? a[3] : 0.0f) - a[1]) * frac;
    // Ramps the gain per frame to avoid a click: from 0 to 1 over 4 frames gives 0.25, 0.5, 0.75,
    // 1.
    const float g = (g0 + (g1 - g0) * static_cast<float>(i + 1) / static_cast<float>(frames)) * bus;
    out[i * 2] += l * g;
    out[i * 2 + 1] += r * g;
    d.t += d.step;
  }
  d.gain = g1;
}

void AudioMixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  std::lock_guard lock(_mutex);
  const float music = _bus_gain(AudioBus::Music);
  for (Deck& d : _decks) {
    if (d.playing && d.stream) _mix_deck(d, out, frames, music);
  }
  for (auto it = _voices.begin(); it != _voices.end();) {
    Voice& v = *it;
    // Master is applied to the whole sum at the end, so a voice on that bus takes 1 here or it
    // would be scaled twice.
    const float bus = v.bus == AudioBus::Master ? 1.0f : _bus_gain(v.bus);
    const float g = v.gain * bus;
    const auto& s = v.clip->samples();
    const std::size_t n = v.clip->frames();
    std::size_t i = 0;
    for (; i < frames; ++i) {
      const auto idx = static_cast<std::size_t>(v.pos);
      if (idx >= n) break;
      const float frac = static_cast<float>(v.pos - static_cast<double>(idx));
      const bool has_next = idx + 1 < n;
      const float l = s[idx * 2] + ((has_next ? s[idx * 2 + 2] : 0.0f) - s[idx * 2]) * frac;
      const float r = s[idx * 2 + 1] + ((has_next ? s[idx * 2 + 3] : 0.0f) - s[idx * 2 + 1]) * frac;
      out[i * 2] += l * g;
      out[i * 2 + 1] += r * g;
      v.pos += v.step;
    }
    if (static_cast<std::size_t>(v.pos) >= n) {
      it = _voices.erase(it);  // the clip itself is shared with the cache and outlives the voice
    } else {
      ++it;
    }
  }
  // Applied after mixing, so decks and voices keep advancing while Master is muted.
  const float master = _bus_gain(AudioBus::Master);
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] *= master;
}

}  // namespace torlune::platform
