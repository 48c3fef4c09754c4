// Combat power is computed for every hero of a sorted list, for every candidate piece during
// automatic equip, and for every candidate when the arena fits a bot to a target power.
#include <benchmark/benchmark.h>

#include "core/rng.hpp"
#include "data/equipment_db.hpp"
#include "data/power_score.hpp"
#include "data/team_roster.hpp"

namespace {

using namespace torlune;

data::HeroLoadout geared(std::string_view hero, int rarity, int upgrade) {
  core::Rng rng(1);
  data::HeroLoadout l;
  l.hero_id = std::string(hero);
  l.level = 20;
  l.ups = {2, 2, 1};
  for (auto slot : data::EquipmentDB::SLOTS) {
    data::GearPiece p = data::EquipmentDB::make_piece(slot, data::EquipmentDB::hero_weapon(hero),
                                                      rarity, 2, rng);
    p.upgrade = upgrade;
    p.enchant_exp = data::EquipmentDB::max_exp(p);
    p.equipped_hero = l.owner();
    data::EquipmentDB::reveal(p);
    l.items.push_back(std::move(p));
  }
  return l;
}

// One hero with ten worn pieces.
void BM_LoadoutPower(benchmark::State& state) {
  const data::HeroLoadout l = geared("vesper", 4, 15);
  for (auto _ : state) benchmark::DoNotOptimize(data::PowerScore::for_loadout(l));
}
BENCHMARK(BM_LoadoutPower);

// A hero list: every catalogue hero, bare and geared.
void BM_RosterPowers(benchmark::State& state) {
  std::vector<data::HeroLoadout> list;
  for (const auto& h : data::TeamRoster::HEROES) {
    list.push_back(geared(h.id, 3, 10));
    data::HeroLoadout bare;
    bare.hero_id = std::string(h.id);
    list.push_back(bare);
  }
  for (auto _ : state) {
    int total = 0;
    for (const auto& l : list) total += data::PowerScore::for_loadout(l);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_RosterPowers);

// Automatic equip of one slot: a bag of candidates, each tried as the worn piece.
void BM_AutoEquipSlot(benchmark::State& state) {
  data::HeroLoadout l = geared("lumi", 2, 5);
  core::Rng rng(2);
  std::vector<data::GearPiece> bag;
  for (int i = 0; i < state.range(0); ++i) {
    data::GearPiece p = data::EquipmentDB::make_piece("helm", "", 1 + i % 4, 1 + i % 3, rng);
    p.upgrade = i % 21;
    bag.push_back(std::move(p));
  }
  for (auto _ : state) {
    int best = 0;
    for (const auto& candidate : bag) {
      data::GearList trial = l.items;
      trial[1] = candidate;
      trial[1].equipped_hero = l.owner();
      best = std::max(best, data::PowerScore::_power_core(l.hero_id, l.owner(), l.level, trial, l.ups).power);
    }
    benchmark::DoNotOptimize(best);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutoEquipSlot)->Arg(50)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
