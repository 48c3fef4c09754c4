#pragma once
// The parts of a server address ("https://host:port/path?query", "wss://..."), as the native
// HTTP connection and the WebSocket client connect with them.
#include <optional>
#include <string>
#include <string_view>

namespace torlune::platform {

struct ServerAddress {
  bool tls = false;
  std::string host;         // for the name lookup and the certificate check (IPv6 without brackets)
  std::string port;         // the scheme's default when the address names none
  std::string host_header;  // the address's own authority, for the Host header
  std::string target;       // path and query, "/" at least; a fragment is dropped
};

// Nothing for another scheme, a control character or space anywhere, a user part, an empty
// host or a port that is not a number from 1 to 65535. Schemes compare without letter case.
std::optional<ServerAddress> parse_server_address(const std::string& url, std::string_view tls_scheme,
                                                  std::string_view plain_scheme);

// A numeric IPv4 or IPv6 address (no server name to send or check).
bool is_ip_literal(const std::string& host);

}  // namespace torlune::platform
