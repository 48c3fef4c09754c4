#pragma once
// The worker threads behind an HTTP client's one-shot requests: started on demand up to a limit,
// each working through a shared queue, every answer posted to the main thread. What a worker
// does with a request is the client's: each worker thread makes its own transfer function once
// (it may own a per-thread handle) and calls it for every job.
#include <atomic>
#include <functional>
#include <memory>

#include "platform/http_client.hpp"

namespace torlune::platform {

class HttpWorkerPool {
 public:
  using Transfer = std::function<HttpResponse(const HttpRequest&, const std::atomic<bool>* cancel)>;
  using TransferFactory = std::function<Transfer()>;

  HttpWorkerPool(int max_threads, TransferFactory factory);
  // Cuts running transfers short (the cancel flag) and joins the workers; answers not yet
  // delivered on the main thread are dropped.
  ~HttpWorkerPool();
  HttpWorkerPool(const HttpWorkerPool&) = delete;
  HttpWorkerPool& operator=(const HttpWorkerPool&) = delete;

  void send(HttpRequest request, HttpClient::Callback callback);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace torlune::platform
