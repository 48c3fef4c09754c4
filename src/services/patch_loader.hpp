#pragma once
// Loads, at start, the downloaded patch pack that patch_state.cfg names, and tells the rest of the
// game which patch level is running.
#include <filesystem>
#include <functional>

namespace torlune::render {
class Vfs;
}

namespace torlune::services {

// Mounts a content pack over the shipped files; false when the pack cannot be loaded.
using PackMounter = std::function<bool(const std::filesystem::path& pack)>;

class PatchLoader {
 public:
  static constexpr int BASE_BUILD = 2;
  static constexpr const char* STATE_FILE = "patch_state.cfg";
  static constexpr const char* PATCH_DIR = "patches";

  // The patch level loaded at start (0 = none).
  static inline int level = 0;

  static std::filesystem::path state_path();
  static std::filesystem::path patch_dir();
  static std::filesystem::path patch_pack(int level);
  static std::filesystem::path layer_pack(int layer);

  // The patch step: with a state of base 2 naming level N > 0 whose pack exists and mounts,
  // `level` = N. Skipped when `packs` is false (web builds).
  static void start(const PackMounter& mount, bool packs = true);
};

// The patch marker: a number that tells which content is on top. This build ships VALUE; a pack
// may carry its own marker file, and the one of the pack mounted last is in force.
class PatchMarker {
 public:
  static constexpr int VALUE = 93;
  // In a pack: section `marker`, key `VALUE`, a whole number.
  static constexpr const char* FILE = "patch_marker.cfg";

  // The marker of the topmost pack that holds a readable one, else the shipped VALUE.
  static int in_force(const render::Vfs& files);
};

}  // namespace torlune::services
