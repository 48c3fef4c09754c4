#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (GLES 3.0 when that is what the platform
// gives), vsync, a frame-rate cap, window mode and size, and content scaling of the reference
// canvas. Works with SDL_VIDEODRIVER=offscreen (EGL, no X server) for tests.
#include <functional>
#include <memory>
#include <string>

#include "render/content_scale.hpp"
#include "render/frame_pacer.hpp"
#include "render/gl_canvas.hpp"

struct SDL_Window;
union SDL_Event;

namespace torlune::render {

enum class WindowMode : std::uint8_t { Windowed, Maximized, Fullscreen, ExclusiveFullscreen };

struct WindowOptions {
  std::string title = "Torlune";
  IntSize size{1152, 648};
  WindowMode mode = WindowMode::Windowed;
  bool vsync = true;
  int max_fps = 0;  // 0: no cap
  bool resizable = true;
  bool hidden = false;
  bool high_dpi = true;
  Vec2 reference{1152, 648};
  StretchAspect aspect = StretchAspect::Keep;
  bool prefer_gles = false;  // try GLES 3.0 before GL 3.3 core
  // Rasterizer threads of Mesa's software GL (llvmpipe), which a player without a GPU draws with.
  // Its own default is one thread per core, and on a 2D frame of large blended layers the
  // threads' hand-offs cost more CPU than they save: a few threads fill the frame in time at far
  // less CPU (measured at 1152x648: two threads leave the lobby short of 60 frames a second,
  // three keep it there). Set (as LP_NUM_THREADS, which the driver reads when it starts) only
  // when the player has not set that variable; capped at the core count; 0 leaves the driver's
  // default. Drivers of real GPUs never read it; a page draws with WebGL and skips it.
  static constexpr int DEFAULT_SOFTWARE_GL_THREADS = 3;
  int software_gl_threads = DEFAULT_SOFTWARE_GL_THREADS;
  // llvmpipe's tuning flags (LP_PERF, read when it starts), set when the player has not set that
  // variable. Its linear rasterizer, an 8-bit path it takes for some tiles, costs more than it
  // saves on these frames (about 5 % of the title screen's CPU drawing offscreen; on an X
  // display the difference is within the noise) and draws the same pixels.
  static constexpr const char* SOFTWARE_GL_PERF = "no_rast_linear";
};

class Window {
 public:
  // The thread count to give software GL: `wanted` capped at `cores` (0: unknown), or 0 to leave
  // the driver alone (`current` is the player's own LP_NUM_THREADS, null when unset).
  static int software_gl_threads_to_set(const char* current, int wanted, unsigned cores);

  // Null and `error` when no window or no GL context can be made (e.g. the dummy video driver).
  static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  GlCanvas& canvas() { return *_canvas; }
  SDL_Window* sdl_window() const { return _window; }
  bool is_gles() const { return _gles; }

  IntSize window_size() const;
  IntSize drawable_size() const;
  ContentScale content_scale() const;
  Vec2 canvas_size() const { return content_scale().canvas_size; }
  // Pointer position (window coordinates) to canvas units.
  Vec2 to_canvas(Vec2 window_point) const;

  void set_title(const std::string& title);
  void set_size(IntSize size);
  void set_mode(WindowMode mode);
  WindowMode mode() const { return _options.mode; }
  void set_vsync(bool on);
  bool vsync() const { return _options.vsync; }
  void set_max_fps(int fps) { _options.max_fps = fps < 0 ? 0 : fps; }
  int max_fps() const { return _options.max_fps; }
  void set_stretch_aspect(StretchAspect aspect) { _options.aspect = aspect; }
  StretchAspect stretch_aspect() const { return _options.aspect; }
  void set_reference(Vec2 reference) { _options.reference = reference; }

  // The system clipboard (UTF-8); empty when there is none or no video driver.
  static std::string clipboard_text();
  static bool set_clipboard_text(const std::string& text);

  // Looks at one SDL event; resize events call `on_resized` with the new canvas size.
  void handle_event(const SDL_Event& event);
  std::function<void(Vec2 canvas_size)> on_resized;

  // Starts a frame: the canvas is cleared with `clear`, letterbox bars with `bars`.
  void begin_frame(Color clear = Color::black(), Color bars = Color::black());
  // Draws, presents, then waits out the rest of the frame when a cap is set.
  void end_frame();

 private:
  Window() = default;

  WindowOptions _options;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _gles = false;
  std::unique_ptr<GlCanvas> _canvas;
  std::uint64_t _frame_start_ticks = 0;
  FramePacer _pacer;
};

}  // namespace torlune::render
