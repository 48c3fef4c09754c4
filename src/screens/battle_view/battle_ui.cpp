/*
 * Builds the fight's interface on a canvas layer and turns clicks, taps and keys into the signals
 * the battle listens to. The constructor makes the controls and then attaches a result host, which
 * may add nodes of its own to them. setup_battle_squads fills the unit rows; show_player_turn
 * opens the skill panel for one unit, and a skill press closes it and emits the slot with the
 * current target. The show calls for results run begin_result before the host gets its turn.
 * Target, active player and enemies are kept as references and tested for null where they are
 * used.
 */
#include "screens/battle_view/battle_ui.hpp"

#include <algorithm>

#include "battle/battle_unit.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/asset_id.hpp"
#include "data/monster_db.hpp"
#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "engine/input_router.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "backend/line_text.hpp"
#include "screens/battle_view/field_backdrop.hpp"
#include "screens/kit/skill_icons.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "screens/kit/visuals/unit_figure.hpp"
#include "screens/battle_view/skill_face.hpp"
#include "screens/battle_view/top_shade.hpp"
#include "screens/battle_view/unit_hud.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/style_box.hpp"
#include "ui_kit/running_light.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::line_text::fill;

namespace {

using engine::Color;
using engine::Vec2;
using services::Lang;

// Skills that need no target: skill 2 of Aiden, skills 2 and 3 of Raina.
bool untargeted(std::string_view hero_id, int slot) {
  // Slots count from 1. An empty hero_id matches nothing, so a press without an active player goes
  // through the target check.
  return (hero_id == "aiden" && slot == 2) || (hero_id == "raina" && (slot == 2 || slot == 3));
}

// Answers a reference, so the empty name for other slots is a static string that outlives the
// call. show_action tests for that empty name and puts a general word in its place.
const std::string& skill_name(const battle::BattleUnit& unit, int slot) {
  static const std::string none;
  switch (slot) {
    case 1: return unit.hero_data.skill_1_name;
    case 2: return unit.hero_data.skill_2_name;
    case 3: return unit.hero_data.skill_3_name;
    default: return none;
  }
}

// Spans the parent's whole width, with the text centred in the band from top to bottom. The label
// ignores the mouse, so a press on the line still reaches what lies under it.
ui::Label* make_line(ui::Control* parent, const char* name, float top, float bottom, int font_size, Color color,
                     int outline) {
  auto* label = parent->make_child<ui::Label>(name);
  label->set_anchor(ui::SIDE_LEFT, 0.0f);
  label->set_anchor(ui::SIDE_RIGHT, 1.0f);
  label->set_offset(ui::SIDE_LEFT, 0);
  label->set_offset(ui::SIDE_RIGHT, 0);
  label->set_offset(ui::SIDE_TOP, top);
  label->set_offset(ui::SIDE_BOTTOM, bottom);
  label->set_horizontal_alignment(render::HAlign::Center);
  label->set_vertical_alignment(render::VAlign::Center);
  label->set_font_size(font_size);
  label->set_font_color(color);
  label->set_outline(outline, BattleUI::OUTLINE);
  label->set_mouse_filter(ui::MouseFilter::Ignore);
  return label;
}

// A control placed by its right and bottom edges `right` and `bottom` px in from the screen's.
void place_bottom_right(ui::Control* c, Vec2 size, float right, float bottom) {
  // All four anchors sit on the parent's bottom right corner, so the offsets are negative and the
  // control keeps its size and inset when the parent is resized. A size of 100 x 40 with right 12
  // and bottom 8 gives left -112, right -12, top -48 and bottom -8.
  c->set_anchor(ui::SIDE_LEFT, 1.0f);
  c->set_anchor(ui::SIDE_RIGHT, 1.0f);
  c->set_anchor(ui::SIDE_TOP, 1.0f);
  c->set_anchor(ui::SIDE_BOTTOM, 1.0f);
  c->set_offset(ui::SIDE_LEFT, -right - size.x);
  c->set_offset(ui::SIDE_RIGHT, -right);
  c->set_offset(ui::SIDE_TOP, -bottom - size.y);
  c->set_offset(ui::SIDE_BOTTOM, -bottom);
}

}  // namespace

BattleUI::BattleUI(bool has_display)
    : render::CanvasLayer(LAYER, "BattleUI"), _has_display(has_display) {
  // The controls have to exist before a host is attached, because a host may place its nodes in
  // the main control made here.
  _build();
  set_result_host(result_host_factory ? result_host_factory() : nullptr);
}

BattleUI::~BattleUI() = default;

void BattleUI::set_result_host(std::unique_ptr<ResultHost> host) {
  // From here on _results is never null: a null host is replaced by a plain ResultHost, which is
  // why the rest of the class calls it without a test. The assignment destroys an earlier host
  // before the new one is attached.
  _results = host ? std::move(host) : std::make_unique<ResultHost>();
  _results->attach(*this);
}

// --- start-up --------------------------------------------------------------------------------

void BattleUI::_build() {
  _main = make_child<ui::Control>("MainControl");
  _main->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _main->set_mouse_filter(ui::MouseFilter::Ignore);

  // 2. The top shade, behind everything else of MainControl.
  auto* shade = _main->make_child<TopShade>("TopShade");
  shade->set_anchor(ui::SIDE_RIGHT, 1.0f);
  shade->set_offset(ui::SIDE_RIGHT, 0);
  shade->set_offset(ui::SIDE_BOTTOM, TopShade::HEIGHT);

  // The unit rows: allies from the left (clear of the live damage meter at the left edge), enemies
  // from the right edge, under the info line.
  _top_bar = _main->make_child<ui::Control>("TopBar");
  _top_bar->set_anchor(ui::SIDE_RIGHT, 1.0f);
  _top_bar->set_offset(ui::SIDE_LEFT, ROWS_LEFT);
  _top_bar->set_offset(ui::SIDE_RIGHT, -12);
  // The bar takes the strip from 112 to 190, which starts 6 px under the info line's lower edge at
  // 106.
  _top_bar->set_offset(ui::SIDE_TOP, 112);
  _top_bar->set_offset(ui::SIDE_BOTTOM, 190);
  _top_bar->set_mouse_filter(ui::MouseFilter::Ignore);
  _allies_box = _top_bar->make_child<ui::HBoxContainer>("AlliesBox");
  _enemies_box = _top_bar->make_child<ui::HBoxContainer>("EnemiesBox");
  for (ui::HBoxContainer* box : {_allies_box, _enemies_box}) {
    box->set_separation(static_cast<int>(ROW_GAP));
    box->set_mouse_filter(ui::MouseFilter::Ignore);
  }
  // Both side anchors lie on the right edge, so the box starts there with no width of its own and
  // gets its left offset from the resize handler below.
  _enemies_box->set_anchor(ui::SIDE_LEFT, 1.0f);
  _enemies_box->set_anchor(ui::SIDE_RIGHT, 1.0f);
  _enemies_box->set_alignment(ui::BoxAlignment::End);
  _enemies_box->set_offset(ui::SIDE_LEFT, 0);
  _enemies_box->set_offset(ui::SIDE_RIGHT, 0);
  // Grows leftwards from the right edge as rows come in.
  _enemies_box->resized.connect(_enemies_box, [box = _enemies_box] {
    // At a width of 300 the left offset becomes -300 while the right one stays 0. That describes
    // the same 300 px again, so the handler settles instead of growing the box further.
    box->set_offset(ui::SIDE_LEFT, -box->size().x);
  });
  // Row widths are worked out from the bar's width, so a resize has to compute them anew.
  _top_bar->resized.connect(this, [this] { _fit_rows(); });

  // 1. The turn info line.
  _info = make_line(_main, "TurnInfoLabel", 64, 106, 24, PLAYER_COLOR, 8);
  _info->set_font(services::UIFonts::heading_soft());
  _info->hide();
  _info->add_to_group(tutorial::TUT_KEEP_CLEAR);  // the lessons of the fight talk about whose turn it is

  // 3-4. The action panel and its three skill buttons.
  _action_panel = _main->make_child<ui::Control>("ActionPanel");
  place_bottom_right(_action_panel, PANEL_SIZE, PANEL_INSET, PANEL_INSET);
  _action_panel->set_mouse_filter(ui::MouseFilter::Ignore);
  _action_panel->hide();
  auto* row = _action_panel->make_child<ui::Control>("SkillRow");
  row->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  row->set_mouse_filter(ui::MouseFilter::Ignore);
  // x runs along the row: slot 1 starts at 10, slot 2 at 10 + SMALL_SKILL + SKILL_GAP, and slot 3
  // one such step further.
  float x = 10;
  for (int slot = 1; slot <= 3; ++slot) {
    const float side = slot == 3 ? ULTIMATE_SKILL : SMALL_SKILL;
    _make_skill_button(slot, side, x);
    x += side + SKILL_GAP;
  }

  // 5. AUTO and speed, left of the action panel.
  _speed_button = _main->make_child<ui::Button>("SpeedBtn");
  // The right inset steps over the action panel and a 10 px gap; AUTO below adds the speed
  // button's width and another 10 px, so it stands left of it.
  place_bottom_right(_speed_button, SYSTEM_BUTTON, PANEL_INSET + PANEL_SIZE.x + 10, PANEL_INSET + 8);
  _auto_button = _main->make_child<ui::Button>("AutoBtn");
  place_bottom_right(_auto_button, SYSTEM_BUTTON, PANEL_INSET + PANEL_SIZE.x + 10 + SYSTEM_BUTTON.x + 10,
                     PANEL_INSET + 8);
  for (ui::Button* b : {_auto_button, _speed_button}) {
    b->set_focus_mode(ui::FocusMode::None);
    b->set_font_role("button");
  }
  // The light must be made before _apply_system_look, which switches it on or off through this
  // pointer.
  _auto_light = _auto_button->make_child<ui_kit::RunningLight>();
  _apply_system_look();

  // 6. Presses and the tutorial's groups.
  _auto_button->pressed.connect(this, [this] { _on_auto_pressed(); });
  _speed_button->pressed.connect(this, [this] { _on_speed_pressed(); });
  for (int slot = 1; slot <= 3; ++slot) skill_button(slot)->add_to_group("tut_skill_" + std::to_string(slot));
  _action_panel->add_to_group("tut_skill_row");
  _auto_button->add_to_group("tut_auto");
  _speed_button->add_to_group("tut_speed");
}

ui::Button* BattleUI::_make_skill_button(int slot, float side, float x) {
  // Needs the SkillRow that _build adds to the action panel just before it calls this.
  auto* row = static_cast<ui::Control*>(_action_panel->get_node("SkillRow"));
  auto* button = row->make_child<ui::Button>(std::string{}, "Skill" + std::to_string(slot) + "Btn");
  // Bottom-aligned, 8 px above the panel's bottom edge (the tallest button and 16).
  const float bottom = PANEL_SIZE.y - 8;
  button->set_position({x, bottom - side});
  button->set_size({side, side});
  button->set_custom_minimum_size({side, side});
  button->set_flat(true);
  button->set_focus_mode(ui::FocusMode::None);
  // Empty boxes for the five states leave the button itself without a look; the SkillFace child
  // made below paints it.
  for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"}) {
    button->add_theme_stylebox_override(state, std::make_shared<ui::StyleBoxEmpty>());
  }
  // The pivot in the middle makes the press effect shrink the button around its centre instead of
  // its top left corner.
  button->set_pivot_offset({side / 2, side / 2});
  if (slot == 2 || slot == 3) {
    // The cooldown overlay of the scene stays hidden: the face shows cooldowns.
    auto* overlay = button->make_child<ui::Control>("CooldownOverlay");
    overlay->hide();
    overlay->make_child<ui::Label>("TurnsLabel");
  }
  auto* face = button->make_child<SkillFace>("Face");
  // The same digit that _on_key accepts for this slot.
  face->key_text = std::to_string(slot);
  face->ultimate = slot == 3;
  _faces[static_cast<std::size_t>(slot - 1)] = face;
  _skill_buttons[static_cast<std::size_t>(slot - 1)] = button;

  button->mouse_entered.connect(face, [face] {
    face->hover = true;
    face->queue_redraw();
  });
  button->mouse_exited.connect(face, [face] {
    face->hover = false;
    face->queue_redraw();
  });
  // The tween starts from the button's present scale, so a release halfway through the press runs
  // back without a jump. The lambda is copied into two handlers that outlast this call, which is
  // why it captures pointers by value.
  auto press_scale = [this, button](double to) {
    if (!is_inside_tree()) return;
    engine::create_tween(button).tween_method<Vec2>([button](Vec2 s) { button->set_scale(s); }, button->scale(),
                                                    Vec2{float(to), float(to)}, PRESS_SECONDS);
  };
  button->button_down.connect(button, [press_scale] { press_scale(PRESS_SCALE); });
  button->button_up.connect(button, [press_scale] { press_scale(1.0); });
  button->pressed.connect(this, [this, slot] { _on_skill_pressed(slot); });
  return button;
}

void BattleUI::_ready() {
  // The field's own backdrop, under any stage picture the driver shows.
  if (engine::Node* scene = get_parent()) {
    engine::Node* picture = scene->get_node("BackgroundLayer/TextureRect");
    // A FieldBackdrop already there is kept, so entering the tree again adds no second one. A
    // scene without the picture node goes without a backdrop.
    if (picture != nullptr && picture->get_node("FieldBackdrop") == nullptr) {
      picture->move_child(picture->make_child<FieldBackdrop>(), 0);
    }
  }
  // Both handlers get the event, keys first, and each returns when it is marked handled, so one
  // event is never used twice.
  tree().input().add_handler(engine::InputRouter::Stage::Unhandled, this, [this](engine::InputEvent& e) {
    _on_key(e);
    _on_field_press(e);
  });
}

// --- rows and targets ------------------------------------------------------------------------

void BattleUI::setup_battle_squads(const std::vector<battle::BattleUnit*>& allies,
                                   const std::vector<battle::BattleUnit*>& enemies) {
  // A further call replaces the squads of the one before. The old rows are freed and both row
  // lists emptied, since those lists hold plain pointers to the same rows; the target is dropped
  // because it may belong to the old squad.
  for (ui::HBoxContainer* box : {_allies_box, _enemies_box}) {
    for (engine::Node* child : box->get_children()) box->free_child(child);
  }
  _ally_huds.clear();
  _enemy_huds.clear();
  _enemy_units.assign(enemies.begin(), enemies.end());
  _target = nullptr;
  for (battle::BattleUnit* ally : allies) {
    auto* row = _allies_box->make_child<UnitHUD>();
    row->bind_unit(ally);
    _ally_huds.push_back(row);
  }
  for (battle::BattleUnit* enemy : enemies) {
    auto* row = _enemies_box->make_child<UnitHUD>();
    row->bind_unit(enemy);
    // Connected for enemy rows only, so a click on an ally's row never changes the target.
    row->target_clicked.connect(this, [this](battle::BattleUnit* unit) { pick_target(unit); });
    _enemy_huds.push_back(row);
  }
  _fit_rows();
  // pick_target writes to the info line only while there is an active player, so before the first
  // turn this just highlights a row.
  if (battle::BattleUnit* first = _first_living_enemy()) pick_target(first);
}

void BattleUI::_fit_rows() {
  const std::size_t count = _ally_huds.size() + _enemy_huds.size();
  if (count == 0) return;
  const float room = _top_bar->size().x - SIDES_GAP;
  // n rows on a side have n - 1 gaps, so two sides have count - 2: 3 allies and 4 enemies make 7
  // rows with 2 + 3 = 5 gaps. The space between the sides is already taken off as SIDES_GAP. The
  // test keeps the unsigned subtraction from wrapping when there is a single row.
  const float gaps = ROW_GAP * static_cast<float>(count > 2 ? count - 2 : 0);
  float width = std::clamp((room - gaps) / static_cast<float>(count), UnitHUD::MIN_WIDTH, UnitHUD::WIDTH);
  // The clamp may have raised the width to MIN_WIDTH; then the rows together need more than the
  // room, and the sides are put on two lines.
  const bool one_line = width * static_cast<float>(count) + gaps <= room;
  if (!one_line) {
    // One side a line: the longer side decides the width.
    const auto side = static_cast<float>(std::max(_ally_huds.size(), _enemy_huds.size()));
    // The sides no longer share a line, so SIDES_GAP is given back and the full bar width counts.
    // With 5 rows on the longer side that is the bar less 4 gaps, divided by 5, then clamped
    // again.
    width = std::clamp((room + SIDES_GAP - ROW_GAP * (side - 1)) / side, UnitHUD::MIN_WIDTH, UnitHUD::WIDTH);
  }
  for (const auto* rows : {&_ally_huds, &_enemy_huds}) {
    for (UnitHUD* row : *rows) {
      row->set_custom_minimum_size({width, 0});
      row->set_compact(!one_line);
    }
  }
  // Two lines: the enemies' right under the allies' (name and two bars), both in the low form,
  // so the second line stays clear of the back row's heads.
  float top = 0;
  if (!one_line) {
    // Measured after set_compact above, so the height of the low form counts. The tallest ally row
    // decides where the second line starts; with one line top stays 0.
    for (UnitHUD* row : _ally_huds) top = std::max(top, row->get_combined_minimum_size().y);
    top += ROW_GAP;
  }
  // Equal top and bottom offsets ask for no height, so the rows' own minimum height decides it.
  _enemies_box->set_offset(ui::SIDE_TOP, top);
  _enemies_box->set_offset(ui::SIDE_BOTTOM, top);
}

// Goes by the order given to setup_battle_squads and skips units that are dead or gone. Null means
// that no enemy is left to aim at.
battle::BattleUnit* BattleUI::_first_living_enemy() const {
  for (const auto& ref : _enemy_units) {
    if (battle::BattleUnit* u = ref.get(); u != nullptr && u->is_alive) return u;
  }
  return nullptr;
}

std::string BattleUI::short_name(const battle::BattleUnit& unit) {
  const std::string& name = unit.hero_data.hero_name;
  // "Name (Title)" becomes "Name". Without " (" find answers npos, and substr then keeps the whole
  // name.
  return name.substr(0, name.find(" ("));
}

void BattleUI::pick_target(battle::BattleUnit* enemy) {
  // Takes the unit without asking whether it lives; show_player_turn and _on_skill_pressed look at
  // that again before they rely on it.
  _target = enemy;
  // The null test matters for clearing: a row with no bound unit would otherwise equal a null
  // target and light up.
  for (UnitHUD* row : _enemy_huds) row->set_highlight(row->bound_unit() == enemy && enemy != nullptr);
  if (_active_player.get() != nullptr && enemy != nullptr) {
    _set_info(fill(Lang::t("Target: %s  -  pick a skill", "เป้าหมาย: %s  -  เลือกสกิล"), {short_name(*enemy)}),
              PLAYER_COLOR);
  }
}

// Answers the unit's box on the screen, which enemy_at uses for its hit test. It measures the
// animation frame now shown if it can, and otherwise estimates a box from the unit's position and
// body centre.
engine::Rect2 BattleUI::figure_rect(const battle::BattleUnit& unit) {
  if (auto* figure = dynamic_cast<const visuals::UnitFigure*>(unit.visual_sprite)) {
    const render::AnimatedSprite2D* sprite = figure->animated_sprite();
    const render::SpriteAnimation* anim =
        sprite != nullptr && sprite->sprite_frames() ? sprite->sprite_frames()->animation(sprite->animation()) : nullptr;
    // The frame number is checked against the current animation before it is used as an index. A
    // hidden sprite or a number out of range leads to the estimate at the end.
    if (anim != nullptr && sprite->is_visible_in_tree() && sprite->frame() >= 0 &&
        static_cast<std::size_t>(sprite->frame()) < anim->frames.size()) {
      const render::SpriteFrame& f = anim->frames[static_cast<std::size_t>(sprite->frame())];
      engine::Rect2 local = sprite->get_item_rect();
      // A frame is mostly clear margin: keep the part that is drawn.
      if (f.texture && f.texture->has_image() && !f.region.has_area() && local.has_area()) {
        const render::Image& image = f.texture->image();
        const render::PixelRect b = image.alpha_bounds(24);
        if (!b.empty() && image.width() > 0 && image.height() > 0) {
          const float sx = local.size.x / float(image.width()), sy = local.size.y / float(image.height());
          // Image pixels are scaled to the drawn size, and a flip mirrors the bounds. For an image
          // 200 px wide drawn 100 wide, sx is 0.5: bounds at x 40 with width 60 give offset 20 and
          // width 30, and flipped they start at 200 - 40 - 60 = 100, so the offset is 50.
          const int x = sprite->is_flipped_h() ? image.width() - b.x - b.w : b.x;
          const int y = sprite->is_flipped_v() ? image.height() - b.y - b.h : b.y;
          local = {local.position + Vec2{float(x) * sx, float(y) * sy}, Vec2{float(b.w) * sx, float(b.h) * sy}};
        }
      }
      if (local.has_area()) {
        const render::Transform2D to_screen = sprite->get_global_transform();
        // All four corners are transformed and the extremes kept, because a rotation or a negative
        // scale can change which corner is the leftmost or topmost.
        Vec2 lo = to_screen.xform(local.position), hi = lo;
        for (const Vec2 corner : {Vec2{local.end().x, local.position.y}, Vec2{local.position.x, local.end().y}, local.end()}) {
          const Vec2 p = to_screen.xform(corner);
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return {lo, hi - lo};
      }
    }
  }
  // No frames to measure: a body-sized box standing on the unit's feet (field positions are
  // drawn moved by the canvas offset).
  const Vec2 centre = unit.get_body_center_global();
  // Feet at y 400 and a centre at 340 give a half height of 60, so the box runs from 280 to 400
  // and 32 px to each side of x. The lower limit of 45 makes it at least 90 px high.
  const float half_height = std::max(45.0f, unit.position.y - centre.y);
  const Vec2 field = unit.tree_or_null() != nullptr ? render::canvas_offset(*unit.tree_or_null()) : Vec2{};
  return {field + Vec2{unit.position.x - 32, unit.position.y - 2 * half_height}, {64, 2 * half_height}};
}

battle::BattleUnit* BattleUI::enemy_at(Vec2 screen_point) const {
  battle::BattleUnit* best = nullptr;
  for (const auto& ref : _enemy_units) {
    battle::BattleUnit* u = ref.get();
    // Each box is grown by TAP_SLACK, so a near miss still counts. The growth can also make
    // neighbours overlap, which the comparison below settles.
    if (u == nullptr || !u->is_alive || !figure_rect(*u).grow(TAP_SLACK).has_point(screen_point)) continue;
    // Lower on the field is drawn over: it is the figure the player sees at that point.
    if (best == nullptr || u->position.y > best->position.y) best = u;
  }
  return best;
}

void BattleUI::_on_field_press(engine::InputEvent& event) {
  if (event.handled) return;
  bool press = false;
  if (auto* b = event.as<engine::PointerButtonEvent>()) press = b->pressed && b->button == engine::MouseButton::Left;
  else if (auto* t = event.as<engine::TouchEvent>()) press = t->pressed;
  // While a result window or the leave dialog is open, a press must not change the target behind
  // it.
  if (!press || _results->has_result_window() || _results->leave_dialog_shown()) return;
  // Only a hit accepts the event; a press on empty ground changes nothing and stays unhandled.
  if (battle::BattleUnit* enemy = enemy_at(event.position())) {
    event.accept();
    pick_target(enemy);
  }
}

void BattleUI::_set_info(const std::string& text, Color color) {
  _info->set_font_color(color);
  _info->set_text(text);
  // An empty text hides the line, which is how begin_result clears it.
  _info->set_visible(!text.empty());
}

// --- turns -----------------------------------------------------------------------------------

void BattleUI::show_player_turn(battle::BattleUnit& unit) {
  // Set before the target is looked at below, because pick_target writes its line only when there
  // is an active player.
  _active_player = &unit;
  _action_panel->show();
  _set_info(fill(Lang::t("%s's turn  -  pick a skill", "ตาของ %s  -  เลือกสกิล"), {short_name(unit)}), PLAYER_COLOR);
  _update_skill_buttons(unit);
  // The named values go on the scene's root: the current screen, or the node holding the interface.
  engine::SceneTree* t = tree_or_null();
  engine::Node* scene = t != nullptr ? t->current_screen() : nullptr;
  if (scene == nullptr || !scene->is_ancestor_of(this)) scene = get_parent();
  if (scene != nullptr) {
    // Read after _update_skill_buttons has set the buttons for this unit; earlier they would still
    // tell the state of the unit before.
    scene->set_meta("tut_skill2", !skill_button(2)->is_disabled());
    scene->set_meta("tut_skill3", !skill_button(3)->is_disabled());
  }
  battle::BattleUnit* target = _target.get();
  // A living target is kept from turn to turn. If a new one has to be picked, its target line
  // replaces the turn line written above.
  if (target == nullptr || !target->is_alive) {
    if (battle::BattleUnit* first = _first_living_enemy()) pick_target(first);
  }
}

void BattleUI::_update_skill_buttons(battle::BattleUnit& unit) {
  const Color accent = SkillFace::element_accent(unit.hero_data.element);
  const std::array<render::TexturePtr, 3> icons = _get_skill_icons(unit.hero_data.hero_id);
  const bool silenced = unit.statuses().is_silenced();
  const std::array<int, 3> cooldowns{0, unit.skill_2_current_cd, unit.skill_3_current_cd};
  const bool in_catalogue = data::TeamRoster::details(unit.hero_data.hero_id) != nullptr;
  static constexpr std::array<const char*, 3> PLAIN_TIPS{"Basic Skill", "Skill 2", "Ultimate"};
  for (int slot = 1; slot <= 3; ++slot) {
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    // Slot 1 ignores silence and has no cooldown, so a turn always offers one skill that can be
    // pressed.
    const bool disabled = slot > 1 && (cooldowns[i] > 0 || silenced);
    ui::Button* button = _skill_buttons[i];
    button->set_disabled(disabled);
    // Slots count from 1 here, while the catalogue is asked with an index from 0.
    button->set_tooltip_text(in_catalogue ? data::TeamRoster::skill_tooltip(unit.hero_data.hero_id, slot - 1)
                                          : std::string(PLAIN_TIPS[i]));
    SkillFace* face = _faces[i];
    face->accent = accent;
    face->icon = icons[i];
    face->cooldown = slot == 1 ? 0 : cooldowns[i];
    face->silenced = slot > 1 && silenced;
    face->blocked = disabled;
    face->label_text = skill_name(unit, slot);
    face->queue_redraw();
  }
}

void BattleUI::_on_skill_pressed(int slot) {
  battle::BattleUnit* hero = _active_player.get();
  const std::string hero_id = hero != nullptr ? hero->hero_data.hero_id : std::string();
  if (!untargeted(hero_id, slot)) {
    battle::BattleUnit* target = _target.get();
    if (target == nullptr || !target->is_alive) {
      // A dead or missing target is replaced by the first living enemy, so the press goes through
      // without a second click.
      if (battle::BattleUnit* first = _first_living_enemy()) pick_target(first);
    }
    // Read again because pick_target may just have changed it. If there is still no living target,
    // the return below leaves the panel open and emits nothing.
    target = _target.get();
    if (target == nullptr || !target->is_alive) {
      _set_info(Lang::t("Select a living target first!", "เลือกเป้าหมายที่ยังมีชีวิตก่อน!"), PLAYER_COLOR);
      return;
    }
  }
  // Hidden before the signal goes out, so a listener that opens the next turn at once does not
  // have its panel hidden afterwards. For skills that need no target the emitted pointer may be
  // null.
  _action_panel->hide();
  skill_action_selected.emit(slot, _target.get());
}

void BattleUI::show_enemy_turn(battle::BattleUnit& unit) {
  _action_panel->hide();
  _set_info(fill(Lang::t("Enemy %s is taking its turn...", "ศัตรู %s กำลังเล่นตาของตน..."), {short_name(unit)}),
            ENEMY_COLOR);
}

void BattleUI::show_action(battle::BattleUnit& unit, int skill_slot) {
  std::string skill = skill_name(unit, skill_slot);
  if (skill.empty()) skill = Lang::t("Attack", "โจมตี");
  _set_info(fill("%s   »   %s", {short_name(unit), skill}), unit.is_player_team ? PLAYER_COLOR : ENEMY_COLOR);
}

void BattleUI::hide_action_panel() { _action_panel->hide(); }

// --- automatic play and speed ----------------------------------------------------------------

void BattleUI::_apply_system_look() {
  if (_auto) {
    ui_kit::UIKit::style_primary(_auto_button, 18);
    _auto_button->set_text(Lang::t("AUTO ON", "ออโต้ เปิด"));
  } else {
    ui_kit::UIKit::style_secondary_tall(_auto_button, 18);
    _auto_button->set_text(Lang::t("AUTO OFF", "ออโต้ ปิด"));
  }
  _auto_light->set_active(_auto);
  const int idx = std::clamp(_speed_idx, 0, 2);
  ui_kit::UIKit::style_secondary_tall(_speed_button, 28);
  // The cast drops any fraction, so a level of 2.0 reads "2x".
  _speed_button->set_text(std::to_string(static_cast<int>(SPEED_LEVELS[static_cast<std::size_t>(idx)])) + "x");
  const Color text = idx > 0 ? Color{1.0f, 0.84f, 0.38f, 1} : Color{1.0f, 0.95f, 0.78f, 1};
  for (const char* state : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color",
                            "font_hover_pressed_color", "font_disabled_color"}) {
    _speed_button->add_theme_color_override(state, text);
  }
  // Size and font role are set after the style calls above, so these values hold whatever the
  // styles put there.
  for (ui::Button* b : {_auto_button, _speed_button}) {
    b->set_custom_minimum_size(SYSTEM_BUTTON);
    b->set_font_role("button");
  }
}

void BattleUI::_set_speed(int idx) {
  // Limits the index to the three levels. Outside a tree only the index is stored and no time
  // scale is set. Neither the button's text nor the saved file is touched; callers do that where
  // it is wanted.
  _speed_idx = std::clamp(idx, 0, 2);
  if (engine::SceneTree* t = tree_or_null()) t->set_time_scale(SPEED_LEVELS[static_cast<std::size_t>(_speed_idx)]);
}

void BattleUI::_save_prefs() const {
  // Other sections are kept; a failed write is not reported.
  core::ConfigFile::update(core::user_path(PREFS_FILE), [this](core::ConfigFile& file) {
    file.set_value(PREFS_SECTION, "auto", _auto);
    file.set_value(PREFS_SECTION, "speed_idx", _speed_idx);
    return true;
  });
}

void BattleUI::_on_auto_pressed() {
  _auto = !_auto;
  _apply_system_look();
  _save_prefs();
  // Sent last, so listeners meet a state that is already shown and saved.
  auto_battle_toggled.emit(_auto);
}

void BattleUI::_on_speed_pressed() {
  // Steps 0, 1, 2 and back to 0.
  _set_speed((_speed_idx + 1) % 3);
  _apply_system_look();
  _save_prefs();
}

void BattleUI::apply_saved_settings() {
  // A run without a display keeps its defaults, whatever the player's file says.
  if (!_has_display) return;
  core::ConfigFile file;
  if (file.load(core::user_path(PREFS_FILE)) != core::ConfigFile::LoadResult::Ok) return;
  const json idx = file.get_value(PREFS_SECTION, "speed_idx", 0);
  // Clamped as a double first, since converting one outside the range of int is undefined. A
  // stored 1e12 becomes 3 here and 2 in _set_speed; a value that is no number gives 0.
  _set_speed(idx.is_number() ? static_cast<int>(std::clamp(idx.get<double>(), -1.0, 3.0)) : 0);
  const json saved_auto = file.get_value(PREFS_SECTION, "auto", false);
  // A saved "auto" can only switch automatic play on. Listeners must be connected before this
  // runs, or they miss the signal; if it is already on, nothing is sent.
  if (saved_auto.is_boolean() && saved_auto.get<bool>() && !_auto) {
    _auto = true;
    auto_battle_toggled.emit(true);
  }
  _apply_system_look();
}

void BattleUI::apply_repeat_settings() {
  const bool was_off = !_auto;
  // Automatic play and the highest speed index are set without _save_prefs, so the file keeps the
  // player's own choices. The signal goes out only if automatic play was off.
  _auto = true;
  _set_speed(2);
  _apply_system_look();
  if (was_off) auto_battle_toggled.emit(true);
}

void BattleUI::force_auto_off() {
  if (!_auto) return;
  // Not saved either, so automatic play comes back from the file the next time settings are
  // applied.
  _auto = false;
  auto_battle_toggled.emit(false);
  _apply_system_look();
}

// --- keys ------------------------------------------------------------------------------------

void BattleUI::_on_key(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Echoes are dropped, so a key held down acts once.
  if (key == nullptr || !key->pressed || key->echo || event.handled) return;
  if (key->keycode == engine::keys::ESCAPE) {
    // Handled ahead of the check for an open dialog below, because Esc must also be able to close
    // that dialog. The key is accepted only if the host answers that it did something.
    const bool done = _results->has_result_window() ? _results->leave_battle(*this) : _results->toggle_leave_dialog(*this);
    if (done) event.accept();
    return;
  }
  if (key->has(engine::mods::CTRL) || key->has(engine::mods::ALT) || _results->leave_dialog_shown()) return;
  ui::Button* button = nullptr;
  if (key->keycode >= '1' && key->keycode <= '3') {
    // Subtracting '0' turns the key into its slot: '3' becomes 3.
    button = skill_button(key->keycode - '0');
    if (!_action_panel->is_visible_in_tree()) return;
  } else if (key->keycode == 'a') {
    button = _auto_button;
  }
  // The signal is emitted by hand below, past the button's own handling, so hidden and disabled
  // buttons have to be turned away here.
  if (button == nullptr || !button->is_visible_in_tree() || button->is_disabled()) return;
  event.accept();
  // Runs the same handlers as a click. button_down is not sent, so a key press shows no shrinking.
  button->pressed.emit();
}

// --- results: the common start here, the windows in the result host ---------------------------

void BattleUI::begin_result() {
  _action_panel->hide();
  _set_info("", PLAYER_COLOR);
  // The preferences are not written, so the fight's return to normal speed does not replace the
  // saved choice. _set_speed leaves the button's text alone, hence the line after it.
  _set_speed(0);
  _speed_button->set_text("1x");
}

void BattleUI::setup_stage_buttons(std::string_view next_stage_id) {
  _results->setup_stage_buttons(*this, next_stage_id);
}

void BattleUI::show_battle_result(bool won, const json& rewards, int stars, const std::vector<json>& hero_rows,
                                  const std::vector<json>& enemy_rows) {
  begin_result();
  _results->show_battle_result(*this, won, rewards, stars, hero_rows, enemy_rows);
}

void BattleUI::show_prologue_result(bool won) {
  begin_result();
  _results->show_prologue_result(*this, won);
}

void BattleUI::show_dungeon_result(bool won, const json& result, const std::vector<json>& hero_rows,
                                   const std::vector<json>& enemy_rows) {
  begin_result();
  _results->show_dungeon_result(*this, won, result, hero_rows, enemy_rows);
}

void BattleUI::show_tower_result(bool won, const json& rewards, int floor, const std::vector<json>& hero_rows,
                                 const std::vector<json>& enemy_rows) {
  begin_result();
  _results->show_tower_result(*this, won, rewards, floor, hero_rows, enemy_rows);
}

void BattleUI::show_world_boss_result(const json& result, long long total_damage, const std::vector<json>& hero_rows,
                                      const std::vector<json>& enemy_rows) {
  begin_result();
  _results->show_world_boss_result(*this, result, total_damage, hero_rows, enemy_rows);
}

void BattleUI::show_arena_result(bool won, const json& report, const std::vector<json>& hero_rows,
                                 const std::vector<json>& enemy_rows) {
  begin_result();
  // Hidden here as well as through the game host's hook, so the overlay goes away with other hosts
  // too.
  if (_arena_hud != nullptr) _arena_hud->hide();
  _results->show_arena_result(*this, won, report, hero_rows, enemy_rows);
}

void BattleUI::show_repeat_summary(const json& rewards, int done, int planned, std::string_view stop_reason) {
  begin_result();
  _results->show_repeat_summary(*this, rewards, done, planned, stop_reason);
}

// Adds to a result already open, so begin_result is not run again.
void BattleUI::say_in_result(std::string_view text) { _results->say_in_result(*this, text); }

// --- skill icons -----------------------------------------------------------------------------

std::array<render::TexturePtr, 3> BattleUI::_get_skill_icons(std::string_view hero_id) {
  std::array<render::TexturePtr, 3> icons;
  const std::array<std::string, 3> paths = screens::skill_icon_paths(hero_id);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // An empty path leaves a null texture at its index, so the other icons stay with their own
    // slots.
    if (!paths[i].empty()) icons[i] = render::TextureCache::shared().get(paths[i]);
  }
  return icons;
}

}  // namespace torlune::screens
