/*
 * Resolves the asset folder anew on each call; the mutex guards only the override, which goes
 * before every other place.
 */
#include "core/asset_dir.hpp"

#include <cstdlib>
#include <mutex>

namespace torlune::core {
namespace fs = std::filesystem;
namespace {
std::mutex g_mutex;
fs::path g_override;

// Gives an empty path when the link cannot be read or no such folder exists.
fs::path beside_executable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  fs::path candidate = exe.parent_path() / "assets";
  return fs::is_directory(candidate, ec) ? candidate : fs::path();
}
}  // namespace

fs::path asset_dir() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_override.empty()) return g_override;
  }
  if (const char* env = std::getenv("TORLUNE_ASSETS"); env && *env) return env;
  // Looked up once per process, unlike the environment variable above.
  static const fs::path beside = beside_executable();
  if (!beside.empty()) return beside;
  return fs::path(TORLUNE_SOURCE_DIR) / "assets";
}

void set_asset_dir(const fs::path& dir) {
  std::lock_guard lock(g_mutex);
  g_override = dir;
}

}  // namespace torlune::core
