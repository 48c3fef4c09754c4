/*
 * Fixed answers; the script given to `eval` is discarded unread.
 */
#include "platform/page.hpp"

namespace torlune::platform {

bool Page::present() { return false; }

std::optional<std::string> Page::eval(const std::string&) { return std::nullopt; }

}  // namespace torlune::platform
