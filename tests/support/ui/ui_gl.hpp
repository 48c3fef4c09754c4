#pragma once
// GL rendering of interface trees for tests: a hidden offscreen window of a chosen size whose
// canvas units equal its pixels. Skips the test when no GL context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene_tree.hpp"
#include "render/gl_canvas.hpp"
#include "render/image.hpp"
#include "render/window.hpp"

namespace torlune::test {

class UiGlTest : public ::testing::Test {
 protected:
  // Makes the window (once per test); false and a skip when there is no GL.
  bool open_window(int width, int height);
  void TearDown() override;
  // Draws the tree (canvas size set to the window's first) and reads the pixels back.
  render::Image render(engine::SceneTree& tree, render::Color clear = render::Color::rgba8(24, 26, 34));
  // Writes a picture to $TORLUNE_TEST_ARTIFACTS (when set); answers the path or "". With
  // $TORLUNE_PICTURE_REPORT naming a file, the picture check's findings on the last render() are
  // appended to it under the picture's name, for a survey of every picture, checked or not.
  static std::string save_artifact(const render::Image& image, const std::string& file_name);
  // The faults the picture check finds in `tree` drawn as render() draws it, at the window's size
  // (tests/support/ui/picture_check.hpp), and a failure for each, naming the picture.
  std::vector<std::string> picture_faults(engine::SceneTree& tree) const;
  void expect_clean_picture(engine::SceneTree& tree, const std::string& what) const;
  // What the last render() sent to GL.
  const render::GlFrameStats& gl_stats() { return _window->canvas().stats(); }

 private:
  static std::vector<std::string>& _report_lines();  // the last render()'s findings, for the report
  std::unique_ptr<render::Window> _window;
  int _w = 0, _h = 0;
};

// A generated picture for icons and pictures: a checker of two colours with a white frame.
render::TexturePtr checker_texture(int w, int h, render::Color a, render::Color b, int cell = 8);

}  // namespace torlune::test
