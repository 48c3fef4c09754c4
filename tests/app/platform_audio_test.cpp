/*
 * Drives PlatformAudio over an SdlAudioDevice and reads the bus state and the sound count back
 * from the device, so the step from bus names to device buses is checked as well.
 */
#include "app/platform_audio.hpp"

#include <gtest/gtest.h>

#include "platform/sdl_audio_device.hpp"

using namespace torlune;

TEST(PlatformAudio, DecksBusesAndSounds) {
  platform::SdlAudioDevice device;  // silent but usable without an output
  app::PlatformAudio audio(device);
  const std::string tone = std::string(TORLUNE_TEST_DATA) + "/platform/tone_440.ogg";

  auto a = audio.make_deck("Music");
  auto b = audio.make_deck("Music");
  auto c = audio.make_deck("Music");
  auto extra = audio.make_deck("Music");  // more than the device has: silent, never a crash
  EXPECT_TRUE(a->open(tone, true));
  a->play();
  EXPECT_TRUE(a->playing());
  a->set_gain_db(-8);
  EXPECT_DOUBLE_EQ(a->gain_db(), -8);
  EXPECT_GT(a->length(), 0.0);
  // A file that cannot be opened is reported by the return value, and the deck stays usable as an
  // object.
  EXPECT_FALSE(b->open("/no/such/file.ogg", true));
  EXPECT_FALSE(extra->open(tone, true));
  extra->play();
  EXPECT_FALSE(extra->playing());

  audio.set_bus_volume_db("Music", -1.94);
  // The tolerance leaves room for a gain that does not come back exactly as it was set.
  EXPECT_NEAR(device.bus_gain_db(platform::AudioBus::Music), -1.94, 1e-4);
  audio.set_bus_volume_db("SFX", -std::numeric_limits<double>::infinity());  // volume 0
  // Minus infinity need not come back as such; anything below -100 dB counts as silence here.
  EXPECT_LT(device.bus_gain_db(platform::AudioBus::Sfx), -100);
  audio.set_bus_mute("Master", true);
  EXPECT_TRUE(device.bus_muted(platform::AudioBus::Master));

  EXPECT_TRUE(audio.file_exists(tone));
  EXPECT_TRUE(audio.load_sound("tone", tone));
  EXPECT_FALSE(audio.load_sound("none", "/no/such.wav"));
  audio.play_sound("tone", -8, 1.02, "SFX");
  audio.play_sound("none", -8, 1.0, "SFX");  // never loaded: nothing
  // Counts the one "tone" sound; the music deck started above is not part of this number.
  EXPECT_EQ(device.sounds_playing(), 1);
}
