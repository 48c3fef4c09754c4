#pragma once
// Runs the awaited stage calls inside a node's task and keeps their answers for the test: the
// answer is there once the task finished.
#include <optional>
#include <string>

#include "data/stage_progress.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"

namespace torlune::test {

inline engine::Task run_record(engine::Node* node, std::string id, int stars, std::optional<json>* out) {
  *out = co_await data::StageProgress::record(std::move(id), stars);
}

inline engine::Task run_begin(engine::Node* node, std::string id, std::optional<data::BeginResult>* out) {
  *out = co_await data::StageProgress::begin(std::move(id));
}

}  // namespace torlune::test
