/*
 * Forwards each call to the signal's shared state, and treats an expired signal as disconnected.
 */
#include "engine/connection.hpp"

namespace torlune::engine {

void Connection::disconnect() {
  if (auto s = _state.lock()) s->disconnect(_id);
  _state.reset();
}

bool Connection::connected() const {
  auto s = _state.lock();
  return s && s->connected(_id);
}

}  // namespace torlune::engine
