#include "services/patch_loader.hpp"

#include <string>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"

namespace torlune::services {
namespace fs = std::filesystem;

fs::path PatchLoader::state_path() { return core::user_path(STATE_FILE); }
fs::path PatchLoader::patch_dir() { return core::user_path(PATCH_DIR); }
fs::path PatchLoader::patch_pack(int n) { return patch_dir() / ("patch_" + std::to_string(n) + ".pck"); }
fs::path PatchLoader::layer_pack(int n) { return patch_dir() / ("layer_" + std::to_string(n) + ".pck"); }

void PatchLoader::start(const PackMounter& mount, bool packs) {
  if (!packs) return;
  core::ConfigFile state;
  if (state.load(state_path()) != core::ConfigFile::LoadResult::Ok) return;
  if (core::to_int(state.get_value("patch", "base", 0)) != BASE_BUILD) return;
  const auto n = core::to_int(state.get_value("patch", "level", 0));
  if (n <= 0 || n > 1000000) return;
  const fs::path pack = patch_pack(static_cast<int>(n));
  std::error_code ec;
  if (!fs::exists(pack, ec)) return;
  if (mount && mount(pack)) level = static_cast<int>(n);
}

}  // namespace torlune::services
