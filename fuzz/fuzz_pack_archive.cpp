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

namespace {

namespace fs = std::filesystem;
using torlune::render::PackArchive;
using torlune::render::Vfs;

// A folder of this process only (in memory where there is a tmpfs), removed at exit.
struct FuzzDir {
  fs::path path;
  FuzzDir() {
    torlune::core::set_log_quiet(true);
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / ("torlune_fuzz_pack_" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~FuzzDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& fuzz_dir() {
  static const FuzzDir dir;
  return dir.path;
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
