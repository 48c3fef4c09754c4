/*
 * Builds the window shown after a fight, either a stage result with stars or a summary with a line
 * of text, and reports the player's choice through signals. The public fields are read while
 * `_ready` builds title, heading, content and buttons in turn, so they must be set before the
 * window enters the tree. The window does not change scenes itself: buttons and Escape only emit,
 * and the listener decides what follows. Afterwards `say` can show a short fading message over the
 * buttons.
 */
#include "screens/kit/results/battle_result_window.hpp"

#include <algorithm>

#include "data/stage_db.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/results/result_art.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

constexpr Color SHADE{0, 0, 0, 0.62f};
constexpr Color TITLE_WON{1.0f, 0.89f, 0.604f};
constexpr Color TITLE_LOST{1.0f, 0.616f, 0.573f};
constexpr Color TITLE_SHADOW{0.02f, 0.03f, 0.1f, 0.8f};
constexpr Color HEAD_WON{1.0f, 0.941f, 0.722f};
constexpr Color HEAD_LOST{1.0f, 0.706f, 0.667f};
constexpr Color HEAD_OUTLINE_WON{0.478f, 0.227f, 0.047f};
constexpr Color HEAD_OUTLINE_LOST{0.431f, 0.102f, 0.078f};
constexpr Color HEAD_SHADOW{0.02f, 0.03f, 0.1f, 0.85f};
constexpr Color SUMMARY_COLOR{0.8f, 0.92f, 1.0f};
constexpr Color MESSAGE_COLOR{1.0f, 0.6f, 0.54f};

constexpr float TITLE_PLATE_W = 400;
constexpr float STAR_SIDE = 62;
constexpr float STAR_GAP = 14;
constexpr float STAR_Y = 66;
constexpr float STAR_LIFT = 8;
constexpr float BUTTON_W = 200;
constexpr float BUTTON_H = 58;
constexpr float BUTTON_GAP = 18;
// The message line of `say` starts at 436 and is 22 high, so it ends exactly where the buttons
// begin. Move them together.
constexpr float BUTTON_Y = 458;

render::TexturePtr picture(const char* path) { return render::TextureCache::shared().get(path); }

}  // namespace

BattleResultWindow::BattleResultWindow() : Control("BattleResultWindow") {}

ui::Label* BattleResultWindow::make_label(ui::Control* parent, const std::string& text, int size, Color color,
                                          Vec2 at, Vec2 box, int outline) {
  auto* label = parent->make_child<ui::Label>(text);
  // The size also picks the font: from 20 up the heading face, below that the body face.
  label->set_font_role(size >= 20 ? "heading" : "body");
  label->set_font_size(size);
  label->set_font_color(color);
  label->set_outline(outline, INK);
  label->set_mouse_filter(ui::MouseFilter::Ignore);
  label->set_position(at);
  label->set_size(box);
  return label;
}

ui::Label* BattleResultWindow::_label(const std::string& text, int size, Color color, Vec2 at, Vec2 box,
                                      int outline) {
  return make_label(_panel, text, size, color, at, box, outline);
}

void BattleResultWindow::_ready() {
  // A second `_ready` would otherwise add every child again over the first set.
  if (_built) return;
  _built = true;
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_z_index(LAYER);
  set_z_as_relative(true);
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_theme(UIKit::theme());

  auto* shade = make_child<ui::ColorRect>(SHADE, "Shade");
  shade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  shade->set_mouse_filter(ui::MouseFilter::Ignore);
  // Takes every click so nothing behind the window can be pressed; a click does nothing.
  auto* catcher = make_child<ui::Button>("", "ClickCatcher");
  // Added before the panel, so the window's own buttons lie above it and still get their clicks.
  // Being flat, it leaves the shade visible.
  catcher->set_flat(true);
  catcher->set_focus_mode(ui::FocusMode::None);
  catcher->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);

  _panel = make_child<ui::Control>("Panel");
  _panel->set_anchors_preset(ui::LayoutPreset::Center);
  // Half the box to each side of the centre anchor keeps the panel centred at BOX_W x BOX_H
  // whatever the size of the screen.
  for (auto [side, off] : {std::pair{ui::SIDE_LEFT, -BOX_W / 2}, std::pair{ui::SIDE_RIGHT, BOX_W / 2},
                           std::pair{ui::SIDE_TOP, -BOX_H / 2}, std::pair{ui::SIDE_BOTTOM, BOX_H / 2}})
    _panel->set_offset(side, off);
  _panel->set_mouse_filter(ui::MouseFilter::Ignore);

  auto* frame = _panel->make_child<ui::Panel>("Frame");
  frame->add_theme_stylebox_override("panel", UIKit::window_frame_box());
  frame->set_mouse_filter(ui::MouseFilter::Ignore);
  // The frame reaches 10 past the panel at the left and right and 6 at the top and bottom; the
  // size below adds both sides.
  frame->set_position({-10, -6});
  frame->set_size({BOX_W + 20, BOX_H + 12});

  _build_title();
  _build_heading();
  _build_content();
  _build_buttons();
  // Only a won stage result joins this group; defeats and summaries stay out of it.
  if (won && !summary) _panel->add_to_group(TUT_PANEL);
}

void BattleResultWindow::_build_title() {
  auto* plate = _panel->make_child<ui_kit::ArtRect>(UIKit::TITLE_PLATE, result_art::title_plate_stand_in(),
                                                    Vec2{TITLE_PLATE_W, TITLE_PLATE_W * 0.2f}, "TitlePlate");
  const float plate_h = TITLE_PLATE_W * plate->aspect();
  plate->set_position({(BOX_W - TITLE_PLATE_W) / 2, -18});
  plate->set_size({TITLE_PLATE_W, plate_h});

  std::string text;
  // A stage result is titled by its outcome. A summary with meter rows and no field meter is
  // titled as the arena, and its outcome goes into the big heading instead; any other summary
  // brings its own title. The same test in `_build_heading` must stay in step with this one, or
  // the outcome is shown twice or not at all.
  if (!summary) {
    text = won ? Lang::t("VICTORY", "ชัยชนะ") : Lang::t("DEFEAT", "พ่ายแพ้");
  } else if (!meter_rows.empty() && !field_meter) {
    text = Lang::t("ARENA", "อารีน่า");
  } else {
    text = summary_title;
  }
  _title = _panel->make_child<ui::Label>(text, "Title");
  _title->set_font_role("display");
  _title->set_font_size(28);
  _title->set_font_color(won ? TITLE_WON : TITLE_LOST);
  _title->set_shadow(TITLE_SHADOW, {0, 3});
  _title->set_outline(5, UIKit::INK);
  _title->set_horizontal_alignment(ui::HAlign::Center);
  _title->set_vertical_alignment(ui::VAlign::Center);
  _title->set_mouse_filter(ui::MouseFilter::Ignore);
  _title->set_position({(BOX_W - TITLE_PLATE_W) / 2, -18 + 7});
  _title->set_size({TITLE_PLATE_W, plate_h});
}

// A summary always gets its line of text, at 84, or at 114 when the big heading takes the space
// above. A stage result gets stars if won; after a defeat this part stays empty.
void BattleResultWindow::_build_heading() {
  if (summary) {
    float line_y = 84;
    if (!meter_rows.empty() && !field_meter) {
      _big_head = _panel->make_child<ui::Label>(won ? Lang::t("VICTORY!", "ชนะ!") : Lang::t("DEFEAT", "พ่ายแพ้"),
                                                "BigHead");
      _big_head->set_font_role("display");
      _big_head->set_font_size(46);
      _big_head->set_font_color(won ? HEAD_WON : HEAD_LOST);
      _big_head->set_outline(12, won ? HEAD_OUTLINE_WON : HEAD_OUTLINE_LOST);
      _big_head->set_shadow(HEAD_SHADOW, {0, 5});
      _big_head->set_horizontal_alignment(ui::HAlign::Center);
      _big_head->set_vertical_alignment(ui::VAlign::Center);
      _big_head->set_mouse_filter(ui::MouseFilter::Ignore);
      _big_head->set_position({40, 52});
      _big_head->set_size({680, 70});
      line_y = 114;
    }
    _summary_label = _label(summary_line, 18, SUMMARY_COLOR, {40, line_y}, {680, 26});
    _summary_label->set_name("SummaryLine");
    _summary_label->set_horizontal_alignment(ui::HAlign::Center);
    return;
  }
  if (won) _build_stars();
}

void BattleResultWindow::_build_stars() {
  // The count is clamped because the row has three places: 5 shows three full stars, -1 shows
  // none.
  const int earned = std::clamp(stars, 0, 3);
  // Red stars need both the hard mode and their art; without the picture a hard stage shows the
  // usual ones.
  const bool red = hard && picture(STAR_FULL_RED) != nullptr;
  const float row_w = 3 * STAR_SIDE + 2 * STAR_GAP;
  // The row is 3 * 62 + 2 * 14 = 214 wide and is centred in the panel. The middle star stands 8
  // higher, at 58 instead of 66.
  const float x0 = (BOX_W - row_w) / 2;
  for (int i = 0; i < 3; ++i) {
    const bool on = i < earned;
    auto* star = _panel->make_child<ResultStar>(on, red, "Star" + std::to_string(i));
    star->set_position({x0 + i * (STAR_SIDE + STAR_GAP), i == 1 ? STAR_Y - STAR_LIFT : STAR_Y});
    star->set_size({STAR_SIDE, STAR_SIDE});
    // With the pivot in the middle, a star grows from its own centre and not from its top-left
    // corner.
    star->set_pivot_offset({STAR_SIDE / 2, STAR_SIDE / 2});
    star->add_to_group(tutorial::TUT_KEEP_CLEAR);  // "stars show how well you did"
    _stars.push_back(star);
    // Stars not earned stay at full size from the start; only earned ones grow in.
    if (!on) continue;
    // Hidden by hand here, since the tween waits for its delay and the star would otherwise stand
    // at full size until then.
    star->set_scale({0, 0});
    auto& tw = tree().create_tween(star).set_real_time();
    // Each star starts STAR_STEP after the one to its left. The Back curve, eased out, carries the
    // scale a little past 1 before it settles.
    tw.tween_property(star, &ui::Control::set_scale, Vec2{0, 0}, Vec2{1, 1}, STAR_GROW)
        .delay(STAR_DELAY + STAR_STEP * i)
        .trans(engine::Trans::Back)
        .ease(engine::Ease::Out);
  }
}

// Picks one view and records its name in `_view`. `hide_rewards` comes before everything else: the
// mascot then stands without a content panel, even if meter rows were given.
void BattleResultWindow::_build_content() {
  if (hide_rewards) {
    _view = "mascot";
    auto* mascot = _panel->make_child<ui::TextureRect>(picture(MASCOT), "Mascot");
    mascot->set_expand(true);
    mascot->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    mascot->set_texture_filter(render::ItemTextureFilter::LinearMipmaps);
    mascot->set_mouse_filter(ui::MouseFilter::Ignore);
    mascot->set_position({(BOX_W - 230) / 2, 175});
    mascot->set_size({230, 230});
    return;
  }
  auto* box = _panel->make_child<ui::Panel>("ContentPanel");
  box->set_mouse_filter(ui::MouseFilter::Ignore);
  box->set_position({40, 138});
  // Without meter rows the panel ends at 138 + 254 = 392, with them at 138 + 294 = 432, just above
  // the message line at 436.
  box->set_size({680, meter_rows.empty() ? 254.0f : 294.0f});
  if (picture(PANEL_FRAME_FILE)) {
    box->add_theme_stylebox_override("panel", UIKit::panel_frame_box());
  } else {
    box->add_theme_stylebox_override("panel", result_art::plain_content_box());
  }
  // The field view is tested first because it may have enemy rows too, which would otherwise
  // select the split view. Enemy rows alone, with `meter_rows` empty, fall through to the rewards.
  if (field_meter && !meter_rows.empty()) {
    _view = "field";
    _build_field_result();
  } else if (!meter_rows.empty() && !meter_rows_enemy.empty()) {
    _view = "split";
    _build_meter_split();
  } else if (!meter_rows.empty()) {
    _view = "single";
    _build_meter();
  } else {
    _view = "rewards";
    _build_rewards();
  }
}

ui::Button* BattleResultWindow::_add_button(const std::string& text, bool primary, engine::Signal<>& event, float x) {
  auto* b = _panel->make_child<ui::Button>(text);
  if (primary) {
    UIKit::style_primary(b, 18);
  } else {
    UIKit::style_secondary_tall(b, 18);
  }
  b->set_font_role("body");
  b->set_focus_mode(ui::FocusMode::None);
  b->set_position({x, BUTTON_Y});
  b->set_size({BUTTON_W, BUTTON_H});
  // The capture refers to the caller's signal itself, not to a copy, so the signal must live as
  // long as the button. The ones passed in by `_build_buttons` belong to the window.
  b->pressed.connect(this, [&event] { event.emit(); });
  b->set_meta("primary", primary);
  // The way back to the map is recognised by the address of its signal, since its text and plate
  // differ between the result and the summary.
  if (&event == &map_pressed) b->add_to_group(TUT_MAP);
  b->add_to_group(tutorial::TUT_KEEP_CLEAR);  // the lesson's panel leaves the way on in view
  _buttons.push_back(b);
  return b;
}

// Lists the buttons first and places them afterwards, because the row can only be centred once
// their number is known. Exactly one is primary: the next step when there is one, else the way
// back in a summary or Retry in a stage result. A lost stage thus shows Retry as primary and the
// stage map beside it, even if a next stage id was set.
void BattleResultWindow::_build_buttons() {
  struct ButtonDef {
    std::string text;
    bool primary;
    engine::Signal<>* event;
  };
  std::vector<ButtonDef> row;
  if (summary) {
    const bool has_next = !next_text.empty();
    if (has_next) row.push_back({next_text, true, &next_pressed});
    row.push_back({back_text.empty() ? Lang::t("Stage map", "แผนที่ด่าน") : back_text, !has_next, &map_pressed});
  } else {
    const bool has_next = won && !next_stage_id.empty();
    if (has_next) {
      row.push_back({Lang::t("Next stage  ", "ด่านถัดไป  ") + data::StageDB::base_id(next_stage_id), true,
                     &next_pressed});
    }
    row.push_back({Lang::t("Retry", "ลองอีกครั้ง"), !has_next, &retry_pressed});
    row.push_back({Lang::t("Stage map", "แผนที่ด่าน"), false, &map_pressed});
  }
  const float n = static_cast<float>(row.size());
  // Three buttons take 3 * 200 + 2 * 18 = 636, two take 418; half of what is left of BOX_W goes
  // before the first.
  const float x0 = (BOX_W - (n * BUTTON_W + (n - 1) * BUTTON_GAP)) / 2;
  for (std::size_t i = 0; i < row.size(); ++i)
    _add_button(row[i].text, row[i].primary, *row[i].event, x0 + static_cast<float>(i) * (BUTTON_W + BUTTON_GAP));
}

// The label is made by the first message and reused by later ones, so a new text replaces the old
// one at once. It holds for SAY_HOLD and then fades out over SAY_FADE.
void BattleResultWindow::say(const std::string& text) {
  if (!_panel) return;  // not built yet: nowhere to show it
  if (!_message) {
    _message = _label("", 17, MESSAGE_COLOR, {60, 436}, {640, 22}, 5);
    _message->set_name("Message");
    _message->set_horizontal_alignment(ui::HAlign::Center);
  }
  _message->set_text(text);
  // The running fade is stopped before the label is made opaque again; left alive, it would go on
  // dimming the new text on the old message's time.
  _message_fade.kill();
  _message->set_modulate(Color::white());
  auto& tw = tree().create_tween(_message).set_real_time();
  tw.tween_interval(SAY_HOLD);
  tw.tween_property(_message, &ui::Control::set_modulate, Color::white(), Color{1, 1, 1, 0}, SAY_FADE);
  _message_fade = tw;
}

void BattleResultWindow::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Only the first press counts: releases and the repeats of a held key are ignored, so one press
  // emits once.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  event.accept();
  // Escape does the same as the map button in every form of the window, also when Retry or the
  // next step is the primary one.
  map_pressed.emit();
}

}  // namespace torlune::screens
