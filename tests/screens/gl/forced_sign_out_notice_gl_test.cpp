// The forced sign-out notice through the GL back end, in English and in Thai, over a bright
// screen: the shade darkens everything around the window. Each run writes its picture to
// $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include "headless_tree.hpp"
#include "screens/overlays/forced_sign_out_notice.hpp"
#include "services/lang.hpp"
#include "ui/color_rect.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::ForcedSignOutNotice;
using services::Lang;

constexpr int W = 1152, H = 648;

struct NoticeGl : test::UiGlTest {
  void TearDown() override {
    Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }
};

TEST_F(NoticeGl, TheNoticeCoversTheScreenInBothLanguages) {
  if (!open_window(W, H)) return;
  for (const std::string lang : {"en", "th"}) {
    SCOPED_TRACE(lang);
    Lang::set_source([lang] { return lang; });
    test::HeadlessTree h;
    auto* screen = h.add<ui::ColorRect>(engine::Color{0.9f, 0.9f, 0.9f, 1}, "Screen");
    screen->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    backend::ForcedSignOut event{backend::ForcedCause::Maintenance, "Back at 10:00"};
    h.add<ForcedSignOutNotice>(backend::ForcedNotice::for_event(event));
    h.frames(3);
    const render::Image img = render(h.tree);
    save_artifact(img, "forced_sign_out_notice_" + lang + ".png");
    // The bright screen shows only through the 0.88 shade beside the window.
    const auto corner = img.pixel(20, 20);
    EXPECT_LT(corner.r, 60);
    EXPECT_LT(corner.g, 60);
  }
}

}  // namespace
