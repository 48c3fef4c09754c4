#pragma once
// Textures by path, decoded once through the Vfs. A path that is missing or not a picture is
// remembered as a miss and returns null every time (callers draw a stand-in or skip). The cache
// empties itself when the Vfs mounts change, so a new pack's pictures are seen.
#include <map>
#include <string>

#include "render/texture.hpp"
#include "render/vfs.hpp"

namespace torlune::render {

class TextureCache {
 public:
  explicit TextureCache(const Vfs& vfs) : _vfs(&vfs) {}

  // Null when the picture does not exist or cannot be decoded.
  TexturePtr get(const std::string& path);
  // Registers a generated texture under a name (get(name) returns it).
  void put(const std::string& name, TexturePtr texture);
  bool contains(const std::string& path) const { return _entries.count(path) > 0 || _generated.count(path) > 0; }
  // Forgets decoded pictures and misses (generated textures stay).
  void clear() { _entries.clear(); }
  // Number of decodes done so far (tests check that hits and misses are cached).
  int decode_count() const { return _decodes; }

  // Over Vfs::shared().
  static TextureCache& shared();

 private:
  const Vfs* _vfs;
  std::map<std::string, TexturePtr> _entries;  // null value: remembered miss
  std::map<std::string, TexturePtr> _generated;
  std::uint64_t _generation = 0;
  int _decodes = 0;
};

}  // namespace torlune::render
