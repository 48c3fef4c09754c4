#pragma once
// Our pack archive: one file holding many named files.
//   "TLPK" | u32 version (1) | u32 count | count x (u32 name length, name, u64 offset, u64 size)
//   | file bytes. Little endian; offsets are from the start of the archive.
// Opening checks every name (Vfs::normalize) and every range against the file size, so a corrupt
// or hostile pack is refused instead of read out of bounds; anything but a plain file (a FIFO, a
// device) is refused before it is opened.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/vfs.hpp"

namespace torlune::render {

class PackArchive : public VfsSource {
 public:
  static std::unique_ptr<PackArchive> open(const std::filesystem::path& path, std::string* error = nullptr);
  static bool write(const std::filesystem::path& path, const std::map<std::string, std::vector<std::uint8_t>>& files,
                    std::string* error = nullptr);
  // True when the file starts with the archive's magic.
  static bool looks_like_archive(const std::filesystem::path& path);

  std::optional<std::vector<std::uint8_t>> read(const std::string& path) const override;
  bool exists(const std::string& path) const override;
  std::vector<std::string> list(const std::string& dir) const override;

 private:
  struct Entry {
    std::uint64_t offset = 0, size = 0;
  };
  static bool _plain_file(const std::filesystem::path& path);
  std::filesystem::path _path;
  std::map<std::string, Entry> _entries;
};

}  // namespace torlune::render
