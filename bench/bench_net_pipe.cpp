// 200 sequential remote calls through the keep-alive pool against 200 one-shot requests, HTTPS on
// loopback against the in-process fake backend.
#include <benchmark/benchmark.h>

#include <memory>

#include "backend/net_pipe.hpp"
#include "fake_server.hpp"
#include "main_queue_wait.hpp"
#include "platform/curl_http_client.hpp"
#include "platform/beast_http_connection.hpp"

namespace {
using namespace torlune;
constexpr int CALLS = 200;

// Both statics are set up once, on the first call, in this order: the server must exist before the
// lambda adds its route.
test::FakeServer& server() {
  static test::FakeServer s;
  static bool scripted = [] {
    s.on("POST", "/rest/v1/rpc/ping", test::FakeReply::json(200, {{"ok", true}}));
    return true;
  }();
  (void)scripted;
  return s;
}

platform::HttpHeaders headers() {
  return {{"apikey", "pk_bench"}, {"Content-Type", "application/json"}, {"Authorization", "Bearer pk_bench"}};
}

void BM_PoolSequential(benchmark::State& state) {
  auto& s = server();
  for (auto _ : state) {
    // A new pipe per iteration, so setting up its connections counts towards the 200 calls. The
    // factory builds its options afresh on each call and refers to the server, which outlives the
    // pipe.
    backend::NetPipe pipe([&] {
      platform::HttpOptions o;
      o.ca_file = s.ca_file();
      return std::make_unique<platform::BeastHttpConnection>(o);
    });
    pipe.setup(s.https_url());
    for (int i = 0; i < CALLS; ++i) {
      // Waiting for each reply before sending the next keeps one call in flight at a time.
      auto r = pipe.request("/rest/v1/rpc/ping", "POST", headers(), "{}", 5.0);
      test::drain_until([&] { return r.ready(); });
    }
  }
  // The rate counter divides by elapsed time: 10 iterations in 2 seconds are 2,000 calls, shown as
  // 1,000 per second.
  state.counters["calls_per_s"] = benchmark::Counter(CALLS * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PoolSequential)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneShotSequential(benchmark::State& state) {
  auto& s = server();
  platform::HttpOptions o;
  o.ca_file = s.ca_file();
  // Unlike the pipe above, the client is made once, outside the timed loop.
  platform::CurlHttpClient client(o);
  for (auto _ : state) {
    for (int i = 0; i < CALLS; ++i) {
      bool done = false;
      platform::HttpRequest req;
      req.method = "POST";
      req.url = s.https_url() + "/rest/v1/rpc/ping";
      req.headers = headers();
      req.body = "{}";
      // The callback sets a local of this turn by reference, so the turn must not end before it
      // has run.
      client.send(req, [&](platform::HttpResponse) { done = true; });
      test::drain_until([&] { return done; });
    }
  }
  state.counters["calls_per_s"] = benchmark::Counter(CALLS * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneShotSequential)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
