/*
 * Drives the tree from SDL on the wall clock. A call of frame() drains the event queue into the
 * tree and steps it by the measured time; the picture comes out of that step, through the draw
 * hook. Hiding the window removes the hook and showing it installs a new one, so a hidden tree
 * still steps without drawing. finish() takes the hook away and must run while the window exists;
 * the destructor calls it too.
 */
#include "render/run_windowed.hpp"

#include <SDL.h>

#include <cmath>
#include <memory>

#include "core/log.hpp"
#include "render/canvas_layer.hpp"
#include "render/sdl_input.hpp"

namespace torlune::render {

void install_draw_hook(engine::SceneTree& tree, Window& window, Color clear, Color bars) {
  // Shared ownership keeps one drawer alive across frames for as long as the hook exists, while
  // the window is held only by reference.
  auto drawer = std::make_shared<CanvasDrawer>();
  tree.set_draw_hook([&window, drawer, clear, bars](engine::SceneTree& t) {
    set_canvas_size(t, window.canvas_size());
    const IntSize px = window.drawable_size();
    set_window_pixels(t, {float(px.w), float(px.h)});
    window.canvas().set_time(float(t.real_time()));
    window.begin_frame(clear, bars);
    drawer->draw(t.root(), window.canvas(), Transform2D::translation(canvas_offset(t)));
    window.end_frame();
  });
}

int run_windowed(engine::SceneTree& tree, const RunOptions& options, std::string* error) {
  // Owned here, so the window is still alive when the inner call finishes the loop and removes the
  // hook that refers to it.
  std::unique_ptr<Window> window = Window::create(options.window, error);
  if (!window) return 1;
  return run_windowed(tree, *window, options);
}

bool window_shown_after(const SDL_Event& e, bool shown) {
  if (e.type != SDL_WINDOWEVENT) return shown;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: return false;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_EXPOSED: return true;
    default: return shown;
  }
}

int run_windowed(engine::SceneTree& tree, Window& window, const RunOptions& options) {
  WindowedLoop loop(tree, window, options);
  while (loop.frame()) {
  }
  return loop.finish();
}

WindowedLoop::WindowedLoop(engine::SceneTree& tree, Window& window, RunOptions options)
    : _tree(tree), _window(window), _options(std::move(options)) {
  set_canvas_size(_tree, _window.canvas_size());
  const IntSize px = _window.drawable_size();
  set_window_pixels(_tree, {float(px.w), float(px.h)});
  install_draw_hook(_tree, _window, _options.clear, _options.bars);
  SDL_StartTextInput();
  _freq = double(SDL_GetPerformanceFrequency());
  // Read last, so the setup above does not count towards the first step's time.
  _last = _start = SDL_GetPerformanceCounter();
}

WindowedLoop::~WindowedLoop() { finish(); }

bool WindowedLoop::frame() {
  if (!_running || _finished) return false;
  if (_tree.quit_requested()) {
    _running = false;
    return false;
  }
  if (_options.browser_frames) {
    // A callback beyond the cap passes, unless the page resized the drawing buffer (which clears
    // it): the picture is drawn again at once rather than a blank one shown until the next step.
    _skipper.set_max_fps(_window.max_fps());
    const IntSize px = _window.drawable_size();
    // Passing returns true, since false would end the caller's loop. Events stay queued and _last
    // stays put, so the next step covers the skipped time.
    if (!_skipper.frame_due(double(SDL_GetPerformanceCounter()) / _freq) && px == _drawn_pixels) return true;
    _drawn_pixels = px;
  }
  SDL_Event e;
  // With a null event SDL leaves what it finds in the queue for the poll below. The wait is at
  // most 0.1 * 1000 = 100 ms.
  if (!_shown && _options.wait_while_hidden) SDL_WaitEventTimeout(nullptr, int(HIDDEN_TICK * 1000));
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      _running = false;
      return false;
    }
    if (_options.on_event) _options.on_event(e);
    // The window takes the event before it is translated, because translation converts positions
    // through the window.
    _window.handle_event(e);
    if (e.type == SDL_WINDOWEVENT) {
      set_canvas_size(_tree, _window.canvas_size());
      const bool now_shown = window_shown_after(e, _shown);
      // Acts only on a change, so repeated expose events do not reinstall the hook.
      if (now_shown != _shown) {
        _shown = now_shown;
        if (_shown)
          install_draw_hook(_tree, _window, _options.clear, _options.bars);
        else
          _tree.set_draw_hook(nullptr);
      }
    }
    if (auto ev = translate_sdl_event(e, _window)) _tree.push_input(std::move(ev));
  }
  std::uint64_t now = SDL_GetPerformanceCounter();
  double dt = double(now - _last) / _freq;
  // Moves on by the full time even when the step is capped: after a 2 s stall the tree advances
  // 0.25 s and the other 1.75 s are dropped.
  _last = now;
  // A stall (dragging the window, a debugger) must not fast-forward the game in one step.
  _tree.step(dt > 0.25 ? 0.25 : dt);
  ++_frames;
  if (_frames == 1 && _shown)
    core::log_info("first frame presented after " +
                   std::to_string(std::lround(double(SDL_GetPerformanceCounter() - _start) * 1000.0 / _freq)) +
                   " ms of the loop");
  // The limits are tested after the step, so max_frames = 1 still runs one whole step before
  // frame() answers false.
  if (_options.max_frames > 0 && _frames >= _options.max_frames) _running = false;
  if (_options.quit_after > 0 && double(now - _start) / _freq >= _options.quit_after) _running = false;
  if (_tree.quit_requested()) _running = false;
  return _running;
}

int WindowedLoop::finish() {
  // A repeated call, such as the destructor's after an explicit finish(), only answers the code
  // again. A closed window or a reached limit gives 0.
  if (_finished) return _tree.quit_requested() ? _tree.exit_code() : 0;
  _finished = true;
  _running = false;
  if (!_options.screenshot_at_exit.empty()) {
    // Drawn once more without presenting: after a swap the back buffer's content is undefined.
    _window.begin_frame(_options.clear, _options.bars);
    CanvasDrawer drawer;
    drawer.draw(_tree.root(), _window.canvas(), Transform2D::translation(canvas_offset(_tree)));
    if (!_window.canvas().screenshot_png(_options.screenshot_at_exit))
      core::log_warn("cannot write screenshot " + _options.screenshot_at_exit);
  }
  SDL_StopTextInput();
  _tree.set_draw_hook(nullptr);
  return _tree.quit_requested() ? _tree.exit_code() : 0;
}

}  // namespace torlune::render
