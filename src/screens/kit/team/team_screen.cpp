/*
 * Runs the team editor on one in-memory map, _assignment, from copy id to slot. _ready loads the
 * map and the hero limit, _build creates the widgets and wires their signals, and the handlers
 * change the map and then call _refresh, which works out the count, power and selection again. The
 * formation field works on the same map through a pointer. Saving writes a mode team and closes at
 * once, while the main team goes through a coroutine that closes only on success. Every way out
 * ends in _close.
 */
#include "screens/kit/team/team_screen.hpp"

#include <algorithm>

#include "backend/backend.hpp"
#include "battle/team_bonus.hpp"
#include "data/power_score.hpp"
#include "data/stage_db.hpp"
#include "data/stage_server.hpp"
#include "data/team_plan.hpp"
#include "engine/input_event.hpp"
#include "screens/kit/drawn_text.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/scene_fade.hpp"
#include "screens/kit/team/team_widgets.hpp"
#include "screens/kit/team/team_window_parts.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/color_rect.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using data::StageDB;
using data::TeamPlan;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

using namespace team_colors;

constexpr Color MUTED{0.78f, 0.82f, 0.92f, 1};

// Panels of the window, in box units.
constexpr Rect2 LEFT_PANEL{24, 44, 560, 432};
constexpr Rect2 RIGHT_PANEL{600, 44, 476, 432};
constexpr float BUTTONS_Y = 490;
constexpr float BUTTON_W = 244;
// Chosen so that the four buttons span the same width as the two panels: 4 * 244 + 3 * 25.3 =
// 1051.9, which from x = 24 ends at 1075.9, next to the right panel's edge at 600 + 476 = 1076.
constexpr float BUTTON_GAP = 25.3f;

// The six leading spaces the window's explanatory texts open with.
constexpr const char* INDENT = "      ";
constexpr std::string_view ARROW = "\u2192";

// A right arrow drawn in the text's colour: the interface fonts have no arrow glyph.
class DrawnArrow : public ui::Control {
 public:
  explicit DrawnArrow(Color color) : Control("Arrow"), _color(color) {
    set_mouse_filter(ui::MouseFilter::Ignore);
    set_custom_minimum_size({22, 20});
  }

 protected:
  void _draw(render::Canvas& canvas) override {
    const float y = size().y * 0.5f;
    // The shaft runs on into the head so that no gap shows between them: at the minimum width of
    // 22 it ends at x = 17, while the head reaches from 13 to its tip at 20.
    canvas.draw_line({3, y}, {size().x - 5, y}, _color, 2, true);
    const Vec2 head[] = {{size().x - 2, y}, {size().x - 9, y - 5}, {size().x - 9, y + 5}};
    canvas.draw_colored_polygon(head, _color);
  }

 private:
  Color _color;
};

}  // namespace

TeamScreen::TeamScreen() : Control("TeamScreen") {}

std::unique_ptr<ui::Control> TeamScreen::for_mode(const std::string& key) {
  auto editor = std::make_unique<TeamScreen>();
  editor->team_key = key;
  // _ready takes the larger of this and ORDER, so the 80 set here survives, while an editor opened
  // with a lower index is raised to 50.
  editor->set_z_index(MODE_ORDER);
  return editor;
}

std::string TeamScreen::title_for(std::string_view key) {
  if (key.empty()) return Lang::t("MAIN TEAM", "ทีมหลัก");
  if (key == StageDB::ARENA_TEAM) return Lang::t("ATTACK TEAM", "ทีมโจมตี");
  if (key == StageDB::ARENA_DEF_TEAM) return Lang::t("DEFENSE TEAM", "ทีมป้องกัน");
  if (key == StageDB::WORLD_BOSS_TEAM) return Lang::t("WORLD BOSS TEAM", "ทีมบอสโลก");
  if (key == StageDB::TOWER_TEAM) return Lang::t("TOWER TEAM", "ทีมหอคอย");
  return Lang::t("DUNGEON TEAM", "ทีมดันเจี้ยน");
}

int TeamScreen::limit_for(std::string_view key) {
  return key.empty() ? TeamPlan::SLOT_COUNT : StageDB::hero_limit(key);
}

void TeamScreen::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_z_index(std::max(z_index(), ORDER));  // an opener may have raised it
  set_z_as_relative(false);
  // The order matters from here on. _build hands the limit and the address of _assignment to the
  // field and writes the limit into the help text, and _refresh needs the widgets _build makes.
  // team_key is read here for all of it, so changing it later would not load another team.
  _members = sorted_members();
  _limit = limit_for(team_key);
  _assignment = team_key.empty() ? TeamPlan::main_assignment() : TeamPlan::for_stage(team_key);
  _build();
  _refresh();
  // Started last, so the window is already filled with what is known and the widgets exist even if
  // the answer comes at once. The _refresh after the answer adds up the team power again.
  engine::start(this, _fetch_gear());
}

engine::Task TeamScreen::_fetch_gear() {
  co_await Backend::instance().fetch_equipment();
  // The task dies with the editor: an answer after closing never arrives here.
  _refresh();
}

void TeamScreen::_build() {
  auto* shade = make_child<ui::ColorRect>(Color{0, 0, 0, SHADE}, "Shade");
  shade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  shade->set_mouse_filter(ui::MouseFilter::Stop);  // a click outside the window does nothing

  auto* frame = make_child<WindowFrame>();
  frame->centre(BOX);

  auto* plate = frame->add_child(title_plate(Vec2{PLATE_W, 56}));
  // Keeps the picture's proportions but never taller than 56. At that height the plate starts at y
  // = -24 and ends at 32, across the frame's top edge and clear of the panels, which begin at 44.
  const float plate_h = std::min(56.0f, PLATE_W * plate->aspect());
  plate->set_rect(Rect2{BOX.x * 0.5f - PLATE_W * 0.5f, -plate_h * 0.5f + 4, PLATE_W, plate_h});
  _title = window_label(plate, title_for(team_key), 20, Color::hex(0xF6DDA0), "Title");
  _title->set_horizontal_alignment(ui::HAlign::Center);
  _title->set_vertical_alignment(ui::VAlign::Center);
  _title->set_rect(Rect2{0, 0, PLATE_W, plate_h});
  UIKit::fit_label(_title, PLATE_W - 40, 1, 12);

  // Left panel: the field, its help text, the team power and Remove.
  auto* left = frame->make_child<FramedPanel>("LeftPanel");
  left->set_rect(LEFT_PANEL);
  _field = left->make_child<FormationView>();
  _field->set_rect(Rect2{8, 8, LEFT_PANEL.size.x - 16, 316});
  // The field gets a pointer, not a copy. That is why the `changed` handler below only refreshes
  // and copies nothing back: after a drag the new slots are already in _assignment. The limit, by
  // contrast, is handed over by value this once.
  _field->assignment = &_assignment;
  _field->limit = _limit;
  _field->spread = 1.3f;
  _field->spread_pivot = 244;
  _field->shift = {22, -236};
  _field->font = services::UIFonts::button();
  _field->changed.connect(this, [this] { _refresh(); });
  _field->rejected.connect(this, [this] { _say(_full_message()); });
  _field->hero_clicked.connect(this, [this](std::string copy) { _on_field_clicked(copy); });
  _field->dragged_out.connect(this, [this](std::string copy, Vec2 at) { _on_dragged_out(copy, at); });

  const std::string help =
      team_key.empty()
          ? Lang::t("Drag a hero to move it, or drop it on another hero to swap. Click a hero in the list to add or "
                    "remove it. Slots 1-3 are the front row and 4-6 the back row. A stage that allows 3 heroes takes "
                    "slots 1-3 first.",
                    "ลากฮีโร่เพื่อย้าย หรือวางทับฮีโร่อีกตัวเพื่อสลับ คลิกฮีโร่ในรายชื่อเพื่อเพิ่มหรือนำออก "
                    "ช่อง 1-3 คือแถวหน้า และ 4-6 คือแถวหลัง ด่านที่ให้ใช้ฮีโร่ 3 ตัวจะใช้ช่อง 1-3 ก่อน")
          : fill(Lang::t("This team takes up to %d heroes. Drag a hero to move it, or drop it on another hero to swap; "
                         "click a hero in the list to add or remove it.",
                         "ทีมนี้ใช้ฮีโร่ได้สูงสุด %d ตัว ลากฮีโร่เพื่อย้าย หรือวางทับฮีโร่อีกตัวเพื่อสลับ "
                         "คลิกฮีโร่ในรายชื่อเพื่อเพิ่มหรือนำออก"),
                 _limit);
  _help = window_label(left, INDENT + help, 14, MUTED, "Help");
  _help->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _help->set_rect(Rect2{18, 330, 360, 92});
  UIKit::fit_label(_help, 360, 5, 11);

  _power = window_label(left, "", 16, GOLD, "TeamPower");
  _power->set_horizontal_alignment(ui::HAlign::Right);
  _power->set_rect(Rect2{LEFT_PANEL.size.x - 196, 12, 180, 44});
  _remove = left->make_child<ui::Button>(Lang::t("Remove", "นำออก"), "Remove");
  UIKit::style_secondary_tall(_remove, 16);
  _remove->set_rect(Rect2{LEFT_PANEL.size.x - 156, LEFT_PANEL.size.y - 62, 140, 48});
  _remove->pressed.connect(this, [this] { _take_out(_selected); });

  // Right panel: the count and the roster.
  _right = frame->make_child<FramedPanel>("RightPanel");
  _right->set_rect(RIGHT_PANEL);
  auto* heroes = window_label(_right, Lang::t("Heroes", "ฮีโร่"), 19, UIKit::GOLD, "HeroesHeading");
  heroes->set_font(services::UIFonts::heading_soft());
  heroes->set_position({20, 14});
  _count = window_label(_right, "", 16, CREAM, "Count");
  // Placed after the measured width of the heading, since the translated word differs in length.
  _count->set_position({20 + heroes->get_combined_minimum_size().x + 14, 17});
  _roster = _right->make_child<RosterGrid>(5, 4);
  _roster->set_position({(RIGHT_PANEL.size.x - _roster->size().x) * 0.5f, 56});
  _roster->hero_pressed.connect(this, [this](std::string copy) { _on_roster_pressed(copy); });

  // The row of buttons, then the message line.
  const auto button = [&](const std::string& text, const char* name, int index, bool primary) {
    auto* b = frame->make_child<ui::Button>(text, name);
    if (primary) UIKit::style_primary(b, 20);
    else UIKit::style_secondary_tall(b, 18);
    b->set_rect(Rect2{24 + (BUTTON_W + BUTTON_GAP) * index, BUTTONS_Y, BUTTON_W, 56});
    return b;
  };
  _auto = button(Lang::t("Auto", "อัตโนมัติ"), "Auto", 0, false);
  _save = button(Lang::t("Save team", "บันทึกทีม"), "SaveTeam", 1, true);
  _bonus = button(Lang::t("Team bonus", "โบนัสทีม"), "TeamBonus", 2, false);
  _close_button = button(Lang::t("Close", "ปิด"), "Close", 3, false);
  _auto->pressed.connect(this, [this] { _on_auto(); });
  _save->pressed.connect(this, [this] { _on_save(); });
  _bonus->pressed.connect(this, [this] { _open_bonus(); });
  _close_button->pressed.connect(this, [this] { _close(); });

  _message = frame->make_child<FadingToast>(MESSAGE_HOLD, MESSAGE_FADE, "Message");
  _message->set_rect(Rect2{24, BUTTONS_Y + 62, BOX.x - 48, 32});
  _message->set_font(Lang::is_thai() ? services::UIFonts::body() : services::UIFonts::heading());
  _message->set_font_size(18);
  _message->set_font_color(UIKit::GOLD);
  _message->set_outline(6, UIKit::INK);
  _message->set_horizontal_alignment(ui::HAlign::Center);
  _message->set_vertical_alignment(ui::VAlign::Center);
}

std::string TeamScreen::_full_message() const {
  // The main team's text spells out the 6, while _limit comes from TeamPlan::SLOT_COUNT; whoever
  // changes one has to change the other, in both languages.
  if (team_key.empty()) return Lang::t("The main team holds up to 6 heroes.", "ทีมหลักมีฮีโร่ได้สูงสุด 6 ตัว");
  return fill(Lang::t("This team allows up to %d heroes.", "ทีมนี้ใช้ฮีโร่ได้สูงสุด %d ตัว"), _limit);
}

void TeamScreen::_refresh() {
  // _refresh is public and may be called before _ready. _roster is the last widget _build makes of
  // those used here, so once it is set the field, the labels and the Remove button exist too. Keep
  // that order in _build.
  if (!_roster) return;
  // Auto or a removal may have taken the selected copy out of the team; dropping the selection
  // here also hides Remove further down.
  if (!_selected.empty() && !_holds(_selected)) _selected.clear();
  _roster->refresh(_members, _assignment);
  _count->set_text(fill("%d / %d", static_cast<int>(_assignment.size()), _limit));
  _power_total = 0;
  for (const auto& [copy, slot] : _assignment) _power_total += data::PowerScore::for_copy(copy);
  _power->set_text(Lang::t("Team power", "พลังทีม") + "\n" + std::to_string(_power_total));
  // Unlike the assignment, the selection is copied into the field, so it has to be passed on
  // before each redraw.
  _field->selected = _selected;
  _remove->set_visible(!_selected.empty());
  _field->redraw();
}

void TeamScreen::_say(const std::string& text) {
  if (_message) _message->say(text);
}

void TeamScreen::_on_roster_pressed(const std::string& copy) {
  if (_holds(copy)) {
    _take_out(copy);
    return;
  }
  if (!TeamWidgets::add_copy(_assignment, copy, _limit)) {
    // Any refusal by add_copy is shown to the player as a full team.
    _say(_full_message());
    return;
  }
  _refresh();
}

void TeamScreen::_on_field_clicked(const std::string& copy) {
  if (!_holds(copy)) return;
  _selected = copy;
  _refresh();
}

void TeamScreen::_on_dragged_out(const std::string& copy, Vec2 at) {
  // Released over the roster it leaves the team; anywhere else it stays where it stood.
  if (_right && _right->global_rect().has_point(at)) _take_out(copy);
}

void TeamScreen::_take_out(const std::string& copy) {
  if (copy.empty() || !_holds(copy)) return;
  // The copy is known to be in the team at this point, so a size of 1 means it is the last hero.
  if (_assignment.size() == 1) {
    _say(Lang::t("The team needs at least one hero.", "ทีมต้องมีฮีโร่อย่างน้อยหนึ่งตัว"));
    return;
  }
  _assignment.erase(copy);
  // `copy` can be a reference to _selected itself, as when the Remove button calls this. Clearing
  // _selected then empties `copy` too, so the erase has to come first and nothing after this line
  // may read `copy`.
  if (_selected == copy) _selected.clear();
  _refresh();
}

void TeamScreen::_on_auto() {
  // Builds the team anew instead of filling up the current one, so earlier picks and positions are
  // lost. Candidates are taken in the order of _members until the limit is reached.
  _assignment.clear();
  for (const data::TeamMember& m : _members) {
    if (static_cast<int>(_assignment.size()) >= _limit) break;
    // A team holds a hero only once, even if the player owns several copies. With two copies of
    // one hero in the list, the first enters and the second is passed over without using up a
    // place.
    if (TeamPlan::_has_hero(_assignment, Backend::instance().copy_hero(m.copy_id))) continue;
    // The right side of an assignment is evaluated before the left, so _free_slot sees the map
    // without the new copy. With the subscript first, the copy would already be listed there with
    // slot 0.
    _assignment[m.copy_id] = TeamPlan::_free_slot(_assignment, m.copy_id);
  }
  _refresh();
}

void TeamScreen::_on_save() {
  // A second press while the server's answer is pending, or after the editor has begun to close,
  // must not store the team again.
  if (_saving || _closing) return;
  if (!team_key.empty()) {
    // Mode teams live only in the formations file.
    data::Formation::save_raw(team_key, TeamPlan::KEY, _assignment);
    _close();
    return;
  }
  // Both are set before the task starts, because it may run some way, or even to its end, inside
  // start(). Set afterwards, they could undo its reset and leave Save disabled for good.
  _saving = true;
  _save->set_disabled(true);
  engine::start(this, _save_main());
}

engine::Task TeamScreen::_save_main() {
  const backend::RpcResult r = co_await TeamPlan::save_main(_assignment);
  // The task dies with the editor: closed meanwhile, nothing more happens here.
  _saving = false;
  // Undone before the result is checked, so that after a refusal the player can change the team
  // and press Save again.
  _save->set_disabled(false);
  if (!r.ok) {
    _say(data::StageServer::instance().friendly_error(r.error));
    co_return;
  }
  _close();
}

void TeamScreen::_open_bonus() {
  // The content is built once per opening and does not follow later edits. Opening again therefore
  // replaces the old dialog with one made from the current team.
  if (_bonus_dialog) _bonus_dialog->queue_free();
  _bonus_dialog = UIKit::make_dialog(this, Lang::t("TEAM BONUS", "โบนัสทีม"), 0.7f, true);
  _bonus_dialog->set_name("BonusDialog");
  auto* panel = _bonus_dialog->panel();
  panel->set_anchor(ui::SIDE_LEFT, 0.30f);
  panel->set_anchor(ui::SIDE_RIGHT, 0.70f);
  panel->set_anchor(ui::SIDE_TOP, 0.24f);
  panel->set_anchor(ui::SIDE_BOTTOM, 0.76f);
  _build_bonus(_bonus_dialog);
  _bonus_dialog->show();
}

void TeamScreen::_build_bonus(ui_kit::DialogLayer* dialog) {
  std::vector<std::string> heroes;
  // The bonus is worked out from heroes, not copies, so each copy id is first turned into its hero
  // id; the slots play no part.
  for (const auto& [copy, slot] : _assignment) heroes.push_back(Backend::instance().copy_hero(copy));
  const battle::TeamBonusResult result = battle::TeamBonus::evaluate(heroes);

  ui::VBoxContainer* content = dialog->content();
  content->set_separation(6);
  // Room for the close button on the frame's corner.
  auto* gap = content->make_child<ui::Control>("Gap");
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  gap->set_custom_minimum_size({0, 24});
  const auto line = [&](const std::string& text, int size, Color color, const std::string& name) {
    auto* l = window_label(content, text, size, color, name);
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    l->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    return l;
  };
  line(INDENT + Lang::t("Heroes of the same element give the whole team more HP and ATK.",
                        "ฮีโร่ธาตุเดียวกันช่วยเพิ่ม HP และ ATK ให้ทั้งทีม"),
       14, CREAM, "Intro");
  line(INDENT + Lang::t("Light and Dark count as any element, but they cannot start a bonus alone: they must stand "
                        "with heroes of another element (a team of only Light and Dark heroes gets nothing).",
                        "แสงและมืดนับเป็นธาตุใดก็ได้ แต่เริ่มโบนัสเองไม่ได้ ต้องอยู่ร่วมกับฮีโร่ธาตุอื่น "
                        "(ทีมที่มีแต่ฮีโร่แสงและมืดจะไม่ได้โบนัส)"),
       14, MUTED, "Jokers");
  const auto& tiers = battle::TeamBonus::TIERS;
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    // result.tier is an index into TIERS and negative when there is no bonus, in which case no row
    // is highlighted.
    const bool on = static_cast<int>(i) == result.tier;
    auto* row = content->make_child<ui::HBoxContainer>("Tier" + std::to_string(i));
    auto* left = window_label(row, fill(Lang::t("%d heroes of one element", "ฮีโร่ธาตุเดียวกัน %d ตัว"), tiers[i].heroes),
                              15, on ? UIKit::GOLD : CREAM, "Heroes");
    left->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    auto* right = window_label(row, fill("HP +%d%%   ATK +%d%%", tiers[i].hp, tiers[i].atk), 15, on ? GREEN : CREAM,
                               "Numbers");
    right->set_horizontal_alignment(ui::HAlign::Right);
  }
  // The element in the player's language ("3 × ลม").
  static constexpr std::pair<std::string_view, std::string_view> ELEMENT_TH[] = {
      {"Fire", "ไฟ"}, {"Water", "น้ำ"}, {"Earth", "ดิน"}, {"Wind", "ลม"}, {"Light", "แสง"}, {"Dark", "มืด"}};
  std::string element = result.element;
  // The names are compared in English, and a name missing from the table stays as it is. Once
  // replaced, the Thai word matches none of the later entries.
  for (const auto& [en, th] : ELEMENT_TH)
    if (Lang::is_thai() && element == en) element = th;
  const std::string yours =
      result.tier < 0
          ? Lang::t("Your team: no bonus yet (needs 3 heroes of one element).",
                    "ทีมของคุณ: ยังไม่มีโบนัส (ต้องมีฮีโร่ธาตุเดียวกัน 3 ตัว)")
          : fill(Lang::t("Your team: %d × %s  →  HP +%d%%, ATK +%d%%", "ทีมของคุณ: %d × %s  →  HP +%d%%, ATK +%d%%"),
                 result.count, element, result.hp, result.atk);
  // The team's line, its arrow drawn between the two halves; the whole text stays in meta `text`.
  const Color colour = result.tier < 0 ? MUTED : GREEN;
  auto* row = content->make_child<ui::HBoxContainer>("YourTeam");
  row->set_separation(0);
  row->set_meta("text", yours);
  // Without a bonus the text has no arrow: find gives npos, substr(0, npos) returns the whole
  // sentence and the row is a single label. With one, "Your team: 3 × Wind  " goes before the
  // drawn arrow and the rest after it. ARROW.size() counts the bytes of the arrow, three in UTF-8,
  // not one character. The spaces around it stay in the labels and make the gap, as the row's
  // separation is 0.
  const std::size_t arrow = yours.find(ARROW);
  window_label(row, yours.substr(0, arrow), 16, colour, "Text");
  if (arrow != std::string::npos) {
    row->make_child<DrawnArrow>(colour);
    window_label(row, yours.substr(arrow + ARROW.size()), 16, colour, "After");
  }
  line(Lang::t("Applies in battle to every hero's base HP and ATK.",
               "มีผลในการต่อสู้กับ HP และ ATK พื้นฐานของฮีโร่ทุกตัว"),
       13, MUTED, "Footnote");
}

void TeamScreen::_close() {
  if (_closing) return;
  // Set before the signal, so a listener that calls _close again does not emit a second time. The
  // signal goes out before queue_free, so listeners can still read the editor, its assignment for
  // instance.
  _closing = true;
  closed.emit();
  queue_free();
}

void TeamScreen::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Only a fresh press counts: a key held down sends echoes, and an Escape still held from an
  // earlier window would otherwise close this one too.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  event.accept();
  _close();  // the bonus dialog goes with the editor
}

}  // namespace torlune::screens
