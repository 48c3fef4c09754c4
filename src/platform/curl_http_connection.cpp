/*
 * Performs requests one after another on a single curl handle, created by the first perform and
 * released by close or the destructor.
 */
#include "platform/curl_http_connection.hpp"

#include "platform/curl_transfer.hpp"

namespace torlune::platform {

CurlHttpConnection::CurlHttpConnection(HttpOptions options) : _options(std::move(options)) {
  CurlTransfer::global_init();
}

CurlHttpConnection::~CurlHttpConnection() { close(); }

HttpResponse CurlHttpConnection::perform(const HttpRequest& request) {
  // After close the handle is null, so the next perform simply makes a new one.
  if (!_handle) _handle = curl_easy_init();
  if (!_handle) {
    HttpResponse r;
    r.result = TransportResult::RequestFailed;
    r.error = "cannot create an HTTP handle";
    return r;
  }
  HttpResponse r = CurlTransfer::run(static_cast<CURL*>(_handle), request, _options, true, &_cancel);
  _connects += r.new_connections;
  return r;
}

void CurlHttpConnection::close() {
  if (_handle) curl_easy_cleanup(static_cast<CURL*>(_handle));
  // Clearing the pointer makes a second close, such as the destructor's, do nothing.
  _handle = nullptr;
}

// Only sets an atomic flag, so it can be called from another thread while perform is blocked.
void CurlHttpConnection::cancel() { _cancel = true; }

}  // namespace torlune::platform
