#pragma once
// SDL events to the engine's input events, with pointer and touch positions converted to canvas
// units (the 1152x648 reference space, or the larger canvas with expand aspect).
#include <memory>

#include "engine/input_event.hpp"

union SDL_Event;

namespace torlune::render {

class Window;

// Null for events the tree does not take (window events, quit, ...).
std::unique_ptr<engine::InputEvent> translate_sdl_event(const SDL_Event& event, const Window& window);

}  // namespace torlune::render
