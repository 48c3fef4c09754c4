#pragma once
// Who speaks in the story files: the speakers the cutscene knows by their speaker field, with
// their picture, standing height, Thai plate name, name colour and place on the stage. Any other
// speaker has no figure, a white name and its speaker field as its plate in both languages.
#include <span>
#include <string>
#include <string_view>

#include "engine/math.hpp"

namespace torlune::screens {

struct StorySpeaker {
  enum class Place { Left, RightSlot, Big, NoFigure };

  std::string_view name;      // the speaker field, exactly as written
  std::string_view picture;   // empty: no figure
  double height;              // design pixels; 0 without a figure
  std::string_view plate_th;  // empty: the speaker field
  engine::Color color;
  Place place;
  bool plate = true;          // false: no name plate at all (the narrator)
};

class StorySpeakers {
 public:
  static constexpr double DEFAULT_HEIGHT = 160;
  static constexpr std::string_view NARRATOR = "Narrator";

  static std::span<const StorySpeaker> all();
  // Null for a speaker the table does not know.
  static const StorySpeaker* find(std::string_view speaker);
  static bool known(std::string_view speaker) { return find(speaker) != nullptr; }
  // The plate's text: in Thai the table's name (else the field), in English the field itself.
  static std::string plate_name(std::string_view speaker, bool thai);
  static engine::Color name_color(std::string_view speaker);
};

}  // namespace torlune::screens
