// libFuzzer target: the save the server answers, as the save cache reads it. Any bytes that parse
// as JSON must copy the team into the formations file, and give the premium time and the check-in
// state, without a crash; what the team copy leaves must be a file that reads back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/save_rules.hpp"
#include "core/config_file.hpp"
#include "core/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torlune;
  const json save = core::parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (save.is_discarded()) return 0;
  core::ConfigFile cfg;
  cfg.set_value("other", "kept", 1);
  backend::SaveRules::copy_team(save, cfg, "main_team");
  const auto back = core::ConfigFile::parse(cfg.to_text());
  if (!back || back->to_text() != cfg.to_text()) std::abort();
  if (back->get_value("other", "kept") != 1) std::abort();
  const double until = backend::SaveRules::premium_until_unix(save);
  if (!std::isfinite(until)) std::abort();
  backend::SaveRules::is_checkin_state(core::object(save, "checkin"));
  backend::SaveRules::parse_utc(core::text(core::object(save, "player"), "premium_until"));
  return 0;
}
