#pragma once
// Internal to the native HTTP client: runs one one-shot exchange on a curl easy handle (always on
// a fresh connection, closed afterwards) and turns curl's outcome into an HttpResponse.
#include <atomic>

#include "platform/curl_library.hpp"
#include "platform/http_options.hpp"
#include "platform/http_request.hpp"
#include "platform/http_response.hpp"

namespace torlune::platform {

class CurlTransfer {
 public:
  static HttpResponse run(const CurlLibrary& curl, CURL* handle, const HttpRequest& request, const HttpOptions& options,
                          const std::atomic<bool>* cancel);
};

}  // namespace torlune::platform
