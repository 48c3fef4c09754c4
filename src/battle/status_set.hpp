#pragma once
// The status entries one fighter bears: controls that cost turns, damage over time, stat
// changes, shields, damage reduction, regeneration, taunt, protection and immunities. The set
// decides whether a new status is taken and how it stacks, changes the bearer's statistics in
// place and reverts them exactly, counts entries down at their moments and lists the badges.
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "battle/combat_stats.hpp"
#include "battle/rgb.hpp"
#include "battle/status_text.hpp"

namespace torlune::core {
class Rng;
}

namespace torlune::battle {

enum class Kind : std::uint8_t {
  STUN, FREEZE, SLEEP, SILENCE, FEAR, TAUNT, HEAL_DOWN, BLEED, POISON, BURN,
  STAT_MOD, SHIELD, DAMAGE_REDUCTION, IMMORTAL, CC_IMMUNE, REFLECT, DEBUFF_IMMUNE, REGEN, GUARDIAN,
};
inline constexpr int KIND_COUNT = 19;
// The kind's bit in a set of kinds.
constexpr std::uint32_t kind_bit(Kind k) { return 1u << static_cast<unsigned>(k); }

struct KindMeta {
  std::string_view name;  // word shown when applied
  std::string_view abbr;  // badge word
  Rgb color;
  bool debuff;            // STAT_MOD: decided by the sign of its change
  bool cc;
};

// Up to four statistics of one stat change, in the order given.
class StatList {
 public:
  constexpr StatList() = default;
  constexpr StatList(std::initializer_list<Stat> stats) {
    for (Stat s : stats) push_back(s);
  }
  constexpr void push_back(Stat s) {
    if (_n < _v.size()) _v[_n++] = s;
  }
  size_t size() const { return _n; }
  bool empty() const { return _n == 0; }
  Stat operator[](size_t i) const { return _v[i]; }
  const Stat* begin() const { return _v.data(); }
  const Stat* end() const { return _v.data() + _n; }
  bool operator==(const StatList& o) const;

 private:
  std::array<Stat, 4> _v{};
  std::uint8_t _n = 0;
};

// The values of a status entry. Optional fields are "given or not": a refresh of the general
// rule overwrites exactly the given ones. The fields are laid out widest first so an entry, which
// is copied whole as it is made, carries no padding.
struct StatusData {
  StatusText label;      // word shown when applied (empty: the kind's)
  StatusText abbr;       // badge word (empty: the kind's)
  std::optional<double> pct;     // STAT_MOD, BLEED, REGEN, DAMAGE_REDUCTION, HEAL_DOWN
  std::optional<double> flat;    // STAT_MOD, DAMAGE_REDUCTION
  std::optional<double> ratio;   // REFLECT
  std::optional<double> chance;  // CC_IMMUNE
  std::optional<int> power;      // POISON, BURN: damage a tick, summed over stacks
  std::optional<int> amount;     // SHIELD: what it can still soak
  UnitRef protected_unit;        // GUARDIAN

  // Kept by the set.
  double pct_sum = 0.0;  // BLEED
  std::array<double, 4> deltas{};  // STAT_MOD: what each stat was changed by

  StatList stats;        // STAT_MOD: changed stats; empty means p_atk
  std::uint8_t stacks = 1;  // kept by the set: at most BLEED_MAX_STACKS / DOT_MAX_STACKS
  bool hidden = false;   // no word, no sound, no badge
  bool passive = false;  // a row passive, ended when its source dies

  // A stat change of one or more stats.
  static StatusData stat_change(StatList stats, double pct, double flat = 0.0);
  StatusData& with_label(std::string_view l) { label = l; return *this; }
  StatusData& with_abbr(std::string_view a) { abbr = a; return *this; }
  StatusData& with_hidden(bool h = true) { hidden = h; return *this; }
};

// What the turn hooks read of every entry comes first. The set's own marks fill the gaps of that
// head, so an entry is 256 bytes: it is copied whole as it is made and moved up whole when one
// ahead of it goes, and the list finds its length with a shift.
struct StatusEntry {
  StatusEntry() = default;
  // Every field at once, so a list can make an entry in place (emplace_back) on every compiler.
  StatusEntry(Kind kind_, bool debuff_, bool has_deltas_, int turns_, int serial_, UnitRef source_, int wait_,
              const StatusText& id_, const StatusData& data_)
      : kind(kind_), debuff(debuff_), has_deltas(has_deltas_), turns(turns_), serial(serial_), source(source_),
        wait(wait_), id(id_), data(data_) {}

  Kind kind = Kind::STUN;
  bool debuff = false;
  bool has_deltas = false;  // STAT_MOD: `data.deltas` are applied to the bearer
  int turns = 0;
  int serial = 0;
  UnitRef source;
  int wait = 0;  // BLEED, POISON, BURN: turn starts until the next tick
  StatusText id;
  StatusData data;
};
static_assert(sizeof(void*) != 8 || sizeof(StatusEntry) == 256, "an entry's fields no longer fill 256 bytes");
// A set's entries, held in the set itself up to the few a unit seldom goes beyond (a set then
// costs no allocation). Adding one is made in place without a call while there is room.
inline constexpr std::size_t STATUS_ENTRY_ROOM = 8;
using StatusEntries = boost::container::small_vector<StatusEntry, STATUS_ENTRY_ROOM>;

struct StatusBadge {
  int kind = 0;
  std::string abbr;
  Rgb color;
  int turns = 0;  // at most 99
  int stacks = 1;
  bool debuff = false;
  std::string stat;  // a stat change's first letter of its first stat's short name
};

// One damage-over-time hit due at a turn start.
struct DotHit {
  int amount = 0;
  std::string_view kind;  // BLD, PSN or BRN
  UnitRef source;
};
using DotHits = boost::container::small_vector<DotHit, 4>;

enum class ApplyResult : std::uint8_t { applied, active, immune, cc_immune };
std::string_view to_text(ApplyResult r);

class StatusSet {
 public:
  static constexpr double FEAR_SKIP_CHANCE = 0.3;
  static constexpr int BLEED_INTERVAL = 3;
  static constexpr int POISON_INTERVAL = 2;
  static constexpr int BURN_INTERVAL = 2;
  static constexpr double POISON_HEAL_REDUCTION = 0.3;
  static constexpr double BLEED_PCT = 0.02;
  static constexpr int BLEED_MAX_STACKS = 5;
  static constexpr int DOT_MAX_STACKS = 5;
  static constexpr double POISON_MATK_PCT = 0.3;
  static constexpr double POISON_ATK_PCT = 0.3;
  static constexpr double BURN_MATK_PCT = 0.6;
  static constexpr double BURN_ATK_PCT = 0.3;
  static constexpr int BURN_SKILL_LEVEL = 20;
  static constexpr int IMMUNITY_AFTER_CLEANSE = 3;
  static constexpr double MAX_REDUCTION_PCT = 0.9;
  static constexpr double DEFAULT_HEAL_DOWN_PCT = 0.3;
  static constexpr double DEFAULT_REFLECT_RATIO = 0.3;
  static constexpr int PERMANENT = 9999;
  static constexpr int BADGE_MAX_TURNS = 99;

  static const KindMeta& meta(Kind k);

  // What the bearer hears: every change a bar or overlay must show, and announced removals.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void on_statuses_changed() = 0;
    virtual void on_entry_removed(const StatusEntry& entry) = 0;
    // Whether `on_entry_removed` wants to hear of the entry, asked while it is still in place
    // (only the entry may be looked at): the set keeps a copy of a removed entry for the
    // listener only when the answer is yes.
    virtual bool hears_removal_of(const StatusEntry& entry) const { return true; }
  };

  // `rng` is the fight's random source (control immunity and fear rolls).
  StatusSet(CombatStats* bearer, core::Rng& rng, Listener* listener = nullptr);
  ~StatusSet();
  StatusSet(const StatusSet&) = delete;
  StatusSet& operator=(const StatusSet&) = delete;

  // Whether any set at all holds the kind (fighters live on the main thread): while none holds a
  // guardian link, a hit need not look for a guardian, and so on.
  static bool any_holds(Kind kind) { return _sets_holding[static_cast<size_t>(kind)] > 0; }
  // How many sets hold the kind: a search among sets may stop once it has met that many holders.
  static int holders_of(Kind kind) { return _sets_holding[static_cast<size_t>(kind)]; }

  CombatStats* unit() const { return _unit; }
  // Cuts the set from its bearer: stat changes then touch nothing and nothing is announced.
  void detach();
  const StatusEntries& entries() const { return _entries; }

  // Queries.
  const StatusEntry* find(Kind kind, std::string_view id = {}) const {
    const int i = _find_index(kind, id);
    return i < 0 ? nullptr : &_entries[static_cast<size_t>(i)];
  }
  bool has(Kind kind) const { return holds(kind); }
  bool has_debuff() const;
  bool is_silenced() const { return has(Kind::SILENCE); }
  bool is_frozen() const { return has(Kind::FREEZE); }
  CombatStats* taunt_target() const;
  CombatStats* guarded_unit() const;
  bool protects(const CombatStats* other) const {
    return other != nullptr && holds(Kind::GUARDIAN) && guarded_unit() == other;
  }
  double heal_multiplier() const;
  double reflect_ratio() const { return holds(Kind::REFLECT) ? _reflect_ratio() : 0.0; }
  std::vector<StatusBadge> badges() const;
  static std::string label_for(Kind kind, const StatusData& data);

  // Changes.
  ApplyResult apply(Kind kind, int turns, const StatusData& data = {}, const CombatStats* source = nullptr,
                    std::string_view id = {});
  // Removes the entry (found by address in `entries()`), announced. False when it is not there.
  bool remove(const StatusEntry* entry);
  void drop_kind(Kind kind);
  // Removes every entry placed by `source` whose data says passive, announced; the number removed.
  int drop_passives_of(const CombatStats* source);
  // Removes the first debuff, announced; its badge word (empty: none).
  StatusText cleanse_one();
  int cleanse_all(int immunity_turns = 0);
  // The hit questions answer at once when the set holds nothing of the kind (most hits).
  int reduce_damage(int damage) const { return holds(Kind::DAMAGE_REDUCTION) ? _reduce_damage(damage) : damage; }
  int absorb(int damage) { return holds(Kind::SHIELD) ? _absorb(damage) : damage; }
  // Ends freezes and sleeps; whether there were any.
  bool on_hit() { return (_kinds & (bit(Kind::FREEZE) | bit(Kind::SLEEP))) != 0 && _wake(); }

  // Turn hooks. Each answers at once when the set holds none of the kinds it touches (most
  // sets at most turns).
  // Whether regeneration, damage over time or a lost turn can come of a turn start.
  bool acts_at_turn_start() const { return (_kinds & TURN_START_KINDS) != 0; }
  CombatStats* regen_source() const;
  int tick_regen() { return holds(Kind::REGEN) ? _tick_regen() : 0; }
  DotHits tick_dots() { return (_kinds & DOT_KINDS) != 0 ? _tick_dots() : DotHits(); }
  std::string_view consume_skip() { return (_kinds & SKIP_KINDS) != 0 ? _consume_skip() : std::string_view(); }
  void on_turn_end(int owner_serial) {
    if ((_kinds & TURN_END_KINDS) != 0) _count_down_at_turn_end(owner_serial);
  }
  void on_enemy_turn_end();

 private:
  static constexpr std::uint32_t bit(Kind k) { return kind_bit(k); }
  static constexpr std::uint32_t DOT_KINDS = kind_bit(Kind::BLEED) | kind_bit(Kind::POISON) | kind_bit(Kind::BURN);
  // Kinds that may cost the bearer its turn.
  static constexpr std::uint32_t SKIP_KINDS =
      kind_bit(Kind::STUN) | kind_bit(Kind::FREEZE) | kind_bit(Kind::SLEEP) | kind_bit(Kind::FEAR);
  static constexpr std::uint32_t TURN_START_KINDS = kind_bit(Kind::REGEN) | DOT_KINDS | SKIP_KINDS;
  // Kinds counted down at the bearer's own turn end: all but the turn-costing controls (counted
  // as they cost a turn), reflections (counted at enemies' turn ends) and regeneration (counted
  // as it heals).
  static constexpr std::uint32_t TURN_END_KINDS =
      ((1u << KIND_COUNT) - 1) & ~(kind_bit(Kind::STUN) | kind_bit(Kind::FREEZE) | kind_bit(Kind::SLEEP) |
                                   kind_bit(Kind::FEAR) | kind_bit(Kind::REFLECT) | kind_bit(Kind::REGEN));
  double _reflect_ratio() const;
  int _reduce_damage(int damage) const;
  int _absorb(int damage);
  bool _wake();
  int _tick_regen();
  DotHits _tick_dots();
  std::string_view _consume_skip();
  void _count_down_at_turn_end(int owner_serial);
  bool holds(Kind k) const { return (_kinds & bit(k)) != 0; }
  // Every change of the kinds held goes through here or the single-kind notes below (they keep
  // the counts of sets holding each).
  void _set_kinds(std::uint32_t kinds) {
    for (std::uint32_t changed = _kinds ^ kinds; changed != 0; changed &= changed - 1) {
      const auto k = static_cast<size_t>(std::countr_zero(changed));
      _sets_holding[k] += (kinds >> k) & 1u ? 1 : -1;
    }
    _kinds = kinds;
  }
  // Before an entry of the kind goes at the end of the list.
  void _note_added(Kind kind) {
    if (holds(kind)) return;
    const auto k = static_cast<size_t>(kind);
    _first[k] = static_cast<std::uint32_t>(_entries.size());
    _kinds |= bit(kind);
    ++_sets_holding[k];
  }
  // After the last entry of the kind went.
  void _note_gone(Kind kind) {
    _kinds &= ~bit(kind);
    --_sets_holding[static_cast<size_t>(kind)];
  }
  // The entry of the kind (and the id, unless empty), or -1.
  int _find_index(Kind kind, std::string_view id) const {
    if (!holds(kind)) return -1;
    const size_t first = _first[static_cast<size_t>(kind)];
    return id.empty() ? static_cast<int>(first) : _find_keyed(first, kind, id);
  }
  // From the first entry of the kind on. The word form of the id compares fastest.
  int _find_keyed(size_t first, Kind kind, std::string_view id) const;
  int _find_keyed(size_t first, Kind kind, const StatusText& id) const;
  template <class Id>
  int _find_keyed_as(size_t first, Kind kind, const Id& id) const;
  void _push(StatusEntry&& entry);
  // Removes (announced) every entry the predicate picks; the number removed. No `changed`.
  template <class Pred>
  int _remove_if(Pred pick);
  // Every entry the predicate picks loses a turn and goes (announced) at 0; `changed` when any did.
  template <class Pred>
  void _count_down_if(Pred pick);
  void _remove_at(size_t index, bool announce);
  // Takes the entry out of the list and notes the kinds left and where each first is.
  void _erase_at(size_t index);
  void _apply_change(StatusEntry& e);
  void _revert_change(StatusEntry& e);
  void _changed();

  CombatStats* _unit;
  core::Rng* _rng;
  Listener* _listener;
  StatusEntries _entries;
  // One bit per kind among the entries: most questions are about kinds the set does not hold.
  std::uint32_t _kinds = 0;
  // Where the first entry of each kind held is (meaningless for the kinds not held).
  std::array<std::uint32_t, KIND_COUNT> _first{};
  static inline std::array<int, KIND_COUNT> _sets_holding{};  // by kind
};

}  // namespace torlune::battle
