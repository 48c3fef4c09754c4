#pragma once
// The frame-rate overlay's health ping through the backend client: the keep-alive pool when it is
// usable, else a one-shot request of the given HTTP client.
#include "backend/backend.hpp"
#include "platform/http_client.hpp"
#include "screens/overlays/ping_link.hpp"

namespace torlune::screens {

class BackendPingLink final : public PingLink {
 public:
  BackendPingLink(backend::Backend& backend, platform::HttpClient& http) : _be(backend), _http(http) {}

  bool is_configured() const override { return _be.is_configured(); }
  bool pipe_usable() const override { return _be._pipe_usable(); }
  std::string base_url() const override { return _be.supabase_url(); }
  std::string api_key() const override { return _be.supabase_key(); }
  engine::Reply<HealthAnswer> get(const HealthRequest& request) override;

 private:
  backend::Backend& _be;
  platform::HttpClient& _http;
};

}  // namespace torlune::screens
