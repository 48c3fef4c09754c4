/*
 * Drives the music manager on a fake audio backend and a headless tree, so that track choice,
 * fades, stingers and button clicks can be read off as deck state: path, volume in dB, playing
 * flag and start count. The fixture registers the audio files first and then adds the manager to
 * the tree. Tests call a play method, advance time, and look at the active deck or the stinger
 * deck.
 */
#include "services/music_manager.hpp"

#include <gtest/gtest.h>

#include "fake_audio.hpp"
#include "headless_tree.hpp"
#include "services/sfx.hpp"
#include "ui/button.hpp"
#include "ui/check_box.hpp"

using namespace torlune;
using services::MusicManager;
using test::FakeAudio;

namespace {
struct MusicFixture : ::testing::Test {
  FakeAudio audio;
  test::HeadlessTree h;
  MusicManager* mm = nullptr;
  void SetUp() override {
    // The prefix has to match the "assets" root handed to the manager below, or its lookups would
    // miss these entries.
    for (const auto& t : MusicManager::TRACKS) audio.files.insert("assets/" + std::string(t.file));
    audio.files.insert("assets/music/win.mp3");
    audio.files.insert("assets/music/lose.mp3");
    mm = h.add<MusicManager>(audio, "assets");
  }
  test::FakeDeck& deck(int i) { return *audio.decks[static_cast<size_t>(i)]; }
  test::FakeDeck& active() { return deck(mm->active_deck()); }
};
}  // namespace

TEST_F(MusicFixture, CrossFadeABAEndsOnA) {
  mm->play("title", 0);
  EXPECT_DOUBLE_EQ(active().db, -8);
  mm->play("battle", 1.0);
  h.advance(0.5);
  mm->play("title", 1.0);  // back within the fade
  h.advance_frames(2.0);
  EXPECT_EQ(active().path, "assets/music/title.mp3");
  EXPECT_TRUE(active().is_playing);
  EXPECT_NEAR(active().db, -8, 1e-9);
  // Starts are counted per deck: title began on this deck, battle took the other one, and the
  // return to title started this one a second time.
  EXPECT_EQ(active().starts, 2);  // started again from the beginning
  test::FakeDeck& other = deck(1 - mm->active_deck());
  EXPECT_FALSE(other.is_playing);
  EXPECT_NEAR(other.db, MusicManager::MIN_DB, 1e-9);
}

TEST_F(MusicFixture, SameTrackDoesNothingAndFadesIgnoreSpeedAndPause) {
  mm->play("title", 0);
  int starts = active().starts;
  mm->play("title", 2.0);
  EXPECT_EQ(active().starts, starts);
  // A fade on game time would finish four times too early at this scale, or not move at all while
  // paused.
  h.tree.set_time_scale(4.0);
  h.tree.set_paused(true);
  mm->play("battle", 1.0);
  h.advance_frames(0.5);
  // The fade is linear in dB from -60 to -9, a span of 51, so half a second of a one second fade
  // gives -34.5. The tolerance of 0.5 dB is about 0.01 s of fade.
  EXPECT_NEAR(active().db, -60 + (51.0 * 0.5), 0.5);  // half way on real time
  h.advance_frames(0.6);
  EXPECT_NEAR(active().db, -9, 1e-9);
}

TEST_F(MusicFixture, LobbyHourTable) {
  // Day includes 6.0 and has ended by 18.0, so 5.99 and 18.0 both give night.
  const std::pair<double, const char*> cases[] = {
      {18.0, "lobby_night"}, {5.99, "lobby_night"}, {6.0, "lobby_day"}, {12.5, "lobby_day"}, {23.9, "lobby_night"}};
  for (auto [hour, key] : cases) {
    mm->play_lobby(hour);
    EXPECT_EQ(mm->current(), key) << hour;
  }
  MusicManager fresh(audio, "assets");
  fresh.play_lobby();  // no hour yet: 12
  EXPECT_EQ(fresh.current(), "lobby_day");
}

TEST_F(MusicFixture, BattleChoosesBossByMonsterIds) {
  mm->play_battle({"rift_imp", "hawk"});
  EXPECT_EQ(mm->current(), "battle");
  mm->play_battle({"rift_imp", "world_titan"});
  EXPECT_EQ(mm->current(), "boss");
  EXPECT_FALSE(MusicManager::is_boss("rift_imp"));
}

TEST_F(MusicFixture, StingersWinStopsLoseLoops) {
  mm->play("battle", 0);
  mm->play_stinger("win");
  EXPECT_EQ(mm->current(), "");
  ASSERT_NE(mm->stinger_deck(), nullptr);
  auto& st = *static_cast<test::FakeDeck*>(mm->stinger_deck());
  EXPECT_TRUE(st.is_playing);
  EXPECT_FALSE(st.loop);
  EXPECT_DOUBLE_EQ(st.db, -6);
  // Win ends by itself between 9.5 and 10.1 s after its start, while lose loops until other music
  // is played.
  h.advance_frames(9.5);
  EXPECT_TRUE(st.is_playing);
  h.advance_frames(0.6);
  EXPECT_FALSE(st.is_playing);

  mm->play_stinger("lose");
  EXPECT_TRUE(st.loop);
  EXPECT_DOUBLE_EQ(st.db, 13);
  h.advance_frames(30);
  EXPECT_TRUE(st.is_playing);
  mm->play("battle", 0);  // the same track again after a stinger restarts it
  EXPECT_FALSE(st.is_playing);
  EXPECT_EQ(mm->current(), "battle");
  EXPECT_TRUE(active().is_playing);
}

TEST_F(MusicFixture, OptionalAndMissingFiles) {
  EXPECT_TRUE(mm->has_stinger("win"));
  EXPECT_FALSE(mm->has_stinger("arena_win"));
  EXPECT_FALSE(mm->has_stinger("victory"));
  mm->play_stinger("victory");  // ignored
  EXPECT_EQ(mm->stinger_deck(), nullptr);
  audio.files.erase("assets/music/arena.mp3");
  // Arena falls back to battle when its own file is missing; a direct play of a key has no such
  // fallback.
  mm->play_arena();
  EXPECT_EQ(mm->current(), "battle");
  audio.files.erase("assets/music/boss.mp3");
  mm->play("boss", 0);
  EXPECT_EQ(mm->current(), "boss");  // keeps the key though silent
  EXPECT_FALSE(active().is_playing);
}

TEST_F(MusicFixture, EveryButtonClicksOncePerPress) {
  audio.files.insert("assets/audio/sfx/ui_click.wav");
  services::SFX::configure(&audio, "assets");
  auto* screen = h.add<ui::Control>();
  screen->set_size({400, 200});
  auto* button = screen->make_child<ui::Button>();
  button->set_rect({{10, 10}, {100, 40}});
  auto* check = screen->make_child<ui::CheckBox>();  // made after the manager: clicks too
  check->set_rect({{200, 10}, {100, 40}});
  h.frame();
  h.click({50, 30});
  h.click({250, 30});
  // Pressing the first button again would show a sound hooked up twice, as more than three plays.
  h.click({50, 30});
  ASSERT_EQ(audio.plays.size(), 3u);
  for (const auto& p : audio.plays) {
    EXPECT_EQ(p.name, "ui_click");
    EXPECT_DOUBLE_EQ(p.db, MusicManager::CLICK_DB);
  }
  // The fake audio dies with the fixture, so the static pointer to it is dropped here.
  services::SFX::configure(nullptr, "");
}
