/*
 * Reads two things out of a parsed save: the team, copied into one section of a config file, and
 * the premium end time as Unix seconds. copy_team changes only the ConfigFile object it is given
 * and does not save it to disk. premium_until_unix leaves the date parsing to parse_utc, and a
 * text that fails there becomes 0.
 */
#include "backend/save_rules.hpp"

#include <cctype>
#include <chrono>
#include <string>

namespace torlune::backend {

bool SaveRules::copy_team(const json& save, core::ConfigFile& cfg, const char* team_key) {
  const json& team = core::object(save, "team");
  auto it = team.find("assignment");
  if (team.empty() || it == team.end() || !it->is_object()) {
    // Without a section to erase nothing changes, so repeated calls for a save without a team
    // report false.
    if (!cfg.has_section(team_key)) return false;
    cfg.erase_section(team_key);
    return true;
  }
  json heroes = json::array();
  json assignment = json::object();
  for (auto a = it->begin(); a != it->end(); ++a) {
    heroes.push_back(a.key());
    assignment[a.key()] = core::to_int(a.value(), 0);
  }
  cfg.set_value(team_key, "heroes", heroes);
  cfg.set_value(team_key, "template", core::text(team, "template"));
  cfg.set_value(team_key, "assignment", assignment);
  return true;
}

std::optional<std::int64_t> SaveRules::parse_utc(std::string_view s) {
  // The fixed positions read below end at index 18; anything after them is ignored.
  if (s.size() < 19) return std::nullopt;
  auto digits = [&](std::size_t from, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, se;
  if (!digits(0, 4, y) || s[4] != '-' || !digits(5, 2, mo) || s[7] != '-' || !digits(8, 2, d) ||
      (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !digits(11, 2, h) || s[13] != ':' || !digits(14, 2, mi) ||
      s[16] != ':' || !digits(17, 2, se)) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() refuses dates such as 30 February. Second 60 passes as a leap second and counts as the
  // first second of the next minute.
  if (!ymd.ok() || h > 23 || mi > 59 || se > 60) return std::nullopt;
  const auto days = sys_days{ymd}.time_since_epoch().count();
  // 1970-01-02T01:00:00 gives 1 * 86400 + 3600 = 90000.
  return static_cast<std::int64_t>(days) * 86400 + h * 3600 + mi * 60 + se;
}

double SaveRules::premium_until_unix(const json& save) {
  const json& player = core::object(save, "player");
  auto it = player.find("premium_until");
  if (it == player.end() || !it->is_string()) return 0.0;
  const std::string& text = it->get_ref<const std::string&>();
  if (text.size() < 19) return 0.0;
  auto t = parse_utc(std::string_view(text).substr(0, 19));
  return t ? static_cast<double>(*t) : 0.0;
}

}  // namespace torlune::backend
