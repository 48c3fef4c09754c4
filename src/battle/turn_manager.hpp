#pragma once
// Decides who acts next. When a turn ends every living unit's active-time bar advances in one
// instant loop until some unit reaches 100; that unit's turn is announced and the loop waits for
// the driver to report the turn's end. It also decides wave clears, victory and defeat. A sibling
// of the battle driver named "TurnManager"; its waits run on the tree's game time.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "battle/battle_unit.hpp"
#include "engine/connection.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"

namespace torlune::battle {

class TurnManager : public engine::Node {
 public:
  static constexpr double PASS_DELAY = 0.9;
  static constexpr double DEATH_CHECK_DELAY = 0.7;
  static constexpr double READY_AT = 100.0;
  // A safety stop for bars that cannot grow (no living unit with a positive speed): after this
  // many ticks the fullest bar acts. Real fights need at most 2000.
  static constexpr int MAX_TICKS = 100000;

  TurnManager();
  std::string_view type_name() const override { return "TurnManager"; }

  double atb_tick_rate = 0.05;
  std::vector<BattleUnit*> units;  // registration order
  bool is_battle_active = false;
  BattleUnit* active_unit = nullptr;
  std::function<bool()> has_next_wave;  // supplied by the driver
  bool _wave_transition = false;

  void register_unit(BattleUnit* unit);
  void unregister_units(std::span<BattleUnit* const> removed);
  void start_battle();
  void finish_current_turn();
  void resume_after_wave();

  engine::Signal<BattleUnit*> turn_started;
  // The driver's handler of a started turn, called straight before `turn_started` tells anyone
  // else. Like a connection bound to `owner`, it is skipped once the owner is queued for deletion.
  using TurnHandler = void (*)(engine::Node& owner, BattleUnit* unit);
  void set_turn_handler(engine::Node* owner, TurnHandler handler);
  engine::Signal<> wave_cleared;
  engine::Signal<bool> battle_ended;  // player_won

  // Whether the caller must stop (decides wave clears and the end of the battle).
  bool _end_check();
  void _next_turn();

 private:
  // Ticks the bars until a unit is ready and starts its turn (the end check has been made).
  void _tick_to_next_turn();
  void _pass_turn(BattleUnit* unit);
  void _on_unit_died(BattleUnit* unit);
  struct Sides {
    bool hero = false;
    bool enemy = false;
  };
  // Which sides have a living unit.
  Sides _living_sides() const;
  // The end check once a side has no living unit (seldom: kept out of the check made every turn).
  [[gnu::noinline]] bool _side_down(Sides sides);
  bool _both_sides_standing() const;
  // Runs `fn` after `seconds` of the tree's game time (made straight in the timer's own slot).
  template <class F>
  void _after(double seconds, F&& fn);

  std::vector<engine::Connection> _death_links;  // parallel to `units`
  engine::NodeRef _turn_owner;
  TurnHandler _turn_handler = nullptr;
  boost::container::small_vector<BattleUnit*, 12> _ready;
  std::string _line;  // a console line being built
};

}  // namespace torlune::battle
