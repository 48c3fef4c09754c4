/*
 * Resets the process-wide backend at both ends of a scope; sign_in then seeds it directly, without
 * a login request.
 */
#include "backend_scope.hpp"

namespace torlune::test {

BackendScope::BackendScope() { backend::Backend::instance().reset(); }

// Runs before _dir is destroyed, so the reset still sees the temporary user folder.
BackendScope::~BackendScope() { backend::Backend::instance().reset(); }

void BackendScope::sign_in(json save, json copies, json awakens) {
  auto& be = backend::Backend::instance();
  be.set_access_token("test-token");
  be.set_save(std::move(save));
  be.set_hero_copies(std::move(copies));
  be.set_hero_awakens(std::move(awakens));
}

}  // namespace torlune::test
