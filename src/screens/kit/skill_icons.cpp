/*
 * Picks a picture path for each of a unit's three skill slots by trying the sources in a fixed
 * order, slot by slot. The id is checked before it goes into a path, and the result starts as
 * three empty strings, so a slot with no source just stays empty.
 */
#include "screens/kit/skill_icons.hpp"

#include "data/asset_id.hpp"
#include "data/monster_db.hpp"
#include "render/vfs.hpp"

namespace torlune::screens {

namespace {

// The pixel-art skill buttons of six heroes: characters/<id>/skill_<name>_button.png.
struct HeroSkillArt {
  std::string_view hero;
  std::array<std::string_view, 3> names;
};
constexpr HeroSkillArt SKILL_ICON_PATHS[] = {
    {"aiden", {"radiant_slash", "aegis_guardian", "light_of_vow"}},
    {"lumi", {"wind_gust", "gale_wave", "song_of_tempest"}},
    {"raina", {"bubble_splash", "purifying_tide", "blessing_of_aqua_vow"}},
    {"vesper", {"blood_thorn", "crimson_bloom", "blood_rose_requiem"}},
    {"sylvara", {"emerald_arrow", "faultline_snare", "emerald_quake_volley"}},
    {"orrin", {"wardens_sweep", "binding_chain", "guardians_seal"}},
};

}  // namespace

std::array<std::string, 3> skill_icon_paths(std::string_view hero_id) {
  std::array<std::string, 3> paths;
  // The id may come from outside (an arena snapshot): only a plain name builds a path.
  if (!data::is_safe_asset_id(hero_id)) return paths;
  const render::Vfs& vfs = render::Vfs::shared();
  const HeroSkillArt* art = nullptr;
  for (const HeroSkillArt& row : SKILL_ICON_PATHS) {
    if (row.hero == hero_id) art = &row;
  }
  const bool monster = data::MonsterDB::has(hero_id);
  for (int n = 1; n <= 3; ++n) {
    // File numbers start at 1 and slots at 0: for lumi, n = 2 fills paths[1] with
    // ui/skills/lumi_2.png if that exists, else with characters/lumi/skill_gale_wave_button.png.
    std::string& out = paths[static_cast<std::size_t>(n - 1)];
    const std::string own = "ui/skills/" + std::string(hero_id) + "_" + std::to_string(n) + ".png";
    const std::string monster_icon = "ui/skills/monster_" + std::to_string(n) + ".png";
    if (vfs.exists(own)) {
      out = own;
    } else if (art != nullptr) {
      // This path is not looked up in the file system, so a table row must name files that ship.
      out = "characters/" + std::string(hero_id) + "/skill_" + std::string(art->names[static_cast<std::size_t>(n - 1)]) +
            "_button.png";
    } else if (monster && vfs.exists(monster_icon)) {
      out = monster_icon;
    }
  }
  return paths;
}

}  // namespace torlune::screens
