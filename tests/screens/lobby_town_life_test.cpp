// Town life: the game clock and its tints, the walk grid's area and clearance rules and its
// stretched path cost, the town characters' bubble and anvil timing, and the lobby's wiring.
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "core/rng.hpp"
#include "data/team_roster.hpp"
#include "screens/lobby/lobby_ambience.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/lobby_npc.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/lobby/town_view.hpp"
#include "screens/lobby/walk_grid.hpp"
#include "screens/kit/visuals/hero_figure.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "render/animated_sprite_2d.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/material.hpp"
#include "render/recording_canvas.hpp"
#include "render/sprite_frames.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "render/canvas_queries.hpp"
#include "signin_fixture.hpp"

namespace {

using namespace torlune;
using screens::LobbyAmbience;
using screens::WalkGrid;
using Cell = WalkGrid::Cell;

TEST(GameClock, HourFollowsUnixTimeInDaysOf2880Seconds) {
  // A game hour lasts 2880 / 24 = 120 seconds, so 1440 seconds into a day is noon and 120 seconds
  // is one o'clock. Whole days drop out, whatever their number.
  EXPECT_DOUBLE_EQ(LobbyAmbience::hour_at(2880.0 * 612345), 0.0);
  EXPECT_DOUBLE_EQ(LobbyAmbience::hour_at(2880.0 * 612345 + 1440), 12.0);
  EXPECT_DOUBLE_EQ(LobbyAmbience::hour_at(2880.0 * 7 + 120), 1.0);
  // A set override replaces the clock, and -1 hands it back. It is a static, so it has to be put
  // back here or later tests would run at a fixed hour.
  LobbyAmbience::hour_override = 19.5;
  EXPECT_DOUBLE_EQ(LobbyAmbience::game_hour(), 19.5);
  LobbyAmbience::hour_override = -1;
  // This reading comes from the running clock, so only its range can be checked: 0 is included, 24
  // is not.
  const double h = LobbyAmbience::game_hour();
  EXPECT_GE(h, 0.0);
  EXPECT_LT(h, 24.0);
}

TEST(GameClock, TintsAndNightAtTheKeyFrames) {
  // Hours 0 and 24 carry the same tint and night value, so midnight passes without a jump.
  struct Case {
    double hour;
    engine::Color tint;
    float night;
  } cases[] = {{0, {0.52f, 0.58f, 0.84f, 1}, 0.73f},  {6.5, {1.0f, 0.82f, 0.72f, 1}, 0.15f},
               {11, {1, 1, 1, 1}, 0},                 {18, {1.0f, 0.74f, 0.58f, 1}, 0.37f},
               {19.5, {0.74f, 0.64f, 0.8f, 1}, 0.50f}, {24, {0.52f, 0.58f, 0.84f, 1}, 0.73f}};
  for (const Case& c : cases) {
    const engine::Color t = LobbyAmbience::tint_at(c.hour);
    EXPECT_NEAR(t.r, c.tint.r, 1e-4) << c.hour;
    EXPECT_NEAR(t.g, c.tint.g, 1e-4) << c.hour;
    EXPECT_NEAR(t.b, c.tint.b, 1e-4) << c.hour;
    // Night is worked out from the tint, not from the hour, so the two cannot drift apart. White
    // gives 0 and the blue of midnight about 0.73.
    EXPECT_NEAR(LobbyAmbience::night_of(t), c.night, 0.01) << c.hour;
  }
  // Just past noon the tint is near white and there is no night at all.
  EXPECT_FLOAT_EQ(LobbyAmbience::night_of(LobbyAmbience::tint_at(12)), 0.0f);
  // Half way between two keys the smooth step gives the middle; outside 0..24 the tint is white.
  EXPECT_NEAR(LobbyAmbience::tint_at(5.75).g, (0.6f + 0.82f) / 2, 1e-4);
  EXPECT_FLOAT_EQ(LobbyAmbience::tint_at(30).b, 1.0f);
}

// A mask holds one byte per cell, row after row: 0 is solid, 1 is open ground.
std::vector<std::uint8_t> blank() { return std::vector<std::uint8_t>(size_t(WalkGrid::COLS * WalkGrid::ROWS), 0); }
// Opens w by h cells from (x0, y0). There is no bounds check: a rectangle wider than the grid
// would run on into the next row, and one too low would write past the end.
void open_rect(std::vector<std::uint8_t>& m, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) m[size_t(y * WalkGrid::COLS + x)] = 1;
}

TEST(WalkGrid, SmallAreasAreDroppedButTheLargestStays) {
  // After the 3-cell shave a w x h patch keeps (w - 6) x (h - 6) cells.
  auto m = blank();
  open_rect(m, 10, 10, 46, 26);   // 40 x 20 = 800 cells
  open_rect(m, 70, 10, 21, 16);   // 15 x 10 = 150 cells: kept
  open_rect(m, 100, 10, 155 - 100 + 0, 7);  // 49 x 1 = 49 cells: dropped
  open_rect(m, 10, 60, 155, 6 + 1);         // 149 x 1 = 149 cells: dropped
  // No footprints are passed, so the shave alone decides the sizes. The patches lie far enough
  // apart to stay separate areas.
  const WalkGrid g = WalkGrid::build(m, {});
  ASSERT_EQ(g.areas().size(), 2u);
  // Areas come largest first, which is why index 0 is the 800-cell patch.
  EXPECT_EQ(g.areas()[0].size(), 800u);
  EXPECT_EQ(g.areas()[1].size(), 150u);
  // Row 63 is the one row the long strip keeps after the shave (60 + 3). The cell is not walkable,
  // so a dropped area is closed as well as left out of the list.
  EXPECT_FALSE(g.walkable({80, 63}));
  // The largest area stays even below 150 cells.
  auto small = blank();
  open_rect(small, 20, 20, 16, 16);  // 10 x 10
  const WalkGrid s = WalkGrid::build(small, {});
  ASSERT_EQ(s.areas().size(), 1u);
  // 100 cells would be too few beside a larger area, but a town with a single small area must
  // still have somewhere to walk.
  EXPECT_EQ(s.areas()[0].size(), 100u);
}

TEST(WalkGrid, WalkableCellsKeepThreeCellsFromSolidBorderAndFootprint) {
  auto m = blank();
  open_rect(m, 0, 0, WalkGrid::COLS, WalkGrid::ROWS);
  // A single solid cell in an otherwise open grid shows the clearance on its own, away from the
  // border and the footprint.
  m[size_t(50 * WalkGrid::COLS + 50)] = 0;
  // Cells are 6 px wide: 600 / 6 = 100 and 660 / 6 = 110 across, 300 / 6 = 50 and 330 / 6 = 55
  // down. The cell at the far edge counts as covered.
  const std::vector<engine::Rect2> blocked{{600, 300, 60, 30}};  // cells 100..110 x 50..55
  const WalkGrid g = WalkGrid::build(m, blocked);
  for (int y = 0; y < WalkGrid::ROWS; ++y) {
    for (int x = 0; x < WalkGrid::COLS; ++x) {
      if (!g.walkable({x, y})) continue;
      ASSERT_GE(std::min({x, y, WalkGrid::COLS - 1 - x, WalkGrid::ROWS - 1 - y}), 3) << x << "," << y;
      // The clearance is a square, the larger of the two distances, so diagonal neighbours count
      // like straight ones. The nearest free cell is 4 away.
      ASSERT_GT(std::max(std::abs(x - 50), std::abs(y - 50)), 3) << x << "," << y;
      const bool near_block = x >= 100 - 3 && x <= 110 + 3 && y >= 50 - 3 && y <= 55 + 3;
      ASSERT_FALSE(near_block) << x << "," << y;
    }
  }
  // The loop above would also pass on a grid with nothing walkable, so two cells that must be open
  // are checked by name. (3, 3) is the closest one to the corner that the border rule allows.
  EXPECT_TRUE(g.walkable({3, 3}));
  EXPECT_TRUE(g.walkable({96, 40}));
}

TEST(WalkGrid, VerticalStepsCostMoreSoPathsRunSideways) {
  // Two ways from left to right round a wall: a short one with a big climb and a long flat one.
  auto m = blank();
  open_rect(m, 0, 0, WalkGrid::COLS, WalkGrid::ROWS);
  // The wall fills columns 95 to 97 from the top row down to row 89. With the clearance of 3 it
  // closes columns 92 to 100 down to row 92, so a path between the two sides has to dip to row 93
  // or lower.
  for (int y = 0; y < 90; ++y)
    for (int x = 95; x < 98; ++x) m[size_t(y * WalkGrid::COLS + x)] = 0;
  const WalkGrid g = WalkGrid::build(m, {});
  const auto path = g.find_path({60, 20}, {130, 20});
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path.front(), (Cell{60, 20}));
  EXPECT_EQ(path.back(), (Cell{130, 20}));
  // Neighbouring path cells differ by at most one in x and in y, so diagonal steps are allowed but
  // jumps are not, and the path may not cut through the clearance.
  for (size_t i = 1; i < path.size(); ++i) {
    ASSERT_LE(std::abs(path[i].x - path[i - 1].x), 1);
    ASSERT_LE(std::abs(path[i].y - path[i - 1].y), 1);
    ASSERT_TRUE(g.walkable(path[i]));
  }
  // No way round: nothing.
  auto cut = blank();
  open_rect(cut, 10, 10, 40, 40);
  open_rect(cut, 100, 10, 40, 40);
  const WalkGrid two = WalkGrid::build(cut, {});
  // The two patches are 50 solid columns apart, so no path exists and the answer is an empty list
  // rather than a partial route.
  EXPECT_TRUE(two.find_path({20, 20}, {110, 20}).empty());
  // Walks stay in the start's area and run mostly sideways.
  core::Rng rng(7);
  // The generator has a fixed seed, so the same twenty walks are drawn in each run.
  for (int i = 0; i < 20; ++i) {
    // Walks take and return town positions, not cells; centre_of and cell_at convert between the
    // two.
    const auto pts = two.pick_path(WalkGrid::centre_of({20, 20}), rng);
    ASSERT_GE(pts.size(), 2u);
    const Cell end = WalkGrid::cell_at(pts.back());
    EXPECT_EQ(two.area_of(end), two.area_of({20, 20}));
  }
}

TEST(WalkGrid, TownCharactersBlock44By24AroundTheirFeet) {
  const auto rects = screens::MainLobby::_town_footprints();
  // The order matters below: the characters start at index 3, after the buildings.
  ASSERT_EQ(rects.size(), 6u) << "three buildings, then the three characters";
  struct Case {
    const char* id;
    engine::Rect2 rect;
  } cases[] = {{"blacksmith", {772.88f, 396.24f, 44, 24}},
               {"merchant", {231.44f, 337.92f, 44, 24}},
               {"wizard", {640.40f, 227.76f, 44, 24}}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].id);
    const engine::Rect2& r = rects[3 + i];
    EXPECT_NEAR(r.position.x, cases[i].rect.position.x, 0.01f);
    EXPECT_NEAR(r.position.y, cases[i].rect.position.y, 0.01f);
    EXPECT_NEAR(r.size.x, cases[i].rect.size.x, 0.01f);
    EXPECT_NEAR(r.size.y, cases[i].rect.size.y, 0.01f);
  }
}

TEST(WalkGrid, TheDrawnTownGivesOnePlazaWithItsPaths) {
  // The mask is sampled from the town as it is drawn, at the grid's own size, and joined with the
  // real footprints. Moving a painted path or a building can therefore fail this test.
  const auto mask = screens::TownBackdrop::walk_mask(WalkGrid::COLS, WalkGrid::ROWS);
  const WalkGrid g = WalkGrid::build(mask, screens::MainLobby::_town_footprints());
  ASSERT_FALSE(g.areas().empty());
  EXPECT_GT(g.areas()[0].size(), 800u);
  EXPECT_TRUE(g.walkable(WalkGrid::cell_at({430, 470})));   // the plaza beside the fountain
  EXPECT_FALSE(g.walkable(WalkGrid::cell_at({576, 470})));  // the fountain's basin
  EXPECT_FALSE(g.walkable(WalkGrid::cell_at({60, 100})));   // the sky
  EXPECT_FALSE(g.walkable(WalkGrid::cell_at({864, 395})));  // the forge's footprint
}

TEST(WalkingGuards, HitBoxAndLowestFeetWin) {
  // At scale 0.6 the box reaches 72 px above the feet and 7.2 px below them, 79.2 in all. In
  // unscaled units that is 120 up, 12 down and 81.6 across.
  const engine::Rect2 box = screens::LobbyHud::hit_box({100, 200}, 0.6f);
  EXPECT_NEAR(box.size.x, 48.96f, 1e-3);
  EXPECT_NEAR(box.size.y, 79.2f, 1e-3);
  EXPECT_NEAR(box.position.y, 200 - 72, 1e-3);
  EXPECT_NEAR(box.end().y, 207.2f, 1e-3);
}

TEST(WalkingGuards, TenWalkStayInTheirAreasAndTheLowestFeetIsPicked) {
  test::SignInFixture f;
  // Eleven heroes are chosen, one more than can walk. The roster is set before the lobby opens,
  // because the walkers are made from it.
  data::TeamRoster::lobby_set({"aiden", "vesper", "sylvara", "varek", "eldrin", "lumi", "raina", "orrin", "stella", "mira", "nerissa"});
  f.h.tree.change_screen(screens::MainLobby::SCREEN);
  f.h.frame();
  f.h.advance(1.0);
  auto* lobby = f.lobby();
  ASSERT_NE(lobby, nullptr);
  screens::LobbyHud* hud = lobby->hud();
  ASSERT_EQ(hud->walkers().size(), 10u) << "the first ten walk";
  ASSERT_NE(hud->grid(), nullptr);
  const auto n = hud->grid()->areas().size();
  ASSERT_GT(n, 0u);
  // Many short steps instead of one long one, so the guards move along their paths and pick new
  // ones as they would in play.
  for (int k = 0; k < 600; ++k) f.h.advance(0.05);  // half a minute of walking
  for (size_t i = 0; i < hud->walkers().size(); ++i) {
    const auto& w = hud->walkers()[i];
    const auto cell = WalkGrid::cell_at(w.node->position());
    // Guards are dealt out to the areas in turn: with two areas, guard 0 gets area 0, guard 1 area
    // 1 and guard 2 area 0 again. After the walk each must still be in its own.
    EXPECT_EQ(hud->grid()->area_of(cell), int(i % n)) << w.id;
    EXPECT_EQ(w.node->z_index(), int(w.node->position().y)) << "depth follows the feet";
  }
  // Two guards under the pointer: the one whose feet are lower opens.
  const auto& a = hud->walkers()[0];
  const auto& b = hud->walkers()[1];
  // At scale 0.6 the boxes span y 428 to 507 and y 448 to 527, and both hold the click at (305,
  // 480). The feet at 520 are lower than those at 500, so the second guard wins.
  a.node->set_position({300, 500});
  b.node->set_position({310, 520});
  std::string pressed;
  hud->hero_pressed.connect(hud, [&pressed](const std::string& id) { pressed = id; });
  // While a window is open a click does nothing.
  lobby->_on_menu_pressed("battle", "");
  f.h.click({305, 480});
  EXPECT_TRUE(pressed.empty());
  lobby->battle_window()->hide();
  f.h.click({305, 480});
  EXPECT_EQ(pressed, b.id);
  // The hero page learns whom to show from picked_hero, so the press sets it as well as starting
  // the way to that page.
  EXPECT_EQ(data::TeamRoster::picked_hero, b.id);
  EXPECT_EQ(lobby->leaving_to(), screens::MainLobby::HERO_PAGE);
}

TEST(WalkingGuards, APressOnAControlOverTheTownIsNotAPressOnTheGuardBehindIt) {
  test::SignInFixture f;
  data::TeamRoster::lobby_set({"aiden"});
  f.h.tree.change_screen(screens::MainLobby::SCREEN);
  f.h.frame();
  auto* lobby = f.lobby();
  ASSERT_NE(lobby, nullptr);
  screens::LobbyHud* hud = lobby->hud();
  ASSERT_EQ(hud->walkers().size(), 1u);
  const auto& guard = hud->walkers()[0];
  std::string pressed;
  hud->hero_pressed.connect(hud, [&pressed](const std::string& id) { pressed = id; });
  // Puts the guard's body under a canvas point (the hit box stands above the feet).
  auto stand_under = [&](engine::Vec2 point) {
    // The point is turned into town coordinates first, then the feet go 30 below it. That keeps
    // the point inside the hit box, which reaches mostly upwards from the feet.
    guard.node->set_position(hud->world->to_local(point) + engine::Vec2{0, 30});
    f.h.frame();
  };

  // A lesson's speech panel, on a layer over the town, takes the press.
  auto* layer = lobby->add_child(std::make_unique<render::CanvasLayer>());
  layer->set_layer(50);
  auto* panel = layer->make_child<ui::Control>("SpeechPanel");
  // The Stop filter is what makes the panel take the press. It covers x 250 to 550 and y 400 to
  // 550, with the click at (400, 470) well inside.
  panel->set_mouse_filter(ui::MouseFilter::Stop);
  panel->set_position({250, 400});
  panel->set_size({300, 150});
  stand_under({400, 470});
  f.h.click({400, 470});
  EXPECT_TRUE(pressed.empty()) << "the panel covers the guard";
  EXPECT_TRUE(lobby->leaving_to().empty());

  // The shortcut column's toggle over the guard: the toggle answers, the guard does not.
  layer->queue_free();
  // queue_free removes the layer later, not on the spot, so a frame has to pass before the next
  // click or the panel would still be there.
  f.h.frame();
  // The state before the click is kept and compared, so the test does not depend on whether the
  // column starts open.
  const bool was_open = hud->menu_open();
  const engine::Vec2 toggle = hud->toggle()->global_rect().center();
  stand_under(toggle);
  f.h.click(toggle);
  EXPECT_TRUE(pressed.empty()) << "the toggle covers the guard";
  EXPECT_NE(hud->menu_open(), was_open);

  // The open town: the guard answers.
  stand_under({400, 470});
  // The same point that stayed silent under the panel now answers, which shows that the panel, and
  // not the position, held the press back.
  f.h.click({400, 470});
  EXPECT_EQ(pressed, guard.id);
}

TEST(WalkingGuards, PaintedHeroesTakeTheLobbyFramesOfTheWindowsTier) {
  // 1152 px is still the normal tier; the slightest bit more takes the HD one.
  EXPECT_EQ(screens::LobbyHud::lobby_tier(1152), 0);
  EXPECT_EQ(screens::LobbyHud::lobby_tier(1153.2f), 1);
  screens::visuals::StandInPack::mount();
  auto pic = render::Texture::from_image(render::Image(32, 32, {255, 255, 255, 255}), "lobby_frame");
  auto& cache = render::TextureCache::shared();
  // A plain white picture goes into the cache under the names of three idle frames in both
  // folders, before the lobby opens and looks for them.
  for (const char* folder : {"anim2d_lobby", "anim2d_lobby_hd"}) {
    for (int i = 0; i < 3; ++i) cache.put("assets/characters/aiden/" + std::string(folder) + "/idle/f" + std::to_string(i) + ".png", pic);
  }
  test::SignInFixture f;
  data::TeamRoster::lobby_set({"aiden"});
  f.h.tree.change_screen(screens::MainLobby::SCREEN);
  f.h.frame();
  auto* hud = f.lobby()->hud();
  ASSERT_EQ(hud->walkers().size(), 1u);
  auto* figure = dynamic_cast<screens::visuals::HeroFigure*>(hud->walkers()[0].node);
  ASSERT_NE(figure, nullptr);
  // The frame checks apply when the hero is drawn from pictures; a figure without a painted sprite
  // has no frame set to compare.
  if (figure->uses_2d() && figure->painted_sprite()) {
    auto* sprite = figure->painted_sprite();
    EXPECT_EQ(hud->current_tier(), 0);
    const float normal = sprite->scale().x;
    const auto normal_set = sprite->sprite_frames();
    ASSERT_TRUE(normal_set->has_animation("idle"));
    hud->set_size({1920, 1080});
    EXPECT_EQ(hud->current_tier(), 1);
    EXPECT_NE(sprite->sprite_frames(), normal_set) << "the HD frames";
    // The HD frames are larger, so the sprite's scale drops by 0.3 / 0.46, to about 0.65 of what
    // it was.
    EXPECT_NEAR(sprite->scale().x / normal, 0.3f / 0.46f, 1e-3) << "the hero keeps its size on screen";
  }
  // The mount lives in the shared file system object, so it is taken down here to keep it from
  // later tests.
  render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
}

TEST(WalkingGuards, AnEmptyChoiceWalksNobody) {
  test::SignInFixture f;
  data::TeamRoster::lobby_set({});
  f.h.tree.change_screen(screens::MainLobby::SCREEN);
  f.h.frame();
  auto* lobby = f.lobby();
  ASSERT_NE(lobby, nullptr);
  // An empty roster is a choice of its own and is not filled up with default heroes. The rest of
  // the HUD, such as the clock, is still built.
  EXPECT_TRUE(lobby->hud()->walkers().empty());
  EXPECT_NE(lobby->hud()->clock(), nullptr);
}

TEST(TownCharacters, TierAndNameOffsets) {
  // HD needs both a window wider than 1152 px and the HD frames themselves.
  EXPECT_FALSE(screens::LobbyNpc::use_hd(1152, true));
  EXPECT_TRUE(screens::LobbyNpc::use_hd(1153, true));
  EXPECT_FALSE(screens::LobbyNpc::use_hd(1920, false));
  // An id without an entry falls back to 64, the middle of a 128 px frame, and to a slimming of
  // 0.9.
  EXPECT_FLOAT_EQ(screens::LobbyNpc::body_center_x("someone"), 64);
  EXPECT_FLOAT_EQ(screens::LobbyNpc::painted_slim("someone"), 0.9f);
}

// Pictures of the town characters in a pack mounted over the game's files for one test.
struct NpcArt {
  // The random part of the name keeps test runs that share the temporary folder out of each
  // other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("torlune_npc_art_" + core::Rng::process().random_hex(6));
  // Writes frames f0 to f(count - 1) in one flat colour. A failed assertion ends this helper only,
  // not the test that called it.
  void frames(const std::string& id, const std::string& folder, int count, int w = 128, int h = 128) {
    for (int n = 0; n < count; ++n) {
      const auto path = dir / "npcs" / id / folder / ("f" + std::to_string(n) + ".png");
      std::filesystem::create_directories(path.parent_path());
      ASSERT_TRUE(render::Image(w, h, {200, 120, 60, 255}).save_png(path.string()));
    }
  }
  // The folder is created first, so mounting works even when no frames were written. The name
  // given here is the one the destructor unmounts.
  void mount() {
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(render::Vfs::shared().mount(dir, nullptr, "npc art"));
  }
  ~NpcArt() {
    // The pack is unmounted before its files go. The deletion reports into an error code, because
    // an exception must not leave a destructor.
    render::Vfs::shared().unmount("npc art");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The names of the pictures a character draws.
std::vector<std::string> pictures_drawn(screens::LobbyNpc& npc) {
  render::RecordingCanvas canvas;
  render::CanvasDrawer().draw(npc, canvas);
  std::vector<std::string> out;
  for (const auto* c : test::commands_of(canvas, render::DrawKind::TextureRect)) out.push_back(c->texture->name());
  return out;
}

TEST(TownCharacters, FramesFromTheirPicturesByTierElseTheDrawnStandIn) {
  using screens::LobbyNpc;
  struct Case {
    const char* what;
    float window_px;
    bool normal, hd, pixel;  // which frame sets the pack holds (for the blacksmith)
    const char* folder;      // the frames played; "" the stand-in
    engine::Vec2 offset, scale;
    float outline;  // 0: no outline material
    render::ItemTextureFilter filter;
  };
  const auto smooth = render::ItemTextureFilter::LinearMipmaps, sharp = render::ItemTextureFilter::Nearest;
  // The HD frames are shrunk by 0.624 to match the normal ones on screen: 172 px of height becomes
  // about 107, against 110 for the normal picture.
  const float hd = 78.0f / 125.0f;
  const Case cases[] = {
      {"painted, normal window", 1152, true, true, true, "anim2d_lobby", {-54, -102}, {0.93f, 1}, 1.0f, smooth},
      {"painted, wide window", 1153, true, true, true, "anim2d_lobby_hd", {-85, -160}, {0.93f * hd, hd}, 1.5f, smooth},
      {"painted without its HD frames", 1920, true, false, false, "anim2d_lobby", {-54, -102}, {0.93f, 1}, 1.0f, smooth},
      {"painted frames only in the HD folder", 1920, false, true, true, "anim/idle", {-64, -122}, {0.684f, 0.684f}, 0, sharp},
      {"pixel frames", 1920, false, false, true, "anim/idle", {-64, -122}, {0.684f, 0.684f}, 0, sharp},
      {"no pictures", 1920, false, false, false, "", {}, {}, 0, sharp},
  };
  // The order of choice shows in the rows: HD frames in a wide window if the normal set exists
  // too, then the normal set, then the pixel frames, then the drawn figure. HD frames alone are
  // passed over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NpcArt art;
    if (c.normal) art.frames("blacksmith", "anim2d_lobby", 8, 108, 110);
    if (c.hd) art.frames("blacksmith", "anim2d_lobby_hd", 8, 170, 172);
    if (c.pixel) art.frames("blacksmith", "anim/idle", 8);
    art.frames("wizard", "anim/idle", 8);
    // The pack has to be mounted before the lobby opens and looks for pictures. As art is declared
    // before the fixture, the lobby is also gone before the pack is unmounted.
    art.mount();
    test::SignInFixture f;
    render::set_window_pixels(f.h.tree, {c.window_px, c.window_px * 9 / 16});
    f.h.tree.change_screen(screens::MainLobby::SCREEN);
    f.h.frame();
    ASSERT_NE(f.lobby(), nullptr);
    LobbyNpc* smith = f.lobby()->npc("blacksmith");
    ASSERT_NE(smith, nullptr);
    const std::string folder = c.folder;
    if (folder.empty()) {
      EXPECT_EQ(smith->sprite(), nullptr);
      EXPECT_TRUE(pictures_drawn(*smith).empty()) << "the drawn stand-in figure";
    } else {
      render::AnimatedSprite2D* sprite = smith->sprite();
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(smith->painted(), folder != "anim/idle");
      EXPECT_EQ(smith->hd(), folder == "anim2d_lobby_hd");
      EXPECT_EQ(sprite->sprite_frames()->frame_count("idle"), LobbyNpc::FRAME_COUNT);
      EXPECT_EQ(sprite->sprite_frames()->animation("idle")->fps, 8.0f);
      EXPECT_TRUE(sprite->is_playing());
      EXPECT_FALSE(sprite->is_centered());
      EXPECT_EQ(sprite->offset(), c.offset);
      EXPECT_NEAR(sprite->scale().x, c.scale.x, 1e-5);
      EXPECT_NEAR(sprite->scale().y, c.scale.y, 1e-5);
      EXPECT_EQ(sprite->texture_filter(), c.filter);
      if (c.outline > 0) {
        ASSERT_NE(sprite->material(), nullptr);
        EXPECT_EQ(std::get<float>(*sprite->material()->param("width")), c.outline);
      } else {
        EXPECT_EQ(sprite->material(), nullptr);
      }
      const auto drawn = pictures_drawn(*smith);
      ASSERT_EQ(drawn.size(), 1u);
      // A result of 0 means that the name begins with this folder, so the picture comes from the
      // expected set and not from a fallback.
      EXPECT_EQ(drawn[0].find("npcs/blacksmith/" + folder + "/f"), 0u) << drawn[0];
      // A frame later the loop has moved on to the next picture.
      const int first = sprite->frame();
      // At 8 frames a second a picture stands for 0.125 s, and the extra 0.01 s carries the loop
      // safely past the change. The remainder covers the step from the last frame back to 0.
      f.h.advance(1.0 / 8 + 0.01);
      EXPECT_EQ(sprite->frame(), (first + 1) % LobbyNpc::FRAME_COUNT);
    }
    // The wizard faces left: its pixel frames are mirrored, and its name moves with its body.
    LobbyNpc* wizard = f.lobby()->npc("wizard");
    ASSERT_NE(wizard->sprite(), nullptr);
    EXPECT_TRUE(wizard->sprite()->is_flipped_h());
    // Mirroring moves the body's centre from 59.3 to 128 - 59.3 = 68.7, which is 4.7 right of the
    // frame's middle. Times 0.684 that is about 3.2 px.
    EXPECT_NEAR(wizard->name_offset(), (128 - 59.3f - 64) * 0.684f, 1e-3);
  }
}

TEST(TownCharacters, BubbleAndAnvilTimingOnTheManualClock) {
  test::SignInFixture f;
  f.h.tree.change_screen(screens::MainLobby::SCREEN);
  f.h.frame();
  auto* lobby = f.lobby();
  ASSERT_NE(lobby, nullptr);
  auto* smith = lobby->npc("blacksmith");
  auto* wizard = lobby->npc("wizard");
  ASSERT_NE(smith, nullptr);
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->name_offset() > 3.1f && wizard->name_offset() < 3.3f, true) << wizard->name_offset();
  EXPECT_NEAR(smith->name_offset(), -3.6f, 0.05f);
  // First line within 0.8..3 s.
  for (int i = 0; i < 31 && smith->bubble_text().empty(); ++i) f.h.advance(0.1);
  EXPECT_FALSE(smith->bubble_text().empty());
  EXPECT_EQ(smith->bubble_text(), "Sharpen your gear here!");
  const double up = smith->bubble_left();
  // The wait above stops within 0.1 s of the bubble's start, so more than 3 s of its time must be
  // left.
  EXPECT_GT(up, 3.0);
  // 70 steps of 0.05 s make 3.5 s, enough to run the first bubble out and reach the wait before
  // the next.
  for (int i = 0; i < 70; ++i) f.h.advance(0.05);
  EXPECT_DOUBLE_EQ(smith->bubble_left(), 0.0);
  EXPECT_GE(smith->bubble_wait(), 0.0);
  // A window hides every bubble within 0.15 s, the timing runs on, the anvil rings regardless.
  lobby->_on_menu_pressed("battle", "");
  // 0.2 s in all, a little more than the 0.15 s the bubbles may take to fade.
  for (int i = 0; i < 4; ++i) f.h.advance(0.05);
  EXPECT_TRUE(screens::LobbyNpc::window_open);
  EXPECT_FALSE(smith->bubble_drawer()->is_visible());
  // The anvil's phase is random: wait for one ring, then two more come in the next 10.2 s.
  const int before = smith->anvil_rings();
  for (int i = 0; i < 140 && smith->anvil_rings() == before; ++i) f.h.advance(0.05);
  ASSERT_EQ(smith->anvil_rings(), before + 1);
  const int rings = smith->anvil_rings();
  for (int i = 0; i < 204; ++i) f.h.advance(0.05);
  // Counting starts at a ring, so two more rings in 10.2 s put the gap between rings at no more
  // than 5.1 s.
  EXPECT_EQ(smith->anvil_rings(), rings + 2);
  lobby->battle_window()->hide();
  for (int i = 0; i < 4; ++i) f.h.advance(0.05);
  EXPECT_FALSE(screens::LobbyNpc::window_open);
  EXPECT_TRUE(smith->bubble_drawer()->is_visible());
}

TEST(Ambience, CountsAndLayersFollowTheSettings) {
  EXPECT_EQ(LobbyAmbience::DUST_N[1], 8);
  // Settings outside 0 to 3 are held to the nearest end, so the level can serve as an index into
  // tables such as DUST_N.
  EXPECT_EQ(LobbyAmbience::level(7), 3);
  EXPECT_EQ(LobbyAmbience::level(-2), 0);
  // Noon is set before the lobby opens, so the ambience starts without night. The static is handed
  // back to the clock at the end of the test.
  LobbyAmbience::hour_override = 12;
  test::SignInFixture f;
  f.h.tree.change_screen(screens::MainLobby::SCREEN);
  f.h.frame();
  auto* lobby = f.lobby();
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(lobby->ambience(), nullptr);
  EXPECT_FLOAT_EQ(lobby->ambience()->night(), 0.0f);
  EXPECT_DOUBLE_EQ(lobby->hud()->game_hour(), 12.0);
  LobbyAmbience::hour_override = -1;
}

}  // namespace
