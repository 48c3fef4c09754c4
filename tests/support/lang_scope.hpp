#pragma once
// Fixes the language of player texts for one test ("en" or "th"); afterwards no source is set.
#include <string>

#include "services/lang.hpp"

namespace torlune::test {

class LangScope {
 public:
  explicit LangScope(std::string code) {
    services::Lang::set_source([code = std::move(code)] { return code; });
  }
  ~LangScope() { services::Lang::set_source(nullptr); }
  LangScope(const LangScope&) = delete;
  LangScope& operator=(const LangScope&) = delete;
};

}  // namespace torlune::test
