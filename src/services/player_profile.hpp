#pragma once
// The player's name kept on the device (player.cfg) and, at start, the layer pack that the
// downloaded patch stands on.
#include <string>
#include <string_view>

#include "services/patch_loader.hpp"

namespace torlune::services {

class PlayerProfile {
 public:
  static constexpr int MAX_NAME_LENGTH = 16;
  static constexpr int PATCH_STAMP = 93;
  static constexpr const char* FILE_NAME = "player.cfg";
  static constexpr const char* DEFAULT_NAME = "Tester";

  // Set during start; read by the patch updater.
  static inline int layer_loaded = 0;
  static inline bool layer_broken = false;

  PlayerProfile() = default;

  // Start: the layer step (skipped when `packs` is false: web builds), then the stored name.
  void start(const PackMounter& mount, bool packs = true);
  // The layer step alone.
  static void load_layer(const PackMounter& mount);
  void load_name();

  const std::string& player_name() const { return _player_name; }
  void set_player_name(std::string_view new_name);

  // "PATCH base %d level %d layer %d stamp %d top %d broken %s"; `marker` is the marker value in
  // force (-1 when there is none).
  static std::string start_log_line(int marker);

  static PlayerProfile* instance();
  static void set_instance(PlayerProfile* p);

 private:
  std::string _player_name = DEFAULT_NAME;
};

}  // namespace torlune::services
