// Skills in the middle of their effects through the GL back end, on the stand-in figures over the
// field backdrop: heroes' guards, stars, chains and ultimates, and the hand-made and table monster
// kits, each with the drawn strip stand-ins and with the drawn kinds that replace missing strips.
// Written to $TORLUNE_TEST_ARTIFACTS at two sizes for looking at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_field.hpp"
#include "battle/battle_unit.hpp"
#include "battle/kit_registry.hpp"
#include "render/canvas_layer.hpp"
#include "render/node_2d.hpp"
#include "render/vfs.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/battle_view/field_backdrop.hpp"
#include "screens/kit/fx/recipe_book.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/battle_view/fx/status_visuals.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "screens/kit/visuals/unit_figures.hpp"
#include "data/team_roster.hpp"
#include "services/game_settings.hpp"
#include "test_dir.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using battle::BattleUnit;
using screens::fx::SkillFx;

// Setup lives in SetUp and its undoing in the destructor, not in TearDown, because shoot calls
// TearDown after each picture: the mounted figures and the settings must outlast those calls and
// go only when the whole test is over.
struct FxRecipesGl : test::UiGlTest {
  using test::UiGlTest::TearDown;
  void SetUp() override {
    screens::visuals::StandInPack::mount();
    services::GameSettings::set_instance(&settings);
    settings.set_value("skill_fx", 3, false);
  }
  // The destructor body runs before the members are destroyed, so the global settings pointer is
  // cleared while settings still exists. The unmount and the cache clearing keep this test's
  // figures and effects from reaching later cases in the same process.
  ~FxRecipesGl() override {
    services::GameSettings::set_instance(nullptr);
    render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
    data::TeamRoster::clear_art_caches();
    SkillFx::clear_caches();
    screens::fx::StatusVisuals::clear_caches();
  }
  // The scene with and without the strip stand-ins, at two sizes.
  void shoot(const char* name, const std::vector<struct Fighter>& fighters, double seconds);
  // Declared before settings, so the temporary user directory is in place before the settings
  // object is built and is removed after it.
  test::TempUserDir dir;
  services::GameSettings settings;
};

// The name is first introduced in shoot's declaration above, where a reference to a vector of a
// still incomplete type is enough; the full definition must come before fight_scene reads the
// members.
struct Fighter {
  const char* id;
  const char* scene;
  bool player;
  engine::Vec2 at;
  int slot;      // the skill it uses, 0 for none
  // Counts from 0 in list order and may point at a later entry, since every unit is built before
  // any skill starts.
  int target;    // index of its target among the fighters, -1 for none
  int hp = 4000;
};

// The fighters on a zoomed field, each starting its skill at once; `seconds` later, mid-skill.
void fight_scene(test::BattleField& f, render::Node2D& zoom, const std::vector<Fighter>& fighters, double seconds) {
  std::vector<BattleUnit*> units;
  for (const Fighter& w : fighters) {
    data::HeroData d = test::plain_record(w.id, w.hp);
    d.base_p_atk = d.base_m_atk = 120;
    auto* u = zoom.make_child<BattleUnit>(f.ctx, d.hero_id);
    u->is_player_team = w.player;
    u->position = w.at;
    u->visual_sprite = screens::visuals::attach_unit_figure(*u, w.scene, 1.0);
    u->setup_unit(d);
    // Slots 2 and 3 must be ready at once; this comes after setup_unit so that its starting
    // cooldowns, if any, do not hold the skill back.
    u->skill_2_current_cd = u->skill_3_current_cd = 0;
    u->kit = battle::KitRegistry::for_unit(*u);
    units.push_back(u);
  }
  // A wounded ally for the guards and heals to pick.
  units.front()->take_damage(1500, *units.front());
  // A second pass, because a target may stand further down the list: orrin, third in the guard
  // scene, aims at index 4, the rift_warden.
  for (std::size_t i = 0; i < fighters.size(); ++i) {
    const Fighter& w = fighters[i];
    if (w.slot == 0) continue;
    BattleUnit* u = units[i];
    BattleUnit* target = w.target >= 0 ? units[static_cast<std::size_t>(w.target)] : nullptr;
    const int slot = w.slot;
    // The callback copies the pointers and the slot, so it stays valid if it is called during the
    // steps below, after this iteration's locals are gone.
    u->perform_skill(slot, target, [u, slot, target] { u->execute_skill(slot, target); });
  }
  // Fixed steps of a sixtieth of a second, so 0.5 seconds is about 30 steps whatever the real
  // speed of the machine.
  for (double t = 0; t < seconds; t += 1.0 / 60) f.tree.step(1.0 / 60);
}

// Makes four pictures per call, such as fx_monster_kits_strips_1152x648.png, each from a newly
// built field. No pixel is compared here.
void FxRecipesGl::shoot(const char* name, const std::vector<Fighter>& fighters, double seconds) {
  for (const bool stand_ins : {true, false}) {
    for (const auto& [w, h] : {std::pair{1152, 648}, std::pair{1920, 1080}}) {
      if (!open_window(w, h)) GTEST_SKIP() << "no GL context";
      // Cleared for each picture before any strips are made, so the second pass finds none left
      // from the first and shows the drawn kinds.
      SkillFx::clear_caches();
      if (stand_ins) screens::fx::make_recipe_stand_ins();
      test::BattleField f;
      screens::BattleEffects effects;
      // The context keeps a plain pointer, so it is set before fight_scene builds units on that
      // context, and effects must live until the picture is rendered.
      f.ctx.fx = &effects;
      render::set_canvas_size(f.tree, {float(w), float(h)});
      auto* zoom = f.tree.root().make_child<render::Node2D>("Zoom");
      // Fighters are placed in 1152x648 coordinates and scaled by height: at 1920x1080 the factor
      // is 1080/648, about 1.67, which makes the field exactly 1920 wide and the side offset 0. A
      // wider window would centre it.
      zoom->set_scale({h / 648.0f, h / 648.0f});
      zoom->set_position({(w - 1152.0f * h / 648.0f) / 2, 0});
      zoom->make_child<screens::FieldBackdrop>();
      fight_scene(f, *zoom, fighters, seconds);
      const render::Image img = render(f.tree);
      save_artifact(img, std::string("fx_") + name + (stand_ins ? "_strips_" : "_drawn_") + std::to_string(w) + "x" +
                               std::to_string(h) + ".png");
      // Ends this window before the next size opens its own; the framework calls TearDown once
      // more after the test.
      TearDown();
    }
  }
}

// Raina is listed first so that she takes the wound; she and the monsters start no skill.
TEST_F(FxRecipesGl, HeroesGuardChainAndStarfall) {
  shoot("heroes_guard_chain_stars",
        {
            {"raina", "RainaHero", true, {190, 470}, 0, -1},
            {"aiden", "AidenHero", true, {330, 400}, 2, -1},
            {"orrin", "OrrinHero", true, {260, 320}, 2, 4},
            {"stella", "StellaHero", true, {120, 360}, 3, -1},
            {"rift_warden", "RiftWardenMonster", false, {860, 380}, 0, -1},
            {"rift_imp", "RiftImpMonster", false, {760, 470}, 0, -1},
            {"cursed_spore", "CursedSporeMonster", false, {980, 300}, 0, -1},
        },
        0.9);
}

TEST_F(FxRecipesGl, HeroesUltimates) {
  shoot("heroes_ultimates",
        {
            {"sylvara", "SylvaraHero", true, {170, 470}, 3, -1},
            {"lumi", "LumiHero", true, {330, 400}, 3, -1},
            {"nerissa", "NerissaHero", true, {160, 330}, 3, -1},
            {"vesper", "VesperHero", true, {300, 300}, 3, -1},
            {"cursed_bunny", "CursedBunnyMonster", false, {780, 460}, 0, -1},
            {"cinder_lizard", "CinderLizardMonster", false, {900, 380}, 0, -1},
            {"rift_phantom", "RiftPhantomMonster", false, {800, 310}, 0, -1},
        },
        0.8);
}

// Here the monsters act and the heroes stand as targets: index 0 is aiden, 1 is mira.
TEST_F(FxRecipesGl, MonsterKitsChainsQuakeAndTableSkill) {
  shoot("monster_kits",
        {
            {"aiden", "AidenHero", true, {300, 400}, 0, -1},
            {"mira", "MiraHero", true, {180, 330}, 0, -1},
            {"eldrin", "EldrinHero", true, {200, 470}, 0, -1},
            {"rift_warden", "RiftWardenMonster", false, {880, 330}, 2, 0},
            {"cursed_stone_golem", "CursedStoneGolemMonster", false, {760, 470}, 3, -1},
            {"ember_drake", "EmberDrakeMonster", false, {1010, 450}, 3, 1},
        },
        0.5);
}

}  // namespace
