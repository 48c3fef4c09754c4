// The skill effects and status marks through the GL back end: a sheet of the 17 effect kinds at
// mid-life and a sheet of the drawn status marks on stand-in figures, written to
// $TORLUNE_TEST_ARTIFACTS at two sizes, and a small golden image of four drawn kinds and one
// additive strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_field.hpp"
#include "battle/battle_unit.hpp"
#include "render/canvas_layer.hpp"
#include "render/node_2d.hpp"
#include "render/vfs.hpp"
#include "render/golden.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/kit/fx/fx_recipes.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/battle_view/fx/status_visuals.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "screens/kit/visuals/unit_figures.hpp"
#include "data/team_roster.hpp"
#include "services/ui_fonts.hpp"
#include "test_dir.hpp"
#include "ui/theme.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::fx::SkillFx;
using K = SkillFx::Kind;
namespace palette = screens::fx::palette;

// Draws skill effects and status marks at chosen moments, as sheets for the eye and as one image
// compared with a stored golden. Effects go through place(), which freezes them at a given
// progress, while the status sheet builds real battle units and lets BattleEffects react to their
// statuses. The sheets are laid out in 1152x648 units and scaled by a parent node. The sheet tests
// call TearDown() after each size to free the window for the next, and GoogleTest runs it once
// more at the end, so it must bear repeated calls.
struct SkillFxGl : test::UiGlTest {
  using test::UiGlTest::TearDown;
  void SetUp() override {
    screens::visuals::StandInPack::mount();
    SkillFx::clear_caches();
    screens::fx::StatusVisuals::clear_caches();
  }
  // The unmount sits in the destructor and not in TearDown(), because the sheet tests call
  // TearDown() between sizes and still need the pack for the second one.
  ~SkillFxGl() override {
    render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
    data::TeamRoster::clear_art_caches();
    SkillFx::clear_caches();
  }
};

// One effect frozen at progress p (a life long enough that the frames of a render do not move it).
SkillFx* place(engine::Node& parent, K kind, engine::Vec2 at, engine::Color color, double radius, double p,
               engine::Vec2 to = {0, 0}) {
  auto node = std::make_unique<SkillFx>();
  node->kind = kind;
  node->color = color;
  node->radius = radius;
  node->to_pos = to;
  node->life = 1e9;
  node->set_position(at);
  // The parent takes ownership; the returned pointer is good only while the parent keeps the node.
  SkillFx* made = parent.add_child(std::move(node));
  // Written after add_child(), so nothing the node does while being added can overwrite p.
  made->progress = p;
  return made;
}

// `to` is relative to the effect's own position, and `offset` shifts that position from the middle
// of the cell. For kinds that span a distance the offset takes back half of it: the beam starts at
// (-60, 20) and ends at (60, -20), centred in its cell.
struct Cell {
  K kind;
  engine::Color color;
  double radius, p;
  engine::Vec2 to, offset;
};

// The 17 kinds in a grid of 6 columns, each at a moment where it shows its shape best.
void lay_out_kinds(engine::Node& root) {
  const Cell cells[] = {
      {K::RING, palette::AEGIS_COLOR, 60, 0.35, {}, {0, 20}},
      {K::CONVERGE, palette::RIFT_COLOR, 60, 0.3, {}, {0, 0}},
      {K::BURST, palette::GOLD_COLOR, 60, 0.3, {}, {0, 0}},
      {K::BEAM, palette::HOLY_COLOR, 0, 0.5, {120, -40}, {-60, 20}},
      {K::STREAK, palette::WIND_COLOR, 0, 0.45, {130, 0}, {-65, 40}},
      {K::RISE, palette::HEAL_COLOR, 50, 0.5, {}, {0, 40}},
      {K::BARRIER, SkillFx::AEGIS_COLOR, 0, 1.0, {}, {0, 50}},
      {K::SWIRL, palette::BREEZE_COLOR, 55, 0.35, {}, {0, 10}},
      {K::DROPS, palette::WATER_COLOR, 60, 0.45, {}, {0, 50}},
      {K::SPLASH, palette::FOAM_COLOR, 45, 0.35, {}, {0, 40}},
      {K::WAVE, palette::WATER_COLOR, 60, 0.45, {}, {0, 55}},
      {K::CRESCENT, palette::WIND_COLOR, 36, 0.3, {140, 0}, {-70, 0}},
      {K::NOTES, palette::PETAL_COLOR, 36, 0.45, {}, {0, 55}},
      {K::GLOWRINGS, palette::EMERALD_COLOR, 55, 0.4, {}, {0, 20}},
      {K::TORNADO, palette::WIND_COLOR, 34, 0.5, {}, {0, 60}},
      {K::STRIP, palette::STAR_COLOR, 120, 0.4, {}, {0, 0}},
      {K::CHAIN, palette::RIFT_GLOW_COLOR, 0, 0.5, {130, -20}, {-65, 10}},
  };
  // The strip is made under this name before the STRIP cell refers to it.
  screens::fx::stand_in_strip("sheet_burst", palette::STAR_COLOR);
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    const Cell& c = cells[i];
    // Column is i % 6 and row is i / 6. For i = 8 that gives column 2, row 1 and the centre (480,
    // 320); the last cell, i = 16, lies at (864, 530), still inside 1152x648.
    const engine::Vec2 centre{static_cast<float>(96 + 192 * (i % 6)), static_cast<float>(110 + 210 * (i / 6))};
    SkillFx* fx = place(root, c.kind, centre + c.offset, c.color, c.radius, c.p, c.to);
    if (c.kind == K::STRIP) {
      fx->strip_name = "sheet_burst";
      // The strip gets a real life in place of the huge one, so the single 1/60 s step before the
      // render is nearly 3% of it, not next to nothing.
      fx->life = 0.6;
    }
    if (c.kind == K::BARRIER) {
      // The node stands 50 below the middle of its cell, so a dome centre 52 above the node brings
      // the dome back to about the middle.
      fx->dome_center = {0, -52};
    }
  }
}

TEST_F(SkillFxGl, SheetOfTheSeventeenKinds) {
  for (const auto& [w, h] : {std::pair{1152, 648}, std::pair{1920, 1080}}) {
    if (!open_window(w, h)) GTEST_SKIP() << "no GL context";
    test::BattleField f;
    render::set_canvas_size(f.tree, {float(w), float(h)});
    auto* root = f.tree.root().make_child<render::Node2D>("Sheet");
    // Both factors are 1.67 at 1920x1080, so circles stay round. A size with another aspect ratio
    // would stretch the sheet.
    root->set_scale({w / 1152.0f, h / 648.0f});
    lay_out_kinds(*root);
    f.tree.step(1.0 / 60);
    const render::Image img = render(f.tree, render::Color::rgba8(34, 38, 52));
    save_artifact(img, "skill_fx_kinds_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    TearDown();
  }
}

TEST_F(SkillFxGl, SheetOfTheStatusMarks) {
  // Each entry is the set of statuses on one figure. Sets of two or three show how marks share a
  // unit.
  const std::vector<std::vector<battle::Kind>> rows{
      {battle::Kind::FREEZE},           {battle::Kind::STUN},    {battle::Kind::SLEEP},
      {battle::Kind::FEAR},             {battle::Kind::SILENCE}, {battle::Kind::BURN},
      {battle::Kind::BLEED},            {battle::Kind::POISON, battle::Kind::REGEN},
      {battle::Kind::SHIELD},           {battle::Kind::REFLECT}, {battle::Kind::IMMORTAL},
      {battle::Kind::CC_IMMUNE, battle::Kind::DEBUFF_IMMUNE},    {battle::Kind::TAUNT},
      {battle::Kind::SHIELD, battle::Kind::REFLECT, battle::Kind::IMMORTAL}};
  // One hero per column: r % 7 picks both the figure and the x position, so the two lines of the
  // sheet repeat the same seven heroes.
  const char* heroes[] = {"AidenHero", "LumiHero", "RainaHero", "VesperHero", "SylvaraHero", "StellaHero", "OrrinHero"};
  for (const auto& [w, h] : {std::pair{1152, 648}, std::pair{1920, 1080}}) {
    if (!open_window(w, h)) GTEST_SKIP() << "no GL context";
    test::TempUserDir dir;
    test::BattleField f;
    screens::BattleEffects effects;
    // Set before the first unit is made, since the units are constructed with this context.
    f.ctx.fx = &effects;
    render::set_canvas_size(f.tree, {float(w), float(h)});
    auto* zoom = f.tree.root().make_child<render::Node2D>("Zoom");
    zoom->set_scale({w / 1152.0f, h / 648.0f});
    battle::BattleUnit* taunter = nullptr;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      data::HeroData d = test::plain_record("unit" + std::to_string(r), 1000);
      auto* u = zoom->make_child<battle::BattleUnit>(f.ctx, d.hero_id);
      u->is_player_team = true;
      u->position = {static_cast<float>(90 + 160 * (r % 7)), static_cast<float>(260 + 300 * (r / 7))};
      u->visual_sprite = screens::visuals::attach_unit_figure(*u, heroes[r % 7], 1.0);
      u->setup_unit(d);
      effects.bind_overhead(*u, {{-50, -153}, 10 + static_cast<int>(r), true});
      // Unit 0 is kept as the source for the TAUNT set, which comes much later at r = 12, so the
      // pointer is filled by then. The other statuses are applied without a source.
      if (r == 0) taunter = u;
      battle::StatusData data;
      data.amount = 50;
      for (battle::Kind k : rows[r]) u->apply_status(k, 3, data, k == battle::Kind::TAUNT ? taunter : nullptr);
      if (r + 1 == rows.size()) {  // the standing dome wins over every other shell, fitted to the figure
        SkillFx::aegis_barrier(*u, 0.0);
        // The dome is not a status, so adding it changes none. The signal is emitted by hand to
        // make the listeners look at the unit again with the dome standing.
        u->statuses_changed.emit();
      }
    }
    f.tree.advance(2.0);  // the words of the applied statuses have gone
    f.tree.step(1.0 / 60);
    const render::Image img = render(f.tree, render::Color::rgba8(40, 46, 58));
    save_artifact(img, "status_marks_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    TearDown();
  }
}

TEST_F(SkillFxGl, GoldenOfFourDrawnKindsAndAnAdditiveStrip) {
  if (!open_window(320, 120)) GTEST_SKIP() << "no GL context";
  test::BattleField f;
  render::set_canvas_size(f.tree, {320, 120});
  auto* root = f.tree.root().make_child<render::Node2D>("Golden");
  place(*root, K::BURST, {40, 60}, palette::GOLD_COLOR, 36, 0.3);
  place(*root, K::RING, {100, 80}, palette::AEGIS_COLOR, 30, 0.4);
  place(*root, K::BEAM, {130, 30}, palette::HOLY_COLOR, 0, 0.5, {60, 40});
  place(*root, K::CHAIN, {200, 90}, palette::RIFT_GLOW_COLOR, 0, 0.5, {50, -60});
  screens::fx::stand_in_strip("golden_burst", palette::WATER_COLOR);
  SkillFx* strip = place(*root, K::STRIP, {280, 60}, {1, 1, 1}, 64, 0.3);
  strip->strip_name = "golden_burst";
  strip->life = 0.6;
  strip->progress = 0.3;
  // Steps of zero seconds run the tree without moving time, which keeps the image repeatable. The
  // strip has a short life, so its progress is set again between the two steps.
  f.tree.step(0.0);
  strip->progress = 0.3;
  f.tree.step(0.0);
  const render::Image img = render(f.tree, render::Color::rgba8(20, 22, 30));
  // Saved before the comparison, so the picture is there to look at when the golden does not
  // match. An empty string from match_golden() means a match.
  save_artifact(img, "skill_fx_golden.png");
  EXPECT_EQ(test::match_golden(img, "skill_fx_kinds", 6), "");
}

}  // namespace
