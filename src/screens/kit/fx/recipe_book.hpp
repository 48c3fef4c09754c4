#pragma once
// The recipe book of the battle: every skill effect of the heroes and of the hand-made monster
// kits by name, plus the few that are sequences rather than one row (guard links, the starfall
// field, chain bolts, the charge's streak, the staggered glacier), and the generic monster
// effects by element and slot. The battle's effect sink plays them by the names its kits call.
#include <span>
#include <string_view>
#include <vector>

#include "battle/effect_sink.hpp"
#include "screens/kit/fx/fx_recipes.hpp"

namespace torlune::screens::fx {

// Plays the named effect for the battle's arguments (`args.unit` is the unit the effect sits on:
// the caster for casts, the target for impacts). Answers false for a name the book does not know,
// which shows nothing.
bool play_skill_recipe(std::string_view name, const battle::FxArgs& args);

// Whether the book knows the name (as a row or as a sequence).
bool knows_recipe(std::string_view name);

// Every name the book answers to, rows and sequences.
std::vector<std::string_view> recipe_names();

// Every strip picture a recipe may show (without the world titan's own hit).
std::vector<std::string_view> recipe_strip_names();

// Gives every strip a recipe names a drawn stand-in where no picture ships (slashes, bolts,
// ground rings and sparks in the recipe's colour), so a windowed fight shows every skill.
void make_recipe_stand_ins();

// The rows of the book (one table per roster; registered on first use).
std::span<const Recipe> hero_recipe_rows();
std::span<const Recipe> monster_recipe_rows();

}  // namespace torlune::screens::fx
