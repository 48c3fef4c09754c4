/*
 * Runs one HTTP request to its end on a curl handle lent by the caller and turns the outcome into
 * an HttpResponse. Bad addresses, bad header lines and requests already cancelled are refused
 * before the handle is touched. While easy_perform blocks, curl calls on_header, on_body and
 * on_progress, which share one State on the stack of run. A callback can stop the transfer only
 * through its return value, so on_body leaves its reason in State, and run afterwards combines it
 * with curl's code.
 */
#include "platform/curl_transfer.hpp"

#include <strings.h>

#include <algorithm>
#include <memory>
#include <string>

namespace torlune::platform {
namespace {

// Lives only as long as one run; the pointers refer to the caller's request and flag and to the
// response being built.
struct State {
  HttpResponse* response = nullptr;
  const std::function<bool(std::string_view)>* sink = nullptr;
  std::size_t received = 0;
  bool sink_refused = false;
  std::size_t max_body = 0;
  bool too_large = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Receives the body piece by piece. Returning anything but n makes curl give up with a write
// error, which alone would not show whether the size limit or the sink was the cause.
size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<State*>(user);
  const size_t n = size * count;
  // Counts the whole body so far, also when a sink takes it. A body of exactly max_body bytes
  // passes; the piece that would exceed it is dropped whole.
  if (st->received + n > st->max_body) {
    st->too_large = true;
    return 0;  // makes curl stop with a write error
  }
  st->received += n;
  // The pointer is set by run in any case, so the second test is what tells whether the request
  // has a sink. With one, response.body stays empty.
  if (st->sink && *st->sink) {
    if (!(*st->sink)(std::string_view(data, n))) {
      st->sink_refused = true;
      return 0;
    }
    return n;
  }
  st->response->body.append(data, n);
  return n;
}

std::string trim(std::string s) {
  const auto not_space = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), not_space));
  // base() of the reverse iterator points just past the last character kept, so the erase removes
  // only the tail. A blank string is already empty by now.
  s.erase(std::find_if(s.rbegin(), s.rend(), not_space).base(), s.end());
  return s;
}

// Called once per header line, line end included. The status line is not stored, and the blank
// line that ends the block has no colon and is skipped.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<State*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    st->response->headers.clear();  // a new answer block (after 100 Continue)
    return n;
  }
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    st->response->headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
  }
  return n;
}

// Polled by curl during the transfer; 1 aborts it with CURLE_ABORTED_BY_CALLBACK, which run
// reports as cancelled.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* st = static_cast<State*>(user);
  return st->cancel && st->cancel->load() ? 1 : 0;
}

bool starts_with_nocase(const std::string& s, const char* prefix) {
  const size_t n = std::char_traits<char>::length(prefix);
  return s.size() >= n && ::strncasecmp(s.data(), prefix, n) == 0;
}

// Reduces curl's codes to the few kinds of result callers tell apart. The write error caused by
// on_body falls under default, and run then corrects it from State.
TransportResult map_code(CURLcode rc) {
  switch (rc) {
    case CURLE_OK: return TransportResult::Ok;
    case CURLE_COULDNT_CONNECT: return TransportResult::CantConnect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return TransportResult::CantResolve;
    case CURLE_OPERATION_TIMEDOUT: return TransportResult::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED: return TransportResult::TlsError;
    case CURLE_FILESIZE_EXCEEDED: return TransportResult::BodyTooLarge;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
    case CURLE_BAD_FUNCTION_ARGUMENT: return TransportResult::RequestFailed;
    default: return TransportResult::ConnectionError;
  }
}

// Carries the function table because slist_free_all is known only through the loaded library.
struct SlistDeleter {
  const CurlLibrary* curl;
  void operator()(curl_slist* l) const { curl->slist_free_all(l); }
};

}  // namespace

HttpResponse CurlTransfer::run(const CurlLibrary& curl, CURL* h, const HttpRequest& request, const HttpOptions& options,
                               const std::atomic<bool>* cancel) {
  HttpResponse response;
  if (!starts_with_nocase(request.url, "http://") && !starts_with_nocase(request.url, "https://")) {
    response.result = TransportResult::RequestFailed;
    response.error = "unsupported address (only http and https): " + request.url.substr(0, 64);
    return response;
  }
  if (auto bad = invalid_header_line(request.headers)) {
    response.result = TransportResult::RequestFailed;
    response.error = "invalid header line: " + bad->substr(0, 40);
    return response;
  }
  if (cancel && cancel->load()) {
    response.result = TransportResult::RequestFailed;
    response.error = "request cancelled";
    return response;
  }

  State st;
  st.response = &response;
  // A limit of 0 in the request means that it sets none, and the client's applies.
  st.max_body = request.max_body_bytes ? request.max_body_bytes : options.max_body_bytes;
  st.cancel = cancel;
  st.sink = &request.body_sink;
  char errbuf[CURL_ERROR_SIZE] = {0};

  // Clears the options of the previous request, including pointers to its State and error buffer,
  // which no longer exist. Everything needed must therefore be set again below.
  curl.easy_reset(h);
  curl.easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for time-outs, which would not work with several threads.
  curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // A redirect is returned as the answer, with its own status and Location header, and is left to
  // the caller.
  curl.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  const long timeout = request.timeout_ms > 0 ? request.timeout_ms : HttpRequest::DEFAULT_TIMEOUT_MS;
  curl.easy_setopt(h, CURLOPT_TIMEOUT_MS, timeout);
  // TIMEOUT_MS already covers the whole transfer, connecting included. Setting the connect limit
  // too replaces curl's default of 300 seconds, which would otherwise cut off a longer time-out.
  curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) curl.easy_setopt(h, CURLOPT_CAINFO, options.ca_file.c_str());
  if (!options.user_agent.empty()) curl.easy_setopt(h, CURLOPT_USERAGENT, options.user_agent.c_str());
  // Lets curl refuse early when the announced length is over the limit; on_body covers answers
  // that announce none.
  curl.easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(st.max_body));
  curl.easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl.easy_setopt(h, CURLOPT_WRITEDATA, &st);
  curl.easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl.easy_setopt(h, CURLOPT_HEADERDATA, &st);
  // Without this curl would not call on_progress, and a running request could not be cancelled.
  curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl.easy_setopt(h, CURLOPT_XFERINFODATA, &st);
  // Every transfer on a connection of its own: curl repeats a request on a fresh connection by
  // itself when a reused one dies before the answer, which would send it to the server twice.
  curl.easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
  curl.easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);

  const std::string& m = request.method;
  if (m == "GET") {
    curl.easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (m == "HEAD") {
    curl.easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    // Replaces only the method word; POSTFIELDS makes curl send the body as for a POST, so a PUT
    // goes the same way.
    if (m != "POST") curl.easy_setopt(h, CURLOPT_CUSTOMREQUEST, m.c_str());
    // The explicit size allows zero bytes inside the body. curl does not copy what POSTFIELDS
    // points to, so request.body must stay unchanged until easy_perform returns.
    curl.easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl.easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
  }

  std::unique_ptr<curl_slist, SlistDeleter> list(nullptr, SlistDeleter{&curl});
  curl_slist* raw = nullptr;
  for (const auto& [k, v] : request.headers) {
    raw = curl.slist_append(raw, (k + ": " + v).c_str());
  }
  raw = curl.slist_append(raw, "Expect:");  // no 100-continue round trip
  // The list takes ownership only once the chain is complete. curl uses it without copying, so it
  // has to outlive easy_perform.
  list.reset(raw);
  curl.easy_setopt(h, CURLOPT_HTTPHEADER, list.get());

  const CURLcode rc = curl.easy_perform(h);

  long status = 0;
  curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  long connects = 0;
  curl.easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
  long request_size = 0;
  curl.easy_getinfo(h, CURLINFO_REQUEST_SIZE, &request_size);
  response.new_connections = static_cast<int>(connects);
  response.result = map_code(rc);
  // The order matters: map_code sees just a write error when on_body stopped the transfer, so the
  // flags override it. At most one of the two is set, because either ends the transfer.
  if (st.too_large) response.result = TransportResult::BodyTooLarge;
  if (st.sink_refused) response.result = TransportResult::ConnectionError;
  if (rc == CURLE_ABORTED_BY_CALLBACK) response.result = TransportResult::RequestFailed;

  // curl counts the request bytes once they are written to an open connection: nothing written
  // means the connection could not be opened (refused, unresolved, TLS, time-out while connecting).
  response.sent = request_size > 0 || status > 0;

  if (response.ok()) {
    response.status = static_cast<int>(status);
    return response;
  }
  // A failed transfer may still have a status, for example 200 when the body broke off halfway.
  response.status = static_cast<int>(status);
  if (response.result == TransportResult::BodyTooLarge) {
    response.error = "answer larger than " + std::to_string(st.max_body) + " bytes";
  } else if (st.sink_refused) {
    response.error = "the answer's body could not be stored";
  } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
    response.error = "request cancelled";
  } else {
    response.error = curl.easy_strerror(rc);
    // The buffer holds curl's detailed message and stays empty if it had none; it was zeroed at
    // the start for this test.
    if (errbuf[0]) response.error += std::string(": ") + errbuf;
  }
  // Part of a body must not pass for an answer. Pieces already given to a sink cannot be taken
  // back, so its owner has to discard them on failure.
  response.body.clear();
  return response;
}

}  // namespace torlune::platform
