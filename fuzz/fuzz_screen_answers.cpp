// libFuzzer target: server answers as the screens read them. Any bytes that parse as JSON go to
// the market page as a browse answer (laid out for a frame), to the mail window's reward readers,
// to the guild window's rule and number readers and to the lobby's check-in count, without a crash
// or a task ending by an exception; every reward tile the mail readers make has an amount.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "backend/backend.hpp"
#include "core/log.hpp"
#include "engine/scene_tree.hpp"
#include "engine/task.hpp"
#include "render/canvas_layer.hpp"
#include "screens/guild/guild_window.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/items/market_page.hpp"
#include "screens/social/mail_window.hpp"

namespace {

using namespace torlune;

struct Page {
  engine::SceneTree tree;
  screens::MarketPage* page = nullptr;
  Page() {
    core::set_log_quiet(true);
    engine::set_task_failure_hook([](const std::string&) { std::abort(); });
    render::set_canvas_size(tree, {1152, 648});
    tree.register_screen(screens::MarketPage::SCREEN, [] { return std::make_unique<screens::MarketPage>(); });
    tree.change_screen(screens::MarketPage::SCREEN);
    for (int i = 0; i < 3; ++i) tree.step(1.0 / 60);
    page = dynamic_cast<screens::MarketPage*>(tree.current_screen());
    if (!page) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Page p;
  const json answer = core::parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (answer.is_discarded()) return 0;

  p.page->_show_market_answer(answer);
  p.tree.step(1.0 / 60);

  using screens::social::MailWindow;
  for (const json* bundle : {&answer, &core::any(answer, "rewards")})
    for (const auto& e : MailWindow::reward_entries(*bundle))
      if (e.amount.empty()) std::abort();
  std::vector<json> bundles;
  if (answer.is_array())
    for (const json& m : answer) bundles.push_back(core::any(m, "rewards"));
  MailWindow::reward_entries(MailWindow::merge_rewards(bundles));

  using screens::guild::GuildWindow;
  for (const char* key : {"donate_daily", "create_gold", "power_per_level", "rejoin_hours"}) GuildWindow::rule(answer, key);
  for (const char* key : {"level", "members", "slots", "join_mode", "emblem", "at"}) GuildWindow::whole(answer, key);

  auto& be = backend::Backend::instance();
  be.checkin = answer;
  if (screens::MainLobby::_checkin_count() < 0) std::abort();
  be.checkin = json::object();
  return 0;
}
