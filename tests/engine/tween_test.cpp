/*
 * Checks the easing curves on their own and then the tweens that use them on a headless tree. A
 * tween is a list of steps that run one after another unless they are made parallel, and it moves
 * values by calling setters or functions as the tree's clock advances. The tests stop the clock at
 * chosen points in a step and compare the values with ones worked out by hand. They also cover
 * loops, killing, steps added while running and what happens when the owner or the target is
 * freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/easing.hpp"
#include "engine/tween.hpp"
#include "headless_tree.hpp"

using namespace torlune::engine;
using torlune::test::HeadlessTree;

namespace {

// Position has a getter and a setter, so a tween can read its start value. Tint and alpha have a
// setter alone, so steps on them must be given both ends.
struct Panel : Node {
  Vec2 pos;
  Color tint;
  double alpha = 1;
  using Node::Node;
  void set_position(Vec2 p) { pos = p; }
  Vec2 position() const { return pos; }
  void set_tint(const Color& c) { tint = c; }
  void set_alpha(double a) { alpha = a; }
};

}  // namespace

TEST(Easing, EndpointsAreExactForEveryCurve) {
  const Trans all_trans[] = {Trans::Linear, Trans::Sine,  Trans::Quad, Trans::Cubic,   Trans::Quart, Trans::Quint,
                             Trans::Expo,   Trans::Circ,  Trans::Back, Trans::Elastic, Trans::Bounce};
  const Ease all_eases[] = {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn};
  for (Trans t : all_trans)
    for (Ease e : all_eases) {
      // Compared exactly and not with a tolerance, since a finished animation has to land right on
      // its target value.
      EXPECT_EQ(ease(t, e, 0.0), 0.0) << int(t) << "/" << int(e);
      EXPECT_EQ(ease(t, e, 1.0), 1.0) << int(t) << "/" << int(e);
      // Input outside 0 to 1 is held at the nearer end.
      EXPECT_EQ(ease(t, e, -0.5), 0.0);
      EXPECT_EQ(ease(t, e, 1.5), 1.0);
      if (e == Ease::InOut || e == Ease::OutIn) {
        EXPECT_NEAR(ease(t, e, 0.5), 0.5, 1e-12);  // the two halves meet in the middle
      }
    }
}

TEST(Easing, KnownMidpointsAndOvershoots) {
  struct Case {
    Trans t;
    Ease e;
    double x;
    double want;
  };
  // InOut runs In at double speed in the first half and at half height: cubic at 0.25 gives 0.5 *
  // 0.5^3 = 0.0625. OutIn starts with Out: 0.5 * (1 - 0.5^3) = 0.4375. Bounce In mirrors Bounce
  // Out: 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Trans::Linear, Ease::In, 0.3, 0.3},
      {Trans::Quad, Ease::In, 0.5, 0.25},
      {Trans::Quad, Ease::Out, 0.5, 0.75},
      {Trans::Cubic, Ease::In, 0.5, 0.125},
      {Trans::Cubic, Ease::Out, 0.5, 0.875},
      {Trans::Quart, Ease::In, 0.5, 0.0625},
      {Trans::Quint, Ease::Out, 0.5, 1 - 0.03125},
      {Trans::Cubic, Ease::InOut, 0.25, 0.0625},
      {Trans::Cubic, Ease::OutIn, 0.25, 0.4375},
      {Trans::Sine, Ease::In, 0.5, 1 - std::cos(M_PI / 4)},
      {Trans::Sine, Ease::Out, 0.5, std::sin(M_PI / 4)},
      {Trans::Expo, Ease::In, 0.5, std::pow(2.0, -5)},
      {Trans::Circ, Ease::Out, 0.5, std::sqrt(0.75)},
      {Trans::Bounce, Ease::Out, 0.5, 0.765625},
      {Trans::Bounce, Ease::In, 0.5, 0.234375},
  };
  for (const auto& c : cases) EXPECT_NEAR(ease(c.t, c.e, c.x), c.want, 1e-12) << int(c.t) << "/" << int(c.e);
  // Back dips below 0 going in and passes 1 coming out; Elastic rings past 1.
  EXPECT_LT(ease(Trans::Back, Ease::In, 0.2), 0.0);
  EXPECT_GT(ease(Trans::Back, Ease::Out, 0.8), 1.0);
  double peak = 0;
  // Samples the whole curve because the overshoot is checked without assuming where its peak lies.
  for (int i = 1; i < 100; ++i) peak = std::max(peak, ease(Trans::Elastic, Ease::Out, i / 100.0));
  EXPECT_GT(peak, 1.0);
}

TEST(TweenSteps, SequenceParallelIntervalCallbackAndFinished) {
  HeadlessTree h;
  auto* p = h.add<Panel>();
  std::vector<std::string> log;
  auto& tw = create_tween(p);
  // The resulting timeline: position from 0 to 1.0 with the tint beside it until 0.5, the interval
  // until 1.5, the callback at 1.5 and the fade until 2.5.
  tw.tween_property(p, &Panel::set_position, Vec2{0, 0}, Vec2{100, 0}, 1.0);
  // Joins the step just before it. The interval that follows waits for the longer of the two, so
  // it starts at 1.0 and not at 0.5.
  tw.parallel().tween_property(p, &Panel::set_tint, Color::black(), Color::white(), 0.5);
  tw.tween_interval(0.5);
  tw.tween_callback([&] { log.push_back("cb"); });
  tw.tween_property(p, &Panel::set_alpha, 1.0, 0.0, 1.0).trans(Trans::Quad).ease(Ease::In);
  tw.finished.connect([&] { log.push_back("finished"); });
  // Unlike the plain reference tw, this handle is still queried after the tween has ended.
  TweenRef ref = tw;
  h.advance(0.25);
  EXPECT_TRUE(p->pos.is_equal_approx({25, 0}));
  EXPECT_TRUE(p->tint.is_equal_approx({0.5f, 0.5f, 0.5f, 1}));
  h.advance(0.5);
  EXPECT_TRUE(p->pos.is_equal_approx({75, 0}));
  EXPECT_TRUE(p->tint.is_equal_approx(Color::white()));  // the parallel step ended at 0.5
  // Reaches 1.49, just before the interval ends.
  h.advance(0.74);
  EXPECT_TRUE(log.empty());
  h.advance(0.02);  // 1.51: the interval is over
  EXPECT_EQ(log, std::vector<std::string>{"cb"});
  h.advance(0.49);  // 2.0: half way through the quad-in fade
  // Quad In at one half is 0.25, so the fade from 1 to 0 has done a quarter of its way.
  EXPECT_NEAR(p->alpha, 0.75, 1e-6);
  EXPECT_TRUE(ref.is_running());
  h.advance(1.0);
  EXPECT_EQ(p->alpha, 0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"cb", "finished"}));
  EXPECT_FALSE(ref.is_running());
  h.frame();
  EXPECT_EQ(h.tree.running_tweens(), 0u);
  ref.kill();  // harmless after the end
}

TEST(TweenSteps, StartValueIsReadWhenTheStepStartsAndRelativeAddsToIt) {
  HeadlessTree h;
  auto* p = h.add<Panel>();
  p->pos = {10, 10};
  auto& tw = create_tween(p);
  tw.tween_interval(1.0);
  // No start value is given: the getter is read when the step begins at 1.0 and finds (30,10), not
  // the (10,10) of the time the tween was built.
  tw.tween_property(p, prop(&Panel::position, &Panel::set_position), Vec2{50, 10}, 1.0);
  tw.tween_property(p, prop(&Panel::position, &Panel::set_position), Vec2{0, 20}, 1.0).as_relative();
  h.advance(0.5);
  p->pos = {30, 10};  // moved by someone else before the step starts
  h.advance(1.0);     // 1.5: half way from (30,10) to (50,10)
  EXPECT_TRUE(p->pos.is_equal_approx({40, 10}));
  h.advance(1.0);  // 2.5: half way from (50,10) to (50,30)
  EXPECT_TRUE(p->pos.is_equal_approx({50, 20}));
}

TEST(TweenSteps, LoopsKillAndSetParallel) {
  HeadlessTree h;
  auto* p = h.add<Panel>();
  int loops = 0, cbs = 0;
  auto& tw = create_tween(p).set_loops(3);
  tw.tween_callback([&] { ++cbs; });
  tw.tween_interval(1.0);
  // Three loops end with a report of 3, so n counts the finished rounds from 1.
  tw.loop_finished.connect([&](int n) { loops = n; });
  h.advance(10.0);
  EXPECT_EQ(loops, 3);
  EXPECT_EQ(cbs, 3);

  double a = 0, b = 0;
  // The steps start together: at 0.5 the first is half way to 1 and the second a quarter of the
  // way to 2, so both read 0.5.
  auto& par = create_tween(p).set_parallel();
  par.tween_method<double>([&](double v) { a = v; }, 0.0, 1.0, 1.0);
  par.tween_method<double>([&](double v) { b = v; }, 0.0, 2.0, 2.0);
  TweenRef r = par;
  h.advance(0.5);
  EXPECT_DOUBLE_EQ(a, 0.5);
  EXPECT_DOUBLE_EQ(b, 0.5);
  r.kill();
  h.advance(1.0);
  // Without the kill b would have reached 1.5 by now.
  EXPECT_DOUBLE_EQ(b, 0.5);
  EXPECT_FALSE(r.is_valid());

  int forever = 0;
  // Zero loops means no end. The fourth callback falls due right at the end of the one-second span
  // and still counts.
  auto& endless = create_tween(p).set_loops(0);
  endless.tween_interval(0.25);
  endless.tween_callback([&] { ++forever; });
  h.advance(1.0);
  EXPECT_EQ(forever, 4);
}

TEST(TweenSteps, ACallbackMayAppendStepsToItsOwnTween) {
  HeadlessTree h;
  auto* p = h.add<Panel>();
  std::vector<double> at;
  auto& tw = create_tween(p);
  tw.tween_callback([&] {
    // Appends while the tween is running the callback that does it. That callback is the sole step
    // so far, so the tween must notice the new ones before it decides that it is finished.
    for (int i = 0; i < 20; ++i) tw.tween_callback([&] { at.push_back(h.tree.game_time()); }).delay(0.1);
  });
  h.advance(3.0);
  ASSERT_EQ(at.size(), 20u);
  EXPECT_NEAR(at.front(), 0.1, 1e-9);
  EXPECT_NEAR(at.back(), 2.0, 1e-9);  // each appended step waits its 0.1 s delay in turn
}

TEST(TweenOwner, StopsWhenTheOwnerOrTargetGoes) {
  HeadlessTree h;
  auto* owner = h.add<Panel>("Owner");
  auto* target = h.add<Panel>("Target");
  auto* other = h.add<Panel>("Other");
  bool finished = false;
  auto& a = create_tween(owner);
  a.tween_property(owner, &Panel::set_alpha, 1.0, 0.0, 1.0);
  a.finished.connect([&] { finished = true; });
  // Bound to `other`, moving `target`: freeing the target makes the step do nothing.
  create_tween(other).tween_property(target, &Panel::set_alpha, 1.0, 0.0, 2.0);
  h.advance(0.5);
  owner->queue_free();
  target->queue_free();
  // Brings the clock to 1.5, past the 1.0 at which the owner's tween would have finished.
  h.advance(1.0);
  EXPECT_FALSE(finished);  // a stopped tween does not report finished
  EXPECT_EQ(h.tree.running_tweens(), 1u);  // other's tween still ends on time, touching nothing
  h.advance(1.0);
  EXPECT_EQ(h.tree.running_tweens(), 0u);
}

TEST(TweenOwner, OutsideATreeNothingRuns) {
  Panel loose;
  double v = -1;
  // Steps can still be added to the returned tween, but no clock drives it, so v keeps its
  // starting -1.
  auto& t = create_tween(&loose);
  t.tween_method<double>([&](double x) { v = x; }, 0.0, 1.0, 1.0);
  EXPECT_FALSE(t.is_running());
  EXPECT_EQ(v, -1);
}
