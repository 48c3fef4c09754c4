/*
 * Keeps the installed PingLink in a function-local static, null until set_current() stores one;
 * current() lends a raw pointer without ownership.
 */
#include "screens/overlays/ping_link.hpp"

namespace torlune::screens {

namespace {
std::shared_ptr<PingLink>& slot() {
  static std::shared_ptr<PingLink> link;
  return link;
}
}  // namespace

PingLink* PingLink::current() { return slot().get(); }
std::shared_ptr<PingLink> PingLink::current_shared() { return slot(); }
void PingLink::set_current(std::shared_ptr<PingLink> link) { slot() = std::move(link); }

}  // namespace torlune::screens
