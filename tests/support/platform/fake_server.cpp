/*
 * Serves scripted HTTP, HTTPS and WebSocket answers on loopback, so that tests can see what a
 * client sends and how it copes with delays, resets and broken sessions. Two threads accept
 * connections and queue them; a worker takes one at a time, records its requests, looks up a
 * handler and writes the reply, faults included. An upgrade request turns the connection into a
 * WebSocket session run on that connection's own io_context. Test threads read records and
 * counters under the server's mutex, and reach a live session by posting to its io_context.
 * Stopping opens the held gates, then ends the accept threads before the workers.
 */
#include "fake_server.hpp"

#include <strings.h>
#include <sys/socket.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <algorithm>
#include <deque>
#include <future>
#include <optional>
#include <thread>

#include "test_cert.hpp"

namespace torlune::test {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

// ---------------------------------------------------------------- small pieces

std::string RecordedRequest::header(const std::string& name) const {
  for (const auto& [k, v] : headers) {
    // The sizes must match first because only k.size() characters are compared: a header "Content"
    // would otherwise pass for "Content-Type". The first of several equal names wins, and an
    // absent header reads the same as one with an empty value.
    if (k.size() == name.size() && ::strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
  }
  return {};
}

json RecordedRequest::json_body() const { return core::parse_json(body); }

void Gate::open() {
  {
    std::lock_guard lock(_mutex);
    _open = true;
  }
  _cv.notify_all();
}

bool Gate::is_open() const {
  std::lock_guard lock(_mutex);
  return _open;
}

// Counts the caller as held before it waits, and wakes wait_held(), which shares the condition
// variable. The count never goes down and a gate stays open once opened, so later callers are
// still counted but go straight through.
void Gate::pass() {
  std::unique_lock lock(_mutex);
  ++_held;
  _cv.notify_all();
  _cv.wait(lock, [&] { return _open; });
}

bool Gate::wait_held(int count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(_mutex);
  return _cv.wait_for(lock, timeout, [&] { return _held >= count; });
}

// Sets no Content-Type: write_reply() adds the JSON one when the reply names none.
FakeReply FakeReply::json(int status, const torlune::json& body) {
  FakeReply r;
  r.status = status;
  r.body = core::dump_json(body);
  return r;
}

FakeReply FakeReply::text(int status, std::string body, std::string content_type) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  r.headers.emplace_back("Content-Type", std::move(content_type));
  return r;
}

FakeReply FakeReply::html(int status, std::string body) {
  return text(status, std::move(body), "text/html; charset=utf-8");
}

FakeReply FakeReply::empty(int status) {
  FakeReply r;
  r.status = status;
  return r;
}

// The connection is reset without a byte of answer, whereas close_unanswered() ends it in an
// orderly way, also without an answer.
FakeReply FakeReply::drop() {
  FakeReply r;
  r.fault = Fault::Drop;
  return r;
}

FakeReply FakeReply::close_unanswered() {
  FakeReply r;
  r.fault = Fault::Close;
  return r;
}

// The head announces the whole body but only half of it is sent before the reset.
FakeReply FakeReply::reset_mid_body(std::string body) {
  FakeReply r;
  r.body = std::move(body);
  r.fault = Fault::ResetMidBody;
  return r;
}

// Meant for chaining on a temporary. Copies of the reply share the gate, so opening it once
// releases every request that was answered with it. The gate is passed before the fault is acted
// on, so a held drop() drops only after the opening.
FakeReply FakeReply::held_by(std::shared_ptr<Gate> g) && {
  gate = std::move(g);
  return std::move(*this);
}

FakeReply FakeReply::with_header(std::string name, std::string value) && {
  headers.emplace_back(std::move(name), std::move(value));
  return std::move(*this);
}

// ---------------------------------------------------------------- server

namespace {

// One accepted client. Its io_context is run only by the worker serving it, so session handlers
// need no lock among themselves. `ioc` stands before `socket` because members are destroyed in
// reverse order and the socket needs its context until the end.
struct Connection {
  net::io_context ioc;
  tcp::socket socket{ioc};
  std::mutex mutex;  // guards `closed` and `ws_mode` against the owner's shutdown / drop
  bool closed = false;
  // Once a WebSocket session starts, its stream may close the socket on the io thread at any
  // time, so from then on the socket is touched only there (see `stop_from_outside`).
  bool ws_mode = false;
  int number = 0;
  bool tls = false;
  // Set while a WebSocket session runs; only called on this connection's io thread.
  std::atomic<bool> ws_active{false};
  // These four refer to a runner on the stack of run_ws(), so they may be called only while
  // `ws_active` is true.
  std::function<void(std::string)> ws_send;
  std::function<void(int, std::string)> ws_close;
  std::function<void(std::string, std::function<void()>)> ws_stall;
  std::function<void(std::string, int)> ws_flood;

  // May be called repeatedly: a fault path closes first and serve() closes again at the end, which
  // then does nothing.
  void close_socket(bool reset) {
    std::lock_guard lock(mutex);
    if (closed) return;
    closed = true;
    beast::error_code ec;
    // Lingering for zero seconds makes close() discard unsent data and send a reset instead of the
    // normal end of stream.
    if (reset) socket.set_option(net::socket_base::linger(true, 0), ec);
    socket.shutdown(tcp::socket::shutdown_both, ec);
    socket.close(ec);
  }
  // Wakes a blocked read without closing the descriptor. From another thread only while no
  // WebSocket session runs.
  void interrupt(bool reset) {
    std::lock_guard lock(mutex);
    interrupt_locked(reset);
  }
  // The server stops: wakes and ends whatever serves the connection. Handlers posted here hold
  // a plain pointer: they live in this connection's own io_context and go with it.
  void stop_from_outside() {
    Connection* self = this;
    std::lock_guard lock(mutex);
    if (ws_mode) {
      // The session's stream is in use on the io thread, so the shutdown has to happen there too.
      net::post(ioc, [self] { self->interrupt(true); });
    } else {
      interrupt_locked(true);
    }
    // Posted rather than called directly: restart() would undo a stop() made before run(), but it
    // leaves queued handlers in place, so this one also ends a run that has yet to begin.
    net::post(ioc, [self] { self->ioc.stop(); });
  }

 private:
  void interrupt_locked(bool reset) {
    // After close_socket() the descriptor is gone, and its number may already belong to another
    // connection.
    if (closed) return;
    if (reset) {
      struct linger l{1, 0};
      ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    ::shutdown(socket.native_handle(), SHUT_RDWR);
  }
};

struct Route {
  std::string method;
  std::string path;
  FakeHandler handler;
};

std::string reason_of(int status) {
  auto r = http::obsolete_reason(http::int_to_status(static_cast<unsigned>(status)));
  return r.empty() ? std::string("Status") : std::string(r);
}

}  // namespace

struct FakeServer::Impl {
  Options options;
  // Borrowed, not owned: ca_file() still reads it later, so the certificate has to outlive the
  // server.
  const TestCertificate* cert = nullptr;
  net::ssl::context ssl_ctx{net::ssl::context::tls_server};
  net::io_context accept_ioc;
  tcp::acceptor http_acc{accept_ioc};
  tcp::acceptor https_acc{accept_ioc};
  std::uint16_t http_port = 0;
  std::uint16_t https_port = 0;
  std::thread http_thread;
  std::thread https_thread;
  std::atomic<int> accepts{0};
  int closed = 0;  // connections served to their end; guarded by mutex

  // Guards the members below it, and `closed` above. It is not held while a handler runs, a gate
  // is waited on or a socket is served, so other connections and test threads can go on meanwhile.
  mutable std::mutex mutex;
  // Wakes test threads waiting for a count to be reached; workers wait on `work_cv` instead.
  mutable std::condition_variable cv;
  bool stopping = false;
  std::vector<Route> routes;
  FakeHandler fallback;  // for requests no route matches; empty: 404
  std::vector<RecordedRequest> requests;
  std::vector<std::string> ws_frames;
  int ws_sessions = 0;
  std::vector<std::shared_ptr<Connection>> conns;  // being served or waiting for a worker
  std::deque<std::shared_ptr<Connection>> waiting;
  std::vector<std::thread> workers;
  std::condition_variable work_cv;
  int idle_workers = 0;
  // Kept so that stop() can release workers waiting in a gate that no test opened.
  std::vector<std::shared_ptr<Gate>> held_gates;

  // With port 0 the system picks a free port, which is written back to `port`. These Asio calls
  // throw on failure, so a fixed port that is already taken makes the server's constructor throw.
  void listen(tcp::acceptor& acc, std::uint16_t& port) {
    tcp::endpoint ep(net::ip::make_address("127.0.0.1"), port);
    acc.open(ep.protocol());
    acc.set_option(net::socket_base::reuse_address(true));
    acc.bind(ep);
    acc.listen();
    port = acc.local_endpoint().port();
  }

  void accept_loop(tcp::acceptor& acc, bool tls) {
    for (;;) {
      auto conn = std::make_shared<Connection>();
      beast::error_code ec;
      acc.accept(conn->socket, ec);
      std::lock_guard lock(mutex);
      // Checked before `ec`, because stop() wakes accept() by making it fail: testing the error
      // first would loop on the shut down acceptor for ever.
      if (stopping) {
        conn->close_socket(true);
        break;
      }
      if (ec) continue;  // e.g. out of descriptors for a moment
      conn->number = ++accepts;
      conn->tls = tls;
      conn->socket.set_option(tcp::no_delay(true), ec);  // as real servers do: no Nagle stalls
      conns.push_back(conn);
      waiting.push_back(conn);
      // Connections are served by reused worker threads, one at a time each; a new worker starts
      // only when every worker is busy, so a held answer never holds up another connection.
      if (waiting.size() > static_cast<std::size_t>(idle_workers)) workers.emplace_back([this] { work(); });
      work_cv.notify_one();
    }
  }

  // The mutex is held throughout except during serve(), so the idle count and the queue change
  // together. When the server stops, connections still in the queue are left unserved.
  void work() {
    std::unique_lock lock(mutex);
    for (;;) {
      ++idle_workers;
      work_cv.wait(lock, [&] { return stopping || !waiting.empty(); });
      --idle_workers;
      if (stopping) return;
      auto conn = std::move(waiting.front());
      waiting.pop_front();
      lock.unlock();
      serve(*conn);
      lock.lock();
      // Removed before `closed` is raised, so a test woken by wait_for_closed() finds the
      // connection already gone from the list.
      conns.erase(std::remove(conns.begin(), conns.end(), conn), conns.end());
      ++closed;
      cv.notify_all();
    }
  }

  void serve(Connection& conn) {
    if (conn.tls) {
      // The TLS stream only refers to the socket, which stays in the Connection where
      // stop_from_outside() and close_socket() can reach it. After a failed handshake no request
      // is recorded, yet the connection still counts as closed.
      net::ssl::stream<tcp::socket&> stream(conn.socket, ssl_ctx);
      beast::error_code ec;
      stream.handshake(net::ssl::stream_base::server, ec);
      if (!ec) serve_http(stream, conn);
    } else {
      serve_http(conn.socket, conn);
    }
    conn.close_socket(false);
  }

  RecordedRequest record(const http::request<http::string_body>& req, const Connection& conn) {
    RecordedRequest r;
    r.method = std::string(req.method_string());
    r.target = std::string(req.target());
    const auto q = r.target.find('?');
    // Without a '?' `q` is npos and substr() takes the whole target. "/rest/items?id=5" gives the
    // path "/rest/items" and the query "id=5".
    r.path = r.target.substr(0, q);
    r.query = q == std::string::npos ? std::string() : r.target.substr(q + 1);
    for (const auto& f : req) r.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
    r.body = req.body();
    r.tls = conn.tls;
    r.connection = conn.number;
    return r;
  }

  void add_request(const RecordedRequest& r) {
    {
      std::lock_guard lock(mutex);
      requests.push_back(r);
    }
    cv.notify_all();
  }

  FakeReply answer(const RecordedRequest& r) {
    FakeHandler handler;
    {
      std::lock_guard lock(mutex);
      // Searched from the newest route back, so a test can override an earlier answer by
      // registering the same method and path again. The query plays no part in the match.
      for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        if ((it->method == "*" || it->method == r.method) && it->path == r.path) {
          handler = it->handler;
          break;
        }
      }
      if (!handler) handler = fallback;
    }
    if (!handler) {
      return FakeReply::json(404, {{"code", "PGRST125"}, {"message", "Invalid path specified in request URL"},
                                   {"details", nullptr}, {"hint", nullptr}});
    }
    // Runs on a copy and without the mutex, so the handler may itself call the server's methods.
    // Handlers can run on several workers at once and must guard state they share.
    return handler(r);
  }

  // False when the server is stopping.
  bool pass_gate(const std::shared_ptr<Gate>& gate) {
    {
      // The check and the insertion share one lock with stop(): either stop() finds this gate in
      // the list and opens it, or `stopping` is seen here. Otherwise a worker could wait for ever
      // and block the join.
      std::lock_guard lock(mutex);
      if (stopping) return false;
      held_gates.push_back(gate);
    }
    gate->pass();
    std::lock_guard lock(mutex);
    return !stopping;
  }

  template <class Stream>
  void serve_http(Stream& stream, Connection& conn) {
    // Lives across requests because a read may take in the start of the next one. The parser, by
    // contrast, is made anew for each message.
    beast::flat_buffer buffer;
    for (;;) {
      http::request_parser<http::string_body> parser;
      parser.body_limit(64u * 1024 * 1024);
      beast::error_code ec;
      http::read(stream, buffer, parser, ec);
      if (ec) return;
      auto req = parser.release();
      RecordedRequest rec = record(req, conn);
      // Recorded before the answer is looked up, so a test can wait for a request whose reply is
      // still held by a gate. WebSocket upgrades count as requests too.
      add_request(rec);
      if (websocket::is_upgrade(req)) {
        run_ws(stream, req, conn);
        return;
      }
      FakeReply reply = answer(rec);
      if (reply.gate && !pass_gate(reply.gate)) return;
      using Fault = FakeReply::Fault;
      // QuietClose counts as kept here so that its head still promises keep-alive; the check after
      // the write then closes the connection all the same. The other faults, NoLength among them,
      // announce the close.
      const bool keep = req.keep_alive() && !reply.close && (reply.fault == Fault::None || reply.fault == Fault::QuietClose);
      if (!write_reply(stream, reply, keep, req.method() == http::verb::head, conn)) return;
      if (!keep || reply.fault == Fault::QuietClose) {
        close_gracefully(stream, conn);
        return;
      }
    }
  }

  template <class Stream>
  bool write_reply(Stream& stream, const FakeReply& reply, bool keep, bool head_only, Connection& conn) {
    using Fault = FakeReply::Fault;
    if (reply.fault == Fault::Drop) {
      conn.close_socket(true);
      return false;
    }
    if (reply.fault == Fault::Close) {
      close_gracefully(stream, conn);
      return false;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason_of(reply.status) + "\r\n";
    bool has_type = false;
    for (const auto& [k, v] : reply.headers) {
      if (::strcasecmp(k.c_str(), "content-type") == 0) has_type = true;
      head += k + ": " + v + "\r\n";
    }
    if (!has_type) head += "Content-Type: application/json\r\n";
    // Without a length the client can find the end of the body only by the connection closing.
    if (reply.fault != Fault::NoLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += keep ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    beast::error_code ec;
    if (reply.fault == Fault::ResetMidBody) {
      // A body of 11 bytes is announced as 11 but cut after 5, so the client is left waiting for
      // the rest when the reset comes.
      net::write(stream, net::buffer(head + reply.body.substr(0, reply.body.size() / 2)), ec);
      conn.close_socket(true);
      return false;
    }
    // An answer to HEAD announces the body's length without sending it.
    net::write(stream, net::buffer(head_only ? head : head + reply.body), ec);
    return !ec;
  }

  void close_gracefully(tcp::socket& s, Connection& conn) {
    beast::error_code ec;
    s.shutdown(tcp::socket::shutdown_send, ec);
    conn.close_socket(false);
  }

  void close_gracefully(net::ssl::stream<tcp::socket&>& s, Connection& conn) {
    // Sends the TLS close and waits for the client's own, but at most 300 ms, so a client that
    // never answers cannot hold the worker. restart() is needed because an io_context that ran out
    // of work stays stopped.
    s.async_shutdown([](beast::error_code) {});
    conn.ioc.restart();
    conn.ioc.run_for(std::chrono::milliseconds(300));
    conn.close_socket(false);
  }

  // ------------------------------------------------------------ WebSocket

  template <class Stream>
  struct WsRunner {
    // State of one session, used only on the connection's io thread and therefore without locks.
    // Beast allows one write at a time, so `writing` marks the one in flight and everything else
    // waits in `out`, `flood_left` or `pending_close`.
    Impl& impl;
    Connection& conn;
    websocket::stream<Stream&> ws;
    beast::flat_buffer buffer;
    std::deque<std::string> out;
    bool writing = false;
    bool closing = false;
    bool stalled = false;
    std::string stall_bytes;  // written as they are once the session stopped
    std::function<void()> on_stalled;
    std::string flood_text;
    int flood_left = 0;
    std::optional<websocket::close_reason> pending_close;

    WsRunner(Impl& i, Connection& c, Stream& s) : impl(i), conn(c), ws(s) {}

    // Keeps one read pending by calling itself after each message. Once a read fails it is not
    // renewed, which lets the io_context run out of work and the session end. A message that
    // arrives just as a stall begins is neither recorded nor answered.
    void read() {
      ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
        if (stalled) return finish_stall();
        if (ec) return;  // closed or dropped: run() ends when nothing is left
        std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        impl.record_ws(text);
        if (impl.options.phoenix_replies) {
          std::string reply = phoenix_reply(text);
          if (!reply.empty()) send(std::move(reply));
        }
        read();
      });
    }

    void send(std::string text) {
      // Nothing new is taken once a close was asked for; what was queued before it still goes out
      // first.
      if (closing || pending_close) return;
      out.push_back(std::move(text));
      if (!writing) write_next();
    }

    // A flood goes out only while nothing else waits: one copy of its text, however long.
    void flood(std::string text, int count) {
      if (closing || pending_close || count <= 0) return;
      flood_text = std::move(text);
      flood_left = count;
      if (!writing) write_next();
    }

    void write_next() {
      if (stalled) return;
      if (out.empty() && flood_left == 0) {
        writing = false;
        if (pending_close) do_close();
        return;
      }
      writing = true;
      ws.text(true);
      // Remembered for the handler, because send() may fill `out` during the write: judging by the
      // queue afterwards would pop a message that was never sent. The front element stays in the
      // queue until then, as the write reads from it.
      const bool flooding = out.empty();
      ws.async_write(net::buffer(flooding ? flood_text : out.front()), [this, flooding](beast::error_code ec, std::size_t) {
        if (flooding) {
          --flood_left;
        } else {
          out.pop_front();
        }
        if (ec) {
          writing = false;
          return;
        }
        write_next();
      });
    }

    // Only the first call counts. While a write is in flight the close waits in `pending_close`,
    // and write_next() starts it when the queue and any flood are used up.
    void close(int code, std::string reason) {
      if (closing || pending_close) return;
      pending_close.emplace();
      pending_close->code = static_cast<std::uint16_t>(code);
      pending_close->reason = reason;
      if (!writing) do_close();
    }

    void do_close() {
      closing = true;
      const auto cr = *pending_close;
      pending_close.reset();
      ws.async_close(cr, [](beast::error_code) {});
    }

    // Cancels the pending read; its handler finishes the stall, once the stream is quiet.
    void stall(std::string bytes, std::function<void()> done) {
      if (stalled || closing) return;
      // Set before the cancel so that the read's handler takes the stall path and write_next()
      // starts nothing more.
      stalled = true;
      stall_bytes = std::move(bytes);
      on_stalled = std::move(done);
      beast::error_code ec;
      conn.socket.cancel(ec);
    }

    void finish_stall() {
      if (!stall_bytes.empty()) {
        // Written past the stream, so that nothing follows them.
        beast::error_code ec;
        net::write(ws.next_layer(), net::buffer(stall_bytes), ec);
      }
      if (on_stalled) on_stalled();
    }

    // Answers a channel join on any topic and a heartbeat on the topic "phoenix"; an empty result
    // means no answer. The request's `ref` is handed back unchanged, or null if absent: a join of
    // "room:1" with ref "3" gets a "phx_reply" on "room:1" with ref "3" and status "ok".
    static std::string phoenix_reply(const std::string& text) {
      const json j = core::parse_json(text);
      if (!j.is_object()) return {};
      const std::string event = core::text(j, "event");
      const std::string topic = core::text(j, "topic");
      const bool join = event == "phx_join";
      const bool beat = event == "heartbeat" && topic == "phoenix";
      if (!join && !beat) return {};
      json reply = {{"topic", topic},
                    {"event", "phx_reply"},
                    {"payload", {{"response", json::object()}, {"status", "ok"}}},
                    {"ref", j.contains("ref") ? j["ref"] : json(nullptr)}};
      return core::dump_json(reply);
    }
  };

  void record_ws(const std::string& text) {
    {
      std::lock_guard lock(mutex);
      ws_frames.push_back(text);
    }
    cv.notify_all();
  }

  template <class Stream>
  void run_ws(Stream& stream, const http::request<http::string_body>& req, Connection& conn) {
    WsRunner<Stream> runner(*this, conn, stream);
    {
      // Set under the connection's lock and before the handshake, so that stop_from_outside()
      // stops touching the socket directly before the WebSocket stream takes it over.
      std::lock_guard lock(conn.mutex);
      conn.ws_mode = true;
    }
    beast::error_code ec;
    runner.ws.accept(req, ec);
    if (ec) return;
    conn.ws_send = [&runner](std::string t) { runner.send(std::move(t)); };
    conn.ws_close = [&runner](int code, std::string reason) { runner.close(code, std::move(reason)); };
    conn.ws_stall = [&runner](std::string bytes, std::function<void()> done) {
      runner.stall(std::move(bytes), std::move(done));
    };
    conn.ws_flood = [&runner](std::string text, int count) { runner.flood(std::move(text), count); };
    conn.ws_active = true;
    {
      std::lock_guard lock(mutex);
      // Raised after `ws_active`, so a test woken by wait_for_ws_sessions() can push at once:
      // newest_ws() finds the session, and the posted call waits until run() picks it up.
      ++ws_sessions;
    }
    cv.notify_all();
    // The first read has to be pending before run(), which returns immediately when there is
    // nothing to do.
    runner.read();
    conn.ioc.restart();
    conn.ioc.run();
    // From here on newest_ws() passes this connection over, and no posted call can reach the
    // runner, which is destroyed on return.
    conn.ws_active = false;
    // A stalled session keeps its connection, unread, until the server stops.
    if (runner.stalled) pass_gate(std::make_shared<Gate>());
  }

  // Newest by order of accepting, not by when the session began. Null when no session runs, in
  // which case the push, close, drop and flood calls do nothing.
  std::shared_ptr<Connection> newest_ws() {
    std::lock_guard lock(mutex);
    for (auto it = conns.rbegin(); it != conns.rend(); ++it) {
      if ((*it)->ws_active) return *it;
    }
    return nullptr;
  }

  // The order matters. `stopping` is set before the acceptors are shut down, so the woken loops
  // leave. Once they are joined, no connection or worker can be added, so the copied list is
  // complete and `workers` can be read without the lock. The joins happen without the mutex, since
  // workers need it to finish.
  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      for (auto& g : held_gates) g->open();
    }
    for (auto* acc : {&http_acc, &https_acc}) ::shutdown(acc->native_handle(), SHUT_RDWR);
    if (http_thread.joinable()) http_thread.join();
    if (https_thread.joinable()) https_thread.join();
    std::vector<std::shared_ptr<Connection>> all;
    {
      std::lock_guard lock(mutex);
      all = conns;
    }
    for (auto& c : all) c->stop_from_outside();
    work_cv.notify_all();
    for (auto& w : workers) w.join();
    beast::error_code ec;
    http_acc.close(ec);
    https_acc.close(ec);
  }
};

FakeServer::FakeServer() : FakeServer(Options{}) {}

FakeServer::FakeServer(Options options) : _impl(std::make_unique<Impl>()) {
  _impl->options = options;
  _impl->cert = options.certificate ? options.certificate : &TestCertificate::localhost();
  _impl->ssl_ctx.use_certificate_chain(net::buffer(_impl->cert->cert_pem));
  _impl->ssl_ctx.use_private_key(net::buffer(_impl->cert->key_pem), net::ssl::context::pem);
  // Only the HTTP port can be chosen; the HTTPS one starts at 0 and is picked by the system. Both
  // sockets listen before the threads start, so clients may connect as soon as the constructor
  // returns.
  _impl->http_port = options.http_port;
  _impl->listen(_impl->http_acc, _impl->http_port);
  _impl->listen(_impl->https_acc, _impl->https_port);
  _impl->http_thread = std::thread([this] { _impl->accept_loop(_impl->http_acc, false); });
  _impl->https_thread = std::thread([this] { _impl->accept_loop(_impl->https_acc, true); });
}

FakeServer::~FakeServer() { _impl->stop(); }

std::uint16_t FakeServer::http_port() const { return _impl->http_port; }
std::uint16_t FakeServer::https_port() const { return _impl->https_port; }
std::string FakeServer::http_url() const { return "http://127.0.0.1:" + std::to_string(http_port()); }
std::string FakeServer::https_url() const { return "https://127.0.0.1:" + std::to_string(https_port()); }
std::string FakeServer::ws_url() const { return "ws://127.0.0.1:" + std::to_string(http_port()); }
std::string FakeServer::wss_url() const { return "wss://127.0.0.1:" + std::to_string(https_port()); }
std::string FakeServer::ca_file() const { return _impl->cert->cert_file.string(); }

void FakeServer::on(const std::string& method, const std::string& path, FakeReply reply) {
  on(method, path, [reply](const RecordedRequest&) { return reply; });
}

void FakeServer::on(const std::string& method, const std::string& path, FakeHandler handler) {
  std::lock_guard lock(_impl->mutex);
  _impl->routes.push_back({method, path, std::move(handler)});
}

void FakeServer::otherwise(FakeHandler handler) {
  std::lock_guard lock(_impl->mutex);
  _impl->fallback = std::move(handler);
}

void FakeServer::on_sequence(const std::string& method, const std::string& path, std::vector<FakeReply> replies) {
  // Held by pointer because answer() copies the handler for each request: a counter inside the
  // lambda would start again with every copy. It has its own mutex since workers run handlers at
  // the same time.
  auto state = std::make_shared<std::pair<std::mutex, std::size_t>>();
  auto list = std::make_shared<std::vector<FakeReply>>(std::move(replies));
  on(method, path, [state, list](const RecordedRequest&) {
    std::lock_guard lock(state->first);
    if (list->empty()) return FakeReply::empty(204);
    // The last reply repeats. With three replies the fifth request has a counter of 4, and min(4,
    // 2) picks the third again.
    const std::size_t i = std::min(state->second, list->size() - 1);
    ++state->second;
    return (*list)[i];
  });
}

std::vector<RecordedRequest> FakeServer::requests() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->requests;
}

std::size_t FakeServer::request_count() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->requests.size();
}

RecordedRequest FakeServer::last() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->requests.empty() ? RecordedRequest{} : _impl->requests.back();
}

// Counts from the server's start, not from this call, so requests that came earlier are included.
// The same holds for the other waits below.
bool FakeServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(_impl->mutex);
  return _impl->cv.wait_for(lock, timeout, [&] { return _impl->requests.size() >= count; });
}

int FakeServer::accepts() const { return _impl->accepts.load(); }

bool FakeServer::wait_for_closed(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(_impl->mutex);
  return _impl->cv.wait_for(lock, timeout, [&] { return _impl->closed >= count; });
}

int FakeServer::ws_sessions() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->ws_sessions;
}

std::vector<std::string> FakeServer::ws_received() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->ws_frames;
}

bool FakeServer::wait_for_ws_frames(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(_impl->mutex);
  return _impl->cv.wait_for(lock, timeout, [&] { return _impl->ws_frames.size() >= count; });
}

bool FakeServer::wait_for_ws_sessions(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(_impl->mutex);
  return _impl->cv.wait_for(lock, timeout, [&] { return _impl->ws_sessions >= count; });
}

void FakeServer::ws_push(const std::string& text) {
  // `c` keeps the connection alive while posting. The handler gets a plain pointer because a
  // shared one, stored in the connection's own io_context, would keep the connection from ever
  // being freed if the handler never ran.
  if (auto c = _impl->newest_ws()) {
    Connection* raw = c.get();
    net::post(c->ioc, [raw, text] {
      if (raw->ws_active) raw->ws_send(text);
    });
  }
}

void FakeServer::ws_close(int code, const std::string& reason) {
  if (auto c = _impl->newest_ws()) {
    Connection* raw = c.get();
    net::post(c->ioc, [raw, code, reason] {
      if (raw->ws_active) raw->ws_close(code, reason);
    });
  }
}

// Ends the session without a close frame: the pending read fails, run() returns and the worker
// closes the socket.
void FakeServer::ws_drop() {
  if (auto c = _impl->newest_ws()) {
    Connection* raw = c.get();
    net::post(c->ioc, [raw] {
      if (raw->ws_active) raw->interrupt(true);
    });
  }
}

void FakeServer::ws_flood(const std::string& text, int count) {
  if (auto c = _impl->newest_ws()) {
    Connection* raw = c.get();
    net::post(c->ioc, [raw, text, count] {
      if (raw->ws_active) raw->ws_flood(text, count);
    });
  }
}

// Silences the newest session, after sending a close frame unless the code is 0. The code goes out
// high byte first: 1001 becomes 0x03 0xE9. The connection stays open but unread until the server
// stops.
bool FakeServer::ws_stall(int close_code) {
  if (close_code == 0) return ws_stall_after({});
  // A server's close frame: unmasked, two bytes of code.
  const char frame[] = {'\x88', '\x02', static_cast<char>(close_code >> 8), static_cast<char>(close_code & 0xff)};
  // The size is passed along because the code may contain a zero byte, as 1024 (0x04 0x00) does,
  // which would end a plain C string early.
  return ws_stall_after(std::string(frame, sizeof frame));
}

bool FakeServer::ws_stall_after(const std::string& bytes) {
  auto c = _impl->newest_ws();
  if (!c) return false;
  auto stalled = std::make_shared<std::promise<void>>();
  auto done = stalled->get_future();
  Connection* raw = c.get();
  net::post(c->ioc, [raw, bytes, stalled] {
    if (raw->ws_active) raw->ws_stall(bytes, [stalled] { stalled->set_value(); });
  });
  // Blocks until finish_stall() has run on the io thread. False means that no stall was completed
  // within five seconds, for instance because the session ended before the posted call was
  // reached.
  return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

}  // namespace torlune::test
