// The world titan: its figure (placement for every window size, pose animations and their
// fallback, the entrance timelines, the motions and the material's parameters per frame), its
// attack effects (strips, slam waves and hop, breath beam) and its base layers (the variant
// chosen from the pictures, rim fires and their phases), on fixture pictures in an in-memory
// file layer over the drawn stand-in pack.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_field.hpp"
#include "battle/battle_unit.hpp"
#include "core/log.hpp"
#include "render/canvas_layer.hpp"
#include "render/image.hpp"
#include "render/recording_canvas.hpp"
#include "render/sprite_2d.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "screens/kit/fx/dungeon_fx.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "screens/kit/visuals/titan_base.hpp"
#include "screens/kit/visuals/titan_fx.hpp"
#include "screens/kit/visuals/unit_figures.hpp"
#include "screens/kit/visuals/world_titan_visual.hpp"
#include "services/game_settings.hpp"
#include "test_dir.hpp"

namespace torlune::screens::visuals {
namespace {

using render::Image;
using W = WorldTitanVisual;

// Pictures (or broken bytes) by path, in memory, over the stand-in pack.
class FixtureFiles final : public render::VfsSource {
 public:
  // Tests change both maps in place while the source is mounted, so refresh() has to follow each
  // change before a new figure can see it.
  std::map<std::string, Image> files;
  std::map<std::string, std::string> broken;
  std::optional<std::vector<std::uint8_t>> read(const std::string& p) const override {
    // The broken map is asked first, so its bytes win over a picture under the same path. They are
    // returned as they stand and fail later, when something tries to decode them.
    if (auto b = broken.find(p); b != broken.end()) return std::vector<std::uint8_t>(b->second.begin(), b->second.end());
    auto it = files.find(p);
    if (it == files.end()) return std::nullopt;
    return it->second.encode_png();
  }
  // A broken path counts as existing. That separates a damaged picture from a missing one: the
  // first is found and cannot be decoded, the second is not found at all.
  bool exists(const std::string& p) const override { return files.count(p) > 0 || broken.count(p) > 0; }
  std::vector<std::string> list(const std::string&) const override { return {}; }
  // A broken path gives no image here even though exists() is true for it, so a loader that asks
  // for a ready image does not get one from it.
  std::optional<Image> read_image(const std::string& p) const override {
    auto it = files.find(p);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
};

// One opaque colour throughout; the tests use these pictures for their size and presence, not for
// their content.
Image solid(int w, int h) { return Image(w, h, {200, 120, 60, 255}); }

// A unit visual that is a plain 2D node: the hop moves it.
class StubFigure final : public render::Node2D, public battle::UnitVisual {
 public:
  StubFigure() : Node2D("StubFigure") {}
};

// Each test runs on a real field with a stepped clock. Pictures must be added before make(), since
// the figure chooses its animations, base layers and entrance from what it finds when it is built.
class Titan : public ::testing::Test {
 protected:
  static constexpr const char* POSES[] = {"idle", "slam_up", "slam_mid", "slam_down", "sweep_mid",
                                          "sweep", "roar_peak", "breath", "roar"};
  void SetUp() override {
    auto files = std::make_unique<FixtureFiles>();
    // Kept before ownership moves to the Vfs. The pointer stays good until TearDown unmounts the
    // source, and nothing may use it after that.
    _files = files.get();
    render::Vfs::shared().mount_source(std::move(files), "titan fixture");
    add_poses();
    services::GameSettings::set_instance(&settings);
    // At level 2 the attack effects run; the test for switched-off effects sets 0 later.
    settings.set_value("skill_fx", 2, false);
    settings.set_value("screen_shake", 0, false);
    fx::SkillFx::clear_caches();
  }
  void TearDown() override {
    render::Vfs::shared().unmount("titan fixture");
    // The shared pointer refers to a member of this fixture and has to be cleared before that
    // member is destroyed.
    services::GameSettings::set_instance(nullptr);
    fx::SkillFx::clear_caches();
  }
  // Pictures that take effect from the next figure on.
  void add(const std::string& path, Image img) {
    _files->files[path] = std::move(img);
    refresh();
  }
  // The nine poses every titan needs, as small pictures.
  void add_poses() {
    // Writes straight into the map so that nine pictures cost one refresh and not nine.
    for (const char* pose : POSES) _files->files[std::string("monsters/world_titan/poses/") + pose + ".png"] = solid(12, 10);
    refresh();
  }
  // Both halves are needed for the pit variant, and the pit is what gives the titan an entrance.
  // Tests that want a figure standing at once leave this out.
  void add_pit() {
    add("monsters/world_titan/poses/base_pit_back.png", solid(40, 20));
    add("monsters/world_titan/poses/base_pit_front.png", solid(40, 20));
  }
  // Cells are 8 by 8, so the number of cells can be read back from the picture as width over
  // height.
  void add_strip(const char* name, int cells) { add(std::string("effects/") + name + ".png", solid(8 * cells, 8)); }
  void break_file(const std::string& path) {
    // Removed from the good pictures as well, because read_image() looks in that map alone and
    // would still return the old picture.
    _files->files.erase(path);
    _files->broken[path] = "not a picture";
    refresh();
  }
  // Changing the fixture's maps goes unnoticed by the Vfs. Mounting and unmounting an empty source
  // makes it count a change, so that pictures cached under the old generation are loaded again.
  // The effect caches are cleared separately.
  static void refresh() {
    render::Vfs::shared().mount_source(std::make_unique<FixtureFiles>(), "bump");  // new generation
    render::Vfs::shared().unmount("bump");
    fx::SkillFx::clear_caches();
  }
  // The titan on a field as the battle makes it, in a window of `size`.
  W* make(engine::Vec2 size = {1152, 648}, data::ElementType element = data::ElementType::FIRE) {
    render::set_canvas_size(f.tree, size);
    data::HeroData d = test::plain_record("world_titan", 100000);
    d.element = element;
    unit = f.add(d, false);
    unit->position = {700, 400};
    auto* made = dynamic_cast<W*>(attach_unit_figure(*unit, "assets/monsters/world_titan/WorldTitanMonster", 1.0));
    if (made != nullptr) made->entered.connect(made, [this] { entered.push_back(f.tree.game_time()); });
    return made;
  }
  void run(double seconds) {
    // Rounded to whole steps of 0.01 s. Truncation would lose a step for values such as 0.29,
    // where 0.29 * 100 comes out just under 29.
    const int n = static_cast<int>(std::lround(seconds * 100));
    for (int i = 0; i < n; ++i) f.tree.step(0.01);
  }
  int field_children() const { return static_cast<int>(f.field->get_children().size()); }
  template <class T>
  std::vector<T*> on_field() const {
    // Looks at direct children of the field, which is where the effects attach themselves; the
    // figure's own layers sit deeper and are not counted.
    std::vector<T*> out;
    for (engine::Node* n : f.field->get_children())
      if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
    return out;
  }

  // Members are destroyed in reverse order, so the field and its nodes go first, then the
  // settings, and the temporary directory last.
  test::TempUserDir dir;
  services::GameSettings settings;
  test::BattleField f;
  battle::BattleUnit* unit = nullptr;
  std::vector<double> entered;
  FixtureFiles* _files = nullptr;
};

// The parameter must exist and hold a float; std::get throws on any other type.
float param(const W& t, const char* name) { return std::get<float>(*t.material()->param(name)); }

// ---- figure ---------------------------------------------------------------------------------

TEST_F(Titan, PinnedAtTheBottomRightForEveryWindowSize) {
  struct Case {
    engine::Vec2 window;
    engine::Vec2 base_on_screen;  // the base point in window pixels (the field is centred by home)
  };
  const Case cases[] = {{{1152, 648}, {1152, 480}}, {{1280, 720}, {1280, 552}}, {{960, 540}, {1152, 480}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window.x);
    W* t = make(c.window);
    ASSERT_NE(t, nullptr);
    // In a 1280 by 720 window home is (64, 36). The unit is moved by home and the field is drawn
    // shifted by home once more, so the base lands at 1152 + 2 * 64 = 1280, the right edge of the
    // window. A window smaller than 1152 by 648 gives 0 and not a negative shift.
    const engine::Vec2 home{std::max(0.0f, (c.window.x - 1152) / 2), std::max(0.0f, (c.window.y - 648) / 2)};
    EXPECT_NEAR(unit->position.x, 1152 + home.x - 212.16, 0.01);
    EXPECT_NEAR(unit->position.y, 648 + home.y - 176, 0.01);
    const engine::Vec2 base = unit->position + W::BASE_POINT + home;
    EXPECT_NEAR(base.x, c.base_on_screen.x, 0.01);
    EXPECT_NEAR(base.y, c.base_on_screen.y, 0.01);
    // A formation position given later is overridden on the next frame.
    unit->position = {300, 300};
    f.tree.step(0.01);
    EXPECT_NEAR(unit->position.x, 1152 + home.x - 212.16, 0.01);
    // The depth follows the pinned position, not the overwritten one: at y = 472 in the default
    // window it is 472 / 4 = 118.
    EXPECT_EQ(unit->draw_depth, static_cast<int>(unit->position.y / 4.0f));
    unit->queue_free();
    f.tree.step(0.01);
  }
}

TEST_F(Titan, PoseAnimationsRunAtOneFramePerSecondForTheirSeconds) {
  // This picture decides which entrance is used; here it lets the looping emerge animation be
  // built.
  add("monsters/world_titan/poses/emerge_rise.png", solid(12, 10));
  W* t = make();
  const auto& set = t->animated_sprite()->sprite_frames();
  struct Row {
    const char* name;
    std::vector<float> seconds;
    bool loops;
  };
  const Row rows[] = {{"idle", {1.0f}, true}, {"attack", {0.25f, 0.07f, 0.6f}, false},
                      {"special", {0.22f, 0.71f}, false}, {"ultimate", {0.55f, 1.2f}, false},
                      {"emerge", {1.0f}, true}, {"emerge_roar", {0.22f, 0.75f, 0.2f}, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const render::SpriteAnimation* a = set->animation(r.name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->fps, 1.0f);
    EXPECT_EQ(a->loop, r.loops);
    ASSERT_EQ(a->frames.size(), r.seconds.size());
    // At one frame per second a frame's duration is its length in seconds. The attack thus changes
    // pose at 0.25 s and 0.32 s and ends at 0.92 s, which the steps below straddle: 0.31 s shows
    // frame 1, 0.33 s frame 2, and 1.03 s idle.
    for (std::size_t i = 0; i < r.seconds.size(); ++i) EXPECT_NEAR(a->frames[i].duration, r.seconds[i], 1e-6);
  }
  // The titan has no such animations, so requests for them must be ignored and not shown as an
  // empty sprite.
  EXPECT_FALSE(set->has_animation("death"));
  EXPECT_FALSE(set->has_animation("run"));
  // The slam: slam_down from 0.32 s, idle again once the one-shot ends.
  t->play_animation("attack");
  run(0.31);
  EXPECT_EQ(t->animated_sprite()->frame(), 1);
  run(0.02);
  EXPECT_EQ(t->animated_sprite()->frame(), 2);
  run(0.7);
  EXPECT_EQ(t->shown_animation(), "idle");
}

TEST_F(Titan, OtherAnimationNamesChangeNothing) {
  W* t = make();
  t->play_animation("attack");
  run(0.1);
  // Even emerge is refused here, although it is a real animation name when its picture exists: the
  // entrance has its own call and does not go through play_animation().
  for (const char* name : {"run", "death", "idle_front", "emerge"}) {
    t->play_animation(name);
    EXPECT_EQ(t->shown_animation(), "attack") << name;
    EXPECT_TRUE(t->moving());
  }
  // idle shows the idle pose and leaves the motion running.
  t->play_animation("idle");
  EXPECT_EQ(t->shown_animation(), "idle");
  EXPECT_TRUE(t->moving());
}

TEST_F(Titan, MissingOrBrokenPosePictureFallsBackToIdleAndIsReportedOnce) {
  struct Case {
    const char* picture;
    bool broken;  // else missing
    const char* lost;
  };
  const Case cases[] = {{"slam_up", true, "attack"}, {"sweep", false, "special"}, {"roar", true, "emerge_roar"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    const std::string path = std::string("monsters/world_titan/poses/") + c.picture + ".png";
    if (c.broken) break_file(path);
    else _files->files.erase(path);
    // Erasing from the map does not refresh by itself, unlike break_file(), so both branches meet
    // here.
    refresh();
    std::vector<std::string> warnings;
    // The sink holds a reference to the local list and must be taken off again before that list
    // goes out of scope. Other warnings are filtered out so that they cannot disturb the count.
    core::set_log_sink([&](core::LogLevel level, std::string_view m) {
      if (level == core::LogLevel::Warn && m.find("world titan") != std::string_view::npos) warnings.emplace_back(m);
    });
    W* t = make();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->animated_sprite()->sprite_frames()->has_animation(c.lost));
    EXPECT_TRUE(t->animated_sprite()->sprite_frames()->has_animation("idle"));
    // With the cache emptied, the second figure has to look for the picture again. One warning
    // after two figures therefore shows that the report is remembered, and not that the load was
    // skipped.
    render::TextureCache::shared().clear();
    make();
    core::set_log_sink(nullptr);
    EXPECT_EQ(warnings.size(), 1u) << "reported once however many figures are made";
    // Puts the full set of poses back, so that each case loses one picture and no more.
    _files->broken.clear();
    add_poses();
  }
  // A motion whose poses are lost still moves the figure, on the idle pose.
  _files->files.erase("monsters/world_titan/poses/slam_down.png");
  refresh();
  W* t = make();
  t->play_animation("attack");
  EXPECT_EQ(t->shown_animation(), "idle");
  // The slam lands at 0.32 s. One step later the flare is high, which shows that the motion runs
  // on its own timeline even without its pose frames.
  run(0.33);
  EXPECT_GT(t->flare(), 0.5);
}

TEST_F(Titan, MaterialParametersFollowTimeFlareAndSink) {
  W* t = make();
  ASSERT_FALSE(t->pit_variant());
  run(0.5);
  const double time = t->time();
  // At rest the glow swings between 0.02 and 0.18, and breath moves between 0 and 1. Both are
  // computed from the figure's own clock, so the test reads time() and does not assume 0.5.
  EXPECT_NEAR(param(*t, "glow"), 0.1 + 0.08 * std::sin(2.3 * time), 1e-5);
  EXPECT_NEAR(param(*t, "breath"), 0.5 - 0.5 * std::cos(1.5 * time), 1e-5);
  EXPECT_EQ(param(*t, "sink"), 0.0f);
  // During the slam the flare adds to the glow and the breathing stops.
  t->play_animation("attack");
  run(0.4);
  EXPECT_NEAR(param(*t, "glow"), 0.1 + 0.08 * std::sin(2.3 * t->time()) + t->flare(), 1e-5);
  EXPECT_GT(t->flare(), 0.1);
  EXPECT_EQ(param(*t, "breath"), 0.0f);
  // One second after the start the 0.92 s slam is over, so the flare must be back at zero and the
  // breathing must have resumed.
  run(0.6);
  EXPECT_FALSE(t->moving());
  EXPECT_NEAR(t->flare(), 0.0, 1e-9);
  EXPECT_GT(param(*t, "breath"), 0.0f);
}

TEST_F(Titan, ElementLookAndBaseTint) {
  struct Case {
    data::ElementType element;
    float hue, sat, val;
    engine::Color tint;
  };
  const Case cases[] = {{data::ElementType::FIRE, 0.035f, 1.15f, 1.0f, {1.0f, 0.45f, 0.15f, 1}},
                        {data::ElementType::EARTH, 0.095f, 1.0f, 0.9f, {0.95f, 0.65f, 0.25f, 1}},
                        {data::ElementType::WATER, -1.0f, 1.0f, 1.0f, {0.35f, 0.8f, 1.0f, 1}}};
  for (const Case& c : cases) {
    W* t = make({1152, 648}, c.element);
    EXPECT_EQ(param(*t, "hue"), c.hue);
    EXPECT_EQ(param(*t, "sat_mul"), c.sat);
    EXPECT_EQ(param(*t, "val_mul"), c.val);
    // Without a pit or rubble the figure gets the haze base, the variant that has an aura. The
    // assert guards the tint read on the next line.
    ASSERT_NE(t->base().aura, nullptr);
    EXPECT_EQ(t->base().aura->tint, c.tint);
  }
  // An element name the table does not know gets the same hue value as water, not an error.
  EXPECT_EQ(W::look("plasma").hue, -1.0f);
}

// ---- entrance -------------------------------------------------------------------------------

TEST_F(Titan, NoPitNoEntrance) {
  W* t = make();
  EXPECT_FALSE(t->entering());
  t->emerge();
  // Longer than either entrance, both of which take about 2.8 s, so a late entered signal would
  // still be caught.
  run(3.0);
  EXPECT_TRUE(entered.empty());
  EXPECT_FALSE(t->entering());
}

TEST_F(Titan, ClimbingEntranceTimeline) {
  add_pit();
  // Together with the pit this picture selects the climbing entrance; a pit alone gives the plain
  // one.
  add("monsters/world_titan/poses/emerge_rise.png", solid(16, 16));
  W* t = make();
  ASSERT_TRUE(t->pit_variant());
  EXPECT_TRUE(t->entering()) << "set before the battle's first look";
  EXPECT_EQ(param(*t, "fade_from"), 0.965f);
  f.tree.step(0.01);  // the entrance begins at the end of the first frame
  // Taken after the first step, because the entrance begins there. All later moments are measured
  // from this point.
  const double start = f.tree.game_time();
  EXPECT_EQ(t->shown_animation(), "emerge");
  EXPECT_EQ(t->sunk(), 340);
  struct Point {
    double at, sunk;
  };
  // The climb has two pulls with a rest between them: still 340 down at 0.1 s, half of that from
  // 0.68 to 0.75 s, and fully out at 1.37 s.
  for (const Point p : {Point{0.1, 340}, Point{0.68, 170}, Point{0.75, 170}, Point{1.37, 0}}) {
    // Runs up to an absolute moment on the entrance's clock, so rounding in one stretch does not
    // carry over into the next.
    run(p.at - (f.tree.game_time() - start));
    EXPECT_NEAR(t->sunk(), p.sunk, 0.5) << p.at;
  }
  run(1.6 - (f.tree.game_time() - start));
  EXPECT_EQ(t->shown_animation(), "idle");
  // Positive y points down: the figure dips on its idle pose before it rears up for the roar.
  EXPECT_GT(t->offset().y, 0);
  run(1.92 - (f.tree.game_time() - start));
  EXPECT_EQ(t->shown_animation(), "emerge_roar");
  EXPECT_GT(t->flare(), 0.95);
  run(2.80 - (f.tree.game_time() - start));
  EXPECT_TRUE(t->entering());
  EXPECT_TRUE(entered.empty());
  // The end lies between 2.80 and 2.82 s. The flag must clear and the signal must fire in the same
  // stretch, so that nobody waiting on either one is left behind.
  run(0.02);
  EXPECT_FALSE(t->entering());
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_NEAR(entered[0] - start, 2.81, 0.011);
}

TEST_F(Titan, PlainEntranceTimeline) {
  add_pit();
  W* t = make();
  f.tree.step(0.01);
  const double start = f.tree.game_time();
  // The plain entrance starts deeper than the climbing one, 470 against 340, and keeps the idle
  // pose because there is no rising picture to show.
  EXPECT_EQ(t->sunk(), 470);
  EXPECT_EQ(t->shown_animation(), "idle");
  run(0.85);  // just before halfway (258.5 at 0.855 s), still falling fast
  EXPECT_NEAR(t->sunk(), 258.5, 2.5);
  // The back ease-out overshoots above the rest line: sink stays 0 then.
  bool above = false;
  // The moment of the overshoot is not fixed, so the loop looks at every step up to 1.9 s. While
  // sunk() is negative the material's sink must be held at 0, since the figure then stands above
  // its rest line.
  while (f.tree.game_time() - start < 1.9) {
    run(0.01);
    if (t->sunk() < -0.5) {
      above = true;
      EXPECT_EQ(param(*t, "sink"), 0.0f);
    }
  }
  EXPECT_TRUE(above);
  run(0.9);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_NEAR(entered[0] - start, 2.8, 0.011);
  EXPECT_FALSE(t->entering());
}

TEST_F(Titan, MotionOrNewEntranceCutsTheEntranceShort) {
  add_pit();
  W* t = make();
  run(1.0);
  ASSERT_TRUE(t->entering());
  // Restarting ends the running entrance first, and that end is signalled at once, before any
  // frame runs. Every entrance therefore signals exactly once, whether it plays out or is cut.
  t->emerge();  // again: the first one ends, the second starts over
  EXPECT_EQ(entered.size(), 1u);
  EXPECT_TRUE(t->entering());
  EXPECT_EQ(t->sunk(), 470);
  run(0.5);
  // A motion has priority over the entrance: the figure jumps to its rest line so that the attack
  // does not play half buried.
  t->play_animation("attack");
  EXPECT_EQ(entered.size(), 2u);
  EXPECT_FALSE(t->entering());
  EXPECT_EQ(t->sunk(), 0);
  EXPECT_EQ(t->shown_animation(), "attack");
  run(3.0);
  EXPECT_EQ(entered.size(), 2u) << "the cut entrance emits nothing later";
}

// ---- attack effects -------------------------------------------------------------------------

TEST_F(Titan, SlamWavesEndAndHeroesHopWhenTheWaveReachesThem) {
  TitanFx node;
  struct Edge {
    int wave;
    double gone;
  };
  // Waves are a function of the node's time, so time is set by hand and no tree is needed. Each
  // wave is checked 5 ms before and after its end, the inner cases outlasting one another in turn.
  for (const Edge e : {Edge{0, 0.888}, Edge{1, 1.119}, Edge{2, 1.389}}) {
    node.time = e.gone - 0.005;
    EXPECT_GT(node.wave(e.wave).alpha, 0) << e.wave;
    node.time = e.gone + 0.005;
    EXPECT_EQ(node.wave(e.wave).alpha, 0) << e.wave;
  }
  // A hero 490 px to the left of the impact is reached after 0.5 s. One to the right of it, at
  // 900, has no delay.
  EXPECT_NEAR(TitanFx::hop_delay(800, 310), 0.5, 1e-9);
  EXPECT_EQ(TitanFx::hop_delay(800, 900), 0.0);
  // The fissure is never shorter than 760 px and always ends 50 px right of the impact.
  EXPECT_EQ(TitanFx::fissure_width(300, 0), 760);
  // The width is 1000 + 50 on the right of the impact plus 60 beyond the left point, 1110 in all.
  // For an impact at 300 the same sum gives 410, which is raised to 760.
  EXPECT_NEAR(TitanFx::fissure_width(1000, 0), 1110, 1e-9);

  render::set_canvas_size(f.tree, {1152, 648});
  battle::BattleUnit* near = f.hero("aiden");
  battle::BattleUnit* fallen = f.hero("lumi");
  // At x = 310 with the impact at 800 this hero's hop is due after 0.5 s, as computed above. The
  // fallen one is nearly as far away, so being dead is the one reason for it to stay still.
  near->position = {310, 400};
  fallen->position = {300, 400};
  fallen->is_alive = false;
  auto* figure = near->add_child(std::make_unique<StubFigure>());
  near->visual_sprite = figure;
  fallen->visual_sprite = fallen->add_child(std::make_unique<StubFigure>());
  auto* still = dynamic_cast<StubFigure*>(fallen->visual_sprite);
  TitanFx::slam(f.field, {800, 420}, {1, 0.5f, 0.2f, 1}, {near, fallen});
  // The three looks fall just before the hop, near its top, and after landing. The hero must
  // return to the starting height, or repeated slams would shift the figure for good.
  run(0.49);
  EXPECT_EQ(figure->position().y, 0);
  run(0.08);
  EXPECT_NEAR(figure->position().y, -11, 0.3);
  run(0.2);
  EXPECT_NEAR(figure->position().y, 0, 1e-4);
  EXPECT_EQ(still->position().y, 0);
  run(2.0);
  EXPECT_TRUE(on_field<TitanFx>().empty()) << "the slam node frees itself after 2.2 s";
}

TEST_F(Titan, StripsSpreadTheirFramesOverTheirLifeAfterTheirDelay) {
  add_strip("titan_impact", 4);
  TitanFx::strip(f.field, "titan_impact", {100, 100}, {60, 60}, 0.8, {1, 1, 1, 1}, 0.83, 0.5);
  // There is no such picture in the fixture; the call has to return quietly and leave nothing on
  // the field.
  TitanFx::strip(f.field, "titan_nothing", {100, 100}, {60, 60}, 0.8, {1, 1, 1, 1});
  auto strips = on_field<TitanStrip>();
  ASSERT_EQ(strips.size(), 1u) << "a missing picture makes no strip";
  TitanStrip* s = strips[0];
  EXPECT_EQ(s->tint.a, TitanFx::STRIP_LIGHT);
  EXPECT_EQ(s->absolute_z_index(), TitanFx::STRIP_Z);
  struct At {
    double age;
    int frame;
  };
  // Four cells share 0.8 s, so each lasts 0.2 s once the 0.5 s delay has passed. At age 0.75 that
  // is 0.25 / 0.2 = 1.25, hence cell 1; during the delay the frame is -1 and nothing is shown.
  for (const At a : {At{0.4, -1}, At{0.5, 0}, At{0.75, 1}, At{1.29, 3}}) {
    s->age = a.age;
    EXPECT_EQ(s->frame(), a.frame) << a.age;
  }
  // Set close to the end at 0.5 + 0.8 = 1.3 s, so that two steps are enough to see the strip free
  // itself.
  s->age = 1.28;
  run(0.02);
  EXPECT_TRUE(on_field<TitanStrip>().empty()) << "freed at delay + life";
}

TEST_F(Titan, BreathImpactsAndBeamLife) {
  // The beam fires from 0.55 s for 0.95 s. The four bursts come 0.202 s apart, the first 0.101 s
  // after firing begins and the last at 1.257 s, well before the beam stops at 1.5 s.
  const auto d = TitanFx::breath_impact_delays(0.55, 0.95);
  ASSERT_EQ(d.size(), 4u);
  const double want[] = {0.651, 0.853, 1.055, 1.257};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(d[static_cast<std::size_t>(i)], want[i], 0.0015);

  add_strip("titan_impact", 2);
  TitanFx::breath(f.field, {900, 200}, {570, 474}, {100, 474}, {1, 1, 1, 1}, 0.55, 0.95);
  auto beams = on_field<TitanBeam>();
  ASSERT_EQ(beams.size(), 1u);
  TitanBeam* beam = beams[0];
  EXPECT_EQ(beam->absolute_z_index(), TitanFx::BEAM_Z);
  EXPECT_EQ(on_field<TitanStrip>().size(), 4u) << "four ground bursts, no charge picture";
  // The beam node outlives its firing: 0.55 s of charge and 0.95 s of fire leave 0.9 s for it to
  // fade.
  EXPECT_NEAR(beam->total_life(), 2.4, 1e-9);
  struct At {
    double age;
    bool firing;
  };
  for (const At a : {At{0.54, false}, At{0.56, true}, At{1.49, true}, At{1.51, false}}) {
    beam->age = a.age;
    EXPECT_EQ(beam->firing(), a.firing) << a.age;
  }
  // While firing, the end point travels along the ground from near to far, so the two ends of the
  // firing time must give exactly those points.
  beam->age = 0.55;
  EXPECT_EQ(beam->end_point(), beam->near);
  beam->age = 1.5;
  EXPECT_EQ(beam->end_point(), beam->far);
  // The drawn part is 48 px shorter than the distance, with a floor of 10: 300 gives 252, while 50
  // would give 2 and is raised to 10.
  EXPECT_EQ(TitanBeam::drawn_length(50), 10);
  EXPECT_EQ(TitanBeam::drawn_length(300), 252);
  beam->age = 2.38;
  run(0.03);
  EXPECT_TRUE(on_field<TitanBeam>().empty());
}

TEST_F(Titan, EffectsOffDrawsNothing) {
  // The pictures are present on purpose. If they were missing, no strip would appear anyway and
  // the setting would not be tested.
  add_strip("titan_impact", 2);
  add_strip("titan_hit", 2);
  add_strip("titan_sweep", 2);
  settings.set_value("skill_fx", 0, false);
  battle::BattleUnit* hero = f.hero("aiden");
  hero->position = {300, 400};
  auto* figure = hero->add_child(std::make_unique<StubFigure>());
  hero->visual_sprite = figure;
  W* t = make();
  // Counted after the hero and the titan are on the field, so that any growth must come from an
  // effect.
  const int before = field_children();
  TitanFx::strip(f.field, "titan_impact", {10, 10}, {50, 50}, 1, {1, 1, 1, 1});
  TitanFx::slam(f.field, {800, 420}, {1, 1, 1, 1}, {hero});
  TitanFx::breath(f.field, {900, 200}, {570, 474}, {100, 474}, {1, 1, 1, 1}, 0.55, 0.95);
  fx::DungeonFx::hit(*hero, data::ElementType::FIRE, 1, fx::DungeonFx::TITAN_ID);
  for (const char* motion : {"attack", "special", "ultimate"}) {
    t->play_animation(motion);
    run(1.6);
  }
  EXPECT_EQ(field_children(), before);
  EXPECT_EQ(figure->position().y, 0) << "no hop";
  // The motions themselves still played.
  EXPECT_FALSE(t->moving());
}

TEST_F(Titan, MotionsStartTheirEffectsAtTheirMoments) {
  add_strip("titan_impact", 2);
  add_strip("titan_fissure", 2);
  add_strip("titan_sweep", 2);
  add_strip("titan_hit", 2);
  W* t = make();
  t->play_animation("attack");
  // The attack's effects belong to the landing at 0.32 s, not to the start of the motion; these
  // two looks sit one step on either side.
  run(0.31);
  EXPECT_TRUE(on_field<TitanFx>().empty());
  run(0.02);
  ASSERT_EQ(on_field<TitanFx>().size(), 1u);
  // The fist is given in picture pixels left of the base point and scaled to the field, so the
  // impact stays under the drawn fist if the figure's scale changes.
  const engine::Vec2 fist = unit->position + W::BASE_POINT + engine::Vec2{static_cast<float>(-738 * W::TEX_SCALE), -6};
  EXPECT_NEAR(on_field<TitanFx>()[0]->position().x, fist.x, 0.01);
  EXPECT_EQ(on_field<TitanStrip>().size(), 2u) << "impact and fissure";
  run(1.0);
  t->play_animation("special");
  run(0.23);
  bool sweep = false;
  for (TitanStrip* s : on_field<TitanStrip>())
    if (std::fabs(s->size.y - 520) < 0.01) {
      sweep = true;
      // From 80 px past the left edge to 40 px short of the base point.
      EXPECT_NEAR(s->size.x, unit->position.x + W::BASE_POINT.x - 40 + 80, 0.01);
    }
  EXPECT_TRUE(sweep);
  // The per-element monster hit shows the titan's hit through the titan's strip.
  battle::BattleUnit* hero = f.hero("aiden");
  hero->position = {300, 400};
  const int before = static_cast<int>(on_field<TitanStrip>().size());
  fx::DungeonFx::hit(*hero, data::ElementType::FIRE, 3, fx::DungeonFx::TITAN_ID);
  auto strips = on_field<TitanStrip>();
  // New children are appended to the field, so the hit's strip is the last one; it must sit 8 px
  // below the hero's position.
  ASSERT_EQ(static_cast<int>(strips.size()), before + 1);
  EXPECT_EQ(strips.back()->size.x, 300);
  EXPECT_EQ(strips.back()->position(), (engine::Vec2{300, 408}));
}

// ---- base layers ----------------------------------------------------------------------------

TEST_F(Titan, BaseVariantAndRimFirePhases) {
  // HALF supplies the front picture alone, to show that one half of a pit is not treated as a pit.
  enum Pit { NONE, HALF, WHOLE };
  struct Case {
    const char* name;
    Pit pit;
    bool rubble, flame, base;
    TitanBase::Variant variant;
    int fires;
    bool base_flames;
    float first_size;  // of the first rim fire
  };
  const Case cases[] = {
      {"pit alone", WHOLE, false, false, false, TitanBase::Variant::Pit, 0, false, 0},
      {"pit, single flame", WHOLE, false, true, false, TitanBase::Variant::Pit, 6, false, 130 * 1.25f},
      {"pit, both flames", WHOLE, false, true, true, TitanBase::Variant::Pit, 10, true, 136 * 1.25f},
      {"pit, wide flames", WHOLE, false, false, true, TitanBase::Variant::Pit, 10, true, 136},
      {"half a pit and rubble", HALF, true, true, true, TitanBase::Variant::Rubble, 0, true, 0},
      {"half a pit", HALF, false, true, true, TitanBase::Variant::Haze, 0, false, 0},
      {"nothing", NONE, false, true, true, TitanBase::Variant::Haze, 0, false, 0},
  };
  // A whole pit decides the variant; failing that, rubble does, and haze is what remains. Rim
  // fires belong to the pit: 6 from the single flame, 10 when the wide strip exists. The wide
  // strip also adds base flames to pit and rubble, but not to haze.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The maps carry over between cases, so everything is dropped and the poses are put back
    // before the case adds its own pictures.
    _files->files.clear();
    add_poses();
    if (c.pit == WHOLE) add_pit();
    if (c.pit == HALF) add("monsters/world_titan/poses/base_pit_front.png", solid(40, 20));
    if (c.rubble) add("monsters/world_titan/poses/base_rubble.png", solid(30, 10));
    if (c.flame) add_strip("titan_flame", 4);
    if (c.base) add_strip("titan_base", 4);
    refresh();
    W* t = make();
    const TitanBase& b = t->base();
    EXPECT_EQ(b.variant, c.variant);
    EXPECT_EQ(t->entering(), c.variant == TitanBase::Variant::Pit);
    ASSERT_EQ(static_cast<int>(b.rim_fires.size()), c.fires);
    EXPECT_EQ(b.flames != nullptr, c.base_flames);
    // Each fire starts 0.37 s further into its loop than the one before, at 0.2, 0.57, 0.94 and so
    // on, so that fires sharing one strip do not flicker in step.
    for (std::size_t k = 0; k < b.rim_fires.size(); ++k) EXPECT_NEAR(b.rim_fires[k]->time_offset, 0.2 + 0.37 * k, 1e-9);
    if (c.fires > 0) {
      EXPECT_NEAR(b.rim_fires[0]->size.x, c.first_size, 1e-3);
      // The single flame is drawn as it is. When the wide strip has to stand in for it, the fire
      // is softened instead.
      EXPECT_EQ(b.rim_fires[0]->soft, c.flame ? 0.0f : 1.0f);
    }
    // Back layers behind the sprite, front layers before it.
    const int sprite_at = t->animated_sprite()->get_index();
    if (c.variant == TitanBase::Variant::Pit) {
      EXPECT_LT(t->get_node("base_pit_back")->get_index(), sprite_at);
      EXPECT_GT(t->get_node("base_pit_front")->get_index(), sprite_at);
    }
    if (c.variant == TitanBase::Variant::Rubble) {
      // The heap is drawn 600 px wide before the figure, its bottom right 22 px below the base point.
      auto* heap = dynamic_cast<render::Sprite2D*>(t->get_node("base_rubble"));
      ASSERT_NE(heap, nullptr);
      EXPECT_GT(heap->get_index(), sprite_at);
      // The fixture's heap is 30 px wide, so the scale must be 20 to reach 600; the drawn width
      // does not depend on the picture's size.
      EXPECT_NEAR(heap->scale().x * 30, 600, 1e-3);
      EXPECT_EQ(heap->position(), (W::BASE_POINT + engine::Vec2{0, 22}));
      EXPECT_NE(b.material, nullptr);
    }
    EXPECT_EQ(b.aura != nullptr, c.variant == TitanBase::Variant::Haze);
    // The titan is removed before the next case, which builds its own from other pictures.
    unit->queue_free();
    f.tree.step(0.01);
  }
}

// The drawn stand-ins answer the titan's poses and pit through the same paths as shipped art.
TEST_F(Titan, StandInPackServesTheDrawnTitan) {
  StandInPack pack;
  for (const char* path : {"monsters/world_titan/poses/idle.png", "monsters/world_titan/poses/base_pit_front.png"})
    EXPECT_TRUE(pack.exists(path)) << path;
  // The pack must refuse another extension, a path that climbs with "..", a layer it does not
  // draw, and a pose asked for outside the poses folder. Saying yes to any of them would promise a
  // picture it has no drawing for.
  for (const char* path : {"monsters/world_titan/poses/idle.jpg", "monsters/world_titan/poses/../idle.png",
                           "monsters/world_titan/poses/base_rubble.png", "monsters/world_titan/idle.png"})
    EXPECT_FALSE(pack.exists(path)) << path;
  const auto idle = pack.read_image("monsters/world_titan/poses/idle.png");
  ASSERT_TRUE(idle.has_value());
  EXPECT_EQ(idle->width(), 1208);
  EXPECT_EQ(idle->height(), 1056);
  // The figure stands on the canvas's bottom edge, reaching its right edge.
  const auto box = idle->alpha_bounds();
  // A small margin is allowed: the drawn pixels must come within 16 px of the bottom edge of 1056
  // and within 18 px of the right edge of 1208.
  EXPECT_GE(box.y + box.h, 1040);
  EXPECT_GE(box.x + box.w, 1190);
  const auto listed = pack.list("monsters/world_titan");
  EXPECT_EQ(listed.size(), 12u);
}

TEST_F(Titan, LoopStripCrossFadesFromCellToCell) {
  LoopStrip s;
  s.picture = render::Texture::from_image(solid(32, 8));
  s.fps = 9;
  s.time_offset = 0.2;
  s.time = 0.25;  // (0.25 + 0.2) * 9 = 4.05: cell 0 of 4 fading into cell 1
  LoopStrip::Mix m = s.mix();
  // The cells are square, so a 32 by 8 picture holds 32 / 8 = 4. Positions wrap at that number,
  // which is how 4.05 becomes cell 0 with a blend of 0.05.
  EXPECT_EQ(s.frames(), 4);
  EXPECT_EQ(m.first, 0);
  EXPECT_EQ(m.second, 1);
  EXPECT_NEAR(m.blend, 0.05, 1e-9);
  s.time = 0.1;  // 2.7: cell 2 into 3
  m = s.mix();
  EXPECT_EQ(m.first, 2);
  EXPECT_EQ(m.second, 3);
  // The step from the last cell back to the first must blend like any other, or the loop would
  // show a jump once per round.
  s.time = 0.2;  // 3.6: the last cell fades into the first
  m = s.mix();
  EXPECT_EQ(m.first, 3);
  EXPECT_EQ(m.second, 0);
}

}  // namespace
}  // namespace torlune::screens::visuals
