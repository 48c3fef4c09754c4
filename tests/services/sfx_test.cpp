/*
 * Drives the sound player against a fake audio backend that lists which files exist and records
 * loads and plays. The fixture installs that backend and a node inside a headless tree before each
 * test, since the player's setup is static and shared. The tests then cover file choice, caching,
 * delay and pitch.
 */
#include "services/sfx.hpp"

#include <gtest/gtest.h>

#include "fake_audio.hpp"
#include "headless_tree.hpp"

using namespace torlune;
using services::SFX;

namespace {
struct SfxFixture : ::testing::Test {
  test::FakeAudio audio;
  test::HeadlessTree h;
  engine::Node* node = nullptr;
  void SetUp() override {
    SFX::configure(&audio, "assets");
    node = h.add<engine::Node>();
  }
  // Detaches the fake backend before the fixture destroys it, because the static player would
  // otherwise keep a dangling pointer.
  void TearDown() override { SFX::configure(nullptr, ""); }
};
}  // namespace

TEST_F(SfxFixture, WavBeforeMp3AndCache) {
  audio.files = {"assets/audio/sfx/hit.wav", "assets/audio/sfx/hit.mp3", "assets/audio/sfx/fall.mp3"};
  SFX::play(node, "hit");
  SFX::play(node, "hit");
  SFX::play(node, "fall", 0, 3.0);
  ASSERT_EQ(audio.plays.size(), 3u);
  EXPECT_EQ(audio.loaded["hit"], "assets/audio/sfx/hit.wav");
  EXPECT_EQ(audio.loaded["fall"], "assets/audio/sfx/fall.mp3");
  // Three plays but two loads: the second "hit" reuses the first one's sound.
  EXPECT_EQ(audio.loads, 2);
  EXPECT_DOUBLE_EQ(audio.plays[0].db, SFX::DEFAULT_DB);
  EXPECT_DOUBLE_EQ(audio.plays[2].db, 3.0);
  EXPECT_EQ(audio.plays[0].bus, "SFX");
  for (const auto& p : audio.plays) {
    EXPECT_GE(p.pitch, 0.96);
    EXPECT_LT(p.pitch, 1.04);
  }
  EXPECT_NE(audio.plays[0].pitch, audio.plays[1].pitch);
}

TEST_F(SfxFixture, MissingNameAndNodeOutsideTree) {
  SFX::play(node, "no_such_sound");
  EXPECT_TRUE(audio.plays.empty());
  audio.files = {"assets/audio/sfx/no_such_sound.wav"};
  SFX::play(node, "no_such_sound");  // the miss is remembered: silent without looking again
  EXPECT_TRUE(audio.plays.empty());
  // Reset forgets the remembered miss, so the file added above is now found.
  SFX::reset();
  SFX::play(node, "no_such_sound");
  EXPECT_EQ(audio.plays.size(), 1u);
  engine::Node loose;
  SFX::play(&loose, "no_such_sound");
  EXPECT_EQ(audio.plays.size(), 1u);
}

TEST_F(SfxFixture, DelayOnScaledGameTimeOutlivesTheNodeAndRunsInPause) {
  audio.files = {"assets/audio/sfx/swing.wav"};
  h.tree.set_time_scale(2.0);
  SFX::play(node, "swing", 1.0);
  node->queue_free();
  h.tree.set_paused(true);
  h.advance(0.4);  // 0.8 s of game time
  EXPECT_TRUE(audio.plays.empty());
  // 0.51 s of real time at scale 2 is 1.02 s of game time, just past the 1.0 s delay.
  h.advance(0.11);
  ASSERT_EQ(audio.plays.size(), 1u);
  EXPECT_EQ(audio.plays[0].name, "swing");
}

TEST_F(SfxFixture, CallerRandomSourceGivesRepeatablePitch) {
  audio.files = {"assets/audio/sfx/hit.wav"};
  // Equal seeds give equal sequences, so the pitches can be compared exactly.
  core::Rng a(5), b(5);
  SFX::play(node, "hit", 0, -8, &a);
  SFX::play(node, "hit", 0, -8, &b);
  ASSERT_EQ(audio.plays.size(), 2u);
  EXPECT_EQ(audio.plays[0].pitch, audio.plays[1].pitch);
}
