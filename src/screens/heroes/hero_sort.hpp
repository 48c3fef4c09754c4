#pragma once
// The order of the hero page's list: one entry per owned copy, sorted by the player's choice with
// fixed tie-breaks, and the owned heroes one each in the same order (the left and right keys step
// through these). The choice is kept per account in "hero_sort.cfg".
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace torlune::screens::heroes {

struct SortOption {
  const char* caption;
};
// Index order: power, level, stars, A-Z, element, role.
inline constexpr std::array<const char*, 6> SORT_OPTIONS{"Sort: Power", "Sort: Level", "Sort: Stars",
                                                         "Sort: A-Z",   "Sort: Element", "Sort: Role"};
inline constexpr int SORT_DEFAULT = 1;

// Texts in natural order ignoring case: digit runs compare as numbers. <0, 0 or >0.
int natural_compare(std::string_view a, std::string_view b);

// What the sort reads of a hero (name falls back to the id; element and role empty when missing;
// the role as the catalogue stores it).
std::string hero_name(std::string_view hero_id);
std::string hero_element(std::string_view hero_id);
std::string hero_role(std::string_view hero_id);

struct CopyEntry {
  std::string id;
  std::string hero;
  int level = 1;
  int index = 0;
  int power = 0;
  int stars = 1;
};

// The copy ids in list order for a sort index.
std::vector<std::string> sort_copies(std::vector<CopyEntry> entries, int sort);

struct HeroKey {
  std::string hero;
  int power = 0;  // of the best copy
  int level = 1;  // of the best copy
  int stars = 1;  // of the best copy
};
// Heroes (given in catalogue order) in the order of the sort; equal keys keep catalogue order.
std::vector<std::string> sort_heroes(std::vector<HeroKey> heroes, int sort);

// The per-account sort choice: section "u_<user id>" or "u_local", key "sort", clamped to 0..5.
class HeroSortFile {
 public:
  static constexpr const char* FILE = "hero_sort.cfg";
  static std::string section(std::string_view user_id);
  // `current` when the file does not load or holds no value.
  static int read(std::string_view user_id, int current);
  static bool write(std::string_view user_id, int sort);
};

}  // namespace torlune::screens::heroes
