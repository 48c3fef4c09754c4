#include "core/worker_pool.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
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

// One batch: its pieces are claimed one by one from `next`; `left` counts those not finished. A
// worker that wakes late finds every piece claimed and leaves the batch alone, so the caller
// waits only for the pieces, never for a worker to wake.
struct Batch {
  const std::function<void(int)>* fn = nullptr;
  int count = 0;
  std::atomic<int> next{0};
  std::atomic<int> left{0};
};

class WorkerPool {
 public:
  WorkerPool() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The caller works too. Three helpers: picture batches are short, and on a busy machine more
    // threads mostly wait for a core (eight made a fight's figures slower than one thread).
    const unsigned helpers = std::min(cores, 4u) - 1;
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
    std::unique_lock batch_lock(_batch_mutex, std::try_to_lock);
    if (!batch_lock.owns_lock() || _threads.empty() || count < 2) {
      for (int i = 0; i < count; ++i) fn(i);
      return;
    }
    auto batch = std::make_shared<Batch>();
    batch->fn = &fn;
    batch->count = count;
    batch->left = count;
    {
      std::lock_guard lock(_mutex);
      _batch = batch;
    }
    const int helpers = std::min(count - 1, int(_threads.size()));
    for (int i = 0; i < helpers; ++i) _wake.notify_one();
    _take_pieces(*batch);
    std::unique_lock lock(_mutex);
    _done.wait(lock, [&] { return batch->left.load() == 0; });
    _batch.reset();
  }

 private:
  void _take_pieces(Batch& b) {
    for (int i; (i = b.next.fetch_add(1)) < b.count;) {
      (*b.fn)(i);
      if (b.left.fetch_sub(1) == 1) {
        std::lock_guard lock(_mutex);
        _done.notify_all();
      }
    }
  }

  void _work() {
    std::shared_ptr<Batch> seen;
    for (;;) {
      std::shared_ptr<Batch> b;
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [&] { return _quit || (_batch && _batch != seen); });
        if (_quit) return;
        b = seen = _batch;
      }
      _take_pieces(*b);
    }
  }

  std::vector<std::thread> _threads;
  std::mutex _batch_mutex;  // one batch at a time
  std::mutex _mutex;
  std::condition_variable _wake, _done;
  std::shared_ptr<Batch> _batch;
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
