#pragma once
// `session.cfg` in the user folder: one section `session` with the login's keys and `server`,
// the backend address they belong to. Written whole each time, readable by the owner only.
#include <filesystem>
#include <optional>
#include <string>

#include "backend/auth_session.hpp"
#include "core/json.hpp"

namespace torlune::backend {

class SessionFile {
 public:
  static constexpr const char* FILE_NAME = "session.cfg";
  static constexpr const char* SECTION = "session";

  static std::filesystem::path path();
  // The stored section as a map (`server` included); nullopt when there is no file, it cannot
  // be read, or it has no `session` section. A corrupt file is left on disk as it is.
  static std::optional<json> read();
  // Replaces the file with this session and server address (mode 0600).
  static bool write(const AuthSession& session, const std::string& server);
  static void remove();
};

}  // namespace torlune::backend
