/*
 * Builds the chat panel and ties it to the backend and to `_store`, which holds the lines, the
 * current channel, the unread marks and the size level. Messages arrive by signal, by the history
 * load and by the party and guild poll; the store's outcome then says whether to redraw the log,
 * relabel the tabs or light the bubble's dot. Typed text leaves through `_submit`, either to the
 * game-master console or to a channel call, and `_busy` locks the input row until the answer is
 * in. `_build` has to run first, as the other steps use the widgets it makes.
 */
#include "screens/social/chat_box.hpp"

#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/kit/lobby_windows.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui/panel_container.hpp"
#include "ui/popup_menu.hpp"
#include "ui/rich_text_label.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::social {
namespace {

using backend::Backend;
using backend::RpcResult;
using engine::Color;
using engine::Task;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

constexpr Color CURRENT_TAB{0.55f, 0.42f, 0.14f, 0.95f};
constexpr Color CURRENT_TEXT{1, 0.95f, 0.8f, 1};
constexpr Color OTHER_TAB{0.1f, 0.16f, 0.34f, 0.7f};
constexpr Color LOG_TEXT{0.93f, 0.95f, 1.0f, 1};
constexpr Color FRAME_FILL{0.03f, 0.06f, 0.14f, 0.82f};
constexpr Color FRAME_EDGE{0.55f, 0.47f, 0.28f, 0.9f};
constexpr Color NOTE_TEXT{1.0f, 0.86f, 0.55f, 1};

Backend& be() { return Backend::instance(); }

// Makes a new box on each call, so a caller may change its own copy, as `_build` does with the
// frame's margins. With the default edge and border the box is a plain rounded fill.
std::shared_ptr<ui::StyleBoxFlat> flat(Color fill, float radius, Color edge = Color::transparent(), float border = 0) {
  auto s = ui::StyleBoxFlat::make(fill);
  s->set_corner_radius_all(radius);
  s->border_color = edge;
  s->set_border_width_all(border);
  s->set_content_margin(0, 6);
  s->set_content_margin(2, 6);
  s->set_content_margin(1, 2);
  s->set_content_margin(3, 2);
  return s;
}

void style_field(ui::LineEdit* field) {
  field->add_theme_stylebox_override("normal", flat({0.02f, 0.04f, 0.1f, 0.9f}, 6, {0.3f, 0.38f, 0.6f, 0.9f}, 1));
  field->add_theme_stylebox_override("focus", flat({0.02f, 0.04f, 0.1f, 0.95f}, 6, UIKit::GOLD, 1));
  field->set_font_size(14);
}

// Derives the four looks from one fill: hover goes 12% of the way to white, pressed 20% to black,
// disabled drops to 0.4 alpha. A red of 0.55 becomes 0.604 on hover and 0.44 when pressed.
void style_small_button(ui::Button* b, Color fill) {
  b->add_theme_stylebox_override("normal", flat(fill, 6));
  b->add_theme_stylebox_override("hover", flat(fill.lerp(Color::white(), 0.12f), 6));
  b->add_theme_stylebox_override("pressed", flat(fill.lerp(Color::black(), 0.2f), 6));
  b->add_theme_stylebox_override("disabled", flat(fill.with_alpha(0.4f), 6));
  b->add_theme_color_override("font_color", UIKit::CREAM);
  b->add_theme_color_override("font_hover_color", Color::white());
  b->add_theme_color_override("font_pressed_color", UIKit::CREAM);
  b->add_theme_color_override("font_disabled_color", UIKit::CREAM.with_alpha(0.45f));
  b->set_font_size(13);
}

std::string answer_error(const json& answer) { return core::text(answer, "error"); }

// The message field tells of every press on it, also while it takes no typing.
class MessageField : public ui::LineEdit {
 public:
  MessageField() : LineEdit("Message") {}
  engine::Signal<> pressed_on;
  void gui_input(engine::InputEvent& event) override {
    auto* b = event.as<engine::PointerButtonEvent>();
    if (b && b->pressed && b->button == engine::MouseButton::Left) pressed_on.emit();
    // The base class gets the event in either case, so the extra signal takes nothing away from
    // normal editing.
    LineEdit::gui_input(event);
  }
};

// The "▼" and "▲" buttons: the triangle is drawn, as the game's fonts carry no such glyph.
class ArrowButton : public ui::Button {
 public:
  ArrowButton(bool up, std::string name) : Button({}, std::move(name)), _up(up) {}
  std::string_view type_name() const override { return "ArrowButton"; }

 protected:
  void _draw_extra(render::Canvas& canvas, const engine::Rect2& content) override {
    const Vec2 c = content.center();
    const float w = std::min(content.size.x, content.size.y) * 0.42f, h = w * 0.8f;
    // Y grows downwards, so a negative tip points up and the flat side lies at the opposite sign.
    // In a 20 by 20 content box w is 8.4, h is 6.72 and the tip sits 3.36 from the centre.
    const float tip = _up ? -h * 0.5f : h * 0.5f;
    const Vec2 points[] = {c + Vec2{-w * 0.5f, -tip}, c + Vec2{w * 0.5f, -tip}, c + Vec2{0, tip}};
    // Drawn in the button's current font colour, so the triangle follows the hover, pressed and
    // disabled colours set by `style_small_button`.
    canvas.draw_colored_polygon(points, current_font_color());
  }

 private:
  bool _up;
};

}  // namespace

// ---- the bubble -----------------------------------------------------------------------------

BubbleIcon::BubbleIcon() {
  set_name("BubbleIcon");
  set_custom_minimum_size({DIAMETER, DIAMETER});
  set_size({DIAMETER, DIAMETER});
  set_tooltip_text(Lang::t("Open chat", "เปิดแชท"));
  set_default_cursor_shape(ui::CursorShape::PointingHand);
  mouse_entered.connect(this, [this] { _hover.target = 1; });
  mouse_exited.connect(this, [this] { _hover.target = 0; });
}

void BubbleIcon::set_dot(bool on) {
  // Setting the same value again must not reset `_dot_time`, or each new message would make the
  // running pulse jump back to its start.
  if (_dot == on) return;
  _dot = on;
  _dot_time = 0;
  queue_redraw();
}

void BubbleIcon::_process(double delta) {
  // The step is taken on its own line, before the dot is looked at, so the hover easing advances
  // even while the dot pulses. With no easing and no dot, no redraw is asked for.
  const bool eased = _hover.step(delta);
  if (_dot) _dot_time += delta;
  if (eased || _dot) queue_redraw();
}

void BubbleIcon::_draw(render::Canvas& canvas) {
  const float h = _hover.amount;
  // The radius swings between 0.955 and 1.045 of its normal size, about once every 1.26 seconds.
  // `_dot_time` starts at 0, where the sine is 0, so the pulse begins without a jump.
  const float pulse = _dot ? 1 + 0.045f * std::sin(5 * float(_dot_time)) : 1;
  const float r = DIAMETER * 0.5f * pulse;
  const Vec2 c = Vec2{DIAMETER * 0.5f, DIAMETER * 0.5f - 2.5f * h};
  const float bright = 1 + 0.06f * h;
  if (h > 0) canvas.draw_circle(c, r + 5, {1, 1, 1, 0.12f * h});
  if (auto art = render::TextureCache::shared().get(PICTURE)) {
    canvas.draw_texture_rect(art, {c - Vec2{r, r}, {2 * r, 2 * r}}, false, {bright, bright, bright, 1});
  } else {
    // Drawn bubble: a navy disc with a gold ring and a white speech balloon with three dots.
    canvas.draw_circle(c + Vec2{0, 2}, r, {0, 0, 0, 0.35f});
    canvas.draw_circle(c, r, Color{0.1f, 0.18f, 0.38f, 1} * Color{bright, bright, bright, 1});
    canvas.draw_circle(c, r - 1.5f, UIKit::GOLD, false, 3, true);
    const Vec2 balloon = c + Vec2{0, -2};
    canvas.draw_ellipse(balloon, {r * 0.55f, r * 0.4f}, {1, 1, 1, 0.96f});
    const Vec2 tail[] = {balloon + Vec2{-r * 0.3f, r * 0.25f}, balloon + Vec2{-r * 0.05f, r * 0.3f},
                         balloon + Vec2{-r * 0.42f, r * 0.58f}};
    canvas.draw_colored_polygon(tail, {1, 1, 1, 0.96f});
    for (int i = -1; i <= 1; ++i) canvas.draw_circle(balloon + Vec2{i * r * 0.22f, 0}, r * 0.07f, {0.1f, 0.18f, 0.38f, 1});
  }
  if (_dot) {
    const float d = 1 + 0.14f * std::sin(6 * float(_dot_time));
    const Vec2 at = c + Vec2{r * 0.72f, -r * 0.72f};
    canvas.draw_circle(at, 11 * d, {1, 0.2f, 0.2f, 0.25f});
    canvas.draw_circle(at, 7.5f * d, {1, 1, 1, 1});
    canvas.draw_circle(at, 5.5f * d, {0.88f, 0.12f, 0.14f, 1});
  }
}

// ---- building -------------------------------------------------------------------------------

ChatBox::ChatBox() : Control("ChatBox") { set_mouse_filter(ui::MouseFilter::Ignore); }

// Returns null for a channel that has no tab.
ui::Button* ChatBox::tab(std::string_view channel) const {
  auto it = _tabs.find(channel);
  return it == _tabs.end() ? nullptr : it->second;
}

void ChatBox::_build() {
  _frame = make_child<ui::PanelContainer>("Frame");
  _frame->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto box = flat(FRAME_FILL, 10, FRAME_EDGE, 2);
  box->set_content_margin(0, 8);
  box->set_content_margin(2, 8);
  box->set_content_margin(1, 6);
  box->set_content_margin(3, 6);
  _frame->add_theme_stylebox_override("panel", box);
  auto* column = _frame->make_child<ui::VBoxContainer>("Column");
  column->set_separation(4);
  _build_tabs(column);

  _log = column->make_child<ui::RichTextLabel>("", "Log");
  _log->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  _log->set_font_size(13);
  _log->set_font_color(LOG_TEXT);
  _log->set_outline(2, {0.02f, 0.03f, 0.08f, 0.9f});
  _log->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _log->set_scroll_following(true);
  _log->meta_clicked.connect(this, [this](const std::string& meta) { _on_name_clicked(meta); });

  // The note line sits on the log's lower edge, over a dark strip, so a note never takes a line
  // of the log away in the panel's low standard height.
  _note_strip = _log->make_child<ui::PanelContainer>("NoteStrip");
  _note_strip->set_anchor(ui::SIDE_LEFT, 0);
  _note_strip->set_anchor(ui::SIDE_RIGHT, 1);
  _note_strip->set_anchor(ui::SIDE_TOP, 1);
  _note_strip->set_anchor(ui::SIDE_BOTTOM, 1);
  // Top and bottom are both anchored to the log's lower edge, so this offset puts the strip's
  // upper edge 19 above it at every panel height.
  _note_strip->set_offset(ui::SIDE_TOP, -19);
  _note_strip->add_theme_stylebox_override("panel", flat({0.01f, 0.02f, 0.06f, 0.88f}, 4));
  // Lets the pointer through, so names in the log under the strip can still be clicked.
  _note_strip->set_mouse_filter(ui::MouseFilter::Ignore);
  _note = _note_strip->make_child<ui::Label>("", "Note");
  _note->set_font_size(13);
  _note->set_font_color(NOTE_TEXT);
  _note->set_outline(2, UIKit::INK);
  _note->set_ellipsis(true);
  _note->set_vertical_alignment(ui::VAlign::Center);
  _note_strip->hide();

  _build_input(column);

  _bubble = make_child<BubbleIcon>();
  _bubble->hide();
  _bubble->pressed.connect(this, [this] { _set_level(1); });

  _name_menu = make_child<ui::PopupMenu>("NameMenu");
  _name_menu->set_z_index(GM_WINDOW_ORDER);
  // The order has to match the entry constants in `_on_menu`: the menu reports only an index, and
  // that index is used as the entry.
  for (const auto& [en, th] : {std::pair{"Whisper", "กระซิบ"}, {"Block", "บล็อก"}, {"Report", "รายงาน"},
                               {"Invite to party", "ชวนเข้าปาร์ตี้"}, {"Add friend", "เพิ่มเพื่อน"},
                               {"Profile", "โปรไฟล์"}}) {
    _name_menu->add_item(Lang::t(en, th));
  }
  _name_menu->index_pressed.connect(this, [this](int index) { start(this, _on_menu(index)); });
  _recent_menu = make_child<ui::PopupMenu>("RecentMenu");
  _recent_menu->set_z_index(GM_WINDOW_ORDER);
  _recent_menu->index_pressed.connect(this, [this](int index) { _on_recent_picked(index); });
}

void ChatBox::_build_tabs(ui::Control* column) {
  auto* row = column->make_child<ui::HBoxContainer>("Tabs");
  row->set_separation(3);
  for (const char* id : TAB_ORDER) {
    auto* b = row->make_child<ui::Button>(tab_label(id, false, false), std::string("Tab_") + id);
    b->set_font_size(13);
    b->set_custom_minimum_size({0, 24});
    b->set_focus_mode(ui::FocusMode::None);
    // The lambda keeps its own string, because `_select` takes only a view and the button may be
    // pressed long after this loop has ended.
    b->pressed.connect(this, [this, channel = std::string(id)] { _select(channel); });
    _tabs[id] = b;
  }
  row->make_child<ui::Control>("Gap")->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _down = row->add_child(std::make_unique<ArrowButton>(false, "Smaller"));
  _down->set_tooltip_text(Lang::t("Smaller / hide", "เล็กลง / ซ่อน"));
  _up = row->add_child(std::make_unique<ArrowButton>(true, "Bigger"));
  _up->set_tooltip_text(Lang::t("Bigger", "ใหญ่ขึ้น"));
  for (ui::Button* b : {_down, _up}) {
    style_small_button(b, {0.16f, 0.22f, 0.42f, 0.9f});
    b->set_custom_minimum_size({26, 24});
    b->set_focus_mode(ui::FocusMode::None);
  }
  _down->pressed.connect(this, [this] { _set_level(-1); });
  _up->pressed.connect(this, [this] { _set_level(1); });
}

void ChatBox::_build_input(ui::Control* column) {
  auto* row = column->make_child<ui::HBoxContainer>("Input");
  row->set_separation(4);
  _to = row->make_child<ui::LineEdit>("To");
  _to->set_placeholder(Lang::t("To (ID / name)", "ถึง (ไอดี / ชื่อ)"));
  _to->set_custom_minimum_size({110, 28});
  style_field(_to);
  // Points up because `_open_recent` opens its menu above this button.
  _recents_button = row->add_child(std::make_unique<ArrowButton>(true, "Recents"));
  _recents_button->set_tooltip_text(Lang::t("People you whispered before", "คนที่คุณเคยกระซิบ"));
  _recents_button->set_custom_minimum_size({26, 28});
  style_small_button(_recents_button, {0.42f, 0.2f, 0.38f, 0.9f});
  _recents_button->pressed.connect(this, [this] { _open_recent(); });
  // `pressed_on` exists only on MessageField, so the typed pointer is kept here for the connection
  // below; `_message` sees the field as a plain LineEdit.
  auto* field = row->add_child(std::make_unique<MessageField>());
  _message = field;
  _message->set_max_length(MESSAGE_MAX);
  _message->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _message->set_custom_minimum_size({0, 28});
  style_field(_message);
  _message->text_submitted.connect(this, [this](const std::string&) { start(this, _submit()); });
  field->pressed_on.connect(this, [this] {
    // The level note is meant for a signed-in player on a channel that takes typing; on the two
    // channels named here a press shows no note.
    if (!be().is_signed_in() || _store.current == "announce" || _store.current == "system") return;
    if (!input_state(_facts()).can_write) _tell_level();
  });
  _send = row->make_child<ui::Button>(Lang::t("Send", "ส่ง"), "Send");
  _send->set_custom_minimum_size({58, 28});
  style_small_button(_send, {0.55f, 0.42f, 0.14f, 0.95f});
  _send->pressed.connect(this, [this] { start(this, _submit()); });
}

// ---- start and end --------------------------------------------------------------------------

void ChatBox::_ready() {
  _build();
  _select("general");
  _store.level = LobbyHudFile::chat_level();
  if (_store.level != 1) {
    // The lobby places the panel after adding it: apply once the frame has its size.
    start(this, [](ChatBox* self) -> Task {
      // The first `_apply_level` records the base height and the placed top offset, and later
      // level changes are computed from them. Run before the layout, it would record a size the
      // panel does not keep.
      co_await engine::next_frame(self);
      self->_apply_level();
    }(this));
  }
  // The backend is reached through a shared instance, not owned by this box, so the connections
  // are kept and `_exit_tree` cuts them.
  _feeds.push_back(be().chat_received.connect(this, [this](const json& m) { _on_live(m); }));
  _feeds.push_back(be().system_message.connect(this, [this](const json& m) { _on_live(m); }));
  _feeds.push_back(be().signed_out.connect(this, [this] { _on_signed_out(); }));
  tree().add_timer(this, PARTY_POLL_SECONDS, engine::Repeat::Yes, [this] { start(this, _poll_party()); });
  _store.replace("system", be().system_log);
  if (be().is_signed_in() && !be().system_welcomed) {
    // The flag lives on the backend, so a chat box built again does not greet the player a second
    // time while the flag stands.
    be().system_welcomed = true;
    const json* player = core::has(be().save(), "player") ? &be().save()["player"] : nullptr;
    const std::string name = player ? core::text(*player, "name") : std::string();
    be().system_say(backend::line_text::say("Welcome to Torlune, %s!", "ยินดีต้อนรับสู่ Torlune, %s!", {name}),
                    /*names_account=*/true);
  }
  _render();
  start(this, _load_history());
}

void ChatBox::_exit_tree() {
  for (engine::Connection& c : _feeds) c.disconnect();
  _feeds.clear();
}

std::int64_t ChatBox::_own_id() const {
  return whole(core::object(be().save(), "player"), "game_id");
}

// A save without a level counts as level 1.
int ChatBox::_own_level() const {
  const json& player = core::object(be().save(), "player");
  return core::has(player, "level") ? static_cast<int>(whole(player, "level")) : 1;
}

// ---- the store and the log ------------------------------------------------------------------

Task ChatBox::_load_history() {
  if (_loaded || !be().is_signed_in()) co_return;
  // Set before the first wait, so a second call made while the first is still loading returns at
  // once.
  _loaded = true;
  const json blocks = co_await be().chat_blocks();
  for (const json& row : blocks) {
    // A row without a usable id is skipped. A 0 in the set would make `_render` hide every line
    // whose sender reads as 0.
    if (const std::int64_t id = whole(row, "game_id"); id != 0) _store.blocked.insert(id);
  }
  for (const char* channel : {"general", "shout", "announce"}) {
    const json lines = co_await be().chat_history(channel, HISTORY_LINES);
    _store.replace(channel, lines);
  }
  const json whispers = co_await be().chat_whisper_history(HISTORY_LINES);
  _store.replace("whisper", whispers);
  // The saved partners come first and the whisper history is merged into them. This merge is not
  // written back here; `_remember` saves the list when a later whisper changes it.
  _recents = load_partners(_own_id());
  for (const json& m : whispers) remember_partner(_recents, whisper_partner(m, _own_id()));
  co_await be().fetch_gm();
  co_await be().fetch_shout_price();
  // The box may have left the tree during the waits above; the widgets are touched only if it is
  // still there.
  if (!is_inside_tree()) co_return;
  _update_input_state();
  _render();
}

void ChatBox::_on_live(const json& message) { _add_message(message); }

// Used both for live messages and for the player's own sent ones. When the store does not keep the
// message, nothing else happens: no partner is remembered and no widget changes.
void ChatBox::_add_message(const json& message) {
  const ChatStore::Outcome out = _store.add(message);
  if (!out.stored) return;
  if (core::text_is(message, "channel", "whisper") && !core::flag(message, "deleted")) _remember(message);
  if (out.redraw) _render();
  if (out.relabel) _mark_tabs();
  if (out.dot && _bubble) _bubble->set_dot(true);
}

void ChatBox::_remember(const json& whisper) {
  // Writes the partners out only when `remember_partner` returns true, not on every whisper.
  if (remember_partner(_recents, whisper_partner(whisper, _own_id()))) save_partners(_own_id(), _recents);
}

Task ChatBox::_poll_party() {
  co_await _poll_group("party");
  co_await _poll_group("guild");
}

// Takes the channel by value, because the coroutine goes on after a wait, when a caller's
// temporary string may be gone.
Task ChatBox::_poll_group(std::string channel) {
  const bool party = channel == "party";
  // The timer calls this for both groups, so a player who is signed out or outside the group
  // causes no request here.
  if (!be().is_signed_in() || !(party ? be().in_party() : be().in_guild())) co_return;
  // Two plain branches: GCC 12 runs both calls of a conditional expression handed to co_await.
  json lines;
  if (party) {
    auto reply = be().party_chat_history(HISTORY_LINES);
    lines = co_await reply;
  } else {
    auto reply = be().guild_chat_history(HISTORY_LINES);
    lines = co_await reply;
  }
  if (!is_inside_tree()) co_return;
  const ChatStore::Outcome out = _store.poll(channel, lines);
  if (out.redraw) _render();
  if (out.relabel) _mark_tabs();
  if (out.dot && _bubble) _bubble->set_dot(true);
}

void ChatBox::_select(std::string_view channel) {
  // The store has to switch first: the three calls after it all read `_store.current`. For party
  // and guild the lines already held are drawn at once, and fresh ones follow when the poll
  // answers.
  _store.select(channel);
  _mark_tabs();
  _update_input_state();
  _render();
  if (channel == "party") {
    // The box is passed as a parameter instead of being captured. The lambda object is a
    // temporary, and a coroutine that read its captures after the first wait would read a
    // destroyed object.
    start(this, [](ChatBox* self) -> Task {
      co_await self->_poll_party();
      self->_update_input_state();
    }(this));
  } else if (channel == "guild") {
    start(this, [](ChatBox* self) -> Task {
      // The guild is fetched before the poll, since `_poll_group` gives up at once when
      // `in_guild()` is false.
      co_await be().fetch_guild();
      co_await self->_poll_group("guild");
      if (!self->is_inside_tree()) co_return;
      self->_update_input_state();
      // Drawn even if the poll brought no new line, because the hint depends on the membership,
      // which may have changed with the fetch.
      self->_render();
    }(this));
  }
}

void ChatBox::_mark_tabs() {
  for (const auto& [id, button] : _tabs) {
    const bool current = id == _store.current;
    button->set_text(tab_label(id, _store.unread(id), current));
    const Color fill = current ? CURRENT_TAB : OTHER_TAB;
    // Other tabs show their channel's colour a quarter of the way to white, so a component of 0.4
    // becomes 0.55.
    const Color text = current ? CURRENT_TEXT : channel_of(id).color.lerp(Color::white(), 0.25f);
    button->add_theme_stylebox_override("normal", flat(fill, 5));
    button->add_theme_stylebox_override("hover", flat(fill.lerp(Color::white(), 0.1f), 5));
    button->add_theme_stylebox_override("pressed", flat(fill, 5));
    for (const char* key : {"font_color", "font_hover_color", "font_pressed_color"}) {
      button->add_theme_color_override(key, text);
    }
  }
}

void ChatBox::_render() {
  if (!_log) return;
  const std::string& channel = _store.current;
  // A hint takes the place of the whole log, so lines still stored for that channel are not drawn
  // with it.
  if (const std::string hint = group_hint(channel, be().in_party(), be().in_guild()); !hint.empty()) {
    _log->set_text(hint);
    return;
  }
  const LineContext context{be().is_gm(), _own_id()};
  std::string text;
  if (const json* lines = _store.find_list(channel)) {
    for (const json& m : *lines) {
      // Blocked senders are filtered here at drawing time, not removed from the store. That is why
      // a block also hides lines that came earlier, as soon as `_render` runs again.
      if (!m.is_object() || _store.is_blocked(whole(m, "sender"))) continue;
      // Tests the text built so far and not the position in the list, since the first entries may
      // have been skipped and would otherwise leave an empty line on top.
      if (!text.empty()) text += '\n';
      text += chat_line(m, context);
    }
  }
  _log->set_text(text);
}

// ---- size levels ----------------------------------------------------------------------------

void ChatBox::_set_level(int step) {
  // Steps past either end are absorbed: level 2 plus 1 stays 2, and level 0 minus 1 stays 0.
  _store.level = std::clamp(_store.level + step, 0, 2);
  _apply_level();
  LobbyHudFile::set_chat_level(_store.level);
}

void ChatBox::_apply_level() {
  // Recorded once, before the first offset change. Measuring again later would take an already
  // shrunk or stretched panel as the base.
  if (!_has_base) {
    _has_base = true;
    _base_height = std::max(size().y, MIN_BASE_HEIGHT);
    _placed_top = offset(ui::SIDE_TOP);
  }
  const int level = _store.level;
  float top = _placed_top;
  // Each level starts from the placed top and not from the current one, so repeated steps never
  // add up. With a placed top of -210 and a base of 200, level 0 gives -10 minus BUBBLE_STRIP, and
  // level 2 gives -210 minus TALL_EXTRA. Only the top moves; the bottom offset is left alone.
  if (level == 0) top += _base_height - BUBBLE_STRIP;
  if (level == 2) top -= TALL_EXTRA;
  set_offset(ui::SIDE_TOP, top);
  _frame->set_visible(level > 0);
  _bubble->set_visible(level == 0);
  // Read after the offset is set, so the bubble goes near the bottom of the new height; the floor
  // of 0 keeps it from starting above the panel.
  _bubble->set_position({0, std::max(0.0f, size().y - BubbleIcon::DIAMETER - 3)});
  // Going down to the bubble sets the dot afresh from the unread state, which also clears a dot
  // whose messages have been read since.
  if (level == 0) _bubble->set_dot(_store.any_unread());
  _down->set_disabled(level == 0);
  _up->set_disabled(level == 2);
  if (level > 0) _log->set_scroll_following(true);
}

// ---- sign-out -------------------------------------------------------------------------------

void ChatBox::_on_signed_out() {
  // The next account must see neither the game-master tools nor lines naming the last one.
  _store.replace("system", be().system_log);
  for (ui_kit::DialogLayer* w : gm_windows()) w->queue_free();
  _windows.clear();
  // Has to be cleared before `_update_input_state`, which would otherwise keep the row locked for
  // a command sent before the sign-out.
  _busy = false;
  _update_input_state();
  _render();
}

// ---- the input row --------------------------------------------------------------------------

InputFacts ChatBox::_facts() const {
  return {be().is_signed_in(), _own_level(), be().is_gm(), be().in_party(), be().in_guild(), _store.current,
          be().shout_cost};
}

void ChatBox::_update_input_state() {
  if (!_message) return;
  const InputState s = input_state(_facts());
  // `_busy` is laid over whatever the rules allow, so every change of it needs another call of
  // this method to show.
  _message->set_editable(s.editable && !_busy);
  _send->set_disabled(!s.send_enabled || _busy);
  _to->set_visible(s.whisper_row);
  _recents_button->set_visible(s.whisper_row);
  _message->set_placeholder(s.placeholder);
}

void ChatBox::_tell_level() { _say(level_note(_own_level())); }

void ChatBox::_say(const std::string& text) {
  _note->set_text(text);
  _note_strip->show();
  // Each note gets its own number, and a timer hides the strip only if its note is still the
  // latest. If note 1 is followed by note 2 a second later, the timer of note 1 finds 2 and does
  // nothing, so note 2 stays for its full time.
  const std::uint64_t serial = ++_note_serial;
  tree().add_timer(this, NOTE_SECONDS, engine::Repeat::No, [this, serial] {
    if (serial == _note_serial) _note_strip->hide();
  });
}

Task ChatBox::_submit() {
  // Enter and the Send button both lead here, so the lock is tested here too, not only shown on
  // the widgets.
  if (!be().is_signed_in() || _busy) co_return;
  const std::string text = core::trim(_message->text());
  // Copied, because the player may switch tabs during a wait and the steps after the answer must
  // still go by the channel the text was sent to.
  const std::string channel = _store.current;
  // Comes before the channel rules, so a game master can type a command on any tab, and on
  // announce any text goes to the console. From other players a text starting with a slash is
  // handled like any other message. The empty test has to stand before `front()`, which is
  // undefined on an empty string.
  if (be().is_gm() && !text.empty() && (channel == "announce" || text.front() == '/')) {
    _busy = true;
    _update_input_state();
    co_await _gm_command(text);
    _busy = false;
    _update_input_state();
    co_return;
  }
  if (channel == "announce") co_return;
  // Checked before the empty text, so pressing Send with nothing typed still tells the player why
  // writing is closed.
  if (!input_state(_facts()).can_write) {
    _tell_level();
    co_return;
  }
  if (text.empty()) co_return;
  _busy = true;
  _update_input_state();
  RpcResult r;
  if (channel == "whisper") {
    const std::string to = core::trim(_to->text());
    if (to.empty()) {
      _say(Lang::t("Who is it for? Fill in the To box.", "ส่งถึงใคร? กรอกช่องถึงก่อน"));
      // The lock is already set at this point, so this early return has to release it, or the row
      // would stay closed.
      _busy = false;
      _update_input_state();
      co_return;
    }
    r = co_await be().chat_whisper(to, text);
  } else if (channel == "party") {
    r = co_await be().party_chat_send(text);
  } else if (channel == "guild") {
    r = co_await be().guild_chat_send(text);
  } else {
    r = co_await be().chat_send(channel, text);
  }
  if (r.ok && r.data.is_object()) {
    // The field is emptied only on success, so a refused message stays there to be sent again. The
    // returned message goes into the log directly, without waiting for the feed.
    _message->set_text("");
    _add_message(r.data);
    if (channel == "shout") {
      // This box listens to the same signal, so the shout comes back through `_on_live` and is
      // offered to the store again.
      be().chat_received.emit(r.data);
      // The save is loaded again before `gems_changed` goes out, so that listeners who read the
      // save find the balance after the shout.
      co_await be().load_save();
      gems_changed.emit();
    }
  } else {
    _say(send_error_text(r));
  }
  _busy = false;
  _update_input_state();
  // Has to follow the unlocking above, because the field is not editable while `_busy` is set.
  if (_message->is_editable()) _message->grab_focus();
}

// ---- whisper partners -----------------------------------------------------------------------

void ChatBox::_open_recent() {
  _recent_menu->clear();
  if (_recents.empty()) {
    _recent_menu->add_item(Lang::t("No one yet", "ยังไม่มีใคร"));
    _recent_menu->set_item_disabled(0, true);
  }
  for (const Partner& p : _recents) _recent_menu->add_item(p.name + "  (" + std::to_string(p.id) + ")");
  const Vec2 at = _recents_button->global_position();
  // Measured after the items are added, since the height depends on them. A button at y 600 and a
  // menu 120 high put the menu's top at 476, which leaves a gap of 4.
  _recent_menu->popup({at.x, at.y - _recent_menu->get_combined_minimum_size().y - 4});
}

void ChatBox::_on_recent_picked(int index) {
  // Also covers the "No one yet" row, whose index 0 is out of range while the list is empty.
  if (index < 0 || index >= static_cast<int>(_recents.size())) return;
  _to->set_text(_recents[static_cast<std::size_t>(index)].name);
  _message->grab_focus();
}

// ---- the name menu --------------------------------------------------------------------------

void ChatBox::_on_name_clicked(const std::string& meta) {
  const NameLink link = parse_name_link(meta);
  // No menu opens for a link without an id or for the player's own name.
  if (link.id == 0 || link.id == _own_id()) return;
  _target = link;
  // Outside a party the entry stays enabled, because `_invite_from_menu` creates a party first.
  const bool led_by_other = be().in_party() && whole(be().party, "leader") != _own_id();
  _name_menu->set_item_disabled(INVITE, led_by_other);
  _name_menu->set_item_tooltip(INVITE, led_by_other ? Lang::t("Only the party leader can invite.",
                                                              "เฉพาะหัวหน้าปาร์ตี้เท่านั้นที่เชิญได้")
                                                    : std::string());
  _name_menu->popup_at_pointer();
}

Task ChatBox::_on_menu(int entry) {
  // Copied, because a click on another name during a wait would replace `_target`, and the note
  // afterwards would name the wrong player.
  const NameLink target = _target;
  if (target.id == 0) co_return;
  switch (entry) {
    case WHISPER:
      // The tab is switched first, which makes the To box visible before it is filled and the
      // message field takes the focus.
      _select("whisper");
      _to->set_text(std::to_string(target.id));
      _message->grab_focus();
      break;
    case BLOCK: {
      const RpcResult r = co_await be().chat_block(target.id);
      if (!r.ok) break;
      // Blocked locally only after the backend has agreed, so a failed call leaves the log as it
      // was.
      _store.blocked.insert(target.id);
      _say(backend::line_text::say("Blocked %s.", "บล็อก %s แล้ว", {target.name}));
      _render();
      break;
    }
    case REPORT: {
      std::vector<std::string> where{_store.current, "general", "shout", "whisper"};
      const json* found = _store.last_of(target.id, where);
      // A report needs a message to point at; if the store finds none from this player, nothing is
      // sent.
      if (!found) break;
      // Copied before the wait: the pointer leads into the store's lists, which live messages can
      // change while the report is under way.
      const json message = *found;
      const std::string kind = core::text_is(message, "channel", "whisper") ? "whisper" : "chat";
      const RpcResult r = co_await be().chat_report(kind, whole(message, "id"), "");
      _say(r.ok ? Lang::t("Report sent. Thank you.", "ส่งรายงานแล้ว ขอบคุณ") : send_error_text(r));
      break;
    }
    case INVITE:
      co_await _invite_from_menu(target.id, target.name);
      break;
    case ADD_FRIEND: {
      const json answer = co_await be().friend_request(target.id);
      if (core::flag(answer, "ok")) {
        _say(backend::line_text::say("Friend request sent to %s.", "ส่งคำขอเป็นเพื่อนถึง %s แล้ว", {target.name}));
      } else {
        _say(answer_error(answer));
      }
      break;
    }
    case PROFILE: {
      // The window is added to the parent, as a sibling of the chat panel, so it does not move or
      // shrink with it.
      auto* host = dynamic_cast<ui::Control*>(get_parent());
      if (!host) break;
      if (auto window = LobbyWindows::make_profile_window(target.id)) host->add_child(std::move(window));
      break;
    }
    default:
      break;
  }
}

Task ChatBox::_invite_from_menu(std::int64_t game_id, std::string name) {
  // If the party cannot be created, no invitation is sent. If the party is created but the
  // invitation fails, the party remains.
  if (!be().in_party()) {
    const json made = co_await be().party_create();
    if (!core::flag(made, "ok")) {
      _say(answer_error(made));
      co_return;
    }
  }
  const json answer = co_await be().party_invite(game_id);
  if (!core::flag(answer, "ok")) {
    _say(answer_error(answer));
    co_return;
  }
  _say(backend::line_text::say("Party invitation sent to %s.", "ส่งคำเชิญเข้าปาร์ตี้ถึง %s แล้ว", {name}));
  _update_input_state();
  if (_store.current == "party") _render();
}

// ---- the console ----------------------------------------------------------------------------

Task ChatBox::_gm_command(std::string text) {
  const GmPlan plan = gm_parse(text, be().gm_level);
  switch (plan.kind) {
    case GmPlan::Kind::Note:
      _say(plan.note);
      co_return;
    case GmPlan::Kind::Help:
      _gm_window("GM", gm_help_text(be().gm_level, Lang::is_thai()));
      co_return;
    case GmPlan::Kind::Notice: {
      const RpcResult r = co_await be().gm_announce(core::text(plan.args, "p_text"));
      if (!is_inside_tree()) co_return;
      _gm_finish(r, plan.success);
      co_return;
    }
    case GmPlan::Kind::Call:
      break;
  }
  const RpcResult r = co_await be().gm_call(plan.procedure, plan.args);
  if (!is_inside_tree()) co_return;
  // A command without a list ends in a short note; the others open a window with the rows they
  // returned.
  if (plan.list == GmList::None) {
    _gm_finish(r, plan.success);
    co_return;
  }
  // The answer may have come after a sign-out: game-master views are for game masters only.
  if (!be().is_gm()) co_return;
  // Empty both when the call failed and when `gm_window` makes nothing of the answer; the second
  // case may carry no error text, hence the general one below.
  const auto window = r.ok ? gm_window(plan.list, r.data, plan.list_arg) : std::nullopt;
  if (!window) {
    _say(r.error.empty() ? Lang::t("Error", "ผิดพลาด") : r.error);
    co_return;
  }
  _gm_window(window->title, window->text);
}

// Empties the field only on success, so a refused command can be corrected and sent again.
void ChatBox::_gm_finish(const RpcResult& result, const std::string& success) {
  if (result.ok) {
    _message->set_text("");
    _say(success.empty() ? Lang::t("Done.", "เรียบร้อย") : success);
  } else {
    _say(result.error.empty() ? Lang::t("Error", "ผิดพลาด") : result.error);
  }
}

// Opens the window on the parent and returns null, with the typed command left in place, when the
// parent is not a control.
ui_kit::DialogLayer* ChatBox::_gm_window(const std::string& title, const std::string& text) {
  auto* host = dynamic_cast<ui::Control*>(get_parent());
  if (!host) return nullptr;
  _message->set_text("");
  ui_kit::DialogLayer* layer = UIKit::make_dialog(host, title, 0.65f, true);
  layer->set_name("GmWindow");
  layer->set_z_index(GM_WINDOW_ORDER);
  lobby_draw::apply_rect(layer->panel(), 0.2f, 0.14f, 0.8f, 0.86f);
  auto* scroll = layer->content()->make_child<ui::ScrollContainer>("Scroll");
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  scroll->set_v_bar_top_inset(UIKit::close_reach(layer) + 4);  // the bar starts below the close button
  auto* body = scroll->make_child<ui::RichTextLabel>(text, "Text");
  body->set_font_size(15);
  // The text takes its full height, which gives the scroll container something to scroll.
  body->set_fit_content(true);
  body->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  body->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  // Hiding the dialog is what ends it: once it is no longer visible it is queued for deletion. The
  // `show()` below leaves it visible and so does not trigger this.
  layer->visibility_changed.connect(layer, [layer] {
    if (!layer->is_visible()) layer->queue_free();
  });
  layer->show();
  _windows.emplace_back(layer);
  return layer;
}

// `_windows` is emptied only at sign-out, so it can still hold references to windows closed
// earlier. Those that are gone or already queued for deletion are left out here.
std::vector<ui_kit::DialogLayer*> ChatBox::gm_windows() const {
  std::vector<ui_kit::DialogLayer*> out;
  for (const engine::NodeRef& ref : _windows) {
    auto* w = dynamic_cast<ui_kit::DialogLayer*>(ref.get());
    if (w && !w->is_queued_for_deletion()) out.push_back(w);
  }
  return out;
}

}  // namespace torlune::screens::social
