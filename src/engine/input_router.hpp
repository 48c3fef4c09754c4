#pragma once
// The order an input event travels, stopping as soon as someone marks it handled:
//   1. PreFilter handlers (the tutorial, global shortcuts), then Node::_input of every node that
//      can process, last in tree order first;
//   2. Focus handlers (the UI layer: the focused control);
//   3. Gui handlers (the UI layer: controls under the pointer, top to bottom, drag and drop);
//   4. Unhandled handlers, then Node::_unhandled_input, last in tree order first.
// Handlers are bound to an owner node and go with it. Within a stage, a higher priority runs
// first; equal priorities run in the order they were added.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/node_ref.hpp"

namespace torlune::engine {

class InputEvent;

class InputRouter {
 public:
  enum class Stage : std::uint8_t { PreFilter, Focus, Gui, Unhandled };
  using Handler = std::function<void(InputEvent&)>;
  using HandlerId = std::uint64_t;

  HandlerId add_handler(Stage stage, Node* owner, Handler fn, int priority = 0);
  void remove_handler(HandlerId id);
  // Runs the handlers of one stage; answers whether the event is handled.
  bool run_stage(Stage stage, InputEvent& event);
  std::size_t handler_count(Stage stage) const;

 private:
  struct Entry {
    HandlerId id;
    int priority;
    NodeRef owner;
    bool owned;
    Handler fn;
    bool removed = false;
  };
  void _insert(Stage stage, Entry e);
  void _settle();
  std::vector<Entry> _stages[4];
  std::vector<std::pair<Stage, Entry>> _pending;  // added while a stage ran
  HandlerId _next = 1;
  int _running = 0;
  bool _dirty = false;
};

}  // namespace torlune::engine
