/*
 * Shows one player's profile, fetched by game id, and lets players edit their own birthday and
 * introduction. _ready opens the frame and calls _reload, which shows a loading line and starts
 * _load; _load keeps the answer in _data and has _build lay it out. Saving or clearing in the
 * settings popup ends in _reload again, so the page shows what the server holds. The network steps
 * are coroutines, and after waiting they check that the window is still in the tree before they
 * touch a widget.
 */
#include "screens/social/profile_window.hpp"

#include <algorithm>

#include "core/text_util.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/arena_parts.hpp"
#include "screens/common/panel_center.hpp"
#include "screens/social/friends_window.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::social {

using backend::Backend;
using engine::Color;
using services::Lang;
using ui_kit::UIKit;

namespace {

// Returns the column inside the panel, not the panel, so callers add their rows straight to it.
ui::VBoxContainer* framed(ui::Control* parent, const std::string& name) {
  auto* panel = parent->make_child<ui::PanelContainer>(name);
  auto box = ui::StyleBoxFlat::make({0.08f, 0.11f, 0.21f, 0.94f});
  box->border_color = UIKit::GOLD.with_alpha(0.55f);
  box->set_border_width_all(1);
  box->set_corner_radius_all(10);
  box->set_content_margin_all(10);
  box->anti_aliased = true;
  panel->add_theme_stylebox_override("panel", box);
  auto* col = panel->make_child<ui::VBoxContainer>("Column");
  col->set_separation(4);
  return col;
}

// A value that may be null, a number or numeric text, as a whole number.
std::optional<std::int64_t> maybe_int(const json& data, const char* key) {
  const json v = data.is_object() ? core::any(data, key) : json();
  // An empty result means unknown, which is different from 0: a rating of 0 is still a value and
  // gets a league lookup.
  if (!v.is_number() && !v.is_string()) return std::nullopt;
  return core::to_int(v);
}

}  // namespace

PlayerProfileWindow::PlayerProfileWindow(std::int64_t game_id) : SocialWindow("PlayerProfileWindow"), _game_id(game_id) {}

PlayerProfileWindow* PlayerProfileWindow::open(ui::Control* host, std::int64_t game_id) {
  if (!host) return nullptr;
  // The host owns the window, and the window frees itself on closing, so the returned pointer must
  // not be kept past that.
  return host->make_child<PlayerProfileWindow>(game_id);
}

std::string PlayerProfileWindow::zodiac_name(int month, int day) {
  const Sign* sign = &ZODIAC.back();  // before 20 January: Capricorn
  // The last sign whose start date is not after the birthday wins, so ZODIAC has to stay sorted by
  // start date within the year. 10 January lies before the first start, matches nothing and keeps
  // the last sign, which runs over the turn of the year.
  for (const Sign& s : ZODIAC) {
    if (month > s.month || (month == s.month && day >= s.day)) sign = &s;
  }
  return Lang::is_thai() ? std::string("ราศี") + sign->th : std::string(sign->en);
}

std::string PlayerProfileWindow::birthday_text(int month, int day) {
  // Keeps the table index in range: month 0 reads as January and 13 as December. The day is
  // printed as given.
  const int m = std::clamp(month, 1, 12);
  return screens::fill("%d %s", day, std::string(Lang::is_thai() ? MONTHS_TH[size_t(m - 1)] : MONTHS_EN[size_t(m - 1)]));
}

std::string PlayerProfileWindow::league_name(int rating) {
  // The first league whose minimum is reached is returned, so LEAGUES has to run from the highest
  // minimum down to the lowest.
  for (const auto& league : modes::arena_parts::LEAGUES) {
    if (rating >= league.minimum) {
      return Lang::is_thai() ? std::string(league.th) + "ลีก" : screens::fill("%s League", std::string(league.en));
    }
  }
  return {};
}

std::string PlayerProfileWindow::seen_text(const json& data) {
  // The online flag wins over seen_minutes, whatever number comes with it.
  if (core::flag(data, "online", false)) return Lang::t("Online now", "ออนไลน์อยู่");
  const std::optional<std::int64_t> minutes = maybe_int(data, "seen_minutes");
  if (!minutes) return "-";
  // Zero minutes show as "1 min ago". The larger units round down: 119 minutes give 1 h, 1440 give
  // 1 day and 3000 give 2 days.
  if (*minutes < 60) return screens::fill(Lang::t("%d min ago", "%d นาทีที่แล้ว"), std::max<std::int64_t>(1, *minutes));
  if (*minutes < 1440) return screens::fill(Lang::t("%d h ago", "%d ชม. ที่แล้ว"), *minutes / 60);
  return screens::fill(Lang::t("%d days ago", "%d วันที่แล้ว"), *minutes / 1440);
}

ui::Button* PlayerProfileWindow::button(const std::string& name) const {
  // Looks only in the current body, so a button of a replaced body, which lives on until the end
  // of the frame, is not found.
  return _body ? _body->find_child<ui::Button>(name, true) : nullptr;
}

void PlayerProfileWindow::_ready() {
  _open_frame(Lang::t("PROFILE", "โปรไฟล์"), 0.7f, {660, 500}, ORDER);
  // Another name for the frame's status label, which exists only after _open_frame.
  _message = _status;
  _message->set_font_color(RED);
  _reload();
}

void PlayerProfileWindow::_reload() {
  _say("");
  text_line(_fresh_body(), Lang::t("Loading...", "กำลังโหลด..."), "Loading", 16, GREY);
  engine::start(this, _load());
}

engine::Task PlayerProfileWindow::_load() {
  const json answer = co_await Backend::instance().get_profile(_game_id);
  // The player may have closed the window during the wait; its widgets must not be touched then.
  if (!is_inside_tree()) co_return;
  // Taken before the answer is judged, so the loading line goes away on success and on failure
  // alike.
  ui::VBoxContainer* body = _fresh_body();
  if (!core::flag(answer, "ok", false)) {
    const std::string error = core::text(answer, "error");
    text_line(body, error.empty() ? Lang::t("Profile not found.", "ไม่พบโปรไฟล์") : FriendsWindow::error_text(error), "Failed",
              16, GREY, true)
        ->set_horizontal_alignment(ui::HAlign::Center);
    co_return;
  }
  // Kept after the page is built, because the settings popup and the friend request read from it
  // later.
  _data = core::object(answer, "data");
  _build(_data);
}

void PlayerProfileWindow::_build(const json& d) {
  // Adds to the body as it stands, so a fresh one is needed before each call; a second call on the
  // same body would stack a second profile under the first.
  ui::VBoxContainer* body = _body;
  // Month 0 stands for no birthday: the birthday and the zodiac sign below both show "-" unless
  // the month is above 0.
  const int month = int(maybe_int(d, "birth_month").value_or(0));
  const int day = int(maybe_int(d, "birth_day").value_or(0));
  const bool online = core::flag(d, "online", false);

  auto* head = framed(body, "Head")->make_child<ui::HBoxContainer>("Line");
  head->set_separation(12);
  portrait(head, avatar_of(d), 76);
  auto* lines = head->make_child<ui::VBoxContainer>("Lines");
  lines->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  lines->set_separation(3);
  auto* first = lines->make_child<ui::HBoxContainer>("First");
  first->set_separation(10);
  auto* name = text_line(first, core::text(d, "name", "?"), "Name", 22, LIGHT_GOLD);
  name->set_font(services::UIFonts::display());
  text_line(first, screens::fill("Lv.%d", core::integer(d, "level", 1)), "Level", 15, BLUE);
  text_line(first, screens::fill("ID %d", core::integer(d, "game_id", 0)), "Id", 15, BLUE);
  text_line(first, online ? Lang::t("Online", "ออนไลน์") : Lang::t("Offline", "ออฟไลน์"), "Online", 15, online ? GREEN : GREY);
  auto* second = lines->make_child<ui::HBoxContainer>("Second");
  second->set_separation(16);
  // Birthday and Zodiac share the minimum width of 150, so Guild and Intro behind them line up as
  // long as the texts fit.
  text_line(second, Lang::t("Birthday  ", "วันเกิด  ") + (month > 0 ? birthday_text(month, day) : "-"), "Birthday", 15, UIKit::CREAM)
      ->set_custom_minimum_size({150, 0});
  text_line(second, Lang::t("Guild:  ", "กิลด์:  ") + std::string("-"), "Guild", 15, UIKit::CREAM);
  auto* third = lines->make_child<ui::HBoxContainer>("Third");
  third->set_separation(16);
  // The Thai sign name carries its own prefix, so the Thai caption is empty.
  text_line(third, Lang::t("Zodiac  ", "") + (month > 0 ? zodiac_name(month, day) : "-"), "Zodiac", 15, UIKit::GOLD)
      ->set_custom_minimum_size({150, 0});
  const std::string bio = core::text(d, "bio");
  auto* intro = text_line(third, Lang::t("Intro:  ", "แนะนำตัว:  ") + (bio.empty() ? "-" : bio), "Intro", 15, UIKit::CREAM);
  intro->set_custom_minimum_size({INTRO_WIDTH, 0});
  // Clipping catches an introduction that is still too long after the fitting below, which aims at
  // 6 less than the label's width.
  intro->set_clip_text(true);
  UIKit::fit_label(intro, INTRO_WIDTH - 6, 1, 9);

  auto* facts = framed(body, "Facts");
  // The key names the row, while the labels inside are called "Caption" and "Value" in each of
  // them, so a lookup has to go through the row. The caption takes the spare width and pushes the
  // value to the right edge.
  auto fact = [&](const std::string& caption, const std::string& value, Color color, const std::string& key) {
    auto* row = facts->make_child<ui::HBoxContainer>(key);
    auto* c = text_line(row, caption, "Caption", 16, BLUE);
    c->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    text_line(row, value, "Value", 16, color)->set_horizontal_alignment(ui::HAlign::Right);
  };
  fact(Lang::t("Team power", "พลังทีม"), num_or_dash(core::any(d, "power")), UIKit::GOLD, "Power");
  const std::optional<std::int64_t> rating = maybe_int(d, "rating"), rank = maybe_int(d, "rank");
  // Needs both numbers: a rating without a rank, or the reverse, shows "-". A rank of 1234 reads
  // "#1,234" after the league's name.
  const std::string arena = rating && rank ? screens::fill("%s   #%s", league_name(int(*rating)), num(*rank)) : "-";
  fact(Lang::t("Arena rank", "อันดับอารีน่า"), arena, UIKit::GOLD, "Arena");
  fact(Lang::t("Heroes owned", "ฮีโร่ที่มี"), num_or_dash(core::any(d, "heroes")), UIKit::CREAM, "Heroes");
  fact(Lang::t("Stars earned", "ดาวที่ได้"), num_or_dash(core::any(d, "stages")), UIKit::GOLD, "Stars");
  fact(Lang::t("Last online", "ออนไลน์ล่าสุด"), seen_text(d), online ? GREEN : UIKit::CREAM, "Seen");

  auto* relation_row = body->make_child<ui::HBoxContainer>("Relation");
  relation_row->set_alignment(ui::BoxAlignment::Center);
  relation_row->set_separation(14);
  // A missing relation counts as "none" and offers the friend button; a word that matches no
  // branch below leaves the row empty.
  const std::string relation = core::text(d, "relation", "none");
  if (relation == "self") {
    kit_button(relation_row, Lang::t("Change name", "เปลี่ยนชื่อ"), "ChangeName", true)->pressed.connect(this, [this] { _change_name(); });
    kit_button(relation_row, Lang::t("Settings", "ตั้งค่า"), "Settings", false)->pressed.connect(this, [this] { _open_settings_popup(); });
  } else if (relation == "friend") {
    text_line(relation_row, Lang::t("You are friends.", "คุณเป็นเพื่อนกันแล้ว"), "RelationText", 16, GREEN);
  } else if (relation == "sent") {
    text_line(relation_row, Lang::t("Friend request sent.", "ส่งคำขอเป็นเพื่อนแล้ว"), "RelationText", 16, GREY);
  } else if (relation == "received") {
    text_line(relation_row, Lang::t("This player sent you a friend request (Community > Friends).",
                                    "ผู้เล่นนี้ส่งคำขอเป็นเพื่อนถึงคุณ (ชุมชน > เพื่อน)"),
              "RelationText", 15, UIKit::GOLD, true)
        ->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  } else if (relation == "none") {
    kit_button(relation_row, Lang::t("Add friend", "เพิ่มเพื่อน"), "AddFriend", true)->pressed.connect(this, [this] { _add_friend(); });
  }
}

void PlayerProfileWindow::_change_name() {
  // A copy, so the callback does not depend on this window once it is on its way out.
  auto rename = rename_callback;
  // Marks the window as closed by hand: should the dialog be hidden now, the frame's handler
  // returns early and _on_closed is not called.
  _closed = true;
  queue_free();
  if (rename) rename();
}

void PlayerProfileWindow::_add_friend() {
  ui::Button* add = button("AddFriend");
  // A disabled button means a request is under way or was already accepted, so a further press
  // does nothing.
  if (!add || add->is_disabled()) return;
  engine::start(this, _friend_task(add));
}

engine::Task PlayerProfileWindow::_friend_task(ui::Button* add) {
  // Disabled before the wait and enabled again only on failure, so the player can retry. The
  // pointer outlives the wait because the body is rebuilt only after the settings popup, which
  // opens only from the player's own profile, where this button does not exist.
  add->set_disabled(true);
  const json answer = co_await Backend::instance().friend_request(core::integer(_data, "game_id", 0));
  if (!is_inside_tree()) co_return;
  if (core::flag(answer, "ok", false)) {
    _say(Lang::t("Friend request sent.", "ส่งคำขอเป็นเพื่อนแล้ว"), GREEN);
    co_return;
  }
  _say(FriendsWindow::error_text(core::text(answer, "error")), RED);
  add->set_disabled(false);
}

void PlayerProfileWindow::_open_settings_popup() {
  // _popup is set exactly while the popup is open, so a second press does not stack another one.
  if (_popup) return;
  _popup = UIKit::make_dialog(this, Lang::t("PROFILE SETTINGS", "ตั้งค่าโปรไฟล์"), 0.6f);
  _popup->set_name("SettingsDialog");
  center_panel(_popup->panel(), 560, 440);
  auto* col = _popup->content();
  col->set_separation(8);
  heading(col, Lang::t("Birthday", "วันเกิด"), "BirthdayHeading");
  auto* pickers = col->make_child<ui::HBoxContainer>("Pickers");
  pickers->set_separation(12);
  const int month = int(maybe_int(_data, "birth_month").value_or(0));
  const int day = int(maybe_int(_data, "birth_day").value_or(0));
  _day = pickers->make_child<ui::OptionButton>();
  _day->set_name("Day");
  _day->set_theme(UIKit::theme());
  // The item id is the day itself and the index is one less: day 15 sits at index 14. The list
  // runs to 31 whatever the month, so 31 February can be picked and is left to the server to
  // refuse.
  for (int d = 1; d <= 31; ++d) _day->add_item(std::to_string(d), d);
  // A day that is unset or out of range selects the first entry.
  _day->select(day >= 1 && day <= 31 ? day - 1 : 0);
  _day->set_custom_minimum_size({110, 44});
  _month = pickers->make_child<ui::OptionButton>();
  _month->set_name("Month");
  _month->set_theme(UIKit::theme());
  for (int m = 1; m <= 12; ++m) _month->add_item(Lang::is_thai() ? MONTHS_TH[size_t(m - 1)] : MONTHS_EN[size_t(m - 1)], m);
  _month->select(month >= 1 && month <= 12 ? month - 1 : 0);
  _month->set_custom_minimum_size({140, 44});
  heading(col, Lang::t("Introduction", "แนะนำตัว"), "IntroHeading");
  _intro = col->make_child<ui::LineEdit>();
  _intro->set_name("IntroField");
  _intro->set_max_length(INTRO_MAX);
  _intro->set_text(core::text(_data, "bio"));
  _intro->set_placeholder(Lang::t("A short line about you (28 characters)", "ข้อความสั้น ๆ เกี่ยวกับคุณ (28 ตัวอักษร)"));
  _intro->set_custom_minimum_size({0, 44});
  text_line(col, Lang::t("Day and month only. Your zodiac sign is worked out from it.",
                         "เฉพาะวันและเดือน ราศีของคุณจะคำนวณจากวันเกิดนี้"),
            "Hint", 14, GREY, true);
  _note = text_line(col, "", "Note", 15, RED, true);
  _note->set_horizontal_alignment(ui::HAlign::Center);
  auto* buttons = col->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_alignment(ui::BoxAlignment::Center);
  buttons->set_separation(14);
  kit_button(buttons, Lang::t("Save", "บันทึก"), "Save", true)->pressed.connect(this, [this] { _save(); });
  kit_button(buttons, Lang::t("Clear", "ล้าง"), "Clear", false)->pressed.connect(this, [this] { _clear_birthday(); });
  _popup->visibility_changed.connect(this, [this] {
    // Reached when the dialog is hidden by its own controls. _close_popup also hides it, but has
    // cleared _popup by then, so that call stops here.
    if (_popup && !_popup->is_visible()) _close_popup();
  });
  _popup->show();
}

void PlayerProfileWindow::_close_popup() {
  if (!_popup) return;
  ui_kit::DialogLayer* p = _popup;
  // The pointers are cleared before hide, because hiding fires visibility_changed and would
  // otherwise come back in here. A save still waiting for its answer sees the null _note and
  // writes no message.
  _popup = nullptr;
  _note = nullptr;
  _intro = nullptr;
  _day = nullptr;
  _month = nullptr;
  // Frees the name, so a popup opened again in the same frame can be found as "SettingsDialog".
  p->set_name("Old");
  p->queue_free();
  if (p->is_visible()) p->hide();
}

void PlayerProfileWindow::_save() {
  if (!_popup) return;
  // The field values are copied into the task, so closing the popup during the save does not
  // disturb it.
  engine::start(this, _save_task(_intro->text(), _month->selected_id(), _day->selected_id()));
}

engine::Task PlayerProfileWindow::_save_task(std::string bio, int month, int day) {
  auto& be = Backend::instance();
  // The introduction goes first, and the birthday is sent only once it is accepted.
  const json saved = co_await be.set_bio(bio);
  if (!is_inside_tree()) co_return;
  if (!core::flag(saved, "ok", false)) {
    if (_note) _note->set_text(core::text(saved, "error"));
    co_return;
  }
  const json birthday = co_await be.set_birthday(month, day);
  if (!is_inside_tree()) co_return;
  if (!core::flag(birthday, "ok", false)) {
    // A refused date and a lost connection are told apart: only the server's refusal means the
    // date is wrong.
    if (_note) {
      _note->set_text(core::flag(birthday, "network", false)
                          ? Lang::t("Could not save the birthday. Check your connection and try again.",
                                    "บันทึกวันเกิดไม่สำเร็จ ตรวจสอบการเชื่อมต่อแล้วลองอีกครั้ง")
                          : Lang::t("That date does not exist.", "ไม่มีวันที่นี้"));
    }
    co_return;
  }
  // Does nothing if the player closed the popup during the wait; the page is reloaded either way.
  _close_popup();
  _reload();
}

void PlayerProfileWindow::_clear_birthday() {
  if (!_popup) return;
  engine::start(this, _clear_task());
}

engine::Task PlayerProfileWindow::_clear_task() {
  auto& be = Backend::instance();
  // Month 0 and day 0 are what _build shows as "-".
  co_await be.set_birthday(0, 0);
  co_await be.set_bio("");
  if (!is_inside_tree()) co_return;
  _close_popup();
  _reload();
}

void PlayerProfileWindow::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Repeats from a held key are skipped; otherwise holding Escape would close the popup and then
  // the whole window.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  event.accept();
  // One press closes one layer: the popup first, the window with the next press.
  if (_popup) {
    _close_popup();
    return;
  }
  // Hiding is enough, since the frame's handler then frees the window.
  _dialog->hide();
}

}  // namespace torlune::screens::social
