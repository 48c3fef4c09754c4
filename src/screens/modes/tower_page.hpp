#pragma once
// TowerPage ("lobby/TowerPage"): the weekly tower's screen. It plays the lobby music, asks for
// the tower info, lays the background of the next floor's element under the tower window (a
// drawn sky of that element while the picture does not ship) and hosts the window in page mode;
// closing the window returns to the lobby.
#include "engine/task.hpp"
#include "ui/control.hpp"

namespace torlune::screens::modes {

class TowerWindow;

class TowerPage : public ui::Control {
 public:
  static constexpr const char* SCREEN = "lobby/TowerPage";
  static constexpr const char* LOBBY = "lobby/MainLobby";

  TowerPage();
  std::string_view type_name() const override { return "TowerPage"; }

  TowerWindow* window() const { return _window; }
  // The element whose background the page shows, empty before the info came.
  const std::string& background_element() const { return _element; }
  void _back_to_lobby();

 protected:
  void _ready() override;

 private:
  engine::Task _open();

  TowerWindow* _window = nullptr;
  std::string _element;
  bool _built = false;
};

}  // namespace torlune::screens::modes
