#pragma once
// A kept-alive HTTP(S) connection: successive requests reuse one open socket (and TLS session)
// while the server keeps it. `perform` blocks, so the connection belongs to one worker thread;
// only `cancel` may be called from another thread.
#include "platform/http_request.hpp"
#include "platform/http_response.hpp"

namespace torlune::platform {

class HttpConnection {
 public:
  virtual ~HttpConnection() = default;

  // Runs one exchange on the kept connection, opening it first when needed. The answer's `sent`
  // tells whether the request may have reached the server. A request is written at most once:
  // a connection that fails after the request left is reported as such, never tried again.
  virtual HttpResponse perform(const HttpRequest& request) = 0;
  // Closes the kept socket; the next perform opens a new one.
  virtual void close() = 0;
  // Any thread: cuts a running perform short (it ends as RequestFailed) and every later one too.
  virtual void cancel() = 0;
  // Connections opened over the object's life.
  virtual int connects() const = 0;
};

}  // namespace torlune::platform
