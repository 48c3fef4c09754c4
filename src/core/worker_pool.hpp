#pragma once
// A few worker threads for work that splits into independent pieces (drawing a batch of
// pictures): parallel_for runs fn(0) .. fn(count - 1) on the workers and the calling thread and
// returns when every piece is done. The pieces must not depend on each other or on their order.
// One batch runs at a time; a call made while another batch runs (from another thread, or from
// inside a piece) does its pieces on its own thread. Builds without threads run everything on
// the caller.
#include <functional>

namespace torlune::core {

void parallel_for(int count, const std::function<void(int)>& fn);

// How many threads a batch can use, the caller included (1 when there are no workers).
int parallel_width();

}  // namespace torlune::core
