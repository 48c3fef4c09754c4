#pragma once
// The real main loop: a window, SDL events into the tree, one tree step per frame on the wall
// clock, and the tree drawn through CanvasDrawer at the end of every step.
//
//   engine::SceneTree tree;
//   tree.change_screen("start/Start");
//   render::RunOptions opt;                 // 1152x648, keep aspect, vsync
//   return render::run_windowed(tree, opt);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/window.hpp"

namespace torlune::render {

struct RunOptions {
  WindowOptions window;
  Color clear = Color::black();  // the canvas background
  Color bars = Color::black();   // letterbox bars (keep aspect)
  int max_frames = 0;            // 0: until quit
  double quit_after = 0;         // seconds of real time; 0: until quit
  std::string screenshot_at_exit;  // PNG written after the last frame when set
  // Sees every SDL event before the tree does (focus, resume, resize for the app's services).
  std::function<void(const SDL_Event&)> on_event;
  // While the window is off screen, wait for events between ticks. A page must never block: the
  // browser slows its frame callbacks for a hidden page by itself.
  bool wait_while_hidden = true;
  // The browser's frame callback calls `WindowedLoop::frame` once per display refresh (a page):
  // the window's frame-rate cap is held by letting the callbacks beyond it pass without a step
  // (`FrameSkipper`), where a native loop sleeps after its swap instead.
  bool browser_frames = false;
};

// Draws `tree` into `window` whenever the tree finishes a step (the tree's draw hook). Keeps the
// tree's canvas size current. The window must outlive the tree's use of the hook.
void install_draw_hook(engine::SceneTree& tree, Window& window, Color clear = Color::black(),
                       Color bars = Color::black());

// Runs until the tree quits, the window closes or a limit is reached; answers the exit code
// (1 and `error` when no window could be made).
int run_windowed(engine::SceneTree& tree, const RunOptions& options, std::string* error = nullptr);

// Whether the window is on screen after `event`: minimizing or hiding it takes it off, showing,
// restoring, maximizing or exposing it puts it back; other events leave `shown` as it is.
bool window_shown_after(const SDL_Event& event, bool shown);
// While the window is off screen the loop draws and swaps nothing and ticks this often, waking
// at once for an event (timers and network keep running).
inline constexpr double HIDDEN_TICK = 0.1;
// The same loop in a window made by the caller (the settings service drives it meanwhile);
// `options.window` is not used.
int run_windowed(engine::SceneTree& tree, Window& window, const RunOptions& options);

// The loop one frame at a time, for a caller that owns the loop itself (a browser hands out one
// frame per display refresh and the program must return to it in between):
//   WindowedLoop loop(tree, window, options);
//   while (loop.frame()) {}
//   return loop.finish();
class WindowedLoop {
 public:
  WindowedLoop(engine::SceneTree& tree, Window& window, RunOptions options);
  ~WindowedLoop();
  WindowedLoop(const WindowedLoop&) = delete;
  WindowedLoop& operator=(const WindowedLoop&) = delete;

  // Events, one tree step and its drawing; false once the loop is over (the tree quit, the window
  // closed or a limit was reached), and from then on without doing anything.
  bool frame();
  // Writes the exit screenshot, lets go of the window and answers the exit code. Once.
  int finish();

 private:
  engine::SceneTree& _tree;
  Window& _window;
  RunOptions _options;
  double _freq = 1;
  std::uint64_t _start = 0, _last = 0;
  int _frames = 0;
  FrameSkipper _skipper;
  IntSize _drawn_pixels{};  // the drawing buffer's size at the last step
  bool _running = true;
  bool _shown = true;
  bool _finished = false;
};

}  // namespace torlune::render
