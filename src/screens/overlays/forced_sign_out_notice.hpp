#pragma once
// ForcedSignOutNotice: the window that covers every screen after the player was signed out
// without asking (another device, an expired login, a ban, maintenance, a game master's kick).
// Drawing layer 250, a child of the backend's node so that it stays while screens change, a
// standard dialog with a dark shade and no close button, and one way out: Reconnect, which
// brings the player back to the lobby when the stored session still works, else to sign-in.
#include "backend/forced_notice.hpp"
#include "engine/task.hpp"
#include "render/canvas_layer.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::backend {
class Backend;
}

namespace torlune::screens {

class ForcedSignOutNotice : public render::CanvasLayer {
 public:
  static constexpr int LAYER = backend::ForcedNotice::LAYER;
  static constexpr float SHADE = 0.88f;
  static constexpr float PANEL_W = 540, PANEL_H = 300;
  static constexpr int SEPARATION = 14;
  static constexpr float MESSAGE_W = 440, MESSAGE_H = 90;
  static constexpr int MESSAGE_FONT_SIZE = 17;
  static constexpr float BUTTON_W = 250, BUTTON_H = 58;
  static constexpr int BUTTON_FONT_SIZE = 20;
  static constexpr const char* LOBBY_SCREEN = "lobby/MainLobby";
  static constexpr const char* SIGN_IN_SCREEN = "lobby/LoginScreen";

  explicit ForcedSignOutNotice(backend::ForcedNotice notice);
  std::string_view type_name() const override { return "ForcedSignOutNotice"; }

  // From now on every forced sign-out of `backend` puts a notice under the backend's node. The
  // connection lives as long as `owner` (the backend's node).
  static void install(backend::Backend& backend, engine::Node* owner);

  ui_kit::DialogLayer* dialog() const { return _dialog; }
  ui::Label* message() const { return _message; }
  ui::Button* reconnect_button() const { return _button; }
  const backend::ForcedNotice& notice() const { return _notice; }

 protected:
  void _ready() override;

 private:
  engine::Task _reconnect();

  backend::ForcedNotice _notice;
  ui_kit::DialogLayer* _dialog = nullptr;
  ui::Label* _message = nullptr;
  ui::Button* _button = nullptr;
};

}  // namespace torlune::screens
