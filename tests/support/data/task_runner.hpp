#pragma once
// Runs rule-class tasks (engine::TaskOf<T>) on a headless tree on the manual clock.
//
//   test::TaskRunner run;
//   auto info = run(TowerDb::fetch_info());          // drives frames until the answer is there
//   auto pending = run.launch(TowerDb::finish());    // started only; drive it with pump/advance
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/task.hpp"
#include "headless_tree.hpp"
#include "main_queue_wait.hpp"

namespace torlune::test {

namespace detail {
template <class T>
engine::Task collect_into(engine::Node* /*owner*/, engine::TaskOf<T> task, std::shared_ptr<std::optional<T>> out) {
  *out = co_await std::move(task);
}
}  // namespace detail

class TaskRunner {
 public:
  HeadlessTree h;

  // Starts the task on the tree's root; the answer lands in the returned slot.
  template <class T>
  std::shared_ptr<std::optional<T>> launch(engine::TaskOf<T> task) {
    auto out = std::make_shared<std::optional<T>>();
    engine::start(&h.root(), detail::collect_into<T>(&h.root(), std::move(task), out));
    return out;
  }

  // Zero-length frames while worker threads answer, until `done` holds (false after the limit).
  bool pump_until(const std::function<bool()>& done) {
    return drain_until([&] {
      h.frame(0.0);
      return done();
    });
  }

  // Starts the task and drives it to its answer; a task that never answers fails the test.
  template <class T>
  T operator()(engine::TaskOf<T> task) {
    auto out = launch(std::move(task));
    if (!pump_until([&] { return out->has_value(); })) {
      ADD_FAILURE() << "the task never answered";
      return T{};
    }
    return std::move(**out);
  }
};

}  // namespace torlune::test
