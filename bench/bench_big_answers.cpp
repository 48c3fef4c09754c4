// The longest frame while a screen takes in a huge server answer: 20,000 rows (about 4.5 MB) for
// the guild list, the mail list, each list of the party window (invitations, members, the board,
// friends to invite), the ranking, the friends window's lists and every call the signed-in lobby
// makes as it opens, and a map whose usual lists hold 5,000 entries each for the lobby. Each run opens the screen against the
// in-process fake backend and steps 1/60 s frames (each drains what the network threads posted)
// until every request is answered and a few frames more; the figure is the worst frame's wall
// time, what the player sees as a freeze. Goal: no frame over 250 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backend/backend.hpp"
#include "backend/mail_box.hpp"
#include "core/clock.hpp"
#include "core/user_dir.hpp"
#include "fake_server.hpp"
#include "headless_tree.hpp"
#include "platform/curl_http_client.hpp"
#include "platform/main_queue.hpp"
#include "render/canvas_layer.hpp"
#include "screens/guild/guild_window.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/screen_registry.hpp"
#include "screens/social/friends_window.hpp"
#include "screens/social/mail_window.hpp"
#include "screens/social/party_window.hpp"
#include "screens/social/ranking_window.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"

namespace {

using namespace torlune;
using test::FakeReply;
namespace fs = std::filesystem;

constexpr int ROWS = 20000;
constexpr std::int64_t NOW = 1'767'225'600;

std::string rpc(const std::string& name) { return "/rest/v1/rpc/" + name; }

// One row of any list answer: the fields mails, guilds, friends and invites use.
json row(int i) {
  const std::string n = std::to_string(i);
  return {{"id", i + 1},
          {"game_id", 100000 + i},
          {"user_id", "user-" + n},
          {"name", "Player " + n},
          {"title", "Mail number " + n},
          {"body", "A short message body for row " + n},
          {"created_at", NOW - i},
          {"expires_at", nullptr},
          {"read", i % 3 == 0},
          {"claimed", i % 2 == 0},
          {"rewards", {{"gold", 100 + i}}},
          {"level", 1 + i % 60},
          {"members", 1 + i % 15},
          {"slots", 15},
          {"join_mode", i % 3},
          {"leader", "Leader " + n}};
}

json rows(int count) {
  json list = json::array();
  for (int i = 0; i < count; ++i) list.push_back(row(i));
  return list;
}

// One row of the social lists: a player card with what invitations, members, board posts and
// ranking entries add to it.
json social_row(int i) {
  const std::string n = std::to_string(i);
  return {{"id", i + 1},
          {"game_id", 100000 + i},
          {"name", "Player " + n},
          {"from", "Player " + n},
          {"leader", "Player " + n},
          {"level", 1 + i % 60},
          {"avatar", "lumi"},
          {"size", 1 + i % 5},
          {"max", 5},
          {"message", "farming 1-" + std::to_string(1 + i % 9)},
          {"online", i % 2 == 0},
          {"rank", i + 1},
          {"value", 5'000'000 - i}};
}

json social_rows(int count) {
  json list = json::array();
  for (int i = 0; i < count; ++i) list.push_back(social_row(i));
  return list;
}

// The in-process fake backend, the process-wide Backend pointed at it and signed in, a fresh
// user folder and the services the screens read.
struct Net {
  test::FakeServer server;
  services::GameSettings settings;
  services::PlayerProfile profile;
  fs::path dir = fs::temp_directory_path() / "torlune_bench_big_answers";

  Net() {
    fs::remove_all(dir);
    core::set_user_dir_override(dir);
    core::set_unix_time_override(double(NOW));
    services::GameSettings::set_instance(&settings);
    services::PlayerProfile::set_instance(&profile);
    auto& be = backend::Backend::instance();
    be.reset();
    backend::MailBox::reset();
    be.configure(server.http_url(), "bench-key");
    be.set_http_client(std::make_unique<platform::CurlHttpClient>(platform::HttpOptions{.ca_file = server.ca_file()}));
    be.session = {};
    be.session.access_token = "access-u1";
    be.session.refresh_token = "refresh-u1";
    be.session.expires_at = NOW + 3600;
    be.session.user_id = "u1";
    be.session.email = "u1@example.com";
    be.set_save({{"player", {{"game_id", 4242}, {"name", "Mira"}, {"avatar", "lumi"}, {"level", 7}, {"gold", 900}}}});
    server.on("POST", rpc("log_event"), FakeReply::empty(204));
  }
  ~Net() {
    auto& be = backend::Backend::instance();
    for (int i = 0; i < 2000 && be.requests_in_flight() > 0; ++i)
      platform::MainQueue::instance().wait_pending(std::chrono::milliseconds(5)), platform::MainQueue::instance().drain();
    be.reset();
    backend::MailBox::reset();
    be.set_http_client(nullptr);
    be.configure(backend::Backend::build_url(), backend::Backend::build_key());
    services::PlayerProfile::set_instance(nullptr);
    services::GameSettings::set_instance(nullptr);
    core::set_unix_time_override(std::nullopt);
    core::clear_user_dir_override();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Frames until every request is answered (and 20 more), each timed; answers the worst in ms.
double worst_frame(test::HeadlessTree& h, int& frames) {
  auto& be = backend::Backend::instance();
  auto& queue = platform::MainQueue::instance();
  double worst = 0;
  int quiet = 0;
  frames = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (quiet < 20 && std::chrono::steady_clock::now() < deadline) {
    queue.wait_pending(std::chrono::milliseconds(2));
    const auto start = std::chrono::steady_clock::now();
    h.frame();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++frames;
    quiet = be.requests_in_flight() == 0 && queue.pending() == 0 ? quiet + 1 : 0;
  }
  return worst;
}

void report(benchmark::State& state, double worst, int frames) {
  state.counters["worst_frame_ms"] = worst;
  state.counters["frames"] = frames;
}

void BM_GuildList20000(benchmark::State& state) {
  for (auto _ : state) {
    Net net;
    net.server.on("POST", rpc("guild_get"), FakeReply::json(200, {{"in_guild", false}, {"points", 40}}));
    net.server.on("POST", rpc("guild_list"), FakeReply::json(200, rows(ROWS)));
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {1152, 648});
    auto* host = h.add<ui::Control>("Host");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    h.frame();
    host->make_child<screens::guild::GuildWindow>();
    int frames = 0;
    const double worst = worst_frame(h, frames);
    report(state, worst, frames);
  }
}
BENCHMARK(BM_GuildList20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MailList20000(benchmark::State& state) {
  for (auto _ : state) {
    Net net;
    net.server.on("POST", rpc("get_mail"), FakeReply::json(200, rows(ROWS)));
    net.server.on("POST", rpc("mark_mail_read"), FakeReply::json(200, json::object()));
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {1152, 648});
    auto* host = h.add<ui::Control>("Host");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    h.frame();
    host->make_child<screens::social::MailWindow>();
    int frames = 0;
    const double worst = worst_frame(h, frames);
    report(state, worst, frames);
  }
}
BENCHMARK(BM_MailList20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window opened over a host control of the lobby's size, timed until its loads are answered;
// `then` (when given) runs inside a frame once it is idle, as a press would, and that frame and
// the ones after it until all is answered give the figure reported.
template <class W>
void window_under(benchmark::State& state, const std::function<void(Net&)>& script,
                  const std::function<void(W*)>& then = nullptr) {
  for (auto _ : state) {
    Net net;
    script(net);
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {1152, 648});
    auto* host = h.add<ui::Control>("Host");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    h.frame();
    W* w = host->make_child<W>();
    int frames = 0;
    double worst = worst_frame(h, frames);
    if (then) {
      h.tree.call_deferred([&then, w] { then(w); });
      worst = worst_frame(h, frames);
    }
    report(state, worst, frames);
  }
}

void no_party(Net& net) {
  net.server.on("POST", rpc("party_get"), FakeReply::json(200, {{"in_party", false}}));
  net.server.on("POST", rpc("party_invites"), FakeReply::json(200, json::array()));
}

void BM_PartyInvitations20000(benchmark::State& state) {
  window_under<screens::social::PartyWindow>(state, [](Net& net) {
    net.server.on("POST", rpc("party_get"), FakeReply::json(200, {{"in_party", false}}));
    net.server.on("POST", rpc("party_invites"), FakeReply::json(200, social_rows(ROWS)));
  });
}
BENCHMARK(BM_PartyInvitations20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The viewer leads, so every member's row has its Kick button.
void BM_PartyMembers20000(benchmark::State& state) {
  window_under<screens::social::PartyWindow>(state, [](Net& net) {
    net.server.on("POST", rpc("party_get"),
                  FakeReply::json(200, {{"in_party", true}, {"leader", 4242}, {"members", social_rows(ROWS)}, {"max", 5}}));
    net.server.on("POST", rpc("party_invites"), FakeReply::json(200, json::array()));
  });
}
BENCHMARK(BM_PartyMembers20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PartyBoard20000(benchmark::State& state) {
  window_under<screens::social::PartyWindow>(
      state,
      [](Net& net) {
        no_party(net);
        net.server.on("POST", rpc("party_board"), FakeReply::json(200, social_rows(ROWS)));
      },
      [](screens::social::PartyWindow* w) { w->_open_board(); });
}
BENCHMARK(BM_PartyBoard20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PartyFriendsToInvite20000(benchmark::State& state) {
  window_under<screens::social::PartyWindow>(
      state,
      [](Net& net) {
        const json me = {{"game_id", 4242}, {"name", "Mira"}, {"level", 7}, {"avatar", "lumi"}, {"is_leader", true}, {"online", true}};
        net.server.on("POST", rpc("party_get"),
                      FakeReply::json(200, {{"in_party", true}, {"leader", 4242}, {"members", json::array({me})}, {"max", 5}}));
        net.server.on("POST", rpc("party_invites"), FakeReply::json(200, json::array()));
        net.server.on("POST", rpc("get_friends"), FakeReply::json(200, {{"friends", social_rows(ROWS)}}));
      },
      [](screens::social::PartyWindow* w) { w->_open_invite(); });
}
BENCHMARK(BM_PartyFriendsToInvite20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ranking20000(benchmark::State& state) {
  window_under<screens::social::RankingWindow>(state, [](Net& net) {
    net.server.on("POST", rpc("get_ranking"),
                  FakeReply::json(200, {{"top", social_rows(ROWS)}, {"me", {{"rank", 3}, {"value", 1000}}}, {"updated", NOW - 200}}));
  });
}
BENCHMARK(BM_Ranking20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FriendsList20000(benchmark::State& state) {
  window_under<screens::social::FriendsWindow>(state, [](Net& net) {
    net.server.on("POST", rpc("get_friends"), FakeReply::json(200, {{"friends", social_rows(ROWS)}}));
  });
}
BENCHMARK(BM_FriendsList20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The requests tab: 10,000 received and 10,000 sent (one answer of 20,000 rows under the 8 MB cap).
void BM_FriendRequests20000(benchmark::State& state) {
  window_under<screens::social::FriendsWindow>(
      state,
      [](Net& net) {
        const json list = social_rows(ROWS / 2);
        net.server.on("POST", rpc("get_friends"), FakeReply::json(200, {{"incoming", list}, {"outgoing", list}}));
      },
      [](screens::social::FriendsWindow* w) { w->_select("requests"); });
}
BENCHMARK(BM_FriendRequests20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every call the signed-in lobby makes answers `answer` (the save load answers the save).
void lobby_under(benchmark::State& state, const json& answer) {
  for (auto _ : state) {
    Net net;
    const json save = backend::Backend::instance().save();
    net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, save));
    net.server.otherwise([answer](const test::RecordedRequest&) { return FakeReply::json(200, answer); });
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {1152, 648});
    screens::register_all(h.tree);
    h.tree.change_screen(screens::MainLobby::SCREEN);
    int frames = 0;
    const double worst = worst_frame(h, frames);
    report(state, worst, frames);
  }
}

void BM_LobbyCalls20000(benchmark::State& state) { lobby_under(state, rows(ROWS)); }
BENCHMARK(BM_LobbyCalls20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LobbyMapOf5000Lists(benchmark::State& state) {
  const json list = rows(5000);
  json map = {{"ok", true}};
  for (const char* k : {"data", "rows", "list", "items", "friends", "incoming", "outgoing", "requests", "invites", "mail",
                        "members", "claimed", "online_claimed", "products", "results", "entries"})
    map[k] = list;
  lobby_under(state, map);
}
BENCHMARK(BM_LobbyMapOf5000Lists)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
