#pragma once
// FriendsWindow ("FriendsWindow"): the signed-in player's friend list, the requests received and
// sent, and a search by game id or exact name that sends a friend request. It loads the friend
// cache once on opening; afterwards only the answers of its own actions change what it shows.
#include <functional>
#include <string>

#include "backend/backend.hpp"
#include "engine/task.hpp"
#include "screens/social/profile_parts.hpp"
#include "ui/line_edit.hpp"

namespace torlune::screens::social {

class FriendsWindow : public SocialWindow {
 public:
  static constexpr const char* WINDOW_NAME = "FriendsWindow";
  static constexpr int ORDER = 65;
  static constexpr int MAX_FRIENDS = 50;
  static constexpr int SEARCH_CHARS = 24;

  FriendsWindow();
  std::string_view type_name() const override { return "FriendsWindow"; }

  // The player text of a friend error key; any other value comes back unchanged. Other windows
  // that send friend requests show their errors through it too.
  static std::string error_text(const std::string& key);
  // The tab labels for the current cache: "Friends  n/50", "Requests" or "Requests  (n)", "Add".
  static std::string tab_label(const std::string& tab, const json& friends);

  const std::string& tab() const { return _tab; }
  bool busy() const { return _busy; }
  ui::HBoxContainer* tabs() const { return _tabs; }
  ui::Button* tab_button(const std::string& tab) const;
  ui::Button* button(const std::string& name) const;
  ui::LineEdit* field() const;

  void _select(const std::string& tab);
  void _rebuild();
  void _search();
  void _act(std::function<backend::Reply<backend::Backend::Answer>()> call);

 protected:
  void _ready() override;

 private:
  engine::Task _load();
  engine::Task _search_task(std::string query);
  engine::Task _act_task(std::function<backend::Reply<backend::Backend::Answer>()> call);
  PlayerRow _make_row(const json& entry);
  ui::HBoxContainer* _row(ui::Control* parent, const json& entry);
  // The rows of the cache's list `key`; `buttons` fills a row's buttons.
  void _rows(ui::VBoxContainer* body, const std::string& name, const char* key,
             std::function<void(const json&, ui::HBoxContainer*)> buttons);

  std::string _tab = "friends";
  bool _busy = false;
  bool _loaded = false;
  ui::HBoxContainer* _tabs = nullptr;
  ui::VBoxContainer* _result = nullptr;
};

}  // namespace torlune::screens::social
