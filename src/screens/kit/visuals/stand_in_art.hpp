#pragma once
// Drawn stand-in frames for the unit figures, used while no real frame pictures ship: every hero
// and monster gets its own silhouette and colours (from the hero's element and weapon, or the
// monster's element and body plan) and posed frames for each animation. One call paints one
// frame; the stand-in pack (StandInPack) decides which files exist and caches what it paints.
#include <string_view>

#include "render/image.hpp"

namespace torlune::screens::visuals {

struct StandInFrame {
  enum class Subject { Hero, Monster };
  // Pixel frames are painted hard-edged with a one-pixel outline; painted frames smooth.
  enum class Style { Pixel, Painted };

  Subject subject = Subject::Hero;
  std::string_view id;         // a known hero or monster id
  std::string_view animation;  // idle, idle_front, run, attack, special, ultimate, death
  int frame = 0;               // index inside the animation
  int frame_count = 1;         // frames of one cycle (the phase is frame / frame_count)
  Style style = Style::Painted;
  int size = 128;              // the square frame's side in pixels
  double feet_x = 64;          // the feet point in the frame
  double feet_y = 122;
  double figure_height = 100;  // standing height in frame pixels
};

render::Image draw_stand_in(const StandInFrame& frame);

// The head of a figure standing in a frame: a square around the topmost rows that are wide
// enough to be a head (thin staffs, tips and halos above it are passed over), kept inside the
// frame. Empty when the frame shows nothing.
render::PixelRect head_box(const render::Image& frame);

// The drawn part of a frame: the smallest rectangle holding everything drawn (`at`; empty when
// nothing is) and its pixels. The rest of the frame is clear, so this is all a cache needs to
// keep; `whole()` gives back the frame draw_stand_in gives.
struct StandInPart {
  int frame_size = 0;
  render::PixelRect at;
  render::Image image;
  render::Image whole() const;
};
StandInPart draw_stand_in_part(const StandInFrame& frame);

}  // namespace torlune::screens::visuals

namespace torlune::screens::visuals {

// The drawn world titan's pose pictures ("idle", "slam_up", ... "emerge_rise"), each on the
// titan's 1208 x 1056 canvas, and its pit ("base_pit_back", "base_pit_front", stored at 0.6 of
// their full size); an unknown name gives a clear canvas.
bool is_titan_pose(std::string_view picture);
render::Image draw_titan_pose(std::string_view picture);

}  // namespace torlune::screens::visuals
