#pragma once
// WorldBossWindow ("lobby/world_boss_window"): the weekly world boss over the lobby, in three
// tabs: Boss (the boss card, the player's best and rank, tries, the first-fight reward, Team and
// Fight), Ranking (the week's top 100) and Rewards (damage tiers with Claim, rank rewards).
// Signed out it shows the boss and a sign-in notice only.
//
// Claim and Fight wait behind one busy flag; the ranking request does not. A ranking answer that
// comes after the player left the Ranking tab is kept but rebuilds nothing.
#include <string>

#include "core/json.hpp"
#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui/scroll_container.hpp"

namespace torlune::data {
struct WorldBossInfo;
}
namespace torlune::ui {
class VBoxContainer;
}
namespace torlune::ui_kit {
class DialogLayer;
}

namespace torlune::screens::modes {

class WorldBossWindow : public ui::Control {
 public:
  static constexpr const char* WINDOW_NAME = "lobby/world_boss_window";
  static constexpr int ORDER = 65;

  WorldBossWindow();
  std::string_view type_name() const override { return "WorldBossWindow"; }

  // ---- text forms ----
  static long long _n(const json& value);
  static std::string _commas(long long value);
  static std::string _time_text(long long seconds);
  static std::string _reward_text(const json& rewards);
  // "Rank 1", "Rank 2 - 3" or "Below 100: top 10%".
  static std::string rank_label(const json& row);

  // ---- reading back ----
  ui_kit::DialogLayer* dialog() const { return _dialog; }
  const std::string& mode() const { return _mode; }
  bool ranking_loaded() const { return _ranking_loaded; }
  const json& ranking() const { return _ranking; }
  ui::Label* message() const { return _message; }
  ui::Button* tab(const std::string& key) const;
  ui::Button* fight_button() const { return _fight; }
  ui::Button* claim_button() const { return _claim; }
  ui::Button* team_button() const { return _team_button; }
  bool busy() const { return _busy; }
  int builds() const { return _builds; }
  // Visible labels of the body, top to bottom, and the body's framed rows (ranking rows,
  // tier lines) with their labels.
  std::vector<std::string> body_texts() const;
  std::vector<ui::Control*> rows(const std::string& name) const;

  // ---- operations ----
  void _rebuild();
  void _go(const std::string& mode);
  void _on_claim();
  void _on_start();
  void _open_team();

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _tab_row(ui::Control* parent);
  void _build_boss_head(ui::Control* parent, const data::WorldBossInfo& info);
  void _build_boss(ui::Control* parent, const data::WorldBossInfo& info);
  void _build_ranking(ui::Control* parent);
  void _build_rewards(ui::Control* parent, const data::WorldBossInfo& info);
  engine::Task _load();
  engine::Task _ranking_task();
  engine::Task _claim_task();
  engine::Task _start_task();
  void _say(const std::string& text, engine::Color color);

  std::string _mode = "boss";
  json _ranking = json::object();
  bool _ranking_loaded = false;
  bool _busy = false;
  int _builds = 0;
  ui_kit::DialogLayer* _dialog = nullptr;
  ui::ScrollContainer* _scroll = nullptr;
  ui::Control* _body = nullptr;
  ui::Label* _message = nullptr;
  ui::Button* _fight = nullptr;
  ui::Button* _claim = nullptr;
  ui::Button* _team_button = nullptr;
  engine::NodeRef _team;
};

}  // namespace torlune::screens::modes
