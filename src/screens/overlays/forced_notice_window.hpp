#pragma once
// ForcedNoticeWindow: the notice that covers every screen after a forced sign-out (another
// device, an expired login, a ban, maintenance, a game master's kick). A drawing layer at 250
// under the backend's node, so it stays when the screen below changes; a standard window without
// a close button whose only way out is Reconnect: the lobby when the stored session and the save
// come back, else the sign-in screen.
//
//   ForcedNoticeWindow::watch(backend_host);   // once, when the backend's node is in the tree
#include "backend/forced_notice.hpp"
#include "engine/connection.hpp"
#include "engine/task.hpp"
#include "render/canvas_layer.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::screens {

class ForcedNoticeWindow : public render::CanvasLayer {
 public:
  static constexpr const char* NODE_NAME = "ForcedNotice";
  static constexpr float WIDTH = 540;
  static constexpr float HEIGHT = 300;

  explicit ForcedNoticeWindow(backend::ForcedNotice notice);
  std::string_view type_name() const override { return "ForcedNoticeWindow"; }

  // Shows a notice under `host` for every forced sign-out (at most one at a time).
  static engine::Connection watch(engine::Node* host);
  // The notice under `host`, or null.
  static ForcedNoticeWindow* find(engine::Node* host);

  const backend::ForcedNotice& notice() const { return _notice; }
  ui_kit::DialogLayer* dialog() const { return _dialog; }
  ui::Label* message() const { return _message; }
  ui::Button* reconnect_button() const { return _reconnect; }

 protected:
  void _ready() override;

 private:
  engine::Task _on_reconnect();

  backend::ForcedNotice _notice;
  ui_kit::DialogLayer* _dialog = nullptr;
  ui::Label* _message = nullptr;
  ui::Button* _reconnect = nullptr;
};

}  // namespace torlune::screens
