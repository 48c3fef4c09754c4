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

// ---- Art ----
struct NamedAnim {
  std::string_view name;
  AnimSetting setting;
};
struct FrameOrderRow {
  std::string_view hero, animation;
  std::span<const int> frames;
};
struct Anim2dRow {
  std::string_view name;
  double fps;
  bool loops;
};
struct HeroFpsRow {
  std::string_view hero, animation;
  double fps;
};
struct HeroValueRow {
  std::string_view hero;
  double value;
};
struct HeroRectRow {
  std::string_view hero;
  PixelRect rect;
};

extern const std::span<const NamedAnim> ANIMS;
extern const std::span<const NamedAnim> VISUAL_ANIMATIONS;
extern const std::span<const std::string_view> VISUAL_ANIM_HEROES;
extern const std::span<const FrameOrderRow> FRAME_ORDER;
extern const std::span<const Anim2dRow> ANIM2D;
extern const std::span<const HeroFpsRow> ANIM2D_HERO_FPS;
extern const std::span<const HeroValueRow> ANIM2D_SIZE;
extern const std::span<const HeroRectRow> HEAD_2D;
extern const std::span<const HeroRectRow> PROFILE_FRONT_RECT;
extern const std::span<const HeroRectRow> HEAD_ERASE;
extern const std::span<const HeroValueRow> PROFILE_BUST_EXTRA_ZOOM;

// Hands the roster's rules to the backend client once, before the first read of hero copies.
void ensure_backend_rules();
extern const std::span<const TextRow> TEXT_ROWS;

}  // namespace torlune::data::tables
