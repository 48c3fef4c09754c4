/*
 * Keeps the login in a config file and, when a hosting page exists, also as JSON in the page's
 * storage. write fills one section, saves it and copies the same section to the page; remove
 * clears both places. read loads both copies and returns one of them whole, never a mix, chosen by
 * expiry_of.
 */
#include "backend/session_file.hpp"

#include <system_error>

#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "services/web_bridge.hpp"

namespace torlune::backend {

std::filesystem::path SessionFile::path() { return core::user_path(FILE_NAME); }

namespace {
// `expires_at` as an integer: a number, or a text of digits; anything else counts as 0.
std::int64_t expiry_of(const json& section) {
  const auto it = section.find("expires_at");
  if (it == section.end()) return 0;
  if (it->is_number()) return core::to_int(*it, 0);  // past the integer range: clamped to it
  if (it->is_string()) {
    try {
      std::size_t used = 0;
      const std::string text = it->get<std::string>();
      // stoll throws on a text without a number or past its range, and stops at the first foreign
      // character: "12x" uses 2 of 3 characters and so counts as 0.
      const long long v = std::stoll(text, &used);
      return used == text.size() ? v : 0;
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

std::optional<json> read_file_section() {
  core::ConfigFile cfg;
  if (cfg.load(SessionFile::path()) != core::ConfigFile::LoadResult::Ok || !cfg.has_section(SessionFile::SECTION))
    return std::nullopt;
  json section = json::object();
  for (const auto& key : cfg.get_section_keys(SessionFile::SECTION))
    section[key] = cfg.get_value(SessionFile::SECTION, key);
  return section;
}
}  // namespace

json SessionFile::read_mirror() {
  services::WebBridge& page = services::WebBridge::current();
  if (!page.has_page()) return json::object();
  const auto text = page.storage_get(SESSION_MIRROR_KEY);
  if (!text || text->empty()) return json::object();
  // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
  // as an empty map.
  json parsed = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  return parsed.is_object() ? parsed : json::object();
}

std::optional<json> SessionFile::read() {
  std::optional<json> file = read_file_section();
  json mirror = read_mirror();
  // Equal expiries keep the file's section.
  if (!mirror.empty() && (!file || expiry_of(mirror) > expiry_of(*file))) return mirror;
  return file;
}

bool SessionFile::write(const AuthSession& session, const std::string& server, int* error) {
  core::ConfigFile cfg;
  const json keys = session.to_json();
  // In the login's own order, so the file reads like the session.
  for (const char* key : {"access_token", "refresh_token", "expires_at", "user_id", "email", "is_anonymous",
                          "pending_email"}) {
    // The ConfigFile starts empty, so a key the session lacks is absent from the new file too, and
    // no older value survives.
    if (keys.contains(key)) cfg.set_value(SECTION, key, keys[key]);
  }
  cfg.set_value(SECTION, "server", server);
  const bool ok = cfg.save(path(), /*private_file=*/true, error);
  if (!ok) core::log_warn("backend: could not write the session file");
  services::WebBridge& page = services::WebBridge::current();
  // The mirror is written even when the file could not be saved, so a later read can still find
  // this login.
  if (page.has_page()) {
    json mirror = json::object();
    for (const auto& key : cfg.get_section_keys(SECTION)) mirror[key] = cfg.get_value(SECTION, key);
    page.storage_set(SESSION_MIRROR_KEY, mirror.dump());
  }
  return ok;
}

void SessionFile::remove() {
  std::error_code ec;
  // The error_code form does not throw when the delete fails, so the mirror below is still
  // cleared.
  std::filesystem::remove(path(), ec);
  services::WebBridge& page = services::WebBridge::current();
  if (page.has_page()) page.storage_remove(SESSION_MIRROR_KEY);
}

}  // namespace torlune::backend
