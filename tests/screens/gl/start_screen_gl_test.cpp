// The start screen through the GL back end at the design size and at full HD, with no title art
// shipped: every picture is missing, so what shows is the drawn sky, mountains, ground, board,
// plates and effects. Each run writes its picture to $TORLUNE_TEST_ARTIFACTS.
#include <gtest/gtest.h>

#include <cmath>

#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "screens/screen_registry.hpp"
#include "screens/start/rift_lightning.hpp"
#include "screens/start/start_parallax.hpp"
#include "screens/start/start_screen.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;

struct StartScreenGl : test::UiGlTest {
  render::Image render_tree(engine::SceneTree& tree) { return render(tree); }
  static std::string save(const render::Image& image, const std::string& file) { return save_artifact(image, file); }
};

// Mean and spread of the luminance inside a rectangle of the picture.
struct Stats {
  double mean = 0, spread = 0;
};
Stats luminance(const render::Image& img, int x0, int y0, int x1, int y1) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = y0; y < y1; y += 2) {
    for (int x = x0; x < x1; x += 2) {
      const auto p = img.pixel(x, y);
      const double l = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
      sum += l;
      sq += l * l;
      ++n;
    }
  }
  Stats s;
  s.mean = sum / n;
  s.spread = std::sqrt(std::max(0.0, sq / n - s.mean * s.mean));
  return s;
}

struct Size {
  int w, h;
  const char* file;
};

void check_composed(StartScreenGl& t, const Size& s) {
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {float(s.w), float(s.h)});
  screens::register_all(h.tree);
  ASSERT_TRUE(h.tree.change_screen(screens::FIRST_SCREEN));
  h.frame();
  auto* screen = dynamic_cast<screens::StartScreen*>(h.tree.current_screen());
  ASSERT_NE(screen, nullptr);
  h.advance_frames(2.4);
  screen->parallax()->rift_lightning->strike();
  h.frame();
  const render::Image image = t.render_tree(h.tree);
  ASSERT_EQ(image.width(), s.w);
  StartScreenGl::save(image, s.file);

  const auto px = [&](float fx, float fy) { return std::pair<int, int>{int(fx * s.w), int(fy * s.h)}; };
  // The sky is a gradient with stars, not one flat colour.
  auto [sx0, sy0] = px(0.0f, 0.0f);
  auto [sx1, sy1] = px(0.4f, 0.5f);
  EXPECT_GT(luminance(image, sx0, sy0, sx1, sy1).spread, 8.0) << s.file;
  // The news board is dark, with bright text on it.
  const auto& b = screens::StartScreen::NEWS_BODY;
  auto [bx0, by0] = px(b.position.x, b.position.y);
  auto [bx1, by1] = px(b.position.x + b.size.x, b.position.y + 0.1f);
  const Stats board = luminance(image, bx0, by0, bx1, by1);
  EXPECT_LT(board.mean, 120.0) << s.file;
  EXPECT_GT(board.spread, 10.0) << s.file;
  // The START plate stands out from the ground under it.
  const auto& st = screens::StartScreen::START_RECT;
  auto [px0, py0] = px(st.position.x + 0.05f, st.position.y + 0.02f);
  auto [px1, py1] = px(st.position.x + st.size.x - 0.05f, st.position.y + st.size.y - 0.02f);
  EXPECT_GT(luminance(image, px0, py0, px1, py1).spread, 12.0) << s.file;
}

TEST_F(StartScreenGl, ComposedWithoutAnyArtAtTheDesignSizeInEnglish) {
  if (!open_window(1152, 648)) GTEST_SKIP() << "no GL context";
  test::LangScope lang("en");
  check_composed(*this, {1152, 648, "start_screen_1152x648.png"});
}

TEST_F(StartScreenGl, ComposedWithoutAnyArtAtFullHdInThai) {
  if (!open_window(1920, 1080)) GTEST_SKIP() << "no GL context";
  test::LangScope lang("th");
  check_composed(*this, {1920, 1080, "start_screen_1920x1080.png"});
}

}  // namespace
