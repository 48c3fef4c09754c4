// The shout banner's strip through the GL back end: a notice and a shout half-way through their
// scroll. Each run writes its pictures to $TORLUNE_TEST_ARTIFACTS; the pixels checked are the
// strip's ground colours and the clear area around it.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "screens/overlays/shout_strip.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;

constexpr int W = 1152, H = 220;

struct ShoutStripGl : test::UiGlTest {};

TEST_F(ShoutStripGl, NoticeAndShoutStrips) {
  if (!open_window(W, H)) return;
  test::BackendScope scope;
  test::LangScope lang("en");
  struct Case {
    const char* name;
    json line;
    render::Color ground;  // as drawn over the dark clear colour, near the strip's left end
  };
  const Case cases[] = {
      {"notice", {{"channel", "announce"}, {"body", "Maintenance at 10:00 [server time]"}}, render::Color::rgba8(78, 9, 14)},
      {"shout", {{"channel", "shout"}, {"name", "Mira"}, {"body", "[b]LFG[/b] tower 40!"}}, render::Color::rgba8(25, 18, 73)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {float(W), float(H)});
    auto* strip = h.add<screens::ShoutStrip>();
    h.frame();
    backend::Backend::instance().chat_received.emit(c.line);
    h.frame();
    h.advance(0.3);
    h.advance(3.0);
    const render::Image img = render(h.tree, render::Color::rgba8(20, 22, 30));
    save_artifact(img, std::string("shout_strip_") + c.name + ".png");
    const auto& s = strip->banner()->strip();
    ASSERT_TRUE(s.visible);
    const auto px = img.pixel(static_cast<int>(s.rect.position.x + 30), static_cast<int>(s.rect.position.y + 14));
    EXPECT_NEAR(px.r, c.ground.r * 255.0f, 12.0f);
    EXPECT_NEAR(px.g, c.ground.g * 255.0f, 12.0f);
    EXPECT_NEAR(px.b, c.ground.b * 255.0f, 12.0f);
    const auto outside = img.pixel(20, 20);
    EXPECT_NEAR(outside.b, 30, 3) << "nothing drawn away from the strip";
  }
}

}  // namespace
