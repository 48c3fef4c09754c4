#include "platform/beast_http_connection.hpp"

#include <utility>  // before Boost 1.74 asio: its awaitable.hpp uses std::exchange

#include <openssl/ssl.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <optional>
#include <string>

#include "platform/server_address.hpp"

namespace torlune::platform {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

std::string origin_of(const ServerAddress& a) {
  return std::string(a.tls ? "https://" : "http://") + a.host + ":" + a.port;
}

bool valid_method(const std::string& m) {
  if (m.empty() || m.size() > 16) return false;
  for (unsigned char c : m) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

HttpResponse refused(TransportResult result, std::string error) {
  HttpResponse r;
  r.result = result;
  r.error = std::move(error);
  return r;
}

}  // namespace

// Everything below runs on the thread that calls perform(), except cancel(), which only sets a
// flag and posts the socket's closing into the connection's own io_context.
struct BeastHttpConnection::Impl {
  HttpOptions options;
  net::io_context ioc;  // first: the streams and the resolver go before it
  tcp::resolver resolver{ioc};
  std::optional<net::ssl::context> ssl_ctx;  // made on the first https connection
  std::optional<beast::tcp_stream> plain;
  std::optional<beast::ssl_stream<beast::tcp_stream>> secure;
  beast::flat_buffer buffer;
  std::string origin;  // of the open connection; empty when none is open
  Clock::time_point last_used{};
  std::atomic<bool> cancelled{false};
  std::atomic<int> connects{0};

  bool is_open() const { return plain || secure; }
  beast::tcp_stream& lowest() { return secure ? beast::get_lowest_layer(*secure) : *plain; }

  struct Outcome {
    beast::error_code ec = net::error::operation_aborted;
    std::size_t bytes = 0;
  };
  // The completion handler of every operation waited on by `await`.
  struct Completion {
    bool* done;
    Outcome* out;
    void operator()(beast::error_code ec) const { finish(ec, 0); }
    void operator()(beast::error_code ec, std::size_t n) const { finish(ec, n); }
    void operator()(beast::error_code ec, const tcp::endpoint&) const { finish(ec, 0); }
    void finish(beast::error_code ec, std::size_t n) const {
      out->ec = ec;
      out->bytes = n;
      *done = true;
    }
  };

  // Starts one operation and runs handlers until it completes. Every operation waited on this
  // way ends by itself: the stream's expiry bounds it, and cancel() closes the socket under it.
  template <class Start>
  Outcome await(Start start) {
    bool done = false;
    Outcome out;
    start(Completion{&done, &out});
    ioc.restart();
    while (!done && ioc.run_one() > 0) {
    }
    if (!done) out.ec = net::error::operation_aborted;
    return out;
  }

  void close() {
    beast::error_code ec;
    if (is_open()) {
      auto& socket = lowest().socket();
      socket.shutdown(tcp::socket::shutdown_both, ec);
      socket.close(ec);
    }
    secure.reset();
    plain.reset();
    buffer.clear();
    origin.clear();
  }

  // From cancel(), inside the io_context: ends whatever is waiting.
  void abort() {
    resolver.cancel();
    if (is_open()) lowest().close();
  }

  TransportResult failure(const beast::error_code& ec, TransportResult otherwise) const {
    if (cancelled.load()) return TransportResult::RequestFailed;
    if (ec == beast::error::timeout) return TransportResult::Timeout;
    return otherwise;
  }

  // A kept socket about to be reused: when the server has closed it meanwhile (or sent anything
  // unasked), that is noticed here, while the request can still go on a new connection. Reads
  // without blocking: for https this also takes in what the server sent after the handshake.
  template <class Stream>
  bool quiet(Stream& s) {
    if (buffer.size() > 0) return false;  // bytes past the last answer: out of step
    auto& socket = lowest().socket();
    beast::error_code ec;
    socket.non_blocking(true, ec);
    if (ec) return false;
    char byte = 0;
    s.read_some(net::buffer(&byte, 1), ec);
    beast::error_code ignored;
    socket.non_blocking(false, ignored);
    return ec == net::error::would_block || ec == net::error::try_again;
  }

  bool reusable(const ServerAddress& t) {
    if (origin != origin_of(t)) return false;
    if (Clock::now() - last_used > std::chrono::seconds(std::max(1, options.max_idle_seconds))) return false;
    return secure ? quiet(*secure) : quiet(*plain);
  }

  net::ssl::context& tls_context() {
    if (!ssl_ctx) {
      ssl_ctx.emplace(net::ssl::context::tls_client);
      beast::error_code ec;
      // A CA file that cannot be read trusts nothing: the handshake then fails its check.
      if (options.ca_file.empty()) {
        ssl_ctx->set_default_verify_paths(ec);
      } else {
        ssl_ctx->load_verify_file(options.ca_file, ec);
      }
    }
    return *ssl_ctx;
  }

  TransportResult open(const ServerAddress& t, Clock::time_point deadline, std::string& error) {
    // The name lookup runs on a thread that cannot be cut short: past the deadline (or once
    // cancelled) it is left to finish on its own, and its late answer finds nobody waiting.
    struct Lookup {
      bool done = false;
      beast::error_code ec;
      tcp::resolver::results_type results;
    };
    auto lookup = std::make_shared<Lookup>();
    resolver.async_resolve(t.host, t.port,
                           [lookup](beast::error_code ec, tcp::resolver::results_type results) {
                             lookup->done = true;
                             lookup->ec = ec;
                             lookup->results = std::move(results);
                           });
    ioc.restart();
    while (!lookup->done) {
      if (cancelled.load()) {
        resolver.cancel();
        error = "request cancelled";
        return TransportResult::RequestFailed;
      }
      if (Clock::now() >= deadline) {
        resolver.cancel();
        error = "timed out looking up " + t.host;
        return TransportResult::Timeout;
      }
      ioc.run_one_until(deadline);
    }
    if (cancelled.load()) {
      error = "request cancelled";
      return TransportResult::RequestFailed;
    }
    if (lookup->ec) {
      error = "cannot resolve " + t.host + ": " + lookup->ec.message();
      return TransportResult::CantResolve;
    }

    if (t.tls) {
      secure.emplace(ioc, tls_context());
    } else {
      plain.emplace(ioc);
    }
    auto& low = lowest();
    low.expires_at(deadline);
    Outcome o = await([&](Completion c) { low.async_connect(lookup->results, c); });
    if (o.ec) {
      error = "cannot connect to " + t.host_header + ": " + o.ec.message();
      close();
      return failure(o.ec, TransportResult::CantConnect);
    }
    beast::error_code ignored;
    low.socket().set_option(tcp::no_delay(true), ignored);  // small requests go out at once

    if (t.tls) {
      if (!is_ip_literal(t.host)) SSL_set_tlsext_host_name(secure->native_handle(), t.host.c_str());
      secure->set_verify_mode(net::ssl::verify_peer);
      secure->set_verify_callback(net::ssl::host_name_verification(t.host));
      o = await([&](Completion c) { secure->async_handshake(net::ssl::stream_base::client, c); });
      if (o.ec) {
        error = "TLS handshake with " + t.host_header + " failed: " + o.ec.message();
        close();
        return failure(o.ec, TransportResult::TlsError);
      }
    }
    origin = origin_of(t);
    ++connects;
    return TransportResult::Ok;
  }

  // One request and its answer on the open connection. The request is written once; from the
  // moment any of it has left, the outcome is reported as sent.
  template <class Stream>
  void exchange(Stream& s, const HttpRequest& request, const ServerAddress& t, Clock::time_point deadline, HttpResponse& r) {
    http::request<http::string_body> req;
    req.version(11);
    req.method_string(request.method);
    req.target(t.target);
    req.set(http::field::host, t.host_header);
    if (!options.user_agent.empty()) req.set(http::field::user_agent, options.user_agent);
    req.set(http::field::accept, "*/*");
    for (const auto& [k, v] : request.headers) req.insert(k, v);
    const bool head = request.method == "HEAD";
    if (request.method != "GET" && !head) {
      req.body() = request.body;
      req.content_length(request.body.size());
    }

    if (cancelled.load()) {  // a later cancel() closes the socket under the write
      r.result = TransportResult::RequestFailed;
      r.error = "request cancelled";
      close();
      return;
    }
    lowest().expires_at(deadline);
    const Outcome written = await([&](Completion c) { http::async_write(s, req, c); });
    if (written.ec) {
      r.sent = written.bytes > 0;  // nothing written: it never left, and may go another way
      r.result = failure(written.ec, TransportResult::ConnectionError);
      r.error = "sending failed: " + written.ec.message();
      close();
      return;
    }
    r.sent = true;

    const std::size_t limit = request.max_body_bytes ? request.max_body_bytes : options.max_body_bytes;
    std::optional<http::response_parser<http::string_body>> parser;
    const auto read_failed = [&](const beast::error_code& e) {
      if (e == http::error::body_limit) {
        r.result = TransportResult::BodyTooLarge;
        r.error = "answer larger than " + std::to_string(limit) + " bytes";
      } else {
        r.result = failure(e, TransportResult::ConnectionError);
        r.error = r.result == TransportResult::RequestFailed ? std::string("request cancelled")
                                                               : "no complete answer: " + e.message();
      }
      r.body.clear();
      close();
    };
    // Interim answers (100 Continue and the like) come before the real one.
    for (int interim = 0;; ++interim) {
      parser.emplace();
      parser->body_limit(limit);
      if (head) parser->skip(true);
      const Outcome o = await([&](Completion c) { http::async_read_header(s, buffer, *parser, c); });
      if (o.ec) return read_failed(o.ec);
      const unsigned status = parser->get().result_int();
      if (status < 100 || status >= 200 || status == 101 || interim >= 8) break;
    }
    r.status = static_cast<int>(parser->get().result_int());
    std::string& body = parser->get().body();
    while (!parser->is_done()) {
      const Outcome o = await([&](Completion c) { http::async_read_some(s, buffer, *parser, c); });
      if (o.ec) return read_failed(o.ec);
      if (request.body_sink && !body.empty()) {
        if (!request.body_sink(body)) {
          r.result = TransportResult::ConnectionError;
          r.error = "the answer's body could not be stored";
          close();
          return;
        }
        body.clear();
      }
    }
    for (const auto& f : parser->get()) r.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
    if (!request.body_sink) r.body = std::move(body);
    r.result = TransportResult::Ok;
    // "Connection: close", an HTTP/1.0 answer, or a body that ended with the connection.
    if (!parser->keep_alive()) close();
    last_used = Clock::now();
  }
};

BeastHttpConnection::BeastHttpConnection(HttpOptions options) : _impl(std::make_unique<Impl>()) {
  _impl->options = std::move(options);
}

BeastHttpConnection::~BeastHttpConnection() { _impl->close(); }

HttpResponse BeastHttpConnection::perform(const HttpRequest& request) {
  Impl& m = *_impl;
  if (m.cancelled.load()) return refused(TransportResult::RequestFailed, "request cancelled");
  const auto target = parse_server_address(request.url, "https", "http");
  if (!target) {
    return refused(TransportResult::RequestFailed, "unsupported address (only http and https): " + request.url.substr(0, 64));
  }
  if (auto bad = invalid_header_line(request.headers)) {
    return refused(TransportResult::RequestFailed, "invalid header line: " + bad->substr(0, 40));
  }
  if (!valid_method(request.method)) return refused(TransportResult::RequestFailed, "invalid method");
  const int timeout_ms = request.timeout_ms > 0 ? request.timeout_ms : HttpRequest::DEFAULT_TIMEOUT_MS;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);

  HttpResponse r;
  if (m.is_open() && !m.reusable(*target)) m.close();
  if (!m.is_open()) {
    r.result = m.open(*target, deadline, r.error);
    if (r.result != TransportResult::Ok) return r;  // not sent
    r.new_connections = 1;
  }
  if (m.secure) {
    m.exchange(*m.secure, request, *target, deadline, r);
  } else {
    m.exchange(*m.plain, request, *target, deadline, r);
  }
  return r;
}

void BeastHttpConnection::close() { _impl->close(); }

void BeastHttpConnection::cancel() {
  _impl->cancelled.store(true);
  Impl* m = _impl.get();
  net::post(m->ioc, [m] { m->abort(); });
}

int BeastHttpConnection::connects() const { return _impl->connects.load(); }

}  // namespace torlune::platform
