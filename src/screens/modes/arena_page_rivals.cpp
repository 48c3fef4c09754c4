// The interactive half of the arena page: its buttons, the rival panel and its cards, the
// player scan, starting fights, the team editors with the defence push, and the ranking and
// rules windows.
#include <algorithm>

#include "backend/backend.hpp"
#include "backend/json_int.hpp"
#include "core/text_util.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/modes/arena_page.hpp"
#include "screens/kit/arena_parts.hpp"
#include "screens/kit/team/arena_team_screen.hpp"
#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/running_light.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes {

using backend::Backend;
using data::ArenaDB;
using data::ArenaOpponent;
using data::TeamRoster;
using engine::Color;
using services::Lang;
using ui_kit::UIKit;
using arena_parts::flat_box;
using arena_parts::kit_button;

namespace {

std::string grouped(std::int64_t v) { return core::group_thousands(v); }

// Shared by the button's construction and _stop_scan, so the label set when a search ends is the
// same as the one it started with.
std::string fight_players_text() { return Lang::t("FIGHT PLAYERS", "สู้กับผู้เล่น"); }
std::string pick_team_text() { return Lang::t("Pick your team first.", "เลือกทีมของคุณก่อน"); }

}  // namespace

// ==== buttons ===================================================================================

void ArenaPage::_build_buttons(ui::Control* box) {
  // x is 1152 - 24 - 270 = 858, which leaves a 24 pixel margin to the design's right edge.
  _fight = kit_button(box, fight_players_text(), "FightPlayers", {270, 66}, true, 24);
  _fight->set_position({DESIGN.x - 24 - 270, 498});
  _fight->set_tooltip_text(Lang::t("Press once: it keeps searching for a real player near your power and starts the fight "
                                   "when one is found. Press again to stop. Bots are in the Rival list.",
                                   "กดหนึ่งครั้ง: ระบบจะค้นหาผู้เล่นจริงที่มีพลังใกล้เคียงกับคุณไปเรื่อย ๆ และเริ่มการต่อสู้เมื่อพบ "
                                   "กดอีกครั้งเพื่อหยุด บอทอยู่ในรายการคู่แข่ง"));
  _fight->pressed.connect(this, [this] { _toggle_scan(); });
  // The light covers the whole button and starts off. _toggle_scan switches it on and _stop_scan
  // switches it off, so it runs exactly as long as a search does.
  _fight_light = _fight->make_child<ui_kit::RunningLight>();
  _fight_light->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _fight_light->set_active(false);

  _rival = kit_button(box, Lang::t("RIVAL", "คู่แข่ง"), "Rival", {200, 46}, false, 20);
  // x is 1152 - 24 - 235 = 893. With a width of 200 the centre lies at 993, the same as the wider
  // fight button above (858 + 135).
  _rival->set_position({DESIGN.x - 24 - 235, 578});
  _rival->pressed.connect(this, [this] { _toggle_rival(); });

  struct Row {
    const char* name;
    const char* en;
    const char* th;
  };
  // The order here is the index into _bottom. The connections below and bottom_button() address
  // the buttons by that number, so moving an entry means renumbering them too.
  static constexpr Row ROW[6] = {{"AttackTeam", "Attack team", "ทีมโจมตี"}, {"DefenseTeam", "Defense team", "ทีมป้องกัน"},
                                 {"Log", "Log", "บันทึก"},                  {"Ranking", "Ranking", "อันดับ"},
                                 {"Info", "Info", "กติกา"},                 {"Shop", "Shop", "ร้านค้า"}};
  auto* row = box->make_child<ui::HBoxContainer>("BottomRow");
  row->set_separation(6);
  // Six buttons of 106 with five gaps of 6 take 666 pixels, so the row ends at x 682, well left of
  // the rival button at 893.
  row->set_position({16, 588});
  for (size_t i = 0; i < 6; ++i) _bottom[i] = kit_button(row, Lang::t(ROW[i].en, ROW[i].th), ROW[i].name, {106, 46}, false, 17);
  _bottom[0]->pressed.connect(this, [this] { _open_team(std::string(ArenaDB::KEY)); });
  _bottom[1]->pressed.connect(this, [this] { _open_team(std::string(ArenaDB::KEY_DEFENSE)); });
  _bottom[2]->pressed.connect(this, [this] { _say(Lang::t("Battle log: coming soon.", "บันทึกการต่อสู้: เร็ว ๆ นี้")); });
  _bottom[3]->pressed.connect(this, [this] { _open_ranking(); });
  _bottom[4]->pressed.connect(this, [this] { _open_info(); });
  _bottom[5]->pressed.connect(this, [this] { _say(Lang::t("Arena shop: coming soon.", "ร้านค้าอารีน่า: เร็ว ๆ นี้")); });
}

// ==== rival panel ===============================================================================

void ArenaPage::_build_rival_panel(ui::Control* box) {
  _rival_panel = box->make_child<ui::PanelContainer>("RivalPanel");
  _rival_panel->add_theme_stylebox_override("panel", flat_box({0.03f, 0.06f, 0.15f, 0.94f}, UIKit::GOLD, 12, 14));
  // Only the width is fixed. The height comes from the header and the cards, and
  // _shrink_rival_panel brings it back down when the list gets shorter.
  _rival_panel->set_custom_minimum_size({RIVAL_MIN_WIDTH, 0});
  // Starts at the design's right edge and hidden, which _toggle_rival reads as closed.
  _rival_panel->set_position({RIVAL_OUT_X, RIVAL_TOP});
  _rival_panel->hide();
  auto* column = _rival_panel->make_child<ui::VBoxContainer>("Column");
  column->set_separation(8);
  auto* header = column->make_child<ui::HBoxContainer>("Header");
  auto* heading = arena_parts::text_line(header, Lang::t("Rivals", "คู่แข่ง"), "Heading", 22, UIKit::GOLD);
  heading->set_font(services::UIFonts::heading());
  heading->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  heading->set_custom_minimum_size({120, 40});
  _refresh = kit_button(header, Lang::t("Refresh", "รีเฟรช"), "Refresh", {120, 40}, false, 16);
  _refresh->pressed.connect(this, [this] { _on_refresh(); });
  // Holds nothing but rival cards: _rebuild_rivals empties it completely and rival_cards() takes
  // its children by position.
  _cards = column->make_child<ui::VBoxContainer>("Cards");
  _cards->set_separation(6);
}

// The cards come in the order of _rivals. The pointers last only until the next _rebuild_rivals,
// which frees every card.
std::vector<ui::Control*> ArenaPage::rival_cards() const {
  std::vector<ui::Control*> out;
  for (engine::Node* n : _cards->get_children())
    if (auto* c = dynamic_cast<ui::Control*>(n)) out.push_back(c);
  return out;
}

// Finds the button by the node name "Fight" that _rival_card gives it, so the two names must stay
// equal. An index outside the current cards gives null.
ui::Button* ArenaPage::rival_fight(int index) const {
  const auto cards = rival_cards();
  if (index < 0 || size_t(index) >= cards.size()) return nullptr;
  for (engine::Node* n : cards[size_t(index)]->find_children("Fight"))
    if (auto* b = dynamic_cast<ui::Button*>(n)) return b;
  return nullptr;
}

void ArenaPage::_toggle_rival() {
  // The direction comes from where the panel is, not from a flag, and must be read before show()
  // below. Hidden: opens. Visible at 672, or passing 900 in either direction: closes. Visible at
  // 1120, nearly out: opens again, since that is past the limit of 1100.
  const bool open = !_rival_panel->is_visible() || _rival_panel->position().x >= RIVAL_OPEN_LIMIT;
  _rival_panel->show();
  // Rebuilt on each press, so the Fight buttons follow the attempts and the attack team as they
  // are now.
  _rebuild_rivals();
  // An earlier slide has to end first. Otherwise two tweens would move the panel at once, and the
  // callback of an unfinished closing slide could hide a panel that was just opened.
  _rival_tween.kill();
  auto& tw = tree().create_tween(this);
  // Slides from the current x, so a press in the middle of a slide turns the panel around without
  // a jump.
  tw.tween_method<float>([this](float x) { _rival_panel->set_position({x, RIVAL_TOP}); }, _rival_panel->position().x,
                         open ? RIVAL_X : RIVAL_OUT_X, RIVAL_SLIDE)
      .trans(engine::Trans::Cubic)
      .ease(engine::Ease::Out);
  // Queued after the movement, so the panel stays visible until it has slid out.
  if (!open) tw.tween_callback([this] { _rival_panel->hide(); });
  _rival_tween = tw;
}

void ArenaPage::_shrink_rival_panel() { _rival_panel->set_size(_rival_panel->get_combined_minimum_size()); }

void ArenaPage::_rebuild_rivals() {
  // Removed at once, so the panel can shrink to the new cards in this frame.
  while (_cards->get_child_count() > 0) _cards->free_child(_cards->get_child(0));
  // -1 stands for a state that is not there yet. can_fight refuses only exactly 0, so with a team
  // picked the buttons are on for -1 and for 3, and off for 0.
  const int attempts = ArenaDB::state ? ArenaDB::state->attempts_left : -1;
  const bool fight_on = can_fight(attempts, ArenaDB::my_loadouts().empty());
  for (const ArenaOpponent& rival : _rivals) _cards->add_child(_rival_card(rival, fight_on));
  _shrink_rival_panel();
  // Once more when the new cards have taken their sizes.
  engine::start(this, [](ArenaPage* self) -> engine::Task {
    // The page comes in as a parameter, not as a capture: parameters are kept in the coroutine's
    // frame, while captures would be gone with the temporary lambda once the task is suspended.
    co_await engine::next_frame(self);
    self->_shrink_rival_panel();
  }(this));
}

// Builds a card outside the tree; the caller owns it until add_child takes it over. fight_on is
// fixed when the card is made, so a change of attempts or team shows only after another
// _rebuild_rivals.
std::unique_ptr<ui::Control> ArenaPage::_rival_card(const ArenaOpponent& rival, bool fight_on) {
  auto card = std::make_unique<ui::PanelContainer>("RivalCard");
  card->add_theme_stylebox_override("panel", flat_box({0.05f, 0.08f, 0.2f, 0.92f}, UIKit::GOLD.with_alpha(0.45f), 8, 8));
  auto* row = card->make_child<ui::HBoxContainer>("Row");
  row->set_separation(10);
  auto* left = row->make_child<ui::VBoxContainer>("Left");
  left->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  left->set_separation(4);
  auto* top = left->make_child<ui::HBoxContainer>("Top");
  auto* name = arena_parts::text_line(top, rival.name.empty() ? "?" : rival.name, "Name", 18, UIKit::CREAM);
  name->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  name->set_custom_minimum_size({100, 24});
  auto* stats = arena_parts::text_line(top,
                           screens::fill(Lang::t("Power %s   Rating %s", "พลัง %s   เรตติ้ง %s"), grouped(rival.power), grouped(rival.rating)),
                           "Stats", 15, {0.75f, 0.88f, 1.0f, 1});
  stats->set_horizontal_alignment(ui::HAlign::Right);
  stats->set_custom_minimum_size({200, 24});
  auto* tiles = left->make_child<ui::HBoxContainer>("Tiles");
  tiles->set_separation(4);
  for (const auto& hero : rival.snapshot.heroes) {
    tiles->add_child(arena_parts::hero_tile(hero, 32, false));
  }
  auto* fight = kit_button(row, Lang::t("Fight", "สู้"), "Fight", {96, 44}, true, 18);
  fight->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  fight->set_disabled(!fight_on);
  // Captures the rival by value. _refresh_task replaces the whole _rivals vector, and a reference
  // into it would dangle while the old card still exists.
  fight->pressed.connect(this, [this, rival] { _start_fight(rival); });
  return card;
}

void ArenaPage::_on_refresh() {
  // One request at a time: a press during a running fetch is dropped, not queued.
  if (_busy) return;
  engine::start(this, _refresh_task());
}

engine::Task ArenaPage::_refresh_task() {
  // Stays set across the wait below. Until the answer is in, further refreshes and _start_fight
  // both return without doing anything.
  _busy = true;
  std::vector<ArenaOpponent> list = co_await ArenaDB::fetch_opponents();
  _busy = false;
  // An empty answer replaces the old list as well; the rebuild then leaves the panel with its
  // header only.
  _rivals = std::move(list);
  _rebuild_rivals();
}

// ==== player scan and fights ====================================================================

void ArenaPage::_toggle_scan() {
  // A running search is stopped before any other check, so the second press works even if the
  // player has signed out or emptied the team meanwhile.
  if (_scanning) {
    _stop_scan();
    return;
  }
  if (!Backend::instance().is_signed_in()) {
    _say(Lang::t("Sign in to fight other players. You can practise against bots in the Rival list.",
                 "เข้าสู่ระบบเพื่อสู้กับผู้เล่นอื่น คุณฝึกซ้อมกับบอทได้ในรายการคู่แข่ง"));
    return;
  }
  if (ArenaDB::my_loadouts().empty()) {
    _say(pick_team_text());
    return;
  }
  _scanning = true;
  _fight->set_text(Lang::t("SEARCHING...", "กำลังค้นหา..."));
  _fight_light->set_active(true);
  // Each search gets its own number. The first press starts loop 1, a stop raises the serial to 2,
  // and the next press starts loop 3. If loop 1 is still waiting, it finds 1 != 3 and ends,
  // although _scanning is true again.
  engine::start(this, _scan_loop(++_scan_serial));
}

engine::Task ArenaPage::_scan_loop(std::uint64_t serial) {
  // A loop belongs to one press: a stop (and a new press) leaves an older loop's answer unused.
  const auto current = [this, serial] { return _scanning && _scan_serial == serial && is_inside_tree(); };
  while (current()) {
    std::vector<ArenaOpponent> players = co_await ArenaDB::fetch_players();
    // Asked again after the wait, because the search may have been stopped or the page left while
    // the request was under way.
    if (!current()) co_return;
    if (!players.empty()) {
      _stop_scan();
      _start_fight(players.front());
      co_return;
    }
    // A stop does not interrupt this pause. The loop wakes after the full 3 seconds, fails the
    // check at its head and ends without another request.
    co_await engine::wait(this, SCAN_WAIT);
  }
}

// Does nothing when no search runs, so callers need not check first. Raising the serial disowns
// the loop that is still waiting, and the null checks allow a call without the buttons.
void ArenaPage::_stop_scan() {
  if (!_scanning) return;
  _scanning = false;
  ++_scan_serial;
  if (_fight) _fight->set_text(fight_players_text());
  if (_fight_light) _fight_light->set_active(false);
}

void ArenaPage::_start_fight(const ArenaOpponent& target) {
  if (_busy) return;
  // Checked here as well as on the buttons, because a card's button keeps the state it had when it
  // was built.
  if (ArenaDB::my_loadouts().empty()) {
    _say(pick_team_text());
    return;
  }
  // A fight picked from the rival list also ends a running search, so a late answer cannot start a
  // second fight.
  _stop_scan();
  ArenaDB::start_fight(tree(), target);
}

// ==== team editors ==============================================================================

ui::Control* ArenaPage::team_screen() const { return dynamic_cast<ui::Control*>(_team.get()); }

void ArenaPage::_open_team(const std::string& key) {
  // One editor at a time, whichever team it is for.
  if (team_screen()) return;
  auto* screen = add_child(make_arena_team_screen(key));
  // 60 + 5 puts the editor above the ranking and rules windows, which use 60.
  screen->set_z_index(DIALOG_ORDER + 5);
  _team = screen;
  // Fires while the editor is still leaving the tree, so _after_team waits a frame before it
  // touches the page.
  screen->tree_exiting.connect(this, [this, key] { engine::start(this, _after_team(key)); });
}

// The key is taken by value because the task outlives the call that started it.
engine::Task ArenaPage::_after_team(std::string key) {
  // Resumes only while the page lives: leaving the scene frees it, and this task with it.
  co_await engine::next_frame(this);
  if (!is_inside_tree()) co_return;
  // Closing the attack editor, being signed out or having an empty defence skips the push and goes
  // straight to the state.
  if (key == ArenaDB::KEY_DEFENSE && Backend::instance().is_signed_in() && !ArenaDB::defense_loadouts().empty()) {
    const json r = co_await ArenaDB::save_defense();
    // A failed push is only reported; the state is still fetched and the page redrawn.
    if (r.contains("error")) _say(Backend::friendly_error(core::text(r, "error")));
  }
  // Runs after the push has finished, so the fetched state does not predate it. The three redraws
  // follow because they show this state and the edited teams, including whether the Fight buttons
  // are on.
  co_await ArenaDB::fetch_state();
  _refresh_top();
  _rebuild_team();
  _rebuild_rivals();
}

// ==== ranking and rules =========================================================================

void ArenaPage::_open_ranking() {
  // The window is made anew on each opening, and _ranking moves to the new one at once while the
  // old one waits to be freed.
  if (_ranking) _ranking->queue_free();
  _ranking = UIKit::make_dialog(this, Lang::t("ARENA RANKING", "อันดับอารีน่า"), 0.7f);
  _ranking->set_name("RankingDialog");
  _ranking->set_z_index(DIALOG_ORDER);
  center_panel(_ranking->panel(), 680, 570);
  auto* content = _ranking->content();
  content->set_separation(6);
  content->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 4});
  _ranking_status = arena_parts::text_line(content, Lang::t("Loading...", "กำลังโหลด..."), "Status", 18, UIKit::CREAM);
  _ranking_status->set_horizontal_alignment(ui::HAlign::Center);
  _ranking_status->set_custom_minimum_size({0, 30});
  // The old rows belong to the window being freed. This stays null while loading, when signed out
  // and when there is nothing to list; only _fill_ranking sets it again.
  _ranking_rows = nullptr;
  _ranking->show();
  if (!Backend::instance().is_signed_in()) {
    _ranking_status->set_text(Lang::t("Sign in to see the ranking.", "เข้าสู่ระบบเพื่อดูอันดับ"));
    return;
  }
  // Two quick openings start requests 1 and 2; the answer to request 1 is then dropped instead of
  // filling the second window.
  engine::start(this, _load_ranking(++_ranking_serial));
}

engine::Task ArenaPage::_load_ranking(std::uint64_t serial) {
  const json rows = co_await ArenaDB::leaderboard();
  if (serial != _ranking_serial || !_ranking) co_return;  // a newer window asked since
  _fill_ranking(rows);
}

void ArenaPage::_fill_ranking(const json& rows) {
  if (!rows.is_array() || rows.empty()) {
    _ranking_status->set_text(Lang::t("Nobody has saved a defense team yet.", "ยังไม่มีใครบันทึกทีมป้องกัน"));
    return;
  }
  _ranking_status->hide();
  struct Column {
    const char* en;
    const char* th;
    float width;  // 0: the remaining width
    ui::HAlign align;
  };
  // Used by the header and by each row through cells(), so the six texts passed there must keep
  // this order.
  static constexpr Column COLUMNS[6] = {{"Rank", "อันดับ", 56, ui::HAlign::Left},
                                        {"Player", "ผู้เล่น", 0, ui::HAlign::Left},
                                        {"League", "ลีก", 130, ui::HAlign::Left},
                                        {"Rating", "เรตติ้ง", 72, ui::HAlign::Right},
                                        {"W - L", "ชนะ - แพ้", 84, ui::HAlign::Center},
                                        {"Power", "พลัง", 80, ui::HAlign::Right}};
  auto cells = [](ui::HBoxContainer* row, const std::array<std::string, 6>& texts, Color color, int size) {
    for (size_t i = 0; i < 6; ++i) {
      auto* l = arena_parts::text_line(row, texts[i], "Cell", size, color);
      l->set_horizontal_alignment(COLUMNS[i].align);
      // The player column gets at least 60 and grows into what is left. The other five need 422
      // together, and five gaps add 30.
      l->set_custom_minimum_size({COLUMNS[i].width > 0 ? COLUMNS[i].width : 60.0f, 26});
      if (COLUMNS[i].width <= 0) l->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    }
  };
  auto* content = _ranking->content();
  auto* header = content->make_child<ui::HBoxContainer>("Header");
  header->set_separation(6);
  std::array<std::string, 6> titles;
  for (size_t i = 0; i < 6; ++i) titles[i] = Lang::t(COLUMNS[i].en, COLUMNS[i].th);
  cells(header, titles, UIKit::GOLD, 16);
  auto* scroll = content->make_child<ui::ScrollContainer>("List");
  scroll->set_custom_minimum_size({0, 380});
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  _ranking_rows = scroll->make_child<ui::VBoxContainer>("Rows");
  _ranking_rows->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _ranking_rows->set_separation(3);
  // 0 means no id is known. The test below then marks no row, not even one that lacks a game_id
  // and so reads as 0 too.
  const std::int64_t own = core::integer(core::object(Backend::instance().save(), "player"), "game_id", 0);
  int position = 0;
  for (const json& r : rows) {
    // The rank is simply the place in the answer, counted from 1. Nothing is sorted here, and
    // equal ratings still get different numbers.
    ++position;
    const bool mine = own != 0 && core::integer(r, "game_id", 0) == own;
    auto* plate = _ranking_rows->make_child<ui::PanelContainer>(mine ? "OwnRow" : "Row");
    plate->add_theme_stylebox_override(
        "panel", flat_box(mine ? Color{0.45f, 0.35f, 0.12f, 0.9f} : Color{0.06f, 0.09f, 0.2f, 0.9f},
                      mine ? UIKit::GOLD : Color{0.2f, 0.26f, 0.45f, 1}, 6, 4));
    auto* row = plate->make_child<ui::HBoxContainer>("Line");
    row->set_separation(6);
    const int rating = backend::int_of(r, "rating", 0);
    const std::string name = core::text(r, "name");
    // Missing numbers read as 0, so a row without wins and losses shows "0 - 0", and a row without
    // a name shows "?".
    cells(row,
          {"#" + std::to_string(position), name.empty() ? "?" : name, _league_name(rating), grouped(rating),
           grouped(core::integer(r, "wins", 0)) + " - " + grouped(core::integer(r, "losses", 0)),
           grouped(core::integer(r, "power", 0))},
          mine ? UIKit::GOLD : UIKit::CREAM, 16);
  }
}

void ArenaPage::_open_info() {
  // Built on the first opening and reused afterwards, since its text is fixed; the ranking is
  // rebuilt because its rows change. _rules is a plain pointer, so the dialog must not be freed
  // while the page still uses it.
  if (_rules) {
    _rules->show();
    return;
  }
  _rules = UIKit::make_dialog(this, Lang::t("ARENA RULES", "กติกาอารีน่า"), 0.7f);
  _rules->set_name("RulesDialog");
  _rules->set_z_index(DIALOG_ORDER);
  center_panel(_rules->panel(), 660, 440);
  auto* content = _rules->content();
  content->set_separation(10);
  content->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 4});
  // The numbers in these texts (5 heroes, turns 10, 20 and 25) are written by hand and not read
  // from the arena's rules, so a change of rules has to be repeated here in both languages.
  static constexpr std::pair<const char*, const char*> LINES[5] = {
      {"Teams of up to 5 heroes. You fight LIVE (AUTO or by hand); the defender is another player's saved team played "
       "by the AI.",
       "ทีมละไม่เกิน 5 ฮีโร่ คุณสู้แบบสด (ออโต้หรือควบคุมเอง) ฝ่ายป้องกันคือทีมที่ผู้เล่นอื่นบันทึกไว้ซึ่ง AI เป็นผู้ควบคุม"},
      {"Winning raises your rating, losing lowers it (Elo). The defender loses or gains half.",
       "ชนะแล้วเรตติ้งเพิ่ม แพ้แล้วเรตติ้งลด (Elo) ฝ่ายป้องกันเสียหรือได้ครึ่งหนึ่ง"},
      {"A few attempts per day (more with the Dovivu Ruvu), reset at midnight Thai time.",
       "มีสิทธิ์สู้ไม่กี่ครั้งต่อวัน (มากขึ้นเมื่อมีโดวีวู รูวู) รีเซ็ตตอนเที่ยงคืนตามเวลาไทย"},
      {"From turn 10 everyone deals more damage each turn (enrage); from turn 20 even more and healing is halved. At "
       "turn 25 the team with more HP left wins.",
       "ตั้งแต่เทิร์นที่ 10 ทุกคนสร้างความเสียหายมากขึ้นทุกเทิร์น (คลั่ง) ตั้งแต่เทิร์นที่ 20 ยิ่งแรงขึ้นและการฟื้นฟูลดลงครึ่งหนึ่ง "
       "ถึงเทิร์นที่ 25 ทีมที่เหลือ HP มากกว่าเป็นฝ่ายชนะ"},
      {"Save your defense in the Defense screen so others can fight you.",
       "บันทึกทีมป้องกันในหน้าทีมป้องกัน เพื่อให้ผู้อื่นท้าสู้คุณได้"},
  };
  for (const auto& [en, th] : LINES) {
    auto* l = content->make_child<ui::Label>("• " + Lang::t(en, th), "Rule");
    l->set_font_size(18);
    l->set_font_color(UIKit::CREAM);
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    // Gives the word wrap a width to break at. SHRINK_BEGIN below keeps the label from stretching
    // past it.
    l->set_custom_minimum_size({530, 0});
    l->set_h_size_flags(ui::size_flags::SHRINK_BEGIN);
  }
  _rules->show();
}

}  // namespace torlune::screens::modes
