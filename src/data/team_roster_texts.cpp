// Catalogue texts in the player's language, voice lines, owned heroes and the lobby picks.
#include <algorithm>

#include "backend/backend.hpp"
#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "data/hero_tables.hpp"
#include "data/team_roster.hpp"

namespace torlune::data {
namespace {

const HeroEnText* en_text(std::string_view hero_id) {
  const auto& en = TeamRoster::EN_TEXT();
  auto it = en.find(hero_id);
  return it == en.end() ? nullptr : &it->second;
}

// An index below zero or past the end gives an empty string, so the empty list of an unknown hero
// needs no case of its own.
std::string pick(std::span<const std::string_view> list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
  return std::string(list[static_cast<size_t>(index)]);
}

}  // namespace

// The Thai story is read first because it is both the answer in Thai and the fallback in English.
// An English entry with an empty story counts as missing.
std::string TeamRoster::story_text(std::string_view hero_id) {
  const HeroDetails* d = details(hero_id);
  std::string th = d ? std::string(d->story) : std::string();
  if (is_thai()) return th;
  const HeroEnText* en = en_text(hero_id);
  return en && !en->story.empty() ? std::string(en->story) : th;
}

std::string TeamRoster::skill_description(std::string_view hero_id, int index) {
  const HeroDetails* d = details(hero_id);
  std::span<const std::string_view> th = d ? d->descriptions : std::span<const std::string_view>();
  if (is_thai()) return pick(th, index);
  const HeroEnText* en = en_text(hero_id);
  // The language is chosen for the list as a whole: a non-empty English list serves every index,
  // and the Thai list is used only when there are no English descriptions at all.
  return en && !en->descriptions.empty() ? pick(en->descriptions, index) : pick(th, index);
}

PassiveText TeamRoster::passive(std::string_view hero_id) {
  const HeroDetails* d = details(hero_id);
  if (!d || !d->has_passive) return {};
  const HeroPassive& p = d->passive;
  // The name is copied as it stands and stays the same in both languages; only the summary and the
  // description go through tr.
  return {std::string(p.name), tr(p.summary), tr(p.description), p.icon};
}

std::string TeamRoster::skill_tooltip(std::string_view hero_id, int index) {
  const HeroDetails* d = details(hero_id);
  std::string name;
  int cooldown = 0;
  // Outside 0..2, or for an unknown hero, the name stays empty and the cooldown 0, and the text is
  // still built around the dash.
  if (d && index >= 0 && index < 3) {
    name = std::string(d->skills[static_cast<size_t>(index)]);
    cooldown = d->cooldowns[static_cast<size_t>(index)];
  }
  std::string out = name + " — " + skill_description(hero_id, index);
  // A cooldown of 0 adds nothing; a cooldown of 3 ends the text with " (CD 3)".
  if (cooldown > 0) out += " (CD " + std::to_string(cooldown) + ")";
  return out;
}

std::string TeamRoster::voice_line(std::string_view hero_id, std::string_view kind, core::Rng* rng) {
  const HeroDetails* d = details(hero_id);
  if (!d) return {};
  const HeroVoice& v = d->voice;
  if (kind == "obtained") return std::string(v.obtained.th);
  if (kind == "ultimate") return std::string(v.ultimate.th);
  if (kind == "win") return std::string(v.win.th);
  if (kind == "lose") return std::string(v.lose.th);
  std::span<const TextPair> list;
  if (kind == "lobby_tap") list = v.lobby_tap;
  else if (kind == "lobby_idle") list = v.lobby_idle;
  else if (kind == "hurt") list = v.hurt;
  // Catches an unknown kind as well as a hero without such lines. It must come before the draw,
  // which would otherwise get the range 0..-1.
  if (list.empty()) return {};
  // Passing an rng keeps the draw in the caller's own sequence; null draws from the process-wide
  // generator.
  core::Rng& r = rng ? *rng : core::Rng::process();
  auto i = r.randi_range(0, static_cast<std::int64_t>(list.size()) - 1);
  return std::string(list[static_cast<size_t>(i)].th);
}

// Signed in, a hero counts as owned when the backend's copies contain its id; signed out, every
// released hero does. Both branches walk HEROES, so the result keeps the table's order.
std::vector<std::string> TeamRoster::owned_ids() {
  tables::ensure_backend_rules();
  const auto& be = backend::Backend::instance();
  std::vector<std::string> out;
  if (be.is_signed_in()) {
    auto owned = be.owned_copies();
    for (const auto& h : HEROES) {
      if (owned.count(h.id)) out.emplace_back(h.id);
    }
  } else {
    for (const auto& h : HEROES) {
      if (is_released(h.id)) out.emplace_back(h.id);
    }
  }
  return out;
}

bool TeamRoster::is_owned(std::string_view hero_id) {
  // The whole list is rebuilt on each call. To test several heroes, take owned_ids once, as
  // lobby_choice does.
  auto ids = owned_ids();
  return std::find(ids.begin(), ids.end(), hero_id) != ids.end();
}

std::vector<std::string> TeamRoster::lobby_choice() {
  core::ConfigFile file;
  json stored;
  if (file.load(core::user_path(LOBBY_FILE)) == core::ConfigFile::LoadResult::Ok) {
    stored = file.get_value("lobby", "heroes");
  }
  auto owned = owned_ids();
  auto owns = [&](std::string_view id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); };
  // Tells "never chosen" from "chosen empty": without a stored array the default hero stands in if
  // owned, while a stored empty array gives an empty lobby.
  if (!stored.is_array()) {
    if (owns(DEFAULT_LOBBY_HERO)) return {std::string(DEFAULT_LOBBY_HERO)};
    return {};
  }
  std::vector<std::string> out;
  for (const auto& v : stored) {
    if (!v.is_string()) continue;
    const std::string& id = v.get_ref<const std::string&>();
    // Ownership may have changed since the save, so it is checked at reading. With "b" not owned,
    // a stored a, b, a gives just a; the order of first appearance is kept.
    if (!owns(id) || std::find(out.begin(), out.end(), id) != out.end()) continue;
    out.push_back(id);
  }
  return out;
}

void TeamRoster::lobby_set(const std::vector<std::string>& ids) {
  const auto path = core::user_path(LOBBY_FILE);
  const bool written = core::ConfigFile::update(path, [&](core::ConfigFile& file) {
    file.set_value("lobby", "heroes", json(ids));
    return true;
  });
  if (!written) core::log_warn("lobby heroes: could not write " + path.string());
}

}  // namespace torlune::data
