/*
 * Reads a whole status file as text, picks two kB lines out of it and gives both figures in
 * megabytes, or nothing at all when one is missing.
 */
#include "core/process_memory.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace torlune::core {
namespace {
// The kB figure of the line starting `key` ("VmHWM:\t  123456 kB"), or none.
std::optional<double> kb_field(std::string_view text, std::string_view key) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    // The colon must follow the key directly, or a longer field name with the same beginning would
    // match.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      std::size_t p = key.size() + 1;
      while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
      std::size_t q = p;
      while (q < line.size() && line[q] >= '0' && line[q] <= '9') ++q;
      // Up to 15 digits fit a double exactly.
      if (q == p || q - p > 15) return std::nullopt;
      if (line.substr(q) != " kB") return std::nullopt;
      // strtod needs a terminating zero, which a slice of the text lacks.
      return std::strtod(std::string(line.substr(p, q - p)).c_str(), nullptr);
    }
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<MemoryUse> memory_use_from(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  // Streamed to the end rather than read by size, since files under /proc report a size of 0.
  text << in.rdbuf();
  return memory_use_in(text.str());
}
}  // namespace

std::optional<MemoryUse> memory_use_in(std::string_view status_text) {
  const std::optional<double> peak = kb_field(status_text, "VmHWM");
  const std::optional<double> resident = kb_field(status_text, "VmRSS");
  if (!peak || !resident) return std::nullopt;
  // 125952 kB, for example, becomes 123.0 MB.
  return MemoryUse{*peak / 1024.0, *resident / 1024.0};
}

std::optional<MemoryUse> memory_use() { return memory_use_from("/proc/self/status"); }
std::optional<MemoryUse> memory_use_of(int pid) { return memory_use_from("/proc/" + std::to_string(pid) + "/status"); }

std::string memory_use_text(const MemoryUse& use) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "peak %.1f MB, resident %.1f MB", use.peak_mb, use.resident_mb);
  return buf;
}

}  // namespace torlune::core
