#pragma once
// Which hero copies fight, and in which slot of the "3/3" template, for every team the game
// keeps: the main team (`team`), one per stage id, and the mode teams (`tower`, `dungeon`,
// `worldboss`, `arena`, `arena_def`).
//
// A static class without state of its own: teams live in formations.cfg (one section per team
// key) and, signed in, in the save's `team` entry and the backend's stage-team cache. Every team
// read from there passes through `_clean`, so a record naming unknown heroes, a hero twice or a
// slot outside 0..5 never reaches the six slots.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "backend/reply.hpp"
#include "backend/rpc_result.hpp"
#include "core/json.hpp"
#include "data/formation.hpp"

namespace torlune::data {

class TeamPlan {
 public:
  static constexpr int SLOT_COUNT = 6;
  static constexpr std::string_view KEY = Formation::DEFAULT_KEY;
  // Fill order of melee heroes, and the priority order of the slots.
  static constexpr std::array<int, 6> PRIORITY{1, 0, 2, 4, 3, 5};
  // Fill order of ranged heroes: the middle of the back row first.
  static constexpr std::array<int, 6> RANGED_ORDER{4, 3, 5, 1, 0, 2};

  // The slot's place in PRIORITY plus 1 (slot 1 -> 1, slot 5 -> 6); 0 outside 0..5.
  static int number(int slot);
  // Whether a hero fights from range (the catalogue's flag; unknown ids are melee).
  static bool is_ranged(std::string_view hero_id);

  // The main team, topped up to six heroes in catalogue order.
  static TeamAssignment main_assignment();
  // Stores the main team in the file and, signed in, in the save and on the server. The answer
  // is the server's (at once a success when signed out); the file and the save hold the team
  // either way.
  static backend::Reply<backend::RpcResult> save_main(const TeamAssignment& assignment);
  // The team of a stage id or team key, cleaned to that key's hero limit; the main team when
  // nothing of its own is stored.
  static TeamAssignment for_stage(std::string_view stage_id);
  // Stores a stage team in the file and, signed in, in the stage-team cache and on the server.
  static void save_stage(std::string_view stage_id, const TeamAssignment& assignment);
  // The line-up of a fight: the stage team plus the guests the player does not own (keyed by
  // hero id), the player's worst-placed heroes leaving while it is over the limit.
  static TeamAssignment battle_assignment(std::string_view stage_id, const std::vector<std::string>& guests = {});

  // True when some key is a copy of the hero.
  static bool _has_hero(const TeamAssignment& assignment, std::string_view hero_id);
  // The first slot, in the fill order of the key's hero, that nobody holds; 0 when all are held.
  static int _free_slot(const TeamAssignment& assignment, std::string_view key);
  // Owned copies only (a hero id becomes its best copy), slots 0..5 once each, one copy per hero,
  // at most `limit` entries, the best-priority slots kept.
  static TeamAssignment _clean(const json& raw, int limit);
  // The raw stored team of a key: the stage-team cache when signed in and it holds one there,
  // else the file section.
  static json _stage_saved(std::string_view team_key);
};

}  // namespace torlune::data
