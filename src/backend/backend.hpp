#pragma once
// The global backend client: the one service through which the game reaches its hosted backend.
//
// It holds the signed-in session, the save and the server-side caches, owns the request layer,
// and runs two repeating timers (the 30 s session watch and the 60 s online clock). Every
// remote call answers an `RpcResult` (or a small map) through a `Reply`, which a screen awaits
// from its task or reads with `then`; calls never throw:
//
//   RpcResult r = co_await Backend::instance().start_stage("1-4");
//   if (!r.ok) toast(Backend::friendly_error(r.error));
//
// The backend layer never includes the rule classes or a screen. Where an answer needs a rule,
// the rule is handed in through `Rules`; the objects that must exist on every screen (overlay,
// touch helper, shout banner, update watcher, tutorial manager) are made by factories that the
// app registers before the service's node (`BackendHost`) joins the tree.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/auth_session.hpp"
#include "backend/forced_notice.hpp"
#include "backend/realtime_socket.hpp"
#include "backend/reply.hpp"
#include "backend/rpc_result.hpp"
#include "core/json.hpp"
#include "core/rng.hpp"
#include "engine/node.hpp"
#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"
#include "platform/http_request.hpp"
#include "platform/http_response.hpp"

namespace torlune::platform {
class Browser;
class HttpClient;
class LoopbackListener;
}  // namespace torlune::platform

namespace torlune::backend {

class NetPipe;

// ==== economy: what a device-side forge action answers (filled by the data layer's rules)
enum class GearFault {
  None,
  BadStones,             // no stones, or a negative count
  Maxed,                 // fully enchanted and nothing wiped
  NotEnoughStones,
  NotEnoughRadiantDivezi,
  NotEnoughGold,
  RowNotOpen,
  NoCrystal,
  MaxUpgrade,
  NotEnoughTorlite,
  NotEnoughRadiantTorlite,
  NotFourPieces,
  NotSameRarity,         // a piece that may not be fused, or mixed rarities or tiers
  UnknownSlot,
};
struct GearOutcome {
  GearFault fault = GearFault::None;
  json piece;                   // the changed piece, or the new one of a fuse
  json spent = json::object();  // item id -> count taken; "gold" -> gold taken
  // success, dropped, from, to, chance (upgrade); gained, improved, refilled (enchant);
  // upgraded, rarity (fuse)
  json info = json::object();
  bool ok() const { return fault == GearFault::None; }
};

class Backend {
 public:
  // Rules handed in by the data layer (`data::BackendRules::install`). A hook that is missing
  // makes its call refuse with "rules missing" (and a warning), never crash.
  struct Rules {
    // Hero ids that get one offline copy each ("<hero>#1"), in catalogue order.
    std::vector<std::string> released_heroes;
    // Exactly three whole numbers out of a stored skill-up list.
    std::function<std::array<int, 3>(const json&)> clean_skill_ups;

    // ---- economy rules: gear, forge and copy growth
    // A gear list from outside cleaned: values inside their tables, null texts empty, rows as sent
    // but stamped with the piece's tier (anything but a list: empty list).
    std::function<json(const json& list)> normalize_gear;
    // Whether a piece may be worn by a hero (a weapon must match the hero's weapon kind).
    std::function<bool(const json& piece, std::string_view hero_id)> gear_fits;
    // The forge played on the device. `held` maps item ids to counts and "gold" to the gold held.
    std::function<GearOutcome(const json& piece, int stones, int radiant, const json& held, core::Rng& rng)> enchant;
    std::function<GearOutcome(const json& piece, int row, const json& held, core::Rng& rng)> wipe;
    std::function<GearOutcome(const json& piece, int fails, bool radiant, const json& held, core::Rng& rng)> upgrade;
    std::function<GearOutcome(const json& four, std::string_view slot, std::string_view weapon_type,
                              const json& held, core::Rng& rng)>
        fuse;
    // Price of one piece sold to the shop and whether it may be sold.
    std::function<std::int64_t(const json& piece)> sell_price;
    std::function<bool(const json& piece)> can_sell;
    // Skill-ups: empty when allowed, else "bad skill", "no slot" or "balance"; copies a skill costs.
    std::function<std::string(int level, const std::array<int, 3>& ups, int skill)> skill_up_check;
    std::function<int(int skill)> skill_up_cost;
    // The awakening check of a copy: {steps_ok, level_ok, account_ok, shards_ok, steps, cost, shards}.
    std::function<json(std::string_view copy_id)> awaken_check;
    // The highest level a copy may reach now, and the Soul Power (and gold) of one level from `level`.
    std::function<int(std::string_view copy_id)> level_cap;
    std::function<std::int64_t(int level)> exp_to_next;
  };

  // The objects the backend keeps alive for the whole run, made in this order at start and
  // attached to the service's node (the app registers their factories).
  enum class Child { PingOverlay, TouchHelper, ShoutBanner, UpdateWatcher, Tutorial };
  static constexpr int CHILD_COUNT = 5;
  using ChildFactory = std::function<std::unique_ptr<engine::Node>()>;

  // Why the player was signed out without asking (the notice shows it: `ForcedNotice`).
  using ForcedCause = backend::ForcedCause;
  using ForcedSignOut = backend::ForcedSignOut;

  // Map answers of the economy wrappers: {ok, error, ...}.
  using Answer = json;

  static constexpr double SESSION_WATCH_SECONDS = 30.0;
  static constexpr double ONLINE_CLOCK_SECONDS = 60.0;
  static constexpr double DEFAULT_WAIT_SECONDS = 20.0;
  static constexpr std::int64_t EARLY_REFRESH_SECONDS = 60;
  static constexpr std::int64_t OFFLINE_GOLD = 50000;
  static constexpr bool USE_PIPE = true;
  static constexpr int PIPE_FAILS_BEFORE_PAUSE = 3;
  static constexpr double PIPE_PAUSE_SECONDS = 60.0;
#if defined(__EMSCRIPTEN__)
  static constexpr bool WEB_BUILD = true;
#else
  static constexpr bool WEB_BUILD = false;
#endif
  static constexpr const char* TEAM_KEY = "team";
  static constexpr const char* FORMATIONS_FILE = "formations.cfg";
  static constexpr const char* SOUL_POWER_ID = "exp_potion";
  static constexpr std::uint16_t OAUTH_PORT = 53682;
  static constexpr double OAUTH_WAIT_SECONDS = 180.0;
  static constexpr double OAUTH_POLL_SECONDS = 0.25;
  // Web builds: the pop-up window's answer is looked for this often, and a pop-up found closed
  // for longer than the grace time has been given up.
  static constexpr double OAUTH_POPUP_POLL_SECONDS = 0.3;
  static constexpr double OAUTH_POPUP_CLOSED_GRACE = 1.2;
  static constexpr const char* WEB_GAME_HOST = "https://play.torlune.game";

  Backend();
  virtual ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // The process-wide instance.
  static Backend& instance();

  void set_rules(Rules rules) {
    _rules = std::move(rules);
    _offline_copies_stale = true;
  }
  const Rules& rules() const { return _rules; }

  // ---- configuration
  // The build settings; `configure` overrides them for this run (tests).
  static std::string build_url();
  static std::string build_key();
  void configure(std::string url, std::string key);
  const std::string& supabase_url() const { return _url; }
  const std::string& supabase_key() const { return _key; }
  // The transport; by default the native client, made on first use. Replacing it frees the
  // keep-alive pool (its lanes hold connections of the old client).
  void set_http_client(std::unique_ptr<platform::HttpClient> client);
  // Monotonic milliseconds for the pool's pause (tests give a manual clock).
  void set_monotonic_clock(std::function<std::int64_t()> fn) { _mono_clock = std::move(fn); }
  // Run-wide switches read by telemetry and the start-up road.
  void set_headless(bool headless) { _headless = headless; }
  void set_training_lab(bool active) { _training_lab = active; }
  void set_patch_level_source(std::function<int()> fn) { _patch_level = std::move(fn); }
  // Web builds hand in the page address; native builds have none.
  void set_page_address_source(std::function<std::string()> fn) { _page_address = std::move(fn); }
  // Readers of the page address; run at start when an address and a server exist. By default
  // `capture_page_address` (password recovery and referral code).
  void set_page_capture(std::function<void(Backend&, const std::string& address)> fn) {
    _page_capture = std::move(fn);
  }
  // Web builds: replaces the page's address in the browser history (no reload).
  void set_page_history_replace(std::function<void(const std::string& path_and_query)> fn) {
    _page_history_replace = std::move(fn);
  }
  // The system browser (tests record what it is asked to open).
  void set_browser(std::unique_ptr<platform::Browser> browser);
  // How the sign-in listener is made, and its port (tests pass 0 for any free port).
  void set_loopback_factory(std::function<std::unique_ptr<platform::LoopbackListener>()> fn) {
    _loopback_factory = std::move(fn);
  }
  void set_oauth_port(std::uint16_t port) { _oauth_port = port; }
  // The web game's host, whose "/oauth_app.html" sends a Google answer on to the listener.
  void set_web_host(std::string address) { _web_host = std::move(address); }
  std::string oauth_app_page() const { return _web_host + "/oauth_app.html"; }
  void register_child_factory(Child child, ChildFactory factory);

  // ---- state questions
  bool is_configured() const { return !_url.empty() && !_key.empty(); }
  bool is_signed_in() const { return !session.access_token.empty(); }
  bool is_guest() const { return session.is_anonymous; }
  // A forced sign-out happened and Reconnect has not been pressed yet.
  bool is_dead() const { return _dead; }
  void clear_dead() { _dead = false; }

  // ---- start-up
  // The start-up road, run once per run by the service's node (`BackendHost`) when it joins
  // the tree: page-address capture, the two real-time timers, the children under `host`.
  void start(engine::Node& host);
  bool started() const { return _host != nullptr; }
  engine::Node* host() const { return _host; }
  engine::Node* child(Child which) const { return _children[static_cast<int>(which)]; }
  // The tutorial manager, reachable from the first screen on.
  engine::Node* tutorial() const { return child(Child::Tutorial); }
  // The ticks of the 30 s session watch and the 60 s online clock.
  void _on_session_watch();
  void _on_online_clock();
  // The host node is going: forget it, its timers and the children it owns.
  void _host_gone(engine::Node* host);

  // ---- request layer
  Reply<RpcResult> call_rpc(std::string function_name, json args = json::object());
  Reply<RpcResult> _request(std::string path, std::string method, json body, bool with_user_token,
                            bool retried = false, double wait_seconds = DEFAULT_WAIT_SECONDS);
  // A one-shot request exactly as given (no header added, its own connection, off the main
  // thread on native builds): the answer, or the transport failure.
  Reply<platform::HttpResponse> send_once(platform::HttpRequest request) { return _send(std::move(request)); }
  // True when a valid access token is held afterwards. One refresh runs at a time.
  Reply<bool> _refresh_session();
  // The keep-alive pool (native builds): usable unless paused after repeated unsent jobs. It
  // lives in the tree as the child "NetPipe" of the service's node, so it needs a started
  // service; before that every request is one-shot.
  bool _pipe_usable() const;
  // The pool's answer, or none when the pool did not send the request (the caller may then send
  // it one-shot). A sent request comes back with its transport result, status and body (no
  // header lines) and is never sent again.
  using PipeAnswer = std::optional<platform::HttpResponse>;
  Reply<PipeAnswer> _pipe_request(std::string path, std::string method, platform::HttpHeaders headers,
                                  std::string payload, double wait_seconds);
  NetPipe* pipe() const { return _pipe; }
  int pipe_fails() const { return _pipe_fails; }
  static std::string _readable_error(const json& parsed, int code);
  // Game-rule and world-boss refusals put into words; other texts unchanged.
  static std::string friendly_error(std::string_view raw);
  // Requests started and not answered yet.
  int requests_in_flight() const { return _in_flight; }

  // ---- accounts and the session store
  Reply<RpcResult> sign_up(std::string email, std::string password);
  Reply<RpcResult> sign_in(std::string email, std::string password);
  Reply<RpcResult> sign_in_guest();
  Reply<RpcResult> link_email(std::string email, std::string password);
  Reply<bool> refresh_user();
  // Clears the session and every account-bound cache; deletes the stored session unless kept.
  void sign_out(bool keep_saved = false);
  // Signs the stored session in again (refreshing it when it is about to expire).
  Reply<bool> restore_session();
  Reply<RpcResult> _auth(std::string path, json body);
  // Writes the session file. A write that fails (a full disk, a folder the game may not write)
  // leaves the session in memory only while the server has already turned the last refresh
  // token down, so it is tried again at every change of the tokens, every
  // SESSION_SAVE_RETRY_SECONDS while it fails, and once more when the run ends (`shut_down`);
  // the player is told once per failing spell, in the system chat, what is wrong and what it
  // costs.
  void _store_session();
  static constexpr double SESSION_SAVE_RETRY_SECONDS = 10.0;
  // The signed-in session is newer than the session file (its last write failed).
  bool session_unsaved() const { return _session_unsaved; }
  // The system line for a session file that cannot be written: the cause (an errno value) and
  // what it costs a guest or an account with an e-mail.
  static std::string session_unsaved_text(int error, bool guest);

  // ---- Google sign-in, password recovery, referral
  // Native builds: a loopback listener on 127.0.0.1:53682 and the system browser. Answers
  // {ok, error, cancelled}. Only an answer that carries this attempt's random `state` is taken;
  // any other caller gets a refusal page and the wait goes on.
  Reply<Answer> google_sign_in();
  void google_cancel() { _google_cancel = true; }
  // While a Google attempt listens: its port (else 0).
  std::uint16_t oauth_listener_port() const { return _oauth_listener_port; }
  std::string _authorize_url(const std::string& redirect_to) const;
  static json _oauth_params(std::string_view text);
  static json _oauth_result(std::string_view text);
  Reply<RpcResult> _session_from_oauth(json params);
  // The two ways to the Google answer: {`cancelled`}, {`error`} or the answer's parameters.
  Reply<json> _google_popup_flow();
  Reply<json> _google_loopback_flow();
  Reply<RpcResult> request_password_reset(std::string email);
  // Stores the new password with the recovery link's token and signs in with it.
  Reply<RpcResult> set_new_password(std::string new_password);
  // Password-recovery answer (fragment) and invitation code (`ref` query) of a page address.
  void capture_page_address(const std::string& address);
  Reply<Answer> bind_pending_ref();
  Reply<json> my_referral();
  Reply<Answer> bind_referral(std::string code);
  Reply<std::int64_t> referral_sync();
  // Waits real seconds on the service's node (at once without one).
  Reply<Done> _after(double seconds);

  // ---- forced sign-out (the notice listens to `forced_sign_out`)
  void _handle_session_replaced();
  void _handle_connection_lost();
  void _handle_blocked(bool banned, const std::string& raw);
  // A game master's kick (realtime); `banned` when its reason is "ban".
  void _handle_kicked(bool banned);
  static std::string blocked_reason(const std::string& raw, bool banned);
  // The notice's Reconnect: restores the stored session and reloads the save. True when both
  // worked (the lobby follows), false otherwise (the sign-in screen). Clears the dead flag.
  Reply<bool> reconnect();

  // ---- one-session claim and the realtime socket
  // Claims this device's session key; the realtime socket starts when one is given.
  Reply<bool> _claim_session();
  // (Re)starts the socket for the signed-in user; stays stopped without a user or a server.
  void _start_realtime();
  void _stop_realtime();
  // The socket's per-frame work, run by the service's node with the frame's real seconds.
  void _realtime_frame(double dt) { _realtime.frame(dt); }
  RealtimeSocket& realtime() { return _realtime; }
  // How sockets are made (tests may wrap them); null gives the native client again.
  void set_web_socket_factory(RealtimeSocket::SocketFactory factory);

  // ---- save cache, teams and check-in
  Reply<RpcResult> load_save();
  // The save (`SaveData`: `player`, `heroes`, `items`, `stages`, `team`, ...).
  json& save() { return _save; }
  const json& save() const { return _save; }
  void set_save(json save) { _save = std::move(save); }
  // Writes the save's main team to the formations file, or removes its section.
  void _copy_team_to_local();
  Reply<RpcResult> set_profile(std::string player_name, std::string avatar);
  // Sends the main team. Until the server confirms it the team stays unconfirmed: a save reload
  // keeps it over the older team of the loaded save (and so in the formations file), as it does
  // for a team sent after the reload's request left.
  Reply<RpcResult> save_team(std::string template_id, json assignment);
  // The main team last sent by save_team that the server has not confirmed; null when none.
  json unconfirmed_team() const;
  // Keeps the team in `stage_teams` and sends it; a refused or failed send is tried again
  // (STAGE_TEAM_TRIES in all, STAGE_TEAM_RETRY_SECONDS apart) and, failing every try, reported
  // in the system chat. The device copy stays either way.
  void save_stage_team(std::string stage_id, json assignment);
  // Replaces `stage_teams` with the server's, except the teams written here after the request
  // left: a late answer never undoes a newer local team.
  Reply<Done> fetch_stage_teams();
  Reply<RpcResult> start_stage(std::string stage_id);
  bool is_premium() const;
  double premium_until_unix() const;
  Reply<bool> fetch_checkin();
  void checkin_ping();
  Reply<Answer> claim_online(int tier);
  Reply<Answer> claim_checkin(int day);

  // ---- hero copies. A copy id is the hero id, "#" and a number.
  Reply<Done> fetch_hero_copies();
  // Map hero id -> number of copies, from the save's `heroes` list (1 when an entry gives none).
  std::map<std::string, int, std::less<>> owned_copies() const;
  // Signed in the server's copy list; signed out one copy per released hero ("<hero>#1") at
  // its offline level, then the developer test copies.
  json copies() const;
  // The same list read in place (no copy); it stays as it is until the copies change.
  const json& copy_list() const { return _copy_list(); }
  std::vector<json> copies_of(std::string_view hero_id) const;
  std::string best_copy(std::string_view hero_id) const;
  bool is_copy(std::string_view id) const;
  std::string copy_hero(std::string_view copy_id) const;
  int copy_level(std::string_view copy_id) const;
  std::array<int, 3> copy_skill_ups(std::string_view copy_id) const;
  // copy_skill_ups of the copy an entry of copy_list() describes, without looking it up again.
  std::array<int, 3> entry_skill_ups(const json& entry) const;
  int copy_awaken(std::string_view copy_id) const;
  bool copy_locked(std::string_view copy_id) const;
  void set_hero_copies(json list) { hero_copies = list.is_array() ? std::move(list) : json::array(); }
  void set_hero_awakens(json map) { hero_awakens = map.is_object() ? std::move(map) : json::object(); }
  void set_offline_copy_level(std::string_view copy_id, int level);
  void set_offline_skill_ups(std::string_view copy_id, json ups);
  void set_offline_awaken(std::string_view copy_id, int steps);
  void set_offline_copy_locked(std::string_view copy_id, bool locked);
  void set_offline_test_copies(json list) {
    _offline_test_copies = list.is_array() ? std::move(list) : json::array();
    _offline_copies_stale = true;
  }

  // ---- stamina, items, gold, story keys, codes, telemetry
  std::int64_t stamina() const;
  std::int64_t stamina_max() const;
  Reply<json> stamina_quote();
  Reply<Answer> buy_stamina();
  Reply<Answer> buy_stamina_gems();
  // Items held: the save's `items` signed in, the run's offline counts signed out.
  std::map<std::string, std::int64_t, std::less<>> items() const;
  // The same counts in the order the save (or the run) lists them.
  std::vector<std::pair<std::string, std::int64_t>> item_list() const;
  std::int64_t item_count(std::string_view item_id) const;
  void set_offline_item(std::string_view item_id, std::int64_t count);
  std::int64_t soul_power() const { return item_count(SOUL_POWER_ID); }
  std::int64_t gold() const;
  void _set_gold(std::int64_t value);
  Reply<json> fetch_story_seen();
  Reply<RpcResult> mark_story_seen(json keys);
  Reply<Answer> redeem_code(std::string code);
  // Whether log_event sends anything (a configured, ordinary run); callers may skip building
  // the event's data otherwise.
  bool logs_events() const { return is_configured() && !_headless && !_training_lab; }
  // Fire and forget; `once` keys go out once per run.
  void log_event(const std::string& event, json data = json::object(), const std::string& once = {});
  // The installation id (read from or written to `install.cfg` on first use).
  const std::string& install_id();

  // ==== social: rankings, friends and profiles (backend_social.cpp) ====
  // Board keys: "power", "gems", "rubies", "gold".
  Reply<Done> report_power(std::int64_t power);
  // {top, me, updated}; an empty record signed out, {error} when the board could not be read.
  Reply<json> fetch_ranking(std::string board);
  // The found ranking row, or {error: "not found" | the error text}.
  Reply<json> ranking_find(std::string board, std::string query);
  Reply<Done> fetch_friends();
  Reply<Answer> friend_find(std::string query);                   // {ok, error, data}
  Reply<Answer> friend_request(std::int64_t game_id);             // {ok, error}
  Reply<Answer> friend_respond(std::int64_t game_id, bool accept);
  Reply<Answer> friend_remove(std::int64_t game_id);
  Reply<Answer> get_profile(std::int64_t game_id);                // {ok, data, error}
  // 0, 0 clears it; a failure carries `network` true when no answer came.
  Reply<Answer> set_birthday(int month, int day);
  Reply<Answer> set_bio(std::string text);
  // The friend error key of an error text (first contained key, else the lowered text).
  static std::string _friend_error(std::string_view raw);
  Reply<Answer> _friend_call(std::string function_name, json args);

  // ==== social: party (backend_party.cpp) ====
  bool in_party() const { return core::flag(party, "in_party", false); }
  Reply<Done> fetch_party();
  Reply<Done> fetch_party_invites();
  Reply<Answer> party_create();                                   // {ok, error}
  Reply<Answer> party_invite(std::int64_t game_id);
  Reply<Answer> party_respond(std::int64_t invite_id, bool accept);
  Reply<Answer> party_join_code(std::string code);
  Reply<Answer> party_leave();
  Reply<Answer> party_join_post(std::string party_id);
  Reply<Answer> party_kick(std::int64_t game_id);
  Reply<Answer> party_board();                                    // {ok, data, error}
  Reply<Answer> party_post(std::string message);
  Reply<Answer> party_unpost();
  Reply<RpcResult> party_chat_send(std::string text);
  Reply<json> party_chat_history(int limit = 50);
  // The player text of a party (or bio) error; an unknown error comes back unchanged.
  static std::string party_error(std::string_view raw);
  Reply<Answer> _party_call(std::string function_name, json args);

  // ==== social: guild (backend_guild.cpp) ====
  bool in_guild() const { return core::flag(guild, "in_guild", false); }
  // Added to hero health and attack; 0 outside a guild.
  double guild_power_bonus() const;
  Reply<Done> fetch_guild();
  Reply<Answer> guild_list(std::string query = "");               // {ok, data, error}
  Reply<Answer> guild_log();
  Reply<Answer> guild_applications();
  Reply<Answer> guild_create(std::string guild_name, int emblem); // {ok, data} or {ok, error}
  Reply<Answer> guild_apply(std::string guild_id, std::string note = "");
  Reply<Answer> guild_cancel_apply(std::string guild_id);
  Reply<Answer> guild_respond(std::int64_t application_id, bool accept);
  Reply<Answer> guild_leave();
  Reply<Answer> guild_kick(std::int64_t game_id);
  Reply<Answer> guild_set_role(std::int64_t game_id, int role);
  Reply<Answer> guild_transfer(std::int64_t game_id);
  // Each argument left out is sent as null (unchanged).
  Reply<Answer> guild_settings(std::optional<std::string> notice = std::nullopt,
                               std::optional<int> join_mode = std::nullopt,
                               std::optional<int> min_level = std::nullopt,
                               std::optional<int> emblem = std::nullopt);
  Reply<Answer> guild_rename(std::string guild_name);
  Reply<Answer> guild_checkin();
  Reply<Answer> guild_donate(std::string kind);                   // "gold" or "gems"
  Reply<Answer> guild_shop_get();                                 // {ok, data} or {ok, error}
  Reply<Answer> guild_shop_buy(std::string product, std::string hero_id = "");
  Reply<RpcResult> guild_chat_send(std::string text);
  Reply<json> guild_chat_history(int limit = 50);
  // The player text of a guild error; an unknown error comes back unchanged.
  // The rejoin wait and the daily donations are named from `rules` (defaults 24 h and 3).
  static std::string guild_error(std::string_view raw, const json& rules = json());
  json _guild_rules() const;
  Reply<Answer> _guild_call(std::string function_name, json args);
  Reply<Answer> _guild_read(std::string function_name, json args);

  // ==== social: Clover's shop (backend_clover.cpp) ====
  // Diamonds of the save's player record; 0 signed out.
  std::int64_t gems() const;
  // action: "get", "refresh" (pay_hero holds the shelf key), "buy", "exchange" (pay_hero pays).
  Reply<Answer> clover(std::string action, int slot = 0, std::string pay_hero = "");
  static std::string clover_error(std::string_view raw);

  // ==== social: chat, block, report and the shout price (backend_chat.cpp) ====
  Reply<RpcResult> chat_send(std::string channel, std::string text);
  Reply<json> chat_history(std::string channel, int limit = 50);
  Reply<RpcResult> chat_whisper(std::string to, std::string text);
  Reply<json> chat_whisper_history(int limit = 50);
  Reply<json> chat_blocks();
  Reply<RpcResult> chat_block(std::int64_t game_id);
  Reply<RpcResult> chat_report(std::string kind, std::int64_t message_id, std::string reason = "");
  // Reads `shout_cost` from the server's configuration table.
  Reply<Done> fetch_shout_price();

  // ==== social: game-master calls (backend_gm.cpp) ====
  // One console procedure: its name and its arguments in the order sent, with the value sent
  // when the console leaves one out (null: the console must give it).
  struct GmArg {
    const char* name;
    json fallback;       // null: the console must give it
    bool fixed = false;  // always sent as `fallback`; for a procedure listed twice it picks the row
  };
  struct GmProcedure {
    const char* name;
    std::vector<GmArg> args;
  };
  static const std::vector<GmProcedure>& gm_procedures();
  // The console's arguments for a procedure of the table: its own arguments (others dropped),
  // the left-out ones filled from the table. Null for a procedure not in the table or when an
  // argument that has no fallback is missing.
  static json gm_args(std::string_view function_name, const json& given);
  Reply<int> fetch_gm();
  Reply<RpcResult> gm_call(std::string function_name, json args);
  Reply<RpcResult> gm_announce(std::string text);

  // ==== social: system chat log and reward summaries (system_chat.cpp) ====
  static constexpr int SYSTEM_LOG_MAX = 60;
  // What the data layer hands in for the summaries.
  struct Catalogue {
    // Hero id -> display name, in catalogue order (the first entry of an id wins).
    std::vector<std::pair<std::string, std::string>> hero_names;
    // A hard stage's id as the id of its normal twin.
    std::function<std::string(std::string_view)> stage_base_id;
  };
  void set_catalogue(Catalogue catalogue) { _catalogue = std::move(catalogue); }
  // A line of the local `system` channel: id -1, -2, ... , sender 0, empty name, `at` in Unix
  // seconds; the log keeps the last 60 for the run. Bodies are plain text (a guild name or a
  // hero name may hold brackets): escape them where they enter rich text. A line that names the
  // signed-in account (`names_account`) leaves the log at sign-out.
  void system_say(std::string text, bool names_account = false);
  void system_stage_rewards(std::string_view stage_id, const json& rewards);
  void system_dungeon_rewards(const json& rewards);
  void system_sweep(std::string_view stage_id, const json& data);
  void system_summon(const json& results);
  void system_mail_check(std::int64_t waiting);
  std::string hero_label(std::string_view hero_id) const;
  std::vector<std::string> _reward_parts(const json& rewards) const;
  void _system_extras(const json& rewards);

  // ==== economy: stages, summoning, hero copies, gear, forge, mall, market ===================
  // Map answers are {ok, error, ...}; `error` is empty on success, else the first key of the
  // wrapper's table that the lower-cased error holds, else the whole lower-cased error.

  // ---- stage calls
  Reply<bool> submit_battle_report(std::string stage_id, json report);
  // On an ok map answer the player record gains the answer's gold and rubies and takes its
  // level and exp_total; save_updated fires once.
  Reply<RpcResult> record_stage_clear(std::string stage_id, int stars);
  // {ok, error, data}: a success reloads the save, and marks the gear stale when gear was won.
  Reply<Answer> sweep_stage(std::string stage_id, int count);

  // ---- summoning
  static constexpr const char* BANNERS_PATH = "/rest/v1/gacha_banners?select=*&active=eq.true&order=sort";
  Reply<RpcResult> fetch_banners_sorted();
  Reply<RpcResult> fetch_banners() { return fetch_banners_sorted(); }
  // An ok map answer sets gems, rubies and gold that it carries (absolute) and fires save_updated.
  Reply<RpcResult> gacha_pull(std::string banner, int count, std::string currency);

  // ---- hero copies: storage caps and the calls that change copies
  static constexpr int HERO_CAP_DEFAULT = 200;
  static constexpr int BAG_CAP_DEFAULT = 500;
  static constexpr const char* AWAKEN_SHARD_ID = "awaken_shard";
  // Level of the hero's highest copy (1 when none) and how many copies it has.
  int hero_level(std::string_view hero_id) const;
  int copy_count(std::string_view hero_id) const { return static_cast<int>(copies_of(hero_id).size()); }
  // Copies of the same hero that may be spent on a skill-up of this one, lowest level first.
  std::vector<json> skill_up_fodder(std::string_view copy_id) const;
  int hero_cap() const;
  int bag_cap() const;
  int bag_count() const { return static_cast<int>(equipment.size()); }
  Reply<Answer> lock_hero_copy(std::string copy_id, bool locked);
  Reply<Answer> dissolve_hero_copy(std::string copy_id);
  Reply<Answer> skill_up_copy(std::string copy_id, int skill, std::vector<std::string> fodder);
  Reply<Answer> awaken_copy(std::string copy_id);
  Reply<Answer> level_up_copy(std::string copy_id);
  Reply<RpcResult> combine_hero_shards(std::string hero_id);
  Reply<Done> fetch_capacity();

  // ---- equipment cache and gear calls
  Reply<json> fetch_equipment(bool force = false);
  void mark_equipment_stale() { equipment_loaded = false; }
  bool is_item_locked(std::string_view item_id) const;
  // Answers the whole gear list and plays the equip sound, whatever the outcome. A refusal leaves
  // the list as it was and its error (lower case) in `equip_error`.
  Reply<json> equip_item(std::string item_id, std::string copy_id);
  std::string equip_error;
  Reply<json> unequip_item(std::string item_id);
  Reply<json> set_equipment_lock(std::string item_id, bool locked);
  Reply<Answer> sell_equipment(std::vector<std::string> ids);
  Reply<Answer> fuse_equipment(std::vector<std::string> ids, std::string slot, std::string weapon_type,
                               bool refresh = true);
  // A whole number out of an answer value: numbers cut toward zero, texts read, else 0.
  static std::int64_t _num(const json& value);

  // ---- forge
  static constexpr const char* STONE_ID = "enchant_stone";
  static constexpr const char* RADIANT_DIVEZI_ID = "divezi_radiant";
  static constexpr const char* REFORGE_ID = "reforge_crystal";
  static constexpr const char* TORLITE_ID = "torlite";
  static constexpr const char* RADIANT_ID = "torlite_radiant";
  std::int64_t enchant_stones() const { return item_count(STONE_ID); }
  std::int64_t radiant_divezi() const { return item_count(RADIANT_DIVEZI_ID); }
  std::int64_t reforge_crystals() const { return item_count(REFORGE_ID); }
  std::int64_t torlite() const { return item_count(TORLITE_ID); }
  std::int64_t radiant_torlite() const { return item_count(RADIANT_ID); }
  Reply<Answer> enchant_item(std::string item_id, int stones, int radiant = 0);
  Reply<Answer> wipe_row(std::string item_id, int row);
  Reply<Answer> upgrade_item(std::string item_id, bool radiant);
  int pity_of(std::string_view item_id) const;
  Reply<Done> fetch_upgrade_pity();
  // The random source of the device-side forge (tests seed it).
  core::Rng& forge_rng() { return _forge_rng; }

  // ---- item mall, Dovivu Ruvu and top-up
  static constexpr const char* TOPUP_SLIP_PATH = "/functions/v1/topup-slip";
  static constexpr double TOPUP_SLIP_WAIT_SECONDS = 60.0;
  // How the mall's packages work: Unavailable until the settings were read (and after a failed
  // read), Test when the server says real top-up is off, Slip when it is on.
  enum class TopupMode { Unavailable, Test, Slip };
  Reply<Done> fetch_shop();
  Reply<Answer> shop_buy(std::string product_id, int qty);
  Reply<Answer> buy_pass();
  Reply<Answer> claim_pass_daily();
  Reply<Answer> topup_test(int baht);
  Reply<Done> fetch_topup_info();
  bool topup_enabled() const { return core::flag(topup_info, "enabled", false); }
  TopupMode topup_mode() const;
  // {ok, error, minutes, data}
  Reply<Answer> topup_slip(int baht, std::string image_base64);
  static std::string _mall_error(std::string_view raw_error);

  // ---- player market and private offers (answers are RpcResults; errors are player texts)
  static std::string market_idem_key();
  static std::string market_error(std::string_view raw);
  Reply<RpcResult> market_browse(std::string kind = {}, std::string slot = {}, int rarity = 0,
                                 std::string sort_by = "new", int page = 0, int min_upgrade = 0,
                                 int min_enchant = 0, std::string stat = {}, std::int64_t max_price = 0);
  Reply<RpcResult> market_stats(std::string class_key);
  Reply<RpcResult> market_list_gear(std::string equipment_id, std::int64_t price, std::string idem);
  Reply<RpcResult> market_list_material(std::string item_id, int qty, std::int64_t price, std::string idem);
  Reply<RpcResult> market_buy(std::string listing_id, std::string idem);
  Reply<RpcResult> market_cancel(std::string listing_id);
  Reply<RpcResult> market_my_listings();
  Reply<RpcResult> market_history();
  Reply<RpcResult> market_order_items();
  Reply<RpcResult> market_order_book(std::string item_id);
  Reply<RpcResult> market_order_place(std::string item_id, int qty, std::int64_t price, std::string idem);
  Reply<RpcResult> market_order_sell(std::string order_id, int qty);
  Reply<RpcResult> market_order_claim(std::string order_id = {});
  Reply<RpcResult> market_order_cancel(std::string order_id);
  Reply<RpcResult> market_my_orders();
  Reply<RpcResult> private_offer(std::int64_t friend_game_id, std::string equipment_id, std::int64_t gold,
                                 std::string idem);
  Reply<RpcResult> private_offer_item(std::int64_t friend_game_id, std::string item_id, int qty, std::int64_t gold,
                                      std::string idem);
  Reply<RpcResult> private_accept(std::string offer_id);
  Reply<RpcResult> private_decline(std::string offer_id);
  Reply<RpcResult> private_my_offers();
  Reply<RpcResult> _market_call(std::string function_name, json args, bool refresh = false);
  // ==== end of economy ========================================================================

  // Test and sign-in helper: act signed in with this access token.
  void set_access_token(std::string token) { session.access_token = std::move(token); }
  const std::string& access_token() const { return session.access_token; }

  // Forgets every cache, the session, the run's offline state, the host with the children and
  // their factories and the run-wide hooks; the address, the rules and the transport stay
  // (tests start here).
  void reset();
  // The end of the run, before anything static goes: stops the realtime socket and joins every
  // worker thread of the backend (the socket's, the request lanes', the HTTP client's), so that
  // none of them posts to the main queue afterwards. The backend can still be used after it.
  void shut_down();

  // ---- fields (see the field table of the service)
  AuthSession session;
  std::string session_key;
  json recovery = json::object();
  bool name_prompted = false;
  std::string last_notice;
  json story_seen = json::array();
  json stage_teams = json::object();
  static constexpr int STAGE_TEAM_TRIES = 3;
  static constexpr double STAGE_TEAM_RETRY_SECONDS = 2.0;
  Reply<Done> _send_stage_team(std::string stage_id, json assignment, std::uint64_t serial);
  // Local stage-team writes: a running count, and the count of each key's latest write.
  std::uint64_t _stage_team_serial = 0;
  std::map<std::string, std::uint64_t, std::less<>> _stage_team_written;
  // Main-team sends: the last team sent ({template, assignment}), whose account it was, a running
  // count of sends and the count of the last one the server confirmed.
  json _team_sent;
  std::string _team_user;
  std::uint64_t _team_serial = 0;
  std::uint64_t _team_confirmed = 0;
  json checkin = json::object();
  json friends = json::object();
  json party = {{"in_party", false}};
  json party_invites_in = json::array();
  // The last fetch of each brought no usable answer; the cache above keeps what it held before.
  bool friends_failed = false;
  bool party_failed = false;
  bool party_invites_failed = false;
  json guild = {{"in_guild", false}};
  // Counts the guild states set by a change's own answer, so a fetch sent before one lands does
  // not put the older state back.
  std::uint64_t _guild_changes = 0;
  std::int64_t shout_cost = 100;
  int gm_level = 0;
  bool is_gm() const { return gm_level > 0; }
  json system_log = json::array();
  bool system_welcomed = false;
  json shop = json::object();
  json topup_info = json::object();
  json mail = json::object();
  json offline_items = json::object();
  std::int64_t offline_gold = OFFLINE_GOLD;
  json hero_copies = json::array();
  json hero_awakens = json::object();
  json capacity = json::object();
  json equipment = json::array();
  bool equipment_loaded = false;
  json upgrade_pity = json::object();

  // ---- events (main thread)
  engine::Signal<> save_updated;
  engine::Signal<> checkin_changed;
  engine::Signal<json> chat_received;
  engine::Signal<json> system_message;
  // After `sign_out` cleared the account (the chat panel drops what was the last account's).
  engine::Signal<> signed_out;
  // A forced sign-out happened (the notice shows it).
  engine::Signal<ForcedSignOut> forced_sign_out;

 private:
  // ==== social state
  Catalogue _catalogue;
  std::int64_t _system_counter = 0;
  std::int64_t _last_mail_count = -1;
  void _reset_social_run();
  void _post_reward_line(std::string head, const json& rewards);

  Reply<platform::HttpResponse> _send(platform::HttpRequest request);
  platform::HttpClient& _http();
  std::int64_t _mono_ms() const;
  void _drop_pipe();
  Reply<Answer> _checkin_claim(RpcResult r);
  Reply<RpcResult> _bind_referral_call(std::string code);
  Reply<RpcResult> _sign_in_with_token(json tokens, std::string method, json body);
  Answer _bind_answer(const RpcResult& r);
  void _take_checkin(const json& state);
  void _forced(ForcedCause cause, bool keep_saved, std::string reason);
  void _reset_account_caches();
  void _install_realtime_handlers();

  Rules _rules;
  std::string _url;
  std::string _key;
  std::unique_ptr<platform::HttpClient> _client;
  std::function<std::int64_t()> _mono_clock;
  NetPipe* _pipe = nullptr;  // a child of the host
  int _pipe_fails = 0;
  std::int64_t _pipe_paused_until = 0;
  bool _headless = false;
  bool _training_lab = false;
  std::function<int()> _patch_level;
  std::function<std::string()> _page_address;
  std::function<void(Backend&, const std::string&)> _page_capture;
  std::function<void(const std::string&)> _page_history_replace;
  std::unique_ptr<platform::Browser> _browser;
  std::function<std::unique_ptr<platform::LoopbackListener>()> _loopback_factory;
  std::uint16_t _oauth_port = OAUTH_PORT;
  std::uint16_t _oauth_listener_port = 0;
  std::string _web_host = WEB_GAME_HOST;
  bool _google_cancel = false;
  std::array<ChildFactory, CHILD_COUNT> _factories;
  std::array<engine::Node*, CHILD_COUNT> _children{};
  engine::Node* _host = nullptr;
  engine::TimerHandle _watch_timer;
  engine::TimerHandle _clock_timer;
  bool _dead = false;
  RealtimeSocket _realtime;
  int _in_flight = 0;
  enum class RefreshOutcome { Refreshed, Rejected, Transient };
  // What one refresh came to; every caller that waited on it takes this same answer.
  struct RefreshAnswer {
    bool ok = false;
    RefreshOutcome outcome = RefreshOutcome::Rejected;
    std::string error;
  };
  bool _refreshing = false;
  RefreshOutcome _last_refresh = RefreshOutcome::Refreshed;
  std::string _last_refresh_error;
  Reply<RefreshAnswer> _refresh_done;
  bool _session_unsaved = false;
  bool _session_unsaved_told = false;
  engine::TimerHandle _session_retry;
  void _forget_unsaved_session();
  bool _claiming = false;  // a session claim is in flight; later callers wait for it
  Reply<bool> _claim_done;
  std::string _story_user_id;
  std::vector<std::string> _logged_once;
  std::string _install_id;

  json _save = json::object();
  json _offline_copy_levels = json::object();
  json _offline_copy_locked = json::object();
  json _offline_skill_ups = json::object();
  json _offline_awaken = json::object();
  json _offline_test_copies = json::array();
  // The copy list the lookups read: the server's list itself when signed in (no copy per
  // lookup), else the offline list, built into `_offline_copy_list` again only after one of its
  // sources (rules, offline levels, test copies) changed.
  const json& _copy_list() const;
  // The skill-up rule applied to a raw list (zeros, with a warning, without a rule).
  std::array<int, 3> _clean_skill_ups(const json& raw) const;
  mutable json _offline_copy_list = json::array();
  mutable bool _offline_copies_stale = true;

  // ---- economy
  // Stores a gear list that came from outside, cleaned by the gear rules.
  void _store_equipment(const json& list);
  // The gear list of a sell, fuse or forge answer; an answer without one marks the cache stale.
  void _take_equipment_answer(const json& data);
  json _held_materials() const;
  // One mall purchase: on success the save and the shop are read again before the answer.
  Reply<Answer> _mall_call(std::string function_name, json args, bool stale_gear, bool need_map);
  void _spend_offline(const json& spent);
  json* _gear_piece(std::string_view item_id);
  json* _copy_entry(std::string_view copy_id);
  void _patch_items(const std::string& item_id, std::int64_t count);
  core::Rng _forge_rng{core::Rng::fresh_seed()};
  bool _topup_read = false;
};

}  // namespace torlune::backend
