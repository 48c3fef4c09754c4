/*
 * Reads stored teams, cleans them into line-ups of copy key to slot, and stores new ones. Each raw
 * record goes through `_clean`; `for_stage` falls back on `main_assignment`, and
 * `battle_assignment` adds guests to that result and trims it. Saving writes the file first and
 * goes on to the server only when signed in.
 */
#include "data/team_plan.hpp"

#include <algorithm>
#include <utility>

#include "backend/backend.hpp"
#include "data/hero_tables.hpp"
#include "data/stage_db.hpp"
#include "data/stage_server.hpp"
#include "data/team_roster.hpp"

namespace torlune::data {
namespace {

// Gives the backend only after its rules are registered; code here should take it from this
// function rather than from `Backend::instance`.
backend::Backend& be() {
  tables::ensure_backend_rules();
  return backend::Backend::instance();
}

const std::array<int, 6>& fill_order(std::string_view hero_id) {
  return TeamPlan::is_ranged(hero_id) ? TeamPlan::RANGED_ORDER : TeamPlan::PRIORITY;
}

bool is_guest_key(std::string_view key, const std::vector<std::string>& guests) {
  // Guests are keyed by hero id and the player's heroes by copy id, so a key that is a copy
  // belongs to the player even if the guest list names it.
  return std::find(guests.begin(), guests.end(), key) != guests.end() && !be().is_copy(key);
}

}  // namespace

int TeamPlan::number(int slot) {
  for (std::size_t i = 0; i < PRIORITY.size(); ++i)
    if (PRIORITY[i] == slot) return static_cast<int>(i) + 1;
  return 0;
}

bool TeamPlan::is_ranged(std::string_view hero_id) {
  const HeroEntry* row = TeamRoster::hero(hero_id);
  return row && row->ranged;
}

bool TeamPlan::_has_hero(const TeamAssignment& assignment, std::string_view hero_id) {
  auto& backend = be();
  for (const auto& [key, slot] : assignment)
    if (backend.copy_hero(key) == hero_id) return true;
  return false;
}

int TeamPlan::_free_slot(const TeamAssignment& assignment, std::string_view key) {
  // A ranged hero finding slots 4 and 3 held gets 5; a melee hero finding slot 1 held gets 0. The
  // key may be a copy id or a hero id, hence the lookup of its hero.
  for (int slot : fill_order(be().copy_hero(key))) {
    bool held = std::any_of(assignment.begin(), assignment.end(), [&](const auto& e) { return e.second == slot; });
    if (!held) return slot;
  }
  return 0;
}

TeamAssignment TeamPlan::_clean(const json& raw, int limit) {
  TeamAssignment out;
  if (!raw.is_object() || limit <= 0) return out;
  auto& backend = be();
  std::vector<std::pair<std::string, int>> kept;
  for (const auto& [key, value] : raw.items()) {
    // A hero id without an owned copy yields an empty text, and the entry is dropped below.
    std::string copy = backend.is_copy(key) ? key : backend.best_copy(key);
    const int slot = Formation::slot_value(value);
    if (copy.empty() || slot < 0 || slot >= SLOT_COUNT) continue;
    kept.emplace_back(std::move(copy), slot);
  }
  // Sorting comes before the limit so that the cut hits the worst places: slots 5, 0 and 1 under a
  // limit of 2 keep 1 and 0. The sort is stable, so of two entries for one slot the earlier in the
  // record wins.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto& a, const auto& b) { return number(a.second) < number(b.second); });
  std::vector<std::string> heroes;
  for (auto& [copy, slot] : kept) {
    if (static_cast<int>(out.size()) >= limit) break;
    std::string hero = backend.copy_hero(copy);
    const int s = slot;
    bool slot_taken = std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.second == s; });
    // A skipped entry does not count towards the limit, so a later one can still fill the place.
    // Of two copies of one hero the better placed stays.
    if (slot_taken || std::find(heroes.begin(), heroes.end(), hero) != heroes.end() || out.count(copy)) continue;
    heroes.push_back(std::move(hero));
    out.emplace(std::move(copy), slot);
  }
  return out;
}

TeamAssignment TeamPlan::main_assignment() {
  TeamAssignment team = _clean(Formation::load_raw(StageDB::MAIN_TEAM), SLOT_COUNT);
  auto& backend = be();
  for (const HeroEntry& hero : TeamRoster::HEROES) {
    if (static_cast<int>(team.size()) >= SLOT_COUNT) break;
    if (_has_hero(team, hero.id)) continue;
    std::string copy = backend.best_copy(hero.id);
    if (copy.empty()) continue;
    // Fewer than six entries with distinct slots leave at least one slot free here. The slot is
    // found before `copy` is moved away.
    const int slot = _free_slot(team, copy);
    team.emplace(std::move(copy), slot);
  }
  return team;
}

json TeamPlan::_stage_saved(std::string_view team_key) {
  auto& backend = be();
  if (backend.is_signed_in()) {
    json cached = StageServer::instance().stage_team(team_key);
    // An empty cached team counts as none, and the file section is read instead.
    if (cached.is_object() && !cached.empty()) return cached;
  }
  return Formation::load_raw(team_key);
}

TeamAssignment TeamPlan::for_stage(std::string_view stage_id) {
  const std::string key = StageDB::team_key(stage_id);
  const int limit = StageDB::hero_limit(key);
  TeamAssignment team = _clean(_stage_saved(key), limit);
  if (!team.empty()) return team;
  // The main team is cleaned a second time to fit the limit: a full team under a limit of 4 keeps
  // slots 1, 0, 2 and 4.
  return _clean(Formation::to_json(main_assignment()), limit);
}

TeamAssignment TeamPlan::battle_assignment(std::string_view stage_id, const std::vector<std::string>& guests) {
  TeamAssignment lineup = for_stage(stage_id);
  auto& backend = be();
  for (const std::string& guest : guests) {
    // A guest whose hero the player owns is not added, even when that hero is not in the line-up.
    if (!backend.best_copy(guest).empty() || lineup.count(guest)) continue;
    const int slot = _free_slot(lineup, guest);
    lineup.emplace(guest, slot);
  }
  const int limit = StageDB::hero_limit(StageDB::team_key(stage_id));
  // Removes one of the player's heroes per round. With slots 1, 0, 2 and 4 under a limit of 4, a
  // melee guest takes slot 3; the guest is passed over, and the hero in slot 4 leaves as the worst
  // placed of the others.
  while (static_cast<int>(lineup.size()) > limit) {
    auto worst = lineup.end();
    for (auto it = lineup.begin(); it != lineup.end(); ++it) {
      if (is_guest_key(it->first, guests)) continue;
      if (worst == lineup.end() || number(it->second) > number(worst->second)) worst = it;
    }
    if (worst == lineup.end()) break;  // guests only: they all stay
    lineup.erase(worst);
  }
  return lineup;
}

backend::Reply<backend::RpcResult> TeamPlan::save_main(const TeamAssignment& assignment) {
  Formation::save_raw(StageDB::MAIN_TEAM, KEY, assignment);
  auto& backend = be();
  // A finished reply lets callers await the result the same way whether signed in or not.
  if (!backend.is_signed_in()) return backend::Reply<backend::RpcResult>::ready(backend::RpcResult::success(nullptr));
  const json map = Formation::to_json(assignment);
  // Written before the server is asked, so the save shows the new team while the call is still
  // running.
  backend.save()["team"] = {{"template", std::string(KEY)}, {"assignment", map}};
  return StageServer::instance().save_team(KEY, map);
}

void TeamPlan::save_stage(std::string_view stage_id, const TeamAssignment& assignment) {
  Formation::save_raw(stage_id, KEY, assignment);
  auto& backend = be();
  if (!backend.is_signed_in()) return;
  StageServer::instance().save_stage_team(stage_id, Formation::to_json(assignment));  // sent and forgotten
}

}  // namespace torlune::data
