/*
 * Works out whether a copy may take its next awakening step. Backend state is gathered in `check`,
 * while `check_values` depends on its arguments alone.
 */
#include "data/awaken_rules.hpp"

#include <algorithm>

#include "backend/backend.hpp"
#include "data/hero_tables.hpp"
#include "data/level_caps.hpp"

namespace torlune::data {

std::string AwakenCheck::reason() const {
  if (!steps_ok) return "awaken max";
  if (!level_ok) return "level too low";
  if (!account_ok) return "account cap";
  if (!shards_ok) return "not enough shards";
  return {};
}

json AwakenCheck::to_json() const {
  return {{"steps", steps},         {"cap", cap},           {"next_cap", next_cap},
          {"cost", cost},           {"level", level},       {"steps_ok", steps_ok},
          {"shards", shards},       {"level_ok", level_ok}, {"account_need", account_need},
          {"account_ok", account_ok}, {"shards_ok", shards_ok}, {"ok", ok}};
}

// One step done, level 20, 20 shards: cap 20, next_cap 30, cost 20 and account_need 25, so an
// account cap of 25 passes and 24 is refused.
AwakenCheck AwakenRules::check_values(int steps, int level, long long shards, int account_cap) {
  AwakenCheck c;
  c.steps = steps;
  c.level = level;
  c.shards = shards;
  c.cap = cap_of(steps);
  c.next_cap = cap_of(steps + 1);
  c.steps_ok = steps < MAX_SHARD_STEPS;
  c.cost = (c.steps_ok && steps >= 0) ? SHARD_COST[static_cast<size_t>(steps)] : 0;
  c.level_ok = level >= c.cap;
  c.account_need = c.next_cap - ACCOUNT_LEAD;
  c.account_ok = c.account_need <= account_cap;
  // At four steps the cost is 0, which even an empty stock would meet, so steps_ok is tested here
  // too.
  c.shards_ok = shards >= c.cost && c.steps_ok;
  c.ok = c.steps_ok && c.level_ok && c.account_ok && c.shards_ok;
  return c;
}

AwakenCheck AwakenRules::check(std::string_view copy_id) {
  tables::ensure_backend_rules();
  const auto& be = backend::Backend::instance();
  return check_values(std::max(0, be.copy_awaken(copy_id)), be.copy_level(copy_id), be.item_count(SHARD_ITEM),
                      LevelCaps::account_cap());
}

}  // namespace torlune::data
