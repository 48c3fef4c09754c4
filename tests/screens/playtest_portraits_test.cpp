// The hero portraits while the heroes' frames are the drawn stand-in figures: the catalogue's
// portrait squares were measured on the shipped frames, so a portrait cut there from a drawn
// figure showed a hat's corner, a headless body or a figure too small to read. Every portrait
// must show the hero's head.
#include <gtest/gtest.h>

#include "data/team_roster.hpp"
#include "render/vfs.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"

namespace {

using namespace torlune;
using data::TeamRoster;

struct Coverage {
  double whole = 0;     // opaque share of the picture
  double top_row = 0;   // opaque share of its first row
  bool upper = false;   // something opaque in the middle third of its upper third
};

Coverage coverage(const render::Image& img) {
  Coverage c;
  const int w = img.width(), h = img.height();
  long opaque = 0, first = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (img.pixel(x, y).a <= 128) continue;
      ++opaque;
      if (y == 0) ++first;
      if (y < h / 3 && x >= w / 3 && x < w * 2 / 3) c.upper = true;
    }
  }
  c.whole = double(opaque) / double(w * h);
  c.top_row = double(first) / double(w);
  return c;
}

TEST(PlaytestPortraits, EveryStandInPortraitShowsTheHeroHead) {
  screens::visuals::StandInPack::mount();  // as the game mounts it
  TeamRoster::set_asset_root({});
  for (const data::HeroEntry& hero : TeamRoster::HEROES) {
    SCOPED_TRACE(std::string(hero.id));
    const data::Picture pic = TeamRoster::portrait(hero.id);
    ASSERT_NE(pic, nullptr);
    const Coverage c = coverage(pic->image());
    EXPECT_GE(c.whole, 0.2) << "the figure fills a fair part of its portrait";
    EXPECT_LE(c.top_row, 0.5) << "the head is not cut off at the top";
    EXPECT_TRUE(c.upper) << "the head sits in the upper middle";
  }
}

TEST(PlaytestPortraits, AShippedFrameKeepsTheCataloguesSquare) {
  screens::visuals::StandInPack::mount();
  const data::HeroEntry& hero = TeamRoster::HEROES.front();
  // A shipped frame: opaque everywhere, so its pixels are not the drawn figure's.
  render::Image shipped(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) shipped.set_pixel(x, y, {uint8_t(x), uint8_t(y), 90, 255});
  }
  TeamRoster::set_picture_source({[&](const std::string& path) { return path == hero.frame; },
                                  [&](const std::string& path) -> std::optional<render::Image> {
                                    if (path == hero.frame) return shipped;
                                    return std::nullopt;
                                  }});
  const data::Picture pic = TeamRoster::portrait(hero.id);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->image().width(), hero.region.w);
  EXPECT_EQ(pic->image().height(), hero.region.h);
  EXPECT_EQ(pic->image().pixel(0, 0).r, hero.region.x) << "cut at the catalogue's corner";
  EXPECT_EQ(pic->image().pixel(0, 0).g, hero.region.y);
  TeamRoster::set_asset_root({});
}

}  // namespace
