// The battle's overlays on their own: the overhead block and its status strip bound to a unit,
// the floating numbers of every kind with their motion on battle time, the speech bubble's
// fitting in both languages, the arena overlay's enrage steps and health shares, and the live
// meter's rows, clock, refresh pace and stored choice. Last, a story fight opened with the
// game's presentation: the driver places every block as the unit's figure asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_field.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_report.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/formation.hpp"
#include "data/mode_fight.hpp"
#include "data/monster_db.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"
#include "data/world_boss_db.hpp"
#include "engine/input_event.hpp"
#include "gl/seeded_battle.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "render/image.hpp"
#include "render/recording_canvas.hpp"
#include "render/text/text_boundaries.hpp"
#include "render/text/text_layout.hpp"
#include "render/texture.hpp"
#include "render/vfs.hpp"
#include "render/texture_cache.hpp"
#include "screens/battle_view/arena_hud.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/battle_view/battle_meter.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/battle_view/result_host.hpp"
#include "screens/battle_view/damage_popup.hpp"
#include "screens/battle_view/overhead_hud.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/speech_bubble.hpp"
#include "services/ui_fonts.hpp"
#include "test_dir.hpp"
#include "ui/label.hpp"

namespace torlune::screens {
namespace {

using battle::BattleUnit;
using battle::Kind;
using engine::Color;
using engine::Vec2;

// Compares red, green and blue within 0.001 and leaves alpha out, so a fading colour still matches
// its tint. Tests that care about alpha check it on their own.
bool near(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-3 && std::abs(a.g - b.g) < 1e-3 && std::abs(a.b - b.b) < 1e-3;
}

// Looks at the direct children of the unit's anchor. A popup already queued for deletion is left
// out, since it can stay in the tree until the deletion is carried out and would otherwise be
// counted past its end. The pointers are borrowed and must not be kept across a step that may free
// a popup.
std::vector<DamagePopup*> popups_of(BattleUnit& unit) {
  std::vector<DamagePopup*> out;
  for (engine::Node* n : overlay::UnitAnchor::of(unit).get_children()) {
    if (auto* p = dynamic_cast<DamagePopup*>(n); p != nullptr && !p->is_queued_for_deletion()) out.push_back(p);
  }
  return out;
}

// Base for the tests that need units on a field but no full battle. The field's context is pointed
// at the fixture's own effects object, so what the units report and what a test calls directly end
// up in the same place.
struct BattleOverlays : ::testing::Test {
  test::BattleField f;
  BattleEffects fx;
  BattleOverlays() { f.ctx.fx = &fx; }
  // The plain record takes only an id and health, so the element is written over it before the
  // unit is made. The field keeps the unit; tests hold a borrowed pointer.
  BattleUnit* unit(const std::string& id, bool player, data::ElementType element, int hp = 1000) {
    data::HeroData d = test::plain_record(id, hp);
    d.element = element;
    return f.add(d, player);
  }
};

// --- overhead block ---------------------------------------------------------------------------

TEST_F(BattleOverlays, BindingSetsBarsAndRimAndEventsFollowUntilDeathHidesForGood) {
  BattleUnit* hero = unit("aiden", true, data::ElementType::FIRE, 1200);
  BattleUnit* foe = unit("imp", false, data::ElementType::NONE);
  // The placement holds the offset from the unit, the level for the badge and whether the bars
  // show, in that order.
  fx.bind_overhead(*hero, {{-50, -153}, 7, true});
  fx.bind_overhead(*foe, {{-50, -90}, 3, true});
  OverheadHUD* a = BattleEffects::overhead_of(*hero);
  OverheadHUD* b = BattleEffects::overhead_of(*foe);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->position(), (Vec2{-50, -153}));
  EXPECT_EQ(a->z_index(), BattleUnit::UI_OVERLAY_Z);
  // The block's z is absolute, so it stays on the overlay layer whatever z its unit is given.
  EXPECT_FALSE(a->is_z_relative());
  EXPECT_EQ(a->level_lbl()->text(), "7");
  EXPECT_DOUBLE_EQ(a->hp_bar()->max_value(), 1200);
  EXPECT_DOUBLE_EQ(a->hp_bar()->value(), 1200);
  // The cast is unchecked and relies on the bar's fill being a flat style box; a different kind of
  // fill has to change this helper too.
  auto fill_of = [](OverheadHUD* h) {
    return std::static_pointer_cast<ui::StyleBoxFlat>(h->hp_bar()->get_theme_stylebox("fill"))->bg_color;
  };
  EXPECT_TRUE(near(fill_of(a), OverheadHUD::PLAYER_HP));
  EXPECT_TRUE(near(fill_of(b), OverheadHUD::ENEMY_HP));
  EXPECT_TRUE(near(a->badge_style()->border_color, {0.95f, 0.25f, 0.2f, 1}));
  EXPECT_TRUE(near(b->badge_style()->border_color, {1, 1, 1, 1})) << "no element: a white rim";

  // A raised maximum is shown from the change that reports it; a full active-time bar stays full.
  hero->hp_changed.emit(300, 1500);
  EXPECT_DOUBLE_EQ(a->hp_bar()->max_value(), 1500);
  EXPECT_DOUBLE_EQ(a->hp_bar()->value(), 300);
  // 140 is past the end of the bar, so the ratio stops at 1.0, while 40 is taken over as it is.
  hero->atb_changed.emit(140.0);
  EXPECT_DOUBLE_EQ(a->atb_bar()->ratio(), 1.0);
  hero->atb_changed.emit(40.0);
  EXPECT_DOUBLE_EQ(a->atb_bar()->value(), 40.0);

  // The signal is sent by hand and the unit's health is untouched, so it is the event alone that
  // hides the block. The health and status events after it would each be a chance for the block to
  // show itself again.
  hero->unit_died.emit(hero);
  EXPECT_FALSE(a->is_visible());
  EXPECT_FALSE(a->badges()->is_visible());
  hero->hp_changed.emit(500, 1500);
  hero->statuses_changed.emit();
  EXPECT_FALSE(a->is_visible()) << "a fallen unit's block never comes back";
  EXPECT_TRUE(b->is_visible());
}

TEST_F(BattleOverlays, TheBlockFollowsItsUnitAndAMovedBlockKeepsItsBinding) {
  BattleUnit* foe = unit("boss", false, data::ElementType::DARK);
  foe->position = {800, 300};
  fx.bind_overhead(*foe, {{-50, -200}, 1, false});
  OverheadHUD* hud = BattleEffects::overhead_of(*foe);
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->bars_row()->is_visible()) << "only the status badges of a world boss show";
  EXPECT_TRUE(hud->badges()->is_visible());
  // Unit position plus offset: 800 - 50 = 750 across and 300 - 200 = 100 down. After the move
  // below it is 700 - 50 = 650 and 320 - 200 = 120, with no frame run in between, so the block
  // follows through its place in the tree and not through an update.
  EXPECT_EQ(hud->get_global_transform().origin, (Vec2{750, 100}));
  foe->position = {700, 320};  // a lunge moves the block along
  EXPECT_EQ(hud->get_global_transform().origin, (Vec2{650, 120}));
  // Moving changes the offset only. The binding has to survive, or the bars would stop following
  // the unit's events.
  fx.move_overhead(*foe, {-50, -150});
  EXPECT_EQ(hud->position(), (Vec2{-50, -150}));
  EXPECT_EQ(hud->bound_unit(), foe);
}

TEST_F(BattleOverlays, StatusStripShowsSixIconsThenPlusAndCornerLabels) {
  BattleUnit* hero = unit("lumi", true, data::ElementType::LIGHT);
  fx.bind_overhead(*hero, {});
  OverheadHUD::StatusBadges* strip = BattleEffects::overhead_of(*hero)->badges();
  EXPECT_TRUE(strip->plan().icons.empty()) << "no status, no icon";

  const Kind kinds[] = {Kind::STUN, Kind::SLEEP, Kind::SILENCE, Kind::TAUNT, Kind::REGEN, Kind::SHIELD, Kind::IMMORTAL};
  battle::StatusData shield;
  shield.amount = 100;
  // Only the shield gets data of its own, an amount of 100; the other kinds are applied with empty
  // data.
  for (Kind k : kinds) hero->apply_status(k, 2, k == Kind::SHIELD ? shield : battle::StatusData{});
  const auto plan = strip->plan();
  // The number of badges is read from the unit and not fixed at seven, so the overflow text is
  // checked against what the unit really carries: with seven badges it is +1.
  const std::size_t count = hero->statuses().badges().size();
  ASSERT_GE(count, 7u);
  ASSERT_EQ(plan.icons.size(), 6u);
  EXPECT_EQ(plan.more, "+" + std::to_string(count - 6));
  // Icons are 16 px wide and start every 19 px, centred over a 100 px block. Six take 5 * 19 + 16
  // = 111 px, so the first starts at (100 - 111) / 2 = -5.5. A single one starts at (100 - 16) / 2
  // = 42, as checked further down.
  const float x = OverheadHUD::StatusBadges::first_icon_x(6);
  EXPECT_FLOAT_EQ(x, -5.5f) << "six icons spill past both sides";
  // The overflow text stands where a seventh icon would start: -5.5 + 114 = 108.5.
  EXPECT_EQ(plan.more_at, (Vec2{x + 19 * 6, 14}));
  for (std::size_t i = 0; i < plan.icons.size(); ++i) {
    EXPECT_EQ(plan.icons[i].centre, (Vec2{x + 19 * float(i) + 8, 9}));
  }
  EXPECT_FLOAT_EQ(OverheadHUD::StatusBadges::first_icon_x(1), 42.0f);

  struct Label {
    int turns, stacks;
    const char* shown;
  };
  // More than one stack wins over the turns, so 1 turn with 3 stacks reads x3. A single stack
  // shows its turns, down to 0, except for 99, which leaves the corner empty. With 99 turns and 2
  // stacks the stacks still show.
  const Label labels[] = {{2, 1, "2"}, {1, 3, "x3"}, {99, 1, ""}, {99, 2, "x2"}, {0, 1, "0"}};
  for (const Label& l : labels) {
    battle::StatusBadge b;
    b.turns = l.turns;
    b.stacks = l.stacks;
    EXPECT_EQ(OverheadHUD::StatusBadges::corner_label(b), l.shown) << l.turns << "/" << l.stacks;
  }
}

TEST_F(BattleOverlays, BadgesDrawTheirPictureOrTheDrawnGlyph) {
  BattleUnit* hero = unit("mira", true, data::ElementType::EARTH);
  fx.bind_overhead(*hero, {});
  hero->apply_status(Kind::STUN, 2);
  hero->apply_status(Kind::BURN, 2);
  OverheadHUD::StatusBadges* strip = BattleEffects::overhead_of(*hero)->badges();
  battle::StatusBadge stat;
  stat.kind = static_cast<int>(Kind::STAT_MOD);
  stat.debuff = true;
  // One status kind has two pictures, and the debuff flag alone chooses between them.
  EXPECT_EQ(OverheadHUD::StatusBadges::picture_name(stat), "stat_down");
  stat.debuff = false;
  EXPECT_EQ(OverheadHUD::StatusBadges::picture_name(stat), "stat_up");

  // Forces a fresh drawing before counting; without the redraw request the strip could hand back
  // the commands of an earlier call. Only textured rectangles that really have a texture count, so
  // drawn glyphs do not.
  auto textures_drawn = [&] {
    strip->queue_redraw();
    strip->update_draw_cache();
    int n = 0;
    for (const auto& c : strip->draw_cache()) n += c.texture != nullptr && c.kind == render::DrawKind::TextureRect;
    return n;
  };
  // The remembered pictures are shared by all strips, so they are dropped first to keep an earlier
  // lookup from deciding the counts.
  OverheadHUD::StatusBadges::clear_pictures();
  EXPECT_EQ(textures_drawn(), 0) << "no pictures: the drawn glyphs";
  EXPECT_GT(strip->draw_cache().size(), 4u);
  // A picture that shows up later is not looked for again in this run: the miss is remembered.
  render::TextureCache::shared().put("ui/status_badges/stun.png",
                                     render::Texture::from_image(render::Image(4, 4, {255, 255, 255, 255})));
  EXPECT_EQ(textures_drawn(), 0);
  // Dropping the memory makes the strip look again, and now it finds the picture that was put into
  // the cache above.
  OverheadHUD::StatusBadges::clear_pictures();
  EXPECT_EQ(textures_drawn(), 1) << "the stun picture, the burn glyph";
  OverheadHUD::StatusBadges::clear_pictures();
}

// --- floating numbers -------------------------------------------------------------------------

TEST_F(BattleOverlays, EveryPopupKindHasItsTextSizeTintScaleAndLifetime) {
  test::LangScope lang("en");
  BattleUnit* u = unit("orrin", true, data::ElementType::DARK);
  // One row for each popup kind. The action is called when its row comes up; start_scale is the
  // size at birth, scale the size it has settled to after 0.3 s, and lifetime the battle seconds
  // until it is freed.
  struct Case {
    const char* what;
    std::function<void()> fire;
    DamagePopup::Kind kind;
    std::string text;
    int size;
    Color tint;
    double start_scale, scale;
    double lifetime;
  };
  const Color gold{1.0f, 0.85f, 0.2f, 1}, grey{0.7f, 0.7f, 0.7f, 1}, white{1, 1, 1, 1};
  // The rows depend on their order, because the crit flag stays on the unit: the first row sets it
  // and the second clears it for the ones after. A crit beats the element multiplier, so 12 at 1.5
  // is white without the exclamation mark. Numbers are not grouped, as 123456 shows. An advantage
  // hit starts at 1.15 * 1.4 = 1.61 and shrinks to 1.15.
  const Case cases[] = {
      {"crit", [&] { u->last_hit_was_crit = true; fx.popup_damage(*u, 12, 1.5); }, DamagePopup::Kind::crit, "12", 42,
       white, 2.4, 1.0, 1.6},
      {"advantage", [&] { u->last_hit_was_crit = false; fx.popup_damage(*u, 12, 1.5); }, DamagePopup::Kind::advantage,
       "12!", 20, gold, 1.15 * 1.4, 1.15, 1.5},
      {"disadvantage", [&] { fx.popup_damage(*u, 7, 0.8); }, DamagePopup::Kind::disadvantage, "7", 20, grey, 0.9 * 1.4,
       0.9, 1.5},
      {"plain", [&] { fx.popup_damage(*u, 123456, 1.0); }, DamagePopup::Kind::plain, "123456", 20, white, 1.4, 1.0, 1.5},
      {"heal", [&] { fx.popup_heal(*u, 40); }, DamagePopup::Kind::heal, "+40", 16, {0.45f, 1.0f, 0.6f, 1}, 1, 1, 1.5},
      {"miss", [&] { fx.popup_miss(*u); }, DamagePopup::Kind::miss, "MISS", 16, {0.75f, 0.8f, 0.9f, 1}, 1, 1, 1.3},
      {"word", [&] { fx.popup_text(*u, "RESIST", {0.3, 0.6, 1.0}); }, DamagePopup::Kind::word, "RESIST", 16,
       {0.3f, 0.6f, 1.0f, 1}, 1, 1, 1.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fire();
    auto list = popups_of(*u);
    // Exactly one popup also proves that the one from the row before is gone.
    ASSERT_EQ(list.size(), 1u);
    DamagePopup* p = list[0];
    EXPECT_EQ(p->kind(), c.kind);
    EXPECT_EQ(p->amount_lbl()->text(), c.text);
    EXPECT_EQ(p->amount_lbl()->font_size(), c.size);
    EXPECT_TRUE(near(p->amount_lbl()->modulate(), c.tint));
    EXPECT_EQ(p->z_index(), BattleUnit::UI_OVERLAY_Z + 50);
    EXPECT_NEAR(p->scale().x, c.start_scale, 1e-5);
    EXPECT_EQ(p->burst() != nullptr, c.kind == DamagePopup::Kind::crit) << "the drawn burst without its picture";
    f.tree.advance(0.3);
    EXPECT_NEAR(p->scale().x, c.scale, 1e-5);
    EXPECT_LT(p->position().y, -50.0f) << "it rises";
    // The steps land just before and just after the end. For the crit with its 1.6 s they reach
    // 0.3, then 1.55, then 1.65.
    f.tree.advance(c.lifetime - 0.3 - 0.05);
    ASSERT_EQ(popups_of(*u).size(), 1u) << "still there just before its end";
    EXPECT_LT(p->modulate().a, 0.5f);
    f.tree.advance(0.1);
    EXPECT_TRUE(popups_of(*u).empty()) << "freed after " << c.lifetime << " s";
    // A step of no time gives the tree a chance to carry out pending deletions before the next row
    // starts, without moving the clock.
    f.tree.advance(0);
  }
}

TEST_F(BattleOverlays, PopupsRunOnBattleTimeAndTheMissIsInThePlayersLanguage) {
  test::LangScope lang("th");
  BattleUnit* u = unit("raina", true, data::ElementType::WATER);
  f.tree.set_time_scale(4.0);
  fx.popup_miss(*u);
  // The last argument asks for sideways jitter, which keeps words that appear together from lying
  // exactly on top of each other. The amount is random, so only its limit can be checked.
  fx.popup_text(*u, "ABSORB", {1, 1, 1}, true);
  auto list = popups_of(*u);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->amount_lbl()->text(), "พลาด");
  EXPECT_EQ(list[0]->position().x, 0.0f) << "numbers on the unit's centre line";
  EXPECT_LE(std::abs(list[1]->position().x), BattleEffects::WORD_JITTER);
  EXPECT_EQ(list[0]->position().y, list[1]->position().y) << "two events at once rise together";
  // 1.3 / 4 + 0.01 is 0.335 s of real time, or 1.34 s of battle time: past the 1.3 s of the miss
  // but short of the 1.4 s of the word, so exactly one popup is left.
  f.tree.advance(1.3 / 4 + 0.01);
  EXPECT_EQ(popups_of(*u).size(), 1u) << "the miss ends four times sooner at speed 4";
  f.tree.set_time_scale(1.0);
}

// Which face of the label's font draws each non-space character of its text.
std::vector<std::string> faces_drawing(const ui::Label& label) {
  // Lays the label's text out again with the label's own font and size, then reads from each glyph
  // the face that supplied it. The layout chooses a face per glyph, so a text in two scripts can
  // name two faces.
  render::TextStyle st;
  st.font = label.font();
  st.size = label.font_size();
  const std::string& text = label.text();
  std::vector<std::string> out;
  auto layout = render::layout_text(text, st, {});
  for (const auto& line : layout.lines) {
    for (const auto& g : line.glyphs) {
      // The cluster is a byte offset into the UTF-8 text, which ties a glyph back to its
      // character. Blanks are skipped, as it does not matter which face supplies them.
      if (text[g.cluster] == ' ') continue;
      // Glyph 0 is a font's sign for a missing character. The check does not stop the loop, so one
      // run reports each character that lacks a glyph.
      EXPECT_NE(g.glyph, 0u) << "byte " << g.cluster << " of " << text << " has no glyph";
      out.push_back(st.font->faces()[size_t(g.face)]->name());
    }
  }
  return out;
}

TEST_F(BattleOverlays, CombatNumbersAreDrawnInBangersAndThaiWordsInTheDisplayFace) {
  const std::string bangers = "fonts/Bangers/bangers-latin-400-normal.woff";
  BattleUnit* u = unit("vesper", true, data::ElementType::FIRE);
  struct Case {
    const char* what;
    const char* lang;
    std::function<void()> fire;
    bool thai;
  };
  const Case cases[] = {
      {"crit", "en", [&] { u->last_hit_was_crit = true; fx.popup_damage(*u, 4821, 1.0); }, false},
      {"advantage", "en", [&] { u->last_hit_was_crit = false; fx.popup_damage(*u, 12, 1.5); }, false},
      {"heal", "en", [&] { fx.popup_heal(*u, 40); }, false},
      {"miss", "en", [&] { fx.popup_miss(*u); }, false},
      {"word", "en", [&] { fx.popup_text(*u, "RESIST", {0.3, 0.6, 1.0}); }, false},
      {"thai miss", "th", [&] { fx.popup_miss(*u); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::LangScope lang(c.lang);
    c.fire();
    auto list = popups_of(*u);
    ASSERT_EQ(list.size(), 1u);
    const ui::Label& label = *list[0]->amount_lbl();
    ASSERT_NE(label.font(), nullptr);
    // The Thai label has the same font with the same first face. Its letters come from a later
    // face in the list, so the right face is picked by fallback and not by a separate font for
    // Thai.
    EXPECT_EQ(label.font()->faces().front()->name(), bangers);
    const auto faces = faces_drawing(label);
    ASSERT_FALSE(faces.empty());
    for (const std::string& face : faces) {
      if (c.thai) {
        EXPECT_NE(face.find("mitr-thai-700"), std::string::npos) << face;
      } else {
        EXPECT_EQ(face, bangers);
      }
    }
    // Freed by hand instead of waiting out its lifetime, so the next row again finds a single
    // popup.
    list[0]->queue_free();
    f.tree.advance(0);
  }
}

// --- speech bubble ----------------------------------------------------------------------------

TEST(Bubble, FitsInTwoLinesWidensBeforeShrinkingAndCutsTheRest) {
  const std::string word = "Onward!";
  const auto one = SpeechBubble::fit(word);
  EXPECT_EQ(one.size, 15);
  EXPECT_FALSE(one.cut);
  render::TextStyle s;
  s.font = services::UIFonts::body();
  s.size = 15;
  // A short line does not get the full 250 px: the box takes the measured width plus 4 px.
  EXPECT_FLOAT_EQ(one.width, render::measure_text(word, s) + 4) << "just wider than the word";

  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"english", "The light of my vow will never fade, not while a single friend still stands beside me in this fight"},
      {"thai", "แสงแห่งคำสัตย์ของข้าจะไม่มีวันมอดดับ ตราบใดที่ยังมีเพื่อนสักคนยืนเคียงข้างข้าในการต่อสู้ครั้งนี้"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto fit = SpeechBubble::fit(c.text);
    EXPECT_FALSE(fit.cut);
    // Two lines with 5 % to spare for rounding. The limit is taken from the line height at size 15
    // even if the text was shrunk, so smaller text may use the room of two full-size lines.
    EXPECT_LE(SpeechBubble::wrapped_height(c.text, fit.size, fit.width), 2.05f * SpeechBubble::line_height(15));
    // A width that fits at this size is the first of the 12 px steps from 250 that does.
    if (fit.size == 15 && fit.width > 250) {
      EXPECT_FLOAT_EQ(std::fmod(fit.width - 250, 12.0f), 0.0f);
      // One step narrower must not fit, or the fitting widened too far. A width of 286, for
      // example, is 250 + 3 * 12 and is right only if the text did not fit at 274.
      EXPECT_GT(SpeechBubble::wrapped_height(c.text, 15, fit.width - 12), 2.05f * SpeechBubble::line_height(15));
    }
  }

  // Forty times 18 characters make 720, too many even at the widest box and the smallest size.
  // Only then is text cut off, which is why the size and width below are the limits, 11 and 400.
  std::string long_line;
  for (int i = 0; i < 40; ++i) long_line += "brave words again ";
  const auto cut = SpeechBubble::fit(long_line);
  EXPECT_TRUE(cut.cut);
  EXPECT_EQ(cut.size, 11);
  EXPECT_EQ(cut.width, 400);
  EXPECT_TRUE(cut.text.ends_with("…"));
  // The dots are one character but three bytes in UTF-8, so the length of the string is subtracted
  // to reach the last byte of the text before them.
  EXPECT_NE(cut.text[cut.text.size() - std::string("…").size() - 1], ' ') << "blanks before the dots are removed";
  EXPECT_LE(SpeechBubble::wrapped_height(cut.text, 11, 400), 2.05f * SpeechBubble::line_height(11) + 0.5f);
}

TEST(Bubble, ThaiLinesBreakBetweenWordsNeverInsideACluster) {
  const std::string text = "ข้าจะปกป้องทุกคนด้วยชีวิตของข้าเอง ไม่ว่าศัตรูจะแข็งแกร่งเพียงใดก็ตาม";
  test::HeadlessTree h;
  auto* holder = h.add<render::Node2D>("Holder");
  SpeechBubble* bubble = SpeechBubble::say(holder, text, 2.0, 80, false);
  ASSERT_NE(bubble, nullptr);
  auto* label = dynamic_cast<ui::Label*>(bubble->get_node("Box/Text"));
  ASSERT_NE(label, nullptr);
  // The label does not tell where its lines break, so the text is laid out a second time with the
  // size and width the bubble chose. Font, size, width and wrap mode must match the bubble's, or
  // this would check the breaks of a different layout.
  render::TextStyle s;
  s.font = services::UIFonts::body();
  s.size = bubble->fitted().size;
  render::LayoutOptions o;
  o.width = bubble->fitted().width;
  o.wrap = render::WrapMode::WordSmart;
  const render::TextLayout layout = render::layout_text(text, s, o);
  ASSERT_EQ(layout.lines.size(), 2u) << "too wide for one line at 250 px";
  const auto breaks = render::line_break_offsets(text);
  const std::set<std::size_t> allowed(breaks.begin(), breaks.end());
  // Both the start of the line and the allowed breaks are byte offsets into the same text, so they
  // can be compared directly. A break inside a cluster would not be in the set.
  const std::size_t at = layout.lines[1].begin;
  EXPECT_TRUE(allowed.contains(at)) << "the second line starts at a word boundary, byte " << at;
  // The dictionary break points of this text fall between words, not only at its one blank.
  EXPECT_GT(allowed.size(), 6u);
}

TEST(Bubble, SayReplacesTheOldBubbleAndRunsItsTimelineOnGameTime) {
  test::HeadlessTree h;
  auto* holder = h.add<render::Node2D>("Holder");
  // No node or no text gives no bubble and a null result, so callers do not have to check first
  // but must not use the result blindly.
  EXPECT_EQ(SpeechBubble::say(nullptr, "hi"), nullptr);
  EXPECT_EQ(SpeechBubble::say(holder, ""), nullptr);
  SpeechBubble::say(holder, "first");
  SpeechBubble* second = SpeechBubble::say(holder, "second", 1.0, 0.0, true);
  // A frame of no time lets the first bubble go and leaves the second at the very start of its
  // fade, which is why its alpha is still 0 below.
  h.frame(0);
  int bubbles = 0;
  for (engine::Node* n : holder->get_children()) bubbles += dynamic_cast<SpeechBubble*>(n) != nullptr;
  EXPECT_EQ(bubbles, 1) << "two says leave only the second bubble";
  EXPECT_EQ(second->z_index(), SpeechBubble::UI_Z);
  EXPECT_FALSE(second->is_z_relative());
  // With `above` 0 the tail's tip touches the node's origin; the box stands 8 px over it.
  auto* box = dynamic_cast<ui::Control*>(second->get_node("Box"));
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->position().y + box->size().y, -8.0f);
  EXPECT_FLOAT_EQ(box->position().x + box->size().x / 2, 0.0f);
  EXPECT_FLOAT_EQ(second->modulate().a, 0.0f);
  h.tree.set_time_scale(2.0);
  h.advance(0.09);  // 0.18 s of game time
  EXPECT_NEAR(second->modulate().a, 1.0f, 1e-4);
  // This is 0.6 s real, or 1.2 s of game time at speed 2, which brings the total to 1.38 s. The
  // whole timeline is 0.18 s fading in, 1.0 s standing and 0.18 s fading out, 1.36 s together, so
  // the bubble has just been freed.
  h.advance(0.5 + 0.09 + 0.01);
  EXPECT_EQ(holder->get_node(SpeechBubble::NAME), nullptr) << "faded out and freed at twice the pace";
  h.tree.set_time_scale(1.0);
}

// --- arena overlay ----------------------------------------------------------------------------

TEST(ArenaHudRounds, EnrageLevelNoteAndTurnTextByRound) {
  test::LangScope lang("en");
  struct Case {
    int round, level;
    const char* note;
    const char* turn;
  };
  // The countdown runs through rounds 7 to 9. From round 10 the bonus grows by 10 % a round, so
  // round 15 has 6 * 10 = 60 %. From round 20 it starts at 125 % and grows by 25 %, so round 25
  // has 125 + 5 * 25 = 250 %. In round 26 the turn text stays at 25/25 while the bonus goes on to
  // 275 %.
  const Case cases[] = {{6, 0, "", "6/25"},
                        {7, 1, "Enrage in 3", "7/25"},
                        {9, 1, "Enrage in 1", "9/25"},
                        {10, 2, "ENRAGE  +10% damage", "10/25"},
                        {15, 2, "ENRAGE  +60% damage", "15/25"},
                        {20, 3, "ENRAGE  +125% damage", "20/25"},
                        {25, 3, "ENRAGE  +250% damage", "25/25"},
                        {26, 3, "ENRAGE  +275% damage", "25/25"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.round);
    EXPECT_EQ(ArenaHud::enrage_level(c.round), c.level);
    EXPECT_EQ(ArenaHud::enrage_note(c.round), c.note);
    EXPECT_EQ(ArenaHud::turn_text(c.round), c.turn);
  }
  ArenaHud hud;
  // Rounds count from 1, so a 0 is raised to the first round.
  hud.set_round(0);
  EXPECT_EQ(hud.round(), 1);
}

TEST_F(BattleOverlays, ArenaHealthShareCountsFallenUnitsAndSkipsGoneOnes) {
  BattleUnit* a = unit("a", true, data::ElementType::FIRE, 1000);
  BattleUnit* b = unit("b", true, data::ElementType::FIRE, 3000);
  ArenaHud::Units side{a, b};
  EXPECT_DOUBLE_EQ(ArenaHud::health_share(side), 1.0);
  b->current_hp = 1500;
  // Remaining health over the maximum of the whole side: (1000 + 1500) / 4000 = 0.625. With the
  // first unit fallen it is 1500 / 4000 = 0.375; leaving out that unit's maximum would give 0.5
  // and make the bar jump up at a death.
  EXPECT_DOUBLE_EQ(ArenaHud::health_share(side), 0.625);
  a->current_hp = 0;
  a->is_alive = false;
  EXPECT_DOUBLE_EQ(ArenaHud::health_share(side), 0.375) << "a fallen unit still counts its maximum";
  b->current_hp = 0;
  b->is_alive = false;
  EXPECT_DOUBLE_EQ(ArenaHud::health_share(side), 0.0);
  // Taking the child out hands over its ownership, and the reset destroys it at once. The side
  // still lists the unit, so the share has to notice that it is gone and not read its health.
  f.field->remove_child(a).reset();  // gone: skipped
  EXPECT_DOUBLE_EQ(ArenaHud::health_share(side), 0.0);
  // An empty side has a maximum of 0; it counts as 0 and not as a division by zero.
  EXPECT_DOUBLE_EQ(ArenaHud::health_share({}), 0.0);
}

// With its pictures the overlay frames the right bar mirrored and plays the flame strip at ten
// frames a second of real time, whatever the battle speed.
TEST(ArenaHudArt, PicturesReplaceTheDrawnPartsAndTheFlameRunsOnRealTime) {
  test::TempUserDir dir;
  const std::filesystem::path art = dir.path() / "pack";
  std::filesystem::create_directories(art / "ui/arena");
  ASSERT_TRUE(render::Image(120, 30, {200, 170, 90, 255}).save_png((art / "ui/arena/hud_bar.png").string()));
  // The strip is 40 px wide and holds four frames of 10 px side by side. Its number matches the
  // enrage level, so it is the one used in round 12.
  ASSERT_TRUE(render::Image(40, 10, {255, 140, 40, 255}).save_png((art / "ui/arena/flame_2.png").string()));
  ASSERT_TRUE(render::Vfs::shared().mount(art, nullptr, "arena art"));
  // The texture cache is shared by the whole process and may hold results from before the pack was
  // mounted, so it is emptied to make the overlay look again.
  render::TextureCache::shared().clear();
  {
    // The inner block ends the tree and its overlay before the pack is unmounted and the cache
    // cleared, so nothing that draws these pictures outlives them.
    test::HeadlessTree h;
    auto* root = h.add<ui::Control>("Main");
    root->set_size({1152, 648});
    auto* hud = root->add_child(std::make_unique<ArenaHud>());
    hud->set_round(12);
    h.frame();
    // Redraws the overlay, checks its two bar frames and returns which flame frame is showing, or
    // -1 if none was drawn. The flame is recognised by its 44 by 44 target, so changing that size
    // means changing this filter.
    auto frame_of = [&] {
      hud->update_draw_cache();
      std::vector<const render::DrawCommand*> frames, regions;
      for (const auto& c : hud->draw_cache()) {
        if (c.kind == render::DrawKind::NineSliceBox) frames.push_back(&c);
        if (c.kind == render::DrawKind::TextureRect && c.rect.size == engine::Vec2{44, 44}) regions.push_back(&c);
      }
      EXPECT_EQ(frames.size(), 2u);
      if (frames.size() == 2) {
        // A negative x scale in the transform is a left-right flip, so the same picture serves
        // both sides.
        EXPECT_GT(frames[0]->state.transform.x.x, 0) << "the left frame as it is";
        EXPECT_LT(frames[1]->state.transform.x.x, 0) << "the right frame mirrored";
        EXPECT_EQ(frames[0]->texture->height(), 46) << "scaled to the frame height";
      }
      EXPECT_EQ(regions.size(), 1u) << "the strip's frame instead of the drawn flame";
      // The left edge of the source region divided by the frame width gives the index: 20 / 10 is
      // frame 2.
      return regions.empty() ? -1 : static_cast<int>(regions[0]->src.position.x / 10.0f);
    };
    const int first = frame_of();
    h.tree.set_time_scale(4.0);
    h.advance(0.1);
    // The test compares with the first reading and does not assume that the strip starts at frame
    // 0; the modulo covers the wrap from 3 back to 0. On battle time, speed 4 would have moved it
    // four frames, back to where it began.
    EXPECT_EQ(frame_of(), (first + 1) % 4) << "one frame on in 0.1 s of real time at speed 4";
    h.tree.set_time_scale(1.0);
  }
  render::Vfs::shared().unmount("arena art");
  render::TextureCache::shared().clear();
}

// --- live meter -------------------------------------------------------------------------------

struct LiveMeter : BattleOverlays {
  // The meter writes its tab and fold state to a file, so each test gets a user folder of its own
  // and cannot see another test's choice.
  test::TempUserDir dir;
  std::vector<BattleUnit*> squad;
  BattleMeter* open() {
    auto made = std::make_unique<BattleMeter>();
    made->setup_squad(&squad);  // before it enters, as the driver sets it up
    BattleMeter* meter = f.tree.root().add_child(std::move(made));
    f.tree.step(0);
    return meter;
  }
  // Adds to the squad and does not replace it, so a test that opens several meters clears the
  // squad first.
  void heroes(int n) {
    for (int i = 0; i < n; ++i) squad.push_back(unit("hero" + std::to_string(i), true, data::ElementType::WIND));
  }
};

TEST_F(LiveMeter, PanelHeightFollowsTheRows) {
  struct Case {
    int heroes;
    float height;
  };
  // Each row takes 31 px on top of 30 px for the rest: 30 + 2 * 31 = 92 and 30 + 6 * 31 = 216.
  // With no rows that would leave only 30, and the panel stands at 72 instead.
  for (const Case c : {Case{0, 72}, Case{2, 92}, Case{6, 216}}) {
    squad.clear();
    heroes(c.heroes);
    BattleMeter* m = open();
    EXPECT_EQ(m->rows().size(), static_cast<std::size_t>(c.heroes));
    EXPECT_FLOAT_EQ(m->panel_height(), c.height);
    // The control is wider than its 168 px panel by the 22 px of the fold tab on its right side.
    EXPECT_EQ(m->size(), (Vec2{168 + 22, c.height}));
    EXPECT_EQ(m->position(), BattleMeter::HOME);
    m->queue_free();
    f.tree.step(0);
  }
}

TEST_F(LiveMeter, ClockStartsOnTheFirstDamageAndRowsRefreshAtARealTimePace) {
  heroes(3);
  BattleMeter* m = open();
  squad[1]->heal_done_total = 500;
  f.tree.advance(1.0);
  EXPECT_FALSE(m->clock_running()) << "healing alone does not start the clock";
  squad[2]->damage_dealt_total = 900;
  squad[0]->damage_dealt_total = 100;
  // Half a second covers at least one 0.25 s refresh, so the rows have been sorted again by the
  // time they are read.
  f.tree.advance(0.5);
  EXPECT_TRUE(m->clock_running());
  EXPECT_EQ(m->rows().front().unit.get(), squad[2]) << "highest first";
  // The healer comes last with 0: its 500 points of healing do not count on the damage tab.
  EXPECT_EQ(m->rows().back().value, 0);
  const double clock = m->fight_clock();

  // At speed 4 the clock follows battle time; the rows keep their 0.25 s real-time refresh.
  f.tree.set_time_scale(4.0);
  squad[0]->damage_dealt_total = 5000;
  // 0.2 s real is 0.8 s of battle time, so a refresh paced by battle time would already have
  // happened. The further 0.06 s brings the real time to 0.26 s, just past the refresh, while the
  // fight clock has gained 0.26 * 4 = 1.04 s.
  f.tree.step(0.2);
  EXPECT_NE(m->rows().front().unit.get(), squad[0]) << "0.2 s real: not refreshed yet";
  f.tree.step(0.06);
  EXPECT_EQ(m->rows().front().unit.get(), squad[0]);
  EXPECT_NEAR(m->fight_clock() - clock, 0.26 * 4, 1e-6);
  f.tree.set_time_scale(1.0);
}

TEST_F(LiveMeter, TabAndFoldAreStoredClampedAndSlidOnRealTime) {
  heroes(2);
  {
    // The file has to be on disk before the meter opens, because the stored choice decides how the
    // meter first appears.
    core::ConfigFile file;
    file.set_value(BattleMeter::SECTION, "tab", 7);
    file.set_value(BattleMeter::SECTION, "folded", true);
    ASSERT_TRUE(file.save(core::user_path(BattleMeter::SAVE_PATH)));
  }
  BattleMeter* m = open();
  EXPECT_EQ(m->tab(), 2) << "a stored tab past the last is clamped";
  EXPECT_TRUE(m->folded());
  EXPECT_FLOAT_EQ(m->position().x, -168) << "opened folded, without sliding";

  squad[0]->damage_taken_total = 40;
  m->refresh();
  EXPECT_EQ(m->rows().front().value, 40) << "the third tab ranks damage taken";
  f.tree.set_time_scale(4.0);
  m->toggle_fold();
  // 0.13 s is half of the slide. If the slide ran on battle time, speed 4 would make this 0.52 s
  // and the panel would already be fully open.
  f.tree.advance(0.13);
  const float halfway = m->position().x;
  EXPECT_GT(halfway, -168);
  EXPECT_LT(halfway, 8) << "the slide takes 0.26 s of real time at any speed";
  m->toggle_fold();  // folding while it slides open turns it back from where it is
  f.tree.advance(0.01);
  // 0.01 s after turning back the panel may have moved only a little. A jump to either end before
  // sliding would break this limit or show as a jerk on screen.
  EXPECT_LT(m->position().x, halfway + 20);
  f.tree.advance(0.3);
  EXPECT_FLOAT_EQ(m->position().x, -168);
  f.tree.set_time_scale(1.0);

  // The choice is written at once and not when the meter closes, so the file can be read while the
  // meter is still open. Both values are stored, and the fold is true again because it was toggled
  // twice.
  m->choose_tab(1);
  core::ConfigFile file;
  ASSERT_EQ(file.load(core::user_path(BattleMeter::SAVE_PATH)), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(file.get_value(BattleMeter::SECTION, "tab"), 1);
  EXPECT_EQ(file.get_value(BattleMeter::SECTION, "folded"), true);
  m->queue_free();
  f.tree.step(0);
  BattleMeter* next = open();
  EXPECT_EQ(next->tab(), 1) << "the next fight opens on the last choice";
  EXPECT_TRUE(next->folded());
}

TEST_F(LiveMeter, PressesOnTheFoldTabAndTabNamesAreTakenElsewherePassThrough) {
  heroes(1);
  BattleMeter* m = open();
  m->set_position({8, 26});
  f.tree.step(0);
  m->update_draw_cache();  // the tab names' hit rectangles come from the drawing
  // Pointer events are given in screen positions, so local points are converted first. has_point()
  // and get_cursor_shape() take local points and are called without it.
  auto at = [&](Vec2 local) { return m->get_global_transform().xform(local); };
  EXPECT_TRUE(m->has_point({100, 50}));
  EXPECT_TRUE(m->has_point({170, 30})) << "the fold tab";
  // The panel covers x 0 to 168 over its full height, but the fold tab to its right is short. The
  // control's rectangle also includes the empty area under the tab, which has to be left out by
  // hand.
  EXPECT_FALSE(m->has_point({180, 70})) << "under the fold tab the pointer reaches what lies behind";
  const engine::Rect2 hps = m->tab_rects()[1];
  engine::PointerButtonEvent press;
  press.pos = at(hps.center());
  m->gui_input(press);
  // Marking the press as handled keeps it from also reaching what lies behind the meter.
  EXPECT_TRUE(press.handled);
  EXPECT_EQ(m->tab(), 1);
  engine::PointerButtonEvent fold;
  fold.pos = at({179, 36});
  m->gui_input(fold);
  EXPECT_TRUE(fold.handled);
  EXPECT_TRUE(m->folded());
  EXPECT_EQ(m->get_cursor_shape({179, 36}), ui::CursorShape::PointingHand);
  EXPECT_EQ(m->get_cursor_shape({60, 40}), ui::CursorShape::Arrow);
}

// A result host that only says whether its window shows.
struct WindowHost : ResultHost {
  bool window = false;
  bool has_result_window() const override { return window; }
};

TEST_F(LiveMeter, HiddenAndPausedWhileAResultWindowShows) {
  heroes(2);
  auto* ui = f.tree.root().make_child<BattleUI>(true);
  auto host = std::make_unique<WindowHost>();
  // The pointer is kept before ownership moves to the UI, so the test can still switch the window
  // on and off.
  WindowHost* results = host.get();
  ui->set_result_host(std::move(host));
  f.tree.step(0);
  auto made = std::make_unique<BattleMeter>();
  made->setup_squad(&squad);
  // The meter is placed under the battle UI here and not under the root, as in the other tests,
  // because it has to find the result host through that UI.
  BattleMeter* m = ui->main_control()->add_child(std::move(made));
  squad[0]->damage_taken_total = 10;
  f.tree.advance(0.5);
  EXPECT_TRUE(m->is_visible());
  ASSERT_TRUE(m->clock_running());
  const double clock = m->fight_clock();
  results->window = true;
  f.tree.advance(2.0);
  EXPECT_FALSE(m->is_visible());
  // Two seconds pass with the window open and none of them may count, or the damage per second
  // would sink while the player reads the result.
  EXPECT_DOUBLE_EQ(m->fight_clock(), clock) << "the fight clock pauses";
  results->window = false;
  f.tree.advance(0.5);
  EXPECT_TRUE(m->is_visible());
  EXPECT_GT(m->fight_clock(), clock);
}

TEST(BattleMeterFormat, RateIsTheTotalPerSecondOfAtLeastOneSecond) {
  EXPECT_EQ(BattleMeter::rate_text(0, 10), "-");
  // The dash stands for a rate that rounds to nothing: 0.4 rounds to 0, while 0.5 rounds up to 1.
  EXPECT_EQ(BattleMeter::rate_text(4, 10), "-") << "0.4 a second";
  EXPECT_EQ(BattleMeter::rate_text(5, 10), "1") << "0.5 a second";
  // Without the lower limit of one second, 1234 damage in the first 0.2 s would show as 6,170 a
  // second.
  EXPECT_EQ(BattleMeter::rate_text(1234, 0.2), "1,234") << "the clock counts as at least 1 s";
  // Large rates are shortened to thousands with one decimal, 123.456 becoming 123.5k, while 1,234
  // is still written out in full.
  EXPECT_EQ(BattleMeter::rate_text(123456, 1), "123.5k");
}

// --- the meter in a shown fight -----------------------------------------------------------------

// A fight opened with the game's presentation opens its meter on the tab and in the folded state
// last chosen, in every fight: a six-hero world boss fight (whose open panel reaches down past the
// heroes' bars) as much as a three-hero story fight.
TEST(MeterInAFight, EveryFightOpensTheMeterAsItWasLastLeft) {
  struct Case {
    const char* what;
    bool world_boss;
    bool folded;
    std::size_t heroes;
  };
  const Case cases[] = {
      {"six heroes, left open", true, false, 6},
      {"six heroes, left folded", true, true, 6},
      {"three heroes, left open", false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the fold state stored for one cannot decide the next.
    test::TempUserDir dir;
    core::ConfigFile stored;
    stored.set_value(BattleMeter::SECTION, "tab", 2);
    stored.set_value(BattleMeter::SECTION, "folded", c.folded);
    ASSERT_TRUE(stored.save(core::user_path(BattleMeter::SAVE_PATH)));
    // The fight reads state shared by the whole process. The backend is reset first, the roster
    // rules are registered on it, and only then is a team saved, so the save meets a backend that
    // is ready for it.
    backend::Backend::instance().reset();
    data::TeamRoster::register_backend_rules();
    battle::BattleDriver::reset_run_flags();
    if (c.world_boss) {
      data::WorldBossDb::prepare("fire");
      // The six entries are hero copies with their slots, from 0 to 5; they give this case its six
      // meter rows.
      data::TeamPlan::save_stage(data::StageDB::WORLD_BOSS_TEAM, {{"aiden#1", 0}, {"raina#1", 1}, {"lumi#1", 2},
                                                                   {"vesper#1", 3}, {"sylvara#1", 4}, {"orrin#1", 5}});
    } else {
      data::StageDB::current_stage_id = "1-4";
    }
    {
      // Declared before the tree, so the scene that uses the presentation is destroyed first.
      BattlePresentation presentation;
      StoryDB::set_story_switched_off(true);
      test::HeadlessTree h;
      render::set_canvas_size(h.tree, {1152, 648});
      test::register_seeded_battle(presentation, h.tree, {});
      ASSERT_TRUE(h.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
      h.advance_frames(0.5);
      auto* scene = dynamic_cast<battle::BattlePrototype*>(h.tree.current_screen());
      ASSERT_NE(scene, nullptr);
      EXPECT_EQ(scene->driver().player_squad.size(), c.heroes);
      auto* ui = dynamic_cast<BattleUI*>(scene->get_node("BattleUI"));
      ASSERT_NE(ui, nullptr);
      auto* meter = dynamic_cast<BattleMeter*>(ui->main_control()->get_node("BattleMeter"));
      ASSERT_NE(meter, nullptr);
      EXPECT_EQ(meter->tab(), 2);
      EXPECT_EQ(meter->folded(), c.folded);
      // A folded panel sits one panel width to the left of the screen edge, so only its fold tab
      // can be seen; an open one stands at its home position. Both are read after 0.5 s.
      EXPECT_EQ(meter->position(), (Vec2{c.folded ? -BattleMeter::WIDTH : BattleMeter::HOME.x, 26}));
      EXPECT_EQ(meter->rows().size(), c.heroes);
    }
    // These settings belong to the process and not to the fight, so they are put back for the next
    // case and for later tests.
    StoryDB::set_story_switched_off(false);
    battle::BattleReport::clear_pending();
    data::StageDB::current_stage_id = "1-1";
    data::StageDB::dungeon = {};
    data::Formation::reset_lanes();
  }
}

// --- the driver's hand-over ------------------------------------------------------------------

// Records where the driver puts every overhead block.
struct PlacementSink : battle::EffectSink {
  struct Placed {
    const BattleUnit* unit;
    battle::OverheadPlacement placement;
  };
  std::vector<Placed> placed;
  std::vector<Placed> moved;
  void bind_overhead(BattleUnit& unit, const battle::OverheadPlacement& p) override { placed.push_back({&unit, p}); }
  // A move carries only an offset. The level 0 and the shown bars are fillers for the shared
  // record, so tests should read nothing but the unit and the offset from this list.
  void move_overhead(BattleUnit& unit, Vec2 offset) override { moved.push_back({&unit, {offset, 0, true}}); }
};

struct DriverPlacementTest : ::testing::Test {
  test::TempUserDir dir;
  // The sink comes before the tree and is therefore destroyed after it, because the scene holds a
  // pointer to the sink for as long as it lives.
  PlacementSink sink;
  engine::SceneTree tree;
  // Stage, dungeon and pending report outlive the test object, so they are put back here, after
  // each test of this fixture.
  ~DriverPlacementTest() override {
    data::StageDB::current_stage_id = "1-1";
    data::StageDB::dungeon = {};
    battle::BattleReport::clear_pending();
    data::Formation::reset_lanes();
  }
  // Opens the battle scene on a stage and returns its driver, which belongs to the scene. The
  // stage has to be set before the scene is added, and a test that wants a dungeon fills in its
  // data before calling this.
  battle::BattleDriver& open(const std::string& stage) {
    backend::Backend::instance().reset();
    battle::BattleDriver::reset_run_flags();
    data::StageDB::current_stage_id = stage;
    battle::BattlePrototype::Config config;
    config.fx = &sink;
    // The lookup answers for the seed alone and reports every other name as unset, so the settings
    // of the machine running the tests cannot change the fight, and the seed is the same each
    // time.
    config.args = battle::BattleArgs({}, [](std::string_view name) -> std::optional<std::string> {
      if (name == "BATTLE_SEED") return "5";
      return std::nullopt;
    });
    auto* scene = tree.root().add_child(std::make_unique<battle::BattlePrototype>(config));
    return scene->driver();
  }
};

TEST_F(DriverPlacementTest, HeroesAndMonstersGetTheirOffsetsAndLevels) {
  battle::BattleDriver& d = open("1-4");
  ASSERT_FALSE(d.player_squad.empty());
  ASSERT_FALSE(d.enemy_squad.empty());
  // One block for each unit on both sides; a unit bound twice or left out changes the sum.
  ASSERT_EQ(sink.placed.size(), d.player_squad.size() + d.enemy_squad.size());
  for (const auto& p : sink.placed) {
    SCOPED_TRACE(p.unit->hero_data.hero_id);
    EXPECT_TRUE(p.placement.bars_shown);
    EXPECT_GE(p.placement.level, 1);
    if (p.unit->is_player_team) {
      EXPECT_EQ(p.placement.offset, battle::BattleDriver::HERO_BAR_OFFSET) << "one of the eleven heroes";
    } else {
      const data::MonsterDef* def = data::MonsterDB::find(p.unit->hero_data.hero_id);
      ASSERT_NE(def, nullptr);
      // The height comes from the monster's own record, while the -50 centres a 100 px wide block
      // over the unit.
      EXPECT_EQ(p.placement.offset, (Vec2{-50, static_cast<float>(def->hp_bar_y)})) << "no painted figure";
    }
  }
  EXPECT_TRUE(sink.moved.empty());
}

TEST_F(DriverPlacementTest, TheWorldBossShowsOnlyBadgesAndItsBlockStaysBelowTheTopOfTheField) {
  data::StageDB::dungeon.world_boss = true;
  // A dungeon with one wave of one monster, so the only enemy is the boss.
  data::StageDB::dungeon.waves = {data::WaveDef{{"world_titan"}, "", {}}};
  // A negative y is upwards. The boss is lifted 400 px so that its usual block would end up too
  // high and the driver has to lower it.
  data::StageDB::dungeon.boss_shift = data::ModeFight::Point{0.0, -400.0};
  battle::BattleDriver& d = open("dungeon");
  ASSERT_EQ(d.enemy_squad.size(), 1u);
  const BattleUnit* boss = d.enemy_squad[0];
  const auto placed = std::find_if(sink.placed.begin(), sink.placed.end(), [&](auto& p) { return p.unit == boss; });
  ASSERT_NE(placed, sink.placed.end());
  EXPECT_FALSE(placed->placement.bars_shown);
  // The block is first bound at the figure's usual offset and then moved once, so the final
  // position is in the second list.
  ASSERT_EQ(sink.moved.size(), 1u);
  EXPECT_EQ(sink.moved[0].unit, boss);
  const Vec2 bar = sink.moved[0].placement.offset;
  // The offset is relative to the boss, so the limit is turned into one by subtracting the boss's
  // position, and the lower of the two wins. With the limit at 112 and a boss at y 100, an offset
  // of -150 would put the block at -50; 112 - 100 = 12 is larger and puts it at 112.
  EXPECT_FLOAT_EQ(bar.y, std::max(placed->placement.offset.y,
                                  static_cast<float>(battle::BattleDriver::WB_HUD_TOP) - boss->position.y));
  EXPECT_GE(boss->position.y + bar.y, battle::BattleDriver::WB_HUD_TOP - 1e-3) << "no higher than 112 px below the top";
}

}  // namespace
}  // namespace torlune::screens
