#pragma once
// The outcome of one HTTP exchange: the transport result (did an answer arrive at all), and when it
// did, the status, the answer's header lines and its body.
#include <string>
#include <string_view>

#include "platform/http_request.hpp"

namespace torlune::platform {

// Transport result numbers shared by one-shot requests and kept-alive connections.
enum class TransportResult : int {
  Ok = 0,
  CantConnect = 2,      // refused, or opening the connection failed
  CantResolve = 3,      // the host name did not resolve
  ConnectionError = 4,  // failed while sending or receiving, or the body was cut short
  TlsError = 5,         // handshake or certificate check failed
  BodyTooLarge = 7,     // the answer was larger than the allowed size
  RequestFailed = 9,    // the request could not be started (bad address, cancelled, ...)
  Timeout = 13,         // the time allowance ran out
};

const char* transport_result_name(TransportResult r);

struct HttpResponse {
  TransportResult result = TransportResult::RequestFailed;
  std::string error;     // readable transport error; empty when result is Ok
  int status = 0;        // HTTP status; 0 when no answer came
  HttpHeaders headers;   // answer header lines in arrival order
  std::string body;
  // The request may have reached the server. False only when no connection could be opened, so a
  // caller may safely send it again another way.
  bool sent = false;
  // Connections this exchange opened (0 when a kept connection was reused).
  int new_connections = 0;

  bool ok() const { return result == TransportResult::Ok; }
  int result_code() const { return static_cast<int>(result); }
  // First header of that name, compared without letter case; empty when absent.
  std::string header(std::string_view name) const;
};

}  // namespace torlune::platform
