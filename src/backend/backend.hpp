#pragma once
// The global backend client, as far as the rule classes need it today: the sign-in test, the
// save cache, the hero copies with their levels, skill-ups and awakenings, and the items held.
//
// This is the state-holding core only. It sends no requests: the full service (session, request
// layer, remote procedure wrappers, realtime socket, the other caches) extends this class, and
// until then tests and offline runs set the state directly (an access token to act signed in,
// a save, a copy list).
//
// The backend layer never includes the rule classes. Where an answer needs a rule, the rule is
// handed in through `Rules` (the released heroes that get offline copies, the cleaning of
// skill-up counts); the data layer registers them when its hero catalogue is first used.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"

namespace torlune::backend {

class Backend {
 public:
  // Rules handed in by the data layer.
  struct Rules {
    // Hero ids that get one offline copy each ("<hero>#1"), in catalogue order.
    std::vector<std::string> released_heroes;
    // Exactly three whole numbers out of a stored skill-up list.
    std::function<std::array<int, 3>(const json&)> clean_skill_ups;
  };

  Backend() = default;
  virtual ~Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // The process-wide instance.
  static Backend& instance();

  void set_rules(Rules rules) { _rules = std::move(rules); }
  const Rules& rules() const { return _rules; }

  // Session: signed in while the stored session holds a non-empty access token.
  bool is_signed_in() const { return !_access_token.empty(); }
  void set_access_token(std::string token) { _access_token = std::move(token); }
  const std::string& access_token() const { return _access_token; }
  // Signing out clears the session, the save and the server-side copy caches.
  void sign_out();

  // The save cache (`SaveData`: `player`, `heroes`, `items`, `stages`, `team`, ...).
  json& save() { return _save; }
  const json& save() const { return _save; }
  void set_save(json save) { _save = std::move(save); }

  // Hero copies. A copy id is the hero id, "#" and a number.
  // Map hero id -> number of copies, from the save's `heroes` list (1 when an entry gives none).
  std::map<std::string, int, std::less<>> owned_copies() const;
  // Signed in the server's copy list; signed out one copy per released hero ("<hero>#1") at
  // its offline level, then the developer test copies.
  json copies() const;
  // The entries of one hero, highest level first.
  std::vector<json> copies_of(std::string_view hero_id) const;
  // Id of the hero's highest-level copy; empty when it has none.
  std::string best_copy(std::string_view hero_id) const;
  bool is_copy(std::string_view id) const;
  // Hero of a copy; for an unknown id the text before the first "#" (a hero id answers itself).
  std::string copy_hero(std::string_view copy_id) const;
  // Level of a copy; 1 for an unknown id.
  int copy_level(std::string_view copy_id) const;
  // The three skill-up counts of a copy, cleaned; [0, 0, 0] for an unknown id.
  std::array<int, 3> copy_skill_ups(std::string_view copy_id) const;
  // Awakening steps: the server's table signed in, the device's table signed out; 0 when absent.
  int copy_awaken(std::string_view copy_id) const;
  bool copy_locked(std::string_view copy_id) const;

  // Signed-in copy caches (filled by the copy fetch of the full service).
  void set_hero_copies(json list) { _hero_copies = list.is_array() ? std::move(list) : json::array(); }
  void set_hero_awakens(json map) { _hero_awakens = map.is_object() ? std::move(map) : json::object(); }
  // Device-side copy state used signed out.
  void set_offline_copy_level(std::string_view copy_id, int level);
  void set_offline_skill_ups(std::string_view copy_id, json ups);
  void set_offline_awaken(std::string_view copy_id, int steps);
  void set_offline_copy_locked(std::string_view copy_id, bool locked);
  // Developer test copies added to the offline list: entries {id, hero_id, level}.
  void set_offline_test_copies(json list) {
    _offline_test_copies = list.is_array() ? std::move(list) : json::array();
  }

  // Items held: the save's `items` signed in, the device store's signed out.
  std::map<std::string, std::int64_t, std::less<>> items() const;
  std::int64_t item_count(std::string_view item_id) const;
  void set_offline_item(std::string_view item_id, std::int64_t count);

  // Forgets every cache, the session and the device state; the rules stay (tests start here).
  void reset();

 private:
  Rules _rules;
  std::string _access_token;
  json _save = json::object();
  json _hero_copies = json::array();
  json _hero_awakens = json::object();
  json _offline_copy_levels = json::object();
  json _offline_copy_locked = json::object();
  json _offline_skill_ups = json::object();
  json _offline_awaken = json::object();
  json _offline_test_copies = json::array();
  json _offline_items = json::object();
};

}  // namespace torlune::backend
