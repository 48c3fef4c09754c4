/*
 * Draws the world boss dialog and runs its actions, with the shared WorldBossDb::info as the
 * source for nearly everything but the ranking table. _rebuild throws the body's content away and
 * builds it again from that info and the chosen tab, so handlers change state first and then
 * rebuild instead of editing single controls. Backend calls run as tasks that may outlast the
 * window, so they check is_inside_tree() after a wait before rebuilding. Claiming and starting a
 * fight share _busy, which keeps one from being pressed while the other is waiting.
 */
#include "screens/modes/world_boss_window.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "backend/backend.hpp"
#include "core/json.hpp"
#include "data/arena_rules.hpp"
#include "data/monster_db.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"
#include "data/world_boss_db.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/element_art.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/arena_parts.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"
#include "screens/kit/tab_plates.hpp"

namespace torlune::screens::modes {

using backend::Backend;
using data::WorldBossDb;
using data::WorldBossInfo;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
namespace mp = mode_parts;

namespace {

constexpr Vec2 PANEL_SIZE{900, 600};
constexpr Color CARD_FILL{0.06f, 0.07f, 0.15f, 0.92f};

// The reward names of this window. The stones, the Torlite, the shard and Soul Power read the same
// in both languages; the two summon materials take the game's name in the player's language. Any
// other id is shown as it is.
struct ItemName {
  std::string_view id, en;
  bool same_in_both;
};
constexpr std::array<ItemName, 8> ITEM_NAMES = {{
    {"enchant_stone", "Divezi", true},
    {"torlite", "Torlite", true},
    {"awaken_shard", "Awaken Shard", true},
    {"soul_fragment", "Soul Fragment", false},
    {"soul_crystal", "Soul Crystal", false},
    {"torlite_radiant", "Radiant Torlite", true},
    {"divezi_radiant", "Radiant Divezi", true},
    {"exp_potion", "Soul Power", true},
}};

std::string item_name(const std::string& id) {
  // The qualified services::item_name is required: this function has the same name, so an
  // unqualified call would recurse into itself.
  for (const ItemName& n : ITEM_NAMES)
    if (n.id == id) return n.same_in_both ? std::string(n.en) : services::item_name(id);
  return id;
}

// Reads a number by key and gives 0 for a record that is not an object, a missing key or a value
// that is not a number. Callers can therefore pass server records straight in, and a damaged field
// shows as 0 instead of throwing.
long long n_of(const json& record, std::string_view key) {
  if (!record.is_object()) return 0;
  auto it = record.find(key);
  return it == record.end() ? 0 : WorldBossWindow::_n(*it);
}

// The name need not be unique: the ranking and reward lists give all their rows one name, and
// rows() collects them by it.
ui::PanelContainer* card(ui::Control* parent, const std::string& name, Color fill, Color frame, int width = 1) {
  auto* c = parent->make_child<ui::PanelContainer>(name);
  c->add_theme_stylebox_override("panel", arena_parts::flat_box(fill, frame, 10, 8, width));
  return c;
}

}  // namespace

// ==== text forms ================================================================================

long long WorldBossWindow::_n(const json& value) {
  // Integers are taken directly, without a detour through double, which would lose exactness above
  // 2^53.
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // NaN and infinity have no integer value, and clamp would let a NaN through to the cast below.
    if (!std::isfinite(d)) return 0;
    // Converting a double outside the range of long long is undefined, so the value is first held
    // within 9.0e18, just under the limit of about 9.22e18. The cast then cuts the fraction: 12.9
    // gives 12.
    return static_cast<long long>(std::clamp(d, -9.0e18, 9.0e18));
  }
  // Strings, booleans, null, arrays and objects all count as 0.
  return 0;
}

std::string WorldBossWindow::_commas(long long value) { return kit::commas(value); }

std::string WorldBossWindow::_time_text(long long seconds) {
  // A reset time already in the past is shown as zero time left.
  const long long s = std::max(0LL, seconds);
  // The remainder is taken before the division: 90000 seconds give 1 day, and 90000 % 86400 =
  // 3600, / 3600 = 1 hour. Minutes are dropped from a full day upwards, so exactly 86400 reads "1
  // d 0 h".
  if (s >= 86400) return fill(Lang::t("%d d %d h", "%d วัน %d ชม."), s / 86400, s % 86400 / 3600);
  return fill(Lang::t("%d h %s min", "%d ชม. %s นาที"), s / 3600, mp::two_digit_minutes(s));
}

// Joins the filled parts in a fixed order: diamonds, rubies, gold, then items. In English, 50 gems
// and 3 of the item "torlite" give "50 diamonds  +  Torlite x3". A value that is not an object
// gives an empty text.
std::string WorldBossWindow::_reward_text(const json& rewards) {
  if (!rewards.is_object()) return {};
  std::vector<std::string> parts;
  // Currencies at zero or below leave no part behind, while an item is listed whatever its count.
  if (long long v = n_of(rewards, "gems"); v > 0) parts.push_back(screens::fill(Lang::t("%s diamonds", "%s เพชร"), _commas(v)));
  if (long long v = n_of(rewards, "rubies"); v > 0) parts.push_back(screens::fill(Lang::t("%s rubies", "%s รูบี้"), _commas(v)));
  if (long long v = n_of(rewards, "gold"); v > 0) parts.push_back(screens::fill(Lang::t("%s gold", "%s ทอง"), _commas(v)));
  if (auto it = rewards.find("items"); it != rewards.end() && it->is_object())
    for (const auto& [id, count] : it->items()) parts.push_back(item_name(id) + " x" + std::to_string(_n(count)));
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "  +  ") + p;
  return out;
}

// Handles two kinds of reward row. With a rank_to the row is a span of places: 1 to 1 reads "Rank
// 1", 4 to 10 reads "Rank 4 - 10". With rank_to missing or null it is a share of the players,
// taken from pct_to.
std::string WorldBossWindow::rank_label(const json& row) {
  const long long from = n_of(row, "rank_from");
  auto to = row.is_object() ? row.find("rank_to") : row.end();
  if (row.is_object() && to != row.end() && !to->is_null()) {
    const long long upto = _n(*to);
    if (from == upto) return screens::fill(Lang::t("Rank %d", "อันดับ %d"), from);
    return screens::fill(Lang::t("Rank %d - %d", "อันดับ %d - %d"), from, upto);
  }
  // A row without a numeric pct_to covers everybody, shown as 100%.
  double pct = 1.0;
  if (auto p = row.find("pct_to"); p != row.end() && p->is_number()) pct = p->get<double>();
  // pct_to is a fraction, so 0.1 reads as 10%. Rounding matters because products may land just
  // below the whole number: 0.29 * 100 is 28.999... in a double, and a plain cast would show 28.
  // The clamp keeps the value well inside the range of llround.
  const long long whole = std::isfinite(pct) ? std::llround(std::clamp(pct, 0.0, 1.0e6) * 100.0) : 100;
  return screens::fill(Lang::t("Below 100: top %d%%", "ต่ำกว่า 100: กลุ่มบน %d%%"), whole);
}

// ==== building ==================================================================================

WorldBossWindow::WorldBossWindow() : Control("WorldBossWindow") {}

// The controls from open_scroll_window must be stored first, since _rebuild fills _body and _say
// writes to _message. The first _rebuild then shows what WorldBossDb::info already holds, or
// "Loading...", so the window is not blank while _load waits.
void WorldBossWindow::_ready() {
  const mp::ScrollWindow w = mp::open_scroll_window(this, Lang::t("WORLD BOSS", "บอสโลก"), "WorldBossDialog", PANEL_SIZE, ORDER);
  _dialog = w.dialog;
  _scroll = w.scroll;
  _body = w.body;
  _message = w.message;
  _rebuild();
  engine::start(this, _load());
}

void WorldBossWindow::_unhandled_input(engine::InputEvent& event) {
  mp::hide_on_escape(event, _dialog);
}

engine::Task WorldBossWindow::_load() {
  co_await WorldBossDb::fetch_info();
  // The player may have closed the window during the fetch; the shared info is still updated, only
  // the drawing is skipped.
  if (is_inside_tree()) _rebuild();
}

// Each rebuild creates tabs under the same names, so candidates are filtered through mp::live and
// the first that passes is returned. The result is null when none passes, as in the states where
// _rebuild makes no tab row.
ui::Button* WorldBossWindow::tab(const std::string& key) const {
  for (engine::Node* n : _body->find_children("Tab_" + key))
    if (mp::live(n, _body)) return dynamic_cast<ui::Button*>(n);
  return nullptr;
}

std::vector<std::string> WorldBossWindow::body_texts() const { return mp::label_texts(_body, {"Initial"}); }

// The star makes this a prefix search: "RankRow" finds the ranking rows but not "RankRewardRow",
// while "Box" also finds the container "Boxes".
std::vector<ui::Control*> WorldBossWindow::rows(const std::string& name) const {
  std::vector<ui::Control*> out;
  for (engine::Node* n : _body->find_children(name + "*"))
    if (auto* c = dynamic_cast<ui::Control*>(n); c && mp::live(n, _body)) out.push_back(c);
  return out;
}

// _rebuild does not touch this label, so a message set just before a rebuild stays readable after
// it.
void WorldBossWindow::_say(const std::string& text, Color color) {
  _message->set_text(text);
  _message->set_font_color(color);
}

void WorldBossWindow::_rebuild() {
  ++_builds;
  // These buttons belong to the content about to be replaced. They are cleared up front because
  // most states do not create them again, and a stale pointer would otherwise remain; null means
  // that the current view has no such button.
  _fight = nullptr;
  _claim = nullptr;
  _team_button = nullptr;
  auto* col = mp::fresh_column(_body, 8);
  const WorldBossInfo& info = WorldBossDb::info;
  // Info equal to a default-built one means that nothing has been fetched yet. This is tested
  // first, because such info has neither an error nor other contents worth showing.
  const bool empty = info == WorldBossInfo{};
  if (empty) {
    mp::line(col, Lang::t("Loading...", "กำลังโหลด..."), "Loading", 18, mp::GREY, ui::HAlign::Center);
  } else if (!info.error.empty()) {
    mp::wrapped(col, Lang::t("The world boss is not open on the server yet.", "บอสโลกยังไม่เปิดบนเซิร์ฟเวอร์"), "Error", 18,
                mp::ERROR_RED, ui::HAlign::Center);
  } else if (info.offline) {
    _build_boss_head(col, info);
    mp::wrapped(col,
                Lang::t("Sign in to fight the world boss: the tries, the score and the ranking live on the server.",
                        "เข้าสู่ระบบเพื่อสู้กับบอสโลก: สิทธิ์ คะแนน และอันดับเก็บไว้บนเซิร์ฟเวอร์"),
                "SignIn", 17, UIKit::CREAM, ui::HAlign::Center);
  } else {
    _tab_row(col);
    // Any mode other than "ranking" and "rewards" falls through to the boss page.
    if (_mode == "ranking") _build_ranking(col);
    else if (_mode == "rewards") _build_rewards(col, info);
    else _build_boss(col, info);
  }
}

void WorldBossWindow::_tab_row(ui::Control* parent) {
  auto* row = parent->make_child<ui::HBoxContainer>("Tabs");
  row->set_separation(8);
  struct TabText {
    const char *key, *en, *th;
  };
  constexpr std::array<TabText, 3> tabs = {{{"boss", "Boss", "บอส"}, {"ranking", "Ranking", "อันดับ"}, {"rewards", "Rewards", "รางวัล"}}};
  for (const TabText& t : tabs) {
    const std::string key = t.key;
    auto* b = row->make_child<ui::Button>(Lang::t(t.en, t.th), "Tab_" + key);
    b->set_custom_minimum_size({0, 42});
    // The guild window's tab plates and inks, shared for the run.
    kit::style_tab(b, _mode == key);
    // The handler captures its own copy of the key, because the loop's variables are gone by the
    // time the tab is pressed.
    const std::string mode = key;
    b->pressed.connect(this, [this, mode] { _go(mode); });
  }
  // Room for the dialog's close button at the row's right end.
  row->make_child<ui::Control>("CloseRoom")->set_custom_minimum_size({38, 0});
}

// Clears the message left by the previous tab and redraws at once, before asking for the ranking.
// If an earlier ranking is loaded, the player sees it until the new reply replaces it.
void WorldBossWindow::_go(const std::string& mode) {
  _mode = mode;
  _say("", mp::ERROR_RED);
  _rebuild();
  if (mode == "ranking") engine::start(this, _ranking_task());
}

engine::Task WorldBossWindow::_ranking_task() {
  _ranking_loaded = false;
  json args = json::object();
  args["p_limit"] = 100;
  const backend::RpcResult r = co_await Backend::instance().call_rpc("wb_ranking", std::move(args));
  _ranking_loaded = true;
  // A failed call or a reply of another shape is stored as an empty object, so _build_ranking can
  // look up keys without checking for null.
  _ranking = r.ok && r.data.is_object() ? r.data : json::object();
  // If the player has gone to another tab meanwhile, the reply is only stored; a rebuild would
  // needlessly replace the page being read.
  if (is_inside_tree() && _mode == "ranking") _rebuild();
}

// Used by the boss tab and by the signed-out view, so it must not depend on the player's own
// results.
void WorldBossWindow::_build_boss_head(ui::Control* parent, const WorldBossInfo& info) {
  auto* c = card(parent, "BossCard", CARD_FILL, UIKit::GOLD.with_alpha(0.6f));
  auto* row = c->make_child<ui::HBoxContainer>("Row");
  row->set_separation(12);
  const std::string boss(WorldBossDb::TITAN);
  auto* frame = row->make_child<ui::PanelContainer>("Picture");
  frame->add_theme_stylebox_override("panel", arena_parts::flat_box({0.12f, 0.05f, 0.06f, 1}, mp::BOSS_RED, 10, 3, 3));
  frame->set_custom_minimum_size({96, 96});
  frame->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  // The roster's picture is preferred; without one, a ready-made monster icon is added to the same
  // frame.
  if (render::TexturePtr icon = data::TeamRoster::monster_icon(boss)) {
    auto* pic = frame->make_child<ui::TextureRect>(icon, "Icon");
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
  } else {
    frame->add_child(mp::monster_icon(boss, 88, true));
  }
  auto* text = row->make_child<ui::VBoxContainer>("Text");
  text->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  text->set_separation(4);
  // An empty element falls back to "fire", the same fallback that _start_task uses, so the card
  // and the fight agree. Change both together.
  const std::string element = info.element.empty() ? std::string("fire") : info.element;
  auto* title = text->make_child<ui::HBoxContainer>("Title");
  title->set_separation(8);
  // Without a picture for the element, the title row simply starts with the name.
  if (render::TexturePtr badge = element_picture(element)) {
    auto* b = title->make_child<ui::TextureRect>(badge, "Element");
    b->set_expand(true);
    b->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    b->set_custom_minimum_size({32, 32});
  }
  auto* name = mp::line(title, data::MonsterDB::display_name(boss), "Name", 24, UIKit::GOLD);
  name->set_font(services::UIFonts::heading());
  name->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  mp::line(text,
           screens::fill(Lang::t("Element: %s      Level %d      Changes in %s", "ธาตุ: %s      เลเวล %d      เปลี่ยนใน %s"),
                mp::element_name(element), WorldBossDb::boss_level(), _time_text(info.resets_in)),
           "Facts", 16, UIKit::CREAM);
  mp::wrapped(text,
              screens::fill(Lang::t("It cannot be killed. Deal as much damage as you can in %d rounds with a team of up to 6 heroes. From "
                           "round %d its attacks grow stronger every round.",
                           "บอสนี้ไม่มีวันตาย สร้างความเสียหายให้มากที่สุดใน %d รอบด้วยทีมสูงสุด 6 ฮีโร่ ตั้งแต่รอบที่ %d "
                           "การโจมตีของมันจะแรงขึ้นทุกรอบ"),
                   info.rounds, data::ArenaRules::WB_ENRAGE_START),
              "Rule", 15, UIKit::CREAM);
}

void WorldBossWindow::_build_boss(ui::Control* parent, const WorldBossInfo& info) {
  _build_boss_head(parent, info);
  auto* boxes = parent->make_child<ui::HBoxContainer>("Boxes");
  boxes->set_separation(10);
  // A best or rank of 0 means there is no result yet and shows as "-". The count of ranked players
  // is a true number, so its 0 is shown.
  const std::array<std::pair<std::string, std::string>, 3> facts = {
      {{Lang::t("Your best this week", "ผลงานดีที่สุดสัปดาห์นี้"), info.best > 0 ? _commas(info.best) : std::string("-")},
       {Lang::t("Your rank", "อันดับของคุณ"), info.rank > 0 ? "#" + std::to_string(info.rank) : std::string("-")},
       {Lang::t("Players ranked", "ผู้เล่นที่ติดอันดับ"), _commas(info.participants)}}};
  for (const auto& [caption, value] : facts) {
    auto* box = card(boxes, "Box", CARD_FILL, UIKit::GOLD.with_alpha(0.4f));
    box->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    auto* v = box->make_child<ui::VBoxContainer>("Col");
    mp::line(v, caption, "Caption", 14, mp::GREY, ui::HAlign::Center);
    mp::line(v, value, "Value", 22, UIKit::GOLD, ui::HAlign::Center)->set_font(services::UIFonts::button());
  }
  if (info.guest)
    mp::wrapped(parent,
                Lang::t("Guest accounts can fight but are not ranked. Link an e-mail (Settings > Account) to enter the ranking.",
                        "บัญชีผู้เยี่ยมชมสู้ได้แต่ไม่ติดอันดับ ผูกอีเมล (ตั้งค่า > บัญชี) เพื่อเข้าร่วมการจัดอันดับ"),
                "Guest", 15, {1.0f, 0.75f, 0.4f, 1});
  // Anything but an object here means there is no last-week result, and the line is left out.
  if (info.last.is_object())
    mp::line(parent,
             screens::fill(Lang::t("Last week: rank #%d. The reward was sent to your mailbox.", "สัปดาห์ที่แล้ว: อันดับ #%d ส่งรางวัลไปที่กล่องจดหมายแล้ว"),
                  n_of(info.last, "rank")),
             "LastWeek", 15, mp::OK_GREEN);
  // Read once so that the text, its colour and the Fight button below cannot disagree.
  const int left = info.tries_left();
  mp::line(parent, screens::fill(Lang::t("Tries left today: %d / %d", "สิทธิ์ที่เหลือวันนี้: %d / %d"), left, info.tries_limit), "Tries", 17,
           left > 0 ? UIKit::CREAM : mp::ERROR_RED);
  std::string daily = screens::fill(Lang::t("First fight of the day: gold %s, Soul Power %s, Divezi x%d",
                                   "การต่อสู้ครั้งแรกของวัน: ทอง %s, พลังวิญญาณ %s, ดีเวซี x%d"),
                           _commas(n_of(info.daily, "gold")), _commas(n_of(info.daily, "soul")), n_of(info.daily, "stone"));
  if (info.daily_claimed) daily += "   " + Lang::t("(received today)", "(รับแล้ววันนี้)");
  mp::line(parent, daily, "Daily", 15, info.daily_claimed ? mp::GREY : mp::OK_GREEN);
  auto* buttons = parent->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_alignment(ui::BoxAlignment::Center);
  buttons->set_separation(16);
  _team_button = mp::button(buttons, Lang::t("Team", "ทีม"), "Team", {150, 48}, false);
  _team_button->set_tooltip_text(
      Lang::t("Arrange the team of up to 6 heroes that fights the world boss", "จัดทีมได้สูงสุด 6 ฮีโร่สำหรับสู้กับบอสโลก"));
  _team_button->pressed.connect(this, [this] { _open_team(); });
  _fight = mp::button(buttons, Lang::t("Fight", "สู้"), "Fight", {170, 48}, true);
  // Both conditions must hold to fight: at least one try left and an open boss. With 0 tries the
  // button stays visible but cannot be pressed.
  _fight->set_disabled(left <= 0 || !info.open);
  _fight->pressed.connect(this, [this] { _on_start(); });
  mp::line(parent, Lang::t("A try is used when the fight starts. You may play by hand or with AUTO.",
                           "สิทธิ์จะถูกใช้เมื่อเริ่มต่อสู้ เล่นเองหรือใช้ออโต้ก็ได้"),
           "Note", 14, mp::GREY, ui::HAlign::Center);
}

void WorldBossWindow::_build_ranking(ui::Control* parent) {
  // Seen when this tab is drawn before a ranking has arrived, or while a newer request is still
  // waiting.
  if (!_ranking_loaded) {
    mp::line(parent, Lang::t("Loading...", "กำลังโหลด..."), "Loading", 18, mp::GREY, ui::HAlign::Center);
    return;
  }
  // Rows and own entry are checked for type separately, so one damaged part does not hide the
  // other.
  const json rows = _ranking.contains("rows") && _ranking["rows"].is_array() ? _ranking["rows"] : json::array();
  const json me = _ranking.contains("me") && _ranking["me"].is_object() ? _ranking["me"] : json::object();
  const long long my_rank = n_of(me, "rank");
  mp::line(parent,
           screens::fill(Lang::t("Best single fight of the week.   Your rank: %s   Your best: %s",
                        "การต่อสู้ครั้งเดียวที่ดีที่สุดของสัปดาห์   อันดับของคุณ: %s   ผลงานดีที่สุด: %s"),
                my_rank > 0 ? "#" + std::to_string(my_rank) : std::string("-"), _commas(n_of(me, "best"))),
           "RankHead", 16, UIKit::GOLD);
  if (rows.empty()) {
    mp::line(parent, Lang::t("Nobody is ranked yet. Be the first!", "ยังไม่มีใครติดอันดับ มาเป็นคนแรกกันเถอะ!"), "Nobody", 16, mp::GREY,
             ui::HAlign::Center);
    return;
  }
  const json& save = Backend::instance().save();
  // Starts at -1 because n_of reads a missing game_id as 0: without an id in the save, a row
  // lacking one would otherwise be marked as the player's own.
  long long own = -1;
  if (save.is_object() && save.contains("player") && save["player"].is_object() && save["player"].contains("game_id"))
    own = _n(save["player"]["game_id"]);
  for (const json& entry : rows) {
    // One malformed entry is skipped without losing the rest of the list.
    if (!entry.is_object()) continue;
    const bool mine = n_of(entry, "game_id") == own;
    auto* c = card(parent, "RankRow", mine ? mp::AMBER : CARD_FILL, mine ? UIKit::GOLD : UIKit::GOLD.with_alpha(0.3f), mine ? 2 : 1);
    auto* row = c->make_child<ui::HBoxContainer>("Row");
    row->set_separation(10);
    const long long rank = n_of(entry, "rank");
    // Places 1 to 3 are gold. The lower bound keeps a row with a missing rank, read as 0, out of
    // the top three.
    auto* place = mp::line(row, "#" + std::to_string(rank), "Place", 18, rank >= 1 && rank <= 3 ? UIKit::GOLD : UIKit::CREAM);
    place->set_font(services::UIFonts::button());
    place->set_custom_minimum_size({56, 40});
    const std::string avatar = core::text(entry, "avatar", "aiden");
    // hero_tile wants a loadout, so a minimal one is made from the avatar id; the real account
    // level is written in the text beside it.
    data::HeroLoadout face;
    face.hero_id = avatar;
    face.level = 1;
    row->add_child(arena_parts::hero_tile(face, 40, false));
    const long long level = entry.contains("level") ? n_of(entry, "level") : 1;
    mp::line(row, core::text(entry, "name", "?") + "   Lv." + std::to_string(level), "Who", 16, UIKit::CREAM)
        ->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    auto* best = mp::line(row, _commas(n_of(entry, "best")), "Best", 17, UIKit::CREAM, ui::HAlign::Right);
    best->set_font(services::UIFonts::button());
    best->set_custom_minimum_size({140, 40});
  }
}

// Tiers are claimed in order, so tier_claimed alone describes them: each tier up to that number
// counts as claimed, and those above it are open.
void WorldBossWindow::_build_rewards(ui::Control* parent, const WorldBossInfo& info) {
  const json tiers = info.tiers.is_array() ? info.tiers : json::array();
  // One unclaimed tier whose need is met is enough to enable the button. With tier_claimed 2 and a
  // best of 5000, a tier 3 needing 4000 does it; a tier 3 needing 6000 does not.
  bool claimable = false;
  for (const json& t : tiers)
    if (n_of(t, "tier") > info.tier_claimed && info.best >= n_of(t, "need")) claimable = true;
  auto* head = parent->make_child<ui::HBoxContainer>("RewardsHead");
  head->set_separation(10);
  mp::line(head, screens::fill(Lang::t("Damage rewards (your best fight: %s)", "รางวัลความเสียหาย (ผลงานดีที่สุด: %s)"), _commas(info.best)),
           "DamageHead", 17, UIKit::GOLD)
      ->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _claim = mp::button(head, Lang::t("Claim", "รับ"), "Claim", {130, 44}, true);
  _claim->set_disabled(!claimable);
  _claim->pressed.connect(this, [this] { _on_claim(); });
  for (const json& t : tiers) {
    const bool claimed = n_of(t, "tier") <= info.tier_claimed;
    // Claimed takes precedence over reached in the colours and the state text below. A tier that
    // is neither has an empty state, but its label keeps its width so the columns line up.
    const bool reached = info.best >= n_of(t, "need");
    auto* c = card(parent, "TierRow", CARD_FILL, UIKit::GOLD.with_alpha(0.3f));
    auto* row = c->make_child<ui::HBoxContainer>("Row");
    row->set_separation(12);
    mp::line(row, _commas(n_of(t, "need")), "Need", 17, reached ? mp::OK_GREEN : UIKit::CREAM, ui::HAlign::Right)
        ->set_custom_minimum_size({120, 30});
    // A tier without rewards passes a null value, which _reward_text turns into an empty text.
    mp::line(row, _reward_text(t.is_object() && t.contains("rewards") ? t["rewards"] : json()), "Reward", 15,
             claimed ? mp::GREY : reached ? mp::OK_GREEN : UIKit::CREAM)
        ->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    auto* state = mp::line(row, claimed ? Lang::t("claimed", "รับแล้ว") : reached ? Lang::t("ready", "พร้อมรับ") : std::string(), "State",
                           15, claimed ? mp::GREY : mp::OK_GREEN, ui::HAlign::Right);
    state->set_custom_minimum_size({90, 30});
  }
  mp::line(parent, Lang::t("Rank rewards (sent by mail after the week ends)", "รางวัลอันดับ (ส่งทางจดหมายเมื่อจบสัปดาห์)"), "RankCaption",
           17, UIKit::GOLD);
  if (info.rank_rewards.is_array()) {
    for (const json& r : info.rank_rewards) {
      auto* c = card(parent, "RankRewardRow", CARD_FILL, UIKit::GOLD.with_alpha(0.3f));
      auto* row = c->make_child<ui::HBoxContainer>("Row");
      row->set_separation(12);
      mp::line(row, rank_label(r), "Label", 16, UIKit::GOLD)->set_custom_minimum_size({200, 28});
      // Only gems, rubies and items are copied over, so no gold part can appear in a rank row. A
      // row that is not an object leaves the bundle empty.
      json bundle = json::object();
      if (r.is_object())
        for (const char* k : {"gems", "rubies", "items"})
          if (r.contains(k)) bundle[k] = r[k];
      mp::line(row, _reward_text(bundle), "Reward", 15, UIKit::CREAM)->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    }
  }
  mp::line(parent, Lang::t("The ranking counts your BEST single fight of the week. Guests are not ranked.",
                           "การจัดอันดับนับการต่อสู้ครั้งเดียวที่ดีที่สุดของสัปดาห์ ผู้เยี่ยมชมไม่ติดอันดับ"),
           "RankNote", 14, mp::GREY);
}

// ==== actions ===================================================================================

void WorldBossWindow::_on_claim() {
  // Stops a second press while a claim or a fight start is waiting for its reply.
  if (_busy) return;
  engine::start(this, _claim_task());
}

// Sends no tier number: one call asks for whatever is due. The reply's info replaces the shared
// one, so the rebuild at the end shows the new claimed state without another fetch.
engine::Task WorldBossWindow::_claim_task() {
  _busy = true;
  const backend::RpcResult r = co_await Backend::instance().call_rpc("wb_claim_tiers", json::object());
  // Cleared before any exit below, so neither a closed window nor an error leaves the actions
  // blocked.
  _busy = false;
  if (!is_inside_tree()) co_return;
  if (r.ok && r.data.is_object()) {
    if (auto it = r.data.find("info"); it != r.data.end() && it->is_object()) WorldBossDb::info = WorldBossInfo::from_json(*it);
    // The save held here is reloaded from the backend after the claim. This is a second wait, so
    // the scene check must be repeated after it.
    co_await Backend::instance().load_save();
    if (!is_inside_tree()) co_return;
    _say(Lang::t("Rewards claimed.", "รับรางวัลแล้ว"), mp::OK_GREEN);
    Backend::instance().system_say(Lang::t("World Boss: damage rewards claimed.", "บอสโลก: รับรางวัลความเสียหายแล้ว"));
  } else {
    _say(Backend::friendly_error(r.error), mp::ERROR_RED);
  }
  // Runs after a refusal as well, so the page is drawn again from the info currently held.
  _rebuild();
}

void WorldBossWindow::_on_start() {
  if (_busy) return;
  // An empty team is turned away here, before the start request that would use up a try is made.
  if (data::TeamPlan::for_stage(data::StageDB::WORLD_BOSS_TEAM).empty()) {
    _say(Lang::t("Put at least one hero in the team first.", "ใส่ฮีโร่ในทีมอย่างน้อยหนึ่งตัวก่อน"), mp::ERROR_RED);
    return;
  }
  engine::start(this, _start_task());
}

// Hands the shared start routine this window's busy flag, the start request and four hooks: show a
// refusal, fetch the info again, redraw, and prepare the fight.
engine::Task WorldBossWindow::_start_task() {
  co_await mp::start_fight(this, _busy, WorldBossDb::start(),
                           {.refused = [this](const std::string& error) { _say(Backend::friendly_error(error), mp::ERROR_RED); },
                            .reload = []() -> engine::Task { co_await WorldBossDb::fetch_info(); },
                            .rebuild = [this] { _rebuild(); },
                            .prepare =
                                [] {
                                  const std::string& element = WorldBossDb::info.element;
                                  // Both branches are string views, so the choice makes no
                                  // temporary string; the view points either at the shared info's
                                  // element or at the literal.
                                  WorldBossDb::prepare(element.empty() ? std::string_view("fire") : std::string_view(element));
                                }});
}

void WorldBossWindow::_open_team() {
  // Edits the same WORLD_BOSS_TEAM plan that _on_start checks for heroes, so the two must keep
  // using one id.
  mp::open_team(this, _team, data::StageDB::WORLD_BOSS_TEAM, ORDER);
}

}  // namespace torlune::screens::modes
