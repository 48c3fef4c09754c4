/*
 * Passes language questions and text choice on to services::Lang.
 */
#include "data/tr.hpp"

#include "services/lang.hpp"

namespace torlune::data {

bool is_thai() { return services::Lang::is_thai(); }

void set_language(std::string_view code) {
  // Copies the code, since the source may be called after the caller's text is gone.
  services::Lang::set_source([c = std::string(code)] { return c; });
}

std::string tr(std::string_view en, std::string_view th) { return services::Lang::t(en, th); }

}  // namespace torlune::data
