/*
 * Gives a test its own user folder under the system temp directory and removes it afterwards. The
 * process id and random suffix keep parallel runs apart.
 */
#include "test_dir.hpp"

#include <unistd.h>

#include "core/rng.hpp"
#include "core/user_dir.hpp"

namespace torlune::test {
namespace fs = std::filesystem;

TempUserDir::TempUserDir() {
  _path = fs::temp_directory_path() /
          ("torlune_test_" + std::to_string(::getpid()) + "_" + core::Rng::process().random_hex(6));
  fs::create_directories(_path);
  core::set_user_dir_override(_path);
}

TempUserDir::~TempUserDir() {
  core::clear_user_dir_override();
  // With an error_code, a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  fs::remove_all(_path, ec);
}

}  // namespace torlune::test
