#pragma once
// Raw rows of the hero catalogue, shared by the table files and TeamRoster. Readers outside the
// roster use TeamRoster (HEROES, DETAILS(), EN_TEXT()) instead.
#include <span>
#include <string_view>

#include "data/team_roster.hpp"

namespace torlune::data::tables {

// Catalogue columns other than texts; the stat columns are the literal ones, which the roster
// replaces with its derivation for every hero that has points.
struct DetailRow {
  std::string_view id;
  std::string_view element;
  std::string_view role_label;
  bool magic;
  int hp, atk, def, m_def, spd;
  double hit, free;
  std::array<int, 3> cooldowns;
  std::array<std::string_view, 3> skills;
  std::string_view passive_name;
  TextPair passive_summary;
};

// The texts of one hero.
struct TextRow {
  std::string_view id;
  TextPair story;
  std::span<const std::string_view> descriptions_th;
  std::span<const std::string_view> descriptions_en;
  TextPair passive_description;
  HeroVoice voice;
};

extern const std::span<const DetailRow> DETAIL_ROWS;
extern const std::span<const TextRow> TEXT_ROWS;

}  // namespace torlune::data::tables
