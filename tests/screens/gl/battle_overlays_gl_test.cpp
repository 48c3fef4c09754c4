// The battle's overlays through the GL back end, in English and Thai at the design size and at
// full HD: a ranked arena fight at turn 12 (the head-to-head overlay with its enrage note and
// flame, the health shares after some losses, the live meter under it), and a story fight with
// every unit's bars, a full strip of status badges, floating numbers of each kind, a speech
// bubble and the live meter. Each picture goes to $TORLUNE_TEST_ARTIFACTS.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "seeded_battle.hpp"
#include "backend/backend.hpp"
#include "battle/battle_field.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/battle_view/overhead_hud.hpp"
#include "render/node_2d.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_report.hpp"
#include "data/formation.hpp"
#include "data/hero_loadout.hpp"
#include "data/pvp_match.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/golden.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "screens/battle_view/arena_hud.hpp"
#include "screens/battle_view/battle_meter.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/battle_view/unit_hud.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "render/vfs.hpp"
#include "services/ui_fonts.hpp"
#include "test_dir.hpp"
#include "ui/theme.hpp"
#include "ui/game_fonts_scope.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using battle::BattleUnit;
using battle::Kind;

// The figures come from the drawn stand-in pack, so each block stands over a figure.
struct OverlaysGl : test::UiGlTest {
  using test::UiGlTest::open_window;
  using test::UiGlTest::TearDown;
  void SetUp() override { screens::visuals::StandInPack::mount(); }
  ~OverlaysGl() override {
    render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
    data::TeamRoster::clear_art_caches();
  }
};

struct Size {
  int w, h;
  const char* lang;
};
constexpr Size SIZES[] = {{1152, 648, "en"}, {1152, 648, "th"}, {1920, 1080, "en"}, {1920, 1080, "th"}};

// Every node under `root`, depth first.
std::vector<engine::Node*> scene_nodes(engine::Node& root) {
  std::vector<engine::Node*> out{&root};
  for (std::size_t i = 0; i < out.size(); ++i)
    for (const auto& child : out[i]->children()) out.push_back(child.get());
  return out;
}

double luminance(render::Rgba8 p) { return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b; }

data::HeroLoadout loadout(std::string hero, int slot, int level) {
  data::HeroLoadout l;
  l.hero_id = std::move(hero);
  l.slot = slot;
  l.level = level;
  return l;
}

// Opens the battle scene with the game's presentation and lets the entrances play.
template <class Check>
void run_fight(OverlaysGl& gl, const std::string& stage, const std::string& name_base, Check check) {
  test::GameFontsScope fonts;
  for (const Size& c : SIZES) {
    const std::string name = name_base + "_" + c.lang + "_" + std::to_string(c.w) + "x" + std::to_string(c.h);
    SCOPED_TRACE(name);
    if (!gl.open_window(c.w, c.h)) GTEST_SKIP() << "no GL context";
    test::TempUserDir dir;
    test::LangScope lang(c.lang);
    backend::Backend::instance().reset();
    data::TeamRoster::register_backend_rules();
    battle::BattleDriver::reset_run_flags();
    data::StageDB::current_stage_id = stage;
    screens::StoryDB::set_story_switched_off(true);  // the fight itself, without the story before it
    {
      screens::BattlePresentation presentation;
      test::HeadlessTree h;
      render::set_canvas_size(h.tree, {float(c.w), float(c.h)});
      test::register_seeded_battle(presentation, h.tree, {});
      ASSERT_TRUE(h.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
      h.advance_frames(2.0);
      auto* scene = dynamic_cast<battle::BattlePrototype*>(h.tree.current_screen());
      ASSERT_NE(scene, nullptr);
      auto* ui = dynamic_cast<screens::BattleUI*>(scene->get_node("BattleUI"));
      ASSERT_NE(ui, nullptr);
      check(h, scene->driver(), *ui, c, name, presentation);
      h.frame();
    }
    screens::StoryDB::set_story_switched_off(false);
    battle::BattleReport::clear_pending();
    data::Formation::reset_lanes();
    gl.TearDown();
  }
  data::StageDB::current_stage_id = "1-1";
}

TEST_F(OverlaysGl, ArenaFightAtTurnTwelve) {
  data::PvpMatch::active = true;
  data::PvpMatch::arena = true;
  data::PvpMatch::left = {loadout("aiden", 1, 30), loadout("lumi", 4, 28), loadout("stella", 0, 27),
                          loadout("raina", 3, 26), loadout("orrin", 2, 29)};
  data::PvpMatch::right = {loadout("vesper", 1, 31), loadout("varek", 4, 30), loadout("mira", 0, 29),
                           loadout("nerissa", 3, 28), loadout("eldrin", 5, 27)};
  run_fight(*this, "1-1", "battle_arena_turn12",
            [&](test::HeadlessTree& h, battle::BattleDriver& d, screens::BattleUI& ui, const Size& c,
                const std::string& name, screens::BattlePresentation&) {
              auto* hud = dynamic_cast<screens::ArenaHud*>(ui.arena_hud());
              ASSERT_NE(hud, nullptr);
              // Twelve turns in: losses on both sides, one hero of the opponent down.
              for (std::size_t i = 0; i < d.player_squad.size(); ++i) {
                BattleUnit* u = d.player_squad[i];
                u->current_hp = u->max_hp * (i % 2 == 0 ? 7 : 4) / 10;
                u->hp_changed.emit(u->current_hp, u->max_hp);
                u->damage_dealt_total = 4200 + 3100 * static_cast<std::int64_t>(i);
                u->damage_taken_total = 1800 * static_cast<std::int64_t>(i + 1);
              }
              BattleUnit* fallen = d.enemy_squad.front();
              fallen->current_hp = 0;
              fallen->is_alive = false;
              fallen->unit_died.emit(fallen);
              for (BattleUnit* u : d.enemy_squad) {
                if (u->is_alive) {
                  u->current_hp = u->max_hp / 2;
                  u->hp_changed.emit(u->current_hp, u->max_hp);
                }
              }
              ui.set_turn_count(12);
              EXPECT_EQ(hud->round(), 12);
              h.advance_frames(0.5);
              const render::Image img = render(h.tree, render::Color::rgba8(0, 0, 0));
              save_artifact(img, name + ".png");
              const int cx = c.w / 2;
              const int top = 0;  // the overlay lies along the screen's top
              // The plate is dark against the sky around it; the left bar's fill is green.
              const auto plate = img.pixel(cx + 60, top + 20);
              EXPECT_LT(luminance(plate), 90) << "the dark centre plate";
              const auto bar = img.pixel(cx - 200, top + 34);
              EXPECT_GT(bar.g, bar.r + 40) << "the left side's green health share next to the plate";
              auto* meter = dynamic_cast<screens::BattleMeter*>(ui.main_control()->get_node("BattleMeter"));
              ASSERT_NE(meter, nullptr);
              EXPECT_FLOAT_EQ(meter->position().y, screens::BattleMeter::HOME.y) << "below the arena overlay";
              // Ten rows take two lines at the design size: neither line covers a fighter's bars
              // or head (from its bars down to its body's centre).
              const engine::Vec2 field = render::canvas_offset(h.tree);
              std::vector<screens::UnitHUD*> rows(ui.ally_huds());
              rows.insert(rows.end(), ui.enemy_huds().begin(), ui.enemy_huds().end());
              int blocks = 0;
              for (engine::Node* n : scene_nodes(h.tree.root())) {
                auto* block = dynamic_cast<screens::OverheadHUD*>(n);
                if (block == nullptr || block->bound_unit() == nullptr || !block->bound_unit()->is_alive) continue;
                ++blocks;
                BattleUnit* u = block->bound_unit();
                const engine::Rect2 bars = block->bars_row()->global_rect();  // on screen, like the rows
                const float head_top = bars.end().y, centre = u->get_body_center_global().y + field.y;
                const engine::Rect2 head{{u->position.x + field.x - 16, head_top}, {32, std::max(0.0f, centre - head_top)}};
                for (const screens::UnitHUD* row : rows) {
                  EXPECT_FALSE(row->global_rect().intersects(bars)) << u->hero_data.hero_name << "'s bars under " << row->name_label()->text();
                  EXPECT_FALSE(row->global_rect().intersects(head)) << u->hero_data.hero_name << "'s head under " << row->name_label()->text();
                }
              }
              EXPECT_EQ(blocks, 9) << "every living fighter's block was looked at";
            });
  data::PvpMatch::active = false;
  data::PvpMatch::arena = false;
  data::PvpMatch::left.clear();
  data::PvpMatch::right.clear();
}

TEST_F(OverlaysGl, StoryFightWithBarsBadgesAndNumbers) {
  run_fight(*this, "1-4", "battle_story_overlays",
            [&](test::HeadlessTree& h, battle::BattleDriver& d, screens::BattleUI& ui, const Size& c,
                const std::string& name, screens::BattlePresentation& presentation) {
              ASSERT_GE(d.player_squad.size(), 2u);
              ASSERT_GE(d.enemy_squad.size(), 2u);
              BattleUnit* hero = d.player_squad[0];
              BattleUnit* foe = d.enemy_squad[0];
              battle::StatusData shield;
              shield.amount = 300;
              hero->apply_status(Kind::SHIELD, 2, shield);
              hero->apply_status(Kind::REGEN, 3);
              hero->apply_status(Kind::TAUNT, 1);
              for (Kind k : {Kind::STUN, Kind::BURN, Kind::POISON, Kind::SILENCE, Kind::HEAL_DOWN, Kind::FEAR, Kind::SLEEP}) {
                foe->apply_status(k, 2);
              }
              d.enemy_squad[1]->apply_status(Kind::FREEZE, 1);
              d.player_squad[1]->apply_status(Kind::IMMORTAL, battle::StatusSet::PERMANENT);
              h.advance_frames(1.6);  // the status words of the applied statuses have gone
              auto& fx = presentation.effects();
              foe->last_hit_was_crit = true;
              fx.popup_damage(*foe, 1284, 1.0);
              d.enemy_squad[1]->last_hit_was_crit = false;
              fx.popup_damage(*d.enemy_squad[1], 412, 1.5);
              fx.popup_heal(*d.player_squad[1], 236);
              fx.popup_miss(*hero);
              fx.popup_text(*d.player_squad.back(), c.lang == std::string("th") ? "ต้านทาน" : "RESIST", {0.55, 0.8, 1.0});
              fx.say(*d.player_squad[1], c.lang == std::string("th") ? "ข้าจะไม่ยอมแพ้ง่ายๆ หรอกนะ เพื่อนๆ ทุกคนรอข้าอยู่"
                                                                      : "I won't give up that easily, my friends are waiting for me!");
              for (std::size_t i = 0; i < d.player_squad.size(); ++i) {
                d.player_squad[i]->damage_dealt_total = 2500 * static_cast<std::int64_t>(i + 1);
              }
              hero->current_hp = hero->max_hp / 3;
              hero->hp_changed.emit(hero->current_hp, hero->max_hp);
              h.advance_frames(0.35);
              const render::Image img = render(h.tree, render::Color::rgba8(0, 0, 0));
              save_artifact(img, name + ".png");
              expect_clean_picture(h.tree, name);  // the voice lines keep off the other heroes' bars
              // The critical number's burst is bright red and yellow over the foe.
              const engine::Vec2 at = foe->position + d.canvas_offset() + engine::Vec2{0, -60};
              const auto burst = img.pixel(int(at.x), int(at.y));
              EXPECT_GT(burst.r, 150) << "the crit burst over the first foe";
              EXPECT_NE(ui.main_control()->get_node("BattleMeter"), nullptr);
            });
}

// The drawn badge glyphs of every status kind at four times their size, with their corner
// labels, the rims of the six elements and a strip of seven statuses with its "+1".
TEST_F(OverlaysGl, DrawnBadgeGlyphsOfEveryKindEnlarged) {
  if (!open_window(1152, 648)) GTEST_SKIP() << "no GL context";
  test::LangScope lang("en");
  test::BattleField f;
  screens::BattleEffects fx;
  f.ctx.fx = &fx;
  render::set_canvas_size(f.tree, {1152, 648});
  auto* zoom = f.tree.root().make_child<render::Node2D>("Zoom");
  zoom->set_scale({4, 4});
  const std::vector<std::vector<Kind>> rows = {
      {Kind::STUN, Kind::FREEZE, Kind::SLEEP, Kind::SILENCE, Kind::FEAR, Kind::TAUNT},
      {Kind::HEAL_DOWN, Kind::BLEED, Kind::POISON, Kind::BURN, Kind::SHIELD, Kind::GUARDIAN},
      {Kind::DAMAGE_REDUCTION, Kind::IMMORTAL, Kind::CC_IMMUNE, Kind::REFLECT, Kind::DEBUFF_IMMUNE, Kind::REGEN},
      {Kind::STUN, Kind::SLEEP, Kind::TAUNT, Kind::REGEN, Kind::IMMORTAL, Kind::BURN, Kind::SILENCE}};
  screens::OverheadHUD::StatusBadges::clear_pictures();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    data::HeroData d = test::plain_record("unit" + std::to_string(r), 1000);
    d.element = static_cast<data::ElementType>(1 + r);
    auto* u = zoom->make_child<BattleUnit>(f.ctx, d.hero_id);
    u->is_player_team = r % 2 == 0;
    u->setup_unit(d);
    u->position = {static_cast<float>(20 + (r % 2) * 140), static_cast<float>(30 + (r / 2) * 80)};
    fx.bind_overhead(*u, {{0, 0}, static_cast<int>(10 * r + 7), true});
    battle::StatusData data;
    data.amount = 50;
    data.protected_unit = u;
    for (Kind k : rows[r]) u->apply_status(k, k == Kind::IMMORTAL ? battle::StatusSet::PERMANENT : 2, data);
    u->current_hp = 600;
    u->hp_changed.emit(u->current_hp, u->max_hp);
    u->atb_changed.emit(70.0);
  }
  f.tree.advance(2.0);  // the words of the applied statuses have gone
  f.tree.step(1.0 / 60);
  const render::Image img = render(f.tree, render::Color::rgba8(40, 44, 60));
  save_artifact(img, "battle_badge_glyphs_4x.png");
}

// The still parts of an overhead block (badge, number, frame, health bar, status strip) are kept
// as pictures between their changes and look as drawn live; a hit remakes the health bar's picture
// only, and the active-time bar, which moves every tick, stays live.
TEST_F(OverlaysGl, OverheadBlocksKeptAsPicturesLookAsDrawnLive) {
  if (!open_window(400, 240)) GTEST_SKIP() << "no GL context";
  test::LangScope lang("en");
  test::BattleField f;
  screens::BattleEffects fx;
  f.ctx.fx = &fx;
  render::set_canvas_size(f.tree, {400, 240});
  screens::OverheadHUD::StatusBadges::clear_pictures();
  std::vector<BattleUnit*> units;
  for (int i = 0; i < 3; ++i) {
    BattleUnit* u = i < 2 ? f.hero("h" + std::to_string(i), 4000) : f.enemy("e" + std::to_string(i), 4000);
    u->position = {70.0f + 125 * static_cast<float>(i), 190.0f - 20 * static_cast<float>(i)};
    fx.bind_overhead(*u, {{-50, -153}, 7 + 11 * i, true});
    units.push_back(u);
  }
  units[0]->apply_status(Kind::BURN, 3);
  units[0]->apply_status(Kind::REGEN, 2);
  units[1]->apply_status(Kind::SILENCE, 2);
  units[2]->apply_status(Kind::STUN, 1);
  units[1]->current_hp = 1500;
  units[1]->hp_changed.emit(units[1]->current_hp, units[1]->max_hp);
  for (BattleUnit* u : units) u->atb_changed.emit(40.0);
  f.tree.step(0);

  std::vector<render::CanvasItem*> kept;
  for (engine::Node* n : scene_nodes(f.tree.root()))
    if (auto* item = dynamic_cast<render::CanvasItem*>(n); item && item->kept_as_picture()) kept.push_back(item);
  ASSERT_EQ(kept.size(), 5u * units.size()) << "badge, number, frame, health bar and status strip of each block";
  auto* atb = screens::BattleEffects::overhead_of(*units[0])->atb_bar();
  EXPECT_FALSE(atb->kept_as_picture());

  const render::Color back = render::Color::rgba8(52, 58, 70);
  for (render::CanvasItem* item : kept) item->set_kept_as_picture(false);
  const render::Image live = render(f.tree, back);
  for (render::CanvasItem* item : kept) item->set_kept_as_picture(true);
  const render::Image first = render(f.tree, back);
  save_artifact(first, "battle_overhead_kept.png");
  EXPECT_EQ(gl_stats().pictures_made, static_cast<int>(kept.size()));
  const test::ImageDiff diff = test::compare_images(live, first, 2);
  EXPECT_EQ(diff.pixels_over, 0) << "worst " << diff.max_channel_diff;
  EXPECT_EQ(render(f.tree, back), first);
  EXPECT_EQ(gl_stats().pictures_made, 0);

  units[1]->current_hp = 900;
  units[1]->hp_changed.emit(units[1]->current_hp, units[1]->max_hp);
  for (BattleUnit* u : units) u->atb_changed.emit(75.0);
  const render::Image hit = render(f.tree, back);
  EXPECT_EQ(gl_stats().pictures_made, 1) << "only the health bar that changed";
  for (render::CanvasItem* item : kept) item->set_kept_as_picture(false);
  EXPECT_EQ(test::compare_images(render(f.tree, back), hit, 2).pixels_over, 0);
}

}  // namespace
