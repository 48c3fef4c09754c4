#pragma once
// ButtonGroup: toggle buttons of which at most one is down (a row of tabs). Pressing another
// member releases the one that was down; pressing the one that is down keeps it down unless
// allow_unpress.
#include <memory>
#include <vector>

#include "engine/node_ref.hpp"
#include "engine/signal.hpp"

namespace torlune::ui {

class BaseButton;

class ButtonGroup {
 public:
  static std::shared_ptr<ButtonGroup> make() { return std::make_shared<ButtonGroup>(); }

  void set_allow_unpress(bool allow) { _allow_unpress = allow; }
  bool allow_unpress() const { return _allow_unpress; }
  // The member that is down, or null.
  BaseButton* pressed_button() const;
  std::vector<BaseButton*> buttons() const;
  // Emitted with the member that went down.
  engine::Signal<BaseButton*> pressed;

 private:
  friend class BaseButton;
  void _add(BaseButton* b);
  void _remove(BaseButton* b);
  void _went_down(BaseButton* b);
  std::vector<engine::Ref<BaseButton>> _members;
  bool _allow_unpress = false;
};

using ButtonGroupPtr = std::shared_ptr<ButtonGroup>;

}  // namespace torlune::ui
