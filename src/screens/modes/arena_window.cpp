/*
 * Builds the arena window and runs its actions: quick match, fighting a listed rival, choosing a
 * team, saving it as defense and refreshing the list. _ready makes the dialog and starts _load,
 * which fetches state and opponents and then calls _rebuild. _rebuild replaces the whole column
 * from the cached ArenaDB state, the current team and _opponents, so a successful save, a refresh
 * and a closing team screen end there too. _busy is raised while a quick match, save or refresh
 * waits for its first answer, and it turns away further presses of these and of Fight.
 */
#include "screens/modes/arena_window.hpp"

#include <algorithm>

#include "backend/backend.hpp"
#include "core/text_util.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/arena_parts.hpp"
#include "screens/kit/team/arena_team_screen.hpp"
#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes {

using backend::Backend;
using data::ArenaDB;
using data::ArenaOpponent;
using data::ArenaState;
using data::TeamRoster;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
using arena_parts::text_line;

namespace {

std::string grouped(std::int64_t v) { return core::group_thousands(v); }

// A kit button that keeps to its row's middle.
ui::Button* window_button(ui::Control* parent, const std::string& text, const std::string& name, Vec2 size, bool primary) {
  auto* b = arena_parts::kit_button(parent, text, name, size, primary, 18);
  b->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  return b;
}

}  // namespace

// ==== line forms ================================================================================

std::string ArenaWindow::head_line(const ArenaState& s) {
  // The values are filled in by position, so both languages must keep the order rating, rank,
  // wins, losses. A rank of 0 or less means no rank and shows as a dash.
  return screens::fill(Lang::t("Rating %s     Rank %s     Wins %s  Losses %s", "เรตติ้ง %s     อันดับ %s     ชนะ %s  แพ้ %s"),
              grouped(s.rating), s.rank > 0 ? grouped(s.rank) : std::string("-"), grouped(s.wins), grouped(s.losses));
}

// A negative count stands for offline practice, not for a used-up allowance; 0 still gives the
// normal line with a zero in it.
std::string ArenaWindow::attempts_line(int attempts) {
  if (attempts < 0) return Lang::t("Offline: practice against bots (no ranking).", "ออฟไลน์: ฝึกซ้อมกับบอท (ไม่นับอันดับ)");
  return screens::fill(Lang::t("Attempts left today: %d", "สิทธิ์ที่เหลือวันนี้: %d"), attempts);
}

// A saved defense is reported whether or not the player is signed in. Signed out without one, the
// result is empty, and _rebuild hides the label for that.
std::string ArenaWindow::defense_line(bool signed_in, const ArenaState& s) {
  if (s.has_defense) return screens::fill(Lang::t("Defense saved (power %s)", "บันทึกทีมป้องกันแล้ว (พลัง %s)"), grouped(s.defense_power));
  if (signed_in) {
    return Lang::t("No defense team saved yet: others cannot fight you", "ยังไม่ได้บันทึกทีมป้องกัน: ผู้เล่นอื่นจึงท้าสู้คุณไม่ได้");
  }
  return {};
}

// Takes the first real player in list order, or the first bot if there are only bots. A list of
// bot, A, B gives A; an empty list gives null. The pointer leads into the given list, so that list
// must outlive its use.
const ArenaOpponent* ArenaWindow::quick_pick(const std::vector<ArenaOpponent>& list) {
  for (const ArenaOpponent& o : list)
    if (!o.bot) return &o;
  return list.empty() ? nullptr : &list.front();
}

// ==== building ==================================================================================

ArenaWindow::ArenaWindow() : Control("ArenaWindow") {}

void ArenaWindow::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_z_index(ORDER);
  _dialog = UIKit::make_dialog(this, Lang::t("ARENA", "อารีน่า"), 0.7f);
  _dialog->set_name("ArenaDialog");
  center_panel(_dialog->panel(), PANEL_SIZE.x, PANEL_SIZE.y);
  auto* content = _dialog->content();
  content->set_separation(6);
  _body = content->make_child<ui::VBoxContainer>("Body");
  _body->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  // The message is a sibling of _body, not part of it, so its text survives a _rebuild. The fixed
  // minimum height keeps its place while it is empty, so the list above does not jump.
  _message = text_line(content, "", "Message", 17, UIKit::CREAM, ui::HAlign::Center);
  _message->set_custom_minimum_size({0, 26});
  _dialog->show();
  _dialog->visibility_changed.connect(this, [this] {
    // Hiding the dialog is what closes the window. _closed lets only the first hide queue the
    // deletion.
    if (_dialog->is_visible() || _closed) return;
    _closed = true;
    queue_free();
  });
  // The dialog is already showing while this runs, with an empty body until the first _rebuild.
  engine::start(this, _load());
}

engine::Task ArenaWindow::_load() {
  // The result is not taken here: _rebuild reads it from ArenaDB::state, so this must finish
  // before the rebuild.
  co_await ArenaDB::fetch_state();
  _opponents = co_await ArenaDB::fetch_opponents();
  _rebuild();
}

void ArenaWindow::_rebuild() {
  // Deletion is only queued, so the old column can still be a child beside the new one for a
  // while. fight_buttons has to allow for that.
  for (engine::Node* n : _body->get_children()) n->queue_free();
  auto* body = _body->make_child<ui::VBoxContainer>("Column");
  body->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  body->set_separation(8);
  // Without a cached state the offline one stands in, so the rest of the method needs no empty
  // case.
  const ArenaState state = ArenaDB::state.value_or(ArenaDB::offline_state());
  const bool signed_in = Backend::instance().is_signed_in();
  const auto attack = ArenaDB::my_loadouts();
  // Only exactly 0 attempts blocks fighting; a negative count, offline practice, leaves it on.
  // With 3 attempts but no team it is off.
  const bool fight_on = state.attempts_left != 0 && !attack.empty();

  _head = text_line(body, head_line(state), "Head", 20, UIKit::GOLD, ui::HAlign::Center);
  _head->set_font(services::UIFonts::display());
  _attempts = text_line(body, attempts_line(state.attempts_left), "Attempts", 17,
                   state.attempts_left == 0 ? WARNING_RED : UIKit::CREAM, ui::HAlign::Center);
  auto* quick_row = body->make_child<ui::HBoxContainer>("QuickRow");
  quick_row->set_alignment(ui::BoxAlignment::Center);
  _quick = window_button(quick_row, Lang::t("Quick match", "จับคู่ด่วน"), "QuickMatch", {220, 48}, true);
  _quick->set_tooltip_text(Lang::t("Finds a player near your power and fights at once; a bot if nobody is available.",
                                   "หาผู้เล่นที่มีพลังใกล้เคียงกับคุณและเริ่มสู้ทันที หากไม่มีใครว่างจะสู้กับบอท"));
  _quick->set_disabled(!fight_on);
  _quick->pressed.connect(this, [this] { _on_quick_match(); });

  auto* heading = body->make_child<ui::HBoxContainer>("TeamHeading");
  heading->set_separation(18);
  auto* own = text_line(heading, Lang::t("Your team", "ทีมของคุณ"), "Title", 18, UIKit::GOLD);
  own->set_font(services::UIFonts::heading());
  own->set_clip_text(false);
  text_line(heading, screens::fill(Lang::t("Power %s", "พลัง %s"), grouped(ArenaDB::power_of(attack))), "Power", 17, UIKit::CREAM)
      ->set_clip_text(false);
  const std::string defense = defense_line(signed_in, state);
  _defense = text_line(heading, defense, "Defense", 16, state.has_defense ? OK_GREEN : ORANGE);
  _defense->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _defense->set_visible(!defense.empty());

  auto* team = body->make_child<ui::HBoxContainer>("Team");
  team->set_separation(6);
  for (const auto& h : attack) team->add_child(arena_parts::hero_tile(h, OWN_TILE, true));
  // The spacer takes up the free width and pushes the two buttons to the right end.
  team->make_child<ui::Control>("Spacer")->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  // Keeps the row at tile height even when no hero is chosen.
  team->set_custom_minimum_size({0, OWN_TILE});
  _team_button = window_button(team, Lang::t("Team", "ทีม"), "Team", {110, 46}, false);
  _team_button->pressed.connect(this, [this] { _open_team(); });
  _save = window_button(team, Lang::t("Save defense", "บันทึกทีมป้องกัน"), "SaveDefense", {170, 46}, false);
  // Saving needs both an account and at least one hero.
  _save->set_disabled(!signed_in || attack.empty());
  _save->pressed.connect(this, [this] { _on_save_defense(); });

  body->add_child(UIKit::divider(PANEL_SIZE.x - 140));
  auto* rivals_head = body->make_child<ui::HBoxContainer>("OpponentsHeading");
  text_line(rivals_head, Lang::t("Opponents", "คู่ต่อสู้"), "Title", 18, UIKit::GOLD)->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _refresh = window_button(rivals_head, Lang::t("Refresh", "รีเฟรช"), "Refresh", {120, 40}, false);
  _refresh->pressed.connect(this, [this] { _on_refresh(); });

  auto* scroll = body->make_child<ui::ScrollContainer>("Opponents");
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* rows = scroll->make_child<ui::VBoxContainer>("Rows");
  rows->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  rows->set_separation(6);
  // The rows follow the order of _opponents, and an empty list simply leaves the scroll area
  // blank.
  for (const ArenaOpponent& o : _opponents) {
    auto* plate = rows->make_child<ui::PanelContainer>("Opponent");
    plate->add_theme_stylebox_override("panel", arena_parts::flat_box({0.05f, 0.08f, 0.2f, 0.9f}, UIKit::GOLD.with_alpha(0.4f), 8, 6));
    auto* row = plate->make_child<ui::HBoxContainer>("Row");
    row->set_separation(8);
    auto* tiles = row->make_child<ui::HBoxContainer>("Tiles");
    tiles->set_separation(3);
    for (const auto& h : o.snapshot.heroes) tiles->add_child(arena_parts::hero_tile(h, RIVAL_TILE, true));
    auto* text = row->make_child<ui::VBoxContainer>("Text");
    text->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    // A missing name shows as a question mark, and bots are marked so they are not mistaken for
    // players.
    const std::string name = (o.name.empty() ? std::string("?") : o.name) + (o.bot ? Lang::t("  (bot)", "  (บอท)") : "");
    text_line(text, name, "Name", 17, UIKit::CREAM)->set_custom_minimum_size({120, 24});
    text_line(text, screens::fill(Lang::t("Power %s     Rating %s", "พลัง %s     เรตติ้ง %s"), grouped(o.power), grouped(o.rating)),
         "Stats", 15, {0.75f, 0.88f, 1.0f, 1})
        ->set_custom_minimum_size({120, 22});
    auto* fight = window_button(row, Lang::t("Fight", "สู้"), "Fight", {96, 44}, true);
    fight->set_disabled(!fight_on);
    // The opponent is captured by value. A refresh replaces _opponents, and a reference into the
    // old list would then dangle while the old button still exists.
    fight->pressed.connect(this, [this, o] { _on_fight(o); });
  }
  // Set at the very end, when the buttons and rows of this rebuild are in place.
  _ready_built = true;
}

std::vector<ui::Button*> ArenaWindow::fight_buttons() const {
  std::vector<ui::Button*> out;
  for (engine::Node* n : _body->find_children("Fight"))
    if (auto* b = dynamic_cast<ui::Button*>(n); b && !n->is_queued_for_deletion()) {
      bool gone = false;
      // _rebuild queues only the top column for deletion, so a button's own flag does not tell
      // enough. Walking up to _body finds a doomed parent and leaves out the buttons of the
      // previous column.
      for (engine::Node* p = n->get_parent(); p && p != _body; p = p->get_parent()) gone = gone || p->is_queued_for_deletion();
      if (!gone) out.push_back(b);
    }
  return out;
}

void ArenaWindow::_say(const std::string& text, Color color) {
  _message->set_text(text);
  _message->set_font_color(color);
}

// ==== actions ===================================================================================

void ArenaWindow::_on_quick_match() {
  if (_busy) return;
  engine::start(this, _quick_task());
}

engine::Task ArenaWindow::_quick_task() {
  _busy = true;
  // The new list stays local, so the rows on screen do not change under the player.
  const std::vector<ArenaOpponent> fresh = co_await ArenaDB::fetch_opponents();
  // This must be cleared before _on_fight, which returns at once while _busy is set.
  _busy = false;
  // pick points into fresh, which lives in the coroutine until it ends, so it stays valid through
  // the call. With an empty list nothing happens.
  if (const ArenaOpponent* pick = quick_pick(fresh)) _on_fight(*pick);
}

void ArenaWindow::_on_fight(const ArenaOpponent& target) {
  if (_busy) return;
  // The buttons show the team as it was at the last rebuild, so it is looked up again before the
  // fight starts.
  if (ArenaDB::my_loadouts().empty()) {
    _say(Lang::t("Pick your team first.", "เลือกทีมของคุณก่อน"), WARNING_RED);
    return;
  }
  ArenaDB::start_fight(tree(), target);
}

void ArenaWindow::_open_team() {
  // While a team screen is still open, another press does nothing.
  if (_team.get()) return;
  auto* screen = add_child(make_arena_team_screen(std::string(ArenaDB::KEY)));
  // Five above the window's own order, so the team screen covers the dialog.
  screen->set_z_index(ORDER + 5);
  _team = screen;
  // The signal comes while the screen is still leaving the tree, so the rebuild waits for the next
  // frame. The window is passed to the coroutine as a parameter because parameters are kept in its
  // frame, whereas captures would be lost with the temporary lambda.
  screen->tree_exiting.connect(this, [this] {
    // From the cached state and opponents; nothing is fetched again.
    engine::start(this, [](ArenaWindow* self) -> engine::Task {
      co_await engine::next_frame(self);
      // The team screen is a child of this window and also leaves when the window itself does;
      // then there is nothing left to rebuild.
      if (self->is_inside_tree()) self->_rebuild();
    }(this));
  });
}

void ArenaWindow::_on_save_defense() {
  if (_busy) return;
  engine::start(this, _save_task());
}

engine::Task ArenaWindow::_save_task() {
  _busy = true;
  const json r = co_await ArenaDB::save_defense();
  _busy = false;
  // The presence of an error entry decides the outcome. On failure only the message changes, and
  // the column keeps its earlier defense line.
  if (r.contains("error")) {
    _say(Backend::friendly_error(core::text(r, "error")), WARNING_RED);
    co_return;
  }
  _say(Lang::t("Defense team saved.", "บันทึกทีมป้องกันแล้ว"), OK_GREEN);
  // The state is fetched again so that the rebuilt heading shows the newly saved defense and its
  // power. The message just set stays visible.
  co_await ArenaDB::fetch_state();
  _rebuild();
}

void ArenaWindow::_on_refresh() {
  if (_busy) return;
  engine::start(this, _refresh_task());
}

engine::Task ArenaWindow::_refresh_task() {
  _busy = true;
  // The old rows and _opponents stay in use until the answer is here. Only the opponents are
  // fetched; rating and attempts come from the cached state.
  std::vector<ArenaOpponent> list = co_await ArenaDB::fetch_opponents();
  _busy = false;
  _opponents = std::move(list);
  _rebuild();
}

}  // namespace torlune::screens::modes
