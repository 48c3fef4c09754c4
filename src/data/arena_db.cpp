/*
 * Connects the arena to the backend and carries it on locally when the player is signed out. Hero
 * lists read from JSON pass through clean_loadouts, and start_fight cleans the target's heroes
 * once more, so a battle starts from bounded levels, skills and gear. start_fight stores the
 * target in `opponent`, which report reads after the fight, and end_fight takes the match settings
 * back. fetch_state fills `state`, whose rating fetch_opponents uses for the bots it adds.
 * Offline, the rating lives in a file in the user folder and is moved by an Elo step.
 */
#include "data/arena_db.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "backend/backend.hpp"
#include "backend/error_texts.hpp"
#include "core/config_file.hpp"
#include "core/rng.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"
#include "data/arena_rules.hpp"
#include "data/awaken_rules.hpp"
#include "data/hero_tables.hpp"
#include "data/level_caps.hpp"
#include "data/mode_calls.hpp"
#include "data/power_score.hpp"
#include "data/pvp_match.hpp"
#include "data/skill_up.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "services/player_profile.hpp"

namespace torlune::data {
namespace {

// Resolved on each use, so a user folder set later is followed.
std::filesystem::path local_path() { return core::user_path(ArenaDB::LOCAL_PATH); }

// Known means having a points row in the roster; the player's own copies and received snapshots
// are held to the same test.
bool known_hero(std::string_view hero_id) { return !hero_id.empty() && TeamRoster::points_row(hero_id) != nullptr; }

// The player's gear: the list combat power reads, else the backend's cache.
GearList my_equipment() {
  if (PowerScore::equipment_source) return PowerScore::equipment_source();
  return EquipmentDB::normalize(backend::Backend::instance().equipment);
}

double clean_bonus(const std::optional<double>& bonus) {
  // NaN would pass through the clamp unchanged, so anything not finite counts as no bonus;
  // infinity gives 0 too, not the maximum.
  if (!bonus || !std::isfinite(*bonus)) return 0.0;
  return std::clamp(*bonus, 0.0, ArenaDB::MAX_GUILD_BONUS);
}

// Rows open only as far as the enchant level opens them; the level follows the EXP.
void close_unopened_rows(GearPiece& piece) {
  piece.enchant_level = EquipmentDB::enchant_level(piece.enchant_exp);
  const auto open = static_cast<size_t>(EquipmentDB::open_row_count(piece));
  // Rows are closed here but never opened: with two allowed, a third marked open is shut, while a
  // first marked closed stays closed.
  for (size_t i = open; i < piece.rows.size(); ++i) piece.rows[i].open = false;
}

}  // namespace

// ---- records -----------------------------------------------------------------------------------

ArenaState ArenaState::from_json(const json& j) {
  ArenaState s;
  s.rating = ModeCalls::int_field(j, "rating", ArenaDB::START_RATING);
  s.wins = ModeCalls::int_field(j, "wins", 0);
  s.losses = ModeCalls::int_field(j, "losses", 0);
  s.rank = ModeCalls::int_field(j, "rank", 0);
  // The default of -1 keeps a missing count apart from 0 attempts left; the offline state carries
  // the same value.
  s.attempts_left = ModeCalls::int_field(j, "attempts_left", -1);
  s.has_defense = core::flag(j, "has_defense", false);
  s.defense_power = ModeCalls::int_field(j, "defense_power", 0);
  return s;
}

json ArenaState::to_json() const {
  // The keys must match those from_json reads, or a field would quietly come back as its default.
  return {{"rating", rating},           {"wins", wins},           {"losses", losses},
          {"rank", rank},               {"attempts_left", attempts_left}, {"has_defense", has_defense},
          {"defense_power", defense_power}};
}

ArenaOpponent ArenaOpponent::from_json(const json& j) {
  ArenaOpponent o;
  o.bot = core::flag(j, "bot", false);
  o.player_id = core::text(j, "player_id");
  o.name = core::text(j, "name");
  o.avatar = core::text(j, "avatar");
  o.level = ModeCalls::int_field(j, "level", 1);
  o.rating = ModeCalls::int_field(j, "rating", ArenaDB::START_RATING);
  o.power = std::max(0, ModeCalls::int_field(j, "power", 0));
  const json& snap = core::object(j, "snapshot");
  // Cleaned while reading, so a fetched opponent never holds the raw hero list.
  o.snapshot.heroes = ArenaDB::clean_loadouts(core::array(snap, "heroes"));
  o.snapshot.name = core::text(snap, "name");
  // Left unset when the key is absent, and to_json then leaves the key out, so "no bonus given"
  // stays distinct from a bonus of 0.
  if (core::has(snap, "guild_bonus")) o.snapshot.guild_bonus = clean_bonus(core::num(snap, "guild_bonus", 0.0));
  return o;
}

json ArenaOpponent::to_json() const {
  json heroes = json::array();
  for (const auto& h : snapshot.heroes) heroes.push_back(h.to_json());
  json snap = {{"heroes", std::move(heroes)}, {"name", snapshot.name}};
  if (snapshot.guild_bonus) snap["guild_bonus"] = *snapshot.guild_bonus;
  return {{"bot", bot},       {"player_id", player_id}, {"name", name},    {"avatar", avatar},
          {"level", level},   {"rating", rating},       {"power", power}, {"snapshot", std::move(snap)}};
}

ArenaReport ArenaReport::from_json(const json& j) {
  // Checked first, since an error answer read as figures would look like a fight that changed
  // nothing.
  if (std::string err = ModeCalls::map_error(j); !err.empty()) return failed(std::move(err));
  ArenaReport r;
  r.change = ModeCalls::int_field(j, "change", 0);
  r.rating = ModeCalls::int_field(j, "rating", 0);
  r.attempts_left = ModeCalls::int_field(j, "attempts_left", -1);
  return r;
}

json ArenaReport::to_json() const {
  if (!ok()) return ModeCalls::error_map(error);
  return {{"change", change}, {"rating", rating}, {"attempts_left", attempts_left}};
}

ArenaReport ArenaReport::failed(std::string error) {
  ArenaReport r;
  // An empty reason becomes "error", so a failed report always carries some text.
  r.error = error.empty() ? std::string("error") : std::move(error);
  return r;
}

// ---- teams and loadouts ------------------------------------------------------------------------

TeamAssignment ArenaDB::team_assignment() { return TeamPlan::for_stage(KEY); }

TeamAssignment ArenaDB::defense_assignment() { return TeamPlan::for_stage(KEY_DEFENSE); }

// Turns copy ids and slots into loadouts that stand on their own. Hero, level, skill ups and gear
// are copied out, and each piece's wearer changes from the copy id to the loadout's owner name,
// the form clean_loadouts matches gear by.
std::vector<HeroLoadout> ArenaDB::loadouts_from(const TeamAssignment& assignment) {
  tables::ensure_backend_rules();  // the offline copies come from the hero catalogue
  const auto& be = backend::Backend::instance();
  const GearList equipment = my_equipment();
  std::vector<HeroLoadout> out;
  for (const auto& [copy_id, slot] : assignment) {
    const std::string hero = be.copy_hero(copy_id);
    // Copies of unknown heroes are dropped, so the result can be shorter than the assignment or
    // empty.
    if (!known_hero(hero)) continue;
    HeroLoadout h;
    h.hero_id = hero;
    h.slot = slot;
    h.level = be.copy_level(copy_id);
    h.ups = be.copy_skill_ups(copy_id);
    for (const auto& piece : equipment) {
      if (piece.equipped_hero != copy_id) continue;
      GearPiece copy = piece;
      copy.equipped_hero = h.owner();
      h.items.push_back(std::move(copy));
    }
    out.push_back(std::move(h));
  }
  return out;
}

std::vector<HeroLoadout> ArenaDB::my_loadouts() { return loadouts_from(team_assignment()); }

std::vector<HeroLoadout> ArenaDB::defense_loadouts() { return loadouts_from(defense_assignment()); }

int ArenaDB::power_of(const std::vector<HeroLoadout>& loadouts) {
  // Summed in 64 bits and clamped at the end, so a large team total cannot wrap around; no heroes
  // give 0.
  std::int64_t total = 0;
  for (const auto& h : loadouts) total += PowerScore::for_loadout(h);
  return static_cast<int>(std::clamp<std::int64_t>(total, 0, INT32_MAX));
}

// ---- snapshot cleaning -------------------------------------------------------------------------

int ArenaDB::max_hero_level() {
  // Both caps apply, so the lower one is the highest level a snapshot may claim.
  return std::min(AwakenRules::cap_of(AwakenRules::MAX_SHARD_STEPS), LevelCaps::CH2_STEPS.front().cap);
}

// Holds skill ups to two rules: they fit the slots the level gives, and the highest is at most one
// above the lowest. With 4 slots, {5, 1, 0} is clamped to {4, 1, 0} and then stepped down by the
// second rule to {1, 1, 0}.
std::array<int, 3> ArenaDB::bound_skill_ups(std::array<int, 3> ups, int level) {
  const int slots = SkillUp::slots_total(std::max(0, level));
  for (int& u : ups) u = std::clamp(u, 0, slots);
  // Take steps back from the highest skill (the last of equal ones) until a copy could hold it.
  while (true) {
    auto [lo, hi] = std::minmax_element(ups.begin(), ups.end());
    const bool too_many = SkillUp::slots_used(ups) > slots;
    if (!too_many && *hi - *lo <= 1) break;
    auto top = std::max_element(ups.rbegin(), ups.rend());
    *top -= 1;
  }
  return ups;
}

std::vector<HeroLoadout> ArenaDB::clean_loadouts(std::vector<HeroLoadout> heroes) {
  const auto limit = static_cast<size_t>(std::max(0, StageDB::hero_limit(KEY_DEFENSE)));
  // Cut before the checks, so a bad entry uses up its place: with a limit of 5, six entries whose
  // first is unknown leave at most four.
  if (heroes.size() > limit) heroes.resize(limit);

  std::vector<HeroLoadout> kept;
  std::set<std::string, std::less<>> seen_heroes;
  std::array<bool, SLOT_COUNT> taken{};
  const int top_level = max_hero_level();
  for (auto& h : heroes) {
    // A hero counts as seen even if its slot is refused on the next line, so a later entry of the
    // same hero is dropped as well.
    if (!known_hero(h.hero_id) || !seen_heroes.insert(h.hero_id).second) continue;
    // The range is tested before the slot is used as an index; of two heroes on one slot the
    // earlier stays.
    if (h.slot < 0 || h.slot >= SLOT_COUNT || taken[static_cast<size_t>(h.slot)]) continue;
    taken[static_cast<size_t>(h.slot)] = true;
    h.level = std::clamp(h.level, 1, top_level);
    // Needs the clamped level from the line above, because the number of skill slots follows from
    // it.
    h.ups = bound_skill_ups(SkillUp::clean(std::span<const int>(h.ups)), h.level);
    kept.push_back(std::move(h));
  }

  // Gear of the whole team through the gear rules at once, so a piece worn by two heroes is
  // kept once and every hero wears at most one piece per slot.
  GearList gear;
  for (auto& h : kept) {
    for (auto& piece : h.items) {
      if (!EquipmentDB::fits(piece, h.hero_id)) continue;
      // Whatever wearer the snapshot named is overwritten by the hero that listed the piece.
      piece.equipped_hero = h.owner();
      gear.push_back(std::move(piece));
    }
    // Emptied so that only pieces which survive the gear rules below come back.
    h.items.clear();
  }
  EquipmentDB::normalize(gear);
  for (auto& piece : gear) {
    if (piece.equipped_hero.empty()) continue;  // sent back to the bag: a second piece of a slot
    close_unopened_rows(piece);
    for (auto& h : kept) {
      if (piece.equipped_hero == h.owner()) {
        h.items.push_back(std::move(piece));
        // The piece has been moved away, so its wearer must not be compared again; owners are
        // unique here because each hero was kept once.
        break;
      }
    }
  }
  return kept;
}

std::vector<HeroLoadout> ArenaDB::clean_loadouts(const json& heroes) {
  std::vector<HeroLoadout> list;
  if (heroes.is_array()) {
    const auto limit = static_cast<size_t>(std::max(0, StageDB::hero_limit(KEY_DEFENSE)));
    for (const auto& e : heroes) {
      // Stops reading at the limit, so an overlong list costs no more than a full one.
      if (list.size() >= limit) break;
      // An entry that is not a map still takes its place in the list, as an unknown hero.
      list.push_back(e.is_object() ? HeroLoadout::from_json(e) : HeroLoadout{});
    }
  }
  return clean_loadouts(std::move(list));
}

// ---- offline rating ----------------------------------------------------------------------------

int ArenaDB::clamp_rating(std::int64_t rating) {
  // Takes 64 bits so that callers can pass a sum of rating and change before it is brought into
  // range.
  return static_cast<int>(std::clamp<std::int64_t>(rating, 0, MAX_RATING));
}

// A file without a rating gives START_RATING, and a value edited out of range is pulled back into
// it.
int ArenaDB::local_rating() {
  core::ConfigFile file;
  file.load(local_path());
  return clamp_rating(core::to_int(file.get_value(LOCAL_SECTION, "rating", START_RATING), START_RATING));
}

ArenaState ArenaDB::offline_state() {
  // Offline there is no record of wins and losses: only the rating is kept.
  ArenaState s;
  s.rating = local_rating();
  s.attempts_left = -1;
  return s;
}

ArenaReport ArenaDB::_local_elo(int opponent_rating, bool won) {
  // Both start equal, so the report shows a change of 0 should the update not run its function.
  int mine = START_RATING;
  int rating = START_RATING;
  // The rating the fight changes is the one in the file as it is written, so that another game
  // on the same folder, fighting meanwhile, loses nothing; the file's other lines stay.
  core::ConfigFile::update(local_path(), [&](core::ConfigFile& file) {
    mine = clamp_rating(core::to_int(file.get_value(LOCAL_SECTION, "rating", START_RATING), START_RATING));
    const double gap = static_cast<double>(opponent_rating) - mine;  // in doubles: no overflow
    // The expected score: equal ratings give 0.5, an opponent 400 points higher gives 1/11, about
    // 0.09. Beating a stronger opponent therefore earns more than beating an equal one.
    const double expected = 1.0 / (1.0 + std::pow(10.0, gap / 400.0));
    // Halves round away from zero on both sides, so between equal ratings a win and a loss move
    // the rating by the same amount.
    const auto change = static_cast<std::int64_t>(core::round_half_away(ELO_K * ((won ? 1.0 : 0.0) - expected)));
    rating = clamp_rating(mine + change);
    file.set_value(LOCAL_SECTION, "rating", rating);
    return true;
  });
  ArenaReport r;
  // The change actually applied: a rating stays within 0..MAX_RATING.
  r.change = rating - mine;
  r.rating = rating;
  r.attempts_left = -1;
  return r;
}

// ---- remote calls ------------------------------------------------------------------------------

engine::TaskOf<ArenaState> ArenaDB::fetch_state() {
  if (ModeCalls::signed_in()) {
    backend::RpcResult r = co_await ModeCalls::call("get_arena_state");
    if (r.ok_map()) {
      state = ArenaState::from_json(r.data);
      co_return *state;
    }
  }
  // Reached when signed out and also when the call fails or does not answer with a map, so the
  // caller always gets a state and the cached one is replaced.
  state = offline_state();
  co_return *state;
}

engine::TaskOf<json> ArenaDB::save_defense() {
  const std::vector<HeroLoadout> loadouts = defense_loadouts();
  // An empty team is reported ahead of being offline, and neither case reaches the backend.
  if (loadouts.empty()) co_return ModeCalls::error_map("no heroes");
  if (!ModeCalls::signed_in()) co_return ModeCalls::error_map("offline");
  json heroes = json::array();
  for (const auto& h : loadouts) heroes.push_back(h.to_json());
  const services::PlayerProfile* profile = services::PlayerProfile::instance();
  // The power sent is that of the very loadouts in the snapshot; without a profile the name is
  // empty.
  json args = {{"p_snapshot", {{"heroes", std::move(heroes)}, {"name", profile ? profile->player_name() : ""}}},
               {"p_power", power_of(loadouts)}};
  backend::RpcResult r = co_await ModeCalls::call("arena_set_defense", std::move(args));
  if (!r.ok) co_return ModeCalls::error_map(r.error);
  co_return json{{"ok", true}};
}

std::vector<ArenaOpponent> ArenaDB::_opponents_of(const json& list) {
  std::vector<ArenaOpponent> out;
  if (!list.is_array()) return out;
  for (const auto& e : list) {
    // Entries that are not maps are skipped, so the list can be shorter than the answer.
    if (e.is_object()) out.push_back(ArenaOpponent::from_json(e));
  }
  return out;
}

// Adds no bots of its own: signed out or after a failed call the list is empty, unlike that of
// fetch_opponents.
engine::TaskOf<std::vector<ArenaOpponent>> ArenaDB::fetch_players() {
  if (!ModeCalls::signed_in()) co_return std::vector<ArenaOpponent>{};
  json args = {{"p_power", power_of(my_loadouts())}};
  backend::RpcResult r = co_await ModeCalls::call("arena_opponents", std::move(args));
  co_return r.ok ? _opponents_of(r.data) : std::vector<ArenaOpponent>{};
}

engine::TaskOf<std::vector<ArenaOpponent>> ArenaDB::fetch_opponents() {
  // Worked out once, for the backend's choice of opponents as well as for the strength of the
  // bots.
  const int power = power_of(my_loadouts());
  std::vector<ArenaOpponent> list;
  if (ModeCalls::signed_in()) {
    json args = {{"p_power", power}};
    backend::RpcResult r = co_await ModeCalls::call("arena_opponents", std::move(args));
    if (r.ok) list = _opponents_of(r.data);
  }
  // The last fetched rating is preferred; the local file serves only until a state has been
  // fetched.
  const std::int64_t rating = state ? clamp_rating(state->rating) : local_rating();
  while (list.size() < static_cast<size_t>(MIN_OPPONENTS)) {
    // Counts the opponents already in the list, not the bots: after two fetched ones the first bot
    // takes the third ratio and the third name.
    const int n = static_cast<int>(list.size());
    const double ratio = BOT_RATIOS[static_cast<size_t>(n % 3)];
    ArenaOpponent bot = make_bot(static_cast<int>(core::round_half_away(power * ratio)), n);
    // R - 80, R or R + 80 of a rating within 0..MAX_RATING: never near the ends of an int.
    bot.rating = static_cast<int>(rating + core::round_half_away((ratio - 1.0) * 400.0));
    list.push_back(std::move(bot));
  }
  co_return list;
}

engine::TaskOf<json> ArenaDB::leaderboard() {
  json rows = json::array();
  if (!ModeCalls::signed_in()) co_return rows;
  json args = {{"p_limit", LEADERBOARD_LIMIT}};
  backend::RpcResult r = co_await ModeCalls::call("arena_leaderboard", std::move(args));
  // A failed call or an answer that is no list gives the same empty list as being signed out.
  if (r.ok && r.data.is_array()) {
    for (const auto& row : r.data) {
      if (row.is_object()) rows.push_back(row);
    }
  }
  co_return rows;
}

engine::TaskOf<ArenaReport> ArenaDB::report(bool won) {
  // Copied because `opponent` is shared and another fight could replace it while the call is
  // awaited.
  const ArenaOpponent against = opponent;
  // Offline, an opponent who is not a bot counts as START_RATING, whatever rating it was listed
  // with.
  if (!ModeCalls::signed_in()) co_return _local_elo(against.bot ? against.rating : START_RATING, won);
  backend::RpcResult r;
  if (against.bot) {
    // A bot is reported by its rating, a player by id alone.
    json args = {{"p_bot_rating", against.rating}, {"p_won", won}};
    r = co_await ModeCalls::call("arena_report_bot", std::move(args));
  } else {
    json args = {{"p_opponent", against.player_id}, {"p_won", won}};
    r = co_await ModeCalls::call("arena_report", std::move(args));
  }
  if (r.ok && r.data.is_object()) co_return ArenaReport::from_json(r.data);
  // An answer that succeeded but is not a map is a failure too, with the bad answer text as its
  // reason.
  co_return ArenaReport::failed(r.ok ? backend::ErrorTexts::bad_answer() : r.error);
}

// ---- fights ------------------------------------------------------------------------------------

void ArenaDB::start_fight(engine::SceneTree& tree, const ArenaOpponent& target) {
  opponent = target;
  // A target may be made anywhere; its heroes go through the same checks as a fetched one.
  opponent.snapshot.heroes = clean_loadouts(opponent.snapshot.heroes);
  PvpMatch::start(my_loadouts(), opponent.snapshot.heroes);
  // This flag and the bonus below are set for one fight, and end_fight resets both.
  PvpMatch::arena = true;
  PvpMatch::right_guild_bonus = clean_bonus(opponent.snapshot.guild_bonus);
  ArenaRules::start();
  StageDB::current_stage_id = std::string(ARENA_STAGE);
  // Comes last, so the battle screen finds the match, the rules and the stage id already in place.
  tree.change_screen(BATTLE_SCENE);
}

// Leaves `opponent` as it is, so the result can still be reported afterwards.
void ArenaDB::end_fight() {
  PvpMatch::arena = false;
  PvpMatch::right_guild_bonus = 0.0;
  PvpMatch::stop();
  ArenaRules::stop();
}

// ---- bots --------------------------------------------------------------------------------------

std::array<int, 3> ArenaDB::_bot_ups(int level) {
  std::array<int, 3> ups{0, 0, 0};
  // Dealt out in turn: five ups give {2, 2, 1}. The spread never exceeds one, as bound_skill_ups
  // demands, so cleaning does not level them down for that.
  for (int i = 0; i < level / SkillUp::LEVELS_PER_SLOT; ++i) ups[static_cast<size_t>(i % 3)] += 1;
  return ups;
}

GearList ArenaDB::_bot_gear(std::string_view hero_id, int rarity, int plus, core::Rng& rng) {
  GearList items;
  // Rarity 0 stands for a hero without gear.
  if (rarity <= 0) return items;
  const std::string owner = HeroLoadout::owner_of(hero_id);
  for (std::string_view slot : EquipmentDB::SLOTS) {
    GearPiece p = EquipmentDB::make_piece(slot, EquipmentDB::hero_weapon(hero_id), rarity, 1, rng);
    // Built from hero and slot, so the ids within a team differ and the gear rules do not take two
    // pieces for one.
    p.id = "pvp_" + std::string(hero_id) + "_" + std::string(slot);
    p.equipped_hero = owner;
    if (plus > 0) {
      p.upgrade = plus;
      // max_exp is handed the piece itself, so the upgrade is set before it is asked.
      p.enchant_exp = EquipmentDB::max_exp(p);
      // Overwrites the values from make_piece with one worked out from the stat, so upgraded
      // pieces do not vary in strength by lucky rolls of the same stat.
      for (auto& roll : p.rolls) roll.value = EquipmentDB::min_value_for_stars(roll.stat, 1, 3);
      EquipmentDB::reveal(p);
    }
    items.push_back(std::move(p));
  }
  return items;
}

HeroLoadout ArenaDB::_bot_loadout(std::string_view hero_id, int slot, int level, int rarity, int plus,
                                  core::Rng& rng) {
  HeroLoadout h;
  h.hero_id = std::string(hero_id);
  h.slot = slot;
  h.level = level;
  h.ups = _bot_ups(level);
  h.items = _bot_gear(hero_id, rarity, plus, rng);
  return h;
}

// Builds a team near the target power by trying, for each hero, every bot level with every gear
// choice and keeping the closest to an equal share. Heroes are fitted one by one, and a miss on
// one is not made up by the next.
ArenaOpponent ArenaDB::make_bot(int target_power, int index, core::Rng* rng) {
  // The shuffle and the gear draw from this one source, so a caller can pass a seeded one to steer
  // the result.
  core::Rng& random = rng ? *rng : core::Rng::process();
  std::vector<std::string> pool;
  for (const auto& row : TeamRoster::POINTS) {
    if (std::find(TeamRoster::UNRELEASED.begin(), TeamRoster::UNRELEASED.end(), row.hero_id) ==
        TeamRoster::UNRELEASED.end()) {
      pool.emplace_back(row.hero_id);
    }
  }
  // A Fisher-Yates shuffle: each order is equally likely, and the first heroes of the pool become
  // the team without repeats.
  for (size_t i = pool.size(); i > 1; --i) {
    std::swap(pool[i - 1], pool[static_cast<size_t>(random.randi_range(0, static_cast<std::int64_t>(i) - 1))]);
  }

  // The floor matters for a player without a team, whose power of 0 would give the search nothing
  // to aim at.
  const double share = std::max(target_power, MIN_BOT_POWER) / static_cast<double>(TEAM_SIZE);
  struct GearChoice {
    int rarity;
    int plus;
  };
  std::vector<GearChoice> choices;
  for (int rarity = 0; rarity <= EquipmentDB::MAX_RARITY; ++rarity) {
    // Upgrades mean nothing without gear, so rarity 0 enters once and each higher rarity three
    // times.
    if (rarity == 0) {
      choices.push_back({0, 0});
    } else {
      for (int plus : {0, 10, 20}) choices.push_back({rarity, plus});
    }
  }

  ArenaOpponent bot;
  const size_t count = std::min(pool.size(), static_cast<size_t>(TEAM_SIZE));
  for (size_t i = 0; i < count; ++i) {
    const std::string& hero = pool[i];
    // The gear of each choice is made once per hero and tried at every level.
    std::vector<GearList> gear;
    gear.reserve(choices.size());
    for (const auto& c : choices) gear.push_back(_bot_gear(hero, c.rarity, c.plus, random));

    HeroLoadout best;
    double best_distance = 0.0;
    bool have = false;
    for (int level : BOT_LEVELS) {
      for (size_t c = 0; c < choices.size(); ++c) {
        // The gear is copied rather than moved, since the same list is tried again at the next
        // level.
        HeroLoadout candidate{hero, BOT_SLOTS[i], level, _bot_ups(level), gear[c]};
        const double distance = std::abs(PowerScore::for_loadout(candidate) - share);
        // Only a strictly closer candidate replaces the best, so a tie goes to the one tried
        // first: the earlier level, then the lower rarity and upgrade.
        if (!have || distance < best_distance) {
          best = std::move(candidate);
          best_distance = distance;
          have = true;
        }
      }
    }
    bot.snapshot.heroes.push_back(std::move(best));
  }

  bot.bot = true;
  // The double remainder keeps negative numbers in range: -1 gives 4.
  bot.name = std::string(BOT_NAMES[static_cast<size_t>(((index % 5) + 5) % 5)]);
  // The shuffled pool's front is also the team's first hero.
  bot.avatar = pool.empty() ? std::string() : pool.front();
  bot.level = 1;
  // A starting value only; fetch_opponents replaces it with one that fits the bot's strength.
  bot.rating = START_RATING;
  // The power of the team as built, which may differ from the target.
  bot.power = power_of(bot.snapshot.heroes);
  return bot;
}

}  // namespace torlune::data
