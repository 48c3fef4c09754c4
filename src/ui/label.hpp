#pragma once
// Label: a block of text in the control's rectangle, drawn with the text engine's paragraph.
// Font: an override, else the font of the role (set_font_role("button")), else the theme's
// "font". The minimum size is what the text needs: its width and height unwrapped; with autowrap
// or ellipsis the width is free and the height is that of the text wrapped at the current width
// (unwrapped while the label is still 0 wide).
// Labels ignore the pointer by default.
#include <string>

#include "render/text/text_paragraph.hpp"
#include "ui/control.hpp"

namespace torlune::ui {

using render::HAlign;
using render::VAlign;
using AutowrapMode = render::WrapMode;

class Label : public Control {
 public:
  Label() : Label(std::string{}) {}
  explicit Label(std::string text, std::string name = {});
  std::string_view type_name() const override { return "Label"; }
  std::vector<std::string_view> theme_types() const override { return {"Label"}; }

  void set_text(std::string text);
  const std::string& text() const { return _text; }

  void set_font_role(std::string role);
  const std::string& font_role() const { return _role; }
  void set_font(FontPtr font);  // overrides role and theme
  void set_font_size(int size);  // <= 0: the theme's
  int font_size() const;
  FontPtr font() const;
  void set_font_color(Color c);
  Color font_color() const;
  void set_outline(int size, Color color);
  void set_shadow(Color color, Vec2 offset = {1, 1}, int outline_size = 0);

  void set_autowrap_mode(AutowrapMode mode);
  AutowrapMode autowrap_mode() const { return _wrap; }
  void set_horizontal_alignment(HAlign a);
  HAlign horizontal_alignment() const { return _halign; }
  void set_vertical_alignment(VAlign a);
  VAlign vertical_alignment() const { return _valign; }
  void set_clip_text(bool clip);
  bool is_clipping_text() const { return _clip; }
  void set_ellipsis(bool on);  // a line that does not fit ends in "…"
  bool has_ellipsis() const { return _ellipsis; }
  void set_max_lines_visible(int lines);  // 0: all
  void set_line_spacing(float extra);
  void set_visible_characters(long count);  // -1: all (typewriter effects)
  long visible_characters() const { return _visible_chars; }

  // Lines after wrapping, and the laid-out text (for tests and tooltips).
  int get_line_count();
  bool is_truncated();
  const render::TextLayout& text_layout();
  render::TextParagraph& paragraph() { return _para; }

 protected:
  Vec2 _get_minimum_size() const override;
  void _on_resized() override;
  void _on_theme_changed() override;
  void _draw(render::Canvas& canvas) override;
  // Pushes style and options into the paragraph; subclasses call it before layout.
  void _refresh();
  virtual void _set_source();
  // Where the text box starts (subclasses shift it to follow the end of a chat).
  virtual Vec2 _text_origin();
  render::TextDrawOptions _draw_options() const;
  void _changed();

  mutable render::TextParagraph _para;
  std::string _text;

 private:
  std::string _role;
  FontPtr _font;
  int _font_size = 0;
  std::optional<Color> _color;
  std::optional<int> _outline_size;
  std::optional<Color> _outline_color;
  std::optional<Color> _shadow_color;
  Vec2 _shadow_offset{1, 1};
  int _shadow_outline = 0;
  AutowrapMode _wrap = AutowrapMode::None;
  HAlign _halign = HAlign::Left;
  VAlign _valign = VAlign::Top;
  bool _clip = false;
  bool _ellipsis = false;
  int _max_lines = 0;
  float _line_spacing = 0;
  long _visible_chars = -1;
};

}  // namespace torlune::ui
