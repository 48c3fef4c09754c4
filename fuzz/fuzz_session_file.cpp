// libFuzzer target: session.cfg as it lies in the user folder. Any bytes must read as a stored
// session or as none without a crash, and a session read from them must write and read back the
// same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "backend/auth_session.hpp"
#include "backend/session_file.hpp"
#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "scratch_dir.hpp"

namespace {
const std::filesystem::path& fuzz_dir() { return torlune::fuzz::user_dir("session"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torlune;
  fuzz_dir();
  const auto path = backend::SessionFile::path();
  // A write that fails (a full disk) says nothing about the reading: the input is skipped.
  if (!core::write_file_atomic(path, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  const auto section = backend::SessionFile::read();
  if (!section) return 0;
  if (!section->is_object()) std::abort();
  const backend::AuthSession session = backend::AuthSession::from_stored(*section);
  const std::string server = core::text(*section, "server");
  if (!backend::SessionFile::write(session, server)) return 0;
  const auto again = backend::SessionFile::read();
  if (!again || backend::AuthSession::from_stored(*again).to_json() != session.to_json()) std::abort();
  if (core::text(*again, "server") != server) std::abort();
  return 0;
}
