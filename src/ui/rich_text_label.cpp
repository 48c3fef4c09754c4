/*
 * Hands markup to the paragraph and turns clicks on links into meta_clicked. Link lookup subtracts
 * the origin that _text_origin() gives, so links stay under the pointer when scroll-following
 * shifts the text.
 */
#include "ui/rich_text_label.hpp"

#include "engine/input_event.hpp"
#include "render/text/markup.hpp"

namespace torlune::ui {

RichTextLabel::RichTextLabel(std::string markup, std::string name) : Label(std::move(markup), std::move(name)) {
  set_mouse_filter(MouseFilter::Stop);
  set_autowrap_mode(AutowrapMode::WordSmart);
}

void RichTextLabel::append_text(const std::string& markup) { set_text(_text + markup); }

std::string RichTextLabel::get_parsed_text() const { return render::strip_markup(_text); }

void RichTextLabel::_set_source() { _para.set_markup(_text); }

Vec2 RichTextLabel::_get_minimum_size() const {
  // Without a fit flag the label asks for no room, and its container or anchors decide the size.
  if (!_fit_height && !_fit_width) return {};
  Vec2 m = Label::_get_minimum_size();
  if (!_fit_width) m.x = 0;
  if (!_fit_height) m.y = 0;
  if (_fit_width) m.x = std::max(m.x, const_cast<RichTextLabel*>(this)->_para.size().x);
  return m;
}

Vec2 RichTextLabel::_text_origin() {
  if (!_follow) return {};
  const float over = _para.size().y - size().y;
  // Text 300 high in a box of 200 starts at -100, so its end shows; text that fits stays at the
  // top.
  return {0, over > 0 ? -over : 0};
}

const std::string* RichTextLabel::_link_at(Vec2 local) const {
  auto* self = const_cast<RichTextLabel*>(this);
  self->_refresh();
  return self->_para.link_at(local - self->_text_origin());
}

CursorShape RichTextLabel::get_cursor_shape(Vec2 local) const {
  return _link_at(local) ? CursorShape::PointingHand : Control::get_cursor_shape(local);
}

void RichTextLabel::gui_input(InputEvent& event) {
  auto* b = event.as<engine::PointerButtonEvent>();
  if (!b || b->button != engine::MouseButton::Left) return;
  const std::string* meta = _link_at(to_local(b->pos));
  if (b->pressed) {
    // A press off any link stores an empty string, which forgets the previous press.
    _pressed_meta = meta ? *meta : std::string{};
    if (meta) event.accept();
    return;
  }
  // A link fires when press and release are on the same link.
  if (meta && *meta == _pressed_meta) {
    // The copy stays valid if a handler replaces the text that the link came from.
    std::string m = *meta;
    _pressed_meta.clear();
    event.accept();
    meta_clicked.emit(m);
  }
  _pressed_meta.clear();
}

}  // namespace torlune::ui
