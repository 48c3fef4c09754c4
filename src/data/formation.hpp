#pragma once
// Battlefield geometry: the seven formation templates and their slots, the lanes of the current
// battle, mirroring of the right-hand side, placing units on slots, the default arrangement by
// role, and the per-user file formations.cfg in which every team is stored.
//
// A template key is the number of front positions, "/", the number of back positions. A slot
// index counts the front positions first, then the back ones; for "3/3": 0 front top, 1 front
// middle, 2 front bottom, 3 back top, 4 back middle, 5 back bottom. The player stands on the left;
// the right-hand side uses the same templates with x mirrored to 1152 - x.
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "data/formation_unit.hpp"
#include "engine/math.hpp"

namespace torlune::engine {
class Node;
}

namespace torlune::data {

// Hero copy id (or hero id) -> slot index 0..5.
using TeamAssignment = std::map<std::string, int, std::less<>>;

struct FormationTemplate {
  std::string_view key;
  std::span<const engine::Vec2> front;
  std::span<const engine::Vec2> back;
  int size() const { return static_cast<int>(front.size() + back.size()); }
};

struct FormationSlot {
  FormationRow row = FormationRow::FRONT;
  FormationLane lane = FormationLane::MID;
  engine::Vec2 pos;  // after lane stretching and mirroring
};

class Formation {
 public:
  using Units = std::span<FormationUnit* const>;

  static constexpr double SCREEN_WIDTH = 1152.0;
  static constexpr double LANE_TOP_DEFAULT = 352.0;
  static constexpr double LANE_BOTTOM = 512.0;
  static constexpr std::string_view DEFAULT_KEY = "3/3";
  static constexpr std::string_view SAVE_PATH = "formations.cfg";
  // A walk to a slot (when an owner of the movement is given) takes this long, in game time.
  static constexpr double WALK_SECONDS = 0.25;

  // The shared back row of three ("3/3", "2/3", "1/3").
  static const std::array<engine::Vec2, 3> BACK_3;
  // "3/3", "2/3", "3/2", "2/2", "1/3", "1/2", "2/1".
  static const std::span<const FormationTemplate> TEMPLATES;

  // Lanes of the current battle; the battle driver sets them for a stage and resets them after.
  static inline double battle_top_y = LANE_TOP_DEFAULT;
  static inline double battle_bottom_y = LANE_BOTTOM;
  static void reset_lanes();

  // nullptr for an unknown key.
  static const FormationTemplate* find_template(std::string_view key);
  // Allowed templates for that many units, the default first (counts clamp to 3..6).
  static std::span<const std::string_view> options_for(int count);
  // A template y moved onto the current battle's lanes (352 -> top lane, 512 -> bottom lane).
  static double lane_y(double y);
  // The slot list of a template; empty for an unknown key.
  static std::vector<FormationSlot> slots(std::string_view key, bool mirrored = false);
  // The position of the slot with that row and lane (as in `slots`); nothing when there is none.
  static std::optional<engine::Vec2> slot_position(std::string_view key, bool mirrored, FormationRow row,
                                                   FormationLane lane);

  // Puts unit i on slot `slot_indices[i]`: row and lane, drawing order y / 4, position. With a
  // `mover` inside a tree each unit walks there over WALK_SECONDS (quadratic ease-out, game time,
  // bound to the mover); otherwise it jumps. Units without a valid index stay where they are.
  static void place(Units units, std::string_view key, std::span<const int> slot_indices, bool mirrored = false,
                    engine::Node* mover = nullptr);
  // The player's side by an assignment keyed by hero id (not mirrored).
  static void apply(Units units, std::string_view key, const TeamAssignment& assignment,
                    engine::Node* mover = nullptr);
  // The right-hand side, mirrored, at once; an empty or unknown key takes the default template
  // for the count, and indices that do not match the units one to one the default arrangement.
  static void arrange_opponents(Units units, std::string_view key = "", std::span<const int> slot_indices = {});

  // Slot index per unit by role: DEFENSE first, other ranged units last, list order otherwise.
  static std::vector<int> default_slot_indices(Units units, std::string_view key);
  static TeamAssignment default_assignment(Units units, std::string_view key);
  // Whether a stored template and assignment (hero id -> index) fit these units.
  static bool is_valid(Units units, std::string_view key, const json& assignment);

  struct Resolved {
    std::string key;
    TeamAssignment assignment;
    bool saved = false;
  };
  // The stored formation of a section when valid, else the default for the unit count.
  static Resolved resolve(Units units, std::string_view stage_id);

  // Write one section (heroes, template, assignment); other sections are kept.
  static void save(std::string_view stage_id, Units units, std::string_view key, const TeamAssignment& assignment);
  static void save_raw(std::string_view section, std::string_view key, const TeamAssignment& assignment);
  // The stored assignment of a section written with "3/3", unchecked; an empty map otherwise.
  static json load_raw(std::string_view section);

  // A whole-number slot out of a stored value (numbers and numeric text); -1 when it is none.
  static int slot_value(const json& v);
  static json to_json(const TeamAssignment& assignment);
};

}  // namespace torlune::data
