#pragma once
// TutorialManager: the one tutorial of the run, a child of the backend's node (made through the
// backend's child factory, reachable as `Backend::tutorial()`), drawn on layer 240 above every
// screen and window, running while the game is paused.
//
// Three sides of one object:
//   - the core (tutorial_manager.cpp): lessons, the per-user progress store, which lesson runs,
//     completion and the lesson gift, skip now and skip forever, the practice fight of 1-1;
//   - the step engine (tutorial_steps.cpp): a tick every 0.2 s that finds the due step of the
//     current lesson on the current screen, shows it and advances it on the player's action;
//   - the overlay (tutorial_overlay.cpp): the veil with its hole over the target, the ring and
//     arrow, Orlu's speech panel, the skip box, the toast, the input filter and the pause.
// Screens take part only through node groups "tut_<target>", the hooks of `TutorialScreen` and
// the metas `tut_live`, `tut_hero_turns`, `tut_skill2`, `tut_skill3` on the battle scene.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "engine/math.hpp"
#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "render/canvas_layer.hpp"
#include "render/material.hpp"
#include "render/texture.hpp"
#include "screens/tutorial/tutorial_lessons.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "ui/control.hpp"

namespace torlune::backend {
class Backend;
}
namespace torlune::ui {
class Button;
class Label;
class PanelContainer;
class TextureRect;
class VBoxContainer;
}  // namespace torlune::ui

namespace torlune::screens::tutorial {

// The per-user progress file `tutorial.cfg`: one section per signed-in user (`u_<user id>`,
// `u_local` while nobody is), read afresh at every query and written one key at a time.
class TutorialStore {
 public:
  static constexpr const char* FILE = "tutorial.cfg";
  static std::string section();
  static json get(std::string_view key, const json& def = false);
  static bool flag(std::string_view key) { return get(key, false) == json(true); }
  static void put(std::string_view key, json value);
};

// The veil: the whole view dimmed except a sharp rectangular hole, drawn by a small shader whose
// parameters are `tint` and `hole` (left, top, width, height in the veil's pixels).
class TutorialVeil : public ui::Control {
 public:
  static const char* shader_code();
  TutorialVeil();
  std::string_view type_name() const override { return "TutorialVeil"; }
  void set_hole(engine::Rect2 hole);
  engine::Rect2 hole() const { return _hole; }
  const render::MaterialPtr& veil_material() const { return _material; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  render::MaterialPtr _material;
  engine::Rect2 _hole;
};

// The pulsing gold outline of the hole and the bobbing arrow that points at it.
class Ring : public ui::Control {
 public:
  static constexpr float CORNER = 14;
  static constexpr int CORNER_POINTS = 7;
  // Where the arrow stands, pointing at the hole.
  enum class Side { Below, Above, Left, Right };
  Ring() : Control("Ring") { set_mouse_filter(ui::MouseFilter::Ignore); }
  std::string_view type_name() const override { return "Ring"; }

  engine::Rect2 hole;
  Side side = Side::Below;
  double _t = 0;

  // The outline of a rounded rectangle: 7 points per corner from the top right, closed (29).
  static std::vector<engine::Vec2> _rounded(engine::Rect2 rect, float radius);
  // The arrow's first side: below the hole (pointing up) when its centre is in the upper half of
  // a view of height `view_height`, else above it (pointing down).
  static Side first_side(engine::Rect2 hole, float view_height);
  // The arrow's points on its first side, and on a given side.
  static std::vector<engine::Vec2> arrow(engine::Rect2 hole, float view_height, double t);
  static std::vector<engine::Vec2> arrow(engine::Rect2 hole, Side side, double t);
  // What the arrow covers on a side over the whole of its bob.
  static engine::Rect2 arrow_reach(engine::Rect2 hole, Side side);

 protected:
  void _draw(render::Canvas& canvas) override;
};

class TutorialManager : public render::CanvasLayer, public TutorialLink {
 public:
  static constexpr int LAYER = 240;
  static constexpr double TICK_SECONDS = 0.2;
  static constexpr double ADVANCE_DELAY = 0.12;
  static constexpr float HOLE_GROW = 6.0f;
  static constexpr double LESSON_TOAST_SECONDS = 3.5;
  static constexpr double GIFT_TOAST_SECONDS = 5.0;
  static constexpr const char* DONE_KEY = "tut:done";
  static constexpr const char* REWARD_KEY = "tut:reward:";
  static constexpr const char* ORLU_DIR = "mascot_game/";  // under the shipped assets
  static constexpr std::array<const char*, 8> MOODS{"smile", "sleep", "notice", "worry",
                                                    "sword", "heart", "point", "question"};
  static constexpr engine::Color DIM{0.02f, 0.03f, 0.08f, 0.66f};
  static constexpr engine::Color NAVY{0.06f, 0.09f, 0.19f, 0.97f};
  static constexpr engine::Color GOLD{0.96f, 0.78f, 0.33f, 1};
  static constexpr auto& LESSONS = tutorial::LESSONS;

  // `no_display`: the run has no display (headless); `args`: the user's command line.
  TutorialManager(bool no_display, const std::vector<std::string>& args);
  ~TutorialManager() override;
  std::string_view type_name() const override { return "TutorialManager"; }

  // The run's manager, or null when the backend has none.
  static TutorialManager* of(backend::Backend& backend);
  static TutorialManager* current();

  // ---- what other parts call
  bool lesson_done(std::string_view lesson) const;
  bool reward_claimed(std::string_view lesson = BASICS) const;
  bool has_pending() const;
  void start_lesson(std::string_view lesson);
  bool practice_fight(std::string_view stage_id) const override;
  void finish_prologue() override;
  // An `OrluHelper`.
  std::unique_ptr<engine::Node> make_lobby_helper() override;
  bool prologue_done() const { return TutorialStore::flag("prologue"); }
  bool disabled() const { return _disabled; }
  bool suspended() const { return _suspended; }
  const std::string& manual() const { return _manual; }

  // ---- core (shared by the three sides)
  static std::string _section() { return TutorialStore::section(); }
  static bool _sget(std::string_view key, bool def = false);
  static void _sput(std::string_view key, json value) { TutorialStore::put(key, std::move(value)); }
  static bool _is_done(std::string_view step_id);
  static void _mark_done(std::string_view step_id);
  static bool _seen(std::string_view key);
  bool _auto_off() const;
  bool _replaying() const { return !_manual.empty(); }
  std::string _current_lesson() const;
  static bool _cleared_first_stage();
  void _init_check();
  void _complete_lesson(const std::string& lesson);
  engine::Task _claim_reward(std::string lesson);
  void _skip_now();
  void _skip_forever_pressed();

  // ---- step engine
  const std::vector<TutorialStep>& _get_steps();
  const TutorialStep& _step_by_id(std::string_view id);
  std::string _scene_name() const;
  ui::Control* _find(std::string_view target) const;
  engine::Rect2 _screen_rect(const ui::Control* c) const;
  engine::Rect2 _target_rect_of(std::string_view targets) const;
  engine::Rect2 _visible_rect() const;
  bool _need_ok(const TutorialStep& step) const;
  bool _obsolete(const TutorialStep& step);
  bool _later_step_done(const TutorialStep& step);
  int _show_state(const TutorialStep& step, const std::string& scene);
  bool _can_show(const TutorialStep& step, const std::string& scene) { return _show_state(step, scene) == 2; }
  void _tick();
  void _show(const TutorialStep& step, bool recovering);
  void _fill_panel();
  void _hide();
  void _advance();
  void _advance_later();
  const TutorialStep& active() const { return _active; }
  double _poll = 0;

  // ---- overlay
  void _build_ui();
  void _build_skip_box();
  void _update_hole();
  void _layout_panel();
  // The side of the hole where the arrow hides least of the screen, its first side when clear.
  Ring::Side _arrow_side() const;
  render::TexturePtr _mood_texture(std::string_view mood);
  void _say(const std::string& text, double seconds = LESSON_TOAST_SECONDS);
  // Where the toast stands: 78 px below the top, centred, unless that hides what the screen shows;
  // answers whether the place it took hides nothing.
  bool _place_toast();
  void _follow_toast();
  void _release_pause();
  void _open_skip_box();
  void _close_skip_box();
  // The input filter: answers whether it took the event.
  bool _filter(engine::InputEvent& event);

  // Read back (tests, screenshots).
  ui::Control* overlay() const { return _overlay; }
  TutorialVeil* veil() const { return _veil; }
  Ring* ring() const { return _ring; }
  const std::array<ui::Control*, 4>& blockers() const { return _dims; }
  ui::PanelContainer* panel() const { return _panel; }
  ui::Label* text_label() const { return _text; }
  ui::Button* next_button() const { return _next; }
  ui::Button* skip_button() const { return _skip; }
  ui::Control* skip_box() const { return _skip_box; }
  ui::Label* skip_title() const { return _skip_title; }
  ui::Label* speaker() const { return _name; }
  ui::Button* skip_later() const { return _skip_later; }
  ui::Button* skip_forever() const { return _skip_forever; }
  ui::Button* keep_learning() const { return _keep; }
  ui::PanelContainer* toast() const { return _toast; }
  ui::Label* toast_label() const { return _toast_label; }
  engine::Rect2 hole() const { return _hole; }
  engine::Rect2 target_rect() const { return _target_rect; }
  bool paused_by_us() const { return _paused_by_us; }

 protected:
  void _enter_tree() override;
  void _ready() override;
  void _process(double delta) override;
  void _exit_tree() override;

 private:
  bool _skip_box_open() const;
  void _hide_if_shown() {
    if (!_active.empty()) _hide();
  }

  // Memory state.
  std::string _manual;
  bool _manual_checked = false;
  bool _suspended = false;
  bool _disabled = false;
  bool _force_start = false;
  bool _manual_practice_done = false;

  // Step engine.
  std::vector<TutorialStep> _steps;
  std::string _steps_key;
  TutorialStep _active;
  std::map<std::string, double, std::less<>> _seen_since;
  std::string _prepared_id;

  // Overlay.
  engine::Rect2 _hole;
  engine::Rect2 _target_rect;
  double _time = 0;
  std::map<std::string, render::TexturePtr, std::less<>> _mood_cache;
  bool _paused_by_us = false;
  bool _layout_queued = false;
  engine::Rect2 _arrow_for;  // the hole the arrow's side was chosen for
  ui::Control* _overlay = nullptr;
  TutorialVeil* _veil = nullptr;
  std::array<ui::Control*, 4> _dims{};
  Ring* _ring = nullptr;
  ui::PanelContainer* _panel = nullptr;
  ui::TextureRect* _picture = nullptr;
  ui::Control* _picture_box = nullptr;
  ui::Label* _name = nullptr;
  ui::Label* _text = nullptr;
  ui::Button* _skip = nullptr;
  ui::Button* _next = nullptr;
  ui::Control* _skip_box = nullptr;
  ui::Label* _skip_title = nullptr;
  ui::Label* _skip_body = nullptr;
  ui::Button* _skip_later = nullptr;
  ui::Button* _skip_forever = nullptr;
  ui::Button* _keep = nullptr;
  ui::PanelContainer* _toast = nullptr;
  ui::Label* _toast_label = nullptr;
  engine::TweenRef _toast_fade;
  std::uint64_t _filter_id = 0;
};

}  // namespace torlune::screens::tutorial
