/*
 * Builds the ground around a titan figure as a stack of child nodes, some behind its sprite and
 * some in front. TitanBase::build picks a variant from the pictures at hand, adds the layers after
 * the sprite and then moves the rear ones before it. The figure owns the nodes, while TitanBase
 * keeps plain pointers to those that set_tint recolours, so build has to run before a tint can
 * take effect. Flame strips and moving hazes count their own time in _process and derive each
 * drawn frame from it.
 */
#include "screens/kit/visuals/titan_base.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "render/canvas.hpp"
#include "render/image.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/kit/visuals/titan_shaders.hpp"

namespace torlune::screens::visuals {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr Color HAZE_TINT{0.9f, 0.92f, 0.97f, 1.0f};

double frac(double x) { return x - std::floor(x); }

// A base picture from the poses folder; null when it is missing or not a picture.
render::TexturePtr pose_picture(const char* file) {
  return render::TextureCache::shared().get(std::string(TitanBase::POSE_DIR) + file + ".png");
}

}  // namespace

// ---- LoopStrip ------------------------------------------------------------------------------

int LoopStrip::frames() const {
  // One frame is the least returned, so the modulo in mix() never divides by zero, even without a
  // picture.
  if (!picture || picture->height() <= 0) return 1;
  return std::max(1, picture->width() / picture->height());
}

LoopStrip::Mix LoopStrip::mix() const {
  const int count = frames();
  // Counts in cells, not seconds. With 8 cells at 9 fps, a time of 1.25 / 1.2 s gives 9.375, so
  // cell 1 is shown, cell 2 comes next and the blend is 0.375.
  const double a = (time + time_offset) * fps;
  const double whole = std::floor(a);
  Mix m;
  m.first = static_cast<int>(std::fmod(whole, count));
  // fmod keeps the sign of its input, so a negative time would otherwise give a negative cell
  // index.
  if (m.first < 0) m.first += count;
  m.second = (m.first + 1) % count;
  m.blend = a - whole;
  return m;
}

void LoopStrip::_enter_tree() {
  auto material = render::Material::create(loop_flame_shader());
  material->set_param("soft", soft);
  // The frame count is fixed here; a picture assigned later would be drawn with the old count in
  // the shader.
  material->set_param("frames", static_cast<float>(frames()));
  set_material(std::move(material));
  set_texture_filter(render::ItemTextureFilter::Linear);
}

void LoopStrip::_process(double delta) {
  time += delta;
  queue_redraw();
}

void LoopStrip::_draw(render::Canvas& canvas) {
  if (!picture) return;
  const float cell = static_cast<float>(picture->height());
  const Mix m = mix();
  // The node's origin lies on the ground line: `ground` is the share of the height above it, so
  // 0.885 of a 250 high strip puts 221.25 above and the rest below.
  const render::Rect2 rect{-size.x / 2, static_cast<float>(-size.y * ground), size.x, size.y};
  auto cell_at = [&](int index, double alpha) {
    // One pixel is left out at each side of the cell, so linear filtering does not pull in the
    // neighbouring cell's edge.
    canvas.draw_texture_rect_region(picture, rect, {index * cell + 1, 0, cell - 2, cell},
                                    Color{tint.r, tint.g, tint.b, static_cast<float>(strength * alpha)});
  };
  // The two alphas add up to `strength`, which keeps the brightness level during the cross-fade.
  // With a single cell both draws use the same one.
  cell_at(m.first, 1 - m.blend);
  cell_at(m.second, m.blend);
}

// ---- GroundHaze -----------------------------------------------------------------------------

GroundHaze::GroundHaze(Mode m, double w) : Node2D("GroundHaze"), mode(m), width(w) {}

const render::TexturePtr& GroundHaze::blob() {
  static const render::TexturePtr shared = [] {
    const render::GradientStop stops[] = {{0.0f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
    return render::Texture::from_image(render::Image::radial_gradient(128, 128, stops, {0.5f, 0.5f}, 0.5f),
                                       "titan_haze_blob");
  }();
  return shared;
}

void GroundHaze::_enter_tree() {
  // Makes the shared picture on entry, so the first draw does not have to build it.
  blob();
  set_texture_filter(render::ItemTextureFilter::Linear);
  if (mode == Mode::Glow) set_blend_mode(render::BlendMode::Add);
  queue_redraw();
}

void GroundHaze::_process(double delta) {
  time += delta;
  // The shadow does not depend on time, so the one redraw queued on entry is enough for it.
  if (mode != Mode::Shadow) queue_redraw();
}

void GroundHaze::_draw_blob(render::Canvas& c, Vec2 centre, Vec2 size, Color color) const {
  c.draw_texture_rect(blob(), {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}, false, color);
}

void GroundHaze::_draw(render::Canvas& c) {
  const float w = static_cast<float>(width);
  switch (mode) {
    case Mode::Shadow:
      // Spans from 1.02 widths left of the origin to 0.08 right of it, and from 46 above to 64
      // below.
      c.draw_texture_rect(blob(), {-1.02f * w, -46, 1.1f * w, 110}, false, Color{0, 0, 0.03f, 0.6f});
      return;
    case Mode::Mist:
      for (int i = 0; i <= 8; ++i) {
        // Runs from 0 to COVER, so the nine blobs spread over about half the width, leftwards from
        // the origin.
        const double along = i / 8.0 * COVER;
        const Vec2 size{static_cast<float>(300 + 70 * std::sin(2.3 * i)), static_cast<float>(84 + 16 * std::cos(1.1 * i))};
        // The index shifts the phase of each blob, so they drift up to 26 sideways out of step.
        // Their sizes depend on the index alone and stay fixed.
        const Vec2 centre{static_cast<float>(-width * (0.02 + 0.96 * along) + 26 * std::sin(0.35 * time + 1.7 * i)),
                          static_cast<float>(-12 + 8 * std::sin(0.5 * time + i))};
        _draw_blob(c, centre, size, Color{0.07f, 0.08f, 0.13f, 0.42f});
      }
      return;
    case Mode::Glow: _draw_glow(c); return;
  }
}

void GroundHaze::_draw_glow(render::Canvas& c) const {
  // Swings between 0.5 and 1, so each glow blob's alpha moves between 0.17 and 0.34.
  const double pulse = 0.75 + 0.25 * std::sin(1.7 * time);
  for (int i = 0; i <= 5; ++i) {
    const double along = i / 5.0 * COVER;
    const Vec2 size{static_cast<float>(260 + 60 * std::sin(1.9 * i)), 70};
    const Vec2 centre{static_cast<float>(-width * (0.02 + along) + 18 * std::sin(0.4 * time + i)), -6};
    _draw_blob(c, centre, size, Color{tint.r, tint.g, tint.b, static_cast<float>(0.34 * pulse)});
  }
  for (int i = 0; i < 16; ++i) {
    // Each mote's share of its climb, wrapping from 1 to 0. The speed differs by index, from 0.22
    // to 0.37 climbs a second, and 0.37 * i staggers the starts.
    const double cycle = frac(time * (0.22 + 0.05 * (i % 4)) + 0.37 * i);
    const double x = -width * COVER * frac(0.618 * i) + 8 * std::sin(time + i);
    const Vec2 p{static_cast<float>(x), static_cast<float>(-8 - 150 * cycle)};
    // Zero at both ends of the climb, so the jump from 158 above the ground back to 8 goes unseen.
    const double a = 0.8 * std::sin(PI * cycle);
    const double r = 2 + 2.5 * frac(0.41 * i);
    c.draw_circle(p, static_cast<float>(2.6 * r), Color{tint.r, tint.g, tint.b, static_cast<float>(0.18 * a)});
    c.draw_circle(p, static_cast<float>(r), Color{1, 1, 1, static_cast<float>(0.7 * a)});
  }
}

// ---- TitanBase ------------------------------------------------------------------------------

const TitanBase::RimFire TitanBase::BACK_FIRES[4] = {{{-470, -36}, 136}, {{-350, -54}, 150}, {{-215, -62}, 140}, {{-80, -64}, 156}};
const TitanBase::RimFire TitanBase::FRONT_FIRES[6] = {{{-552, 14}, 130}, {{-486, 40}, 150}, {{-390, 56}, 140},
                                                      {{-286, 62}, 160}, {{-180, 64}, 144}, {{-76, 62}, 164}};

TitanBase::Variant TitanBase::pick() {
  // The pit needs both halves; with only one of them the choice falls through to the rubble or the
  // haze.
  if (pose_picture("base_pit_back") && pose_picture("base_pit_front")) return Variant::Pit;
  if (pose_picture("base_rubble")) return Variant::Rubble;
  return Variant::Haze;
}

void TitanBase::_pit_layer(render::Node2D& figure, const char* file, Vec2 base_point) {
  render::TexturePtr picture = pose_picture(file);
  if (!picture) return;
  auto layer = std::make_unique<render::Sprite2D>(file);
  layer->set_centered(false);
  // Puts the picture's right edge and its rim row on the node's position. The offset is in picture
  // pixels, so the row is scaled by PIT_PRE: 222 * 0.6 = 133.2.
  layer->set_offset({static_cast<float>(-picture->width()), static_cast<float>(-PIT_RIM_ROW * PIT_PRE)});
  // PIT_PRE cancels out against the offset: 133.2 * 0.34 / 0.6 is the same 75.48 as 222 * 0.34.
  const float s = static_cast<float>(PIT_SCALE / PIT_PRE);
  layer->set_scale({s, s});
  layer->set_position(base_point + Vec2{0, static_cast<float>(-PIT_RIM_UP)});
  layer->set_modulate(HAZE_TINT);
  layer->set_material(material);
  layer->set_texture_filter(render::ItemTextureFilter::Linear);
  layer->set_texture(std::move(picture));
  figure.add_child(std::move(layer));
}

void TitanBase::_rim_fire(render::Node2D& figure, Vec2 at, double size, double strength) {
  render::TexturePtr single = fx::SkillFx::strip_picture("titan_flame");
  render::TexturePtr wide = single ? nullptr : fx::SkillFx::strip_picture("titan_base");
  if (!single && !wide) return;
  auto fire = std::make_unique<LoopStrip>();
  fire->picture = single ? single : wide;
  const double side = single ? size * 1.25 : size;
  fire->size = {static_cast<float>(side), static_cast<float>(side)};
  fire->soft = single ? 0.0f : 1.0f;
  fire->ground = single ? 0.905 : 0.885;
  fire->strength = strength;
  // Uses the count before this fire is added, so each one starts 0.37 s, or 3.33 cells at 9 fps,
  // after the last and neighbours do not flicker together.
  fire->time_offset = 0.37 * static_cast<double>(rim_fires.size()) + 0.2;
  fire->set_position(at);
  rim_fires.push_back(figure.add_child(std::move(fire)));
}

void TitanBase::build(render::Node2D& figure, engine::Node* sprite, Vec2 base_point) {
  variant = pick();
  if (variant != Variant::Haze) {
    // Made before any layer, because _pit_layer and the rubble heap all share this one material.
    // The haze variant leaves it null.
    material = render::Material::create(world_titan_shader());
    material->set_param("fade_from", 0.99f);
    material->set_param("fade_x", 2.0f);
    material->set_param("glow", 0.15f);
  }
  render::TexturePtr flame_strip = fx::SkillFx::strip_picture("titan_base");
  auto base_flames = [&](Vec2 size, Vec2 at, double strength) {
    auto node = std::make_unique<LoopStrip>();
    node->picture = flame_strip;
    node->size = size;
    node->strength = strength;
    node->set_position(base_point + at);
    flames = figure.add_child(std::move(node));
  };
  auto haze = [&](GroundHaze::Mode mode) {
    auto node = std::make_unique<GroundHaze>(mode, HAZE_WIDTH);
    node->set_position(base_point);
    return figure.add_child(std::move(node));
  };
  // Everything is added after the sprite; the layers behind it are moved in front of it after.
  std::vector<engine::Node*> behind;
  // Takes the figure's last child, so it must be called straight after the layer was added.
  auto mark_behind = [&] { behind.push_back(figure.get_child(-1)); };
  switch (variant) {
    case Variant::Pit:
      _pit_layer(figure, "base_pit_back", base_point);
      mark_behind();
      if (flame_strip) {
        base_flames({300, 170}, {-150, -22}, 0.55);
        mark_behind();
        for (const RimFire& f : BACK_FIRES) {
          // _rim_fire adds nothing when it finds no strip; marking then would pick up the previous
          // child a second time.
          const std::size_t before = rim_fires.size();
          _rim_fire(figure, base_point + f.at, f.size, 0.85);
          if (rim_fires.size() > before) mark_behind();
        }
      }
      _pit_layer(figure, "base_pit_front", base_point);
      for (const RimFire& f : FRONT_FIRES) _rim_fire(figure, base_point + f.at, f.size, 0.9);
      break;
    case Variant::Rubble: {
      haze(GroundHaze::Mode::Shadow);
      mark_behind();
      // Added before the heap and not marked, so the flames stand between the sprite and the
      // rubble.
      if (flame_strip) base_flames({340, 190}, {-165, 6}, 0.6);
      render::TexturePtr rubble = pose_picture("base_rubble");
      auto heap = std::make_unique<render::Sprite2D>("base_rubble");
      // Scales the heap to RUBBLE_WIDTH whatever the picture's size: 1200 pixels wide gives 0.5.
      const float s = static_cast<float>(RUBBLE_WIDTH / std::max(1, rubble->width()));
      heap->set_centered(false);
      heap->set_offset({static_cast<float>(-rubble->width()), static_cast<float>(-rubble->height())});
      heap->set_scale({s, s});
      heap->set_position(base_point + Vec2{0, 22});
      heap->set_modulate(HAZE_TINT);
      heap->set_material(material);
      heap->set_texture_filter(render::ItemTextureFilter::Linear);
      // Moved last, since the scale and offset above still read the picture's size.
      heap->set_texture(std::move(rubble));
      figure.add_child(std::move(heap));
      break;
    }
    case Variant::Haze:
      haze(GroundHaze::Mode::Shadow);
      mark_behind();
      haze(GroundHaze::Mode::Mist);
      aura = haze(GroundHaze::Mode::Glow);
      break;
  }
  // The layers behind the sprite go just before it, keeping their order.
  for (engine::Node* n : behind) {
    if (n == nullptr || n == sprite) continue;
    // The sprite's index is read afresh for each move, because every move shifts it by one. From
    // sprite, A, B the steps give A, sprite, B and then A, B, sprite.
    figure.move_child(n, sprite->get_index());
  }
}

void TitanBase::set_tint(Color tint) {
  // Any of these may be null or empty, depending on the variant and the strips found. The pit,
  // rubble, shadow and mist keep their own colours.
  if (flames != nullptr) flames->tint = tint;
  for (LoopStrip* f : rim_fires) f->tint = tint;
  if (aura != nullptr) aura->tint = tint;
}

}  // namespace torlune::screens::visuals
