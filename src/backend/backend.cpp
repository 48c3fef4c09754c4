#include "backend/backend.hpp"

#include <algorithm>

#include "core/log.hpp"

namespace torlune::backend {
namespace {
const json* find_entry(const json& list, std::string_view id) {
  if (!list.is_array()) return nullptr;
  for (const auto& e : list) {
    if (e.is_object() && core::text(e, "id") == id) return &e;
  }
  return nullptr;
}
}  // namespace

Backend& Backend::instance() {
  static Backend backend;
  return backend;
}

void Backend::sign_out() {
  _access_token.clear();
  _save = json::object();
  _hero_copies = json::array();
  _hero_awakens = json::object();
}

void Backend::reset() {
  sign_out();
  _offline_copy_levels = json::object();
  _offline_copy_locked = json::object();
  _offline_skill_ups = json::object();
  _offline_awaken = json::object();
  _offline_test_copies = json::array();
  _offline_items = json::object();
}

std::map<std::string, int, std::less<>> Backend::owned_copies() const {
  std::map<std::string, int, std::less<>> out;
  for (const auto& e : core::array(_save, "heroes")) {
    std::string hero = core::text(e, "hero_id");
    if (hero.empty()) continue;
    out[hero] = static_cast<int>(core::integer(e, "copies", 1));
  }
  return out;
}

json Backend::copies() const {
  if (is_signed_in()) return _hero_copies;
  json out = json::array();
  for (const auto& hero : _rules.released_heroes) {
    std::string id = hero + "#1";
    out.push_back({{"id", id},
                   {"hero_id", hero},
                   {"level", core::integer(_offline_copy_levels, id, 1)}});
  }
  for (const auto& e : _offline_test_copies) {
    if (!e.is_object() || core::text(e, "id").empty()) continue;
    json copy = e;
    copy["level"] = core::integer(_offline_copy_levels, core::text(e, "id"), core::integer(e, "level", 1));
    out.push_back(std::move(copy));
  }
  return out;
}

std::vector<json> Backend::copies_of(std::string_view hero_id) const {
  std::vector<json> out;
  for (const auto& e : copies()) {
    if (e.is_object() && core::text(e, "hero_id") == hero_id) out.push_back(e);
  }
  std::stable_sort(out.begin(), out.end(), [](const json& a, const json& b) {
    return core::integer(a, "level", 1) > core::integer(b, "level", 1);
  });
  return out;
}

std::string Backend::best_copy(std::string_view hero_id) const {
  auto list = copies_of(hero_id);
  return list.empty() ? std::string() : core::text(list.front(), "id");
}

bool Backend::is_copy(std::string_view id) const {
  if (id.empty()) return false;
  json list = copies();
  return find_entry(list, id) != nullptr;
}

std::string Backend::copy_hero(std::string_view copy_id) const {
  json list = copies();
  if (const json* e = find_entry(list, copy_id)) return core::text(*e, "hero_id");
  return std::string(copy_id.substr(0, copy_id.find('#')));
}

int Backend::copy_level(std::string_view copy_id) const {
  json list = copies();
  if (const json* e = find_entry(list, copy_id)) return static_cast<int>(core::integer(*e, "level", 1));
  return 1;
}

std::array<int, 3> Backend::copy_skill_ups(std::string_view copy_id) const {
  json raw;
  if (is_signed_in()) {
    const json* e = find_entry(_hero_copies, copy_id);
    if (!e) return {0, 0, 0};
    raw = core::array(*e, "skill_ups");
  } else {
    if (!is_copy(copy_id)) return {0, 0, 0};
    raw = core::array(_offline_skill_ups, copy_id);
  }
  if (!_rules.clean_skill_ups) {
    core::log_warn("backend: no skill-up rule registered; counts read as 0");
    return {0, 0, 0};
  }
  return _rules.clean_skill_ups(raw);
}

int Backend::copy_awaken(std::string_view copy_id) const {
  const json& table = is_signed_in() ? _hero_awakens : _offline_awaken;
  return static_cast<int>(core::integer(table, copy_id, 0));
}

bool Backend::copy_locked(std::string_view copy_id) const {
  if (!is_signed_in()) return core::flag(_offline_copy_locked, copy_id, false);
  const json* e = find_entry(_hero_copies, copy_id);
  return e && core::flag(*e, "locked", false);
}

void Backend::set_offline_copy_level(std::string_view copy_id, int level) {
  _offline_copy_levels[std::string(copy_id)] = level;
}

void Backend::set_offline_skill_ups(std::string_view copy_id, json ups) {
  _offline_skill_ups[std::string(copy_id)] = std::move(ups);
}

void Backend::set_offline_awaken(std::string_view copy_id, int steps) {
  _offline_awaken[std::string(copy_id)] = steps;
}

void Backend::set_offline_copy_locked(std::string_view copy_id, bool locked) {
  _offline_copy_locked[std::string(copy_id)] = locked;
}

std::map<std::string, std::int64_t, std::less<>> Backend::items() const {
  const json& src = is_signed_in() ? core::object(_save, "items") : _offline_items;
  std::map<std::string, std::int64_t, std::less<>> out;
  for (auto it = src.begin(); it != src.end(); ++it) out[it.key()] = core::to_int(it.value(), 0);
  return out;
}

std::int64_t Backend::item_count(std::string_view item_id) const {
  const json& src = is_signed_in() ? core::object(_save, "items") : _offline_items;
  return core::integer(src, item_id, 0);
}

void Backend::set_offline_item(std::string_view item_id, std::int64_t count) {
  _offline_items[std::string(item_id)] = count;
}

}  // namespace torlune::backend
