/*
 * Connects the global backend client to a local fake server over real HTTP for the life of one
 * object, with the clock pinned to a fixed time. Replies arrive through the main queue, so tests
 * wait by pumping it. The destructor lets running requests finish, then undoes the global setup.
 */
#include "backend_net.hpp"

#include <gtest/gtest.h>

#include "core/clock.hpp"
#include "headless_tree.hpp"
#include "platform/main_queue.hpp"
#include "platform/curl_http_client.hpp"

namespace torlune::test {

BackendNet::BackendNet() : BackendNet(FakeServer::Options{}) {}

BackendNet::BackendNet(FakeServer::Options options) : server(options) {
  core::set_unix_time_override(static_cast<double>(NOW));
  auto& be = backend();
  be.configure(server.http_url(), KEY);
  be.set_http_client(std::make_unique<platform::CurlHttpClient>(platform::HttpOptions{.ca_file = server.ca_file()}));
}

// Settling comes first, so no reply arrives after the client is gone.
BackendNet::~BackendNet() {
  settle();
  auto& be = backend();
  be.reset();
  be.set_http_client(nullptr);
  be.configure(backend::Backend::build_url(), backend::Backend::build_key());
  core::set_unix_time_override(std::nullopt);
}

void BackendNet::settle() {
  if (!drain_until([&] { return backend().requests_in_flight() == 0; })) _timed_out();
}

bool frames_until(HeadlessTree& h, const std::function<bool()>& done) {
  // At most 400 waits of 25 ms, about ten seconds; the zero-length frames add no game time.
  for (int i = 0; i < 400; ++i) {
    if (done()) return true;
    platform::MainQueue::instance().wait_pending(std::chrono::milliseconds(25));
    h.frame(0.0);
  }
  // The last frame may have finished the work, so the condition is checked once more.
  return done();
}

void BackendNet::_timed_out() { ADD_FAILURE() << "a backend reply never came"; }

void BackendNet::sign_in_as(const std::string& user_id, std::int64_t expires_in, bool guest) {
  auto& be = backend();
  be.session = {};
  be.session.access_token = "access-" + user_id;
  be.session.refresh_token = "refresh-" + user_id;
  // Counts from the pinned clock, so a negative expires_in gives an already expired session.
  be.session.expires_at = static_cast<std::int64_t>(core::unix_seconds()) + expires_in;
  be.session.user_id = user_id;
  be.session.email = guest ? "" : user_id + "@example.com";
  be.session.is_anonymous = guest;
  be._store_session();
}

void BackendNet::set_now(std::int64_t unix_seconds) { core::set_unix_time_override(static_cast<double>(unix_seconds)); }

std::vector<RecordedRequest> BackendNet::requests_to(const std::string& path) const {
  std::vector<RecordedRequest> out;
  for (auto& r : server.requests()) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

}  // namespace torlune::test
