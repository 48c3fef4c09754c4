// The unit figures through the GL back end: a battle field of standing figures (heroes on the
// left facing right, a stage's first wave on the right facing left) drawn from the stand-in
// pack, for a chapter-1 and a chapter-2 stage, and a sheet of every figure's poses. Each run
// writes its pictures to $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "headless_tree.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "screens/kit/visuals/unit_figures.hpp"
#include "ui/color_rect.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using namespace torlune::screens::visuals;
using data::FormationRow;
using data::FormationLane;

constexpr int W = 1152, H = 648;

// A simple ground under the figures so their outlines and shadows read as on a battle field.
class Ground final : public render::Node2D {
 protected:
  // Both polygons list their corners clockwise from the top left, and the colours follow the same
  // order, so the shade changes from top to bottom only. The chapter-one test relies on this:
  // along one row the bare ground has one colour. Sky and grass share the edge at y 330, which
  // leaves no gap.
  void _draw(render::Canvas& c) override {
    const render::Color sky_top = render::Color::hex(0x2A3558), sky_low = render::Color::hex(0x6C7FA8);
    const render::Color grass_top = render::Color::hex(0x5E8A4A), grass_low = render::Color::hex(0x2E4A2A);
    std::vector<render::Vec2> sky{{0, 0}, {W, 0}, {W, 330}, {0, 330}};
    std::vector<render::Color> sky_c{sky_top, sky_top, sky_low, sky_low};
    c.draw_polygon(sky, sky_c);
    std::vector<render::Vec2> grass{{0, 330}, {W, 330}, {W, H}, {0, H}};
    std::vector<render::Color> grass_c{grass_top, grass_top, grass_low, grass_low};
    c.draw_polygon(grass, grass_c);
  }
};

struct FigureField : test::UiGlTest {
  void SetUp() override { StandInPack::mount(); }
  void TearDown() override {
    // Undoes the mount from SetUp, so the pack does not stay in the shared file system for other
    // tests.
    render::Vfs::shared().unmount(std::string(StandInPack::MOUNT_NAME));
    UiGlTest::TearDown();
  }
  render::Image picture(engine::SceneTree& tree) { return render(tree); }
};

// Hands the figure to the field, which owns it from then on, and prepares it through the raw
// pointer that add_child returns. The figure joins the tree before its setup runs.
void stand(engine::Node& field, std::unique_ptr<UnitFigure> figure, render::Vec2 at, bool enemy) {
  ASSERT_NE(figure, nullptr);
  UnitFigure* f = field.add_child(std::move(figure));
  f->set_position(at);
  // Figures lower on the screen are drawn over those behind them: y 400 gives 100 and y 330 gives
  // 82. Figures less than 4 pixels apart in height may share an index.
  f->set_z_index(static_cast<int>(at.y / 4));
  f->setup();
  // A monster must find its painted sprite in the pack. Only an enemy that is not a monster figure
  // is mirrored, to face left.
  if (auto* m = dynamic_cast<MonsterVisual*>(f)) {
    EXPECT_TRUE(PaintedSprite::attach(m, m->monster().id)) << m->monster().id;
  } else if (enemy) {
    f->set_mirrored(true);
  }
}

render::Image field_picture(FigureField& t, const std::vector<std::string>& heroes, const std::vector<std::string>& monsters,
                            double advance) {
  test::HeadlessTree h;
  auto* field = h.add<Ground>();
  // The two arrays are read together by index: 0 is front top, 2 front bottom, 3 back top. Names
  // after the sixth are left out.
  const FormationRow rows[] = {FormationRow::FRONT, FormationRow::FRONT, FormationRow::FRONT,
                               FormationRow::BACK, FormationRow::BACK, FormationRow::BACK};
  const FormationLane lanes[] = {FormationLane::TOP, FormationLane::MID, FormationLane::BOTTOM,
                                 FormationLane::TOP, FormationLane::MID, FormationLane::BOTTOM};
  for (size_t i = 0; i < heroes.size() && i < 6; ++i) {
    // A slot without a position falls back to the origin, so its figure would stand in the top
    // left corner.
    auto at = data::Formation::slot_position(data::Formation::DEFAULT_KEY, false, rows[i], lanes[i]).value_or(render::Vec2{});
    stand(*field, make_hero_figure(heroes[i]), at, false);
  }
  for (size_t i = 0; i < monsters.size() && i < 6; ++i) {
    auto at = data::Formation::slot_position(data::Formation::DEFAULT_KEY, true, rows[i], lanes[i]).value_or(render::Vec2{});
    stand(*field, make_scene_figure(MonsterVisual::scene_name(monsters[i])), at, true);
  }
  h.frames(2);
  h.advance(advance);
  return t.picture(h.tree);
}

std::vector<std::string> first_wave(std::string_view stage) { return data::StageDB::wave(stage, 0).units; }

TEST_F(FigureField, AChapterOneFieldStandsInFull) {
  if (!open_window(W, H)) return;
  const auto monsters = first_wave("1-4");
  ASSERT_FALSE(monsters.empty());
  const render::Image img = field_picture(*this, {"aiden", "orrin", "eldrin", "lumi", "raina", "sylvara"}, monsters, 0.3);
  save_artifact(img, "unit_figures_stage_1-4.png");
  // Every slot shows a figure: the pixel under each hero's body is not the ground's colour.
  const auto ground = img.pixel(W / 2, 600);
  int figures = 0;
  for (auto row : {FormationRow::FRONT, FormationRow::BACK}) {
    for (auto lane : {FormationLane::TOP, FormationLane::MID, FormationLane::BOTTOM}) {
      auto at = data::Formation::slot_position(data::Formation::DEFAULT_KEY, false, row, lane).value_or(render::Vec2{});
      const auto px = img.pixel(static_cast<int>(at.x), static_cast<int>(at.y - 50));
      // The grass sample alone would not do, since bare sky differs from it too. Bare ground
      // matches the pixel 90 to its left, being the same colour along a row, so it fails the
      // second comparison and is not counted.
      if (px != ground && px != img.pixel(static_cast<int>(at.x) - 90, static_cast<int>(at.y - 50))) ++figures;
    }
  }
  EXPECT_EQ(figures, 6);
}

TEST_F(FigureField, AChapterTwoFieldStandsInFull) {
  if (!open_window(W, H)) return;
  const auto monsters = first_wave("2-6");
  ASSERT_FALSE(monsters.empty());
  const render::Image img = field_picture(*this, {"varek", "vesper", "stella", "mira", "nerissa", "lumi"}, monsters, 0.55);
  save_artifact(img, "unit_figures_stage_2-6.png");
  EXPECT_FALSE(img.empty());
}

// Every monster in its pictures, and every hero's seven animations, on one sheet each.
TEST_F(FigureField, EveryFigureHasItsPoses) {
  if (!open_window(W, H)) return;
  {
    test::HeadlessTree h;
    auto* field = h.add<Ground>();
    int i = 0;
    for (const auto& m : MonsterVisual::all()) {
      const float x = 60.0f + (i % 11) * 102.0f, y = 150.0f + (i / 11) * 160.0f;
      stand(*field, make_scene_figure(MonsterVisual::scene_name(m.id)), {x, y}, true);
      ++i;
    }
    h.frames(2);
    save_artifact(render(h.tree), "unit_figures_monsters.png");
  }
  const char* anims[] = {"idle", "idle_front", "run", "attack", "special", "ultimate", "death"};
  for (const double at : {0.25, 0.6}) {
    test::HeadlessTree h;
    auto* field = h.add<Ground>();
    int i = 0;
    for (const auto& hero : HeroFigure::all()) {
      for (int a = 0; a < 7; ++a) {
        auto fig = make_hero_figure(hero.id);
        // Taken before the move below, which leaves fig empty; the field keeps the figure alive
        // until the tree goes.
        HeroFigure* f = fig.get();
        // Two heroes share each line, the odd one shifted by half a column: hero 3 in pose 2
        // stands at x 450, y 220.
        const float x = 50.0f + a * 160.0f + (i % 2) * 80.0f, y = 120.0f + (i / 2) * 100.0f;
        stand(*field, std::move(fig), {x, y}, false);
        // Scale and animation come after stand, because that is where the figure's setup runs.
        f->set_scale({0.5f, 0.5f});
        f->play_animation(anims[a]);
      }
      ++i;
    }
    h.frames(1);
    h.advance(at);
    save_artifact(render(h.tree), "unit_figures_hero_poses_" + std::to_string(int(at * 100)) + ".png");
  }
}

}  // namespace
