#pragma once
// The screens the game can change to, registered by name on the tree.
#include "engine/scene_tree.hpp"

namespace torlune::screens {

// The screen the program opens on.
inline constexpr const char* FIRST_SCREEN = "StartScreen";

// "StartScreen", "lobby/LoginScreen" and "lobby/MainLobby".
void register_all(engine::SceneTree& tree);

}  // namespace torlune::screens
