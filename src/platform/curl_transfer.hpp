#pragma once
// Internal to the native HTTP client: runs one one-shot exchange on a curl easy handle (always on
// a fresh connection, closed afterwards) and turns curl's outcome into an HttpResponse.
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

  static HttpResponse run(CURL* handle, const HttpRequest& request, const HttpOptions& options,
                          const std::atomic<bool>* cancel);
};

}  // namespace torlune::platform
