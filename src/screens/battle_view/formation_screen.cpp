/*
 * Lets the player edit a map from hero to slot over the battlefield and stores the result. begin
 * has to come first: it resolves the layout, builds the controls and places the units, and the
 * handlers rely on what it creates. A click then changes the template, the assignment or the
 * selection, after which the units walk if their places changed and the view is refreshed. Slot
 * numbers tie it together: the same index names a feet point, a click area and a value in the
 * assignment, and it holds only for the current template.
 */
#include "screens/battle_view/formation_screen.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_unit.hpp"
#include "battle/squad_placement.hpp"
#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/fill_text.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using data::Formation;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

constexpr Vec2 FIELD{1152, 648};
// Centred across the field: (1152 - 680) / 2 leaves 236 px on each side.
constexpr Rect2 PANEL{(1152 - 680) * 0.5f, 10, 680, 140};
constexpr Vec2 START_SIZE{240, 58};

struct MarkerLook {
  Color fill;
  Color edge;
};
// Empty, occupied (gold) and selected (green) slots.
constexpr MarkerLook LOOKS[] = {
    {{0.08f, 0.12f, 0.22f, 0.45f}, {0.55f, 0.62f, 0.8f, 0.8f}},
    {{0.55f, 0.42f, 0.12f, 0.45f}, {1.0f, 0.82f, 0.35f, 0.95f}},
    {{0.2f, 0.55f, 0.25f, 0.5f}, {0.55f, 0.95f, 0.5f, 1.0f}},
};

// The catalogue name of a unit's hero ("Aiden"), else the unit's own.
std::string name_of(const battle::BattleUnit& unit) {
  const data::HeroEntry* row = data::TeamRoster::hero(unit.hero_data.hero_id);
  return row ? std::string(row->name) : std::string(unit.hero_data.hero_name);
}

// The added constant lightens even very dark channels (0.08 becomes 0.184), and the cap keeps
// bright ones within 1.
Color brighter(Color c) { return {std::min(1.0f, c.r * 1.3f + 0.08f), std::min(1.0f, c.g * 1.3f + 0.08f),
                                  std::min(1.0f, c.b * 1.3f + 0.08f), std::min(1.0f, c.a + 0.2f)}; }

ui::Label* text(ui::Control* parent, const std::string& s, int size, Color color, const std::string& name) {
  auto* l = parent->make_child<ui::Label>(s, name);
  l->set_font_role("body");
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_outline(3, UIKit::INK);
  l->set_horizontal_alignment(ui::HAlign::Center);
  l->set_vertical_alignment(ui::VAlign::Center);
  return l;
}

// The screen's top panel, in the inner panels' frame.
class FramePanel : public ui::Control {
 public:
  FramePanel() : Control("Panel") { set_mouse_filter(ui::MouseFilter::Stop); }

 protected:
  void _draw(render::Canvas& canvas) override { UIKit::panel_frame_box()->draw(canvas, Rect2{{}, size()}); }
};

// The ellipses under the slots.
class Markers : public ui::Control {
 public:
  // Holds no slot state of its own: each draw reads the owner, so a change there only needs
  // refresh(). The mouse is ignored to leave clicks to the slot areas.
  explicit Markers(const FormationScreen* owner) : Control("Markers"), _owner(owner) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }
  void refresh() { queue_redraw(); }

 protected:
  void _draw(render::Canvas& canvas) override {
    const auto& feet = _owner->feet();
    for (int slot = 0; slot < static_cast<int>(feet.size()); ++slot) {
      // Index into LOOKS. Selection is tested first, so a selected slot shows green although a
      // hero stands on it.
      const int kind = slot == _owner->selected_slot() ? 2 : (_owner->unit_on(slot) ? 1 : 0);
      MarkerLook look = LOOKS[kind];
      if (slot == _owner->hovered_slot()) look = {brighter(look.fill), brighter(look.edge)};
      std::vector<Vec2> ring;
      ring.reserve(FormationScreen::MARKER_SIDES + 1);
      for (int i = 0; i < FormationScreen::MARKER_SIDES; ++i) {
        const double a = 2.0 * M_PI * i / FormationScreen::MARKER_SIDES;
        // MARKER is the full width and height, hence the halves: the ellipse reaches 46 px
        // sideways and 14 px up and down from the feet.
        ring.push_back(feet[slot] + Vec2{float(std::cos(a)) * FormationScreen::MARKER.x * 0.5f,
                                         float(std::sin(a)) * FormationScreen::MARKER.y * 0.5f});
      }
      canvas.draw_colored_polygon(ring, look.fill);
      // The outline needs its first point again to close; the fill above is drawn before that
      // point is added.
      ring.push_back(ring.front());
      canvas.draw_polyline(ring, look.edge, 2, true);
    }
  }

 private:
  const FormationScreen* _owner;
};

// The invisible click area of one slot.
class SlotArea : public ui::Control {
 public:
  SlotArea(FormationScreen* owner, int slot) : Control("Slot" + std::to_string(slot)), _owner(owner), _slot(slot) {
    set_mouse_filter(ui::MouseFilter::Stop);
    mouse_entered.connect(this, [this] { _owner->_set_hover(_slot); });
    mouse_exited.connect(this, [this] {
      // Clears the hover only while it is still this slot's. If the neighbour's enter arrives
      // before this exit, the new hover must survive.
      if (_owner->hovered_slot() == _slot) _owner->_set_hover(-1);
    });
  }
  void gui_input(engine::InputEvent& event) override {
    auto* button = event.as<engine::PointerButtonEvent>();
    if (!button || button->button != engine::MouseButton::Left) return;
    // Press and release are both taken, but only the release counts as a click.
    event.accept();
    if (!button->pressed) _owner->_on_slot_clicked(_slot);
  }

 private:
  FormationScreen* _owner;
  int _slot;
};

}  // namespace

FormationScreen::FormationScreen() : Control("FormationScreen") {}
// Defined here because the header only forward-declares SquadPlacement, and unique_ptr needs the
// full type to delete it.
FormationScreen::~FormationScreen() = default;

void FormationScreen::begin(const std::vector<battle::BattleUnit*>& battle_units, std::string_view stage) {
  units = battle_units;
  stage_id = std::string(stage);
  _placed = std::make_unique<battle::SquadPlacement>(units);
  Formation::Resolved resolved = Formation::resolve(_placed->units(), stage_id);
  // Key and assignment are taken from the same result, since slot numbers mean nothing without
  // their template.
  template_key = resolved.key;
  assignment = std::move(resolved.assignment);
  _build();
  Formation::apply(_placed->units(), template_key, assignment);
}

// Walks the squad in order and returns the first unit mapped to the slot. Units without an entry
// are skipped, and a slot nobody holds gives null.
battle::BattleUnit* FormationScreen::unit_on(int slot) const {
  for (battle::BattleUnit* unit : units) {
    const auto it = assignment.find(unit->hero_data.hero_id);
    if (it != assignment.end() && it->second == slot) return unit;
  }
  return nullptr;
}

void FormationScreen::_build() {
  set_z_index(ORDER);
  set_z_as_relative(false);
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_rect(Rect2{{}, FIELD});

  _markers = make_child<Markers>(this);
  _markers->set_rect(Rect2{{}, FIELD});
  _markers->set_z_index(MARKER_ORDER);
  // Absolute, or the screen's own order of 150 would be added and lift the ellipses above the
  // units.
  _markers->set_z_as_relative(false);

  auto* panel = make_child<FramePanel>();
  panel->set_rect(PANEL);
  _panel = panel;
  _title = text(panel, Lang::t("Arrange your team before the stage", "จัดทัพก่อนเข้าด่าน"), 26, Color::hex(0xF6DDA0), "Title");
  _title->set_rect(Rect2{16, 8, PANEL.size.x - 32, 38});
  _hint = text(panel, "", 15, {0.85f, 0.88f, 0.96f, 1}, "Hint");
  _hint->set_rect(Rect2{16, 46, PANEL.size.x - 32, 24});
  _hint->set_clip_text(true);
  auto* row = panel->make_child<ui::HBoxContainer>("Templates");
  row->set_separation(10);
  row->set_alignment(ui::BoxAlignment::Center);
  row->set_rect(Rect2{16, 78, PANEL.size.x - 32, 46});
  _template_row = row;
  for (std::string_view key : Formation::options_for(static_cast<int>(units.size()))) {
    const data::FormationTemplate* t = Formation::find_template(key);
    if (!t) continue;
    // The node name takes the key with its second character replaced by an underscore, so a key
    // "2-3" would give "Template2_3". The key must not be empty, as replace would throw.
    auto* b = row->make_child<ui::Button>(
        screens::fill(Lang::t("Front %s / Back %s", "หน้า %s / หลัง %s"), std::to_string(t->front.size()), std::to_string(t->back.size())),
        "Template" + std::string(key).replace(1, 1, "_"));
    UIKit::style_secondary_tall(b, 18);
    b->set_font_role("body");
    b->set_toggle_mode(true);
    // The row is 648 px wide. Three templates and Auto take 3 x 144 + 176 + 3 x 10 = 638; a fourth
    // template would need 792.
    b->set_custom_minimum_size({144, 42});
    b->set_meta("template", std::string(key));
    // An owned copy for the handler, which outlives the string_view of this loop.
    const std::string k(key);
    b->pressed.connect(this, [this, k] { _on_template(k); });
    _template_buttons.push_back(b);
  }
  _auto = row->make_child<ui::Button>(Lang::t("Arrange automatically", "จัดอัตโนมัติ"), "Auto");
  UIKit::style_secondary_tall(_auto, 18);
  _auto->set_font_role("body");
  _auto->set_custom_minimum_size({176, 42});
  _auto->pressed.connect(this, [this] { _on_auto(); });

  _start = make_child<ui::Button>(Lang::t("Start the fight", "เริ่มต่อสู้"), "Start");
  UIKit::style_primary(_start, 24);
  _start->set_font_role("body");
  // Centred 18 px above the field's lower edge, which puts its corner at (456, 572).
  _start->set_rect(Rect2{(FIELD.x - START_SIZE.x) * 0.5f, FIELD.y - START_SIZE.y - 18, START_SIZE.x, START_SIZE.y});
  _start->pressed.connect(this, [this] { _on_start(); });

  _build_slots();
  // Comes last because it touches the hint, the template buttons and the markers, which must all
  // exist by now.
  _refresh();
}

void FormationScreen::_build_slots() {
  // The old areas are only queued for deletion, so the list is emptied at once to drop the
  // pointers. The hover is reset too, as its index belonged to the old slots.
  for (ui::Control* area : _areas) area->queue_free();
  _areas.clear();
  _feet.clear();
  _hovered = -1;
  const auto slots = Formation::slots(template_key);
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    const Vec2 feet = slots[i].pos;
    _feet.push_back(feet);
    auto* area = add_child(std::make_unique<SlotArea>(this, i));
    // The area starts 138 px above the feet and is 150 px tall, so it covers the hero's body and
    // 12 px below: feet at y = 400 give 262 to 412.
    area->set_rect(Rect2{feet.x - SLOT_SIZE.x * 0.5f, feet.y - SLOT_ABOVE_FEET, SLOT_SIZE.x, SLOT_SIZE.y});
    _areas.push_back(area);
  }
}

void FormationScreen::_refresh() {
  const battle::BattleUnit* picked = _selected >= 0 ? unit_on(_selected) : nullptr;
  if (picked) {
    _hint->set_text(screens::fill(Lang::t("%s selected: click the target slot, or the same hero to cancel",
                                 "เลือก %s แล้ว — คลิกช่องปลายทาง หรือคลิกตัวเดิมเพื่อยกเลิก"),
                         name_of(*picked)));
  } else {
    _hint->set_text(Lang::t("Click the hero to move, then the target slot (an empty one, or another hero to swap)",
                            "คลิกฮีโร่ที่ต้องการย้าย แล้วคลิกช่องปลายทาง (ช่องว่างหรือสลับกับอีกตัว)"));
  }
  // Fitted again on each refresh, since the text has just changed and its length varies with the
  // hero's name.
  UIKit::fit_label(_hint, _hint->size().x, 1, 11);
  for (ui::Button* b : _template_buttons) {
    const bool current = b->get_meta("template") == template_key;
    // Set from template_key instead of trusting the toggle: clicking the current template would
    // otherwise leave its button switched off.
    b->set_pressed(current, false);
    // The current template reads as pressed: the primary look.
    if (current) UIKit::style_primary(b, 18);
    else UIKit::style_secondary_tall(b, 18);
    b->set_font_role("body");
  }
  static_cast<Markers*>(_markers)->refresh();
}

// Passing the screen makes the units walk and ties those tweens to it, which is what lets
// _on_start stop them.
void FormationScreen::_walk() { Formation::apply(_placed->units(), template_key, assignment, this); }

void FormationScreen::_set_hover(int slot) {
  if (_hovered == slot) return;
  _hovered = slot;
  static_cast<Markers*>(_markers)->refresh();
}

void FormationScreen::_on_slot_clicked(int slot) {
  // Guards the index against the current template, whose number of slots may differ from the last
  // one's.
  if (slot < 0 || slot >= static_cast<int>(_feet.size())) return;
  if (_selected < 0) {
    if (unit_on(slot)) _selected = slot;  // an empty slot does nothing
  } else if (slot == _selected) {
    _selected = -1;
  } else {
    // Both units are looked up before the map changes; after the first write two heroes share the
    // slot and the lookup could return the wrong one. With A on 0 and B on 3, selecting 0 and
    // clicking 3 puts A on 3 and B on 0. If 3 is empty, only A moves.
    battle::BattleUnit* moving = unit_on(_selected);
    battle::BattleUnit* there = unit_on(slot);
    if (moving) assignment[moving->hero_data.hero_id] = slot;
    if (there) assignment[there->hero_data.hero_id] = _selected;
    _selected = -1;
    _walk();
  }
  _refresh();
}

// Old slot numbers do not carry over, so the assignment starts from the default and the selection
// is dropped. The key is set first because the default assignment and the new slots are both
// derived from it. Clicking the current template therefore also resets the heroes to its default.
void FormationScreen::_on_template(const std::string& key) {
  if (!Formation::find_template(key)) return;
  template_key = key;
  assignment = Formation::default_assignment(_placed->units(), template_key);
  _selected = -1;
  _build_slots();
  _walk();
  _refresh();
}

// Keeps the template, so feet points and click areas stay valid and need no rebuild.
void FormationScreen::_on_auto() {
  assignment = Formation::default_assignment(_placed->units(), template_key);
  _selected = -1;
  _walk();
  _refresh();
}

void FormationScreen::_on_start() {
  // queue_free does not remove the screen at once, so a second press could still get here and save
  // and emit twice.
  if (_started) return;
  _started = true;
  // Walks still under way end on their slots now: they go with the screen.
  tree().kill_tweens(this);
  Formation::apply(_placed->units(), template_key, assignment);
  Formation::save(stage_id, _placed->units(), template_key, assignment);
  // Emitted after saving and before the screen is queued for deletion, so a listener can still
  // read the template and assignment from it.
  confirmed.emit();
  queue_free();
}

}  // namespace torlune::screens
