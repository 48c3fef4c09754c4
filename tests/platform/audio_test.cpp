// The software mixer (buses, decks, cross-fades, one-shots), the decoders, and the SDL device
// with the dummy driver and with no device at all. The mix is checked by measuring tone levels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/audio_mixer.hpp"
#include "platform/sdl_audio_device.hpp"
#include "test_dir.hpp"

namespace torlune::platform {
namespace {

// Synthesizes tones, runs them through the mixer or the SDL device, and reads single frequencies
// back out of the mixed blocks. Most mixer tests go the same way: tone() makes a clip, a deck or a
// one-shot plays it, mix() pulls the next block and level() turns that block into an amplitude.
// Playback moves only as blocks are pulled, so the order and size of the mix() calls decide which
// part of a clip is measured. The device tests cannot pull blocks themselves and wait on the
// device's count of frames instead.
constexpr int RATE = 44100;
constexpr std::size_t WINDOW = 4410;  // 0.1 s: whole cycles of 440, 660 and 880 Hz

// Both channels carry the same samples, so either one can be measured. The frame count is
// truncated: 0.25 s at 44100 Hz gives 11025 frames.
std::shared_ptr<const AudioClip> tone(double hz, double seconds, float amplitude = 0.5f, int rate = RATE) {
  const auto n = static_cast<std::size_t>(seconds * rate);
  std::vector<float> s(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    s[i * 2] = s[i * 2 + 1] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
  }
  return std::make_shared<AudioClip>(std::move(s), rate);
}

// Amplitude of one frequency in a channel of interleaved stereo (Goertzel).
double level(const std::vector<float>& stereo, double hz, int channel = 0, int rate = RATE) {
  const std::size_t n = stereo.size() / 2;
  // The recurrence is tuned to hz. Over whole cycles the other test tones cancel out, which is why
  // two decks can be told apart in one block; 422.4 Hz has 42.24 cycles in a window, and the
  // caller's tolerance absorbs the small error.
  const double coeff = 2 * std::cos(2 * M_PI * hz / rate);
  double s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double s = stereo[i * 2 + channel] + coeff * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // Rounding can push the squared magnitude slightly below zero when the tone is absent, and max()
  // keeps sqrt from returning NaN. A sine of amplitude 0.5 sums to a magnitude of 0.5 * n / 2, so
  // the factor 2 / n gives back 0.5.
  return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coeff * s1 * s2)) / n;
}

// Each call continues where the last one stopped, so calling it without using the result is how a
// test skips time.
std::vector<float> mix(AudioMixer& m, std::size_t frames = WINDOW) {
  std::vector<float> out(frames * 2);
  m.mix(out.data(), frames);
  return out;
}

// Integers are written in the machine's own byte order, which matches WAV only on a little-endian
// host.
void write_wav_mono16(const std::filesystem::path& path, double hz, double seconds, int rate) {
  const auto n = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk, 8 for the
  // data header, then the samples. For 0.5 s at 22050 Hz, n is 11025 and the field holds 22086.
  u32(36 + n * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(n * 2);
  // A peak of 16000 out of 32768 decodes to about 0.49, well above the 0.3 the decoder test asks
  // for.
  for (std::uint32_t i = 0; i < n; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * hz * i / rate))));
}

std::string data_file(const char* name) { return std::string(TORLUNE_TEST_DATA) + "/platform/" + name; }

TEST(AudioMixer, BusAndDeckGainsInDecibelsAndMute) {
  struct Case {
    const char* name;
    float master_db, music_db, sfx_db, deck_db;
    bool mute_master, mute_music;
    double expected;  // amplitude of a 0.5 tone
  };
  const Case cases[] = {
      {"unity", 0, 0, 0, 0, false, false, 0.5},
      {"music -6 dB", 0, -6.0206f, 0, 0, false, false, 0.25},
      {"master and music -6 dB each", -6.0206f, -6.0206f, 0, 0, false, false, 0.125},
      {"track gain -8 dB", 0, 0, 0, -8, false, false, 0.5 * std::pow(10.0, -8 / 20.0)},
      {"SFX bus does not touch music", 0, 0, -40, 0, false, false, 0.5},
      {"master muted", 0, 0, 0, 0, true, false, 0.0},
      {"music muted", 0, 0, 0, 0, false, true, 0.0},
      {"deck at the silent floor", 0, 0, 0, AudioMixer::MIN_DB, false, false, 0.0},
      {"music bus below the floor", 0, -80, 0, 0, false, false, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh mixer for each case, so no gain or mute carries over from the one before.
    AudioMixer m(RATE);
    m.set_bus_gain_db(AudioBus::Master, c.master_db);
    m.set_bus_gain_db(AudioBus::Music, c.music_db);
    m.set_bus_gain_db(AudioBus::Sfx, c.sfx_db);
    m.set_bus_mute(AudioBus::Master, c.mute_master);
    m.set_bus_mute(AudioBus::Music, c.mute_music);
    m.set_deck(0, MusicStream::from_clip(tone(440, 2.0)));
    m.set_deck_gain_db(0, c.deck_db);
    m.play_deck(0, true);
    // Gains in decibels add up along the path from deck to music bus to master: twice -6.02 dB
    // halves 0.5 two times, to 0.125.
    EXPECT_NEAR(level(mix(m), 440), c.expected, 0.005);
  }
}

TEST(AudioMixer, TwoDecksCrossFadeWhileBothPlay) {
  AudioMixer m(RATE);
  m.set_deck(0, MusicStream::from_clip(tone(440, 3.0)));
  m.set_deck(1, MusicStream::from_clip(tone(660, 3.0)));
  m.set_deck_gain_db(0, 0);
  m.set_deck_gain_db(1, AudioMixer::MIN_DB);
  m.play_deck(0, true);
  m.play_deck(1, true);
  // Starting bounds that the first block can hardly break: A may only fall from here and B only
  // rise.
  double last_a = 1, last_b = 0;
  bool both_heard = false;
  for (int step = 1; step <= 10; ++step) {  // the caller's ramp, one block per step
    const float k = step / 10.0f;
    // The floor of 1e-4 keeps log10 away from zero on the last step, where 1 - k is 0 and the gain
    // becomes -80 dB. At step 5 both decks get about -6 dB.
    m.set_deck_gain_db(0, 20 * std::log10(std::max(1e-4f, 1 - k)));
    m.set_deck_gain_db(1, 20 * std::log10(std::max(1e-4f, k)));
    const auto out = mix(m);
    const double a = level(out, 440), b = level(out, 660);
    // The small slack allows for measuring error between blocks; the trend itself must not
    // reverse.
    EXPECT_LE(a, last_a + 1e-3);
    EXPECT_GE(b, last_b - 1e-3);
    if (a > 0.1 && b > 0.1) both_heard = true;
    last_a = a;
    last_b = b;
  }
  EXPECT_TRUE(both_heard) << "a cross-fade, not one track after the other";
  // One more block after the ramp, measured with both gains at their final values.
  const auto end = mix(m);
  EXPECT_LT(level(end, 440), 0.001);
  EXPECT_NEAR(level(end, 660), 0.5, 0.01);
  EXPECT_TRUE(m.deck_playing(0)) << "a deck faded to silence keeps playing until stopped";
  m.stop_deck(0);
  EXPECT_FALSE(m.deck_playing(0));
}

TEST(AudioMixer, DecksEndOrLoopAndRestartFromTheBeginning) {
  AudioMixer m(RATE);
  m.set_deck(0, MusicStream::from_clip(tone(440, 0.25)));
  m.set_deck(1, MusicStream::from_clip(tone(660, 0.25)));
  m.set_deck_gain_db(0, 0);
  m.set_deck_gain_db(1, 0);
  m.play_deck(0, false);
  m.play_deck(1, true);
  EXPECT_NEAR(m.deck_length(0), 0.25, 1e-6);
  // Five blocks are two whole passes of the 0.25 s clips, so the deck without looping has ended
  // and the other has wrapped.
  for (int i = 0; i < 5; ++i) mix(m);  // 0.5 s
  EXPECT_FALSE(m.deck_playing(0));
  EXPECT_TRUE(m.deck_playing(1));
  EXPECT_LT(m.deck_position(1), 0.25);
  // This block begins at 0.5 s, where the third pass of the looping clip starts. 0.25 s holds
  // exactly 165 cycles of 660 Hz, so the phase runs on across the join and a late restart would
  // lower the level.
  const auto later = mix(m);
  EXPECT_LT(level(later, 440), 0.001);
  EXPECT_NEAR(level(later, 660), 0.5, 0.02) << "the loop joins without a gap";
  m.play_deck(0, false);  // again, from its first frame
  EXPECT_TRUE(m.deck_playing(0));
  // Read before the next mix, because mixing moves the position on.
  EXPECT_NEAR(m.deck_position(0), 0.0, 1e-9);
  EXPECT_NEAR(level(mix(m, 4410), 440), 0.5, 0.02);
  // Bad deck numbers are ignored.
  m.set_deck(7, MusicStream::from_clip(tone(440, 1)));
  m.play_deck(-1, true);
  EXPECT_FALSE(m.deck_playing(7));
}

TEST(AudioMixer, OneShotsWithPitchVolumeAndBus) {
  struct Case {
    const char* name;
    float volume_db;
    float pitch;
    AudioBus bus;
    bool mute_sfx;
    double hz;
    double expected;
  };
  const Case cases[] = {
      {"as recorded", 0, 1.0f, AudioBus::Sfx, false, 440, 0.25},
      {"pitch up half", 0, 1.5f, AudioBus::Sfx, false, 660, 0.25},
      {"pitch 0.96", 0, 0.96f, AudioBus::Sfx, false, 440 * 0.96, 0.25},
      {"-6 dB", -6.0206f, 1.0f, AudioBus::Sfx, false, 440, 0.125},
      {"+6 dB boost", 6.0206f, 1.0f, AudioBus::Sfx, false, 440, 0.5},
      {"SFX muted", 0, 1.0f, AudioBus::Sfx, true, 440, 0.0},
      {"on the music bus while SFX is muted", 0, 1.0f, AudioBus::Music, true, 440, 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioMixer m(RATE);
    m.set_bus_mute(AudioBus::Sfx, c.mute_sfx);
    // The clip peaks at 0.25 so that the +6 dB case still ends at 0.5. Pitch scales the playing
    // speed, so 440 Hz at 1.5 is heard as 660 Hz and the 1 s clip lasts about 0.67 s, still longer
    // than the window.
    ASSERT_TRUE(m.play(tone(440, 1.0, 0.25f), c.volume_db, c.pitch, c.bus));
    EXPECT_NEAR(level(mix(m), c.hz), c.expected, 0.01);
  }
}

TEST(AudioMixer, OneShotsOverlapEndOnTheirOwnAndAreCapped) {
  AudioMixer m(RATE);
  // About 2205 frames long, or 2120 at pitch 1.04: both voices outlive the first 1000 frames and
  // are over by frame 3000.
  const auto click = tone(880, 0.05, 0.2f);
  EXPECT_TRUE(m.play(click, 0, 1.0f));
  EXPECT_TRUE(m.play(click, 0, 1.04f));
  EXPECT_EQ(m.voices(), 2);
  mix(m, 1000);
  EXPECT_EQ(m.voices(), 2);
  mix(m, 2000);  // past 0.05 s
  EXPECT_EQ(m.voices(), 0);
  // Asks for five voices more than the limit; the count must stop at MAX_VOICES.
  for (int i = 0; i < AudioMixer::MAX_VOICES + 5; ++i) m.play(click, 0, 1.0f);
  EXPECT_EQ(m.voices(), AudioMixer::MAX_VOICES);
  m.stop_sounds();
  EXPECT_EQ(m.voices(), 0);
  EXPECT_FALSE(m.play(nullptr, 0, 1.0f));
  EXPECT_FALSE(m.play(click, 0, 0.0f)) << "pitch must be positive";
  // Loud overlaps are left to the output stage to clip; the mix itself stays finite.
  for (int i = 0; i < 20; ++i) m.play(tone(440, 0.1, 0.9f), 13.0f, 1.0f);
  // 13 dB is a factor of about 4.5, so each of these voices alone peaks near 4, far outside the
  // range of -1 to 1.
  for (float v : mix(m, 1000)) ASSERT_TRUE(std::isfinite(v));
}

TEST(MusicStream, DecodesOggMp3AndWavToStereoAtTheirRates) {
  test::TempUserDir dir;
  const auto wav = dir.path() / "click.wav";
  write_wav_mono16(wav, 880, 0.5, 22050);
  struct Case {
    std::string path;
    int rate;
    double length;
    double hz;
  };
  // Made once with libvorbisenc and LAME: tone_440.ogg is 1 s of 440 Hz stereo at 44.1 kHz,
  // tone_660.mp3 1 s of 660 Hz mono at 22.05 kHz (32 kbit/s), both at about half scale.
  const Case cases[] = {{data_file("tone_440.ogg"), 44100, 1.0, 440},
                        {data_file("tone_660.mp3"), 22050, 1.0, 660},
                        {wav.string(), 22050, 0.5, 880}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto s = MusicStream::open(c.path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rate(), c.rate);
    EXPECT_NEAR(s->length_seconds(), c.length, 0.08);  // MP3 frames pad the end
    // Played through a 44.1 kHz deck: the tone comes out at its own pitch on both sides.
    AudioMixer m(RATE);
    // The stream is moved into the deck and s is null afterwards, so rate and length have to be
    // checked first.
    m.set_deck(0, std::move(s));
    m.set_deck_gain_db(0, 0);
    m.play_deck(0, false);
    mix(m, 4410);  // past encoder delay
    const auto out = mix(m, 8820);
    EXPECT_GT(level(out, c.hz, 0), 0.3);
    EXPECT_GT(level(out, c.hz, 1), 0.3);
    // Energy at one and a half times the pitch would mean a distorted tone. A 22.05 kHz source
    // played without rate conversion would miss the level checks above, as it would sound an
    // octave too high.
    EXPECT_LT(level(out, c.hz * 1.5, 0), 0.05);
    // Two more seconds, longer than the longest file here.
    for (int i = 0; i < 20; ++i) mix(m);
    EXPECT_FALSE(m.deck_playing(0)) << "ends by itself";
    // The whole file also loads as a one-shot clip.
    const auto clip = AudioClip::load(c.path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->rate(), c.rate);
    EXPECT_NEAR(clip->seconds(), c.length, 0.08);
  }
}

TEST(MusicStream, MissingOrCorruptFilesGiveNothing) {
  test::TempUserDir dir;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty.ogg", ""},
      {"garbage.ogg", "OggS" + std::string(500, '\x5a')},
      {"garbage.wav", "RIFF\x10\x00\x00\x00WAVEjunkjunk"},
      {"garbage.mp3", "\xff\xfb" + std::string(300, '\x01')},
      {"tagged.mp3", "ID3\x03\x00\x00\x00\x00\x00\x00"},
      {"text.ogg", "<html>404 Not Found</html>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = dir.path() / c.name;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is opened.
    std::ofstream(p, std::ios::binary) << c.bytes;
    EXPECT_EQ(MusicStream::open(p.string()), nullptr);
    EXPECT_EQ(AudioClip::load(p.string()), nullptr);
  }
  EXPECT_EQ(MusicStream::open((dir.path() / "missing.mp3").string()), nullptr);
  EXPECT_EQ(MusicStream::open(dir.path().string()), nullptr);
}

// Sets an environment variable for one test.
struct ScopedEnv {
  std::string name;
  std::string old;
  // Kept apart from old, because a variable set to an empty string must be put back as empty and
  // not removed.
  bool had;
  ScopedEnv(const char* n, const char* v) : name(n), had(std::getenv(n) != nullptr) {
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (had) old = std::getenv(n);
    ::setenv(n, v, 1);
  }
  ~ScopedEnv() {
    if (had) ::setenv(name.c_str(), old.c_str(), 1);
    else ::unsetenv(name.c_str());
  }
};

TEST(SdlAudioDevice, PlaysAToneThroughTheDummyDriver) {
  // Declared before the device, so the device is destroyed while the driver setting is still in
  // place.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlAudioDevice dev;
  ASSERT_TRUE(dev.open()) << dev.open_error();
  EXPECT_TRUE(dev.is_open());
  SdlAudioDevice second;
  EXPECT_FALSE(second.open()) << "one device per process";

  dev.set_bus_gain_db(AudioBus::Music, -8);
  ASSERT_TRUE(dev.load_music(0, MusicStream::from_clip(tone(440, 2.0))));
  dev.set_music_gain_db(0, 0);
  dev.play_music(0, true);
  const auto click = dev.load_sound(data_file("tone_440.ogg"));
  ASSERT_TRUE(click);
  EXPECT_EQ(dev.load_sound(data_file("tone_440.ogg")), click) << "decoded once, then cached";
  ASSERT_TRUE(dev.play_sound(tone(660, 0.05), -12, 1.02f));
  // Taken after play_sound, so the frames waited for all come after the request.
  const auto start = dev.frames_output();
  // Waits for real output with a time limit instead of sleeping. 8192 frames are about 0.19 s at
  // 44.1 kHz, enough for the 0.05 s sound to finish, while the looping music plays on.
  ASSERT_TRUE(dev.wait_for_output(start + 8192, std::chrono::seconds(5)));
  EXPECT_GT(dev.music_position(0), 0.0);
  EXPECT_TRUE(dev.music_playing(0));
  EXPECT_EQ(dev.sounds_playing(), 0) << "a 0.05 s sound has ended";
  dev.close();
  EXPECT_FALSE(dev.is_open());
}

TEST(SdlAudioDevice, WithoutAnyDeviceEverythingStillWorksSilently) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  SdlAudioDevice dev;
  EXPECT_FALSE(dev.open());
  EXPECT_FALSE(dev.open_error().empty());
  EXPECT_FALSE(dev.is_open());
  dev.set_bus_gain_db(AudioBus::Master, -3);
  dev.set_bus_mute(AudioBus::Master, true);
  EXPECT_TRUE(dev.bus_muted(AudioBus::Master));
  // Muting leaves the stored gain alone, so unmuting can return to -3 dB.
  EXPECT_FLOAT_EQ(dev.bus_gain_db(AudioBus::Master), -3);
  EXPECT_TRUE(dev.load_music(0, data_file("tone_660.mp3")));
  EXPECT_NEAR(dev.music_length(0), 1.0, 0.08);
  dev.play_music(0, true);
  EXPECT_TRUE(dev.music_playing(0));
  EXPECT_FALSE(dev.load_music(1, "/nonexistent/music/arena_win.mp3"));
  EXPECT_EQ(dev.load_sound("/nonexistent/sfx/ui_click.wav"), nullptr);
  // Accepted although nothing can be heard, so callers need no separate path for a machine without
  // audio.
  EXPECT_TRUE(dev.play_sound(tone(440, 0.1), -8));
  dev.stop_sounds();
  dev.stop_music(0);
  dev.close();
}

}  // namespace
}  // namespace torlune::platform
