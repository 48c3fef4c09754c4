// The tutorial's core: the per-user store, the practice-fight answer, the first-visit check,
// lesson completion with its gift claim (in the fake backend's log), and the skip actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "backend/mail_box.hpp"
#include "backend_net.hpp"
#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/stage_progress.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"

namespace {

using namespace torlune;
using screens::tutorial::TutorialManager;
using screens::tutorial::TutorialStore;

// Drives a tutorial manager in a windowless tree and checks its answers against three sources: the
// store file written through `_sput`, the backend's `story_seen` list and the offline star file.
// Tests set these directly, often after the manager exists, then query it, so they rely on answers
// being worked out at the time of the question. The first fixture runs signed out, with a test
// backend scope. The second signs in against a fake server and reads back the requests that
// finishing a lesson causes. The backend instance and the static mailbox flag are shared, so tests
// reset what they touch.
void set_offline_star(int stars) {
  core::ConfigFile cfg;
  cfg.set_value(data::StageProgress::SECTION, "1-1", stars);
  ASSERT_TRUE(cfg.save(core::user_path(data::StageProgress::PATH)));
}

// Looks in the global backend instance, not the store file, so it tells whether a key was marked
// as seen apart from what `_sget` would answer.
bool seen(const std::string& key) {
  const json& list = backend::Backend::instance().story_seen;
  return std::find(list.begin(), list.end(), json(key)) != list.end();
}

// Members are built in this order and destroyed in reverse: the tree must exist before `tut` is
// added to it, and it goes before the language and backend scopes do. English is fixed because the
// tests compare toast and log texts word for word.
struct TutorialCore : ::testing::Test {
  test::BackendScope scope;
  test::LangScope lang{"en"};
  test::HeadlessTree h;
  TutorialManager* tut = h.add<TutorialManager>(false, std::vector<std::string>{});
};

// Section names are `u_` plus the user id, or `u_local` when nobody is signed in. Changing the id
// is enough to switch sections; the manager is not told.
TEST_F(TutorialCore, TheStoreIsReadAndWrittenInTheSectionOfTheMomentWithNothingCached) {
  EXPECT_EQ(TutorialStore::section(), "u_local");
  TutorialManager::_sput("lesson_gear", true);
  EXPECT_TRUE(tut->lesson_done("gear"));

  // Another player signs in: their own section, empty.
  scope.backend().session.user_id = "user-7";
  EXPECT_EQ(TutorialStore::section(), "u_user-7");
  EXPECT_FALSE(tut->lesson_done("gear"));

  // A change made to the file behind the manager's back is read at the next query.
  core::ConfigFile file;
  // Loading the whole file first matters: the save below writes this object back, so `u_local`
  // must be in it to survive. It also shows that `_sput` had already reached the disk.
  ASSERT_EQ(file.load(core::user_path(TutorialStore::FILE)), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(file.get_value("u_local", "lesson_gear"), json(true));
  file.set_value("u_user-7", "reward_gear", true);
  ASSERT_TRUE(file.save(core::user_path(TutorialStore::FILE)));
  EXPECT_TRUE(tut->reward_claimed("gear"));

  // A write keeps the other sections.
  TutorialManager::_sput("prologue", true);
  // Back to `u_local`: gear is still finished there, while the prologue flag went to `u_user-7`
  // and so reads false here.
  scope.backend().session.user_id.clear();
  EXPECT_TRUE(tut->lesson_done("gear"));
  EXPECT_FALSE(tut->prologue_done());
}

TEST_F(TutorialCore, AnUnreadableStoreReadsAsANewPlayerAndTheFirstWriteRepairsIt) {
  {
    // The inner block closes the stream, so the bytes are on disk before the manager looks at the
    // file.
    std::ofstream out(core::user_path(TutorialStore::FILE));
    out << "\x01\x02 not a config file\n[[[";
  }
  EXPECT_FALSE(tut->lesson_done("basics"));
  EXPECT_TRUE(tut->has_pending());
  TutorialManager::_sput("init", true);
  EXPECT_TRUE(TutorialManager::_sget("init"));
}

// Nothing is written to the store here, so each positive answer comes from `story_seen` alone.
TEST_F(TutorialCore, SeenKeysCountBesideTheStore) {
  auto& be = scope.backend();
  be.story_seen = json::array({"tut:lesson:team", "tut:reward"});
  EXPECT_TRUE(tut->lesson_done("team"));
  EXPECT_TRUE(tut->reward_claimed("basics")) << "the old gift key stands for basics";
  EXPECT_FALSE(tut->reward_claimed("gear")) << "and for no other lesson";
  be.story_seen.push_back("tut:reward:gear");
  EXPECT_TRUE(tut->reward_claimed("gear"));
  EXPECT_FALSE(tut->_auto_off());
  // This one key turns the automatic lesson off, and with none started by hand no lesson is
  // current.
  be.story_seen.push_back("tut:done");
  EXPECT_TRUE(tut->_auto_off());
  EXPECT_EQ(tut->_current_lesson(), "");
}

// A practice needs stage 1-1 in each case. Without a manual lesson, one stored prologue, star,
// seen key or `all_done` is enough to refuse it. Basics started by hand overrides all four, until
// the practice is won.
TEST(TutorialPracticeFight, TruthTable) {
  struct Row {
    const char* what;
    bool no_tutorial;
    const char* manual;  // lesson started by hand
    bool practice_won;   // finish_prologue after the start
    bool prologue;
    int star;
    bool done_seen;
    bool all_done;
    const char* stage;
    bool expect;
  };
  const Row rows[] = {
      {"a new player's 1-1", false, "", false, false, 0, false, false, "1-1", true},
      {"any other stage", false, "", false, false, 0, false, false, "1-2", false},
      {"--notutorial", true, "", false, false, 0, false, false, "1-1", false},
      {"practice already won", false, "", false, true, 0, false, false, "1-1", false},
      {"1-1 already cleared", false, "", false, false, 1, false, false, "1-1", false},
      {"first lesson finished elsewhere", false, "", false, false, 0, true, false, "1-1", false},
      {"automatic lesson off", false, "", false, false, 0, false, true, "1-1", false},
      {"another lesson by hand", false, "gear", false, false, 0, false, false, "1-1", false},
      {"basics replayed by hand", false, "basics", false, true, 3, true, true, "1-1", true},
      {"basics replayed, practice won", false, "basics", true, true, 3, true, true, "1-1", false},
      {"basics replayed, other stage", false, "basics", false, false, 0, false, false, "1-2", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Backend and tree are built anew for each row. Many rows expect false, and state left by an
    // earlier one could let them pass for the wrong reason.
    test::BackendScope scope;
    test::HeadlessTree h;
    std::vector<std::string> args;
    if (r.no_tutorial) args.push_back("--notutorial");
    auto* tut = h.add<TutorialManager>(false, args);
    if (r.star) set_offline_star(r.star);
    if (r.prologue) TutorialManager::_sput("prologue", true);
    if (r.all_done) TutorialManager::_sput("all_done", true);
    if (r.done_seen) scope.backend().story_seen = json::array({"tut:done"});
    if (*r.manual) tut->start_lesson(r.manual);
    // Must follow `start_lesson`: starting basics opens the practice again, so a win recorded
    // before it would not count, and the "practice won" row would get true.
    if (r.practice_won) tut->finish_prologue();
    EXPECT_EQ(tut->practice_fight(r.stage), r.expect);
  }
}

// Asking twice also shows that the question itself uses nothing up; only `finish_prologue` closes
// the practice.
TEST_F(TutorialCore, AWonPracticeIsStoredALostOneIsNot) {
  EXPECT_TRUE(tut->practice_fight("1-1"));
  // A lost practice calls nothing: the next start is a practice again.
  EXPECT_TRUE(tut->practice_fight("1-1"));
  tut->finish_prologue();
  EXPECT_TRUE(tut->prologue_done());
  EXPECT_FALSE(tut->practice_fight("1-1"));
  // Starting basics by hand makes the next start a practice once more.
  tut->start_lesson("basics");
  EXPECT_TRUE(tut->practice_fight("1-1"));
}

// Two stars on 1-1 make the check set both `init` and `all_done`. Pending is judged apart from
// `all_done`: it stays true because basics itself was not finished.
TEST_F(TutorialCore, FirstVisitOfAPlayerWhoClearedTheFirstStageTurnsTheAutomaticLessonOff) {
  set_offline_star(2);
  tut->_init_check();
  EXPECT_TRUE(TutorialManager::_sget("init"));
  EXPECT_TRUE(TutorialManager::_sget("all_done"));
  EXPECT_EQ(tut->_current_lesson(), "");
  EXPECT_FALSE(tut->practice_fight("1-1"));
  EXPECT_TRUE(tut->has_pending()) << "the mascot keeps its badge until basics is played to its end";

  // The check runs once per section: a later star on a fresh section still gets its own check.
  scope.backend().session.user_id = "fresh";
  // With `init` already set for this section, the check returns without turning the automatic
  // lesson off.
  TutorialManager::_sput("init", true);
  tut->_init_check();
  EXPECT_FALSE(TutorialManager::_sget("all_done"));
}

// The disabled manager gets a tree of its own, beside the fixture's enabled one. Time is run after
// `start_lesson` so that an overlay built on a later frame would be caught too.
TEST_F(TutorialCore, DisabledManagerAnswersButShowsNothing) {
  test::HeadlessTree other;
  auto* off = other.add<TutorialManager>(true, std::vector<std::string>{});
  EXPECT_TRUE(off->disabled());
  EXPECT_FALSE(off->has_pending());
  EXPECT_FALSE(off->practice_fight("1-1"));
  off->start_lesson("gear");
  other.advance_frames(1.0, 0.1);
  EXPECT_EQ(off->overlay(), nullptr);
}

TEST_F(TutorialCore, CompletingBasicsSignedOutMarksLocallyAndSendsNothing) {
  tut->start_lesson("basics");
  tut->_complete_lesson("basics");
  EXPECT_TRUE(TutorialManager::_sget("lesson_basics"));
  EXPECT_TRUE(TutorialManager::_sget("all_done"));
  EXPECT_TRUE(seen("tut:lesson:basics"));
  EXPECT_TRUE(seen("tut:done"));
  EXPECT_EQ(tut->manual(), "");
  // The default given here is null, so a missing entry would not match: the cleared lesson has to
  // be written to the store.
  EXPECT_EQ(TutorialStore::get("manual", nullptr), json(""));
  ASSERT_NE(tut->toast(), nullptr);
  EXPECT_EQ(tut->toast_label()->text(), "Lesson complete: First steps");
  const json& log = scope.backend().system_log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().value("body", ""), "Lesson complete: First steps");
  // Leaves time for a claim to go out, so the missing reward is not just a matter of looking too
  // early.
  h.advance(1.0);
  EXPECT_FALSE(tut->reward_claimed("basics")) << "no gift while signed out";
  EXPECT_TRUE(tut->lesson_done("basics"));
  EXPECT_FALSE(tut->has_pending());
}

// Fade-in takes 0.25 s and the second argument is the time at full strength. The first toast is
// thus solid until 3.75 s, and is checked at 3.65 s. The second, started then, holds until 5.25 s
// of its own time; it is checked at 5.15 s and must be gone by 5.75 s.
TEST_F(TutorialCore, ToastFadesInStaysAndFadesOut) {
  tut->_say("Hello", 3.5);
  auto* toast = tut->toast();
  ASSERT_NE(toast, nullptr);
  EXPECT_FLOAT_EQ(toast->modulate().a, 0.0f);
  EXPECT_FLOAT_EQ(toast->position().y, 78.0f);
  h.advance(0.25);
  EXPECT_NEAR(toast->modulate().a, 1.0f, 1e-3);
  h.advance(3.4);
  EXPECT_TRUE(toast->is_visible());
  EXPECT_NEAR(toast->modulate().a, 1.0f, 1e-3);
  // A second toast restarts the timing: it keeps its full time.
  tut->_say("Gift", 5.0);
  h.advance(0.25 + 4.9);
  EXPECT_TRUE(toast->is_visible());
  EXPECT_EQ(tut->toast_label()->text(), "Gift");
  h.advance(0.6);
  EXPECT_FALSE(toast->is_visible());
}

// ---- the gift claim against the fake backend

struct TutorialClaim : ::testing::Test {
  // Declared before the tree so that it outlives the manager, which is still in the tree when the
  // fixture is torn down.
  test::BackendNet net;
  test::HeadlessTree h;
  TutorialManager* tut = h.add<TutorialManager>(false, std::vector<std::string>{});

  // Runs after the members are built, so the manager is already in the tree when the player signs
  // in. The mark call always succeeds here; each test that expects a claim sets that reply itself.
  void SetUp() override {
    net.sign_in_as("user-1");
    net.server.on("POST", test::rpc("mark_story_seen"), test::FakeReply::json(200, json::object()));
    backend::MailBox::dirty = false;
  }
  // The flag is static and would otherwise carry over into whatever test runs next in this
  // process.
  void TearDown() override { backend::MailBox::dirty = false; }
  // Paths of the remote procedures sent, in order.
  std::vector<std::string> rpc_log() const {
    // Keeps only procedure calls and cuts the 13 characters of `/rest/v1/rpc/`, leaving the bare
    // name.
    std::vector<std::string> out;
    for (const auto& r : net.server.requests())
      if (r.path.starts_with("/rest/v1/rpc/")) out.push_back(r.path.substr(13));
    return out;
  }
  void settle() {
    // The claim is sent only after an answer arrives, so the wait is on the count in flight rather
    // than on a fixed number of frames. The extra frame has zero length and does not age the
    // toast.
    test::frames_until(h, [&] { return net.backend().requests_in_flight() == 0; });
    h.frame(0.0);
  }
};

TEST_F(TutorialClaim, SeenKeyFirstThenTheClaimWhoseGiftReachesTheMailbox) {
  struct Row {
    const char* what;
    int status;
    json answer;
    bool stored;
    bool gift_shown;
  };
  // Only an explicit `given: true` announces a gift. Any 200 answer still stores the reward as
  // claimed, even with the field missing, while a 400 leaves it unclaimed.
  const Row rows[] = {
      {"a gift given", 200, {{"given", true}}, true, true},
      {"no gift this time", 200, {{"given", false}}, true, false},
      {"given missing", 200, json::object(), true, false},
      {"refused", 400, {{"message", "already claimed"}}, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The previous row stored the reward and its seen key; either one left in place would stop the
    // claim from being sent.
    TutorialManager::_sput("reward_team", false);
    net.backend().story_seen = json::array();
    backend::MailBox::dirty = false;
    net.server.on("POST", test::rpc("claim_tutorial_reward"), test::FakeReply::json(r.status, r.answer));
    // The server's request list grows across rows, so its length is kept and the older entries are
    // dropped from the copy below.
    const std::size_t before = net.server.requests().size();
    tut->_complete_lesson("team");
    settle();
    auto requests = net.server.requests();
    requests.erase(requests.begin(), requests.begin() + long(before));
    std::vector<std::string> paths;
    // Cuts the prefix without checking it, so this expects nothing but procedure calls during
    // completion. Entries stay parallel to `requests`, which lets an iterator offset find the
    // matching body further down.
    for (const auto& q : requests) paths.push_back(q.path.substr(13));
    // Completion marks its key (StoryDB); the claim marks it once more, waits for that answer,
    // and only then asks for the gift.
    ASSERT_EQ(std::count(paths.begin(), paths.end(), "mark_story_seen"), 2) << ::testing::PrintToString(paths);
    const auto claim = std::find(paths.begin(), paths.end(), "claim_tutorial_reward");
    ASSERT_NE(claim, paths.end());
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "claim_tutorial_reward"), 1);
    const auto first_mark = std::find(paths.begin(), paths.end(), "mark_story_seen");
    EXPECT_LT(first_mark, claim);
    EXPECT_EQ(json::parse(requests[std::size_t(first_mark - paths.begin())].body).value("p_keys", json()),
              json::array({"tut:lesson:team"}));
    EXPECT_EQ(json::parse(requests[std::size_t(claim - paths.begin())].body), json({{"p_lesson", "team"}}));
    EXPECT_EQ(tut->reward_claimed("team"), r.stored);
    EXPECT_EQ(seen("tut:reward:team"), r.stored);
    EXPECT_EQ(backend::MailBox::dirty, r.gift_shown);
    // The gift text replaces the completion toast; without a gift the completion text stays. The
    // toast ends in an exclamation mark, the log entry in a full stop.
    EXPECT_EQ(tut->toast_label()->text(), r.gift_shown ? "Lesson gift sent to your mailbox: 10 Normal summons!"
                                                       : "Lesson complete: Team");
    const json& log = net.backend().system_log;
    EXPECT_EQ(log.back().value("body", ""),
              r.gift_shown ? "Lesson gift sent to your mailbox: 10 Normal summons." : "Lesson complete: Team");
  }
}

// The seen key alone blocks the claim, with nothing in the store; the lesson is still announced as
// complete.
TEST_F(TutorialClaim, AClaimedGiftIsNotAskedForAgain) {
  net.backend().story_seen = json::array({"tut:reward:gear"});
  tut->_complete_lesson("gear");
  settle();
  const auto log = rpc_log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "claim_tutorial_reward"), 0);
  EXPECT_EQ(tut->toast_label()->text(), "Lesson complete: Gear");
}

}  // namespace
