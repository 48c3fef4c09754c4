// The skill effect node and the status overlay: the quality rule of `spawn`, layering and
// blending, the delay-and-life timeline on battle time, the drawn kinds at chosen progress on the
// recording canvas, frame strips (frames, foot dimming, bottom gap), the aegis dome with its
// fitted geometry and removal, the recipe runner's fallbacks, and the overlay's tint, hold,
// shells, drawn marks and clearing at death.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_field.hpp"
#include "battle/battle_unit.hpp"
#include "engine/node_ref.hpp"
#include "engine/scene_tree.hpp"
#include "render/animated_sprite_2d.hpp"
#include "render/image.hpp"
#include "render/recording_canvas.hpp"
#include "render/sprite_frames.hpp"
#include "render/texture.hpp"
#include "render/texture_cache.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/kit/fx/fx_recipes.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/battle_view/fx/status_visuals.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "screens/kit/visuals/unit_figure.hpp"
#include "services/game_settings.hpp"
#include "test_dir.hpp"

namespace torlune::screens::fx {
namespace {

using battle::BattleUnit;
using render::DrawKind;
using K = SkillFx::Kind;

// Tolerance for pixels, colours and ratios, wide enough for float results compared with double
// formulas.
constexpr double EPS = 1e-3;

// A figure with one opaque idle frame of w x h standing on the feet, that records the
// animations it is told to play.
class TestFigure : public visuals::UnitFigure {
 public:
  TestFigure(int w, int h) : UnitFigure("TestFigure"), _w(w), _h(h) {}
  std::vector<std::string> played;
  // Only notes the name and leaves the sprite alone. Calls made on the sprite itself therefore do
  // not appear in this list, which the hold test relies on.
  void play_animation(std::string_view name) override { played.emplace_back(name); }

 protected:
  void _setup() override {
    auto frames = render::SpriteFrames::create();
    frames->add_animation("idle", 5, true);
    frames->add_frame("idle", render::Texture::from_image(render::Image(_w, _h, {255, 255, 255, 255})));
    auto* sprite = make_child<render::AnimatedSprite2D>();
    sprite->set_sprite_frames(frames);
    sprite->set_centered(false);
    // With centring off, this puts the bottom middle of the picture at the origin, where the feet
    // are. A 40 x 100 figure covers x from -20 to 20 and y from -100 to 0, the box the dome test
    // expects.
    sprite->set_offset({-_w / 2.0f, static_cast<float>(-_h)});
    sprite->play("idle");
    set_animated_sprite(sprite);
  }

 private:
  int _w, _h;
};

// A strip picture of `frames` square cells of side `cell`, every pixel lit.
render::TexturePtr strip_texture(int frames, int cell) {
  // Cells are square, so the height gives the side of a frame and the width divided by it the
  // frame count: 10 cells of 16 make a 160 x 16 picture.
  return render::Texture::from_image(render::Image(frames * cell, cell, {255, 255, 255, 255}));
}

struct SkillFxTest : ::testing::Test {
  test::TempUserDir dir;
  services::GameSettings settings;
  test::BattleField f;
  BattleEffects effects;

  SkillFxTest() {
    // The settings object and the picture caches are shared by the whole process. The fixture
    // installs its own settings and empties the caches, so a test starts without pictures put
    // there by an earlier one.
    services::GameSettings::set_instance(&settings);
    f.ctx.fx = &effects;
    SkillFx::clear_caches();
    StatusVisuals::clear_caches();
  }
  ~SkillFxTest() override {
    // Must happen before the members are destroyed, or the global pointer would outlast the
    // settings object it refers to.
    services::GameSettings::set_instance(nullptr);
    SkillFx::clear_caches();
    StatusVisuals::clear_caches();
  }
  void quality(int level) { settings.set_value("skill_fx", level, false); }
  // The counter is shared by both sides, so units made in one test get different ids, such as h1
  // and then e2.
  BattleUnit* unit(bool player = true, engine::Vec2 at = {300, 400}) {
    BattleUnit* u = player ? f.hero("h" + std::to_string(++_n)) : f.enemy("e" + std::to_string(++_n));
    u->position = at;
    return u;
  }
  overlay::UnitAnchor& anchor(BattleUnit& u) { return overlay::UnitAnchor::of(u); }
  // Lists direct children in tree order, so back() is the latest effect added. Nodes queued for
  // deletion are skipped because they stay in the tree for a while after the request.
  std::vector<SkillFx*> effects_on(engine::Node& parent) {
    std::vector<SkillFx*> out;
    for (engine::Node* n : parent.get_children())
      if (auto* fx = dynamic_cast<SkillFx*>(n); fx != nullptr && !fx->is_queued_for_deletion()) out.push_back(fx);
    return out;
  }
  // Seconds are counted before the tree's time scale, so callers divide by the speed. The step
  // count is rounded once instead of adding up dt, which keeps the length exact: 0.29 s gives 58
  // steps.
  void run(double seconds, double dt = 0.005) {
    for (long long i = std::llround(seconds / dt); i > 0; --i) f.tree.step(dt);
  }
  // A node of `kind` drawn at progress p on a fresh recording.
  render::RecordingCanvas drawn(K kind, double p, double radius = 40, engine::Vec2 to = {0, 0},
                                engine::Color color = {1, 0.5f, 0.25f, 1}) {
    // The node never joins a tree. Progress is set by hand and draw_kind called directly, so the
    // picture depends on the arguments alone and not on the timeline or the quality level.
    SkillFx node;
    node.kind = kind;
    node.progress = p;
    node.radius = radius;
    node.to_pos = to;
    node.color = color;
    render::RecordingCanvas c;
    node.draw_kind(c);
    return c;
  }
  int _n = 0;
};

// --- spawn, layering, timeline ----------------------------------------------------------------

TEST_F(SkillFxTest, QualityLevelsDecideWhichKindsAddAChild) {
  struct Row {
    K kind;
    int lowest_level_shown;
  };
  // The table has three tiers: burst, beam and chain show at every level, the next six from level
  // 1 and the last seven from level 2. Level 3 adds none of these kinds.
  const Row rows[] = {{K::BURST, 0},    {K::BEAM, 0},  {K::CHAIN, 0},   {K::RING, 1},     {K::STREAK, 1},
                      {K::WAVE, 1},     {K::CRESCENT, 1}, {K::TORNADO, 1}, {K::STRIP, 1},  {K::RISE, 2},
                      {K::SWIRL, 2},    {K::CONVERGE, 2}, {K::DROPS, 2},   {K::SPLASH, 2}, {K::NOTES, 2},
                      {K::GLOWRINGS, 2}};
  BattleUnit* u = unit();
  for (int level = 0; level <= 3; ++level) {
    quality(level);
    for (const Row& r : rows) {
      // Spawned nodes stay on the anchor through both loops, so the count is compared with the one
      // just before the call and not with a fixed number.
      const int before = anchor(*u).get_child_count();
      SkillFx* made = SkillFx::spawn(&anchor(*u), r.kind, {0, -45}, {1, 1, 1}, 0.5);
      const bool shown = level >= r.lowest_level_shown;
      EXPECT_EQ(made != nullptr, shown) << SkillFx::kind_name(r.kind) << " at level " << level;
      EXPECT_EQ(anchor(*u).get_child_count(), before + (shown ? 1 : 0));
    }
  }
  settings.set_value("skill_fx", 7, false);
  EXPECT_EQ(SkillFx::quality(), 3) << "out-of-range settings are clamped";
}

TEST_F(SkillFxTest, RingsLieBehindTheFigureBurstsOverEveryFigureAndAdditiveKindsAddLight) {
  BattleUnit* u = unit(true, {300, 400});
  BattleUnit* lower = unit(false, {600, 480});
  SkillFx* ring = SkillFx::spawn(&anchor(*u), K::RING, {0, -2}, {1, 1, 1}, 0.5);
  SkillFx* burst = SkillFx::spawn(&anchor(*u), K::BURST, {0, -45}, {1, 1, 1}, 0.5);
  SkillFx* notes = SkillFx::spawn(&anchor(*u), K::NOTES, {0, -2}, {1, 1, 1}, 0.5);
  SkillFx* chain = std::make_unique<SkillFx>().release();
  // Kind and draw_behind are set before add_child, so the node enters the tree fully described.
  // The raw pointer is kept for the checks, while the anchor takes ownership through the new
  // unique_ptr.
  chain->kind = K::CHAIN;
  chain->draw_behind = true;
  anchor(*u).add_child(std::unique_ptr<SkillFx>(chain));
  // The unit stands at y 400, so its layer is 100 and things behind it lie on 99. The enemy at y
  // 480 is on a higher layer, which the burst must still cover.
  const int depth = static_cast<int>(std::floor(400 / 4.0));
  EXPECT_EQ(ring->absolute_z_index(), depth - 1) << "behind the figure on layer floor(y / 4)";
  EXPECT_EQ(chain->absolute_z_index(), depth - 1);
  EXPECT_EQ(burst->absolute_z_index(), SkillFx::OVERLAY_Z);
  EXPECT_GT(burst->absolute_z_index(), anchor(*lower).absolute_z_index()) << "over units standing lower";
  EXPECT_EQ(ring->blend_mode(), render::BlendMode::Mix);
  EXPECT_EQ(notes->blend_mode(), render::BlendMode::Add);
  EXPECT_EQ(SkillFx::aegis_barrier(*u, 0)->effective_texture_filter(), render::TextureFilter::Nearest)
      << "hard pixels for the dome picture";
  EXPECT_EQ(notes->effective_texture_filter(), render::TextureFilter::Linear);
}

TEST_F(SkillFxTest, DelayThenLifeThenFreedOnBattleTime) {
  // A delay of 0.3 s and a life of 0.5 s end at 0.8 s. The checks fall at 0.29, 0.31, 0.78 and
  // 0.81 s of battle time; at double speed the same points are reached in half the run time.
  for (double speed : {1.0, 2.0}) {
    f.tree.set_time_scale(speed);
    BattleUnit* u = unit();
    // The reference notices when the node is freed. The raw pointer taken from it may be read only
    // while alive() holds, which is why the later check of progress follows an ASSERT.
    engine::NodeRef node = SkillFx::spawn(&anchor(*u), K::BURST, {0, -45}, {1, 1, 1}, 0.5, 40, 0.3);
    auto* fx = static_cast<SkillFx*>(node.get());
    EXPECT_FALSE(fx->is_visible());
    run(0.29 / speed);
    EXPECT_FALSE(fx->is_visible()) << "still waiting at speed " << speed;
    run(0.02 / speed);
    EXPECT_TRUE(fx->is_visible());
    run(0.47 / speed);
    ASSERT_TRUE(node.alive()) << "still playing at speed " << speed;
    EXPECT_NEAR(fx->progress, 0.98, 0.03);
    run(0.03 / speed);
    EXPECT_FALSE(node.get()) << "freed at 0.8 s of battle time";
  }
  f.tree.set_time_scale(1.0);
}

TEST_F(SkillFxTest, SpawnOnAFreedParentDoesNothing) {
  BattleUnit* u = unit();
  engine::Node& a = anchor(*u);
  // The node is only marked here and still exists, yet spawn must already refuse it: a child added
  // now would be freed along with it.
  a.queue_free();
  EXPECT_EQ(SkillFx::spawn(&a, K::BURST, {}, {1, 1, 1}, 0.5), nullptr);
  EXPECT_EQ(SkillFx::spawn(nullptr, K::BURST, {}, {1, 1, 1}, 0.5), nullptr);
  EXPECT_FALSE(SkillFx::spawn_strip(&a, "x", {}, 10, 1).stop);
}

// --- drawn kinds ------------------------------------------------------------------------------

TEST_F(SkillFxTest, BeamReachesItsEndAtFiveEighthsAndFadesOnlyAfterSixTenths) {
  const engine::Vec2 to{200, 0};
  auto c = drawn(K::BEAM, 0.625, 40, to);
  // The head square is drawn last, so back() finds it. Its centre marks how far the beam has come:
  // all 200 px at progress 0.625 and 100 px at half that.
  const auto& head = c.commands().back();
  ASSERT_EQ(head.kind, DrawKind::Rect);
  EXPECT_NEAR(head.rect.center().x, 200, EPS);
  EXPECT_NEAR(drawn(K::BEAM, 0.6, 40, to).commands().back().color.a, 1.0, EPS) << "fully opaque until 60%";
  auto half = drawn(K::BEAM, 0.3125, 40, to);
  EXPECT_NEAR(half.commands().back().rect.center().x, 100, EPS);
  for (const auto& cmd : half.commands())
    if (cmd.kind == DrawKind::Line) { EXPECT_LE(std::max(cmd.points[0].x, cmd.points[1].x), 100 + EPS) << "cut at reveal"; }
  // The fade runs evenly from 0.6 to 1, so at 0.8 half of it has passed and alpha is 1 - 0.2 / 0.4
  // = 0.5.
  EXPECT_NEAR(drawn(K::BEAM, 0.8, 40, to).commands().back().color.a, 0.5, EPS);
  // The end point is about 0.7 px from the start, too little to give these four kinds a usable
  // direction, so they must draw nothing at all.
  for (K k : {K::BEAM, K::STREAK, K::CRESCENT, K::CHAIN})
    EXPECT_TRUE(drawn(k, 0.5, 40, {0.5f, 0.5f}).commands().empty()) << SkillFx::kind_name(k) << " too short";
}

TEST_F(SkillFxTest, DropsCountFollowsTheRadiusAndNoneFallsBeforeItsStart) {
  // Falling drops are recognised by their 3 x 7 rectangle, so other marks of the same kind do not
  // enter the count.
  auto falling = [&](double radius, double p) {
    int n = 0;
    const auto c = drawn(K::DROPS, p, radius);
    for (const auto& cmd : c.commands())
      if (cmd.kind == DrawKind::Rect && cmd.rect.size == engine::Vec2{3, 7}) ++n;
    return n;
  };
  // At 0.46 even the last of 18 drops has started, at 0.45 * 17 / 18 = 0.425, so the whole set is
  // visible. The counts fit a third of the radius held between 5 and 18: 9 would give 3, 45 gives
  // 15 and 90 would give 30.
  EXPECT_EQ(falling(9, 0.46), 5);
  EXPECT_EQ(falling(90, 0.46), 18);
  EXPECT_EQ(falling(45, 0.46), 15);
  EXPECT_EQ(falling(90, 0.0), 0);
  // Drop 7 starts at 0.175. Drop 8 starts at exactly 0.2 and has not begun yet, as the comparison
  // is strict.
  EXPECT_EQ(falling(90, 0.2), 8) << "drops 0..7 have started at 20% (0.45 i / 18 < 0.2)";
  EXPECT_TRUE(drawn(K::DROPS, 1.0, 90).commands().empty()) << "every drop has run its course at the end";
  EXPECT_TRUE(drawn(K::RISE, 1.0, 40).commands().empty());
}

TEST_F(SkillFxTest, ChainReachesItsEndAtFourTenthsWithALightTip) {
  const engine::Vec2 to{0, 128};
  auto c = drawn(K::CHAIN, 0.4, 0, to, {0.2f, 0.4f, 0.6f, 1});
  // The tip comes last in the recording, and its transform origin shows how far the chain has
  // reached: the full 128 px at progress 0.4.
  const auto& tip = c.commands().back();
  ASSERT_EQ(tip.kind, DrawKind::Polygon);
  EXPECT_NEAR(tip.state.transform.origin.y, 128, EPS);
  // Red goes from 0.2 to 0.6 and blue from 0.6 to 0.8, halfway to white in both cases.
  EXPECT_NEAR(tip.color.r, 0.6, EPS) << "the colour lightened to 0.5 c + 0.5";
  EXPECT_NEAR(tip.color.b, 0.8, EPS);
  int links = 0;
  for (const auto& cmd : c.commands())
    if (cmd.kind == DrawKind::Line && std::abs(cmd.width - 3.2f) < EPS) ++links;
  EXPECT_EQ(links, 10) << "20 links of 6.4 px over 128 px, every odd one a bar";
  EXPECT_NEAR(drawn(K::CHAIN, 0.89, 0, to).commands().back().color.a, 0.5, 0.01);
}

TEST_F(SkillFxTest, BurstRingAndCrescentFollowTheirFormulas) {
  auto burst = drawn(K::BURST, 0.0, 50);
  ASSERT_EQ(burst.commands()[0].kind, DrawKind::Circle);
  EXPECT_NEAR(burst.commands()[0].radius(), 11, EPS) << "core 0.22 R at the start";
  int rays = 0;
  // Held in a variable because, before C++23, a range-for over drawn(...).commands() would destroy
  // the recording before the loop body reads it.
  const auto half_burst = drawn(K::BURST, 0.5, 50);
  for (const auto& cmd : half_burst.commands()) rays += cmd.kind == DrawKind::Line;
  EXPECT_EQ(rays, 10);
  auto ring = drawn(K::RING, 0.0, 80);
  // The ring opens from a quarter of its radius, 20 px, to the full 80 px at the end of its life.
  EXPECT_NEAR(ring.commands()[0].radius(), 20, EPS);
  EXPECT_NEAR(ring.commands()[0].state.transform.y.y, 0.4, EPS) << "squashed on the ground";
  EXPECT_NEAR(drawn(K::RING, 1.0, 80).commands()[0].radius(), 80, EPS);
  auto blade = drawn(K::CRESCENT, 0.3, 30, {300, 0}, {0, 0, 1, 1});
  // Nine images of the blade take two commands each, and the leading one adds its light core, 19
  // in all.
  ASSERT_EQ(blade.commands().size(), 9u * 2 + 1);
  const auto& core = blade.commands().back();
  EXPECT_EQ(core.points.size(), 36u);
  // Lightening by 0.55 lifts red from 0 to 0.55, while blue is already at 1 and stays there.
  EXPECT_NEAR(core.color.r, 0.55, EPS) << "only the leading image has the light core, drawn last";
  EXPECT_NEAR(core.color.b, 1.0, EPS);
}

TEST_F(SkillFxTest, TornadoChoosesItsPictureByRadiusElseDrawsTheFunnel) {
  // Only the big picture is provided. Radius 50 is the lowest that chooses it, drawn 2.9 times the
  // radius wide; 49.9 asks for the small one, finds none and falls back to drawn lines.
  SkillFx::put_picture("assets/effects/tornado_big.png", strip_texture(6, 32));
  auto big = drawn(K::TORNADO, 0.5, 50);
  ASSERT_EQ(big.commands().size(), 1u);
  EXPECT_EQ(big.commands()[0].kind, DrawKind::TextureRect);
  EXPECT_NEAR(big.commands()[0].rect.size.x, 145, EPS);
  auto small = drawn(K::TORNADO, 0.5, 49.9);
  EXPECT_GT(small.commands().size(), 90u) << "no small picture: the drawn funnel";
}

// --- strips -----------------------------------------------------------------------------------

TEST_F(SkillFxTest, StripAnswersAndFramesInPlaceOrTravelling) {
  BattleUnit* u = unit();
  // The stop flag tells the caller whether the strip has settled the matter. A missing picture
  // gives false, so a recipe may draw its other kinds instead.
  EXPECT_FALSE(SkillFx::spawn_strip(&anchor(*u), "nothing_here", {}, 100, 0.5).stop);
  EXPECT_TRUE(effects_on(anchor(*u)).empty());
  SkillFx::put_picture("assets/effects/ten.png", strip_texture(10, 16));
  quality(0);
  // Here the picture exists but level 0 hides it. Stop is true with a null node, so the caller
  // must neither use the node nor draw a replacement.
  auto dropped = SkillFx::spawn_strip(&anchor(*u), "ten", {}, 100, 0.45);
  EXPECT_TRUE(dropped.stop);
  EXPECT_EQ(dropped.node, nullptr);
  EXPECT_TRUE(effects_on(anchor(*u)).empty()) << "dropped at level 0, and no fallback";
  quality(2);
  auto shown = SkillFx::spawn_strip(&anchor(*u), "ten", {}, 100, 0.45);
  ASSERT_NE(shown.node, nullptr);
  std::vector<int> frames;
  // The bound lies a little above 1 so that rounding in the repeated 0.05 cannot lose the last
  // step; min() then keeps progress within range.
  for (double p = 0; p <= 1.0001; p += 0.05) {
    shown.node->progress = std::min(1.0, p);
    frames.push_back(shown.node->strip_frame());
  }
  EXPECT_EQ(frames.front(), 0);
  EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 4) << "0.45 s at 10 fps shows frames 0 to 4";
  SkillFx* long_strip = SkillFx::spawn_strip(&anchor(*u), "ten", {}, 100, 1.5).node;
  // Progress is turned back into seconds: 0.9 s at 10 frames a second is frame 9, the last of ten.
  // A strip that stays in place then holds it for the rest of its life.
  long_strip->progress = 0.9 / 1.5;
  EXPECT_EQ(long_strip->strip_frame(), 9);
  long_strip->progress = 1.0;
  EXPECT_EQ(long_strip->strip_frame(), 9) << "holds the last frame";
  // The two flags are foot and mirrored, followed by the frame rate and the travel. At 1.1 s the
  // strip is at frame 11, which wraps round to 1.
  SkillFx* flying = SkillFx::spawn_strip(&anchor(*u), "ten", {}, 20, 1.5, 0, false, true, 10, {100, -50}).node;
  flying->progress = 1.1 / 1.5;
  EXPECT_EQ(flying->strip_frame(), 1) << "a travelling strip loops";
  flying->progress = 1.0;
  render::RecordingCanvas c;
  flying->draw_kind(c);
  ASSERT_EQ(c.commands().size(), 1u);
  EXPECT_NEAR(c.commands()[0].rect.center().x, 100, EPS) << "ends at the start plus the travel";
  EXPECT_NEAR(c.commands()[0].rect.center().y, -50, EPS);
  // A negative source width is how the canvas is told to flip the picture sideways.
  EXPECT_LT(c.commands()[0].src.size.x, 0) << "mirrored";
}

TEST_F(SkillFxTest, FootStripsOnOneUnitDimAndOthersDoNot) {
  BattleUnit* u = unit();
  SkillFx::put_picture("assets/effects/ten.png", strip_texture(10, 16));
  std::vector<double> alphas;
  // No time passes between the spawns, so all four strips stand at once. Each earlier one takes
  // off 0.3, giving 1, 0.7 and 0.4; the fourth would get 0.1 but is held at 0.35.
  for (int i = 0; i < 4; ++i)
    alphas.push_back(SkillFx::spawn_strip(&anchor(*u), "ten", {0, 6}, 100, 0.5, 0, true).node->strip_alpha);
  EXPECT_NEAR(alphas[0], 1.0, EPS);
  EXPECT_NEAR(alphas[1], 0.7, EPS);
  EXPECT_NEAR(alphas[2], 0.4, EPS);
  EXPECT_NEAR(alphas[3], 0.35, EPS);
  // This one is not a foot strip, so it keeps the alpha passed in although four foot strips are
  // still on the unit.
  EXPECT_NEAR(SkillFx::spawn_strip(&anchor(*u), "ten", {}, 100, 0.5, 0, false, false, 10, {}, 0.8).node->strip_alpha,
              0.8, EPS);
}

TEST_F(SkillFxTest, BottomGapIsTheMedianLowestSolidRow) {
  // Fills every column from the top and leaves the given number of rows clear at the bottom of
  // 256-pixel cells. A value of 40 leaves a gap of 40 / 256, about 0.156 of the cell.
  auto art_from = [](int row_from_bottom, int frames = 3) {
    render::Image img(256 * frames, 256);
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < 256 - row_from_bottom; ++y) img.set_pixel(x, y, {255, 200, 100, 255});
    return img;
  };
  EXPECT_NEAR(SkillFx::bottom_gap_of(art_from(0)), 0.0, EPS);
  EXPECT_NEAR(SkillFx::bottom_gap_of(art_from(40)), 40.0 / 256, EPS);
  EXPECT_NEAR(SkillFx::bottom_gap_of(art_from(115)), 0.3, EPS) << "clamped to 0.3";
  // The lowest solid row is 95, above the lower 60% that begins near row 102, so the gap counts as
  // none and is not clamped to 0.3.
  EXPECT_NEAR(SkillFx::bottom_gap_of(art_from(160)), 0.0, EPS) << "above the lower 60%: none";
  EXPECT_EQ(render::Image(1000, 256).width() / 256, 3);
}

// --- the aegis dome ---------------------------------------------------------------------------

TEST_F(SkillFxTest, DomeFitsTheFigureAndItsRemovalRenamesThenFreesIt) {
  BattleUnit* u = unit();
  auto* figure = u->make_child<TestFigure>(40, 100);
  // The sprite is created by setup(), so this must run before anything measures the figure.
  figure->setup();
  u->visual_sprite = figure;
  const engine::Rect2 box = SkillFx::figure_box(*u);
  EXPECT_EQ(box, (engine::Rect2{-20, -100, 40, 100}));
  SkillFx* dome = SkillFx::aegis_barrier(*u, 0.2);
  ASSERT_NE(dome, nullptr);
  EXPECT_EQ(dome->name(), SkillFx::BARRIER_NODE);
  EXPECT_NEAR(dome->dome_ry, 62, EPS);
  // The raised width carries on into the ground ring, whose 34.4 is 0.86 of 40.
  EXPECT_NEAR(dome->dome_rx, 40, EPS) << "28 raised to 0.4 x 100";
  EXPECT_NEAR(dome->dome_center.y, -48, EPS);
  EXPECT_NEAR(dome->ring_r, 34.4, EPS);
  EXPECT_EQ(dome->absolute_z_index(), anchor(*u).absolute_z_index() - 1) << "drawn dome: behind the figure";
  run(2.0);
  EXPECT_EQ(SkillFx::barrier_of(*u), dome) << "a dome stays after its life";
  engine::NodeRef old = dome;
  // Raising a dome while one stands removes the old one first. It gets another name at once, so
  // barrier_of finds the new dome during the 0.25 s in which both exist.
  SkillFx* fresh = SkillFx::aegis_barrier(*u, 0.0);
  EXPECT_EQ(old.get()->name(), SkillFx::FADING_BARRIER_NODE);
  EXPECT_EQ(SkillFx::barrier_of(*u), fresh);
  run(0.2);
  EXPECT_TRUE(old.alive());
  run(0.06);
  EXPECT_FALSE(old.get()) << "freed 0.25 s after its removal";
  // The box lies evenly around x 0, so mirroring must give the same numbers; a reflection about
  // another point would shift it.
  figure->set_mirrored(true);
  EXPECT_EQ(SkillFx::figure_box(*u), (engine::Rect2{-20, -100, 40, 100})) << "reflected about the sprite's origin";
}

TEST_F(SkillFxTest, PicturedDomeStandsOverTheMarksAndSoftensTheCast) {
  BattleUnit* u = unit();
  EXPECT_DOUBLE_EQ(SkillFx::_cast_softness(), 1.0);
  // The first reading was made without a picture. Emptying the caches makes the next one look
  // again instead of using a remembered answer.
  SkillFx::clear_caches();
  render::TextureCache::shared().put(SkillFx::BARRIER_PICTURE, strip_texture(8, 20));
  EXPECT_DOUBLE_EQ(SkillFx::_cast_softness(), 0.4);
  SkillFx* dome = SkillFx::aegis_barrier(*u, 0.0);
  // With a picture the dome stands two layers above the anchor, where the drawn dome lies one
  // below it.
  EXPECT_EQ(dome->absolute_z_index(), anchor(*u).absolute_z_index() + 2);
  dome->progress = 1;
  render::RecordingCanvas c;
  dome->draw_kind(c);
  ASSERT_GE(c.commands().size(), 1u);
  EXPECT_EQ(c.commands()[0].kind, DrawKind::TextureRect);
  EXPECT_NEAR(c.commands()[0].color.a, 0.8, EPS);
  // The source is one 20 px cell out of the eight in the strip, not the whole width.
  EXPECT_NEAR(c.commands()[0].src.size.x, 20, EPS);
}

// --- recipes ----------------------------------------------------------------------------------

TEST_F(SkillFxTest, RecipeShowsItsStripElseItsKindsAndAlwaysEffectsEitherWay) {
  // The last field, true for the beam alone, marks a kind that plays whether or not the strip is
  // shown. Ring and rise replace the strip when its picture is missing.
  static constexpr RecipeKind KINDS[] = {
      {K::BEAM, anchor::BODY, palette::AEGIS_COLOR, 0.5, 0, 0, {100, 0}, true},
      {K::RING, anchor::GROUND, palette::AEGIS_COLOR, 0.55, 48, 0.25},
      {K::RISE, anchor::GROUND, palette::GOLD_COLOR, 0.6, 30},
  };
  static const Recipe RECIPE{"test_guard", RecipeSound{"aegis_cast", 0, -6}, RecipeStrip{"guard_strip", anchor::BODY},
                             KINDS};
  BattleUnit* u = unit();
  RecipeRun r{&anchor(*u), u};
  // Reports the kinds in the order they were added, then frees them and steps one short frame so
  // that the deletions take effect. Without that, the next recipe would be counted together with
  // this one.
  auto kinds = [&] {
    std::vector<K> out;
    for (SkillFx* fx : effects_on(anchor(*u))) out.push_back(fx->kind);
    for (SkillFx* fx : effects_on(anchor(*u))) fx->queue_free();
    f.tree.step(0.01);
    return out;
  };
  play_recipe(RECIPE, r);
  EXPECT_EQ(kinds(), (std::vector<K>{K::BEAM, K::RING, K::RISE})) << "picture missing: the drawn kinds";
  ASSERT_FALSE(f.sounds.played.empty());
  EXPECT_EQ(f.sounds.played.back().first, "aegis_cast");
  quality(1);
  play_recipe(RECIPE, r);
  EXPECT_EQ(kinds(), (std::vector<K>{K::BEAM, K::RING})) << "level 1 drops the rising motes";
  SkillFx::put_picture("assets/effects/guard_strip.png", strip_texture(4, 16));
  EXPECT_NE(play_recipe(RECIPE, r), nullptr);
  // The strip now takes the place of the ring, while the beam stays.
  EXPECT_EQ(kinds(), (std::vector<K>{K::BEAM, K::STRIP}));
  quality(0);
  play_recipe(RECIPE, r);
  EXPECT_EQ(kinds(), (std::vector<K>{K::BEAM})) << "level 0: the sound and the always beam only";
}

TEST_F(SkillFxTest, AStripWithoutFallbackGetsAGeneratedStandIn) {
  // No kinds are given to fall back on, so the runner makes a picture itself: six square frames,
  // stored under the strip's name, where strip_picture finds it afterwards.
  static const Recipe RECIPE{"test_slash", std::nullopt, RecipeStrip{"test_slash_strip", anchor::BODY, 120, 0.5}, {}};
  BattleUnit* u = unit();
  SkillFx* strip = play_recipe(RECIPE, {&anchor(*u), u});
  ASSERT_NE(strip, nullptr);
  const render::TexturePtr pic = SkillFx::strip_picture("test_slash_strip");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width(), 6 * pic->height());
  // Half the height serves for both coordinates because the first frame is a square at the left
  // edge, so this is its centre.
  EXPECT_GT(pic->image().pixel(pic->height() / 2, pic->height() / 2).a, 200) << "a bright core in the first frame";
}

TEST_F(SkillFxTest, TheSinkRaisesAndRemovesTheDome) {
  BattleUnit* u = unit();
  battle::FxArgs args;
  args.unit = u;
  args.delay = 0.6;
  effects.skill_fx("aegis_barrier", args);
  // The node exists from the moment of the call even though its delay has not passed, so it can be
  // found and removed while still waiting.
  SkillFx* dome = SkillFx::barrier_of(*u);
  ASSERT_NE(dome, nullptr);
  EXPECT_DOUBLE_EQ(dome->delay, 0.6);
  // The two runs reach 0.55 s and 0.65 s, one on each side of the 0.6 s delay.
  run(0.55);
  EXPECT_TRUE(f.sounds.names().empty());
  run(0.1);
  EXPECT_EQ(f.sounds.names(), (std::vector<std::string>{"aegis_barrier"})) << "the dome's sound after its delay";
  effects.skill_fx("aegis_barrier_remove", args);
  // Holds at once, without a step, because the lookup goes by name and removal renames the dome
  // before it fades.
  EXPECT_EQ(SkillFx::barrier_of(*u), nullptr);
  effects.skill_fx("no_such_recipe", args);  // shows nothing, raises nothing
}

// --- status overlay ---------------------------------------------------------------------------

struct StatusTest : SkillFxTest {
  BattleUnit* u = nullptr;
  TestFigure* figure = nullptr;
  StatusVisuals* overlay = nullptr;
  // Runs after the base constructor, so settings and caches are ready. The figure is built and set
  // on the unit before the overlay is attached, as the overlay works on its sprite and size. The
  // raw pointers own nothing; the figure belongs to the unit.
  void SetUp() override {
    u = unit();
    figure = u->make_child<TestFigure>(40, 100);
    figure->setup();
    u->visual_sprite = figure;
    overlay = &StatusVisuals::attach(*u);
  }
  render::AnimatedSprite2D* sprite() { return figure->animated_sprite(); }
  void add(battle::Kind kind, std::string_view id = {}, const battle::StatusData& data = {}) {
    u->apply_status(kind, 3, data, nullptr, id);
  }
  // A unit can hold several entries of one kind, so the loop goes on until none is found. The
  // signal comes after the last removal, so the overlay reads the finished list.
  void drop(battle::Kind kind) {
    while (const battle::StatusEntry* e = u->statuses().find(kind)) u->statuses().remove(e);
    u->statuses_changed.emit();
  }
  // Draws into a new recording without waiting for a frame, so it shows the overlay's state at
  // this very moment.
  render::RecordingCanvas marks() {
    render::RecordingCanvas c;
    overlay->draw_marks(c);
    return c;
  }
};

TEST_F(StatusTest, TintsMultiplyHoldPausesAndReleaseReturnsToIdle) {
  add(battle::Kind::FREEZE);
  add(battle::Kind::POISON);
  const engine::Color t = sprite()->self_modulate();
  // Freeze tints by 0.62, 0.82, 1.2 and poison by 0.88, 1.08, 0.84. Multiplying them channel by
  // channel makes the order of the two statuses irrelevant; values above 1 are allowed.
  EXPECT_NEAR(t.r, 0.62 * 0.88, EPS);
  EXPECT_NEAR(t.g, 0.82 * 1.08, EPS);
  EXPECT_NEAR(t.b, 1.2 * 0.84, EPS);
  EXPECT_TRUE(overlay->has(StatusVisuals::hold));
  EXPECT_FALSE(sprite()->is_playing());
  sprite()->play("idle");  // other code starts an animation during the hold
  f.tree.step(0.016);
  EXPECT_FALSE(sprite()->is_playing()) << "paused again on the next frame";
  drop(battle::Kind::FREEZE);
  // The one entry comes from the overlay releasing the hold. The play() call above went straight
  // to the sprite and so was not recorded.
  EXPECT_EQ(figure->played, (std::vector<std::string>{"idle"}));
  // With the freeze factor gone, green is back to poison's own 1.08, so the tint is worked out
  // anew from the statuses that remain.
  EXPECT_NEAR(sprite()->self_modulate().g, 1.08, EPS);
}

TEST_F(StatusTest, FearTremblesAndDeathClearsEverything) {
  add(battle::Kind::FEAR);
  add(battle::Kind::SLEEP);
  run(0.1);
  EXPECT_NE(figure->position().x, 0.0f);
  EXPECT_LE(std::abs(figure->position().x), 1.6f + EPS);
  // The flag is cleared before the signal, so that handlers already see a dead unit. The overlay
  // depends on this to tell death from an ordinary end of sleep.
  u->is_alive = false;
  u->unit_died.emit(u);
  EXPECT_EQ(figure->position(), (engine::Vec2{0, 0}));
  EXPECT_TRUE(overlay->marks_empty());
  EXPECT_NEAR(sprite()->self_modulate().b, 1.0, EPS);
  EXPECT_TRUE(marks().commands().empty());
  EXPECT_TRUE(figure->played.empty()) << "a unit that dies asleep does not go back to idle";
}

TEST_F(StatusTest, ShellPrecedenceGivesLostShellsWiderRings) {
  // Three shells compete here: the dome, the shield and the reflection. One is picked, and the
  // other two are shown as rings on the ground.
  SkillFx::aegis_barrier(*u, 0.0);
  battle::StatusData shield;
  shield.amount = 100;
  add(battle::Kind::SHIELD, "plain", shield);
  add(battle::Kind::REFLECT);
  EXPECT_EQ(overlay->picked_shell(), StatusVisuals::Shell::barrier);
  auto c = marks();
  std::vector<float> ring_x;
  for (const auto& cmd : c.commands())
    if (cmd.kind == DrawKind::Polyline && cmd.points.size() == 33u) ring_x.push_back(cmd.points[0].x);
  const double hw = overlay->half_w();
  ASSERT_EQ(ring_x.size(), 2u) << "two ground rings and no bubble";
  EXPECT_NEAR(ring_x[0], 1.28 * hw, EPS);
  EXPECT_NEAR(ring_x[1], 1.41 * hw, EPS);
  for (const auto& cmd : c.commands()) EXPECT_NE(cmd.kind, DrawKind::Ellipse);
  SkillFx::aegis_barrier_remove(*u);
  // The dome is not a status, so its removal is followed by the signal to make the overlay choose
  // again; the shield is next in line, before the reflection.
  u->statuses_changed.emit();
  EXPECT_EQ(overlay->picked_shell(), StatusVisuals::Shell::shield);
}

TEST_F(StatusTest, LoopsReplaceDrawnMarksAndAreLookedUpOnce) {
  // The picture has to be in the cache before the status is added, because the overlay looks a
  // loop up once and keeps the answer.
  render::TextureCache::shared().put("assets/effects/status/regen.png", strip_texture(4, 16));
  add(battle::Kind::REGEN);
  add(battle::Kind::POISON);
  add(battle::Kind::DEBUFF_IMMUNE);
  ASSERT_NE(overlay->loop(StatusArtKey::regen), nullptr);
  EXPECT_EQ(overlay->loop(StatusArtKey::poison), nullptr);
  int plus = 0, bubbles = 0, sparkles = 0;
  const auto drawn_marks = marks();
  for (const auto& cmd : drawn_marks.commands()) {
    // Marks are told apart by how they are stroked: width 2.2 for the regen plus signs, arcs of 10
    // points for poison bubbles and width 1.2 for the sparkles.
    if (cmd.kind == DrawKind::Line && std::abs(cmd.width - 2.2f) < EPS) ++plus;
    if (cmd.kind == DrawKind::Arc && cmd.point_count == 10) ++bubbles;
    if (cmd.kind == DrawKind::Line && std::abs(cmd.width - 1.2f) < EPS) ++sparkles;
  }
  EXPECT_EQ(plus, 0);
  EXPECT_EQ(bubbles, 4);
  EXPECT_EQ(sparkles, 10) << "with the regen loop shown, the bubbles and the sparkles are drawn";
  EXPECT_EQ(overlay->loop(StatusArtKey::regen)->absolute_z_index(), overlay->absolute_z_index() + 2);
  drop(battle::Kind::REGEN);
  EXPECT_EQ(overlay->loop(StatusArtKey::regen), nullptr);
}

TEST_F(StatusTest, FreezeWithoutPicturesDrawsTheOctagonalBlock) {
  add(battle::Kind::FREEZE);
  bool octagon = false;
  const auto drawn_marks = marks();
  // The ice block is the one mark looked for by its eight corners, so any eight-sided polygon sets
  // the flag.
  for (const auto& cmd : drawn_marks.commands()) octagon |= cmd.kind == DrawKind::Polygon && cmd.points.size() == 8u;
  EXPECT_TRUE(octagon);
  EXPECT_EQ(overlay->ice_air(), nullptr) << "no ice-air picture";
}

TEST_F(StatusTest, FreezingPlaysTheIceFormStripExceptAtLevelZero) {
  SkillFx::put_picture("assets/effects/status/ice_form.png", strip_texture(8, 16));
  SkillFx::put_picture("assets/effects/status/ice_break.png", strip_texture(8, 16));
  // Names the strips still on the anchor and leaves out other effects, so a list with one entry
  // also proves that no second strip is playing.
  auto strips = [&] {
    std::vector<std::string> out;
    for (SkillFx* fx : effects_on(anchor(*u)))
      if (fx->kind == K::STRIP) out.push_back(fx->strip_name);
    return out;
  };
  add(battle::Kind::FREEZE);
  ASSERT_EQ(strips(), (std::vector<std::string>{"status/ice_form"}));
  SkillFx* form = effects_on(anchor(*u)).back();
  EXPECT_TRUE(form->strip_foot);
  EXPECT_NEAR(form->strip_alpha, 0.5, EPS);
  // head_y is negative, as up is towards smaller y, so the minus makes the height positive. A head
  // at -100 would give 1.25 * (112 + 16) = 160.
  EXPECT_NEAR(form->radius, 1.25 * (-1.12 * overlay->head_y() + 16), EPS);
  // Lets the forming strip finish and be freed, so the next list holds the breaking strip alone.
  run(1.0);
  drop(battle::Kind::FREEZE);
  EXPECT_EQ(strips(), (std::vector<std::string>{"status/ice_break"}));
  run(1.0);
  quality(0);
  add(battle::Kind::FREEZE);
  EXPECT_TRUE(strips().empty()) << "level 0: no ice strip";
  bool block = false;
  const auto drawn_marks = marks();
  for (const auto& cmd : drawn_marks.commands()) block |= cmd.kind == DrawKind::Polygon && cmd.points.size() == 8u;
  EXPECT_TRUE(block) << "the ice block still shows";
  // Quality goes back up before the death, so a missing strip can only be due to the death and not
  // to level 0.
  quality(2);
  u->is_alive = false;
  u->unit_died.emit(u);
  EXPECT_TRUE(strips().empty()) << "no ice-break strip at death";
}

TEST_F(StatusTest, TauntPointsAtAFarTaunterOnly) {
  BattleUnit* near_one = unit(false, {330, 400});
  BattleUnit* far_one = unit(false, {600, 400});
  // Replaces the taunt left by the previous call, so one source counts at a time. The pointer's
  // head is the triangle; the two enemies stand 300 px and 30 px from the unit, on either side of
  // the 40 px limit.
  auto arrow = [&](BattleUnit* source) {
    u->statuses().remove(u->statuses().find(battle::Kind::TAUNT));
    u->apply_status(battle::Kind::TAUNT, 2, {}, source);
    int heads = 0;
    const auto drawn_marks = marks();
    for (const auto& cmd : drawn_marks.commands()) heads += cmd.kind == DrawKind::Polygon && cmd.points.size() == 3u;
    return heads;
  };
  EXPECT_EQ(arrow(far_one), 1);
  EXPECT_EQ(arrow(near_one), 0) << "within 40 px: the ring, no pointer";
}

}  // namespace
}  // namespace torlune::screens::fx
