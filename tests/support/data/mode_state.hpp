#pragma once
// Fixtures for the rotating modes and the arena: the run-long rule state (stage hand-over, the
// modes' last records, the match state) reset around each test, a pinned Unix clock, a fresh
// user folder and a clean backend; the network fixture talks to the in-process fake backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "backend_net.hpp"
#include "backend_scope.hpp"
#include "core/clock.hpp"
#include "data/arena_db.hpp"
#include "data/arena_rules.hpp"
#include "data/backend_rules.hpp"
#include "data/dungeon_db.hpp"
#include "data/mode_calls.hpp"
#include "data/power_score.hpp"
#include "data/pvp_match.hpp"
#include "data/stage_progress.hpp"
#include "data/thai_calendar.hpp"
#include "data/tower_db.hpp"
#include "data/world_boss_db.hpp"
#include "data/stage_state_guard.hpp"
#include "data/task_runner.hpp"

namespace torlune::test {

class ModeStateTest : public StageStateTest {
 protected:
  void SetUp() override {
    StageStateTest::SetUp();
    reset_modes();
  }
  void TearDown() override {
    reset_modes();
    StageStateTest::TearDown();
  }

  static void reset_modes() {
    using namespace torlune::data;
    TowerDb::info = {};
    TowerDb::current_floor = 1;
    DungeonDB::info = {};
    WorldBossDb::info = {};
    ArenaDB::state.reset();
    ArenaDB::opponent = {};
    PvpMatch::stop();
    PvpMatch::arena = false;
    PvpMatch::right_guild_bonus = 0.0;
    ArenaRules::stop();
    ModeCalls::pending_report = nullptr;
    // Back to the backend's own gear list: the rules are handed over once per process.
    PowerScore::equipment_source = nullptr;
    BackendRules::install();
    StageProgress::install_hooks();
    core::set_unix_time_override(std::nullopt);
  }

  // Unix time of a Thai day number plus a time of day in seconds.
  static double thai_time(int day, std::int64_t second_of_day = 0) {
    return static_cast<double>(std::int64_t{day} * data::ThaiCalendar::SECONDS_PER_DAY + second_of_day -
                               data::ThaiCalendar::THAI_OFFSET);
  }
  static void set_thai_time(int day, std::int64_t second_of_day = 0) {
    core::set_unix_time_override(thai_time(day, second_of_day));
  }

  TaskRunner run;
};

// Signed out, in a fresh user folder.
class ModeOfflineTest : public ModeStateTest {
 protected:
  BackendScope scope;
};

// The backend talks to the fake server (signed in as "u1" unless a test signs out).
class ModeNetTest : public ModeStateTest {
 protected:
  void SetUp() override {
    ModeStateTest::SetUp();
    core::set_unix_time_override(static_cast<double>(BackendNet::NOW));
    net.sign_in_as("u1");
  }
  void TearDown() override {
    net.settle();
    ModeStateTest::TearDown();
  }

  BackendNet net;
};

}  // namespace torlune::test
