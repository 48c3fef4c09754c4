// Torlune entry point.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.hpp"
#include "core/heap_setup.hpp"

int main(int argc, char** argv) {
  // Comes first, so the heap is set up before the run allocates.
  torlune::core::keep_heap_between_frames();
  return torlune::app::run(argc, argv);
}
