// The tutorial's step engine: the table, target lookup, the conditions of a step and the tick.
#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "services/lang.hpp"

namespace torlune::screens::tutorial {

using engine::Rect2;
using engine::Vec2;

namespace {

// A named value of the battle scene (the current screen); missing reads as false or 0.
json scene_meta(const engine::SceneTree* tree, std::string_view name) {
  engine::Node* screen = tree ? tree->current_screen() : nullptr;
  return screen ? screen->get_meta(name, nullptr) : json();
}
// Only a stored boolean true counts. A number such as 1 or a text does not equal json(true) and
// reads as false.
bool meta_true(const engine::SceneTree* tree, std::string_view name) { return scene_meta(tree, name) == json(true); }
int meta_int(const engine::SceneTree* tree, std::string_view name) {
  const json v = scene_meta(tree, name);
  return v.is_number() ? v.get<int>() : 0;
}

}  // namespace

// The table is built on first use and again whenever the language or the sign-in state changes,
// since both are part of the key: "th" signed in, "th:offline" otherwise. A rebuild replaces the
// vector's contents, so a reference into the table must not be kept across a call that may come
// back here.
const std::vector<TutorialStep>& TutorialManager::_get_steps() {
  const bool offline = !backend::Backend::instance().is_signed_in();
  const std::string key = services::Lang::code() + (offline ? ":offline" : "");
  if (_steps.empty() || key != _steps_key) {
    _steps = make_steps(offline);
    _steps_key = key;
  }
  return _steps;
}

// An unknown id yields a shared empty step instead of a null, so callers test empty() on the
// result.
const TutorialStep& TutorialManager::_step_by_id(std::string_view id) {
  static const TutorialStep none;
  for (const auto& s : _get_steps())
    if (s.id == id) return s;
  return none;
}

// Reduces the current screen's name to its bare form, so "a/b/MainLobby.x" becomes "MainLobby".
// The folder part goes first; otherwise a dot in a folder name could cut off the name itself.
std::string TutorialManager::_scene_name() const {
  if (!is_inside_tree() || !tree().current_screen()) return {};
  std::string name = tree().current_screen_name();
  if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

// ---------------------------------------------------------------------------------------------
// Targets

Rect2 TutorialManager::_visible_rect() const {
  return is_inside_tree() ? Rect2{{0, 0}, render::canvas_size(tree())} : Rect2{};
}

// Maps all four corners and grows the rectangle around them, so a rotated or scaled control still
// gets an upright box that holds it whole.
Rect2 TutorialManager::_screen_rect(const ui::Control* c) const {
  const engine::Transform2D t = c->get_global_transform();
  const Vec2 s = c->size();
  Rect2 r{t.xform({0, 0}), {0, 0}};
  for (Vec2 corner : {Vec2{s.x, 0}, Vec2{0, s.y}, s}) r = r.expand_to(t.xform(corner));
  return r;
}

// A control offers itself as a target by joining the group "tut_" plus the target name. The first
// member that is really on view wins, so several screens or lists may share one name.
ui::Control* TutorialManager::_find(std::string_view target) const {
  if (!is_inside_tree()) return nullptr;
  const Rect2 view = _visible_rect();
  for (engine::Node* n : tree().get_nodes_in_group("tut_" + std::string(target))) {
    auto* c = dynamic_cast<ui::Control*>(n);
    if (!c || c->is_queued_for_deletion() || !c->is_inside_tree() || !c->is_visible_in_tree()) continue;
    const Rect2 r = _screen_rect(c);
    // A control no wider than 2 units, such as one folded shut, counts as absent, and so does one
    // wholly outside the canvas.
    if (r.size.x <= 2.0f || !r.intersects(view)) continue;
    return c;
  }
  return nullptr;
}

// Targets may be joined with a bar: "a|b" gives the box around both. If any one of them is not on
// view the result is empty, so the step never points at half of its controls.
Rect2 TutorialManager::_target_rect_of(std::string_view targets) const {
  Rect2 out;
  bool first = true;
  std::size_t from = 0;
  while (from <= targets.size()) {
    const std::size_t bar = targets.find('|', from);
    const std::string_view part = targets.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from);
    const ui::Control* c = _find(part);
    if (!c) return {};
    const Rect2 r = _screen_rect(c);
    out = first ? r : out.merge(r);
    first = false;
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Conditions

bool TutorialManager::_need_ok(const TutorialStep& step) const {
  // "first" and "cleared" split players by whether the first stage is cleared, but a replay
  // satisfies both so that the whole lesson can run again.
  const std::string& need = step.need;
  const engine::SceneTree* t = tree_or_null();
  const bool live = meta_true(t, "tut_live");
  if (need == "first") return !_cleared_first_stage() || _replaying();
  if (need == "cleared") return _cleared_first_stage() || _replaying();
  if (need == "replay_gate") return prologue_done() && !_cleared_first_stage();
  if (need == "live") return live;
  if (need == "turn2") return live && meta_int(t, "tut_hero_turns") >= 2;
  if (need == "turn4") return live && meta_int(t, "tut_hero_turns") >= 4;
  if (need == "skill2") return live && meta_true(t, "tut_skill2");
  if (need == "skill3") return live && meta_true(t, "tut_skill3");
  if (need == "result") return _find("result_panel") && _cleared_first_stage() && !live;
  if (need == "practice_result") return _find("result_map") && live;
  // The four characters of "has_" are cut off: "has_bag" holds while a control of the group
  // "tut_bag" is on view.
  if (need.starts_with("has_")) return _find(std::string_view(need).substr(4)) != nullptr;
  // An empty or unknown need sets no condition.
  return true;
}

// Table order is lesson order. With steps A, B, C in one lesson and C done, A and B count as
// passed, so the player is not led back to them. Steps of other lessons have no say.
bool TutorialManager::_later_step_done(const TutorialStep& step) {
  const auto& steps = _get_steps();
  bool after = false;
  for (const auto& s : steps) {
    if (s.id == step.id) {
      after = true;
      continue;
    }
    if (after && s.lesson_or_basics() == step.lesson_or_basics() && _is_done(s.id)) return true;
  }
  return false;
}

// Tells whether a step is to be passed over for good, unlike an unmet need, which only makes it
// wait. The tick counts each step that is not obsolete as pending, so a step whose need can no
// longer come true must be caught here or its lesson would never complete.
bool TutorialManager::_obsolete(const TutorialStep& step) {
  if (_is_done(step.id)) return true;
  if (_later_step_done(step)) return true;
  if (step.expire == "result" && (_is_done("result_info") || _is_done("practice_info") || _find("result_panel") ||
                                  _find("result_map")))
    return true;
  if (step.need == "replay_gate") return _cleared_first_stage() || _replaying();
  if (step.need == "first") return _cleared_first_stage() && !_replaying();
  return false;
}

// Returns 0 when the step cannot show now and the tick may look further, 1 when the tick must wait
// for it, and 2 when it can show. A missing target gives 1 only for a strict step.
int TutorialManager::_show_state(const TutorialStep& step, const std::string& scene) {
  if (step.scene != scene || !_need_ok(step)) return 0;
  if (!step.target.empty() && !_target_rect_of(step.target).has_area()) return step.strict ? 1 : 0;
  if (step.delay > 0) {
    const double now = tree().real_time();
    // The delay runs from the first tick that found the step ready. With a delay of 0.5 first seen
    // at 10.0, the answer is 1 until 10.5 and 2 from then on; the tiny tolerance absorbs rounding.
    auto it = _seen_since.find(step.id);
    if (it == _seen_since.end()) it = _seen_since.emplace(step.id, now).first;
    return now - it->second >= step.delay - 1e-9 ? 2 : 1;
  }
  return 2;
}

// ---------------------------------------------------------------------------------------------
// The tick

void TutorialManager::_tick() {
  // One tick makes at most one move: finish the active step, hide it, show another, or complete
  // the lesson. Each of these returns, and the next tick decides afresh.
  if (_suspended || _disabled) return;
  const std::string scene = _scene_name();
  if (scene.empty()) {
    _hide_if_shown();
    return;
  }
  if (!_manual_checked) {
    // The store is asked once per manager, and a lesson already set in memory wins over the stored
    // one.
    _manual_checked = true;
    if (_manual.empty()) {
      const json stored = TutorialStore::get("manual", "");
      if (stored.is_string()) _manual = stored.get<std::string>();
    }
  }
  if (scene == "MainLobby") {
    _init_check();
    auto* hooks = dynamic_cast<TutorialScreen*>(tree().current_screen());
    if (hooks && hooks->tutorial_blocked()) {
      _hide_if_shown();
      return;
    }
    // A forced start is handled after the blocked check, so it waits until the lobby is free. The
    // flag is cleared first so that the lesson starts once.
    if (_force_start) {
      _force_start = false;
      start_lesson(BASICS);
    }
  }
  const std::string lesson = _current_lesson();
  if (lesson.empty()) {
    _hide_if_shown();
    return;
  }
  if (!_active.empty()) {
    // The battle reports an action through a value on its screen: a step with until "x" finishes
    // when "tut_x" is true.
    if (!_active.until.empty() && meta_true(tree_or_null(), "tut_" + _active.until)) {
      _advance();
      return;
    }
    // The step lost its scene, its need or its target. It is hidden but not marked done, so it can
    // show again later.
    if (_active.lesson_or_basics() != lesson || _active.scene != scene || !_need_ok(_active) ||
        (!_active.target.empty() && !_target_rect_of(_active.target).has_area()))
      _hide();
    return;
  }
  bool pending = false;
  const auto steps = _get_steps();  // a copy: showing may rebuild the table
  for (const auto& step : steps) {
    if (step.lesson_or_basics() != lesson || _obsolete(step)) continue;
    // Set before the scene is looked at, so steps waiting for another screen also keep the lesson
    // open.
    pending = true;
    // Preparing comes before the state check because it may bring the target on view. The
    // remembered id keeps it from being repeated on every tick while the step waits.
    if (step.scene == scene && step.prepare && step.id != _prepared_id && _need_ok(step)) {
      _prepared_id = step.id;
      if (auto* hooks = dynamic_cast<TutorialScreen*>(tree().current_screen())) hooks->tutorial_prepare();
    }
    const int state = _show_state(step, scene);
    if (state == 2) {
      _show(step, false);
      return;
    }
    // A waiting step holds back all steps after it, which keeps the order of the lesson.
    if (state == 1) return;
    // The step's need holds but it cannot show here, so the step named in recover is shown
    // instead, even if it was done before, to lead the player back.
    if (!step.recover.empty()) {
      const TutorialStep& back = _step_by_id(step.recover);
      if (!back.empty() && _need_ok(step) && _show_state(back, scene) == 2) {
        _show(back, true);
        return;
      }
    }
  }
  if (!pending) _complete_lesson(lesson);
}

// ---------------------------------------------------------------------------------------------
// Showing, hiding, advancing

void TutorialManager::_show(const TutorialStep& step, bool recovering) {
  (void)recovering;
  auto& be = backend::Backend::instance();
  if (be.logs_events()) be.log_event("tut_step", {{"id", step.id}, {"lesson", step.lesson_or_basics()}}, "tut_step:" + step.id);
  _build_ui();
  // A copy, so the active step survives a rebuild of the table.
  _active = step;
  // Only an action done while the step shows finishes it.
  if (!step.until.empty() && tree().current_screen()) tree().current_screen()->set_meta("tut_" + step.until, false);
  _fill_panel();
}

// Takes the step off the screen without marking it done; finishing is left to the callers.
void TutorialManager::_hide() {
  _active = TutorialStep{};
  _release_pause();
  if (_overlay) _overlay->set_visible(false);
  _close_skip_box();
}

void TutorialManager::_advance() {
  if (_active.empty()) return;
  // Marking comes before hiding, because _hide empties _active and the id with it.
  _mark_done(_active.id);
  _seen_since.erase(_active.id);
  _hide();
  _poll = 0.15;
}

void TutorialManager::_advance_later() {
  if (_active.empty()) return;
  // The id is captured by value because another step may be active when the timer fires. The
  // finished step is marked done in any case, but the display is hidden only if it still shows
  // that step.
  tree().add_real_timer(this, ADVANCE_DELAY, engine::Repeat::No, [this, id = _active.id] {
    _mark_done(id);
    _seen_since.erase(id);
    if (_active.id == id) _hide();
    _poll = 0.15;
  });
}

}  // namespace torlune::screens::tutorial
