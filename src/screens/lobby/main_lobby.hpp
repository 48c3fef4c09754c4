#pragma once
// MainLobby ("lobby/MainLobby"): the hub of the game, a town at a fixed world size of 1152 x 648
// fitted to cover the window, with three buildings that open their pages, under the screen-space
// controls: the player card, the fold-out menu board with its five medallions, the card-menu
// windows BATTLE, COMMUNITY and MALL, the settings window, the leave question, the toast and the
// fade. Pages are reached by their registered screen names, never by including them; the
// windows the lobby hosts are made by name through `register_window`.
//
// Keyboard: shortcuts (C heroes, I items, B battle, M stage map, S summon) only while no field has
// the key and no window is open; Escape closes the first open window, else asks "TITLE SCREEN?".
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input_event.hpp"
#include "engine/node_ref.hpp"
#include "engine/scene_tree.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "render/material.hpp"
#include "services/audio_out.hpp"
#include "ui/button.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "screens/kit/lobby_windows.hpp"
#include "screens/kit/tutorial_screen.hpp"

namespace torlune::render {
class CPUParticles2D;
}
namespace torlune::ui {
class LineEdit;
class Container;
}

namespace torlune::screens {

class TownBuilding;
class MenuIcon;
class BoardHandle;
class ExpFill;
class CurrencyTab;
class TileBadge;
class LobbyHud;
class LobbyNpc;
class LobbyAmbience;

class MainLobby : public ui::Control, public tutorial::TutorialScreen {
 public:
  static constexpr const char* SCREEN = "lobby/MainLobby";
  static constexpr engine::Vec2 WORLD_SIZE{1152, 648};
  static constexpr int WORLD_DEPTH = -1000;

  // Scenes the lobby leads to.
  static constexpr const char* START_SCENE = "StartScreen";
  static constexpr const char* LOGIN_SCENE = "lobby/LoginScreen";
  static constexpr const char* WORLD_MAP = "lobby/WorldMap";
  static constexpr const char* WORLD_MAP_PICTURE = "bg/World Map Torluria.png";  // the adventure card's art
  static constexpr const char* STAGE_MAP = "lobby/StageSelect";
  static constexpr const char* GACHA_SCENE = "lobby/SummonHub";
  static constexpr const char* HERO_PAGE = "lobby/HeroPage";
  static constexpr const char* ITEMS_PAGE = "lobby/ItemsPage";
  static constexpr const char* FORGE_PAGE = "lobby/ForgePage";
  static constexpr const char* CLOVER_SHOP = "lobby/CloverShop";
  static constexpr const char* TOWER_PAGE = "lobby/TowerPage";
  static constexpr const char* ARENA_PAGE = "lobby/ArenaPage";
  static constexpr const char* ITEM_MALL = "lobby/ItemMall";
  static constexpr const char* MARKET_PAGE = "lobby/MarketPage";
  static constexpr const char* TRAINING_LAB = "tools/TrainingLab";

  struct Building {
    const char* id;
    const char* picture;
    engine::Vec2 base;  // fractions of the world
    float width;        // fraction of the world's width
    const char* page;
    int depth;
  };
  static constexpr std::array<Building, 3> BUILDINGS{{
      {"summon", "ui/lobby_layers/bld_summon.png", {0.469f, 0.405f}, 0.225f, GACHA_SCENE, 262},
      {"upgrade", "ui/lobby_layers/bld_upgrade.png", {0.75f, 0.62f}, 0.23f, FORGE_PAGE, 401},
      {"shop", "ui/lobby_layers/bld_shop.png", {0.2f, 0.52f}, 0.23f, CLOVER_SHOP, 336},
  }};
  static constexpr std::array<const char*, 5> MENU_ITEMS{"battle", "heroes", "items", "community", "mall"};
  struct Shortcut {
    engine::Keycode key;
    const char* action;
  };
  static constexpr std::array<Shortcut, 5> SHORTCUT_KEYS{
      {{'c', "heroes"}, {'i', "items"}, {'b', "battle"}, {'m', "stage_map"}, {'s', "summon"}}};
  static constexpr std::array<float, 4> ENV_PARTICLE_FACTOR{0.0f, 0.35f, 1.0f, 1.0f};
  static constexpr int SPARK_AMOUNT = 14;
  static constexpr int SMOKE_AMOUNT = 56;
  static constexpr double SIX_SECONDS = 6.0;
  static constexpr double WINDOW_POLL = 0.15;
  static constexpr double TOAST_SECONDS = 1.1;
  static constexpr double TOAST_FADE = 0.4;
  static constexpr double FADE_IN = 0.45;
  static constexpr double FADE_OUT = 0.35;
  static constexpr int FADE_LAYER = 100;
  static constexpr int CARD_ORDER = 60;
  static constexpr int LEAVE_ORDER = 70;

  // Menu board.
  static constexpr float BOARD_WIDTH = 470;
  static constexpr float BOARD_STAND_IN_HEIGHT = 138;  // while the plank picture is missing
  static constexpr float BOARD_OPEN_LEFT = -(BOARD_WIDTH + 8);
  static constexpr float BOARD_FOLDED_LEFT = -5;
  static constexpr float BOARD_BOTTOM = -2;
  static constexpr float HANDLE_WIDTH = 45;
  static constexpr float HANDLE_STAND_IN_HEIGHT = 92;
  static constexpr double BOARD_SECONDS = 0.36;
  static constexpr const char* BOARD_ART = "ui/lobby_hud/";
  static const char* const DISCORD_URL;
  static const char* const FACEBOOK_URL;

  // Town characters and their bubbles read this shared flag (written every 0.15 s).
  static inline bool window_open_flag = false;

  // The world's scale and position for a visible area: it always covers the area, overflow cut
  // equally on both sides.
  struct Fit {
    float factor;
    engine::Vec2 offset;
  };
  static Fit fit(engine::Vec2 visible);
  // The sway shader of the board's vines picture (parameter `strength`, 0.0035 by default).
  static const render::ShaderPtr& vine_sway_shader();

  // Windows the lobby hosts (mail, ranking, friends, ...) by name (`LobbyWindows`); a name without
  // a factory opens a least stand-in window.
  using WindowFactory = LobbyWindows::WindowFactory;

  MainLobby();
  std::string_view type_name() const override { return "MainLobby"; }

  // --- reading back ---
  ui::Control* world() const { return _world; }
  TownBuilding* building(const std::string& id) const;
  ui::Button* building_button(const std::string& id) const;
  render::CPUParticles2D* sparks() const { return _sparks; }
  render::CPUParticles2D* smoke() const { return _smoke; }
  ui::Label* name_label() const { return _name; }
  ui::Label* level_label() const { return _level; }
  ExpFill* exp_fill() const { return _exp; }
  ui::Label* toast() const { return _toast; }
  ui::PanelContainer* toast_box() const { return _toast_box; }
  ui::ColorRect* fade() const { return _fade; }
  bool leaving() const { return _leaving; }
  const std::string& leaving_to() const { return _target; }
  ui::Control* board() const { return _board; }
  bool board_open() const { return _board_open; }
  BoardHandle* board_handle() const { return _handle; }
  MenuIcon* menu_icon(const std::string& id) const;
  ui_kit::DialogLayer* battle_window() const { return _battle_window; }
  ui_kit::DialogLayer* community_window() const { return _community_window; }
  ui_kit::DialogLayer* shop_window() const { return _shop_window; }
  ui_kit::DialogLayer* settings_window() const { return _settings; }
  ui_kit::DialogLayer* leave_dialog() const { return _leave_lobby_dialog; }
  ui_kit::DialogLayer* rename_dialog() const { return _rename; }
  ui_kit::DialogLayer* profile_dialog() const { return _profile_dialog; }
  LobbyHud* hud() const { return _hud; }
  // --- town life: characters, ambience ---
  struct Npc {
    const char* id;
    const char* name;
    const char* page;
    engine::Vec2 feet;  // fractions of the world
    double fps;
    bool face_left;
    const char* line;
    const char* line_th;
  };
  static const std::array<Npc, 3> NPCS;
  static constexpr int AMBIENCE_DEPTH = 950;
  static constexpr int WARM_MOTES = 46;
  LobbyNpc* npc(const std::string& id) const;
  LobbyAmbience* ambience() const { return _ambience; }
  render::CPUParticles2D* warm_motes() const { return _warm_motes; }
  void _build_npcs();
  void _retext_npcs();
  void _build_ambience();
  void _build_town_ambience(ui::Control* front);
  // The looping forest sound on the SFX bus, faded in from -50 dB to +1 dB over 2.5 s.
  static constexpr const char* FOREST_SOUND = "music/forest_ambience.mp3";
  static constexpr double FOREST_FROM_DB = -50.0;
  static constexpr double FOREST_TO_DB = 1.0;
  static constexpr double FOREST_FADE = 2.5;
  void _start_ambience();
  services::MusicDeck* forest() const { return _forest.get(); }
  ui::Control* hosted(const std::string& name) const;

  // --- the lobby's operations ---
  void _go(const std::string& scene);
  void _open(const std::string& scene, const std::string& label);
  void _show_toast(const std::string& text, double seconds = TOAST_SECONDS);
  bool _any_window_open() const;
  void _on_menu_pressed(const std::string& menu_id, const std::string& label);
  std::string _adventure_scene() const;
  static std::string _name_of(const std::string& id);
  void shortcut_pressed(const std::string& id, const std::string& label);
  void _ask_leave_lobby();
  void _switch_account();
  void open_settings(const std::string& tab = "sound");
  void _toggle_board();
  void _apply_board(bool animate);
  // Ground rectangles of the buildings (world units) on which walkers may not step.
  static std::vector<engine::Rect2> _building_footprints();
  // The buildings' and the town characters' ground rectangles: where the guards never walk.
  static std::vector<engine::Rect2> _town_footprints();
  // The profile hero: `profile.cfg`, replaced by the save's avatar when signed in.
  const std::string& profile_hero() const { return _avatar_id; }
  bool tutorial_blocked() const override;
  void tutorial_prepare() override;
  // Applies the `env_fx` factor to an emitter now and on every change of the setting.
  void _register_env_particles(render::CPUParticles2D* particles, int base_amount);
  void _on_six_seconds();

  // Openers of the hosted windows (one copy each) and the mode pages.
  void _open_dungeon();
  void _open_tower();
  void _open_world_boss();
  void _open_arena();
  void _open_mail();
  void _open_checkin();
  void _open_friends();
  void _open_invite();
  void _open_guild();
  void _open_party();
  void _open_ranking();

  // --- badges and entry tasks (main_lobby_badges.cpp) ---
  static constexpr const char* NUDGE_PATH = "nudge.cfg";
  static constexpr double GUEST_NUDGE_DELAY = 2.5;
  static constexpr double GUEST_NUDGE_SECONDS = 5.5;
  static constexpr double REFERRAL_TOAST_SECONDS = 3.5;
  // "" for 0 or less, the digit for 1 to 9, "9+" above.
  static std::string _count_badge(int count);
  // Check-in rewards that can be claimed now (0 to 5), from the backend's check-in state.
  static int _checkin_count();
  void _refresh_mall_badge();
  void _refresh_mail_badge();
  void _refresh_friend_badge();
  void _refresh_checkin_badge();
  void _referral_start();
  void _guest_nudge();
  void _report_team_power();
  int friend_seen() const { return _friend_seen; }
  int party_invites_seen() const { return _party_invites_seen; }

  // --- top bar: the profile card, the back medallion and the currency panel ---
  static constexpr engine::Vec2 PROFILE_SIZE{360, 104};
  static constexpr float PROFILE_SOURCE_WIDTH = 2237;
  static constexpr const char* PROFILE_FRAME = "ui/lobby_hud/p_card.png";
  static constexpr float CURRENCY_PANEL_WIDTH = 190;
  static constexpr float CURRENCY_PANEL_TOP = 100;
  static constexpr float CURRENCY_PANEL_MARGIN = 14;
  static constexpr double CURRENCY_SECONDS = 0.26;
  static constexpr int DIALOG_ORDER = 60;
  static constexpr int PROFILE_WINDOW_ORDER = LobbyWindows::PROFILE_WINDOW_ORDER;
  static constexpr double GUEST_TOAST_SECONDS = 4.5;

  // Copies the save into the fields the top bar shows (offline values stay as they are).
  void _apply_server_save();
  static std::string _format_number(std::int64_t value);
  void _toggle_currency_panel();
  void _apply_currency_panel(bool animate);
  void _refresh_gems_label();
  // Re-reads the save and rewrites the five amounts (after a window that may spend or earn).
  void _refresh_currencies();
  render::TexturePtr _face_texture(const std::string& hero_id);
  std::unique_ptr<ui::TextureRect> _make_face(const std::string& hero_id, float radius);
  void _on_plus_pressed(const std::string& mall_tab);
  bool currency_open() const { return _currency_open; }
  ui::Control* currency_panel() const { return _currency_panel; }
  CurrencyTab* currency_tab() const { return _currency_tab; }
  ui::Label* amount_label(const std::string& kind) const;
  ui::TextureRect* avatar_face() const { return _avatar_face; }
  std::int64_t gems() const { return _gems; }

  // --- profile window, rename and picture dialogs ---
  // The player's own profile window comes from the factory registered with `LobbyWindows`;
  // without one a least profile window stands in.
  // The chat panel placed at the bottom of the lobby while a player is signed in; the callback
  // it is given rereads the diamonds after a paid shout.
  using ChatPanelFactory = std::function<std::unique_ptr<ui::Control>(std::function<void()> gems_changed)>;
  static void register_chat_panel(ChatPanelFactory factory);
  ui::Control* chat_panel() const { return _chat; }
  void _open_my_profile();
  bool _rename_is_free() const;
  void _open_rename_dialog();
  void _confirm_rename();
  bool rename_busy() const { return _rename_busy; }
  ui::LineEdit* rename_field() const { return _rename_field; }
  ui::Label* rename_intro() const { return _rename_intro; }
  ui::Label* rename_status() const { return _rename_status; }
  ui::Button* rename_ok() const { return _rename_ok; }
  void _open_profile_dialog();
  void _pick_in_dialog(const std::string& hero_id);
  void _refresh_profile_tiles();
  void _toggle_lobby_guard();
  void _confirm_profile_dialog();
  void _choose_profile(const std::string& hero_id);
  std::string _first_owned_hero(const std::string& preferred) const;
  const std::string& profile_pick() const { return _profile_pick; }
  const std::string& pending_profile() const { return _pend_profile; }
  const std::vector<std::string>& pending_guards() const { return _pend_guards; }
  ui::Control* profile_tile(const std::string& hero_id) const;
  TileBadge* profile_badge(const std::string& hero_id, int which) const;
  ui::Button* guard_button() const { return _guard_button; }

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _on_resized() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _fit_world();
  void _build_world();
  void _build_buildings();
  void _build_top_bar();
  ui::Label* _slot_label(ui::Control* card, const std::string& text, engine::Rect2 slot, int size, engine::Color color);
  void _build_currency_panel();
  void _currency_pill(ui::Container* column, std::size_t row);
  void _build_profile_dialog();
  void _build_rename_dialog();
  engine::Task _send_rename(std::string name, std::int64_t price);
  std::unique_ptr<ui::Button> _dialog_button(const std::string& text, float width);
  void _load_profile();
  void _save_profile();
  void _build_bottom_bar();
  void _build_hud();
  void _build_card_windows();
  // Every text the lobby built once, set again after a language switch.
  void _retext();
  void _build_toast();
  void _build_fade();
  void _place_toast(bool two_lines);
  bool _close_first_window();
  // Opens the hosted window `name` unless one exists; `hide` is a card window to hide first. A
  // name without a registered factory takes `own` when given, else a least stand-in window.
  ui::Control* _host_window(const std::string& name, const std::string& title, ui_kit::DialogLayer* hide,
                            std::function<void()> on_gone, WindowFactory own = {});

  ui::Control* _world = nullptr;
  std::map<std::string, TownBuilding*> _buildings;
  std::map<std::string, ui::Button*> _building_buttons;
  render::CPUParticles2D* _sparks = nullptr;
  render::CPUParticles2D* _smoke = nullptr;
  // Top bar state; the start values stand while nobody is signed in (gold then reads the
  // backend client's local gold).
  std::string _display_name;
  int _player_level = 1;
  ui::Control* _chat = nullptr;
  std::int64_t _player_exp = -1;
  std::int64_t _gold = 1000000, _gems = 1000000, _rubies = 1000000;
  std::int64_t _stamina = 80, _stamina_max = 100;
  std::string _avatar_id = "aiden";
  bool _currency_open = true;
  std::map<std::string, ui::Label*> _amount_labels;
  std::map<std::string, render::TexturePtr> _face_cache;
  ui::Label* _name = nullptr;
  ui::Label* _level = nullptr;
  ExpFill* _exp = nullptr;
  ui::TextureRect* _avatar_face = nullptr;
  ui::Control* _currency_panel = nullptr;
  CurrencyTab* _currency_tab = nullptr;
  engine::TweenRef _currency_tween;
  LobbyHud* _hud = nullptr;
  // Dialogs.
  ui_kit::DialogLayer* _profile_dialog = nullptr;
  std::string _profile_pick, _pend_profile;
  std::vector<std::string> _pend_guards, _guards_initial;
  std::map<std::string, ui::Control*> _profile_tiles;
  std::map<std::string, std::array<TileBadge*, 2>> _profile_badges;
  ui::Button* _guard_button = nullptr;
  ui::LineEdit* _rename_field = nullptr;
  ui::Label* _rename_intro = nullptr;
  ui::Label* _rename_status = nullptr;
  ui::Button* _rename_ok = nullptr;
  bool _rename_busy = false;
  engine::NodeRef _my_profile;
  ui::Label* _toast = nullptr;
  ui::PanelContainer* _toast_box = nullptr;
  engine::TweenRef _toast_tween;
  ui::ColorRect* _fade = nullptr;
  bool _leaving = false;
  std::string _target;
  int _friends_ticks = 0;
  int _party_ticks = 0;
  ui::Control* _board = nullptr;
  BoardHandle* _handle = nullptr;
  bool _board_open = true;
  engine::TweenRef _board_tween;
  std::map<std::string, MenuIcon*> _menu_icons;
  ui_kit::DialogLayer* _battle_window = nullptr;
  ui_kit::DialogLayer* _community_window = nullptr;
  ui_kit::DialogLayer* _shop_window = nullptr;
  ui_kit::DialogLayer* _settings = nullptr;
  ui_kit::DialogLayer* _leave_lobby_dialog = nullptr;
  ui_kit::DialogLayer* _rename = nullptr;
  std::map<std::string, engine::NodeRef> _hosted;
  std::vector<std::pair<render::CPUParticles2D*, int>> _env_particles;
  int _settings_listener = 0;
  int _friend_seen = -1;
  int _party_invites_seen = -1;
  std::vector<LobbyNpc*> _npcs;
  LobbyAmbience* _ambience = nullptr;
  render::CPUParticles2D* _warm_motes = nullptr;
  std::unique_ptr<services::MusicDeck> _forest;
};

}  // namespace torlune::screens
