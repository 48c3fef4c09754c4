#pragma once
// Small drawing and layout pieces shared by the tutorial's overlay, the mascot and the guide.
#include <string>
#include <vector>

#include "render/canvas.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::screens::tutorial {

// A star of `tips` points (first point up), filled as a fan around its centre (it is not convex).
// Answers its outline.
std::vector<engine::Vec2> fill_star(render::Canvas& canvas, engine::Vec2 centre, int tips, float outer, float inner,
                                    engine::Color fill);

// A label that lets the pointer through, wrapped at word boundaries unless `wrap` is false.
ui::Label* make_label(ui::Control* parent, const std::string& text, const std::string& name, int size,
                      engine::Color color, bool wrap = true);

}  // namespace torlune::screens::tutorial
