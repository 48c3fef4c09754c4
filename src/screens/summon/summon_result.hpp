#pragma once
// SummonResult: the reveal of a summon. A layer over the host (drawing level 90) with a board of
// face-down cards: item cards turn over by themselves one after another, hero cards wait,
// glowing, for a tap (or Enter / Space, in board order) and turn with a flash, sparks, a NEW or
// DUPLICATE ribbon and, for a new hero, the hero's spoken line. "Skip >>" or Escape opens
// everything at once; the `skip_summon` setting (the check box) shows every face at once next
// time. The end buttons leave ("Exit") or summon again through the host's again record.
//
// The reveal sends nothing itself. All its timing runs on the tree's game clock, so a test can
// drive it with `tree.advance`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::render {
class Node2D;
}

namespace torlune::screens::summon {

using engine::Color;
using engine::Vec2;

// One drawn thing of a summon, as the board shows it.
struct RevealCard {
  std::string type;  // "hero" or "item"
  std::string id;
  std::string name;
  bool is_new = false;
  int amount = 1;
  std::string kind = "material";
  std::string note;
};

class SummonResult : public ui::Control {
 public:
  static constexpr int LAYER = 90;
  static constexpr Vec2 SCREEN{1152, 648};
  static constexpr float CARD_RATIO = 1.5f;
  static constexpr float GAP = 18;
  static constexpr const char* BACKGROUND = "lobby/gacha_theme/reveal_bg.png";
  static constexpr const char* TITLE_PLATE = "lobby/gacha_theme/title_plate.png";
  static constexpr const char* BUTTON_PLATE = "lobby/gacha_theme/button_plate.png";
  static constexpr const char* BADGES = "lobby/gacha_theme/badges.png";
  static constexpr const char* LOGO = "ui/start_layers/h_logo.png";

  // Makes an 84 x 84 icon for an item whose picture is missing.
  using IconFactory = std::function<std::unique_ptr<ui::Control>(const std::string& item_id, const std::string& kind)>;
  // The host's "summon again": the button's text and the action the reveal starts and waits for.
  struct Again {
    std::string label;
    std::function<engine::Task()> run;
    bool empty() const { return !run; }
  };

  struct Layout {
    float width = 0, height = 0;
    int columns = 1, rows = 0;
    float left = 0, top = 0;
  };

  static SummonResult* open(ui::Control* host, const json& results, IconFactory icon_factory, Again again = {});
  static bool skip_enabled();
  static std::string item_name(const std::string& item_id);
  static std::string item_note(const std::string& item_id, const std::string& fallback);
  // The cards of a summon answer's `results`, in order (entries that are not maps are skipped).
  static std::vector<RevealCard> cards_of(const json& results);
  static Layout layout(int count);

  SummonResult(std::vector<RevealCard> cards, IconFactory icon_factory, Again again);
  ~SummonResult() override;
  std::string_view type_name() const override { return "SummonResult"; }

  // --- state, read by tests and the host ---
  int card_count() const { return int(_cards.size()); }
  const RevealCard& card(int i) const { return _cards[size_t(i)].card; }
  bool card_open(int i) const { return _cards[size_t(i)].flipped; }
  bool card_glowing(int i) const;
  bool face_shown(int i) const;
  ui::Control* card_holder(int i) const { return _cards[size_t(i)].holder; }
  bool armed() const { return _armed; }
  bool skipping() const { return _skipping; }
  bool finishing() const { return _finishing; }
  bool finished() const { return _finished; }
  bool done() const { return _done; }
  ui::Label* hint() const { return _hint; }
  ui::Button* skip_button() const { return _skip; }
  ui::Button* again_button() const { return _again_button; }
  ui::Button* exit_button() const { return _exit_button; }
  ui::Button* skip_box() const { return _skip_box; }
  ui::Label* title() const { return _title; }

  // --- operations ---
  void _tap_rare(int index);
  void _skip_all();
  void _close();
  void _press_again();

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  struct Slot {
    RevealCard card;
    ui::Control* holder = nullptr;
    ui::Control* glow = nullptr;
    ui::Control* back = nullptr;
    ui::Control* face = nullptr;
    ui::Button* tap = nullptr;
    engine::TweenRef pulse;
    bool flipped = false;
  };
  void _start();
  void _build_board();
  engine::Task _run_board();
  void _arm_rares();
  engine::Task _flip(int index);
  engine::Task _tap_flow(int index);
  void _flip_now(int index);
  void _burst(Vec2 at);
  void _say_obtained(int index);
  engine::Task _finish();
  void _show_buttons();
  engine::Task _run_again();
  bool _all_open() const;
  std::unique_ptr<ui::Button> _button(const std::string& text, float width);
  std::unique_ptr<ui::Control> _make_card(const RevealCard& card, Vec2 size);

  std::vector<Slot> _cards;
  IconFactory _icons;
  Again _again;
  ui::Control* _board = nullptr;
  render::Node2D* _voice_layer = nullptr;
  render::Node2D* _spark_layer = nullptr;
  ui::Label* _hint = nullptr;
  ui::Label* _title = nullptr;
  ui::Button* _skip = nullptr;
  ui::Button* _skip_box = nullptr;
  ui::Control* _buttons = nullptr;
  ui::Button* _again_button = nullptr;
  ui::Button* _exit_button = nullptr;
  bool _skipping = false;
  bool _armed = false;
  bool _finishing = false;
  bool _finished = false;
  bool _done = false;
  bool _started = false;
};

}  // namespace torlune::screens::summon
