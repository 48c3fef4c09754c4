/*
 * Sends HTTP jobs over a few worker lanes, each with its own thread, queue and kept connection.
 * request queues a job on a lane, _run_lane takes the jobs in order, and _run_job performs each
 * one with at most one retry. Finished jobs go through the main queue, which resolves their
 * replies. setup must run before the first request, because lane threads read _origin without a
 * lock.
 */
#include "backend/net_pipe.hpp"

#include "backend/answer_reader.hpp"

#include <atomic>
#include <deque>
#include <mutex>
#include <semaphore>
#include <thread>

#include "core/clock.hpp"
#include "core/text_util.hpp"
#include "platform/main_queue.hpp"

namespace torlune::backend {

// Shared by the lane and the closure posted to the main queue, so the job lives until its reply is
// resolved.
struct NetPipe::Pending {
  std::shared_ptr<Job> job;
  engine::Reply<JobPtr> reply;
};

struct NetPipe::Lane {
  std::thread thread;
  std::counting_semaphore<> sem{0};
  std::mutex mutex;
  std::deque<std::shared_ptr<Pending>> queue;  // guarded by mutex
  // Counts the running job as well as the queued ones, so a busy lane with an empty queue does not
  // look idle.
  int pending = 0;                             // guarded by mutex
  // Atomic because _run_job also reads it without holding the mutex.
  std::atomic<bool> quit{false};
  // The lane's thread alone:
  std::unique_ptr<platform::HttpConnection> client;
  std::int64_t last_used_ms = 0;
  // The lane's connection as shutdown may cancel it; guarded by mutex.
  platform::HttpConnection* live = nullptr;
};

// Lane threads call both functions, possibly at the same time, so what is passed in must allow
// that.
NetPipe::NetPipe(ConnectionFactory connect, Clock clock)
    : _connect(std::move(connect)), _clock(clock ? std::move(clock) : Clock([] { return core::monotonic_ms(); })) {
  set_name("NetPipe");
}

NetPipe::~NetPipe() { shutdown(); }

NetPipe::Target NetPipe::parse_target(const std::string& base_url) {
  Target t;
  std::string s = core::trim(base_url);
  while (!s.empty() && s.back() == '/') s.pop_back();
  t.tls = s.rfind("http://", 0) != 0;
  if (auto p = s.find("://"); p != std::string::npos) s = s.substr(p + 3);
  if (auto slash = s.find('/'); slash != std::string::npos) s = s.substr(0, slash);
  t.port = t.tls ? 443 : 80;
  if (auto colon = s.rfind(':'); colon != std::string::npos) {
    const std::string port = s.substr(colon + 1);
    char* end = nullptr;
    long n = std::strtol(port.c_str(), &end, 10);
    // A port such as "abc" or "70000" leaves the scheme's default in place, but is still cut off
    // the host.
    if (!port.empty() && *end == '\0' && n > 0 && n < 65536) t.port = static_cast<int>(n);
    s = s.substr(0, colon);
  }
  t.host = s;
  return t;
}

void NetPipe::setup(const std::string& base_url) {
  _target = parse_target(base_url);
  _origin = std::string(_target.tls ? "https://" : "http://") + _target.host + ":" + std::to_string(_target.port);
}

int NetPipe::lane_count() const { return static_cast<int>(_lanes.size()); }

engine::Reply<NetPipe::JobPtr> NetPipe::request(std::string path, std::string method, platform::HttpHeaders headers,
                                                std::string payload, double timeout_s) {
  auto p = std::make_shared<Pending>();
  p->job = std::make_shared<Job>();
  p->job->path = std::move(path);
  p->job->method = std::move(method);
  p->job->headers = std::move(headers);
  p->job->payload = std::move(payload);
  p->job->timeout = timeout_s > 0 ? timeout_s : 20.0;
  // Copied out now because `p` is moved into the lane's queue below.
  engine::Reply<JobPtr> reply = p->reply;
  if (_shut_down) {
    p->job->result = R_CANT_CONNECT;
    p->job->finished = true;
    reply.resolve(p->job);
    return reply;
  }

  // The first lane with the fewest jobs; a new lane when every lane is busy and fewer than four.
  Lane* kept = nullptr;
  int kept_pending = 0;
  // No lock guards _lanes itself, so request, lane_count and shutdown must not run at the same
  // time.
  for (auto& lane : _lanes) {
    int n;
    {
      std::lock_guard lock(lane->mutex);
      n = lane->pending;
    }
    if (!kept || n < kept_pending) {
      kept = lane.get();
      kept_pending = n;
    }
  }
  // With two lanes at 1 and 0 jobs the second is used; at 1 and 1 a third is opened, unless
  // MAX_LANES is reached, when the job queues on the first.
  if (!kept || (kept_pending > 0 && static_cast<int>(_lanes.size()) < MAX_LANES)) {
    auto lane = std::make_unique<Lane>();
    // The lane sits on the heap, so this pointer stays valid for its thread when _lanes grows.
    kept = lane.get();
    _lanes.push_back(std::move(lane));
    kept->thread = std::thread([this, kept] { _run_lane(*kept); });
  }
  {
    std::lock_guard lock(kept->mutex);
    kept->queue.push_back(std::move(p));
    ++kept->pending;
  }
  kept->sem.release();
  return reply;
}

void NetPipe::_run_lane(Lane& lane) {
  while (true) {
    lane.sem.acquire();
    std::shared_ptr<Pending> p;
    {
      std::lock_guard lock(lane.mutex);
      // Tested before a job is taken, so jobs still queued at shutdown are left for shutdown to
      // answer.
      if (lane.quit.load()) break;
      if (!lane.queue.empty()) {
        p = std::move(lane.queue.front());
        lane.queue.pop_front();
      }
    }
    if (!p) continue;
    _run_job(lane, *p);
    lane.last_used_ms = _clock();
    {
      // Lowered before the reply is posted, so a request made by the resumed caller already sees
      // this lane as free.
      std::lock_guard lock(lane.mutex);
      --lane.pending;
    }
    platform::MainQueue::instance().post([p] {
      p->job->finished = true;
      p->reply.resolve(p->job);
    });
  }
  {
    // Cleared before the client is destroyed, so shutdown cannot cancel a connection that is gone.
    std::lock_guard lock(lane.mutex);
    lane.live = nullptr;
  }
  if (lane.client) lane.client->close();
  lane.client.reset();
}

void NetPipe::_run_job(Lane& lane, Pending& p) {
  Job& job = *p.job;
  const std::int64_t start = _clock();
  // One deadline covers both attempts: if the first of a 20-second job fails after 6 seconds, the
  // second has at most 14.
  const std::int64_t deadline = start + static_cast<std::int64_t>(job.timeout * 1000.0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (lane.quit.load()) {
      job.result = R_TIMEOUT;
      return;
    }
    // A connection idle longer than the server is likely to keep it is not reused.
    if (lane.client && _clock() - lane.last_used_ms > IDLE_RECYCLE_S * 1000) lane.client->close();
    if (!lane.client) {
      lane.client = _connect();
      // Shutdown may have set `quit` while `live` was still null and so cancelled nothing; testing
      // again under the lock catches that case.
      std::lock_guard lock(lane.mutex);
      lane.live = lane.client.get();
      if (lane.quit.load()) lane.client->cancel();
    }
    platform::HttpRequest req;
    req.method = job.method;
    req.url = _origin + job.path;
    req.headers = job.headers;
    req.body = job.payload;
    req.max_body_bytes = AnswerReader::MAX_BYTES;
    const std::int64_t left = deadline - _clock();
    if (left <= 0) {
      job.result = R_TIMEOUT;
      return;
    }
    req.timeout_ms = static_cast<int>(std::min<std::int64_t>(left, INT32_MAX));
    platform::HttpResponse r = lane.client->perform(req);
    job.result = r.result_code();
    // Shutdown cut the exchange short: as when the time allowance runs out.
    if (!r.ok() && lane.quit.load()) job.result = R_TIMEOUT;
    // A request that was sent is never repeated, even if its answer failed, because the server may
    // already have acted on it. Only an unsent one reaches the second attempt.
    if (r.sent) {
      job.sent = true;
      job.code = r.status;
      if (r.ok()) job.body = std::move(r.body);
      if (!r.ok()) lane.client->close();
      else if (core::contains(core::to_lower_ascii(r.header("connection")), "close")) lane.client->close();
      return;
    }
    lane.client->close();
    if (job.result == R_TIMEOUT) return;  // no second attempt after running out of time
  }
}

// Every lane is told to quit before any is joined, so their exchanges end side by side rather than
// one after another. Later calls return at once, so the destructor may follow an explicit
// shutdown.
void NetPipe::shutdown() {
  if (_shut_down) return;
  _shut_down = true;
  for (auto& lane : _lanes) {
    {
      std::lock_guard lock(lane->mutex);
      lane->quit.store(true);
      if (lane->live) lane->live->cancel();
    }
    // Wakes a lane that is waiting on an empty queue; without it the join below would never
    // return.
    lane->sem.release();
  }
  for (auto& lane : _lanes)
    if (lane->thread.joinable()) lane->thread.join();
  // Jobs still queued are not run. They never reached the server, so they answer as not sent
  // (the caller may send them another way) instead of leaving their callers waiting forever.
  for (auto& lane : _lanes) {
    // The lane threads have ended, so the queues are read without their locks.
    for (auto& p : lane->queue) {
      p->job->result = R_CANT_CONNECT;
      platform::MainQueue::instance().post([p] {
        p->job->finished = true;
        p->reply.resolve(p->job);
      });
    }
    lane->queue.clear();
  }
  _lanes.clear();
}

}  // namespace torlune::backend
