#pragma once
// A small multicast event of the backend service. Listeners connect with a callback and get a
// handle; disconnecting (or destroying the `Event::Connection`) stops the calls. Emitted on the
// main thread only. Listeners may connect or disconnect while an emit runs.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace torlune::backend {

template <typename... Args>
class Event {
 public:
  using Fn = std::function<void(const Args&...)>;

  // Ends its listener's calls when destroyed or reset.
  class Connection {
   public:
    Connection() = default;
    Connection(std::weak_ptr<std::vector<std::pair<std::uint64_t, Fn>>> list, std::uint64_t id)
        : _list(std::move(list)), _id(id) {}
    Connection(Connection&& o) noexcept : _list(std::move(o._list)), _id(std::exchange(o._id, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
      if (this != &o) {
        reset();
        _list = std::move(o._list);
        _id = std::exchange(o._id, 0);
      }
      return *this;
    }
    ~Connection() { reset(); }
    void reset() {
      if (auto l = _list.lock(); l && _id) std::erase_if(*l, [id = _id](const auto& e) { return e.first == id; });
      _id = 0;
    }

   private:
    std::weak_ptr<std::vector<std::pair<std::uint64_t, Fn>>> _list;
    std::uint64_t _id = 0;
  };

  [[nodiscard]] Connection connect(Fn fn) {
    const std::uint64_t id = _next++;
    _list->emplace_back(id, std::move(fn));
    return Connection(_list, id);
  }
  void emit(const Args&... args) const {
    auto copy = *_list;  // a listener may change the list
    for (auto& [id, fn] : copy) {
      const bool still = std::any_of(_list->begin(), _list->end(), [id = id](const auto& e) { return e.first == id; });
      if (still) fn(args...);
    }
  }
  std::size_t listener_count() const { return _list->size(); }

 private:
  std::shared_ptr<std::vector<std::pair<std::uint64_t, Fn>>> _list =
      std::make_shared<std::vector<std::pair<std::uint64_t, Fn>>>();
  std::uint64_t _next = 1;
};

}  // namespace torlune::backend
