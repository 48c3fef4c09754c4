/*
 * Spawns the short-lived light effects of a titan's slam and breath under a given parent node. The
 * static calls fill in each node completely, hand it to the parent and keep no pointer; the node
 * then ages in _process, draws itself from that age and frees itself when its time is up. Nothing
 * else links the nodes of one attack, so they stay in step only because they are added together
 * and share the same delays and durations. A missing strip picture drops that strip, while the
 * beam draws lines and circles in place of its own pictures.
 */
#include "screens/kit/visuals/titan_fx.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/battle_unit.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "render/canvas.hpp"
#include "render/canvas_layer.hpp"
#include "screens/kit/fx/dungeon_fx.hpp"
#include "screens/kit/fx/skill_fx.hpp"

namespace torlune::screens::visuals {
namespace {

using fx::SkillFx;
constexpr double PI = 3.14159265358979323846;
constexpr Vec2 FIELD{1152, 648};

bool effects_on() { return SkillFx::quality() > 0; }

// Frames of a strip picture: square cells as wide as the picture is high, in one row.
int frame_count(const render::TexturePtr& picture) {
  // Never below one, since callers use the result as a divisor in modulo and as an upper bound for
  // cell indices.
  if (!picture || picture->height() <= 0) return 1;
  return std::max(1, picture->width() / picture->height());
}

Color with_alpha(Color c, double a) { return {c.r, c.g, c.b, static_cast<float>(std::clamp(a, 0.0, 1.0))}; }

}  // namespace

// ---- the three calls ------------------------------------------------------------------------

void TitanFx::strip(engine::Node* parent, const std::string& strip_name, Vec2 at, Vec2 size, double life, Color color,
                    double ground, double delay, int z) {
  // With no parent, effects turned off or no such picture, the call quietly adds nothing.
  if (parent == nullptr || !effects_on()) return;
  render::TexturePtr picture = SkillFx::strip_picture(strip_name);
  if (!picture) return;
  auto node = std::make_unique<TitanStrip>();
  node->picture = std::move(picture);
  node->size = size;
  node->life = life;
  // The node joins the tree at once and waits out the delay itself, drawing nothing until then.
  node->delay = delay;
  node->ground = ground;
  // STRIP_LIGHT replaces whatever alpha the caller's colour had.
  node->tint = with_alpha(fx::DungeonFx::lightened(color, 0.2), STRIP_LIGHT);
  node->set_position(at);
  // Makes the z index absolute, so the parent's own z does not shift the effect.
  node->set_z_as_relative(false);
  node->set_z_index(z);
  parent->add_child(std::move(node));
}

// The wave runs towards smaller x, so a hero 500 to the left of the impact waits 500 / WAVE_SPEED
// seconds. One at or beyond the impact point hops at once.
double TitanFx::hop_delay(double impact_x, double hero_x) { return std::max(0.0, (impact_x - hero_x) / WAVE_SPEED); }

double TitanFx::visible_left(const engine::Node& node) {
  if (!node.is_inside_tree()) return 0;
  const Vec2 visible = render::canvas_size(node.tree());
  // The field is taken as centred, so half of any extra canvas width lies left of zero: a canvas
  // 1400 wide gives -124, and one of 1152 or less gives 0.
  return -std::max(0.0f, (visible.x - FIELD.x) / 2.0f);
}

// Reaches from 50 right of the impact to 60 beyond the visible left edge, but is at least 760. An
// impact at 900 with the edge at -124 gives 1134.
double TitanFx::fissure_width(double impact_x, double left) { return std::max(760.0, impact_x + 50 - (left - 60)); }

std::vector<double> TitanFx::breath_impact_delays(double charge, double fire) {
  std::vector<double> out;
  // Four evenly spaced moments within the first 85 percent of the firing time. A charge of 0.5 and
  // a fire of 1 give about 0.61, 0.82, 1.03 and 1.24 s.
  for (double p : {0.125, 0.375, 0.625, 0.875}) out.push_back(charge + fire * p * 0.85);
  return out;
}

void TitanFx::slam(engine::Node* parent, Vec2 at, Color color, const std::vector<battle::BattleUnit*>& heroes) {
  if (parent == nullptr || !effects_on()) return;
  auto node = std::make_unique<TitanFx>();
  node->tint = color;
  node->set_position(at);
  node->set_z_as_relative(false);
  node->set_z_index(SLAM_Z);
  parent->add_child(std::move(node));
  strip(parent, "titan_impact", at, {600, 600}, 0.8, color, 0.83);
  const double width = fissure_width(at.x, visible_left(*parent));
  // The strip is placed by its centre, so half the width is taken off to keep its right edge at 50
  // past the impact.
  strip(parent, "titan_fissure", {static_cast<float>(at.x + 50 - width / 2), at.y + 4},
        {static_cast<float>(width), 460}, 0.95, color, 0.83, 0.04);
  for (battle::BattleUnit* hero : heroes) {
    // Heroes that are dead, have no sprite or are outside the tree do not hop.
    if (!battle::BattleUnit::exists_alive(hero) || hero->visual_sprite == nullptr || !hero->is_inside_tree()) continue;
    auto* figure = dynamic_cast<render::Node2D*>(hero->visual_sprite);
    if (figure == nullptr) continue;
    // The hop is applied as a change of the figure's y, so whatever else moves it is kept.
    auto lifted = std::make_shared<float>(0.0f);
    // The last lift is held in a shared pointer, so both tween steps below continue from the same
    // value. Going from -10 to -14 moves the figure by -4, and the changes of a full hop add up to
    // zero.
    auto lift = [figure, lifted](float y) {
      Vec2 p = figure->position();
      p.y += y - *lifted;
      *lifted = y;
      figure->set_position(p);
    };
    auto& tw = engine::create_tween(hero);
    // The hop waits for the wave, rises in 0.07 s slowing towards the top and falls in 0.13 s
    // gathering speed.
    tw.tween_interval(hop_delay(at.x, hero->position.x));
    tw.tween_method<float>(lift, 0.0f, static_cast<float>(-HOP), 0.07).trans(engine::Trans::Quad).ease(engine::Ease::Out);
    tw.tween_method<float>(lift, static_cast<float>(-HOP), 0.0f, 0.13).trans(engine::Trans::Quad).ease(engine::Ease::In);
  }
}

void TitanFx::breath(engine::Node* parent, Vec2 mouth, Vec2 near, Vec2 far, Color color, double charge, double fire) {
  if (parent == nullptr || !effects_on()) return;
  auto beam = std::make_unique<TitanBeam>();
  beam->tint = color;
  // The beam draws around the mouth, its own origin, so both targets are made relative to it. The
  // impact strips below are children of the parent and keep the parent's coordinates.
  beam->near = near - mouth;
  beam->far = far - mouth;
  beam->charge = charge;
  beam->fire = fire;
  beam->set_position(mouth);
  beam->set_z_as_relative(false);
  beam->set_z_index(BEAM_Z);
  parent->add_child(std::move(beam));
  // Lasts 0.06 s into the shot to cover the beam's opening. A ground of 0.5 centres the strip on
  // the mouth.
  strip(parent, "titan_charge", mouth, {330, 330}, charge + 0.06, color, 0.5, 0, CHARGE_Z);
  const auto delays = breath_impact_delays(charge, fire);
  // These must match the shares in breath_impact_delays in number and order, because place and
  // delay are paired by index.
  const double shares[] = {0.125, 0.375, 0.625, 0.875};
  for (int i = 0; i < 4; ++i) {
    const Vec2 at = near + (far - near) * static_cast<float>(shares[i]);
    strip(parent, "titan_impact", at, {430, 430}, 0.7, color, 0.83, delays[static_cast<std::size_t>(i)]);
  }
}

// ---- the slam node --------------------------------------------------------------------------

void TitanFx::_enter_tree() { set_blend_mode(render::BlendMode::Add); }

void TitanFx::_process(double delta) {
  time += delta;
  queue_redraw();
  if (time >= LIFE) queue_free();
}

TitanFx::Wave TitanFx::wave(int w) const {
  Wave out;
  // Each later ring starts 0.11 s after the one before, grows 12 percent slower and is a quarter
  // of the first ring's alpha fainter.
  const double age = time - 0.11 * w;
  if (age <= 0) return out;
  out.radius = 30 + age * WAVE_SPEED * (1 - 0.12 * w);
  // Falls to zero once the radius reaches WAVE_REACH, after which _draw skips the ring.
  out.fade = std::clamp(1 - out.radius / WAVE_REACH, 0.0, 1.0);
  out.alpha = 0.2 * out.fade * (1 - 0.25 * w);
  return out;
}

void TitanFx::_draw(render::Canvas& canvas) {
  // A flash over the first 0.22 s, made of five nested discs. Their light adds up, so the centre
  // starts at 5 * 0.16 = 0.8 and the rim at 0.16.
  if (time < 0.22) {
    const double flash = 1 - time / 0.22;
    canvas.draw_set_transform({0, 0}, 0, {1, 0.45f});
    for (int i = 0; i < 5; ++i) {
      const double r = 150 * (1 - 0.17 * i) * (0.6 + 0.4 * flash);
      canvas.draw_circle({0, 0}, static_cast<float>(r), Color{1, 1, 1, static_cast<float>(0.16 * flash)});
    }
  }
  canvas.draw_set_transform({0, 0}, 0, {1, static_cast<float>(GROUND_TILT)});
  for (int w = 0; w < 3; ++w) {
    const Wave v = wave(w);
    if (v.fade <= 0) continue;
    // Draws only the half circle facing smaller x, the side the wave travels to. The line thins
    // from at most 56 down to 10 as it fades.
    canvas.draw_arc({0, 0}, static_cast<float>(v.radius), static_cast<float>(PI / 2), static_cast<float>(3 * PI / 2), 48,
                    with_alpha(tint, v.alpha), static_cast<float>(46 * v.fade + 10), true);
  }
  // Resets the squash used to lay the circles flat on the ground.
  canvas.draw_set_transform({0, 0});
}

// ---- strips ---------------------------------------------------------------------------------

void TitanStrip::_enter_tree() {
  set_blend_mode(render::BlendMode::Add);
  set_texture_filter(render::ItemTextureFilter::Linear);
}

void TitanStrip::_process(double delta) {
  age += delta;
  queue_redraw();
  if (age >= delay + life) queue_free();
}

int TitanStrip::frame() const {
  const double a = age - delay;
  // -1 tells _draw to show nothing. The check on life also guards the division below.
  if (a < 0 || !picture || life <= 0) return -1;
  const int count = frame_count(picture);
  // Plays the strip once: 8 cells over 0.8 s show cell 3 at 0.35 s. The cap holds the last cell if
  // a draw still comes at or after the end.
  return std::min(count - 1, static_cast<int>(std::floor(a / life * count)));
}

void TitanStrip::_draw(render::Canvas& canvas) {
  const int f = frame();
  if (f < 0) return;
  const float cell = static_cast<float>(picture->height());
  canvas.draw_texture_rect_region(picture, {-size.x / 2, static_cast<float>(-size.y * ground), size.x, size.y},
                                  {f * cell, 0, cell, cell}, tint);
}

// ---- the beam -------------------------------------------------------------------------------

void TitanBeam::_enter_tree() {
  set_blend_mode(render::BlendMode::Add);
  set_texture_filter(render::ItemTextureFilter::Linear);
  beam_picture = SkillFx::strip_picture("titan_beam");
  hit_picture = SkillFx::strip_picture("titan_beam_hit");
  // Only a flag: breath() spawns the charge strip as its own node, and the beam just needs to know
  // whether to draw a substitute.
  charge_picture = SkillFx::strip_picture("titan_charge") != nullptr;
}

void TitanBeam::_process(double delta) {
  age += delta;
  queue_redraw();
  if (age >= total_life()) queue_free();
}

Vec2 TitanBeam::end_point() const {
  // Stays at `near` until the charge is over and at `far` once the firing ends. `fire` divides
  // here, so it must be above zero.
  const double p = std::clamp((age - charge) / fire, 0.0, 1.0);
  // Eases in and out: a quarter of the way through the firing time the end has covered only about
  // 0.16 of the path.
  return near + (far - near) * static_cast<float>(p * p * (3 - 2 * p));
}

void TitanBeam::_draw(render::Canvas& c) {
  if (age < charge) {
    if (charge_picture) return;
    const double grow = age / charge;
    for (int i = 0; i < 10; ++i) {
      // Ten spokes about 36 degrees apart, turning at 3 radians a second and drawn in from 164 to
      // 14 as the charge grows.
      const double a = 0.628 * i + 3 * age;
      const double r = (1 - grow) * 150 + 14;
      const Vec2 d{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
      c.draw_line(d * static_cast<float>(r), d * static_cast<float>(0.45 * r), with_alpha(tint, 0.5 * grow), 4);
    }
    c.draw_circle({0, 0}, static_cast<float>(8 + 14 * grow), Color{1, 1, 1, 0.9f});
    return;
  }
  const double shot = age - charge;
  // Past the firing time nothing is drawn, even while the node is still alive.
  if (shot > fire) return;
  const Vec2 end = end_point();
  const double swell = 1 + 0.1 * std::sin(46 * age);
  // Opens over the first 0.07 s and closes over the last 0.1 s; the product is 0.5 at 0.035 s
  // after the start and again at 0.05 s before the end.
  const double open = std::clamp(shot / 0.07, 0.0, 1.0) * std::clamp((fire - shot) / 0.1, 0.0, 1.0);
  const Color light = with_alpha(fx::DungeonFx::lightened(tint, 0.2), 0.9 * open);
  if (beam_picture) {
    const double length = drawn_length(end.length());
    // Turns the x axis towards the end point, so the tiles can be laid out along x alone. It is
    // reset before the hit picture, which stays upright.
    c.draw_set_transform({0, 0}, std::atan2(end.y, end.x));
    _draw_tiled_beam(c, length, BEAM_CELL * swell, light);
    c.draw_set_transform({0, 0});
  } else {
    c.draw_line({0, 0}, end, with_alpha(tint, 0.7 * open), static_cast<float>(44 * swell));
    c.draw_line({0, 0}, end, Color{1, 1, 1, static_cast<float>(0.95 * open)}, static_cast<float>(20 * swell));
  }
  if (hit_picture) {
    const int count = frame_count(hit_picture);
    const int f = static_cast<int>(std::floor(age * 14)) % count;
    const float cell = static_cast<float>(hit_picture->height());
    const float side = static_cast<float>(330 * swell);
    // HIT_GROUND is the share of the picture above the end point, and the one-pixel inset keeps
    // the neighbouring cells out of the filtering.
    c.draw_texture_rect_region(hit_picture, {end.x - side / 2, end.y - side * static_cast<float>(HIT_GROUND), side, side},
                               {f * cell + 1, 0, cell - 2, cell}, light);
  } else {
    c.draw_circle(end, static_cast<float>(38 * swell), Color{1, 1, 1, static_cast<float>(0.85 * open)});
  }
}

void TitanBeam::_draw_tiled_beam(render::Canvas& c, double length, double size, Color light) const {
  const int count = frame_count(beam_picture);
  const double step = size * (1 - BLEND);
  // Begins one overlap before the mouth, so part of the first tile's fade-in falls behind it.
  double start = -BLEND * size;
  for (int index = 0; start < length; ++index, start += step) {
    // Each tile runs three cells ahead of the one before, so the repeat is less plain: with 8
    // cells the tiles start at 0, 3, 6 and 1.
    const int frame = (static_cast<int>(std::floor(age * 16)) + 3 * index) % count;
    // Each tile fades in, holds and fades out. Where two overlap, one falls as the next rises; the
    // alphas add up to one across the seam when the overlap is 0.3 of a tile.
    _beam_piece(c, frame, start, size, length, 0.0, 0.3, 0.0, 1.0, light);
    _beam_piece(c, frame, start, size, length, 0.3, 0.7, 1.0, 1.0, light);
    _beam_piece(c, frame, start, size, length, 0.7, 1.0, 1.0, 0.0, light);
  }
}

// Draws one slice of a tile, from share t0 to t1 with alpha a0 to a1. Colours run straight between
// the corners, so the slice is cut wherever the mouth or end ramp bends; otherwise the bend would
// be smoothed away.
void TitanBeam::_beam_piece(render::Canvas& c, int frame, double start, double size, double length, double t0,
                            double t1, double a0, double a1, Color light) const {
  double x0 = start + size * t0, x1 = start + size * t1;
  if (x1 <= -MOUTH_SOFT || x0 >= length) return;
  // The share across the tile and the alpha at a point x along the beam, on this piece's line.
  auto t_at = [&](double x) { return t0 + (t1 - t0) * (x - x0) / (x1 - x0); };
  auto a_at = [&](double x) { return a0 + (a1 - a0) * (x - x0) / (x1 - x0); };
  if (x0 < -MOUTH_SOFT) {
    const double cut = -MOUTH_SOFT;
    // Both values are worked out before x0, t0 and a0 change, because the lambdas read those
    // variables by reference.
    const double nt = t_at(cut), na = a_at(cut);
    x0 = cut, t0 = nt, a0 = na;
  }
  // Splits at the mouth, where its ramp reaches full. The half-unit margin keeps the two parts,
  // whose edges are recomputed with rounding, from being split there again.
  if (x0 < -0.5 && x1 > 0.5) {
    const double mt = t_at(0), ma = a_at(0);
    _beam_piece(c, frame, start, size, length, t0, mt, a0, ma, light);
    _beam_piece(c, frame, start, size, length, mt, t1, ma, a1, light);
    return;
  }
  // The end ramp starts to fall here, so this is the second place to cut, with the same margin.
  const double soft = length - END_SOFT;
  if (x0 < soft - 0.5 && x1 > soft + 0.5) {
    const double mt = t_at(soft), ma = a_at(soft);
    _beam_piece(c, frame, start, size, length, t0, mt, a0, ma, light);
    _beam_piece(c, frame, start, size, length, mt, t1, ma, a1, light);
    return;
  }
  // Trims the last tile at the beam's end, moving its picture share and alpha along with the edge.
  if (x1 > length) {
    const double nt = t_at(length), na = a_at(length);
    x1 = length, t1 = nt, a1 = na;
  }
  auto ramp = [&](double x) {
    return std::clamp((x + MOUTH_SOFT) / MOUTH_SOFT, 0.0, 1.0) * std::clamp((length - x) / END_SOFT, 0.0, 1.0);
  };
  // The ramps come last, on the final edges; applied before a split, they would be multiplied in
  // again by the recursive calls.
  a0 *= ramp(x0);
  a1 *= ramp(x1);
  const double cell = beam_picture->height();
  const double w = beam_picture->width();
  // Maps the share into this cell, one pixel in from its sides. Cell 2 of 256 pixels with a share
  // of 0.3 gives pixel 589.2, then divided by the picture's width.
  const float u0 = static_cast<float>((frame * cell + 1 + (cell - 2) * t0) / w);
  const float u1 = static_cast<float>((frame * cell + 1 + (cell - 2) * t1) / w);
  // BEAM_AXIS is the share of the tile above the beam's line, so the line stays in place when the
  // size swells.
  const float top = static_cast<float>(-BEAM_AXIS * size), bottom = static_cast<float>((1 - BEAM_AXIS) * size);
  const Vec2 pts[] = {{static_cast<float>(x0), top}, {static_cast<float>(x1), top}, {static_cast<float>(x1), bottom},
                      {static_cast<float>(x0), bottom}};
  const Vec2 uvs[] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
  const Color c0 = with_alpha(light, light.a * a0), c1 = with_alpha(light, light.a * a1);
  const Color cols[] = {c0, c1, c1, c0};
  c.draw_polygon(pts, cols, uvs, beam_picture);
}

}  // namespace torlune::screens::visuals
