/*
 * Keeps the counters and the running reward total of a repeat run. start clears the previous run,
 * add counts a round and folds its rewards in through merge, and remaining tells how many are
 * left. The two text helpers turn an error into a stop reason and a stop reason into the summary's
 * note.
 */
#include "data/repeat_run.hpp"

#include <algorithm>
#include <array>

#include "core/text_util.hpp"
#include "data/tr.hpp"

namespace torlune::data {
namespace {

constexpr std::array<std::string_view, 7> SUMMED = {"gold", "rubies", "soul", "stone", "torlite", "exp", "new_stars"};

struct ReasonNote {
  std::string_view reason;
  TextPair note;
};

constexpr ReasonNote NOTES[] = {
    {"defeat", {"(stopped: your squad was defeated)", "(หยุด: ทีมของคุณพ่ายแพ้)"}},
    {"not enough stamina", {"(stopped: not enough stamina)", "(หยุด: สเตมินาไม่พอ)"}},
    {"bag full", {"(stopped: gear bag is full)", "(หยุด: กระเป๋าอุปกรณ์เต็ม)"}},
    {"left", {"(you left the battle)", "(คุณออกจากการต่อสู้)"}},
};

constexpr TextPair ROUNDS_DONE = {"Rounds done: %d / %d", "จำนวนรอบที่สำเร็จ: %d / %d"};

}  // namespace

void RepeatRun::start(std::string_view stage, int rounds) {
  // Must come first: it clears the rewards, count and stop reason of the last run, and would also
  // wipe the fields set below.
  reset();
  active = true;
  stage_id = std::string(stage);
  total_rounds = std::clamp(rounds, 1, MAX_REPEAT);
}

void RepeatRun::reset() {
  active = false;
  stage_id.clear();
  total_rounds = 0;
  done_rounds = 0;
  stop_reason.clear();
  rewards = json::object();
}

int RepeatRun::remaining() { return std::max(0, total_rounds - done_rounds); }

void RepeatRun::add(const BattleRewards& round_rewards) {
  // The round counts even when its rewards carry an error.
  ++done_rounds;
  rewards = merge(rewards, round_rewards);
}

BattleRewards RepeatRun::merge(const BattleRewards& total, const BattleRewards& one) {
  json out = total.is_object() ? total : json::object();
  if (!one.is_object()) return out;
  if (auto err = one.find("error"); err != one.end()) {
    out["error"] = *err;
    return out;
  }
  for (std::string_view key : SUMMED) {
    auto it = one.find(key);
    if (it == one.end()) continue;
    out[std::string(key)] = core::integer(out, key, 0) + core::to_int(*it, 0);
  }
  json gear = json::array();
  // Both lists are copied into a new array before out["gear"] is replaced, because one of them
  // lives inside out. Pieces already collected come first.
  for (const json* list : {&core::array(out, "gear"), &core::array(one, "gear")})
    for (const auto& piece : *list) gear.push_back(piece);
  if (gear.empty()) {
    out.erase("gear");
  } else {
    out["gear"] = std::move(gear);
  }
  // Once a round has raised the level, later rounds leave the flag set.
  if (core::flag(one, "level_up", false)) out["level_up"] = true;
  if (auto it = one.find("level"); it != one.end()) out["level"] = *it;
  // A null hero does not replace one won in an earlier round.
  if (auto it = one.find("hero"); it != one.end() && !it->is_null()) {
    out["hero"] = *it;
    out["hero_copy"] = core::flag(one, "hero_copy", false);
  }
  return out;
}

std::string RepeatRun::stop_reason_for(std::string_view error) {
  std::string text = core::to_lower_ascii(error);
  // Stamina is tested first, so a text naming both gives "not enough stamina".
  if (text.find("stamina") != std::string::npos) return "not enough stamina";
  if (text.find("bag") != std::string::npos) return "bag full";
  return text;
}

std::string RepeatRun::summary_line(int done, int planned, std::string_view reason) {
  std::string line = tr(ROUNDS_DONE);
  // Each pass fills the first "%d" left, so every translation must put the done count before the
  // planned one.
  for (int value : {done, planned}) {
    auto at = line.find("%d");
    if (at != std::string::npos) line.replace(at, 2, std::to_string(value));
  }
  for (const auto& n : NOTES) {
    if (n.reason == reason) return line + "   " + tr(n.note);
  }
  return line;
}

}  // namespace torlune::data
