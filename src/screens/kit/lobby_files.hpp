#pragma once
// The lobby's shared per-user files: `lobby_hud.cfg` (fold states of the lobby's panels and the
// chat panel's size), `adventure.cfg` (the chapter last entered, the chapter notes shown) and
// `profile.cfg` (the profile picture). Several screens read and write them; every writer loads
// the file, sets its one key and saves the whole file, so every other writer's keys survive.
//
//   LobbyHudFile::set_open("bottom", false);      // the menu board folded
//   bool open = LobbyHudFile::is_open("currency");
#include <array>
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace torlune::screens {

class LobbyFiles {
 public:
  LobbyFiles() = delete;
  // The key's value when the file loads and holds it, else `def`.
  static json read(std::string_view file, std::string_view section, std::string_view key, const json& def);
  // Load (a missing or unreadable file counts as empty), set the one key, save. False when the
  // save failed; nothing is reported to the player.
  static bool write(std::string_view file, std::string_view section, std::string_view key, json value);
  // A stored value read as a bool: numbers by their truth value, texts "true"/"false".
  static bool as_bool(const json& value, bool def);
  // A stored value read as an integer: numbers rounded and kept within the 64-bit range,
  // booleans 1/0; anything else (texts too) is `def`.
  static std::int64_t as_int(const json& value, std::int64_t def);
};

class LobbyHudFile {
 public:
  LobbyHudFile() = delete;
  static constexpr const char* PATH = "lobby_hud.cfg";
  // Sections with an `open` key: "menu" (shortcut column), "currency" (top bar panel), "bottom"
  // (menu board). Open by default.
  static bool is_open(std::string_view section);
  static bool set_open(std::string_view section, bool open);
  // The chat panel's size step 0..2, default 1, clamped.
  static int chat_level();
  static bool set_chat_level(int level);
};

class AdventureFile {
 public:
  AdventureFile() = delete;
  static constexpr const char* PATH = "adventure.cfg";
  // 0 when the file is missing or unreadable or the key is absent.
  static int last_chapter();
  static bool set_last_chapter(int chapter);
};

class ProfileFile {
 public:
  ProfileFile() = delete;
  static constexpr const char* PATH = "profile.cfg";
  static constexpr const char* DEFAULT_AVATAR = "aiden";
  // The id itself when it is one of the profile heroes (lobby_top_bar::PROFILE_HEROES), else
  // "aiden".
  static std::string profile_id(std::string_view hero_id);
  static std::string avatar();
  static bool set_avatar(std::string_view hero_id);
};

}  // namespace torlune::screens
