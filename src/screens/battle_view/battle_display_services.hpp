#pragma once
// The battle's services in a windowed run: everything the defaults give, plus a display (the
// entrance wait, the damage meter and the shake run), the stage backgrounds of the folder bg/
// drawn over the field's own backdrop, the unit figures, and the story cutscenes before and after
// a stage fight.
#include "battle/battle_services.hpp"
#include "data/formation.hpp"

namespace torlune::screens {

class BattleDisplayServices : public battle::BattleServices {
 public:
  static constexpr const char* BACKGROUND_FOLDER = "bg/";

  // A fixed line-up instead of the player's (the developers' bench fight); empty: the player's.
  data::TeamAssignment line_up_override;

  data::TeamAssignment battle_assignment(std::string_view stage_id, const std::vector<std::string>& guests) override;
  bool has_display() override { return true; }
  bool background_exists(std::string_view file) override;
  bool show_background(engine::Node& texture_rect, std::string_view file) override;
  // The live damage meter under the interface's root control; `top` above 0 moves it there.
  void create_damage_meter(engine::Node& host, engine::Node* main_control, double top) override;
  battle::UnitVisual* attach_visual(battle::BattleUnit& unit, std::string_view scene, double size_boost) override;
  // The tutorial manager answers whether a start of a stage is its practice fight.
  bool has_tutorial() override;
  bool practice_fight(std::string_view stage_id) override;
  void finish_prologue() override;
  data::StoryScenes scenes_before(std::string_view stage_id) override;
  data::StoryScenes scenes_after(std::string_view stage_id) override;
  void mark_before_seen(std::string_view stage_id) override;
  engine::Task run_formation_screen(battle::BattleDriver& driver, std::string_view section) override;
  engine::Task run_story(engine::Node* host, data::StoryScenes scenes, bool mark_seen) override;
};

}  // namespace torlune::screens
