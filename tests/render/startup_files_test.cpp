// Asset files are read whole in one call: every byte, in order, whatever the size or content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "render/vfs.hpp"
#include "test_dir.hpp"

namespace torlune::render {
namespace {

namespace fs = std::filesystem;

// An empty file and a missing file must differ: the first gives a result with no bytes, the second
// gives no result.
TEST(ReadFileBytes, GivesBackEveryByteOfFilesOfAnySize) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // 307207 bytes: the extra 7 means a read that drops a partial last block is caught.
  std::string big(300 * 1024 + 7, '\0');
  // The pattern repeats after 251 bytes, a prime, so swapped or repeated blocks of a power-of-two
  // size do not match it.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131) % 251);
  const Case cases[] = {
      {"empty", ""},
      {"text", "a few words\n"},
      {"zeros and high bytes", std::string("\0\xff\0\x80 end", 8)},
      {"larger than any stream buffer", big},
  };
  test::TempUserDir dir;
  for (const auto& c : cases) {
    const fs::path p = dir.path() / c.name;
    std::ofstream(p, std::ios::binary) << c.bytes;
    const auto got = read_file_bytes(p);
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(std::string(got->begin(), got->end()), c.bytes) << c.name;
  }
  EXPECT_FALSE(read_file_bytes(dir.path() / "missing"));
}

}  // namespace
}  // namespace torlune::render
