#pragma once
// ShopFrame: the frame that the item mall and Clover's shop share. It draws the backdrop, the
// window frame, the title plate and the close button, keeps one content layer that the page
// rebuilds whole, and gives the page its toast, its notes, the confirmation dialog and the
// number format. The close button and the cancel key leave through `_back`; a page that opens
// its own windows answers the cancel key first through `_cancel_window`.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/node_ref.hpp"
#include "engine/tween.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"

namespace torlune::ui_kit {
class DialogLayer;
}  // namespace torlune::ui_kit

namespace torlune::screens::shops {

class ShopFrame : public ui::Control {
 public:
  using Color = engine::Color;
  using Vec2 = engine::Vec2;
  static constexpr const char* LOBBY = "lobby/MainLobby";
  static constexpr Color CARD_FILL{0.06f, 0.1f, 0.21f, 0.95f};
  static constexpr Color CARD_BORDER{0.78f, 0.6f, 0.28f};
  static constexpr Color NOTE_COLOR{1.0f, 0.85f, 0.5f};
  static constexpr int CONFIRM_LAYER = 130;

  ShopFrame(std::string name, std::string title_en, std::string title_th);

  ui::Control* content() const { return _content; }
  ui::Label* toast() const { return _toast; }
  ui::Label* title() const { return _title; }
  // The open confirmation dialog, null otherwise.
  ui_kit::DialogLayer* confirm_dialog() const;

  // A whole number with a comma before every group of three digits from the right.
  static std::string _thousands(std::int64_t value);

  virtual void _rebuild() = 0;
  virtual void _back();
  void _show_toast(const std::string& text);
  // The confirmation: "Cancel" closes it; "Confirm" closes it, then runs `on_yes`.
  ui_kit::DialogLayer* _confirm(const std::string& message, std::function<void()> on_yes);

  // A dialog layer of the kit over a shade of `shade_alpha`, its panel centred at `size`, drawn
  // at `layer`; hidden until shown.
  ui_kit::DialogLayer* _dialog(const std::string& title, float shade_alpha, Vec2 size, int layer);

  // --- drawing helpers for the content layer ---
  ui::Label* _text(ui::Control* parent, const std::string& text, Vec2 at, Vec2 size, int font_size,
                   Color color = {0.96f, 0.91f, 0.77f}, int outline = 4);
  // A label at (60, 170) in the note colour, word-wrapped.
  ui::Label* _note(const std::string& text);
  // A panel with the shops' card box.
  ui::Control* _card_box(ui::Control* parent, Vec2 at, Vec2 size);
  // A picture at that place, aspect kept, letting the pointer through; null when it is missing.
  ui::Control* _picture(ui::Control* parent, const std::string& path, Vec2 at, Vec2 size);
  static std::unique_ptr<ui::Button> _plate(const std::string& text, Vec2 size, int font_size, bool primary);
  static std::unique_ptr<ui::Button> _tab_plate(const std::string& text, bool active, Vec2 size);

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _unhandled_input(engine::InputEvent& event) override;
  // Runs once the frame stands (the page's first rebuild and its loads).
  virtual void _build() { _rebuild(); }
  // Closes the page's own open window on the cancel key; false when none is open.
  virtual bool _cancel_window() { return false; }
  // A fresh, empty content layer in place of the old one.
  void _clear_content();

 private:
  void _build_frame();

  std::string _title_en, _title_th;
  ui::Control* _content = nullptr;
  ui::Label* _title = nullptr;
  ui::Label* _toast = nullptr;
  engine::TweenRef _toast_tween;
  engine::Ref<ui_kit::DialogLayer> _confirm_layer;
  bool _built = false;
};

}  // namespace torlune::screens::shops
