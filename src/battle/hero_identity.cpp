/*
 * Keeps the heroes' fixed facts in one constant table and finds a row by hero id or by display
 * name, scanning from the top. The pointers handed out lead into that table, so they stay valid
 * while the program runs and are not to be freed. Two helpers turn a display name into a node name
 * or a short name without touching the table.
 */
#include "battle/hero_identity.hpp"

namespace torlune::battle {

using data::ElementType;
using data::HeroRole;

// Fields are filled by position. The two flags are ranged, then magical, and swapping them would
// still compile: Orrin's false, true is a melee hero who hits with magic.
const std::array<HeroIdentityRow, 11> HeroIdentity::ROWS{{
    {"aiden", "Aiden (Light)", ElementType::LIGHT, HeroRole::DEFENSE, false, false, "Radiant Slash", "Aegis Guardian", 3,
     "Light of Vow: Gleaming Charge", 4, "AidenHero"},
    {"raina", "Raina (Water)", ElementType::WATER, HeroRole::SUPPORT, true, true, "Bubble Splash", "Purifying Tide", 3,
     "Blessing of Aqua Vow", 4, "RainaHero"},
    {"lumi", "Lumi (Wind)", ElementType::WIND, HeroRole::ATTACK, true, true, "Wind Gust", "Gale Wave", 3,
     "Song of Tempest: Wind Vow", 4, "LumiHero"},
    {"vesper", "Vesper (Fire)", ElementType::FIRE, HeroRole::ATTACK, false, false, "Blood Thorn", "Crimson Bloom", 3,
     "Blood Rose Requiem", 4, "VesperHero"},
    // Sylvara shoots from range but hits physically: her magic attack still equals her attack.
    {"sylvara", "Sylvara (Earth)", ElementType::EARTH, HeroRole::ATTACK, true, false, "Emerald Arrow",
     "Faultline Snare", 3, "Emerald Quake Volley", 5, "SylvaraHero"},
    {"orrin", "Orrin (Dark)", ElementType::DARK, HeroRole::ATTACK, false, true, "Warden's Sweep", "Binding Chain", 4,
     "Guardian's Seal", 5, "OrrinHero"},
    {"stella", "Stella (Light)", ElementType::LIGHT, HeroRole::ATTACK, true, true, "Starry Bolt", "Constellation Break",
     3, "Grand Starfall", 4, "StellaHero"},
    {"varek", "Varek (Earth)", ElementType::EARTH, HeroRole::ATTACK, false, false, "Timber Swing", "Root Splitter", 3,
     "Heartwood Fury", 4, "VarekHero"},
    {"mira", "Mira (Earth)", ElementType::EARTH, HeroRole::SUPPORT, true, true, "Seed Shot", "Bark Ward", 3,
     "Heartroot Bloom", 5, "MiraHero"},
    {"eldrin", "Eldrin (Earth)", ElementType::EARTH, HeroRole::DEFENSE, false, false, "Bark Bash", "Rooted Stance", 3,
     "Heart of the Forest", 5, "EldrinHero"},
    {"nerissa", "Nerissa (Water)", ElementType::WATER, HeroRole::ATTACK, true, true, "Frost Needle", "Tidal Chill", 4,
     "Glacier Fall", 5, "NerissaHero"},
}};

// The match is exact, case included: "aiden" finds its row, "Aiden" does not.
const HeroIdentityRow* HeroIdentity::find(std::string_view hero_id) {
  for (const HeroIdentityRow& row : ROWS) {
    if (row.hero_id == hero_id) return &row;
  }
  return nullptr;
}

// Needs the whole name with its element; "Aiden" alone gives nullptr.
const HeroIdentityRow* HeroIdentity::by_display_name(std::string_view display_name) {
  for (const HeroIdentityRow& row : ROWS) {
    if (row.display_name == display_name) return &row;
  }
  return nullptr;
}

std::string HeroIdentity::node_name(std::string_view display_name) {
  std::string out;
  // Characters are replaced or dropped, never added, so this one reservation is enough.
  out.reserve(display_name.size());
  for (char c : display_name) {
    if (c == ' ') {
      out.push_back('_');
    } else if (c != '(' && c != ')') {
      out.push_back(c);
    }
  }
  return out;
}

std::string_view HeroIdentity::short_name(std::string_view display_name) {
  // A name without " (" comes back whole. The result is a view into the caller's characters and
  // must not outlive them.
  const auto cut = display_name.find(" (");
  return cut == std::string_view::npos ? display_name : display_name.substr(0, cut);
}

}  // namespace torlune::battle
