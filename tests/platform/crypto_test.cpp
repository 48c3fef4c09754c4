// Digests, base64 and random bytes against known values.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/crypto.hpp"
#include "test_dir.hpp"

namespace torlune::platform {
namespace {

// Checks the digest, base64 and random functions against fixed values, against each other, and on
// input they must refuse. Failure is told apart from an empty result throughout: a missing file or
// broken text gives no value, while empty input gives a real one.
TEST(Crypto, DigestsMatchKnownValues) {
  struct Case {
    const char* text;
    const char* sha256;
    const char* md5;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "900150983cd24fb0d6963f7d28e17f72"},
      {"hello", "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824", "5d41402abc4b2a76b9719d911017c592"},
      {"สวัสดี", nullptr, "93e2ea9d56d97ea1ef50beb5c0939014"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The Thai row has no SHA-256 to compare with and checks only the MD5 of its UTF-8 bytes.
    if (c.sha256) { EXPECT_EQ(Crypto::sha256_hex(c.text), c.sha256); }
    EXPECT_EQ(Crypto::md5_hex(c.text), c.md5);
  }
}

TEST(Crypto, FileDigestStreamsTheWholeFile) {
  test::TempUserDir dir;
  std::string big;
  // i * 7 alone would repeat every 256 bytes. The shifted term moves the pattern on by one every
  // 512 bytes, so a chunk that was read twice or out of order would change the digest.
  for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>(i * 7 + (i >> 9)));  // several read chunks
  const auto path = dir.path() / "pack_b2_linux.pck";
  std::ofstream(path, std::ios::binary) << big;
  EXPECT_EQ(Crypto::sha256_file_hex(path), Crypto::sha256_hex(big));
  const auto empty = dir.path() / "empty.bin";
  std::ofstream(empty, std::ios::binary).flush();
  EXPECT_EQ(Crypto::sha256_file_hex(empty), Crypto::sha256_hex(""));
  EXPECT_EQ(Crypto::sha256_file_hex(dir.path() / "missing.pck"), std::nullopt);
  EXPECT_EQ(Crypto::sha256_file_hex(dir.path()), std::nullopt) << "a folder is not a file";
}

TEST(Crypto, Base64RoundTripsAndRefusesBrokenText) {
  struct Case {
    std::string plain;
    const char* encoded;
  };
  // The last row gives its length explicitly, because it contains a zero byte that would otherwise
  // end the string.
  const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"hello", "aGVsbG8="},
                        {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(Crypto::base64_encode(c.plain), c.encoded);
    EXPECT_EQ(Crypto::base64_decode(c.encoded), c.plain);
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(Crypto::base64_decode(Crypto::base64_encode(all)), all);
  // Unpadded and line-wrapped text is accepted.
  EXPECT_EQ(Crypto::base64_decode("aGVsbG8"), "hello");
  EXPECT_EQ(Crypto::base64_decode("aGVs\r\nbG8="), "hello");
  // "Zh==" is refused for its leftover bits: one byte needs only two bits of the second character,
  // and h sets one of the other four, while the g in "Zg==" leaves them zero.
  for (const char* bad : {"a", "a===", "Zg=a", "ab$c", "Zm9v=", "Zh==", "====", "Z==="}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Crypto::base64_decode(bad), std::nullopt);
  }
}

TEST(Crypto, RandomBytesHaveTheLengthAndDiffer) {
  const auto a = Crypto::random_bytes(32);
  const auto b = Crypto::random_bytes(32);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 32u);
  EXPECT_NE(*a, *b);
  const auto hex = Crypto::random_hex(16);
  ASSERT_TRUE(hex);
  EXPECT_EQ(hex->size(), 32u);
  EXPECT_EQ(hex->find_first_not_of("0123456789abcdef"), std::string::npos);
  // Zero bytes is a valid request and gives an empty string, not a missing value.
  EXPECT_EQ(Crypto::random_bytes(0), std::string());
}

}  // namespace
}  // namespace torlune::platform
