#pragma once
// Everything the battle driver asks of the rest of the game, behind one seam: the line-up and
// the gear list, the team, guild and tutorial state, story scenes, music, settings, the canvas
// offset, telemetry, the players' names and avatars, the unit visuals, and the calls that start
// and finish each mode. The defaults answer as a run without presentation does: the line-up and
// stage progress come from the team rules, telemetry goes to the backend client, the shake
// level and the player name come from the global settings and profile, the canvas offset and
// size from the tree; everything else (story, tutorial, visuals, mode finishing calls) is a
// null answer until the screens and mode rules install a fuller one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "data/equipment_db.hpp"
#include "data/formation.hpp"
#include "data/hero_loadout.hpp"
#include "data/stage_progress.hpp"
#include "data/story_scene.hpp"
#include "engine/math.hpp"
#include "engine/task.hpp"

namespace torlune::engine {
class Node;
class SceneTree;
}

namespace torlune::battle {

class BattleDriver;
class BattleUnit;
class UnitVisual;

class BattleServices {
 public:
  virtual ~BattleServices() = default;

  // --- squads ---------------------------------------------------------------------------------
  // The fight's line-up: copy id (or guest hero id) -> slot 0..5.
  virtual data::TeamAssignment battle_assignment(std::string_view stage_id, const std::vector<std::string>& guests);
  // The player's gear list (loaded from the server once per sign-in).
  virtual engine::TaskOf<data::GearList> fetch_equipment();
  virtual double guild_power_bonus();

  // --- presentation ---------------------------------------------------------------------------
  // False for headless runs: no story, no damage meter, no entrance wait.
  virtual bool has_display() { return false; }
  // `screen_shake`: 0 off, 1 light, 2 strong.
  virtual int screen_shake();
  // The visible canvas (the reference 1152 x 648 in headless runs).
  virtual engine::Vec2 visible_size(engine::SceneTree& tree);
  // The whole 2D world is drawn shifted by this offset (none after the battle).
  virtual void set_canvas_offset(engine::SceneTree& tree, engine::Vec2 offset);
  virtual void clear_canvas_offset(engine::SceneTree& tree);
  // Whether the background folder holds this picture.
  virtual bool background_exists(std::string_view file) { return false; }
  // Shows a picture of the background folder on the scene's background; false when missing.
  virtual bool show_background(engine::Node& texture_rect, std::string_view file) { return false; }
  // A unit's visual from its scene (hero scenes "AidenHero" ..., a monster's `scene`); null when
  // the scene is missing. The visual is the unit's to keep. `size_boost` scales a painted figure.
  virtual UnitVisual* attach_visual(BattleUnit& unit, std::string_view scene, double size_boost) { return nullptr; }
  // The damage meter, placed under the interface's overlay layer.
  virtual void create_damage_meter(engine::Node& host, engine::Node* main_control, double top) {}
  virtual void play_music(std::string_view track, double fade);
  virtual void play_battle_music(const std::vector<std::string>& monster_ids);
  virtual void play_stinger(std::string_view key);
  virtual bool has_stinger(std::string_view key);

  // The formation editor over the placed squad (only with BattleDriver::FORMATION_SCREEN_ENABLED);
  // returns once the player confirmed the choice, saved to `section`. None without a display.
  virtual engine::Task run_formation_screen(BattleDriver& driver, std::string_view section);

  // --- tutorial and story ---------------------------------------------------------------------
  virtual bool has_tutorial() { return false; }
  virtual bool practice_fight(std::string_view stage_id) { return false; }
  virtual void finish_prologue() {}
  // The story scenes before a stage (all of them until it has stars, then the unseen ones) and
  // the unseen ones after it; run_story plays them over `host` and returns when they are over,
  // marking them seen when `mark_seen`.
  virtual data::StoryScenes scenes_before(std::string_view stage_id) { return {}; }
  virtual data::StoryScenes scenes_after(std::string_view stage_id) { return {}; }
  virtual void mark_before_seen(std::string_view stage_id) {}
  virtual engine::Task run_story(engine::Node* host, data::StoryScenes scenes, bool mark_seen);

  // --- developer training lab -----------------------------------------------------------------
  // Whether the lab tool's panel can be made (never in the game itself: the tool does not ship).
  virtual bool has_lab_panel() { return false; }
  // Makes the lab tool's panel with the driver as its host; the panel calls lab_start_turns.
  virtual void create_lab_panel(BattleDriver& host) {}

  // --- backend --------------------------------------------------------------------------------
  // Whether log_event goes anywhere: the fight builds an event's data only then.
  virtual bool logs_events();
  virtual void log_event(std::string_view name, const json& data);
  virtual void system_say(std::string_view text);
  virtual void system_stage_rewards(std::string_view stage_id, const json& rewards);
  virtual void system_dungeon_rewards(const json& rewards);
  virtual std::string player_name();
  virtual std::string player_avatar() { return {}; }

  // --- modes ----------------------------------------------------------------------------------
  virtual int stage_stars(std::string_view stage_id);
  virtual engine::TaskOf<data::BeginResult> begin_stage(std::string stage_id);
  virtual engine::TaskOf<json> record_stage(std::string stage_id, int stars);
  // Each answers the server's result map ({error} on failure, an empty map offline).
  virtual engine::TaskOf<json> finish_tower(bool won, int floor);
  virtual engine::TaskOf<json> finish_dungeon(bool won);
  virtual engine::TaskOf<json> finish_world_boss();
  virtual engine::TaskOf<json> arena_report(bool won);
  virtual void arena_end_fight();
  // The arena opponent ({name, power, avatar}) and a team's arena power.
  virtual json arena_opponent();
  virtual int arena_power(const std::vector<data::HeroLoadout>& loadouts);

  // The installed services; the defaults unless someone installed others.
  static BattleServices& defaults();
};

}  // namespace torlune::battle
