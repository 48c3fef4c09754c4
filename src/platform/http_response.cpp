/*
 * Maps transport results to fixed readable text and finds answer headers by a linear scan.
 */
#include "platform/http_response.hpp"

#include <strings.h>

namespace torlune::platform {

const char* transport_result_name(TransportResult r) {
  switch (r) {
    case TransportResult::Ok: return "ok";
    case TransportResult::CantConnect: return "cannot connect";
    case TransportResult::CantResolve: return "cannot resolve host";
    case TransportResult::ConnectionError: return "connection error";
    case TransportResult::TlsError: return "TLS error";
    case TransportResult::BodyTooLarge: return "answer too large";
    case TransportResult::RequestFailed: return "request failed";
    case TransportResult::Timeout: return "timed out";
  }
  // Reached only by a number cast to the enum that matches no case, such as 1.
  return "unknown";
}

std::string HttpResponse::header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    // The size test comes first because a string_view need not end in NUL, and it keeps "Content"
    // from matching "Content-Type".
    if (k.size() == name.size() && ::strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
  }
  return {};
}

}  // namespace torlune::platform
