/*
 * Answers what the player owns and runs the service's life from start to shutdown. Hero copies and
 * items come from the server's caches when signed in and from the run's offline state otherwise,
 * with list lookups going through `_copy_list`. `start` ties the timers and children to a host
 * node, and `_host_gone` forgets them again. `sign_out` clears the account, while `reset` also
 * clears the offline state and the hooks.
 */
#include "backend/backend.hpp"

#include <algorithm>

#include "backend/answer_reader.hpp"
#include "backend/json_int.hpp"
#include "backend/mail_box.hpp"
#include "backend/net_pipe.hpp"
#include "backend/session_file.hpp"
#include "core/clock.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "platform/browser.hpp"
#include "platform/curl_http_client.hpp"
#include "platform/loopback_listener.hpp"
#include "platform/main_queue.hpp"

namespace torlune::backend {
namespace {
// Gives the first entry with this id, or null when there is none or `list` is no array. The
// pointer leads into the list itself, so use it before the list changes.
const json* find_entry(const json& list, std::string_view id) {
  if (!list.is_array()) return nullptr;
  for (const auto& e : list) {
    if (e.is_object() && core::text_is(e, "id", id)) return &e;
  }
  return nullptr;
}
}  // namespace

std::map<std::string, int, std::less<>> Backend::owned_copies() const {
  std::map<std::string, int, std::less<>> out;
  for (const auto& e : core::array(_save, "heroes")) {
    std::string hero = core::text(e, "hero_id");
    if (hero.empty()) continue;
    // An entry without `copies` counts as 1. If a hero is listed twice, the later entry replaces
    // the earlier one; they are not added up.
    out[hero] = int_of(e, "copies", 1);
  }
  return out;
}

json Backend::copies() const { return _copy_list(); }

// Returns a reference to the live list, not a copy. Signed out, the first call after a source
// changed rebuilds the list, which invalidates pointers into the old entries.
const json& Backend::_copy_list() const {
  if (is_signed_in()) return hero_copies;
  json& out = _offline_copy_list;
  if (!_offline_copies_stale) return out;
  _offline_copies_stale = false;
  out = json::array();
  for (const auto& hero : _rules.released_heroes) {
    std::string id = hero + "#1";
    out.push_back({{"id", id},
                   {"hero_id", hero},
                   {"level", core::integer(_offline_copy_levels, id, 1)}});
  }
  for (const auto& e : _offline_test_copies) {
    if (!e.is_object() || core::text(e, "id").empty()) continue;
    json copy = e;
    // The level set during the run comes first, then the entry's own, then 1: a test copy of level
    // 40 shows 40 until `set_offline_copy_level` gives it, say, 55.
    copy["level"] = core::integer(_offline_copy_levels, core::text(e, "id"), core::integer(e, "level", 1));
    out.push_back(std::move(copy));
  }
  return out;
}

std::vector<json> Backend::copies_of(std::string_view hero_id) const {
  std::vector<json> out;
  for (const auto& e : _copy_list()) {
    if (e.is_object() && core::text(e, "hero_id") == hero_id) out.push_back(e);
  }
  // Highest level first, and stable, so equal levels keep their list order. With levels 3, 7, 7
  // the second entry comes first, and `best_copy` picks it.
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
  const json& list = _copy_list();
  return find_entry(list, id) != nullptr;
}

std::string Backend::copy_hero(std::string_view copy_id) const {
  const json& list = _copy_list();
  if (const json* e = find_entry(list, copy_id)) return core::text(*e, "hero_id");
  // An id not in the list still names its hero by the part before the "#": "abc#3" gives "abc".
  // Without a "#", `find` gives npos and the whole id comes back.
  return std::string(copy_id.substr(0, copy_id.find('#')));
}

int Backend::copy_level(std::string_view copy_id) const {
  const json& list = _copy_list();
  if (const json* e = find_entry(list, copy_id)) return int_of(*e, "level", 1);
  return 1;
}

std::array<int, 3> Backend::copy_skill_ups(std::string_view copy_id) const {
  if (is_signed_in()) {
    const json* e = find_entry(hero_copies, copy_id);
    if (!e) return {0, 0, 0};
    return _clean_skill_ups(core::array(*e, "skill_ups"));
  }
  // Offline counts live in a table apart from the copies, so counts can remain for a copy that has
  // left the list. This check makes such an id read as zeros.
  if (!is_copy(copy_id)) return {0, 0, 0};
  return _clean_skill_ups(core::array(_offline_skill_ups, copy_id));
}

std::array<int, 3> Backend::entry_skill_ups(const json& entry) const {
  if (is_signed_in()) return _clean_skill_ups(core::array(entry, "skill_ups"));
  const std::string id = core::text(entry, "id");
  if (id.empty()) return {0, 0, 0};  // as is_copy answers for an empty id
  return _clean_skill_ups(core::array(_offline_skill_ups, id));
}

std::array<int, 3> Backend::_clean_skill_ups(const json& raw) const {
  // Calling an empty `std::function` throws, so a missing rule has to be caught here.
  if (!_rules.clean_skill_ups) {
    core::log_warn("backend: no skill-up rule registered; counts read as 0");
    return {0, 0, 0};
  }
  return _rules.clean_skill_ups(raw);
}

// Awakenings are kept in a map by copy id in both states, so the copy list is not consulted; an id
// without an entry reads as 0.
int Backend::copy_awaken(std::string_view copy_id) const {
  const json& table = is_signed_in() ? hero_awakens : _offline_awaken;
  return int_of(table, copy_id, 0);
}

bool Backend::copy_locked(std::string_view copy_id) const {
  if (!is_signed_in()) return core::flag(_offline_copy_locked, copy_id, false);
  const json* e = find_entry(hero_copies, copy_id);
  return e && core::flag(*e, "locked", false);
}

void Backend::set_offline_copy_level(std::string_view copy_id, int level) {
  _offline_copy_levels[std::string(copy_id)] = level;
  // The built offline list carries levels, so it must be built again. Skill-ups, awakenings and
  // locks are read from their own tables, which is why their setters leave the flag alone.
  _offline_copies_stale = true;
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
  const json& src = is_signed_in() ? core::object(_save, "items") : offline_items;
  // Filling a map sorts the items by id; `item_list` keeps the order of the source.
  std::map<std::string, std::int64_t, std::less<>> out;
  for (auto it = src.begin(); it != src.end(); ++it) out[it.key()] = core::to_int(it.value(), 0);
  return out;
}

std::vector<std::pair<std::string, std::int64_t>> Backend::item_list() const {
  const json& src = is_signed_in() ? core::object(_save, "items") : offline_items;
  std::vector<std::pair<std::string, std::int64_t>> out;
  out.reserve(src.size());
  for (auto it = src.begin(); it != src.end(); ++it) out.emplace_back(it.key(), core::to_int(it.value(), 0));
  return out;
}

std::int64_t Backend::item_count(std::string_view item_id) const {
  const json& src = is_signed_in() ? core::object(_save, "items") : offline_items;
  return core::integer(src, item_id, 0);
}

void Backend::set_offline_item(std::string_view item_id, std::int64_t count) {
  offline_items[std::string(item_id)] = count;
}

// ---- the service

Backend::Backend() {
  // The main queue is made first so that it is destroyed after the backend: at exit the
  // backend's worker threads are joined in its destructor, and until then they may post to it.
  platform::MainQueue::instance();
  configure(build_url(), build_key());
  _install_realtime_handlers();
}

// The request lanes go with the host that holds them, and the HTTP client with its member; the
// realtime socket's closing ones are let go first, while everything they use is still here.
Backend::~Backend() { _realtime.shut_down(); }

void Backend::shut_down() {
  // The last chance to keep a session whose file could not be written.
  if (_session_unsaved) _store_session();
  _realtime.shut_down();
  // The pool goes before the client because its lanes hold the client's connections. A later
  // request gets a new client from `_http`.
  _drop_pipe();
  _client.reset();
  AnswerReader::shut_down();
}

Backend& Backend::instance() {
  static Backend backend;
  return backend;
}

std::string Backend::build_url() { return TORLUNE_SUPABASE_URL; }

std::string Backend::build_key() { return TORLUNE_SUPABASE_KEY; }

// Spaces around both values and slashes at the end of the address are dropped, since request paths
// such as `BANNERS_PATH` begin with a slash of their own.
void Backend::configure(std::string url, std::string key) {
  url = core::trim(url);
  while (!url.empty() && url.back() == '/') url.pop_back();
  _url = std::move(url);
  _key = core::trim(key);
}

void Backend::set_http_client(std::unique_ptr<platform::HttpClient> client) {
  _drop_pipe();
  _client = std::move(client);
}

std::int64_t Backend::_mono_ms() const { return _mono_clock ? _mono_clock() : core::monotonic_ms(); }

void Backend::_drop_pipe() {
  if (!_pipe) return;
  NetPipe* pipe = _pipe;
  // Cleared before the node is removed, so code that runs while the pool is torn down, such as the
  // answers of its unsent jobs, no longer finds it through `_pipe`.
  _pipe = nullptr;
  // Freed at once: its lanes are joined, and the jobs still queued answer as not sent.
  if (engine::Node* parent = pipe->get_parent()) {
    std::unique_ptr<engine::Node> gone = parent->remove_child(pipe);
  }
}

platform::HttpClient& Backend::_http() {
  if (!_client) _client = std::make_unique<platform::CurlHttpClient>();
  return *_client;
}

void Backend::register_child_factory(Child child, ChildFactory factory) {
  _factories[static_cast<int>(child)] = std::move(factory);
}

void Backend::start(engine::Node& host) {
  // One host at a time: a second call does nothing until `_host_gone` has run.
  if (_host) return;
  // Set before the page capture and the factories run, so that they already find the service
  // started.
  _host = &host;
  // Password-recovery answers and referral codes come in the page address (web builds only).
  if (is_configured() && _page_address) {
    const std::string address = _page_address();
    if (!address.empty()) {
      if (_page_capture) {
        _page_capture(*this, address);
      } else {
        capture_page_address(address);
      }
    }
  }
  _watch_timer = engine::add_real_timer(&host, SESSION_WATCH_SECONDS, engine::Repeat::Yes, [this] { _on_session_watch(); });
  _clock_timer = engine::add_real_timer(&host, ONLINE_CLOCK_SECONDS, engine::Repeat::Yes, [this] { _on_online_clock(); });
  // The index is the value of `Child`, so a new child needs `CHILD_COUNT` raised with the enum. A
  // slot whose factory is missing or gives null stays null, and `child` returns that.
  for (int i = 0; i < CHILD_COUNT; ++i) {
    auto made = _factories[i] ? _factories[i]() : nullptr;
    if (!made) {
      core::log_debug("backend: a service child has no factory yet");
      continue;
    }
    // The host owns the node from here on; the array keeps a plain pointer.
    _children[i] = host.add_child(std::move(made));
  }
}

void Backend::_host_gone(engine::Node* host) {
  // A node that is not the current host changes nothing, so an old host leaving late cannot detach
  // a newer one.
  if (!host || host != _host) return;
  // The timers and children are the host's and go with it.
  _host = nullptr;
  _pipe = nullptr;
  _children.fill(nullptr);
  _watch_timer = {};
  _clock_timer = {};
  _session_retry = {};
}

void Backend::_on_session_watch() {
  // Between a forced sign-out and Reconnect `_dead` holds the check back, and without a session
  // key there is nothing to check.
  if (is_signed_in() && !session_key.empty() && !_dead) {
    call_rpc("check_session", {{"p_token", session_key}});  // the request layer acts on the errors
  }
}

void Backend::_on_online_clock() {
  checkin_ping();
  // Party and guild are read again only while the cached state says the player is in one, so this
  // clock does not discover a new membership.
  if (is_signed_in() && in_party()) fetch_party();
  if (is_signed_in() && in_guild()) fetch_guild();
}

// Everything that belongs to the signed-in account. A second account in the same run must never
// see the first one's caches, so all of them go, not only the session and the save.
void Backend::_reset_account_caches() {
  session = AuthSession{};
  session_key.clear();
  name_prompted = false;
  _save = json::object();
  story_seen = json::array();
  _story_user_id.clear();
  stage_teams = json::object();
  checkin = json::object();
  friends = json::object();
  // Kept as a map with its flag false rather than an empty one, the same shape as the field's
  // starting value.
  party = {{"in_party", false}};
  party_invites_in = json::array();
  friends_failed = party_failed = party_invites_failed = false;
  guild = {{"in_guild", false}};
  gm_level = 0;
  shop = json::object();
  topup_info = json::object();
  mail = json::object();
  hero_copies = json::array();
  hero_awakens = json::object();
  capacity = json::object();
  equipment = json::array();
  equipment_loaded = false;
  upgrade_pity = json::object();
  MailBox::mails() = json::array();
}

void Backend::sign_out(bool keep_saved) {
  _stop_realtime();
  // A kept session is what Reconnect and the next start sign in with: the newest tokens, if
  // their last write failed.
  if (keep_saved && _session_unsaved) _store_session();
  // Must come after the store above, since it empties the session that would be written.
  _reset_account_caches();
  _forget_unsaved_session();
  if (!keep_saved) SessionFile::remove();
  // The run's system lines stay, except those that name the account that just left.
  if (system_log.is_array()) {
    system_log.erase(std::remove_if(system_log.begin(), system_log.end(),
                                    [](const json& line) { return core::flag(line, "account"); }),
                     system_log.end());
  }
  // Sent last, so listeners find the account already cleared.
  signed_out.emit();
}

void Backend::reset() {
  _reset_account_caches();
  _forget_unsaved_session();
  _dead = false;
  _refreshing = false;
  // The next refresh starts with a Reply of its own, not the one callers of the last run may still
  // hold.
  _refresh_done = Reply<RefreshAnswer>();
  _claiming = false;
  _claim_done = Reply<bool>();
  last_notice.clear();
  recovery = json::object();
  _reset_social_run();
  offline_items = json::object();
  offline_gold = OFFLINE_GOLD;
  _logged_once.clear();
  _install_id.clear();
  _offline_copy_levels = json::object();
  _offline_copy_locked = json::object();
  _offline_skill_ups = json::object();
  _offline_awaken = json::object();
  _offline_test_copies = json::array();
  // The sources of the offline list were just emptied, so the list built from them is out of date.
  _offline_copies_stale = true;
  // A main team still waiting for the server's word belongs to the run being forgotten.
  _team_sent = json();
  _team_user.clear();
  _team_serial = _team_confirmed = 0;
  _realtime.reset();
  set_web_socket_factory(nullptr);
  // Must come before `_host_gone`, which just sets `_pipe` to null: in the other order the pool
  // would not be found here, and its lanes would run on until the host itself is freed.
  _drop_pipe();
  _pipe_fails = 0;
  _pipe_paused_until = 0;
  _mono_clock = nullptr;
  // Without a host this passes null, which `_host_gone` ignores.
  _host_gone(_host);
  // The children's factories must be registered again before the next `start`, or their slots stay
  // null.
  for (auto& f : _factories) f = nullptr;
  _page_address = nullptr;
  _page_capture = nullptr;
  _page_history_replace = nullptr;
  _browser.reset();
  _loopback_factory = nullptr;
  _oauth_port = OAUTH_PORT;
  _oauth_listener_port = 0;
  _web_host = WEB_GAME_HOST;
  _google_cancel = false;
  _patch_level = nullptr;
  _headless = false;
  _training_lab = false;
}

}  // namespace torlune::backend
