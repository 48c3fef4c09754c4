#pragma once
// CloverShop ("lobby/CloverShop"): the town merchant's hourly shelves. The `ruby` tab sells items
// and gold for rubies; the `shards` tab gives shards of one hero for shards of another. Every good
// answer of the shop replaces the whole state (`_data`) and restarts the restock countdown.
//
// The page reloads by itself when the countdown runs out, one call at a time, and never faster
// than AUTO_GAP seconds apart; after a failed reload the gap doubles up to AUTO_GAP_MAX. An answer
// without a positive `next_seconds` is read as "look again in LATER_SECONDS", so a server that
// answers badly is asked a few times a minute at most.
#include <cstdint>
#include <string>

#include "core/json.hpp"
#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "screens/shops/shop_frame.hpp"

namespace torlune::screens::shops {

class CloverShop : public ShopFrame {
 public:
  static constexpr const char* SCREEN = "lobby/CloverShop";
  static constexpr const char* RUBY_ICON = "lobby/icons/cur_ruby.png";
  static constexpr int SHOP_COLS = 6;
  static constexpr Vec2 SHOP_CELL{168, 206};
  static constexpr Vec2 SHOP_GAP{9.6f, 12};
  static constexpr Vec2 SHOP_AT{48, 150};
  static constexpr int PAY_LAYER = 120;
  static constexpr double AUTO_GAP = 5.0;
  static constexpr double AUTO_GAP_MAX = 60.0;
  static constexpr std::int64_t LATER_SECONDS = 60;

  struct ShopTab {
    const char* id;
    const char* en;
    const char* th;
  };
  static constexpr ShopTab SHOP_TABS[] = {{"ruby", "Rubies", "รูบี้"}, {"shards", "Hero Shards", "แลกเศษฮีโร่"}};

  CloverShop();
  std::string_view type_name() const override { return "CloverShop"; }

  const std::string& tab() const { return _tab; }
  const json& data() const { return _data; }
  const std::string& error() const { return _error; }
  bool working() const { return _working; }
  ui::Label* clock() const { return _clock; }
  ui::Control* pay_dialog() const { return _pay_dialog.get(); }

  void _set_tab(const std::string& tab);
  void _rebuild() override;
  // The countdown's text for `left` seconds (minutes not capped at 59).
  static std::string _clock_text(std::int64_t left);
  static std::int64_t _num(const json& value);
  static std::string _offer_name(const std::string& item_id);
  static std::string _offer_art_id(const std::string& item_id);

  engine::TaskOf<json> _load(std::string action, int slot = 0, std::string pay_hero = {});
  void _ask_refresh(std::int64_t cost);
  void _ask_buy(int slot, const std::string& item_id, std::int64_t quantity, std::int64_t price);
  void _open_pay(int slot, const std::string& item_id, std::int64_t quantity, std::int64_t rate);
  void _do_exchange(int slot, const std::string& item_id, std::int64_t quantity, std::int64_t cost, const std::string& hero);

 protected:
  void _build() override;
  bool _cancel_window() override;
  void _process(double delta) override;

 private:
  void _offer_card(Vec2 corner, const json& offer);
  ui::Control* _material_icon(ui::Control* parent, const std::string& item_id, std::int64_t count, float side);
  void _ruby_icon(ui::Control* parent, Vec2 corner, float side);
  double _now() const;
  engine::Task _first_load();
  engine::Task _auto_reload();
  engine::Task _run_action(std::string action, int slot, std::string pay, std::string ok_toast, std::string ok_chat);

  std::string _tab = "ruby";
  json _data = json::object();
  std::string _error;
  double _loaded_at = 0;
  std::int64_t _next_seconds = 0;
  ui::Label* _clock = nullptr;
  bool _working = false;
  engine::Ref<ui::Control> _pay_dialog;
  double _next_auto_at = 0;
  double _auto_gap = AUTO_GAP;
};

}  // namespace torlune::screens::shops
