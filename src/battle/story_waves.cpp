/*
 * Keeps prepared story waves in one process-wide store and hands them out as shared, read-only
 * objects. StoryWaves::get takes a snapshot of the stage, the index and the global tuning values,
 * hashes it and looks for a kept wave with an equal snapshot. On a miss it fills a new wave from
 * StageDB, has the caller's callback work out each monster, and stores the result. The store has
 * no lock, so its callers must not overlap on different threads.
 */
#include "battle/story_waves.hpp"

#include <bit>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/monster_rules.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "data/tr.hpp"

namespace torlune::battle {
namespace {

using data::StageDB;

template <class Map>
auto override_of(const Map& map, std::string_view stage_id) -> std::optional<typename Map::mapped_type> {
  auto it = map.find(stage_id);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// Everything besides the tables that a story wave's monsters are worked out from.
struct WaveInputs {
  std::string stage;
  int index = 0;
  bool thai = false;
  bool hard = false;
  double atk_boost_scale = 1.0;
  double sim_mult = 1.0;
  std::optional<double> power;
  std::optional<std::pair<double, double>> hp_mult;
  std::optional<double> atk_mult;
  std::optional<double> hard_boost;
  std::optional<double> margin;
  std::optional<double> boost;

  // Copies the globals as they are now, so a later change makes a different snapshot. Any further
  // value that a monster comes to depend on must be added here and to operator==, or get would
  // return a wave worked out with the old value.
  static WaveInputs of(std::string_view stage_id, int index) {
    WaveInputs in;
    in.stage = std::string(stage_id);
    in.index = index;
    in.thai = data::is_thai();
    in.hard = StageDB::hard;
    in.atk_boost_scale = StageDB::atk_boost_scale;
    in.sim_mult = data::TeamRoster::sim_mult;
    in.power = override_of(StageDB::power_override, stage_id);
    in.hp_mult = override_of(StageDB::hp_mult_override, stage_id);
    in.atk_mult = override_of(StageDB::atk_mult_override, stage_id);
    in.hard_boost = override_of(StageDB::hard_boost_override, stage_id);
    in.margin = override_of(data::MonsterRules::margin_override, stage_id);
    in.boost = override_of(data::MonsterRules::boost_override, stage_id);
    return in;
  }

  // The numbers compare bit for bit: a kept wave is used only for exactly the same inputs.
  bool operator==(const WaveInputs& o) const {
    // By bits, 0.0 and -0.0 differ, while a NaN matches the same NaN and still finds its kept
    // wave.
    auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    auto same_opt = [&same](const std::optional<double>& a, const std::optional<double>& b) {
      return a.has_value() == b.has_value() && (!a || same(*a, *b));
    };
    return index == o.index && thai == o.thai && hard == o.hard && stage == o.stage &&
           same(atk_boost_scale, o.atk_boost_scale) && same(sim_mult, o.sim_mult) && same_opt(power, o.power) &&
           hp_mult.has_value() == o.hp_mult.has_value() &&
           (!hp_mult || (same(hp_mult->first, o.hp_mult->first) && same(hp_mult->second, o.hp_mult->second))) &&
           same_opt(atk_mult, o.atk_mult) && same_opt(hard_boost, o.hard_boost) && same_opt(margin, o.margin) &&
           same_opt(boost, o.boost);
  }

  // Leaves the tuning numbers out: waves of one stage that differ only in an override share a key,
  // and operator== tells them apart. That is why the store is a multimap.
  std::uint64_t hash() const {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : stage) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ static_cast<std::uint64_t>(index)) * 1099511628211ull;
    return h ^ (thai ? 0x9e3779b97f4a7c15ull : 0) ^ (hard ? 0x5bd1e995ull : 0);
  }
};

struct KeptWave {
  WaveInputs inputs;
  std::shared_ptr<const PreparedWave> wave;
};

// Story stages have a few hundred waves in both languages; past this the store starts anew
// (the training lab can send a stream of overrides).
constexpr std::size_t KEPT_LIMIT = 1024;

std::unordered_multimap<std::uint64_t, KeptWave>& kept() {
  static std::unordered_multimap<std::uint64_t, KeptWave> waves;
  return waves;
}

}  // namespace

std::shared_ptr<const PreparedWave> StoryWaves::get(std::string_view stage_id, int index, const Prepare& prepare) {
  WaveInputs in = WaveInputs::of(stage_id, index);
  const std::uint64_t key = in.hash();
  auto& waves = kept();
  for (auto [it, end] = waves.equal_range(key); it != end; ++it) {
    if (it->second.inputs == in) return it->second.wave;
  }
  auto wave = std::make_shared<PreparedWave>();
  // The definition, level and count come before the loop because the callback receives this
  // half-built wave and may read them.
  wave->wave = StageDB::wave(stage_id, index);
  wave->level = StageDB::wave_level(stage_id, index);
  wave->wave_count = StageDB::wave_count(stage_id);
  wave->monsters.reserve(wave->wave.units.size());
  for (const std::string& id : wave->wave.units) wave->monsters.push_back(prepare(id, *wave));
  // Runs only on a miss: with 1024 waves kept, the next new one empties the store and is then the
  // only entry. Waves already handed out live on through their shared pointers.
  if (waves.size() >= KEPT_LIMIT) waves.clear();
  waves.emplace(key, KeptWave{std::move(in), wave});
  return wave;
}

void StoryWaves::clear() { kept().clear(); }

std::size_t StoryWaves::size() { return kept().size(); }

}  // namespace torlune::battle
