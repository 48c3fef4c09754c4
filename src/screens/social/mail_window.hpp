#pragma once
// MailWindow ("MailWindow"): the player's mailbox. The list of the mails the server holds, the
// text and attached rewards of the chosen mail, and Claim, Claim all and Delete. It holds no mail
// of its own: it shows and changes the shared `MailBox` cache. `closed` (of `ClosingWindow`)
// follows the close button (the lobby then reads the mail again for its badge); a window freed
// directly emits nothing.
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "render/texture.hpp"
#include "screens/common/closing_window.hpp"
#include "screens/social/profile_parts.hpp"
#include "ui/box_container.hpp"

namespace torlune::screens::social {

// One reward as a tile shows it.
struct RewardEntry {
  std::string picture;  // the picture's path
  std::string emblem;   // the drawn stand-in while the picture is missing: a currency key or the item id
  std::string amount;   // the short amount on the tile
  std::string tooltip;
  std::string hero;  // a hero shard's hero id, else empty
};

class RewardTile : public ui::Control {
 public:
  RewardTile(const RewardEntry& entry, bool dimmed);
  std::string_view type_name() const override { return "RewardTile"; }
  const RewardEntry& entry() const { return _entry; }
  bool dimmed() const { return _dimmed; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  RewardEntry _entry;
  bool _dimmed;
  render::TexturePtr _picture;
};

class MailWindow : public SocialWindow, public ClosingWindow {
 public:
  static constexpr const char* WINDOW_NAME = "MailWindow";
  static constexpr int ORDER = 65;
  static constexpr float TILE = 72;
  static constexpr float LIST_WIDTH = 300;
  static constexpr float ROW_HEIGHT = 62;
  static constexpr std::int64_t THAI_OFFSET = 25200;

  MailWindow();
  std::string_view type_name() const override { return "MailWindow"; }
  // The signal, not the frame's flag of the same name.
  using ClosingWindow::closed;

  // "12K", "1.5M", "9999".
  static std::string short_amount(std::int64_t amount);
  static std::string item_name(const std::string& item_id);
  // "05/03  14:07" in Thai time.
  static std::string date_text(std::int64_t unix_seconds);
  // Whole days left, raised, never below 0.
  static std::int64_t days_left(std::int64_t expires_at, std::int64_t now);
  static std::vector<RewardEntry> reward_entries(const json& bundle);
  // The sum of the bundles: currencies above 0 added, item counts added per id.
  static json merge_rewards(const std::vector<json>& bundles);
  static bool needs_attention(const json& mail);
  // The player text of a failed claim or delete (the error comes lower-cased).
  static std::string error_text(const std::string& error);

  int selected() const { return _selected; }
  bool busy() const { return _busy; }
  ui::Label* message() const { return _message; }
  ui::Button* claim_all_button() const { return _claim_all; }
  ui::Control* action_slot() const { return _actions; }
  ui::Control* list() const { return _list; }
  // The rows of the mails: one per mail, built while in view (null while the box is empty).
  ui_kit::VirtualList* rows() const { return _rows; }
  // The row of the mail at an index of the box, while it is built.
  ui::Button* row(int index) const;
  ui::Control* detail() const { return _detail; }
  ui_kit::DialogLayer* received() const { return _received; }
  // The tiles of the last rewards dialog.
  std::vector<RewardTile*> received_tiles() const;

  void _rebuild();
  void _select(int index);
  void _claim_selected();
  void _claim_all_pressed();
  void _delete_selected();
  void _show_received(const json& bundle);

 protected:
  void _ready() override;
  void _on_closed() override { closed.emit(); }

 private:
  engine::Task _load();
  engine::Task _claim_task(std::int64_t id, std::string title);
  engine::Task _claim_all_task();
  engine::Task _delete_task(std::int64_t id);
  std::unique_ptr<ui::Control> _make_row(int index);
  void _show_detail(const json& mail);
  void _detail_text(const std::string& text);
  ui::Button* _action(const std::string& text, const std::string& name, bool primary);

  int _selected = -1;
  bool _busy = false;
  ui::VBoxContainer* _list = nullptr;
  ui_kit::VirtualList* _rows = nullptr;
  ui::VBoxContainer* _detail = nullptr;
  ui::HBoxContainer* _actions = nullptr;
  ui::Button* _claim_all = nullptr;
  ui::Label* _message = nullptr;
  ui_kit::DialogLayer* _received = nullptr;
};

}  // namespace torlune::screens::social
