// A cutscene line through the GL back end, in English and in Thai, at the design size and at a
// wider window: the first chapter's opening speakers on the stage, the name plate, the text box
// and the Skip button. Each run writes its picture to $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "headless_tree.hpp"
#include "render/vfs.hpp"
#include "screens/kit/story/dialogue_player.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "ui/label.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::DialoguePlayer;
using services::Lang;

struct StoryPlayerGl : test::UiGlTest {
  void SetUp() override {
    screens::StoryDB::reset();
    screens::visuals::StandInPack::mount();
  }
  void TearDown() override {
    Lang::set_source(nullptr);
    render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
    DialoguePlayer::clear_picture_cache();
    UiGlTest::TearDown();
  }
  render::Image draw(engine::SceneTree& tree) { return render(tree); }
  static void save(const render::Image& img, const std::string& name) { save_artifact(img, name); }
  test::BackendScope scope;
};

data::StoryScenes sample_scene() {
  data::StoryScene s{"1-12:before", "ฉาก 1-12 ก่อนสู้", "", {}};
  s.lines = {
      {"Aiden", "จริงจัง", "ท่านคือผู้พิทักษ์ในภาพสลัก... หน้าที่ของท่านกลายเป็นกรงขังไปแล้ว",
       "You are the warden from the carvings... your duty has become a cage."},
      {"Warden", "โกรธ", "หยุดอยู่ตรงนั้น! ไม่มีผู้ใดผ่านประตูนี้ไปได้ ไม่ว่าเข้าหรือออก", "Stop right there! None shall pass this gate, in or out."},
      {"Lumi", "ตกใจ", "เสียงนั่นอีกแล้ว! มันตามเรามาตลอดเลย แต่เราจะไม่ถอยหรอกนะ ใช่ไหมทุกคน?",
       "That voice again! It's been following us all along. But we won't back down, will we, everyone?"},
  };
  return {s};
}

// One window size per test (a test makes one window).
void capture(StoryPlayerGl& t, int w, int hgt) {
  for (const std::string lang : {"en", "th"}) {
    SCOPED_TRACE(lang);
    Lang::set_source([lang] { return lang; });
    test::HeadlessTree h;
    auto* screen = h.add<ui::Control>("Screen");
    screen->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    t.draw(h.tree);  // the tree takes the window's size
    h.frame();
    engine::start(screen, DialoguePlayer::run(screen, sample_scene(), false));
    h.frame(0);
    h.advance(DialoguePlayer::SCENE_REVEAL + 0.01);
    for (int i = 0; i < 4; ++i) h.tap_key(engine::keys::SPACE);  // two lines on, the third typing
    h.advance(0.4);                                                // the emotions settle
    h.tap_key(engine::keys::SPACE);                                // the third line complete
    h.frames(3);
    const render::Image img = t.draw(h.tree);
    StoryPlayerGl::save(img, "story_cutscene_" + lang + "_" + std::to_string(w) + ".png");
    // The text box's dark blue in the design area; no scene picture ships, so the design area's
    // corner shows the drawn night sky, and around the stage it is black.
    const int ox = (w - 1152) / 2, oy = (hgt - 648) / 2;
    const auto box = img.pixel(ox + 576, oy + 600);
    EXPECT_GT(box.b, box.r + 10);
    const auto sky = img.pixel(ox + 10, oy + 10);
    EXPECT_GT(sky.b, sky.r + 8) << "a night-blue sky, not a black void";
    if (ox > 2) {
      const auto outside = img.pixel(2, 2);
      EXPECT_LT(outside.r + outside.g + outside.b, 30);
    }
  }
}

TEST_F(StoryPlayerGl, ACutsceneLineInBothLanguagesAtTheDesignSize) {
  if (!open_window(1152, 648)) return;
  capture(*this, 1152, 648);
}

TEST_F(StoryPlayerGl, ACutsceneLineInBothLanguagesInAWiderWindow) {
  if (!open_window(1280, 720)) return;
  capture(*this, 1280, 720);
}

}  // namespace
