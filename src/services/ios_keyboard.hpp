#pragma once
// IosKeyboard: the web build on Apple phones and tablets. Safari opens the on-screen keyboard
// only for a text element focused within the tap itself, and warns about typing while a text
// element has the focus in full screen. So the page side (installed once per page as the object
// `torluKb`) focuses the page's hidden text-input element when a tap lands on one of the game's
// single-line fields, leaving full screen first, and takes that focus away again in full screen
// when no field was tapped; it also holds a screen wake lock. The game side tells the page every
// SYNC_INTERVAL seconds where its visible, editable fields are, as fractions of the visible area.
#include <string>
#include <vector>

#include "core/json.hpp"
#include "engine/node.hpp"
#include "engine/node_ref.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::ui {
class LineEdit;
}

namespace torlune::services {

class WebBridge;

class IosKeyboard : public engine::Node {
 public:
  static constexpr double SYNC_INTERVAL = 0.12;
  static constexpr double TYPING_MS = 8000;
  static const char* const PAGE_SCRIPT;

  // Only on web pages in an Apple phone or tablet browser, or with "iosKb" in the page query.
  static bool needed(WebBridge& bridge);

  // Null: the bridge in force.
  explicit IosKeyboard(WebBridge* bridge = nullptr);
  std::string_view type_name() const override { return "IosKeyboard"; }

  // The field rectangles [x, y, w, h] as fractions of the visible area, in the order the fields
  // joined; null when the visible area has no size.
  json field_rects();
  // Sends field_rects() to the page (the timer does this every SYNC_INTERVAL).
  void sync();

 protected:
  void _ready() override;

 private:
  void _collect();
  WebBridge& _bridge;
  std::vector<engine::Ref<ui::LineEdit>> _fields;
  engine::TimerHandle _timer;
};

}  // namespace torlune::services
