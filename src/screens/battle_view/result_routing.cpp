// BattleResults: the result operation of each mode, the stage and floor starts, and leaving.
#include <algorithm>
#include <cstdlib>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "battle/battle_prototype.hpp"
#include "core/json.hpp"
#include "data/arena_db.hpp"
#include "data/dungeon_db.hpp"
#include "data/pvp_match.hpp"
#include "data/repeat_run.hpp"
#include "data/stage_db.hpp"
#include "data/tower_db.hpp"
#include "engine/scene_tree.hpp"
#include "screens/battle_view/battle_leave.hpp"
#include "screens/kit/results/battle_result_window.hpp"
#include "screens/battle_view/battle_results.hpp"
#include "services/lang.hpp"

namespace torlune::screens {

using data::StageDB;
using backend::line_text::fill;
using services::Lang;

namespace {

constexpr const char* FIVE_SPACES = "     ";

// A record counts as failed once its error field holds text. The tower, world boss and arena
// results then show that text in place of their usual figures.
bool has_error(const json& record) { return !core::text(record, "error").empty(); }

}  // namespace

// Both starts are held as callables, and _load_stage and _tower_next go through them, so another
// start can be put in without touching those coroutines.
BattleResults::BattleResults() : Node("BattleResults") {
  begin_stage = [](std::string id) { return data::StageProgress::begin(std::move(id)); };
  start_floor = [](int floor) { return data::TowerDb::start(floor); };
}

// Null when the parent is not a Control. In that case _ready makes no leave dialog and _open hangs
// the window on this node.
ui::Control* BattleResults::_host() const { return dynamic_cast<ui::Control*>(get_parent()); }

void BattleResults::_ready() {
  // Keeps a single dialog if _ready runs again. Without a host _leave stays null, which is why its
  // users test it first.
  if (_leave) return;
  if (ui::Control* host = _host()) _leave = make_child<BattleLeave>(*this, host);
}

// The cast is unchecked and holds because _open is what sets _window, always to a
// BattleResultWindow. Null while no window is open.
BattleResultWindow* BattleResults::result_window() const { return static_cast<BattleResultWindow*>(_window.get()); }

bool BattleResults::leave_dialog_shown() const { return _leave && _leave->shown(); }

void BattleResults::escape_pressed() {
  // An open result window goes first: the fight is over, so the key leaves at once instead of
  // asking through the dialog.
  if (result_window()) {
    _leave_battle();
  } else if (_leave) {
    _leave->toggle();
  }
}

std::string BattleResults::comma_grouped(long long value) { return core::group_thousands(value); }

// Must run before show_battle_result, which reads the id for a won fight. The text is copied, so
// the caller's view need not outlive the call.
void BattleResults::setup_stage_buttons(std::string_view next_stage_id) { _next_stage_id = std::string(next_stage_id); }

// The common path of every result. The window is filled by the callback while it is still outside
// the tree, so it joins the tree with all its fields set. The returned pointer does not own the
// window: the host, or this node, does, and callers use it only to connect buttons.
BattleResultWindow* BattleResults::_open(const std::function<void(BattleResultWindow&)>& fill_window) {
  if (on_result_opened) on_result_opened();
  tree().set_time_scale(1.0);
  auto window = std::make_unique<BattleResultWindow>();
  fill_window(*window);
  // A defeat shortcut leaves the battle for another page: the fight's state goes as on leaving.
  window->before_shortcut = [this] { _reset_for_leaving(); };
  // Taken before the move below, which leaves the unique_ptr empty.
  BattleResultWindow* w = window.get();
  _window = w;
  if (ui::Control* host = _host()) {
    host->add_child(std::move(window));
  } else {
    add_child(std::move(window));
  }
  return w;
}

void BattleResults::_connect_leave(BattleResultWindow& w) {
  w.map_pressed.connect(this, [this] { _leave_battle(); });
}

void BattleResults::show_battle_result(bool won, const json& rewards, int stars, const std::vector<json>& hero_rows,
                                       const std::vector<json>& enemy_rows) {
  BattleResultWindow* w = _open([&](BattleResultWindow& r) {
    r.won = won;
    // Anything that is not an object, such as null, becomes an empty one, so the window is always
    // given an object to read.
    r.rewards = rewards.is_object() ? rewards : json::object();
    r.stars = stars;
    r.meter_rows = hero_rows;
    r.meter_rows_enemy = enemy_rows;
    r.field_meter = true;
    r.hard = StageDB::is_hard_id(StageDB::current_stage_id);
    // A lost fight passes an empty id even when a next stage is known.
    r.next_stage_id = won ? _next_stage_id : std::string();
  });
  // Both handlers look up their stage id when the button is pressed, not when the window opens.
  // _load_stage takes it as a copy.
  w->next_pressed.connect(this, [this] { engine::start(this, _load_stage(_next_stage_id)); });
  w->retry_pressed.connect(this, [this] { engine::start(this, _load_stage(StageDB::current_stage_id)); });
  _connect_leave(*w);
  if (_leave) _leave->hide_dialog();
}

void BattleResults::show_repeat_summary(const json& rewards, int done, int planned, std::string_view reason) {
  BattleResultWindow* w = _open([&](BattleResultWindow& r) {
    // Set whatever ended the run; the number of fights done and the reason for stopping are told
    // in the summary line.
    r.won = true;
    r.summary = true;
    r.summary_title = Lang::t("BATTLES COMPLETE", "การต่อสู้เสร็จสิ้น");
    r.summary_line = data::RepeatRun::summary_line(done, planned, reason);
    r.rewards = rewards.is_object() ? rewards : json::object();
  });
  _connect_leave(*w);
}

void BattleResults::show_prologue_result(bool won) {
  BattleResultWindow* w = _open([&](BattleResultWindow& r) {
    if (won) {
      r.summary_title = Lang::t("PRACTICE COMPLETE", "ฝึกซ้อมเสร็จสิ้น");
      // Offline a clear pays nothing: only the story and the stars wait there.
      r.summary_line = backend::Backend::instance().is_signed_in()
                           ? Lang::t("That was practice with Orlu: no stamina used. Now play stage 1-1 for real: the story, stars and rewards await.",
                                     "นั่นคือการฝึกซ้อมกับออร์ลู ไม่ใช้สเตมินา ต่อไปเล่นด่าน 1-1 ของจริง เนื้อเรื่อง ดาว และรางวัลรออยู่")
                           : Lang::t("That was practice with Orlu: no stamina used. Now play stage 1-1 for real: the story and stars await.",
                                     "นั่นคือการฝึกซ้อมกับออร์ลู ไม่ใช้สเตมินา ต่อไปเล่นด่าน 1-1 ของจริง เนื้อเรื่องและดาวรออยู่");
    } else {
      r.summary_title = Lang::t("PRACTICE", "ฝึกซ้อม");
      r.summary_line = Lang::t("Practice is free: go back to the map and try stage 1-1 again.",
                               "การฝึกซ้อมไม่มีค่าใช้จ่าย: กลับไปที่แผนที่แล้วลองด่าน 1-1 อีกครั้ง");
    }
    r.won = won;
    r.summary = true;
    // Practice pays nothing, so the rewards are both empty and hidden.
    r.rewards = json::object();
    r.hide_rewards = true;
    r.back_text = Lang::t("Stage map", "แผนที่ด่าน");
  });
  _connect_leave(*w);
}

void BattleResults::show_dungeon_result(bool won, const json& rewards, const std::vector<json>& hero_rows,
                                        const std::vector<json>& enemy_rows) {
  // Read when the window opens, so the count is only as fresh as the info DungeonDB holds at that
  // moment.
  const int left = data::DungeonDB::info.runs_left();
  BattleResultWindow* w = _open([&](BattleResultWindow& r) {
    r.summary_title = won ? Lang::t("DUNGEON CLEARED", "ผ่านดันเจี้ยนแล้ว") : Lang::t("DUNGEON FAILED", "ดันเจี้ยนล้มเหลว");
    r.summary_line = StageDB::display_name(StageDB::DUNGEON_ID) + FIVE_SPACES +
                     fill(Lang::t("Runs left today: %d", "รอบที่เหลือวันนี้: %d"), {std::to_string(left)});
    r.won = won;
    r.summary = true;
    r.rewards = rewards.is_object() ? rewards : json::object();
    r.meter_rows = hero_rows;
    r.meter_rows_enemy = enemy_rows;
    r.field_meter = true;
    r.back_text = Lang::t("Back", "กลับ");
  });
  _connect_leave(*w);
}

void BattleResults::show_tower_result(bool won, const json& rewards, int floor, const std::vector<json>& hero_rows,
                                      const std::vector<json>& enemy_rows) {
  const json record = rewards.is_object() ? rewards : json::object();
  // Decided once, so the button's text and its handler cannot disagree. It is false on the top
  // floor, after a loss, and when the record carries an error even though the fight was won.
  const bool next = won && floor < data::TowerDb::FLOORS && !has_error(record);
  BattleResultWindow* w = _open([&](BattleResultWindow& r) {
    const std::string n = std::to_string(floor);
    r.summary_title = won ? fill(Lang::t("FLOOR %d CLEARED", "ผ่านชั้น %d แล้ว"), {n})
                          : fill(Lang::t("FLOOR %d FAILED", "ชั้น %d ล้มเหลว"), {n});
    std::string line = StageDB::display_name(StageDB::DUNGEON_ID);
    // The error comes before the first-clear text. A record with neither leaves just the place
    // name on the line.
    if (has_error(record)) {
      line += FIVE_SPACES + core::text(record, "error");
    } else if (won && core::has(record, "first")) {
      line += FIVE_SPACES + (core::flag(record, "first", false)
                                 ? Lang::t("First clear this week: rewards paid", "ผ่านครั้งแรกของสัปดาห์: ได้รับรางวัลแล้ว")
                                 : Lang::t("Already cleared this week: no rewards", "ผ่านแล้วในสัปดาห์นี้: ไม่มีรางวัล"));
    }
    r.summary_line = line;
    r.won = won;
    r.summary = true;
    r.rewards = record;
    r.meter_rows = hero_rows;
    r.meter_rows_enemy = enemy_rows;
    r.field_meter = true;
    r.back_text = Lang::t("Back", "กลับ");
    if (next) r.next_text = Lang::t("Next floor", "ชั้นถัดไป");
  });
  if (next) w->next_pressed.connect(this, [this, floor] { engine::start(this, _tower_next(floor + 1)); });
  _connect_leave(*w);
}

void BattleResults::show_world_boss_result(const json& result, long long damage, const std::vector<json>& hero_rows,
                                           const std::vector<json>& enemy_rows) {
  BattleResultWindow* w = _open([&](BattleResultWindow& r) {
    // A boss fight is scored by damage, so the window is opened as won however the fight ended.
    r.won = true;
    r.summary = true;
    r.summary_title = Lang::t("WORLD BOSS", "บอสโลก");
    if (has_error(result)) {
      r.summary_line = fill(Lang::t("The score could not be saved: %s", "บันทึกคะแนนไม่ได้: %s"), {core::text(result, "error")});
      r.rewards = json::object();
    } else {
      // The damage in the record is preferred; the figure passed in by the caller is used only
      // when the record has none.
      const long long shown_damage = core::has(result, "damage") ? core::integer(result, "damage", 0) : damage;
      const long long rank = core::integer(result, "rank", 0);
      // The values fill the marks in order, so the third must be present even when it is empty:
      // without it the rank would land beside the best score. Rank 0 stands for no rank and shows
      // as "-".
      r.summary_line = fill(Lang::t("Damage %s   •   Best %s%s   •   Rank %s", "ความเสียหาย %s   •   ดีที่สุด %s%s   •   อันดับ %s"),
                            {comma_grouped(shown_damage), comma_grouped(core::integer(result, "best", 0)),
                             core::flag(result, "is_best", false) ? Lang::t("   NEW BEST!", "   สถิติใหม่!") : std::string(),
                             rank == 0 ? std::string("-") : std::to_string(rank)});
      const json& daily = core::object(result, "daily");
      // Only these three amounts are shown, and one absent from the daily record counts as 0.
      r.rewards = json{{"gold", core::integer(daily, "gold", 0)},
                       {"soul", core::integer(daily, "soul", 0)},
                       {"stone", core::integer(daily, "stone", 0)}};
    }
    r.meter_rows = hero_rows;
    r.meter_rows_enemy = enemy_rows;
    r.field_meter = true;
    r.back_text = Lang::t("Back", "กลับ");
  });
  _connect_leave(*w);
  // The dialog may have been open when the fight ended; it must not stay up over the result.
  if (_leave) _leave->hide_dialog();
}

void BattleResults::show_arena_result(bool won, const json& info, const std::vector<json>& hero_rows,
                                      const std::vector<json>& enemy_rows) {
  BattleResultWindow* w = _open([&](BattleResultWindow& r) {
    r.summary_title = won ? Lang::t("ARENA VICTORY", "ชนะอารีน่า") : Lang::t("ARENA DEFEAT", "แพ้อารีน่า");
    if (has_error(info)) {
      r.summary_line = fill(Lang::t("The result could not be saved: %s", "บันทึกผลไม่ได้: %s"),
                            {backend::Backend::friendly_error(core::text(info, "error"))});
    } else {
      const long long change = core::integer(info, "change", 0);
      // The sign is written by hand and the number without one, so a gain shows its plus. A rating
      // of 1200 with a change of -12 reads "Rating 1200 (-12)", and no change reads "(+0)".
      std::string line = Lang::t("Rating", "เรตติ้ง") + " " + std::to_string(core::integer(info, "rating", 0)) + " (" +
                         (change < 0 ? "-" : "+") + std::to_string(std::llabs(change)) + ")";
      // -1 marks a missing field and leaves the text out; 0 is a real count and is shown.
      const long long attempts = core::integer(info, "attempts_left", -1);
      if (attempts >= 0)
        line += FIVE_SPACES + fill(Lang::t("Attempts left today: %d", "สิทธิ์ที่เหลือวันนี้: %d"), {std::to_string(attempts)});
      r.summary_line = line;
    }
    r.won = won;
    r.summary = true;
    r.rewards = json::object();
    r.meter_rows = hero_rows;
    r.meter_rows_enemy = enemy_rows;
    r.back_text = Lang::t("Back", "กลับ");
  });
  _connect_leave(*w);
  if (_leave) _leave->hide_dialog();
  if (hide_arena_overlay) hide_arena_overlay();
}

void BattleResults::say_in_result(std::string_view text) {
  if (BattleResultWindow* w = result_window()) w->say(std::string(text));
}

// Clears the fight's state and names the page to go to. The page is chosen from the same state
// that is being cleared, so a caller must use the answer of this one call and not ask again. The
// first matching mode wins: arena, tower, dungeon, then the ordinary stages.
std::string BattleResults::_reset_for_leaving() {
  // The time scale belongs to the tree and not to this screen, so the next page would otherwise
  // keep the fight's speed.
  tree().set_time_scale(1.0);
  if (data::RepeatRun::active) data::RepeatRun::reset();
  if (data::PvpMatch::arena) {
    data::ArenaDB::end_fight();
    return ARENA_PAGE;
  }
  if (StageDB::is_tower(StageDB::current_stage_id)) {
    StageDB::dungeon = data::ModeFight{};
    // Puts an ordinary stage id back, so the mode's id does not linger after its fight. An
    // ordinary stage skips this and keeps its id.
    StageDB::current_stage_id = "1-1";
    return TOWER_PAGE;
  }
  if (StageDB::is_dungeon(StageDB::current_stage_id)) {
    // Asked before the id is reset on the next line. Other dungeon fights keep their record.
    if (StageDB::is_world_boss()) StageDB::dungeon = data::ModeFight{};
    StageDB::current_stage_id = "1-1";
    return LOBBY;
  }
  return STAGE_MAP;
}

// The argument is evaluated before the call, so the state is already reset when the screen
// changes.
void BattleResults::_leave_battle() { tree().change_screen(_reset_for_leaving()); }

// The id is taken by value because the coroutine goes on after its caller has returned; a
// reference could dangle across the co_await.
engine::Task BattleResults::_load_stage(std::string stage_id) {
  if (_loading_stage) co_return;
  _loading_stage = true;
  const data::BeginResult r = co_await begin_stage(stage_id);
  // Released as soon as the answer is in, before it is checked, so a failed start can be tried
  // again.
  _loading_stage = false;
  if (!r.ok) {
    const std::string text = backend::Backend::friendly_error(r.error);
    // The message goes into the result window if one is open, otherwise to the info line, if there
    // is one.
    if (BattleResultWindow* w = result_window()) {
      w->say(text);
    } else if (show_info) {
      show_info(text);
    }
    co_return;
  }
  // Set only after a good answer. A failed start thus leaves the id of the fight just finished,
  // which is the one the retry button reads.
  StageDB::current_stage_id = stage_id;
  tree().set_time_scale(1.0);
  tree().change_screen(battle::BattlePrototype::SCENE_NAME);
}

engine::Task BattleResults::_tower_next(int next_floor) {
  // The same under-way mark as the stage start: a second press before the answer is dropped.
  if (_loading_stage) co_return;
  // One mark serves both coroutines, so a floor start and a stage start also shut each other out.
  _loading_stage = true;
  const data::ModeStart r = co_await start_floor(next_floor);
  _loading_stage = false;
  if (!r.ok) {
    if (BattleResultWindow* w = result_window()) w->say(backend::Backend::friendly_error(r.error));
    co_return;
  }
  // Runs only once the start was accepted, and before the screen change, so a refused floor leaves
  // the present fight's data as it was.
  data::TowerDb::prepare(next_floor);
  tree().set_time_scale(1.0);
  tree().change_screen(battle::BattlePrototype::SCENE_NAME);
}

}  // namespace torlune::screens
