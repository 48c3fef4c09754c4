/*
 * Turns fixed template positions, written for the left-hand side, into slots on the current
 * battle's lanes and moves units onto them. The player's side and the opponents both reduce their
 * input to one slot index per unit and go through the same placing step. The lane limits are
 * shared static state read when slots are computed, so they must be set before units are placed;
 * changing them moves nobody already standing. Saved formations are written section by section,
 * and resolving one checks it against the units before using it, falling back to the default
 * arrangement by role.
 */
#include "data/formation.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <boost/container/small_vector.hpp>
#include <boost/container/static_vector.hpp>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "engine/node.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"

namespace torlune::data {

using engine::Vec2;

const std::array<Vec2, 3> Formation::BACK_3{Vec2{110, 352}, Vec2{200, 432}, Vec2{110, 512}};

namespace {

// Positions in each array run from top to bottom, because lane_of derives the lane from the index
// alone. Front arrays have the larger x, nearer the middle of the screen.
constexpr Vec2 FRONT_3[] = {{290, 352}, {380, 432}, {290, 512}};
constexpr Vec2 FRONT_2[] = {{330, 360}, {330, 504}};
constexpr Vec2 BACK_2_WIDE[] = {{150, 360}, {150, 504}};
constexpr Vec2 BACK_2[] = {{170, 360}, {170, 504}};
constexpr Vec2 FRONT_1_DEEP[] = {{360, 432}};
constexpr Vec2 FRONT_1[] = {{340, 432}};
constexpr Vec2 BACK_2_NEAR[] = {{180, 360}, {180, 504}};
constexpr Vec2 BACK_1[] = {{170, 432}};

// Each row holds spans, not copies, so the position arrays need static storage. The order of front
// and back here is what gives a slot index its meaning.
const FormationTemplate TEMPLATE_ROWS[] = {
    {"3/3", FRONT_3, Formation::BACK_3},  {"2/3", FRONT_2, Formation::BACK_3},
    {"3/2", FRONT_3, BACK_2_WIDE},        {"2/2", FRONT_2, BACK_2},
    {"1/3", FRONT_1_DEEP, Formation::BACK_3}, {"1/2", FRONT_1, BACK_2_NEAR},
    {"2/1", FRONT_2, BACK_1},
};

// The first entry of each options list is the default, taken with `front()`, so no list may be
// empty and each key must have a row in TEMPLATE_ROWS.
constexpr std::string_view OPTIONS_3[] = {"1/2", "2/1"};
constexpr std::string_view OPTIONS_4[] = {"2/2", "1/3"};
constexpr std::string_view OPTIONS_5[] = {"2/3", "3/2"};
constexpr std::string_view OPTIONS_6[] = {"3/3"};

constexpr double LANE_TOLERANCE = 1e-3;

FormationLane lane_of(std::size_t index, std::size_t row_size) {
  // A row of two has no middle lane, and a single position is the middle one.
  if (row_size == 1) return FormationLane::MID;
  if (row_size == 2) return index == 0 ? FormationLane::TOP : FormationLane::BOTTOM;
  if (index == 0) return FormationLane::TOP;
  return index == 1 ? FormationLane::MID : FormationLane::BOTTOM;
}

void walk(FormationUnit* unit, Vec2 to, engine::Node* mover) {
  // The start point is read once, now; the walk runs from here even if something else moves the
  // unit before the first step.
  Vec2 from = unit->position();
  auto& tween = engine::create_tween(mover);
  if (engine::Node* node = unit->formation_node()) {
    // Bound to the unit's node as well: a unit freed mid-walk is never touched again.
    tween.tween_property(node, [unit](engine::Node*, Vec2 p) { unit->set_position(p); }, from, to,
                         Formation::WALK_SECONDS)
        .trans(engine::Trans::Quad)
        .ease(engine::Ease::Out);
  } else {
    // Without a node the tween is tied to the mover alone, so the unit must live at least as long
    // as the walk.
    tween.tween_method<Vec2>([unit](Vec2 p) { unit->set_position(p); }, from, to, Formation::WALK_SECONDS)
        .trans(engine::Trans::Quad)
        .ease(engine::Ease::Out);
  }
}

std::vector<std::string> hero_ids(Formation::Units units) {
  std::vector<std::string> out;
  out.reserve(units.size());
  // A null unit gives an empty id instead of being left out, so the list keeps the length and
  // order of `units`.
  for (const FormationUnit* u : units) out.push_back(u ? u->hero_data().hero_id : std::string());
  return out;
}

bool load_file(core::ConfigFile& file) {
  // A missing file and an unreadable one are treated alike: there is no saved formation.
  return file.load(core::user_path(Formation::SAVE_PATH)) == core::ConfigFile::LoadResult::Ok;
}

void write_section(std::string_view section, const json& heroes, std::string_view key,
                   const TeamAssignment& assignment) {
  // A missing or unreadable file is an empty one; whatever else it held stays.
  core::ConfigFile::update(core::user_path(Formation::SAVE_PATH), [&](core::ConfigFile& file) {
    file.set_value(section, "heroes", heroes);
    file.set_value(section, "template", std::string(key));
    file.set_value(section, "assignment", Formation::to_json(assignment));
    return true;
  });
}

}  // namespace

const std::span<const FormationTemplate> Formation::TEMPLATES{TEMPLATE_ROWS};

void Formation::reset_lanes() {
  battle_top_y = LANE_TOP_DEFAULT;
  battle_bottom_y = LANE_BOTTOM;
}

const FormationTemplate* Formation::find_template(std::string_view key) {
  for (const auto& t : TEMPLATES)
    if (t.key == key) return &t;
  return nullptr;
}

std::span<const std::string_view> Formation::options_for(int count) {
  // Out-of-range counts borrow the nearest list: two units get "1/2" and leave a slot empty, while
  // eight get "3/3", whose six slots can't hold them all.
  switch (std::clamp(count, 3, 6)) {
    case 3: return OPTIONS_3;
    case 4: return OPTIONS_4;
    case 5: return OPTIONS_5;
    default: return OPTIONS_6;
  }
}

double Formation::lane_y(double y) {
  // With both lanes at their defaults y comes back untouched, free of rounding from the division
  // below.
  if (std::fabs(battle_top_y - LANE_TOP_DEFAULT) < LANE_TOLERANCE &&
      std::fabs(battle_bottom_y - LANE_BOTTOM) < LANE_TOLERANCE) {
    return y;
  }
  // Linear stretch: with lanes at 300 and 500, a y of 432 is 80 of 160 down and becomes 300 + 80 *
  // 200 / 160 = 400.
  return battle_top_y + (y - LANE_TOP_DEFAULT) * (battle_bottom_y - battle_top_y) / (LANE_BOTTOM - LANE_TOP_DEFAULT);
}

namespace {

// Slot i of a template row, on the current lanes.
FormationSlot slot_of(std::span<const Vec2> row, std::size_t i, FormationRow which, bool mirrored) {
  double x = row[i].x;
  // Only x is mirrored, so 290 becomes 862 while row and lane stay the same on both sides.
  if (mirrored) x = Formation::SCREEN_WIDTH - x;
  return {which, lane_of(i, row.size()), Vec2{static_cast<float>(x), static_cast<float>(Formation::lane_y(row[i].y))}};
}

// Every template has at most three front and three back positions.
using SlotBuffer = boost::container::static_vector<FormationSlot, 6>;

// The slots of a template (as `slots`), into a buffer on the stack.
SlotBuffer slot_buffer(const FormationTemplate* t, bool mirrored) {
  // Front slots go in before back slots, which makes the position in this buffer the slot index.
  // The capacity is fixed at six, so a larger template would need a larger buffer.
  SlotBuffer out;
  if (!t) return out;
  for (std::size_t i = 0; i < t->front.size(); ++i) out.push_back(slot_of(t->front, i, FormationRow::FRONT, mirrored));
  for (std::size_t i = 0; i < t->back.size(); ++i) out.push_back(slot_of(t->back, i, FormationRow::BACK, mirrored));
  return out;
}

// Slot index per unit by role (see default_slot_indices), written to `out`.
template <class Out>
void default_indices(Formation::Units units, Out& out) {
  // The DEFENSE test comes before the ranged one, so a ranged defender still stands in front. A
  // null unit counts with the middle group and uses up an index, which keeps the numbering in step
  // with the list.
  auto frontness = [&](std::size_t i) {
    const FormationUnit* u = units[i];
    if (!u) return 1;
    if (u->hero_data().role == HeroRole::DEFENSE) return 0;
    return u->is_ranged() ? 3 : 1;
  };
  // A stable ordering by frontness: defenders, then the others, then the ranged, each group in
  // list order.
  out.assign(units.size(), 0);
  // The counter runs on across the groups, so indices are 0 to n-1 without gaps. For a ranged
  // unit, a defender and another melee unit the groups are 3, 0, 1 and the result is 2, 0, 1.
  int next = 0;
  // Must list each value frontness can return; a unit of an unlisted group would keep the initial
  // 0 and share the first slot.
  for (const int group : {0, 1, 3}) {
    for (std::size_t i = 0; i < units.size(); ++i) {
      if (frontness(i) == group) out[i] = next++;
    }
  }
}

}  // namespace

std::vector<FormationSlot> Formation::slots(std::string_view key, bool mirrored) {
  const SlotBuffer buffer = slot_buffer(find_template(key), mirrored);
  return std::vector<FormationSlot>(buffer.begin(), buffer.end());
}

std::optional<Vec2> Formation::slot_position(std::string_view key, bool mirrored, FormationRow row,
                                             FormationLane lane) {
  const FormationTemplate* t = find_template(key);
  if (!t) return std::nullopt;
  const std::span<const Vec2> cells = row == FormationRow::FRONT ? t->front : t->back;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Asking for a lane the row lacks, such as the front middle of "2/3", finds nothing and ends
    // in nullopt.
    if (lane_of(i, cells.size()) == lane) return slot_of(cells, i, row, mirrored).pos;
  }
  return std::nullopt;
}

void Formation::place(Units units, std::string_view key, std::span<const int> slot_indices, bool mirrored,
                      engine::Node* mover) {
  // Computed once with the lanes as they are now. An unknown key gives an empty list, so the index
  // test below skips all units.
  const SlotBuffer list = slot_buffer(find_template(key), mirrored);
  const bool walking = mover && mover->is_inside_tree();
  for (std::size_t i = 0; i < units.size() && i < slot_indices.size(); ++i) {
    FormationUnit* unit = units[i];
    const int index = slot_indices[i];
    // Negative indices are how apply marks a unit without a slot. Two units given the same index
    // are not caught here; is_valid checks that for stored teams.
    if (!unit || index < 0 || index >= static_cast<int>(list.size())) continue;
    const FormationSlot& slot = list[static_cast<std::size_t>(index)];
    unit->set_grid_position(slot.row, slot.lane);
    // Row, lane and drawing order change at once even if the unit still has to walk. A y of 432
    // gives 108 and 504 gives 126, so units lower on the field get the higher index.
    unit->set_z_index(static_cast<int>(slot.pos.y / 4.0f));
    if (walking) {
      walk(unit, slot.pos, mover);
    } else {
      unit->set_position(slot.pos);
    }
  }
}

void Formation::apply(Units units, std::string_view key, const TeamAssignment& assignment, engine::Node* mover) {
  std::vector<int> indices;
  indices.reserve(units.size());
  for (const FormationUnit* u : units) {
    // A null unit or one missing from the assignment becomes -1 and stays where it is; assignment
    // entries without a unit are ignored.
    auto it = u ? assignment.find(u->hero_data().hero_id) : assignment.end();
    indices.push_back(it == assignment.end() ? -1 : it->second);
  }
  place(units, key, indices, false, mover);
}

void Formation::arrange_opponents(Units units, std::string_view key, std::span<const int> slot_indices) {
  if (units.empty()) return;
  std::string_view use = key;
  // Only the key is replaced here; indices whose number matches the units are still used with the
  // new template.
  if (use.empty() || !find_template(use)) use = options_for(static_cast<int>(units.size())).front();
  if (slot_indices.size() != units.size()) {
    // Six indices fit inside the vector itself, so a usual team needs no heap allocation.
    boost::container::small_vector<int, 6> defaults;
    default_indices(units, defaults);
    place(units, use, {defaults.data(), defaults.size()}, true);
  } else {
    place(units, use, slot_indices, true);
  }
}

// The key is not used: the indices are the same for every template, but their meaning is not.
// Index 2 is the back top slot in "2/2" and the front bottom slot in "3/2".
std::vector<int> Formation::default_slot_indices(Units units, std::string_view /*key*/) {
  std::vector<int> out;
  default_indices(units, out);
  return out;
}

TeamAssignment Formation::default_assignment(Units units, std::string_view key) {
  TeamAssignment out;
  const auto indices = default_slot_indices(units, key);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i]) out[units[i]->hero_data().hero_id] = indices[i];
  }
  return out;
}

bool Formation::is_valid(Units units, std::string_view key, const json& assignment) {
  const FormationTemplate* t = find_template(key);
  if (!t || !assignment.is_object()) return false;
  // "3/3" is accepted for any number of units, leaving slots empty; other templates must be among
  // the options for the count.
  if (key != DEFAULT_KEY) {
    auto allowed = options_for(static_cast<int>(units.size()));
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) return false;
  }
  std::set<int> used;
  for (const std::string& id : hero_ids(units)) {
    auto it = assignment.find(id);
    if (it == assignment.end()) return false;
    const int index = slot_value(*it);
    // For three units on "2/1", indices 0, 1, 2 pass, while 0, 1, 1 fails as a repeat and 3 is
    // past the last slot.
    if (index < 0 || index >= t->size() || !used.insert(index).second) return false;
  }
  // All units were found by now, so a different size means the assignment names heroes who are not
  // in this team.
  return assignment.size() == units.size();
}

Formation::Resolved Formation::resolve(Units units, std::string_view stage_id) {
  core::ConfigFile file;
  if (load_file(file) && file.has_section(stage_id)) {
    json key = file.get_value(stage_id, "template", "");
    json assignment = file.get_value(stage_id, "assignment", json::object());
    // The type is tested first because get_ref needs a string, and the file may hold some other
    // value there.
    if (key.is_string() && is_valid(units, key.get_ref<const std::string&>(), assignment)) {
      Resolved out{key.get<std::string>(), {}, true};
      // Converted once more because a valid entry may be stored as text, such as "2".
      for (const auto& [id, v] : assignment.items()) out.assignment[id] = slot_value(v);
      return out;
    }
  }
  std::string_view fallback = options_for(static_cast<int>(units.size())).front();
  return {std::string(fallback), default_assignment(units, fallback), false};
}

void Formation::save(std::string_view stage_id, Units units, std::string_view key, const TeamAssignment& assignment) {
  write_section(stage_id, json(hero_ids(units)), key, assignment);
}

void Formation::save_raw(std::string_view section, std::string_view key, const TeamAssignment& assignment) {
  json heroes = json::array();
  // The heroes come from the map's keys, so they are listed in sorted order, not in team order as
  // save does.
  for (const auto& [id, slot] : assignment) heroes.push_back(id);
  write_section(section, heroes, key, assignment);
}

json Formation::load_raw(std::string_view section) {
  core::ConfigFile file;
  if (!load_file(file) || !file.has_section(section)) return json::object();
  const json key = file.get_value(section, "template", "");
  // Slot indices depend on the template, so an assignment saved under another key is not handed
  // out.
  if (!key.is_string() || key.get_ref<const std::string&>() != DEFAULT_KEY) return json::object();
  json assignment = file.get_value(section, "assignment");
  return assignment.is_object() ? assignment : json::object();
}

int Formation::slot_value(const json& v) {
  if (!v.is_number() && !v.is_string()) return -1;
  const double d = core::to_num(v, -1.0);
  // 2 and "2" give 2, while 2.5, negative and non-finite values give -1. The upper bound keeps the
  // cast within int; whether the slot exists in a template is for the caller to check.
  if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d > 1e6) return -1;
  return static_cast<int>(d);
}

json Formation::to_json(const TeamAssignment& assignment) {
  // Starts as an object so that an empty assignment is stored as {} and not as null, which
  // is_valid would reject.
  json out = json::object();
  for (const auto& [id, slot] : assignment) out[id] = slot;
  return out;
}

}  // namespace torlune::data
