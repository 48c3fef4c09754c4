/*
 * Pins a page to a BASE box around its parent's middle and spreads chosen layers over the visible
 * area. center sets the root's anchors and offsets, then leaves a FitWatch under it; that node
 * compares the canvas size with the last one it saw in each frame and rewrites the layers' offsets
 * when it differs. The window's stretch mode is a separate matter, reached through a hook kept in
 * a function-local static.
 */
#include "ui_kit/screen_fit.hpp"

#include <algorithm>

#include "engine/node_ref.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas_layer.hpp"

namespace torlune::ui_kit {

using engine::Vec2;

namespace {

ScreenFit::AspectHook& aspect_hook() {
  static ScreenFit::AspectHook hook;
  return hook;
}

constexpr const char* WATCH_NAME = "ScreenFitWatch";

// Lives under the page's root and refits its bleed controls when the visible area changes.
// Stops for good when the root leaves the tree.
class FitWatch : public engine::Node {
 public:
  FitWatch(ui::Control* root, std::vector<engine::Ref<ui::Control>> bleed)
      : Node(WATCH_NAME), _root(root), _bleed(std::move(bleed)) {
    set_process_mode(engine::ProcessMode::Always);
  }
  std::string_view type_name() const override { return "FitWatch"; }

  // Answers false when the root is gone or outside the tree.
  bool refit() {
    ui::Control* root = _root.get();
    if (!root || !root->is_inside_tree()) return false;
    // Remembered here so that _process refits on a change of size and not in each frame.
    _seen = render::canvas_size(root->tree());
    const Vec2 m = ScreenFit::margins(_seen);
    for (auto& ref : _bleed) {
      if (auto* c = ref.get()) {
        c->set_offset(ui::SIDE_LEFT, -m.x);
        c->set_offset(ui::SIDE_RIGHT, m.x);
        c->set_offset(ui::SIDE_TOP, -m.y);
        c->set_offset(ui::SIDE_BOTTOM, m.y);
      }
    }
    return true;
  }
  void stop() {
    _stopped = true;
    set_process(false);
  }
  bool stopped() const { return _stopped; }

 protected:
  void _process(double) override {
    if (_stopped) return;
    ui::Control* root = _root.get();
    if (!root || !root->is_inside_tree()) return;
    if (!(render::canvas_size(root->tree()) == _seen)) refit();
  }
  void _exit_tree() override { stop(); }

 private:
  engine::Ref<ui::Control> _root;
  std::vector<engine::Ref<ui::Control>> _bleed;
  Vec2 _seen;
  bool _stopped = false;
};

}  // namespace

// A visible area of 1400 by 600 gives {124, 0}: the width has 248 to share between two sides, and
// the missing height is clamped to zero.
Vec2 ScreenFit::margins(Vec2 visible) {
  return {std::max(0.0f, (visible.x - BASE.x) * 0.5f), std::max(0.0f, (visible.y - BASE.y) * 0.5f)};
}

void ScreenFit::center(ui::Control* root, const std::vector<ui::Control*>& bleed) {
  if (!root) return;
  root->set_anchor(ui::SIDE_LEFT, 0.5f);
  root->set_anchor(ui::SIDE_RIGHT, 0.5f);
  root->set_anchor(ui::SIDE_TOP, 0.5f);
  root->set_anchor(ui::SIDE_BOTTOM, 0.5f);
  root->set_offset(ui::SIDE_LEFT, -BASE.x / 2);
  root->set_offset(ui::SIDE_RIGHT, BASE.x / 2);
  root->set_offset(ui::SIDE_TOP, -BASE.y / 2);
  root->set_offset(ui::SIDE_BOTTOM, BASE.y / 2);
  // A second call replaces the earlier watch.
  for (auto* n : root->get_children())
    if (auto* old = dynamic_cast<FitWatch*>(n); old && !old->stopped()) {
      // Stopped before it is queued for freeing, so it does nothing more while still a child and a
      // further call passes over it.
      old->stop();
      old->queue_free();
    }
  std::vector<engine::Ref<ui::Control>> refs(bleed.begin(), bleed.end());
  // The first refit runs before the watch is added, so the layers are right at once and the watch
  // already knows the current size.
  auto watch = std::make_unique<FitWatch>(root, std::move(refs));
  if (!watch->refit()) return;  // not in the tree: the box is placed, nothing follows
  root->add_child(std::move(watch));
}

void ScreenFit::fixed(bool on) {
  if (auto& hook = aspect_hook()) hook(on ? render::StretchAspect::Keep : render::StretchAspect::Expand);
}

void ScreenFit::set_aspect_hook(AspectHook hook) { aspect_hook() = std::move(hook); }

}  // namespace torlune::ui_kit
