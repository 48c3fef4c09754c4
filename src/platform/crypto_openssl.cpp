/*
 * Computes digests and random bytes with libcrypto. Text already in memory is hashed in one call
 * through digest_hex, while a file is fed through a digest context block by block, so its size
 * does not matter for memory. Both ways end in to_hex.
 */
#include "platform/crypto.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <fstream>
#include <memory>

// Digests and secure random bytes through OpenSSL's libcrypto (native builds).
namespace torlune::platform {
namespace {

// The buffer fits the largest digest OpenSSL has; len tells how much was filled, 32 bytes for
// SHA-256 and 16 for MD5, so only that part is converted.
std::string digest_hex(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &len, md, nullptr);
  return Crypto::to_hex(std::string_view(reinterpret_cast<const char*>(out), len));
}

}  // namespace

std::string Crypto::sha256_hex(std::string_view bytes) { return digest_hex(EVP_sha256(), bytes); }

std::string Crypto::md5_hex(std::string_view text) { return digest_hex(EVP_md5(), text); }

std::optional<std::string> Crypto::sha256_file_hex(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The context is freed on every return path below.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || !EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr)) return std::nullopt;
  std::array<char, 64 * 1024> buf;
  while (in) {
    in.read(buf.data(), buf.size());
    const auto n = in.gcount();
    // The last read usually comes up short and sets the stream's fail state, yet its bytes still
    // count: a file of 100000 bytes arrives as 65536 and then 34464. An empty file adds nothing
    // and gets the digest of empty input.
    if (n > 0) EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<size_t>(n));
  }
  // Reaching the end also sets failbit, so only bad() tells a real read error from a normal
  // finish.
  if (in.bad()) return std::nullopt;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_DigestFinal_ex(ctx.get(), out, &len);
  return to_hex(std::string_view(reinterpret_cast<const char*>(out), len));
}

std::optional<std::string> Crypto::random_bytes(std::size_t count) {
  std::string out(count, '\0');
  // A count of zero skips the generator and yields an empty string; any return value but 1 means
  // the bytes must not be used.
  if (count && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    return std::nullopt;
  }
  return out;
}

}  // namespace torlune::platform
