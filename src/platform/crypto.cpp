/*
 * Converts bytes to hex and base64 text and decodes base64 strictly, so that malformed input gives
 * nullopt rather than a partial result. Encoder and decoder share one alphabet, B64 in one
 * direction and b64_value in the other, and the two must stay in step. random_hex only joins
 * random_bytes to to_hex and passes a failure on.
 */
#include "platform/crypto.hpp"

// Hex and base64 text; the digests and random bytes live in each target's own file.

namespace torlune::platform {
namespace {

constexpr char B64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of B64: the position of a digit in that table, or -1 for any other byte, "=" and white
// space included.
int b64_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Crypto::to_hex(std::string_view bytes) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Iterating as unsigned char keeps c >> 4 within 0 to 15; a negative char would index outside
  // HEX. Byte 0xAF gives "af".
  for (unsigned char c : bytes) {
    out.push_back(HEX[c >> 4]);
    out.push_back(HEX[c & 15]);
  }
  return out;
}

std::string Crypto::base64_encode(std::string_view bytes) {
  std::string out;
  // Every started group of three bytes becomes four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {B64[v >> 18], B64[(v >> 12) & 63], B64[(v >> 6) & 63], B64[v & 63]};
  }
  const std::size_t rest = bytes.size() - i;
  // One byte left fills two digits, the second padded with four zero bits: "M" is 77, which splits
  // into 19 and 16 and gives "TQ==". Two bytes left fill three digits with two zero bits at the
  // end.
  if (rest == 1) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += {B64[v >> 18], B64[(v >> 12) & 63], '=', '='};
  } else if (rest == 2) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {B64[v >> 18], B64[(v >> 12) & 63], B64[(v >> 6) & 63], '='};
  }
  return out;
}

// Works in two passes: the first drops white space, counts padding and rejects stray characters,
// the second turns the digits into bytes. Empty text decodes to an empty string, not to nullopt.
std::optional<std::string> Crypto::base64_decode(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  std::size_t pad = 0;
  for (unsigned char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      ++pad;
      continue;
    }
    if (pad || b64_value(c) < 0) return std::nullopt;  // a digit after padding, or a stray character
    digits.push_back(static_cast<char>(c));
  }
  const std::size_t tail = digits.size() % 4;
  // A single digit beyond a group of four carries 6 bits, too few for a byte. Padding may be left
  // out, but if present it must complete the group: "TQ" and "TQ==" pass, "TQ=" does not.
  if (tail == 1 || pad > 2 || (pad && (digits.size() + pad) % 4 != 0)) return std::nullopt;
  std::string out;
  out.reserve(digits.size() / 4 * 3 + 2);
  unsigned acc = 0;
  int bits = 0;
  for (unsigned char c : digits) {
    // Old bits run off the top of acc on long input, which does no harm: at most the lowest 12
    // bits are still needed here.
    acc = (acc << 6) | static_cast<unsigned>(b64_value(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  // For "TQ" 4 bits remain and are zero; "TR" leaves a 1 there and is refused, so two different
  // digit strings cannot stand for the same bytes.
  if (acc & ((1u << bits) - 1)) return std::nullopt;  // leftover bits must be zero
  return out;
}

// The result has two characters per byte: 16 bytes give 32.
std::optional<std::string> Crypto::random_hex(std::size_t byte_count) {
  auto bytes = random_bytes(byte_count);
  if (!bytes) return std::nullopt;
  return to_hex(*bytes);
}

}  // namespace torlune::platform
