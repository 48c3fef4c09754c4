/*
 * Sorts hero copies and heroes for a list and stores the chosen order as a number in a config
 * file. Both sorts call first_key for the chosen criterion, then settle ties in their own way:
 * copies by level, name and index, heroes by keeping their input order. Names, elements and roles
 * are looked up from the roster during the comparisons, so the entries carry only ids and numbers.
 * Text goes through natural_compare.
 */
#include "screens/heroes/hero_sort.hpp"

#include <algorithm>
#include <cctype>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/team_roster.hpp"

namespace torlune::screens::heroes {

using data::TeamRoster;

int natural_compare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  // The cast matters because std::isdigit is undefined for a negative char, which bytes of UTF-8
  // text can be.
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      // Whole digit runs are compared as text, so a long run cannot overflow an integer. "Item
      // 007" against "item 12" strips to "7" and "12"; the shorter is the smaller number, giving
      // -1.
      std::size_t ie = i, je = j;
      while (ie < a.size() && digit(a[ie])) ++ie;
      while (je < b.size() && digit(b[je])) ++je;
      std::string_view da = a.substr(i, ie - i), db = b.substr(j, je - j);
      while (da.size() > 1 && da.front() == '0') da.remove_prefix(1);
      while (db.size() > 1 && db.front() == '0') db.remove_prefix(1);
      if (da.size() != db.size()) return da.size() < db.size() ? -1 : 1;
      if (const int c = da.compare(db); c != 0) return c < 0 ? -1 : 1;
      // Equal numbers skip both full runs, leading zeros included, so "a07" and "a7" compare as
      // equal.
      i = ie;
      j = je;
      continue;
    }
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string hero_name(std::string_view hero_id) {
  const data::HeroEntry* e = TeamRoster::hero(hero_id);
  return e && !e->name.empty() ? std::string(e->name) : std::string(hero_id);
}

std::string hero_element(std::string_view hero_id) {
  const data::HeroDetails* d = TeamRoster::details(hero_id);
  return d ? std::string(d->element) : std::string();
}

std::string hero_role(std::string_view hero_id) {
  const data::HeroDetails* d = TeamRoster::details(hero_id);
  return d ? std::string(d->role) : std::string();
}

namespace {

// The first key of a sort for two heroes: <0 when a comes first, 0 when it does not decide.
template <class Item>
int first_key(const Item& a, const Item& b, int sort) {
  switch (sort) {
    case 0: return a.power == b.power ? 0 : (a.power > b.power ? -1 : 1);
    case 2: return a.stars == b.stars ? 0 : (a.stars > b.stars ? -1 : 1);
    case 3: return natural_compare(hero_name(a.hero), hero_name(b.hero));
    case 4: return natural_compare(hero_element(a.hero), hero_element(b.hero));
    case 5: return natural_compare(hero_role(a.hero), hero_role(b.hero));
    // Level (1) and unknown values decide nothing here; each caller handles the tie.
    default: return 0;
  }
}

}  // namespace

std::vector<std::string> sort_copies(std::vector<CopyEntry> entries, int sort) {
  // Sort 1 falls straight to the level test. std::sort is not stable, so the final index test is
  // what fixes the order of otherwise equal copies.
  std::sort(entries.begin(), entries.end(), [sort](const CopyEntry& a, const CopyEntry& b) {
    if (const int k = first_key(a, b, sort); k != 0) return k < 0;
    if (a.level != b.level) return a.level > b.level;
    if (const int k = natural_compare(hero_name(a.hero), hero_name(b.hero)); k != 0) return k < 0;
    return a.index < b.index;
  });
  std::vector<std::string> ids;
  ids.reserve(entries.size());
  for (auto& e : entries) ids.push_back(std::move(e.id));
  return ids;
}

std::vector<std::string> sort_heroes(std::vector<HeroKey> heroes, int sort) {
  std::stable_sort(heroes.begin(), heroes.end(), [sort](const HeroKey& a, const HeroKey& b) {
    // Equal levels return false both ways, which lets the stable sort keep the input order.
    if (sort == 1) return a.level > b.level;
    return first_key(a, b, sort) < 0;
  });
  std::vector<std::string> ids;
  for (auto& h : heroes) ids.push_back(std::move(h.hero));
  return ids;
}

std::string HeroSortFile::section(std::string_view user_id) {
  return "u_" + (user_id.empty() ? std::string("local") : std::string(user_id));
}

int HeroSortFile::read(std::string_view user_id, int current) {
  core::ConfigFile cfg;
  if (cfg.load(core::user_path(FILE)) != core::ConfigFile::LoadResult::Ok) return current;
  const json v = cfg.get_value(section(user_id), "sort");
  if (!v.is_number()) return current;
  const double d = v.get<double>();
  // The range is cut while still a double, because converting one too large for an int is
  // undefined. 2.7 gives 2, 9 gives 5 and -3 becomes -1, then 0.
  return std::clamp(static_cast<int>(d < 0 ? -1 : d > 5 ? 5 : d), 0, 5);
}

bool HeroSortFile::write(std::string_view user_id, int sort) {
  return core::ConfigFile::update(core::user_path(FILE), [&](core::ConfigFile& cfg) {
    cfg.set_value(section(user_id), "sort", std::clamp(sort, 0, 5));
    return true;
  });
}

}  // namespace torlune::screens::heroes
