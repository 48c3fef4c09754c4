#pragma once
// Checks that a tree comes to rest: layouts and other deferred work run dry within a few frames,
// and nothing warns meanwhile.
//
//   torlune::test::WarningCapture warnings;
//   EXPECT_EQ(torlune::test::frames_to_settle(h), 1);
//   EXPECT_TRUE(warnings.lines.empty());
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.hpp"
#include "headless_tree.hpp"

namespace torlune::test {

// Frames (of 1/60 s) until one ends with nothing deferred or queued for the next frame; -1 when
// `max_frames` were not enough (something keeps queueing work). `before_each_frame`, when given,
// runs ahead of every frame (e.g. to let the fake backend answer what the last frame asked, so
// that the count does not hang on how fast the machine is). `still_waiting`, when given, holds
// the tree unsettled while it is true (e.g. a request the last frame sent, whose answer may not
// have been queued yet when the frame ended).
inline int frames_to_settle(HeadlessTree& h, int max_frames = 8,
                            const std::function<void()>& before_each_frame = {},
                            const std::function<bool()>& still_waiting = {}) {
  for (int i = 1; i <= max_frames; ++i) {
    if (before_each_frame) before_each_frame();
    h.frame();
    if (!h.tree.has_frame_work() && !(still_waiting && still_waiting())) return i;
  }
  return -1;
}

// Warnings and errors logged while it lives (the console still shows them).
class WarningCapture {
 public:
  WarningCapture() {
    core::set_log_sink([this](core::LogLevel level, std::string_view line) {
      if (level >= core::LogLevel::Warn) lines.emplace_back(line);
    });
  }
  ~WarningCapture() { core::set_log_sink(nullptr); }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

  std::string first() const { return lines.empty() ? std::string() : lines.front(); }
  std::vector<std::string> lines;
};

}  // namespace torlune::test
