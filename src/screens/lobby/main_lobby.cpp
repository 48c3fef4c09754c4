/*
 * Runs the town screen from which the player reaches the other screens: a scaled world with
 * pressable buildings, a folding menu board, a HUD, card windows, a toast and a black fade.
 * _ready() builds these parts in dependency order, then starts the timers and backend requests.
 * Presses on buildings, icons and cards, HUD shortcuts and keys end in small openers that show a
 * card window, host a child window through _host_window() or leave through _go(). _hosted tracks
 * hosted windows by name, and _leaving latches once a fade-out begins. One settings listener
 * carries language and ambience changes to the built parts.
 */
#include "screens/lobby/main_lobby.hpp"

#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/mail_box.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "render/canvas_layer.hpp"
#include "render/cpu_particles_2d.hpp"
#include "render/material.hpp"
#include "render/texture_cache.hpp"
#include "screens/common/closing_window.hpp"
#include "screens/common/link_email_dialog.hpp"
#include "screens/common/settings_window.hpp"
#include "screens/lobby/card_window.hpp"
#include "screens/lobby/checkin_window.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/lobby_npc.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "screens/lobby/stand_in_screen.hpp"
#include "screens/lobby/town_view.hpp"
#include "screens/common/panel_center.hpp"
#include "services/device_info.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "services/music_manager.hpp"
#include "services/player_profile.hpp"
#include "services/sfx.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/gui.hpp"
#include "ui/line_edit.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/ui_kit.hpp"

// Build settings: the community chat invite link and the social page link; either may be empty.
#ifndef TORLUNE_DISCORD_URL
#define TORLUNE_DISCORD_URL ""
#endif
#ifndef TORLUNE_FACEBOOK_URL
#define TORLUNE_FACEBOOK_URL ""
#endif

namespace torlune::screens {

using backend::Backend;
using backend::RpcResult;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
using lobby_draw::apply_rect;

namespace {

constexpr Color GOLD{1.0f, 0.82f, 0.35f, 1};

// The result indexes ENV_PARTICLE_FACTOR, so it is clamped to 0..3: a stored 7 reads as 3. Without
// a settings service the level is 2.
int env_level() {
  auto* s = services::GameSettings::instance();
  return std::clamp(s ? s->get_int("env_fx") : 2, 0, 3);
}

// Replaces the first %s and leaves later ones alone; a text without one comes back unchanged. "%s
// - coming soon" with "Forge" gives "Forge - coming soon".
std::string fill(std::string text, const std::string& value) {
  if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

// The card builder reads these two links: a link that is empty gives a disabled card labelled
// "Coming soon" instead of a button that opens the page.
const char* const MainLobby::DISCORD_URL = TORLUNE_DISCORD_URL;
const char* const MainLobby::FACEBOOK_URL = TORLUNE_FACEBOOK_URL;

// The vines sway: strongest at the top edge, fading out by 70 % of the height, and a little again
// toward the bottom edge.
const render::ShaderPtr& MainLobby::vine_sway_shader() {
  // The function-local static means one shader is compiled on the first call and shared
  // afterwards. The two sines weigh 0.6 and 0.4, so sway stays within -1..1 and the sideways shift
  // within strength times w. At the top edge w is 1 and at the bottom edge 0.5.
  static const render::ShaderPtr shader = render::Shader::create(R"(
uniform float strength;
void fragment() {
  float w = 1.0 - smoothstep(0.0, 0.7, UV.y) + 0.5 * smoothstep(0.6, 1.0, UV.y);
  float sway = 0.6 * sin(1.3 * TIME + 9.0 * UV.x + 5.0 * UV.y) + 0.4 * sin(2.1 * TIME + 17.0 * UV.x);
  COLOR = texture(TEXTURE, vec2(UV.x + sway * strength * w, UV.y)) * VERTEX_COLOR;
}
)", {}, "lobby/vine_sway");
  // The comma expression sets the default while this static is initialised, so it runs once, right
  // after the shader is made, and not on later calls. 0.0035 is a share of the picture's width, as
  // UV runs from 0 to 1.
  static const bool defaults = (shader->set_default("strength", 0.0035f), true);
  (void)defaults;
  return shader;
}

// Taking the larger ratio makes the world cover the screen with no empty bars; the surplus on the
// other axis is cut off equally on both sides. A 1000x500 world on a 1200x500 screen gets factor
// 1.2, becomes 1200x600 and is placed at (0, -50).
MainLobby::Fit MainLobby::fit(Vec2 visible) {
  const float factor = std::max(visible.x / WORLD_SIZE.x, visible.y / WORLD_SIZE.y);
  return {factor, (visible - WORLD_SIZE * factor) * 0.5f};
}

// Held in a function so that it is built on first use. A factory can then be registered from
// another source file's static initialiser, whatever order those run in.
static MainLobby::ChatPanelFactory& chat_panel_factory() {
  static MainLobby::ChatPanelFactory factory;
  return factory;
}

// Takes effect for lobbies built afterwards: _build_hud() looks at the factory once, and a later
// registration adds no panel to a lobby already on screen. A second call replaces the first
// factory.
void MainLobby::register_chat_panel(ChatPanelFactory factory) { chat_panel_factory() = std::move(factory); }

MainLobby::MainLobby() : Control("MainLobby") {}

// The map holds plain pointers to children of _world and does not own them. An unknown id gives
// null, as it does in the two lookups below.
TownBuilding* MainLobby::building(const std::string& id) const {
  auto it = _buildings.find(id);
  return it == _buildings.end() ? nullptr : it->second;
}

ui::Button* MainLobby::building_button(const std::string& id) const {
  auto it = _building_buttons.find(id);
  return it == _building_buttons.end() ? nullptr : it->second;
}

MenuIcon* MainLobby::menu_icon(const std::string& id) const {
  auto it = _menu_icons.find(id);
  return it == _menu_icons.end() ? nullptr : it->second;
}

// An entry can outlast its window, so a name that is found may still give null. Callers can take a
// non-null result to mean that the window is open.
ui::Control* MainLobby::hosted(const std::string& name) const {
  auto it = _hosted.find(name);
  return it == _hosted.end() ? nullptr : dynamic_cast<ui::Control*>(it->second.get());
}

// Picks the language at the time of the call, so a name must be fetched again after a language
// switch; _retext() and the press handlers do that. An id without a row is returned as it stands.
std::string MainLobby::_name_of(const std::string& id) {
  static const std::map<std::string, std::pair<const char*, const char*>> names{
      {"summon", {"Summon Heroes", "อัญเชิญฮีโร่"}}, {"upgrade", {"Forge", "โรงตีเหล็ก"}},
      {"shop", {"Shop", "ร้านค้า"}},                  {"battle", {"Battle", "ต่อสู้"}},
      {"heroes", {"Heroes", "ฮีโร่"}},                {"items", {"Items", "ไอเทม"}},
      {"community", {"Community", "ชุมชน"}},          {"mall", {"Item Mall", "ไอเทมมอล"}}};
  auto it = names.find(id);
  return it == names.end() ? id : Lang::t(it->second.first, it->second.second);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void MainLobby::_ready() {
  // The order of the steps below matters. _world must exist before buildings and the HUD's front
  // layer are added to it, the HUD before its hour is asked for the music, the card windows and
  // dialogs before something opens them, and the toast before a notice is shown.
  auto& be = Backend::instance();
  be.log_event("lobby_open", json::object(), "lobby_open");
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // The screen itself lets the pointer through to the town beneath its controls.
  set_mouse_filter(ui::MouseFilter::Ignore);
  // The profile steps come before the parts are built because _build_hud() passes _avatar_id on
  // and the name question further down reads _display_name.
  _load_profile();
  _apply_server_save();
  _build_world();
  _build_buildings();
  _build_npcs();
  _build_ambience();
  _build_top_bar();
  _build_bottom_bar();
  _build_hud();
  // Noon stands in for the hour when there is no HUD; _on_six_seconds() repeats this call with the
  // hour of that moment.
  if (auto* music = services::MusicManager::instance()) music->play_lobby(_hud ? _hud->game_hour() : 12.0);
  tree().add_timer(this, SIX_SECONDS, engine::Repeat::Yes, [this] { _on_six_seconds(); });
  {
    SettingsWindow::Options options;
    options.account = true;
    options.on_switch_account = [this] { _switch_account(); };
    _settings = SettingsWindow::create(this, std::move(options));
    _settings->set_z_index(CARD_ORDER);
  }
  _build_card_windows();
  _build_rename_dialog();
  // Townsfolk read a shared flag instead of asking the lobby, so what they see can lag behind a
  // window opening or closing by up to one WINDOW_POLL. Input handling does not use the flag; it
  // calls _any_window_open() directly.
  tree().add_timer(this, WINDOW_POLL, engine::Repeat::Yes, [this] { window_open_flag = _any_window_open(); LobbyNpc::window_open = window_open_flag; });
  _build_toast();
  _build_fade();
  _refresh_mail_badge();
  _refresh_mall_badge();
  _refresh_friend_badge();
  // Party and guild caches (reset to none while nobody is signed in) and the check-in state.
  be.fetch_party();
  be.fetch_guild();
  // Connected before the request goes out, so that the answer cannot arrive with nobody listening
  // for it.
  be.checkin_changed.connect(this, [this] { _refresh_checkin_badge(); });
  be.fetch_checkin();
  _report_team_power();
  _referral_start();
  _guest_nudge();
  // The notice is cleared as soon as it is shown, so coming back to the lobby does not show it
  // again.
  if (!be.last_notice.empty()) {
    _show_toast(be.last_notice);
    be.last_notice.clear();
  }
  // rfind with position 0 is a prefix test: "Player123" matches and "MyPlayer" does not.
  // name_prompted lives in the backend and not in this screen, so the question is put once and not
  // again each time the lobby is built. Guests and offline players are not asked.
  if (be.is_signed_in() && !be.is_guest() && !be.name_prompted && _display_name.rfind("Player", 0) == 0) {
    be.name_prompted = true;
    _open_rename_dialog();
    _rename_status->set_text(Lang::t("Choose your player name (it must be unique)", "ตั้งชื่อผู้เล่นของคุณ (ต้องไม่ซ้ำกับใคร)"));
  }
}

// The settings service is reached through a static instance and can outlive this screen. Its
// listener captures this and is tied to no node, so it must be dropped here or the next settings
// change would call into a lobby that is gone. An id of 0 means that nothing is connected.
void MainLobby::_exit_tree() {
  if (_forest) _forest->stop();
  if (_settings_listener) {
    if (auto* s = services::GameSettings::instance()) s->disconnect_setting_changed(_settings_listener);
    _settings_listener = 0;
  }
}

// Children of _world are laid out in fixed WORLD_SIZE units, whatever the screen measures;
// _fit_world() then scales and shifts the whole node. Code that places things in the town
// therefore needs no knowledge of the screen size.
void MainLobby::_build_world() {
  _world = make_child<ui::Control>("World");
  _world->set_mouse_filter(ui::MouseFilter::Pass);
  _world->set_z_index(WORLD_DEPTH);
  _world->set_position({0, 0});
  _world->set_size(WORLD_SIZE);
  auto* bg = _world->make_child<TownBackdrop>();
  apply_rect(bg, 0, 0, 1, 1);
  _fit_world();
}

void MainLobby::_on_resized() { _fit_world(); }

void MainLobby::_fit_world() {
  // A resize before _build_world() has nothing to scale. That costs nothing, because
  // _build_world() ends with its own fit.
  if (!_world) return;
  const Fit f = fit(size());
  _world->set_scale({f.factor, f.factor});
  _world->set_position(f.offset);
}

// Table positions and widths are fractions of the world, and row.base is the point where the
// building stands on the ground. Each row gives a square box with that point in the middle of its
// width and 86 % of the way down.
void MainLobby::_build_buildings() {
  for (const Building& row : BUILDINGS) {
    const float side = row.width * WORLD_SIZE.x;
    const Vec2 base{row.base.x * WORLD_SIZE.x, row.base.y * WORLD_SIZE.y};
    auto* b = _world->make_child<TownBuilding>(row.id, row.picture);
    // With a side of 200 and a base at (500, 600) the box starts at (400, 428) and ends at y 628,
    // so 28 units of the picture lie below the base line.
    b->set_position({base.x - side * 0.5f, base.y - side * 0.86f});
    b->set_size({side, side});
    // The ground line is the depth, so a building standing lower on the screen is drawn over one
    // standing behind it.
    b->set_z_index(int(base.y));
    _buildings[row.id] = b;
    if (std::string(row.id) == "summon") {
      auto* glow = b->make_child<CrystalGlow>();
      apply_rect(glow, 0.18f, 0.2f, 0.82f, 0.62f);
      auto* sparks = b->make_child<render::CPUParticles2D>("Sparks");
      sparks->lifetime = 2.2f;
      sparks->emission_shape = render::EmissionShape::Sphere;
      sparks->emission_sphere_radius = 38;
      sparks->direction = {0, -1};
      sparks->spread = 22;
      sparks->gravity = {0, 0};
      sparks->initial_velocity_min = 14;
      sparks->initial_velocity_max = 30;
      sparks->scale_amount_min = 1.5f;
      sparks->scale_amount_max = 3.2f;
      sparks->color = {0.7f, 0.92f, 1.0f, 0.9f};
      // Alpha climbs from 0 to full in the first fifth of a life and falls back to 0 by the end,
      // so specks neither pop in nor vanish abruptly. With a life of 2.2 seconds the peak comes at
      // 0.44 seconds.
      sparks->color_ramp = {{0.0f, {1, 1, 1, 0}}, {0.2f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
      sparks->set_blend_mode(render::BlendMode::Add);
      sparks->set_position({side * 0.5f, side * 0.42f});
      _sparks = sparks;
      // The amount is not set on the emitter directly: registering it sizes it for the present
      // ambience level and keeps it in step with later changes.
      _register_env_particles(sparks, SPARK_AMOUNT);
    } else if (std::string(row.id) == "upgrade") {
      auto* smoke = b->make_child<render::CPUParticles2D>("Smoke");
      smoke->lifetime = 3.8f;
      // Equal to one whole lifetime, so the plume is already fully developed when the lobby
      // appears. Change it together with the lifetime above.
      smoke->preprocess = 3.8f;
      smoke->emission_shape = render::EmissionShape::Sphere;
      smoke->emission_sphere_radius = 5;
      smoke->direction = {0.35f, -1};
      smoke->spread = 38;
      smoke->gravity = {9, -7};
      smoke->initial_velocity_min = 8;
      smoke->initial_velocity_max = 24;
      smoke->damping_min = 2;
      smoke->damping_max = 5;
      smoke->angle_min = -90;
      smoke->angle_max = 90;
      smoke->angular_velocity_min = -25;
      smoke->angular_velocity_max = 25;
      smoke->texture = lobby_draw::radial("lobby/smoke_puff", 64,
                                          {{0.0f, {1, 1, 1, 0.9f}}, {0.5f, {1, 1, 1, 0.45f}}, {1.0f, {1, 1, 1, 0}}});
      smoke->scale_amount_min = 0.24f;
      smoke->scale_amount_max = 0.42f;
      // The curve multiplies the random start scale, so a puff grows from 0.6 to 2.8 times it,
      // almost fivefold, while the ramp below thins it out to nothing.
      smoke->scale_amount_curve.points = {{0, 0.6f}, {1, 2.8f}};
      smoke->color_ramp = {{0.0f, {0.92f, 0.92f, 0.96f, 0}}, {0.18f, {0.95f, 0.95f, 0.98f, 0.85f}}, {1.0f, {0.82f, 0.84f, 0.92f, 0}}};
      // Fractions of the building's side, so the smoke stays on the same spot of the picture when
      // the width in the table changes.
      smoke->set_position({side * 0.334f, side * 0.14f});
      _smoke = smoke;
      _register_env_particles(smoke, SMOKE_AMOUNT);
    }
    // The press area: a flat button over the whole box.
    auto* press = b->make_child<ui::Button>("", "Press");
    make_drawn_button(press);
    apply_rect(press, 0, 0, 1, 1);
    // The group name gives the button a handle that does not depend on its place in the tree, for
    // example "tut_building_summon".
    press->add_to_group(std::string("tut_building_") + row.id);
    const std::string id = row.id, page = row.page;
    press->mouse_entered.connect(this, [b] { b->hover_to(1); });
    press->mouse_exited.connect(this, [b] { b->hover_to(0); });
    // The id is captured and the name looked up on the press, so a language switch needs no work
    // here. A row with an empty page still gets a working button: _open() answers it with a
    // "coming soon" toast.
    press->pressed.connect(this, [this, id, page] { _open(page, _name_of(id)); });
    _building_buttons[row.id] = press;
  }
}

namespace {
// An emitter sized by the ambient-life level: off (not simulated, hidden) at a factor of 0.
void size_emitter(render::CPUParticles2D* particles, int base_amount) {
  // The level is read afresh on each call, so callers pass the base amount and not an already
  // scaled one. A base of 10 at a factor of 0.25 gives 2.5 and so 3 dots; a base of 30 at 0.1 is
  // 3.00000004 in float and stays 3 thanks to the epsilon.
  const float factor = MainLobby::ENV_PARTICLE_FACTOR[size_t(env_level())];
  // Rounded up, and never below one dot while the factor is above 0 (the tiny epsilon keeps a
  // product that is whole on paper from rounding up past itself in float).
  const int n = factor > 0 ? std::max(1, int(std::ceil(double(base_amount) * double(factor) - 1e-4))) : 0;
  // At a factor of 0 the old amount is kept; switching off is done by the three calls below, and
  // the amount is touched just when it really changes.
  if (n > 0 && n != particles->amount()) particles->set_amount(n);
  particles->set_emitting(n > 0);
  particles->set_process(n > 0);
  particles->set_visible(n > 0);
}
}  // namespace

// Sizes the emitter now and remembers it with its unscaled base for later changes. The first call
// that finds a settings service also connects the one listener; further calls merely add to the
// list, which the listener walks when a setting changes. The emitters are kept as plain pointers,
// so a registered one must live as long as the lobby.
void MainLobby::_register_env_particles(render::CPUParticles2D* particles, int base_amount) {
  size_emitter(particles, base_amount);
  _env_particles.emplace_back(particles, base_amount);
  if (_settings_listener) return;
  if (auto* s = services::GameSettings::instance()) {
    // Language switches travel through this listener too, so _retext() depends on at least one
    // emitter having been registered. The id is kept for _exit_tree() and also serves as the mark
    // that a listener exists.
    _settings_listener = s->connect_setting_changed([this](const std::string& key, const json&) {
      if (key == "language") {
        // After the input event that switched it: the settings window rebuilds itself then too.
        call_deferred([this] { _retext(); });
        return;
      }
      if (key != "env_fx" && key != "quality") return;
      // Both keys lead to the same pass: size_emitter() reads the ambience level itself, so the
      // changed value is not needed here.
      for (auto& [p, base] : _env_particles) size_emitter(p, base);
    });
  }
}

// Gives the ground a building stands on, not its picture: 80 % of the side wide, from 24 % of it
// above the base line to 3 % below. With a side of 200 and a base at (500, 600) that is x 420 to
// 580 and y 552 to 606. The side and base sums must match those in _build_buildings().
std::vector<engine::Rect2> MainLobby::_building_footprints() {
  std::vector<engine::Rect2> out;
  for (const Building& b : BUILDINGS) {
    const float side = b.width * WORLD_SIZE.x;
    const Vec2 base{b.base.x * WORLD_SIZE.x, b.base.y * WORLD_SIZE.y};
    out.push_back({base.x - 0.4f * side, base.y - 0.24f * side, 0.8f * side, 0.27f * side});
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Menu board

void MainLobby::_build_bottom_bar() {
  auto& cache = render::TextureCache::shared();
  auto plank = cache.get(std::string(BOARD_ART) + "t_plank.png");
  auto vines = cache.get(std::string(BOARD_ART) + "u_vines.png");
  auto handle_art = cache.get(std::string(BOARD_ART) + "v_handle.png");
  // The height follows the picture's proportions so that the plank is not stretched: a 1000x250
  // picture on a board 500 wide gives 125. Without the picture a fixed height and a drawn plank
  // take over.
  const float board_h = plank ? BOARD_WIDTH * float(plank->height()) / float(plank->width()) : BOARD_STAND_IN_HEIGHT;
  _board = make_child<ui::Control>("Board");
  _board->set_mouse_filter(ui::MouseFilter::Ignore);
  // With all four anchors at 1 the offsets count from the bottom right corner of the screen. The
  // board keeps its size when the screen changes, and _apply_board() can slide it by changing the
  // left and right offsets alone.
  _board->set_anchor(ui::SIDE_LEFT, 1, false);
  _board->set_anchor(ui::SIDE_RIGHT, 1, false);
  _board->set_anchor(ui::SIDE_TOP, 1, false);
  _board->set_anchor(ui::SIDE_BOTTOM, 1, false);
  _board->set_offset(ui::SIDE_TOP, BOARD_BOTTOM - board_h);
  _board->set_offset(ui::SIDE_BOTTOM, BOARD_BOTTOM);
  _board->set_offset(ui::SIDE_LEFT, BOARD_OPEN_LEFT);
  _board->set_offset(ui::SIDE_RIGHT, BOARD_OPEN_LEFT + BOARD_WIDTH);
  if (plank) {
    auto* p = _board->make_child<ui::TextureRect>(plank, "Plank");
    apply_rect(p, 0, 0, 1, 1);
    p->set_mouse_filter(ui::MouseFilter::Ignore);
  } else {
    _board->make_child<BoardPlank>();
  }
  const float handle_h = handle_art ? HANDLE_WIDTH * float(handle_art->height()) / float(handle_art->width()) : HANDLE_STAND_IN_HEIGHT;
  _handle = _board->make_child<BoardHandle>();
  _handle->art = handle_art;
  _handle->set_position({-40, (board_h - handle_h) * 0.6f - 3});
  _handle->set_size({HANDLE_WIDTH, handle_h});
  // The pivot is put at the centre so that the small tilt below turns the handle on the spot
  // instead of swinging it round its corner. The angle is in radians: -2 degrees is about -0.035.
  _handle->set_pivot_offset({HANDLE_WIDTH * 0.5f, handle_h * 0.5f});
  _handle->set_rotation(-2.0f * 3.14159265f / 180.0f);
  _handle->set_tooltip_text(Lang::t("Menu", "เมนู"));
  _handle->pressed.connect(this, [this] { _toggle_board(); });
  auto* sparkle = _handle->make_child<GemSparkle>();
  apply_rect(sparkle, 0, 0, 1, 1);
  if (vines) {
    auto* v = _board->make_child<ui::TextureRect>(vines, "Vines");
    apply_rect(v, 0, 0, 1, 1);
    // The vines cover the whole board, handle included, so they must let the pointer through or
    // presses would stop at the leaves.
    v->set_mouse_filter(ui::MouseFilter::Ignore);
    v->set_material(render::Material::create(vine_sway_shader()));
  }
  auto* row = _board->make_child<ui::HBoxContainer>("Icons");
  row->set_separation(7);
  row->set_alignment(ui::BoxAlignment::Center);
  row->set_anchor(ui::SIDE_LEFT, 0.07f, false);
  row->set_anchor(ui::SIDE_RIGHT, 0.95f, false);
  row->set_offset(ui::SIDE_LEFT, 0);
  row->set_offset(ui::SIDE_RIGHT, 0);
  row->set_offset(ui::SIDE_TOP, 10);
  row->set_offset(ui::SIDE_BOTTOM, 122);
  row->set_mouse_filter(ui::MouseFilter::Ignore);
  // File names differ from menu ids in places: "heroes" loads "w_hero.png". The lookup uses at(),
  // which throws for a missing id, so a new entry in MENU_ITEMS needs a row here as well.
  static const std::map<std::string, std::string> art_names{
      {"battle", "battle"}, {"heroes", "hero"}, {"items", "item"}, {"community", "community"}, {"mall", "mall"}};
  for (const char* id_c : MENU_ITEMS) {
    const std::string id = id_c;
    auto* icon = row->make_child<MenuIcon>();
    icon->set_name("Menu_" + id);
    icon->glyph = id;
    icon->title = _name_of(id);
    icon->font = services::UIFonts::body();
    icon->art = cache.get(std::string(BOARD_ART) + "w_" + art_names.at(id) + ".png");
    // Must be set before the fallback on the next line: it records whether the board's own picture
    // was found, and after the fallback art may be non-null for the other reason.
    icon->caption_in_code = icon->art != nullptr;
    if (!icon->art) icon->art = cache.get("lobby/icons/" + id + ".png");
    icon->show_caption = false;
    icon->set_custom_minimum_size(icon->art ? Vec2{67, 94} : Vec2{76, 94});
    icon->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    for (const Shortcut& s : SHORTCUT_KEYS) {
      // With the key 'h' the tooltip would read "Heroes (H)". An item that has no shortcut gets no
      // tooltip from this loop. _retext() builds the same text again and must stay in step.
      if (id == s.action) icon->set_tooltip_text(icon->title + " (" + std::string(1, char(std::toupper(s.key))) + ")");
    }
    icon->add_to_group("tut_menu_" + id);
    icon->pressed.connect(this, [this, id] { _on_menu_pressed(id, _name_of(id)); });
    _menu_icons[id] = icon;
  }
  // The player's last choice, open or folded, is restored without a slide, so the board does not
  // move as the lobby appears.
  _board_open = LobbyHudFile::is_open("bottom");
  _apply_board(false);
}

// Brings a built lobby into a newly chosen language. Parts that can change their text in place do
// so; card windows and dialogs, whose texts are fixed when they are built, are freed and made
// again.
void MainLobby::_retext() {
  if (_hud) _hud->retext();
  if (_handle) _handle->set_tooltip_text(Lang::t("Menu", "เมนู"));
  for (auto& [id, icon] : _menu_icons) {
    icon->title = _name_of(id);
    for (const Shortcut& s : SHORTCUT_KEYS) {
      if (id == s.action) icon->set_tooltip_text(icon->title + " (" + std::string(1, char(std::toupper(s.key))) + ")");
    }
    icon->queue_redraw();
  }
  // The card windows and the dialogs built at start-up are built again in the new language; a
  // card window that was up shows again.
  ui_kit::DialogLayer** const cards[] = {&_battle_window, &_community_window, &_shop_window};
  bool shown[std::size(cards)] = {};
  for (std::size_t i = 0; i < std::size(cards); ++i) {
    // Visibility has to be noted before the window is freed.
    shown[i] = *cards[i] && (*cards[i])->is_visible();
    if (*cards[i]) free_child(*cards[i]);
  }
  _build_card_windows();
  for (std::size_t i = 0; i < std::size(cards); ++i)
    if (shown[i]) (*cards[i])->show();
  // A dialog that is open now is left alone, in the old language, so that the player does not lose
  // it in mid-use; the same holds for the next two.
  if (_rename && !_rename->is_visible()) {
    free_child(_rename);
    _build_rename_dialog();
  }
  if (_profile_dialog && !_profile_dialog->is_visible()) {
    free_child(_profile_dialog);
    _build_profile_dialog();
  }
  if (_leave_lobby_dialog && !_leave_lobby_dialog->is_visible()) {
    free_child(_leave_lobby_dialog);
    _leave_lobby_dialog = nullptr;  // made again at the next question
  }
  _retext_npcs();
  _refresh_friend_badge();
  _refresh_mall_badge();
}

// The new state is saved at once, before the slide ends, so leaving in the middle of it still
// brings the board back as chosen.
void MainLobby::_toggle_board() {
  _board_open = !_board_open;
  services::SFX::play(this, "chest_open", 0.0, -9.0);
  LobbyHudFile::set_open("bottom", _board_open);
  _apply_board(true);
}

void MainLobby::_apply_board(bool animate) {
  const float left = _board_open ? BOARD_OPEN_LEFT : BOARD_FOLDED_LEFT;
  // A slide still running must stop first, or two tweens would pull the board to different places.
  _board_tween.kill();
  if (!animate || !is_inside_tree()) {
    _board->set_offset(ui::SIDE_LEFT, left);
    _board->set_offset(ui::SIDE_RIGHT, left + BOARD_WIDTH);
    return;
  }
  // Starts from where the board is now, so a second press in mid-slide turns it round without a
  // jump. The two offsets move together, which keeps the width at BOARD_WIDTH. Opening uses a
  // curve that runs slightly past its end and settles; folding eases in plainly.
  const float from = _board->offset(ui::SIDE_LEFT);
  auto& tw = tree().create_tween(this);
  tw.tween_method<float>(
        [this](float x) {
          _board->set_offset(ui::SIDE_LEFT, x);
          _board->set_offset(ui::SIDE_RIGHT, x + BOARD_WIDTH);
        },
        from, left, BOARD_SECONDS)
      .trans(_board_open ? engine::Trans::Back : engine::Trans::Cubic)
      .ease(engine::Ease::Out);
  _board_tween = tw;
}

// The tutorial has to wait while the player is being asked for a name. A dialog not built yet does
// not block.
bool MainLobby::tutorial_blocked() const { return _rename && _rename->is_visible(); }

// The menu icons can be pointed at once the board is out. This goes through _toggle_board(), so
// the open state is also saved as the player's setting.
void MainLobby::tutorial_prepare() {
  if (!_board_open) _toggle_board();
}

// ---------------------------------------------------------------------------------------------
// HUD, card windows, leave question

void MainLobby::_build_hud() {
  // The front layer is a child of _world, so it scales with the town, and its high order puts it
  // over what stands lower in the world.
  auto* front = _world->make_child<TownFront>();
  apply_rect(front, 0, 0, 1, 1);
  front->set_z_index(900);
  _start_ambience();
  _hud = make_child<LobbyHud>();
  _hud->set_size(size());
  _hud->world = _world;
  // The HUD gets the world and the blocked areas before setup() runs, so that setup() can already
  // rely on them.
  _hud->blocked_rects = _town_footprints();
  _hud->setup(_avatar_id);
  // The cast also covers a backend without a tutorial: a null pointer, or one of another type,
  // simply gives no helper.
  if (auto* tutorial = dynamic_cast<tutorial::TutorialLink*>(backend::Backend::instance().tutorial()))
    add_child(tutorial->make_lobby_helper());
  _build_town_ambience(front);
  _hud->shortcut_pressed.connect(this, [this](const std::string& id, const std::string& label) { shortcut_pressed(id, label); });
  // Chat needs a signed-in player and a registered factory, and the factory may still return null;
  // in those cases _chat is left as it was. The panel receives a callback for the gem label so
  // that it needs no knowledge of the lobby.
  if (Backend::instance().is_signed_in() && chat_panel_factory()) {
    if (auto panel = chat_panel_factory()([this] { _refresh_gems_label(); })) {
      _chat = add_child(std::move(panel));
      apply_rect(_chat, 0.13f, 0.80f, 0.54f, 0.98f);
    }
  }
  _build_profile_dialog();
}

// Fills the three window members. Texts and the signed-in state are read at this moment, so a
// later change shows after the windows are built again, as _retext() does. It overwrites the
// members without freeing what they held; a caller that rebuilds must free the old windows first.
void MainLobby::_build_card_windows() {
  // Uses the card's picture when there is one, otherwise a drawn glyph on the given colour, so a
  // card is never left without art.
  auto card_art = [](const std::string& file, const std::string& glyph, Color colour) {
    CardArtConfig c;
    const std::string path = "ui/cards/" + file + ".png";
    if (CardArt::picture(path)) {
      c.kind = "picture";
      c.path = path;
    } else {
      c.kind = "glyph";
      c.glyph = glyph;
      c.color = colour;
    }
    return c;
  };
  const Color red{0.42f, 0.14f, 0.14f, 1}, blue{0.12f, 0.2f, 0.45f, 1}, teal{0.1f, 0.32f, 0.38f, 1},
      purple{0.3f, 0.16f, 0.42f, 1};
  // The adventure card shows the world map's picture; while that does not ship, a drawn map.
  CardArtConfig adventure_art;
  if (CardArt::picture(WORLD_MAP_PICTURE)) {
    adventure_art.kind = "picture";
    adventure_art.path = WORLD_MAP_PICTURE;
  } else {
    adventure_art.glyph = "map";
    adventure_art.color = {0.13f, 0.33f, 0.24f, 1};
  }
  auto enter = Lang::t("Enter", "เข้า");
  // Offline the modes pay nothing (progress stays on this device): the cards promise no reward.
  const bool online = Backend::instance().is_signed_in();
  // The handlers run on the press and not now, so the adventure card picks its map from the
  // progress at that moment. The tut names mark the cards a guide can point at.
  std::vector<CardEntry> battle{
      {.title = Lang::t("Adventure", "ผจญภัย"),
       .text = online ? Lang::t("Explore the world of Torluria. Pick a chapter and fight through its stages for rewards.",
                                "สำรวจโลกแห่งทอร์ลูเรีย เลือกบทแล้วต่อสู้ฝ่าด่านต่าง ๆ เพื่อรับรางวัล")
                      : Lang::t("Explore the world of Torluria. Pick a chapter and fight through its stages for stars. Offline, no stamina is used and nothing is paid.",
                                "สำรวจโลกแห่งทอร์ลูเรีย เลือกบทแล้วต่อสู้ฝ่าด่านต่าง ๆ เพื่อเก็บดาว เล่นออฟไลน์ไม่ใช้สเตมินาและไม่ได้รับรางวัล"),
       .button = enter,
       .art = adventure_art,
       .on_press = [this] { _go(_adventure_scene()); },
       .tut = "card_adventure"},
      {.title = Lang::t("Tower", "หอคอย"),
       .text = online ? Lang::t("Climb 60 floors with a team of 5. It resets every week; clear a floor to earn Awaken Shards and Hero Shards.",
                                "ไต่ขึ้น 60 ชั้นด้วยทีม 5 คน รีเซ็ตทุกสัปดาห์ ผ่านชั้นเพื่อรับเศษปลุกพลังและเศษฮีโร่")
                      : Lang::t("Climb 60 floors with a team of 5. It resets every week. Offline, progress is local and nothing is paid.",
                                "ไต่ขึ้น 60 ชั้นด้วยทีม 5 คน รีเซ็ตทุกสัปดาห์ เล่นออฟไลน์ความคืบหน้าเก็บในเครื่องและไม่ได้รับรางวัล"),
       .button = enter,
       .art = card_art("battle_tower", "tower", blue),
       .on_press = [this] { _open_tower(); }},
      {.title = Lang::t("Daily Dungeon", "ดันเจี้ยนประจำวัน"),
       .text = online ? Lang::t("A new element every day. Fight through 3 phases and a boss for Awaken Shards and Hero Shards.",
                                "ธาตุใหม่ทุกวัน ต่อสู้ผ่าน 3 ระลอกและบอสเพื่อรับเศษปลุกพลังและเศษฮีโร่")
                      : Lang::t("A new element every day. Fight through 3 phases and a boss. Offline, runs are local and nothing is paid.",
                                "ธาตุใหม่ทุกวัน ต่อสู้ผ่าน 3 ระลอกและบอส เล่นออฟไลน์รอบนับในเครื่องและไม่ได้รับรางวัล"),
       .button = enter,
       .art = card_art("battle_dungeon", "door", teal),
       .on_press = [this] { _open_dungeon(); },
       .tut = "card_dungeon"},
      {.title = Lang::t("Arena", "อารีน่า"),
       .text = Lang::t("Test your team against other players.", "ทดสอบทีมของคุณกับผู้เล่นคนอื่น"),
       .button = enter,
       .art = card_art("battle_arena", "swords", red),
       .on_press = [this] { _open_arena(); },
       .tut = "card_arena"},
      {.title = Lang::t("World Boss", "บอสโลก"),
       .text = Lang::t("A new colossal boss every week. Deal the most damage in 30 rounds with a full team of 6 and climb the ranking.",
                       "บอสยักษ์ตัวใหม่ทุกสัปดาห์ สร้างความเสียหายให้มากที่สุดใน 30 รอบด้วยทีมเต็ม 6 คน แล้วไต่อันดับ"),
       .button = enter,
       .art = card_art("battle_worldboss", "swords", purple),
       .on_press = [this] { _open_world_boss(); }},
  };
  _battle_window = CardWindow::create(this, Lang::t("BATTLE", "ต่อสู้"), std::move(battle), {.width = 0.42f, .card_height = 290});
  const std::string discord = MainLobby::DISCORD_URL, facebook = MainLobby::FACEBOOK_URL;
  const std::string soon = Lang::t("Coming soon", "เร็ว ๆ นี้");
  auto open = Lang::t("Open", "เปิด");
  // The first three entries act through on_press and open hosted windows, which hide this one. The
  // last two carry a link instead; without a link they stay visible but disabled, with "Coming
  // soon" on the button.
  std::vector<CardEntry> community{
      {.id = "friends",
       .title = Lang::t("Friends", "เพื่อน"),
       .text = Lang::t("Find players by ID or name, send and accept friend requests. Friends can trade privately with you later.",
                       "ค้นหาผู้เล่นด้วยไอดีหรือชื่อ ส่งและตอบรับคำขอเป็นเพื่อน เพื่อนจะซื้อขายกับคุณแบบส่วนตัวได้ในภายหลัง"),
       .button = open,
       .art = card_art("community_friends", "chat", teal),
       .on_press = [this] { _open_friends(); }},
      {.id = "guild",
       .title = Lang::t("Guild", "กิลด์"),
       .text = Lang::t("A home for up to 30 players. Check in and donate to raise the guild level: more max stamina and stronger heroes.",
                       "บ้านของผู้เล่นสูงสุด 30 คน เช็คอินและบริจาคเพื่อเพิ่มเลเวลกิลด์: สเตมินาสูงสุดมากขึ้นและฮีโร่แข็งแกร่งขึ้น"),
       .button = open,
       .art = card_art("community_guild", "shield", blue),
       .on_press = [this] { _open_guild(); }},
      {.id = "party",
       .title = Lang::t("Party", "ปาร์ตี้"),
       .text = Lang::t("Team up with up to 5 players. With 3 or more: +5% drops and +5% stamina recovery, 4: +7%, 5: +10%.",
                       "รวมทีมกับผู้เล่นได้สูงสุด 5 คน ตั้งแต่ 3 คน: ดรอป +5% และฟื้นสเตมินา +5%, 4 คน: +7%, 5 คน: +10%"),
       .button = open,
       .art = card_art("community_party", "party", purple),
       .on_press = [this] { _open_party(); }},
      {.title = Lang::t("Discord", "Discord"),
       .text = Lang::t("Chat, news and events with the team.", "พูดคุย ข่าวสาร และกิจกรรมกับทีมงาน"),
       .button = discord.empty() ? soon : Lang::t("Join", "เข้าร่วม"),
       .art = card_art("community_discord", "chat", blue),
       .url = discord,
       .enabled = !discord.empty()},
      {.title = Lang::t("Facebook", "Facebook"),
       .text = Lang::t("Updates and announcements.", "ข่าวอัปเดตและประกาศ"),
       .button = facebook.empty() ? soon : Lang::t("Open page", "เปิดเพจ"),
       .art = card_art("community_facebook", "page", blue),
       .url = facebook,
       .enabled = !facebook.empty()},
  };
  _community_window = CardWindow::create(this, Lang::t("COMMUNITY", "ชุมชน"), std::move(community),
                                         {.width = 0.42f,
                                          .card_height = 290,
                                          .note = Lang::t("Discord and Facebook open in your browser.",
                                                          "Discord และ Facebook จะเปิดในเบราว์เซอร์ของคุณ")});
  std::vector<CardEntry> mall{
      {.title = Lang::t("Item Mall", "ไอเทมมอล"),
       .text = Lang::t("Diamonds, summon items, Radiant materials, the Dovivu Ruvu and more.",
                       "เพชร ไอเทมอัญเชิญ วัตถุดิบเรเดียนท์ โดวีวู รูวู และอื่น ๆ"),
       .button = enter,
       .art = card_art("shop_mall", "page", purple),
       .on_press = [this] { _go(ITEM_MALL); }},
      {.title = Lang::t("Market", "ตลาด"),
       .text = Lang::t("Buy and sell gear and materials with other players for diamonds. Dovivu Ruvu needed to trade.",
                       "ซื้อขายอุปกรณ์และวัตถุดิบกับผู้เล่นคนอื่นด้วยเพชร ต้องมีโดวีวู รูวู จึงจะซื้อขายได้"),
       .button = enter,
       .art = card_art("shop_market", "swords", red),
       .on_press = [this] { _go(MARKET_PAGE); }},
  };
  _shop_window = CardWindow::create(this, Lang::t("MALL", "มอล"), std::move(mall), {.width = 0.34f, .card_height = 290});
  // One order for all three, the same as the settings window's.
  for (auto* w : {_battle_window, _community_window, _shop_window}) w->set_z_index(CARD_ORDER);
}

void MainLobby::_ask_leave_lobby() {
  // Made at the first question and reused after that, so Stay merely hides it. _retext() frees it
  // and sets the pointer back to null, which makes this build it again with the new texts.
  if (!_leave_lobby_dialog) {
    _leave_lobby_dialog = UIKit::make_dialog(this, Lang::t("TITLE SCREEN?", "กลับหน้าจอหลัก?"), 0.7f, false);
    _leave_lobby_dialog->set_name("LeaveLobby");
    _leave_lobby_dialog->set_z_index(LEAVE_ORDER);
    center_panel(_leave_lobby_dialog->panel(), 500, 250);
    ui::VBoxContainer* column = _leave_lobby_dialog->content();
    column->set_separation(12);
    auto* message = column->make_child<ui::Label>(
        Lang::t("Do you want to go back to the title screen?", "คุณต้องการกลับไปที่หน้าจอหลักหรือไม่?"), "Message");
    message->set_font_size(20);
    message->set_horizontal_alignment(ui::HAlign::Center);
    message->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    message->set_v_size_flags(ui::size_flags::EXPAND_FILL);
    auto* row = column->make_child<ui::HBoxContainer>("Buttons");
    row->set_separation(14);
    row->set_alignment(ui::BoxAlignment::Center);
    auto* stay = row->make_child<ui::Button>(Lang::t("Stay", "อยู่ต่อ"), "Stay");
    UIKit::style_primary(stay, 20);
    stay->set_custom_minimum_size({170, 0});
    auto* leave = row->make_child<ui::Button>(Lang::t("Title screen", "หน้าจอหลัก"), "TitleScreen");
    UIKit::style_secondary_tall(leave, 18);
    leave->set_custom_minimum_size({170, 0});
    stay->pressed.connect(this, [this] { _leave_lobby_dialog->hide(); });
    leave->pressed.connect(this, [this] { _go(START_SCENE); });
  }
  _leave_lobby_dialog->show();
}

// Nothing happens until the player confirms. The sign-out comes before the change of screen, so
// the login screen starts without an account.
void MainLobby::_switch_account() {
  LinkEmailDialog::confirm_sign_out(this, [this] {
    Backend::instance().sign_out();
    _go(LOGIN_SCENE);
  });
}

// The window lives as long as the lobby and is reused, so its contents are refreshed and the tab
// chosen before it shows; otherwise old values could be visible for a moment.
void MainLobby::open_settings(const std::string& tab) {
  SettingsWindow::refresh(_settings);
  SettingsWindow::show_tab(_settings, tab);
  _settings->show();
}

// The label matters for the last branch alone, where an id without a window of its own is answered
// with a toast.
void MainLobby::shortcut_pressed(const std::string& id, const std::string& label) {
  if (id == "settings") {
    open_settings();
  } else if (id == "mail") {
    _open_mail();
  } else if (id == "ranking") {
    _open_ranking();
  } else if (id == "checkin") {
    _open_checkin();
  } else if (id == "invite") {
    _open_invite();
  } else {
    _show_toast(fill(Lang::t("%s - coming soon", "%s - เร็ว ๆ นี้"), label));
  }
}

// ---------------------------------------------------------------------------------------------
// Hosted windows

ui::Control* MainLobby::_host_window(const std::string& name, const std::string& title, ui_kit::DialogLayer* hide,
                                     std::function<void()> on_gone, WindowFactory own) {
  // One window per name: asking again while it is open does nothing and returns null, so callers
  // must check the result before they use it. This test comes before the hide, so a refused
  // request leaves the card window as it is.
  if (hosted(name)) return nullptr;
  if (hide) hide->hide();
  std::unique_ptr<ui::Control> window;
  if (const auto* factory = LobbyWindows::window_factory(name)) window = (*factory)();
  else if (own) window = own();
  if (!window) window = make_stand_in_window(title);
  ui::Control* w = add_child(std::move(window));
  _hosted[name] = w;
  if (on_gone) {
    // The callback hangs on leaving the tree, so it runs however the window is removed. When the
    // lobby itself leaves through _go(), its children exit as well; _leaving keeps the callback
    // from refreshing a lobby that is being torn down.
    w->tree_exiting.connect(this, [this, on_gone = std::move(on_gone)] {
      if (!_leaving) on_gone();
    });
  }
  return w;
}

void MainLobby::_open_dungeon() {
  // A null result means that the window was already open and already has its group.
  if (auto* w = _host_window("DungeonWindow", Lang::t("DAILY DUNGEON", "ดันเจี้ยนประจำวัน"), _battle_window, {})) {
    w->add_to_group("tut_dungeon_window");
  }
}
void MainLobby::_open_tower() {
  // Changes screen at once, without the fade. If the screen is not registered, _go() takes over,
  // logs the name and stays in the lobby.
  if (tree().has_screen(TOWER_PAGE)) tree().change_screen(TOWER_PAGE);
  else _go(TOWER_PAGE);
}
void MainLobby::_open_world_boss() {
  _host_window("lobby/world_boss_window", Lang::t("WORLD BOSS", "บอสโลก"), _battle_window, [this] { _refresh_currencies(); });
}
void MainLobby::_open_arena() { _go(ARENA_PAGE); }
void MainLobby::_open_mail() {
  // The badge follows the player closing the window; a window Escape removes says nothing, and its
  // badge then waits for the six-second look at `MailBox::dirty` or the next entry.
  ui::Control* w = _host_window("MailWindow", Lang::t("MAIL", "จดหมาย"), nullptr, {});
  // Null from a window that was already open fails the cast, so the signal is not connected twice.
  // A window of another type is skipped in the same way.
  if (auto* mail = dynamic_cast<ClosingWindow*>(w)) mail->closed.connect(this, [this] { _refresh_mail_badge(); });
}
void MainLobby::_open_checkin() {
  ui::Control* w = _host_window(
      CheckinWindow::WINDOW_NAME, Lang::t("DAILY CHECK-IN", "เช็คอินรายวัน"), nullptr,
      [this] {
        _refresh_checkin_badge();
        _refresh_currencies();
      },
      [] { return std::make_unique<CheckinWindow>(); });
  // The reward shows in the currency display right after the claim, while the window is still up;
  // the on_gone callback above covers the moment it goes.
  if (auto* checkin = dynamic_cast<CheckinWindow*>(w)) checkin->claimed.connect(this, [this] { _refresh_currencies(); });
}
void MainLobby::_open_friends() {
  _host_window("FriendsWindow", Lang::t("FRIENDS", "เพื่อน"), _community_window, [this] { _refresh_friend_badge(); });
}
void MainLobby::_open_invite() {
  _host_window("lobby/invite_window", Lang::t("INVITE FRIENDS", "ชวนเพื่อน"), _community_window,
               [this] { _refresh_mail_badge(); });
}
void MainLobby::_open_guild() {
  _host_window("lobby/guild_window", Lang::t("GUILD", "กิลด์"), _community_window, [this] { _refresh_currencies(); });
}
void MainLobby::_open_party() {
  _host_window("PartyWindow", Lang::t("PARTY", "ปาร์ตี้"), _community_window, [this] { _refresh_friend_badge(); });
}
void MainLobby::_open_ranking() { _host_window("RankingWindow", Lang::t("RANKING", "อันดับ"), nullptr, {}); }

// ---------------------------------------------------------------------------------------------
// Menu actions, scene changes, windows

void MainLobby::_on_menu_pressed(const std::string& menu_id, const std::string& label) {
  // Shared by the board icons and the keyboard. Card windows open over the lobby, heroes and items
  // leave it. Keys pass an empty label, which matters in the last branch alone, since that is the
  // one place it is shown.
  if (menu_id == "battle") {
    _battle_window->show();
  } else if (menu_id == "community") {
    _community_window->show();
  } else if (menu_id == "mall") {
    _shop_window->show();
  } else if (menu_id == "heroes") {
    _go(HERO_PAGE);
  } else if (menu_id == "items") {
    _go(ITEMS_PAGE);
  } else {
    _open("", label);
  }
}

// A player whose last chapter is 1 or higher goes straight to that chapter's stages; 0 or less
// leads to the world map to choose one.
std::string MainLobby::_adventure_scene() const { return AdventureFile::last_chapter() >= 1 ? STAGE_MAP : WORLD_MAP; }

void MainLobby::_open(const std::string& scene, const std::string& label) {
  if (scene.empty()) {
    _show_toast(fill(Lang::t("%s - coming soon", "%s - เร็ว ๆ นี้"), label));
    return;
  }
  _go(scene);
}

// The way out for ordinary screen changes: it fades to black, then switches. _leaving is a one-way
// latch, so of two quick presses the first wins and the second is ignored.
void MainLobby::_go(const std::string& scene) {
  if (_leaving) return;
  if (!tree().has_screen(scene)) {
    // Fading out to a screen that does not exist would leave the player on a black screen.
    core::log_error("lobby: no screen named " + scene);
    return;
  }
  // Set after the screen check, so a failed request leaves the lobby fully usable.
  _leaving = true;
  _target = scene;
  // From here the black sheet catches the pointer, even while it is still nearly transparent, so
  // nothing under it can be pressed during the fade.
  _fade->set_mouse_filter(ui::MouseFilter::Stop);
  auto& tw = tree().create_tween(this);
  tw.tween_method<float>([this](float a) { _fade->set_color({0, 0, 0, a}); }, _fade->color().a, 1.0f, FADE_OUT);
  tw.tween_callback([this] {
    // A local copy, because change_screen() may destroy this lobby and _target with it while the
    // name is still in use.
    const std::string target = _target;
    tree().change_screen(target);
  });
}

// Entries stay in _hosted after a window has gone by itself, so the reference has to be tested and
// not the mere presence of a name. Dialogs that have not been built yet are null and are skipped.
bool MainLobby::_any_window_open() const {
  for (const auto& [name, ref] : _hosted) {
    if (ref.get()) return true;
  }
  if (_my_profile.get()) return true;
  for (auto* d : {_battle_window, _community_window, _shop_window, _leave_lobby_dialog, _settings, _profile_dialog, _rename}) {
    if (d && d->is_visible()) return true;
  }
  return false;
}

// Closes one window per call and tells whether it found one; Escape relies on false to ask about
// leaving. Card windows come first, then hosted windows, the profile view and last the dialogs.
// Card windows and dialogs are hidden for reuse, while hosted windows are removed and built afresh
// next time.
bool MainLobby::_close_first_window() {
  for (auto* d : {_battle_window, _community_window, _shop_window}) {
    if (d && d->is_visible()) {
      d->hide();
      return true;
    }
  }
  // The names must match those given to _host_window(). A hosted window missing here would still
  // count in _any_window_open(), but Escape would pass it over.
  for (const char* name : {"FriendsWindow", "PartyWindow", "DungeonWindow", "MailWindow", "RankingWindow",
                           "lobby/world_boss_window", "lobby/checkin_window", "lobby/guild_window", "lobby/invite_window"}) {
    if (ui::Control* w = hosted(name)) {
      w->queue_free();
      // Dropped at once, without waiting for the queued removal, so that the window no longer
      // counts as open and can be asked for again.
      _hosted.erase(name);
      return true;
    }
  }
  if (auto* own = _my_profile.get()) {
    own->queue_free();
    _my_profile = {};
    return true;
  }
  for (auto* d : {_settings, _profile_dialog, _rename, _leave_lobby_dialog}) {
    if (d && d->is_visible()) {
      d->hide();
      return true;
    }
  }
  return false;
}

void MainLobby::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Key releases and the repeats of a held key are ignored, so holding Escape closes one window
  // and not the whole stack.
  if (!key || !key->pressed || key->echo) return;
  // The developer's key: straight into the training lab, without the fade, in a development run
  // of a build that has the lab.
  if (key->keycode == engine::keys::F1 + 8 /* F9 */ && services::DeviceInfo::current().developer_run && !_leaving &&
      tree().has_screen(TRAINING_LAB)) {
    event.accept();
    tree().change_screen(TRAINING_LAB);
    return;
  }
  if (key->keycode == engine::keys::ESCAPE) {
    event.accept();
    // Works while windows are open, unlike the letters below. With the leave question showing, a
    // further Escape closes it like another window, which amounts to Stay.
    if (!_close_first_window()) _ask_leave_lobby();
    return;
  }
  if (_leaving || _any_window_open()) return;
  // Letters typed into a focused text field are text, never shortcuts.
  if (auto* gui = ui::Gui::find(tree()); gui && dynamic_cast<ui::LineEdit*>(gui->focus_owner())) return;
  // Combinations with these keys are left to others. Shift is not tested, so a capital letter
  // works as a shortcut too.
  if (key->has(engine::mods::CTRL) || key->has(engine::mods::ALT) || key->has(engine::mods::META)) return;
  // The table is matched in lower case: 'B' is 66 and becomes 98, which is 'b'. Other keys pass
  // unchanged.
  const engine::Keycode code = key->keycode >= 'A' && key->keycode <= 'Z' ? key->keycode + 32 : key->keycode;
  for (const Shortcut& s : SHORTCUT_KEYS) {
    if (code != s.key) continue;
    event.accept();
    const std::string action = s.action;
    // Two actions have no icon on the board and are handled here; the rest share the path of the
    // menu icons.
    if (action == "stage_map") _go(_adventure_scene());
    else if (action == "summon") _go(GACHA_SCENE);
    else _on_menu_pressed(action, "");
    return;
  }
}

void MainLobby::_on_six_seconds() {
  if (auto* music = services::MusicManager::instance()) music->play_lobby(_hud ? _hud->game_hour() : 12.0);
  if (backend::MailBox::dirty) _refresh_mail_badge();
  // Friends are looked up on every fifth call, so about twice a minute at six seconds a call.
  if (++_friends_ticks >= 5) {
    _friends_ticks = 0;
    _refresh_friend_badge();
  }
  ++_party_ticks;
  auto& be = Backend::instance();
  // This counter goes back to 0 when a request is really sent and not before. It keeps growing
  // while there is no party, so after a long wait outside one the first call that finds a party
  // fetches it immediately.
  if (_party_ticks >= 5 && be.is_signed_in() && be.in_party()) {
    _party_ticks = 0;
    be.fetch_party();
  }
}

// ---------------------------------------------------------------------------------------------
// Toast and fade

void MainLobby::_build_toast() {
  _toast_box = make_child<ui::PanelContainer>("ToastBox");
  auto style = ui::StyleBoxFlat::make({0.03f, 0.05f, 0.1f, 0.9f});
  style->border_color = GOLD;
  style->set_border_width_all(2);
  style->set_corner_radius_all(12);
  style->set_content_margin_all(8);
  _toast_box->add_theme_stylebox_override("panel", style);
  _toast_box->set_mouse_filter(ui::MouseFilter::Ignore);
  _toast = _toast_box->make_child<ui::Label>("", "Toast");
  _toast->set_font_size(20);
  _toast->set_font_color(GOLD);
  _toast->set_horizontal_alignment(ui::HAlign::Center);
  _toast->set_vertical_alignment(ui::VAlign::Center);
  _toast->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  // Starts both transparent and hidden; _show_toast() has to undo both.
  _toast_box->set_modulate({1, 1, 1, 0});
  _toast_box->hide();
  _place_toast(false);
}

// Rectangles are shares of the screen. The one-line box is 28 % wide and ends at 77.5 % of the
// height; the two-line box is 64 % wide and sits near the middle.
void MainLobby::_place_toast(bool two_lines) {
  if (two_lines) apply_rect(_toast_box, 0.18f, 0.43f, 0.82f, 0.55f);
  else apply_rect(_toast_box, 0.36f, 0.71f, 0.64f, 0.775f);  // above the chat panel (from 80 % down)
}

void MainLobby::_show_toast(const std::string& text, double seconds) {
  _toast->set_text(text);
  // A text that needs a second line takes the two-line box: the one-line box would grow down
  // over the chat panel.
  const float one_line = 0.28f * size().x - 16;
  // The fitting is used as a yes or no question: it may go down by a single size, so a result
  // below the label's own size means that the text does not fit on one line. The label keeps its
  // size either way.
  _place_toast(text.find('\n') != std::string::npos ||
               UIKit::fit_size(_toast->font(), text, one_line, 1, _toast->font_size(), _toast->font_size() - 1) < _toast->font_size());
  // The previous toast may still be waiting or fading. Without this its tween would dim the new
  // text and hide it too early.
  _toast_tween.kill();
  _toast_box->show();
  // Full opacity is set again because the stopped tween may have left the box half faded.
  _toast_box->set_modulate({1, 1, 1, 1});
  auto& tw = tree().create_tween(this);
  tw.tween_interval(seconds);
  tw.tween_method<float>([this](float a) { _toast_box->set_modulate({1, 1, 1, a}); }, 1.0f, 0.0f, TOAST_FADE);
  tw.tween_callback([this] { _toast_box->hide(); });
  _toast_tween = tw;
}

// The sheet starts fully black and clears, so the lobby appears out of the dark. _go() later uses
// the same sheet in the other direction, so this must have run before the lobby can be left.
void MainLobby::_build_fade() {
  auto* layer = make_child<render::CanvasLayer>(FADE_LAYER, "FadeLayer");
  auto* holder = layer->make_child<ui::Control>("FadeHolder");
  // Sheet and holder both let the pointer through while the lobby is in use. _go() changes the
  // sheet alone, which is enough as it fills the holder.
  holder->set_mouse_filter(ui::MouseFilter::Ignore);
  holder->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _fade = holder->make_child<ui::ColorRect>(Color{0, 0, 0, 1}, "Fade");
  _fade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _fade->set_mouse_filter(ui::MouseFilter::Ignore);
  auto& tw = tree().create_tween(this);
  tw.tween_method<float>([this](float a) { _fade->set_color({0, 0, 0, a}); }, 1.0f, 0.0f, FADE_IN);
}

}  // namespace torlune::screens
