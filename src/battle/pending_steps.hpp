#pragma once
// The timed steps of one fight waiting for their moment. Each waits here under an id and the
// engine's timer carries only this queue and the id, a callback small enough to need no
// allocation; the steps themselves keep their captures inline (see InlineFunction). A timer that
// is dropped with its owner leaves its steps here until the fight's context goes.
#include <cstdint>
#include <vector>

#include "battle/inline_function.hpp"

namespace torlune::engine {
class Node;
}

namespace torlune::battle {

class PendingSteps {
 public:
  PendingSteps() = default;
  PendingSteps(const PendingSteps&) = delete;
  PendingSteps& operator=(const PendingSteps&) = delete;

  // A fresh id for a group of steps that run together.
  std::uint32_t open() { return _next_id++; }
  void add(std::uint32_t id, Step step) { _waiting.push_back({id, std::move(step)}); }
  // Runs every step waiting under `id` in the order they were added, and forgets them. Steps may
  // add steps (and run other ids) while they run.
  void run(std::uint32_t id);
  // Runs the steps of `id` after `seconds` of game time, on a timer of `owner` (dropped with it).
  void run_after(engine::Node& owner, double seconds, std::uint32_t id);
  // Runs `step` after `seconds` of game time, on a timer of `owner`.
  void after(engine::Node& owner, double seconds, Step step);

  std::size_t size() const { return _waiting.size(); }

 private:
  struct Waiting {
    std::uint32_t id;
    Step step;
  };
  std::vector<Waiting> _waiting;
  std::uint32_t _next_id = 1;
};

}  // namespace torlune::battle
