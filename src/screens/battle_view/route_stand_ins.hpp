#pragma once
// The pages that leaving a battle and the defeat shortcuts go to, by their registered names. A
// page that no screen has registered yet gets a least page of its own here (its title and a back
// button to the lobby), so every route lands on a screen.
#include <string>
#include <string_view>

#include "engine/scene_tree.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class RouteStandIn : public ui::Control {
 public:
  RouteStandIn(std::string screen, std::string title);
  std::string_view type_name() const override { return "RouteStandIn"; }
  const std::string& screen() const { return _screen; }
  // The forge tab it was opened on ("upgrade", "enchant"); empty for the other pages.
  const std::string& tab() const { return _tab; }

 protected:
  void _ready() override;

 private:
  std::string _screen;
  std::string _title;
  std::string _tab;
};

// Registers a stand-in under each route name that is not registered yet. Call after every real
// screen is registered.
void register_route_stand_ins(engine::SceneTree& tree);

}  // namespace torlune::screens
