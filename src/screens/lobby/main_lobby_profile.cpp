// What hangs off the lobby's profile card: the player's own profile window, the CHANGE NAME
// dialog and the PROFILE PICTURE dialog (profile picture and lobby guards).
#include <algorithm>
#include <cstdio>

#include "backend/backend.hpp"
#include "core/json.hpp"
#include "core/text_util.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/kit/lobby_top_bar.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/lobby/stand_in_screen.hpp"
#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "services/player_profile.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/grid_container.hpp"
#include "ui/line_edit.hpp"
#include "ui/margin_container.hpp"
#include "ui/panel.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::RpcResult;
using data::TeamRoster;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
namespace tb = lobby_top_bar;

namespace {

constexpr Color INTRO_BLUE = Color::hex(0xAAB6D8);
constexpr Color STATUS_RED{1.0f, 0.55f, 0.5f, 1};
constexpr Color TILE_NAVY{0.07f, 0.12f, 0.3f, 1};
// Side of one picture tile. The list's minimum height is worked out from it in
// _build_profile_dialog: 2 * (96 + 3 + 24) + 12 = 258 pixels.
constexpr float TILE = 96;

// Puts `value` in place of the first %s and then the first %d, so each translation can place it
// where its grammar wants it. "Only %d heroes can guard the lobby." with "3" becomes "Only 3
// heroes can guard the lobby."; a pattern with neither mark comes back unchanged.
std::string with(const std::string& pattern, const std::string& value) {
  std::string out = pattern;
  if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
  if (auto at = out.find("%d"); at != std::string::npos) out.replace(at, 2, value);
  return out;
}

// Points into the live save, so writing through the result changes the save itself. Gives nullptr
// when the save is not an object or has no "player" object, and callers must check for that. Look
// it up again after a co_await instead of keeping the pointer.
json* player_map() {
  json& save = Backend::instance().save();
  if (!save.is_object()) return nullptr;
  auto it = save.find("player");
  return it != save.end() && it->is_object() ? &*it : nullptr;
}

// Makes a fresh style box per call, so a tile's look is changed by overriding its "panel" box
// again. The selected tile gets a gold border of 4 pixels, the others a faint white one of 3.
std::shared_ptr<ui::StyleBoxFlat> tile_style(bool selected) {
  auto s = ui::StyleBoxFlat::make(TILE_NAVY);
  s->border_color = selected ? Color{1.0f, 0.82f, 0.3f, 1} : Color{1, 1, 1, 0.25f};
  s->set_border_width_all(selected ? 4 : 3);
  s->set_corner_radius_all(16);
  return s;
}

// The player's own profile while the social profile window is not built: the face, name,
// level and game id, and "Change name". Frees itself when closed.
class OwnProfileWindow : public ui::Control {
 public:
  // `rename` is what "Change name" runs after the window has asked to be freed; it may be empty.
  OwnProfileWindow(std::int64_t game_id, std::function<void()> rename)
      : Control("PlayerProfileWindow"), _game_id(game_id), _rename(std::move(rename)) {}
  std::string_view type_name() const override { return "PlayerProfileWindow"; }
  // The face and the two texts below are filled in by the opener before the window is added to the
  // tree, because _ready reads them once while it builds the labels.
  std::unique_ptr<ui::TextureRect> face;
  std::string name_text, level_text;

 protected:
  void _ready() override {
    set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    set_mouse_filter(ui::MouseFilter::Ignore);
    auto* layer = UIKit::make_dialog(this, Lang::t("PLAYER PROFILE", "โปรไฟล์ผู้เล่น"), 0.7f, true);
    center_panel(layer->panel(), 540, 330);
    ui::VBoxContainer* column = layer->content();
    column->set_separation(10);
    column->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 22});
    auto* top = column->make_child<ui::HBoxContainer>("Top");
    top->set_separation(16);
    top->set_alignment(ui::BoxAlignment::Center);
    // The face is optional. It is moved into the row here, so the member is empty from then on and
    // the row owns the picture.
    if (face) {
      face->set_custom_minimum_size({96, 96});
      top->add_child(std::move(face));
    }
    auto* text = top->make_child<ui::VBoxContainer>("Text");
    text->set_separation(4);
    text->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    auto* name = text->make_child<ui::Label>(name_text, "Name");
    name->set_font_role("button");
    name->set_font_size(24);
    name->set_font_color(UIKit::GOLD);
    name->set_outline(3, UIKit::INK);
    text->make_child<ui::Label>(level_text, "Level")->set_font_size(17);
    auto* id = text->make_child<ui::Label>(Lang::t("Player ID ", "ไอดีผู้เล่น ") + std::to_string(_game_id), "GameId");
    id->set_font_size(15);
    id->set_font_color(INTRO_BLUE);
    // An empty control that takes up the spare height and so pushes the button to the bottom of
    // the panel.
    column->make_child<ui::Control>("Fill")->set_v_size_flags(ui::size_flags::EXPAND_FILL);
    auto* change = column->make_child<ui::Button>(Lang::t("Change name", "เปลี่ยนชื่อ"), "ChangeName");
    UIKit::style_primary(change, 18);
    change->set_custom_minimum_size({200, 0});
    change->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
    change->pressed.connect(this, [this] {
      // The callback is copied to a local first, so that the call below does not depend on a
      // member of a window that is already on its way out.
      auto rename = _rename;
      queue_free();
      if (rename) rename();
    });
    // Closing the dialog layer just hides it; this turns that into freeing the whole window. The
    // signal also comes when the layer is shown, hence the visibility test: without it the show()
    // below would free the window at once.
    layer->visibility_changed.connect(this, [this, layer] {
      if (!layer->is_visible()) queue_free();
    });
    layer->show();
  }

 private:
  std::int64_t _game_id;
  std::function<void()> _rename;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Own profile

void MainLobby::_open_my_profile() {
  // One profile window at a time: while the earlier one is still alive a further press does
  // nothing.
  if (_my_profile.get()) return;
  auto& be = Backend::instance();
  if (!be.is_signed_in()) {
    _show_toast(Lang::t("Sign in to see your profile.", "เข้าสู่ระบบเพื่อดูโปรไฟล์ของคุณ"));
    return;
  }
  const json* p = player_map();
  // 0 doubles as "no id": a missing player record or a missing game_id both end in the quiet
  // return below.
  const std::int64_t game_id = p ? core::integer(*p, "game_id", 0) : 0;
  if (game_id == 0) return;
  // Captures the lobby itself. That holds because the window becomes a child of the lobby and so
  // does not outlive it.
  auto rename = [this] { _open_rename_dialog(); };
  std::unique_ptr<ui::Control> window;
  // A registered factory gets the first chance. If none is set, or it returns nothing, the small
  // window of this file is built instead.
  if (auto& factory = LobbyWindows::profile_window_factory()) window = factory(game_id, rename);
  if (!window) {
    auto own = std::make_unique<OwnProfileWindow>(game_id, rename);
    // These must be set before add_child, since the window reads them when it becomes ready.
    own->face = _make_face(_avatar_id, 0.5f);
    own->name_text = _display_name;
    own->level_text = Lang::t("Account level ", "เลเวลบัญชี ") + std::to_string(_player_level);
    window = std::move(own);
  }
  window->set_z_index(PROFILE_WINDOW_ORDER);
  _my_profile = engine::NodeRef(add_child(std::move(window)));
}

// ---------------------------------------------------------------------------------------------
// Rename

bool MainLobby::_rename_is_free() const { return tb::rename_is_free(_display_name); }

// Builds the dialog's widgets and keeps pointers to those that change later. It must run before
// _open_rename_dialog, which writes to the field, the status and the intro without checking them
// for null.
void MainLobby::_build_rename_dialog() {
  _rename = UIKit::make_dialog(this, Lang::t("CHANGE NAME", "เปลี่ยนชื่อ"), 0.78f, true);
  _rename->set_name("RenameDialog");
  _rename->set_z_index(DIALOG_ORDER);
  lobby_draw::apply_rect(_rename->panel(), 0.3f, 0.27f, 0.7f, 0.73f);
  ui::VBoxContainer* column = _rename->content();
  column->set_separation(12);
  // Left empty here: the second line of the intro names the price, which is settled at each
  // opening.
  _rename_intro = column->make_child<ui::Label>("", "Intro");
  _rename_intro->set_font_color(INTRO_BLUE);
  _rename_intro->set_horizontal_alignment(ui::HAlign::Center);
  _rename_intro->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _rename_field = column->make_child<ui::LineEdit>();
  _rename_field->set_name("NameField");
  _rename_field->set_placeholder(Lang::t("New name (2-16 characters, must be unique)", "ชื่อใหม่ (2-16 ตัวอักษร ต้องไม่ซ้ำ)"));
  // The field itself enforces the upper length, which is why _confirm_rename tests just the lower
  // one.
  _rename_field->set_max_length(tb::NAME_MAX_CHARS);
  _rename_field->set_custom_minimum_size({0, 46});
  // Enter takes the same path as the OK button. Disabling the button does not stop Enter, so
  // _rename_busy has to guard both.
  _rename_field->text_submitted.connect(this, [this](const std::string&) { _confirm_rename(); });
  _rename_status = column->make_child<ui::Label>("", "Status");
  _rename_status->set_font_size(15);
  _rename_status->set_font_color(STATUS_RED);
  _rename_status->set_horizontal_alignment(ui::HAlign::Center);
  _rename_status->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  column->make_child<ui::Control>("Fill")->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  auto* row = column->make_child<ui::HBoxContainer>("Buttons");
  row->set_separation(14);
  row->set_alignment(ui::BoxAlignment::Center);
  auto* cancel = row->make_child<ui::Button>(Lang::t("Cancel", "ยกเลิก"), "Cancel");
  UIKit::style_secondary(cancel, 17);
  cancel->set_custom_minimum_size({150, 52});
  // Cancel hides the dialog but does not stop a request that is already running; when its answer
  // arrives, _send_rename still applies it.
  cancel->pressed.connect(this, [this] { _rename->hide(); });
  _rename_ok = row->make_child<ui::Button>(Lang::t("OK", "ตกลง"), "Ok");
  UIKit::style_primary(_rename_ok, 19);
  _rename_ok->set_custom_minimum_size({170, 58});
  _rename_ok->pressed.connect(this, [this] { _confirm_rename(); });
}

// Turns away signed-out players and then guests, each with a toast, before any widget is touched.
// Guests get their own display time because their message is longer and tells them where to link
// an e-mail.
void MainLobby::_open_rename_dialog() {
  auto& be = Backend::instance();
  if (!be.is_signed_in()) {
    _show_toast(Lang::t("Sign in to change your name.", "เข้าสู่ระบบเพื่อเปลี่ยนชื่อ"));
    return;
  }
  if (be.is_guest()) {
    _show_toast(Lang::t("Guests cannot change their name. Link an e-mail to choose one:\n"
                        "Settings > Account > Link e-mail (or Start screen > Start).",
                        "บัญชีผู้เยี่ยมชมเปลี่ยนชื่อไม่ได้ ผูกอีเมลเพื่อเลือกชื่อ:\n"
                        "ตั้งค่า > บัญชี > ผูกอีเมล (หรือ หน้าเริ่ม > เริ่ม)"),
                GUEST_TOAST_SECONDS);
    return;
  }
  // The field starts with the current name, so pressing OK without an edit matches _display_name
  // in _confirm_rename and closes the dialog without a request. The status is cleared so that an
  // old error does not greet the player.
  _rename_field->set_text(_display_name);
  _rename_status->set_text("");
  // Worked out at each opening, because whether the change is free depends on the name the player
  // has now.
  const std::string second =
      _rename_is_free() ? Lang::t("Your first name is free.", "ตั้งชื่อครั้งแรกฟรี")
                        : with(Lang::t("Changing your name costs %s diamonds.", "เปลี่ยนชื่อใช้เพชร %s เม็ด"),
                               _format_number(tb::RENAME_GEMS));
  _rename_intro->set_text(Lang::t("Other players will see this name", "ผู้เล่นคนอื่นจะเห็นชื่อนี้") + "\n" + second);
  _rename->show();
  _rename_field->grab_focus();
  // With the whole name selected, the first key typed replaces it.
  _rename_field->select_all();
}

// Checks from the cheapest on: a running request, an unchanged name, the length, then the
// diamonds. A request is sent after all of them pass; whether the name is unique is left to the
// answer.
void MainLobby::_confirm_rename() {
  // One rename at a time: while a request runs a second OK or Enter could pay twice.
  if (_rename_busy) return;
  // Spaces around the name do not count: " Ann " is taken as "Ann", for the comparison, the length
  // and the request alike.
  const std::string name = core::trim(_rename_field->text());
  if (name == _display_name) {
    _rename->hide();
    return;
  }
  // Counts characters, not bytes. A single Thai letter takes 3 bytes in UTF-8, so a test on size()
  // would let a one-letter name through.
  if (tb::char_count(name) < tb::NAME_MIN_CHARS) {
    _rename_status->set_text(Lang::t("The name must be 2-16 characters.", "ชื่อต้องยาว 2-16 ตัวอักษร"));
    return;
  }
  // Decided once and handed to the task as the price, so that the check here and the later
  // deduction agree.
  const bool free = _rename_is_free();
  if (!free) {
    const json* p = player_map();
    // Without a player record the amount counts as 0, so a paid rename is refused. Having exactly
    // the price is enough.
    const std::int64_t gems = p ? core::integer(*p, "gems", 0) : 0;
    if (gems < tb::RENAME_GEMS) {
      _rename_status->set_text(Lang::t("Not enough diamonds.", "เพชรไม่พอ"));
      return;
    }
  }
  _rename_status->set_text(Lang::t("Checking…", "กำลังตรวจสอบ…"));
  // The flag and the disabled button are set before the task starts, because the task undoes both.
  // Set afterwards, they could stay stuck if the answer came at once.
  _rename_busy = true;
  _rename_ok->set_disabled(true);
  engine::start(this, _send_rename(name, free ? 0 : tb::RENAME_GEMS));
}

// Takes the name by value, because the coroutine goes on after _confirm_rename and its local
// string are gone. `price` is 0 for a free rename.
engine::Task MainLobby::_send_rename(std::string name, std::int64_t price) {
  auto& be = Backend::instance();
  // The call carries name and picture together, so the current picture is sent along unchanged.
  const RpcResult r = co_await be.set_profile(name, _avatar_id);
  // Released before the result is looked at, so that a failed request also leaves the dialog ready
  // for another try.
  _rename_busy = false;
  _rename_ok->set_disabled(false);
  if (!r.ok) {
    // On failure the dialog stays open with the error in it; the name, the save and the diamonds
    // are left as they were.
    _rename_status->set_text(r.error);
    co_return;
  }
  // Fetched after the wait, not before it, because the save may have been replaced while the
  // request was running.
  json* p = player_map();
  if (price > 0 && p) {
    (*p)["gems"] = core::integer(*p, "gems", 0) - price;
    // Reads the diamonds back from the save, so it has to follow the deduction above. With 350 in
    // the save and a price of 100, the label shows 250.
    _refresh_gems_label();
  }
  // The name lives in several places that must agree: this member, the save, the profile service
  // and the card's label. _apply_server_save reads the member back from the save, so a save left
  // with the old name would bring that name back at the next currency refresh.
  _display_name = name;
  if (p) (*p)["name"] = name;
  if (auto* profile = services::PlayerProfile::instance()) profile->set_player_name(name);
  _name->set_text(name);
  _rename->hide();
  _show_toast(with(Lang::t("Name changed to %s", "เปลี่ยนชื่อเป็น %s แล้ว"), name));
}

// ---------------------------------------------------------------------------------------------
// Profile picture and lobby guards

void MainLobby::_load_profile() { _avatar_id = ProfileFile::avatar(); }

void MainLobby::_save_profile() { ProfileFile::set_avatar(_avatar_id); }

// Gives nullptr for a hero without a tile, such as an unreleased one the player does not own.
ui::Control* MainLobby::profile_tile(const std::string& hero_id) const {
  auto it = _profile_tiles.find(hero_id);
  return it == _profile_tiles.end() ? nullptr : it->second;
}

// `which` is 0 for the "P" badge and 1 for the house, in the order _build_profile_dialog stores
// them. It is not range-checked here, so callers must pass one of these two.
TileBadge* MainLobby::profile_badge(const std::string& hero_id, int which) const {
  auto it = _profile_badges.find(hero_id);
  return it == _profile_badges.end() ? nullptr : it->second[size_t(which)];
}

// The preferred hero if owned, else the first owned one in table order. With none owned the
// preferred id comes back all the same, so the result may be a hero the player lacks; the button
// handlers test ownership again for that reason.
std::string MainLobby::_first_owned_hero(const std::string& preferred) const {
  if (TeamRoster::is_owned(preferred)) return preferred;
  for (const tb::ProfileHero& row : tb::PROFILE_HEROES) {
    if (TeamRoster::is_owned(row.id)) return std::string(row.id);
  }
  return preferred;
}

// `width` is a minimum: the expand flag lets the buttons of a row share the spare space, and
// clipping cuts a long translation instead of letting it spill out.
std::unique_ptr<ui::Button> MainLobby::_dialog_button(const std::string& text, float width) {
  auto b = std::make_unique<ui::Button>(text);
  UIKit::style_primary(b.get(), 15);
  b->set_custom_minimum_size({width, 44});
  b->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  b->set_clip_contents(true);
  return b;
}

// Builds the tiles and buttons and keeps pointers to those that _refresh_profile_tiles repaints.
// Clicks change just the pending choice (_profile_pick, _pend_profile, _pend_guards); nothing is
// stored until OK runs _confirm_profile_dialog.
void MainLobby::_build_profile_dialog() {
  _profile_dialog = UIKit::make_dialog(this, Lang::t("PROFILE PICTURE", "รูปโปรไฟล์"), 0.78f, true);
  _profile_dialog->set_name("ProfileDialog");
  _profile_dialog->set_z_index(DIALOG_ORDER);
  lobby_draw::apply_rect(_profile_dialog->panel(), 0.25f, 0.12f, 0.75f, 0.88f);
  ui::VBoxContainer* column = _profile_dialog->content();
  column->set_separation(10);
  column->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 26});
  auto* scroll = column->make_child<ui::ScrollContainer>("Scroll");
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  // Two whole rows, names included, before the list scrolls.
  scroll->set_custom_minimum_size({0, 2 * (TILE + 3 + 24) + 12});
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  UIKit::style_scrollbar(scroll);
  auto* margin = scroll->make_child<ui::MarginContainer>("Margin");
  margin->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  for (const char* m : {"margin_left", "margin_right"}) margin->add_theme_constant_override(m, 8);
  for (const char* m : {"margin_top", "margin_bottom"}) margin->add_theme_constant_override(m, 4);
  auto* grid = margin->make_child<ui::GridContainer>("Grid");
  grid->set_columns(4);
  grid->set_h_separation(18);
  grid->set_v_separation(4);
  grid->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  for (const tb::ProfileHero& row : tb::PROFILE_HEROES) {
    const std::string id(row.id);
    const bool owned = TeamRoster::is_owned(id);
    const auto& unreleased = TeamRoster::UNRELEASED;
    if (!owned && std::find(unreleased.begin(), unreleased.end(), row.id) != unreleased.end()) continue;
    auto* cell = grid->make_child<ui::VBoxContainer>("Cell_" + id);
    cell->set_separation(3);
    auto* tile = cell->make_child<ui::Panel>("Tile");
    tile->set_custom_minimum_size({TILE, TILE});
    tile->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
    tile->add_theme_stylebox_override("panel", tile_style(false));
    ui::TextureRect* face = tile->add_child(_make_face(id, 0.17f));
    // Inset by 3 pixels on each side, 96 - 6 = 90, so the 3-pixel border of an unselected tile
    // stays visible around the face.
    face->set_rect({{3, 3}, {TILE - 6, TILE - 6}});
    if (!owned) face->set_modulate({0.15f, 0.15f, 0.15f, 1});
    auto* p_badge = tile->make_child<TileBadge>("P");
    p_badge->set_position({3, 3});
    p_badge->hide();
    auto* house = tile->make_child<TileBadge>("house");
    house->set_position({66, 3});
    house->hide();
    // Added after the face and the badges, so it lies over them and takes clicks on the whole
    // tile.
    auto* press = tile->make_child<ui::Button>("", "Press");
    make_drawn_button(press);
    press->set_rect({{0, 0}, {TILE, TILE}});
    if (owned) {
      // The tile is the button's parent and lives at least as long, so holding its plain pointer
      // is fine. Factors above 1 brighten the face and badges with it.
      press->mouse_entered.connect(this, [tile] { tile->set_modulate({1.2f, 1.2f, 1.25f, 1}); });
      press->mouse_exited.connect(this, [tile] { tile->set_modulate({1, 1, 1, 1}); });
      press->pressed.connect(this, [this, id] { _pick_in_dialog(id); });
    } else {
      press->set_default_cursor_shape(ui::CursorShape::Arrow);
      press->set_tooltip_text(Lang::t("Not owned yet", "ยังไม่มีฮีโร่ตัวนี้"));
    }
    auto* name = cell->make_child<ui::Label>(owned ? std::string(row.name) : "???", "Name");
    name->set_font_size(17);
    name->set_font_color(owned ? Color{1, 1, 1, 1} : Color{0.6f, 0.62f, 0.68f, 1});
    name->set_horizontal_alignment(ui::HAlign::Center);
    // Plain pointers for lookup; the nodes belong to the tree. The badge order here is the index
    // that profile_badge and _refresh_profile_tiles use.
    _profile_tiles[id] = tile;
    _profile_badges[id] = {p_badge, house};
  }
  auto* buttons = column->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_separation(12);
  buttons->set_alignment(ui::BoxAlignment::Center);
  auto* set_profile = buttons->add_child(_dialog_button(Lang::t("Set as Profile", "ตั้งเป็นโปรไฟล์"), 140));
  set_profile->set_name("SetProfile");
  set_profile->pressed.connect(this, [this] {
    // Needed because _first_owned_hero can leave an unowned hero picked when the player owns none.
    if (!TeamRoster::is_owned(_profile_pick)) return;
    _pend_profile = _profile_pick;
    _refresh_profile_tiles();
  });
  _guard_button = buttons->add_child(_dialog_button(Lang::t("Lobby Guard", "เฝ้าล็อบบี้"), 140));
  _guard_button->set_name("Guard");
  _guard_button->pressed.connect(this, [this] { _toggle_lobby_guard(); });
  auto* ok = buttons->add_child(_dialog_button("OK", 140));
  ok->set_name("Ok");
  ok->pressed.connect(this, [this] { _confirm_profile_dialog(); });
  auto* note = column->make_child<ui::Label>(
      with(Lang::t("Pick a hero, choose what it does, then press OK.\nUp to %d heroes can guard the lobby.",
                   "เลือกฮีโร่ เลือกหน้าที่ แล้วกด OK\nฮีโร่เฝ้าล็อบบี้ได้สูงสุด %d ตัว"),
           std::to_string(TeamRoster::LOBBY_MAX)),
      "Note");
  note->set_font_size(13);
  note->set_font_color(INTRO_BLUE);
  note->set_horizontal_alignment(ui::HAlign::Center);
  note->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  // Gives the tiles a valid look straight after building; _open_profile_dialog sets these again
  // each time.
  _profile_pick = _first_owned_hero(_avatar_id);
  _pend_profile = _avatar_id;
  _refresh_profile_tiles();
}

// Starts over from what is in force now, so choices left behind by closing the dialog without OK
// are dropped.
void MainLobby::_open_profile_dialog() {
  _profile_pick = _first_owned_hero(_avatar_id);
  _pend_profile = _avatar_id;
  _pend_guards = TeamRoster::lobby_choice();
  // Kept unchanged as the yardstick for _confirm_profile_dialog, which saves the guards only if
  // they differ from this list.
  _guards_initial = _pend_guards;
  _refresh_profile_tiles();
  _profile_dialog->show();
}

// Moves the highlight only. What the picked hero is to do is chosen with the buttons below the
// list.
void MainLobby::_pick_in_dialog(const std::string& hero_id) {
  if (!TeamRoster::is_owned(hero_id)) return;
  _profile_pick = hero_id;
  _refresh_profile_tiles();
}

// Repaints everything from the pending choice, so whatever changes that choice must call this
// afterwards. The highlight follows _profile_pick, the first badge _pend_profile and the second
// _pend_guards; one hero can carry all three.
void MainLobby::_refresh_profile_tiles() {
  auto guarding = [this](const std::string& id) { return std::find(_pend_guards.begin(), _pend_guards.end(), id) != _pend_guards.end(); };
  for (auto& [id, tile] : _profile_tiles) {
    tile->add_theme_stylebox_override("panel", tile_style(id == _profile_pick));
    const bool owned = TeamRoster::is_owned(id);
    _profile_badges[id][0]->set_visible(owned && id == _pend_profile);
    _profile_badges[id][1]->set_visible(owned && guarding(id));
  }
  // The button acts on the picked hero, so its text changes with the pick as well as with the
  // guard list.
  if (_guard_button) {
    _guard_button->set_text(guarding(_profile_pick) ? Lang::t("Relieve Guard", "ปลดเวร") : Lang::t("Lobby Guard", "เฝ้าล็อบบี้"));
  }
}

void MainLobby::_toggle_lobby_guard() {
  if (!TeamRoster::is_owned(_profile_pick)) return;
  // Removal is tried before the limit is tested, so a full list can still be reduced. With a limit
  // of 3 and three guards pending, pressing on one of them leaves two, while pressing on a fourth
  // hero just shows the toast.
  auto it = std::find(_pend_guards.begin(), _pend_guards.end(), _profile_pick);
  if (it != _pend_guards.end()) {
    _pend_guards.erase(it);
  } else if (int(_pend_guards.size()) >= TeamRoster::LOBBY_MAX) {
    _show_toast(with(Lang::t("Only %d heroes can guard the lobby.", "ฮีโร่เฝ้าล็อบบี้ได้เพียง %d ตัว"),
                     std::to_string(TeamRoster::LOBBY_MAX)));
    return;
  } else {
    _pend_guards.push_back(_profile_pick);
  }
  _refresh_profile_tiles();
}

// Applies the pending choice. The comparison sorts copies, so _pend_guards keeps the order in
// which the heroes were picked and is stored that way.
void MainLobby::_confirm_profile_dialog() {
  std::vector<std::string> now = _pend_guards, before = _guards_initial;
  std::sort(now.begin(), now.end());
  std::sort(before.begin(), before.end());
  // A new order of the same heroes is no change.
  const bool guards_changed = now != before;
  // Stored before the hero is set below, because that step rebuilds the walking guards and has to
  // find the new list.
  if (guards_changed) TeamRoster::lobby_set(_pend_guards);
  // A new picture rebuilds the walking guards itself; new guards alone rebuild them here.
  if (_pend_profile != _avatar_id) _choose_profile(_pend_profile);
  else if (guards_changed && _hud) _hud->set_hero(_avatar_id);
  _profile_dialog->hide();
  _show_toast(Lang::t("Saved.", "บันทึกแล้ว"));
}

// Makes a hero the picture everywhere at once: the card, the HUD, the device file, the save and,
// when signed in, the server. _avatar_id comes first because _save_profile writes that member.
void MainLobby::_choose_profile(const std::string& hero_id) {
  _avatar_id = hero_id;
  if (_avatar_face) _avatar_face->set_texture(_face_texture(hero_id));
  if (_hud) _hud->set_hero(hero_id);
  _save_profile();
  auto& be = Backend::instance();
  if (be.is_signed_in()) {
    // Without this, the next _apply_server_save would read the former picture back from the save.
    if (json* p = player_map()) (*p)["avatar"] = hero_id;
    // The answer is not waited for: the choice already stands on the device and in the save.
    (void)be.set_profile(_display_name, hero_id);
  }
  _refresh_profile_tiles();
}

}  // namespace torlune::screens
