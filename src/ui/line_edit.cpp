/*
 * Holds one line of UTF-8 text with a caret and a selection anchor, both byte offsets, and turns
 * key, text, composition and pointer events into edits. The selection lies between _sel_anchor and
 * _caret in either order. Edits from input end in _changed_by_user, which scrolls to the caret,
 * reports its place for text input and emits text_changed; set_text skips that and emits nothing.
 * _stops pairs each cluster boundary with its x, and hit testing, scrolling and the caret
 * rectangle are built on it. Text still being composed stays in _composition, outside _text, until
 * it is committed.
 */
#include "ui/line_edit.hpp"

#include <algorithm>
#include <cmath>

#include "core/text_util.hpp"
#include "engine/input_event.hpp"
#include "render/text/font.hpp"
#include "render/text/text_boundaries.hpp"
#include "render/text/text_canvas.hpp"
#include "render/text/text_layout.hpp"
#include "ui/clipboard.hpp"
#include "ui/gui.hpp"

namespace torlune::ui {

namespace keys = engine::keys;

namespace {

// One line of printable text: control characters and line breaks go.
std::string sanitize(std::string_view in) {
  // Filters code points, not bytes: the second byte of "À" (C3 80) falls in the range 0x80..0x9F
  // and a byte test would break the letter. Dropped characters leave no space behind, so "a", line
  // break, "b" becomes "ab".
  std::vector<char32_t> out;
  for (char32_t c : core::utf8_decode(in)) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) continue;
    out.push_back(c);
  }
  return core::utf8_encode(out);
}

// The longest start of `s` with at most `cps` code points that ends on a cluster boundary.
std::string fit_clusters(const std::string& s, size_t cps) {
  // An "a" followed by "e" with a combining accent is three code points; a limit of 2 keeps just
  // "a", since the accented letter is never split.
  size_t best = 0;
  for (size_t b : render::grapheme_boundaries(s)) {
    if (core::utf8_length(std::string_view(s).substr(0, b)) > cps) break;
    best = b;
  }
  return s.substr(0, best);
}

}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
  set_focus_mode(FocusMode::All);
  set_default_cursor_shape(CursorShape::IBeam);
  focus_entered.connect(this, [this] { _update_ime(); });
  focus_exited.connect(this, [this] {
    _composition.clear();
    _mouse_selecting = false;
    // Focus can also be lost outside a tree, where there is no Gui to ask for.
    if (tree_or_null()) Gui::of(tree()).set_text_input(false, {});
    queue_redraw();
  });
}

void LineEdit::set_text(std::string text) {
  text = sanitize(text);
  // A maximum length of 0 means no limit. The cut is silent here; text_change_rejected is sent by
  // insert_text_at_caret.
  if (_max_length > 0 && core::utf8_length(text) > size_t(_max_length)) text = fit_clusters(text, size_t(_max_length));
  _text = std::move(text);
  // Offsets into the old text could lie past the end of the new one, so both go to its end.
  _caret = _sel_anchor = _text.size();
  _keep_caret_visible();
  queue_redraw();
}

void LineEdit::set_placeholder(std::string text) {
  _placeholder = std::move(text);
  queue_redraw();
}

void LineEdit::set_max_length(int code_points) {
  _max_length = std::max(0, code_points);
  // Cutting goes through set_text, so the caret jumps to the end, but just when the text was too
  // long.
  if (_max_length > 0 && core::utf8_length(_text) > size_t(_max_length)) set_text(_text);
}

void LineEdit::set_secret(bool on) {
  _secret = on;
  queue_redraw();
}

void LineEdit::set_secret_character(std::string c) {
  // Reduced to one cluster, so that one mask stands for one cluster of the text.
  _mask = c.empty() ? "\u2022" : render::grapheme_left(c, 1);
  queue_redraw();
}

void LineEdit::set_editable(bool on) {
  _editable = on;
  // A composition left behind would stay drawn and make gui_input swallow key presses.
  if (!on) _composition.clear();
  queue_redraw();
}

void LineEdit::set_font_role(std::string role) {
  _role = std::move(role);
  update_minimum_size();
  queue_redraw();
}

void LineEdit::set_font_size(int size) {
  _font_size = size;
  update_minimum_size();
  queue_redraw();
}

void LineEdit::set_alignment(render::HAlign a) {
  _align = a;
  queue_redraw();
}

void LineEdit::_on_theme_changed() { queue_redraw(); }

render::TextStyle LineEdit::_style() const {
  render::TextStyle st;
  st.font = font_for_role(_role);
  if (!st.font) st.font = get_theme_font("font");
  st.size = _font_size > 0 ? _font_size : get_theme_font_size("font_size");
  st.color = get_theme_color(_editable ? "font_color" : "font_uneditable_color");
  return st;
}

// The box depends on state and its margins shift the content, so hit testing, caret and drawing
// all ask here.
StyleBoxPtr LineEdit::_box() const {
  if (!_editable) return get_theme_stylebox("read_only");
  return get_theme_stylebox(has_focus() ? "focus" : "normal");
}

Vec2 LineEdit::_get_minimum_size() const {
  render::TextStyle st = _style();
  // Measured with the "normal" box in every state, so gaining focus does not change the minimum.
  // At font size 16 the width is 64 plus the box's own.
  Vec2 m = get_theme_stylebox("normal")->minimum_size();
  return {m.x + float(st.size) * 4, m.y + std::ceil(st.font->line_height(st.size))};
}

// --- caret geometry -------------------------------------------------------------------------

std::string LineEdit::displayed_text() const {
  if (!_secret) return _text;
  std::string out;
  for (size_t i = 0, n = render::grapheme_count(_text); i < n; ++i) out += _mask;
  return out;
}

// Offsets point into the real text even for a secret field, where x comes from the mask: with a
// mask 8 wide the third stop is at 16. Plain text is measured by whole prefixes, so spacing
// between neighbours is included; the work grows faster than the text's length.
std::vector<LineEdit::Stop> LineEdit::_stops() const {
  std::vector<Stop> out;
  render::TextStyle st = _style();
  auto bounds = render::grapheme_boundaries(_text);
  if (_secret) {
    const float w = render::measure_text(_mask, st);
    for (size_t i = 0; i < bounds.size(); ++i) out.push_back({bounds[i], w * float(i)});
    return out;
  }
  for (size_t b : bounds) out.push_back({b, b == 0 ? 0.0f : render::measure_text(std::string_view(_text).substr(0, b), st)});
  return out;
}

float LineEdit::_x_of(size_t offset) const {
  // An offset inside a cluster gets the x of the cluster's end; one past the last stop gets the
  // last x.
  for (const Stop& s : _stops())
    if (s.offset >= offset) return s.x;
  auto all = _stops();
  return all.empty() ? 0 : all.back().x;
}

size_t LineEdit::_offset_at(float local_x) const {
  // From control to text coordinates: a local x of 50 with a margin of 6 and a scroll of 30 is 74
  // in the text.
  const float x = local_x - _box()->content_offset().x + _scroll;
  auto stops = _stops();
  size_t best = 0;
  float best_d = 1e30f;
  for (const Stop& s : stops) {
    float d = std::fabs(s.x - x);
    // On a tie the earlier stop wins: between stops at 0 and 10, an x of 5 picks the first.
    if (d < best_d) {
      best_d = d;
      best = s.offset;
    }
  }
  return best;
}

Rect2 LineEdit::caret_rect() const {
  StyleBoxPtr box = _box();
  Rect2 content = box->content_rect(get_item_rect());
  render::TextStyle st = _style();
  float comp = _composition.empty() ? 0 : render::measure_text(_composition, st);
  // The composition is not part of _text, so its width is added to put the caret behind it.
  float x = content.position.x + _x_of(_caret) - _scroll + comp;
  float h = std::ceil(st.font->line_height(st.size));
  return {std::round(x), content.position.y + std::floor((content.size.y - h) * 0.5f),
          float(std::max(1, get_theme_constant("caret_width"))), h};
}

void LineEdit::_keep_caret_visible() {
  Rect2 content = _box()->content_rect(get_item_rect());
  const float w = std::max(0.0f, content.size.x);
  const float x = _x_of(_caret);
  // Scrolls no further than needed: in a field 100 wide, a caret at 130 gives a scroll of 30.
  if (x - _scroll > w) _scroll = x - w;
  if (x - _scroll < 0) _scroll = x;
  const float total = _stops().empty() ? 0 : _stops().back().x;
  // Pulls the text back after deletions: if it shrinks to 110 in a width of 100, a scroll of 30
  // becomes 10 and no gap stays at the right.
  _scroll = std::clamp(_scroll, 0.0f, std::max(0.0f, total - w));
  if (x - _scroll > w) _scroll = x - w;
}

void LineEdit::_update_ime() {
  // Callers need not check the state first; an unfocused, read-only or detached field must not
  // switch text input on.
  if (!has_focus() || !_editable || !tree_or_null()) return;
  Rect2 r = caret_rect();
  Gui::of(tree()).set_text_input(true, {to_global(r.position), r.size});
}

// --- editing --------------------------------------------------------------------------------

void LineEdit::set_caret(size_t byte_offset) { _move_caret(byte_offset, false); }

void LineEdit::_move_caret(size_t to, bool extend) {
  to = std::min(to, _text.size());
  // Snap into a cluster boundary.
  auto bounds = render::grapheme_boundaries(_text);
  // Snaps forward: inside an "e" with a combining accent (3 bytes), offset 1 becomes 3.
  auto it = std::lower_bound(bounds.begin(), bounds.end(), to);
  to = it == bounds.end() ? _text.size() : *it;
  _caret = to;
  // Without extend the anchor follows the caret and the selection collapses; with it the anchor
  // stays as the fixed end.
  if (!extend) _sel_anchor = to;
  _keep_caret_visible();
  _update_ime();
  queue_redraw();
}

void LineEdit::select(size_t from, size_t to) {
  // The first call sets both ends, the second moves the caret alone, so the caret ends at `to` and
  // `from` may be the larger offset.
  _move_caret(from, false);
  _move_caret(to, true);
}

void LineEdit::select_all() { select(0, _text.size()); }

void LineEdit::deselect() {
  _sel_anchor = _caret;
  queue_redraw();
}

std::string LineEdit::selected_text() const {
  size_t a = std::min(_caret, _sel_anchor), b = std::max(_caret, _sel_anchor);
  return _text.substr(a, b - a);
}

void LineEdit::delete_selection() {
  if (!has_selection() || !_editable) return;
  size_t a = std::min(_caret, _sel_anchor), b = std::max(_caret, _sel_anchor);
  _text.erase(a, b - a);
  _caret = _sel_anchor = a;
  _changed_by_user();
}

void LineEdit::insert_text_at_caret(const std::string& raw) {
  if (!_editable) return;
  std::string piece = sanitize(raw);
  if (piece.empty()) return;
  size_t a = std::min(_caret, _sel_anchor), b = std::max(_caret, _sel_anchor);
  // The selection is replaced in one edit with one text_changed, and its characters free room.
  // With a limit of 10, ten plain letters and three selected, pasting five keeps three and rejects
  // two.
  std::string rest = _text.substr(0, a) + _text.substr(b);
  if (_max_length > 0) {
    // The inner minimum keeps the unsigned subtraction from wrapping when the rest is already at
    // or over the limit.
    size_t room = size_t(_max_length) - std::min(size_t(_max_length), core::utf8_length(rest));
    if (core::utf8_length(piece) > room) {
      std::string kept = fit_clusters(piece, room);
      // Sent before the edit, so handlers still see the old text.
      text_change_rejected.emit(piece.substr(kept.size()));
      piece = kept;
    }
  }
  // When nothing fits but there is a selection, the edit goes on and removes it.
  if (piece.empty() && a == b) return;
  _text = rest.substr(0, a) + piece + rest.substr(a);
  _caret = _sel_anchor = a + piece.size();
  _changed_by_user();
}

void LineEdit::_changed_by_user() {
  _keep_caret_visible();
  _update_ime();
  queue_redraw();
  // Comes last, so handlers find caret and scroll already matching the new text.
  text_changed.emit(_text);
}

void LineEdit::copy() {
  // A secret field never hands its text out.
  if (has_selection() && !_secret) Clipboard::current().set_text(selected_text());
}

void LineEdit::cut() {
  // A secret field must stop here: copy would do nothing, and the selection would then be deleted
  // without reaching the clipboard.
  if (!_editable || _secret) return;
  copy();
  delete_selection();
}

void LineEdit::paste() {
  if (!_editable) return;
  insert_text_at_caret(Clipboard::current().text());
}

// The fields of one form are siblings (e-mail, password, confirmation): Tab walks them in
// order, Shift+Tab back, wrapping round and passing over hidden, read-only and unfocusable ones.
bool LineEdit::_focus_neighbour(int step) {
  engine::Node* parent = get_parent();
  if (!parent) return false;
  std::vector<LineEdit*> fields;
  for (engine::Node* n : parent->get_children()) {
    auto* f = dynamic_cast<LineEdit*>(n);
    // This field is listed even if it fails the tests, because the search below has to find it.
    if (f && (f == this || (f->is_visible_in_tree() && f->is_editable() && f->focus_mode() != FocusMode::None)))
      fields.push_back(f);
  }
  // With no other field to go to, the Tab stays unaccepted and travels on.
  if (fields.size() < 2) return false;
  const auto at = std::find(fields.begin(), fields.end(), this) - fields.begin();
  const auto count = static_cast<std::ptrdiff_t>(fields.size());
  // % keeps the sign in C++, hence the added count: from field 0 of 3, a step of -1 gives (-1 + 3)
  // % 3 = 2.
  fields[static_cast<size_t>(((at + step) % count + count) % count)]->grab_focus();
  return true;
}

// Returns whether the key was used; gui_input accepts the event on true, otherwise it goes on to
// other handlers.
bool LineEdit::_key(const engine::KeyEvent& k) {
  const bool shift = k.has(engine::mods::SHIFT);
  const bool cmd = k.has(engine::mods::CTRL) || k.has(engine::mods::META);
  switch (k.keycode) {
    case keys::LEFT:
      // With a selection, a plain arrow collapses it to that side instead of moving a step: 2..5
      // goes to 2 on Left and to 5 on Right.
      if (has_selection() && !shift) _move_caret(std::min(_caret, _sel_anchor), false);
      else _move_caret(render::prev_caret_stop(_text, _caret), shift);
      return true;
    case keys::RIGHT:
      if (has_selection() && !shift) _move_caret(std::max(_caret, _sel_anchor), false);
      else _move_caret(render::next_caret_stop(_text, _caret), shift);
      return true;
    case keys::HOME: _move_caret(0, shift); return true;
    case keys::END: _move_caret(_text.size(), shift); return true;
    case keys::BACKSPACE:
      // A read-only field still takes the key, so it does not trigger something elsewhere.
      if (!_editable) return true;
      if (has_selection()) delete_selection();
      else if (_caret > 0) {
        size_t from = render::prev_caret_stop(_text, _caret);
        _text.erase(from, _caret - from);
        _caret = _sel_anchor = from;
        _changed_by_user();
      }
      return true;
    case keys::DELETE:
      if (!_editable) return true;
      if (has_selection()) delete_selection();
      else if (_caret < _text.size()) {
        size_t to = render::next_caret_stop(_text, _caret);
        _text.erase(_caret, to - _caret);
        _changed_by_user();
      }
      return true;
    case keys::ENTER:
    case keys::KP_ENTER:
      // Holding Enter submits once; the repeats are eaten.
      if (k.echo) return true;
      text_submitted.emit(_text);
      return true;
    case keys::TAB:
      if (cmd) break;
      if (_focus_neighbour(shift ? -1 : 1)) return true;
      break;
    default: break;
  }
  if (cmd) {
    switch (k.keycode) {
      case 'a': select_all(); return true;
      case 'c': copy(); return true;
      case 'x': cut(); return true;
      case 'v': paste(); return true;
      default: break;
    }
  }
  return false;
}

void LineEdit::gui_input(InputEvent& event) {
  if (auto* k = event.as<engine::KeyEvent>()) {
    if (!k->pressed) return;
    // While composing, the IME owns the keys.
    if (!_composition.empty()) {
      event.accept();
      return;
    }
    if (_key(*k)) event.accept();
    return;
  }
  if (auto* t = event.as<engine::TextInputEvent>()) {
    // Cleared before inserting, so the caret rectangle reported by the edit no longer includes the
    // composition's width.
    _composition.clear();
    insert_text_at_caret(t->text);
    event.accept();
    return;
  }
  if (auto* c = event.as<engine::TextEditingEvent>()) {
    if (_editable) {
      _composition = sanitize(c->text);
      _update_ime();
      queue_redraw();
    }
    event.accept();
    return;
  }
  if (auto* b = event.as<engine::PointerButtonEvent>()) {
    if (b->button != engine::MouseButton::Left) return;
    event.accept();
    if (b->pressed) {
      const bool extend = event.modifiers & engine::mods::SHIFT;
      // Sets the anchor too unless Shift is held; later motion extends the selection from that
      // anchor.
      _move_caret(_offset_at(to_local(b->pos).x), extend);
      if (b->double_click) select_all();
      _mouse_selecting = true;
    } else {
      _mouse_selecting = false;
    }
    return;
  }
  if (auto* m = event.as<engine::PointerMotionEvent>(); m && _mouse_selecting) {
    _move_caret(_offset_at(to_local(m->pos).x), true);
    event.accept();
  }
}

// --- drawing --------------------------------------------------------------------------------

void LineEdit::_draw(render::Canvas& canvas) {
  StyleBoxPtr box = _box();
  box->draw(canvas, get_item_rect());
  Rect2 content = box->content_rect(get_item_rect());
  render::TextStyle st = _style();
  const float line_h = std::ceil(st.font->line_height(st.size));
  const float y = content.position.y + std::floor((content.size.y - line_h) * 0.5f);
  canvas.push_clip(content);

  const bool empty = _text.empty() && _composition.empty();
  std::string shown = empty ? _placeholder : displayed_text();
  if (empty) st.color = get_theme_color("font_placeholder_color");
  float x0 = content.position.x - _scroll;
  if (_align != render::HAlign::Left) {
    float w = render::measure_text(shown, st);
    if (w < content.size.x) {
      float pad = content.size.x - w;
      x0 = content.position.x + (_align == render::HAlign::Center ? std::floor(pad * 0.5f) : pad);
    }
  }

  if (has_selection() && !empty) {
    float a = _x_of(std::min(_caret, _sel_anchor)), b = _x_of(std::max(_caret, _sel_anchor));
    // Drawn before the text, which must lie on top of it.
    canvas.draw_rect({x0 + a, y, b - a, line_h}, get_theme_color("selection_color"));
  }

  // Text with the composition spliced in at the caret.
  if (!shown.empty() || !_composition.empty()) {
    std::vector<render::TextSpan> spans;
    if (empty) {
      spans.push_back({shown, st});
    } else {
      std::string before = _secret ? displayed_text() : _text.substr(0, _caret);
      std::string after = _secret ? std::string{} : _text.substr(_caret);
      if (_secret) {
        // The mask of the clusters before the caret, then the rest.
        size_t n_before = render::grapheme_count(std::string_view(_text).substr(0, _caret));
        before.clear();
        for (size_t i = 0; i < n_before; ++i) before += _mask;
        for (size_t i = n_before, n = render::grapheme_count(_text); i < n; ++i) after += _mask;
      }
      if (!before.empty()) spans.push_back({before, st});
      if (!_composition.empty()) {
        render::TextStyle cs = st;
        cs.color = get_theme_color("composition_color");
        cs.underline = true;
        spans.push_back({_composition, cs});
      }
      if (!after.empty()) spans.push_back({after, st});
    }
    render::LayoutOptions o;
    // All spans go into one layout, so the composition pushes the text behind the caret to the
    // right.
    render::TextLayout layout = render::layout_text(std::move(spans), o);
    render::draw_text(canvas, layout, {std::round(x0), y});
  }

  if (has_focus() && _editable) {
    Rect2 c = caret_rect();
    canvas.draw_rect(c, get_theme_color("caret_color"));
  }
  // Balances push_clip above; a return added in between would leave the clip active.
  canvas.pop_clip();
}

}  // namespace torlune::ui
