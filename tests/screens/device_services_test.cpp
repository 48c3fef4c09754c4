// The app's one call that places the device helpers: the backend's node makes the touch helper
// and the update watcher among its children; the rotate guard stands over every screen.
#include "screens/overlays/device_services.hpp"

#include <gtest/gtest.h>

#include "backend/backend_host.hpp"
#include "backend_scope.hpp"
#include "headless_tree.hpp"
#include "screens/overlays/orientation_guard.hpp"
#include "screens/overlays/update_service.hpp"
#include "services/ios_keyboard.hpp"
#include "services/touch_slop.hpp"

namespace {

using namespace torlune;
using Child = backend::Backend::Child;

struct NoHost : services::PatchHost {
  engine::Reply<platform::HttpResponse> get(const std::string&, int) override {
    return engine::Reply<platform::HttpResponse>::resolved({});
  }
  engine::Reply<platform::HttpResponse> download(const std::string&, const std::filesystem::path&,
                                                 std::function<void(std::uint64_t)>) override {
    return engine::Reply<platform::HttpResponse>::resolved({});
  }
};

TEST(DeviceServices, BackendChildrenAndTheGuard) {
  test::BackendScope scope;
  test::HeadlessTree h;
  NoHost host;
  screens::install_device_services(h.tree, scope.backend(), host, {"--windowed"}, nullptr);
  auto* node = h.add<backend::BackendHost>();
  EXPECT_NE(dynamic_cast<services::TouchSlop*>(scope.backend().child(Child::TouchHelper)), nullptr);
  auto* watcher = dynamic_cast<screens::UpdateService*>(scope.backend().child(Child::UpdateWatcher));
  ASSERT_NE(watcher, nullptr);
  EXPECT_EQ(watcher->get_parent(), node);
  EXPECT_NE(h.root().find_child("OrientationGuard", false), nullptr);
  EXPECT_EQ(h.root().find_child("IosKeyboard", false), nullptr);  // no page on this build
  h.root().remove_child(node).reset();
}

}  // namespace
