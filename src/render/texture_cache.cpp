#include "render/texture_cache.hpp"

#include "core/log.hpp"

namespace torlune::render {

TexturePtr TextureCache::get(const std::string& name) {
  if (auto g = _generated.find(name); g != _generated.end()) return g->second;
  // "res://ui/a.png" and "ui/./a.png" are the same picture; unsafe paths are misses.
  auto normalized = Vfs::normalize(name);
  if (!normalized) return nullptr;
  const std::string& path = *normalized;
  if (_vfs->generation() != _generation) {
    // New mounts may bring new pictures or fill old misses.
    _entries.clear();
    _generation = _vfs->generation();
  }
  auto it = _entries.find(path);
  if (it != _entries.end()) return it->second;
  TexturePtr tex;
  if (_vfs->exists(path)) {
    ++_decodes;
    std::string error;
    if (auto img = _vfs->read_image(path, &error)) {
      tex = Texture::from_image(std::move(*img), path);
      // Over the game's file system, which outlives every texture, the pixels can be read again.
      if (_vfs == &Vfs::shared()) tex->set_pixel_source([path] { return Vfs::shared().read_image(path); });
    } else
      core::log_warn("picture " + path + ": " + error);
  }
  _entries[path] = tex;
  return tex;
}

void TextureCache::put(const std::string& name, TexturePtr texture) {
  if (texture)
    _generated[name] = std::move(texture);
  else
    _generated.erase(name);
}

TextureCache& TextureCache::shared() {
  static TextureCache cache(Vfs::shared());
  return cache;
}

}  // namespace torlune::render
