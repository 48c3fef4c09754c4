#pragma once
// The handle `Signal::connect` returns. Copyable; `disconnect()` is safe after the signal is gone
// and during an emission (the slot is skipped from then on).
#include <cstdint>
#include <memory>

namespace torlune::engine {

namespace detail {
class SignalState {
 public:
  virtual ~SignalState() = default;
  virtual void disconnect(std::uint32_t id) = 0;
  virtual bool connected(std::uint32_t id) const = 0;
};
}  // namespace detail

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SignalState> state, std::uint32_t id) : _state(std::move(state)), _id(id) {}

  void disconnect();
  // Still connected: the signal exists, nobody disconnected, the owner lives, a one-shot has not fired.
  bool connected() const;

 private:
  std::weak_ptr<detail::SignalState> _state;
  std::uint32_t _id = 0;
};

// Disconnects when it goes out of scope (for connections held by objects that are not nodes).
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : _c(std::move(c)) {}  // NOLINT(google-explicit-constructor)
  ScopedConnection(ScopedConnection&&) noexcept = default;
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      _c.disconnect();
      _c = std::move(o._c);
      o._c = {};
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { _c.disconnect(); }
  void disconnect() { _c.disconnect(); }
  bool connected() const { return _c.connected(); }

 private:
  Connection _c;
};

}  // namespace torlune::engine
