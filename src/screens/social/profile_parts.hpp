#pragma once
// Pieces the social windows of the lobby share (party, friends, invite, mail, ranking, player
// profile): the window frame over its host, text lines in the body font with a dark outline, kit
// buttons, player portraits and player rows, and the number and fill helpers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/json.hpp"
#include "engine/math.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::ui {
class HBoxContainer;
class LineEdit;
class ScrollContainer;
class VBoxContainer;
}  // namespace torlune::ui
namespace torlune::ui_kit {
class DialogLayer;
class VirtualList;
}  // namespace torlune::ui_kit

namespace torlune::screens::social {

inline constexpr engine::Color GREEN{0.55f, 0.95f, 0.55f, 1};
inline constexpr engine::Color RED{1.0f, 0.55f, 0.5f, 1};
inline constexpr engine::Color GREY{0.62f, 0.66f, 0.74f, 1};
inline constexpr engine::Color AMBER{1.0f, 0.8f, 0.5f, 1};
inline constexpr engine::Color BLUE{0.6f, 0.78f, 1.0f, 1};
inline constexpr engine::Color LIGHT_GOLD{1.0f, 0.9f, 0.6f, 1};

// "1,234,567"; "-" for a null or missing value when read through `num_or_dash`.
std::string num(std::int64_t value);
std::string num_or_dash(const json& value);
// The game id of a player entry: `game_id`, else `from_game_id`; 0 when neither is above 0.
std::int64_t game_id_of(const json& entry);
// A hero id that names a known hero, else "aiden": outside text never reaches a file path.
std::string avatar_of(const json& entry);

// A text line in the body font with a dark outline.
ui::Label* text_line(ui::Control* parent, const std::string& text, const std::string& name, int size,
                     engine::Color color, bool wrap = false);
// What a list shows when it could not be loaded (an error, no connection, an answer of another
// kind), in place of its "nothing here" line: an empty list then is not known to be empty.
std::string load_failed_text();
ui::Label* load_failed_line(ui::Control* parent);
ui::Label* heading(ui::Control* parent, const std::string& text, const std::string& name = "Heading");
// A kit button: primary, or the tall secondary plate.
ui::Button* kit_button(ui::Control* parent, const std::string& text, const std::string& name, bool primary,
                       int font_size = 17);
// The hero's portrait in a framed square (drawn stand-in initial while no picture ships).
ui::Control* portrait(ui::Control* parent, const std::string& hero_id, float side);
// A framed player row: portrait, title over the second line, the online mark when given; the
// returned box takes the row's buttons.
ui::HBoxContainer* player_row(ui::Control* parent, const std::string& hero_id, const std::string& title,
                              const std::string& second, std::optional<bool> online, const std::string& name = "Row");
// The same row not yet placed (a row of a virtual list), with the box that takes its buttons.
struct PlayerRow {
  std::unique_ptr<ui::Control> card;
  ui::HBoxContainer* buttons = nullptr;
};
PlayerRow make_player_row(const std::string& hero_id, const std::string& title, const std::string& second,
                          std::optional<bool> online, const std::string& name = "Row");
// The height a player row takes (a longer text makes the list's rows taller by itself).
inline constexpr float PLAYER_ROW_HEIGHT = 70;
// A list of `count` rows that builds only the rows in view of the window's scroll area, the
// parent box's separation apart; `factory` makes the row of an index.
ui_kit::VirtualList* row_list(ui::Control* parent, const std::string& name, int count, float row_height,
                              std::function<std::unique_ptr<ui::Control>(int index)> factory);
// Empties a box now as far as layout and look go (the old children are renamed "Old", hidden and
// freed at the end of the frame), so it may run from a press of one of those children.
void clear_children(ui::Control* box);
// A one-line text field that fills its row's width.
ui::LineEdit* text_field(ui::Control* parent, const std::string& name, const std::string& hint, int max_chars);
// A vertical scroll area (no horizontal scrolling) that fills the height left, and its column.
ui::VBoxContainer* scroll_column(ui::Control* parent, const std::string& name);
// An underlined link.
ui::Button* link(ui::Control* parent, const std::string& text, const std::string& name);

// The standard frame of a social window: the window fills its host at `order`, builds the kit's
// dialog with `title` over a shade, and frees itself when the dialog's layer is hidden.
class SocialWindow : public ui::Control {
 public:
  static constexpr float CLOSE_ROOM = 30;
  explicit SocialWindow(std::string name) : Control(std::move(name)) {}
  ui_kit::DialogLayer* dialog() const { return _dialog; }
  ui::Label* status() const { return _status; }
  // The body column of the last rebuild (inside the scroll area of scrolled windows).
  ui::VBoxContainer* body() const { return _body; }
  bool closed() const { return _closed; }

 protected:
  // Builds the frame; `scrolled` adds the body's vertical scroll area and the status line under it.
  void _open_frame(const std::string& title, float shade, engine::Vec2 panel, int order, bool scrolled = true);
  // Frees the body column and starts a new empty one.
  ui::VBoxContainer* _fresh_body();
  void _say(const std::string& text, engine::Color color = GREEN);
  // Called once when the dialog's layer is hidden, before the window frees itself.
  virtual void _on_closed() {}

  ui_kit::DialogLayer* _dialog = nullptr;
  // The gap under the close button; windows whose first row is centred hide it.
  ui::Control* _close_room = nullptr;
  ui::ScrollContainer* _scroll = nullptr;
  ui::Control* _holder = nullptr;
  ui::VBoxContainer* _body = nullptr;
  ui::Label* _status = nullptr;
  bool _closed = false;
};

}  // namespace torlune::screens::social
