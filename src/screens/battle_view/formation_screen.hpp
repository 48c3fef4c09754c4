#pragma once
// FormationScreen: the pre-battle formation editor, shown only when the battle driver's switch
// FORMATION_SCREEN_ENABLED is on. Over the battlefield itself the player picks one of the
// templates allowed for the squad's size and moves heroes between its slots (click a hero, then
// the target slot: an empty one, or another hero to swap), or lets Auto arrange them; Start saves
// the choice to the section it was opened with and emits `confirmed`.
//
// The screen lives in the field's own coordinates (1152 x 648, shifted with the field), so its
// click areas stand on the slots' feet points. Its slot markers are drawn under the units.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/formation.hpp"
#include "engine/signal.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::battle {
class BattleUnit;
class SquadPlacement;
}

namespace torlune::screens {

class FormationScreen : public ui::Control {
 public:
  static constexpr engine::Vec2 SLOT_SIZE{96, 150};
  static constexpr float SLOT_ABOVE_FEET = 138;
  static constexpr engine::Vec2 MARKER{92, 28};
  static constexpr int MARKER_SIDES = 32;
  static constexpr int ORDER = 150;
  static constexpr int MARKER_ORDER = 1;  // under the units, whose order is their feet y / 4

  FormationScreen();
  ~FormationScreen() override;
  std::string_view type_name() const override { return "FormationScreen"; }

  std::vector<battle::BattleUnit*> units;
  std::string stage_id;  // the formations file section the choice is read from and saved to
  std::string template_key;
  data::TeamAssignment assignment;  // hero id -> slot index

  // Emitted when Start is pressed, after the choice is saved.
  engine::Signal<> confirmed;

  // Takes the squad and the section, the stored formation of that section or the default, builds
  // the screen and places the units at once.
  void begin(const std::vector<battle::BattleUnit*>& battle_units, std::string_view stage);

  void _on_slot_clicked(int slot);
  void _on_template(const std::string& key);
  void _on_auto();
  void _on_start();
  void _set_hover(int slot);

  // ---- reading back ----
  int selected_slot() const { return _selected; }
  int hovered_slot() const { return _hovered; }
  // The unit standing on a slot, or null.
  battle::BattleUnit* unit_on(int slot) const;
  ui::Label* title() const { return _title; }
  ui::Label* hint() const { return _hint; }
  const std::vector<ui::Button*>& template_buttons() const { return _template_buttons; }
  ui::Button* auto_button() const { return _auto; }
  ui::Button* start_button() const { return _start; }
  const std::vector<ui::Control*>& slot_areas() const { return _areas; }
  // Feet points of the current template's slots.
  const std::vector<engine::Vec2>& feet() const { return _feet; }

 private:
  void _build();
  void _build_slots();
  void _refresh();
  void _walk();

  // The squad as the formation rules see it. Walks to a slot hold on to these, so they live as
  // long as the screen, which owns the walks too.
  std::unique_ptr<battle::SquadPlacement> _placed;
  int _selected = -1;
  int _hovered = -1;
  bool _started = false;
  std::vector<engine::Vec2> _feet;
  ui::Control* _panel = nullptr;
  ui::Control* _markers = nullptr;
  ui::Control* _template_row = nullptr;
  ui::Label* _title = nullptr;
  ui::Label* _hint = nullptr;
  ui::Button* _auto = nullptr;
  ui::Button* _start = nullptr;
  std::vector<ui::Button*> _template_buttons;
  std::vector<ui::Control*> _areas;
};

}  // namespace torlune::screens
