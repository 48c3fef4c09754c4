#include "screens/kit/visuals/monster_visual.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "render/material.hpp"
#include "render/texture_cache.hpp"

namespace torlune::screens::visuals {

// The order of the rows matters: NO_ULTIMATE picks them by index and IdleOnly takes just the
// first, so inserting or moving a row here changes both sets.
const std::array<PixelAnimation, 6> MonsterVisual::ALL_ANIMATIONS{{
    {"idle", 0, 7, 6, true},
    {"run", 1, 8, 12, true},
    {"attack", 0, 8, 11, false},
    {"special", 0, 8, 11, false},
    {"ultimate", 0, 8, 11, false},
    {"death", 0, 8, 9, false},
}};

namespace {
// The no-ultimate set: the full rows without `ultimate`, in order.
const std::array<PixelAnimation, 5> NO_ULTIMATE{{
    MonsterVisual::ALL_ANIMATIONS[0], MonsterVisual::ALL_ANIMATIONS[1], MonsterVisual::ALL_ANIMATIONS[2],
    MonsterVisual::ALL_ANIMATIONS[3], MonsterVisual::ALL_ANIMATIONS[5],
}};
}  // namespace

const MonsterVisualConstants* MonsterVisual::constants(std::string_view monster_id) {
  for (const auto& m : all())
    if (m.id == monster_id) return &m;
  return nullptr;
}

std::span<const PixelAnimation> MonsterVisual::animations(MonsterAnimSet set) {
  switch (set) {
    case MonsterAnimSet::Full: return ALL_ANIMATIONS;
    case MonsterAnimSet::NoUltimate: return NO_ULTIMATE;
    case MonsterAnimSet::IdleOnly: return std::span<const PixelAnimation>(ALL_ANIMATIONS.data(), 1);
  }
  return {};
}

std::vector<int> MonsterVisual::frame_numbers(const MonsterVisualConstants& c, const PixelAnimation& row) {
  // A monster's own order replaces the range for one animation only; other rows are counted out
  // with both ends included, so 1 to 8 gives eight numbers.
  if (!c.order.empty() && c.order_animation == row.name) return {c.order.begin(), c.order.end()};
  std::vector<int> out;
  for (int n = row.first; n <= row.last; ++n) out.push_back(n);
  return out;
}

// Drops underscores and raises the letter after them, as well as the first: "fire_imp" becomes
// "FireImpMonster".
std::string MonsterVisual::scene_name(std::string_view monster_id) {
  std::string out;
  bool upper = true;
  for (char ch : monster_id) {
    if (ch == '_') {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
    upper = false;
  }
  return out + "Monster";
}

std::string MonsterVisual::frame_path(std::string_view monster_id, std::string_view animation, int index) {
  return "assets/monsters/" + std::string(monster_id) + "/anim/" + std::string(animation) + "/f" + std::to_string(index) + ".png";
}

MonsterVisual::MonsterVisual(const MonsterVisualConstants& constants)
    : UnitFigure(scene_name(constants.id)), _c(&constants) {
  _sprite = add_child(std::make_unique<AnimatedSprite2D>("MonsterSprite"));
  _idle = add_child(std::make_unique<render::Sprite2D>("IdleSprite"));
  set_animated_sprite(_sprite);
  set_body_center(_c->body_center);
}

void MonsterVisual::_setup() {
  _idle->hide();
  const float s = static_cast<float>(DISPLAY_SCALE);
  _sprite->set_centered(false);
  _sprite->set_texture_filter(render::ItemTextureFilter::Nearest);
  _sprite->set_scale({s, s});
  _sprite->set_offset({0, 0});
  _sprite->set_flip_h(face_left);
  // Puts the feet, in the middle column at row feet_y, on the figure's origin. The sprite is
  // placed by its top left corner, so both distances are scaled and negated.
  _sprite->set_position({static_cast<float>(-_c->frame_size * 0.5 * DISPLAY_SCALE), static_cast<float>(-_c->feet_y * DISPLAY_SCALE)});
  auto set = render::SpriteFrames::create();
  set->remove_animation("default");
  auto& vfs = render::Vfs::shared();
  auto& cache = render::TextureCache::shared();
  for (const auto& row : animations(_c->set)) {
    // Only the declared last frame decides whether the animation exists.
    if (!vfs.exists(frame_path(_c->id, row.name, row.last))) continue;
    const std::string name(row.name);
    set->add_animation(name, static_cast<float>(row.fps), row.loops);
    for (int n : frame_numbers(*_c, row)) set->add_frame(name, cache.get(frame_path(_c->id, row.name, n)));
  }
  _sprite->set_sprite_frames(std::move(set));
  _sprite->animation_finished.connect(this, [this] { _on_sprite_finished(); });
  play_animation("idle");
}

void MonsterVisual::play_animation(std::string_view animation_name) {
  AnimatedSprite2D* sprite = animated_sprite();
  if (!sprite_has(sprite, animation_name)) return;
  sprite->show();
  sprite->play(std::string(animation_name));
}

bool MonsterVisual::play_painted(std::string_view name) { return PaintedSprite::play(this, name); }

// The pixel sprite is remembered here because `animated_sprite()` gives the painted one after an
// attach. `PaintedSprite::play` does nothing until META is set.
void MonsterVisual::set_overlay(AnimatedSprite2D* painted, AnimatedSprite2D* pixel, double painted_top) {
  _painted = painted;
  _overlay_pixel = pixel;
  _painted_top = painted_top;
  set_meta(PaintedSprite::META_TOP, painted_top);
  set_meta(PaintedSprite::META, true);
}

void MonsterVisual::_on_sprite_finished() {
  const std::string& ended = _sprite->animation();
  if (ended == "death") return;
  for (const auto& row : ALL_ANIMATIONS) {
    if (row.name != ended || row.loops) continue;
    // The pixel sprite can finish an animation even under an overlay, since `PaintedSprite::play`
    // falls back to it. Asking the overlay for idle brings the painted sprite back.
    if (_painted != nullptr)
      PaintedSprite::play(this, "idle");
    else
      play_animation("idle");
  }
}

// ---- PaintedSprite ----

const std::array<PaintedAnimation, 6> PaintedSprite::ANIMS{{
    {"idle", 8, true}, {"run", 12, true}, {"attack", 10, false},
    {"special", 10, false}, {"ultimate", 10, false}, {"death", 9, false},
}};

namespace {
std::map<std::string, std::vector<render::TexturePtr>, std::less<>>& frame_cache() {
  static std::map<std::string, std::vector<render::TexturePtr>, std::less<>> cache;
  return cache;
}

}  // namespace

std::string_view PaintedSprite::stand_in(std::string_view animation) {
  if (animation == "ultimate") return "special";
  if (animation == "special") return "attack";
  if (animation == "run") return "idle";
  return {};
}

std::optional<double> PaintedSprite::height(std::string_view monster_id) {
  if (const auto* c = MonsterVisual::constants(monster_id)) return c->painted_height;
  return std::nullopt;
}

double PaintedSprite::idle_fps(std::string_view monster_id) {
  if (const auto* c = MonsterVisual::constants(monster_id)) return c->painted_idle_fps;
  return 8.0;
}

// Empty results are cached too, so a missing animation is not searched for on every call. The
// returned reference points into the cache: adding entries leaves it valid, but `clear_cache` or a
// new file system generation ends it, so don't keep it.
const std::vector<render::TexturePtr>& PaintedSprite::frames(std::string_view monster_id, std::string_view animation) {
  const std::string key = std::string(monster_id) + "/" + std::string(animation);
  auto& cache = frame_cache();
  // What the file system holds changes with its mounts (a content pack, the stand-in figures):
  // the frames looked up before, and the misses, are looked up again, as the texture cache does.
  static std::uint64_t seen_generation = 0;
  if (const std::uint64_t g = render::Vfs::shared().generation(); g != seen_generation) {
    cache.clear();
    seen_generation = g;
  }
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::vector<render::TexturePtr> list;
  // Only catalogued monsters reach the file system (ids come from outside).
  if (MonsterVisual::constants(monster_id) != nullptr) {
    auto& vfs = render::Vfs::shared();
    // Frames are numbered from 0 and the first gap ends the list: with f0, f1 and f3 present, two
    // are used.
    for (int i = 0;; ++i) {
      const std::string path = "assets/monsters/" + std::string(monster_id) + "/anim2d_small/" + std::string(animation) + "/f" +
                               std::to_string(i) + ".png";
      if (!vfs.exists(path)) break;
      auto picture = render::TextureCache::shared().get(path);
      if (!picture) break;
      list.push_back(std::move(picture));
    }
  }
  return cache.emplace(key, std::move(list)).first->second;
}

bool PaintedSprite::has(std::string_view monster_id) { return !frames(monster_id, "idle").empty(); }

void PaintedSprite::clear_cache() { frame_cache().clear(); }

// Zero means there is nothing to measure, and `attach` then refuses the overlay rather than divide
// by it.
int PaintedSprite::opaque_height(const render::TexturePtr& picture) {
  if (!picture || !picture->has_image()) return 0;
  const auto r = picture->image().alpha_bounds();
  return r.empty() ? 0 : r.h;
}

int PaintedSprite::opaque_top(const render::TexturePtr& picture) {
  if (!picture || !picture->has_image()) return 0;
  return picture->image().alpha_bounds().y;
}

bool PaintedSprite::attach(MonsterVisual* visual, std::string_view monster_id) {
  // 1-3: everything that can refuse comes before the figure is touched.
  if (visual == nullptr || !has(monster_id)) return false;
  AnimatedSprite2D* pixel = visual->animated_sprite();
  if (pixel == nullptr || pixel->sprite_frames() == nullptr || !pixel->sprite_frames()->has_animation("idle")) return false;
  const auto* pixel_idle = pixel->sprite_frames()->animation("idle");
  const render::TexturePtr pixel_first = pixel_idle->frames.empty() ? nullptr : pixel_idle->frames.front().texture;
  const auto& painted_idle = frames(monster_id, "idle");
  // Visible heights are compared, not frame sizes, so empty margins don't affect the fit. If 100
  // is wanted, the painted hero frame's opaque part is 200 high and the boost is 1, the draw scale
  // becomes 0.5.
  const double pixel_height = opaque_height(pixel_first) * std::fabs(pixel->scale().y);
  const double painted_height = opaque_height(painted_idle.front());
  if (pixel_height <= 0 || painted_height <= 0) return false;
  // Turns positions given for a FRAME-sized picture, such as FEET, into pixels of the stored
  // frame.
  const double small = painted_idle.front()->width() / FRAME;
  // 4-6: scale, top and body centre.
  const double draw_scale = height(monster_id).value_or(pixel_height) * size_boost / painted_height;
  // The height from the feet up to the first opaque row, as drawn: with the feet at row 250, that
  // row at 50 and a scale of 0.5 it is 100.
  const double top = (FEET.y * small - opaque_top(painted_idle.front())) * draw_scale;
  // The centre so far fits the pixel figure, so it is stretched with the drawn height: going from
  // 80 to 100 multiplies it by 1.25.
  if (auto centre = visual->body_center()) visual->set_body_center(*centre * static_cast<float>(painted_height * draw_scale / pixel_height));
  // 7-9: the painted sprite.
  auto sprite = std::make_unique<AnimatedSprite2D>("PaintedSprite");
  sprite->set_centered(true);
  sprite->set_texture_filter(render::ItemTextureFilter::Linear);
  sprite->set_scale({static_cast<float>(draw_scale), static_cast<float>(draw_scale)});
  sprite->set_offset({static_cast<float>((FRAME * 0.5 - FEET.x) * small), static_cast<float>(-(FEET.y - FRAME * 0.5) * small)});
  sprite->set_flip_h(pixel->is_flipped_h());
  auto set = render::SpriteFrames::create();
  set->remove_animation("default");
  for (const auto& a : ANIMS) {
    const auto& list = frames(monster_id, a.name);
    if (list.empty()) continue;
    const std::string name(a.name);
    set->add_animation(name, static_cast<float>(a.name == "idle" ? idle_fps(monster_id) : a.fps), a.loops);
    for (const auto& f : list) set->add_frame(name, f);
  }
  sprite->set_sprite_frames(std::move(set));
  // Divided by the draw scale so that the outline keeps its width on screen: at a scale of 0.5 the
  // value passed is doubled.
  sprite->set_material(render::Material::outline(static_cast<float>(OUTLINE_SCREEN_PX / draw_scale), render::Color{0.06f, 0.05f, 0.09f, 1}));
  // 10-12: laid over the figure.
  AnimatedSprite2D* painted = visual->add_child(std::move(sprite));
  painted->animation_finished.connect(visual, [visual, painted] {
    const std::string& ended = painted->animation();
    if (ended == "death") return;
    if (!table_loops(ANIMS, ended)) play(visual, "idle");
  });
  visual->set_overlay(painted, pixel, top);
  visual->set_animated_sprite(painted);
  pixel->hide();
  painted->play("idle");
  return true;
}

bool PaintedSprite::play(MonsterVisual* visual, std::string_view animation) {
  if (visual == nullptr || !visual->has_meta(META)) return false;
  AnimatedSprite2D* painted = visual->painted_sprite();
  AnimatedSprite2D* pixel = visual->overlay_pixel_sprite();
  if (painted == nullptr || pixel == nullptr) return false;
  std::string_view name = animation;
  // Three rounds cover the longest chain. With only idle and attack painted, ultimate becomes
  // special, then attack, and the third round finds it and stops.
  for (int i = 0; i < 3; ++i) {
    if (sprite_has(painted, name) || stand_in(name).empty()) break;
    name = stand_in(name);
  }
  if (sprite_has(painted, name)) {
    pixel->hide();
    painted->show();
    painted->play(std::string(name));
    return true;
  }
  painted->hide();
  pixel->show();
  if (sprite_has(pixel, animation)) pixel->play(std::string(animation));
  return true;
}

}  // namespace torlune::screens::visuals
