#pragma once
// Filling the "%s" and "%d" places of a player text in order (the Thai and English forms of a
// text put their values in different places, so the values go in after `t` chose the form).
#include <initializer_list>
#include <string>
#include <string_view>

namespace torlune::screens {

inline std::string fill(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string out;
  out.reserve(pattern.size() + 16);
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
        next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace torlune::screens
