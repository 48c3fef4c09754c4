// The hero and monster figures and their painted overlays on fixture frame folders (small
// synthetic pictures in an in-memory file layer), the constants table of the monsters, the
// battle's entry point and the drawn stand-in pack.
#include <gtest/gtest.h>

#include <map>

#include "battle/battle_field.hpp"
#include "battle/battle_unit.hpp"
#include "data/monster_db.hpp"
#include "data/team_roster.hpp"
#include "render/material.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "screens/kit/visuals/unit_figures.hpp"

namespace torlune::screens::visuals {
namespace {

using render::Image;
using render::Rgba8;

// Pictures by path, in memory, over the shipped files.
class FixtureFiles final : public render::VfsSource {
 public:
  std::map<std::string, Image> files;
  std::optional<std::vector<std::uint8_t>> read(const std::string& p) const override {
    auto it = files.find(p);
    if (it == files.end()) return std::nullopt;
    return it->second.encode_png();
  }
  bool exists(const std::string& p) const override { return files.count(p) > 0; }
  std::vector<std::string> list(const std::string&) const override { return {}; }
  std::optional<Image> read_image(const std::string& p) const override {
    auto it = files.find(p);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
};

// A picture whose opaque part covers rows top..bottom-1 (all columns), its colour marking it.
Image band(int w, int h, int top, int bottom, std::uint8_t mark = 200) {
  Image img(w, h);
  for (int y = std::max(top, 0); y < std::min(bottom, h); ++y)
    for (int x = 0; x < w; ++x) img.set_pixel(x, y, {mark, 60, 60, 255});
  return img;
}

class Figures : public ::testing::Test {
 protected:
  void SetUp() override {
    auto files = std::make_unique<FixtureFiles>();
    _files = files.get();
    render::Vfs::shared().mount_source(std::move(files), "figure fixture");
    reset_caches();
  }
  void TearDown() override {
    render::Vfs::shared().unmount("figure fixture");
    reset_caches();
    PaintedSprite::size_boost = 1.0;
  }
  static void reset_caches() {
    data::TeamRoster::clear_art_caches();
    PaintedSprite::clear_cache();
  }
  // `count` frames f0.. of one folder, each marked by its number.
  void add_frames(const std::string& dir, int count, int w = 8, int h = 8, int first = 0) {
    for (int n = first; n < first + count; ++n)
      _files->files[dir + "/f" + std::to_string(n) + ".png"] = band(w, h, 0, h, static_cast<std::uint8_t>(10 + n));
    render::Vfs::shared().mount_source(std::make_unique<FixtureFiles>(), "bump");  // new generation
    render::Vfs::shared().unmount("bump");
    reset_caches();
  }
  void add(const std::string& path, Image img) {
    _files->files[path] = std::move(img);
    add_frames("unused", 0);
  }
  static int mark(const render::SpriteFrame& f) { return f.texture ? f.texture->image().pixel(0, 0).r - 10 : -1; }
  static std::vector<int> marks(const AnimatedSprite2D* s, const std::string& anim) {
    std::vector<int> out;
    for (const auto& f : s->sprite_frames()->animation(anim)->frames) out.push_back(mark(f));
    return out;
  }
  FixtureFiles* _files = nullptr;
};

// ---- heroes ---------------------------------------------------------------------------------

TEST_F(Figures, RainasPixelIdleCyclesHerOrderAndOneShotsReturnToIdle) {
  add_frames("characters/raina/anim/idle", 8);
  add_frames("characters/raina/anim/attack", 9);
  add_frames("characters/raina/anim/death", 9);
  auto raina = make_hero_figure("raina");
  ASSERT_NE(raina, nullptr);
  raina->setup();
  AnimatedSprite2D* pixel = raina->pixel_sprite();
  EXPECT_EQ(marks(pixel, "idle"), (std::vector<int>{0, 1, 7, 1}));
  EXPECT_FLOAT_EQ(pixel->sprite_frames()->animation("idle")->fps, 6.0f);
  EXPECT_EQ(pixel->animation(), "idle");
  // No painted art: pixel variants, body centre at the feet.
  EXPECT_FALSE(raina->uses_2d());
  EXPECT_EQ(raina->body_center(), (engine::Vec2{0, 0}));
  EXPECT_EQ(raina->animated_sprite(), pixel);
  // Raina leaves out what her files lack: `run` has no frame 8 here.
  EXPECT_FALSE(pixel->sprite_frames()->has_animation("run"));
  // The pixel layer stands with its feet line on the origin.
  EXPECT_FLOAT_EQ(pixel->position().x, -72.96f);
  EXPECT_FLOAT_EQ(pixel->position().y, -139.08f);

  raina->play_animation("attack");
  EXPECT_EQ(pixel->animation(), "attack");
  pixel->advance(9.0 / 11.0 + 0.01);
  EXPECT_EQ(pixel->animation(), "idle");

  raina->play_animation("death");
  pixel->advance(3.0);
  EXPECT_EQ(pixel->animation(), "death");
  EXPECT_EQ(pixel->frame(), 8);
  EXPECT_FALSE(pixel->is_playing());
  // A status hold ending does not start the held death again.
  raina->set_sprite_paused(true);
  raina->set_sprite_paused(false);
  EXPECT_FALSE(pixel->is_playing());
}

TEST_F(Figures, APaintedHeroTakesOverTheContract) {
  // Orrin lays on the shared painted layer; Aiden builds his own.
  for (const std::string id : {"orrin", "aiden"}) {
    add_frames("characters/" + id + "/anim2d/idle", 1);
    add_frames("characters/" + id + "/anim2d_small/idle", 3);
    add_frames("characters/" + id + "/anim2d_small/attack", 2);
  }
  auto orrin = make_hero_figure("orrin");
  orrin->setup();
  EXPECT_TRUE(orrin->uses_2d());
  EXPECT_EQ(orrin->body_center(), (engine::Vec2{0, -58}));
  AnimatedSprite2D* painted = orrin->animated_sprite();
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->name(), "Painted2DSprite");
  EXPECT_EQ(painted, orrin->painted_sprite());
  EXPECT_EQ(orrin->get_children().back(), painted);  // drawn over the scene's sprites
  EXPECT_TRUE(orrin->has_meta(PaintedHero::META));
  EXPECT_NEAR(PaintedHero::offset().x, 4.35, 1e-4);
  EXPECT_NEAR(PaintedHero::offset().y, -120.06, 1e-4);
  EXPECT_NEAR(painted->scale().x, 0.432 / 0.58, 1e-6);
  const auto* width = painted->material()->param("width");
  ASSERT_NE(width, nullptr);
  EXPECT_NEAR(std::get<float>(*width), 1.2 / 0.432 * 0.58, 1e-5);
  EXPECT_TRUE(painted->is_visible());
  EXPECT_FALSE(orrin->pixel_sprite()->is_visible());
  EXPECT_EQ(painted->animation(), "idle");
  // A one-shot returns to idle; a name without painted frames hides the painted sprite.
  orrin->play_animation("attack");
  painted->advance(0.25);
  EXPECT_EQ(painted->animation(), "idle");
  orrin->play_animation("idle_front");
  EXPECT_FALSE(painted->is_visible());
  // An enemy-side hero: only the sprite that stands for the figure turns round.
  orrin->set_mirrored(true);
  EXPECT_TRUE(painted->is_flipped_h());
  EXPECT_FALSE(orrin->pixel_sprite()->is_flipped_h());

  auto aiden = make_hero_figure("aiden");
  aiden->setup();
  EXPECT_TRUE(aiden->uses_2d());
  EXPECT_EQ(aiden->animated_sprite()->name(), "Aiden2DSprite");
  EXPECT_FALSE(aiden->has_meta(PaintedHero::META));
}

TEST_F(Figures, NerissasSpeedsOverrideOnlyWhatSheNames) {
  for (const char* a : {"idle", "idle_front", "run", "attack", "death"}) add_frames(std::string("characters/nerissa/anim2d_small/") + a, 2);
  add_frames("characters/nerissa/anim2d/idle", 1);
  auto nerissa = make_hero_figure("nerissa");
  nerissa->setup();
  const auto& set = *nerissa->animated_sprite()->sprite_frames();
  EXPECT_FLOAT_EQ(set.animation("idle")->fps, 8);
  EXPECT_FLOAT_EQ(set.animation("idle_front")->fps, 12);
  EXPECT_FLOAT_EQ(set.animation("attack")->fps, 15);
  EXPECT_FLOAT_EQ(set.animation("run")->fps, 12);
  EXPECT_FLOAT_EQ(set.animation("death")->fps, 9);
  EXPECT_FALSE(set.has_animation("special"));
  EXPECT_EQ(nerissa->staff_tip_2d(), (engine::Vec2{68, -76}));
}

TEST_F(Figures, APaintedOnlyHeroWithoutArtNeverAnimates) {
  auto eldrin = make_hero_figure("eldrin");
  eldrin->setup();
  EXPECT_FALSE(eldrin->uses_2d());
  EXPECT_EQ(eldrin->painted_sprite(), nullptr);
  eldrin->play_animation("attack");
  EXPECT_EQ(eldrin->pixel_sprite()->sprite_frames(), nullptr);
  EXPECT_FALSE(eldrin->display_scale().has_value());
}

// ---- monsters -------------------------------------------------------------------------------

TEST_F(Figures, TheMonsterTableHoldsEveryCatalogueMonster) {
  int full = 0, no_ult = 0, idle_only = 0, centres = 0;
  for (const auto& m : MonsterVisual::all()) {
    full += m.set == MonsterAnimSet::Full;
    no_ult += m.set == MonsterAnimSet::NoUltimate;
    idle_only += m.set == MonsterAnimSet::IdleOnly;
    centres += m.body_center.has_value();
    // Those with a body centre are exactly the ones painted 182 pixels tall or more.
    EXPECT_EQ(m.body_center.has_value(), m.painted_height >= 182) << m.id;
    // The catalogue's scene of the monster makes this figure.
    const data::MonsterDef* def = data::MonsterDB::find(m.id);
    ASSERT_NE(def, nullptr) << m.id;
    auto figure = make_scene_figure(def->scene);
    ASSERT_NE(figure, nullptr) << def->scene;
    EXPECT_EQ(static_cast<MonsterVisual*>(figure.get())->monster().id, m.id);
  }
  EXPECT_EQ(MonsterVisual::all().size(), 44u);
  EXPECT_EQ(full, 9);
  EXPECT_EQ(no_ult, 17);
  EXPECT_EQ(idle_only, 18);
  EXPECT_EQ(centres, 15);
  EXPECT_DOUBLE_EQ(PaintedSprite::idle_fps("nightmare_stag"), 5);
  EXPECT_DOUBLE_EQ(PaintedSprite::idle_fps("rift_imp"), 8);
  EXPECT_EQ(MonsterVisual::scene_name("rift_imp"), "RiftImpMonster");
}

TEST_F(Figures, AMonsterLeavesOutAnimationsWhoseLastFrameIsMissing) {
  add_frames("monsters/cursed_bunny/anim/idle", 8);
  add_frames("monsters/cursed_bunny/anim/run", 8, 8, 8, 1);  // f1..f8
  add_frames("monsters/cursed_bunny/anim/attack", 8);        // f0..f7: no f8
  add_frames("monsters/light_wisp/anim/idle", 8);            // f0..f7: f8 missing but not tested
  auto bunny = make_scene_figure("CursedBunnyMonster");
  bunny->setup();
  auto* sprite = static_cast<MonsterVisual*>(bunny.get())->monster_sprite();
  EXPECT_TRUE(sprite->is_flipped_h());  // faces the heroes
  EXPECT_FLOAT_EQ(sprite->position().y, -139.08f);
  EXPECT_EQ(marks(sprite, "run"), (std::vector<int>{1, 2, 3, 4, 3, 2}));
  EXPECT_FLOAT_EQ(sprite->sprite_frames()->animation("run")->fps, 12);
  EXPECT_FALSE(sprite->sprite_frames()->has_animation("attack"));
  EXPECT_EQ(sprite->animation(), "idle");
  bunny->play_animation("attack");  // ignored: the idle goes on
  EXPECT_EQ(sprite->animation(), "idle");
  EXPECT_FALSE(bunny->body_center().has_value());

  auto wisp = make_scene_figure("LightWispMonster");
  wisp->setup();
  auto* wsprite = static_cast<MonsterVisual*>(wisp.get())->monster_sprite();
  ASSERT_TRUE(wsprite->sprite_frames()->has_animation("idle"));
  EXPECT_EQ(marks(wsprite, "idle"), (std::vector<int>{0, 1, 2, 7, -1, 2, 1}));  // frame 8 has no picture
  EXPECT_FLOAT_EQ(static_cast<MonsterVisual*>(wisp.get())->monster_sprite()->position().y, -133.38f);
}

// Fixture art of one monster: a 128-pixel pixel idle with 100 opaque rows down to the feet row,
// and painted idle and attack frames at small 0.5 (222 pixels) with `painted_rows` opaque rows
// ending at the feet row 214.
void painted_monster(Figures& t, FixtureFiles& files, const std::string& id, int feet, int painted_rows) {
  for (int n = 0; n < 8; ++n) files.files["monsters/" + id + "/anim/idle/f" + std::to_string(n) + ".png"] = band(128, 128, feet - 100, feet);
  for (const char* a : {"idle", "attack"})
    for (int n = 0; n < 3; ++n)
      files.files["monsters/" + id + "/anim2d_small/" + a + "/f" + std::to_string(n) + ".png"] = band(222, 222, 215 - painted_rows, 215);
}

TEST_F(Figures, ThePaintedMonsterOverlayScalesToItsHeight) {
  painted_monster(*this, *_files, "rift_imp", 122, 50);
  painted_monster(*this, *_files, "ash_guardian", 122, 80);
  add_frames("unused", 0);
  struct Case {
    std::string id;
    double boost;
    double height;  // HEIGHT of the monster
    double painted_rows;
  };
  for (const Case& c : {Case{"rift_imp", 1.0, 98, 50}, Case{"rift_imp", 2.0, 98, 50}, Case{"ash_guardian", 1.0, 206, 80}}) {
    SCOPED_TRACE(c.id + " x" + std::to_string(c.boost));
    auto figure = make_scene_figure(MonsterVisual::scene_name(c.id));
    auto* m = static_cast<MonsterVisual*>(figure.get());
    m->setup();
    PaintedSprite::size_boost = c.boost;
    ASSERT_TRUE(PaintedSprite::attach(m, c.id));
    PaintedSprite::size_boost = 1.0;
    const double scale = c.height * c.boost / c.painted_rows;
    AnimatedSprite2D* painted = m->painted_sprite();
    EXPECT_EQ(m->animated_sprite(), painted);
    EXPECT_NEAR(painted->scale().x, scale, 1e-5);
    EXPECT_NEAR(*m->painted_top(), (214.5 - (215 - c.painted_rows)) * scale, 1e-4);
    EXPECT_NEAR(m->get_meta(PaintedSprite::META_TOP).get<double>(), *m->painted_top(), 1e-9);
    EXPECT_NEAR(std::get<float>(*painted->material()->param("width")), 1.2 / scale, 1e-5);
    EXPECT_TRUE(painted->is_flipped_h());
    EXPECT_FALSE(m->monster_sprite()->is_visible());
    // ash_guardian's body centre keeps its share of the taller figure: x target / pixel height.
    if (c.id == "ash_guardian") { EXPECT_NEAR(m->body_center()->y, -43 * 206 / (100 * 1.14), 1e-3); }
    // Stand-ins: ultimate -> special -> attack; run -> idle; idle_front has none.
    EXPECT_TRUE(m->play_painted("ultimate"));
    EXPECT_EQ(painted->animation(), "attack");
    painted->advance(0.31);
    EXPECT_EQ(painted->animation(), "idle");  // the one-shot went back to idle
    m->play_painted("run");
    EXPECT_EQ(painted->animation(), "idle");
    EXPECT_TRUE(m->play_painted("idle_front"));
    EXPECT_FALSE(painted->is_visible());
    EXPECT_TRUE(m->monster_sprite()->is_visible());
    EXPECT_EQ(m->monster_sprite()->animation(), "idle");
  }
}

TEST_F(Figures, ARefusedOverlayLeavesTheFigureUntouched) {
  // Painted art but no pixel idle (its frame 7 missing): the overlay needs the pixel idle.
  for (int n = 0; n < 3; ++n) _files->files["monsters/abyss_kraken/anim2d_small/idle/f" + std::to_string(n) + ".png"] = band(222, 222, 100, 215);
  add_frames("monsters/abyss_kraken/anim/idle", 7);
  auto figure = make_scene_figure("AbyssKrakenMonster");
  auto* m = static_cast<MonsterVisual*>(figure.get());
  m->setup();
  const auto children = m->get_child_count();
  EXPECT_FALSE(PaintedSprite::attach(m, "abyss_kraken"));
  EXPECT_EQ(m->get_child_count(), children);
  EXPECT_EQ(m->body_center(), (engine::Vec2{0, -70}));
  EXPECT_FALSE(m->has_meta(PaintedSprite::META));
  EXPECT_FALSE(m->painted_top().has_value());
  EXPECT_FALSE(m->play_painted("idle"));
  EXPECT_FALSE(PaintedSprite::attach(nullptr, "abyss_kraken"));
}

// ---- names from outside ---------------------------------------------------------------------

TEST_F(Figures, OnlyKnownNamesMakeFigures) {
  for (const char* scene : {"", "Hero", "aidenHero", "../../AidenHero", "assets/monsters/../x/RiftImpMonster", "assets/monsters/x/WorldTitanMonster",
                            "assets/monsters/rift_imp/../rift_imp/RiftImpMonster"})
    EXPECT_EQ(make_scene_figure(scene), nullptr) << scene;
  for (const char* hero : {"rift_imp", "Aiden", "../aiden", "aiden/", ""}) EXPECT_EQ(make_hero_figure(hero), nullptr) << hero;
  EXPECT_NE(make_scene_figure("AidenHero"), nullptr);
  EXPECT_NE(make_scene_figure("assets/monsters/rift_imp/RiftImpMonster"), nullptr);
  EXPECT_NE(make_scene_figure("WorldTitanMonster"), nullptr);
  EXPECT_NE(make_scene_figure("assets/monsters/world_titan/WorldTitanMonster"), nullptr);
  EXPECT_TRUE(PaintedSprite::frames("../rift_imp", "idle").empty());
  EXPECT_FALSE(PaintedSprite::has("no_such_monster"));
}

class AttachFigure : public ::testing::Test, public test::BattleField {};

TEST_F(AttachFigure, TheBattleGetsAFigureOrThePlaceholder) {
  auto* unit = field->make_child<battle::BattleUnit>(ctx, "u");
  unit->position = {300, 420};
  battle::UnitVisual* v = attach_unit_figure(*unit, "RainaHero", 1.0);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->offers_play_animation());
  render::Node2D* holder = figure_holder(*unit);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->position(), (engine::Vec2{300, 420}));
  EXPECT_EQ(holder->z_index(), 105);
  EXPECT_TRUE(static_cast<UnitFigure*>(holder->get_child(0))->is_set_up());

  auto* stray = field->make_child<battle::BattleUnit>(ctx, "stray");
  battle::UnitVisual* p = attach_unit_figure(*stray, "NoSuchHero", 1.0);
  EXPECT_EQ(p, stray->placeholder_visual());
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->offers_play_animation());
  EXPECT_FALSE(p->body_center().has_value());
  EXPECT_EQ(figure_holder(*stray), nullptr);
}

// ---- the stand-in pack ----------------------------------------------------------------------

TEST(StandInPack, AnswersExactlyTheFigurePaths) {
  struct Case {
    const char* path;
    bool exists;
  };
  const Case cases[] = {
      {"characters/raina/anim/idle/f7.png", true},
      {"assets/characters/raina/anim/run/f8.png", true},
      {"characters/raina/anim/run/f0.png", false},  // run starts at frame 1
      {"characters/raina/anim/attack/f9.png", false},
      {"characters/raina/anim2d_small/idle/f0.png", true},
      {"characters/raina/anim2d/idle/f0.png", true},
      {"characters/raina/anim2d_small/idle/f6.png", false},  // six painted idle frames
      {"characters/raina/anim2d_small/idle/f01.png", false},
      {"characters/raina/anim2d_small/wave/f0.png", false},
      {"characters/nobody/anim/idle/f0.png", false},
      {"characters/../raina/anim/idle/f0.png", false},
      {"monsters/light_wisp/anim/idle/f8.png", true},  // in its frame order
      {"monsters/rift_imp/anim/idle/f8.png", false},
      {"monsters/rift_imp/anim/ultimate/f0.png", false},  // no ultimate in its set
      {"monsters/sun_cobra/anim/attack/f0.png", false},   // idle only
      {"monsters/sun_cobra/anim2d_small/attack/f0.png", true},
      {"monsters/sun_cobra/anim2d_small/idle_front/f0.png", false},
      {"monsters/sun_cobra/anim2d/idle/f0.png", false},
  };
  StandInPack pack;
  for (const auto& c : cases) EXPECT_EQ(pack.exists(c.path), c.exists) << c.path;
}

TEST(StandInPack, DrawsEachFrameOnceAndAnimatesIt) {
  StandInPack pack;
  auto first = pack.read_image("characters/aiden/anim2d_small/attack/f0.png");
  auto strike = pack.read_image("characters/aiden/anim2d_small/attack/f3.png");
  ASSERT_TRUE(first && strike);
  EXPECT_EQ(first->width(), 258);
  EXPECT_FALSE(first->alpha_bounds().empty());
  EXPECT_NE(*first, *strike);  // a real animation, not one picture repeated
  // The first read drew the six frames of the animation; later reads draw nothing.
  EXPECT_EQ(pack.drawn_count(), 6);
  EXPECT_EQ(*pack.read_image("characters/aiden/anim2d_small/attack/f0.png"), *first);
  EXPECT_EQ(pack.drawn_count(), 6);
  // The figure stands on its feet point (rows 249 downward stay clear but for the shadow).
  EXPECT_NEAR(first->alpha_bounds().y + first->alpha_bounds().h, 429 * 0.58, 6);
  EXPECT_FALSE(pack.read_image("characters/aiden/anim2d_small/attack/f7.png").has_value());
}

// The pack keeps its parts packed within its budget: a kept frame reads back as drawn, a frame
// dropped for room is drawn again, identically, and the kept bytes stay within the budget.
TEST(StandInPack, KeepsPartsWithinItsBudgetAndRedrawsDroppedOnesIdentically) {
  const std::string idle = "characters/aiden/anim2d_small/idle/f";
  StandInPack roomy;
  roomy.read_image(idle + "0.png");
  ASSERT_EQ(roomy.drawn_count(), 6);
  // Room for about two of the six parts.
  const std::size_t budget = roomy.cached_bytes() / 3;
  StandInPack small(budget);
  std::vector<render::Image> first;
  for (int n = 0; n < 6; ++n) first.push_back(*small.read_image(idle + std::to_string(n) + ".png"));
  EXPECT_GT(small.drawn_count(), 6);  // some frames were dropped and drawn again
  EXPECT_LE(small.cached_bytes(), budget);
  for (int n = 0; n < 6; ++n) {
    const std::string path = idle + std::to_string(n) + ".png";
    const auto alone = draw_stand_in_part(*StandInPack::frame_for(path)).whole();
    EXPECT_EQ(first[size_t(n)], alone) << path;
    EXPECT_EQ(*small.read_image(path), alone) << path;
    EXPECT_EQ(*roomy.read_image(path), alone) << path;
  }
  EXPECT_EQ(roomy.drawn_count(), 6);
}

// Fingerprints (FNV-1a over the RGBA bytes) of frames as the stand-in art first drew them: the
// software canvas's faster fills must leave every pixel of every kind of figure as it was (a
// painted hero striking, a pixel hero, a casting hero's glow, a flyer, a crab). A deliberate
// change to the art changes these.
TEST(StandInPack, FramesKeepTheirPixels) {
  struct Case {
    const char* path;
    std::uint64_t fnv;
  };
  const Case cases[] = {
      {"characters/aiden/anim2d_small/attack/f3.png", 0xda60a94f9433444aull},
      {"characters/raina/anim/idle/f0.png", 0x25fb526895b7849eull},
      {"characters/lumi/anim2d_small/ultimate/f3.png", 0xd4e65c53d388326eull},
      {"monsters/gale_owl/anim2d_small/special/f2.png", 0x26cedd77481300adull},
      {"monsters/tide_crab/anim2d_small/attack/f2.png", 0xa52e4f7482cb6b60ull},
      {"monsters/rift_warden/anim2d_small/special/f3.png", 0x44d64adba7771b10ull},
  };
  StandInPack pack;
  for (const auto& c : cases) {
    for (int read = 0; read < 2; ++read) {  // drawn, then from the cache
      const auto img = pack.read_image(c.path);
      ASSERT_TRUE(img) << c.path;
      std::uint64_t h = 1469598103934665603ull;
      for (std::uint8_t b : img->data()) h = (h ^ b) * 1099511628211ull;
      EXPECT_EQ(h, c.fnv) << c.path << " read " << read;
    }
  }
  const int drawn = pack.drawn_count();
  for (const auto& c : cases) pack.read_image(c.path);
  EXPECT_EQ(pack.drawn_count(), drawn);
}

// The frames an animation draws together on the worker threads are the frames each draws alone,
// for painted and pixel animations, whichever frame is read first (with or without the shipped
// folder's name in front).
TEST(StandInPack, FramesDrawnTogetherMatchFramesDrawnAlone) {
  struct Case {
    const char* dir;
    const char* first;
  };
  const Case cases[] = {{"characters/sylvara/anim2d_small/run", "f3.png"},
                        {"characters/raina/anim/attack", "f1.png"},
                        {"monsters/light_wisp/anim/idle", "f8.png"},
                        {"monsters/storm_wolf/anim2d_small/death", "f2.png"}};
  for (const Case& c : cases) {
    for (const std::string prefix : {"", "assets/"}) {
      StandInPack pack;
      const auto frames = pack.list(c.dir);
      ASSERT_GE(frames.size(), 4u) << c.dir;
      pack.read_image(prefix + c.dir + "/" + c.first);
      EXPECT_EQ(pack.drawn_count(), int(frames.size())) << prefix << c.dir;
      for (const auto& f : frames) {
        const auto alone = draw_stand_in_part(*StandInPack::frame_for(f)).whole();
        EXPECT_EQ(*pack.read_image(prefix + f), alone) << prefix << f;
      }
      EXPECT_EQ(pack.drawn_count(), int(frames.size())) << prefix << c.dir;
    }
  }
}

// The cache keeps only the drawn part of a frame; it is the whole frame's drawn rectangle.
TEST(StandInPack, KeepsTheDrawnPartOfAFrame) {
  StandInFrame f;
  f.id = "orrin";
  f.animation = "attack";
  f.frame = 2;
  f.frame_count = 6;
  f.size = 258;
  f.feet_x = 214.5 * 0.58;
  f.feet_y = 429.0 * 0.58;
  f.figure_height = 388.0 * 0.58;
  const StandInPart part = draw_stand_in_part(f);
  const Image whole = draw_stand_in(f);
  EXPECT_EQ(part.whole(), whole);
  EXPECT_LT(part.image.data().size(), whole.data().size());
  const render::PixelRect opaque = whole.alpha_bounds();
  EXPECT_GE(opaque.x, part.at.x);
  EXPECT_GE(opaque.y, part.at.y);
  EXPECT_LE(opaque.x + opaque.w, part.at.x + part.at.w);
  EXPECT_LE(opaque.y + opaque.h, part.at.y + part.at.h);
}

// Figures looked up before a pack was mounted (a miss, cached) are found once it is, and forgotten
// once it goes: the painted monster frames and the hero art follow the file system's mounts.
TEST(StandInPack, PaintedFramesAndHeroArtFollowTheMounts) {
  auto& vfs = render::Vfs::shared();
  vfs.unmount(std::string(StandInPack::MOUNT_NAME));
  struct Remount {
    ~Remount() { render::Vfs::shared().unmount(std::string(StandInPack::MOUNT_NAME)); }
  } remount;
  EXPECT_FALSE(PaintedSprite::has("cinder_lizard")) << "nothing ships";
  EXPECT_EQ(data::TeamRoster::portrait("lumi"), nullptr);
  StandInPack::mount();
  EXPECT_TRUE(PaintedSprite::has("cinder_lizard")) << "the miss was looked up again";
  EXPECT_EQ(PaintedSprite::frames("cinder_lizard", "idle").size(), size_t(StandInPack::painted_frame_count("idle")));
  EXPECT_NE(data::TeamRoster::portrait("lumi"), nullptr) << "cut from the drawn idle frame";
  vfs.unmount(std::string(StandInPack::MOUNT_NAME));
  EXPECT_FALSE(PaintedSprite::has("cinder_lizard")) << "the pack's frames went with it";
  EXPECT_EQ(data::TeamRoster::portrait("lumi"), nullptr);
}

TEST(StandInPack, RealFilesWinOverTheStandIns) {
  render::Vfs vfs;
  auto real = std::make_unique<FixtureFiles>();
  real->files["characters/lumi/anim/idle/f0.png"] = band(4, 4, 0, 4);
  vfs.mount_source(std::move(real), "real art");
  StandInPack::mount(vfs);
  StandInPack::mount(vfs);  // once only
  EXPECT_EQ(vfs.mounts().size(), 2u);
  EXPECT_EQ(vfs.read_image("characters/lumi/anim/idle/f0.png")->width(), 4);
  EXPECT_EQ(vfs.read_image("characters/lumi/anim/idle/f1.png")->width(), 128);
  EXPECT_TRUE(vfs.exists("assets/monsters/tide_crab/anim/idle/f0.png"));
  // Raw bytes are PNG pictures too.
  auto bytes = vfs.read("characters/lumi/anim/idle/f2.png");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(Image::decode(*bytes)->width(), 128);
}

}  // namespace
}  // namespace torlune::screens::visuals
