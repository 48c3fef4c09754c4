// libFuzzer target: a downloaded patch pack as the pack reader opens it. Any bytes in the file
// must open as a pack or be refused without a crash; an opened pack lists only safe names, each
// of which it reads back within the file, and a virtual file system with it mounted reads the
// same bytes. A pack written from what was read opens again with the same contents.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "render/pack_archive.hpp"
#include "render/vfs.hpp"
#include "scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using torlune::render::PackArchive;
using torlune::render::Vfs;

const fs::path& fuzz_dir() {
  static const torlune::fuzz::ScratchDir dir("pack");
  static const bool quiet = (torlune::core::set_log_quiet(true), true);
  (void)quiet;
  return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path pack_path = fuzz_dir() / "patch.pck";
  {
    std::ofstream out(pack_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) return 0;
  }
  std::string error;
  const auto pack = PackArchive::open(pack_path, &error);
  if (!pack) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const std::string& name : pack->list("")) {
    const auto safe = Vfs::normalize(name);
    if (!safe || *safe != name || !pack->exists(name)) std::abort();
    auto bytes = pack->read(name);
    if (!bytes || bytes->size() > size) std::abort();
    files[name] = std::move(*bytes);
  }

  Vfs vfs;
  if (!vfs.mount(pack_path, &error)) std::abort();
  for (const auto& [name, bytes] : files) {
    if (vfs.read(name) != bytes) std::abort();
  }
  vfs.clear_mounts();

  const fs::path copy_path = fuzz_dir() / "copy.pck";
  if (!PackArchive::write(copy_path, files, &error)) return 0;  // a full disk
  const auto copy = PackArchive::open(copy_path, &error);
  if (!copy || copy->list("") != pack->list("")) std::abort();
  for (const auto& [name, bytes] : files)
    if (copy->read(name) != bytes) std::abort();
  return 0;
}
