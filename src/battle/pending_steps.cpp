#include "battle/pending_steps.hpp"

#include <boost/container/small_vector.hpp>

#include "engine/scene_tree.hpp"

namespace torlune::battle {

void PendingSteps::run(std::uint32_t id) {
  // Mostly one step waits under the id: take it out and run it.
  const auto n = _waiting.size();
  std::size_t first = 0;
  while (first < n && _waiting[first].id != id) ++first;
  if (first == n) return;
  std::size_t others = first + 1;
  while (others < n && _waiting[others].id != id) ++others;
  if (others == n) {
    const Step step = std::move(_waiting[first].step);
    _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(first));
    step();
    return;
  }
  boost::container::small_vector<Step, 4> due;
  auto kept = _waiting.begin();
  for (auto it = _waiting.begin(); it != _waiting.end(); ++it) {
    if (it->id == id) {
      due.push_back(std::move(it->step));
    } else {
      if (kept != it) *kept = std::move(*it);
      ++kept;
    }
  }
  _waiting.erase(kept, _waiting.end());
  for (const Step& step : due) step();
}

void PendingSteps::run_after(engine::Node& owner, double seconds, std::uint32_t id) {
  owner.tree().add_timer(&owner, seconds, engine::Repeat::No, [this, id] { run(id); });
}

void PendingSteps::after(engine::Node& owner, double seconds, Step step) {
  const std::uint32_t id = open();
  add(id, std::move(step));
  run_after(owner, seconds, id);
}

}  // namespace torlune::battle
