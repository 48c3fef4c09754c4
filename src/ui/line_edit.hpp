#pragma once
// LineEdit: a one-line text field.
//   - caret and selection move by grapheme clusters, so a Thai letter and its marks are one step
//     and one backspace; Shift extends the selection; Home / End; Ctrl+A selects all; Ctrl+C,
//     Ctrl+X, Ctrl+V use the Clipboard; Enter emits text_submitted;
//   - max_length counts code points (0: no limit); typed or pasted text is cut to fit, never in the
//     middle of a cluster, and text_change_rejected fires for what was cut;
//   - pasted and typed text lose control characters and line breaks (one line);
//   - secret: each cluster shows as the mask character;
//   - not editable (read-only): selectable and copyable, no changes;
//   - IME: composition text (TextEditing) is shown at the caret, underlined, until committed;
//   - focus turns the platform's text input on (Gui::set_text_input) with the caret rectangle, so
//     the on-screen keyboard and IME window come up at the field.
//   - Tab moves the focus to the next field among the field's siblings (Shift+Tab: the one
//     before), so the fields of one form are walked in order;
// Keys it does not use (Escape, Tab without a sibling field, arrows up and down) travel on to
// unhandled-input handlers.
#include "engine/input_event.hpp"
#include "render/text/text_layout.hpp"
#include "ui/control.hpp"

namespace torlune::ui {

class LineEdit : public Control {
 public:
  explicit LineEdit(std::string name = {});
  std::string_view type_name() const override { return "LineEdit"; }
  std::vector<std::string_view> theme_types() const override { return {"LineEdit"}; }

  // Replaces the text (cut to max_length); caret to the end; no text_changed.
  void set_text(std::string text);
  const std::string& text() const { return _text; }
  void set_placeholder(std::string text);
  const std::string& placeholder() const { return _placeholder; }
  void set_max_length(int code_points);
  int max_length() const { return _max_length; }
  void set_secret(bool on);
  bool is_secret() const { return _secret; }
  void set_secret_character(std::string c);
  void set_editable(bool on);
  bool is_editable() const { return _editable; }
  void set_read_only(bool on) { set_editable(!on); }
  void set_font_role(std::string role);
  void set_font_size(int size);
  void set_alignment(render::HAlign a);

  // Caret and selection as byte offsets into text().
  size_t caret() const { return _caret; }
  void set_caret(size_t byte_offset);
  void select(size_t from, size_t to);
  void select_all();
  void deselect();
  bool has_selection() const { return _sel_anchor != _caret; }
  std::string selected_text() const;
  // Inserts at the caret (replacing the selection), as typing would.
  void insert_text_at_caret(const std::string& text);
  void delete_selection();
  void copy();
  void cut();
  void paste();
  // The text as drawn (the mask when secret).
  std::string displayed_text() const;
  const std::string& composition() const { return _composition; }
  // The caret's rectangle in local units.
  Rect2 caret_rect() const;

  void gui_input(InputEvent& event) override;
  engine::Signal<const std::string&> text_changed;
  engine::Signal<const std::string&> text_submitted;
  engine::Signal<const std::string&> text_change_rejected;

 protected:
  Vec2 _get_minimum_size() const override;
  void _draw(render::Canvas& canvas) override;
  void _on_resized() override { _keep_caret_visible(); }
  void _on_theme_changed() override;
  CursorShape get_cursor_shape(Vec2) const override { return CursorShape::IBeam; }

 private:
  render::TextStyle _style() const;
  StyleBoxPtr _box() const;
  // x (before scrolling) of each caret stop, with the byte offset of the stop.
  struct Stop {
    size_t offset;
    float x;
  };
  std::vector<Stop> _stops() const;
  float _x_of(size_t offset) const;
  size_t _offset_at(float local_x) const;
  void _keep_caret_visible();
  void _changed_by_user();
  void _move_caret(size_t to, bool extend);
  bool _key(const engine::KeyEvent& k);
  bool _focus_neighbour(int step);
  void _update_ime();

  std::string _text;
  std::string _placeholder;
  std::string _composition;
  std::string _mask = "\u2022";
  int _max_length = 0;
  bool _secret = false;
  bool _editable = true;
  bool _mouse_selecting = false;
  size_t _caret = 0;
  size_t _sel_anchor = 0;
  float _scroll = 0;
  std::string _role;
  int _font_size = 0;
  render::HAlign _align = render::HAlign::Left;
};

}  // namespace torlune::ui
