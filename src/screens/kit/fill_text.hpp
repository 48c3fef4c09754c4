#pragma once
// Fills a player text's %d and %s in the order given ("Phase %d", "Stage %s is coming soon.").
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace torlune::screens {

namespace detail {
inline long long fill_arg(int v) { return v; }
inline long long fill_arg(long v) { return v; }
inline long long fill_arg(long long v) { return v; }
inline const char* fill_arg(const std::string& v) { return v.c_str(); }
inline const char* fill_arg(const char* v) { return v; }
}  // namespace detail

// The pattern's %d take whole numbers, its %s texts; the pattern is the system's own text.
template <class... Args>
std::string fill(const std::string& pattern, const Args&... args) {
  std::string p;
  // Whole numbers travel as long long: widen every %d.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    p += pattern[i];
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 'd') p += "ll";
      else if (pattern[i + 1] == '%') p += pattern[++i];
    }
  }
  const int n = std::snprintf(nullptr, 0, p.c_str(), detail::fill_arg(args)...);
  if (n <= 0) return pattern;
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), p.c_str(), detail::fill_arg(args)...);
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

}  // namespace torlune::screens
