/*
 * Carries the settings service's requests on to the window and the audio buses through two
 * borrowed pointers. When a pointer is null its setters do nothing, `is_fullscreen` answers false
 * and `usable_area` answers 1920 by 1080 at the origin. Resizing and placing go straight to SDL,
 * so they also need the window's SDL handle.
 */
#include "app/window_settings.hpp"

#include <SDL.h>

namespace torlune::app {

void WindowSettings::ensure_bus(const std::string& name) {
  if (_audio) _audio->ensure_bus(name);
}
void WindowSettings::set_bus_volume_db(const std::string& bus, double db) {
  if (_audio) _audio->set_bus_volume_db(bus, db);
}
void WindowSettings::set_bus_mute(const std::string& bus, bool mute) {
  if (_audio) _audio->set_bus_mute(bus, mute);
}

void WindowSettings::set_fullscreen(bool on) {
  if (_window) _window->set_mode(on ? render::WindowMode::Fullscreen : render::WindowMode::Windowed);
}

bool WindowSettings::is_fullscreen() const {
  if (!_window) return false;
  auto m = _window->mode();
  // Both full-screen modes count, although `set_fullscreen` asks for plain Fullscreen.
  return m == render::WindowMode::Fullscreen || m == render::WindowMode::ExclusiveFullscreen;
}

void WindowSettings::set_vsync(bool on) {
  if (_window) _window->set_vsync(on);
}

void WindowSettings::set_fps_cap(int fps) {
  if (_window) _window->set_max_fps(fps);
}

void WindowSettings::set_resizable(bool on) {
  if (_window && _window->sdl_window()) SDL_SetWindowResizable(_window->sdl_window(), on ? SDL_TRUE : SDL_FALSE);
}

services::ScreenRect WindowSettings::usable_area() const {
  SDL_Rect r{0, 0, 1920, 1080};
  if (_window && _window->sdl_window()) {
    int display = SDL_GetWindowDisplayIndex(_window->sdl_window());
    // Set again on failure, so that nothing a failed query left in `r` gets out.
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0) r = SDL_Rect{0, 0, 1920, 1080};
  }
  // The corner matters: a second monitor to the right of a 1920-wide one starts at x 1920, not 0.
  return {r.x, r.y, r.w, r.h};
}

void WindowSettings::set_window_rect(const services::ScreenRect& rect) {
  if (!_window || !_window->sdl_window()) return;
  SDL_SetWindowSize(_window->sdl_window(), rect.w, rect.h);
  SDL_SetWindowPosition(_window->sdl_window(), rect.x, rect.y);
}

}  // namespace torlune::app
