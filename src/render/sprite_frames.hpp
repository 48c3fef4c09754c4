#pragma once
// Named animations for AnimatedSprite2D: each a list of frames (a texture or a region of one,
// with a relative duration), a speed in frames per second and a loop flag. Strips and grids of
// equal cells become frame lists with add_strip().
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/render_types.hpp"

namespace torlune::render {

class TextureCache;

struct SpriteFrame {
  TexturePtr texture;
  Rect2 region;           // texels; empty means the whole texture
  float duration = 1.0f;  // in frames of the animation's speed
};

struct SpriteAnimation {
  std::vector<SpriteFrame> frames;
  float fps = 5.0f;
  bool loop = true;
};

class SpriteFrames {
 public:
  static std::shared_ptr<SpriteFrames> create() { return std::make_shared<SpriteFrames>(); }

  SpriteAnimation& add_animation(const std::string& name, float fps = 5.0f, bool loop = true);
  // A texture that can read its pixels again (Texture::set_pixel_source) lets them go until it
  // is first drawn or read.
  void add_frame(const std::string& name, TexturePtr texture, Rect2 region = {}, float duration = 1.0f);
  // `count` cells (0: all) of a texture cut into hframes x vframes, row by row.
  void add_strip(const std::string& name, const TexturePtr& texture, int hframes, int vframes = 1, int count = 0,
                 float fps = 5.0f, bool loop = true);
  // Numbered pictures `<prefix><first><suffix>`, `<prefix><first+1><suffix>`, ... up to the first
  // missing one (e.g. "characters/aiden/anim2d_small/idle/f", ".png"). Answers how many were found.
  int add_sequence(const std::string& name, TextureCache& cache, const std::string& prefix,
                   const std::string& suffix = ".png", int first = 0, float fps = 5.0f, bool loop = true);
  bool has_animation(const std::string& name) const { return _animations.count(name) > 0; }
  const SpriteAnimation* animation(const std::string& name) const;
  std::vector<std::string> animation_names() const;
  int frame_count(const std::string& name) const;
  void remove_animation(const std::string& name) { _animations.erase(name); }

 private:
  std::map<std::string, SpriteAnimation> _animations;
};
using SpriteFramesPtr = std::shared_ptr<SpriteFrames>;

}  // namespace torlune::render
