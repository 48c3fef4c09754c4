#include "backend/referral_file.hpp"

#include <system_error>

#include "core/config_file.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"

namespace torlune::backend {

std::string ReferralFile::read() {
  core::ConfigFile cfg;
  if (cfg.load(core::user_path(FILE_NAME)) != core::ConfigFile::LoadResult::Ok) return {};
  const json v = cfg.get_value(SECTION, KEY);
  if (!v.is_string()) return {};
  // The file is outside input like the page address: a code that would not have been written
  // (too long, blank) is not sent either.
  return clean(v.get_ref<const std::string&>()).value_or(std::string());
}

bool ReferralFile::write(const std::string& code) {
  core::ConfigFile cfg;
  cfg.set_value(SECTION, KEY, code);
  return cfg.save(core::user_path(FILE_NAME));
}

void ReferralFile::remove() {
  std::error_code ec;
  std::filesystem::remove(core::user_path(FILE_NAME), ec);
}

std::optional<std::string> ReferralFile::clean(std::string_view raw) {
  std::string code = core::trim(raw);
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (code.empty() || core::utf8_length(code) > MAX_CODE) return std::nullopt;
  return code;
}

}  // namespace torlune::backend
