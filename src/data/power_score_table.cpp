// The kit table of combat power: per hero and skill, the weights of its damage and healing rows
// and the offence and durability bonuses that grow with skill-ups.
#include "data/power_score.hpp"

namespace torlune::data {
namespace {

// A skill's weights from the table's notation: only the named keys differ from the defaults.
constexpr KitSkill k(double t, double dk = 1.0, double ht = 1.0, double o = 0.0, double d = 0.0,
                     double c = 0.0) {
  return KitSkill{t, dk, ht, o, d, c};
}

}  // namespace

//                                  t    dk    ht   o     d     c
const std::array<KitRow, 11> PowerScore::KIT{{
    {"aiden", {k(1.0), k(0.0, 1.0, 1.0, 0.0, 0.1), k(1.6, 0.68, 1.0, 0.0, 0.1, 0.7)}},
    {"lumi", {k(1.0), k(1.6, 1.0, 1.0, 0.0, 0.03, 0.5), k(2.2, 1.0, 1.0, 0.04)}},
    {"raina", {k(1.0, 1.0, 1.0), k(0.0, 1.0, 1.0, 0.0, 0.02), k(0.0, 1.0, 2.2)}},
    {"vesper", {k(1.0, 1.0, 1.0, 0.04, 0.0, 0.35), k(1.0, 1.0, 1.0, 0.06, 0.0, 0.7),
                k(2.2, 1.0, 1.0, 0.06, 0.0, 0.7)}},
    {"sylvara", {k(1.0, 1.0, 1.0, 0.05, 0.0, 0.4), k(1.0, 1.0, 1.0, 0.0, 0.04, 0.7),
                 k(2.2, 1.0, 1.0, 0.08, 0.0, 0.6)}},
    {"orrin", {k(1.0), k(1.0, 1.0, 1.0, 0.0, 0.14, 0.6), k(2.2, 1.0, 1.0, 0.0, 0.1, 0.6)}},
    {"varek", {k(1.0), k(1.0, 1.15), k(2.2, 1.0, 1.0, 0.05)}},
    {"mira", {k(1.0, 1.0, 1.0), k(0.0, 1.0, 2.2), k(2.2, 1.0, 1.0, 0.06, 0.08)}},
    {"eldrin", {k(1.0), k(0.0, 1.0, 1.0, 0.0, 0.14, 0.7), k(2.2, 1.0, 1.0, 0.0, 0.12, 0.7)}},
    {"stella", {k(1.0), k(1.5), k(2.2, 1.0, 1.0, 0.0, 0.14, 0.34)}},
    {"nerissa", {k(1.0, 1.0, 1.0, 0.0, 0.01, 0.15), k(1.0, 1.0, 1.0, 0.0, 0.12, 0.5),
                 k(2.2, 1.0, 1.0, 0.0, 0.1, 0.35)}},
}};

}  // namespace torlune::data
