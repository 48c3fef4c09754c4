#pragma once
// The backend service's place in the scene tree: a node named "Backend" that the app adds to
// the root before the first screen. Screen changes leave it in place, so its two timers and
// its children (overlay, touch helper, shout banner, update watcher, tutorial manager) live for
// the whole run. It runs while the tree is paused.
#include "engine/node.hpp"

namespace torlune::backend {

class BackendHost : public engine::Node {
 public:
  BackendHost();
  ~BackendHost() override;
  std::string_view type_name() const override { return "BackendHost"; }

 protected:
  void _ready() override;
  // The realtime socket's per-frame work (real time: pause and battle speed do not touch it).
  void _process(double delta) override;
};

}  // namespace torlune::backend
