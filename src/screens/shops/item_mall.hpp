#pragma once
// ItemMall ("lobby/ItemMall"): diamonds by payment slip, products for diamonds, stamina and the
// Dovivu Ruvu, on six tabs. The named value `mall_tab` chooses the first tab (read once when the
// page is made, then removed; "topup" when absent); `mall_back` names the screen to return to
// (read and removed when the page is left; the lobby when absent).
//
// Every tab is drawn from the backend client's caches and redrawn whole after every answer. One
// purchase runs at a time (`_busy_buy`); the stamina tab waits for its quote and drops it when the
// page was redrawn meanwhile (`_page_serial`). Answers reach the page only while it lives: its
// waits are tasks of the page and die with it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/reply.hpp"
#include "core/json.hpp"
#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "screens/shops/shop_frame.hpp"

namespace torlune::ui {
class GridContainer;
}  // namespace torlune::ui

namespace torlune::screens::shops {

class ItemMall : public ShopFrame {
 public:
  static constexpr const char* SCREEN = "lobby/ItemMall";
  static constexpr const char* DIAMOND_ICON = "lobby/icons/cur_diamond.png";
  static constexpr const char* RUBY_ICON = "lobby/icons/cur_ruby.png";
  static constexpr const char* BAG_ART = "assets/items/equipment/armor.png";
  static constexpr Vec2 CARD{252, 204};
  static constexpr bool CLOSED_BETA_REFUND_NOTICE = true;
  static constexpr std::array<int, 8> PACKAGES{35, 99, 199, 349, 500, 1000, 2000, 5000};

  struct MallTab {
    const char* id;
    const char* en;
    const char* th;
  };
  static constexpr std::array<MallTab, 6> MALL_TABS{{{"topup", "Top-up", "เติมเพชร"},
                                                    {"summon", "Summon", "สุ่ม"},
                                                    {"material", "Materials", "วัตถุดิบ"},
                                                    {"stamina", "Stamina", "สเตมินา"},
                                                    {"pass", "Dovivu Ruvu", "โดวีวู รูวู"},
                                                    {"other", "Other", "อื่น ๆ"}}};

  struct ProductInfo {
    const char* id;
    const char* en;
    const char* th;
    const char* desc_en;
    const char* desc_th;
  };
  // Null for an id outside the table.
  static const ProductInfo* product_info(const std::string& id);

  // What a package of `baht` gives, as its card promises it.
  struct Package {
    std::int64_t base = 0;
    int percent = 0;
    std::int64_t bonus = 0;
    std::int64_t extra = 0;
    std::int64_t total = 0;
  };
  static Package package(std::int64_t baht, bool first_used);

  ItemMall();
  std::string_view type_name() const override { return "ItemMall"; }

  const std::string& tab() const { return _tab; }
  int page_serial() const { return _page_serial; }
  bool busy_buy() const { return _busy_buy; }
  ui::Label* gem_label() const { return _gem_label; }
  ui::Control* pay_window() const { return _pay.get(); }

  void _set_tab(const std::string& tab);
  void _rebuild() override;
  void _back() override;
  std::vector<json> _bag() const { return {}; }

  // --- shared by the tabs ---
  ui::GridContainer* _grid();
  ui::Control* _card(ui::GridContainer* grid, const std::string& art, const std::string& title,
                     const std::vector<std::string>& lines, const std::string& price, const std::string& button,
                     std::function<void()> action, const std::string& badge = {}, bool stack_second = false);
  static std::string _error_text(const std::string& key);
  // The diamond beside a balance or a price: its picture, or while none ships the shop's drawn
  // gem, so an amount never stands bare.
  ui::Control* _diamond(ui::Control* parent, Vec2 at, Vec2 size);

  // --- products ---
  void _build_products(const std::string& category);
  void _add_stepper(ui::Control* card, std::shared_ptr<int> quantity, int step, std::int64_t unit_price);
  void _confirm_buy(const json& product, const std::string& title, int quantity);

  // --- top-up ---
  void _build_topup();
  void _do_topup(int baht);
  void _open_pay(int baht, std::int64_t diamonds);
  static std::string _slip_error(const std::string& key, std::int64_t minutes, std::int64_t baht);
  // The account number as it goes on the clipboard: without dashes and spaces.
  static std::string _account_digits(const std::string& shown);

  // --- stamina and the Dovivu Ruvu ---
  void _build_stamina();
  void _build_pass();
  struct Zone {
    std::string heading;
    std::vector<std::string> lines;
    std::string price;
    std::string balance;
    std::string button;
    bool can_buy = false;
  };
  ui::Control* _stamina_zone(Vec2 corner, const Zone& zone, std::function<void()> action);
  void _buy_stamina(bool gems, std::int64_t amount);
  // Buys the pass, or claims its daily gift.
  void _pass_action(bool claim, std::int64_t daily_gems);
  // Days left of a membership ending at `until` (Unix seconds), counted up, never below 0.
  static std::int64_t _days_left(double until, double now);

 protected:
  void _build() override;
  bool _cancel_window() override;

 private:
  engine::Task _load();
  // One purchase: `_busy_buy` on while `reply` waits, then `done` with the answer, then a rebuild.
  engine::Task _purchase(backend::Reply<json> reply, std::function<void(const json&)> done);
  engine::Task _run_attach(int baht);
  engine::Task _run_stamina(int serial);
  void _draw_stamina(const json& quote);

  std::string _tab = "topup";
  int _page_serial = 0;
  bool _shop_asked = false;  // the shop has been asked for once since the page opened
  bool _busy_buy = false;
  ui::Label* _gem_label = nullptr;
  engine::Ref<ui::Control> _pay;
  engine::Ref<ui::Label> _pay_status;
  engine::Ref<ui::Button> _pay_attach;
};

}  // namespace torlune::screens::shops
