#pragma once
// adventure.cfg, section "adventure": the chapter last entered from the world map
// (`last_chapter`) and which chapters' "BIGGER TEAM" notes were shown (`team_note_<chapter>`).
// Readers take a value only when the file loads; every writer loads the file, sets its one key
// and saves the whole file, so the other keys survive.
#include <string_view>

namespace torlune::screens {

class AdventureFile {
 public:
  static constexpr std::string_view PATH = "adventure.cfg";
  static constexpr std::string_view SECTION = "adventure";

  // `last_chapter`, or `fallback` when the file does not load or lacks the key.
  static int last_chapter(int fallback);
  // Whether the file loaded at all (the stage map reads `last_chapter` only then).
  static bool loads();
  static bool set_last_chapter(int chapter);
  static bool team_note_shown(int chapter);
  static bool set_team_note_shown(int chapter);
};

}  // namespace torlune::screens
