// The item mall's top-up, stamina and Dovivu Ruvu tabs, and the pay window of the slip top-up.
#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "core/clock.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/shops/image_pick.hpp"
#include "screens/shops/item_mall.hpp"
#include "screens/shops/mall_texts.hpp"
#include "ui/clipboard.hpp"
#include "ui/grid_container.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::shops {
namespace {

using backend::Backend;
using ui_kit::UIKit;

constexpr engine::Color GOLD_TEXT{1.0f, 0.9f, 0.6f};
constexpr engine::Color AMBER{1.0f, 0.85f, 0.5f};
constexpr engine::Color ERROR_RED{1.0f, 0.6f, 0.55f};
// Shown for the gold zone when the quote has no "ladder_prices" list. A list in the quote replaces
// all five at once.
constexpr std::int64_t LADDER_DEFAULT[] = {10000, 20000, 30000, 40000, 50000};
// Diamond prices for purchases 1-5, 6-10, 11-15 and 16-20, used for each tier the quote leaves
// out. _draw_stamina reads indexes 0 to 3, so at least four entries must stay here.
constexpr std::int64_t TIERS_DEFAULT[] = {100, 150, 200, 300};

// A missing key and an explicit null both give def. Any other value goes through Backend::_num, so
// a stored 0 stays 0 and does not turn into the default.
std::int64_t whole(const json& record, const char* key, std::int64_t def) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return def;
  return Backend::_num(*it);
}

// Unlike whole, this does not convert: a number or null under the key gives def, just as a missing
// key does.
std::string word(const json& record, const char* key, const char* def) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string(def);
}

// A key without a translation comes back unchanged, so a new currency would show its raw key. The
// "none" of a used-up stamina ladder also passes through here, but _draw_stamina does not print it
// then.
std::string currency_name(const std::string& currency) {
  if (currency == "gold") return tr("gold", "ทอง");
  if (currency == "rubies") return tr("rubies", "รูบี้");
  if (currency == "gems") return tr("diamonds", "เพชร");
  return currency;
}

// Read from the player record of the save at the moment of the call, so the result is not kept up
// to date in texts already drawn.
std::int64_t rubies_held() {
  return Backend::_num(core::any(core::object(Backend::instance().save(), "player"), "rubies"));
}

// The note begins with two spaces because the toasts append it straight after the word "diamonds".
// Without a first-time bonus in the answer it is empty and the toast ends there.
std::string bonus_note(const json& answer) {
  const json& data = core::object(answer, "data");
  return Backend::_num(core::any(data, "first_bonus")) > 0 ? tr("  (first-time bonus included)", "  (รวมโบนัสครั้งแรกแล้ว)")
                                                              : std::string();
}

// Adds a centred label to a dialog column. With wrap on, callers also pass min_width, which gives
// the text a definite width to break at; SHRINK_CENTER then keeps that block in the middle instead
// of stretching it over the column.
ui::Label* column_label(ui::VBoxContainer* column, const std::string& text, int size, engine::Color color, bool wrap,
                        float min_width = 0) {
  auto* l = column->make_child<ui::Label>(text);
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_outline(4, UIKit::INK);
  l->set_horizontal_alignment(ui::HAlign::Center);
  l->set_mouse_filter(ui::MouseFilter::Ignore);
  if (wrap) l->set_autowrap_mode(render::WrapMode::WordSmart);
  if (min_width > 0) {
    l->set_custom_minimum_size({min_width, 0});
    l->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  }
  return l;
}

}  // namespace

// Works out the diamonds for a price in baht. For 1000 baht the base is 10000, the 10% bonus 1000
// and the first-time extra 10000, so the total is 21000, or 11000 once the extra was used.
ItemMall::Package ItemMall::package(std::int64_t baht, bool first_used) {
  Package p;
  p.base = baht * 10;
  // Tested from the highest threshold down, so the first match wins: 2000 gives 15, 1999 gives 10
  // and 499 gives 0. Turning the order round would hand every larger package the 5% step.
  p.percent = baht >= 5000 ? 20 : baht >= 2000 ? 15 : baht >= 1000 ? 10 : baht >= 500 ? 5 : 0;
  // Whole-number division drops the fraction: 505 baht has a base of 5050, and 5% of it becomes
  // 252, not 252.5.
  p.bonus = p.base * p.percent / 100;
  // The first purchase doubles the base up to a ceiling of 10000 diamonds. 100 baht gets 1000
  // extra, while 5000 baht with a base of 50000 still gets 10000.
  p.extra = first_used ? 0 : std::min<std::int64_t>(p.base, 10000);
  p.total = p.base + p.bonus + p.extra;
  return p;
}

// ==== top-up ====================================================================================

void ItemMall::_build_topup() {
  // Draws one card per package and a note below them. The top-up mode decides what a press does:
  // Slip opens the pay window, Test asks for the diamonds at once, and in any other mode the
  // action stays empty and the button is disabled.
  auto* grid = _grid();
  auto& be = Backend::instance();
  // Prices in baht whose first-time bonus is gone. If "topup_first" is missing or not a list, this
  // stays empty and every package is drawn with its first-time bonus.
  std::vector<std::int64_t> used;
  if (const auto it = be.shop.find("topup_first"); it != be.shop.end() && it->is_array())
    for (const json& v : *it) used.push_back(Backend::_num(v));
  const Backend::TopupMode mode = be.topup_mode();
  const bool enabled = mode == Backend::TopupMode::Slip;
  // The server's package list counts only in Slip mode. In the other modes, or when that list is
  // missing or empty, the built-in PACKAGES fill the page so it is never blank.
  std::vector<std::int64_t> packages;
  if (enabled)
    if (const auto it = be.topup_info.find("packages"); it != be.topup_info.end() && it->is_array())
      for (const json& v : *it) packages.push_back(Backend::_num(v));
  if (packages.empty()) packages.assign(PACKAGES.begin(), PACKAGES.end());

  for (const std::int64_t baht : packages) {
    const bool first_used = std::find(used.begin(), used.end(), baht) != used.end();
    const Package p = package(baht, first_used);
    std::vector<std::string> lines{say("%s diamonds", "%s เพชร", {_thousands(p.base)})};
    lines.push_back(p.percent > 0 ? say("Bonus +%d%: %s", "โบนัส +%d%: %s", {num(p.percent), _thousands(p.bonus)})
                                  : tr("No bonus", "ไม่มีโบนัส"));
    // Repeats the cap from package() instead of using p.extra, because p.extra is 0 once the bonus
    // was used and the badge still has to name the amount.
    const std::string badge_text =
        say("FIRST TIME  +%s diamonds", "ครั้งแรก  +%s เพชร", {_thousands(std::min<std::int64_t>(p.base, 10000))});
    // The actions copy these values, since they run on a later press, long after the loop
    // variables are gone.
    const int b = int(baht);
    const std::int64_t total = p.total;
    std::function<void()> action;
    // The total handed to _open_pay is only what the window promises to show. The amount reported
    // after the purchase is taken from the backend's answer.
    if (mode == Backend::TopupMode::Slip) action = [this, b, total] { _open_pay(b, total); };
    else if (mode == Backend::TopupMode::Test) action = [this, b] { _do_topup(b); };
    // A "~" in front of the badge text tells _card that this package's first-time bonus was
    // already used; the rest of the text is the same in both cases.
    ui::Control* card = _card(grid, DIAMOND_ICON, say("฿%s", "฿%s", {_thousands(baht)}), lines, _thousands(p.total),
                              tr("Top up", "เติมเพชร"), action, first_used ? "~" + badge_text : badge_text);
    // Until the top-up settings were read, no package can be bought.
    if (!action)
      if (auto* buy = card->find_child<ui::Button>("BuyButton", false)) buy->set_disabled(true);
  }
  // The same three modes again, now for the line under the cards. Keep it in step with the action
  // chosen above, or the text will describe buttons that behave differently.
  std::string note;
  Color colour{0.8f, 0.92f, 1.0f};
  if (mode == Backend::TopupMode::Slip) {
    note = tr("Pay by bank transfer, then attach the slip. Diamonds arrive right after the slip is checked.",
              "โอนเงินผ่านธนาคาร แล้วแนบสลิป เพชรจะเข้าทันทีหลังตรวจสลิปเสร็จ");
  } else if (mode == Backend::TopupMode::Test) {
    note = tr("TEST MODE: there is no payment provider yet, nothing is charged. These buttons are removed before launch.",
              "โหมดทดสอบ: ยังไม่มีช่องทางชำระเงิน ไม่มีการเก็บเงิน ปุ่มเหล่านี้จะถูกนำออกก่อนเปิดเกม");
    colour = {1.0f, 0.7f, 0.55f};
  } else {
    note = tr("The top-up settings could not be read. Open the mall again to try once more.",
              "อ่านการตั้งค่าการเติมเพชรไม่ได้ เปิดไอเทมมอลอีกครั้งเพื่อลองใหม่");
    colour = {1.0f, 0.7f, 0.55f};
  }
  auto* l = _text(content(), note, {60, 566}, {1040, 24}, 15, colour, 3);
  l->set_name("TopupNote");
}

// Test mode purchase, with no window and no question. The toast uses the total from the answer,
// not the one printed on the card, so a bonus used up in the meantime is reported as it really
// was.
void ItemMall::_do_topup(int baht) {
  // While another purchase or slip check is running, a press is dropped without a message.
  if (_busy_buy) return;
  engine::start(this, _purchase(Backend::instance().topup_test(baht), [this](const json& r) {
                  if (core::flag(r, "ok", false)) {
                    const std::int64_t total = Backend::_num(core::any(core::object(r, "data"), "total"));
                    _show_toast(say("+%s diamonds%s", "+%s เพชร%s", {_thousands(total), bonus_note(r)}));
                  } else {
                    _show_toast(_error_text(core::text(r, "error")));
                  }
                }));
}

// Strips dashes and spaces only, for pasting into a banking app: "12-3 45" becomes "12345". Other
// characters are kept, so the result is not guaranteed to be all digits.
std::string ItemMall::_account_digits(const std::string& shown) {
  std::string out;
  for (const char c : shown)
    if (c != '-' && c != ' ') out += c;
  return out;
}

// Turns an error key of the slip check into a text for the player. The keys must match the
// backend's spelling exactly; an unknown or empty key ends in the general text at the bottom.
// minutes matters only for "delay" and baht only for "amount mismatch".
std::string ItemMall::_slip_error(const std::string& key, std::int64_t minutes, std::int64_t baht) {
  // An answer that gives 0 minutes is shown as 1, so the player is never told to wait about 0
  // minutes.
  if (key == "delay")
    return say("This bank's slips can be checked about %d minutes after the transfer. Please press Attach slip again then.",
               "สลิปของธนาคารนี้ตรวจได้หลังโอนประมาณ %d นาที กรุณากดแนบสลิปอีกครั้งเมื่อถึงเวลา",
               {num(std::max<std::int64_t>(minutes, 1))});
  if (key == "duplicate slip")
    return tr("This slip was already used. If you just sent it, your diamonds have arrived: check your balance.",
              "สลิปนี้ถูกใช้ไปแล้ว ถ้าคุณเพิ่งส่งไป เพชรเข้าแล้ว ลองตรวจยอดเพชรดู");
  if (key == "amount mismatch")
    return say("The slip amount is not ฿%s. Choose the package that matches your transfer.",
               "ยอดในสลิปไม่ใช่ ฿%s กรุณาเลือกแพ็กที่ตรงกับยอดที่โอน", {_thousands(baht)});
  if (key == "wrong account") return tr("This slip was not sent to our account.", "สลิปนี้ไม่ได้โอนเข้าบัญชีของเรา");
  if (key == "slip too old") return tr("This slip is too old.", "สลิปนี้เก่าเกินไป");
  if (key == "bad slip" || key == "image too big")
    return tr("Cannot read this picture. Use the original slip picture with its QR code.",
              "อ่านรูปนี้ไม่ได้ กรุณาใช้รูปสลิปต้นฉบับที่มีคิวอาร์โค้ด");
  if (key == "bank down")
    return tr("The bank data is unavailable right now. Try again in about 15 minutes; your slip stays valid.",
              "ตอนนี้ยังตรวจข้อมูลธนาคารไม่ได้ ลองใหม่ในอีกประมาณ 15 นาที สลิปของคุณยังใช้ได้");
  if (key == "too many tries")
    return tr("Too many attempts. Wait 10 minutes and try again.", "ลองบ่อยเกินไป รอ 10 นาทีแล้วลองใหม่");
  if (key == "topup closed") return tr("Top-ups are closed right now.", "ตอนนี้ปิดรับการเติมเพชร");
  if (key == "not signed in") return tr("Please sign in again.", "กรุณาเข้าสู่ระบบอีกครั้ง");
  return tr("The check failed. Your slip stays valid: try again, or contact us on Discord / Facebook with the slip.",
            "ตรวจสลิปไม่สำเร็จ สลิปของคุณยังใช้ได้ ลองใหม่อีกครั้ง หรือติดต่อเราทาง Discord / Facebook พร้อมสลิป");
}

// Builds the pay window for one package and stores references to the window, its status line and
// its Attach button. _run_attach works through these three, so they have to be set together and
// belong to the same window.
void ItemMall::_open_pay(int baht, std::int64_t diamonds) {
  // Only one pay window may stay open. The old one is queued for deletion here, and _pay is
  // pointed at the new one at the end.
  if (auto* old = _pay.get()) old->queue_free();
  auto& be = Backend::instance();
  auto* d = _dialog(tr("TOP UP", "เติมเพชร"), 0.74f, {600, 580}, CONFIRM_LAYER);
  d->set_name("PayWindow");
  ui::VBoxContainer* column = d->content();
  column->set_separation(6);
  auto* gap = column->make_child<ui::Control>("Gap");
  gap->set_custom_minimum_size({0, 14});
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  column_label(column, say("Transfer exactly ฿%s", "โอนให้ตรง ฿%s", {_thousands(baht)}), 26, GOLD_TEXT, false)->set_name("Amount");
  column_label(column, say("You get %s diamonds", "คุณจะได้ %s เพชร", {_thousands(diamonds)}), 17, UIKit::CREAM, false);
  if (CLOSED_BETA_REFUND_NOTICE)
    column_label(column,
                 tr("Closed Beta: when the game opens, every other part of your progress is reset, and the diamonds you "
                    "receive from top-ups now (bonus included) are returned to you by mail. Not paid back as cash.",
                    "ช่วงทดสอบปิด: เมื่อเปิดเกมจริง ความคืบหน้าอื่นทั้งหมดจะถูกรีเซ็ต ส่วนเพชรที่ได้จากการเติมตอนนี้ "
                    "(รวมโบนัส) จะคืนให้ทางจดหมาย ไม่คืนเป็นเงินสด"),
                 14, {1.0f, 0.78f, 0.5f}, true, 500);
  auto* line1 = column->add_child(UIKit::divider(420));
  line1->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  // A reference into the backend's settings, used only while the window is being built. What a
  // button needs later has to be copied, as account is below.
  const json& info = be.topup_info;
  column_label(column, say("%s:  %s", "%s:  %s", {tr("Bank", "ธนาคาร"), word(info, "bank", "")}), 18, UIKit::CREAM, false);
  column_label(column, say("%s:  %s", "%s:  %s", {tr("Account name", "ชื่อบัญชี"), word(info, "account_name", "")}), 18,
               UIKit::CREAM, false);
  auto* row = column->make_child<ui::HBoxContainer>("AccountRow");
  row->set_separation(12);
  row->set_alignment(ui::BoxAlignment::Center);
  // With no account number in the settings this is empty; the window still opens, and Copy then
  // puts an empty text on the clipboard.
  const std::string account = word(info, "account_no", "");
  auto* acc = row->make_child<ui::Label>(say("%s:  %s", "%s:  %s", {tr("Account no.", "เลขบัญชี"), account}), "AccountNo");
  acc->set_font_size(22);
  acc->set_font_color(GOLD_TEXT);
  acc->set_outline(4, UIKit::INK);
  acc->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  auto* copy = row->add_child(_plate(tr("Copy", "คัดลอก"), {96, 40}, 15, false));
  copy->set_name("Copy");
  // The label shows the number with its separators, while the clipboard gets the stripped form.
  // The lambda holds its own copy of account, so later changes to the settings do not alter what
  // is copied.
  copy->pressed.connect(this, [this, account] {
    ui::Clipboard::current().set_text(_account_digits(account));
    _show_toast(tr("Account number copied.", "คัดลอกเลขบัญชีแล้ว"));
  });
  auto* line2 = column->add_child(UIKit::divider(420));
  line2->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  // The age limit shown to the player falls back to 24 hours when the settings do not give one.
  const std::int64_t hours = whole(info, "max_age_hours", 24);
  const std::string steps[] = {
      tr("1. Transfer the exact amount from your banking app.", "1. โอนยอดให้ตรงจากแอปธนาคารของคุณ"),
      tr("2. Save the slip picture (it must show the QR code).", "2. บันทึกรูปสลิป (ต้องเห็นคิวอาร์โค้ด)"),
      tr("3. Press Attach slip and choose that picture.", "3. กดแนบสลิปแล้วเลือกรูปนั้น"),
      say("A slip can be used once, within %d hours of the transfer.", "สลิปหนึ่งใบใช้ได้ครั้งเดียว ภายใน %d ชั่วโมงหลังโอน",
          {num(hours)}),
  };
  for (const std::string& s : steps) column_label(column, s, 15, UIKit::CREAM, true, 500);
  // Starts empty and is filled by _run_attach. The height of 44 set below keeps room for the
  // messages, so the column does not need to grow when the first one appears.
  auto* status = column_label(column, "", 16, AMBER, true, 500);
  status->set_name("Status");
  status->set_custom_minimum_size({500, 44});
  status->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  auto* buttons = column->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_separation(14);
  buttons->set_alignment(ui::BoxAlignment::Center);
  auto* close = buttons->add_child(_plate(tr("Close", "ปิด"), {150, 54}, 17, false));
  close->set_name("ClosePay");
  // The handler keeps a reference instead of the raw pointer, so a press that arrives after the
  // window is gone does nothing.
  engine::Ref<ui::Control> ref(d);
  close->pressed.connect(this, [ref] {
    if (auto* w = ref.get()) w->queue_free();
  });
  auto* attach = buttons->add_child(_plate(tr("Attach slip", "แนบสลิป"), {210, 54}, 18, true));
  attach->set_name("Attach");
  // baht is fixed when the window is built, so the slip is checked against the package this window
  // was opened for. The busy test has to be here because _run_attach sets the flag but does not
  // test it.
  attach->pressed.connect(this, [this, baht] {
    if (_busy_buy) return;
    engine::start(this, _run_attach(baht));
  });
  d->show();
  _pay = d;
  _pay_status = status;
  _pay_attach = attach;
}

// Lets the player pick a picture, sends it for checking and reports the result. The window can be
// closed or replaced during both waits, so after each co_await the code looks again at what still
// exists. Every way out has to leave _busy_buy false, or no further purchase could start.
engine::Task ItemMall::_run_attach(int baht) {
  auto& be = Backend::instance();
  // A copy of the reference, because _pay may point to another window by the time the waits are
  // over. open() therefore always asks about the window this run started from.
  engine::Ref<ui::Control> window = _pay;
  // Both tests are needed: a window that was closed with queue_free can still be reachable for a
  // while, and it must already count as closed.
  auto open = [window] { return window.get() && !window->is_queued_for_deletion(); };
  // Set before the first wait, so a second press while the picture is being chosen cannot start
  // another run.
  _busy_buy = true;
  if (auto* b = _pay_attach.get()) b->set_disabled(true);
  if (auto* s = _pay_status.get()) {
    s->set_font_color(AMBER);
    s->set_text(tr("Choose the slip picture...", "เลือกรูปสลิป..."));
  }
  const std::string picture = co_await ImagePick::pick(this);
  // Closing the window during the choice cancels the top-up: the picture is not sent, even if one
  // was picked.
  if (!open()) {
    _busy_buy = false;
    co_return;
  }
  // No picture was chosen. The button comes back and the status line is cleared, so the window
  // looks as it did before the press.
  if (picture.empty()) {
    _busy_buy = false;
    if (auto* b = _pay_attach.get()) b->set_disabled(false);
    if (auto* s = _pay_status.get()) s->set_text("");
    co_return;
  }
  if (auto* s = _pay_status.get()) s->set_text(tr("Checking the slip with the bank...", "กำลังตรวจสลิปกับธนาคาร..."));
  const json r = co_await be.topup_slip(baht, picture);
  // Cleared before the answer is looked at, so success, failure and a closed window all leave
  // purchases possible.
  _busy_buy = false;
  // Success is handled before the test for an open window. The slip has been accepted by then, so
  // the player gets the chat line, the redrawn page and the toast even after closing the window.
  if (core::flag(r, "ok", false)) {
    const std::int64_t total = Backend::_num(core::any(core::object(r, "data"), "total"));
    be.system_say(say("Top-up ฿%s: +%s diamonds.", "เติมเพชร ฿%s: +%s เพชร", {_thousands(baht), _thousands(total)}));
    if (auto* w = window.get()) w->queue_free();
    _rebuild();
    _show_toast(say("+%s diamonds%s", "+%s เพชร%s", {_thousands(total), bonus_note(r)}));
    co_return;
  }
  // On failure the error belongs in the status line, so with the window closed there is nothing
  // left to update.
  if (!open()) co_return;
  if (auto* b = _pay_attach.get()) b->set_disabled(false);
  if (auto* s = _pay_status.get()) {
    s->set_font_color(ERROR_RED);
    // _slip_error gets all three values every time and uses minutes and baht only for the keys
    // that need them.
    s->set_text(_slip_error(core::text(r, "error"), Backend::_num(core::any(r, "minutes")), baht));
  }
  // Runs after a failed check too: the "duplicate slip" text tells the player to look at the
  // balance, so the number shown there should be the backend's current one.
  if (_gem_label) _gem_label->set_text(_thousands(be.gems()));
}

// ==== stamina ===================================================================================

void ItemMall::_build_stamina() { engine::start(this, _run_stamina(_page_serial)); }

// The page has no stamina zones until the quote arrives. serial is the page number at the start;
// comparing it with _page_serial after the wait shows whether that page is still the current one.
engine::Task ItemMall::_run_stamina(int serial) {
  const json quote = co_await Backend::instance().stamina_quote();
  // A quote that comes after the page was redrawn (another tab, a purchase) draws nothing.
  if (serial != _page_serial || !is_inside_tree()) co_return;
  // An answer that is not an object becomes an empty one, so _draw_stamina can look up its keys
  // and use its defaults.
  _draw_stamina(quote.is_object() ? quote : json::object());
}

// Draws the stamina line and two zones that are bought separately: a daily ladder, whose currency
// comes from the quote, and diamonds. All prices, amounts and limits are read once here, and the
// button actions carry copies, because the quote no longer exists when a button is pressed.
void ItemMall::_draw_stamina(const json& q) {
  auto& be = Backend::instance();
  const std::string currency = word(q, "currency", "gold");
  // The currency "none" means that today's ladder is used up. The zone then shows no balance and
  // its button is disabled.
  const bool ladder_open = currency != "none";
  const std::int64_t price = whole(q, "price", 0);
  const std::int64_t amount = whole(q, "amount", 100);
  std::vector<std::int64_t> ladder(std::begin(LADDER_DEFAULT), std::end(LADDER_DEFAULT));
  // A list in the quote replaces the defaults completely, whatever its length, since the prices
  // are only joined into one text.
  if (const auto it = q.find("ladder_prices"); it != q.end() && it->is_array()) {
    ladder.clear();
    for (const json& v : *it) ladder.push_back(Backend::_num(v));
  }
  const std::int64_t ladder_left = whole(q, "ladder_left", ladder_open ? 5 : 0);
  const std::int64_t gem_amount = whole(q, "gem_amount", 100);
  const std::int64_t gem_price = whole(q, "gem_price", 100);
  const std::int64_t gem_left = whole(q, "gem_left", 20);
  const std::int64_t gem_bought = whole(q, "gem_bought", 0);
  const std::int64_t gem_max = whole(q, "gem_max", 20);
  std::vector<std::int64_t> tiers(std::begin(TIERS_DEFAULT), std::end(TIERS_DEFAULT));
  // Here the values are overwritten one by one, so there are always four. A quote with only [120,
  // 160] gives 120, 160, 200, 300, and further entries beyond the fourth are ignored.
  if (const auto it = q.find("gem_tiers"); it != q.end() && it->is_array())
    for (size_t i = 0; i < tiers.size() && i < it->size(); ++i) tiers[i] = Backend::_num((*it)[i]);

  auto* head = _text(content(), say("Stamina: %d / %d", "สเตมินา: %d / %d", {num(be.stamina()), num(be.stamina_max())}),
                     {52, 148}, {600, 30}, 19, {0.55f, 0.95f, 0.45f});
  head->set_name("StaminaLine");

  // The balance has to be in the currency of the current step, or can_buy below would compare
  // different things. An unknown currency counts as 0.
  const std::int64_t balance = currency == "gold" ? be.gold() : currency == "rubies" ? rubies_held() : currency == "gems" ? be.gems() : 0;
  std::string daily;
  // The separator goes in front of each price but the first, giving "10,000  /  20,000  /  30,000"
  // without one at the end.
  for (const std::int64_t p : ladder) daily += (daily.empty() ? "" : "  /  ") + _thousands(p);
  Zone gold;
  gold.heading = say("GOLD  +%d stamina", "ทอง  +%d สเตมินา", {num(amount)});
  gold.lines = {say("Daily: %s gold", "รายวัน: %s ทอง", {daily}),
                say("Left today: %d of 5", "เหลือวันนี้: %d จาก 5", {num(ladder_left)}),
                tr("Starts again tomorrow (UTC midnight).", "เริ่มใหม่พรุ่งนี้ (เที่ยงคืน UTC)")};
  gold.price = ladder_open ? say("Price now:  %s %s", "ราคาตอนนี้:  %s %s", {_thousands(price), currency_name(currency)})
                           : tr("Used up for today", "วันนี้ใช้ครบแล้ว");
  // Left empty when the ladder is used up, which makes _stamina_zone skip the balance line.
  if (ladder_open) gold.balance = say("You have %s %s", "คุณมี %s %s", {_thousands(balance), currency_name(currency)});
  gold.button = say("Buy +%d stamina", "ซื้อ +%d สเตมินา", {num(amount)});
  // Having exactly the price is enough. The value is worked out when the page is drawn and does
  // not change until the next redraw.
  gold.can_buy = ladder_open && balance >= price;
  const std::string cname = currency_name(currency);
  // The price goes into the question only. _buy_stamina is given no price, so the backend decides
  // what is charged.
  ui::Control* gz = _stamina_zone({48, 184}, gold, [this, price, cname, amount] {
    _confirm(say("Spend %s %s for +%d stamina?", "ใช้ %s %s แลก +%d สเตมินา ใช่ไหม?", {_thousands(price), cname, num(amount)}),
             [this, amount] { _buy_stamina(false, amount); });
  });
  gz->set_name("GoldZone");

  Zone gems;
  gems.heading = say("DIAMONDS  +%d stamina", "เพชร  +%d สเตมินา", {num(gem_amount)});
  gems.lines = {say("1-5: %d    6-10: %d    11-15: %d    16-20: %d", "1-5: %d    6-10: %d    11-15: %d    16-20: %d",
                    {num(tiers[0]), num(tiers[1]), num(tiers[2]), num(tiers[3])}),
                say("Bought today: %d of %d", "ซื้อวันนี้: %d จาก %d", {num(gem_bought), num(gem_max)}),
                tr("Starts again tomorrow (UTC midnight).", "เริ่มใหม่พรุ่งนี้ (เที่ยงคืน UTC)")};
  gems.price = gem_left > 0 ? say("Next price:  %s diamonds", "ราคาถัดไป:  %s เพชร", {_thousands(gem_price)})
                            : tr("Limit reached for today", "วันนี้ซื้อครบแล้ว");
  gems.balance = say("You have %s diamonds", "คุณมี %s เพชร", {_thousands(be.gems())});
  gems.button = say("Buy +%d stamina", "ซื้อ +%d สเตมินา", {num(gem_amount)});
  // Needs both a purchase left today and enough diamonds; either one missing disables the button.
  gems.can_buy = gem_left > 0 && be.gems() >= gem_price;
  ui::Control* dz = _stamina_zone({584, 184}, gems, [this, gem_price, gem_amount] {
    _confirm(say("Spend %s diamonds for +%d stamina?", "ใช้ %s เพชรแลก +%d สเตมินา ใช่ไหม?", {_thousands(gem_price), num(gem_amount)}),
             [this, gem_amount] { _buy_stamina(true, gem_amount); });
  });
  dz->set_name("GemZone");
}

// Draws one zone at the given corner, with all inner positions relative to holder. Each zone is
// 520 wide, so corners at x 48 and x 584 leave a gap of 16 between the two.
ui::Control* ItemMall::_stamina_zone(Vec2 corner, const Zone& zone, std::function<void()> action) {
  auto* holder = content()->make_child<ui::Control>("Zone");
  holder->set_position(corner);
  holder->set_size({520, 400});
  holder->set_mouse_filter(ui::MouseFilter::Ignore);
  _card_box(holder, {0, 0}, {520, 400});
  _text(holder, zone.heading, {24, 16}, {472, 36}, 24, GOLD_TEXT)->set_name("Heading");
  // Lines start at 70 and are 40 apart, so three of them end at 188, just above the price at 200.
  // A fourth would run into the price line.
  for (size_t i = 0; i < zone.lines.size(); ++i) {
    auto* l = _text(holder, zone.lines[i], {24, 70 + 40.0f * float(i)}, {472, 38}, 17, UIKit::CREAM, 3);
    l->set_name("Line" + num(std::int64_t(i)));
    l->set_autowrap_mode(render::WrapMode::WordSmart);
  }
  _text(holder, zone.price, {24, 200}, {472, 40}, 25, UIKit::CREAM)->set_name("PriceLine");
  // The colour follows can_buy, not the balance alone, so the line is also red when the daily
  // limit is what blocks the purchase.
  if (!zone.balance.empty())
    _text(holder, zone.balance, {24, 246}, {472, 30}, 17, zone.can_buy ? Color{0.7f, 0.9f, 0.7f} : Color{1.0f, 0.55f, 0.5f}, 3)
        ->set_name("Balance");
  auto* b = holder->add_child(_plate(zone.button, {300, 58}, 19, true));
  b->set_name("BuyButton");
  b->set_position({24, 316});
  b->set_disabled(!zone.can_buy);
  b->pressed.connect(this, [action = std::move(action)] { action(); });
  return holder;
}

// gems selects the diamond purchase, otherwise the ladder step is bought. amount is not sent; it
// only fills the messages and comes from the quote the page was drawn with.
void ItemMall::_buy_stamina(bool gems, std::int64_t amount) {
  if (_busy_buy) return;
  auto& be = Backend::instance();
  engine::start(this, _purchase(gems ? be.buy_stamina_gems() : be.buy_stamina(), [this, gems, amount](const json& r) {
                  if (core::flag(r, "ok", false)) {
                    _show_toast(say("+%d stamina", "+%d สเตมินา", {num(amount)}));
                    Backend::instance().system_say(gems ? say("Bought +%d stamina (diamonds).", "ซื้อ +%d สเตมินา (เพชร)", {num(amount)})
                                                        : say("Bought +%d stamina.", "ซื้อ +%d สเตมินา", {num(amount)}));
                  } else if (gems) {
                    _show_toast(_error_text(core::text(r, "error")));
                  } else {
                    // The ladder purchase shows the backend's error key as it is, while the
                    // diamond purchase above translates it with _error_text.
                    _show_toast(say("Could not buy: %s", "ซื้อไม่สำเร็จ: %s", {core::text(r, "error")}));
                  }
                }));
}

// ==== Dovivu Ruvu ===============================================================================

std::int64_t ItemMall::_days_left(double until, double now) {
  // Rounds up, so a started day counts as a whole one: 1 second left gives 1, 86400 seconds give 1
  // and 86401 give 2. A time already past gives 0, not a negative number.
  return std::max<std::int64_t>(0, std::int64_t(std::ceil((until - now) / 86400.0)));
}

void ItemMall::_build_pass() {
  auto& be = Backend::instance();
  // contains is asked first because the [] of a json object would add a missing "pass" key to
  // be.shop. Without a usable record the defaults below apply.
  const json pass = be.shop.contains("pass") && be.shop["pass"].is_object() ? be.shop["pass"] : json::object();
  const std::int64_t price = whole(pass, "price", 1990);
  const std::int64_t days = whole(pass, "days", 30);
  const std::int64_t daily = whole(pass, "daily_gems", 50);
  const bool claimed = core::flag(pass, "claimed_today", false);
  // Whether the pass is active comes from the backend's premium state, not from the pass record,
  // which only supplies prices and today's claim.
  const bool active = be.is_premium();
  ui::Control* c = content();
  _card_box(c, {48, 146}, {1056, 440});
  _text(c, tr("DOVIVU RUVU", "โดวีวู รูวู"), {80, 166}, {900, 40}, 30, GOLD_TEXT, 6)->set_name("PassTitle");
  _text(c, say("Premium for %d days  -  199 baht  (%s diamonds)", "พรีเมียม %d วัน  -  199 บาท  (%s เพชร)", {num(days), _thousands(price)}),
        {80, 210}, {900, 30}, 19, UIKit::CREAM);
  const std::string perks[] = {
      tr("Drop rate +20% (gear, Divezi, Torlite)", "อัตราดรอป +20% (อุปกรณ์ ดีเวซี ทอร์ไลต์)"),
      tr("Gold +20% from every stage", "ทอง +20% จากทุกด่าน"),
      tr("Stamina recovers 20% faster", "สเตมินาฟื้นเร็วขึ้น 20%"),
      say("Every day: %d diamonds + 1 Radiant Torlite + 1 Radiant Divezi",
          "ทุกวัน: %d เพชร + เรเดียนท์ ทอร์ไลต์ 1 + เรเดียนท์ ดีเวซี 1", {num(daily)}),
      tr("Sweep: clear stages you already cleared with 3 stars without fighting", "กวาดด่าน: ผ่านด่านที่เคยได้ 3 ดาวโดยไม่ต้องสู้"),
      tr("Market: list and buy gear and materials with other players",
         "ตลาด: ลงขายและซื้ออุปกรณ์กับวัตถุดิบกับผู้เล่นอื่น"),
      tr("Private trade with your friends (coming soon)", "แลกเปลี่ยนส่วนตัวกับเพื่อน (เร็ว ๆ นี้)"),
  };
  // Seven lines, 30 apart from 246, end at 454, and the status line begins at 466. Another perk
  // needs the lower part of the card moved down.
  for (size_t i = 0; i < std::size(perks); ++i) {
    auto* l = _text(c, "-  " + perks[i], {80, 246 + 30.0f * float(i)}, {900, 28}, 17, UIKit::CREAM, 3);
    l->set_autowrap_mode(render::WrapMode::WordSmart);
  }
  std::string status = tr("Not active", "ยังไม่เปิดใช้งาน");
  if (active) {
    // Premium without an end time, a value of 0 or less, is shown as a tester's pass, because
    // there are no days to count.
    const double until = be.premium_until_unix();
    status = until > 0 ? say("Active: %d day(s) left", "ใช้งานอยู่: เหลือ %d วัน", {num(_days_left(until, core::unix_time()))})
                       : tr("Active (tester)", "ใช้งานอยู่ (ผู้ทดสอบ)");
  }
  _text(c, status, {80, 466}, {600, 32}, 22, active ? Color{0.6f, 1.0f, 0.7f} : Color{1.0f, 0.7f, 0.55f})->set_name("PassStatus");
  auto* buy = c->add_child(_plate(say("Buy %d days  (%s)", "ซื้อ %d วัน  (%s)", {num(days), _thousands(price)}), {300, 58}, 19, true));
  buy->set_name("BuyPass");
  buy->set_position({80, 510});
  // Only the diamonds decide here, so the button also works while a pass is active.
  buy->set_disabled(be.gems() < price);
  buy->pressed.connect(this, [this, price, days] {
    _confirm(say("Spend %s diamonds for %d days of the Dovivu Ruvu?", "ใช้ %s เพชรซื้อโดวีวู รูวู %d วัน ใช่ไหม?",
                 {_thousands(price), num(days)}),
             [this] { _pass_action(false, 0); });
  });
  auto* claim = c->add_child(_plate(claimed ? tr("Claimed today", "วันนี้รับแล้ว") : tr("Claim today's gift", "รับของขวัญวันนี้"),
                                    {300, 58}, 19, false));
  claim->set_name("ClaimPass");
  claim->set_position({400, 510});
  // Claiming needs an active pass and a gift not yet taken today.
  claim->set_disabled(!active || claimed);
  // Claiming costs nothing, so it skips the question that buying asks. daily is passed along for
  // the messages only.
  claim->pressed.connect(this, [this, daily] { _pass_action(true, daily); });
}

// Shared by the buy and claim buttons. daily_gems is used only in the texts after a claim, which
// is why buying passes 0.
void ItemMall::_pass_action(bool claim, std::int64_t daily_gems) {
  if (_busy_buy) return;
  auto& be = Backend::instance();
  engine::start(this, _purchase(claim ? be.claim_pass_daily() : be.buy_pass(), [this, claim, daily_gems](const json& r) {
                  // Failure is handled first for both actions, so the two branches below can rely
                  // on an accepted answer.
                  if (!core::flag(r, "ok", false)) {
                    _show_toast(_error_text(core::text(r, "error")));
                  } else if (claim) {
                    Backend::instance().system_say(
                        say("Dovivu Ruvu daily gift claimed: +%d diamonds, 1 Radiant Torlite, 1 Radiant Divezi.",
                            "รับของขวัญรายวันโดวีวู รูวูแล้ว: +%d เพชร เรเดียนท์ ทอร์ไลต์ 1 เรเดียนท์ ดีเวซี 1", {num(daily_gems)}));
                    _show_toast(say("+%d diamonds, 1 Radiant Torlite, 1 Radiant Divezi",
                                    "+%d เพชร เรเดียนท์ ทอร์ไลต์ 1 เรเดียนท์ ดีเวซี 1", {num(daily_gems)}));
                  } else {
                    const std::string line = tr("Dovivu Ruvu activated.", "เปิดใช้งานโดวีวู รูวูแล้ว");
                    Backend::instance().system_say(line);
                    _show_toast(line);
                  }
                }));
}

}  // namespace torlune::screens::shops
