// The world map: which chapters open, what a closed one says, the hand-over to the stage map and
// the one way out that acts.
#include <gtest/gtest.h>

#include "adventure_fixture.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/kit/scene_fade.hpp"
#include "ui_kit/back_medallion.hpp"

namespace {

using namespace torlune;
using screens::WorldMap;

// Opens the WorldMap screen on a prepared star record, clicks its plates and reads what it leaves
// behind. Stars decide which plates are open; a closed plate answers with a toast and stays on the
// map. An open plate writes the chapter and the mode into two tree globals, remembers the chapter
// in the adventure file and starts a fade, and the next screen appears only once that fade has
// run. Tests therefore have to set stars and globals before the screen acts on them, and to
// advance the clock before they look for the new screen.
struct WorldMapTest : test::AdventureTest {};

TEST_F(WorldMapTest, ChapterUnlockTable) {
  struct Row {
    const char* what;
    json stars;
    bool unlock_all;
    std::array<bool, 6> open;
  };
  json all_normal_1 = chapter_stars(1, 3);
  json with_hard_1_12 = all_normal_1;
  // The key for hard 1-12 is "11-12". A single star there opens chapter 2, while three stars on
  // every normal stage of chapter 1 do not.
  with_hard_1_12["11-12"] = 1;
  const Row rows[] = {
      {"new player", json::object(), false, {true, false, false, false, false, false}},
      {"every normal stage of chapter 1 at 3 stars", all_normal_1, false, {true, false, false, false, false, false}},
      {"one star on hard 1-12", with_hard_1_12, false, {true, true, false, false, false, false}},
      {"--unlockall", json::object(), true, {true, true, true, false, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    set_offline_stars(row.stars);
    data::StageProgress::unlock_all = row.unlock_all;
    WorldMap* map = open<WorldMap>(WorldMap::SCREEN);
    ASSERT_NE(map, nullptr);
    for (int id = 1; id <= 6; ++id) {
      // The static rule and the plate are checked side by side, so a plate that ignores the rule
      // shows up. Ids start at 1 and the array at 0.
      EXPECT_EQ(WorldMap::_chapter_open(id), row.open[id - 1]) << id;
      EXPECT_EQ(map->plate(id)->is_open(), row.open[id - 1]) << id;
    }
    // The flag is static and outlives the screen, so it is put back for whatever runs next.
    data::StageProgress::unlock_all = false;
  }
}

TEST_F(WorldMapTest, ClosedChaptersSayWhatOpensThem) {
  EXPECT_EQ(WorldMap::closed_text(1), "");
  EXPECT_EQ(WorldMap::closed_text(2), "Clear Hard 1-12 to open chapter 2.");
  EXPECT_EQ(WorldMap::closed_text(3), "Clear Hard 2-12 to open chapter 3.");
  for (int id : {4, 5, 6}) EXPECT_EQ(WorldMap::closed_text(id), "Chapter " + std::to_string(id) + " is coming soon.");

  WorldMap* map = open<WorldMap>(WorldMap::SCREEN);
  click(map->plate(2));
  EXPECT_EQ(map->toast()->text(), "Clear Hard 1-12 to open chapter 2.");
  EXPECT_FLOAT_EQ(alpha(map->toast()), 1.0f);
  h.advance(1.0);
  // A second closed plate replaces the text and starts the 1.4 s hold again.
  click(map->plate(5));
  EXPECT_EQ(map->toast()->text(), "Chapter 5 is coming soon.");
  // 2.3 s after the first click and 1.3 s after the second. A hold still running from the first
  // click would have ended at 1.4 s and the toast would be fading by now.
  h.advance(1.3);
  EXPECT_FLOAT_EQ(alpha(map->toast()), 1.0f);
  // Brings it to 1.9 s after the second click: the 1.4 s hold and at most 0.5 s of fading.
  h.advance(0.6);
  EXPECT_FLOAT_EQ(alpha(map->toast()), 0.0f);
  EXPECT_EQ(screen_name(), WorldMap::SCREEN);
}

TEST_F(WorldMapTest, AnOpenChapterHandsItselfToTheStageMapInNormalMode) {
  set_offline_stars({{"11-12", 1}});
  {
    core::ConfigFile cfg;
    // Written beforehand so that storing the last chapter has another key to preserve. Saving a
    // fresh file with only its own key would lose the note, which is read back below.
    cfg.set_value("adventure", "team_note_2", true);
    cfg.save(core::user_path(screens::AdventureFile::PATH));
  }
  h.tree.set_global("stage_map_hard", true);  // last shown in hard mode
  WorldMap* map = open<WorldMap>(WorldMap::SCREEN);
  click(map->plate(2));
  EXPECT_EQ(h.tree.get_global("stage_map_chapter"), 2);
  EXPECT_EQ(h.tree.get_global("stage_map_hard"), false);
  EXPECT_EQ(screens::AdventureFile::last_chapter(), 2);
  EXPECT_TRUE(screens::StageSelect::team_note_shown(2)) << "other keys stay";
  // Every later way out does nothing; the scene changes once, after the fade.
  click(map->plate(1));
  escape();
  click(map->back_button());
  EXPECT_EQ(h.tree.get_global("stage_map_chapter"), 2);
  EXPECT_EQ(map->fade()->target(), WorldMap::STAGE_MAP);
  // The fade takes more than 0.2 s and no more than 0.4 s, so the old screen is still current
  // here. The chapter and mode are set before that, at the click.
  h.advance(0.2);
  EXPECT_EQ(screen_name(), WorldMap::SCREEN);
  h.advance(0.2);
  h.frame();
  EXPECT_EQ(screen_name(), WorldMap::STAGE_MAP);
}

TEST_F(WorldMapTest, BackAndEscapeLeadToTheLobby) {
  for (bool use_escape : {false, true}) {
    SCOPED_TRACE(use_escape);
    WorldMap* map = open<WorldMap>(WorldMap::SCREEN);
    h.advance(0.4);  // the opening fade has cleared
    if (use_escape) escape();
    else click(map->back_button());
    // Set at once, while the map is still the current screen; the lobby follows after the fade.
    EXPECT_TRUE(map->leaving());
    h.advance(0.4);
    h.frame();
    EXPECT_EQ(screen_name(), WorldMap::LOBBY);
  }
}

TEST_F(WorldMapTest, PlatesSitOnTheirTablePositionsAndCarryTutorialGroups) {
  WorldMap* map = open<WorldMap>(WorldMap::SCREEN);
  const auto* plate = map->plate(1);
  const engine::Vec2 centre{std::round(0.14f * 1152), std::round(0.79f * 648)};
  // The centre is rounded first and the corner after it: (161.28, 511.92) becomes (161, 512), and
  // the corner (53, 481.5) becomes (53, 482). Rounding once at the end could land a pixel away.
  EXPECT_EQ(plate->position(), engine::Vec2(std::round(centre.x - 108), std::round(centre.y - 30.5f)));
  EXPECT_TRUE(plate->is_in_group("tut_chapter_1"));
  EXPECT_EQ(plate->caption()->text(), "CHAPTER 1");
  EXPECT_EQ(plate->name_label()->text(), "Breezehold Meadow");
  EXPECT_LE(map->plate(2)->name_label()->get_combined_minimum_size().x, 118.0f) << "long names shrink to fit";
}

TEST_F(WorldMapTest, OnlyOpenPlatesGrowUnderThePointer) {
  WorldMap* map = open<WorldMap>(WorldMap::SCREEN);
  auto* open_plate = map->plate(1);
  h.move_to(open_plate->global_rect().center());
  h.advance_frames(0.2);
  EXPECT_FLOAT_EQ(open_plate->scale().x, 1.06f);
  EXPECT_EQ(open_plate->modulate(), (engine::Color{1.15f, 1.12f, 1.0f, 1}));
  auto* closed_plate = map->plate(4);
  h.move_to(closed_plate->global_rect().center());
  h.advance_frames(0.2);
  // Leaving the open plate has to undo both growth and brightness. The hover glow lives in
  // modulate and the closed tint in self_modulate, so the two are read separately.
  EXPECT_FLOAT_EQ(open_plate->scale().x, 1.0f);
  EXPECT_EQ(open_plate->modulate(), engine::Color::white());
  EXPECT_FLOAT_EQ(closed_plate->scale().x, 1.0f);
  EXPECT_EQ(closed_plate->self_modulate(), (engine::Color{0.78f, 0.8f, 0.88f, 0.92f}));
}

}  // namespace
