/*
 * Works out the account level cap and the hint for the next raise from the star counts of stages.
 * Both queries walk a table with a star lookup; the overloads without an argument pass
 * LevelCaps::stars, which asks the installed source or, when there is none, reads the save or the
 * local progress file. No result is kept here, so progress made between two queries shows in the
 * next one.
 */
#include "data/level_caps.hpp"

#include <algorithm>
#include <cstdint>

#include "backend/backend.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"

namespace torlune::data {
namespace {

// The stages and caps repeat those account_cap tests, so a change to one table needs the same
// change in the other.
struct CapHint {
  std::string_view stage;
  int cap;
  TextPair hint;  // "%d" is filled with the cap
};

// In rising order of cap.
constexpr CapHint HINTS[] = {
    {"1-12", 15,
     {"Clear stage 1-12 to raise the cap to %d.", "ผ่านด่าน 1-12 เพื่อเพิ่มเพดานเลเวลเป็น %d"}},
    {"11-6", 20,
     {"Clear Hard stage 1-6 to raise the cap to %d.", "ผ่านด่านยาก 1-6 เพื่อเพิ่มเพดานเลเวลเป็น %d"}},
    {"11-12", 25,
     {"Clear Hard stage 1-12 to raise the cap to %d.", "ผ่านด่านยาก 1-12 เพื่อเพิ่มเพดานเลเวลเป็น %d"}},
    {"2-6", 30, {"Clear stage 2-6 to raise the cap to 30.", "ผ่านด่าน 2-6 เพื่อเพิ่มเพดานเลเวลเป็น 30"}},
    {"2-12", 35, {"Clear stage 2-12 to raise the cap to 35.", "ผ่านด่าน 2-12 เพื่อเพิ่มเพดานเลเวลเป็น 35"}},
    {"12-6", 40,
     {"Clear Hard stage 2-6 to raise the cap to 40.", "ผ่านด่านยาก 2-6 เพื่อเพิ่มเพดานเลเวลเป็น 40"}},
    {"12-12", 45,
     {"Clear Hard stage 2-12 to raise the cap to 45.", "ผ่านด่านยาก 2-12 เพื่อเพิ่มเพดานเลเวลเป็น 45"}},
    {"3-6", 50, {"Clear stage 3-6 to raise the cap to 50.", "ผ่านด่าน 3-6 เพื่อเพิ่มเพดานเลเวลเป็น 50"}},
    {"3-12", 55, {"Clear stage 3-12 to raise the cap to 55.", "ผ่านด่าน 3-12 เพื่อเพิ่มเพดานเลเวลเป็น 55"}},
};

// Held to 0..3 as the stage progress holds them: a count past an int no longer wraps to "none".
int clamped_stars(std::int64_t stars) { return static_cast<int>(std::clamp<std::int64_t>(stars, 0, 3)); }

// Signed in, only the save counts; the local file is not consulted as a fallback.
int default_stars(std::string_view stage_id) {
  const auto& be = backend::Backend::instance();
  if (be.is_signed_in()) return clamped_stars(core::integer(core::object(be.save(), "stages"), stage_id, 0));
  core::ConfigFile file;
  // A file that does not load counts as zero stars, which leaves the cap at START_CAP.
  if (file.load(core::user_path("stage_progress.cfg")) != core::ConfigFile::LoadResult::Ok) return 0;
  return clamped_stars(core::to_int(file.get_value("stars", stage_id, 0), 0));
}

// An empty function means the default lookup, so installing an empty one restores it. The local
// static is built on first use, whichever caller comes first.
LevelCaps::StarsFn& source() {
  static LevelCaps::StarsFn fn;
  return fn;
}

// Replaces only the first mark: 15 turns "to %d." into "to 15.". Text without a mark comes back
// unchanged, as the rows from 30 up need.
std::string fill_cap(std::string_view format, int cap) {
  std::string out(format);
  auto at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(cap));
  return out;
}

}  // namespace

void LevelCaps::set_stars_source(StarsFn fn) { source() = std::move(fn); }

int LevelCaps::stars(std::string_view stage_id) {
  return source() ? source()(stage_id) : default_stars(stage_id);
}

int LevelCaps::account_cap() { return account_cap(&LevelCaps::stars); }

int LevelCaps::account_cap(const StarsFn& stars) {
  // The first cleared stage wins, so the order must stay falling: with 3-6 cleared but not 3-12,
  // the answer is 50 whatever the lower stages hold.
  for (const auto& step : CH2_STEPS) {
    if (stars(step.stage) >= 1) return step.cap;
  }
  if (stars("11-12") >= 1) return HARD_CLEAR_CAP;
  if (stars("11-6") >= 1) return HARD_HALF_CAP;
  if (stars("1-12") >= 1) return NORMAL_CLEAR_CAP;
  return START_CAP;
}

std::string LevelCaps::unlock_hint() { return unlock_hint(&LevelCaps::stars); }

std::string LevelCaps::unlock_hint(const StarsFn& stars) {
  // The rising order makes the first uncleared stage the one named.
  for (const auto& h : HINTS) {
    if (stars(h.stage) < 1) return fill_cap(tr(h.hint), h.cap);
  }
  return {};
}

}  // namespace torlune::data
