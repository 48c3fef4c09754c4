#pragma once
// Native kept-alive connection: one curl easy handle reused for every request, so its socket and
// TLS session stay open between requests while the server allows it.
#include <atomic>
#include <memory>

#include "platform/http_connection.hpp"
#include "platform/http_options.hpp"

namespace torlune::platform {

class CurlHttpConnection final : public HttpConnection {
 public:
  explicit CurlHttpConnection(HttpOptions options = {});
  ~CurlHttpConnection() override;
  CurlHttpConnection(const CurlHttpConnection&) = delete;
  CurlHttpConnection& operator=(const CurlHttpConnection&) = delete;

  HttpResponse perform(const HttpRequest& request) override;
  void close() override;
  void cancel() override;
  int connects() const override { return _connects; }

 private:
  HttpOptions _options;
  void* _handle = nullptr;  // CURL*
  std::atomic<bool> _cancel{false};
  int _connects = 0;
};

}  // namespace torlune::platform
