#include "platform/socket_loopback_listener.hpp"

// A page cannot listen on a port: the web sign-in gets its answer from the pop-up window instead,
// so this listener never starts.
namespace torlune::platform {

SocketLoopbackListener::SocketLoopbackListener(std::function<std::int64_t()> clock) : _clock(std::move(clock)) {}

SocketLoopbackListener::~SocketLoopbackListener() = default;

bool SocketLoopbackListener::listen(std::uint16_t) { return false; }

void SocketLoopbackListener::stop() {}

int SocketLoopbackListener::poll(const Handler&) { return 0; }

}  // namespace torlune::platform
