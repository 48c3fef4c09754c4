#include "backend/session_file.hpp"

#include <system_error>

#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"

namespace torlune::backend {

std::filesystem::path SessionFile::path() { return core::user_path(FILE_NAME); }

std::optional<json> SessionFile::read() {
  core::ConfigFile cfg;
  if (cfg.load(path()) != core::ConfigFile::LoadResult::Ok || !cfg.has_section(SECTION)) return std::nullopt;
  json section = json::object();
  for (const auto& key : cfg.get_section_keys(SECTION)) section[key] = cfg.get_value(SECTION, key);
  return section;
}

bool SessionFile::write(const AuthSession& session, const std::string& server) {
  core::ConfigFile cfg;
  const json keys = session.to_json();
  // In the login's own order, so the file reads like the session.
  for (const char* key : {"access_token", "refresh_token", "expires_at", "user_id", "email", "is_anonymous",
                          "pending_email"}) {
    if (keys.contains(key)) cfg.set_value(SECTION, key, keys[key]);
  }
  cfg.set_value(SECTION, "server", server);
  const bool ok = cfg.save(path(), /*private_file=*/true);
  if (!ok) core::log_warn("backend: could not write the session file");
  return ok;
}

void SessionFile::remove() {
  std::error_code ec;
  std::filesystem::remove(path(), ec);
}

}  // namespace torlune::backend
