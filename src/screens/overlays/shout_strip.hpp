#pragma once
// The drawn shout banner: a rounded strip on drawing layer 186 in which shouts and game-master
// notices scroll from right to left. The queue, timing and geometry are the model's
// (backend::ShoutBanner, a child of this layer); this layer draws what the model says each frame.
// Pointer and touch pass through it.
#include "backend/shout_banner.hpp"
#include "render/canvas_layer.hpp"
#include "ui/control.hpp"
#include "ui/panel.hpp"
#include "ui/rich_text_label.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens {

class ShoutStrip : public render::CanvasLayer {
 public:
  static constexpr int LAYER = backend::ShoutBanner::LAYER;

  explicit ShoutStrip(backend::Backend& backend = backend::Backend::instance());
  std::string_view type_name() const override { return "ShoutStrip"; }

  backend::ShoutBanner* banner() const { return _banner; }
  ui::Panel* panel() const { return _panel; }
  ui::Control* clip() const { return _clip; }
  ui::RichTextLabel* label() const { return _label; }

 protected:
  void _enter_tree() override;

 private:
  void _sync();

  backend::ShoutBanner* _banner = nullptr;
  ui::Panel* _panel = nullptr;
  ui::Control* _clip = nullptr;
  ui::RichTextLabel* _label = nullptr;
  std::shared_ptr<ui::StyleBoxFlat> _box;
};

}  // namespace torlune::screens
