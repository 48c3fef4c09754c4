#include <gtest/gtest.h>

#include <map>
#include <set>

#include "backend_scope.hpp"
#include "data/asset_id.hpp"
#include "data/team_roster.hpp"

using namespace torlune;
using namespace torlune::data;
using render::Image;
using render::Rgba8;

namespace {

constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};

// An in-memory picture folder that counts every look-up.
class FakeArt {
 public:
  FakeArt() {
    TeamRoster::set_picture_source({[this](const std::string& p) {
                                      ++asked[p];
                                      return files.count(p) > 0;
                                    },
                                    [this](const std::string& p) -> std::optional<Image> {
                                      ++loaded[p];
                                      auto it = files.find(p);
                                      if (it == files.end()) return std::nullopt;
                                      return it->second;
                                    }});
  }
  ~FakeArt() { TeamRoster::set_asset_root("."); }
  void add(const std::string& path, Image img) { files[path] = std::move(img); }
  int lookups() const {
    int n = 0;
    for (const auto& [p, c] : asked) n += c;
    for (const auto& [p, c] : loaded) n += c;
    return n;
  }

  std::map<std::string, Image> files;
  std::map<std::string, int> asked, loaded;
};

// A transparent picture with an opaque box.
Image with_box(int w, int h, render::PixelRect box, Rgba8 colour = RED) {
  Image img(w, h);
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) img.set_pixel(x, y, colour);
  return img;
}

const Image& pixels(const Picture& p) { return p->image(); }

}  // namespace

TEST(TeamRosterArt, UnsafeIdsNeverReachAPath) {
  FakeArt fake;
  const char* bad[] = {"", "../aiden", "aiden/../../x", "a/b", "a\\b", "..", "c:evil", "nul\x01"};
  for (const char* id : bad) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(is_safe_asset_id(id));
    EXPECT_EQ(TeamRoster::monster_icon(id), nullptr);
    EXPECT_EQ(TeamRoster::portrait(id), nullptr);
    EXPECT_EQ(TeamRoster::portrait_shard(id), nullptr);
    EXPECT_EQ(TeamRoster::portrait_profile(id), nullptr);
    EXPECT_EQ(TeamRoster::art_2d(id), nullptr);
    EXPECT_FALSE(TeamRoster::has_art_2d(id));
    EXPECT_EQ(TeamRoster::art_2d_path(id), "");
    EXPECT_TRUE(TeamRoster::frames(id, "idle").empty());
    EXPECT_TRUE(TeamRoster::anim2d_frames(id, "idle").empty());
    EXPECT_TRUE(TeamRoster::frames("aiden", id).empty());  // the animation name is checked too
  }
  EXPECT_EQ(fake.lookups(), 0);
  EXPECT_TRUE(is_safe_asset_id("rift_warden"));
  EXPECT_TRUE(is_safe_asset_id("shard_aiden"));
}

TEST(TeamRosterArt, PixelFramesFollowTheSettingsAndAreCached) {
  FakeArt fake;
  // aiden's visual plays idle 0..7; only f0, f2 and f5 exist.
  for (int n : {0, 2, 5}) fake.add("assets/characters/aiden/anim/idle/f" + std::to_string(n) + ".png", Image(8, 8, RED));
  EXPECT_EQ(TeamRoster::frames("aiden", "idle").size(), 3u);
  // raina's idle plays the frame order 0, 1, 7, 1.
  for (int n : {0, 1, 7}) fake.add("assets/characters/raina/anim/idle/f" + std::to_string(n) + ".png", Image(4, 4, BLUE));
  auto raina = TeamRoster::frames("raina", "idle");
  ASSERT_EQ(raina.size(), 4u);
  EXPECT_EQ(raina[1], raina[3]);
  // Every picture missing: empty, and asking again does not look again.
  EXPECT_TRUE(TeamRoster::frames("stella", "attack").empty());
  int before = fake.lookups();
  EXPECT_TRUE(TeamRoster::frames("stella", "attack").empty());
  EXPECT_EQ(fake.lookups(), before);
  EXPECT_EQ(fake.asked.count("assets/characters/stella/anim/attack/f8.png"), 1u);
  EXPECT_EQ(fake.asked.count("assets/characters/stella/anim/attack/f9.png"), 0u);
}

TEST(TeamRosterArt, AnimationSettings) {
  EXPECT_EQ(TeamRoster::anim_config("aiden", "run"), (AnimSetting{1, 8, 12.0, true}));
  EXPECT_EQ(TeamRoster::anim_config("aiden", "death"), (AnimSetting{0, 8, 9.0, false}));
  EXPECT_EQ(TeamRoster::anim_config("mira", "idle"), (AnimSetting{0, 7, 6.0, true}));
  EXPECT_EQ(TeamRoster::anim_config("mira", "ultimate"), (AnimSetting{0, 8, 11.0, false}));
  EXPECT_DOUBLE_EQ(TeamRoster::anim2d_fps("mira", "idle"), 12.0);
  EXPECT_DOUBLE_EQ(TeamRoster::anim2d_fps("eldrin", "idle_front"), 12.0);
  EXPECT_DOUBLE_EQ(TeamRoster::anim2d_fps("aiden", "run"), 12.0);
  EXPECT_DOUBLE_EQ(TeamRoster::anim2d_fps("aiden", "attack"), 10.0);
  EXPECT_DOUBLE_EQ(TeamRoster::anim2d_fps("aiden", "wave"), 8.0);
  EXPECT_TRUE(TeamRoster::anim2d_loops("run"));
  EXPECT_FALSE(TeamRoster::anim2d_loops("death"));
  EXPECT_DOUBLE_EQ(TeamRoster::anim2d_size("aiden"), 1.472);
  EXPECT_DOUBLE_EQ(TeamRoster::anim2d_size("orrin"), 1.49);
  EXPECT_DOUBLE_EQ(TeamRoster::anim2d_size("varek"), 1.414);
  EXPECT_DOUBLE_EQ(TeamRoster::anim2d_size("rift_imp"), 1.0);
}

TEST(TeamRosterArt, PaintedFramesStopAtTheFirstGap) {
  FakeArt fake;
  for (int n : {0, 1, 3}) fake.add("assets/characters/lumi/anim2d/idle/f" + std::to_string(n) + ".png", Image(6, 6, RED));
  fake.add("assets/characters/lumi/anim2d_small/idle/f0.png", Image(3, 3, RED));
  EXPECT_EQ(TeamRoster::anim2d_frames("lumi", "idle").size(), 2u);
  EXPECT_EQ(TeamRoster::anim2d_frames("lumi", "idle", true).size(), 1u);
  EXPECT_TRUE(TeamRoster::has_anim2d("lumi"));
  EXPECT_FALSE(TeamRoster::has_anim2d("vesper"));
}

TEST(TeamRosterArt, IdleBoundsHoldEveryVisiblePixel) {
  FakeArt fake;
  EXPECT_EQ(TeamRoster::idle_bounds("orrin"), (render::PixelRect{0, 0, 0, 0}));
  fake.add("assets/characters/vesper/anim/idle/f0.png", with_box(64, 64, {10, 20, 5, 5}));
  fake.add("assets/characters/vesper/anim/idle/f3.png", with_box(64, 64, {30, 8, 4, 40}));
  EXPECT_EQ(TeamRoster::idle_bounds("vesper"), (render::PixelRect{10, 8, 24, 40}));
}

TEST(TeamRosterArt, FullBodyIsTrimmedAndScaledTo428High) {
  FakeArt fake;
  fake.add("assets/characters/varek/varek2d.png", with_box(300, 500, {50, 100, 100, 200}));
  Picture p = TeamRoster::art_2d("varek");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(pixels(p).width(), 214);
  EXPECT_EQ(pixels(p).height(), 428);
  EXPECT_TRUE(TeamRoster::has_art_2d("varek"));
  EXPECT_EQ(TeamRoster::art_2d_path("varek"), "assets/characters/varek/varek2d.png");
  // A very thin picture keeps at least one pixel of width.
  fake.add("assets/characters/eldrin/eldrin2d.png", with_box(10, 2000, {0, 0, 1, 2000}));
  TeamRoster::clear_art_caches();
  EXPECT_EQ(pixels(TeamRoster::art_2d("eldrin")).width(), 1);
  EXPECT_EQ(TeamRoster::art_2d("mira"), nullptr);
}

TEST(TeamRosterArt, MiraFallsBackToHerPixelCrop) {
  FakeArt fake;
  Image frame = with_box(128, 128, {34, 6, 60, 60}, BLUE);
  frame.set_pixel(34, 6, RED);
  fake.add("assets/characters/mira/anim/idle/f0.png", frame);
  fake.add("assets/characters/mira/mira2d.png", Image(400, 800, RED));  // no head rectangle for her
  EXPECT_EQ(TeamRoster::portrait_2d("mira"), nullptr);
  Picture p = TeamRoster::portrait("mira");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(pixels(p).width(), 60);
  EXPECT_EQ(pixels(p).height(), 60);
  EXPECT_EQ(pixels(p).pixel(0, 0), RED);
  EXPECT_EQ(pixels(p).pixel(59, 59), BLUE);
  EXPECT_EQ(TeamRoster::portrait_filter("mira"), render::TextureFilter::Nearest);
  EXPECT_EQ(TeamRoster::portrait("nobody"), nullptr);
}

TEST(TeamRosterArt, HeadCrops) {
  FakeArt fake;
  // aiden's head rectangle starts 41 rows above his picture: those rows stay transparent.
  fake.add("assets/characters/aiden/aiden2d.png", Image(800, 900, RED));
  Picture head = TeamRoster::portrait_2d("aiden");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(pixels(head).width(), 256);
  EXPECT_EQ(pixels(head).height(), 256);
  int top = 41 * 256 / 499;  // about 21 rows after the resize
  for (int y = 0; y < top - 3; ++y) EXPECT_EQ(pixels(head).pixel(128, y).a, 0) << y;
  for (int y = top + 3; y < 256; y += 20) EXPECT_EQ(pixels(head).pixel(128, y).a, 255) << y;
  EXPECT_EQ(TeamRoster::portrait_filter("aiden"), render::TextureFilter::LinearMipmaps);

  // stella's head loses the parts her erase rectangles cover (x from 645, y from 245 inside
  // 120..680 x 50..610).
  fake.add("assets/characters/stella/stella2d.png", Image(1000, 1500, BLUE));
  Picture st = TeamRoster::portrait_2d("stella");
  ASSERT_NE(st, nullptr);
  const Image& s = pixels(st);
  auto at = [&](int x, int y) { return s.pixel(x * 256 / 560, y * 256 / 560).a; };
  EXPECT_EQ(at(660 - 120, 400 - 50), 0);  // first erase rectangle
  EXPECT_EQ(at(670 - 120, 600 - 50), 0);  // both
  EXPECT_EQ(at(400 - 120, 300 - 50), 255);
  EXPECT_EQ(at(660 - 120, 120 - 50), 255);  // above the erased band

  // A ready-made icon is used unchanged.
  fake.add("assets/characters/lumi/profile_icon_small.png", Image(90, 90, BLUE));
  fake.add("assets/characters/lumi/lumi2d.png", Image(800, 900, RED));
  EXPECT_EQ(pixels(TeamRoster::portrait("lumi")).width(), 90);
}

TEST(TeamRosterArt, ProfileBustSteps) {
  FakeArt fake;
  // sylvara: large bust, side = 600 / (1.2 x 1.2) = 416 at the top centre.
  Image bust(600, 900, BLUE);
  for (int y = 0; y < 900; ++y)
    for (int x = 0; x < 92; ++x) bust.set_pixel(x, y, RED);  // left of the square ((600 - 416) / 2 = 92)
  fake.add("assets/characters/sylvara/profile_bust.png", bust);
  Picture sb = TeamRoster::portrait_profile("sylvara");
  ASSERT_NE(sb, nullptr);
  EXPECT_EQ(pixels(sb).width(), 384);
  EXPECT_EQ(pixels(sb).height(), 384);
  EXPECT_EQ(pixels(sb).pixel(5, 200), BLUE);  // the red strip was left out
  // The small ready-made bust comes first.
  fake.add("assets/characters/raina/profile_bust_small.png", Image(77, 77, RED));
  fake.add("assets/characters/raina/profile_bust.png", Image(600, 600, RED));
  EXPECT_EQ(pixels(TeamRoster::portrait_profile("raina")).width(), 77);
  // orrin: the front picture cut by his rectangle, 256 x 256.
  fake.add("assets/characters/orrin/profile_front.png", Image(500, 500, RED));
  Picture ob = TeamRoster::portrait_profile("orrin");
  ASSERT_NE(ob, nullptr);
  EXPECT_EQ(pixels(ob).width(), 256);
  EXPECT_EQ(pixels(ob).pixel(250, 128).a, 0);  // the rectangle reaches past the picture's right edge
  // stella has no front rectangle: her painted portrait.
  fake.add("assets/characters/stella/profile_front.png", Image(500, 500, RED));
  fake.add("assets/characters/stella/stella2d.png", Image(1000, 1500, BLUE));
  EXPECT_EQ(TeamRoster::portrait_profile("stella"), TeamRoster::portrait_2d("stella"));
}

TEST(TeamRosterArt, ShardHeadFallsBackInOrder) {
  FakeArt fake;
  fake.add("assets/characters/vesper/profile_shard_small.png", Image(50, 50, RED));
  EXPECT_EQ(pixels(TeamRoster::portrait_shard("vesper")).width(), 50);
  fake.add("assets/characters/raina/profile_bust_small.png", Image(70, 70, RED));
  EXPECT_EQ(TeamRoster::portrait_shard("raina"), TeamRoster::portrait_profile("raina"));
  fake.add("assets/characters/mira/anim/idle/f0.png", Image(128, 128, RED));
  EXPECT_EQ(TeamRoster::portrait_shard("mira"), TeamRoster::portrait("mira"));
  EXPECT_EQ(TeamRoster::portrait_shard("eldrin"), nullptr);
}

TEST(TeamRosterArt, ShardFadeIsASoftCorneredSquare) {
  EXPECT_DOUBLE_EQ(TeamRoster::shard_fade(0.5, 0.5), 1.0);
  EXPECT_DOUBLE_EQ(TeamRoster::shard_fade(0.5 + 0.35, 0.5), 1.0);  // d = 0.7
  EXPECT_DOUBLE_EQ(TeamRoster::shard_fade(1.0, 0.5), 0.0);         // d = 1
  EXPECT_DOUBLE_EQ(TeamRoster::shard_fade(0.0, 0.0), 0.0);
  EXPECT_NEAR(TeamRoster::shard_fade(0.93, 0.5), 0.5, 0.05);  // d = 0.86, the middle of the fade
  // Corners fade earlier than edge midpoints at the same distance along an axis.
  EXPECT_LT(TeamRoster::shard_fade(0.9, 0.9), TeamRoster::shard_fade(0.9, 0.5));
  auto m = TeamRoster::shard_head_material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m, TeamRoster::shard_head_material());  // one shared material
  EXPECT_NE(m->shader()->fragment_code().find("smoothstep(0.72, 1.0, d)"), std::string::npos);
}

TEST(TeamRosterArt, MonsterIcons) {
  FakeArt fake;
  EXPECT_EQ(TeamRoster::monster_icon(""), nullptr);
  // Painted frame with a 200 x 300 visible box: a 310 x 310 square resized to 128 x 128.
  fake.add("assets/monsters/rift_imp/anim2d_small/idle/f0.png", with_box(400, 400, {20, 40, 200, 300}));
  Picture painted = TeamRoster::monster_icon("rift_imp");
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(pixels(painted).width(), 128);
  EXPECT_EQ(pixels(painted).height(), 128);
  EXPECT_EQ(pixels(painted).pixel(64, 64), RED);
  EXPECT_EQ(pixels(painted).pixel(2, 64).a, 0);  // the side margin
  // Pixel frame with a 40 x 50 box: a 60 x 60 icon at its own size, box in the middle.
  fake.add("assets/monsters/cursed_bunny/anim/idle/f0.png", with_box(96, 96, {7, 3, 40, 50}, BLUE));
  Picture px = TeamRoster::monster_icon("cursed_bunny");
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(pixels(px).width(), 60);
  EXPECT_EQ(pixels(px).pixel(10, 5), BLUE);
  EXPECT_EQ(pixels(px).pixel(9, 5).a, 0);
  // A painted frame without visible pixels is skipped for the pixel frame.
  fake.add("assets/monsters/rift_phantom/anim2d_small/idle/f0.png", Image(50, 50));
  fake.add("assets/monsters/rift_phantom/anim/idle/f0.png", with_box(30, 30, {0, 0, 10, 10}));
  EXPECT_EQ(pixels(TeamRoster::monster_icon("rift_phantom")).width(), 20);
  // A monster with only pose pictures (the world titan) is drawn from its idle pose.
  fake.add("assets/monsters/world_titan/poses/idle.png", with_box(600, 500, {100, 50, 400, 400}));
  EXPECT_EQ(pixels(TeamRoster::monster_icon("world_titan")).width(), 128);
  // A miss is remembered.
  EXPECT_EQ(TeamRoster::monster_icon("ghost_slime"), nullptr);
  int before = fake.lookups();
  EXPECT_EQ(TeamRoster::monster_icon("ghost_slime"), nullptr);
  EXPECT_EQ(fake.lookups(), before);
  // Sizes are cached apart.
  EXPECT_EQ(pixels(TeamRoster::monster_icon("rift_imp", 64)).width(), 64);
}

TEST(TeamRosterArt, MembersListEveryOwnedCopy) {
  test::BackendScope scope;
  FakeArt fake;
  scope.sign_in(json::parse(R"({"heroes":[{"hero_id":"lumi"},{"hero_id":"eldrin"}]})"),
                json::parse(R"([{"id":"eldrin#1","hero_id":"eldrin","level":4},
                                {"id":"lumi#3","hero_id":"lumi","level":2},
                                {"id":"lumi#1","hero_id":"lumi","level":9}])"));
  fake.add("assets/characters/lumi/anim/idle/f0.png", Image(100, 100, RED));
  auto list = TeamRoster::members();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].copy_id, "lumi#1");
  EXPECT_EQ(list[0].level, 9);
  EXPECT_EQ(list[1].copy_id, "lumi#3");
  EXPECT_EQ(list[2].copy_id, "eldrin#1");
  EXPECT_EQ(list[0].hero_data.hero_id, "lumi");
  EXPECT_EQ(list[0].hero_data.hero_name, "Lumi");
  EXPECT_EQ(list[0].hero_data.copy_id, "lumi#1");
  EXPECT_EQ(list[2].hero_data.role, HeroRole::DEFENSE);
  EXPECT_TRUE(list[0].is_ranged);
  EXPECT_FALSE(list[2].is_ranged);
  ASSERT_NE(list[0].portrait, nullptr);
  EXPECT_EQ(pixels(list[0].portrait).width(), 42);  // lumi's pixel square
  EXPECT_EQ(list[2].portrait, nullptr);
  // Signed out: one level-1 copy of each of the eleven heroes.
  scope.backend().sign_out();
  auto offline = TeamRoster::members();
  ASSERT_EQ(offline.size(), 11u);
  EXPECT_EQ(offline[0].copy_id, "aiden#1");
  EXPECT_EQ(offline[0].level, 1);
}
