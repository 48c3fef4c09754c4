#pragma once
// ArenaHud: the head-to-head overlay of a ranked arena fight across the top of the battle
// screen: the centre plate with "TURN n/25", the enrage note and flame as the fight drags on,
// each side's portrait, health-share bar, name and team power (the player always on the left).
// It draws itself every frame; its pulses and flames run on real time, not battle time.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_unit.hpp"
#include "battle/battle_view.hpp"
#include "engine/node_ref.hpp"
#include "screens/battle_view/arena_overlay.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class ArenaHud : public ui::Control, public ArenaOverlay {
 public:
  static constexpr engine::Color GOLD{1.0f, 0.82f, 0.35f, 1};
  static constexpr engine::Color CREAM{0.97f, 0.93f, 0.8f, 1};
  static constexpr float BAR_HEIGHT = 24;
  static constexpr float PLATE_WIDTH = 236;
  static constexpr float PLATE_AXIS_X = 130.5f;
  static constexpr float HEIGHT = 100;
  static constexpr int Z_INDEX = 900;
  static constexpr const char* ART_DIR = "ui/arena/";
  static constexpr float BAR_FRAME_HEIGHT = 46;
  static constexpr float BAR_CAP_LEFT = 40, BAR_CAP_RIGHT = 34;
  static constexpr std::array<float, 4> BAR_FRAME_PAD{30, 11, 30, 11};  // left, top, right, bottom

  using Units = std::vector<engine::Ref<battle::BattleUnit>>;
  Units left_units, right_units;
  std::string left_name, right_name;
  int left_power = 0, right_power = 0;
  std::string left_avatar = "aiden", right_avatar = "aiden";

  ArenaHud();
  // The overlay of the two sides of an arena fight (the interface's factory).
  static std::unique_ptr<ui::Control> make(const battle::BattleView::ArenaSide& left,
                                           const battle::BattleView::ArenaSide& right);
  std::string_view type_name() const override { return "ArenaHud"; }

  void set_round(int round_number) override;
  int round() const { return _round; }

  // 0 before round 7, 1 until round 10, 2 until round 20, 3 from there.
  static int enrage_level(int round);
  // The note under the turn text ("Enrage in 3", "ENRAGE  +10% damage"); empty at level 0.
  static std::string enrage_note(int round);
  // The living share of a side's health, 0..1 (units gone are skipped).
  static double health_share(const Units& units);
  // The turn number text: "12/25" (never past 25).
  static std::string turn_text(int round);

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  void _draw_bar(render::Canvas& c, engine::Rect2 bar, double share, engine::Color color, bool left) const;
  void _draw_portrait(render::Canvas& c, engine::Rect2 tile, const std::string& hero_id, const render::TexturePtr& frame);
  void _draw_names(render::Canvas& c, float at, const std::string& name, int power, bool left) const;
  void _draw_flame(render::Canvas& c, engine::Vec2 centre, int level, double t) const;
  double _clock() const;

  int _round = 1;
  render::TexturePtr _plate, _frame_blue, _frame_red, _bar_frame;
  std::map<std::string, render::TexturePtr> _portraits;
};

}  // namespace torlune::screens
