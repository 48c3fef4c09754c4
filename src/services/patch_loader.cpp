/*
 * Mounts the pack that the state file names and reads which content marker is in force. Each
 * failed check in `start` returns with `level` unchanged, so the game goes on with what it has.
 * `PatchUpdater` writes that state and uses the same path functions, so keys and file names must
 * stay in step.
 */
#include "services/patch_loader.hpp"

#include <string>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "render/vfs.hpp"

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
  // A missing key reads as 0, which is not the base, so such a state is ignored too.
  if (core::to_int(state.get_value("patch", "base", 0)) != BASE_BUILD) return;
  const auto n = core::to_int(state.get_value("patch", "level", 0));
  // Checked on the wide value, before the cast to `int` could change it.
  if (n <= 0 || n > 1000000) return;
  const fs::path pack = patch_pack(static_cast<int>(n));
  std::error_code ec;
  if (!fs::exists(pack, ec)) return;
  if (mount && mount(pack)) level = static_cast<int>(n);
}

int PatchMarker::in_force(const render::Vfs& files) {
  // Only the topmost copy is read: a pack whose marker is unreadable is no reason to trust an
  // older pack's, so the shipped value stands then.
  const std::optional<std::string> text = files.read_text(FILE);
  if (!text) return VALUE;
  const std::optional<core::ConfigFile> cfg = core::ConfigFile::parse(*text);
  if (!cfg) return VALUE;
  const json v = cfg->get_value("marker", "VALUE");
  if (!v.is_number_integer()) return VALUE;
  const std::int64_t n = v.get<std::int64_t>();
  // The range is likewise tested before narrowing, and a number outside it gives the shipped
  // value.
  return n >= 0 && n <= 1'000'000'000 ? static_cast<int>(n) : VALUE;
}

}  // namespace torlune::services
