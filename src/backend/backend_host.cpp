/*
 * Ties the backend singleton to a scene node: readiness starts it, destruction reports the host
 * gone, and frames drive realtime work only for the current host.
 */
#include "backend/backend_host.hpp"

#include "backend/backend.hpp"

namespace torlune::backend {

BackendHost::BackendHost() : engine::Node("Backend") { set_process_mode(engine::ProcessMode::Always); }

BackendHost::~BackendHost() { Backend::instance()._host_gone(this); }

void BackendHost::_ready() { Backend::instance().start(*this); }

void BackendHost::_process(double) {
  Backend& be = Backend::instance();
  if (be.host() == this) be._realtime_frame(tree().stats().real_delta);
}

}  // namespace torlune::backend
