#include "battle/pending_steps.hpp"

#include <boost/container/small_vector.hpp>

#include "engine/scene_tree.hpp"

namespace torlune::battle {

void PendingSteps::run(std::uint32_t id) {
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
