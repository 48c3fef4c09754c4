/*
 * Turns a frame request into a picture by computing a phase from the frame index, choosing a look
 * and a pose for the subject, and painting both onto a square canvas. Heroes and humanoid monsters
 * share one drawing path, while the other body plans each have their own. The full picture and the
 * cropped part come from the same paint step, so they show the same figure. The head search works
 * on a finished image and needs none of this.
 */
#include "screens/kit/visuals/stand_in_art.hpp"

#include "screens/kit/visuals/stand_in_painter.hpp"

namespace torlune::screens::visuals {
namespace {

using namespace stand_in;

// Cycles divide by the frame count, so frame 7 of 8 gives 0.875 and the loop does not show its
// first pose twice. A count below 1 is treated as 1 to avoid dividing by zero.
float phase(const StandInFrame& f) {
  const int count = std::max(f.frame_count, 1);
  float t = static_cast<float>(f.frame) / static_cast<float>(count);
  if (f.animation == "death" || f.animation == "attack" || f.animation == "special" || f.animation == "ultimate") {
    // One-shot animations run from their first to their last frame inclusive.
    t = count > 1 ? static_cast<float>(f.frame) / static_cast<float>(count - 1) : 1.0f;
  }
  // Dropping the whole part would turn the last death frame, t = 1, into phase 0 and stand the
  // body up again; the added 1 keeps it down.
  return t - std::floor(t) + (t >= 1.0f && f.animation == "death" ? 1.0f : 0.0f);
}

// Paints the frame's figure onto `canvas` (of the frame's size).
void paint(render::SoftwareCanvas& canvas, const StandInFrame& f) {
  Painter pt(canvas, f);
  // A death frame past the end gives a phase above 1, for example frame 6 of 6 gives 1.2, and is
  // held at the final pose.
  const float t = std::min(phase(f), 1.0f);
  if (f.subject == StandInFrame::Subject::Hero) {
    const Look look = hero_look(f.id);
    draw_humanoid(pt, look, humanoid_pose(f.animation, t, look));
    return;
  }
  const MonsterLook* m = monster_look(f.id);
  // An unknown monster id leaves the canvas clear.
  if (m == nullptr) return;
  const MonsterPose mp = monster_pose(f.animation, t);
  switch (m->plan) {
    case Plan::Humanoid: {
      const Look look = humanoid_monster_look(*m);
      Pose hp = humanoid_pose(f.animation, t, look);
      hp.front = false;  // monsters have no front-facing pose
      draw_humanoid(pt, look, hp);
      break;
    }
    case Plan::Beast: draw_beast(pt, *m, mp); break;
    case Plan::Flyer: draw_flyer(pt, *m, mp); break;
    case Plan::Blob: draw_blob(pt, *m, mp); break;
    case Plan::Serpent: draw_serpent(pt, *m, mp); break;
    case Plan::Crab: draw_crab(pt, *m, mp); break;
  }
}

}  // namespace

render::Image draw_stand_in(const StandInFrame& f) {
  render::SoftwareCanvas canvas(f.size, f.size);
  paint(canvas, f);
  return canvas.take_image();
}

StandInPart draw_stand_in_part(const StandInFrame& f) {
  render::SoftwareCanvas canvas(f.size, f.size);
  paint(canvas, f);
  StandInPart part;
  part.frame_size = canvas.width();
  // The bounds are read first because they are the rectangle cut out of the canvas on the next
  // line.
  part.at = canvas.drawn_bounds();
  part.image = canvas.take_image(part.at);
  return part;
}

render::Image StandInPart::whole() const {
  render::Image out(frame_size, frame_size);
  out.blit(image, at.x, at.y);
  return out;
}

render::PixelRect head_box(const render::Image& frame) {
  const int w = frame.width(), h = frame.height();
  if (w <= 0 || h <= 0) return {};
  // For a 128 pixel frame the band is 24 columns either side of the middle, a head row needs 12
  // opaque pixels, and the box is 40 wide. It starts 5 rows above the found row, and its centre is
  // the mean x of the opaque pixels in 26 rows.
  const int band = std::max(4, w * 3 / 16);  // either side of the middle
  const int wide = std::max(3, w * 3 / 32);  // opaque pixels a head row holds at least
  auto opaque = [&](int x, int y) { return frame.pixel(x, y).a > 128; };
  int top = -1;
  for (int y = 0; y < h && top < 0; ++y) {
    int n = 0;
    for (int x = std::max(0, w / 2 - band); x < std::min(w, w / 2 + band); ++x) n += opaque(x, y);
    if (n >= wide) top = y;
  }
  if (top < 0) return {};
  const int side = std::max(8, h * 5 / 16);
  long sum = 0, count = 0;
  for (int y = top; y < std::min(h, top + side * 2 / 3); ++y) {
    for (int x = std::max(0, w / 2 - band); x < std::min(w, w / 2 + band); ++x) {
      if (opaque(x, y)) sum += x, ++count;
    }
  }
  const int cx = count ? int(sum / count) : w / 2;
  const int x0 = std::clamp(cx - side / 2, 0, std::max(0, w - side));
  const int y0 = std::clamp(top - side / 8, 0, std::max(0, h - side));
  return {x0, y0, std::min(side, w), std::min(side, h)};
}

}  // namespace torlune::screens::visuals
