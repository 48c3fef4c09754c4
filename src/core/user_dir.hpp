#pragma once
// The user data folder: $TORLUNE_USER_DIR, else $XDG_DATA_HOME/torlune, else
// ~/.local/share/torlune. Created on first use.
#include <filesystem>
#include <string_view>

namespace torlune::core {

std::filesystem::path user_dir();
// A file inside the user folder; the name must be a plain relative name (no "..", no root).
std::filesystem::path user_path(std::string_view name);
// Tests point the folder somewhere else without touching the environment.
void set_user_dir_override(const std::filesystem::path& dir);
void clear_user_dir_override();

// True when `name` is a plain relative path that stays inside its folder.
bool is_safe_relative_path(std::string_view name);

}  // namespace torlune::core
