#pragma once
// How the arena opens the team editor for one of its line-ups ("arena" attack, "arena_def"
// defence). The team editor registers its factory here; until it does, a least editor stands
// in: a window that shows the line-up and closes on "Save team", "Close" or Escape. Whatever
// the factory makes is added over the opener and frees itself when it is done, so the opener
// follows it by its leaving the scene.
#include <functional>
#include <memory>
#include <string>

#include "ui/control.hpp"

namespace torlune::screens::modes {

using TeamScreenFactory = std::function<std::unique_ptr<ui::Control>(const std::string& team_key)>;

void register_arena_team_screen(TeamScreenFactory factory);
// The registered editor for `team_key`, else the stand-in.
std::unique_ptr<ui::Control> make_arena_team_screen(const std::string& team_key);

// The stand-in editor.
class ArenaTeamStandIn : public ui::Control {
 public:
  explicit ArenaTeamStandIn(std::string team_key);
  std::string_view type_name() const override { return "ArenaTeamStandIn"; }
  const std::string& team_key() const { return _key; }
  // "ATTACK TEAM" or "DEFENSE TEAM".
  static std::string title_for(const std::string& team_key);
  void close();

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  std::string _key;
  bool _closed = false;
};

}  // namespace torlune::screens::modes
