/*
 * Adds a modal notice under the backend's host node for each forced sign-out event. The dialog is
 * built in _ready() from the notice passed to the constructor. Pressing its button runs
 * _reconnect(), whose result picks the next screen.
 */
#include "screens/overlays/forced_sign_out_notice.hpp"

#include "backend/backend.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using ui_kit::UIKit;

ForcedSignOutNotice::ForcedSignOutNotice(backend::ForcedNotice notice)
    : CanvasLayer(LAYER, "ForcedSignOutNotice"), _notice(std::move(notice)) {
  // Keeps the notice and its button working while the tree is paused.
  set_process_mode(engine::ProcessMode::Always);
}

void ForcedSignOutNotice::install(backend::Backend& be, engine::Node* owner) {
  be.forced_sign_out.connect(owner, [&be](const backend::ForcedSignOut& event) {
    // The host is looked up when the event fires, not at install time. Without one, the event
    // shows nothing.
    engine::Node* host = be.host();
    if (!host) return;
    host->add_child(std::make_unique<ForcedSignOutNotice>(backend::ForcedNotice::for_event(event)));
  });
}

void ForcedSignOutNotice::_ready() {
  auto* cover = make_child<ui::Control>("Host");
  cover->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  cover->set_mouse_filter(ui::MouseFilter::Ignore);

  _dialog = UIKit::make_dialog(cover, _notice.title, SHADE, /*closable=*/false);
  ui::PanelContainer* panel = _dialog->panel();
  // The preset moves the anchors to the centre, so it has to come before the offsets, which then
  // span -270 to 270 across and -150 to 150 down.
  panel->set_anchors_and_offsets_preset(ui::LayoutPreset::Center);
  panel->set_offset(ui::SIDE_LEFT, -PANEL_W / 2);
  panel->set_offset(ui::SIDE_TOP, -PANEL_H / 2);
  panel->set_offset(ui::SIDE_RIGHT, PANEL_W / 2);
  panel->set_offset(ui::SIDE_BOTTOM, PANEL_H / 2);
  ui::VBoxContainer* content = _dialog->content();
  content->set_separation(SEPARATION);

  _message = content->make_child<ui::Label>(_notice.message, "Message");
  _message->set_autowrap_mode(ui::AutowrapMode::Word);
  _message->set_horizontal_alignment(render::HAlign::Center);
  _message->set_custom_minimum_size({MESSAGE_W, MESSAGE_H});
  _message->set_font_size(MESSAGE_FONT_SIZE);

  _button = content->make_child<ui::Button>(_notice.button, "Reconnect");
  UIKit::style_primary(_button, BUTTON_FONT_SIZE);
  _button->set_custom_minimum_size({BUTTON_W, BUTTON_H});
  _button->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  _button->set_focus_mode(ui::FocusMode::None);
  _button->pressed.connect(this, [this] { engine::start(this, _reconnect()); });

  _dialog->show();
}

// Waits for the backend's yes or no. Either answer closes this notice, so a failed attempt leads
// to the sign-in screen and not to a retry here.
engine::Task ForcedSignOutNotice::_reconnect() {
  // Blocks a second press while the first attempt is still waiting.
  _button->set_disabled(true);
  auto attempt = backend::Backend::instance().reconnect();
  const bool back = co_await attempt;
  // The notice goes first, then the screen below it changes.
  engine::SceneTree& t = tree();
  queue_free();
  t.change_screen(back ? LOBBY_SCREEN : SIGN_IN_SCREEN);
}

}  // namespace torlune::screens
