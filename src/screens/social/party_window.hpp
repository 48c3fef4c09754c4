#pragma once
// PartyWindow ("PartyWindow"): forming and running a party of up to five players. Without a party
// the player creates one, joins by a six-character code, answers invitations or browses the party
// board; in a party the members and the party bonus show, and the leader invites players, kicks
// members and posts the party on the board. A details view explains the bonus tiers.
//
// The window refreshes the party and the invitations every 10 s (not while an action waits, and
// without a rebuild while the board is on show). What the player is typing (the join code, the
// invite search) and a shown search result survive those rebuilds.
#include <array>
#include <string>

#include "backend/backend.hpp"
#include "engine/task.hpp"
#include "screens/social/profile_parts.hpp"
#include "ui/line_edit.hpp"

namespace torlune::screens::social {

class PartyWindow : public SocialWindow {
 public:
  static constexpr const char* WINDOW_NAME = "PartyWindow";
  static constexpr int ORDER = 65;
  static constexpr double REFRESH_SECONDS = 10.0;
  static constexpr int PARTY_SIZE = 5;
  static constexpr int CODE_CHARS = 6;
  static constexpr int POST_CHARS = 40;
  static constexpr int SEARCH_CHARS = 24;
  static constexpr int BONUS_THRESHOLD = 3;
  static constexpr float EMPTY_SLOT_HEIGHT = 48;
  struct Tier {
    int members, drops, stamina;
  };
  static constexpr std::array<Tier, 3> TIERS{{{3, 5, 5}, {4, 7, 7}, {5, 10, 10}}};

  PartyWindow();
  std::string_view type_name() const override { return "PartyWindow"; }

  // The bonus line under the members, from the backend's numbers.
  static std::string bonus_text(const json& party);
  // The tier highlighted for a counted number: its index in TIERS, -1 below three.
  static int active_tier(int counted);
  // The view a rebuild shows for a mode and party state: "signed out", "details", "board",
  // "no party", "invite" or "party".
  static std::string view_for(const std::string& mode, bool signed_in, bool in_party);

  // --- reading back
  const std::string& mode() const { return _mode; }
  const std::string& view() const { return _view; }
  bool busy() const { return _busy; }
  const std::string& post_text() const { return _post_text; }
  bool board_loaded() const { return _board_loaded; }
  ui::Button* button(const std::string& name) const;
  ui::LineEdit* field(const std::string& name) const;

  // --- operations
  engine::Task _refresh();
  void _rebuild();
  void _set_mode(const std::string& mode, bool clear_status = true);
  void _open_board(bool keep_status = false);
  void _open_invite();
  void _act(std::function<backend::Reply<backend::Backend::Answer>()> call, std::string confirmation = {},
            std::string mode = "main", bool reload_board = false);
  void _search();

 protected:
  void _ready() override;

 private:
  engine::Task _act_task(std::function<backend::Reply<backend::Backend::Answer>()> call, std::string confirmation,
                         std::string mode, bool reload_board);
  engine::Task _board_task(bool keep_status);
  engine::Task _invite_task();
  engine::Task _search_task(std::string query);
  bool _is_leader() const;
  void _no_party_view(ui::VBoxContainer* body);
  void _party_view(ui::VBoxContainer* body);
  void _details_view(ui::VBoxContainer* body);
  void _board_view(ui::VBoxContainer* body);
  void _invite_view(ui::VBoxContainer* body);
  void _bonus_card(ui::VBoxContainer* body, int counted);
  ui::HBoxContainer* _row(ui::Control* parent, const json& entry, const std::string& name, const std::string& tag,
                          bool with_online);
  PlayerRow _make_row(const json& entry, const std::string& name, const std::string& tag, bool with_online);

  std::string _mode = "main";
  std::string _view;
  bool _busy = false;
  json _board = json::array();
  bool _board_loaded = false;
  std::string _post_text;
  // Kept across rebuilds: the join code and the invite search being typed, and the shown result.
  std::string _code_text;
  std::string _search_text;
  json _found;
};

}  // namespace torlune::screens::social
