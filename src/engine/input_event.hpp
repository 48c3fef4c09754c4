#pragma once
// Input events as the window layer hands them to the tree.
// Positions are in canvas units (the 1152x648 reference space; the window layer converts).
// Key codes use the same numbers as SDL's keycodes, so the window layer converts by a cast.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math.hpp"

namespace torlune::engine {

enum class InputKind : std::uint8_t {
  PointerButton,
  PointerMotion,
  PointerWheel,
  Touch,      // a finger down or up
  TouchDrag,  // a finger moving
  Key,
  TextInput,    // committed text (UTF-8)
  TextEditing,  // IME composition in progress
};

// Modifier bits.
namespace mods {
inline constexpr std::uint16_t NONE = 0;
inline constexpr std::uint16_t SHIFT = 1 << 0;
inline constexpr std::uint16_t CTRL = 1 << 1;
inline constexpr std::uint16_t ALT = 1 << 2;
inline constexpr std::uint16_t META = 1 << 3;  // Windows / Command key
}  // namespace mods

enum class MouseButton : std::uint8_t { None = 0, Left = 1, Middle = 2, Right = 3, X1 = 4, X2 = 5 };
// Bit of a button in a button mask.
constexpr std::uint32_t button_bit(MouseButton b) {
  return b == MouseButton::None ? 0u : 1u << (static_cast<unsigned>(b) - 1);
}

using Keycode = std::int32_t;
namespace keys {
inline constexpr Keycode UNKNOWN = 0;
inline constexpr Keycode BACKSPACE = 8;
inline constexpr Keycode TAB = 9;
inline constexpr Keycode ENTER = 13;
inline constexpr Keycode ESCAPE = 27;
inline constexpr Keycode SPACE = ' ';
inline constexpr Keycode DELETE = 127;
// Letters and digits are their lower-case ASCII codes: 'a', '0'.
inline constexpr Keycode SCANCODE_BIT = 1 << 30;
inline constexpr Keycode CAPSLOCK = 57 | SCANCODE_BIT;
inline constexpr Keycode F1 = 58 | SCANCODE_BIT;  // F1..F12 are consecutive
inline constexpr Keycode F11 = 68 | SCANCODE_BIT;
inline constexpr Keycode F12 = 69 | SCANCODE_BIT;
inline constexpr Keycode INSERT = 73 | SCANCODE_BIT;
inline constexpr Keycode HOME = 74 | SCANCODE_BIT;
inline constexpr Keycode PAGE_UP = 75 | SCANCODE_BIT;
inline constexpr Keycode END = 77 | SCANCODE_BIT;
inline constexpr Keycode PAGE_DOWN = 78 | SCANCODE_BIT;
inline constexpr Keycode RIGHT = 79 | SCANCODE_BIT;
inline constexpr Keycode LEFT = 80 | SCANCODE_BIT;
inline constexpr Keycode DOWN = 81 | SCANCODE_BIT;
inline constexpr Keycode UP = 82 | SCANCODE_BIT;
inline constexpr Keycode KP_ENTER = 88 | SCANCODE_BIT;
inline constexpr Keycode LCTRL = 224 | SCANCODE_BIT;
inline constexpr Keycode LSHIFT = 225 | SCANCODE_BIT;
inline constexpr Keycode LALT = 226 | SCANCODE_BIT;
inline constexpr Keycode LMETA = 227 | SCANCODE_BIT;
inline constexpr Keycode RCTRL = 228 | SCANCODE_BIT;
inline constexpr Keycode RSHIFT = 229 | SCANCODE_BIT;
inline constexpr Keycode RALT = 230 | SCANCODE_BIT;
inline constexpr Keycode RMETA = 231 | SCANCODE_BIT;
}  // namespace keys

class InputEvent {
 public:
  explicit InputEvent(InputKind kind) : _kind(kind) {}
  virtual ~InputEvent() = default;
  virtual std::unique_ptr<InputEvent> clone() const = 0;

  InputKind kind() const { return _kind; }
  // Marks the event handled: routing stops after the current handler.
  void accept() { handled = true; }

  template <class T>
  T* as() {
    return _kind == T::KIND ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* as() const {
    return _kind == T::KIND ? static_cast<const T*>(this) : nullptr;
  }
  bool is_pointer() const {
    return _kind == InputKind::PointerButton || _kind == InputKind::PointerMotion ||
           _kind == InputKind::PointerWheel || _kind == InputKind::Touch || _kind == InputKind::TouchDrag;
  }
  // Position of pointer and touch events; (0, 0) for the others.
  virtual Vec2 position() const { return {}; }

  bool handled = false;
  std::uint16_t modifiers = mods::NONE;

 private:
  InputKind _kind;
};

template <class Self, InputKind K>
class InputEventOf : public InputEvent {
 public:
  static constexpr InputKind KIND = K;
  InputEventOf() : InputEvent(K) {}
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

class PointerButtonEvent : public InputEventOf<PointerButtonEvent, InputKind::PointerButton> {
 public:
  Vec2 pos;
  MouseButton button = MouseButton::Left;
  bool pressed = true;
  bool double_click = false;
  std::uint32_t button_mask = 0;  // buttons held after this event
  Vec2 position() const override { return pos; }
};

class PointerMotionEvent : public InputEventOf<PointerMotionEvent, InputKind::PointerMotion> {
 public:
  Vec2 pos;
  Vec2 relative;
  std::uint32_t button_mask = 0;
  Vec2 position() const override { return pos; }
};

class PointerWheelEvent : public InputEventOf<PointerWheelEvent, InputKind::PointerWheel> {
 public:
  Vec2 pos;
  Vec2 delta;  // +y away from the user (scroll up)
  Vec2 position() const override { return pos; }
};

class TouchEvent : public InputEventOf<TouchEvent, InputKind::Touch> {
 public:
  int index = 0;  // finger
  Vec2 pos;
  bool pressed = true;
  Vec2 position() const override { return pos; }
};

class TouchDragEvent : public InputEventOf<TouchDragEvent, InputKind::TouchDrag> {
 public:
  int index = 0;
  Vec2 pos;
  Vec2 relative;
  Vec2 position() const override { return pos; }
};

class KeyEvent : public InputEventOf<KeyEvent, InputKind::Key> {
 public:
  Keycode keycode = keys::UNKNOWN;   // layout-dependent key
  Keycode physical = keys::UNKNOWN;  // the key's place on a US keyboard
  bool pressed = true;
  bool echo = false;  // auto-repeat of a held key
  bool has(std::uint16_t m) const { return (modifiers & m) == m; }
};

class TextInputEvent : public InputEventOf<TextInputEvent, InputKind::TextInput> {
 public:
  std::string text;  // UTF-8
};

class TextEditingEvent : public InputEventOf<TextEditingEvent, InputKind::TextEditing> {
 public:
  std::string text;   // the composition so far (UTF-8)
  int cursor = 0;     // in code points
  int selection = 0;  // length in code points
};

}  // namespace torlune::engine
