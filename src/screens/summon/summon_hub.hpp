#pragma once
// SummonHub ("lobby/SummonHub"): the two summon banners. Each panel shows its orb, the pity
// counter, the summon items held, one- and ten-pull buttons and a drop-rates window. Missing
// summon items are bought for diamonds first; a pull calls `gacha_pull` and hands the results to
// the reveal (SummonResult). The server decides what a pull gives; the hub only shows the
// counters of the save and the rates of the banner rows.
//
// Signed out, every summon button only says "Sign in to summon." and nothing is sent.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "render/image.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui/progress_bar.hpp"

namespace torlune::ui_kit {
class DialogLayer;
}

namespace torlune::screens::summon {

using engine::Color;
using engine::Vec2;

class SummonHub : public ui::Control {
 public:
  static constexpr const char* SCREEN = "lobby/SummonHub";
  static constexpr const char* LOBBY = "lobby/MainLobby";
  static constexpr const char* BACKGROUND = "lobby/gacha_theme/reveal_bg.png";
  static constexpr const char* TITLE_PLATE = "lobby/gacha_theme/title_plate.png";
  static constexpr const char* BUTTON_PLATE = "lobby/gacha_theme/button_plate.png";
  static constexpr const char* PANEL_ART = "lobby/summon_hub/panel.png";
  static constexpr Vec2 PANEL_SIZE{480, 520};
  static constexpr int MALL_PRICE_NORMAL = 50;
  static constexpr int MALL_PRICE_LEGEND = 100;
  static constexpr int DEFAULT_HARD_PITY = 90;
  static constexpr int DEFAULT_SOFT_PITY = 70;
  static constexpr double DEFAULT_SOFT_STEP = 0.06;
  static constexpr int DIALOG_LAYER = 60;
  static constexpr int ODDS_LAYER = 55;

  // One banner panel, left to right.
  struct Side {
    const char* banner;
    const char* item;
    const char* art;
    const char* title_en;
    const char* title_th;
    const char* item_en;
    const char* item_th;
    float x;
    float hue_shift, sat_mul, val_mul;
    Color glow;
    const char* orb_kind;
    Color orb_color;
    int price;  // diamonds per missing item when the shop does not say
  };
  static const std::array<Side, 2> SIDES;

  SummonHub();
  ~SummonHub() override;
  std::string_view type_name() const override { return "SummonHub"; }

  // --- state, read by tests ---
  bool busy() const { return _busy; }
  const std::map<std::string, json>& rows() const { return _rows; }
  ui::ProgressBar* pity_bar(int side) const { return _panels[size_t(side)].bar; }
  ui::Label* count_line(int side) const { return _panels[size_t(side)].count_line; }
  ui::Label* rate_line(int side) const { return _panels[size_t(side)].rate_line; }
  ui::Label* item_count(int side) const { return _panels[size_t(side)].item_count; }
  ui::Button* summon_button(int side, int count) const {
    return count == 1 ? _panels[size_t(side)].one : _panels[size_t(side)].ten;
  }
  ui::Button* odds_button(int side) const { return _panels[size_t(side)].odds; }
  ui::Label* toast() const { return _toast; }
  ui::Control* odds_window() const { return _odds.get(); }
  ui::Label* odds_body() const { return _odds_body.get(); }
  ui_kit::DialogLayer* buy_dialog() const;
  ui::Control* reveal() const;

  // --- rules ---
  // A fraction as a percent text: 2 decimals at most, no trailing zeros ("3%", "1.25%").
  static std::string _percent(double fraction);
  // Diamonds per summon item: the shop's `price_gems` for the item when the shop cache lists
  // it, else the banner's fixed price.
  static int price_per_item(const Side& side);
  // The drop-rates text of a banner row (null: the sign-in line).
  static std::string odds_text(const json& row);
  // Recolours the saturated blue-to-violet parts of a picture in place.
  static void recolor(render::Image& image, float hue_shift, float sat_mul, float val_mul);
  static int side_of(const std::string& banner);

  // --- operations ---
  void _pull(int side, int count);
  engine::Task _pull_task(int side, int count);
  void _ask_buy(int side, int count, int missing);
  void _show_odds(int side);
  void _close_odds();
  void _show_toast(const std::string& text);
  void _refresh_pity();
  void _refresh_counts();
  void _back();

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  struct Panel {
    ui::ProgressBar* bar = nullptr;
    ui::Label* count_line = nullptr;
    ui::Label* rate_line = nullptr;
    ui::Label* item_count = nullptr;
    ui::Button* one = nullptr;
    ui::Button* ten = nullptr;
    ui::Button* odds = nullptr;
  };
  void _build();
  void _build_panel(int side);
  engine::Task _start();
  engine::Task _buy_and_pull(int side, int count, int missing, int cost);
  std::unique_ptr<ui::Button> _button(const std::string& text, Vec2 size, int font_size, const std::string& plate);

  bool _busy = false;
  bool _built = false;
  std::map<std::string, json> _rows;
  std::array<Panel, 2> _panels{};
  ui::Label* _toast = nullptr;
  engine::TweenRef _toast_tween;
  engine::Ref<ui::Control> _odds;
  engine::Ref<ui::Label> _odds_body;
  engine::Ref<ui::Control> _buy;
};

}  // namespace torlune::screens::summon
