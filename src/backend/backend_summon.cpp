// Summon banners (read straight from their table) and pulls.
#include "backend/backend.hpp"

namespace torlune::backend {

Reply<RpcResult> Backend::fetch_banners_sorted() {
  co_return co_await _request(BANNERS_PATH, "GET", nullptr, true);
}

Reply<RpcResult> Backend::gacha_pull(std::string banner, int count, std::string currency) {
  json args = {{"p_banner", banner}, {"p_count", count}, {"p_currency", currency}};
  RpcResult r = co_await call_rpc("gacha_pull", std::move(args));
  if (r.ok_map() && _save.is_object() && _save.contains("player") && _save["player"].is_object()) {
    json& player = _save["player"];
    // The answer's balances are the new balances, not differences.
    for (const char* field : {"gems", "rubies", "gold"}) {
      if (auto it = r.data.find(field); it != r.data.end() && !it->is_null()) player[field] = _num(*it);
    }
    save_updated.emit();
  }
  co_return r;
}

}  // namespace torlune::backend
