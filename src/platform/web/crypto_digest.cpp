/*
 * Computes SHA-256 and MD5 digests as hex text and fetches random bytes. A Hasher cuts input of
 * any length into 64-byte blocks and feeds them to a digest object, which folds each block into
 * its running state h. finish() adds the padding and the length, and digest() is the real result
 * only after that. Text in memory and files read in pieces take the same path, with a new Hasher
 * and digest for each message.
 */
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <fstream>

#include "platform/crypto.hpp"

// SHA-256 and MD5 written out (the browser's SubtleCrypto is asynchronous only), and secure random
// bytes from getentropy, which the browser serves from crypto.getRandomValues.
namespace torlune::platform {
namespace {

// n must stay within 1 to 31, here and in rotl: at 0 or 32 one of the shifts would be by the full
// width, which is undefined in C++.
std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Pads and feeds 64-byte blocks; `big_endian` picks SHA-256's length and word order over MD5's.
template <class Block>
class Hasher {
 public:
  Hasher(Block block, bool big_endian) : _block(block), _big(big_endian) {}
  void update(const unsigned char* p, std::size_t n) {
    _length += n;
    while (n) {
      // How the input is split does not change the result. With 60 bytes waiting, 10 more fill the
      // block with 4, run it, and leave 6 in the buffer.
      const std::size_t take = std::min(n, 64 - _used);
      std::memcpy(_buf + _used, p, take);
      _used += take, p += take, n -= take;
      if (_used == 64) _block(_buf), _used = 0;
    }
  }
  void finish() {
    // Taken before padding, because update() counts the padding bytes into _length too.
    const std::uint64_t bits = _length * 8;
    unsigned char pad = 0x80;
    // One 0x80 byte, then zeros up to position 56, leave 8 bytes for the length. A 55-byte message
    // still fits one block; with 56 bytes the zeros run through the end of that block and into a
    // second.
    update(&pad, 1);
    pad = 0;
    while (_used != 56) update(&pad, 1);
    unsigned char len[8];
    // A 3-byte message has 24 bits: the big-endian form ends in 0x18, the little-endian one begins
    // with it.
    for (int i = 0; i < 8; ++i) len[i] = static_cast<unsigned char>(bits >> (_big ? 56 - 8 * i : 8 * i));
    // These 8 bytes complete the block, so it is processed at once and nothing stays behind in the
    // buffer.
    update(len, 8);
  }

 private:
  Block _block;
  bool _big;
  unsigned char _buf[64];
  std::size_t _used = 0;
  std::uint64_t _length = 0;
};

struct Sha256 {
  std::array<std::uint32_t, 8> h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  void operator()(const unsigned char* b) {
    static constexpr std::uint32_t K[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::uint32_t w[64];
    // The first byte is the highest: 61 62 63 80 becomes 0x61626380.
    for (int i = 0; i < 16; ++i)
      w[i] = std::uint32_t(b[4 * i]) << 24 | std::uint32_t(b[4 * i + 1]) << 16 | std::uint32_t(b[4 * i + 2]) << 8 |
             b[4 * i + 3];
    // Stretches the 16 words of the block to 64, each made from four earlier ones: w[16] comes
    // from w[0], w[1], w[9] and w[14].
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // These are copies, so h keeps its values from before the block for the addition at the end.
    auto [a, bb, c, d, e, f, g, hh] = h;
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
      const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & bb) ^ (a & c) ^ (bb & c));
      // The order matters: going from hh down to a, each variable takes its neighbour's value
      // before that one is overwritten.
      hh = g, g = f, f = e, e = d + t1, d = c, c = bb, bb = a, a = t1 + t2;
    }
    const std::uint32_t add[8] = {a, bb, c, d, e, f, g, hh};
    for (int i = 0; i < 8; ++i) h[i] += add[i];
  }
  std::string digest() const {
    std::string out;
    // Gives 32 raw bytes, high byte first in each word; hex comes later from to_hex.
    for (std::uint32_t v : h)
      for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>(v >> s));
    return out;
  }
};

struct Md5 {
  std::array<std::uint32_t, 4> h{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  void operator()(const unsigned char* b) {
    static constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    std::uint32_t m[16];
    // Low byte first, unlike SHA-256: 01 02 03 04 becomes 0x04030201.
    for (int i = 0; i < 16; ++i)
      m[i] = std::uint32_t(b[4 * i]) | std::uint32_t(b[4 * i + 1]) << 8 | std::uint32_t(b[4 * i + 2]) << 16 |
             std::uint32_t(b[4 * i + 3]) << 24;
    auto [a, bb, c, d] = h;
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f;
      // Picks the message word for this step. Each round of 16 steps uses all 16 words once in an
      // order of its own: in the second, i = 16 gives 81 % 16 = 1 and i = 17 gives 86 % 16 = 6.
      int g;
      if (i < 16) f = (bb & c) | (~bb & d), g = i;
      else if (i < 32) f = (d & bb) | (~d & c), g = (5 * i + 1) % 16;
      else if (i < 48) f = bb ^ c ^ d, g = (3 * i + 5) % 16;
      else f = c ^ (bb | ~d), g = (7 * i) % 16;
      // The sine table, floor(|sin(i + 1)| * 2^32), built once.
      static const auto T = [] {
        std::array<std::uint32_t, 64> t{};
        // The angle is in radians; k = 0 gives 0xd76aa478.
        for (int k = 0; k < 64; ++k) t[k] = static_cast<std::uint32_t>(std::fabs(std::sin(k + 1.0)) * 4294967296.0);
        return t;
      }();
      // Holds the old d, which becomes the new a. The old a is still needed for the sum below, so
      // it is replaced last.
      const std::uint32_t tmp = d;
      d = c, c = bb;
      bb = bb + rotl(a + f + T[i] + m[g], S[i]);
      a = tmp;
    }
    h[0] += a, h[1] += bb, h[2] += c, h[3] += d;
  }
  std::string digest() const {
    std::string out;
    for (std::uint32_t v : h)
      for (int s = 0; s < 32; s += 8) out.push_back(static_cast<char>(v >> s));
    return out;
  }
};

template <class Digest>
std::string hash_hex(std::string_view bytes, bool big_endian) {
  Digest d;
  // Hasher keeps a copy of its callback, so the lambda refers to d. Given d itself, it would
  // update the copy and leave this one in its starting state.
  Hasher hasher([&d](const unsigned char* b) { d(b); }, big_endian);
  hasher.update(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  hasher.finish();
  return Crypto::to_hex(d.digest());
}

}  // namespace

// The flag has to fit the digest type, true for Sha256 and false for Md5. Nothing checks the pair,
// and a mismatch would give a wrong digest without an error.
std::string Crypto::sha256_hex(std::string_view bytes) { return hash_hex<Sha256>(bytes, true); }

std::string Crypto::md5_hex(std::string_view text) { return hash_hex<Md5>(text, false); }

std::optional<std::string> Crypto::sha256_file_hex(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 d;
  Hasher hasher([&d](const unsigned char* b) { d(b); }, true);
  std::array<char, 64 * 1024> buf;
  while (in) {
    in.read(buf.data(), buf.size());
    // The last, short read sets the stream's fail state but still delivers bytes, so they are
    // hashed before the loop tests the stream again.
    const auto n = in.gcount();
    if (n > 0) hasher.update(reinterpret_cast<const unsigned char*>(buf.data()), static_cast<std::size_t>(n));
  }
  // A read error ends the loop just as the end of the file does. Without this test the digest of a
  // part would pass for that of the whole file.
  if (in.bad()) return std::nullopt;
  hasher.finish();
  return to_hex(d.digest());
}

std::optional<std::string> Crypto::random_bytes(std::size_t count) {
  std::string out(count, '\0');
  // getentropy serves at most 256 bytes a call.
  for (std::size_t at = 0; at < count; at += 256) {
    // 600 bytes are fetched as 256, 256 and 88. If one call fails, the caller gets nothing instead
    // of a string whose tail is still zeros.
    if (::getentropy(out.data() + at, std::min<std::size_t>(256, count - at)) != 0) return std::nullopt;
  }
  return out;
}

}  // namespace torlune::platform
