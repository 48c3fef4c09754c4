#pragma once
// The shipped asset folder: $TORLUNE_ASSETS when set, else `assets` beside the executable, else
// the source tree's `assets` (developer runs). Resource paths are relative to it.
#include <filesystem>

namespace torlune::core {

std::filesystem::path asset_dir();
// Tests and tools point it elsewhere; an empty path goes back to the default.
void set_asset_dir(const std::filesystem::path& dir);

}  // namespace torlune::core
