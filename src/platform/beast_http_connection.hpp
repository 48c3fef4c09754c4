#pragma once
// Native kept-alive connection over Boost.Beast (Asio sockets, OpenSSL for https): one socket and
// TLS session kept open between requests while the server allows it.
//
// The HTTP/1.1 exchange is our own, so a request is written exactly once: when the server closes
// or resets the connection after the request went out and before any answer, the caller gets a
// connection error with `sent` set. Nothing is ever sent again behind the caller's back, and a
// request that did not leave (the kept socket turned out closed, or a new one could not be
// opened) comes back with `sent` false.
#include <memory>

#include "platform/http_connection.hpp"
#include "platform/http_options.hpp"

namespace torlune::platform {

class BeastHttpConnection final : public HttpConnection {
 public:
  explicit BeastHttpConnection(HttpOptions options = {});
  ~BeastHttpConnection() override;
  BeastHttpConnection(const BeastHttpConnection&) = delete;
  BeastHttpConnection& operator=(const BeastHttpConnection&) = delete;

  HttpResponse perform(const HttpRequest& request) override;
  void close() override;
  void cancel() override;
  int connects() const override;

  struct Impl;

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace torlune::platform
