#include "platform/beast_web_socket.hpp"

#include <utility>  // before Boost 1.74 asio: its awaitable.hpp uses std::exchange

#include <openssl/ssl.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <atomic>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

#include "platform/main_queue.hpp"
#include "platform/server_address.hpp"

namespace torlune::platform {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using std::chrono::milliseconds;

namespace {

using Address = ServerAddress;

std::optional<Address> parse_address(const std::string& url) { return parse_server_address(url, "wss", "ws"); }

// The connection's rate policy limits nothing, as Beast's unlimited one. Its own type lets
// the socket bring its own WebSocket teardown, below, which Beast finds by argument-dependent
// lookup.
class SocketPolicy {
 public:
  // Asked as the WebSocket layer ends the connection: true when that is not the end of a
  // closing handshake but the stream failing the connection on its own (a protocol error, a
  // message over the limit). The connection is then dropped at once instead of waiting for the
  // peer to end it, which a faulty peer never does.
  std::function<bool()> drop_at_once;

 private:
  friend class beast::rate_policy_access;
  static constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
  std::size_t available_read_bytes() const noexcept { return all; }
  std::size_t available_write_bytes() const noexcept { return all; }
  void transfer_read_bytes(std::size_t) const noexcept {}
  void transfer_write_bytes(std::size_t) const noexcept {}
  void on_timer() const noexcept {}
};

using TcpStream = beast::basic_stream<tcp, net::any_io_executor, SocketPolicy>;
using PlainStream = websocket::stream<TcpStream>;
using TlsStream = websocket::stream<beast::ssl_stream<TcpStream>>;

bool drops_at_once(TcpStream& stream) {
  const auto& drop = stream.rate_policy().drop_at_once;
  return drop && drop();
}

// Beast closes the socket itself right after the teardown: nothing is left to do but answer.
template <class Handler>
void answer_teardown(TcpStream& stream, Handler&& handler) {
  net::post(stream.get_executor(), beast::bind_front_handler(std::forward<Handler>(handler), beast::error_code{}));
}

template <class Handler>
void async_teardown(beast::role_type role, TcpStream& stream, Handler&& handler) {
  if (drops_at_once(stream)) return answer_teardown(stream, std::forward<Handler>(handler));
  beast::async_teardown(role, stream, std::forward<Handler>(handler));
}

template <class Handler>
void async_teardown(beast::role_type role, beast::ssl_stream<TcpStream>& stream, Handler&& handler) {
  TcpStream& tcp_layer = beast::get_lowest_layer(stream);
  if (drops_at_once(tcp_layer)) return answer_teardown(tcp_layer, std::forward<Handler>(handler));
  beast::async_teardown(role, stream, std::forward<Handler>(handler));
}

}  // namespace

// One connection: its own io_context run by its own worker thread.
struct BeastWebSocket::Impl {
  struct SessionBase {
    virtual ~SessionBase() = default;
    virtual void start() = 0;
    virtual void send(std::string text) = 0;
    virtual void ping() = 0;
    virtual void close(int code, std::string reason) = 0;
    virtual void shut_down() = 0;  // owner going away
    virtual void resume_reading() = 0;  // the owner has taken enough of the backlog
  };

  WebSocketOptions options;
  Address address;
  net::io_context ioc;
  // Keeps the worker running while the reader is held and nothing else is in flight; the
  // connection's end stops the context itself.
  net::executor_work_guard<net::io_context::executor_type> work = net::make_work_guard(ioc);
  net::ssl::context ssl_ctx{net::ssl::context::tls_client};
  std::unique_ptr<SessionBase> session;
  std::thread thread;
  // Events go to the owner on the main thread, if it is still there.
  BeastWebSocket* owner = nullptr;
  std::shared_ptr<bool> alive;
  // Bytes of messages read and not yet delivered to the owner, and whether the reader has
  // stopped for them (written by the worker).
  std::atomic<std::size_t> backlog{0};
  std::atomic<bool> held{false};

  template <class Fn>
  void to_main(Fn fn) {
    MainQueue::instance().post([owner = owner, alive = alive, fn = std::move(fn)]() mutable {
      if (*alive) fn(*owner);
    });
  }

  template <class WS>
  struct Session final : SessionBase {
    Impl& impl;
    WS ws;
    tcp::resolver resolver;
    net::steady_timer deadline;
    beast::flat_buffer buffer;
    std::deque<std::string> out;
    bool writing = false;
    bool pinging = false;
    bool open = false;
    bool closing = false;
    bool user_closed = false;
    bool finished = false;
    bool timed_out = false;
    bool close_deadline_armed = false;
    bool peer_closed = false;  // the peer's close frame has come
    bool reading = false;      // a read is in flight (false while held for the owner)
    std::optional<websocket::close_reason> pending_close;

    template <class... Args>
    explicit Session(Impl& i, Args&&... args)
        : impl(i), ws(std::forward<Args>(args)...), resolver(i.ioc), deadline(i.ioc) {
      // Only a closing handshake, ours or the peer's, waits for the peer to end the connection.
      beast::get_lowest_layer(ws).rate_policy().drop_at_once = [this] { return !closing && !peer_closed; };
    }

    static constexpr bool secure = !std::is_same_v<WS, PlainStream>;

    void drop_socket() {
      beast::get_lowest_layer(ws).close();
    }

    void start() override {
      deadline.expires_after(milliseconds(impl.options.connect_timeout_ms));
      deadline.async_wait([this](beast::error_code ec) {
        if (ec || open || finished) return;
        timed_out = true;
        resolver.cancel();
        drop_socket();
        // Ends here rather than when the step in flight notices: a name lookup cannot be cut short.
        fail(net::error::timed_out, "connect");
      });
      resolver.async_resolve(impl.address.host, impl.address.port,
                             [this](beast::error_code ec, tcp::resolver::results_type results) {
                               if (abandoned()) return;
                               if (ec) return fail(ec, "cannot resolve " + impl.address.host);
                               beast::get_lowest_layer(ws).async_connect(
                                   results, [this](beast::error_code ec2, const tcp::endpoint&) {
                                     if (abandoned()) return;
                                     if (ec2) return fail(ec2, "cannot connect");
                                     secure_layer();
                                   });
                             });
    }

    // The caller closed while connecting (a step may have completed before the close ran).
    bool abandoned() {
      if (!user_closed) return false;
      finish(1006, "closed before opening");
      return true;
    }

    void secure_layer() {
      if constexpr (secure) {
        auto& tls = ws.next_layer();
        const std::string& host = impl.address.host;
        if (!is_ip_literal(host)) SSL_set_tlsext_host_name(tls.native_handle(), host.c_str());
        tls.set_verify_mode(net::ssl::verify_peer);
        tls.set_verify_callback(net::ssl::host_name_verification(host));
        tls.async_handshake(net::ssl::stream_base::client, [this](beast::error_code ec) {
          if (abandoned()) return;
          if (ec) return fail(ec, "TLS handshake failed");
          upgrade();
        });
      } else {
        upgrade();
      }
    }

    // Keep-alive pings when asked for. The upgrade is bounded by the connect deadline and the
    // closing handshake by our own close deadline: the stream's handshake timeout only closes the
    // socket, and an operation parked inside the stream (waiting for its turn to read or write)
    // never wakes from that, which would leave the worker running forever.
    void set_open_timeouts() {
      websocket::stream_base::timeout t{};
      t.handshake_timeout = websocket::stream_base::none();
      if (impl.options.idle_ping_ms > 0) {
        t.idle_timeout = milliseconds(impl.options.idle_ping_ms * 2);
        t.keep_alive_pings = true;
      } else {
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
      }
      ws.set_option(t);
    }

    void upgrade() {
      ws.set_option(websocket::stream_base::decorator(
          [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "Torlune"); }));
      ws.read_message_max(impl.options.max_message_bytes);
      ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
        if (kind == websocket::frame_type::pong) impl.to_main([](BeastWebSocket& o) { o._deliver_pong(); });
        // The peer started the closing handshake: the stream answers it, then waits for the peer
        // to end the connection, which a faulty peer never does.
        if (kind == websocket::frame_type::close) {
          peer_closed = true;
          arm_close_deadline();
        }
      });
      ws.async_handshake(impl.address.host_header, impl.address.target, [this](beast::error_code ec) {
        if (abandoned()) return;
        if (ec) return fail(ec, "WebSocket upgrade failed");
        open = true;
        deadline.cancel();
        set_open_timeouts();
        impl.to_main([](BeastWebSocket& o) { o._deliver_open(); });
        read();
        if (!writing) write_next();
      });
    }

    void read() {
      reading = true;
      ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
        reading = false;
        if (ec) {
          if (ec == websocket::error::closed) return finish_closed();
          if (closing) return;  // our close is in progress; its handler ends the connection
          return fail(ec, "connection lost");
        }
        std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        const std::size_t waiting = impl.backlog.fetch_add(text.size()) + text.size();
        impl.to_main([t = std::move(text)](BeastWebSocket& o) mutable { o._deliver_message(std::move(t)); });
        // Back-pressure: while the owner is this far behind, the next messages wait in the
        // connection (the peer's sends wait in TCP), not in memory. The owner wakes the reader
        // as it catches up (resume_reading).
        if (waiting >= backlog_limit()) {
          impl.held.store(true);
          return;
        }
        read();
      });
    }

    std::size_t backlog_limit() const { return std::max<std::size_t>(impl.options.max_backlog_bytes, 1); }

    void resume_reading() override {
      if (!impl.held.load() || reading || finished || closing) return;
      impl.held.store(false);
      read();
    }

    void send(std::string text) override {
      if (finished || closing || pending_close) return;
      out.push_back(std::move(text));
      if (open && !writing) write_next();
    }

    void write_next() {
      if (out.empty() || !open) {
        writing = false;
        if (pending_close && open) do_close();
        return;
      }
      writing = true;
      ws.text(true);
      ws.async_write(net::buffer(out.front()), [this](beast::error_code ec, std::size_t) {
        out.pop_front();
        if (ec) {
          writing = false;
          return;  // the pending read reports the failure
        }
        write_next();
      });
    }

    void ping() override {
      if (!open || closing || pinging) return;
      pinging = true;
      ws.async_ping({}, [this](beast::error_code) { pinging = false; });
    }

    void close(int code, std::string reason) override {
      if (finished || closing || pending_close) return;
      user_closed = true;
      if (!open) {
        // Still connecting: abandon the attempt.
        abandon();
        return;
      }
      pending_close.emplace();
      pending_close->code = static_cast<std::uint16_t>(code);
      pending_close->reason = reason;
      // From now on the close ends in bounded time, even behind a write the peer never takes.
      arm_close_deadline();
      if (!writing) do_close();
    }

    void abandon() {
      deadline.cancel();
      resolver.cancel();
      finish(1006, "closed before opening");
    }

    // A closing handshake that has not ended in time ends the connection here.
    void arm_close_deadline() {
      if (close_deadline_armed || finished) return;
      close_deadline_armed = true;
      deadline.expires_after(milliseconds(impl.options.close_timeout_ms));
      deadline.async_wait([this](beast::error_code ec) {
        if (ec || finished) return;
        const std::string msg =
            "closing handshake timed out after " + std::to_string(impl.options.close_timeout_ms) + " ms";
        impl.to_main([m = msg](BeastWebSocket& o) mutable { o._deliver_error(std::move(m)); });
        finish(1006, msg);
      });
    }

    void do_close() {
      closing = true;
      const auto cr = *pending_close;
      pending_close.reset();
      // No control callback while our close runs. With one set, the stream's read yields once on
      // a close frame it finds already buffered while holding the read turn; if our close frame
      // finishes sending meanwhile, the close waits for the read turn and the read for the write
      // turn, for ever (the peer's last message and its close frame arriving together do it).
      // Pongs after our close are not delivered anyway.
      ws.control_callback();
      ws.async_close(cr, [this](beast::error_code ec) {
        if (!ec || ec == websocket::error::closed) return finish_closed();
        fail(ec, "close failed");
      });
    }

    void shut_down() override {
      if (finished) return;
      if (open && !closing) {
        close(1001, "going away");  // ends within the close deadline
      } else if (!open) {
        user_closed = true;
        abandon();
      }
    }

    // The closing handshake completed: report the code the peer sent.
    void finish_closed() {
      const auto& r = ws.reason();
      finish(r.code ? static_cast<int>(r.code) : 1005, std::string(r.reason.c_str()));
    }

    void finish(int code, std::string reason) {
      if (finished) return;
      finished = true;
      deadline.cancel();
      resolver.cancel();
      impl.to_main([code, r = std::move(reason)](BeastWebSocket& o) mutable { o._deliver_close(code, std::move(r)); });
      drop_socket();
      // Nothing more is delivered, so nothing left in the stream may keep the worker: an
      // operation parked inside it would never complete.
      impl.work.reset();
      impl.ioc.stop();
    }

    void fail(beast::error_code ec, const std::string& what) {
      if (finished) return;
      if (user_closed && !open) return finish(1006, "closed before opening");
      std::string msg;
      if (timed_out) {
        msg = "connect timed out after " + std::to_string(impl.options.connect_timeout_ms) + " ms";
      } else {
        msg = what + ": " + ec.message();
      }
      impl.to_main([m = msg](BeastWebSocket& o) mutable { o._deliver_error(std::move(m)); });
      finish(1006, msg);
    }
  };
};

BeastWebSocket::BeastWebSocket(WebSocketOptions options) : _options(std::move(options)) {}

BeastWebSocket::~BeastWebSocket() {
  if (_alive) *_alive = false;
  if (_impl && _impl->thread.joinable()) {
    auto* impl = _impl.get();
    net::post(impl->ioc, [impl] { impl->session->shut_down(); });
    _impl->thread.join();
  }
}

bool BeastWebSocket::connect(const std::string& url) {
  if (_state == WebSocketState::Connecting || _state == WebSocketState::Open ||
      _state == WebSocketState::Closing) {
    return false;
  }
  const auto address = parse_address(url);
  if (!address) return false;
  if (_impl && _impl->thread.joinable()) _impl->thread.join();  // the last connection has ended

  auto impl = std::make_shared<Impl>();
  impl->options = _options;
  impl->address = *address;
  if (_alive) *_alive = false;
  _alive = std::make_shared<bool>(true);
  impl->owner = this;
  impl->alive = _alive;

  if (address->tls) {
    beast::error_code ec;
    if (_options.ca_file.empty()) {
      impl->ssl_ctx.set_default_verify_paths(ec);
    } else {
      impl->ssl_ctx.load_verify_file(_options.ca_file, ec);
    }
    impl->session = std::make_unique<Impl::Session<TlsStream>>(*impl, impl->ioc, impl->ssl_ctx);
  } else {
    impl->session = std::make_unique<Impl::Session<PlainStream>>(*impl, impl->ioc);
  }
  _impl = impl;
  _state = WebSocketState::Connecting;
  impl->session->start();
  impl->thread = std::thread([raw = impl.get()] { raw->ioc.run(); });
  return true;
}

bool BeastWebSocket::send_text(std::string text) {
  if (_state != WebSocketState::Open) return false;
  auto* impl = _impl.get();
  net::post(impl->ioc, [impl, t = std::move(text)]() mutable { impl->session->send(std::move(t)); });
  return true;
}

bool BeastWebSocket::ping() {
  if (_state != WebSocketState::Open) return false;
  auto* impl = _impl.get();
  net::post(impl->ioc, [impl] { impl->session->ping(); });
  return true;
}

std::size_t BeastWebSocket::backlog_bytes() const { return _impl ? _impl->backlog.load() : 0; }

bool BeastWebSocket::reading_held() const { return _impl && _impl->held.load(); }

void BeastWebSocket::_message_taken(std::size_t bytes) {
  Impl* impl = _impl.get();
  const std::size_t limit = std::max<std::size_t>(impl->options.max_backlog_bytes, 1);
  const std::size_t before = impl->backlog.fetch_sub(bytes);
  // The backlog fell below the limit: a reader that stopped for it goes on.
  if (before >= limit && before - bytes < limit) net::post(impl->ioc, [impl] { impl->session->resume_reading(); });
}

void BeastWebSocket::close(int code, const std::string& reason) {
  if (_state != WebSocketState::Open && _state != WebSocketState::Connecting) return;
  _state = WebSocketState::Closing;
  auto* impl = _impl.get();
  net::post(impl->ioc, [impl, code, reason] { impl->session->close(code, reason); });
}

}  // namespace torlune::platform
