#pragma once
// CheckinWindow ("lobby/checkin_window"): the daily check-in over the lobby. "Online rewards
// today" pays four rewards for the minutes online today; "Monthly check-in" is a grid of 28 days
// with one reward each (the hero of the month's shards every seventh day) and late check-in of
// missed days for gold or diamonds. The backend keeps the state (`checkin` of Backend) and grants
// what is claimed; the window shows that state, runs the online clock between the backend's
// counts (at most 75 s ahead of the last one), pings when a tier should be reached and sends the
// claims, one at a time.
//
// The lobby adds one as its child; it builds itself on entering the tree, emits `closed` when
// hidden (close button or Escape) and then frees itself; `claimed` follows each successful claim.
#include <array>
#include <string>
#include <utility>

#include "core/json.hpp"
#include "engine/input_event.hpp"
#include "engine/signal.hpp"
#include "render/texture.hpp"
#include "ui/base_button.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::ui {
class GridContainer;
class HBoxContainer;
class PanelContainer;
}  // namespace torlune::ui

namespace torlune::screens {

// A reward kind as an icon: its picture when the file exists, else a drawn emblem.
class KindIcon : public ui::Control {
 public:
  explicit KindIcon(std::string kind, float size);
  std::string_view type_name() const override { return "KindIcon"; }
  std::string kind;
  render::TexturePtr picture;
  // Draws the kind's emblem (`MaterialEmblem`) into a square: a reward key of the month
  // ("gold", "soul", "divezi", "shard" ...), a currency key or a material id.
  static void draw_emblem(render::Canvas& canvas, const std::string& kind, engine::Rect2 box, float alpha = 1);

 protected:
  void _draw(render::Canvas& canvas) override;
};

// The drawn tile of one day of the month.
class DayTile : public ui::BaseButton {
 public:
  enum class State { Future, Today, Missed, Claimed };
  static constexpr engine::Vec2 MIN_SIZE{110, 67};
  static constexpr float RADIUS = 10;

  DayTile(int day, std::string kind, int amount, std::string hero);
  std::string_view type_name() const override { return "DayTile"; }

  int day;
  std::string kind;
  int amount;
  std::string hero;  // the hero of the month, checked against the catalogue
  State state = State::Future;
  std::pair<std::string, int> price;  // missed tiles: currency key and amount

  static const char* state_name(State s);
  // 0.5 + 0.5 sin(t / 260), t in milliseconds.
  static float pulse(double millis);
  bool hovered() const { return _hover; }
  bool has_portrait() const { return _portrait != nullptr; }
  void set_state(State s);

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  bool _hover = false;
  render::TexturePtr _portrait;
};

class CheckinWindow : public ui::Control {
 public:
  static constexpr const char* WINDOW_NAME = "lobby/checkin_window";
  static constexpr int ORDER = 65;
  static constexpr engine::Vec2 PANEL_SIZE{940, 600};
  static constexpr float PANEL_DROP = 12;
  struct Tier {
    int seconds;
    const char* kind;
    int amount;
  };
  static constexpr std::array<Tier, 4> ONLINE_TIERS{{{300, "gold", 5000}, {600, "gold", 15000},
                                                     {1200, "stamina", 100}, {1800, "rubies", 50}}};
  static constexpr std::array<const char*, 7> ROW_KINDS{"gold", "soul", "divezi", "rubies", "torlite", "fragment", "shard"};
  static constexpr std::array<std::array<int, 4>, 7> ROW_REWARDS{{{10000, 15000, 20000, 25000},
                                                                  {500, 750, 1000, 1250},
                                                                  {5, 8, 10, 13},
                                                                  {30, 45, 60, 75},
                                                                  {10, 15, 20, 25},
                                                                  {1, 1, 2, 2},
                                                                  {5, 10, 15, 20}}};
  static constexpr int LATE_GOLD_DAYS = 3;
  static constexpr int LATE_GOLD = 15000;
  static constexpr int LATE_GOLD_SHARD = 50000;
  static constexpr int LATE_GEMS = 30;
  static constexpr int LATE_GEMS_PER_SHARD = 10;
  static constexpr double PING_GAP = 8.0;
  static constexpr double MAX_AHEAD = 75.0;
  static constexpr engine::Color MESSAGE{1.0f, 0.88f, 0.55f, 1};
  static constexpr engine::Color ERROR_TEXT{1.0f, 0.55f, 0.5f, 1};

  // "15K" from 10,000 up, "5,000" from 1,000 up, else the number.
  static std::string short_amount(std::int64_t amount);
  static std::string kind_name(const std::string& kind, const std::string& hero = "");
  // The kind's picture, or null (no icon for the kind, or its file is missing).
  static render::TexturePtr kind_icon(const std::string& kind);
  static std::string kind_icon_path(const std::string& kind);
  static std::pair<std::string, int> day_reward(int day);
  static std::pair<std::string, int> late_price(int day, int today);
  // "Gold +5000, Soul Power +500": a claim answer's rewards.
  static std::string reward_text(const json& rewards);
  // Whether a list of numbers holds n, as a whole number or as an equal real.
  static bool holds(const json& list, int n);

  CheckinWindow();
  std::string_view type_name() const override { return "CheckinWindow"; }

  engine::Signal<> closed;
  engine::Signal<> claimed;

  // --- reading back
  ui_kit::DialogLayer* dialog() const { return _layer; }
  ui::Label* message() const { return _message; }
  ui::Label* clock() const { return _clock; }
  ui::Label* hero_line() const { return _hero_line; }
  DayTile* tile(int day) const;
  ui::Button* tier_button(int tier) const;
  ui_kit::DialogLayer* confirm() const { return _confirm; }
  bool busy() const { return _busy; }
  double last_ping() const { return _last_ping; }

  // The estimate of the seconds online now.
  double _seconds_now() const;
  void _on_state();
  void _rebuild();
  void _on_day(int day);
  void _claim_online(int tier);
  void _claim_day(int day);
  void _ask(const std::string& question, int day);
  void _close();

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _build();
  void _show_message(const std::string& text, bool error = false);
  void _after_claim(const json& answer, const std::string& head);
  bool _has_state() const;
  const json& _state() const;

  ui_kit::DialogLayer* _layer = nullptr;
  ui::Label* _clock = nullptr;
  ui::Label* _hero_line = nullptr;
  ui::Label* _message = nullptr;
  ui::HBoxContainer* _tiers = nullptr;
  ui::GridContainer* _grid = nullptr;
  std::array<ui::Button*, 4> _tier_buttons{};
  ui_kit::DialogLayer* _confirm = nullptr;
  bool _busy = false;
  bool _closed = false;
  double _received_at = 0;
  double _last_ping = 0;
};

}  // namespace torlune::screens
