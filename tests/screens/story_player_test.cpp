// The cutscene player in the headless tree on the manual clock: the typewriter's timing, a click
// that completes the line and a second that moves on, Escape during the first fade, the speakers'
// places on the stage, the narrator's look, the plate names in both languages, a missing
// background, marking on and off, and a run that returns only once the player is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "engine/task.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/image.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "screens/kit/story/dialogue_player.hpp"
#include "screens/kit/story/story_backdrop.hpp"
#include "screens/kit/story/story_db.hpp"
#include "render/recording_canvas.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "test_dir.hpp"
#include "ui/button.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/screen_fit.hpp"

namespace {

using namespace torlune;
using data::StoryLine;
using data::StoryScene;
using screens::DialoguePlayer;
using screens::StoryDB;

// Takes the Thai text before the emotion, unlike StoryLine itself, so a script can name just
// speaker and text. An empty `en` leaves text_en unset instead of storing an empty string, and
// such a line falls back to its Thai text in an English game.
StoryLine line(std::string speaker, std::string th, std::string en = {}, std::string emotion = "-") {
  StoryLine l{std::move(speaker), std::move(emotion), std::move(th), std::nullopt};
  if (!en.empty()) l.text_en = std::move(en);
  return l;
}

// The story database, aspect hook, mounted pack and picture cache are shared by the whole process,
// not owned by a player, so SetUp and TearDown have to put them back by hand or one test would
// leak into the next.
class StoryPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoryDB::reset();
    screens::visuals::StandInPack::mount();
    // The hook captures this fixture, so TearDown has to clear it before the fixture dies; a later
    // aspect change would otherwise write into a dead vector.
    ui_kit::ScreenFit::set_aspect_hook([this](render::StretchAspect a) { aspects.push_back(a); });
    host = h.add<ui::Control>("Screen");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    h.frame();
  }
  void TearDown() override {
    ui_kit::ScreenFit::set_aspect_hook(nullptr);
    render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
    DialoguePlayer::clear_picture_cache();
    StoryDB::reset();
  }

  // Starts a cutscene the way the battle does and notes when its wait returns.
  void run(data::StoryScenes scenes, bool mark_seen) {
    // The lambda captures nothing and takes what it needs as parameters: those are kept in the
    // coroutine's frame, while captures would live in the lambda object, which is gone at the end
    // of this statement although the cutscene plays on.
    engine::start(host, [](ui::Control* self, data::StoryScenes s, bool mark, bool* done) -> engine::Task {
      co_await DialoguePlayer::run(self, std::move(s), mark);
      *done = true;
    }(host, std::move(scenes), mark_seen, &returned));
    h.frame(0);
  }
  // Looks among the host's direct children and gives null once the player has left. A pointer
  // taken from here must not be used after the closing fade, as the player is gone by then.
  DialoguePlayer* player() {
    for (auto* c : host->get_children())
      if (auto* p = dynamic_cast<DialoguePlayer*>(c)) return p;
    return nullptr;
  }
  // Past the first scene's reveal.
  void reveal() { h.advance(DialoguePlayer::SCENE_REVEAL + 0.001); }
  // Reads the stored file afresh, so it sees what was written to disk and not what StoryDB holds
  // in memory. The keys come in the order in which they were stored.
  std::vector<std::string> seen_keys() {
    core::ConfigFile cfg;
    cfg.load(core::user_path(StoryDB::SEEN_FILE));
    return cfg.get_section_keys("seen_local");
  }

  // Destruction runs from the bottom up: the tree goes first, while the language and backend its
  // nodes may ask for are still in place.
  test::BackendScope scope;
  test::LangScope lang{"en"};
  test::HeadlessTree h;
  ui::Control* host = nullptr;
  std::vector<render::StretchAspect> aspects;
  bool returned = false;
};

TEST_F(StoryPlayerTest, TheTypewriterTakesTheLargerOfAQuarterSecondAndTheLengthOver42) {
  const std::string long_text(84, 'a');  // 2 s
  run({{"1-1:before", "t", "", {line("Aiden", "x", "abcde"), line("Aiden", "x", long_text)}}}, false);
  reveal();
  auto* p = player();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->text_label()->text(), "abcde");
  EXPECT_TRUE(p->typing());
  EXPECT_FALSE(p->arrow()->is_visible());
  // Five letters at 42 a second would need 0.12 s, so the quarter second wins. The checks at 0.24
  // s and 0.26 s stand on either side of it.
  h.advance(0.24);
  EXPECT_TRUE(p->typing());  // five letters still take a quarter second
  h.advance(0.02);
  EXPECT_FALSE(p->typing());
  EXPECT_TRUE(p->arrow()->is_visible());
  EXPECT_EQ(p->text_label()->visible_characters(), -1);

  h.click({600, 200});
  EXPECT_EQ(p->text_label()->text(), long_text);
  h.advance(1.0);
  EXPECT_NEAR(static_cast<double>(p->text_label()->visible_characters()), 42.0, 1.0);
  EXPECT_TRUE(p->typing());
  h.advance(1.01);
  EXPECT_FALSE(p->typing());
}

TEST_F(StoryPlayerTest, AClickCompletesTheLineAndASecondMovesOn) {
  run({{"1-2:before", "t", "", {line("Lumi", "หนึ่ง", "first line here"), line("Lumi", "สอง", "second")}}}, false);
  reveal();
  auto* p = player();
  h.advance(0.1);
  // 15 letters take 15 / 42 = 0.36 s, so 0.1 s is well inside the typing. Were the line already
  // complete, the click below would move on instead.
  ASSERT_TRUE(p->typing());
  EXPECT_TRUE(h.click({300, 300}));  // caught by the cutscene
  EXPECT_FALSE(p->typing());
  EXPECT_EQ(p->text_label()->visible_characters(), -1);
  EXPECT_EQ(p->text_label()->text(), "first line here");
  h.tap_key(engine::keys::SPACE);
  EXPECT_EQ(p->text_label()->text(), "second");
  EXPECT_EQ(p->lines_shown(), 2);

  // The last move-on ends the cutscene: a 0.3 s fade, then it is gone and the caller goes on.
  h.tap_key(engine::keys::ENTER);
  h.tap_key(engine::keys::ENTER);
  EXPECT_FALSE(returned);
  h.advance(DialoguePlayer::FADE + 0.01);
  h.frames(2);
  EXPECT_EQ(player(), nullptr);
  EXPECT_TRUE(returned);
  EXPECT_TRUE(seen_keys().empty());  // marking off: nothing stored though every line was shown
  // The whole list is compared, so an extra or repeated switch fails too: Keep while the cutscene
  // plays, Expand once when it ends.
  EXPECT_EQ(aspects, (std::vector<render::StretchAspect>{render::StretchAspect::Keep, render::StretchAspect::Expand}));
}

TEST_F(StoryPlayerTest, EscapeDuringTheFirstFadeShowsNoLineAndMarksEveryScene) {
  run({{"open:1", "a", "", {line("Narrator", "ก")}}, {"1-1:before", "b", "", {line("Aiden", "ข")}}}, true);
  // No reveal() before this: the key has to arrive while the first scene is still fading in.
  EXPECT_TRUE(h.tap_key(engine::keys::ESCAPE));  // consumed
  h.advance(2.0);
  h.frames(2);
  EXPECT_TRUE(returned);
  // The second scene never began, yet its key is stored too, after the first one's.
  EXPECT_EQ(seen_keys(), (std::vector<std::string>{"open:1", "1-1:before"}));
}

TEST_F(StoryPlayerTest, TheSkipButtonEndsTheRestAndMarksTheUnplayedScenesToo) {
  run({{"1-3:after", "a", "", {line("Lumi", "ก", "one"), line("Lumi", "ข", "two")}}, {"1-4:after", "b", "", {line("Lumi", "ค")}}},
      true);
  reveal();
  auto* p = player();
  ASSERT_NE(p, nullptr);
  // Aimed at the middle of the button's real rectangle and sent as a click, so it also proves that
  // the button gets it before the stage does; a click on the stage would just complete the line.
  const engine::Rect2 r = p->skip_button()->global_rect();
  h.click(r.position + r.size * 0.5f);
  EXPECT_TRUE(p->skipped());
  h.advance(1.0);
  h.frames(2);
  EXPECT_TRUE(returned);
  EXPECT_EQ(seen_keys(), (std::vector<std::string>{"1-3:after", "1-4:after"}));
}

TEST_F(StoryPlayerTest, SpeakersTakeTheirPlacesOnTheStage) {
  std::vector<StoryLine> lines;
  for (const char* who : {"Aiden", "Lumi", "Warden", "Raina", "Orrin", "Sylvara", "Varek"}) lines.push_back(line(who, "x"));
  run({{"2-1:before", "t", "", lines}}, false);
  reveal();
  auto* p = player();
  // Two keys a line, one to complete it and one to move on: 12 presses for seven lines, ending
  // with Varek's line begun. Figures that have spoken stay on the stage.
  for (std::size_t i = 1; i < lines.size(); ++i) h.tap_key(engine::keys::ENTER), h.tap_key(engine::keys::ENTER);
  const std::vector<std::pair<std::string, float>> centres = {
      {"Aiden", 470}, {"Lumi", 610}, {"Warden", 935}, {"Raina", 690}, {"Orrin", 770}, {"Sylvara", 770}, {"Varek", 770}};
  for (const auto& [who, x] : centres) {
    SCOPED_TRACE(who);
    auto it = p->actors().find(who);
    ASSERT_NE(it, p->actors().end());
    const screens::StoryActor* a = it->second;
    // base_pos is the figure's top-left corner, so its centre is half the drawn width further
    // right, and the drawn width is the texture's times the scale. This keeps the check
    // independent of the picture's own size.
    const float width = a->texture()->size().x * a->scale().x;
    EXPECT_NEAR(a->base_pos.x + width / 2, x, 0.5f);
    EXPECT_EQ(a->is_flipped_h(), who != "Aiden");  // every figure but the left one is mirrored
    const float height = a->texture()->size().y * a->scale().y;
    EXPECT_NEAR(a->base_pos.y + height, DialoguePlayer::SMALL_FEET_Y, 0.5f);
  }
  EXPECT_NEAR(p->actors().at("Orrin")->texture()->size().y * p->actors().at("Orrin")->scale().y, 175, 0.5f);
  EXPECT_TRUE(p->actors().at("Varek")->speaking);
  EXPECT_FALSE(p->actors().at("Aiden")->speaking);
}

TEST_F(StoryPlayerTest, TheNarratorHasNoPlateCentredPaleTextAndDimsEveryFigure) {
  run({{"1-5:before", "t", "", {line("Aiden", "ก", "hello", "ยิ้ม"), line("Narrator", "ข", "the wind")}}}, false);
  reveal();
  auto* p = player();
  EXPECT_TRUE(p->plate()->is_visible());
  h.tap_key(engine::keys::SPACE);
  h.tap_key(engine::keys::SPACE);
  h.advance(0.5);
  EXPECT_FALSE(p->plate()->is_visible());
  EXPECT_EQ(p->text_label()->horizontal_alignment(), render::HAlign::Center);
  const auto dim = p->actors().at("Aiden")->modulate();
  EXPECT_NEAR(dim.r, DialoguePlayer::DIM.r, 0.01f);
  EXPECT_NEAR(dim.b, DialoguePlayer::DIM.b, 0.01f);
}

TEST_F(StoryPlayerTest, ThePlateShowsTheFieldInEnglishAndTheTableNameInThaiAndSkipIsInTheLanguage) {
  struct Case {
    const char* lang;
    const char* speaker;
    const char* plate;
    const char* text;
  };
  const Case cases[] = {{"en", "Raina", "Raina", "english"}, {"th", "Raina", "ไรนา", "ไทย"},
                        {"th", "เสียงปริศนา", "???", "ไทย"},    {"th", "Someone", "Someone", "ไทย"},
                        {"en", "Vowkeeper", "Vowkeeper", "english"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.speaker);
    // Covers the fixture's English for one case and puts it back at the end of the loop body; the
    // check after the loop counts on that.
    test::LangScope in(c.lang);
    returned = false;
    run({{"1-6:before", "t", "", {line(c.speaker, "ไทย", "english")}}}, false);
    reveal();
    auto* p = player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->plate_label()->text(), c.plate);
    EXPECT_EQ(p->text_label()->text(), c.text);
    EXPECT_EQ(p->skip_button()->text(), std::string(c.lang) == "th" ? "ข้าม  >>" : "Skip  >>")
        << "the Skip button speaks the player's language";
    // The player has to be gone before the next case, since player() returns the first one it
    // finds.
    p->skip();
    h.advance(1.0);
    h.frames(2);
    EXPECT_TRUE(returned);
  }
  // A line without English shows its Thai text in English.
  returned = false;
  run({{"1-6:before", "t", "", {line("Raina", "ไทยเท่านั้น")}}}, false);
  reveal();
  EXPECT_EQ(player()->text_label()->text(), "ไทยเท่านั้น");
}

TEST_F(StoryPlayerTest, AMissingBackgroundKeepsThePictureShownBefore) {
  test::TempUserDir pack;
  std::filesystem::create_directories(pack.path() / "bg");
  std::filesystem::path png = pack.path() / "bg" / "dawn sky.png";
  const auto bytes = render::Image(8, 4, {200, 120, 60, 255}).encode_png();
  core::write_file_atomic(png, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(render::Vfs::shared().mount(pack.path(), nullptr, "story test pack"));
  run({{"a:before", "t", "dawn sky", {line("Aiden", "ก")}}, {"b:before", "t", "nowhere", {line("Aiden", "ข")}}}, false);
  reveal();
  auto* p = player();
  // Two null textures would also compare equal at the end, so a real picture must be up first.
  ASSERT_NE(p->background()->texture(), nullptr);
  const auto first = p->background()->texture();
  h.tap_key(engine::keys::SPACE);
  h.tap_key(engine::keys::SPACE);  // to the second scene
  h.advance(1.0);
  EXPECT_EQ(p->lines_shown(), 2);
  EXPECT_EQ(p->background()->texture(), first);
  render::Vfs::shared().unmount("story test pack");
}

TEST_F(StoryPlayerTest, ScenesWithoutPicturesShowDrawnSceneryOfTheirChapter) {
  run({{"a:before", "t", "Stage1-3_Windmill Path", {line("Aiden", "ก")}},
       {"b:before", "t", "Stage2-4_Great Tree Glade", {line("Aiden", "ข")}}},
      false);
  reveal();
  auto* p = player();
  ASSERT_NE(p->stand_in_backdrop(), nullptr);
  EXPECT_EQ(p->background()->texture(), nullptr);
  EXPECT_TRUE(p->stand_in_backdrop()->is_visible_in_tree());
  EXPECT_EQ(p->stand_in_backdrop()->scene(), "Stage1-3_Windmill Path");
  // The scenery covers the whole stage from its top edge: the first thing drawn is the sky,
  // across the full width and down to the ground line, and it is not a flat black.
  const auto sky = [&] {
    render::RecordingCanvas canvas;
    p->stand_in_backdrop()->paint(canvas);
    EXPECT_GT(canvas.commands().size(), 10u) << "sky, stars, moon, hills and ground";
    // Returned by value, as the canvas that holds the commands dies with the lambda.
    return canvas.commands().front();
  };
  const render::DrawCommand first = sky();
  const engine::Vec2 area = p->stand_in_backdrop()->size();
  ASSERT_EQ(first.points.size(), 4u);
  EXPECT_FLOAT_EQ(first.points[0].y, 0);
  EXPECT_FLOAT_EQ(first.points[1].x, area.x);
  // Point 2 is a lower corner, on the ground line, so colour 2 is the sky's colour at the horizon.
  EXPECT_NEAR(first.points[2].y, area.y * screens::StoryBackdrop::GROUND, 0.01f);
  ASSERT_EQ(first.colors.size(), 4u);
  EXPECT_GT(first.colors[2].r + first.colors[2].g + first.colors[2].b, 0.3f) << "a lit horizon";

  h.tap_key(engine::keys::SPACE);
  h.tap_key(engine::keys::SPACE);  // to the second scene, of the next chapter
  h.advance(1.0);
  EXPECT_EQ(p->stand_in_backdrop()->scene(), "Stage2-4_Great Tree Glade");
  EXPECT_NE(sky().colors[2], first.colors[2]) << "each chapter has its own colours";
}

TEST(StoryBackdrop, ChapterOfASceneName) {
  struct Case {
    const char* bg;
    int chapter;
  } cases[] = {{"Stage1-1_Shrine Entrance", 1}, {"Stage2-12_Heart of the Forest", 2}, {"Stage12-1_X", 12},
               {"dawn sky", 0}, {"Stage", 0}, {"", 0}};
  // The whole number between "Stage" and the dash is read, so "Stage12-1_X" gives 12 and not 1; a
  // name without such a number gives 0.
  for (const Case& c : cases) EXPECT_EQ(screens::StoryBackdrop::chapter_of(c.bg), c.chapter) << c.bg;
}

TEST_F(StoryPlayerTest, NothingPlaysWhenCutscenesAreOffOrTheListIsEmpty) {
  StoryDB::set_story_switched_off(true);
  run({{"1-1:before", "t", "", {line("Aiden", "ก")}}}, true);
  // True without the clock having moved: run() steps a frame of zero length, so a switched-off
  // cutscene costs the caller no wait.
  EXPECT_TRUE(returned);
  EXPECT_EQ(player(), nullptr);
  StoryDB::set_story_switched_off(false);
  returned = false;
  run({}, true);
  EXPECT_TRUE(returned);
  // Both runs asked for marking. These checks come after the two of them, so neither stored a key
  // nor touched the screen's aspect.
  EXPECT_TRUE(seen_keys().empty());
  EXPECT_TRUE(aspects.empty());
}

TEST_F(StoryPlayerTest, ClicksDoNotReachTheScreenBeneath) {
  // Added to the host before the player, so the player is the later child and lies on top. The
  // click at 550, 275 hits the button's exact middle: 500 + 100 / 2 and 250 + 50 / 2.
  auto* below = host->make_child<ui::Button>("Below", "Below");
  below->set_position({500, 250});
  below->set_size({100, 50});
  int presses = 0;
  below->pressed.connect(host, [&] { ++presses; });
  run({{"1-7:before", "t", "", {line("Aiden", "ก", "hi")}}}, false);
  reveal();
  h.click({550, 275});
  EXPECT_EQ(presses, 0);
}

}  // namespace
