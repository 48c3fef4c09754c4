#pragma once
// A small virtual file system: the shipped assets folder at the bottom, content packs mounted
// over it (the last mount wins). A pack is a folder or a pack archive (see PackArchive).
// Paths are relative with '/' separators ("ui/button.png", "res://ui/button.png" also works);
// absolute paths, "..", backslashes and empty names are refused.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/image.hpp"

namespace torlune::render {

// The whole of one file in a single read (its size taken first); nullopt when it cannot be opened.
std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& path);

class VfsSource {
 public:
  virtual ~VfsSource() = default;
  // `path` is already normalised and safe.
  virtual std::optional<std::vector<std::uint8_t>> read(const std::string& path) const = 0;
  virtual bool exists(const std::string& path) const = 0;
  // Every file below `dir` ("" for all), as full relative paths.
  virtual std::vector<std::string> list(const std::string& dir) const = 0;
  // A source that makes its pictures itself hands them over decoded (no encode and decode on
  // the way); nullopt means "read my bytes instead".
  virtual std::optional<Image> read_image(const std::string& path) const { return std::nullopt; }
};

class DirectorySource : public VfsSource {
 public:
  explicit DirectorySource(std::filesystem::path root);
  std::optional<std::vector<std::uint8_t>> read(const std::string& path) const override;
  bool exists(const std::string& path) const override;
  std::vector<std::string> list(const std::string& dir) const override;

 private:
  // The file for `path`, or nullopt when it is missing or resolves outside the root (links).
  std::optional<std::filesystem::path> _resolve(const std::string& path) const;
  std::filesystem::path _root;
};

class Vfs {
 public:
  // "res://a/./b.png" -> "a/b.png"; nullopt for unsafe or empty paths.
  static std::optional<std::string> normalize(std::string_view path);

  void set_root(const std::filesystem::path& shipped_assets);
  // Mounts a folder or a pack archive over what is there; false (and `error`) when it cannot be
  // opened or is corrupt. `name` identifies it for unmount (defaults to the path).
  bool mount(const std::filesystem::path& pack, std::string* error = nullptr, std::string name = {});
  void mount_source(std::unique_ptr<VfsSource> source, std::string name);
  // A source below the shipped files: it answers only for paths nothing else holds (generated
  // stand-ins that real files replace one by one). unmount() removes it by name too.
  void mount_fallback(std::unique_ptr<VfsSource> source, std::string name);
  bool unmount(const std::string& name);
  void clear_mounts();
  std::vector<std::string> mounts() const;

  std::optional<std::vector<std::uint8_t>> read(std::string_view path) const;
  std::optional<std::string> read_text(std::string_view path) const;
  bool exists(std::string_view path) const;
  // The picture at `path` from the layer that holds it, decoded; nullopt (and `error`) when no
  // layer holds it or its bytes are not a picture.
  std::optional<Image> read_image(std::string_view path, std::string* error = nullptr) const;
  // Union of every layer's files under `dir`, sorted, without duplicates.
  std::vector<std::string> list(std::string_view dir = {}) const;
  // Changes whenever the mounts change (caches drop their entries then).
  std::uint64_t generation() const { return _generation; }

  // The game's file system.
  static Vfs& shared();

 private:
  struct Layer {
    std::string name;
    std::unique_ptr<VfsSource> source;
  };
  std::unique_ptr<VfsSource> _root;
  std::vector<Layer> _layers;     // bottom first
  std::vector<Layer> _fallbacks;  // below the root, first asked first
  // The source that holds `path` (normalised), top layer first; null when none does.
  const VfsSource* _holder(const std::string& path) const;
  std::uint64_t _generation = 1;
};

}  // namespace torlune::render
