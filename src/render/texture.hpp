#pragma once
// A picture that can be drawn. Holds the CPU-side pixels (when it came from an Image) and, once a
// GL back end has drawn it, the GL texture name. Textures built from images are uploaded once, on
// first use; render-target textures live on the GPU only.
//
// A texture read from a file can be told where its pixels come from (`set_pixel_source`): once
// the GL copy holds them, the back end lets the CPU copy go (a battle's figure frames would
// otherwise sit in memory twice), and `image()` reads them back, identical, the first time
// anything asks for them again (a hit test, an outline, another GL context).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "render/image.hpp"
#include "render/render_types.hpp"

namespace torlune::render {

class Texture {
 public:
  // A texture over the pixels of `image` (uploaded to the GPU when first drawn).
  static TexturePtr from_image(Image image, std::string name = {});
  // A GPU-only texture (render targets); `gl_name` is owned by the texture.
  static TexturePtr gpu_only(int width, int height, std::uint32_t gl_name, std::uint64_t gl_owner,
                             std::string name = {});

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  int width() const { return _width; }
  int height() const { return _height; }
  Vec2 size() const { return Vec2{float(_width), float(_height)}; }
  // Path it was loaded from, or the name given to a generated texture.
  const std::string& name() const { return _name; }

  bool has_image() const { return _has_image; }
  // CPU pixels; empty for GPU-only textures. Pixels let go are read back first.
  const Image& image() const {
    if (_pixels_dropped) _read_back();
    return _image;
  }
  // Whether the picture has no pixels at all (a 0 x 0 image), without reading any back.
  bool image_empty() const { return _width <= 0 || _height <= 0; }
  // Replaces the pixels; the GL copy is refreshed on the next draw. The pixels are the texture's
  // own from then on: no source reads them again.
  void set_image(Image image);
  // Changes the pixels in place (the size stays); the GL copy is refreshed on the next draw.
  template <class Edit>
  void edit_image(Edit&& edit) {
    if (_pixels_dropped) _read_back();
    _source = nullptr;
    edit(_image);
    ++_revision;
  }

  // Where the pixels can be read again, unchanged (the file the texture was read from).
  using PixelSource = std::function<std::optional<Image>()>;
  void set_pixel_source(PixelSource source) { _source = std::move(source); }
  // Lets the CPU pixels go when a source can read them again (the GL back end calls it once
  // its copy holds them); false when they stay.
  bool drop_pixels();
  // Whether the CPU pixels are in memory now (tests).
  bool pixels_in_memory() const { return _has_image && !_pixels_dropped; }
  // A picture only read for its alpha (a mask): the GL copy keeps that channel alone, a quarter
  // of the bytes, and shaders read it as the red channel. Set before the first draw.
  void set_gl_alpha_only(bool alpha_only) { _gl_alpha_only = alpha_only; }
  bool gl_alpha_only() const { return _gl_alpha_only; }
  // Increases with every set_image or edit_image (the back end re-uploads when it changes).
  std::uint64_t revision() const { return _revision; }

  // --- GL side, managed by the GL back end ---
  // GL names only mean something in the context that made them: `gl_owner` identifies the GL
  // canvas (and context) the name belongs to; another canvas uploads again.
  std::uint32_t gl_name() const { return _gl_name; }
  std::uint64_t gl_owner() const { return _gl_owner; }
  std::uint64_t gl_revision() const { return _gl_revision; }
  bool gl_has_mipmaps() const { return _gl_mipmaps; }
  void set_gl_state(std::uint32_t name, std::uint64_t owner, std::uint64_t revision, bool mipmaps) {
    _gl_name = name;
    _gl_owner = owner;
    _gl_revision = revision;
    _gl_mipmaps = mipmaps;
  }

  // The GL back end installs this so destroyed textures free their GL names.
  using GlReleaseHook = void (*)(std::uint32_t gl_name, std::uint64_t gl_owner);
  static void set_gl_release_hook(GlReleaseHook hook);

 private:
  Texture() = default;
  void _read_back() const;

  mutable Image _image;
  mutable bool _pixels_dropped = false;
  PixelSource _source;
  bool _has_image = false;
  int _width = 0;
  int _height = 0;
  std::string _name;
  std::uint64_t _revision = 1;
  std::uint32_t _gl_name = 0;
  std::uint64_t _gl_owner = 0;
  std::uint64_t _gl_revision = 0;
  bool _gl_mipmaps = false;
  bool _gl_alpha_only = false;
};

}  // namespace torlune::render
