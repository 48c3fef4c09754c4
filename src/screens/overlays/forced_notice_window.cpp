/*
 * Turns each forced sign-out event into a named layer under the host node, unless one is already
 * showing there. The layer builds its dialog once it is ready. Its button starts a coroutine that
 * waits for the backend's reconnect, removes the notice and then changes the screen.
 */
#include "screens/overlays/forced_notice_window.hpp"

#include "backend/backend.hpp"
#include "engine/scene_tree.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/start/login_screen.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using ui_kit::UIKit;

ForcedNoticeWindow::ForcedNoticeWindow(backend::ForcedNotice notice) : _notice(std::move(notice)) {
  set_name(NODE_NAME);
  set_layer(backend::ForcedNotice::LAYER);
}

engine::Connection ForcedNoticeWindow::watch(engine::Node* host) {
  return Backend::instance().forced_sign_out.connect(host, [host](const backend::ForcedSignOut& event) {
    // An event that comes while a notice is up is dropped, so the first notice keeps its text.
    if (find(host)) return;  // one notice at a time
    host->add_child(std::make_unique<ForcedNoticeWindow>(backend::ForcedNotice::for_event(event)));
  });
}

// A notice already queued for deletion counts as gone, so a new sign-out in that short span still
// gets its own window.
ForcedNoticeWindow* ForcedNoticeWindow::find(engine::Node* host) {
  auto* w = host ? host->get_node<ForcedNoticeWindow>(NODE_NAME) : nullptr;
  return w && !w->is_queued_for_deletion() ? w : nullptr;
}

void ForcedNoticeWindow::_ready() {
  auto* cover = make_child<ui::Control>("Cover");
  cover->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  cover->set_mouse_filter(ui::MouseFilter::Ignore);
  _dialog = UIKit::make_dialog(cover, _notice.title, 0.88f, false);
  ui::Control* panel = _dialog->panel();
  // With all four anchors at the centre, the offsets are distances from it: a width of 540 runs
  // from -270 to 270, a height of 300 from -150 to 150.
  for (int s = 0; s < 4; ++s) panel->set_anchor(ui::Side(s), 0.5f);
  panel->set_offset(ui::SIDE_LEFT, -WIDTH / 2);
  panel->set_offset(ui::SIDE_RIGHT, WIDTH / 2);
  panel->set_offset(ui::SIDE_TOP, -HEIGHT / 2);
  panel->set_offset(ui::SIDE_BOTTOM, HEIGHT / 2);
  ui::VBoxContainer* column = _dialog->content();
  column->set_separation(14);
  _message = column->make_child<ui::Label>(_notice.message, "Message");
  _message->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _message->set_horizontal_alignment(ui::HAlign::Center);
  _message->set_custom_minimum_size({440, 90});
  _message->set_font_size(17);
  _reconnect = column->make_child<ui::Button>(_notice.button, "Reconnect");
  UIKit::style_primary(_reconnect, 20);
  _reconnect->set_focus_mode(ui::FocusMode::None);
  _reconnect->set_custom_minimum_size({250, 58});
  _reconnect->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  _reconnect->pressed.connect(this, [this] { engine::start(this, _on_reconnect()); });
  _dialog->show();
}

engine::Task ForcedNoticeWindow::_on_reconnect() {
  // Disabled before the wait, so a second press can't start another reconnect. It is not enabled
  // again, because both outcomes remove the notice.
  _reconnect->set_disabled(true);
  auto reply = Backend::instance().reconnect();
  const bool back = co_await reply;
  // The tree is fetched while this node is still in it, then used after queue_free().
  engine::SceneTree& t = tree();
  queue_free();
  t.change_screen(back ? MainLobby::SCREEN : LoginScreen::SCREEN);
}

}  // namespace torlune::screens
