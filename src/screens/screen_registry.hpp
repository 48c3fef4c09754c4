#pragma once
// The screens the game can change to, registered by name on the tree.
#include "engine/scene_tree.hpp"

namespace torlune::screens {

// "lobby/LoginScreen" and "lobby/MainLobby".
void register_all(engine::SceneTree& tree);

}  // namespace torlune::screens
