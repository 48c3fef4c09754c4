#pragma once
// A fresh user data folder for one test, removed afterwards.
#include <filesystem>

namespace torlune::test {

class TempUserDir {
 public:
  TempUserDir();
  ~TempUserDir();
  TempUserDir(const TempUserDir&) = delete;
  TempUserDir& operator=(const TempUserDir&) = delete;
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace torlune::test
