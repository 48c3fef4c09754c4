/*
 * Builds and drives a hero's figure from a pixel layer, a painted layer or both, and decides which
 * of them shows an animation. The hero's table row sets its kind, scales and speeds; the
 * constructor makes the child sprites, `_setup` fills them with frames and ends by playing idle,
 * and `play_animation` then picks a layer by kind. When a one-shot animation ends, the finish
 * handlers go back through `play_animation` to idle, except after death. PaintedHero keeps no
 * state of its own: it works on the figure through its setters and a meta mark.
 */
#include "screens/kit/visuals/hero_figure.hpp"

#include <cctype>

#include "data/team_roster.hpp"
#include "render/material.hpp"
#include "render/texture_cache.hpp"

namespace torlune::screens::visuals {
namespace {

using data::TeamRoster;
using Fps = std::pair<std::string_view, double>;

// A pair replaces the painted speed of one animation, and names not listed keep the speed in
// PaintedHero::ANIMS. Here idle_front runs at 5 frames a second instead of 8.
constexpr Fps ORRIN_FPS[] = {{"idle_front", 5}};
constexpr Fps SYLVARA_FPS[] = {{"ultimate", 8}};
constexpr Fps FPS_2D[] = {{"idle", 8}, {"idle_front", 12}, {"attack", 15}, {"special", 15}, {"ultimate", 15}};  // Eldrin
constexpr Fps MIRA_FPS_2D[] = {{"idle", 12}, {"idle_front", 12}, {"attack", 15}, {"special", 15}, {"ultimate", 15}};
constexpr Fps NERISSA_FPS[] = {{"idle", 8}, {"idle_front", 12}, {"attack", 15}, {"special", 15}, {"ultimate", 15}};

// Figures keep a pointer to their row, and the rows hold spans over the speed arrays above, so
// both need static storage. The trailing speeds reach only PaintedHero::attach; an OwnPainted hero
// takes its speeds from `_anims_2d`.
constexpr HeroFigureConstants HEROES[] = {
    {"aiden", HeroKind::OwnPainted, 1.14, std::nullopt, 0.427, {0, -58}, std::nullopt, {}},
    {"lumi", HeroKind::OwnPainted, 1.14, std::nullopt, 0.423, {0, -62}, Vec2{54, -73}, {}},
    {"vesper", HeroKind::OwnPainted, 1.026, std::nullopt, 0.41, {0, -58}, std::nullopt, {}},
    {"orrin", HeroKind::SharedPainted, 1.14, std::nullopt, 0.432, {0, -58}, std::nullopt, ORRIN_FPS},
    {"raina", HeroKind::SharedPainted, 1.14, std::nullopt, 0.41, {0, -56}, std::nullopt, {}},
    {"sylvara", HeroKind::SharedPainted, 1.026, 1.0, 0.41, {0, -56}, std::nullopt, SYLVARA_FPS},
    {"eldrin", HeroKind::PaintedOnly, std::nullopt, std::nullopt, 0.41, {0, -58}, std::nullopt, FPS_2D},
    {"mira", HeroKind::PaintedOnly, std::nullopt, std::nullopt, 0.41, {0, -58}, Vec2{44, -77}, MIRA_FPS_2D},
    {"nerissa", HeroKind::PaintedOnly, std::nullopt, std::nullopt, 0.41, {0, -58}, Vec2{68, -76}, NERISSA_FPS},
    {"stella", HeroKind::PaintedOnly, std::nullopt, std::nullopt, 0.41, {0, -58}, Vec2{34, -92}, {}},
    {"varek", HeroKind::PaintedOnly, std::nullopt, std::nullopt, 0.41, {0, -58}, std::nullopt, {}},
};

// Frame 7 comes between two showings of frame 1, so at the idle row's 6 frames a second one round
// of four steps lasts about 0.67 seconds.
constexpr int RAINA_IDLE[] = {0, 1, 7, 1};

std::string capitalised(std::string_view id) {
  std::string s(id);
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::string pixel_path(std::string_view id, std::string_view anim, int n) {
  return "assets/characters/" + std::string(id) + "/anim/" + std::string(anim) + "/f" + std::to_string(n) + ".png";
}

// An animated sprite drawn from small painted frames as the overlay builds it: centred, smooth,
// scaled so that a full-size frame is drawn at `scale_2d`, feet on the origin, outlined, hidden.
std::unique_ptr<AnimatedSprite2D> painted_layer(std::string name, double scale_2d) {
  auto sprite = std::make_unique<AnimatedSprite2D>(std::move(name));
  sprite->set_centered(true);
  sprite->set_texture_filter(render::ItemTextureFilter::Linear);
  // The frames are stored at 0.58 of full size, so the scale is enlarged to match: 0.41 / 0.58 is
  // about 0.707, which draws a full 444-pixel frame 182 wide.
  const float s = static_cast<float>(scale_2d / PaintedHero::SMALL);
  sprite->set_scale({s, s});
  sprite->set_offset(PaintedHero::offset());
  sprite->hide();
  // The width is divided by the sprite's scale so that it comes out at 1.2 once drawn: for 0.41 it
  // is about 1.70, and 1.70 times 0.707 is 1.2 again.
  sprite->set_material(render::Material::outline(
      static_cast<float>(PaintedHero::OUTLINE_SCREEN_PX / scale_2d * PaintedHero::SMALL), render::Color{0.06f, 0.05f, 0.09f, 1}));
  return sprite;
}

void add_painted_frames(render::SpriteFrames& set, std::string_view id, std::string_view anim, double fps, bool loops,
                        std::size_t limit = SIZE_MAX) {
  const auto frames = TeamRoster::anim2d_frames(id, anim, true);
  // With no frames the animation is not added at all, so `sprite_has` turns it down and the caller
  // can fall back to another layer.
  if (frames.empty()) return;
  const std::string name(anim);
  set.add_animation(name, static_cast<float>(fps), loops);
  for (std::size_t i = 0; i < frames.size() && i < limit; ++i) set.add_frame(name, frames[i]);
}

}  // namespace

// Both ends count: attack's 0 to 8 is nine frames, about 0.82 seconds at 11 a second, while run
// starts at f1 and has eight. `_on_pixel_finished` reads the loop flag from here too.
const std::array<PixelAnimation, 7> HeroFigure::ANIMATIONS{{
    {"idle", 0, 7, 6, true},
    {"idle_front", 0, 7, 6, true},
    {"run", 1, 8, 12, true},
    {"attack", 0, 8, 11, false},
    {"special", 0, 8, 11, false},
    {"ultimate", 0, 8, 11, false},
    {"death", 0, 8, 9, false},
}};

const std::array<PaintedAnimation, 7> HeroFigure::ANIMS_2D_OF_AIDEN{{
    {"idle", 8, true}, {"idle_front", 8, true}, {"run", 12, true}, {"attack", 10, false},
    {"special", 10, false}, {"ultimate", 7, false}, {"death", 9, false},
}};
const std::array<PaintedAnimation, 7> HeroFigure::ANIMS_2D{{
    {"idle", 8, true}, {"idle_front", 8, true}, {"run", 12, true}, {"attack", 10, false},
    {"special", 10, false}, {"ultimate", 10, false}, {"death", 9, false},
}};

const std::array<PaintedAnimation, 7> PaintedHero::ANIMS{{
    {"idle", 8, true}, {"idle_front", 8, true}, {"run", 12, true}, {"attack", 10, false},
    {"special", 10, false}, {"ultimate", 10, false}, {"death", 9, false},
}};

const HeroFigureConstants* HeroFigure::constants(std::string_view hero_id) {
  for (const auto& h : HEROES)
    if (h.id == hero_id) return &h;
  return nullptr;
}

std::span<const HeroFigureConstants> HeroFigure::all() { return HEROES; }

std::span<const int> HeroFigure::frame_order(std::string_view hero_id, std::string_view animation) {
  if (hero_id == "raina" && animation == "idle") return RAINA_IDLE;
  return {};
}

std::string HeroFigure::scene_name(std::string_view hero_id) { return capitalised(hero_id) + "Hero"; }

// The address of `constants` is kept, so the row must outlive the figure, as those from
// `constants()` and `all()` do. A PaintedOnly hero also gets the pixel sprite, but no frames are
// built for it.
HeroFigure::HeroFigure(const HeroFigureConstants& constants) : UnitFigure(scene_name(constants.id)), _c(&constants) {
  // The scene's own children: the pixel sprite and the still picture the figure hides.
  _pixel = add_child(std::make_unique<AnimatedSprite2D>(capitalised(_c->id) + "Sprite"));
  _idle = add_child(std::make_unique<render::Sprite2D>("IdleSprite"));
  set_animated_sprite(_pixel);
  set_body_center(Vec2{0, 0});
}

// Frames must be in place before the closing play_animation, which passes over names the sprites
// lack. The pixel sprite is set first so that a painted layer can take over as the animated
// sprite; without painted files `_uses_2d` stays false and a hero with a pixel layer plays from
// that alone.
void HeroFigure::_setup() {
  _idle->hide();
  set_animated_sprite(_pixel);
  if (_has_pixel_layer()) {
    _apply_uniform_display_transform();
    _build_sprite_frames();
    _pixel->animation_finished.connect(this, [this] { _on_pixel_finished(); });
  }
  if (_c->kind == HeroKind::OwnPainted) {
    if (TeamRoster::has_anim2d(_c->id)) _build_2d_sprite();
  } else {
    PaintedHero::attach(*this, _c->id, _c->scale_2d, _c->body_center_2d, _c->fps);
  }
  play_animation("idle");
}

void HeroFigure::_apply_uniform_display_transform() {
  const double ds = _c->display_scale.value_or(1.14), hf = _c->height_factor.value_or(1.0);
  _pixel->set_centered(false);
  _pixel->set_texture_filter(render::ItemTextureFilter::Nearest);
  _pixel->set_scale({static_cast<float>(ds), static_cast<float>(ds * hf)});
  _pixel->set_offset({0, 0});
  // Puts the feet, at row 122 of the middle column, on the figure's origin. With a scale of 1.14
  // and a factor of 1 the top left corner goes to (-72.96, -139.08).
  _pixel->set_position({static_cast<float>(-FRAME_SIZE.x * 0.5 * ds), static_cast<float>(-FEET_Y * ds * hf)});
}

void HeroFigure::_build_sprite_frames() {
  auto set = render::SpriteFrames::create();
  auto& cache = render::TextureCache::shared();
  // Lumi and Raina leave out an animation whose last frame file is missing; the other four
  // build every row and a missing frame stays empty.
  const bool tests_last = _c->id == "lumi" || _c->id == "raina";
  for (const auto& row : ANIMATIONS) {
    if (tests_last && !render::Vfs::shared().exists(pixel_path(_c->id, row.name, row.last))) continue;
    const std::string name(row.name);
    set->add_animation(name, static_cast<float>(row.fps), row.loops);
    std::vector<int> numbers;
    if (auto order = frame_order(_c->id, row.name); !order.empty()) {
      numbers.assign(order.begin(), order.end());
    } else {
      for (int n = row.first; n <= row.last; ++n) numbers.push_back(n);
    }
    for (int n : numbers) set->add_frame(name, cache.get(pixel_path(_c->id, row.name, n)));
  }
  _pixel->set_sprite_frames(std::move(set));
}

void HeroFigure::_build_2d_sprite() {
  auto sprite = painted_layer(capitalised(_c->id) + "2DSprite", _c->scale_2d);
  auto set = render::SpriteFrames::create();
  for (const auto& row : _anims_2d()) {
    // Lumi's run keeps its first eight frames.
    const std::size_t limit = _c->id == "lumi" && row.name == "run" ? 8 : SIZE_MAX;
    add_painted_frames(*set, _c->id, row.name, row.fps, row.loops, limit);
  }
  sprite->set_sprite_frames(std::move(set));
  _painted = add_child(std::move(sprite));
  _painted->animation_finished.connect(this, [this] { _on_own_painted_finished(); });
  set_animated_sprite(_painted);
  _uses_2d = true;
  set_body_center(_c->body_center_2d);
}

void HeroFigure::play_animation(std::string_view animation_name) {
  const std::string name(animation_name);
  switch (_c->kind) {
    case HeroKind::OwnPainted:
      // Animations are looked up one by one, so a hero may attack painted and run in pixels; the
      // other layer is hidden to keep both from being drawn together. If neither has the name, the
      // current picture stays.
      if (_uses_2d && sprite_has(_painted, name)) {
        _pixel->hide();
        _painted->show();
        _painted->play(name);
      } else if (sprite_has(_pixel, name)) {
        if (_painted != nullptr) _painted->hide();
        _pixel->show();
        _pixel->play(name);
      }
      break;
    case HeroKind::SharedPainted:
      if (_uses_2d && PaintedHero::play(*this, name)) break;
      if (sprite_has(_pixel, name)) {
        _pixel->show();
        _pixel->play(name);
      }
      break;
    case HeroKind::PaintedOnly:
      if (_uses_2d) PaintedHero::play(*this, name);
      break;
  }
}

void HeroFigure::_on_pixel_finished() {
  const std::string& ended = _pixel->animation();
  // Death stays on its last frame; going back to idle would stand the fallen hero up again.
  if (ended == "death") return;
  for (const auto& row : ANIMATIONS)
    if (row.name == ended && !row.loops) play_animation("idle");
}

std::span<const PaintedAnimation> HeroFigure::_anims_2d() const {
  if (_c->id == "aiden") return ANIMS_2D_OF_AIDEN;
  return ANIMS_2D;
}

void HeroFigure::_on_own_painted_finished() {
  const std::string& ended = _painted->animation();
  if (ended != "death" && !table_loops(_anims_2d(), ended)) play_animation("idle");
}

// ---- PaintedHero ----

bool PaintedHero::loops(std::string_view name) { return table_loops(ANIMS, name); }

Vec2 PaintedHero::offset() {
  // Moves a centred frame from its middle to its feet: (222 - 214.5) * 0.58 = 4.35 across and
  // -(429 - 222) * 0.58 = -120.06 up.
  return {static_cast<float>((FRAME * 0.5 - FEET.x) * SMALL), static_cast<float>(-(FEET.y - FRAME * 0.5) * SMALL)};
}

bool PaintedHero::attach(HeroFigure& visual, std::string_view hero_id, double scale_2d, Vec2 body_center,
                         std::span<const std::pair<std::string_view, double>> fps) {
  if (!TeamRoster::has_anim2d(hero_id)) return false;
  auto sprite = painted_layer("Painted2DSprite", scale_2d);
  auto set = render::SpriteFrames::create();
  for (const auto& a : ANIMS) {
    double speed = a.fps;
    for (const auto& [name, value] : fps)
      if (name == a.name) speed = value;
    add_painted_frames(*set, hero_id, a.name, speed, a.loops);
  }
  sprite->set_sprite_frames(std::move(set));
  AnimatedSprite2D* painted = visual.add_child(std::move(sprite));
  HeroFigure* figure = &visual;
  // The return to idle goes through the figure's play_animation, not `play`, so that a
  // SharedPainted hero without a painted idle falls back to its pixel idle.
  painted->animation_finished.connect(figure, [figure, painted] {
    const std::string& ended = painted->animation();
    if (ended == "death") return;
    if (!loops(ended)) figure->play_animation("idle");
  });
  visual.set_painted_sprite(painted);
  // `play` refuses a figure without this mark, and `play_animation` does not call it until uses_2d
  // is set, so the layer needs both.
  visual.set_meta(META, true);
  visual.set_animated_sprite(painted);
  visual.set_uses_2d(true);
  visual.set_body_center(body_center);
  return true;
}

// Returns true only when the painted sprite plays the animation. False sends a SharedPainted
// figure on to its pixel sprite, and by then the painted one is hidden if it merely lacked the
// name.
bool PaintedHero::play(HeroFigure& visual, std::string_view animation) {
  if (!visual.has_meta(META)) return false;
  AnimatedSprite2D* painted = visual.painted_sprite();
  if (painted == nullptr) return false;
  AnimatedSprite2D* pixel = visual.pixel_sprite();
  if (sprite_has(painted, animation)) {
    if (pixel != nullptr) pixel->hide();
    painted->show();
    painted->play(std::string(animation));
    return true;
  }
  painted->hide();
  return false;
}

}  // namespace torlune::screens::visuals
