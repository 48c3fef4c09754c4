#pragma once
// What a player would see as broken in a drawn screen, found from the drawing itself: texts wider
// or taller than their rectangle, texts sticking out of their parent or the window, controls wholly
// outside the window, and pieces drawn over each other. The pieces that must stay readable are the
// texts, the scroll bars, the speech bubbles and toasts (which must also lie inside the window) and
// the unit figures; what covers them is anything drawn solidly later (panels, pictures, texts, bars,
// bubbles, toasts and figures alike). The screen gallery runs it over every registered screen and
// the GL screen tests over the pictures they write.
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas_drawer.hpp"

namespace torlune::test {

// The faults of the controls now shown under `root` (sizes, text room, the window), one line each.
std::vector<std::string> layout_faults(engine::Node& root, engine::Vec2 window);

// The pieces of the last draw of `drawer` that a later drawing covers, in drawing order, and the
// bubbles and toasts that leave the window.
std::vector<std::string> overlap_faults(const render::CanvasDrawer& drawer, engine::Vec2 window);

// Both, for `tree` drawn as the windowed loop draws it (layer 0 moved by the canvas offset) into a
// recording canvas of the window's size.
std::vector<std::string> picture_faults(engine::SceneTree& tree, engine::Vec2 window);

}  // namespace torlune::test
