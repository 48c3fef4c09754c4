#pragma once
// LobbyHud: the lobby's screen-space overlay. It carries the shortcut column at the left edge
// (Check-in, Ranking, Mail, Invite, Settings under a fold toggle, fold state kept in
// `lobby_hud.cfg` section `menu`) and the game clock at the lower left. The lobby listens to
// `shortcut_pressed` and opens the window of the shortcut.
//
//   auto* hud = lobby->make_child<LobbyHud>();
//   hud->setup();
//   hud->set_badge("mail", "3");
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/rng.hpp"
#include "engine/signal.hpp"
#include "render/node_2d.hpp"
#include "render/sprite_frames.hpp"
#include "screens/lobby/walk_grid.hpp"
#include "engine/tween.hpp"
#include "render/text/font.hpp"
#include "render/texture.hpp"
#include "ui/base_button.hpp"
#include "ui/control.hpp"
#include "ui_kit/hover_ease.hpp"

namespace torlune::screens {

class ShortcutButton : public ui::BaseButton {
 public:
  static constexpr float WIDTH = 66;
  static constexpr float HEIGHT = 80;
  static constexpr float TOGGLE_HEIGHT = 56;
  static constexpr const char* ART_DIR = "ui/lobby_hud/";
  // max(18, 10 + 8 x characters): "9+" is 26 wide, one character 18.
  static float badge_width(const std::string& text);

  ShortcutButton();
  std::string_view type_name() const override { return "ShortcutButton"; }

  std::string glyph;
  std::string caption;
  std::string badge;
  bool compact = false;
  bool open = true;
  bool dot = false;

  float hover() const { return _hover.amount; }
  float diameter() const;
  engine::Vec2 disc_center() const;
  // The picture's path under the asset root for the glyph and the fold state.
  std::string art_path() const;
  // Where the badge (or the toggle's dot) is centred.
  engine::Vec2 badge_center() const;

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  void _draw_glyph(render::Canvas& canvas, engine::Vec2 c, float u);
  ui_kit::HoverEase _hover;
};

class LobbyHud;

class ClockBadge : public ui::Control {
 public:
  static constexpr double REDRAW = 0.1;
  explicit ClockBadge(LobbyHud* hud);
  std::string_view type_name() const override { return "ClockBadge"; }
  LobbyHud* hud = nullptr;

  // "NIGHT" before 5 and from 19.5, "DAWN" before 7, "DAY" before 17, else "DUSK".
  static const char* phase_of(double hour);
  // "%02d:%02d" of the whole minutes of the hour: 13.75 -> "13:45".
  static std::string time_text(double hour);
  // The badge's tooltip in the language now chosen.
  static std::string tooltip();

 protected:
  void _ready() override;
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;

 private:
  void _draw_symbol(render::Canvas& canvas, const std::string& phase, engine::Vec2 c, float r);
  double _millis = 0;
};

class LobbyHud : public ui::Control {
 public:
  struct Shortcut {
    const char* id;
    const char* caption;
    const char* caption_th;
  };
  static constexpr std::array<Shortcut, 5> SHORTCUTS{{{"checkin", "Check-in", "เช็คอิน"},
                                                      {"ranking", "Ranking", "อันดับ"},
                                                      {"mail", "Mail", "จดหมาย"},
                                                      {"invite", "Invite", "ชวนเพื่อน"},
                                                      {"settings", "Settings", "ตั้งค่า"}}};
  static constexpr engine::Vec2 COLUMN_POS{0.012f, 0.205f};
  static constexpr float MENU_FIRST_Y = 65;
  static constexpr float MENU_PITCH = 78;
  static constexpr float MENU_FOLDED_Y = MENU_FIRST_Y - 34;
  static constexpr float MENU_TOGGLE_HEIGHT = 56;
  static constexpr double UNFOLD_SECONDS = 0.28;
  static constexpr double UNFOLD_FADE = 0.2;
  static constexpr double UNFOLD_STAGGER = 0.045;
  static constexpr double FOLD_SECONDS = 0.2;
  static constexpr double FOLD_FADE = 0.16;
  static constexpr double FOLD_FADE_DELAY = 0.05;
  static constexpr double FOLD_STAGGER = 0.03;
  // left, top, width, height as fractions of the overlay.
  static constexpr std::array<float, 4> CLOCK_RECT{0.0181f, 0.906f, 0.1f, 0.08f};

  LobbyHud();
  std::string_view type_name() const override { return "LobbyHud"; }

  // Builds the walk grid, the column and the clock, then the walkers; call once, after the
  // overlay is in the tree and sized, with `world` and `blocked_rects` set.
  void setup(const std::string& avatar_id = "");
  // Sets the column's captions and the tooltips again in the language now chosen.
  void retext();

  // --- walking guards ---
  static constexpr const char* MASK_PATH = "ui/lobby_layers/walk_mask.png";
  static constexpr int MAX_WALKERS = 10;
  static constexpr float WALKER_SCALE = 0.6f;
  static constexpr float WALK_SPEED = 48;
  static constexpr float SPEECH_HEAD = 80;
  static constexpr float PAINTED_RUN_CADENCE = 0.42f;
  struct LobbyTier {
    const char* folder;
    double size;  // of the full painting
  };
  static constexpr std::array<LobbyTier, 2> LOBBY_TIERS{{{"anim2d_lobby", 0.3}, {"anim2d_lobby_hd", 0.46}}};
  static constexpr double HD_WINDOW_SCALE = 1.0;
  static constexpr double BATTLE_FRAME_FACTOR = 0.58;
  // 1 when the window's width over 1152 px exceeds 1.001, else 0.
  static int lobby_tier(float window_width) { return window_width / 1152.0f > HD_WINDOW_SCALE + 0.001 ? 1 : 0; }
  int current_tier() const { return _tier; }
  static constexpr double SPEECH_SECONDS = 2.6;
  static constexpr double HOLDER_SECONDS = 3.4;
  static constexpr std::array<float, 4> WALK_AREA{0.37f, 0.57f, 0.67f, 0.73f};  // x0, y0, x1, y1
  struct Walker {
    std::string id;
    render::Node2D* node = nullptr;
    render::Node2D* shadow = nullptr;
    std::vector<engine::Vec2> path;
    bool moving = false;
    double wait = 0;
    int face = 1;
    double talk = 0;
    render::Node2D* anchor = nullptr;
    double anchor_left = 0;
    bool hover = false;
    float size = WALKER_SCALE;
  };
  ui::Control* world = nullptr;
  std::vector<engine::Rect2> blocked_rects;
  // Answers whether the town takes clicks now; unset means always.
  std::function<bool()> can_click;
  engine::Signal<const std::string&> hero_pressed;
  void set_hero(const std::string& main_id);
  const std::vector<Walker>& walkers() const { return _walkers; }
  const WalkGrid* grid() const { return _grid ? &*_grid : nullptr; }
  // The hit box of a walker around its feet: 48.96 x 79.2 at scale 0.6.
  static engine::Rect2 hit_box(engine::Vec2 feet, float size);
  // The walker whose hit box holds a world point, the lowest feet first; -1 for none.
  int walker_at(engine::Vec2 world_point) const;
  core::Rng& rng() { return _rng; }

  engine::Signal<const std::string&, const std::string&> shortcut_pressed;
  void set_badge(const std::string& id, const std::string& text);

  // The hour of the game day, 0 <= h < 24, from the day-night ambience; 12 without one.
  double game_hour() const;
  std::function<double()> hour_source;

  // Anchors a control to a rectangle of fractions of the overlay, with zero margins.
  static void _fit(ui::Control* control, const std::array<float, 4>& rect);

  bool menu_open() const { return _menu_open; }
  ui::Control* column() const { return _column; }
  ShortcutButton* toggle() const { return _toggle; }
  ShortcutButton* shortcut(const std::string& id) const;
  ClockBadge* clock() const { return _clock; }
  void _toggle_menu();
  void _apply_menu(bool animate);

 protected:
  void _process(double delta) override;
  void _input(engine::InputEvent& event) override;
  void _on_resized() override;

 public:
  // The shortcut's top when unfolded.
  static float unfolded_y(int index) { return MENU_FIRST_Y + float(index) * MENU_PITCH; }

 private:
  void _build_walk_grid();
  void _use_lobby_frames(Walker& w);
  void _walk(Walker& w, double delta);
  void _tick_voice(Walker& w, double delta);
  void _speak(Walker& w, const char* kind);
  engine::Vec2 _random_spot(int i);
  engine::Vec2 _pointer_world() const;
  bool _covered_at(engine::Vec2 pos) const;
  void _build_column();
  void _build_clock();
  void _update_dot();

  ui::Control* _column = nullptr;
  ShortcutButton* _toggle = nullptr;
  std::vector<ShortcutButton*> _buttons;
  ClockBadge* _clock = nullptr;
  bool _menu_open = true;
  engine::TweenRef _fold_tween;
  std::optional<WalkGrid> _grid;
  std::vector<Walker> _walkers;
  core::Rng _rng;
  engine::Vec2 _pointer{-1e6f, -1e6f};
  // A painted hero's own frames, scale, offset and outline width, before any lobby frames.
  struct LobbyBase {
    render::SpriteFramesPtr frames;
    engine::Vec2 scale, offset;
    float width = 0;
    bool has_width = false;
  };
  std::map<const engine::Node*, LobbyBase> _lobby_base;
  std::map<std::string, render::SpriteFramesPtr> _lobby_sets;  // by hero id and folder
  int _tier = -1;
};

}  // namespace torlune::screens
