/*
 * Stands in for the battle's effect and sound output by appending each request to public vectors,
 * in call order within each vector. A test hands the sinks to the battle, runs it, then reads the
 * vectors or the texts() and names() shortcuts. Names and texts are copied into strings, while
 * units are kept as bare pointers.
 */
#pragma once
// Presentation sinks that record what the battle asked for: words, numbers, effects and sounds.
#include <string>
#include <vector>

#include "battle/battle_unit.hpp"
#include "battle/effect_sink.hpp"
#include "battle/sound_sink.hpp"

namespace torlune::test {

class RecordingEffects : public battle::EffectSink {
 public:
  struct Word {
    // Not owned: follow it only while the unit is alive, though comparing addresses in a test
    // needs no more than that.
    const battle::BattleUnit* unit;
    std::string text;
    battle::Rgb color;
  };
  struct Number {
    const battle::BattleUnit* unit;
    int amount;
    double multiplier;
    bool crit;
  };
  struct Fx {
    std::string recipe;
    const battle::BattleUnit* unit;
  };

  void popup_damage(battle::BattleUnit& u, int amount, double multiplier) override {
    // The crit flag is read from the unit at this moment, so the battle must set last_hit_was_crit
    // before asking for the popup.
    damage.push_back({&u, amount, multiplier, u.last_hit_was_crit});
  }
  // Heals share the Number record, with multiplier 1.0 and crit false as fixed fillers.
  void popup_heal(battle::BattleUnit& u, int amount) override { heals.push_back({&u, amount, 1.0, false}); }
  // A miss lands in the same list as popup texts, so texts() shows it in sequence with them.
  void popup_miss(battle::BattleUnit& u) override { words.push_back({&u, "MISS", {}}); }
  void popup_text(battle::BattleUnit& u, std::string_view text, battle::Rgb color, bool) override {
    words.push_back({&u, std::string(text), color});
  }
  void bind_status_visuals(battle::BattleUnit& u) override { ++bound; }
  void shake(double strength) override { shakes.push_back(strength); }
  void skill_fx(std::string_view recipe, const battle::FxArgs& args) override {
    fx.push_back({std::string(recipe), args.unit});
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Word& w : words) out.push_back(w.text);
    return out;
  }
  void clear() {
    words.clear();
    damage.clear();
    heals.clear();
    fx.clear();
    shakes.clear();
  }

  std::vector<Word> words;
  std::vector<Number> damage;
  std::vector<Number> heals;
  std::vector<Fx> fx;
  std::vector<double> shakes;
  int bound = 0;
};

class RecordingSounds : public battle::SoundSink {
 public:
  void play(std::string_view name, double volume_db) override { played.push_back({std::string(name), volume_db}); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& p : played) out.push_back(p.first);
    return out;
  }
  std::vector<std::pair<std::string, double>> played;
};

}  // namespace torlune::test
