#pragma once
// Pieces the tower, daily dungeon and world boss windows share: the framed window over the
// host that frees itself when its dialog closes, the element names, the framed monster icon,
// the reward tile with its amount corner and optional head, a line of text with the body's thin
// outline, the message line's colours, and the road of a start button into the fight.
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>
#include <memory>
#include <string>
#include <string_view>

#include "data/mode_calls.hpp"
#include "engine/input_event.hpp"
#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "render/texture.hpp"
#include "ui/box_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::ui_kit {
class DialogLayer;
}

namespace torlune::screens::modes::mode_parts {

using engine::Color;
using engine::Vec2;

constexpr Color ERROR_RED{1.0f, 0.45f, 0.4f, 1};
constexpr Color SALMON{1.0f, 0.55f, 0.5f, 1};
constexpr Color OK_GREEN{0.55f, 0.95f, 0.55f, 1};
constexpr Color GREY{0.66f, 0.7f, 0.78f, 1};
constexpr Color BOSS_RED{0.9f, 0.25f, 0.22f, 1};
constexpr Color AMBER{0.42f, 0.3f, 0.08f, 0.92f};

// "Fire" ... "Dark" for the six element keys in the player's language; any other key unchanged.
std::string element_name(std::string_view key);

// Whole minutes of the hour in two digits: "05".
std::string two_digit_minutes(long long seconds);

// A picture of the shared cache; null when it does not ship. Paths from the server that are not
// plain file names give null.
render::TexturePtr picture(const std::string& path);
// The unrevealed hero shard, else the plain hero shard.
std::string unknown_shard_art();

// The standard dialog over `host`, its panel centred at `size`. `on_hidden` runs once, when the
// dialog's layer is hidden (close button or Escape); the window then frees itself.
ui_kit::DialogLayer* open_dialog(ui::Control* host, const std::string& title, float shade, Vec2 size,
                                 std::function<void()> on_hidden);

// A vertical scroll area (navy bar) under `parent`, filling the free height, with a column that
// keeps clear of the bar. Answers the scroll area and the column.
std::pair<ui::ScrollContainer*, ui::VBoxContainer*> scroll_column(ui::Control* parent, const std::string& name);
// A whole-window host at `order` with the standard dialog (named `name`) holding a scrolling body
// over a centred message line; the host frees itself when the dialog is closed.
struct ScrollWindow {
  ui_kit::DialogLayer* dialog;
  ui::ScrollContainer* scroll;
  ui::VBoxContainer* body;
  ui::Label* message;
};
ScrollWindow open_scroll_window(ui::Control* host, const std::string& title, const std::string& name, Vec2 size, int order);
// Hides and frees every child of `parent` (at once out of the layout) and answers a new column.
ui::VBoxContainer* fresh_column(ui::Control* parent, int separation);
// True when neither the node nor an ancestor below `top` is queued for deletion.
bool live(const engine::Node* node, const engine::Node* top);
// Labels below `top` that are still live, top to bottom, their names not in `skip`.
std::vector<std::string> label_texts(const engine::Node* top, std::initializer_list<std::string_view> skip = {});
// Escape on a shown dialog hides it; answers whether the key was taken.
bool hide_on_escape(engine::InputEvent& event, ui_kit::DialogLayer* dialog);
// Opens the team editor of `team_key` over `host` once; `slot` follows the open editor.
void open_team(ui::Control* host, engine::NodeRef& slot, std::string_view team_key, int order);

constexpr const char* BATTLE_SCENE = "BattlePrototype";

// What a mode window does around the start of its fight.
struct FightStart {
  std::function<void(const std::string& error)> refused;  // says why the server refused
  std::function<engine::Task()> reload;                    // reads the mode's state again after a refusal
  std::function<void()> rebuild;                           // then shows it
  std::function<void()> prepare;                           // readies the fight the server agreed to
};
// The road of a mode window's start button: `busy` is set while the server answers `start`; a
// refusal is said, the state read again and the window rebuilt; an agreed start is prepared and
// opens the battle scene. Run it as the window's own task (engine::start(window, ...)): it dies
// with the window, and a window taken out of the tree meanwhile does nothing more.
engine::Task start_fight(ui::Control* window, bool& busy, engine::TaskOf<data::ModeStart> start, FightStart steps);

// A body-font line with the thin dark outline, clipping what does not fit.
ui::Label* line(ui::Control* parent, const std::string& text, const std::string& name, int size, Color color,
                ui::HAlign align = ui::HAlign::Left);
// A line that wraps inside its parent's width.
ui::Label* wrapped(ui::Control* parent, const std::string& text, const std::string& name, int size, Color color,
                   ui::HAlign align = ui::HAlign::Left);
// A kit button (primary or secondary) that keeps to the middle of its row.
ui::Button* button(ui::Control* parent, const std::string& text, const std::string& name, Vec2 size, bool primary,
                   int font_size = 18);

// A green tick mark drawn in its rectangle (no font carries the glyph everywhere).
std::unique_ptr<ui::Control> green_tick(float side);
// The first character of a text (a whole UTF-8 sequence).
std::string first_char(const std::string& text);

// A framed square with the monster's icon (its initial while no icon ships), red framed for a
// boss, gold otherwise; its tooltip is the monster's name.
std::unique_ptr<ui::Control> monster_icon(std::string_view monster_id, float side, bool boss);

// A reward square of `side` with tooltip `tip`: the art fitted inside when it ships (a drawn gem
// otherwise), `amount` in the top-left corner; `head` "?" puts a large question mark over the
// art, a hero id that hero's small shard head. `raise` lifts the question mark by that share of
// the side.
std::unique_ptr<ui::Control> reward_tile(const std::string& art, const std::string& amount, const std::string& tip,
                                         float side, const std::string& head = {}, float raise = 0.0f);

}  // namespace torlune::screens::modes::mode_parts
