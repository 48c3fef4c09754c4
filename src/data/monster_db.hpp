#pragma once
// The catalogue of every enemy the battle can field: display name, element, role, range, damage
// kind, base statistics, skill names and cooldowns, and the visual scene.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/hero_data.hpp"

namespace torlune::data {

// Names are one language only: a Thai game shows a monster and its skills by their English
// names too.
struct MonsterDef {
    std::string_view id;
    std::string_view name;
    ElementType element = ElementType::DARK;
    HeroRole role = HeroRole::ATTACK;
    bool ranged = false;
    bool magic = false;
    int hp = 0;
    int atk = 0;
    int def = 0;  // physical defence; magical defence is 0.8 of it
    int spd = 0;
    std::optional<double> evasion;  // absent: the unit construction's default
    std::string_view skill_1;
    std::string_view skill_2;
    int skill_2_cd = 0;
    std::string_view skill_3;  // empty: no skill 3
    int skill_3_cd = 0;
    std::optional<int> skill_3_start_cd;
    std::string_view scene;
    double hp_bar_y = 0.0;
    // Optional numbers unit construction takes when a record carries them (no row does today);
    // absent, the construction's defaults hold.
    std::optional<double> crit_def;
    std::optional<double> accuracy;
    std::optional<double> debuff_acc;    // default 10
    std::optional<double> debuff_resis;  // default 10
    std::optional<double> atk_pct;       // default 0
    std::optional<double> penetration;   // default 0

    bool has_skill_3() const { return !skill_3.empty(); }
    // Cooldown of skill 3 when the battle starts.
    int skill_3_start() const { return skill_3_start_cd.value_or(skill_3_cd); }
};

class MonsterDB {
public:
    static const std::span<const MonsterDef> MONSTERS;  // 45 records in catalogue order

    static const MonsterDef* find(std::string_view monster_id);  // nullptr when absent
    static bool has(std::string_view monster_id) { return find(monster_id) != nullptr; }
    // Name for tooltips and titles (the same in both languages); the id itself when unknown.
    static std::string display_name(std::string_view monster_id);
    // The element shown for an id; DARK when unknown.
    static ElementType display_element(std::string_view monster_id);
};

}  // namespace torlune::data
