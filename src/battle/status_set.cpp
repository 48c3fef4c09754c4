/*
 * Keeps the statuses one unit bears, in a list that apply adds to or merges into by kind and id.
 * Stat changes are written into the bearer when applied and taken back when their entry leaves, so
 * entries have to go out through _remove_at. Beside the list stand a mask of the kinds held and
 * the first index of each, which let lookups skip the search. Damage, healing and lost turns are
 * only worked out here and returned to the caller. The methods that change the list tell the
 * listener once at the end, not per entry.
 */
#include "battle/status_set.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/rng.hpp"
#include "core/text_util.hpp"

namespace torlune::battle {
namespace {

// The rows follow the order of Kind, because meta indexes the table by the enum's value; a new
// kind needs its row at the same position. The two flags are debuff and cc. The debuff flag of the
// STAT row is not used by apply, which judges a stat change by its sign.
constexpr std::array<KindMeta, KIND_COUNT> META = {{
    {"STUN", "STN", {1.0, 0.85, 0.2}, true, true},
    {"FROZEN", "FRZ", {0.55, 0.85, 1.0}, true, true},
    {"SLEEP", "SLP", {0.7, 0.6, 1.0}, true, true},
    {"SILENCE", "SIL", {0.8, 0.8, 0.85}, true, true},
    {"FEAR", "FER", {0.75, 0.35, 0.85}, true, true},
    {"TAUNT", "TNT", {1.0, 0.55, 0.3}, true, true},
    {"HEAL DOWN", "HDN", {0.9, 0.5, 0.6}, true, false},
    {"BLEED", "BLD", {0.9, 0.2, 0.2}, true, false},
    {"POISON", "PSN", {0.5, 0.85, 0.3}, true, false},
    {"BURN", "BRN", {1.0, 0.5, 0.15}, true, false},
    {"STAT", "STA", {0.6, 0.8, 1.0}, false, false},
    {"SHIELD", "SHD", {0.5, 0.8, 1.0}, false, false},
    {"GUARD", "GRD", {0.6, 0.7, 0.9}, false, false},
    {"IMMORTAL", "IMM", {1.0, 0.9, 0.5}, false, false},
    {"CC IMMUNE", "CCI", {0.9, 0.8, 0.4}, false, false},
    {"REFLECT", "RFL", {0.9, 0.6, 0.9}, false, false},
    {"CLEANSED", "IMU", {0.7, 1.0, 0.8}, false, false},
    {"REGEN", "RGN", {0.45, 1.0, 0.6}, false, false},
    {"AEGIS", "AEG", {0.95, 0.85, 0.45}, false, false},
}};

// One negative part is enough: a flat gain of 10 with a pct of -0.1 counts as lowering, and so as
// a debuff, even where the net effect is a gain. An unset part counts as zero.
bool stat_change_lowers(const StatusData& d) { return d.flat.value_or(0.0) < 0.0 || d.pct.value_or(0.0) < 0.0; }

constexpr StatList P_ATK_ONLY{Stat::p_atk};

// An empty list stands for p_atk alone. P_ATK_ONLY is a namespace constant, so the returned
// reference stays valid.
const StatList& stats_of(const StatusData& d) { return d.stats.empty() ? P_ATK_ONLY : d.stats; }

double floor_of(Stat s) { return s == Stat::spd ? 1.0 : 0.0; }

bool is_dot(Kind k) { return k == Kind::BLEED || k == Kind::POISON || k == Kind::BURN; }

int rounded(double v) { return static_cast<int>(core::round_half_away(v)); }

// The badge word of a stat change by its first stat and its direction ("SPD-", "ATK+").
const StatusText& stat_change_abbr(Stat first, bool lowers) {
  // Built on the first call and kept, so later stat changes take a ready word instead of putting
  // one together.
  static const auto WORDS = [] {
    std::array<std::array<StatusText, 2>, STAT_COUNT> words;
    for (size_t i = 0; i < words.size(); ++i) {
      for (size_t down = 0; down < 2; ++down) {
        words[i][down] = stat_short(static_cast<Stat>(i));
        words[i][down] += down != 0 ? "-" : "+";
      }
    }
    return words;
  }();
  return WORDS[static_cast<size_t>(first)][lowers ? 1 : 0];
}

}  // namespace

bool StatList::operator==(const StatList& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

StatusData StatusData::stat_change(StatList stats, double pct, double flat) {
  StatusData d;
  d.stats = stats;
  d.pct = pct;
  d.flat = flat;
  return d;
}

std::string_view to_text(ApplyResult r) {
  switch (r) {
    case ApplyResult::applied: return "applied";
    case ApplyResult::active: return "active";
    case ApplyResult::immune: return "immune";
    case ApplyResult::cc_immune: return "cc_immune";
  }
  return "";
}

const KindMeta& StatusSet::meta(Kind k) { return META[static_cast<size_t>(k)]; }

StatusSet::StatusSet(CombatStats* bearer, core::Rng& rng, Listener* listener)
    : _unit(bearer), _rng(&rng), _listener(listener) {}

StatusSet::~StatusSet() {
  _set_kinds(0);
}

// Cuts the set off from its unit but leaves the entries in place. From here on stat changes are
// neither applied nor reverted, regen works out to 0 because max_hp counts as 0, and no changes
// are reported.
void StatusSet::detach() {
  _unit = nullptr;
  _listener = nullptr;
}

void StatusSet::_changed() {
  if (_listener != nullptr) _listener->on_statuses_changed();
}

template <class Id>
int StatusSet::_find_keyed_as(size_t first, Kind kind, const Id& id) const {
  for (size_t i = first; i < _entries.size(); ++i) {
    if (_entries[i].kind == kind && _entries[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

int StatusSet::_find_keyed(size_t first, Kind kind, std::string_view id) const {
  return _find_keyed_as(first, kind, id);
}

int StatusSet::_find_keyed(size_t first, Kind kind, const StatusText& id) const {
  return _find_keyed_as(first, kind, id);
}

void StatusSet::_push(StatusEntry&& entry) {
  // Noted before the entry goes in, as add does in apply, while the list's size is still the index
  // the new entry will get.
  _note_added(entry.kind);
  _entries.push_back(std::move(entry));
}

bool StatusSet::has_debuff() const {
  return std::any_of(_entries.begin(), _entries.end(), [](const StatusEntry& e) { return e.debuff; });
}

CombatStats* StatusSet::taunt_target() const {
  const StatusEntry* e = find(Kind::TAUNT);
  if (e == nullptr) return nullptr;
  CombatStats* s = e->source.get();
  // A taunt whose source is gone or dead names no target, although its entry stays in the list
  // until it is counted down or removed.
  return (s != nullptr && s->is_alive) ? s : nullptr;
}

CombatStats* StatusSet::guarded_unit() const {
  const StatusEntry* e = find(Kind::GUARDIAN);
  return e == nullptr ? nullptr : e->data.protected_unit.get();
}

double StatusSet::heal_multiplier() const {
  double m = 1.0;
  // Poison takes its share once, however many stacks it has. The reductions are added together
  // rather than multiplied, and the result stops at 0, so healing never turns into damage.
  if (has(Kind::POISON)) m -= POISON_HEAL_REDUCTION;
  if (const StatusEntry* hd = find(Kind::HEAL_DOWN)) m -= hd->data.pct.value_or(DEFAULT_HEAL_DOWN_PCT);
  return std::max(0.0, m);
}

double StatusSet::_reflect_ratio() const {
  double sum = 0.0;
  for (const StatusEntry& e : _entries) {
    if (e.kind == Kind::REFLECT) sum += e.data.ratio.value_or(DEFAULT_REFLECT_RATIO);
  }
  return sum;
}

std::vector<StatusBadge> StatusSet::badges() const {
  std::vector<StatusBadge> out;
  for (const StatusEntry& e : _entries) {
    if (e.data.hidden) continue;
    const KindMeta& m = meta(e.kind);
    StatusBadge b;
    b.kind = static_cast<int>(e.kind);
    b.abbr = std::string(e.data.abbr.empty() ? m.abbr : e.data.abbr.view());
    b.color = m.color;
    b.turns = std::min(e.turns, BADGE_MAX_TURNS);
    b.stacks = is_dot(e.kind) ? e.data.stacks : 1;
    b.debuff = e.debuff;
    if (e.kind == Kind::STAT_MOD) b.stat = std::string(stat_short(stats_of(e.data)[0]).substr(0, 1));
    out.push_back(std::move(b));
  }
  return out;
}

std::string StatusSet::label_for(Kind kind, const StatusData& data) {
  if (!data.label.empty()) return data.label.str();
  if (kind != Kind::STAT_MOD) return std::string(meta(kind).name);
  const bool down = stat_change_lowers(data);
  const StatList stats = stats_of(data);
  // The lists are compared in order, so both orders of the two defences are checked. A list that
  // matches none of these is named after its first stat alone.
  if (stats == StatList{Stat::spd}) return down ? "SLOW" : "HASTE";
  if (stats == StatList{Stat::p_def, Stat::m_def} || stats == StatList{Stat::m_def, Stat::p_def}) {
    return down ? "DEF DOWN" : "DEF UP";
  }
  std::string out(stat_short(stats[0]));
  out += down ? " DOWN" : " UP";
  return out;
}

void StatusSet::_apply_change(StatusEntry& e) {
  if (_unit == nullptr) return;
  const StatList stats = stats_of(e.data);
  const double pct = e.data.pct.value_or(0.0);
  const double flat = e.data.flat.value_or(0.0);
  for (size_t i = 0; i < stats.size(); ++i) {
    const Stat s = stats[i];
    // The share is taken from the stat as it stands, earlier changes included: two changes of +10%
    // on 100 give 110 and then 121. The deltas kept are 10 and 11, so they can be taken back in
    // either order.
    const double value = _unit->stat(s);
    double change;
    if (stat_is_whole(s)) {
      change = std::trunc(flat) + static_cast<double>(core::round_half_away(value * pct));
      const double lowest = floor_of(s);
      // Cuts a loss so the stat stops at its floor, and keeps the cut value for the revert: 10
      // with a flat change of -15 and a floor of 0 stores -10, so removal gives back 10 and not
      // 15. The min keeps a stat already below its floor from being raised by a loss.
      if (change < 0.0 && value + change < lowest) change = std::min(0.0, lowest - value);
    } else {
      change = flat + value * pct;
      if (change < 0.0 && value + change < 0.0) change = std::min(0.0, -value);
    }
    _unit->set_stat(s, value + change);
    e.data.deltas[i] = change;
  }
  e.has_deltas = true;
}

void StatusSet::_revert_change(StatusEntry& e) {
  if (!e.has_deltas) return;
  // Cleared first so that a second revert of the same entry does nothing.
  e.has_deltas = false;
  if (_unit == nullptr) return;
  const StatList stats = stats_of(e.data);
  for (size_t i = 0; i < stats.size(); ++i) {
    const Stat s = stats[i];
    _unit->set_stat(s, std::max(_unit->stat(s) - e.data.deltas[i], floor_of(s)));
  }
}

void StatusSet::_remove_at(size_t index, bool announce) {
  StatusEntry& e = _entries[index];
  // The deltas live in the entry, so the stats have to be restored before it is erased. Callers
  // report the change themselves, which lets several removals share one notice.
  if (e.kind == Kind::STAT_MOD) _revert_change(e);
  // The listener hears of the entry once the set no longer holds it, so it gets a copy; most
  // removals interest it not at all and need none.
  if (announce && _listener != nullptr && _listener->hears_removal_of(e)) {
    const StatusEntry removed = e;
    _erase_at(index);
    _listener->on_entry_removed(removed);
  } else {
    _erase_at(index);
  }
}

void StatusSet::_erase_at(size_t index) {
  if (index + 1 == _entries.size()) {
    // The last entry: nothing moves, and its kind stays held only when an earlier entry has it.
    const Kind kind = _entries.back().kind;
    _entries.pop_back();
    // If this was the first entry of its kind and also the last in the list, no other of that kind
    // is left.
    if (_first[static_cast<size_t>(kind)] == index) _note_gone(kind);
    return;
  }
  // The few entries behind it move up one by one: each is a fixed-size copy done in place,
  // cheaper than a general move of the block for the handful a set holds.
  for (size_t i = index + 1; i < _entries.size(); ++i) _entries[i - 1] = _entries[i];
  _entries.pop_back();
  std::uint32_t kinds = 0;
  // Walked from the back so that the lowest index of each kind is written last and stays. For
  // bleed, stun, bleed the bleed slot gets 2 and then 0. Slots of kinds no longer held keep old
  // numbers, so _first may only be read after holds says yes.
  for (size_t i = _entries.size(); i-- > 0;) {
    const Kind k = _entries[i].kind;
    kinds |= bit(k);
    _first[static_cast<size_t>(k)] = static_cast<std::uint32_t>(i);
  }
  _set_kinds(kinds);
}

ApplyResult StatusSet::apply(Kind kind, int turns, const StatusData& data, const CombatStats* source,
                             std::string_view id) {
  const KindMeta& m = meta(kind);
  const bool debuff = kind == Kind::STAT_MOD ? stat_change_lowers(data) : m.debuff;
  // The order of these checks matters. Full debuff immunity answers before any random number is
  // drawn, while the roll for cc immunity comes before the check for a cc already held, so such an
  // attempt still uses up a roll and may answer cc_immune instead of active.
  if (debuff && has(Kind::DEBUFF_IMMUNE)) return ApplyResult::immune;
  if (debuff && m.cc) {
    if (const StatusEntry* cci = find(Kind::CC_IMMUNE)) {
      // Rolled afresh at every attempt.
      if (_rng->randf() < cci->data.chance.value_or(1.0)) return ApplyResult::cc_immune;
    }
  }
  // A cc already held is neither extended nor replaced, even when the new one has another id.
  if (m.cc && has(kind)) return ApplyResult::active;

  // Without an id the kind's badge word is the key, so repeated applications merge. Different ids
  // let several entries of one kind stand side by side.
  const StatusText key(id.empty() ? m.abbr : id);  // never empty: every kind has a badge word
  const int serial = _unit != nullptr ? _unit->_turn_serial : 0;
  const int existing = holds(kind) ? _find_keyed(_first[static_cast<size_t>(kind)], kind, key) : -1;

  // A new entry at the end, made in place from `d` (which may even be one of the entries' data).
  auto add = [&](const StatusData& d) __attribute__((always_inline)) -> StatusEntry& {
    _note_added(kind);
#if __cpp_aggregate_paren_init
    return _entries.emplace_back(kind, debuff, false, turns, serial, UnitRef(source), 0, key, d);
#else  // a compiler without parenthesized aggregate initialization builds the entry first
    return _entries.emplace_back(StatusEntry{kind, debuff, false, turns, serial, UnitRef(source), 0, key, d});
#endif
  };
  // The entry of the key made afresh from `d` at the end of the list. When it is the last entry
  // already it is overwritten where it is (the same as taking it out and adding it again).
  auto renew = [&](const StatusData& d) __attribute__((always_inline)) -> StatusEntry& {
    if (existing < 0) return add(d);
    const auto at = static_cast<size_t>(existing);
    if (at + 1 != _entries.size()) {
      _remove_at(at, false);
      return add(d);
    }
    StatusEntry& e = _entries[at];
    // The old change is taken back before the new one is worked out, so renewing does not
    // compound: 100 with +20% goes from 120 to 100 and back to 120, not to 144.
    if (e.kind == Kind::STAT_MOD) _revert_change(e);
    e.debuff = debuff;
    e.turns = turns;
    e.serial = serial;
    e.source = UnitRef(source);
    if (&d != &e.data) e.data = d;
    return e;
  };

  switch (kind) {
    case Kind::BLEED: {
      const double pct = data.pct.value_or(BLEED_PCT);
      if (existing >= 0) {
        StatusEntry& e = _entries[static_cast<size_t>(existing)];
        // At the stack limit a new bleed can still lengthen the duration but adds no damage. wait
        // is left alone in this branch, so stacking does not shift the rhythm of the hits.
        if (e.data.stacks < BLEED_MAX_STACKS) {
          ++e.data.stacks;
          e.data.pct_sum += pct;
        }
        e.turns = std::max(e.turns, turns);
      } else {
        StatusEntry& e = add(data);
        e.data.stacks = 1;
        e.data.pct_sum = pct;
        // The first _tick_dots brings this to 0, so a new bleed hits at the next tick and only
        // then settles into its interval.
        e.wait = 1;
      }
      break;
    }
    case Kind::POISON:
    case Kind::BURN: {
      // Power is fixed when the status is applied; later changes to the source's attack do not
      // reach it. A power given in the data wins over the source's attack, and with neither it is
      // 1. Each new stack adds its own power, so stacks from different sources may weigh
      // differently.
      int power = 1;
      if (data.power) {
        power = *data.power;
      } else if (source != nullptr) {
        if (kind == Kind::POISON) {
          power = std::max(1, rounded(source->m_atk * POISON_MATK_PCT + source->p_atk * POISON_ATK_PCT));
        } else {
          power = std::max(1, rounded((source->m_atk * BURN_MATK_PCT + source->p_atk * BURN_ATK_PCT) *
                                      BURN_SKILL_LEVEL / 20.0));
        }
      }
      if (existing >= 0) {
        StatusEntry& e = _entries[static_cast<size_t>(existing)];
        if (e.data.stacks < DOT_MAX_STACKS) {
          ++e.data.stacks;
          e.data.power = e.data.power.value_or(0) + power;
        }
        e.turns = std::max(e.turns, turns);
      } else {
        StatusEntry& e = add(data);
        e.data.power = power;
        e.data.stacks = 1;
        e.wait = 1;
      }
      break;
    }
    case Kind::STAT_MOD: {
      StatusEntry& e = renew(data);
      if (e.data.abbr.empty()) e.data.abbr = stat_change_abbr(stats_of(e.data)[0], debuff);
      _apply_change(e);
      break;
    }
    case Kind::SHIELD: {
      const int amount = data.amount.value_or(0);
      if (existing >= 0) {
        StatusEntry& e = _entries[static_cast<size_t>(existing)];
        // Shields under one key add up without a limit: 30 left plus a new 50 gives 80, for the
        // longer of the two durations.
        e.data.amount = e.data.amount.value_or(0) + amount;
        e.turns = std::max(e.turns, turns);
      } else {
        // Only the amount is carried over; a label, badge word or hidden flag in the data is
        // dropped.
        StatusData only;
        only.amount = amount;
        add(only);
      }
      break;
    }
    case Kind::REGEN:
    case Kind::GUARDIAN:
    case Kind::TAUNT: {
      renew(data);
      break;
    }
    default: {
      if (existing >= 0) {
        StatusEntry& e = _entries[static_cast<size_t>(existing)];
        e.turns = std::max(e.turns, turns);
        e.serial = serial;
        StatusData& s = e.data;
        // Merges field by field: what the new data leaves unset keeps its old value. hidden and
        // passive can be switched on this way but not off, and the entry keeps its first source.
        if (data.hidden) s.hidden = true;
        if (data.passive) s.passive = true;
        if (!data.label.empty()) s.label = data.label;
        if (!data.abbr.empty()) s.abbr = data.abbr;
        if (!data.stats.empty()) s.stats = data.stats;
        if (data.pct) s.pct = data.pct;
        if (data.flat) s.flat = data.flat;
        if (data.power) s.power = data.power;
        if (data.amount) s.amount = data.amount;
        if (data.ratio) s.ratio = data.ratio;
        if (data.chance) s.chance = data.chance;
        if (data.protected_unit) s.protected_unit = data.protected_unit;
      } else {
        add(data);
      }
      break;
    }
  }
  _changed();
  return ApplyResult::applied;
}

bool StatusSet::remove(const StatusEntry* entry) {
  for (size_t i = 0; i < _entries.size(); ++i) {
    // Matched by address, so the pointer has to come from the list as it is now. A removal shifts
    // later entries, and an older pointer may then name a different status.
    if (&_entries[i] == entry) {
      _remove_at(i, true);
      _changed();
      return true;
    }
  }
  return false;
}

template <class Pred>
int StatusSet::_remove_if(Pred pick) {
  int n = 0;
  for (size_t i = 0; i < _entries.size();) {
    if (pick(_entries[i])) {
      // The index stays put after a removal because the next entry has moved into this place.
      _remove_at(i, true);
      ++n;
    } else {
      ++i;
    }
  }
  return n;
}

template <class Pred>
void StatusSet::_count_down_if(Pred pick) {
  bool counted = false;
  // The length is looked at again only after a removal (whose listener may change the list).
  for (size_t i = 0, n = _entries.size(); i < n;) {
    StatusEntry& e = _entries[i];
    if (!pick(e)) {
      ++i;
      continue;
    }
    counted = true;
    if (--e.turns <= 0) {
      _remove_at(i, true);
      n = _entries.size();
    } else {
      ++i;
    }
  }
  if (counted) _changed();
}

void StatusSet::drop_kind(Kind kind) {
  if (_remove_if([kind](const StatusEntry& e) { return e.kind == kind; }) > 0) _changed();
}

int StatusSet::drop_passives_of(const CombatStats* source) {
  // Without this check a null source could match passive entries that have no source.
  if (source == nullptr) return 0;
  const int n = _remove_if([source](const StatusEntry& e) { return e.data.passive && e.source == source; });
  if (n > 0) _changed();
  return n;
}

StatusText StatusSet::cleanse_one() {
  for (size_t i = 0; i < _entries.size(); ++i) {
    if (!_entries[i].debuff) continue;
    const StatusEntry& e = _entries[i];
    // The word is copied before the removal, since e refers to a place in the list that is about
    // to be overwritten or dropped.
    StatusText word = e.data.abbr.empty() ? StatusText(meta(e.kind).abbr) : e.data.abbr;
    _remove_at(i, true);
    _changed();
    return word;
  }
  return {};
}

int StatusSet::cleanse_all(int immunity_turns) {
  const int removed = _remove_if([](const StatusEntry& e) { return e.debuff; });
  bool changed = removed > 0;
  if (immunity_turns > 0) {
    // The same key apply would use for this kind without an id, so immunity from either way ends
    // up in one entry.
    const int i = _find_index(Kind::DEBUFF_IMMUNE, "IMU");
    if (i >= 0) {
      StatusEntry& e = _entries[static_cast<size_t>(i)];
      e.turns = std::max(e.turns, immunity_turns);
    } else {
      StatusEntry e;
      e.kind = Kind::DEBUFF_IMMUNE;
      e.id = "IMU";
      e.turns = immunity_turns;
      e.serial = _unit != nullptr ? _unit->_turn_serial : 0;
      _push(std::move(e));
    }
    changed = true;
  }
  if (changed) _changed();
  return removed;
}

int StatusSet::_reduce_damage(int damage) const {
  double flat = 0.0;
  double pct = 0.0;
  for (const StatusEntry& e : _entries) {
    if (e.kind != Kind::DAMAGE_REDUCTION) continue;
    flat += e.data.flat.value_or(0.0);
    pct += e.data.pct.value_or(0.0);
  }
  if (flat == 0.0 && pct == 0.0) return damage;
  // Flat reductions come off before the percentage: 100 damage with 10 flat and 25% gives 90 *
  // 0.75 = 67.5, rounded to 68 if the cap allows 25%. Once there is a reduction the result is at
  // least 1.
  return std::max(1, rounded((damage - flat) * (1.0 - std::min(pct, MAX_REDUCTION_PCT))));
}

int StatusSet::_absorb(int damage) {
  bool soaked = false;
  for (size_t i = 0; i < _entries.size() && damage > 0;) {
    StatusEntry& e = _entries[i];
    if (e.kind != Kind::SHIELD) {
      ++i;
      continue;
    }
    const int can = e.data.amount.value_or(0);
    // Shields are used up in list order: 50 damage against shields of 30 and 40 removes the first,
    // leaves 20 on the second and returns 0. A negative amount takes nothing, so it cannot add to
    // the damage.
    const int take = std::max(0, std::min(damage, can));
    damage -= take;
    e.data.amount = can - take;
    if (take > 0) soaked = true;
    if (can - take <= 0) {
      _remove_at(i, true);
      soaked = true;
    } else {
      ++i;
    }
  }
  if (soaked) _changed();
  return damage;
}

bool StatusSet::_wake() {
  // Stun is left out on purpose of the rule: only freeze and sleep end here.
  const bool any = _remove_if([](const StatusEntry& e) { return e.kind == Kind::FREEZE || e.kind == Kind::SLEEP; }) > 0;
  if (any) _changed();
  return any;
}

CombatStats* StatusSet::regen_source() const {
  const StatusEntry* e = find(Kind::REGEN);
  return e == nullptr ? nullptr : e->source.get();
}

int StatusSet::_tick_regen() {
  const int i = _find_index(Kind::REGEN, {});
  if (i < 0) return 0;
  StatusEntry& e = _entries[static_cast<size_t>(i)];
  const int max_hp = _unit != nullptr ? _unit->max_hp : 0;
  // Worked out before the countdown, because the removal below may end the entry that e refers to.
  // The last turn therefore still heals.
  const int amount = rounded(max_hp * e.data.pct.value_or(0.0));
  if (--e.turns <= 0) _remove_at(static_cast<size_t>(i), true);
  _changed();
  return amount;
}

DotHits StatusSet::_tick_dots() {
  DotHits hits;
  for (StatusEntry& e : _entries) {
    if (!is_dot(e.kind)) continue;
    // Counts ticks, not turns: with an interval of 2, a fresh entry hits on ticks 1, 3 and 5. The
    // remaining turns are not touched here, so nothing leaves the list during this loop.
    if (--e.wait > 0) continue;
    DotHit h;
    h.source = e.source;
    if (e.kind == Kind::BLEED) {
      // A positive dot_hp_base takes the place of max_hp as the base of bleed damage. With no
      // bearer the base is 0, and the hit still comes to 1.
      const int base = _unit == nullptr ? 0 : (_unit->dot_hp_base > 0 ? _unit->dot_hp_base : _unit->max_hp);
      h.amount = std::max(1, rounded(base * e.data.pct_sum));
      h.kind = "BLD";
      e.wait = BLEED_INTERVAL;
    } else if (e.kind == Kind::POISON) {
      h.amount = e.data.power.value_or(1);
      h.kind = "PSN";
      e.wait = POISON_INTERVAL;
    } else {
      h.amount = e.data.power.value_or(1);
      h.kind = "BRN";
      e.wait = BURN_INTERVAL;
    }
    hits.push_back(std::move(h));
  }
  return hits;
}

std::string_view StatusSet::_consume_skip() {
  static constexpr std::array<std::pair<Kind, std::string_view>, 3> HOLDS = {
      {{Kind::STUN, "stun"}, {Kind::FREEZE, "freeze"}, {Kind::SLEEP, "sleep"}}};
  // At most one hold is spent per call, in this order, while the others keep their turns. A stun
  // of 2 turns with a sleep of 1 gives stun, stun and then sleep.
  for (const auto& [kind, reason] : HOLDS) {
    const int i = _find_index(kind, {});
    if (i < 0) continue;
    if (--_entries[static_cast<size_t>(i)].turns <= 0) _remove_at(static_cast<size_t>(i), true);
    _changed();
    return reason;
  }
  const int f = _find_index(Kind::FEAR, {});
  if (f < 0) return {};
  // Fear is rolled only when no hold took the turn. It loses a turn of its duration whether or not
  // the roll makes the unit skip.
  const bool lost = _rng->randf() < FEAR_SKIP_CHANCE;
  if (--_entries[static_cast<size_t>(f)].turns <= 0) _remove_at(static_cast<size_t>(f), true);
  _changed();
  return lost ? std::string_view("fear") : std::string_view();
}

void StatusSet::_count_down_at_turn_end(int owner_serial) {
  _count_down_if([owner_serial](const StatusEntry& e) {
    // An entry made in the current turn is not counted yet: one with serial 5 is passed over when
    // the owner's serial is 5 and first loses a turn at 6.
    return (bit(e.kind) & TURN_END_KINDS) != 0 && e.serial < owner_serial;
  });
}

void StatusSet::on_enemy_turn_end() {
  if (!holds(Kind::REFLECT)) return;
  _count_down_if([](const StatusEntry& e) { return e.kind == Kind::REFLECT; });
}

}  // namespace torlune::battle
