/*
 * Shows the cached friend lists held by Backend as a tabbed window and turns button presses into
 * backend calls. _ready builds the frame and starts _load, whose fetch ends in _rebuild; from then
 * on _rebuild is the one place that redraws tabs and body, reading the cache afresh. Friend
 * actions go through _act and lookups through _search, and both share _busy so that a second one
 * is ignored while a reply is awaited. A failed reply only sets the message line, while a
 * successful action redraws the window.
 */
#include "screens/social/friends_window.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

#include "screens/kit/fill_text.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_list.hpp"

namespace torlune::screens::social {

using backend::Backend;
using services::Lang;
using ui_kit::UIKit;

namespace {

// One backend error key with its English and Thai wording; the key is compared whole, so it must
// match the reply's text exactly.
struct KeyText {
  const char* key;
  const char* en;
  const char* th;
};

// The limits inside these sentences are plain text, so the 50 has to be kept in step with
// MAX_FRIENDS by hand.
constexpr std::array<KeyText, 8> ERROR_TEXTS{{
    {"not found", "No player found.", "ไม่พบผู้เล่น"},
    {"already friends", "You are already friends.", "คุณเป็นเพื่อนกันอยู่แล้ว"},
    {"already requested", "You already sent a request.", "คุณส่งคำขอไปแล้ว"},
    {"friend list full", "Your friend list is full (50).", "รายชื่อเพื่อนของคุณเต็มแล้ว (50)"},
    {"their friend list is full", "Their friend list is full.", "รายชื่อเพื่อนของผู้เล่นนั้นเต็มแล้ว"},
    {"too many requests", "Too many requests waiting (30).", "มีคำขอรออยู่มากเกินไป (30)"},
    {"their requests are full", "That player has too many requests waiting.", "ผู้เล่นนั้นมีคำขอรออยู่มากเกินไป"},
    {"no request", "That request is gone.", "คำขอนี้ไม่มีแล้ว"},
}};

// Lets callers use size() and indexing without checks: a value that is not an array is replaced by
// one shared empty array. The result refers into `friends` or to that static, so it must not
// outlive the JSON passed in.
const json& list_of(const json& friends, const char* key) {
  static const json empty = json::array();
  const json& v = core::array(friends, key);
  return v.is_array() ? v : empty;
}

}  // namespace

FriendsWindow::FriendsWindow() : SocialWindow("FriendsWindow") {}

std::string FriendsWindow::error_text(const std::string& key) {
  for (const KeyText& k : ERROR_TEXTS) {
    if (key == k.key) return Lang::t(k.en, k.th);
  }
  return key;
}

// With 12 friends the first tab reads "Friends  12/50".
std::string FriendsWindow::tab_label(const std::string& tab, const json& friends) {
  if (tab == "friends") {
    return Lang::t("Friends", "เพื่อน") + "  " + screens::fill("%d/%d", static_cast<long long>(list_of(friends, "friends").size()), MAX_FRIENDS);
  }
  // Only incoming requests are counted; sent ones do not change the label, and zero shows no
  // number.
  if (tab == "requests") {
    const auto n = static_cast<long long>(list_of(friends, "incoming").size());
    return Lang::t("Requests", "คำขอ") + (n > 0 ? "  " + screens::fill("(%d)", n) : "");
  }
  return Lang::t("Add", "เพิ่ม");
}

// Depends on the "Tab_" names given in _rebuild. The pointer is good only until the next _rebuild,
// which clears the tabs.
ui::Button* FriendsWindow::tab_button(const std::string& tab) const {
  return _tabs ? _tabs->find_child<ui::Button>("Tab_" + tab, false) : nullptr;
}

// Row buttons share names such as "Remove" across players, so with several rows the name alone
// does not pick a given player.
ui::Button* FriendsWindow::button(const std::string& name) const {
  return _body ? _body->find_child<ui::Button>(name, true) : nullptr;
}

// Null on every tab but Add, the only one that builds "Search"; _search relies on this.
ui::LineEdit* FriendsWindow::field() const { return _body ? _body->find_child<ui::LineEdit>("Search", true) : nullptr; }

void FriendsWindow::_ready() {
  _open_frame(Lang::t("FRIENDS", "เพื่อน"), 0.7f, {860, 600}, ORDER);
  _tabs = _dialog->content()->make_child<ui::HBoxContainer>("Tabs");
  _tabs->set_separation(10);
  _tabs->set_alignment(ui::BoxAlignment::Center);
  // The tab bar was added after whatever the frame already holds, so it is moved to the front.
  _dialog->content()->move_child(_tabs, 0);
  _close_room->set_visible(false);
  // No tabs are drawn here; they appear when _load reaches _rebuild.
  engine::start(this, _load());
}

engine::Task FriendsWindow::_load() {
  co_await Backend::instance().fetch_friends();
  // The window may have left the tree during the fetch, and its widgets must then not be touched.
  // The fetch result is not inspected here: _rebuild reads friends_failed instead.
  if (!is_inside_tree()) co_return;
  _loaded = true;
  _rebuild();
}

// _tab has to be set before _rebuild, which picks the highlighted button and the body from it.
// Clearing the message keeps an error of the previous tab from lingering.
void FriendsWindow::_select(const std::string& tab) {
  _tab = tab;
  _say("");
  _rebuild();
}

// The card is handed back without a parent, so the caller must place it. Missing fields show as
// level 1, ID 0 and the name "?".
PlayerRow FriendsWindow::_make_row(const json& entry) {
  const std::string second = screens::fill(Lang::t("Lv.%d    ID %d", "Lv.%d    ID %d"), core::integer(entry, "level", 1),
                                   core::integer(entry, "game_id", 0));
  return make_player_row(avatar_of(entry), core::text(entry, "name", "?"), second, std::nullopt);
}

// Ownership of the card moves to `parent`; the returned pointer is only for filling in that row's
// buttons.
ui::HBoxContainer* FriendsWindow::_row(ui::Control* parent, const json& entry) {
  PlayerRow row = _make_row(entry);
  parent->add_child(std::move(row.card));
  return row.buttons;
}

void FriendsWindow::_rows(ui::VBoxContainer* body, const std::string& name, const char* key,
                          std::function<void(const json&, ui::HBoxContainer*)> buttons) {
  // One row per player of the cache's list, built as it scrolls into view.
  const int count = int(std::min<std::size_t>(list_of(Backend::instance().friends, key).size(), INT_MAX));
  // This runs long after _rows has returned, so `buttons` is moved into the closure and the list
  // is looked up again on each call. `key` is kept as a bare pointer and must be a string literal
  // or live as long.
  row_list(body, name, count, PLAYER_ROW_HEIGHT, [this, key, buttons = std::move(buttons)](int i) -> std::unique_ptr<ui::Control> {
    const json& list = list_of(Backend::instance().friends, key);
    // The cache may have shrunk since `count` was taken: with 30 rows planned and 28 left, index
    // 29 yields no row.
    if (i < 0 || size_t(i) >= list.size()) return nullptr;
    PlayerRow row = _make_row(list[size_t(i)]);
    buttons(list[size_t(i)], row.buttons);
    return std::move(row.card);
  });
}

void FriendsWindow::_rebuild() {
  auto& be = Backend::instance();
  const json& cache = be.friends;
  clear_children(_tabs);
  for (const char* t : {"friends", "requests", "add"}) {
    auto* b = kit_button(_tabs, tab_label(t, cache), std::string("Tab_") + t, _tab == t, 17);
    // An owned copy for the closure, which outlives this loop.
    const std::string tab = t;
    b->pressed.connect(this, [this, tab] { _select(tab); });
  }
  ui::VBoxContainer* body = _fresh_body();
  // The old result box belonged to the previous body. _search_task tests this pointer after its
  // wait, so it must not keep the old address.
  _result = nullptr;
  if (!be.is_signed_in()) {
    text_line(body, Lang::t("Sign in to use friends.", "เข้าสู่ระบบเพื่อใช้ระบบเพื่อน"), "SignIn", 17, GREY);
    return;
  }
  if (_tab == "friends") {
    const json& list = list_of(cache, "friends");
    // An empty list has two meanings: the load failed, or there are no friends. A non-empty cache
    // is shown even when friends_failed is set.
    if (list.empty() && be.friends_failed) {
      load_failed_line(body);
    } else if (list.empty()) {
      text_line(body, Lang::t("No friends yet. Use the Add tab to find players by ID or name.",
                              "ยังไม่มีเพื่อน ใช้แท็บเพิ่มเพื่อค้นหาผู้เล่นด้วยไอดีหรือชื่อ"),
                "Empty", 15, GREY, true);
    }
    _rows(body, "Friends", "friends", [this](const json& f, ui::HBoxContainer* buttons) {
      // The id is copied out because `f` refers to a cache entry that may be gone by the time the
      // button is pressed.
      const std::int64_t id = core::integer(f, "game_id", 0);
      kit_button(buttons, Lang::t("Remove", "ลบ"), "Remove", false)->pressed.connect(this, [this, id] {
        _act([id] { return Backend::instance().friend_remove(id); });
      });
    });
  } else if (_tab == "requests") {
    const json& in = list_of(cache, "incoming");
    const json& out = list_of(cache, "outgoing");
    // The single placeholder line needs both lists empty; with one filled, the other simply gets
    // no heading.
    if (in.empty() && out.empty()) {
      if (be.friends_failed) load_failed_line(body);
      else text_line(body, Lang::t("No requests.", "ไม่มีคำขอ"), "Empty", 15, GREY);
    }
    if (!in.empty()) heading(body, Lang::t("Received", "ได้รับ"), "Received");
    _rows(body, "ReceivedRows", "incoming", [this](const json& r, ui::HBoxContainer* buttons) {
      const std::int64_t id = core::integer(r, "game_id", 0);
      kit_button(buttons, Lang::t("Accept", "ตอบรับ"), "Accept", true)->pressed.connect(this, [this, id] {
        _act([id] { return Backend::instance().friend_respond(id, true); });
      });
      kit_button(buttons, Lang::t("Decline", "ปฏิเสธ"), "Decline", false)->pressed.connect(this, [this, id] {
        _act([id] { return Backend::instance().friend_respond(id, false); });
      });
    });
    if (!out.empty()) heading(body, Lang::t("Sent", "ส่งแล้ว"), "Sent");
    _rows(body, "SentRows", "outgoing", [this](const json& r, ui::HBoxContainer* buttons) {
      const std::int64_t id = core::integer(r, "game_id", 0);
      kit_button(buttons, Lang::t("Withdraw", "ถอนคำขอ"), "Withdraw", false)->pressed.connect(this, [this, id] {
        // Withdrawing a sent request uses the same backend call as removing a friend.
        _act([id] { return Backend::instance().friend_remove(id); });
      });
    });
  } else {
    const std::int64_t own = core::integer(core::object(be.save(), "player"), "game_id", 0);
    text_line(body, screens::fill(Lang::t("Your ID: %d   (friends can find you by it or by your exact name)",
                                 "ไอดีของคุณ: %d   (เพื่อนค้นหาคุณได้ด้วยไอดีนี้หรือชื่อที่ตรงกัน)"),
                         own),
              "OwnId", 15, BLUE, true);
    auto* row = body->make_child<ui::HBoxContainer>("SearchRow");
    row->set_separation(10);
    auto* f = text_field(row, "Search", Lang::t("Game ID or exact name", "ไอดีเกมหรือชื่อที่ตรงกัน"), SEARCH_CHARS);
    // Enter and the button share _search, so both obey the same _busy check.
    f->text_submitted.connect(this, [this](const std::string&) { _search(); });
    kit_button(row, Lang::t("Search", "ค้นหา"), "SearchButton", true)->pressed.connect(this, [this] { _search(); });
    _result = body->make_child<ui::VBoxContainer>("Result");
  }
}

void FriendsWindow::_search() {
  if (_busy || !field()) return;
  engine::start(this, _search_task(field()->text()));
}

// `query` is taken by value so the text survives the wait even if the field is destroyed
// meanwhile.
engine::Task FriendsWindow::_search_task(std::string query) {
  _busy = true;
  const json answer = co_await Backend::instance().friend_find(query);
  _busy = false;
  // Switching to another tab during the wait clears _result, and the late answer is dropped.
  if (!_result) co_return;
  // Earlier results go before the outcome is checked, so a failed search leaves no stale player on
  // screen.
  for (engine::Node* n : _result->get_children()) _result->free_child(n);
  if (!core::flag(answer, "ok", false)) {
    _say(error_text(core::text(answer, "error")), RED);
    co_return;
  }
  _say("");
  const json found = core::object(answer, "data");
  const std::int64_t id = core::integer(found, "game_id", 0);
  kit_button(_row(_result, found), Lang::t("Send request", "ส่งคำขอ"), "SendRequest", true)->pressed.connect(this, [this, id] {
    _act([id] { return Backend::instance().friend_request(id); });
  });
}

// Takes a function rather than a started request, so nothing is sent when _busy turns the press
// away.
void FriendsWindow::_act(std::function<backend::Reply<Backend::Answer>()> call) {
  if (_busy) return;
  engine::start(this, _act_task(std::move(call)));
}

engine::Task FriendsWindow::_act_task(std::function<backend::Reply<Backend::Answer>()> call) {
  _busy = true;
  const json answer = co_await call();
  // Released before the outcome is examined, so the failure path also leaves the window usable.
  _busy = false;
  if (!core::flag(answer, "ok", false)) {
    _say(error_text(core::text(answer, "error")), RED);
    co_return;
  }
  _say("");
  _rebuild();
}

}  // namespace torlune::screens::social
