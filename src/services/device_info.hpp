#pragma once
// What kind of build and device the game runs on. Filled from the build at start; the app
// corrects what only the running platform knows (a touch screen, a display), tests set it freely.
namespace torlune::services {

struct DeviceInfo {
  bool web = false;           // a web build inside a hosting page
  bool mobile = false;        // a phone or tablet build (Android, iOS)
  bool android = false;
  bool windows = false;
  bool touch_screen = false;  // the device has a touch screen
  bool display = true;        // false in headless runs
  bool developer_run = false; // a development build (assertions on) run by its developer

  // The values in force for the run (defaults from the build's platform macros).
  static DeviceInfo& current();
  static DeviceInfo for_build();
};

}  // namespace torlune::services
