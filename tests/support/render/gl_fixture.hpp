#pragma once
// A hidden offscreen window with a GL canvas for GL tests. Skips the test with a clear message
// when no GL context can be made (e.g. no EGL on the machine).
#include <gtest/gtest.h>

#include <memory>

#include "render/window.hpp"

namespace torlune::test {

class GlTest : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 256;
  static constexpr int HEIGHT = 192;

  void SetUp() override;
  void TearDown() override;

  render::GlCanvas& gl() { return _window->canvas(); }
  render::Window& window() { return *_window; }
  // Starts a frame on the window cleared to `clear`, canvas units = window pixels.
  void begin(render::Color clear = render::Color::rgba8(40, 40, 48));
  // Flushes and reads the window back (top row first).
  render::Image finish();

 private:
  std::unique_ptr<render::Window> _window;
};

}  // namespace torlune::test
