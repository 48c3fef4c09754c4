// The thread count and tuning flags the window gives software GL: the rule that picks the count,
// and that the driver really draws with it (the variables must be set before the driver starts, or
// they go unread).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/window.hpp"

namespace torlune::render {
namespace {

TEST(SoftwareGlThreads, PlayersOwnSettingWinsAndTheCountStaysWithinTheCores) {
  struct Case {
    const char* current;
    int wanted;
    unsigned cores;
    int expected;
  };
  const Case cases[] = {
      {nullptr, 3, 15, 3},  // unset: the engine's count
      {"8", 2, 15, 0},      // the player's own count is left as it is
      {"", 2, 15, 0},       // set empty is still the player's choice
      {nullptr, 0, 15, 0},  // 0 leaves the driver's own default
      {nullptr, -3, 15, 0},
      {nullptr, 4, 2, 2},   // never more threads than cores
      {nullptr, 3, 0, 3},   // cores unknown
  };
  for (const Case& c : cases)
    EXPECT_EQ(Window::software_gl_threads_to_set(c.current, c.wanted, c.cores), c.expected)
        << (c.current ? c.current : "unset") << " wanted " << c.wanted << " cores " << c.cores;
}

// Threads of this process whose name starts with `prefix`.
int threads_named(const std::string& prefix) {
  int n = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

TEST(SoftwareGlThreads, TheDriverDrawsWithTheCountSetBeforeItStarted) {
  if (std::getenv("LP_NUM_THREADS")) GTEST_SKIP() << "LP_NUM_THREADS is set outside the test";
  const char* perf_before = std::getenv("LP_PERF");
  const std::string players_perf = perf_before ? perf_before : "";
  WindowOptions o;
  o.size = {64, 64};
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto w = Window::create(o, &error);
  if (!w) GTEST_SKIP() << "no GL context: " << error;
  // The driver's tuning flags are the engine's unless the player set their own.
  const char* perf = std::getenv("LP_PERF");
  ASSERT_NE(perf, nullptr);
  EXPECT_EQ(std::string(perf), perf_before ? players_perf : std::string(WindowOptions::SOFTWARE_GL_PERF));
  const char* set = std::getenv("LP_NUM_THREADS");
  ASSERT_NE(set, nullptr);
  const int n = std::atoi(set);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, WindowOptions::DEFAULT_SOFTWARE_GL_THREADS);
  if (w->canvas().version_string().find("llvmpipe") == std::string::npos)
    GTEST_SKIP() << "not software GL: " << w->canvas().version_string();
  // Draw one frame so the rasterizer is surely running.
  w->begin_frame();
  w->end_frame();
  EXPECT_EQ(threads_named("llvmpipe-"), n);
}

}  // namespace
}  // namespace torlune::render
