#pragma once
// The game's own words in both languages, kept in one place so a name cannot drift between
// screens. `item_terms` names every item and currency the player holds or is given (the items
// page, the shops, the mail, rewards, chat lines, the tower, the world boss and the guild shop all
// read it); `word_terms` holds the other words of the game that have one Thai form only. Each term
// also lists the Thai spellings that are not to be used for it (older or stray forms), so a text
// check can refuse them.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace torlune::services {

struct GameTerm {
    std::string_view id;       // the item id for items; a plain key for words
    std::string_view en;       // the name as a label ("Awaken Shard", "Rubies")
    std::string_view en_many;  // the English after a count ("%d Awaken Shards", "%d rubies")
    std::string_view th;       // the only Thai form
    std::array<std::string_view, 4> not_th{};  // Thai spellings that stand for the same thing
};

std::span<const GameTerm> item_terms();
std::span<const GameTerm> word_terms();

// The item or currency row of an id; null when the id names none.
const GameTerm* find_item_term(std::string_view id);

// The name of an item or currency in the current language; an unknown id is shown as itself.
std::string item_name(std::string_view id);
// The same after a count: the English plural ("rubies"), the Thai name unchanged.
std::string item_name_many(std::string_view id);
// The shards of one hero ("Aiden Shard", "เศษ Aiden").
std::string hero_shard_name(std::string_view hero_name);

}  // namespace torlune::services
