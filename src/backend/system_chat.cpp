// The local system chat channel and the texts of the reward summaries posted to it.
// Lines are plain text: the chat panel escapes them before they enter rich text.
#include <cctype>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "backend/mail_box.hpp"
#include "core/clock.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"

namespace torlune::backend {
namespace {

using line_text::say;
using line_text::whole_field;

std::string num(std::int64_t v) { return std::to_string(v); }

std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// An unknown id in words: underscores become spaces, each word capitalised, the rest lower case.
std::string id_in_words(std::string_view id) {
  std::string out;
  out.reserve(id.size());
  bool start = true;
  for (char c : id) {
    if (c == '_') {
      out += ' ';
      start = true;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    // toupper and tolower need a value in the unsigned char range. "fire_MAGE" becomes "Fire
    // Mage".
    out += static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    start = false;
  }
  return out;
}

}  // namespace

// Clears the state behind the system lines. The mail count goes to -1, below any real count, so
// the first check with waiting mail is announced again, and line ids restart at -1.
void Backend::_reset_social_run() {
  system_log = json::array();
  system_welcomed = false;
  shout_cost = 100;
  _system_counter = 0;
  _last_mail_count = -1;
  MailBox::reset();
}

// Builds a line with the fields of a chat line, logs it and announces it. Ids count down from -1,
// so they stay distinct until _reset_social_run restarts the counter. `account` is present only
// when names_account is set, so readers have to allow for its absence.
void Backend::system_say(std::string text, bool names_account) {
  ++_system_counter;
  json line = {{"id", -_system_counter}, {"channel", "system"}, {"sender", 0},     {"name", ""},
               {"level", 0},             {"body", std::move(text)}, {"at", core::unix_time()}};
  if (names_account) line["account"] = true;
  if (!system_log.is_array()) system_log = json::array();
  system_log.push_back(line);
  while (system_log.size() > static_cast<std::size_t>(SYSTEM_LOG_MAX)) system_log.erase(system_log.begin());
  // Emitted after the log is updated and trimmed, so a handler that reads system_log sees its
  // final state.
  system_message.emit(line);
}

// Looks the id up in the catalogue's list and falls back to the id in words, so an unknown hero
// still gets a readable name.
std::string Backend::hero_label(std::string_view hero_id) const {
  for (const auto& [id, name] : _catalogue.hero_names) {
    if (id == hero_id) return name;
  }
  return id_in_words(hero_id);
}

// Gives one text per reward with a count above zero, in the fixed order below; an empty result
// means there is nothing to list. Callers rely on that to drop the line or to write "no rewards".
std::vector<std::string> Backend::_reward_parts(const json& rewards) const {
  std::vector<std::string> parts;
  // English puts the count first, Thai after the name.
  auto add = [&](const char* key, std::string_view item) {
    if (const std::int64_t n = whole_field(rewards, key); n > 0)
      parts.push_back(services::Lang::is_thai() ? services::item_name(item) + " " + num(n)
                                                : num(n) + " " + services::item_name_many(item));
  };
  add("gold", "gold");
  add("rubies", "rubies");
  // The reward key and the item name differ here and on the next line: the count comes from
  // `soul`, the shown name from "exp_potion".
  add("soul", "exp_potion");
  add("stone", "enchant_stone");
  add("torlite", "torlite");
  add("awaken_shard", "awaken_shard");
  if (const std::int64_t n = whole_field(rewards, "hero_shard"); n > 0) {
    const std::string hero = hero_label(core::text(rewards, "hero_shard_hero"));
    // The Thai line names the hero before the count.
    parts.push_back(services::Lang::is_thai() ? say("", "เศษ %s %d ชิ้น", {hero, num(n)})
                                              : say("%d %s shards", "", {num(n), hero}));
  }
  const json& gear = core::array(rewards, "gear");
  // Gear has no count field; the number of entries in the list is the count.
  if (!gear.empty()) parts.push_back(say("%d gear piece(s)", "อุปกรณ์ %d ชิ้น", {num(static_cast<std::int64_t>(gear.size()))}));
  return parts;
}

// Posts the level-up and the hero as lines of their own, after the reward line. Both can appear
// for one reward.
void Backend::_system_extras(const json& rewards) {
  if (core::flag(rewards, "level_up", false)) {
    const std::int64_t level = core::has(rewards, "level") ? whole_field(rewards, "level") : 1;
    std::string line = say("Level up! You are now level %d.", "เลเวลอัป! ตอนนี้คุณเลเวล %d แล้ว", {num(level)});
    // Levels 10 and 20 get the bonus text, 25 does not; the test for level > 0 keeps out 0, which
    // also divides by 10. This only adds words and grants nothing.
    if (level > 0 && level % 10 == 0) line += services::Lang::t(" Bonus: 1,000 rubies!", " โบนัส: รูบี้ 1,000 เม็ด!");
    system_say(std::move(line));
  }
  // system_sweep passes its data on without checking its shape, so the object test has to be made
  // here.
  if (auto hero = rewards.is_object() ? rewards.find("hero") : rewards.end();
      rewards.is_object() && hero != rewards.end() && !hero->is_null()) {
    const std::string name = hero_label(core::to_text(*hero));
    system_say(core::flag(rewards, "hero_copy", false)
                   ? say("Another copy of %s joined you!", "%s อีกตัวเข้าร่วมกับคุณแล้ว!", {name})
                   : say("%s joined your team!", "%s เข้าร่วมทีมของคุณแล้ว!", {name}));
  }
}

// `head` must end with its own separator, as the parts are appended directly. An empty map or one
// with `error` posts nothing. When no part has a count the head is dropped too, but a level-up or
// hero line is still posted.
void Backend::_post_reward_line(std::string head, const json& rewards) {
  if (!rewards.is_object() || rewards.empty() || rewards.contains("error")) return;
  const auto parts = _reward_parts(rewards);
  if (!parts.empty()) system_say(head + joined(parts, ", "));
  _system_extras(rewards);
}

void Backend::system_stage_rewards(std::string_view stage_id, const json& rewards) {
  // The catalogue's stage_base_id may be unset; the id is then shown as it came.
  const std::string shown = _catalogue.stage_base_id ? _catalogue.stage_base_id(stage_id) : std::string(stage_id);
  _post_reward_line(say("Stage %s cleared: ", "ผ่านด่าน %s แล้ว: ", {shown}), rewards);
}

void Backend::system_dungeon_rewards(const json& rewards) {
  _post_reward_line(services::Lang::t("Daily dungeon cleared: ", "ผ่านดันเจี้ยนประจำวันแล้ว: "), rewards);
}

// Unlike _post_reward_line, this posts its line even when nothing was won, so the player sees that
// the sweep ran.
void Backend::system_sweep(std::string_view stage_id, const json& data) {
  const std::string shown = _catalogue.stage_base_id ? _catalogue.stage_base_id(stage_id) : std::string(stage_id);
  const auto parts = _reward_parts(data);
  std::string line = say("Swept stage %s x%d: ", "กวาดด่าน %s x%d: ", {shown, num(whole_field(data, "runs"))});
  line += parts.empty() ? services::Lang::t("no rewards", "ไม่มีรางวัล") : joined(parts, ", ");
  system_say(std::move(line));
  _system_extras(data);
}

void Backend::system_summon(const json& results) {
  std::vector<std::string> fresh;
  std::int64_t duplicates = 0;
  std::int64_t items = 0;
  if (results.is_array()) {
    for (const json& e : results) {
      if (!e.is_object()) continue;
      // An entry without `kind` counts as a hero.
      if (core::text(e, "kind", "hero") != "hero") {
        ++items;
      } else if (core::flag(e, "new", false)) {
        const std::string id = core::text(e, "id");
        // The hero's id is taken from `id`, and from `hero_id` when that is missing or empty.
        fresh.push_back(hero_label(id.empty() ? core::text(e, "hero_id") : id));
      } else {
        ++duplicates;
      }
    }
  }
  // Counts the sorted entries, not the size of `results`, as entries that are not maps were
  // skipped. Two new heroes, 7 duplicates and 1 item give "Summoned x10: ", followed by the three
  // pieces in that order.
  const std::int64_t total = static_cast<std::int64_t>(fresh.size()) + duplicates + items;
  if (total == 0) return;
  std::vector<std::string> pieces;
  if (!fresh.empty()) {
    pieces.push_back(say("%d new hero(es): %s", "ฮีโร่ใหม่ %d ตัว: %s",
                         {num(static_cast<std::int64_t>(fresh.size())), joined(fresh, ", ")}));
  }
  if (duplicates > 0) pieces.push_back(say("%d duplicate(s)", "ซ้ำ %d ตัว", {num(duplicates)}));
  if (items > 0) pieces.push_back(say("%d item(s)", "ไอเทม %d ชิ้น", {num(items)}));
  system_say(say("Summoned x%d", "อัญเชิญ x%d", {num(total)}) + ": " + joined(pieces, ", "));
}

// Speaks only when the count has risen since the last check: counts of 2, 2, 3, 1, 2 give messages
// for the first 2, the 3 and the last 2.
void Backend::system_mail_check(std::int64_t waiting) {
  if (waiting > 0 && waiting > _last_mail_count) {
    system_say(say("You have %d mail(s) waiting in your mailbox.", "คุณมีจดหมาย %d ฉบับรออยู่ในกล่องจดหมาย", {num(waiting)}));
  }
  // Stored when the count falls too, or new mail after the box was emptied would stay unannounced
  // until it passed the old high.
  _last_mail_count = waiting;
}

}  // namespace torlune::backend
