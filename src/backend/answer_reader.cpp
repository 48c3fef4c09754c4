/*
 * Turns answer bodies into JSON, at once or, for large ones in builds with threads, on a single
 * worker. `read` queues the body with a copy of its reply; the worker parses in order of arrival
 * and posts the completion to the main queue.
 */
#include "backend/answer_reader.hpp"

#include <utility>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define TORLUNE_ANSWER_THREAD 1
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/main_queue.hpp"
#endif

namespace torlune::backend {

#ifdef TORLUNE_ANSWER_THREAD
namespace {

class ReadLane {
 public:
  ~ReadLane() { stop(); }

  void add(std::string body, Reply<AnswerReader::Value> reply) {
    std::lock_guard lock(_mutex);
    _jobs.push_back({std::move(body), std::move(reply)});
    // Not joinable before the first job and after a `stop`. The flag must be cleared, or a
    // restarted worker would end as soon as the queue ran empty.
    if (!_thread.joinable()) {
      _stopping = false;
      _thread = std::thread([this] { _run(); });
    }
    _wake.notify_one();
  }

  void stop() {
    std::thread done;
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
      // Moved out under the lock but joined after it is released, because the worker needs the
      // mutex to finish its queue.
      done = std::move(_thread);
    }
    _wake.notify_one();
    if (done.joinable()) done.join();
  }

 private:
  struct Job {
    std::string body;
    Reply<AnswerReader::Value> reply;
  };

  void _run() {
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_jobs.empty()) return;  // stopping with nothing left
      Job job = std::move(_jobs.front());
      _jobs.pop_front();
      // Parsing runs unlocked, so `add` need not wait for it.
      lock.unlock();
      auto value = std::make_shared<json>(core::parse_json(job.body));
      job.body = std::string();
      // The reply is completed, and its last copy here dropped, on the main thread.
      platform::MainQueue::instance().post(
          [reply = std::move(job.reply), value = std::move(value)]() mutable { reply.complete(std::move(value)); });
      lock.lock();
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _jobs;
  std::thread _thread;
  bool _stopping = false;
};

ReadLane& lane() {
  static ReadLane l;
  return l;
}

}  // namespace
#endif

Reply<AnswerReader::Value> AnswerReader::read(std::string body) {
  Reply<AnswerReader::Value> reply;
#ifdef TORLUNE_ANSWER_THREAD
  // A body of 262,143 bytes is parsed below; one of 262,144 goes to the worker.
  if (body.size() >= OFF_THREAD_FROM) {
    lane().add(std::move(body), reply);
    return reply;
  }
#endif
  reply.complete(std::make_shared<json>(core::parse_json(body)));
  return reply;
}

void AnswerReader::shut_down() {
#ifdef TORLUNE_ANSWER_THREAD
  lane().stop();
#endif
}

}  // namespace torlune::backend
