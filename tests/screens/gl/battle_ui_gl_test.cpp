// Stage 1-4 as a windowed run shows it, through the GL back end: the battle scene with its
// interface, display services and field backdrop after two seconds of play, in English and Thai,
// at the design size and at full HD (where the field is centred in the wider canvas). Each run
// writes its picture to $TORLUNE_TEST_ARTIFACTS; the pixels checked are the skill faces over the
// field and the shade at the top.
#include <gtest/gtest.h>

#include "seeded_battle.hpp"
#include "screens/battle_view/unit_hud.hpp"

#include "screens/battle_view/battle_effects.hpp"

#include <memory>
#include <optional>
#include <string>

#include "backend/backend.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_report.hpp"
#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/gl_canvas.hpp"
#include "render/window.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/battle_view/skill_face.hpp"
#include "services/ui_fonts.hpp"
#include "test_dir.hpp"
#include "ui/theme.hpp"
#include "ui/game_fonts_scope.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;

struct BattleScreenGl : test::UiGlTest {
  render::Image draw(engine::SceneTree& tree) { return render(tree, render::Color::rgba8(0, 0, 0)); }
  static std::string save(const render::Image& image, const std::string& file) { return save_artifact(image, file); }
};

double luminance(render::Rgba8 p) { return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b; }

TEST_F(BattleScreenGl, StageOneFourAfterTwoSecondsOfPlay) {
  struct Case {
    int w, h;
    const char* lang;
  };
  const Case cases[] = {{1152, 648, "en"}, {1152, 648, "th"}, {1920, 1080, "en"}, {1920, 1080, "th"}};
  test::GameFontsScope fonts;
  for (const Case& c : cases) {
    const std::string name = "battle_1-4_" + std::string(c.lang) + "_" + std::to_string(c.w) + "x" + std::to_string(c.h);
    SCOPED_TRACE(name);
    if (!open_window(c.w, c.h)) GTEST_SKIP() << "no GL context";
    test::TempUserDir dir;
    test::LangScope lang(c.lang);
    backend::Backend::instance().reset();
    data::TeamRoster::register_backend_rules();
    battle::BattleDriver::reset_run_flags();
    data::StageDB::current_stage_id = "1-1";
    {
      screens::BattlePresentation presentation;
      screens::StoryDB::set_story_switched_off(true);  // the fight itself, without the story before it
      test::HeadlessTree h;
      render::set_canvas_size(h.tree, {float(c.w), float(c.h)});
      test::register_seeded_battle(presentation, h.tree, {"--stage=1-4"});
      ASSERT_TRUE(h.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
      h.advance_frames(2.0);
      auto* scene = dynamic_cast<battle::BattlePrototype*>(h.tree.current_screen());
      ASSERT_NE(scene, nullptr);
      auto* ui = dynamic_cast<screens::BattleUI*>(scene->get_node("BattleUI"));
      ASSERT_NE(ui, nullptr);
      EXPECT_EQ(data::StageDB::current_stage_id, "1-4");
      EXPECT_EQ(scene->driver().home_offset(),
                (engine::Vec2{std::max(0.0f, (c.w - 1152) / 2.0f), std::max(0.0f, (c.h - 648) / 2.0f)}));

      const render::Image img = draw(h.tree);
      save(img, name + ".png");
      expect_clean_picture(h.tree, name);
      // A hero's turn waits for the player: the medallions stand out from the field around them.
      ASSERT_TRUE(ui->action_panel()->is_visible());
      const engine::Rect2 face = ui->skill_face(1)->global_rect();
      const auto body = img.pixel(int(face.center().x), int(face.center().y + face.size.y * 0.3f));
      const auto beside = img.pixel(int(face.position.x - 10), int(face.center().y));
      EXPECT_LT(luminance(body) + 8, luminance(beside)) << "the dark medallion body over the lit field";
      // The shade darkens the top edge more than the sky under it.
      EXPECT_LT(luminance(img.pixel(c.w / 2, 2)), luminance(img.pixel(c.w / 2, 200)));
      h.frame();
    }
    battle::BattleReport::clear_pending();
    data::StageDB::current_stage_id = "1-1";
    data::Formation::reset_lanes();
    TearDown();  // one window at a time: the next case opens its own size
  }
  screens::StoryDB::set_story_switched_off(false);
}

// A five-hero stage (chapter 3) a few seconds in: the damage meter beside the heroes.
TEST_F(BattleScreenGl, AFiveHeroFightWithItsDamageMeter) {
  test::GameFontsScope fonts;
  for (const char* lang : {"en", "th"}) {
    SCOPED_TRACE(lang);
    if (!open_window(1152, 648)) GTEST_SKIP() << "no GL context";
    test::TempUserDir dir;
    test::LangScope scope(lang);
    backend::Backend::instance().reset();
    data::TeamRoster::register_backend_rules();
    battle::BattleDriver::reset_run_flags();
    data::StageDB::current_stage_id = "1-1";
    {
      screens::BattlePresentation presentation;
      screens::StoryDB::set_story_switched_off(true);
      test::HeadlessTree h;
      render::set_canvas_size(h.tree, {1152, 648});
      test::register_seeded_battle(presentation, h.tree, {"--stage=3-1"});
      ASSERT_TRUE(h.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
      h.advance_frames(3.0);
      auto* scene = dynamic_cast<battle::BattlePrototype*>(h.tree.current_screen());
      ASSERT_NE(scene, nullptr);
      auto* ui = dynamic_cast<screens::BattleUI*>(scene->get_node("BattleUI"));
      ASSERT_NE(ui, nullptr);
      ASSERT_EQ(scene->driver().player_squad.size(), 5u);
      // Every hero says its winner's line (the catalogue's voice lines, shown in Thai in both
      // languages): no bubble lies under the interface's unit cards, on another bubble, under the
      // damage meter or off the screen.
      screens::BattleEffects fx;
      for (battle::BattleUnit* hero : scene->driver().player_squad) {
        const std::string line = data::TeamRoster::voice_line(hero->hero_data.hero_id, "win");
        ASSERT_FALSE(line.empty()) << hero->hero_data.hero_id;
        fx.say(*hero, line, 2.0, 168.0);
        h.frame();
        auto* box = hero->find_child("Box");
        ASSERT_NE(dynamic_cast<ui::Control*>(box), nullptr);
        const engine::Rect2 at = dynamic_cast<ui::Control*>(box)->global_rect();
        for (const auto* rows : {&ui->ally_huds(), &ui->enemy_huds()})
          for (const screens::UnitHUD* card : *rows)
            if (card->is_visible_in_tree()) {
              EXPECT_FALSE(card->global_rect().intersects(at)) << hero->hero_data.hero_id;
            }
      }
      h.advance_frames(0.3);  // the last one faded in
      save(draw(h.tree), std::string("battle_3-1_five_heroes_") + lang + "_1152x648.png");
      // Nothing lies on anything else; only, five lines at once leave one of them no place off
      // every hero's bars (in a fight one hero says the winner's line, and hurt and ultimate lines
      // come two or three at a time), and a bubble may lie over one unit's bars and badge.
      int over_bars = 0;
      for (const std::string& fault : picture_faults(h.tree)) {
        const bool on_bars = fault.find("/SpeechBubble/") != std::string::npos &&
                             (fault.starts_with("unit's bars covered") || fault.find("/OverheadHUD/") != std::string::npos);
        if (on_bars) ++over_bars;
        else ADD_FAILURE() << "five heroes " << lang << ": " << fault;
      }
      EXPECT_LE(over_bars, 3) << "one bubble over one unit's bars, badge and all";
      h.frame();
    }
    battle::BattleReport::clear_pending();
    data::StageDB::current_stage_id = "1-1";
    data::Formation::reset_lanes();
    TearDown();
  }
  screens::StoryDB::set_story_switched_off(false);
}

// The faces of the action panel side by side, twice their size: ready, hovered, on
// cooldown, silenced, and the ultimate ready (with its glow) and on cooldown.
TEST_F(BattleScreenGl, SkillFacesInEachState) {
  if (!open_window(1000, 260)) GTEST_SKIP() << "no GL context";
  test::LangScope lang("en");
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {1000, 260});
  struct State {
    bool ultimate;
    int cooldown;
    bool silenced, hover;
    data::ElementType element;
  };
  const State states[] = {{false, 0, false, false, data::ElementType::FIRE},
                          {false, 0, false, true, data::ElementType::WATER},
                          {false, 2, false, false, data::ElementType::WIND},
                          {false, 0, true, false, data::ElementType::DARK},
                          {true, 0, false, false, data::ElementType::LIGHT},
                          {true, 4, false, false, data::ElementType::EARTH}};
  float x = 10;
  std::vector<screens::SkillFace*> faces;
  for (const State& st : states) {
    auto* face = h.add<screens::SkillFace>();
    const float side = st.ultimate ? 92.0f : 72.0f;
    face->set_anchors_preset(ui::LayoutPreset::TopLeft);
    face->set_position({x, 30});
    face->set_size({side, side});
    face->set_scale({2, 2});
    face->ultimate = st.ultimate;
    face->cooldown = st.cooldown;
    face->silenced = st.silenced;
    face->blocked = st.cooldown > 0 || st.silenced;
    face->hover = st.hover;
    face->accent = screens::SkillFace::element_accent(st.element);
    face->key_text = st.ultimate ? "3" : "1";
    face->label_text = "Gale Wave";
    faces.push_back(face);
    x += side * 2 + 12;
  }
  h.frames(20);
  const render::Image img = draw(h.tree);
  save(img, "battle_skill_faces.png");
  // The ready ultimate's glow reaches past its medallion; the one on cooldown has none.
  const auto glow_at = [&](const screens::SkillFace* f) {
    // Scaled 2x about the top-left corner: the medallion's centre is at position + size.
    const engine::Vec2 c = f->position() + f->size();
    return luminance(img.pixel(int(c.x), int(c.y - (f->radius() + 6) * 2)));
  };
  EXPECT_GT(glow_at(faces[4]), glow_at(faces[5]) + 3);
}

}  // namespace
