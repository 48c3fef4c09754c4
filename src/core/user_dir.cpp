/*
 * Works out the user folder anew on each call, so a changed override or environment counts at
 * once, and checks a file name part by part before joining it to the folder.
 */
#include "core/user_dir.hpp"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "core/log.hpp"

namespace torlune::core {
namespace fs = std::filesystem;
namespace {
std::mutex g_mutex;
std::optional<fs::path> g_override;
}  // namespace

fs::path user_dir() {
  fs::path dir;
  {
    std::lock_guard lock(g_mutex);
    // Copied out so the lock is not held during the file system work; an empty override falls
    // through to the environment.
    if (g_override) dir = *g_override;
  }
  if (dir.empty()) {
    // A variable that is set but empty counts as unset.
    if (const char* d = std::getenv("TORLUNE_USER_DIR"); d && *d) {
      dir = d;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
      dir = fs::path(x) / "torlune";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
      dir = fs::path(h) / ".local" / "share" / "torlune";
    } else {
      dir = fs::temp_directory_path() / "torlune";
    }
  }
  std::error_code ec;
  // With the error code a folder that cannot be made throws nothing, and its path is returned all
  // the same.
  fs::create_directories(dir, ec);
  return dir;
}

bool is_safe_relative_path(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t pos = 0;
  // Running up to and including the size catches a trailing slash: "a/" leaves an empty last part
  // and is refused.
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    std::string_view part = name.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (part == ".." || part == "." || part.empty()) return false;
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return true;
}

fs::path user_path(std::string_view name) {
  if (!is_safe_relative_path(name)) {
    log_warn("refused a user file name that leaves the user folder");
    // Callers still get a path inside the folder, the same one for each refused name.
    return user_dir() / "_refused";
  }
  return user_dir() / fs::path(std::string(name));
}

void set_user_dir_override(const fs::path& dir) {
  std::lock_guard lock(g_mutex);
  g_override = dir;
}

void clear_user_dir_override() {
  std::lock_guard lock(g_mutex);
  g_override.reset();
}

}  // namespace torlune::core
