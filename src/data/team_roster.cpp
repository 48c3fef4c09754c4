/*
 * Turns the constant hero tables into statistics per level, builds the catalogue of hero details,
 * and answers star and level-cap questions about owned copies. Statistics start from a hero's
 * points row, are grown by `level_scale` and go through `derive_from`; the catalogue uses the same
 * derivation for its shown numbers. The copy questions go to the backend, whose rules must be
 * registered first. `sim_mult` affects `stats_at` and `level_factor`, but neither the catalogue
 * nor `secondary`.
 */
#include "data/team_roster.hpp"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "backend/backend.hpp"
#include "core/text_util.hpp"
#include "data/awaken_rules.hpp"
#include "data/backend_rules.hpp"
#include "data/hero_tables.hpp"
#include "data/level_caps.hpp"
#include "data/skill_up.hpp"
#include "data/table_lookup.hpp"

namespace torlune::data {

double TeamRoster::sim_mult = 1.0;
std::string TeamRoster::picked_hero;

namespace {

const tables::DetailRow* detail_row(std::string_view id) {
  return find_by(tables::DETAIL_ROWS, &tables::DetailRow::id, id);
}

// The keys are views of the ids in the constant detail table, so no text is copied for them.
struct Catalogue {
  std::map<std::string_view, HeroDetails, std::less<>> details;
  std::map<std::string_view, HeroEnText, std::less<>> en_text;
};

// Builds the detail rows once, then rewrites the seven stat columns of every hero that has both
// a points row and a catalogue row from its level-10 derivation.
Catalogue build_catalogue() {
  Catalogue c;
  for (const auto& r : tables::DETAIL_ROWS) {
    HeroDetails d;
    d.element = r.element;
    d.role = r.role_label;
    d.magic = r.magic;
    d.hp = r.hp;
    d.atk = r.atk;
    d.def = r.def;
    d.m_def = r.m_def;
    d.spd = r.spd;
    d.hit = r.hit;
    d.free = r.free;
    d.cooldowns = r.cooldowns;
    d.skills = r.skills;
    // A passive exists only if the row names one; its icon path is built from the hero id, so the
    // image must be named after it.
    if (!r.passive_name.empty()) {
      d.has_passive = true;
      d.passive.name = r.passive_name;
      d.passive.summary = r.passive_summary;
      d.passive.icon = "assets/ui/skills/" + std::string(r.id) + "_passive.png";
    }
    // A hero without a text row keeps empty texts and gets no entry in `en_text`.
    if (const auto* t = find_by(tables::TEXT_ROWS, &tables::TextRow::id, r.id)) {
      d.story = t->story.th;
      d.descriptions = t->descriptions_th;
      d.voice = t->voice;
      d.passive.description = t->passive_description;
      c.en_text[r.id] = HeroEnText{t->story.en, t->descriptions_en};
    }
    c.details[r.id] = d;
  }
  for (auto& [id, d] : c.details) {
    // Heroes without a points row keep the numbers of their detail row.
    if (!TeamRoster::points_row(id)) continue;
    // This runs while the catalogue is still being built, so nothing `derive_stats` calls may ask
    // for the catalogue: entering the initialiser of a static again is undefined behaviour.
    // `is_magic` reads the detail table directly and so stays clear of it.
    StatBlock s = TeamRoster::derive_stats(id);
    d.hp = static_cast<int>(core::round_half_away(s.hp));
    // The derivation fills only one of the two attacks and leaves the other 0, so the larger is
    // the one the hero uses.
    d.atk = static_cast<int>(core::round_half_away(std::max(s.p_atk, s.m_atk)));
    d.def = static_cast<int>(core::round_half_away(s.p_def));
    d.m_def = static_cast<int>(core::round_half_away(s.m_def));
    d.spd = static_cast<int>(core::round_half_away(s.spd));
    d.hit = s.hit;
    d.free = s.free;
  }
  return c;
}

const Catalogue& catalogue() {
  static const Catalogue c = build_catalogue();
  return c;
}

}  // namespace

void tables::ensure_backend_rules() {
  // The static's initialiser runs on the first call only, which makes later calls cheap and
  // registers the rules once.
  static const bool done = [] {
    TeamRoster::register_backend_rules();
    return true;
  }();
  (void)done;
}

// ---- Stat model ----

const Points* TeamRoster::points_row(std::string_view hero_id) {
  const auto* r = find_by(POINTS, &PointsRow::hero_id, hero_id);
  return r ? &r->points : nullptr;
}

std::string_view TeamRoster::role_key(std::string_view hero_id) {
  const auto* r = find_by(ROLE_KEYS, &RoleKeyRow::hero_id, hero_id);
  return r ? r->role : std::string_view();
}

bool TeamRoster::is_magic(std::string_view hero_id) {
  const auto* r = detail_row(hero_id);
  return r && r->magic;
}

double TeamRoster::level_scale(int level) {
  level = std::clamp(level, 1, 100);
  const auto& t = LEVEL_SCALE_TABLE;
  // Finds the first row at or above the level and interpolates from the row before it; a level
  // midway between two rows gets the mean of their scales. Starting at 1 guarantees that a row
  // before it exists.
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i].level >= level) {
      const auto& lo = t[i - 1];
      const auto& hi = t[i];
      double f = static_cast<double>(level - lo.level) / (hi.level - lo.level);
      return lo.scale + (hi.scale - lo.scale) * f;
    }
  }
  const auto& lo = t[t.size() - 2];
  const auto& hi = t[t.size() - 1];
  // Levels beyond the last row continue the slope of the last two rows, so the table needs at
  // least two.
  double slope = (hi.scale - lo.scale) / (hi.level - lo.level);
  return hi.scale + slope * (level - hi.level);
}

namespace {

// A points row grown to a level (AGI unscaled).
Points grown_points(const Points& row, int level) {
  const double scale = TeamRoster::level_scale(level);
  Points out = row;
  // Agility is left out of the list and keeps its row value at each level. The others round halves
  // away from zero: 5 points at a scale of 1.5 give 7.5, stored as 8.
  for (int i : {STR, VIT, INT, DEX, LUK}) {
    out[static_cast<size_t>(i)] = static_cast<int>(core::round_half_away(row[static_cast<size_t>(i)] * scale));
  }
  return out;
}

}  // namespace

std::vector<int> TeamRoster::points_at(std::string_view hero_id, int level) {
  const Points* p = points_row(hero_id);
  if (!p) return {};
  const Points grown = grown_points(*p, level);
  return std::vector<int>(grown.begin(), grown.end());
}

StatBlock TeamRoster::derive_from(std::span<const int> points, bool magic, std::string_view role) {
  auto pt = [&](int i) -> double {
    // Points missing from a short span read as 0.
    return static_cast<size_t>(i) < points.size() ? points[static_cast<size_t>(i)] : 0;
  };
  const bool control = role == "control";
  // Control heroes attack with dexterity whatever their magic flag says; the flag still decides
  // below whether the result is physical or magic attack.
  const int a = static_cast<int>(control ? pt(DEX) : magic ? pt(INT) : pt(STR));
  // The integer division is intended: only full tens are squared. 57 points give 57 + 25 = 82, 59
  // give 84, and 60 jump to 96.
  const double main_part = a + static_cast<double>((a / 10) * (a / 10));
  // Dexterity is the main part of a control hero already and is not counted again. For another
  // hero, 10 luck and 20 dexterity add 2 + 4 = 6.
  const double side_part = 0.2 * pt(LUK) + (control ? 0.0 : 0.2 * pt(DEX));
  const double attack = (main_part + side_part) * ATK_SCALE;

  StatBlock s;
  s.hp = HP_BASE + HP_PER_VIT * pt(VIT);
  s.spd = 100.0 + 0.5 * pt(AGI) + 0.1 * pt(DEX);
  s.p_atk = magic ? 0.0 : attack;
  s.m_atk = magic ? attack : 0.0;
  s.pen = 0.0;
  s.crit = 0.3 * pt(LUK);
  s.crit_dmg = 200.0;
  s.hit = pt(DEX);
  s.debuff_hit = 0.5 * pt(DEX) + 0.1 * pt(INT);
  s.p_def = pt(VIT);
  s.m_def = 0.5 * pt(INT) + 0.5 * pt(VIT);
  s.crit_resis = 0.2 * pt(LUK) + 0.04 * pt(VIT);
  s.crit_def = 0.3 * pt(LUK) + 0.06 * pt(VIT);
  s.free = 0.5 * pt(AGI);
  s.debuff_resis = 0.5 * pt(DEX) + 0.25 * pt(VIT);
  return s;
}

StatBlock TeamRoster::derive_stats(std::string_view hero_id, std::span<const int> points) {
  static constexpr Points ZEROS{};
  std::span<const int> use = points;
  // An empty span asks for the hero's own unscaled row. Without a row all points are 0, which
  // leaves health at `HP_BASE` and speed at 100.
  if (use.empty()) {
    const Points* p = points_row(hero_id);
    use = p ? std::span<const int>(*p) : std::span<const int>(ZEROS);
  }
  return derive_from(use, is_magic(hero_id), role_key(hero_id));
}

StatBlock TeamRoster::stats_at(std::string_view hero_id, int level) {
  // No points row: the empty points of points_at, read as the hero's level-10 points (zeros).
  const Points* row = points_row(hero_id);
  const Points grown = row ? grown_points(*row, level) : Points{};
  StatBlock s = derive_stats(hero_id, row ? std::span<const int>(grown) : std::span<const int>());
  // Only health, attacks and defences are scaled; speed, accuracy and the critical values stay as
  // derived.
  if (sim_mult != 1.0) {
    s.hp *= sim_mult;
    s.p_atk *= sim_mult;
    s.m_atk *= sim_mult;
    s.p_def *= sim_mult;
    s.m_def *= sim_mult;
  }
  return s;
}

SecondaryStats TeamRoster::secondary(std::string_view hero_id, int level) {
  if (const Points* row = points_row(hero_id)) {
    const Points grown = grown_points(*row, level);
    // The derived values are returned by position, so their order must match the fields of
    // `SecondaryStats`.
    StatBlock s = derive_stats(hero_id, grown);
    return {s.crit, s.crit_resis, s.crit_def, s.hit, s.debuff_hit, s.debuff_resis, s.free};
  }
  std::string_view role = role_key(hero_id);
  const RoleTemplate* tpl = find_by(ROLE_TEMPLATES, &RoleTemplate::role, role);
  // An unknown role falls back on the "attack" template. The pointer is used without a further
  // test, so that row must stay in the table. The level plays no part on this path.
  if (!tpl) tpl = find_by(ROLE_TEMPLATES, &RoleTemplate::role, "attack");
  const HeroDetails* d = details(hero_id);
  return {tpl->crit, tpl->crit_resis, tpl->crit_def, tpl->hit, tpl->debuff_hit, tpl->debuff_resis,
          d ? d->free : 5.0};
}

double TeamRoster::level_factor(int level) {
  level = std::clamp(level, 1, MAX_LEVEL);
  // Both branches meet at level 10: level 1 gives 0.775, level 10 gives 0.775 + 0.225 = 1.0, and
  // each level above adds 0.05.
  double f = level <= 10 ? 0.775 + 0.025 * (level - 1) : 1.0 + 0.05 * (level - 10);
  return f * sim_mult;
}

// ---- Copy rules ----

int TeamRoster::stars(std::string_view id) {
  tables::ensure_backend_rules();
  const auto& be = backend::Backend::instance();
  // Accepts a copy id or a hero id; a hero id stands for its best copy, and a hero without a copy
  // counts as 1 star.
  std::string copy = be.is_copy(id) ? std::string(id) : be.best_copy(id);
  if (copy.empty()) return 1;
  // No awakening steps give 1 star, and four or more give 5.
  return std::clamp(1 + be.copy_awaken(copy), 1, 5);
}

int TeamRoster::hero_cap(std::string_view copy_id) {
  tables::ensure_backend_rules();
  int steps = std::max(0, backend::Backend::instance().copy_awaken(copy_id));
  // The lower of two caps holds: the one the copy's awakening allows and the account's, which
  // never counts as less than `LEVEL_CAP`.
  return std::min(AwakenRules::cap_of(steps), std::max(LevelCaps::account_cap(), LEVEL_CAP));
}

// Level 7 needs 700; levels below 1 count as 1 and need 100.
int TeamRoster::exp_to_next(int level) {
  // Bounded: a level far beyond any real one must not overflow the product.
  return static_cast<int>(std::min<std::int64_t>(std::int64_t(100) * std::max(1, level), INT32_MAX));
}

// ---- Catalogue ----

const HeroEntry* TeamRoster::hero(std::string_view hero_id) {
  return find_by(HEROES, &HeroEntry::id, hero_id);
}

const std::map<std::string_view, HeroDetails, std::less<>>& TeamRoster::DETAILS() {
  return catalogue().details;
}

const HeroDetails* TeamRoster::details(std::string_view hero_id) {
  const auto& d = DETAILS();
  auto it = d.find(hero_id);
  // The catalogue is built once and not changed afterwards, so the pointer stays valid and may be
  // kept.
  return it == d.end() ? nullptr : &it->second;
}

const std::map<std::string_view, HeroEnText, std::less<>>& TeamRoster::EN_TEXT() {
  return catalogue().en_text;
}

bool TeamRoster::is_released(std::string_view hero_id) {
  // Only listed ids are held back, so an id the catalogue does not know counts as released too.
  return std::find(UNRELEASED.begin(), UNRELEASED.end(), hero_id) == UNRELEASED.end();
}

// Has no guard of its own against repeated calls; `ensure_backend_rules` provides it.
void TeamRoster::register_backend_rules() { BackendRules::install(); }

}  // namespace torlune::data
