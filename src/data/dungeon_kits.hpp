#pragma once
// Skill kits, as data, of the monsters without a hand-written kit: how each skill moves, how
// long it takes, whom it hits, how hard, and which status, stat change, heal or taunt it adds.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace torlune::data {

// Status kinds a kit row can inflict.
enum class DebuffKind : int { BURN, BLEED, POISON, STUN, SLEEP, FEAR, SILENCE };

struct KitDebuff {
    DebuffKind kind = DebuffKind::STUN;
    double chance = 0.0;  // base chance, a fraction
    int turns = 0;
};

struct KitMod {
    std::string_view stat;  // "spd", "def" (both defences), "atk" (both attacks)
    double pct = 0.0;       // signed percent of the current value
    int turns = 0;
    std::string_view on = "enemy";  // "enemy": each surviving victim; "self": the monster once
};

struct KitTaunt {
    double chance = 0.5;
    int turns = 1;
};

struct MonsterKit {
    static constexpr double DEFAULT_TRAVEL = 0.22;
    static constexpr double DEFAULT_REACH = 40.0;

    double ratio = 0.0;               // raw damage = ratio x the monster's power stat
    std::string_view mode = "lunge";  // "lunge", "projectile" or "cast"
    std::string_view target = "one";  // "all": every living hero; anything else: the chosen one
    double wait = 0.3;                // seconds to departure, launch or (cast) impact
    std::optional<double> travel;     // lunge only: seconds to reach the target
    std::optional<double> reach;      // lunge only: pixels from the target where it stops
    double total = 1.0;               // seconds the turn driver waits before ending the turn
    std::optional<KitDebuff> debuff;
    std::optional<KitMod> mod;
    std::optional<double> heal;       // x magic attack on the weakest living ally
    std::optional<double> self_heal;  // share of its own maximum health
    std::optional<KitTaunt> taunt;
    bool present = false;             // false: the empty record of a missing monster or slot

    bool empty() const { return !present; }
    bool hits_all() const { return target == "all"; }
    double travel_time() const { return travel.value_or(DEFAULT_TRAVEL); }
    double reach_px() const { return reach.value_or(DEFAULT_REACH); }
};

class DungeonKits {
public:
    struct Row {
        std::string_view monster_id;
        int slot = 0;
        MonsterKit kit;
    };
    struct DebuffName {
        std::string_view name;
        DebuffKind kind;
    };

    static constexpr std::array<DebuffName, 7> DEBUFF_KINDS = {{
        {"burn", DebuffKind::BURN},
        {"bleed", DebuffKind::BLEED},
        {"poison", DebuffKind::POISON},
        {"stun", DebuffKind::STUN},
        {"sleep", DebuffKind::SLEEP},
        {"fear", DebuffKind::FEAR},
        {"silence", DebuffKind::SILENCE},
    }};

    static const std::span<const Row> KITS;  // 87 rows, grouped by monster, slots in order

    static bool has_kit(std::string_view monster_id);
    // The record of a slot; an empty record when the monster or the slot is not in the table.
    static MonsterKit skill(std::string_view monster_id, int slot);
    // The record's turn length; 1.0 when there is no record.
    static double total_time(std::string_view monster_id, int slot);
    static std::optional<DebuffKind> debuff_kind(std::string_view name);
    static std::string_view debuff_name(DebuffKind kind);
};

}  // namespace torlune::data
