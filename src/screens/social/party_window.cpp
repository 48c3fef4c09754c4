/*
 * Draws the party window by building its body anew from the shared `Backend` cache and a few
 * members of its own. Buttons either change `_mode` or send a server call through `_act`;
 * `_rebuild` then turns the mode, the sign-in state and the party state into one view. Server
 * calls are coroutines, so after a wait the window may be out of the tree or in another mode, and
 * the tasks test for that before they draw. `_busy` is held while an action or a search waits,
 * which drops a second one and skips the timed refresh. Typed text lives in members, because the
 * fields themselves are replaced at a rebuild.
 */
#include "screens/social/party_window.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "backend/json_int.hpp"
#include "core/text_util.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/fill_text.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_list.hpp"

namespace torlune::screens::social {

using backend::Backend;
using services::Lang;
using ui_kit::UIKit;

namespace {

// The result refers either to `v` itself or to the static empty array, so no list is copied; `v`
// must live as long as the result is used.
const json& list_or_empty(const json& v) {
  static const json empty = json::array();
  return v.is_array() ? v : empty;
}

// A value that is not a list counts as 0, so an object is not counted by its keys. The size is
// capped before it is narrowed to `int`.
int count_of(const json& list) { return list.is_array() ? int(std::min<std::size_t>(list.size(), INT_MAX)) : 0; }

// The entry at an index of a list, or null past its end (the list may have been replaced since
// the rows were counted).
const json* entry_at(const json& list, int i) {
  if (!list.is_array() || i < 0 || size_t(i) >= list.size()) return nullptr;
  // The pointer leads into the list and is good only until that list is replaced. Row builders
  // therefore copy the ids they need into their button handlers and do not keep the pointer.
  return &list[size_t(i)];
}

ui::HBoxContainer* button_row(ui::Control* parent, const std::string& name) {
  auto* row = parent->make_child<ui::HBoxContainer>(name);
  row->set_separation(10);
  return row;
}

// Returns the same button, so a caller can go on to its `pressed` signal in one expression.
ui::Button* wide(ui::Button* b) {
  b->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  return b;
}

}  // namespace

PartyWindow::PartyWindow() : SocialWindow("PartyWindow") {}

std::string PartyWindow::bonus_text(const json& party) {
  const double bonus = core::num(party, "bonus", 0);
  const int counted = backend::int_of(party, "counted", 0);
  if (bonus > 0) {
    // The bonus is a fraction, so 0.15 becomes 15. Rounding matters: 0.29 * 100 comes out just
    // below 29 in floating point, and a plain cast would show 28. The one percentage fills both
    // the drop and the stamina place of the text.
    const long long pct = std::llround(bonus * 100);
    return screens::fill(Lang::t("Party bonus: drops +%d%%, stamina recovery +%d%%   (%d members count)",
                        "โบนัสปาร์ตี้: ดรอป +%d%%, ฟื้นสเตมินา +%d%%   (นับ %d คน)"),
                pct, pct, counted);
  }
  return screens::fill(Lang::t("No bonus yet (counted now: %d of 3 needed).", "ยังไม่มีโบนัส (นับได้ตอนนี้: %d จาก 3 คนที่ต้องการ)"), counted);
}

// Gives the index of the tier to highlight: 3 counted members give 0, 4 give 1, and 5 or more give
// 2. Below 3 the result is -1, which matches no card in `_bonus_card`. The order of `TIERS` has to
// agree with these indexes.
int PartyWindow::active_tier(int counted) {
  if (counted >= 5) return 2;
  if (counted == 4) return 1;
  if (counted == 3) return 0;
  return -1;
}

// The order of the tests is the rule. "details" and "board" come before the party test, so a
// player without a party can open them. "invite" comes after it, so that mode outside a party ends
// in "no party". A mode not named here, such as "main", gives "party".
std::string PartyWindow::view_for(const std::string& mode, bool signed_in, bool in_party) {
  if (!signed_in) return "signed out";
  if (mode == "details") return "details";
  if (mode == "board") return "board";
  if (!in_party) return "no party";
  if (mode == "invite") return "invite";
  return "party";
}

// Null until a body exists, and null when the current view has no button of that name; the answer
// changes with the view.
ui::Button* PartyWindow::button(const std::string& name) const {
  return _body ? _body->find_child<ui::Button>(name, true) : nullptr;
}

ui::LineEdit* PartyWindow::field(const std::string& name) const {
  return _body ? _body->find_child<ui::LineEdit>(name, true) : nullptr;
}

void PartyWindow::_ready() {
  _open_frame(Lang::t("PARTY", "ปาร์ตี้"), 0.7f, {860, 600}, ORDER);
  // The timer keeps the window current while it is open; the direct start below it loads the party
  // at once instead of waiting for the first tick.
  engine::add_timer(this, REFRESH_SECONDS, engine::Repeat::Yes, [this] { engine::start(this, _refresh()); });
  engine::start(this, _refresh());
}

// A round is skipped while an action or a search is waiting, and a later tick tries again. After a
// load that worked, only the load-failed text is cleared from the status line, so a confirmation
// such as "Invitation sent." is not wiped by the timer.
engine::Task PartyWindow::_refresh() {
  if (!is_inside_tree() || _busy) co_return;
  auto& be = Backend::instance();
  co_await be.fetch_party();
  co_await be.fetch_party_invites();
  // Two waits have passed, and the window may have left the tree in the meantime.
  if (!is_inside_tree()) co_return;
  // A failed load keeps the party shown before; the status line says it is not current.
  if (be.party_failed || be.party_invites_failed) _say(load_failed_text(), RED);
  else if (status() && status()->text() == load_failed_text()) _say("");
  // The posts on the board come from `_board_task`, not from the two fetches above, so the board
  // is left standing as it is.
  if (_mode == "board") co_return;
  _rebuild();
}

// The two fallbacks differ on purpose of the comparison: with both ids missing, -2 and -1 are
// unequal and nobody is taken for the leader. A shared fallback would show the leader's buttons
// before the data is there.
bool PartyWindow::_is_leader() const {
  auto& be = Backend::instance();
  const std::int64_t leader = core::integer(be.party, "leader", -2);
  const std::int64_t me = core::integer(core::object(be.save(), "player"), "game_id", -1);
  return leader == me;
}

void PartyWindow::_set_mode(const std::string& mode, bool clear_status) {
  _mode = mode;
  if (clear_status) _say("");
  _rebuild();
}

// `_mode` is what the player asked for and `_view` is what can be shown; they differ when, for
// example, the player is signed out.
void PartyWindow::_rebuild() {
  auto& be = Backend::instance();
  ui::VBoxContainer* body = _fresh_body();
  _view = view_for(_mode, be.is_signed_in(), be.in_party());
  // Without this reset, a player who loses the party while inviting would land in the invite view
  // on joining the next one, instead of the party view.
  if (_view == "no party") _mode = "main";
  // Has to follow the reset above, so that falling out of "invite" also drops the search. While
  // the mode stays "invite", a timed rebuild keeps both the typed text and the player found.
  if (_mode != "invite") {
    _found = nullptr;
    _search_text.clear();
  }
  if (_view == "signed out") text_line(body, Lang::t("Sign in to use parties.", "เข้าสู่ระบบเพื่อใช้ปาร์ตี้"), "SignIn", 17, GREY);
  else if (_view == "details") _details_view(body);
  else if (_view == "board") _board_view(body);
  else if (_view == "no party") _no_party_view(body);
  else if (_view == "invite") _invite_view(body);
  else _party_view(body);
}

// Gives the card to `parent` and returns the row's button box, so the caller can still add buttons
// to a row that is already in place.
ui::HBoxContainer* PartyWindow::_row(ui::Control* parent, const json& entry, const std::string& name,
                                     const std::string& tag, bool with_online) {
  PlayerRow row = _make_row(entry, name, tag, with_online);
  parent->add_child(std::move(row.card));
  return row.buttons;
}

PlayerRow PartyWindow::_make_row(const json& entry, const std::string& name, const std::string& tag, bool with_online) {
  std::string title = name;
  if (!tag.empty()) title += "   [" + tag + "]";
  const int level = backend::int_of(entry, "level", 1);
  const std::int64_t id = game_id_of(entry);
  // An entry without a positive game id shows its level alone, rather than an id of 0.
  const std::string second = id > 0 ? screens::fill(Lang::t("Lv.%d    ID %d", "Lv.%d    ID %d"), level, id) : screens::fill("Lv.%d", level);
  // Three states: unset when the entry says nothing and the caller did not ask, otherwise true or
  // false. With `with_online` set, as for party members, a missing "online" key counts as offline.
  std::optional<bool> online;
  if (with_online || entry.contains("online")) online = core::flag(entry, "online", false);
  return make_player_row(avatar_of(entry), title, second, online);
}

void PartyWindow::_no_party_view(ui::VBoxContainer* body) {
  auto& be = Backend::instance();
  auto* top = button_row(body, "Actions");
  wide(kit_button(top, Lang::t("Create a party", "สร้างปาร์ตี้"), "Create", true))->pressed.connect(this, [this] {
    _act([] { return Backend::instance().party_create(); });
  });
  wide(kit_button(top, Lang::t("Find a party", "หาปาร์ตี้"), "Find", false))->pressed.connect(this, [this] { _open_board(); });

  heading(body, Lang::t("Join with a code", "เข้าร่วมด้วยรหัส"));
  auto* code_row = button_row(body, "CodeRow");
  auto* code = text_field(code_row, "Code", Lang::t("6-character code", "รหัส 6 ตัวอักษร"), CODE_CHARS);
  // The timed refresh builds this view again, so a half-typed code is put back from `_code_text`,
  // which the next line keeps up to date.
  code->set_text(_code_text);
  code->text_changed.connect(this, [this](const std::string& t) { _code_text = t; });
  // Shared by the Enter key and the Join button. It reads `_code_text` when it runs, not when the
  // view is built, and so sends what is typed at that moment.
  auto join = [this] {
    // Sent trimmed: a pasted code often carries a blank at either end.
    const std::string text = core::trim(_code_text);
    _act([text] { return Backend::instance().party_join_code(text); });
  };
  code->text_submitted.connect(this, [join](const std::string&) { join(); });
  kit_button(code_row, Lang::t("Join", "เข้าร่วม"), "JoinCode", true)->pressed.connect(this, join);

  heading(body, Lang::t("Invitations", "คำเชิญ"));
  const json& invites = list_or_empty(be.party_invites_in);
  if (invites.empty()) {
    text_line(body, Lang::t("No invitations. A friend who leads a party can invite you.",
                            "ไม่มีคำเชิญ เพื่อนที่เป็นหัวหน้าปาร์ตี้สามารถเชิญคุณได้"),
              "NoInvites", 15, GREY, true);
  }
  row_list(body, "Invitations", count_of(invites), PLAYER_ROW_HEIGHT, [this](int i) -> std::unique_ptr<ui::Control> {
    // The list is looked up in the cache again, since this builder can run after a refresh has
    // replaced what `invites` referred to.
    const json* inv = entry_at(Backend::instance().party_invites_in, i);
    if (!inv) return nullptr;
    // Copied by value into both handlers, so the answer goes to the invitation this row showed
    // even if the list has changed by the time of the press.
    const std::int64_t id = core::integer(*inv, "id", 0);
    const std::string tag = screens::fill(Lang::t("%s  (%d/5)", "%s  (%d/5)"), Lang::t("party", "ปาร์ตี้"),
                                 core::integer(*inv, "size", 1));
    PlayerRow row = _make_row(*inv, core::text(*inv, "from", "?"), tag, false);
    kit_button(row.buttons, Lang::t("Accept", "ตอบรับ"), "Accept", true)->pressed.connect(this, [this, id] {
      _act([id] { return Backend::instance().party_respond(id, true); });
    });
    kit_button(row.buttons, Lang::t("Decline", "ปฏิเสธ"), "Decline", false)->pressed.connect(this, [this, id] {
      _act([id] { return Backend::instance().party_respond(id, false); });
    });
    return std::move(row.card);
  });
  link(body, Lang::t(">>> Read how the party bonus works <<<", ">>> อ่านวิธีทำงานของโบนัสปาร์ตี้ <<<"), "BonusLink")
      ->pressed.connect(this, [this] { _set_mode("details"); });
}

void PartyWindow::_party_view(ui::VBoxContainer* body) {
  auto& be = Backend::instance();
  const json& party = be.party;
  const json& members = list_or_empty(core::array(party, "members"));
  const int max = backend::int_of(party, "max", PARTY_SIZE);
  const bool leader = _is_leader();
  auto* top = button_row(body, "Actions");
  if (leader) {
    wide(kit_button(top, Lang::t("Post to board", "โพสต์ลงบอร์ด"), "PostToBoard", true))
        ->pressed.connect(this, [this] { _open_board(); });
  }
  wide(kit_button(top, Lang::t("Find a party", "หาปาร์ตี้"), "Find", false))->pressed.connect(this, [this] { _open_board(); });
  // Inviting needs both the leader and a free place: with a maximum of 5, the button is there at 4
  // members and gone at 5.
  if (leader && int(members.size()) < max) {
    wide(kit_button(top, Lang::t("Invite a friend", "เชิญเพื่อน"), "InviteFriend", true))
        ->pressed.connect(this, [this] { _open_invite(); });
  }
  wide(kit_button(top, Lang::t("Leave party", "ออกจากปาร์ตี้"), "Leave", false))->pressed.connect(this, [this] {
    _act([] { return Backend::instance().party_leave(); });
  });

  heading(body, screens::fill(Lang::t("Members  %d/5", "สมาชิก  %d/5"), static_cast<long long>(members.size())), "MembersHeading");
  // `leader` is fixed when the view is built, so a change of leader shows in the Kick buttons only
  // after the next rebuild. The members themselves are read from the cache as a row is made.
  row_list(body, "Members", count_of(members), PLAYER_ROW_HEIGHT, [this, leader](int i) -> std::unique_ptr<ui::Control> {
    const json* m = entry_at(core::array(Backend::instance().party, "members"), i);
    if (!m) return nullptr;
    const bool is_leader = core::flag(*m, "is_leader", false);
    PlayerRow row = _make_row(*m, core::text(*m, "name", "?"), is_leader ? Lang::t("Leader", "หัวหน้า") : "", true);
    // The leader can kick the others; the row flagged as leader gets no button.
    if (leader && !is_leader) {
      const std::int64_t id = game_id_of(*m);
      kit_button(row.buttons, Lang::t("Kick", "เตะออก"), "Kick", false)->pressed.connect(this, [this, id] {
        _act([id] { return Backend::instance().party_kick(id); });
      });
    }
    return std::move(row.card);
  });
  // The subtraction is done in signed 64-bit numbers because `size()` is unsigned and would wrap
  // below zero. A maximum of 5 with 2 members gives 3 slots; with 6 members it gives -1, which the
  // clamp turns into 0.
  const int free_slots = int(std::clamp<std::int64_t>(std::int64_t(max) - std::int64_t(members.size()), 0, INT_MAX));
  row_list(body, "FreeSlots", free_slots, EMPTY_SLOT_HEIGHT, [](int i) -> std::unique_ptr<ui::Control> {
    auto slot = std::make_unique<ui::PanelContainer>("EmptySlot" + std::to_string(i));
    auto box = ui::StyleBoxFlat::make({0.09f, 0.12f, 0.22f, 0.45f});
    box->border_color = {0.45f, 0.5f, 0.66f, 0.4f};
    box->set_border_width_all(1);
    box->set_corner_radius_all(10);
    box->set_content_margin_all(14);
    slot->add_theme_stylebox_override("panel", box);
    auto* l = text_line(slot.get(), Lang::t("Empty slot", "ช่องว่าง"), "Text", 15, GREY.with_alpha(0.7f));
    l->set_horizontal_alignment(ui::HAlign::Center);
    return slot;
  });
  auto* footer = body->make_child<ui::HBoxContainer>("BonusFooter");
  footer->set_alignment(ui::BoxAlignment::Center);
  // The same test as in `bonus_text`, so the line is green just when it names percentages and
  // amber when it says there is no bonus.
  const bool has_bonus = core::num(party, "bonus", 0) > 0;
  text_line(footer, bonus_text(party) + "  ", "BonusLine", 15, has_bonus ? GREEN : AMBER);
  link(footer, Lang::t(">>> Read the details <<<", ">>> อ่านรายละเอียด <<<"), "DetailsLink")
      ->pressed.connect(this, [this] { _set_mode("details"); });
}

void PartyWindow::_bonus_card(ui::VBoxContainer* body, int counted) {
  heading(body, Lang::t("Party bonus", "โบนัสปาร์ตี้"), "BonusHeading");
  auto* tiers = body->make_child<ui::HBoxContainer>("Tiers");
  tiers->set_separation(12);
  // With -1 no index matches, and the cards keep the plain look.
  const int active = active_tier(counted);
  for (int i = 0; i < int(TIERS.size()); ++i) {
    const Tier& t = TIERS[size_t(i)];
    const bool on = i == active;
    auto* card = tiers->make_child<ui::PanelContainer>("Tier" + std::to_string(t.members));
    card->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    auto box = ui::StyleBoxFlat::make(on ? engine::Color{0.12f, 0.3f, 0.16f, 0.95f} : engine::Color{0.09f, 0.12f, 0.22f, 0.92f});
    box->border_color = on ? GREEN : engine::Color{0.45f, 0.5f, 0.66f, 0.8f};
    box->set_border_width_all(on ? 2 : 1);
    box->set_corner_radius_all(10);
    box->set_content_margin_all(10);
    card->add_theme_stylebox_override("panel", box);
    // Records the highlight as data on the card, so it can be read without comparing colours.
    card->set_meta("active", on);
    auto* col = card->make_child<ui::VBoxContainer>("Lines");
    const engine::Color c = on ? GREEN : UIKit::CREAM;
    text_line(col, screens::fill(Lang::t("%d members", "%d คน"), t.members), "Members", 16, on ? GREEN : UIKit::GOLD)
        ->set_horizontal_alignment(ui::HAlign::Center);
    text_line(col, screens::fill(Lang::t("Drops +%d%%", "ดรอป +%d%%"), t.drops), "Drops", 15, c)->set_horizontal_alignment(ui::HAlign::Center);
    text_line(col, screens::fill(Lang::t("Stamina +%d%%", "สเตมินา +%d%%"), t.stamina), "Stamina", 15, c)
        ->set_horizontal_alignment(ui::HAlign::Center);
  }
  text_line(body, screens::fill(Lang::t("Counted now: %d", "นับได้ตอนนี้: %d"), counted), "Counted", 16,
            counted >= BONUS_THRESHOLD ? GREEN : AMBER);
  for (const auto& [en, th] :
       {std::pair{"• A member who was online in the last 5 minutes counts. You do not need to be friends, anybody can join. "
                  "Offline members stay in the party, they just do not count until they are back online.",
                  "• สมาชิกที่ออนไลน์ภายใน 5 นาทีที่ผ่านมาจะถูกนับ ไม่จำเป็นต้องเป็นเพื่อนกัน ใครก็เข้าร่วมได้ "
                  "สมาชิกที่ออฟไลน์ยังอยู่ในปาร์ตี้ เพียงแต่จะไม่ถูกนับจนกว่าจะกลับมาออนไลน์"},
        std::pair{"• Applies to stage drops (gear chance, Divezi, Torlite) and faster stamina recovery. Soul Power and gold are "
                  "not changed.",
                  "• มีผลกับของดรอปในด่าน (โอกาสได้อุปกรณ์ ดีเวซี ทอร์ไลต์) และการฟื้นสเตมินาที่เร็วขึ้น "
                  "พลังวิญญาณและทองไม่เปลี่ยนแปลง"},
        std::pair{"• Adds on top of the Dovivu Ruvu perk. Works on every screen, no need to fight together.",
                  "• บวกเพิ่มจากสิทธิพิเศษของโดวีวู รูวู ใช้ได้ทุกหน้าจอ ไม่ต้องต่อสู้ด้วยกัน"}}) {
    text_line(body, Lang::t(en, th), "Rule", 15, UIKit::CREAM, true);
  }
}

void PartyWindow::_details_view(ui::VBoxContainer* body) {
  auto& be = Backend::instance();
  kit_button(body, Lang::t("Back", "กลับ"), "Back", false)->set_h_size_flags(ui::size_flags::SHRINK_BEGIN);
  // The button is looked up by name in `_body`, which works only because the line above has
  // already added it.
  button("Back")->pressed.connect(this, [this] { _set_mode("main"); });
  // Outside a party the count is 0 whatever the cached party says, so no tier is highlighted.
  _bonus_card(body, be.in_party() ? backend::int_of(be.party, "counted", 0) : 0);
}

void PartyWindow::_open_board(bool keep_status) { engine::start(this, _board_task(keep_status)); }

// Draws the board twice: first with the loading line, then with the posts once the answer is in.
engine::Task PartyWindow::_board_task(bool keep_status) {
  _mode = "board";
  // `_act_task` passes true here, so that "Posted." or "Post removed." is still readable after the
  // reload.
  if (!keep_status) _say("");
  // Must be cleared before the rebuild, because `_board_view` decides by this flag between the
  // loading line and the rows.
  _board_loaded = false;
  _rebuild();
  const json answer = co_await Backend::instance().party_board();
  _board_loaded = true;
  _board = list_or_empty(core::array(answer, "data"));
  if (!core::flag(answer, "ok", false)) _say(core::text(answer, "error"), RED);
  // The player may have pressed Back during the wait. The posts are stored by then, but the view
  // that was chosen since is not redrawn.
  if (!is_inside_tree() || _mode != "board") co_return;
  _rebuild();
}

void PartyWindow::_board_view(ui::VBoxContainer* body) {
  auto& be = Backend::instance();
  auto* top = button_row(body, "Actions");
  kit_button(top, Lang::t("Back", "กลับ"), "Back", false)->pressed.connect(this, [this] { _set_mode("main"); });
  kit_button(top, Lang::t("Refresh", "รีเฟรช"), "Refresh", false)->pressed.connect(this, [this] { _open_board(); });
  bool mine = false;
  // One own post is enough to turn Post into Update and to show Remove. During a reload `_board`
  // still holds the previous posts, so these buttons do not flicker.
  for (const json& post : _board) mine = mine || core::flag(post, "mine", false);
  if (be.in_party() && _is_leader()) {
    auto* card = body->make_child<ui::PanelContainer>("PostCard");
    auto box = ui::StyleBoxFlat::make({0.1f, 0.14f, 0.26f, 0.95f});
    box->border_color = UIKit::GOLD.with_alpha(0.6f);
    box->set_border_width_all(1);
    box->set_corner_radius_all(10);
    box->set_content_margin_all(10);
    card->add_theme_stylebox_override("panel", box);
    auto* col = card->make_child<ui::VBoxContainer>("Column");
    col->set_separation(6);
    heading(col, Lang::t("Post your party", "โพสต์ปาร์ตี้ของคุณ"));
    auto* row = button_row(col, "PostRow");
    auto* msg = text_field(row, "PostText",
                           Lang::t("A short message (40 characters), e.g. farming 1-6", "ข้อความสั้น ๆ (40 ตัวอักษร) เช่น ฟาร์ม 1-6"),
                           POST_CHARS);
    msg->set_text(_post_text);
    msg->text_changed.connect(this, [this](const std::string& t) { _post_text = t; });
    kit_button(row, mine ? Lang::t("Update", "อัปเดต") : Lang::t("Post", "โพสต์"), "Post", true)->pressed.connect(this, [this] {
      // The text is taken at the press; later typing changes `_post_text` but not the call already
      // on its way.
      const std::string text = _post_text;
      _act([text] { return Backend::instance().party_post(text); }, Lang::t("Posted.", "โพสต์แล้ว"), "board", true);
    });
    if (mine) {
      kit_button(row, Lang::t("Remove", "ลบ"), "Remove", false)->pressed.connect(this, [this] {
        _act([] { return Backend::instance().party_unpost(); }, Lang::t("Post removed.", "ลบโพสต์แล้ว"), "board", true);
      });
    }
    text_line(col, Lang::t("A post stays up for 6 hours and disappears when your party is full.",
                           "โพสต์จะแสดงอยู่ 6 ชั่วโมง และหายไปเมื่อปาร์ตี้ของคุณเต็ม"),
              "PostHint", 14, GREY, true);
  }
  heading(body, Lang::t("Parties looking for members", "ปาร์ตี้ที่กำลังหาสมาชิก"));
  if (!_board_loaded) {
    text_line(body, Lang::t("Loading...", "กำลังโหลด..."), "Loading", 16, GREY);
    // Leaves before the rows and the empty-board text, so the board is not called empty while its
    // answer is still awaited.
    return;
  }
  row_list(body, "Posts", count_of(_board), PLAYER_ROW_HEIGHT, [this](int i) -> std::unique_ptr<ui::Control> {
    const json* post = entry_at(_board, i);
    if (!post) return nullptr;
    const bool own = core::flag(*post, "mine", false);
    // Built in pieces: an own post with 3 of 5 members and a message reads "Name   [Your party
    // 3/5]   farming 1-6". For another party the words "Your party" drop out, and without a
    // message the title ends at the bracket.
    std::string title = core::text(*post, "leader", "?") + "   [";
    if (own) title += Lang::t("Your party", "ปาร์ตี้ของคุณ") + "  ";
    title += screens::fill("%d/%d", core::integer(*post, "size", 1), core::integer(*post, "max", 5)) + "]";
    const std::string message = core::text(*post, "message");
    if (!message.empty()) title += "   " + message;
    PlayerRow row = make_player_row(avatar_of(*post), title, screens::fill("Lv.%d", core::integer(*post, "level", 1)), std::nullopt, "Post");
    // Join is offered only to a player who is in no party; others see the posts without a button.
    if (!Backend::instance().in_party()) {
      const std::string id = core::to_text(core::any(*post, "id"));
      kit_button(row.buttons, Lang::t("Join", "เข้าร่วม"), "JoinPost", true)->pressed.connect(this, [this, id] {
        _act([id] { return Backend::instance().party_join_post(id); });
      });
    }
    return std::move(row.card);
  });
  if (_board.empty()) {
    text_line(body, Lang::t("No parties are posted right now. Post yours, or check back soon.",
                            "ตอนนี้ยังไม่มีปาร์ตี้โพสต์ไว้ โพสต์ของคุณเลย หรือกลับมาดูใหม่เร็ว ๆ นี้"),
              "EmptyBoard", 15, GREY, true);
  }
}

// The mode changes at once, but the view is drawn only when the friend list has arrived, so the
// party view stays up during the wait.
void PartyWindow::_open_invite() {
  _mode = "invite";
  _say("");
  engine::start(this, _invite_task());
}

engine::Task PartyWindow::_invite_task() {
  co_await Backend::instance().fetch_friends();
  if (!is_inside_tree()) co_return;
  // Draws whatever mode is current by now, which need not be "invite" if the player moved on
  // during the fetch.
  _rebuild();
}

void PartyWindow::_invite_view(ui::VBoxContainer* body) {
  auto& be = Backend::instance();
  kit_button(body, Lang::t("Back", "กลับ"), "Back", false)->set_h_size_flags(ui::size_flags::SHRINK_BEGIN);
  // Goes back without touching the status line, so a message such as "Invitation sent." stays.
  button("Back")->pressed.connect(this, [this] {
    _mode = "main";
    _rebuild();
  });
  heading(body, Lang::t("Invite any player", "เชิญผู้เล่นคนใดก็ได้"));
  auto* row = button_row(body, "SearchRow");
  auto* query = text_field(row, "Search", Lang::t("Game ID or exact name", "ไอดีเกมหรือชื่อที่ตรงกัน"), SEARCH_CHARS);
  query->set_text(_search_text);
  query->text_changed.connect(this, [this](const std::string& t) { _search_text = t; });
  query->text_submitted.connect(this, [this](const std::string&) { _search(); });
  kit_button(row, Lang::t("Search", "ค้นหา"), "SearchButton", true)->pressed.connect(this, [this] { _search(); });
  auto* result = body->make_child<ui::VBoxContainer>("Result");
  // Used for the search result and for the friend rows. It holds `this` and nothing local, so the
  // row builder below can keep a copy after this function has returned.
  auto invite_button = [this](ui::HBoxContainer* buttons, std::int64_t id) {
    kit_button(buttons, Lang::t("Invite", "เชิญ"), "Invite", true)->pressed.connect(this, [this, id] {
      _act([id] { return Backend::instance().party_invite(id); }, Lang::t("Invitation sent.", "ส่งคำเชิญแล้ว"), "invite");
    });
  };
  // `_found` is an object only after a search that succeeded; before one, or after a failed one,
  // it is null and the result box stays empty.
  if (_found.is_object()) invite_button(_row(result, _found, core::text(_found, "name", "?"), "", false), game_id_of(_found));

  heading(body, Lang::t("Your friends", "เพื่อนของคุณ"));
  // The ids of the current members, gathered once so that each friend needs only one lookup.
  std::unordered_set<std::int64_t> members;
  for (const json& m : list_or_empty(core::array(be.party, "members"))) members.insert(game_id_of(m));
  // The friends not in the party, by their place in the friend list.
  auto offered = std::make_shared<std::vector<int>>();
  const json& friends = list_or_empty(core::array(be.friends, "friends"));
  for (int i = 0; i < count_of(friends); ++i)
    if (!members.count(game_id_of(friends[size_t(i)]))) offered->push_back(i);
  // Row numbers are not friend numbers: with friends 0, 1 and 2, and 1 already in the party,
  // `offered` holds {0, 2} and row 1 shows friend 2. The shared pointer keeps that table alive for
  // rows built after this function ends.
  row_list(body, "Friends", int(offered->size()), PLAYER_ROW_HEIGHT, [this, offered, invite_button](int i) -> std::unique_ptr<ui::Control> {
    const json* f = entry_at(core::array(Backend::instance().friends, "friends"), (*offered)[size_t(i)]);
    if (!f) return nullptr;
    PlayerRow row = _make_row(*f, core::text(*f, "name", "?"), "", false);
    invite_button(row.buttons, game_id_of(*f));
    return std::move(row.card);
  });
  if (offered->empty()) {
    text_line(body, Lang::t("No friends to invite. Add friends first (Community > Friends).",
                            "ไม่มีเพื่อนให้เชิญ เพิ่มเพื่อนก่อน (ชุมชน > เพื่อน)"),
              "NoFriends", 15, GREY, true);
  }
}

void PartyWindow::_search() {
  if (_busy) return;
  engine::start(this, _search_task(_search_text));
}

// `query` is taken by value because the coroutine outlives the call, while typing or a rebuild can
// change `_search_text` during the wait.
engine::Task PartyWindow::_search_task(std::string query) {
  _busy = true;
  const json answer = co_await Backend::instance().friend_find(query);
  // Released before the answer is looked at, so no later return can leave the window busy, which
  // would block actions, searches and the timed refresh.
  _busy = false;
  // The earlier player is dropped first, so a search that finds nobody does not leave an old
  // result with an Invite button.
  _found = nullptr;
  if (!core::flag(answer, "ok", false)) {
    _say(Lang::t("No player found.", "ไม่พบผู้เล่น"), RED);
  } else {
    _say("");
    _found = core::object(answer, "data");
  }
  if (!is_inside_tree() || _mode != "invite") co_return;
  _rebuild();
}

// Takes a function rather than a running request, so nothing is sent when the window is busy. A
// press in that time is dropped, not queued.
void PartyWindow::_act(std::function<backend::Reply<Backend::Answer>()> call, std::string confirmation, std::string mode,
                       bool reload_board) {
  if (_busy) return;
  engine::start(this, _act_task(std::move(call), std::move(confirmation), std::move(mode), reload_board));
}

// The parameters are values, so `call` and what it captured stay in the coroutine's frame until
// the answer comes, even if the button that started it is gone by then.
engine::Task PartyWindow::_act_task(std::function<backend::Reply<Backend::Answer>()> call, std::string confirmation,
                                    std::string mode, bool reload_board) {
  _busy = true;
  const json answer = co_await call();
  _busy = false;
  // On an error only the status line changes. The mode, the view and the typed text stay, so the
  // player can correct the input and try again.
  if (!core::flag(answer, "ok", false)) {
    _say(core::text(answer, "error"), RED);
    co_return;
  }
  // An empty confirmation clears an older message.
  _say(confirmation, GREEN);
  // Here `mode` is not used: `_board_task` sets the board mode itself and also does the drawing.
  if (reload_board) {
    _open_board(true);
    co_return;
  }
  _mode = mode;
  // A success that leads back to "main" is done with the typed party code; sending an invitation,
  // which stays in "invite", leaves it alone.
  if (mode == "main") _code_text.clear();
  // Reads the invitations again, so that one just answered is not drawn from the old list. The
  // party itself is not fetched here; the rebuild shows `party` as the cache holds it by then.
  co_await Backend::instance().fetch_party_invites();
  if (!is_inside_tree()) co_return;
  _rebuild();
}

}  // namespace torlune::screens::social
