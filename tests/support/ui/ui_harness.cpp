/*
 * Sets up a headless tree with a full-size root control, and offers drags and a recording of what
 * the tree draws. The constructor swaps in a fresh clipboard before building the screen, and the
 * destructor clears it again.
 */
#include "ui/ui_harness.hpp"

#include "render/canvas_drawer.hpp"
#include "ui/clipboard.hpp"

namespace torlune::test {

UiHarness::UiHarness() {
  // Every test starts with an empty in-memory clipboard of its own.
  ui::Clipboard::set_current(std::make_shared<ui::MemoryClipboard>());
  screen = add<ui::Control>("Screen");
  screen->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  screen->set_mouse_filter(ui::MouseFilter::Ignore);
  frame();
}

UiHarness::~UiHarness() { ui::Clipboard::set_current(nullptr); }

engine::Vec2 UiHarness::center(const ui::Control* c) { return c->global_rect().center(); }

void UiHarness::drag_mouse(engine::Vec2 from, engine::Vec2 to, int steps) {
  press(from);
  // Starts at 1 so the last move lands on the target: four steps visit 25, 50, 75 and 100 percent.
  for (int i = 1; i <= steps; ++i) move_to(from.lerp(to, float(i) / float(steps)));
  release(to);
}

std::unique_ptr<render::RecordingCanvas> UiHarness::record() {
  auto rec = std::make_unique<render::RecordingCanvas>();
  render::CanvasDrawer drawer;
  drawer.draw(root(), *rec);
  return rec;
}

}  // namespace torlune::test
