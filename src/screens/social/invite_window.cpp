/*
 * Shows the signed-in player's referral record and lets a newly registered player enter a friend's
 * code. Opening the window starts _load, which settles due rewards before it fetches the record,
 * and _rebuild then draws the whole body from that one json object. The code field leads through
 * _apply_code to _bind, which on success fetches the record again and redraws. Both coroutines set
 * MailBox::dirty when a reward has gone out by mail, and after each wait they check that the
 * window is still in the tree before they touch its widgets.
 */
#include "screens/social/invite_window.hpp"

#include <string_view>

#include "backend/mail_box.hpp"
#include "core/text_util.hpp"
#include "screens/kit/fill_text.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui/clipboard.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::social {

using backend::Backend;
using backend::MailBox;
using services::Lang;
using ui_kit::UIKit;

#ifndef TORLUNE_WEB_GAME_URL
// Applies only when the build defines no address of its own. A replacement must be a quoted string
// literal, because LINK_BASE joins it to "/?ref=" by literal concatenation.
#define TORLUNE_WEB_GAME_URL "https://play.torlune.com"
#endif

namespace {
constexpr std::string_view WEB_GAME_URL = TORLUNE_WEB_GAME_URL;
// A link the player shares must open the game over https, and "/?ref=" is appended as it stands.
static_assert(WEB_GAME_URL.starts_with("https://") && WEB_GAME_URL.size() > 8,
              "TORLUNE_WEB_GAME_URL must be an https address");
// With a slash at the end the joined link would contain "//?ref=".
static_assert(!WEB_GAME_URL.ends_with("/"), "TORLUNE_WEB_GAME_URL must not end with a slash");
}  // namespace

// Joined at compile time, so the pointer is valid before any window exists and needs no start-up
// order.
const char* const InviteWindow::LINK_BASE = TORLUNE_WEB_GAME_URL "/?ref=";

InviteWindow::InviteWindow() : SocialWindow("InviteWindow") {}

// Amounts come from the record's `rules`, and each missing key falls back to the default beside
// it, so an empty record still gives six complete lines.
std::vector<std::string> InviteWindow::rules_lines(const json& info) {
  const json& rules = core::object(info, "rules");
  auto n = [&rules](const char* key, std::int64_t def) { return core::integer(rules, key, def); };
  const std::string fragments = services::item_name_many("soul_fragment");
  const std::string crystals = services::item_name_many("soul_crystal");
  // English and Thai put the number and the item name in opposite order, so most lines choose
  // between two whole fill calls. Swapping only the format string would hand a name to %d.
  return {
      Lang::t("When a friend you invited signs up with an e-mail or Google account (guests do not count) and:",
              "เมื่อเพื่อนที่คุณชวนสมัครด้วยอีเมลหรือบัญชี Google (บัญชีผู้เยี่ยมชมไม่นับ) และ:"),
      Lang::is_thai() ? screens::fill("- ผ่านด่าน 1-12 (ปกติ): %s %d ชิ้น", fragments, n("m1_fragments", 10))
                           : screens::fill("- clears stage 1-12 (Normal): %d %s", n("m1_fragments", 10), fragments),
      Lang::is_thai() ? screens::fill("- ผ่านด่าน 1-12 (ยาก): %s %d ชิ้น", crystals, n("m2_crystals", 10))
                           : screens::fill("- clears stage 1-12 (Hard): %d %s", n("m2_crystals", 10), crystals),
      Lang::is_thai() ? screens::fill("- เลเวลบัญชีถึง %d: %s %d ชิ้น", n("m3_level", 20), crystals, n("m3_crystals", 10))
                           : screens::fill("- reaches account level %d: %d %s", n("m3_level", 20), n("m3_crystals", 10), crystals),
      Lang::is_thai() ? screens::fill("- เติมเงินรวมเกิน %d บาท: %s %d ชิ้น", n("m4_baht", 300), crystals, n("m4_crystals", 20))
                           : screens::fill("- tops up more than %d baht in total: %d %s", n("m4_baht", 300), n("m4_crystals", 20), crystals),
      screens::fill(Lang::t("Rewards arrive in your mailbox (up to %d friends).", "รางวัลจะส่งเข้ากล่องจดหมายของคุณ (สูงสุด %d คน)"),
           n("max_invitees", 20)),
  };
}

// A record with name "Mira", level 7 and only m1 set gives "Mira  Lv.7   [x] [ ] [ ] [ ]". Missing
// keys read as "?", level 1 and unmarked milestones.
std::string InviteWindow::invitee_line(const json& inv) {
  auto mark = [&inv](const char* key) { return std::string(core::flag(inv, key, false) ? "[x]" : "[ ]"); };
  std::string line = screens::fill("%s  Lv.%d   %s %s %s %s", core::text(inv, "name", "?"), core::integer(inv, "level", 1), mark("m1"),
                          mark("m2"), mark("m3"), mark("m4"));
  if (core::flag(inv, "guest", false)) {
    line += "   " + Lang::t("(guest: link an e-mail to count)", "(ผู้เยี่ยมชม: ผูกอีเมลเพื่อให้นับ)");
  }
  return line;
}

// Keys are compared whole, not as substrings. An unknown key, or the empty text of an answer
// without "error", ends at the general retry message.
std::string InviteWindow::bind_error_text(const std::string& key) {
  if (key == "unknown code") return Lang::t("That code does not exist.", "ไม่มีรหัสนี้");
  if (key == "own code") return Lang::t("You cannot enter your own code.", "คุณใส่รหัสของตัวเองไม่ได้");
  if (key == "already bound") return Lang::t("You have already entered a code.", "คุณใส่รหัสไปแล้ว");
  if (key == "too late") return Lang::t("The first week has passed.", "เลยสัปดาห์แรกไปแล้ว");
  return Lang::t("Could not enter the code. Try again.", "ใส่รหัสไม่สำเร็จ ลองอีกครั้ง");
}

// Searches nested rows too, since "Enter" sits inside BindRow. The result is null before the body
// exists and whenever the record's current state shows no such button.
ui::Button* InviteWindow::button(const std::string& name) const {
  return _body ? _body->find_child<ui::Button>(name, true) : nullptr;
}

ui::LineEdit* InviteWindow::code_field() const { return _body ? _body->find_child<ui::LineEdit>("Code", true) : nullptr; }

void InviteWindow::_ready() {
  _open_frame(Lang::t("INVITE FRIENDS", "ชวนเพื่อน"), 0.7f, {860, 600}, ORDER);
  // Without an account nothing is requested, and the sign-in line stays as the whole content.
  if (!Backend::instance().is_signed_in()) {
    text_line(_body, Lang::t("Sign in to invite friends.", "เข้าสู่ระบบเพื่อชวนเพื่อน"), "SignIn", 17, GREY);
    return;
  }
  text_line(_body, Lang::t("Loading...", "กำลังโหลด..."), "Loading", 16, GREY);
  engine::start(this, _load());
}

engine::Task InviteWindow::_load() {
  auto& be = Backend::instance();
  // Runs before my_referral, so the record drawn below is fetched after the payout. A result of 0
  // leaves the mailbox flag and the message line alone.
  const std::int64_t paid = co_await be.referral_sync();
  if (!is_inside_tree()) co_return;
  if (paid > 0) {
    MailBox::dirty = true;
    _say(screens::fill(Lang::t("%d reward(s) sent to your mailbox!", "ส่งรางวัล %d รายการเข้ากล่องจดหมายแล้ว!"), paid));
  }
  const json info = co_await be.my_referral();
  if (!is_inside_tree()) co_return;
  _rebuild(info);
}

void InviteWindow::_copy_row(ui::VBoxContainer* body, const std::string& title, const std::string& value, const std::string& name) {
  heading(body, title, name + "Title");
  auto* row = body->make_child<ui::HBoxContainer>(name);
  row->set_separation(12);
  auto* v = text_line(row, value, "Value", 22, UIKit::CREAM);
  // A link has no blanks to wrap at, so it may break at any character instead of running out of
  // the row.
  v->set_autowrap_mode(ui::AutowrapMode::Arbitrary);
  v->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  // The handler keeps its own copy of the value, because the parameter is a reference that ends
  // with this call while the button lives on.
  kit_button(row, Lang::t("Copy", "คัดลอก"), "Copy", false)->pressed.connect(this, [this, value] {
    ui::Clipboard::current().set_text(value);
    _say(Lang::t("Copied!", "คัดลอกแล้ว!"));
  });
}

// Starts from a fresh body each time, so it can be called again after a bind without stacking a
// second set of rows. Anything but a non-empty object counts as a failed load.
void InviteWindow::_rebuild(const json& info) {
  ui::VBoxContainer* body = _fresh_body();
  if (!info.is_object() || info.empty()) {
    load_failed_line(body);
    return;
  }
  const std::string code = core::text(info, "code");
  _copy_row(body, Lang::t("Your invite code", "รหัสชวนเพื่อนของคุณ"), code, "CodeRow");
  _copy_row(body, Lang::t("Your invite link (opens the game in the browser)", "ลิงก์ชวนเพื่อนของคุณ (เปิดเกมในเบราว์เซอร์)"),
            LINK_BASE + code, "LinkRow");
  auto* rules = body->make_child<ui::VBoxContainer>("Rules");
  rules->set_separation(2);
  for (const std::string& line : rules_lines(info)) text_line(rules, line, "Line", 15, UIKit::CREAM, true);

  const json& invitees = core::array(info, "invitees");
  // A value that is not an array counts as 0, which keeps the loop below to real lists.
  const auto count = static_cast<long long>(invitees.is_array() ? invitees.size() : 0);
  heading(body, screens::fill(Lang::t("Your invited friends (%d)", "เพื่อนที่คุณชวน (%d)"), count), "InviteesHeading");
  if (count == 0) {
    text_line(body, Lang::t("Nobody yet. Share your code or link!", "ยังไม่มีใคร แชร์รหัสหรือลิงก์ของคุณเลย!"), "NoInvitees", 15, GREY);
  } else {
    for (const json& inv : invitees) text_line(body, invitee_line(inv), "Invitee", 15, UIKit::CREAM, true);
  }

  heading(body, Lang::t("Were you invited?", "คุณได้รับคำชวนหรือไม่?"), "InvitedHeading");
  // Three cases in this order: a code already bound, a code that may still be entered, and the
  // time limit passed. A bound record wins even if can_bind is also set.
  const json bound = core::any(info, "bound");
  if (bound.is_object()) {
    std::string name = core::text(bound, "name");
    if (name.empty()) name = Lang::t("an invite", "คำชวน");
    text_line(body, screens::fill(Lang::t("You joined through %s. Thank you!", "คุณเข้าร่วมผ่าน %s ขอบคุณ!"), name), "Bound", 15, GREEN, true);
  } else if (core::flag(info, "can_bind", false)) {
    text_line(body, screens::fill(Lang::t("Enter a friend's code within %d day(s) of signing up to get a welcome gift.",
                                 "ใส่รหัสของเพื่อนภายใน %d วันหลังสมัคร เพื่อรับของขวัญต้อนรับ"),
                         core::integer(info, "days_left", 7)),
              "BindHint", 15, UIKit::CREAM, true);
    auto* row = body->make_child<ui::HBoxContainer>("BindRow");
    row->set_separation(10);
    auto* field = text_field(row, "Code", Lang::t("Invite code", "รหัสชวนเพื่อน"), CODE_CHARS);
    auto* enter = kit_button(row, Lang::t("Enter", "ยืนยัน"), "Enter", true);
    // The button and the return key take the same path, and both pass the button so that _bind can
    // disable it during the request.
    enter->pressed.connect(this, [this, field, enter] { _apply_code(field->text(), enter); });
    field->text_submitted.connect(this, [this, field, enter](const std::string&) { _apply_code(field->text(), enter); });
  } else {
    text_line(body, Lang::t("The first week has passed, so a code can no longer be entered.",
                            "เลยสัปดาห์แรกไปแล้ว จึงใส่รหัสไม่ได้อีก"),
              "TooLate", 15, GREY, true);
  }
}

void InviteWindow::_apply_code(const std::string& text, ui::Button* enter) {
  const std::string code = core::trim(text);
  // The busy check is needed besides the disabled button, because the return key in the field can
  // still submit. Blank input is dropped without a message.
  if (_busy || code.empty()) return;
  engine::start(this, _bind(code, enter));
}

// The code is taken by value: _apply_code's local string is gone once this coroutine waits, so a
// reference would dangle.
engine::Task InviteWindow::_bind(std::string code, ui::Button* enter) {
  _busy = true;
  if (enter) enter->set_disabled(true);
  // Sent trimmed: blanks copied along with a shared code are no part of it.
  const json answer = co_await Backend::instance().bind_referral(code);
  _busy = false;
  if (!is_inside_tree()) co_return;
  if (core::flag(answer, "ok", false)) {
    MailBox::dirty = true;
    _say(Lang::t("Welcome gift sent to your mailbox!", "ส่งของขวัญต้อนรับเข้ากล่องจดหมายแล้ว!"));
    // The button stays disabled through this second wait. The redraw then replaces the field with
    // the "You joined" line.
    const json info = co_await Backend::instance().my_referral();
    if (!is_inside_tree()) co_return;
    _rebuild(info);
    co_return;
  }
  // Only a refused code gets here, and the field keeps its text so the player can correct it.
  if (enter) enter->set_disabled(false);
  _say(bind_error_text(core::text(answer, "error")), RED);
}

void InviteWindow::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Reacts to the first press of Escape, not to key repeats or the release. Accepting the event
  // marks it as handled by this window.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  event.accept();
  _dialog->hide();
}

}  // namespace torlune::screens::social
