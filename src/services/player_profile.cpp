/*
 * Mounts the layer pack and the patch pack named in the patch state file, then reads the player's
 * name from player.cfg. The pack step sets the static layer_loaded and layer_broken that
 * start_log_line prints, so that line tells the outcome only after start has run. A changed name
 * is saved at once.
 */
#include "services/player_profile.hpp"

#include <cstdio>

#include "core/config_file.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"

namespace torlune::services {
namespace fs = std::filesystem;
namespace {
PlayerProfile* g_instance = nullptr;
}

PlayerProfile* PlayerProfile::instance() { return g_instance; }
void PlayerProfile::set_instance(PlayerProfile* p) { g_instance = p; }

void PlayerProfile::start(const PackMounter& mount, bool packs) {
  if (packs) load_layer(mount);
  load_name();
}

void PlayerProfile::load_layer(const PackMounter& mount) {
  core::ConfigFile state;
  if (state.load(PatchLoader::state_path()) != core::ConfigFile::LoadResult::Ok) return;
  if (core::to_int(state.get_value("patch", "base", 0)) != PatchLoader::BASE_BUILD) return;
  const auto layer = core::to_int(state.get_value("patch", "layer", 0));
  const auto n = core::to_int(state.get_value("patch", "level", 0));
  // Missing keys read as 0 and stop here. The upper bound keeps the later casts to int from
  // changing the value.
  if (layer <= 0 || n <= 0 || layer > 1000000 || n > 1000000) return;
  std::error_code ec;
  const fs::path patch = PatchLoader::patch_pack(static_cast<int>(n));
  if (!fs::exists(patch, ec)) return;
  const fs::path lpack = PatchLoader::layer_pack(static_cast<int>(layer));
  // An absent patch has already returned with the state file untouched. A layer that is absent or
  // won't mount deletes that file, so the next start doesn't try the same pair again.
  if (!fs::exists(lpack, ec) || !mount || !mount(lpack)) {
    layer_broken = true;
    fs::remove(PatchLoader::state_path(), ec);
    return;
  }
  mount(patch);  // the patch's files win over the layer's
  layer_loaded = static_cast<int>(layer);
}

void PlayerProfile::load_name() {
  core::ConfigFile cfg;
  if (cfg.load(core::user_path(FILE_NAME)) != core::ConfigFile::LoadResult::Ok) return;
  auto v = cfg.get_value("player", "name");
  _player_name = v.is_null() ? std::string(DEFAULT_NAME) : core::to_text(v);
}

void PlayerProfile::set_player_name(std::string_view new_name) {
  // Trimming comes before the cut, so leading spaces don't use up the 16 places; a name of spaces
  // alone becomes DEFAULT_NAME.
  std::string name = core::utf8_left(core::trim(new_name), MAX_NAME_LENGTH);
  _player_name = name.empty() ? std::string(DEFAULT_NAME) : name;
  core::ConfigFile cfg;
  cfg.set_value("player", "name", _player_name);
  cfg.save(core::user_path(FILE_NAME));
}

std::string PlayerProfile::start_log_line(int marker) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "PATCH base %d level %d layer %d stamp %d top %d broken %s", PatchLoader::BASE_BUILD,
                PatchLoader::level, layer_loaded, PATCH_STAMP, marker, layer_broken ? "true" : "false");
  return buf;
}

}  // namespace torlune::services
