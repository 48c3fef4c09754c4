#pragma once
// The game's HTTP facility. One-shot requests run off the main thread and answer through the
// main-thread queue; kept-alive connections are handed out for worker threads that own them.
#include <functional>
#include <memory>

#include "platform/http_connection.hpp"
#include "platform/http_request.hpp"
#include "platform/http_response.hpp"

namespace torlune::platform {

class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse)>;

  virtual ~HttpClient() = default;

  // Starts a one-shot request on a new connection. The callback runs once, on the main thread
  // (from MainQueue::drain), with the outcome - failures included. Destroying the client drops the
  // callbacks of requests that have not been delivered yet.
  virtual void send(HttpRequest request, Callback callback) = 0;
  // A kept-alive connection with this client's settings.
  virtual std::unique_ptr<HttpConnection> open_connection() = 0;
};

}  // namespace torlune::platform
