/*
 * Turns one SDL event into at most one newly allocated engine event, which the caller owns.
 * Positions go through the window's canvas mapping, finger positions being scaled to window size
 * first. Held modifiers, and for some events the buttons or pointer position, are asked of SDL
 * during translation, so they reflect its state at that moment rather than when the event was
 * queued.
 */
#include "render/sdl_input.hpp"

#include <SDL.h>

#include "render/window.hpp"

namespace torlune::render {

namespace {
std::uint16_t modifiers_now() {
  SDL_Keymod m = SDL_GetModState();
  std::uint16_t out = engine::mods::NONE;
  // Each KMOD mask covers the left and right key, so either one sets the flag.
  if (m & KMOD_SHIFT) out |= engine::mods::SHIFT;
  if (m & KMOD_CTRL) out |= engine::mods::CTRL;
  if (m & KMOD_ALT) out |= engine::mods::ALT;
  if (m & KMOD_GUI) out |= engine::mods::META;
  return out;
}

engine::MouseButton button_of(std::uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return engine::MouseButton::Left;
    case SDL_BUTTON_MIDDLE: return engine::MouseButton::Middle;
    case SDL_BUTTON_RIGHT: return engine::MouseButton::Right;
    case SDL_BUTTON_X1: return engine::MouseButton::X1;
    case SDL_BUTTON_X2: return engine::MouseButton::X2;
    default: return engine::MouseButton::None;
  }
}

// SDL numbers buttons from 1 and SDL_BUTTON(b) is 1 << (b - 1), so left and right held give 1 | 4
// = 5. Each set bit is mapped through button_of to the engine's own bit; bits beyond X2 are
// dropped.
std::uint32_t mask_of(std::uint32_t sdl_state) {
  std::uint32_t m = 0;
  for (std::uint8_t b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b)
    if (sdl_state & SDL_BUTTON(b)) m |= engine::button_bit(button_of(b));
  return m;
}

// Finger coordinates are 0..1 over the window.
Vec2 finger_pos(float x, float y, const Window& w) {
  // On a window 800 wide, x = 0.5 becomes 400 before the canvas conversion.
  IntSize ws = w.window_size();
  return w.to_canvas({x * float(ws.w), y * float(ws.h)});
}
}  // namespace

std::unique_ptr<engine::InputEvent> translate_sdl_event(const SDL_Event& e, const Window& w) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      auto ev = std::make_unique<engine::PointerButtonEvent>();
      ev->pos = w.to_canvas({float(e.button.x), float(e.button.y)});
      ev->button = button_of(e.button.button);
      ev->pressed = e.type == SDL_MOUSEBUTTONDOWN;
      // Only the second press of a series counts: a third quick click has clicks == 3 and is an
      // ordinary press, and a release is never a double click.
      ev->double_click = ev->pressed && e.button.clicks == 2;
      ev->button_mask = mask_of(SDL_GetMouseState(nullptr, nullptr));
      ev->modifiers = modifiers_now();
      return ev;
    }
    case SDL_MOUSEMOTION: {
      auto ev = std::make_unique<engine::PointerMotionEvent>();
      ev->pos = w.to_canvas({float(e.motion.x), float(e.motion.y)});
      // The previous position is converted as well and the two subtracted, which puts the movement
      // in canvas units; xrel alone is in window units.
      Vec2 before = w.to_canvas({float(e.motion.x - e.motion.xrel), float(e.motion.y - e.motion.yrel)});
      ev->relative = ev->pos - before;
      ev->button_mask = mask_of(e.motion.state);
      ev->modifiers = modifiers_now();
      return ev;
    }
    case SDL_MOUSEWHEEL: {
      auto ev = std::make_unique<engine::PointerWheelEvent>();
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      ev->pos = w.to_canvas({float(mx), float(my)});
      // A flipped wheel reports opposite signs, so they are turned back: a flipped preciseY of -1
      // gives 1.
      float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      ev->delta = {e.wheel.preciseX * sign, e.wheel.preciseY * sign};
      ev->modifiers = modifiers_now();
      return ev;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      auto ev = std::make_unique<engine::TouchEvent>();
      ev->index = int(e.tfinger.fingerId);
      ev->pos = finger_pos(e.tfinger.x, e.tfinger.y, w);
      ev->pressed = e.type == SDL_FINGERDOWN;
      return ev;
    }
    case SDL_FINGERMOTION: {
      auto ev = std::make_unique<engine::TouchDragEvent>();
      ev->index = int(e.tfinger.fingerId);
      ev->pos = finger_pos(e.tfinger.x, e.tfinger.y, w);
      ev->relative = ev->pos - finger_pos(e.tfinger.x - e.tfinger.dx, e.tfinger.y - e.tfinger.dy, w);
      return ev;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto ev = std::make_unique<engine::KeyEvent>();
      ev->keycode = e.key.keysym.sym;
      ev->physical = SDL_GetKeyFromScancode(e.key.keysym.scancode);
      ev->pressed = e.type == SDL_KEYDOWN;
      // Holding a key sends further key-downs, which arrive as pressed with echo set.
      ev->echo = e.key.repeat != 0;
      ev->modifiers = modifiers_now();
      return ev;
    }
    case SDL_TEXTINPUT: {
      auto ev = std::make_unique<engine::TextInputEvent>();
      ev->text = e.text.text;
      return ev;
    }
    case SDL_TEXTEDITING: {
      // Text still being composed in an input method; the committed text arrives separately as
      // SDL_TEXTINPUT.
      auto ev = std::make_unique<engine::TextEditingEvent>();
      ev->text = e.edit.text;
      ev->cursor = e.edit.start;
      ev->selection = e.edit.length;
      return ev;
    }
    default: return nullptr;
  }
}

}  // namespace torlune::render
