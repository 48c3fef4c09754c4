// The tutorial's core: the progress store, which lesson runs, completion and the lesson gift,
// the skip actions and the practice fight of stage 1-1.
#include "screens/tutorial/tutorial_manager.hpp"

#include <algorithm>

#include "backend/backend.hpp"
#include "backend/mail_box.hpp"
#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "data/stage_progress.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/tutorial/orlu_helper.hpp"
#include "services/lang.hpp"

namespace torlune::screens::tutorial {

using backend::Backend;
using services::Lang;

namespace {
// Borrowed, not owned. It is set when the manager enters the tree and cleared when it leaves or is
// destroyed.
TutorialManager* g_current = nullptr;

bool has_arg(const std::vector<std::string>& args, std::string_view a) {
  return std::find(args.begin(), args.end(), a) != args.end();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The store

std::string TutorialStore::section() {
  const std::string& user = Backend::instance().session.user_id;
  // Worked out at each call, so signing in or out moves later reads and writes to another section:
  // user "42" uses "u_42", nobody uses "u_local".
  return "u_" + (user.empty() ? std::string("local") : user);
}

json TutorialStore::get(std::string_view key, const json& def) {
  core::ConfigFile file;
  // A file that is absent or cannot be read counts as no progress, and the caller gets its
  // default.
  if (file.load(core::user_path(FILE)) != core::ConfigFile::LoadResult::Ok) return def;
  return file.get_value(section(), key, def);
}

void TutorialStore::put(std::string_view key, json value) {
  // The section is fixed before the update, so the write goes to the user who was current when
  // put() was called.
  const std::string where = section();
  const bool written = core::ConfigFile::update(core::user_path(FILE), [&](core::ConfigFile& file) {
    file.set_value(where, key, std::move(value));
    return true;
  });
  // A failed write is only logged. Progress is not cached in memory, so the next read answers the
  // old value.
  if (!written) core::log_warn(std::string("tutorial: cannot write ") + FILE);
}

// ---------------------------------------------------------------------------------------------
// Start-up

TutorialManager::TutorialManager(bool no_display, const std::vector<std::string>& args)
    : CanvasLayer(LAYER, "TutorialManager") {
  set_process_mode(engine::ProcessMode::Always);
  _disabled = no_display || has_arg(args, "--notutorial");
  _force_start = has_arg(args, "--tutorial");
}

TutorialManager::~TutorialManager() {
  // Compares first, so destroying one manager does not clear the pointer of another that has since
  // taken over.
  if (g_current == this) g_current = nullptr;
  if (_current == this) _current = nullptr;
}

TutorialManager* TutorialManager::of(Backend& backend) { return dynamic_cast<TutorialManager*>(backend.tutorial()); }

TutorialManager* TutorialManager::current() { return g_current; }

void TutorialManager::_enter_tree() {
  g_current = this;
  _current = this;
  set_process(!_disabled);
  // A disabled manager is still reachable through current() but takes no input. The id check
  // prevents a second filter if one is already registered.
  if (_disabled || _filter_id != 0) return;
  _filter_id = tree().input().add_handler(engine::InputRouter::Stage::PreFilter, this, [this](engine::InputEvent& e) {
    if (_filter(e)) e.accept();
  });
}

void TutorialManager::_ready() { set_process(!_disabled); }

void TutorialManager::_exit_tree() {
  // A pause taken by the tutorial must end with it, or the game would stay paused with no overlay
  // to resume it.
  _release_pause();
  if (_filter_id != 0) {
    tree().input().remove_handler(_filter_id);
    _filter_id = 0;
  }
  if (g_current == this) g_current = nullptr;
  if (_current == this) _current = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Derived state

bool TutorialManager::_sget(std::string_view key, bool def) { return TutorialStore::get(key, def) == json(true); }

// Only a stored boolean true counts, so a missing key and the false written by start_lesson both
// read as not done.
bool TutorialManager::_is_done(std::string_view step_id) { return _sget("step_" + std::string(step_id)); }

void TutorialManager::_mark_done(std::string_view step_id) { _sput("step_" + std::string(step_id), true); }

bool TutorialManager::_seen(std::string_view key) {
  const json& list = Backend::instance().story_seen;
  // Anything but an array means nothing has been seen; entries that are not strings are passed
  // over.
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(), [key](const json& k) { return k.is_string() && k.get_ref<const std::string&>() == key; });
}

// Either the local file or the account's seen list can switch the automatic start off.
bool TutorialManager::_auto_off() const { return _sget("all_done") || _seen(DONE_KEY); }

std::string TutorialManager::_current_lesson() const {
  // A lesson started by hand wins even when the automatic tutorial is off, which is what lets
  // finished lessons be replayed. An empty answer means no lesson runs.
  if (!_manual.empty()) return _manual;
  return _auto_off() ? std::string() : std::string(BASICS);
}

bool TutorialManager::_cleared_first_stage() { return data::StageProgress::stars("1-1") > 0; }

// ---------------------------------------------------------------------------------------------
// Operations

bool TutorialManager::lesson_done(std::string_view lesson) const {
  return _sget("lesson_" + std::string(lesson)) || _seen("tut:lesson:" + std::string(lesson));
}

bool TutorialManager::reward_claimed(std::string_view lesson) const {
  // Basics also accepts the bare key without a lesson name; the general form is "tut:reward:gear".
  if (lesson == BASICS && _seen("tut:reward")) return true;
  return _sget("reward_" + std::string(lesson)) || _seen(REWARD_KEY + std::string(lesson));
}

bool TutorialManager::has_pending() const { return !_disabled && !lesson_done(BASICS); }

void TutorialManager::start_lesson(std::string_view lesson) {
  // Clears only this lesson's steps. The lesson and reward flags stay, so a replay does not claim
  // the gift again.
  for (const auto& s : _get_steps())
    if (s.lesson_or_basics() == lesson) _sput("step_" + s.id, false);
  _manual = std::string(lesson);
  _sput("manual", _manual);
  _manual_practice_done = false;
  _suspended = false;
  _hide_if_shown();
}

std::unique_ptr<engine::Node> TutorialManager::make_lobby_helper() { return std::make_unique<OrluHelper>(); }

bool TutorialManager::practice_fight(std::string_view stage_id) const {
  if (_disabled || stage_id != "1-1") return false;
  // A replay of basics gets one practice fight per start, whatever the player has cleared. Any
  // other manual lesson falls through and gets none.
  if (_manual == BASICS) return !_manual_practice_done;
  return _manual.empty() && !_auto_off() && !prologue_done() && !_cleared_first_stage();
}

void TutorialManager::finish_prologue() {
  // Two flags for two cases: the one in memory ends the practice of a replay, the stored one ends
  // that of the automatic run.
  _manual_practice_done = true;
  _sput("prologue", true);
}

void TutorialManager::_init_check() {
  // Runs once per user section. A player who already has stars on 1-1 is not taught automatically,
  // but the check must not repeat, since the tutorial itself has the player clear that stage.
  if (_sget("init")) return;
  _sput("init", true);
  if (_cleared_first_stage() || _seen(DONE_KEY)) _sput("all_done", true);
}

void TutorialManager::_complete_lesson(const std::string& lesson) {
  _sput("lesson_" + lesson, true);
  std::vector<std::string> keys{"tut:lesson:" + lesson};
  if (lesson == BASICS) {
    keys.emplace_back(DONE_KEY);
    _sput("all_done", true);
  }
  StoryDB::mark_all_seen(keys);
  _manual.clear();
  _sput("manual", "");
  _hide_if_shown();
  std::string text = Lang::t("Lesson complete: %s", "จบบทเรียนแล้ว: %s");
  // Every translation must keep its "%s"; without it, replace() would throw.
  text.replace(text.find("%s"), 2, lesson_name(lesson));
  _say(text, LESSON_TOAST_SECONDS);
  Backend::instance().system_say(text);
  engine::start(this, _claim_reward(lesson));
}

// The lesson is taken by value because the coroutine can outlive the caller's string while it
// waits.
engine::Task TutorialManager::_claim_reward(std::string lesson) {
  auto& be = Backend::instance();
  // Signed out, it leaves without recording anything, so the reward still counts as unclaimed.
  if (reward_claimed(lesson) || !be.is_signed_in()) co_return;
  json seen = json::array();
  seen.push_back("tut:lesson:" + lesson);
  (void)co_await be.mark_story_seen(std::move(seen));
  json args = json::object();
  args["p_lesson"] = lesson;
  backend::RpcResult r = co_await be.call_rpc("claim_tutorial_reward", std::move(args));
  // A failed call also records nothing, which leaves the gift open for a later claim.
  if (!r.ok) co_return;
  // Any successful answer counts as claimed; "given" below decides only whether the player is told
  // of a new gift.
  _sput("reward_" + lesson, true);
  const std::string key = REWARD_KEY + lesson;
  if (!_seen(key)) {
    if (!be.story_seen.is_array()) be.story_seen = json::array();
    be.story_seen.push_back(key);
  }
  if (r.data.is_object() && core::any(r.data, "given") == true) {
    backend::MailBox::dirty = true;
    _say(Lang::t("Lesson gift sent to your mailbox: 10 Normal summons!",
                 "ส่งของขวัญบทเรียนไปที่กล่องจดหมายแล้ว: อัญเชิญปกติ 10 ครั้ง!"),
         GIFT_TOAST_SECONDS);
    be.system_say(Lang::t("Lesson gift sent to your mailbox: 10 Normal summons.",
                          "ส่งของขวัญบทเรียนไปที่กล่องจดหมายแล้ว: อัญเชิญปกติ 10 ครั้ง"));
  }
}

void TutorialManager::_skip_now() {
  // Read before hiding, since it depends on the active step. With no step showing, the skip counts
  // for basics.
  const std::string lesson = _active.empty() ? std::string(BASICS) : _active.lesson_or_basics();
  _hide_if_shown();
  _manual.clear();
  _sput("manual", "");
  // Held in memory only, so basics can return in the next run. Other lessons run only by hand, and
  // clearing the manual lesson ends them.
  if (lesson == BASICS) _suspended = true;
}

void TutorialManager::_skip_forever_pressed() {
  // Stored in the file and marked as seen, but the lesson is not flagged complete and no gift is
  // claimed.
  _sput("all_done", true);
  StoryDB::mark_all_seen({DONE_KEY});
  _manual.clear();
  _sput("manual", "");
  _hide_if_shown();
}

}  // namespace torlune::screens::tutorial
