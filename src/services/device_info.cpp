/*
 * Derives the device description from the build's macros and keeps one copy for the run.
 */
#include "services/device_info.hpp"

namespace torlune::services {

DeviceInfo DeviceInfo::for_build() {
  DeviceInfo d;
#if defined(__EMSCRIPTEN__)
  d.web = true;
#endif
#if defined(__ANDROID__)
  d.android = true;
  d.mobile = true;
  d.touch_screen = true;
#endif
#if defined(_WIN32)
  d.windows = true;
#endif
#if !defined(NDEBUG)
  d.developer_run = true;
#endif
  return d;
}

DeviceInfo& DeviceInfo::current() {
  // Built on the first call and returned by reference, so later corrections are seen by everyone.
  static DeviceInfo info = for_build();
  return info;
}

}  // namespace torlune::services
