#include "render/run_windowed.hpp"

#include <SDL.h>

#include <cmath>
#include <memory>

#include "core/log.hpp"
#include "render/canvas_layer.hpp"
#include "render/sdl_input.hpp"

namespace torlune::render {

void install_draw_hook(engine::SceneTree& tree, Window& window, Color clear, Color bars) {
  auto drawer = std::make_shared<CanvasDrawer>();
  tree.set_draw_hook([&window, drawer, clear, bars](engine::SceneTree& t) {
    set_canvas_size(t, window.canvas_size());
    window.canvas().set_time(float(t.real_time()));
    window.begin_frame(clear, bars);
    drawer->draw(t.root(), window.canvas(), Transform2D::translation(canvas_offset(t)));
    window.end_frame();
  });
}

int run_windowed(engine::SceneTree& tree, const RunOptions& options, std::string* error) {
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

int run_windowed(engine::SceneTree& tree, Window& win, const RunOptions& options) {
  Window* window = &win;
  set_canvas_size(tree, window->canvas_size());
  install_draw_hook(tree, *window, options.clear, options.bars);
  SDL_StartTextInput();
  const double freq = double(SDL_GetPerformanceFrequency());
  std::uint64_t last = SDL_GetPerformanceCounter(), start = last;
  int frames = 0;
  bool running = true;
  bool shown = true;
  while (running && !tree.quit_requested()) {
    SDL_Event e;
    if (!shown) SDL_WaitEventTimeout(nullptr, int(HIDDEN_TICK * 1000));
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        running = false;
        break;
      }
      if (options.on_event) options.on_event(e);
      window->handle_event(e);
      if (e.type == SDL_WINDOWEVENT) {
        set_canvas_size(tree, window->canvas_size());
        const bool now_shown = window_shown_after(e, shown);
        if (now_shown != shown) {
          shown = now_shown;
          if (shown)
            install_draw_hook(tree, *window, options.clear, options.bars);
          else
            tree.set_draw_hook(nullptr);
        }
      }
      if (auto ev = translate_sdl_event(e, *window)) tree.push_input(std::move(ev));
    }
    if (!running) break;
    std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = double(now - last) / freq;
    last = now;
    // A stall (dragging the window, a debugger) must not fast-forward the game in one step.
    tree.step(dt > 0.25 ? 0.25 : dt);
    ++frames;
    if (frames == 1 && shown)
      core::log_info("first frame presented after " +
                     std::to_string(std::lround(double(SDL_GetPerformanceCounter() - start) * 1000.0 / freq)) +
                     " ms of the loop");
    if (options.max_frames > 0 && frames >= options.max_frames) break;
    if (options.quit_after > 0 && double(now - start) / freq >= options.quit_after) break;
  }
  if (!options.screenshot_at_exit.empty()) {
    // Drawn once more without presenting: after a swap the back buffer's content is undefined.
    window->begin_frame(options.clear, options.bars);
    CanvasDrawer drawer;
    drawer.draw(tree.root(), window->canvas(), Transform2D::translation(canvas_offset(tree)));
    if (!window->canvas().screenshot_png(options.screenshot_at_exit))
      core::log_warn("cannot write screenshot " + options.screenshot_at_exit);
  }
  SDL_StopTextInput();
  tree.set_draw_hook(nullptr);
  return tree.quit_requested() ? tree.exit_code() : 0;
}

}  // namespace torlune::render
