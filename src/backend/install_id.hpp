#pragma once
// The installation id of `install.cfg` ([install] id): 20 lower-case hex characters made once
// per installation from 10 random bytes.
#include <string>

namespace torlune::backend {

class InstallId {
 public:
  static constexpr const char* FILE_NAME = "install.cfg";
  // The stored id, or a new one (written to the file) when it is missing, shorter than 8
  // characters or the file cannot be read.
  static std::string read_or_make();
};

}  // namespace torlune::backend
