#pragma once
// What the result window reads of a reward record, as plain functions: the tile kinds in their
// order, the account line, the joined line, the display record of a dropped piece of gear and
// the defeat shortcuts. The window's building of tiles and strips is in result_rewards.cpp.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "data/equipment_db.hpp"

namespace torlune::screens::result_rewards {

// One number key of the record that gives a tile when above 0, in tile order.
struct TileKind {
  std::string_view key;
  std::string_view emblem;  // the drawn stand-in while the picture is missing
  bool plain_box;           // drawn on a plain box (rubies) rather than framed art
};
inline constexpr std::array<TileKind, 8> TILE_KINDS = {{
    {"gold", "gold", false},
    {"rubies", "ruby", true},
    {"soul", "soul", false},
    {"stone", "stone", false},
    {"torlite", "torlite", false},
    {"soul_fragment", "soul_fragment", false},
    {"awaken_shard", "awaken_shard", false},
    {"hero_shard", "hero_shard", false},
}};

// The picture of a tile kind.
std::string tile_picture(std::string_view key);
// The hover text of a tile kind with its amount (rubies read `new_stars` of the record too).
std::string tile_hover(std::string_view key, const json& rewards);

// The account line's parts: "Player EXP  +%d" when `exp` is present; on a level-up
// "Level up!  Lv.%d" and "+%d gold" (level x 500), with "  +1,000 rubies" at every tenth level.
std::vector<std::string> line_parts(const json& rewards);
// "Another copy of %s joined!" or "%s joined the team!"; empty when `hero` is null or absent.
std::string joined_text(const json& rewards);
// A hero id in words for the shard hover text: underscores become spaces, each word capitalised.
std::string id_in_words(std::string_view id);

// The display record of a dropped piece: rarity clamped to 1..4, tier to 1..5 (1 when absent or
// null), weapon type empty when null, no upgrade, rows, lock or wearer.
data::GearPiece gear_record(const json& drop);
// The dropped pieces (anything but a list counts as none; entries that are not maps are skipped).
std::vector<data::GearPiece> gear_list(const json& rewards);

// Defeat shortcuts, in order.
struct Shortcut {
  std::string_view kind;     // "level", "upgrade", "enchant"
  std::string_view own_art;  // assets/ui/defeat/icon_<kind>.png
  std::string_view fallback_art;
};
inline constexpr std::array<Shortcut, 3> SHORTCUTS = {{
    {"level", "assets/ui/defeat/icon_level.png", "assets/ui/lobby_hud/w_hero.png"},
    {"upgrade", "assets/ui/defeat/icon_upgrade.png", "assets/items/materials/torlite.png"},
    {"enchant", "assets/ui/defeat/icon_enchant.png", "assets/items/materials/divezi.png"},
}};
std::string shortcut_caption(std::string_view kind);

// Screens the shortcuts open.
inline constexpr const char* HERO_PAGE = "lobby/HeroPage";
inline constexpr const char* FORGE_PAGE = "lobby/ForgePage";

}  // namespace torlune::screens::result_rewards
