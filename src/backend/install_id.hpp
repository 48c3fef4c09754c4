#pragma once
// The installation id of `install.cfg` ([install] id): 20 lower-case hex characters made once
// per installation from 10 random bytes.
#include <cstddef>
#include <string>

namespace torlune::backend {

class InstallId {
 public:
  static constexpr const char* FILE_NAME = "install.cfg";
  // Stored ids outside these lengths are not ours (ours have 20 characters).
  static constexpr std::size_t MIN_LENGTH = 8;
  static constexpr std::size_t MAX_LENGTH = 64;
  // The stored id, or a new one (written to the file) when it is missing, shorter than 8 or
  // longer than 64 characters, or the file cannot be read (the damaged file is kept beside it).
  static std::string read_or_make();
};

}  // namespace torlune::backend
