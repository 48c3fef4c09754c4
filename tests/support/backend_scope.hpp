#pragma once
// A clean process-wide Backend for one test, in a fresh user folder; everything it set is
// forgotten afterwards. Signed out unless the test signs in.
#include "backend/backend.hpp"
#include "core/json.hpp"
#include "engine/node.hpp"
#include "test_dir.hpp"

namespace torlune::test {

// A bare node to start the backend on (`backend().start(*host)`) in a test that wants the
// backend's timers and children without the app's host. Like the app's host, it tells the backend
// when it goes, so nothing keeps pointing at it.
class BackendTestHost : public engine::Node {
 public:
  BackendTestHost() : engine::Node("BackendHost") {}
  ~BackendTestHost() override { backend::Backend::instance()._host_gone(this); }
};

class BackendScope {
 public:
  BackendScope();
  ~BackendScope();
  BackendScope(const BackendScope&) = delete;
  BackendScope& operator=(const BackendScope&) = delete;

  backend::Backend& backend() { return backend::Backend::instance(); }
  // Acts signed in with this save, copy list and awakening table.
  void sign_in(json save = json::object(), json copies = json::array(), json awakens = json::object());
  const std::filesystem::path& user_dir() const { return _dir.path(); }

 private:
  TempUserDir _dir;
};

}  // namespace torlune::test
