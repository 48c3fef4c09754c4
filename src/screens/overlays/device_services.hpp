#pragma once
// The device helpers that live for the whole run, placed in one call by the app before the
// backend's node joins the tree:
//   - the touch helper and the update watcher become children of the backend's node through its
//     child factories;
//   - the rotate guard goes under the tree's root, above every screen;
//   - the web keyboard helper joins the root on web pages that need it.
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "engine/scene_tree.hpp"
#include "services/patch_host.hpp"

namespace torlune::platform {
class Browser;
}

namespace torlune::screens {

// `host` and `browser` must outlive the tree; `args` is the game's command line.
void install_device_services(engine::SceneTree& tree, backend::Backend& backend, services::PatchHost& host,
                             std::vector<std::string> args, platform::Browser* browser);

}  // namespace torlune::screens
