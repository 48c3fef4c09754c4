#pragma once
// BattleMeter: the live damage meter at the left edge of the battle screen. It ranks the player's
// heroes by damage dealt, healing done or damage taken (three tab names in its header), each row
// with portrait, bar, total and amount per second of fight time, and slides off the left edge by
// its fold tab. Tab and fold are kept in battle_meter.cfg. It reads the battle driver it was set
// up with and hides while a result window shows. Its texts are English only.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_unit.hpp"
#include "engine/node_ref.hpp"
#include "engine/tween.hpp"
#include "ui/control.hpp"

namespace torlune::battle {
class BattleDriver;
}

namespace torlune::screens {

class BattleMeter : public ui::Control {
 public:
  static constexpr float WIDTH = 168;
  static constexpr float HEADER = 24;
  static constexpr float ROW = 31;
  static constexpr float TAB_W = 22, TAB_H = 56, TAB_TOP = 8;
  static constexpr float MIN_HEIGHT = 72;
  static constexpr engine::Vec2 HOME{8, 104};
  static constexpr const char* SAVE_PATH = "battle_meter.cfg";
  static constexpr const char* SECTION = "meter";
  static constexpr double REFRESH = 0.25;
  static constexpr double SLIDE_SECONDS = 0.26;

  struct Tab {
    const char* name;
    const char* label;  // English in both languages, like the tab names
    std::int64_t battle::CombatStats::*total;
    engine::Color color;
  };
  static const std::array<Tab, 3> TABS;

  struct Row {
    engine::Ref<battle::BattleUnit> unit;
    std::string hero_id;
    std::int64_t value = 0;
  };

  BattleMeter();
  std::string_view type_name() const override { return "BattleMeter"; }

  // Keeps the battle driver; called before the meter enters the screen.
  void setup(battle::BattleDriver* owner_battle);
  // A squad list to rank instead of a driver's (a screen without a driver); it must outlive the
  // meter.
  void setup_squad(const std::vector<battle::BattleUnit*>* squad) { _own_squad = squad; }

  int tab() const { return _tab; }
  bool folded() const { return _folded; }
  bool clock_running() const { return _clock_running; }
  double fight_clock() const { return _clock; }
  const std::vector<Row>& rows() const { return _rows; }
  float panel_height() const;
  engine::Rect2 fold_tab_rect() const { return {{WIDTH, TAB_TOP}, {TAB_W, TAB_H}}; }
  const std::array<engine::Rect2, 3>& tab_rects() const { return _tab_rects; }
  // The x the panel rests at: folded -168, open 8.
  float rest_x() const { return _folded ? -WIDTH : HOME.x; }

  void choose_tab(int tab);
  void toggle_fold();
  void refresh();

  // The per-second text of a total over `clock` seconds: "-" below 0.5.
  static std::string rate_text(std::int64_t value, double clock);

  bool has_point(engine::Vec2 local) const override;
  ui::CursorShape get_cursor_shape(engine::Vec2 local) const override;
  void gui_input(engine::InputEvent& event) override;

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  bool _result_shown() const;
  void _save() const;
  void _load();
  void _slide(bool animated);
  const std::vector<battle::BattleUnit*>* _squad() const;

  engine::Ref<battle::BattleDriver> _battle;
  const std::vector<battle::BattleUnit*>* _own_squad = nullptr;
  int _tab = 0;
  bool _folded = false;
  double _clock = 0;
  bool _clock_running = false;
  double _refresh_timer = 0;
  bool _hover_fold = false;
  std::vector<Row> _rows;
  std::array<engine::Rect2, 3> _tab_rects{};
  engine::TweenRef _slide_tween;
  std::map<std::string, render::TexturePtr> _portraits;
};

}  // namespace torlune::screens
