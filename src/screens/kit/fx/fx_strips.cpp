// The pictured effects: frame strips played in place or flown between units, the figure box,
// the bottom gap of foot strips, and the aegis dome. Pictures and measurements are looked up once
// per run and cached for every node (a miss too).
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "battle/battle_unit.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "screens/kit/visuals/unit_figure.hpp"

namespace torlune::screens::fx {

namespace {

float f(double v) { return static_cast<float>(v); }

struct Caches {
  std::map<std::string, render::TexturePtr> strips;  // null: remembered miss
  std::map<std::string, double> gaps;
  std::map<const render::Texture*, engine::Rect2> used;
  render::TexturePtr barrier;
};

Caches& caches() {
  static Caches c;
  return c;
}

// A node waiting for deletion still exists but must not be given new effects, so it counts as
// absent.
bool gone(const engine::Node* node) { return node == nullptr || node->is_queued_for_deletion(); }

// The node effects on a unit hang on: its overlay anchor, which stands on the unit's spot.
engine::Node& fx_parent(battle::BattleUnit& unit) { return overlay::UnitAnchor::of(unit); }

}  // namespace

// A miss is stored as null and answered from then on without another lookup. A picture that turns
// up later is seen only after put_picture, put_stand_in or clear_caches.
render::TexturePtr SkillFx::cached_picture(const std::string& path) {
  auto& strips = caches().strips;
  if (auto it = strips.find(path); it != strips.end()) return it->second;
  render::TexturePtr tex = render::TextureCache::shared().get(path);
  strips.emplace(path, tex);
  return tex;
}

render::TexturePtr SkillFx::strip_picture(const std::string& name) {
  return cached_picture("assets/effects/" + name + ".png");
}

void SkillFx::put_picture(const std::string& path, render::TexturePtr picture) {
  // Both caches get the picture, and the gap measured on the former one is dropped so that foot
  // strips are placed by the new art.
  render::TextureCache::shared().put(path, picture);
  caches().strips[path] = std::move(picture);
  caches().gaps.erase(path);
}

void SkillFx::put_stand_in(const std::string& path, render::TexturePtr picture) {
  auto& strips = caches().strips;
  auto it = strips.find(path);
  if (it != strips.end() && it->second) return;  // a picture (or a stand-in) is already there
  if (render::TextureCache::shared().get(path)) return;
  strips[path] = std::move(picture);
  caches().gaps.erase(path);
}

void SkillFx::clear_caches() { caches() = Caches{}; }

// Finds how much of a strip's height lies empty below the art, as a fraction. Each square frame is
// scanned upward from its bottom row to the first row with enough lit pixels, and the median over
// the frames is taken, so a single odd frame does not shift the whole strip.
double SkillFx::bottom_gap_of(const render::Image& image) {
  const int h = image.height();
  if (h <= 0 || image.width() <= 0) return 0.0;
  const int count = std::max(1, image.width() / h);
  // Every second column is sampled. At a height of 64 that is 32 samples a row, of which 3 must be
  // lit, and the scan stops after 38 rows.
  const int need = static_cast<int>(std::floor(0.06 * h));
  const int rows = std::min(h, static_cast<int>(std::floor(0.6 * h)));
  std::vector<int> gaps;
  for (int frame = 0; frame < count; ++frame) {
    for (int row = 0; row < rows; ++row) {
      const int y = h - 1 - row;
      int lit = 0;
      for (int x = frame * h; x < (frame + 1) * h; x += 2) {
        const render::Rgba8 px = image.pixel(x, y);
        // Brightest channel times alpha, so black pixels count as empty just like transparent
        // ones.
        const double light = std::max({px.r, px.g, px.b}) / 255.0 * (px.a / 255.0);
        if (light > 0.25) ++lit;
      }
      // A frame with no such row in its lower part adds nothing to the list and does not pull the
      // median toward zero.
      if (lit >= need) {
        gaps.push_back(row);
        break;
      }
    }
  }
  if (gaps.empty()) return 0.0;
  std::sort(gaps.begin(), gaps.end());
  // With gaps of 4, 6 and 20 rows at height 64 this picks 6, giving about 0.094. The clamp below
  // keeps the strip from sinking by more than 0.3 of its size.
  const int row = gaps[gaps.size() / 2];
  return std::clamp(static_cast<double>(row) / h, 0.0, 0.3);
}

double SkillFx::strip_gap(const std::string& path) {
  auto& gaps = caches().gaps;
  if (auto it = gaps.find(path); it != gaps.end()) return it->second;
  const render::TexturePtr tex = cached_picture(path);
  // A texture that has no image to read gets a gap of 0, and that answer is cached as well.
  const double gap = tex && tex->has_image() ? bottom_gap_of(tex->image()) : 0.0;
  gaps.emplace(path, gap);
  return gap;
}

SkillFx::StripAnswer SkillFx::spawn_strip(engine::Node* parent, const std::string& strip, Vec2 local_pos, double size,
                                          double fx_life, double fx_delay, bool foot, bool flip, double fps,
                                          Vec2 travel, double alpha) {
  // The first field of the answer tells the caller to stop. It is false when nothing can be shown
  // here, so the caller may draw something else.
  if (gone(parent) || !strip_picture(strip)) return {false, nullptr};
  // Low quality leaves the strip out on purpose and still answers true, otherwise the caller would
  // draw its fallback instead.
  if (quality() < 1) return {true, nullptr};
  const bool moves = travel.x != 0 || travel.y != 0;
  // Foot strips on one parent overlap on the same ground, so each one already there dims the
  // newcomer: 1, 0.7, 0.4, then 0.35 as the floor. Travelling strips are not dimmed.
  if (foot && !moves) {
    int count = 0;
    for (engine::Node* n : parent->get_children()) {
      auto* other = dynamic_cast<SkillFx*>(n);
      if (other != nullptr && other->kind == Kind::STRIP && other->strip_foot) ++count;
    }
    alpha *= std::max(0.35, 1.0 - 0.3 * count);
  }
  // A strip uses the common fields in its own way: radius is the full side of the square and
  // to_pos the travel. White leaves the picture's colours unchanged.
  auto node = make(Kind::STRIP, local_pos, {1, 1, 1, 1}, fx_life, size, fx_delay, travel);
  node->strip_name = strip;
  node->strip_foot = foot;
  node->strip_flip = flip;
  node->strip_fps = fps;
  node->strip_alpha = alpha;
  // The parent takes ownership; the pointer handed back is only for adjusting the node, such as
  // tinting it.
  return {true, parent->add_child(std::move(node))};
}

// Answers -1 when there is no picture to take a frame from.
int SkillFx::strip_frame() const {
  const render::TexturePtr tex = strip_picture(strip_name);
  if (!tex || tex->height() <= 0) return -1;
  const int count = std::max(1, tex->width() / tex->height());
  // progress * life is the elapsed time in seconds: life 0.6 at half progress and 10 fps gives
  // step 3. The tiny addition stops a product that lands just below a whole number from showing
  // the frame before.
  const int step = static_cast<int>(std::floor(progress * life * strip_fps + 1e-9));
  const bool moves = to_pos.x != 0 || to_pos.y != 0;
  // A flying strip loops for as long as it travels; one played in place stops on its last frame.
  return moves ? step % count : std::min(count - 1, step);
}

void SkillFx::_draw_strip(render::Canvas& c) const {
  const render::TexturePtr tex = strip_picture(strip_name);
  if (!tex || tex->height() <= 0) return;
  const double p = progress;
  const float cell = f(tex->height());
  const int shown = strip_frame();
  const bool moves = to_pos.x != 0 || to_pos.y != 0;
  // A flying strip fades in over the first 8 percent and out over the last 14, while one in place
  // is at full strength at once and fades in the last quarter.
  const double fade = moves ? smoothstep(0, 0.08, p) * (1 - smoothstep(0.86, 1, p)) : 1 - smoothstep(0.75, 1, p);
  const float side = f(radius);
  engine::Rect2 dst{-side / 2, -side / 2, side, side};
  // Stands the square on the position and then lowers it by the empty rows below the art. With
  // side 100 and gap 0.1 it spans -90 to 10, and the art itself touches 0.
  if (strip_foot) dst.position.y = -side + f(radius * strip_gap("assets/effects/" + strip_name + ".png"));
  engine::Rect2 src{shown * cell, 0, cell, cell};
  if (strip_flip) {
    // Mirrored about the position: the square moves to the other side and its source runs right
    // to left; the travel is added afterwards, so the path keeps its direction.
    dst.position.x = -dst.position.x - side;
    src = {shown * cell + cell, 0, -cell, cell};
  }
  if (moves) dst.position += to_pos * f(ease(p, 0.8));
  c.draw_texture_rect_region(tex, dst, src, {1, 1, 1, f(std::clamp(fade * strip_alpha, 0.0, 1.0))});
}

// --- figure box -----------------------------------------------------------------------------

engine::Rect2 SkillFx::figure_box(const battle::BattleUnit& unit) {
  // Measures the opaque part of the figure's first idle frame and carries it through the figure's
  // and sprite's transforms. An empty rectangle means that no measure could be had, and callers
  // test the height for that.
  auto* figure = dynamic_cast<visuals::UnitFigure*>(unit.visual_sprite);
  if (figure == nullptr || gone(figure)) return {};
  render::AnimatedSprite2D* sprite = figure->animated_sprite();
  if (sprite == nullptr || !sprite->sprite_frames()) return {};
  const auto& frames = *sprite->sprite_frames();
  // Idle is preferred over the animation now playing, so the box does not change with the pose of
  // the moment.
  const std::string anim = frames.has_animation("idle") ? "idle" : sprite->animation();
  const render::SpriteAnimation* a = frames.animation(anim);
  if (a == nullptr || a->frames.empty() || !a->frames.front().texture) return {};
  const render::TexturePtr& tex = a->frames.front().texture;
  auto& used = caches().used;
  auto it = used.find(tex.get());
  // Scanning the alpha of a whole image is slow, so it is done once per texture. A texture without
  // an image stores an empty box, which ends at the height check below.
  if (it == used.end()) {
    engine::Rect2 box;
    if (tex->has_image()) {
      const render::PixelRect r = tex->image().alpha_bounds(0);
      box = {f(r.x), f(r.y), f(r.w), f(r.h)};
    }
    it = used.emplace(tex.get(), box).first;
  }
  const engine::Rect2 box = it->second;
  if (box.size.y <= 0) return {};
  Vec2 origin = sprite->offset();
  // A centred sprite draws its texture around the origin, so the top left corner lies half the
  // texture size before it.
  if (sprite->is_centered()) origin -= tex->size() * 0.5f;
  float left = origin.x + box.position.x, right = left + box.size.x;
  // Flipping mirrors about x = 0, so the edges swap as well as change sign: -20 to 30 becomes -30
  // to 20.
  if (sprite->is_flipped_h()) {
    const float l = -right;
    right = -left;
    left = l;
  }
  const float top = origin.y + box.position.y, bottom = top + box.size.y;
  const engine::Transform2D xf = figure->get_transform() * sprite->get_transform();
  const Vec2 a1 = xf.xform({left, top}), b1 = xf.xform({right, bottom});
  // A negative scale in the transforms can swap the two corners, so they are sorted again before
  // the size is taken.
  const Vec2 lo{std::min(a1.x, b1.x), std::min(a1.y, b1.y)}, hi{std::max(a1.x, b1.x), std::max(a1.y, b1.y)};
  return {lo, hi - lo};
}

// --- the aegis dome -------------------------------------------------------------------------

double SkillFx::_cast_softness() {
  // Loads the dome picture as a side effect, which aegis_barrier relies on. Unlike the strips, a
  // miss is not remembered here and the next call asks again.
  Caches& c = caches();
  if (!c.barrier) c.barrier = render::TextureCache::shared().get(BARRIER_PICTURE);
  return c.barrier ? 0.4 : 1.0;
}

SkillFx* SkillFx::barrier_of(const battle::BattleUnit& unit) {
  auto* anchor = unit.get_node(overlay::UnitAnchor::NAME);
  return anchor != nullptr ? dynamic_cast<SkillFx*>(anchor->get_node(BARRIER_NODE)) : nullptr;
}

void SkillFx::aegis_barrier_remove(battle::BattleUnit& unit) {
  if (gone(&unit)) return;
  SkillFx* dome = barrier_of(unit);
  if (dome == nullptr) return;
  // The new name goes on before the fade: barrier_of no longer finds the old dome, and a fresh one
  // can take BARRIER_NODE while the old one is still fading out.
  dome->set_name(FADING_BARRIER_NODE);
  dome->fade_out_and_free();
}

SkillFx* SkillFx::aegis_barrier(battle::BattleUnit& unit, double fx_delay) {
  if (gone(&unit)) return nullptr;
  // Any dome already standing is sent off first, so a renewed barrier does not leave two at full
  // strength.
  aegis_barrier_remove(unit);
  unit._sound_after("aegis_barrier", fx_delay, -8.0);
  auto node = make(Kind::BARRIER, {0, 0}, AEGIS_COLOR, BARRIER_FADE_IN, 40, fx_delay);
  node->set_name(BARRIER_NODE);
  // Starting sizes for a unit whose figure cannot be measured: the dome sits well above the origin
  // with its ring near it, or around the origin with the ring 40 below.
  const bool feet = unit.visual_sprite != nullptr && unit.visual_sprite->offers_play_animation();
  if (feet) {
    node->dome_center = {0, -50};
    node->dome_rx = 60;
    node->dome_ry = 70;
    node->ring_y = -2;
  } else {
    node->dome_center = {0, -4};
    node->dome_rx = 48;
    node->dome_ry = 46;
    node->ring_y = 40;
  }
  node->ring_r = 50;
  const engine::Rect2 box = figure_box(unit);
  // A measured figure replaces those sizes. A box 60 wide and 100 tall gives ry 62, rx 40 (38
  // raised to 0.4 of the height), a ring of 34.4 and a centre at y = -48, which takes the feet to
  // be at y = 0.
  if (box.size.y > 20) {
    const double tall = box.size.y;
    node->dome_ry = tall / 2 + 12;
    node->dome_rx = std::clamp(box.size.x / 2.0 + 8, 0.4 * tall, 0.56 * tall);
    node->dome_center = {box.position.x + box.size.x / 2, f(-tall / 2 + 2)};
    node->ring_y = -2;
    node->ring_r = 0.86 * node->dome_rx;
  }
  // Called for its loading only; it has to come before the cached picture is read on the next
  // line.
  _cast_softness();
  node->barrier_tex = caches().barrier;
  return fx_parent(unit).add_child(std::move(node));
}

void SkillFx::_draw_barrier(render::Canvas& c) const {
  // The pulse and frames follow the clock and not progress, which here serves only as the fade-in.
  // Outside the tree there is no clock to ask, so the time is 0.
  const double ms = is_inside_tree() ? tree().real_time() * 1000.0 : 0.0;
  // Swings between 0 and 1 about every 1.6 seconds.
  const double pulse = 0.5 + 0.5 * std::sin(ms / 260.0);
  const double fade = ease(progress, 0.5);
  const Vec2 ring_at{dome_center.x, f(ring_y)};
  // Sets and clears its own transform, so it can follow any of the drawing below.
  auto ground_ring = [&](double a, double width) {
    c.draw_set_transform(ring_at, 0, {1, 0.3f});
    c.draw_arc({0, 0}, f(ring_r), 0, engine::TAU, 36, _faded(a), f(width));
    c.draw_set_transform({0, 0});
  };
  if (barrier_tex) {
    const int frame = static_cast<int>(std::floor(ms / 90.0)) % BARRIER_FRAMES;
    const float fw = f(barrier_tex->width() / double(BARRIER_FRAMES)), fh = f(barrier_tex->height());
    // The width is at least what the cell's own shape asks for at this height, so a slim dome does
    // not squeeze the picture. With square cells, ry 50 and rx 40 the height is 110, and the width
    // becomes 110 instead of 88.
    const double h = 2.2 * dome_ry, w = std::max(2.2 * dome_rx, h * fw / std::max(1.0f, fh));
    c.draw_texture_rect_region(barrier_tex, {dome_center.x - f(w / 2), dome_center.y - f(h / 2), f(w), f(h)},
                               {frame * fw, 0, fw, fh}, {1, 1, 1, f(std::clamp(BARRIER_LIGHT * fade, 0.0, 1.0))});
    ground_ring((0.3 + 0.2 * pulse) * fade, 3);
    return;
  }
  // Without the picture the dome is built from a faint fill, a pulsing rim, a thinner inner line
  // and a highlight.
  const Vec2 radii{f(dome_rx), f(dome_ry)};
  c.draw_ellipse(dome_center, radii, _faded((0.1 + 0.06 * pulse) * fade), true, -1, false, 40);
  c.draw_ellipse(dome_center, radii, _faded((0.75 + 0.2 * pulse) * fade), false, 3, false, 40);
  c.draw_ellipse(dome_center, {f(dome_rx - 6), f(dome_ry - 8)}, _faded(0.35 * fade), false, 2, false, 40);
  // The highlight is a circular arc squeezed to the dome's proportions, so it follows the curve of
  // the rim; the max avoids dividing by zero.
  c.draw_set_transform(dome_center, 0, {1, f(dome_ry / std::max(1.0, dome_rx))});
  c.draw_arc({0, 0}, f(dome_rx - 10), 1.15f * engine::PI, 1.5f * engine::PI, 10, Color{1, 1, 1, f(std::clamp(0.7 * fade, 0.0, 1.0))}, 3);
  c.draw_set_transform({0, 0});
  ground_ring((0.6 + 0.3 * pulse) * fade, 5);
}

}  // namespace torlune::screens::fx
