#include "render/texture.hpp"

namespace torlune::render {

namespace {
Texture::GlReleaseHook g_release_hook = nullptr;
}

void Texture::set_gl_release_hook(GlReleaseHook hook) { g_release_hook = hook; }

TexturePtr Texture::from_image(Image image, std::string name) {
  TexturePtr t(new Texture());
  t->_width = image.width();
  t->_height = image.height();
  t->_image = std::move(image);
  t->_has_image = true;
  t->_name = std::move(name);
  return t;
}

TexturePtr Texture::gpu_only(int width, int height, std::uint32_t gl_name, std::uint64_t gl_owner, std::string name) {
  TexturePtr t(new Texture());
  t->_width = width;
  t->_height = height;
  t->_name = std::move(name);
  t->_gl_name = gl_name;
  t->_gl_owner = gl_owner;
  t->_gl_revision = t->_revision;
  return t;
}

Texture::~Texture() {
  if (_gl_name != 0 && g_release_hook) g_release_hook(_gl_name, _gl_owner);
}

void Texture::set_image(Image image) {
  _width = image.width();
  _height = image.height();
  _image = std::move(image);
  _has_image = true;
  _pixels_dropped = false;
  _source = nullptr;
  ++_revision;
}

bool Texture::drop_pixels() {
  if (!_source || !_has_image || _pixels_dropped || image_empty()) return false;
  _image = Image();
  _pixels_dropped = true;
  return true;
}

void Texture::_read_back() const {
  _pixels_dropped = false;
  std::optional<Image> again = _source ? _source() : std::nullopt;
  // The file changed size or went away meanwhile: a clear picture of the texture's size keeps
  // every reader's sums right (the GL copy still shows the pixels first read).
  if (!again || again->width() != _width || again->height() != _height) again = Image(_width, _height);
  _image = std::move(*again);
}

}  // namespace torlune::render
