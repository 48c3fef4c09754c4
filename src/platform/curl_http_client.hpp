#pragma once
// Native HTTP client. One-shot requests run over libcurl on a few worker threads of the client's
// own (started on demand, each request on a fresh connection) and answer on the main thread; the
// kept-alive connections it hands out are our own exchange over Boost.Beast
// (BeastHttpConnection), which never repeats a request by itself.
#include <memory>

#include "platform/http_client.hpp"
#include "platform/http_options.hpp"

namespace torlune::platform {

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpOptions options = {});
  // Cuts running requests short and joins the workers; undelivered callbacks are dropped.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void send(HttpRequest request, Callback callback) override;
  std::unique_ptr<HttpConnection> open_connection() override;

  const HttpOptions& options() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace torlune::platform
