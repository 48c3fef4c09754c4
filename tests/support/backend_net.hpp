#pragma once
// The process-wide Backend talking to an in-process fake backend, in a fresh user folder, with
// the Unix clock pinned and English texts. Everything is put back afterwards.
//
//   test::BackendNet net;
//   net.server.on("POST", "/rest/v1/rpc/ensure_player", FakeReply::json(200, save));
//   RpcResult r = net.wait(net.backend().load_save());
#include <cstdint>
#include <functional>
#include <string>

#include "backend/backend.hpp"
#include "backend/reply.hpp"
#include "backend_scope.hpp"
#include "fake_server.hpp"
#include "lang_scope.hpp"
#include "main_queue_wait.hpp"

namespace torlune::test {

class HeadlessTree;

// Zero-length frames of the tree (its manual clock stands still) until `done` holds, blocking on
// the main-thread queue while sockets and requests work on their threads. False after the limit.
bool frames_until(HeadlessTree& h, const std::function<bool()>& done);

// The path of a remote procedure.
inline std::string rpc(const std::string& name) { return "/rest/v1/rpc/" + name; }

class BackendNet {
 public:
  static constexpr const char* KEY = "test-publishable-key";
  // The pinned Unix time, the moment the fake's token answers count their expiry from.
  static constexpr std::int64_t NOW = 1'767'225'600;
  std::int64_t now() const { return NOW; }

  BackendNet();
  // With a fake server set up this way (e.g. a realtime endpoint that answers nothing).
  explicit BackendNet(FakeServer::Options options);
  ~BackendNet();
  BackendNet(const BackendNet&) = delete;
  BackendNet& operator=(const BackendNet&) = delete;

  backend::Backend& backend() { return backend::Backend::instance(); }
  const std::filesystem::path& user_dir() const { return _scope.user_dir(); }

  // Drains the main queue until the reply is there; a reply that never comes fails the test and
  // gives a default value.
  template <typename T>
  T wait(const backend::Reply<T>& reply) {
    const bool done = drain_until([&] { return reply.is_ready(); });
    if (!done) {
      _timed_out();
      return T{};
    }
    return reply.value();
  }
  // Drains until every request the backend started has been answered.
  void settle();

  // Signs in as this user with tokens that expire `expires_in` seconds from NOW (stored too).
  void sign_in_as(const std::string& user_id, std::int64_t expires_in = 3600, bool guest = false);
  // Moves the pinned clock.
  void set_now(std::int64_t unix_seconds);

  // Requests to one path, in order.
  std::vector<RecordedRequest> requests_to(const std::string& path) const;

  FakeServer server;

 private:
  void _timed_out();
  BackendScope _scope;
  LangScope _lang{"en"};
};

}  // namespace torlune::test
