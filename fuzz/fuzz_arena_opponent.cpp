// libFuzzer target: another player's arena entry as the opponent list delivers it. Any bytes that
// parse as JSON must read into an opponent without a crash, and its defence must be one a real
// player could hold: cleaning it again changes nothing and its power can be computed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json.hpp"
#include "data/arena_db.hpp"
#include "data/power_score.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torlune;
  const json entry = core::parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (entry.is_discarded()) return 0;
  const data::ArenaOpponent o = data::ArenaOpponent::from_json(entry);
  if (o.snapshot.heroes.size() > 5) std::abort();
  if (data::ArenaDB::clean_loadouts(o.snapshot.heroes) != o.snapshot.heroes) std::abort();
  if (o.snapshot.guild_bonus && (*o.snapshot.guild_bonus < 0.0 || *o.snapshot.guild_bonus > 0.05)) std::abort();
  for (const auto& h : o.snapshot.heroes) {
    if (data::PowerScore::for_loadout(h) < 0) std::abort();
  }
  return 0;
}
