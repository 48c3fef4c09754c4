// libFuzzer target: the per-user configuration file parser. Any bytes must parse or be refused
// without a crash, and whatever parses must survive a write and a re-read unchanged. The reading
// that keeps what it can of a damaged file must always leave a file that parses as a whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::size_t> bad_lines;
  const auto readable = torlune::core::ConfigFile::parse_readable(text, bad_lines);
  const auto whole = torlune::core::ConfigFile::parse(readable.to_text());
  if (!whole || whole->to_text() != readable.to_text()) std::abort();
  auto cfg = torlune::core::ConfigFile::parse(text);
  if (cfg.has_value() != bad_lines.empty()) std::abort();  // strict refuses exactly when a line is dropped
  if (!cfg) return 0;
  if (cfg->to_text() != readable.to_text()) std::abort();
  std::string once = cfg->to_text();
  auto again = torlune::core::ConfigFile::parse(once);
  if (!again) std::abort();  // what we write must read back
  if (again->to_text() != once) std::abort();
  for (const auto& section : cfg->get_sections())
    for (const auto& key : cfg->get_section_keys(section))
      if (cfg->get_value(section, key) != again->get_value(section, key)) std::abort();
  return 0;
}
