/*
 * Answers HTTP requests on the loopback address without blocking the caller. listen() opens the
 * socket, and each poll() then accepts waiting connections, reads towards a whole request line,
 * passes it to the handler and sends the answer; whatever is unfinished stays in _conns for the
 * next call. A connection goes from reading to answered, to shut on our side, to closed, and its
 * time limits count from when it was accepted. stop() closes everything at once, pending answers
 * included.
 */
#include "platform/socket_loopback_listener.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "core/clock.hpp"

namespace torlune::platform {
namespace {

void set_non_blocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// "GET /cb?code=1 HTTP/1.1" gives method "GET", target "/cb?code=1", path "/cb" and query
// "code=1". A line without a space becomes the method and leaves the other parts empty; nothing is
// refused here.
LoopbackRequest parse_line(const std::string& line) {
  LoopbackRequest r;
  r.request_line = line;
  const auto sp1 = line.find(' ');
  r.method = line.substr(0, sp1);
  if (sp1 != std::string::npos) {
    const auto sp2 = line.find(' ', sp1 + 1);
    r.target = line.substr(sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
  }
  const auto q = r.target.find('?');
  r.path = r.target.substr(0, q);
  if (q != std::string::npos) r.query = r.target.substr(q + 1);
  return r;
}

}  // namespace

SocketLoopbackListener::SocketLoopbackListener(std::function<std::int64_t()> clock) : _clock(std::move(clock)) {
  if (!_clock) _clock = [] { return core::monotonic_ms(); };
}

SocketLoopbackListener::~SocketLoopbackListener() { stop(); }

bool SocketLoopbackListener::listen(std::uint16_t port) {
  // Drops the old socket and its connections first, even if the new bind then fails.
  stop();
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);  // rebinding after TIME_WAIT only
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return false;
  }
  // For port 0 the system picks a free port, so the real number is read back for port().
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // Lets accept4 return at once when nobody is waiting; its SOCK_NONBLOCK flag applies only to the
  // accepted socket.
  set_non_blocking(fd);
  _fd = fd;
  _port = ntohs(addr.sin_port);
  return true;
}

void SocketLoopbackListener::stop() {
  for (auto& c : _conns) ::close(c.fd);
  _conns.clear();
  if (_fd >= 0) ::close(_fd);
  // With _fd at -1 a second stop(), as from the destructor, does not close the same descriptor
  // number again.
  _fd = -1;
  _port = 0;
}

void SocketLoopbackListener::_accept_waiting() {
  // Once the table is full, further clients wait in the kernel's queue until poll() has freed a
  // slot.
  while (_conns.size() < MAX_CONNECTIONS) {
    const int fd = ::accept4(_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // EAGAIN: nobody waiting (other errors: try again next frame)
    _conns.push_back({fd, _clock(), {}, {}, false});
  }
}

bool SocketLoopbackListener::_read(Conn& c) {
  char buf[2048];
  for (;;) {
    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n > 0) {
      c.in.append(buf, static_cast<size_t>(n));
      // Stops a fast sender from holding the loop. The buffer can reach 8192 + 2048 = 10240 bytes
      // at most.
      if (c.in.size() > MAX_LINE) return true;
      continue;
    }
    if (n == 0) return false;
    // No data for now, or an interrupted call, keeps the connection for the next poll(); other
    // errors count as a lost peer.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  }
}

bool SocketLoopbackListener::_flush(Conn& c) {
  while (!c.out.empty()) {
    // Without MSG_NOSIGNAL, sending to a closed peer raises SIGPIPE, which ends the process by
    // default.
    const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
    if (n > 0) {
      c.out.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
    c.out.clear();  // the peer is gone: nothing more to send
  }
  return true;
}

std::string SocketLoopbackListener::_response(int status, const std::string& html) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
         "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(html.size()) +
         "\r\nConnection: close\r\n\r\n" + html;
}

int SocketLoopbackListener::poll(const Handler& handler) {
  if (_fd < 0) return 0;
  _accept_waiting();
  int answered = 0;
  const std::int64_t now = _clock();
  for (auto it = _conns.begin(); it != _conns.end();) {
    Conn& c = *it;
    bool done = false;
    if (!c.answered) {
      const bool alive = _read(c);
      // Looked for before alive is tested, because a peer may send its request and shut its
      // sending side at once; it still gets its answer.
      const auto eol = c.in.find("\r\n");
      // Only the request line is awaited. Headers are not parsed, and what arrives of them is
      // thrown away while draining.
      if (eol != std::string::npos && eol <= MAX_LINE) {
        const LoopbackAnswer a = handler ? handler(parse_line(c.in.substr(0, eol))) : LoopbackAnswer{404, {}};
        c.out = _response(a.status, a.html);
        c.answered = true;
        ++answered;
      } else if (c.in.size() > MAX_LINE || now - c.since_ms > READ_LIMIT_MS) {
        // A 400 sent here does not add to the returned count, which covers only complete request
        // lines.
        c.out = _response(400, "<!doctype html><title>Bad Request</title>");
        c.answered = true;
      } else if (!alive) {
        done = true;
      }
    }
    // A partial send leaves the rest in out and comes back here on the next poll().
    if (c.answered && !c.shut && _flush(c)) {
      // Shut our side, then read until the peer closes: closing with unread input would reset the
      // connection and could destroy the answer before the browser reads it.
      ::shutdown(c.fd, SHUT_WR);
      c.shut = true;
    }
    if (c.shut) {
      // Drained bytes are of no use; clearing them keeps the buffer from growing.
      c.in.clear();
      // Twice the read limit, 6000 ms after accepting, frees the slot of a peer that never closes.
      if (!_read(c) || now - c.since_ms > 2 * READ_LIMIT_MS) done = true;
    } else if (c.answered && now - c.since_ms > 2 * READ_LIMIT_MS) {
      done = true;  // the peer never reads its answer
    }
    if (done) {
      ::close(c.fd);
      it = _conns.erase(it);
    } else {
      ++it;
    }
  }
  return answered;
}

}  // namespace torlune::platform
