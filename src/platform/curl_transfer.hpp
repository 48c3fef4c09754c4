#pragma once
// Internal to the native HTTP client: runs one exchange on a curl easy handle and turns curl's
// outcome into an HttpResponse. Used by CurlHttpClient (fresh handle per request) and
// CurlHttpConnection (one handle kept for its connection).
#include <curl/curl.h>

#include <atomic>

#include "platform/http_options.hpp"
#include "platform/http_request.hpp"
#include "platform/http_response.hpp"

namespace torlune::platform {

class CurlTransfer {
 public:
  // curl_global_init, once per process, before any handle is made.
  static void global_init();

  // `keep_alive` false forbids reusing or keeping the connection (one-shot requests).
  static HttpResponse run(CURL* handle, const HttpRequest& request, const HttpOptions& options,
                          bool keep_alive, const std::atomic<bool>* cancel);
};

}  // namespace torlune::platform
