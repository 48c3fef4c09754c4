#pragma once
// Least stand-ins for pages the lobby leads to before they are built: a page with the page's name
// and a Back medallion to the lobby (the windows' stand-in is `screens/kit/lobby_windows.hpp`).
// So every press in the lobby lands somewhere.
#include <memory>
#include <string>

#include "engine/scene_tree.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class StandInScreen : public ui::Control {
 public:
  StandInScreen(std::string screen, std::string title);
  std::string_view type_name() const override { return "StandInScreen"; }
  const std::string& screen() const { return _screen; }

 protected:
  void _ready() override;
  void _draw(render::Canvas& canvas) override;
  void _on_resized() override { queue_redraw(); }

 private:
  std::string _screen;
  std::string _title;
};

// Registers a stand-in under each page name the lobby leads to that has no screen yet.
void register_stand_ins(engine::SceneTree& tree);

}  // namespace torlune::screens
