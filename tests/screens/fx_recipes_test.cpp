// The recipe book as the battle reaches it: every skill of every hero and hand-made monster calls
// names the book knows, and an unknown name shows nothing; the mirroring read from the run; the
// sequences (Aiden's guard order and strip softness, the field of stars, the chain starts, the
// staggered glacier, the picture-dependent marks); the generic monster effects' element table and
// their strip fallbacks by slot, area and monster; the drawn stand-ins; and a shown fight that
// ends exactly as the same fight unshown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "battle/battle_field.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_unit.hpp"
#include "battle/kit_registry.hpp"
#include "battle/sweep_services.hpp"
#include "battle/turn_manager.hpp"
#include "core/log.hpp"
#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "render/image.hpp"
#include "render/texture.hpp"
#include "render/texture_cache.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/kit/fx/dungeon_fx.hpp"
#include "screens/kit/fx/recipe_book.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/battle_view/fx/status_visuals.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "services/game_settings.hpp"
#include "test_dir.hpp"

namespace torlune::screens::fx {
namespace {

using battle::BattleUnit;
using battle::FxArgs;
using K = SkillFx::Kind;
using E = data::ElementType;

// Tolerance for positions, sizes, delays and sound times, which mix float and double arithmetic.
constexpr double EPS = 1e-3;

// A figure the battle can read: painted or not, with an optional painted height.
class TestVisual : public battle::UnitVisual {
 public:
  // The two fields are set per test: `painted` picks between the pixel and painted recipes, and an
  // empty `top` makes the battle fall back on a height of its own.
  bool uses_2d() const override { return painted; }
  bool has_sprite_frames() const override { return true; }
  std::optional<double> painted_top() const override { return top; }
  bool painted = false;
  std::optional<double> top;
};

// The game's effects, remembering every name the battle asked for and its arguments.
class NamingEffects : public BattleEffects {
 public:
  // Units are kept as plain pointers and compared by identity, so a call may only be read while
  // its battle field exists.
  struct Call {
    std::string name;
    const BattleUnit* unit;
    const BattleUnit* other;
    double delay;
  };
  // The call is noted and then passed on, so the real effects are made as well and a test can
  // check both the request and the nodes. The name is copied because the view may not outlive the
  // call.
  void skill_fx(std::string_view recipe, const FxArgs& args) override {
    calls.push_back({std::string(recipe), args.unit, args.other, args.delay});
    BattleEffects::skill_fx(recipe, args);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.name);
    return out;
  }
  std::vector<Call> calls;
};

// Sounds with the battle time they play at.
class TimedSounds : public battle::SoundSink {
 public:
  struct Played {
    std::string name;
    double db;
    double at;
  };
  // Notes the moment the sound is really played, with any delay already spent. The tree must be
  // set before the first sound.
  void play(std::string_view name, double db) override { played.push_back({std::string(name), db, tree->game_time()}); }
  engine::SceneTree* tree = nullptr;
  std::vector<Played> played;
};

// A row of opaque white square cells; the defaults give 64 by 16 pixels, which is four frames.
render::TexturePtr plain_strip(int frames = 4, int cell = 16) {
  return render::Texture::from_image(render::Image(frames * cell, cell, {255, 255, 255, 255}));
}

struct FxRecipesTest : ::testing::Test {
  test::TempUserDir dir;
  services::GameSettings settings;
  test::BattleField f;
  NamingEffects effects;
  TimedSounds sounds;

  // The effect caches are static, so a picture left by an earlier test would turn drawn kinds into
  // strips here. Level 3 is set so that the tests start from one known quality setting.
  FxRecipesTest() {
    services::GameSettings::set_instance(&settings);
    settings.set_value("skill_fx", 3, false);
    f.ctx.fx = &effects;
    f.ctx.sound = &sounds;
    sounds.tree = &f.tree;
    SkillFx::clear_caches();
    StatusVisuals::clear_caches();
  }
  // The settings object is a member of this fixture, so the global pointer to it has to go before
  // the member does.
  ~FxRecipesTest() override {
    services::GameSettings::set_instance(nullptr);
    SkillFx::clear_caches();
    StatusVisuals::clear_caches();
  }
  // A unit with its kit, off cooldown, hitting for 100 and standing at `at`.
  BattleUnit* unit(const std::string& id, bool player, engine::Vec2 at, int hp = 1000,
                   battle::FormationRow row = battle::FormationRow::FRONT) {
    data::HeroData d = test::plain_record(id, hp);
    d.base_p_atk = 100;
    d.base_m_atk = 100;
    BattleUnit* u = f.add(d, player, row);
    u->position = at;
    u->skill_2_current_cd = 0;
    u->skill_3_current_cd = 0;
    u->kit = battle::KitRegistry::for_unit(*u);
    return u;
  }
  // Effects tied to a unit are children of its anchor, so their positions are relative to the
  // unit.
  engine::Node& anchor(BattleUnit& u) { return overlay::UnitAnchor::of(u); }
  // Looks at direct children only and keeps their order, which several tests read as the order of
  // creation. Effects queued for deletion are left out, so a test can discard the old ones and
  // count afresh.
  static std::vector<SkillFx*> effects_on(engine::Node& parent) {
    std::vector<SkillFx*> out;
    for (engine::Node* n : parent.get_children())
      if (auto* e = dynamic_cast<SkillFx*>(n); e != nullptr && !e->is_queued_for_deletion()) out.push_back(e);
    return out;
  }
  static std::vector<K> kinds_on(engine::Node& parent) {
    std::vector<K> out;
    for (SkillFx* e : effects_on(parent)) out.push_back(e->kind);
    return out;
  }
  // The earliest live effect of the kind, or null when there is none; a test that plays a recipe
  // twice on one unit gets the older one.
  static SkillFx* first_of(engine::Node& parent, K kind) {
    for (SkillFx* e : effects_on(parent))
      if (e->kind == kind) return e;
    return nullptr;
  }
  // Makes the strip count as present: "aiden_slash" is stored as assets/effects/aiden_slash.png.
  // It stays until the caches are cleared, so a test that goes back to drawn kinds must clear them
  // first.
  void picture(const std::string& strip) { SkillFx::put_stand_in("assets/effects/" + strip + ".png", plain_strip()); }
  FxArgs on(BattleUnit* u, BattleUnit* other = nullptr) {
    FxArgs a;
    a.unit = u;
    a.other = other;
    return a;
  }
};

// --- the book and the battle ------------------------------------------------------------------

TEST_F(FxRecipesTest, EverySkillOfEveryFighterCallsOnlyNamesTheBookKnows) {
  // Eleven heroes with three skills in two looks and nine monsters with 22 skills in one look make
  // 88 separate fights, each checked for names missing from the book.
  struct Fighter {
    const char* id;
    int skills;
    bool hero;
  };
  const Fighter fighters[] = {
      {"aiden", 3, true},         {"lumi", 3, true},          {"raina", 3, true},
      {"vesper", 3, true},        {"sylvara", 3, true},       {"stella", 3, true},
      {"orrin", 3, true},         {"varek", 3, true},         {"mira", 3, true},
      {"eldrin", 3, true},        {"nerissa", 3, true},       {"rift_imp", 2, false},
      {"cursed_bunny", 2, false}, {"cursed_gale_hawk", 3, false}, {"cursed_spore", 2, false},
      {"rift_shieldbearer", 2, false}, {"rift_phantom", 2, false}, {"cursed_stone_golem", 3, false},
      {"rift_warden", 3, false},  {"cinder_lizard", 3, false},
  };
  std::set<std::string> called;
  for (const Fighter& who : fighters) {
    for (int slot = 1; slot <= who.skills; ++slot) {
      for (const bool painted : {false, true}) {
        if (painted && !who.hero) continue;
        // A new field for each run keeps cooldowns, damage and statuses of one skill from changing
        // which effects the next one asks for.
        test::BattleField field;
        NamingEffects shown;
        field.ctx.fx = &shown;
        const float home = who.hero ? 300.0f : 850.0f, away = who.hero ? 850.0f : 300.0f;
        data::HeroData d = test::plain_record(who.id);
        d.base_p_atk = d.base_m_atk = 100;
        BattleUnit* u = field.add(d, who.hero);
        u->position = {home, 400};
        BattleUnit* ally = field.add(test::plain_record("ally", 1000), who.hero);
        ally->position = {home - 100, 450};
        // A wounded ally gives skills that heal or guard someone to act on.
        ally->take_damage(400, *ally);
        std::vector<BattleUnit*> foes;
        for (int i = 0; i < 3; ++i) {
          // Two foes in front and one in the back row, so skills that reach several targets or
          // another row find them.
          BattleUnit* foe = field.add(test::plain_record("foe" + std::to_string(i), 5000), !who.hero,
                                      i == 2 ? battle::FormationRow::BACK : battle::FormationRow::FRONT);
          foe->position = {away + 60.0f * i, 380.0f + 40 * i};
          foes.push_back(foe);
        }
        u->skill_2_current_cd = u->skill_3_current_cd = 0;
        u->kit = battle::KitRegistry::for_unit(*u);
        TestVisual visual;
        visual.painted = painted;
        u->visual_sprite = &visual;
        BattleUnit* target = foes.front();
        // The strike is handed over as a callback, so the cast effects come from performing the
        // skill and the hit effects from executing it. The run afterwards lets delayed calls
        // arrive.
        u->perform_skill(slot, target, [&] { u->execute_skill(slot, target); });
        field.tree.run_until_idle(10.0);
        // The visual is declared after the field and therefore dies before it; without this the
        // unit would be left with a dangling pointer.
        u->visual_sprite = nullptr;
        const std::string what = std::string(who.id) + " skill " + std::to_string(slot) + (painted ? " painted" : "");
        EXPECT_FALSE(shown.calls.empty()) << what << " shows nothing";
        for (const std::string& name : shown.names()) {
          called.insert(name);
          if (name == "aegis_barrier" || name == "aegis_barrier_remove") continue;  // the sink's own dome
          EXPECT_TRUE(knows_recipe(name)) << what << " calls the unknown recipe " << name;
        }
      }
    }
  }
  // The painted and pixel variants and the sequences all went through the book.
  for (const char* name : {"gale_cast", "gale_cast_painted", "tempest_impact", "tempest_impact_painted", "dungeon_hit",
                           "dungeon_cast", "starfall_field", "rift_chains_cast", "vow_dash"}) {
    // Guards the loop itself: if the painted switch or a sequence stopped being reached, the
    // checks above would still pass with fewer names.
    EXPECT_TRUE(called.count(name)) << name;
  }
}

// The result tells whether the name is known, not whether anything was drawn: a known recipe
// without a unit still returns true.
TEST_F(FxRecipesTest, AnUnknownNameShowsAndPlaysNothing) {
  BattleUnit* u = unit("aiden", true, {300, 400});
  EXPECT_FALSE(play_skill_recipe("no_such_recipe", on(u)));
  EXPECT_FALSE(knows_recipe(""));
  FxArgs none;
  EXPECT_TRUE(play_skill_recipe("vow_charge", none)) << "a known name without a unit is known, and shows nothing";
  // Time has to pass before the check, or a delayed sound would be missed.
  f.tree.run_until_idle(2.0);
  EXPECT_TRUE(effects_on(anchor(*u)).empty());
  EXPECT_TRUE(sounds.played.empty());
}

TEST_F(FxRecipesTest, MirroringFollowsTheCasterSideOrTheTargetSideAsEachRowSays) {
  // The orrin_sweep row separates the two rules: the caster is an enemy, the target is too, and
  // the strip is mirrored, so it follows the flag. The gust rows differ in both values and follow
  // the target's side. thorn_impact stays unmirrored with both set.
  struct Case {
    const char* recipe;
    const char* strip;
    bool caster_enemy;  // the battle's flag for the slashes
    bool target_player;
    bool mirrored;
  };
  const Case cases[] = {
      {"radiant_slash", "aiden_slash", false, false, false}, {"radiant_slash", "aiden_slash", true, true, true},
      {"orrin_sweep_impact", "orrin_sweep", true, false, true}, {"gust_impact", "lumi_gust_hit", false, true, true},
      {"gust_impact", "lumi_gust_hit", true, false, false},    {"gale_impact", "lumi_gale_hit", false, true, true},
      {"thorn_impact", "vesper_slash", true, true, false},
  };
  for (const Case& c : cases) {
    picture(c.strip);
    // Each case gets its own target, so the first strip on its anchor can only come from this
    // recipe.
    BattleUnit* target = unit("t", c.target_player, {500, 400});
    FxArgs a = on(target);
    a.flag = c.caster_enemy;
    ASSERT_TRUE(play_skill_recipe(c.recipe, a));
    SkillFx* strip = first_of(anchor(*target), K::STRIP);
    ASSERT_NE(strip, nullptr) << c.recipe;
    EXPECT_EQ(strip->strip_name, c.strip);
    EXPECT_EQ(strip->strip_flip, c.mirrored) << c.recipe << " caster enemy " << c.caster_enemy;
  }
}

// The same recipe is played twice. Without its picture it draws three kinds; with it, the one
// strip stands in for all of them.
TEST_F(FxRecipesTest, RowsPlaySoundDelayAndVolumeAndTheirKindsOnlyWithoutTheStrip) {
  BattleUnit* u = unit("vesper", false, {500, 400});
  ASSERT_TRUE(play_skill_recipe("requiem_impact", on(u)));
  EXPECT_EQ(kinds_on(anchor(*u)), (std::vector<K>{K::BURST, K::SWIRL, K::RING}));
  EXPECT_NEAR(first_of(anchor(*u), K::SWIRL)->delay, 0.05, EPS);
  // The run is longer than the sound's 0.1 s delay, so a second sound, if there were one, would be
  // counted too.
  f.tree.run_until_idle(3.0);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0].name, "thorn_hit");
  EXPECT_NEAR(sounds.played[0].at, 0.1, EPS);
  EXPECT_DOUBLE_EQ(sounds.played[0].db, -8);
  // From here the strip exists. The remaining effects are freed and one step taken, so the next
  // check sees only what the second call makes.
  picture("vesper_thorns");
  for (SkillFx* e : effects_on(anchor(*u))) e->queue_free();
  f.tree.step(0.01);
  ASSERT_TRUE(play_skill_recipe("requiem_impact", on(u)));
  ASSERT_EQ(kinds_on(anchor(*u)), (std::vector<K>{K::STRIP}));
  const SkillFx* strip = first_of(anchor(*u), K::STRIP);
  EXPECT_TRUE(strip->strip_foot);
  EXPECT_NEAR(strip->radius, 230, EPS);
  EXPECT_NEAR(strip->delay, 0.05, EPS);
  EXPECT_NEAR(strip->strip_fps, 5.7, EPS);
}

// --- sequences ----------------------------------------------------------------------------------

TEST_F(FxRecipesTest, AidensGuardCastsRaisesLinksAndRaisesTheAllysDomeInThatOrder) {
  BattleUnit* aiden = unit("aiden", true, {300, 400});
  BattleUnit* ally = unit("raina", true, {200, 460}, 1000, battle::FormationRow::BACK);
  // The ally is left with the smaller share of health, which makes it the one the guard should
  // choose.
  ally->take_damage(600, *ally);
  unit("foe", false, {850, 400});
  aiden->perform_skill(2, nullptr, [&] { aiden->execute_skill(2, nullptr); });
  f.tree.run_until_idle(3.0);
  struct Want {
    const char* name;
    const BattleUnit* unit;
    double delay;
  };
  std::vector<Want> want = {{"aegis_cast", aiden, 0}, {"aegis_barrier", aiden, 0.2}};
  // The last two calls are expected only if this ally is guarded. The size check at the end then
  // insists that it was, so a wrong choice is reported as such and not as a puzzling mismatch in
  // the list.
  if (aiden->get_aegis_target() == ally) {
    want.push_back({"aegis_link", aiden, 0});
    want.push_back({"aegis_barrier", ally, 0.6});
  }
  // Laying the new guard first takes any old dome away; then the guard's own calls in order.
  std::vector<NamingEffects::Call> calls;
  // Removing an old dome is a call as well, but no part of the order under test, so it is filtered
  // out.
  for (const auto& c : effects.calls)
    if (c.name != "aegis_barrier_remove") calls.push_back(c);
  ASSERT_EQ(calls.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(calls[i].name, want[i].name) << i;
    EXPECT_EQ(calls[i].unit, want[i].unit) << i;
    EXPECT_NEAR(calls[i].delay, want[i].delay, EPS) << i;
  }
  EXPECT_EQ(want.size(), 4u) << "the wounded ally is the one guarded";
}

TEST_F(FxRecipesTest, GuardStripsAreSoftOverAPicturedDomeAndTheLinkBeamsToTheAlly) {
  BattleUnit* aiden = unit("aiden", true, {300, 400});
  BattleUnit* ally = unit("raina", true, {200, 460});
  picture("aiden_aegis");
  // The first pass has no dome picture and expects full strength; the second supplies one and
  // expects 0.4, so that the strip does not cover the dome.
  for (const double softness : {1.0, 0.4}) {
    if (softness < 1) render::TextureCache::shared().put(SkillFx::BARRIER_PICTURE, plain_strip(8, 20));
    SkillFx::clear_caches();
    picture("aiden_aegis");
    play_skill_recipe("aegis_cast", on(aiden));
    play_skill_recipe("aegis_link", on(aiden, ally));
    const SkillFx* own = first_of(anchor(*aiden), K::STRIP);
    const SkillFx* linked = first_of(anchor(*ally), K::STRIP);
    ASSERT_TRUE(own && linked);
    EXPECT_NEAR(own->strip_alpha, softness, EPS);
    EXPECT_NEAR(linked->strip_alpha, softness, EPS);
    // The same 0.6 s as the delay of the ally's dome, so strip and dome appear together.
    EXPECT_NEAR(linked->delay, 0.6, EPS);
    const SkillFx* beam = first_of(anchor(*aiden), K::BEAM);
    ASSERT_NE(beam, nullptr) << "the beam shows with the strip";
    // The beam's end is relative to the caster: 200 - 300 = -100 across and 460 - 400 = 60 down.
    EXPECT_EQ(beam->to_pos, (engine::Vec2{-100, 60}));
    for (SkillFx* e : effects_on(anchor(*aiden))) e->queue_free();
    for (SkillFx* e : effects_on(anchor(*ally))) e->queue_free();
    f.tree.step(0.01);
  }
  // The shared texture cache outlives the test, so the dome picture has to be taken out by hand.
  render::TextureCache::shared().put(SkillFx::BARRIER_PICTURE, nullptr);
}

TEST_F(FxRecipesTest, StarfallMakesTwentyStarsOnTheEnemiesWithHitSoundsOnTheDamageTicks) {
  // The default range is 740 to 1085, 345 wide. Foes at 800 and 900 average 850, inside it, so it
  // stays. Foes at 250 and 350 average 300, outside it, so the range becomes 300 plus and minus
  // half the width. For an enemy caster it is mirrored: 1152 - 1085 = 67 and 1152 - 740 = 412.
  struct Case {
    bool player;
    std::vector<float> foe_x;
    double lo, hi;
  };
  const Case cases[] = {
      {true, {800, 900}, 740, 1085},                   // the mean lies in the range: kept
      {true, {250, 350}, 300 - 172.5, 300 + 172.5},    // far to one side: centred on them
      {false, {}, 67, 412},                            // no enemy: the mirrored default
  };
  for (const Case& c : cases) {
    test::BattleField field;
    // Each case has its own tree whose time starts at zero, so the sounds need a recorder bound to
    // that tree.
    TimedSounds timed;
    timed.tree = &field.tree;
    field.ctx.fx = &effects;
    field.ctx.sound = &timed;
    BattleUnit* stella = field.add(test::plain_record("stella"), c.player);
    stella->position = {c.player ? 300.0f : 850.0f, 400};
    for (float x : c.foe_x) field.add(test::plain_record("foe"), !c.player)->position = {x, 400};
    FxArgs a = on(stella);
    a.count = 5;
    a.interval = 0.2;
    ASSERT_TRUE(play_skill_recipe("starfall_field", a));
    const std::vector<SkillFx*> stars = effects_on(*field.field);
    // Five volleys of four stars each.
    ASSERT_EQ(stars.size(), 20u);
    for (const SkillFx* s : stars) {
      EXPECT_EQ(s->kind, K::BURST);
      EXPECT_GE(s->position().x, c.lo - EPS);
      EXPECT_LE(s->position().x, c.hi + EPS);
      EXPECT_GE(s->position().y, data::Formation::battle_top_y - 6 - 20 - EPS);
      EXPECT_LE(s->position().y, 528 - 20 + EPS);
    }
    // Index 5 is 1 * 4 + 1. One interval of 0.2, one star step of 0.04 and the 0.3 before the
    // first impact give 0.54 s.
    EXPECT_NEAR(stars[5]->delay, 0.2 + 0.04 + 0.3, EPS) << "volley 1, star 1";
    field.tree.run_until_idle(3.0);
    std::vector<std::pair<std::string, double>> heard;
    // Rounded to hundredths so that the times can be compared exactly. The impact sounds are 0.4 s
    // apart, two intervals, so only every second volley is heard.
    for (const auto& p : timed.played) heard.push_back({p.name, std::round(p.at * 100) / 100});
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, double>>{
                         {"tempest_impact", 0.2}, {"gale_impact", 0.3}, {"gale_impact", 0.7}, {"gale_impact", 1.1}}));
  }
}

TEST_F(FxRecipesTest, StarsStackingOnTheFieldDimInTheOrderTheyAreMade) {
  BattleUnit* stella = unit("stella", true, {300, 400});
  picture("stella_starfall");
  FxArgs a = on(stella);
  a.count = 1;
  a.interval = 0.2;
  play_skill_recipe("starfall_field", a);
  std::vector<double> alphas;
  for (const SkillFx* s : effects_on(*f.field)) alphas.push_back(std::round(s->strip_alpha * 100) / 100);
  // One volley of four stars. The strength falls by 0.3 a star and then holds at 0.35, where a
  // further step would leave only 0.1.
  EXPECT_EQ(alphas, (std::vector<double>{1.0, 0.7, 0.4, 0.35}));
}

TEST_F(FxRecipesTest, TheWardensChainsStartAtItsPaintedHeightBehindItAndOrrinsOverEveryone) {
  // The start is 0.22 of the painted height to the side and 0.64 of it upwards. With a height of
  // 300 that is 66 and -192; the rows without one match a height of 196, giving 43.12 and -125.44.
  // The sideways part turns with the warden's side so that it points at the foe.
  struct Case {
    bool player;
    std::optional<double> top;
    engine::Vec2 start;
  };
  const Case cases[] = {
      {true, std::nullopt, {43.12f, -125.44f}},
      {false, std::nullopt, {-43.12f, -125.44f}},
      {true, 300.0, {66.0f, -192.0f}},
  };
  for (const Case& c : cases) {
    test::BattleField field;
    field.ctx.fx = &effects;
    BattleUnit* warden = field.add(test::plain_record("rift_warden"), c.player);
    warden->position = {c.player ? 300.0f : 850.0f, 400};
    warden->skill_2_current_cd = 0;
    warden->kit = battle::KitRegistry::for_unit(*warden);
    BattleUnit* hero = field.add(test::plain_record("hero"), !c.player);
    hero->position = {c.player ? 850.0f : 300.0f, 400};
    TestVisual visual;
    visual.top = c.top;
    warden->visual_sprite = &visual;
    // The strike does nothing here, because only what the cast itself shows is under test.
    warden->perform_skill(2, hero, [] {});
    warden->visual_sprite = nullptr;
    engine::Node& at = anchor(*warden);
    const SkillFx* gather = first_of(at, K::CONVERGE);
    ASSERT_NE(gather, nullptr);
    EXPECT_NEAR(gather->position().x, c.start.x, EPS);
    EXPECT_NEAR(gather->position().y, c.start.y, EPS);
    const SkillFx* chain = first_of(at, K::CHAIN);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->draw_behind);
    // The chain ends on the hero's body point.
    const engine::Vec2 end = warden->position + chain->position() + chain->to_pos;
    EXPECT_NEAR(end.x, hero->position.x, EPS);
    EXPECT_NEAR(end.y, hero->position.y - 45, EPS);
  }
  BattleUnit* orrin = unit("orrin", true, {300, 400});
  BattleUnit* foe = unit("foe", false, {850, 400});
  FxArgs a = on(orrin, foe);
  a.from = {36, -83};
  // Set to the lowest quality on purpose: the chain carries the meaning of the skill and has to
  // survive it. Unlike the warden's, it is drawn on the overlay level above the figures.
  settings.set_value("skill_fx", 0, false);
  play_skill_recipe("orrin_chain_cast", a);
  const SkillFx* chain = first_of(anchor(*orrin), K::CHAIN);
  ASSERT_NE(chain, nullptr) << "no quality level drops a chain";
  EXPECT_FALSE(chain->draw_behind);
  f.tree.step(0.01);
  EXPECT_EQ(chain->absolute_z_index(), SkillFx::OVERLAY_Z);
}

// A bolt picture replaces the drawn chain entirely. The bolt's travel is measured from the hand,
// not the unit: for the player's side 850 - 300 - 36 = 514, and for the other side the same
// distance with a minus sign.
TEST_F(FxRecipesTest, ChainBoltsFlyToTheTargetMirroredWhenLeftwardAndStopWhenItIsGone) {
  for (const bool player : {true, false}) {
    picture("orrin_chain_bolt");
    BattleUnit* orrin = unit("orrin", player, {player ? 300.0f : 850.0f, 400});
    BattleUnit* foe = unit("foe", !player, {player ? 850.0f : 300.0f, 400});
    FxArgs a = on(orrin, foe);
    a.from = {player ? 36.0f : -36.0f, -83};
    play_skill_recipe("orrin_chain_cast", a);
    const SkillFx* bolt = first_of(anchor(*orrin), K::STRIP);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->strip_flip, !player);
    EXPECT_NEAR(bolt->to_pos.x, (foe->position.x - orrin->position.x) - a.from.x, EPS);
    EXPECT_EQ(first_of(anchor(*orrin), K::CHAIN), nullptr) << "the bolt shown, no chain";
  }
  BattleUnit* orrin = unit("orrin", true, {300, 400});
  BattleUnit* foe = unit("foe", false, {850, 400});
  FxArgs a = on(orrin, foe);
  // Taking the foe out of the tree hands over its ownership. Holding on to it keeps the object
  // alive, so the recipe meets a target that has left the field and not a dead pointer.
  const std::unique_ptr<engine::Node> gone = foe->get_parent()->remove_child(foe);
  play_skill_recipe("orrin_chain_cast", a);
  EXPECT_EQ(kinds_on(anchor(*orrin)), (std::vector<K>{K::CONVERGE})) << "only the sparks before the target left";
}

TEST_F(FxRecipesTest, GlacierAndFinisherVariantsShiftTheirDelaysAndGrow) {
  BattleUnit* u = unit("foe", false, {850, 400});
  FxArgs a = on(u);
  a.delay = 0.16;
  play_skill_recipe("nerissa_glacier_impact", a);
  std::vector<double> delays;
  for (const SkillFx* e : effects_on(anchor(*u))) delays.push_back(std::round(e->delay * 100) / 100);
  // The recipe's own offsets of 0, 0.15 and 0.18 are each moved by the 0.16 passed in, and so is
  // its sound.
  EXPECT_EQ(delays, (std::vector<double>{0.16, 0.31, 0.34}));
  f.tree.run_until_idle(3.0);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_NEAR(sounds.played[0].at, 0.16, EPS);
  // The flag marks the finishing hit, which is larger in both forms and has one drawn kind more.
  struct Case {
    bool finisher;
    double burst, strip;
    std::size_t kinds;
  };
  for (const Case& c : {Case{false, 44, 190, 3}, Case{true, 54, 210, 4}}) {
    // The pass before left the strip picture in the cache; without clearing it, this pass would
    // show the strip at once and have no burst to measure.
    SkillFx::clear_caches();
    BattleUnit* t = unit("t", false, {700, 400});
    FxArgs split = on(t);
    split.flag = c.finisher;
    play_skill_recipe("root_split_impact", split);
    EXPECT_EQ(effects_on(anchor(*t)).size(), c.kinds);
    EXPECT_NEAR(first_of(anchor(*t), K::BURST)->radius, c.burst, EPS);
    picture("varek_split");
    play_skill_recipe("root_split_impact", split);
    EXPECT_NEAR(first_of(anchor(*t), K::STRIP)->radius, c.strip, EPS);
  }
}

TEST_F(FxRecipesTest, GuardAndTauntMarksDrawOnlyWhenTheirPictureIsMissing) {
  // The drawn mark only stands in for a picture shown elsewhere, so it vanishes when that picture
  // exists. The guard's sound does not depend on it and plays in both cases; the taunt is silent
  // in both.
  struct Case {
    const char* recipe;
    const char* picture;
    bool with_picture;
    std::size_t effects;
    std::size_t sounds;
  };
  const Case cases[] = {
      {"rock_hide_guard", "assets/effects/stone_guard.png", false, 1, 1},
      {"rock_hide_guard", "assets/effects/stone_guard.png", true, 0, 1},
      {"bulwark_taunt", "assets/effects/status/taunt.png", false, 1, 0},
      {"bulwark_taunt", "assets/effects/status/taunt.png", true, 0, 0},
  };
  for (const Case& c : cases) {
    SkillFx::clear_caches();
    sounds.played.clear();
    // The full path is given because the taunt picture lies in a subfolder that the short helper
    // does not reach.
    if (c.with_picture) SkillFx::put_stand_in(c.picture, plain_strip());
    BattleUnit* u = unit("u", true, {300, 400});
    play_skill_recipe(c.recipe, on(u));
    EXPECT_EQ(effects_on(anchor(*u)).size(), c.effects) << c.recipe << " picture " << c.with_picture;
    f.tree.run_until_idle(2.0);
    EXPECT_EQ(sounds.played.size(), c.sounds) << c.recipe;
  }
}

// --- generic monster effects --------------------------------------------------------------------

TEST_F(FxRecipesTest, ElementKeysAndTintsWithEveryOtherValueDrawnAsDark) {
  // NONE and a number outside the enum check the fallback: both must come out with the key and
  // tint of DARK.
  struct Row {
    E element;
    const char* key;
    engine::Color tint;
  };
  const Row rows[] = {
      {E::FIRE, "fire", {1.0f, 0.5f, 0.2f}},     {E::WIND, "wind", {0.55f, 1.0f, 0.75f}},
      {E::DARK, "dark", {0.78f, 0.35f, 1.0f}},   {E::NONE, "dark", {0.78f, 0.35f, 1.0f}},
      {static_cast<E>(42), "dark", {0.78f, 0.35f, 1.0f}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(DungeonFx::element_name(r.element), r.key);
    EXPECT_EQ(DungeonFx::color(r.element), r.tint) << r.key;
  }
  EXPECT_EQ(DungeonFx::element_of("earth"), E::EARTH);
  EXPECT_EQ(DungeonFx::element_of(""), E::NONE);
  // Each channel moves a quarter of the way to 1: 0.5 becomes 0.5 + 0.5 * 0.25 = 0.625, 0 becomes
  // 0.25 and 1 stays. Alpha is left alone.
  const engine::Color light = DungeonFx::lightened({0.5f, 0.0f, 1.0f, 0.6f}, 0.25);
  EXPECT_NEAR(light.r, 0.625, EPS);
  EXPECT_NEAR(light.g, 0.25, EPS);
  EXPECT_NEAR(light.b, 1.0, EPS);
  EXPECT_NEAR(light.a, 0.6, EPS);
}

TEST_F(FxRecipesTest, KitHitsTryTheMonstersPictureThenTheElementStripsThenDrawnKinds) {
  // The search goes from the special to the general. From slot 2 on, a picture with the monster's
  // name and slot wins, for area hits too. Then comes the element's strip, the area or the single
  // one according to the hit, and last the drawn kinds.
  struct Case {
    int slot;
    bool area;
    std::vector<const char*> pictures;
    const char* shown;  // the strip shown, or null for the drawn kinds
  };
  const Case cases[] = {
      {3, false, {"boss_ember_3", "mon_fire_hit"}, "boss_ember_3"},
      {3, true, {"boss_ember_3", "mon_fire_area"}, "boss_ember_3"},
      {1, false, {"boss_ember_1", "mon_fire_hit"}, "mon_fire_hit"},  // slot 1 has no monster picture
      {2, true, {"mon_fire_area", "mon_fire_hit"}, "mon_fire_area"},
      {2, true, {"mon_fire_hit"}, nullptr},                          // an area hit never takes the single one
      {2, false, {}, nullptr},
  };
  for (const Case& c : cases) {
    // The pictures of the case before would otherwise still be found and hide the fallback being
    // tested.
    SkillFx::clear_caches();
    for (const char* p : c.pictures) picture(p);
    BattleUnit* u = unit("hero", true, {300, 400});
    DungeonFx::hit(*u, E::FIRE, c.slot, "ember", c.area);
    const std::vector<SkillFx*> made = effects_on(anchor(*u));
    if (c.shown != nullptr) {
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(made[0]->strip_name, c.shown);
    } else {
      // The second kind joins from slot 2 on. Size and life grow with the slot: slot 2 gives a
      // burst of 28 + 24 = 52 that lasts 0.25 + 0.16 = 0.41 s.
      const std::size_t want = c.slot >= 2 ? 2 : 1;
      ASSERT_EQ(made.size(), want);
      EXPECT_EQ(made[0]->kind, K::BURST);
      EXPECT_NEAR(made[0]->radius, 28 + 12 * c.slot, EPS);
      EXPECT_NEAR(made[0]->life, 0.25 + 0.08 * c.slot, EPS);
      if (want == 2) { EXPECT_EQ(made[1]->color, DungeonFx::lightened(DungeonFx::color(E::FIRE), 0.25)); }
    }
  }
  f.tree.run_until_idle(2.0);
  std::vector<double> db;
  for (const auto& p : sounds.played) db.push_back(p.db);
  // One sound per case in table order, with or without a picture. Only the slot sets the volume:
  // -12 for slot 1, -10 for slot 2 and -8 for slot 3.
  EXPECT_EQ(db, (std::vector<double>{-8, -8, -12, -10, -10, -10}));
}

TEST_F(FxRecipesTest, TheTitansHitGoesToTheFieldOnlyWhenItsPictureExists) {
  std::vector<DungeonFx::TitanHit> handed;
  // The handler is a static hook shared by all tests, so the default is saved, replaced by one
  // that only collects, and put back before the last part checks what the default does.
  const auto keep = DungeonFx::titan_strip;
  DungeonFx::titan_strip = [&](const DungeonFx::TitanHit& h) { handed.push_back(h); };
  BattleUnit* u = unit("hero", true, {300, 400});
  DungeonFx::hit(*u, E::EARTH, 3, DungeonFx::TITAN_ID);
  EXPECT_TRUE(handed.empty());
  EXPECT_FALSE(effects_on(anchor(*u)).empty()) << "without the picture, the element effects";
  picture("titan_hit");
  DungeonFx::hit(*u, E::EARTH, 3, DungeonFx::TITAN_ID);
  // Slot 1 is handed over as well, though ordinary monsters have no picture of their own there. It
  // differs only in size, 250 against 300.
  DungeonFx::hit(*u, E::EARTH, 1, DungeonFx::TITAN_ID);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0].field, f.field);
  // The point lies 8 below the unit's position of 400.
  EXPECT_EQ(handed[0].at, (engine::Vec2{300, 408}));
  EXPECT_DOUBLE_EQ(handed[0].size, 300);
  EXPECT_DOUBLE_EQ(handed[1].size, 250);
  EXPECT_EQ(handed[0].tint, DungeonFx::color(E::EARTH));
  DungeonFx::titan_strip = keep;
  DungeonFx::hit(*u, E::EARTH, 1, DungeonFx::TITAN_ID);
  const SkillFx* placed = first_of(*f.field, K::STRIP);
  ASSERT_NE(placed, nullptr) << "the default places the titan strip on the field";
  // The strip is raised by 0.34 of its size above the hit point: 408 - 85 = 323.
  EXPECT_NEAR(placed->position().y, 408 - 0.34 * 250, EPS);
}

TEST_F(FxRecipesTest, KitCastsAndStatMarksTintTheirStripElseDrawInTheElementColour) {
  BattleUnit* u = unit("lizard", false, {850, 400});
  DungeonFx::cast(*u, E::WATER, 2);
  std::vector<std::pair<K, double>> drawn;
  for (const SkillFx* e : effects_on(anchor(*u))) drawn.push_back({e->kind, e->radius});
  EXPECT_EQ(drawn, (std::vector<std::pair<K, double>>{{K::CONVERGE, 72}, {K::RING, 64}}));
  picture("mon_gather");
  picture("mon_rise");
  DungeonFx::cast(*u, E::WATER, 3);
  const std::vector<SkillFx*> after = effects_on(anchor(*u));
  // New effects are added at the end, so the last child is the one just made; the drawn kinds of
  // the first cast are still there before it.
  ASSERT_EQ(after.back()->kind, K::STRIP);
  EXPECT_NEAR(after.back()->radius, 200, EPS);
  EXPECT_EQ(after.back()->modulate(), DungeonFx::lightened(DungeonFx::color(E::WATER), 0.2));
  DungeonFx::stat_mod(*u, E::LIGHT);
  EXPECT_EQ(effects_on(anchor(*u)).back()->modulate(), DungeonFx::lightened(DungeonFx::color(E::LIGHT), 0.2));
  settings.set_value("skill_fx", 0, false);
  // At level 0 nothing new is made, so the last child is still the LIGHT strip. Its tint is kept
  // to show that the FIRE call does not recolour whatever happens to be last.
  const engine::Color before = effects_on(anchor(*u)).back()->modulate();
  DungeonFx::stat_mod(*u, E::FIRE);
  EXPECT_EQ(effects_on(anchor(*u)).back()->modulate(), before) << "at level 0 no strip is made and none is retinted";
  f.tree.run_until_idle(2.0);
  // The four calls above lead to two sounds in all.
  ASSERT_EQ(sounds.played.size(), 2u);
  EXPECT_EQ(sounds.played[0].name, "wind_haste");
  EXPECT_DOUBLE_EQ(sounds.played[0].db, -8);
  EXPECT_EQ(sounds.played[1].name, "tempest_cast");
  EXPECT_DOUBLE_EQ(sounds.played[1].db, -7);
}

// --- stand-ins ----------------------------------------------------------------------------------

TEST_F(FxRecipesTest, EveryStripGetsADrawnStandInThatAShippedPictureOutranks) {
  const render::TexturePtr shipped = plain_strip(3, 10);
  render::TextureCache::shared().put("assets/effects/stella_bolt.png", shipped);
  make_recipe_stand_ins();
  const std::vector<std::string_view> names = recipe_strip_names();
  for (const char* must : {"aiden_slash", "lumi_gale_blade", "rift_warden_chain_bolt", "mon_dark_area", "mon_gather",
                           "boss_rift_warden_3", "stella_starfall"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << must;
  }
  for (std::string_view name : names) {
    const render::TexturePtr tex = SkillFx::strip_picture(std::string(name));
    ASSERT_TRUE(tex) << name;
    if (name == "stella_bolt") continue;
    ASSERT_TRUE(tex->has_image());
    // A strip is one row of square frames, so its width must be a whole multiple of its height.
    EXPECT_EQ(tex->width() % tex->height(), 0) << name << ": square frames";
    const render::PixelRect lit = tex->image().alpha_bounds(0);
    EXPECT_FALSE(lit.empty()) << name << " draws something";
  }
  // Compared as a pointer: the very same texture must come back, not one that looks alike.
  EXPECT_EQ(SkillFx::strip_picture("stella_bolt"), shipped);
  EXPECT_TRUE(SkillFx::strip_picture("titan_hit") == nullptr) << "the titan's strip is its own";
  SkillFx::clear_caches();
  EXPECT_TRUE(SkillFx::strip_picture("aiden_vow") == nullptr) << "the caches hand the stand-ins back";
  // Clearing the effect caches does not touch the shared texture cache, so the entry is removed
  // here for the tests that follow.
  render::TextureCache::shared().put("assets/effects/stella_bolt.png", nullptr);
}

TEST_F(FxRecipesTest, TheGamesEffectsLendTheStandInsAtTheirFirstEffectAndTestsKeepTheDrawnKinds) {
  BattleUnit* u = unit("foe", false, {850, 400});
  effects.skill_fx("vow_impact", on(u));
  EXPECT_EQ(kinds_on(anchor(*u)), (std::vector<K>{K::BURST, K::RING}));
  for (SkillFx* e : effects_on(anchor(*u))) e->queue_free();
  f.tree.step(0.01);
  effects.use_strip_stand_ins();
  effects.skill_fx("vow_impact", on(u));
  ASSERT_EQ(kinds_on(anchor(*u)), (std::vector<K>{K::STRIP}));
  EXPECT_EQ(first_of(anchor(*u), K::STRIP)->strip_name, "aiden_vow");
}

// --- a shown fight ends as the unshown one --------------------------------------------------------

TEST_F(FxRecipesTest, EveryStoryStageShownEndsAsHeadlessLineForLine) {
  data::TeamRoster::register_backend_rules();
  auto& be = backend::Backend::instance();
  be.reset();
  be.set_access_token("sweep");
  make_recipe_stand_ins();
  std::vector<std::string> lines;
  core::set_log_quiet(true);
  // The sink gathers the log lines in a local list by reference, so it must be detached before
  // this test returns.
  core::set_log_sink([&lines](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const auto fight = [&](const std::string& id, bool shown, std::uint32_t seed) {
    test::SweepServices services;
    services.second = seed % 2 == 1;
    // The effects, sounds and services are declared before the tree, so the tree and the battle in
    // it are destroyed first and never outlive what they point to.
    BattleEffects shown_fx;
    TimedSounds heard;
    battle::BattlePrototype::Config config;
    config.services = &services;
    if (shown) {
      config.fx = &shown_fx;
      config.sound = &heard;
    }
    // The lookup ignores the name it is asked for and answers every one with the seed.
    config.args = battle::BattleArgs({}, [seed](std::string_view) { return std::to_string(seed); });
    engine::SceneTree tree;
    heard.tree = &tree;
    battle::BattlePrototype::register_screen(tree, config);
    // Drops what the previous fight left, so that the list holds this fight alone. The stage must
    // be set before the screen is changed, since the battle is built for the current stage.
    lines.clear();
    data::StageDB::current_stage_id = id;
    tree.change_screen(battle::BattlePrototype::SCENE_NAME);
    // Advancing by nothing lets the screen change take place, so that the current screen is the
    // battle when it is read.
    tree.advance(0.0);
    auto* scene = static_cast<battle::BattlePrototype*>(tree.current_screen());
    // The limit is in simulated seconds and stops a fight that never ends; the rest of the summary
    // is still gathered after a failure.
    EXPECT_TRUE(tree.run_until([&] { return scene->driver().outcome_done(); }, 20000.0)) << id;
    // The console lines, then every unit's end state and the fight's length and stars.
    std::vector<std::string> log = lines;
    // The totals of each unit catch a difference in damage or health that no log line mentions.
    for (const BattleUnit* u : scene->turn_manager().units) {
      log.push_back(u->hero_data.hero_id + " hp " + std::to_string(u->current_hp) + " dealt " +
                    std::to_string(u->damage_dealt_total) + " taken " + std::to_string(u->damage_taken_total));
    }
    log.push_back("turns " + std::to_string(scene->driver().turns()) + " stars " +
                  std::to_string(scene->driver().awarded_stars()));
    return log;
  };
  int fights = 0;
  for (const auto& stage : data::StageDB::STAGES) {
    for (const bool hard : {false, true}) {
      const std::string id = hard ? data::StageDB::hard_id(stage.id) : std::string(stage.id);
      // The team is set to the stage's recommended level once, before both fights, so they start
      // from the same heroes.
      be.set_hero_copies(test::sweep_hero_copies(data::StageDB::recommended_level(id)));
      // Both fights share the seed and every pair gets a new one. Its parity also sets the
      // services' `second` flag: 11 turns it on, 12 off.
      const std::uint32_t seed = 11 + fights;
      const std::vector<std::string> headless = fight(id, false, seed);
      const std::vector<std::string> shown = fight(id, true, seed);
      // Two empty logs would be equal as well, so a minimum length proves that a fight took place.
      EXPECT_GT(headless.size(), 10u) << id;
      EXPECT_EQ(shown, headless) << id;
      ++fights;
    }
  }
  core::set_log_sink(nullptr);
  core::set_log_quiet(false);
  be.reset();
  data::StageDB::current_stage_id = "1-1";
  // 36 stages in two difficulties. The exact number catches a stage list that has become shorter
  // unnoticed, and has to be changed when stages are added.
  EXPECT_EQ(fights, 72);
}

}  // namespace
}  // namespace torlune::screens::fx
