#pragma once
// RichTextLabel: a Label whose text is square-bracket markup (render/text/markup.hpp). A click on
// a link emits meta_clicked with its meta. With fit-content the control's minimum height (and,
// when asked, width) is the content's; with scroll-following it shows the end of text taller
// than its box (chat). It takes the pointer (links) and shows the pointing hand over links.
#include "ui/label.hpp"

namespace torlune::ui {

class RichTextLabel : public Label {
 public:
  RichTextLabel() : RichTextLabel(std::string{}) {}
  explicit RichTextLabel(std::string markup, std::string name = {});
  std::string_view type_name() const override { return "RichTextLabel"; }
  std::vector<std::string_view> theme_types() const override { return {"RichTextLabel", "Label"}; }

  // The markup (set_text takes markup here).
  void append_text(const std::string& markup);
  void clear() { set_text({}); }
  // The text without tags.
  std::string get_parsed_text() const;

  void set_fit_content(bool fit) { _fit_height = fit; update_minimum_size(); }
  void set_fit_content_width(bool fit) { _fit_width = fit; update_minimum_size(); }
  void set_scroll_following(bool follow) {
    _follow = follow;
    set_clip_children(follow || is_clipping_text());
    queue_redraw();
  }
  bool is_scroll_following() const { return _follow; }

  CursorShape get_cursor_shape(Vec2 local) const override;
  void gui_input(InputEvent& event) override;
  engine::Signal<const std::string&> meta_clicked;

 protected:
  Vec2 _get_minimum_size() const override;
  void _set_source() override;
  Vec2 _text_origin() override;

 private:
  const std::string* _link_at(Vec2 local) const;
  bool _fit_height = false;
  bool _fit_width = false;
  bool _follow = false;
  std::string _pressed_meta;
};

}  // namespace torlune::ui
