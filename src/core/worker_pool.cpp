#include "core/worker_pool.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace torlune::core {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

void parallel_for(int count, const std::function<void(int)>& fn) {
  for (int i = 0; i < count; ++i) fn(i);
}
int parallel_width() { return 1; }

#else

namespace {

class WorkerPool {
 public:
  WorkerPool() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The caller works too; a few helpers are enough for picture batches and leave the rest of
    // the machine to the game's own threads.
    const unsigned helpers = std::min(cores, 8u) - 1;
    for (unsigned i = 0; i < helpers; ++i) _threads.emplace_back([this] { _work(); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(_mutex);
      _quit = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
  }

  int width() const { return int(_threads.size()) + 1; }

  void run(int count, const std::function<void(int)>& fn) {
    std::unique_lock batch(_batch_mutex, std::try_to_lock);
    if (!batch.owns_lock() || _threads.empty() || count < 2) {
      for (int i = 0; i < count; ++i) fn(i);
      return;
    }
    {
      std::lock_guard lock(_mutex);
      _fn = &fn;
      _count = count;
      _next.store(0);
      _left = count;
      ++_generation;
    }
    _wake.notify_all();
    _take_pieces();
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _left == 0 && _busy == 0; });
    _fn = nullptr;
  }

 private:
  // Runs pieces of the current batch until none is left; counts the finished ones.
  void _take_pieces() {
    int finished = 0;
    for (int i; (i = _next.fetch_add(1)) < _count;) {
      (*_fn)(i);
      ++finished;
    }
    std::lock_guard lock(_mutex);
    _left -= finished;
  }

  void _work() {
    unsigned seen = 0;
    for (;;) {
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [&] { return _quit || (_generation != seen && _fn); });
        if (_quit) return;
        seen = _generation;
        ++_busy;
      }
      _take_pieces();
      {
        std::lock_guard lock(_mutex);
        --_busy;
      }
      _done.notify_all();
    }
  }

  std::vector<std::thread> _threads;
  std::mutex _batch_mutex;  // one batch at a time
  std::mutex _mutex;
  std::condition_variable _wake, _done;
  const std::function<void(int)>* _fn = nullptr;
  int _count = 0;
  std::atomic<int> _next{0};
  int _left = 0;
  int _busy = 0;
  unsigned _generation = 0;
  bool _quit = false;
};

WorkerPool& pool() {
  static WorkerPool p;
  return p;
}

}  // namespace

void parallel_for(int count, const std::function<void(int)>& fn) { pool().run(count, fn); }
int parallel_width() { return pool().width(); }

#endif

}  // namespace torlune::core
