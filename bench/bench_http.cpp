// Kept-alive TLS connection against one-shot requests: 200 small sequential requests each, on
// loopback against the in-process fake backend.
#include <benchmark/benchmark.h>

#include <memory>

#include "fake_server.hpp"
#include "main_queue_wait.hpp"
#include "platform/curl_http_client.hpp"

namespace {

using torlune::platform::CurlHttpClient;
using torlune::platform::HttpOptions;
using torlune::platform::HttpRequest;
using torlune::platform::HttpResponse;
using torlune::test::FakeReply;
using torlune::test::FakeServer;

// Batch size of one iteration. Both loops and the item totals use it, so kept-alive and one-shot
// figures stay comparable when it changes.
constexpr int REQUESTS = 200;

// Built on the first call and kept until the process exits, so the four benchmarks talk to the
// same server and its addresses stay valid between runs.
FakeServer& server() {
  static FakeServer s;
  return s;
}

HttpRequest ping(bool tls) {
  HttpRequest r;
  r.method = "POST";
  r.url = (tls ? server().https_url() : server().http_url()) + "/rest/v1/rpc/ping";
  r.headers = {{"apikey", "pk_bench"}, {"Content-Type", "application/json"}, {"Authorization", "Bearer pk_bench"}};
  r.body = "{}";
  r.timeout_ms = 5000;
  return r;
}

// The library may call a benchmark function several times while it settles on an iteration count;
// the flag keeps the route from being registered again on each call.
void setup_routes() {
  static bool done = false;
  if (done) return;
  server().on("POST", "/rest/v1/rpc/ping", FakeReply::json(200, {{"ok", true}, {"at", 1767225600}}));
  done = true;
}

void kept_alive(benchmark::State& state, bool tls) {
  setup_routes();
  CurlHttpClient client(HttpOptions{.ca_file = server().ca_file()});
  const HttpRequest req = ping(tls);
  for (auto _ : state) {
    // Opened inside the timed loop, so whatever connecting costs is spread over the 200 requests
    // of one iteration.
    auto conn = client.open_connection();
    for (int i = 0; i < REQUESTS; ++i) {
      const HttpResponse r = conn->perform(req);
      if (!r.ok() || r.status != 200) state.SkipWithError(r.error.c_str());
    }
    // Overwritten on each pass: the report shows the count of the last iteration's connection, not
    // a sum.
    state.counters["connections"] = conn->connects();
  }
  state.SetItemsProcessed(state.iterations() * REQUESTS);
}

void one_shot(benchmark::State& state, bool tls) {
  setup_routes();
  CurlHttpClient client(HttpOptions{.ca_file = server().ca_file()});
  const HttpRequest req = ping(tls);
  for (auto _ : state) {
    for (int i = 0; i < REQUESTS; ++i) {
      bool done = false;
      bool ok = false;
      // The callback writes to locals of this loop turn by reference, so the wait below has to
      // hold the turn open until it has run. The result is stored before the flag that ends the
      // wait.
      client.send(req, [&](HttpResponse r) {
        ok = r.ok() && r.status == 200;
        done = true;
      });
      torlune::test::drain_until([&] { return done; });
      if (!ok) state.SkipWithError("one-shot request failed");
    }
  }
  // Counts requests, not batches: 3 iterations give 600 items.
  state.SetItemsProcessed(state.iterations() * REQUESTS);
}

void BM_KeptAliveTls200(benchmark::State& s) { kept_alive(s, true); }
void BM_OneShotTls200(benchmark::State& s) { one_shot(s, true); }
void BM_KeptAlivePlain200(benchmark::State& s) { kept_alive(s, false); }
void BM_OneShotPlain200(benchmark::State& s) { one_shot(s, false); }

// Much of a request is spent waiting, which CPU time would miss, so wall-clock time decides the
// iteration count and the figures.
BENCHMARK(BM_KeptAliveTls200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_OneShotTls200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_KeptAlivePlain200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_OneShotPlain200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
