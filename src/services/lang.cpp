#include "services/lang.hpp"

namespace torlune::services {
namespace {
Lang::Source& source() {
    static Lang::Source s;
    return s;
}
}  // namespace

std::string Lang::code() {
    const auto& s = source();
    return s ? s() : std::string("th");
}

bool Lang::is_thai() { return code() == "th"; }

std::string Lang::t(std::string_view english, std::string_view thai) {
    return std::string(is_thai() ? thai : english);
}

void Lang::set_source(Source s) { source() = std::move(s); }

}  // namespace torlune::services
