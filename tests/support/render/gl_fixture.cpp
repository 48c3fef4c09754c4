#include "render/gl_fixture.hpp"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace torlune::test {

void GlTest::SetUp() {
  render::WindowOptions o;
  o.title = "gl test";
  o.size = {WIDTH, HEIGHT};
  o.hidden = true;
  o.resizable = false;
  o.vsync = false;
  o.high_dpi = false;
  o.reference = {float(WIDTH), float(HEIGHT)};
  const char* gles = std::getenv("TORLUNE_GL_PREFER_GLES");  // run the same tests on GLES 3
  o.prefer_gles = gles && std::string(gles) == "1";
  std::string error;
  _window = render::Window::create(o, &error);
  if (!_window)
    GTEST_SKIP() << "no GL context (" << error << "); GL tests need SDL_VIDEODRIVER=offscreen with EGL or an X server";
}

void GlTest::TearDown() {
  // Every GL test also checks that nothing it drew raised a GL error.
  if (_window) {
    _window->canvas().flush();
    EXPECT_EQ(_window->canvas().gl().GetError(), GLenum(GL_NO_ERROR));
  }
  _window.reset();
}

void GlTest::begin(render::Color clear) { _window->begin_frame(clear); }

render::Image GlTest::finish() { return _window->canvas().read_pixels(); }

}  // namespace torlune::test
