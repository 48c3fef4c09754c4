#include "battle/team_bonus.hpp"

#include <algorithm>

#include <boost/container/small_vector.hpp>

#include "data/team_roster.hpp"

namespace torlune::battle {

TeamBonusResult TeamBonus::evaluate_elements(std::span<const std::string_view> words) {
  // Counts per natural element in order of first appearance (at most a handful of words).
  struct Count {
    std::string_view word;
    int n;
  };
  boost::container::small_vector<Count, 8> counts;
  int jokers = 0;
  for (std::string_view w : words) {
    if (w.empty()) continue;
    if (std::find(JOKERS.begin(), JOKERS.end(), w) != JOKERS.end()) {
      ++jokers;
      continue;
    }
    auto it = std::find_if(counts.begin(), counts.end(), [&](const Count& c) { return c.word == w; });
    if (it == counts.end()) {
      counts.push_back({w, 1});
    } else {
      ++it->n;
    }
  }
  TeamBonusResult r;
  const Count* best = nullptr;
  for (const Count& c : counts) {
    if (best == nullptr || c.n > best->n) best = &c;  // strict: the first seen wins a tie
  }
  if (best == nullptr) return r;
  r.element = std::string(best->word);
  r.count = best->n + jokers;
  for (size_t i = 0; i < TIERS.size(); ++i) {
    if (TIERS[i].heroes <= r.count) r.tier = static_cast<int>(i);
  }
  if (r.tier >= 0) {
    r.hp = TIERS[static_cast<size_t>(r.tier)].hp;
    r.atk = TIERS[static_cast<size_t>(r.tier)].atk;
  }
  return r;
}

std::string TeamBonus::element_of(std::string_view hero_id) {
  const data::HeroDetails* d = data::TeamRoster::details(hero_id);
  return d == nullptr ? std::string() : std::string(d->element);
}

TeamBonusResult TeamBonus::evaluate(std::span<const std::string> hero_ids) {
  // The catalogue never changes, so the bonus follows from the ids alone: the last line-up's
  // is kept (a player fights with the same team again and again).
  static std::vector<std::string> last_ids;
  static TeamBonusResult last;
  if (!last_ids.empty() && std::equal(hero_ids.begin(), hero_ids.end(), last_ids.begin(), last_ids.end())) {
    return last;
  }
  // The catalogue's element words stay where they are: no text is copied.
  boost::container::small_vector<std::string_view, 8> words;
  for (const std::string& id : hero_ids) {
    const data::HeroDetails* d = data::TeamRoster::details(id);
    words.push_back(d == nullptr ? std::string_view() : d->element);
  }
  last = evaluate_elements({words.data(), words.size()});
  last_ids.assign(hero_ids.begin(), hero_ids.end());
  return last;
}

}  // namespace torlune::battle
