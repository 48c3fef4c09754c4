#pragma once
// Digests, base64 and secure random bytes (OpenSSL libcrypto on native builds).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torlune::platform {

class Crypto {
 public:
  // Lower-case hexadecimal digests.
  static std::string sha256_hex(std::string_view bytes);
  // Streams the file; nullopt when it cannot be read.
  static std::optional<std::string> sha256_file_hex(const std::filesystem::path& path);
  static std::string md5_hex(std::string_view text);

  // Standard alphabet with "=" padding.
  static std::string base64_encode(std::string_view bytes);
  // Accepts padded or unpadded text and ignores ASCII white space; nullopt for anything else.
  static std::optional<std::string> base64_decode(std::string_view text);

  // From the system's secure generator; nullopt if it fails (never a weak fallback).
  static std::optional<std::string> random_bytes(std::size_t count);
  static std::optional<std::string> random_hex(std::size_t byte_count);

  static std::string to_hex(std::string_view bytes);
};

}  // namespace torlune::platform
