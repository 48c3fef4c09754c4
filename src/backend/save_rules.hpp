#pragma once
// Pure readings and patches of the save and the check-in state.
#include <cstdint>
#include <optional>

#include "core/config_file.hpp"
#include "core/json.hpp"

namespace torlune::backend {

class SaveRules {
 public:
  // Puts the save's main team into the formations file under `team_key`: `heroes` (copy ids
  // in the assignment's order), `template` (text) and `assignment` (copy id -> whole slot).
  // Without a team map or an assignment map the section is removed. True when `cfg` changed.
  static bool copy_team(const json& save, core::ConfigFile& cfg, const char* team_key);
  // `premium_until` of the player as Unix seconds: its first 19 characters read as an ISO date
  // and time in UTC; 0 when missing, null, shorter or not a date.
  static double premium_until_unix(const json& save);
  // A check-in state is a map with `today`.
  static bool is_checkin_state(const json& value) { return value.is_object() && value.contains("today"); }
  // Parses "YYYY-MM-DDTHH:MM:SS" (a space may stand for the T) as UTC.
  static std::optional<std::int64_t> parse_utc(std::string_view text);
};

}  // namespace torlune::backend
