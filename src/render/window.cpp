#include "render/window.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/log.hpp"

namespace torlune::render {

namespace {
std::uint32_t mode_flags(WindowMode m) {
  switch (m) {
    case WindowMode::Windowed: return 0;
    case WindowMode::Maximized: return SDL_WINDOW_MAXIMIZED;
    case WindowMode::Fullscreen: return SDL_WINDOW_FULLSCREEN_DESKTOP;
    case WindowMode::ExclusiveFullscreen: return SDL_WINDOW_FULLSCREEN;
  }
  return 0;
}

void set_context_attributes(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // No depth or stencil buffer: nothing tests depth, turned clips are kept by the shaders, and a
  // software rasterizer fills a window without them several milliseconds a frame faster.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}
// Before the video subsystem and the first GL call: the driver reads its variables when it starts.
void apply_software_gl_settings(int wanted) {
#ifdef __EMSCRIPTEN__
  return;  // the browser's WebGL, no software rasterizer of ours
#endif
  setenv("LP_PERF", WindowOptions::SOFTWARE_GL_PERF, 0);
  const int n = Window::software_gl_threads_to_set(std::getenv("LP_NUM_THREADS"), wanted,
                                                   std::thread::hardware_concurrency());
  if (n <= 0) return;
  setenv("LP_NUM_THREADS", std::to_string(n).c_str(), 0);
  core::log_info("window: software GL draws with " + std::to_string(n) + " threads (LP_NUM_THREADS)");
}
}  // namespace

int Window::software_gl_threads_to_set(const char* current, int wanted, unsigned cores) {
  if (current || wanted <= 0) return 0;
  return cores > 0 ? std::min(wanted, int(cores)) : wanted;
}

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    return nullptr;
  };
  apply_software_gl_settings(options.software_gl_threads);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
  std::unique_ptr<Window> w(new Window());
  w->_options = options;
  std::uint32_t flags = SDL_WINDOW_OPENGL | mode_flags(options.mode);
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  std::string last_error;
  for (bool gles : {options.prefer_gles, !options.prefer_gles}) {
    set_context_attributes(gles);
    w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.size.w, options.size.h, flags);
    if (!w->_window) {
      last_error = SDL_GetError();
      continue;
    }
    w->_context = SDL_GL_CreateContext(w->_window);
    if (w->_context) {
      w->_gles = gles;
      break;
    }
    last_error = SDL_GetError();
    SDL_DestroyWindow(w->_window);
    w->_window = nullptr;
  }
  if (!w->_context) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no GL 3.3 core or GLES 3.0 context: " + last_error);
  }
  SDL_GL_MakeCurrent(w->_window, w->_context);
  w->set_vsync(options.vsync);
  std::string canvas_error;
  w->_canvas = GlCanvas::create(&canvas_error);
  if (!w->_canvas) return fail("GL renderer: " + canvas_error);
  core::log_info("window: " + w->_canvas->version_string());
  return w;
}

Window::~Window() {
  _canvas.reset();
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(_window);
  if (_window || _context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

IntSize Window::window_size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

IntSize Window::drawable_size() const {
  int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
  // The page keeps the canvas's buffer at the size it shows it, in device pixels; SDL's own size
  // stays with the shape the window was made in (a phone held upright would get a landscape buffer
  // stretched to its screen).
  if (emscripten_get_canvas_element_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w > 0 && h > 0)
    return {w, h};
#endif
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

ContentScale Window::content_scale() const {
  IntSize d = drawable_size();
  return ContentScale::compute(_options.reference, Vec2{float(d.w), float(d.h)}, _options.aspect);
}

Vec2 Window::to_canvas(Vec2 window_point) const {
  IntSize w = window_size(), d = drawable_size();
  return content_scale().window_to_canvas(window_point, Vec2{float(w.w), float(w.h)}, Vec2{float(d.w), float(d.h)});
}

void Window::set_title(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }

void Window::set_size(IntSize size) {
  _options.size = size;
  SDL_SetWindowSize(_window, size.w, size.h);
}

void Window::set_mode(WindowMode mode) {
  _options.mode = mode;
  switch (mode) {
    case WindowMode::Windowed:
      SDL_SetWindowFullscreen(_window, 0);
      SDL_RestoreWindow(_window);
      break;
    case WindowMode::Maximized:
      SDL_SetWindowFullscreen(_window, 0);
      SDL_MaximizeWindow(_window);
      break;
    case WindowMode::Fullscreen: SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP); break;
    case WindowMode::ExclusiveFullscreen: SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN); break;
  }
}

void Window::set_vsync(bool on) {
  _options.vsync = on;
  // A window made hidden (tests, offscreen pictures) has no display to keep pace with.
  _pacer.set_vsync(on && !_options.hidden);
  // Adaptive vsync first where supported, then plain.
  if (on) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

std::string Window::clipboard_text() {
  if (!SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

bool Window::set_clipboard_text(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

void Window::handle_event(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return;
  if (e.window.windowID != SDL_GetWindowID(_window)) return;
  if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
    if (on_resized) on_resized(canvas_size());
  }
}

void Window::begin_frame(Color clear, Color bars) {
  _frame_start_ticks = SDL_GetPerformanceCounter();
  IntSize d = drawable_size();
  ContentScale cs = content_scale();
  _canvas->begin_frame(d, cs.viewport, cs.canvas_size, clear, bars);
}

void Window::end_frame() {
  _canvas->end_frame();
  SDL_GL_SwapWindow(_window);
#ifdef __EMSCRIPTEN__
  // The browser's frame callback paces a page; sleeping here would only stall it.
  return;
#endif
  if (!_frame_start_ticks) return;
  const double freq = double(SDL_GetPerformanceFrequency());
  SDL_DisplayMode mode{};
  _pacer.set_refresh_rate(SDL_GetWindowDisplayMode(_window, &mode) == 0 ? mode.refresh_rate : 0);
  _pacer.set_max_fps(_options.max_fps);
  const double delay = _pacer.delay_after_swap(double(SDL_GetPerformanceCounter()) / freq);
  // To the microsecond: a sleep cut to whole milliseconds would wake most frames early.
  if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
}

}  // namespace torlune::render
