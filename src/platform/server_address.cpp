/*
 * Splits a URL into the parts a connection needs. parse_server_address removes one of two accepted
 * schemes, cuts the rest into authority and target, then takes host and port out of the authority.
 * A refusal at any step gives nullopt, never a half-filled address.
 */
#include "platform/server_address.hpp"

#include <arpa/inet.h>
#include <strings.h>

namespace torlune::platform {
namespace {

// "scheme://" at the start of the address: the rest after it.
std::optional<std::string> after_scheme(const std::string& url, std::string_view scheme) {
  const std::string prefix = std::string(scheme) + "://";
  if (url.size() < prefix.size() || ::strncasecmp(url.c_str(), prefix.c_str(), prefix.size()) != 0) return std::nullopt;
  return url.substr(prefix.size());
}

}  // namespace

std::optional<ServerAddress> parse_server_address(const std::string& url, std::string_view tls_scheme,
                                                  std::string_view plain_scheme) {
  ServerAddress a;
  std::optional<std::string> rest = after_scheme(url, tls_scheme);
  a.tls = rest.has_value();
  if (!rest) rest = after_scheme(url, plain_scheme);
  if (!rest) return std::nullopt;
  // Covers the whole url, even a fragment that is dropped later. A line break let through into
  // host_header or target could start a header line of its own in a request.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return std::nullopt;
  }
  // "host:8080/a?b#c" splits into the authority "host:8080" and the tail "/a?b#c", which ends up
  // as the target "/a?b".
  const auto end = rest->find_first_of("/?#");
  const std::string authority = rest->substr(0, end);
  std::string tail = end == std::string::npos ? std::string() : rest->substr(end);
  if (const auto hash = tail.find('#'); hash != std::string::npos) tail.resize(hash);
  // A query straight after the host gets its slash here: "?q=1" becomes "/?q=1".
  a.target = tail.empty() || tail[0] != '/' ? "/" + tail : tail;
  if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
  a.host_header = authority;
  std::string port;
  bool has_port = false;
  // The colons inside an IPv6 address are not port separators, so the brackets mark its end:
  // "[::1]:8080" gives host "::1" and port "8080", while "[::1]x" is refused.
  if (authority[0] == '[') {
    const auto close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    a.host = authority.substr(1, close - 1);
    const std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      port = after.substr(1);
      has_port = true;
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string::npos) {
    a.host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    has_port = true;
  } else {
    a.host = authority;
  }
  if (a.host.empty()) return std::nullopt;
  if (has_port) {
    // With one to five digits and nothing else, stoi below cannot throw or overflow.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int n = std::stoi(port);
    if (n < 1 || n > 65535) return std::nullopt;
    // Written back from the number, so "0080" becomes "80".
    a.port = std::to_string(n);
  } else {
    a.port = a.tls ? "443" : "80";
  }
  return a;
}

bool is_ip_literal(const std::string& host) {
  // 16 bytes hold an IPv6 address, the larger of the two. inet_pton knows no brackets, so pass
  // host and not host_header.
  unsigned char buf[16];
  return ::inet_pton(AF_INET, host.c_str(), buf) == 1 || ::inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

}  // namespace torlune::platform
