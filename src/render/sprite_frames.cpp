/*
 * Builds and looks up frame lists kept in one map by name. Strips and numbered pictures both go
 * through add_frame(), which appends, so building the same name twice lengthens its list instead
 * of replacing it. Removing the animation first gives a fresh start.
 */
#include "render/sprite_frames.hpp"

#include "render/texture.hpp"
#include "render/texture_cache.hpp"

namespace torlune::render {

// A known name keeps its frames and only gets the new speed and loop flag.
SpriteAnimation& SpriteFrames::add_animation(const std::string& name, float fps, bool loop) {
  SpriteAnimation& a = _animations[name];
  a.fps = fps;
  a.loop = loop;
  return a;
}

void SpriteFrames::add_frame(const std::string& name, TexturePtr texture, Rect2 region, float duration) {
  auto it = _animations.find(name);
  SpriteAnimation& a = it == _animations.end() ? add_animation(name) : it->second;
  // A figure lists every frame of every animation it may play, most of which a fight never
  // shows: a frame that can be read again waits for its first draw to hold its pixels.
  if (texture) texture->drop_pixels();
  a.frames.push_back({std::move(texture), region, duration > 0 ? duration : 1.0f});
}

void SpriteFrames::add_strip(const std::string& name, const TexturePtr& texture, int hframes, int vframes, int count,
                             float fps, bool loop) {
  // Registered before the checks, so a null texture still leaves the name known, without new
  // frames.
  add_animation(name, fps, loop);
  if (!texture || hframes < 1 || vframes < 1) return;
  Vec2 cell{texture->size().x / float(hframes), texture->size().y / float(vframes)};
  int total = hframes * vframes;
  if (count <= 0 || count > total) count = total;
  for (int i = 0; i < count; ++i)
    add_frame(name, texture, Rect2{Vec2{cell.x * float(i % hframes), cell.y * float(i / hframes)}, cell});
}

int SpriteFrames::add_sequence(const std::string& name, TextureCache& cache, const std::string& prefix,
                               const std::string& suffix, int first, float fps, bool loop) {
  add_animation(name, fps, loop);
  int found = 0;
  for (int i = first;; ++i) {
    // Numbers carry no leading zeros, and the first gap ends the list: with pictures 0, 1 and 3
    // the answer is 2.
    TexturePtr t = cache.get(prefix + std::to_string(i) + suffix);
    if (!t) break;
    add_frame(name, std::move(t));
    ++found;
  }
  return found;
}

// The pointer leads into the map: adding other animations leaves it valid, removing this one does
// not.
const SpriteAnimation* SpriteFrames::animation(const std::string& name) const {
  auto it = _animations.find(name);
  return it == _animations.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteFrames::animation_names() const {
  std::vector<std::string> out;
  for (const auto& [name, a] : _animations) out.push_back(name);
  return out;
}

int SpriteFrames::frame_count(const std::string& name) const {
  const SpriteAnimation* a = animation(name);
  return a ? int(a->frames.size()) : 0;
}

}  // namespace torlune::render
