#pragma once
// ChatBox: the lobby's chat panel. Seven channels behind tabs, filled from the server's history,
// the live feed (`chat_received`), the local system lines (`system_message`) and a poll of the
// party and guild chats every 6 s; the input row with its rules per tab, the whisper partners
// and the name menu; a game master's console (gm_console.hpp) with its result windows. The
// panel collapses to a chat bubble (size level 0) or grows 150 px taller (level 2); the level
// is kept in `lobby_hud.cfg` [chat] level.
//
//   auto* chat = lobby->add_child(std::make_unique<ChatBox>());
//   chat->gems_changed.connect(lobby, [lobby] { ... reread the diamonds ... });
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/connection.hpp"
#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "screens/social/chat_lines.hpp"
#include "screens/social/gm_console.hpp"
#include "ui/base_button.hpp"
#include "ui/control.hpp"
#include "ui_kit/hover_ease.hpp"

namespace torlune::ui {
class Button;
class HBoxContainer;
class Label;
class LineEdit;
class PanelContainer;
class PopupMenu;
class RichTextLabel;
}  // namespace torlune::ui

namespace torlune::ui_kit {
class DialogLayer;
}

namespace torlune::screens::social {

// The round chat bubble shown at size level 0; `dot` marks unread lines and pulses.
class BubbleIcon : public ui::BaseButton {
 public:
  static constexpr const char* PICTURE = "ui/chat/chat_bubble_white.png";
  static constexpr float DIAMETER = 52;
  BubbleIcon();
  std::string_view type_name() const override { return "BubbleIcon"; }
  void set_dot(bool on);
  bool dot() const { return _dot; }

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  ui_kit::HoverEase _hover;
  bool _dot = false;
  double _dot_time = 0;
};

class ChatBox : public ui::Control {
 public:
  static constexpr double PARTY_POLL_SECONDS = 6.0;
  static constexpr double NOTE_SECONDS = 3.5;
  static constexpr float TALL_EXTRA = 150;
  static constexpr float BUBBLE_STRIP = 58;
  static constexpr float MIN_BASE_HEIGHT = 110;
  static constexpr int HISTORY_LINES = 50;
  static constexpr int GM_WINDOW_ORDER = 70;
  // The name menu's entries, in their order.
  enum MenuEntry { WHISPER, BLOCK, REPORT, INVITE, ADD_FRIEND, PROFILE };

  ChatBox();
  std::string_view type_name() const override { return "ChatBox"; }

  engine::Signal<> gems_changed;

  // --- reading back ---
  ChatStore& store() { return _store; }
  const ChatStore& store() const { return _store; }
  ui::Button* tab(std::string_view channel) const;
  ui::Button* down_button() const { return _down; }
  ui::Button* up_button() const { return _up; }
  ui::PanelContainer* frame() const { return _frame; }
  ui::RichTextLabel* log() const { return _log; }
  ui::Label* note() const { return _note; }
  ui::LineEdit* to_field() const { return _to; }
  ui::Button* recents_button() const { return _recents_button; }
  ui::LineEdit* message_field() const { return _message; }
  ui::Button* send_button() const { return _send; }
  BubbleIcon* bubble() const { return _bubble; }
  ui::PopupMenu* name_menu() const { return _name_menu; }
  ui::PopupMenu* recent_menu() const { return _recent_menu; }
  const NameLink& menu_target() const { return _target; }
  const std::vector<Partner>& recents() const { return _recents; }
  int level() const { return _store.level; }
  bool history_loaded() const { return _loaded; }
  bool busy() const { return _busy; }
  // The GM result windows still open, oldest first.
  std::vector<ui_kit::DialogLayer*> gm_windows() const;

  // --- the panel's operations ---
  void _select(std::string_view channel);
  engine::Task _poll_party();
  engine::Task _poll_group(std::string channel);
  engine::Task _load_history();
  void _on_live(const json& message);
  void _add_message(const json& message);
  void _render();
  void _mark_tabs();
  void _set_level(int step);
  void _apply_level();
  void _on_signed_out();
  // --- input row ---
  InputFacts _facts() const;
  void _update_input_state();
  engine::Task _submit();
  void _tell_level();
  void _say(const std::string& text);
  void _open_recent();
  void _on_recent_picked(int index);
  void _on_name_clicked(const std::string& meta);
  engine::Task _on_menu(int entry);
  engine::Task _invite_from_menu(std::int64_t game_id, std::string name);
  // --- console ---
  engine::Task _gm_command(std::string text);
  void _gm_finish(const backend::RpcResult& result, const std::string& success);
  ui_kit::DialogLayer* _gm_window(const std::string& title, const std::string& text);

 protected:
  void _ready() override;
  void _exit_tree() override;

 private:
  void _build();
  void _build_tabs(ui::Control* column);
  void _build_input(ui::Control* column);
  std::int64_t _own_id() const;
  int _own_level() const;
  void _remember(const json& whisper);

  ChatStore _store;
  std::vector<Partner> _recents;
  NameLink _target;
  bool _loaded = false;
  bool _busy = false;
  bool _has_base = false;
  float _base_height = 0;
  float _placed_top = 0;
  std::uint64_t _note_serial = 0;
  std::vector<engine::Connection> _feeds;
  std::vector<engine::NodeRef> _windows;

  ui::PanelContainer* _frame = nullptr;
  std::map<std::string, ui::Button*, std::less<>> _tabs;
  ui::Button* _down = nullptr;
  ui::Button* _up = nullptr;
  ui::RichTextLabel* _log = nullptr;
  ui::PanelContainer* _note_strip = nullptr;
  ui::Label* _note = nullptr;
  ui::LineEdit* _to = nullptr;
  ui::Button* _recents_button = nullptr;
  ui::LineEdit* _message = nullptr;
  ui::Button* _send = nullptr;
  BubbleIcon* _bubble = nullptr;
  ui::PopupMenu* _name_menu = nullptr;
  ui::PopupMenu* _recent_menu = nullptr;
};

}  // namespace torlune::screens::social
