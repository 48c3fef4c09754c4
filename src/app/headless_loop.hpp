#pragma once
// The real-time frame loop without a window: one tree step every 1/fps seconds until a frame or
// time limit is reached, the tree asks to quit, or the process gets SIGINT/SIGTERM.
// The windowed loop (window events, rendering, audio) lives beside it once the renderer lands.
#include <optional>

namespace torlune::engine {
class SceneTree;
}

namespace torlune::app {

class HeadlessLoop {
 public:
  // Where the loop reads the time and waits; tests give a manual one.
  class Clock {
   public:
    virtual ~Clock() = default;
    virtual double now() = 0;                  // seconds, monotonic
    virtual void sleep_until(double when) = 0;
  };
  class SystemClock final : public Clock {
   public:
    double now() override;
    void sleep_until(double when) override;
  };

  struct Limits {
    std::optional<double> quit_after;  // real seconds
    std::optional<long> frames;
    double fps = 60.0;
    double max_frame = 0.25;  // a stalled process does not leap the game forward
  };

  // Answers the exit code (the tree's, or 0).
  static int run(engine::SceneTree& tree, const Limits& limits, Clock& clock);
  // SIGINT and SIGTERM end the loop cleanly.
  static void install_signal_handlers();
};

}  // namespace torlune::app
