#pragma once
// `session.cfg` in the user folder: one section `session` with the login's keys and `server`,
// the backend address they belong to. Written whole each time, readable by the owner only.
// Inside a hosting page the same section is mirrored as JSON in the page's local storage under
// `tl_session` (a page's files may not outlive the tab), written and cleared with the file; on
// reading, the mirror wins when there is no file or its `expires_at` is later.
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
  static constexpr const char* SESSION_MIRROR_KEY = "tl_session";

  static std::filesystem::path path();
  // The stored section as a map (`server` included); nullopt when there is no file, it cannot
  // be read, or it has no `session` section, and no usable mirror. A corrupt file is left on
  // disk as it is.
  static std::optional<json> read();
  // Replaces the file with this session and server address (mode 0600), and the mirror. On
  // failure `error`, when given, gets the cause (an errno value such as ENOSPC).
  static bool write(const AuthSession& session, const std::string& server, int* error = nullptr);
  // Deletes the file and clears the mirror.
  static void remove();

  // The mirror alone: a map, empty when it is missing, empty, unreadable or not a map (and
  // always without a page).
  static json read_mirror();
};

}  // namespace torlune::backend
