// Every benchmark that draws runs with the allocator settings the game starts with
// (core::keep_heap_between_frames), set before its main runs.
#include "core/heap_setup.hpp"

namespace {
const bool heap_kept = (torlune::core::keep_heap_between_frames(), true);
}  // namespace
