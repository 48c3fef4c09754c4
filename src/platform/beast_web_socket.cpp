#include "platform/beast_web_socket.hpp"

#include <utility>  // before Boost 1.74 asio: its awaitable.hpp uses std::exchange

#include <openssl/ssl.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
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
  };

  WebSocketOptions options;
  Address address;
  net::io_context ioc;
  net::ssl::context ssl_ctx{net::ssl::context::tls_client};
  std::unique_ptr<SessionBase> session;
  std::thread thread;
  // Events go to the owner on the main thread, if it is still there.
  BeastWebSocket* owner = nullptr;
  std::shared_ptr<bool> alive;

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
    std::optional<websocket::close_reason> pending_close;

    template <class... Args>
    explicit Session(Impl& i, Args&&... args)
        : impl(i), ws(std::forward<Args>(args)...), resolver(i.ioc), deadline(i.ioc) {}

    static constexpr bool secure = !std::is_same_v<WS, websocket::stream<beast::tcp_stream>>;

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
        if (kind == websocket::frame_type::close) arm_close_deadline();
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
      ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
        if (ec) {
          if (ec == websocket::error::closed) return finish_closed();
          if (closing) return;  // our close is in progress; its handler ends the connection
          return fail(ec, "connection lost");
        }
        std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        impl.to_main([t = std::move(text)](BeastWebSocket& o) mutable { o._deliver_message(std::move(t)); });
        read();
      });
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
    using WS = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
    impl->session = std::make_unique<Impl::Session<WS>>(*impl, impl->ioc, impl->ssl_ctx);
  } else {
    using WS = websocket::stream<beast::tcp_stream>;
    impl->session = std::make_unique<Impl::Session<WS>>(*impl, impl->ioc);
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

void BeastWebSocket::close(int code, const std::string& reason) {
  if (_state != WebSocketState::Open && _state != WebSocketState::Connecting) return;
  _state = WebSocketState::Closing;
  auto* impl = _impl.get();
  net::post(impl->ioc, [impl, code, reason] { impl->session->close(code, reason); });
}

}  // namespace torlune::platform
