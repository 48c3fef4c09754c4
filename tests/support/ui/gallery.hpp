#pragma once
// A screen showing every control in a few states, in English or Thai, for the review picture
// and for a build-everything check.
#include <string>

#include "ui/control.hpp"

namespace torlune::test {

struct GalleryParts {
  ui::Control* screen = nullptr;
  ui::Control* hover_target = nullptr;  // a button to put the pointer on
  ui::Control* field = nullptr;         // a text field to focus
  ui::Control* option = nullptr;        // an option button to open
  int controls = 0;                     // controls made
};

// Builds the gallery under `parent` (a full-rect control is made), `thai` picks the texts.
GalleryParts build_gallery(engine::Node& parent, bool thai);

}  // namespace torlune::test
