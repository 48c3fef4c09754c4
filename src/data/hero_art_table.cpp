// Animation settings and portrait crops of the hero art.
#include "data/hero_tables.hpp"

namespace torlune::data::tables {
namespace {

// Only idle carries true in its last value. The three skill animations share one setting, written
// out in each row, so a change of pace has to be made three times.
constexpr NamedAnim ANIMS_TABLE[] = {
    {"idle", {0, 7, 6.0, true}},
    {"attack", {0, 8, 11.0, false}},
    {"special", {0, 8, 11.0, false}},
    {"ultimate", {0, 8, 11.0, false}},
};

// The settings the pixel hero visuals carry (aiden, lumi, orrin, raina, sylvara, vesper); the
// heroes drawn with painted frames only carry none.
constexpr NamedAnim VISUAL_ANIMS[] = {
    {"idle", {0, 7, 6.0, true}},      {"idle_front", {0, 7, 6.0, true}}, {"run", {1, 8, 12.0, true}},
    {"attack", {0, 8, 11.0, false}},  {"special", {0, 8, 11.0, false}},  {"ultimate", {0, 8, 11.0, false}},
    {"death", {0, 8, 9.0, false}},
};
// Kept apart from VISUAL_ANIMS because the settings are the same for all six: this list says who
// has them, that one says what they are.
constexpr std::string_view VISUAL_ANIM_HEROES_TABLE[] = {"aiden", "lumi", "orrin", "raina", "sylvara", "vesper"};

// Needs a named array because FrameOrderRow holds only a span, which owns nothing. Frame 1 stands
// on both sides of 7, so a repeat runs 0, 1, 7, 1, 0 and does not jump from 7 to 0.
constexpr int RAINA_IDLE_ORDER[] = {0, 1, 7, 1};
constexpr FrameOrderRow FRAME_ORDER_TABLE[] = {{"raina", "idle", RAINA_IDLE_ORDER}};

constexpr Anim2dRow ANIM2D_TABLE[] = {
    {"idle", 8.0, true},       {"idle_front", 8.0, true}, {"attack", 10.0, false}, {"special", 10.0, false},
    {"ultimate", 10.0, false}, {"run", 12.0, true},       {"death", 9.0, false},
};

// hero, animation, fps
constexpr HeroFpsRow ANIM2D_HERO_FPS_TABLE[] = {
    {"mira", "idle", 12.0},       {"mira", "idle_front", 12.0},    {"mira", "run", 12.0},
    {"mira", "attack", 15.0},     {"mira", "special", 15.0},       {"mira", "ultimate", 15.0},
    {"mira", "death", 9.0},       {"eldrin", "idle", 8.0},         {"eldrin", "idle_front", 12.0},
    {"eldrin", "run", 12.0},      {"eldrin", "attack", 15.0},      {"eldrin", "special", 15.0},
    {"eldrin", "ultimate", 15.0}, {"eldrin", "death", 9.0},        {"nerissa", "idle", 8.0},
    {"nerissa", "idle_front", 12.0}, {"nerissa", "run", 12.0},     {"nerissa", "attack", 15.0},
    {"nerissa", "special", 15.0}, {"nerissa", "ultimate", 15.0},   {"nerissa", "death", 9.0},
};

// Orrin stands third here and sixth in the catalogue, so a hero has to be found by name, not by
// position.
constexpr HeroValueRow ANIM2D_SIZE_TABLE[] = {
    {"aiden", 1.472},  {"lumi", 1.458},  {"orrin", 1.49},  {"raina", 1.414},   {"vesper", 1.414},
    {"sylvara", 1.414}, {"stella", 1.414}, {"varek", 1.414}, {"mira", 1.414}, {"eldrin", 1.414},
    {"nerissa", 1.414},
};

// Mira has no row, so a lookup must cope with no match. The second number can be negative (-41 for
// aiden), so the rectangle's fields must stay signed.
constexpr HeroRectRow HEAD_2D_TABLE[] = {
    {"aiden", {228, -41, 499, 499}},  {"lumi", {149, -49, 595, 595}},   {"raina", {195, -37, 567, 567}},
    {"vesper", {163, -38, 574, 574}}, {"sylvara", {309, -46, 552, 552}}, {"orrin", {230, -41, 520, 520}},
    {"stella", {120, 50, 560, 560}},  {"varek", {230, 40, 520, 520}},    {"eldrin", {10, 0, 370, 370}},
    {"nerissa", {0, 0, 240, 240}},
};

constexpr HeroRectRow PROFILE_FRONT_TABLE[] = {
    {"aiden", {245, 14, 500, 500}},  {"lumi", {145, 0, 560, 560}},    {"raina", {300, 0, 520, 520}},
    {"vesper", {240, 0, 520, 520}},  {"sylvara", {260, 16, 520, 520}}, {"orrin", {175, 0, 520, 520}},
};

// The hero is not a unique key here: stella has two rows, and a search that stops at the first
// match would drop the second.
constexpr HeroRectRow HEAD_ERASE_TABLE[] = {
    {"stella", {645, 245, 300, 1223}},
    {"stella", {625, 520, 300, 300}},
};

constexpr HeroValueRow BUST_ZOOM_TABLE[] = {{"sylvara", 1.2}, {"raina", 1.1}, {"vesper", 1.1}};

}  // namespace

// A const object at namespace scope is local to its file unless declared extern first, so the
// spans below rely on the declarations in the included header. They are constant-initialized, so
// code that runs before main can already read them.
const std::span<const NamedAnim> ANIMS{ANIMS_TABLE};
const std::span<const NamedAnim> VISUAL_ANIMATIONS{VISUAL_ANIMS};
const std::span<const std::string_view> VISUAL_ANIM_HEROES{VISUAL_ANIM_HEROES_TABLE};
const std::span<const FrameOrderRow> FRAME_ORDER{FRAME_ORDER_TABLE};
const std::span<const Anim2dRow> ANIM2D{ANIM2D_TABLE};
const std::span<const HeroFpsRow> ANIM2D_HERO_FPS{ANIM2D_HERO_FPS_TABLE};
const std::span<const HeroValueRow> ANIM2D_SIZE{ANIM2D_SIZE_TABLE};
const std::span<const HeroRectRow> HEAD_2D{HEAD_2D_TABLE};
const std::span<const HeroRectRow> PROFILE_FRONT_RECT{PROFILE_FRONT_TABLE};
const std::span<const HeroRectRow> HEAD_ERASE{HEAD_ERASE_TABLE};
const std::span<const HeroValueRow> PROFILE_BUST_EXTRA_ZOOM{BUST_ZOOM_TABLE};

}  // namespace torlune::data::tables
