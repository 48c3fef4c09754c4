#pragma once
// Where the tutorial's own pieces (the lesson's panel and arrow, the passing message line, Orlu's
// invitation in the lobby) may stand without hiding the screen under them: what the screen shows
// that must stay readable, and the first clear place among a list of candidates.
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "ui/control.hpp"

namespace torlune::screens::tutorial {

// What a screen shows that the tutorial's pieces keep clear of, in screen units.
struct ScreenMarks {
  std::vector<engine::Rect2> titles;     // the titles of the open windows ("Title" labels)
  std::vector<engine::Rect2> landmarks;  // controls the screen marks with the group `TUT_KEEP_CLEAR`
  std::vector<engine::Rect2> texts;      // every text shown (labels, button captions)
};

// The rectangle a control covers on the screen, through every transform above it.
engine::Rect2 screen_rect_of(const ui::Control* c);

// The marks of what is shown under `screen`, leaving out the subtree of `skip` (a piece's own).
ScreenMarks marks_of(engine::Node* screen, const engine::Node* skip = nullptr);

// How much each kind of mark weighs when a place hides some of it.
struct MarkWeights {
  float keep = 8;  // the rectangles handed in as `keep` (the lesson's target and arrow)
  float titles = 4;
  float landmarks = 2;
  float texts = 0;
  float outside = 8;  // what lies outside the view
};

// How much a place would hide, weighed.
float hidden_by(const engine::Rect2& place, const ScreenMarks& marks, const std::vector<engine::Rect2>& keep,
                const MarkWeights& weights, const engine::Rect2& view);

// Of `places` in order of preference, the first that hides nothing; where every one hides
// something, the one that hides least (the earlier one of equals). `places` must not be empty.
std::size_t clearest(const std::vector<engine::Rect2>& places, const ScreenMarks& marks, const std::vector<engine::Rect2>& keep,
                     const MarkWeights& weights, const engine::Rect2& view);

}  // namespace torlune::screens::tutorial
