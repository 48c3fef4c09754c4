// The lobby's chat panel through the GL back end with Thai and English lines: the General,
// Whisper, System and Notice tabs, the tall and the bubble sizes, the name menu, and a game
// master's help and reports windows, in English and Thai at two window sizes. Each picture is
// written to $TORLUNE_TEST_ARTIFACTS to be looked at; the pixels checked are the panel's dark
// ground where its frame stands and the town showing through once it folds to the bubble.
#include <gtest/gtest.h>

#include "../chat_script.hpp"
#include "lobby_gl_fixture.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/social/chat_box.hpp"
#include "ui/button.hpp"
#include "ui/line_edit.hpp"
#include "ui/panel_container.hpp"
#include "ui/popup_menu.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace {

using namespace torlune;
using screens::MainLobby;
using screens::social::ChatBox;

struct ChatPanelGl : test::LobbyGlTest {
  void shoot(int w, int h) {
    const Player player{.script = [](test::SignInFixture& f) { test::script_chat(f.net.server, 3); }};
    each_language(w, h, player, [&](test::SignInFixture& f, MainLobby* lobby, const std::string& tag) {
      auto* chat = dynamic_cast<ChatBox*>(lobby->chat_panel());
      ASSERT_NE(chat, nullptr);
      ASSERT_TRUE(f.run_until([&] { return f.net.requests_to("/rest/v1/game_config").size() == 1; }));
      f.settle();
      f.h.advance(1.0);

      const auto shot = [&](const std::string& name) {
        f.h.frames(2);
        const render::Image img = render(f.h.tree);
        save_artifact(img, "chat_" + name + "_" + tag);
        return img;
      };
      chat->_set_level(1);  // the tall panel shows more of the history
      const render::Image general = shot("general");
      const engine::Rect2 frame = chat->frame()->global_rect();
      const auto ground = general.pixel(int(frame.position.x + 6), int(frame.end().y - 6));
      EXPECT_LT(ground.r + ground.g + ground.b, 3 * 60) << "the panel's dark ground";
      chat->_select("whisper");
      chat->to_field()->set_text("สมชาย");
      shot("whisper");
      chat->_select("system");
      shot("system");
      chat->_select("announce");
      shot("notice");
      chat->_select("general");
      chat->_set_level(-1);
      chat->_say(services::Lang::is_thai() ? "ส่งรายงานแล้ว ขอบคุณ" : "Report sent. Thank you.");
      shot("standard_note");
      chat->_on_name_clicked("p:8:สมชาย");
      shot("name_menu");
      chat->name_menu()->close();
      for (const char* command : {"/help", "/reports"}) {
        chat->message_field()->set_text(command);
        chat->send_button()->pressed.emit();
        f.settle();
        ASSERT_FALSE(chat->gm_windows().empty()) << command;
        shot(std::string("console_") + (command + 1));
        for (auto* window : chat->gm_windows()) window->hide();
        f.h.frame();
      }
      chat->_set_level(-1);
      f.net.backend().chat_received.emit(test::chat_line_of(1600, "shout", 8, "สมชาย", "ตะโกน!"));
      f.h.advance(0.3);
      const render::Image bubble = shot("bubble");
      const auto over_town = bubble.pixel(int(frame.position.x + frame.size.x * 0.6f), int(frame.position.y + 8));
      EXPECT_NE(over_town, ground) << "the folded panel shows the town behind it";
    });
  }
};

TEST_F(ChatPanelGl, At1152x648) {
  if (open_window(1152, 648)) shoot(1152, 648);
}

TEST_F(ChatPanelGl, At1920x1080) {
  if (open_window(1920, 1080)) shoot(1920, 1080);
}

}  // namespace
