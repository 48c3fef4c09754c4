/*
 * Gives fixtures a hidden window whose reference size equals its pixel size, and turns a scene
 * tree into an image read back from it. A test calls open_window first, since render draws into
 * the window that call makes and TearDown drops. Pictures can then be checked for faults or
 * written to disk. Findings travel from render to save_artifact through a static list, filled and
 * written out when TORLUNE_PICTURE_REPORT is set.
 */
#include "ui/ui_gl.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/gl_canvas.hpp"
#include "render/texture.hpp"
#include "ui/picture_check.hpp"

namespace torlune::test {

// A function-local static, because save_artifact is static and has no fixture to read the findings
// from.
std::vector<std::string>& UiGlTest::_report_lines() {
  static std::vector<std::string> lines;
  return lines;
}

// Answers false when the window cannot be made and leaves the skip to the caller; the error text
// is dropped.
bool UiGlTest::open_window(int width, int height) {
  render::WindowOptions o;
  o.title = "ui test";
  o.size = {width, height};
  o.hidden = true;
  o.resizable = false;
  o.vsync = false;
  o.high_dpi = false;
  o.reference = {float(width), float(height)};
  std::string error;
  _window = render::Window::create(o, &error);
  _w = width;
  _h = height;
  return _window != nullptr;
}

void UiGlTest::TearDown() { _window.reset(); }

render::Image UiGlTest::render(engine::SceneTree& tree, render::Color clear) {
  render::set_canvas_size(tree, {float(_w), float(_h)});
  _window->begin_frame(clear);
  render::CanvasDrawer drawer;
  // As the windowed loop draws: layer 0 shifted by the tree's canvas offset (a centred battlefield).
  drawer.draw(tree.root(), _window->canvas(), engine::Transform2D::translation(render::canvas_offset(tree)));
  _window->canvas().flush();
  // Assignment replaces the earlier findings, so a second render before a save leaves its own
  // lines alone in the report.
  if (std::getenv("TORLUNE_PICTURE_REPORT")) _report_lines() = picture_faults(tree);
  return _window->canvas().read_pixels();
}

std::vector<std::string> UiGlTest::picture_faults(engine::SceneTree& tree) const {
  return test::picture_faults(tree, {float(_w), float(_h)});
}

void UiGlTest::expect_clean_picture(engine::SceneTree& tree, const std::string& what) const {
  for (const std::string& f : picture_faults(tree)) ADD_FAILURE() << what << ": " << f;
}

std::string UiGlTest::save_artifact(const render::Image& image, const std::string& file_name) {
  const char* dir = std::getenv("TORLUNE_TEST_ARTIFACTS");
  if (!dir || !*dir) return {};
  std::filesystem::create_directories(dir);
  std::string path = (std::filesystem::path(dir) / file_name).string();
  // Reached with an artifact directory set; without one the early return leaves the report
  // unwritten too.
  if (const char* rep = std::getenv("TORLUNE_PICTURE_REPORT")) {
    std::ofstream out(rep, std::ios::app);
    out << "== " << file_name << " " << _report_lines().size() << "\n";
    for (const auto& l : _report_lines()) out << "   " << l << "\n";
    _report_lines().clear();
  }
  return image.save_png(path) ? path : std::string{};
}

render::TexturePtr checker_texture(int w, int h, render::Color a, render::Color b, int cell) {
  render::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      // With cell 8, pixel (9, 3) gives 1 + 0, odd, so colour a; (3, 3) gives 0, so colour b. A
      // cell of 0 would divide by zero.
      bool odd = ((x / cell) + (y / cell)) % 2;
      img.set_pixel(x, y, render::Rgba8::from(edge ? render::Color::white() : (odd ? a : b)));
    }
  return render::Texture::from_image(std::move(img), "checker");
}

}  // namespace torlune::test
