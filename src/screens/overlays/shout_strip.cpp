/*
 * Builds the banner's nodes and copies the model's computed strip onto them. The model signals
 * strip_changed, and _sync() then reads the strip and sets colours, geometry and text. In the
 * other direction the model measures its markup and learns the canvas size through callbacks given
 * to it here.
 */
#include "screens/overlays/shout_strip.hpp"

#include "engine/scene_tree.hpp"
#include "services/ui_fonts.hpp"

namespace torlune::screens {

using backend::ShoutBanner;

ShoutStrip::ShoutStrip(backend::Backend& backend) : CanvasLayer(LAYER, "ShoutStrip") {
  set_process_mode(engine::ProcessMode::Always);
  _banner = make_child<ShoutBanner>(backend);

  _box = ui::StyleBoxFlat::make();
  _box->set_border_width_all(ShoutBanner::BORDER_WIDTH);
  _box->set_corner_radius_all(ShoutBanner::CORNER_RADIUS);
  _box->shadow_size = ShoutBanner::GLOW_SIZE;

  _panel = make_child<ui::Panel>("Strip");
  _panel->add_theme_stylebox_override("panel", _box);
  _panel->set_mouse_filter(ui::MouseFilter::Ignore);
  _panel->set_visible(false);

  _clip = _panel->make_child<ui::Control>("Clip");
  _clip->set_clip_contents(true);
  _clip->set_mouse_filter(ui::MouseFilter::Ignore);

  _label = _clip->make_child<ui::RichTextLabel>(std::string{}, "Line");
  _label->set_mouse_filter(ui::MouseFilter::Ignore);  // no links here: the pointer passes through
  _label->set_autowrap_mode(ui::AutowrapMode::None);
  _label->set_fit_content(true);
  _label->set_fit_content_width(true);
  _label->set_font(services::UIFonts::body());
  _label->set_font_size(ShoutBanner::FONT_SIZE);
  _label->set_outline(ShoutBanner::OUTLINE_SIZE, ShoutBanner::outline_color());

  _banner->strip_changed.connect(this, [this] { _sync(); });
  // Measuring uses the very label that is drawn, so font, size and outline match. It can leave
  // another text in the label, which is why _sync() compares the markup and sets it again.
  _banner->set_measure([this](const std::string& markup) {
    if (_label->text() != markup) _label->set_text(markup);
    return _label->get_combined_minimum_size();
  });
}

void ShoutStrip::_enter_tree() {
  // The callback needs tree(), so it is installed on entering the tree and not in the constructor.
  _banner->set_visible_size([this] { return render::canvas_size(tree()); });
}

void ShoutStrip::_sync() {
  const ShoutBanner::Strip& s = _banner->strip();
  _panel->set_visible(s.visible);
  // A hidden strip keeps its old colours and geometry until it is next shown.
  if (!s.visible) return;
  _box->bg_color = s.ground;
  _box->border_color = s.border;
  _box->shadow_color = {s.border.r, s.border.g, s.border.b, ShoutBanner::GLOW_OPACITY};
  _panel->set_position(s.rect.position);
  _panel->set_size(s.rect.size);
  _panel->set_modulate({1.0f, 1.0f, 1.0f, s.alpha});
  _clip->set_position(s.clip.position);
  _clip->set_size(s.clip.size);
  if (_label->text() != s.markup) _label->set_text(s.markup);
  _label->set_position(s.label.position);
  _label->set_size(s.label.size);
  // The colours were written straight into the fields of the style box, so the panel is asked to
  // repaint.
  _panel->queue_redraw();
}

}  // namespace torlune::screens
