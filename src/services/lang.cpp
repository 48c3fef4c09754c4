/*
 * Picks the Thai or English form of a text by a code asked for on each call: from the set source,
 * else the settings, else "th".
 */
#include "services/lang.hpp"

#include "services/game_settings.hpp"

namespace torlune::services {
namespace {
// Built on first use, so it is ready whenever `set_source` is called.
Lang::Source& source() {
    static Lang::Source s;
    return s;
}
}  // namespace

std::string Lang::code() {
    const auto& s = source();
    if (s) return s();
    if (const GameSettings* settings = GameSettings::instance()) return settings->get_text("language");
    return std::string("th");
}

bool Lang::is_thai() { return code() == "th"; }

std::string Lang::t(std::string_view english, std::string_view thai) {
    return std::string(is_thai() ? thai : english);
}

void Lang::set_source(Source s) { source() = std::move(s); }

}  // namespace torlune::services
