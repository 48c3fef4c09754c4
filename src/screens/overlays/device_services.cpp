/*
 * Registers two child factories with the backend and puts the other helpers directly under the
 * tree's root. The factories run only when the backend calls them, so what they capture has to
 * stay valid until then.
 */
#include "screens/overlays/device_services.hpp"

#include "screens/overlays/orientation_guard.hpp"
#include "screens/overlays/update_service.hpp"
#include "services/ios_keyboard.hpp"
#include "services/touch_slop.hpp"
#include "services/web_bridge.hpp"

namespace torlune::screens {

void install_device_services(engine::SceneTree& tree, backend::Backend& backend, services::PatchHost& host,
                             std::vector<std::string> args, platform::Browser* browser) {
  backend.register_child_factory(backend::Backend::Child::TouchHelper,
                                 [] { return std::make_unique<services::TouchSlop>(); });
  // The closure owns args and hands it on without moving it out, so a repeated call gets the same
  // arguments.
  backend.register_child_factory(backend::Backend::Child::UpdateWatcher,
                                 [&host, args = std::move(args), browser] {
                                   return std::make_unique<UpdateService>(host, args, browser);
                                 });
  tree.root().make_child<OrientationGuard>();
  if (services::IosKeyboard::needed(services::WebBridge::current())) tree.root().make_child<services::IosKeyboard>();
}

}  // namespace torlune::screens
