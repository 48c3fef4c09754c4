// Sprites, sprite animation and CPU particles, driven by the manual clock.
#include <gtest/gtest.h>

#include "headless_tree.hpp"
#include "render/animated_sprite_2d.hpp"
#include "render/canvas_drawer.hpp"
#include "render/cpu_particles_2d.hpp"
#include "render/recording_canvas.hpp"
#include "render/sprite_2d.hpp"
#include "render/texture.hpp"

namespace torlune::render {
namespace {

// The tests read recorded commands, not pixels, so only the size of this plain white texture
// matters.
TexturePtr sheet(int w, int h) { return Texture::from_image(Image(w, h, {255, 255, 255, 255})); }

// Uses a new canvas and drawer on each call, so the result holds one drawing of the tree as it
// stands, without moving the clock.
std::vector<DrawCommand> draw_tree(test::HeadlessTree& h) {
  RecordingCanvas c;
  CanvasDrawer d;
  d.draw(h.root(), c);
  return c.commands();
}

TEST(Sprite2D, RegionsFramesFlipAndCentring) {
  test::HeadlessTree h;
  auto* s = h.add<Sprite2D>();
  s->set_texture(sheet(120, 40));
  s->set_position({50, 50});
  struct Case {
    const char* name;
    int hframes, vframes, frame;
    bool flip_h, centered;
    Rect2 src, dst;
  };
  // A 120 x 40 texture in a 3 x 2 grid has 40 x 20 cells. Frame 4 is column 4 % 3 = 1, row 4 / 3 =
  // 1, so its source starts at (40, 20). Mirroring starts at the cell's right edge, 80, with width
  // -40, and leaves the destination alone.
  const Case cases[] = {
      {"whole texture, centred", 1, 1, 0, false, true, {0, 0, 120, 40}, {-60, -20, 120, 40}},
      {"grid cell 4 of 3x2", 3, 2, 4, false, true, {40, 20, 40, 20}, {-20, -10, 40, 20}},
      {"mirrored cell", 3, 2, 4, true, true, {80, 20, -40, 20}, {-20, -10, 40, 20}},
      {"not centred", 3, 2, 0, false, false, {0, 0, 40, 20}, {0, 0, 40, 20}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // One sprite serves all cases, so each case sets every property. The grid goes before the
    // frame because the grid limits the frame index.
    s->set_hframes(tc.hframes);
    s->set_vframes(tc.vframes);
    s->set_frame(tc.frame);
    s->set_flip_h(tc.flip_h);
    s->set_centered(tc.centered);
    auto cmds = draw_tree(h);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].src, tc.src);
    EXPECT_EQ(cmds[0].rect, tc.dst);
    // The rectangle is in the sprite's own space and the transform carries the position: for the
    // first case (-60, -20) lands at (-10, 30).
    EXPECT_TRUE(cmds[0].state.transform.xform(cmds[0].rect.position).is_equal_approx(Vec2{50, 50} + tc.dst.position));
  }
  s->set_frame(99);  // out of range: clamped to the last cell
  // The last case leaves a 3 x 2 grid, so cells run from 0 to 5.
  EXPECT_EQ(s->frame(), 5);
  s->set_texture(nullptr);
  EXPECT_TRUE(draw_tree(h).empty());
}

class AnimatedSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frames = SpriteFrames::create();
    frames->add_strip("walk", sheet(40, 10), 4, 1, 0, 10.0f, true);  // 4 frames at 10 fps
    frames->add_strip("die", sheet(30, 10), 3, 1, 0, 10.0f, false);
    frames->add_frame("hold", sheet(8, 8), {}, 3.0f);  // one long frame then a short one
    frames->add_frame("hold", sheet(8, 8), {}, 1.0f);
    // Sets speed and looping after the frames were added, so it has to keep the frames already
    // there. At 10 fps "hold" then lasts 0.3 s + 0.1 s.
    frames->add_animation("hold", 10.0f, false);
    sprite = h.add<AnimatedSprite2D>();
    sprite->set_sprite_frames(frames);
    sprite->frame_changed.connect(sprite, [this] { ++frame_changes; });
    sprite->animation_finished.connect(sprite, [this] { ++finished; });
    sprite->animation_looped.connect(sprite, [this] { ++looped; });
  }
  test::HeadlessTree h;
  SpriteFramesPtr frames;
  AnimatedSprite2D* sprite = nullptr;
  int frame_changes = 0, finished = 0, looped = 0;
};

TEST_F(AnimatedSpriteTest, StripFramesAreCellsOfTheTexture) {
  const SpriteAnimation* walk = frames->animation("walk");
  ASSERT_EQ(walk->frames.size(), 4u);
  EXPECT_EQ(walk->frames[2].region, Rect2(20, 0, 10, 10));
  sprite->play("walk");
  sprite->set_frame(2);
  auto cmds = draw_tree(h);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].src, Rect2(20, 0, 10, 10));
  EXPECT_EQ(cmds[0].rect, Rect2(-5, -5, 10, 10));
}

TEST_F(AnimatedSpriteTest, LoopingAnimationAdvancesOnGameTime) {
  sprite->play("walk");
  h.advance(0.25);  // 2.5 frames
  EXPECT_EQ(sprite->frame(), 2);
  EXPECT_NEAR(sprite->frame_progress(), 0.5f, 1e-4);
  h.advance(0.2);  // 4.5 frames: wrapped once
  EXPECT_EQ(sprite->frame(), 0);
  EXPECT_EQ(looped, 1);
  // Frames 1 and 2 came in the first advance, 3 and 0 in the second. Each frame passed is
  // reported, not just the one landed on, and play itself adds none.
  EXPECT_EQ(frame_changes, 4);
  // The battle speed applies through the tree's time scale, and speed_scale on top.
  h.tree.set_time_scale(2.0);
  sprite->set_speed_scale(0.5f);
  // The two scales cancel (2 x 0.5), so 0.1 s is one frame: from 4.5 to 5.5, which is frame 1 of
  // the second round. Staying on half frames keeps rounding from deciding the result.
  h.advance(0.1);
  EXPECT_EQ(sprite->frame(), 1);
  h.tree.set_time_scale(1.0);
  sprite->pause();
  // Without the pause this second would add 5 frames at half speed, from 5.5 to 10.5, and show
  // frame 2.
  h.advance(1.0);
  EXPECT_EQ(sprite->frame(), 1);
  sprite->play();  // resumes where it paused
  EXPECT_EQ(sprite->frame(), 1);
  EXPECT_EQ(finished, 0);
}

TEST_F(AnimatedSpriteTest, OneShotStopsOnLastFrameAndFinishesOnce) {
  sprite->play("die");
  h.advance(0.25);
  EXPECT_EQ(sprite->frame(), 2);
  // The last frame gets its full 0.1 s: at 0.25 s it is showing, and the end comes only at 0.3 s.
  EXPECT_TRUE(sprite->is_playing());
  h.advance(0.1);
  EXPECT_EQ(sprite->frame(), 2);
  EXPECT_FALSE(sprite->is_playing());
  EXPECT_EQ(finished, 1);
  h.advance(1.0);
  EXPECT_EQ(finished, 1);
  sprite->play();  // a finished one-shot starts over
  EXPECT_EQ(sprite->frame(), 0);
  h.advance(0.31);
  EXPECT_EQ(finished, 2);
}

TEST_F(AnimatedSpriteTest, FrameDurationsAndBackwardsPlay) {
  sprite->play("hold");
  h.advance(0.29);  // the first frame lasts 3 x 0.1 s
  EXPECT_EQ(sprite->frame(), 0);
  h.advance(0.02);
  EXPECT_EQ(sprite->frame(), 1);
  sprite->play_backwards("die");
  EXPECT_EQ(sprite->frame(), 2);
  h.advance(0.15);
  // Going backwards, 0.15 s is one and a half frames, from 2 into 1. The next 0.2 s passes the
  // start at 0.3 s, which finishes the animation on frame 0.
  EXPECT_EQ(sprite->frame(), 1);
  h.advance(0.2);
  EXPECT_EQ(sprite->frame(), 0);
  // Only "die" counts here, since "hold" was replaced at 0.31 s of its 0.4 s.
  EXPECT_EQ(finished, 1);
  sprite->set_flip_h(true);
  auto cmds = draw_tree(h);
  EXPECT_EQ(cmds[0].src, Rect2(10, 0, -10, 10));
}

TEST_F(AnimatedSpriteTest, MissingAnimationDrawsNothingAndDoesNotCrash) {
  sprite->play("nope");
  h.advance(1.0);
  EXPECT_TRUE(draw_tree(h).empty());
  // Covers the second way to have nothing to play: first an unknown name, now no frames at all.
  sprite->set_sprite_frames(nullptr);
  sprite->play("walk");
  h.advance(1.0);
  EXPECT_EQ(finished, 0);
}

// Speed, angle and birth place are all drawn from ranges, so a different seed shows in the
// positions. Twenty particles over a lifetime of 1 s give 20 births per second.
CPUParticles2D* make_emitter(test::HeadlessTree& h, std::uint64_t seed) {
  auto* p = h.add<CPUParticles2D>();
  p->seed = seed;
  p->set_amount(20);
  p->lifetime = 1.0f;
  p->direction = {0, -1};
  p->spread = 30;
  p->initial_velocity_min = 100;
  p->initial_velocity_max = 200;
  p->gravity = {0, 100};
  p->emission_shape = EmissionShape::Box;
  p->emission_rect_extents = {5, 3};
  return p;
}

TEST(CPUParticles2D, SameSeedSameParticlesAndEmissionRate) {
  test::HeadlessTree a, b;
  auto* pa = make_emitter(a, 42);
  auto* pb = make_emitter(b, 42);
  // Shares a tree with pb while pa runs alone, so the test also fails if emitters draw from one
  // common random sequence.
  auto* pc = make_emitter(b, 43);
  for (int i = 0; i < 30; ++i) {
    a.frame();
    b.frame();
  }
  // 20 per second: after half a second about half the pool is out.
  EXPECT_NEAR(pa->active_count(), 10, 1);
  ASSERT_EQ(pa->particles().size(), pb->particles().size());
  bool differs = false;
  for (size_t i = 0; i < pa->particles().size(); ++i) {
    EXPECT_EQ(pa->particles()[i].position, pb->particles()[i].position);
    differs |= !(pa->particles()[i].position == pc->particles()[i].position);
  }
  EXPECT_TRUE(differs);
  for (const auto& p : pa->particles()) {
    if (!p.active) continue;
    EXPECT_LT(p.velocity.y, 0 + 100 * 1.0f);  // thrown upwards, gravity not yet winning
    // Gravity has no x part, so sideways speed stays within 200 * sin(30°) = 100.
    EXPECT_LE(std::fabs(p.velocity.x), 200 * std::sin(30 * engine::PI / 180) + 1e-3);
  }
}

TEST(CPUParticles2D, ParticlesBornWithinALongFrameKeepTheirBirthTimes) {
  test::HeadlessTree h;
  auto* p = h.add<CPUParticles2D>();
  p->set_amount(10);
  p->lifetime = 1.0f;
  p->gravity = {0, 0};
  p->spread = 0;
  p->initial_velocity_min = p->initial_velocity_max = 100;
  p->advance(0.55);  // births due every 0.1 s: at 0, 0.1, ... 0.5
  ASSERT_EQ(p->active_count(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Particle i is born at 0.1 * i, so particle 2 is 0.35 s old and has moved 35 px. The x check
    // relies on the default direction pointing along +x.
    EXPECT_NEAR(p->particles()[size_t(i)].age, 0.55f - 0.1f * float(i), 1e-4);
    EXPECT_NEAR(p->particles()[size_t(i)].position.x, 100 * (0.55f - 0.1f * float(i)), 1e-2);
  }
}

TEST(CPUParticles2D, MotionDampingRampAndScaleCurve) {
  test::HeadlessTree h;
  auto* p = h.add<CPUParticles2D>();
  p->set_amount(1);
  p->lifetime = 2.0f;
  // Releases the whole pool at once, so the single particle is born at the start and its age
  // equals the time advanced.
  p->explosiveness = 1.0f;
  p->direction = {1, 0};
  p->spread = 0;
  p->initial_velocity_min = p->initial_velocity_max = 100;
  p->gravity = {0, 0};
  p->damping_min = p->damping_max = 50;  // loses 50 px/s every second
  p->color_ramp = {{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 0)}};
  p->scale_amount_curve.points = {{0, 1}, {1, 3}};
  h.advance(0.0);
  // Must stay a single step: damping takes the speed to 50 first, then moves 50 px. Many small
  // steps would come close to 75 px. At age 1 of 2 the ramp and the curve are read half way.
  p->advance(1.0);
  const auto& q = p->particles()[0];
  ASSERT_TRUE(q.active);
  EXPECT_NEAR(q.velocity.x, 50, 1e-3);
  EXPECT_NEAR(q.position.x, 50, 1e-3);  // one explicit step: v after damping x dt
  EXPECT_TRUE(q.color.is_equal_approx(Color(0.5f, 0, 0.5f, 0.5f)));
  auto cmds = draw_tree(h);
  ASSERT_EQ(cmds.size(), 1u);
  // Vertices 0 and 2 are opposite corners, so a 2 x 2 quad has them sqrt(4 + 4) apart.
  ASSERT_EQ(cmds[0].vertices.size(), 4u);
  // Half way through its life the curve gives scale 2: a 2x2 quad without texture.
  EXPECT_NEAR(cmds[0].vertices[0].pos.distance_to(cmds[0].vertices[2].pos), std::sqrt(8.0f), 1e-3);
}

TEST(CPUParticles2D, WorldCoordinatesStayWhenTheEmitterMoves) {
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "world");
    test::HeadlessTree h;
    auto* p = h.add<CPUParticles2D>();
    p->set_amount(1);
    p->explosiveness = 1;
    p->gravity = {0, 0};
    p->local_coords = local;
    p->set_position({100, 100});
    // The particle has to be born before the emitter moves, or both modes would give the same
    // place.
    h.frame();
    p->set_position({300, 100});
    auto cmds = draw_tree(h);
    ASSERT_EQ(cmds.size(), 1u);
    // The middle of two opposite corners, taken through the command's transform, gives the place
    // on screen whichever space the vertices are stored in.
    Vec2 centre = (cmds[0].state.transform.xform(cmds[0].vertices[0].pos) +
                   cmds[0].state.transform.xform(cmds[0].vertices[2].pos)) * 0.5f;
    EXPECT_TRUE(centre.is_equal_approx(local ? Vec2{300, 100} : Vec2{100, 100}, 1e-3f));
  }
}

TEST(CPUParticles2D, OneShotFinishesAndPreprocessStartsFull) {
  test::HeadlessTree h;
  auto* p = h.add<CPUParticles2D>();
  p->set_amount(5);
  p->lifetime = 0.5f;
  p->one_shot = true;
  int finished = 0;
  p->finished.connect(p, [&] { ++finished; });
  h.advance_frames(0.4);
  EXPECT_GT(p->active_count(), 0);
  h.advance_frames(1.0);
  EXPECT_EQ(p->active_count(), 0);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(p->is_emitting());
  h.advance_frames(1.0);
  EXPECT_EQ(finished, 1);

  // A fast-forward of an hour with a tiny lifetime stays cheap and keeps a full pool.
  auto* busy = h.add<CPUParticles2D>();
  busy->set_amount(4);
  busy->lifetime = 0.001f;
  // Four births per 0.001 s make 14.4 million births in an hour, nearly all dead before the end,
  // so simulating each one would make this call slow.
  busy->advance(3600.0);
  EXPECT_GT(busy->active_count(), 0);  // born in the last millisecond, still alive

  auto* warm = h.add<CPUParticles2D>();
  warm->set_amount(10);
  warm->lifetime = 1.0f;
  warm->preprocess = 2.0f;
  h.frame();
  // Two lifetimes of preprocessing fill the pool of 10; the bound of 9 leaves room for one
  // particle between death and rebirth.
  EXPECT_GE(warm->active_count(), 9);  // already in its steady state
}

}  // namespace
}  // namespace torlune::render
