/*
 * Draws and moves the world titan: pose pictures on one sprite, a base around it, a recolouring
 * for the element, and short timelines of body motion. _setup must run first, since it makes the
 * material that later calls write to without a check. From then on each frame goes through
 * advance, which runs the timeline, keeps the unit at its place on the canvas and copies the
 * motion values to sprite and material. The entrance and the three attacks share one timeline, so
 * starting one cuts the other short. Its steps move offset, sunk depth and flare, while its cues
 * fire shakes, effects and the end of the entrance.
 */
#include "screens/kit/visuals/world_titan_visual.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "battle/battle_driver.hpp"
#include "battle/battle_unit.hpp"
#include "battle/training_lab.hpp"
#include "core/log.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas_layer.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/fx/dungeon_fx.hpp"
#include "screens/kit/visuals/titan_fx.hpp"
#include "screens/kit/visuals/titan_shaders.hpp"

namespace torlune::screens::visuals {
namespace {

using engine::Ease;
using engine::Trans;

// A pose picture, loaded with a check: a missing or broken one is reported once per path.
render::TexturePtr pose_picture(const std::string& path) {
  render::TexturePtr picture = render::TextureCache::shared().get(path);
  if (!picture) {
    // Static, so the paths already reported are remembered across figures and a second titan does
    // not repeat the warning.
    static std::set<std::string> reported;
    if (reported.insert(path).second) core::log_warn("world titan: pose picture missing or unreadable: " + path);
  }
  return picture;
}

// The monster hit's titan strip, played by the titan's own strip.
void titan_hit_strip(const fx::DungeonFx::TitanHit& h) {
  TitanFx::strip(h.field, "titan_hit", h.at, {static_cast<float>(h.size), static_cast<float>(h.size)}, h.life, h.tint,
                 h.above);
}

}  // namespace

// Fields in order: key, hue, saturation factor, value factor, base tint. Water has no row, so
// look() answers its fallback for it.
const std::array<WorldTitanVisual::Look, 5> WorldTitanVisual::ELEMENT_LOOK{{
    {"fire", 0.035f, 1.15f, 1.0f, {1.0f, 0.45f, 0.15f, 1}},
    {"wind", 0.37f, 0.95f, 1.0f, {0.4f, 1.0f, 0.6f, 1}},
    {"earth", 0.095f, 1.0f, 0.9f, {0.95f, 0.65f, 0.25f, 1}},
    {"light", 0.145f, 0.75f, 1.05f, {1.0f, 0.9f, 0.5f, 1}},
    {"dark", 0.78f, 1.0f, 1.0f, {0.7f, 0.35f, 1.0f, 1}},
}};

WorldTitanVisual::Look WorldTitanVisual::look(std::string_view key) {
  for (const Look& l : ELEMENT_LOOK)
    if (l.key == key) return l;
  // The hue of -1 lies outside the table's hues and both factors are 1, which marks the pictures
  // as not recoloured.
  return {"", -1.0f, 1.0f, 1.0f, BASE_DEFAULT_TINT};
}

const std::vector<WorldTitanVisual::PoseAnimation>& WorldTitanVisual::ANIMATIONS() {
  static const std::vector<PoseAnimation> table{
      {"idle", {{"idle", 1.0}}, true, false},
      {"attack", {{"slam_up", SLAM_UP - SLAM_MID}, {"slam_mid", SLAM_MID}, {"slam_down", SLAM_DOWN}}, false, false},
      {"special", {{"sweep_mid", SWEEP_PULL}, {"sweep", SWEEP_SLIDE + SWEEP_HOLD}}, false, false},
      {"ultimate", {{"roar_peak", BREATH_CHARGE}, {"breath", BREATH_FIRE + 0.25}}, false, false},
      {"emerge", {{"emerge_rise", 1.0}}, true, true},
      {"emerge_roar", {{"roar", 0.22}, {"roar_peak", 0.75}, {"roar", 0.2}}, false, false},
  };
  return table;
}

std::string WorldTitanVisual::pose_path(std::string_view picture) { return std::string(POSE_DIR) + std::string(picture) + ".png"; }

// The node tree owns the sprite and _sprite only points to it. Its pictures and material come
// later, in _setup. The strip hook set here is a plain function that holds no figure, so it stays
// valid after this titan is gone.
WorldTitanVisual::WorldTitanVisual() : UnitFigure(std::string(SCENE)) {
  _sprite = add_child(std::make_unique<AnimatedSprite2D>("TitanSprite"));
  set_animated_sprite(_sprite);
  set_body_center(BODY_CENTER);
  // The per-element monster hit shows the titan's hit strip through the titan's own effects.
  fx::DungeonFx::titan_strip = titan_hit_strip;
}

// Climbs all the ancestors instead of asking the parent alone, because a holder node may sit
// between the unit and its figure. Null while the figure is not under a unit.
battle::BattleUnit* WorldTitanVisual::_unit() const {
  for (engine::Node* n = get_parent(); n != nullptr; n = n->get_parent())
    if (auto* u = dynamic_cast<battle::BattleUnit*>(n)) return u;
  return nullptr;
}

// Effects are added to the unit's parent, not to the unit, so they are placed in the same
// coordinates as the unit's position.
engine::Node* WorldTitanVisual::_field() const {
  battle::BattleUnit* u = _unit();
  return u != nullptr ? u->get_parent() : nullptr;
}

// All or nothing: every picture is loaded before the animation is added, so one missing pose never
// leaves an animation with a gap. An optional animation is tested for existence first, which keeps
// its absence out of the log.
void WorldTitanVisual::_add(render::SpriteFrames& set, const PoseAnimation& a) {
  std::vector<render::TexturePtr> pictures;
  for (const PoseFrame& f : a.frames) {
    const std::string path = pose_path(f.picture);
    if (a.optional && !render::Vfs::shared().exists(path)) return;
    render::TexturePtr p = pose_picture(path);
    if (!p) return;  // the animation is left out: playing it shows the idle pose
    pictures.push_back(std::move(p));
  }
  const std::string name(a.name);
  // At a speed of 1 frame per second, the frame durations given below are plain seconds.
  set.add_animation(name, 1.0f, a.loops);
  for (std::size_t i = 0; i < pictures.size(); ++i)
    set.add_frame(name, pictures[i], {}, static_cast<float>(a.frames[i].seconds));
}

void WorldTitanVisual::_setup() {
  // 1. The sprite and its animations, with the figure material.
  _sprite->set_centered(false);
  // Without centring, this offset puts the picture's bottom-right corner on the sprite's position.
  // That is why MOUTH and FIST are negative: they are measured in picture pixels from that corner
  // and need TEX_SCALE before use.
  _sprite->set_offset({-CANVAS.x, -CANVAS.y});
  _sprite->set_texture_filter(render::ItemTextureFilter::Linear);
  _sprite->set_modulate(HAZE);
  _sprite->set_scale({static_cast<float>(TEX_SCALE), static_cast<float>(TEX_SCALE)});
  _sprite->set_position(BASE_POINT);
  auto set = render::SpriteFrames::create();
  set->remove_animation("default");
  for (const PoseAnimation& a : ANIMATIONS()) _add(*set, a);
  _sprite->set_sprite_frames(std::move(set));
  _material = render::Material::create(world_titan_shader());
  _sprite->set_material(_material);
  // 2. The base around the sprite.
  _base.build(*this, _sprite, BASE_POINT);
  if (pit_variant()) _material->set_param("fade_from", 0.965f);
  // 3. Back to idle after every one-shot.
  _sprite->animation_finished.connect(this, [this] {
    // Idle loops and so never matches here, which keeps this from restarting itself. A one-shot
    // may outlast its timeline: the attack's pictures run 0.92 s, its last step ends at 0.82 s.
    for (const PoseAnimation& a : ANIMATIONS())
      if (a.name == _sprite->animation() && !a.loops) _play_sprite("idle");
  });
  _play_sprite("idle");
  // 4. The unit's element.
  if (battle::BattleUnit* u = _unit(); u != nullptr && !u->hero_data.hero_id.empty())
    set_element(fx::DungeonFx::element_name(u->hero_data.element));
  // 5. Placement; 6. the entrance, which the battle finds under way a frame later.
  _place();
  _update_material();
  // In the training lab the titan stands ready at once, without an entrance. Elsewhere entering()
  // is already true from here on, while emerge() itself waits for the first advance().
  const bool lab = !battle::training_lab.is_null() || (is_inside_tree() && tree().has_global("training_lab"));
  if (pit_variant() && !lab) {
    _entering = true;
    _emerge_pending = true;
  }
}

std::string_view WorldTitanVisual::shown_animation() const { return _sprite->animation(); }

// A name without an animation falls back to idle, and if idle is missing too the sprite is left as
// it is. The timeline does not depend on this, so an attack with a broken picture still moves,
// flashes and shakes.
void WorldTitanVisual::_play_sprite(std::string_view name) {
  const auto& frames = _sprite->sprite_frames();
  std::string wanted(name);
  if (!frames || !frames->has_animation(wanted)) wanted = "idle";
  if (!frames || !frames->has_animation(wanted)) return;
  _sprite->play(wanted);
}

// Needs _setup to have made the material. The base may have no material of its own, in which case
// it takes only the tint.
void WorldTitanVisual::set_element(std::string_view element) {
  const Look l = look(element);
  _material->set_param("hue", l.hue);
  _material->set_param("sat_mul", l.sat_mul);
  _material->set_param("val_mul", l.val_mul);
  _base.set_tint(l.base_tint);
  if (_base.material) {
    _base.material->set_param("hue", l.hue);
    _base.material->set_param("sat_mul", l.sat_mul);
    _base.material->set_param("val_mul", l.val_mul);
  }
}

// ---- placement and frames -------------------------------------------------------------------

void WorldTitanVisual::_place() {
  // Runs every frame, so a resized canvas moves the unit too. On a 1352 x 748 canvas home is (100,
  // 50), half of what exceeds BASE_VIEW, and the unit stands at (1152 + 100 - 212.16, 648 + 50 -
  // 176) = (1039.84, 522). A canvas smaller than BASE_VIEW gives a home of 0, not a negative one.
  battle::BattleUnit* u = _unit();
  if (u == nullptr || u->get_parent() == nullptr || !is_inside_tree()) return;
  const Vec2 visible = render::canvas_size(tree());
  const Vec2 home{std::max(0.0f, (visible.x - BASE_VIEW.x) / 2), std::max(0.0f, (visible.y - BASE_VIEW.y) / 2)};
  const Vec2 spot = BASE_VIEW + home + STAND;
  // Stops here on the usual frame where nothing moved, which spares the depth update and the
  // holder.
  if (std::fabs(u->position.x - spot.x) < 0.01f && std::fabs(u->position.y - spot.y) < 0.01f) return;
  u->position = spot;
  u->update_depth();
  // The holder between unit and figure follows the unit on its own; moved now, it shows no lag.
  if (auto* holder = dynamic_cast<render::Node2D*>(get_parent()); holder != nullptr && get_parent() != u) {
    holder->set_position(spot);
    holder->set_z_index(static_cast<int>(std::floor(spot.y / 4)));
  }
}

void WorldTitanVisual::advance(double delta) {
  if (_emerge_pending) {
    // The flag set at start belongs to this entrance: nobody is released before it begins.
    _emerge_pending = false;
    _entering = false;
    // emerge() does not run the timeline itself, so this frame shows the titan at its full
    // starting depth and the delta is not counted against the entrance.
    emerge();
  } else {
    _run(delta);
  }
  _time += delta;
  _place();
  // Sunk is added to y, which points down, so a larger value puts the titan deeper. The position
  // is rebuilt from BASE_POINT each frame and no motion can accumulate.
  _sprite->set_position(BASE_POINT + _offset + Vec2{0, static_cast<float>(_sunk)});
  _sprite->set_scale({static_cast<float>(TEX_SCALE), static_cast<float>(TEX_SCALE)});
  _update_material();
}

void WorldTitanVisual::_update_material() {
  // The same depth as a share of the drawn height: 340 sunk gives 340 / 566.28, about 0.6. The
  // clamp matters when an easing overshoots and _sunk drops below 0 for a moment.
  _material->set_param("sink", static_cast<float>(std::clamp(_sunk / SHOWN_HEIGHT, 0.0, 1.0)));
  _material->set_param("glow", static_cast<float>(0.1 + 0.08 * std::sin(2.3 * _time) + _flare));
  const bool idle = _sprite->animation() == "idle";
  // Breathing swings between 0 and 1 about every 4.2 s, and only in the idle pose once the flare
  // has died down, so it does not mix with an attack's motion.
  _material->set_param("breath", static_cast<float>(idle && _flare <= 0.01 ? 0.5 - 0.5 * std::cos(1.5 * _time) : 0.0));
}

// ---- timelines ------------------------------------------------------------------------------

void WorldTitanVisual::_step(double t0, double t1, Channel ch, Vec2 from, Vec2 to, Trans trans, Ease ease) {
  _timeline.steps.push_back({t0, t1, ch, from, to, trans, ease});
  _timeline.length = std::max(_timeline.length, t1);
}

void WorldTitanVisual::_sunk_step(double t0, double t1, double from, double to, Trans trans, Ease ease) {
  _step(t0, t1, Channel::Sunk, {static_cast<float>(from), 0}, {static_cast<float>(to), 0}, trans, ease);
}

void WorldTitanVisual::_flare_step(double t0, double t1, double from, double to, Trans trans, Ease ease) {
  _step(t0, t1, Channel::Flare, {static_cast<float>(from), 0}, {static_cast<float>(to), 0}, trans, ease);
}

// Cues are not sorted. _run walks them in the order they were added, so they must be added by
// rising time, or an early cue waits behind a later one.
void WorldTitanVisual::_cue(double t, std::function<void()> fn) {
  _timeline.cues.push_back({t, std::move(fn)});
  _timeline.length = std::max(_timeline.length, t);
}

// Each motion starts here with a clean state, so callers set _sunk, _flare or _entering only
// afterwards. If an entrance is cut short, entered is still emitted, so whoever waits for it is
// released. The flag is cleared before the signal, so a listener that starts a motion does not
// emit it twice.
void WorldTitanVisual::_restart() {
  _timeline = Timeline{{}, {}, 0, 0, 0, false, _timeline.generation + 1};
  _offset = {0, 0};
  _flare = 0;
  _sunk = 0;
  if (_entering) {
    _entering = false;
    entered.emit();
  }
  _timeline.active = true;
}

void WorldTitanVisual::_run(double delta) {
  if (!_timeline.active) return;
  Timeline& tl = _timeline;
  tl.time += delta;
  const int generation = tl.generation;
  // Cues in time order; one may start a new timeline (a motion from a listener), which ends this one.
  while (tl.next_cue < tl.cues.size() && tl.cues[tl.next_cue].t <= tl.time + 1e-9) {
    // Copied out before the call, because a cue that starts a new timeline destroys the list it
    // came from. The generation then tells that tl now holds other steps, which this call must not
    // go on with.
    std::function<void()> fn = tl.cues[tl.next_cue++].fn;
    fn();
    if (_timeline.generation != generation) return;
  }
  // Each channel follows the latest of its steps that has begun.
  for (Channel ch : {Channel::Offset, Channel::Sunk, Channel::Flare}) {
    const Step* now = nullptr;
    // On equal start times the step added last wins. A finished step keeps its end value until the
    // next one begins, and a channel with no step begun keeps what it had.
    for (const Step& s : tl.steps)
      if (s.channel == ch && s.t0 <= tl.time + 1e-9 && (now == nullptr || s.t0 >= now->t0)) now = &s;
    if (now == nullptr) continue;
    const double span = now->t1 - now->t0;
    // A step of no length jumps straight to its end value; the special attack uses one at 0.22 s
    // to switch the flare to 0.7.
    const double p = span <= 0 ? 1.0 : std::clamp((tl.time - now->t0) / span, 0.0, 1.0);
    const double k = engine::ease(now->trans, now->ease, p);
    const Vec2 v = now->from + (now->to - now->from) * static_cast<float>(k);
    switch (ch) {
      case Channel::Offset: _offset = v; break;
      case Channel::Sunk: _sunk = v.x; break;
      case Channel::Flare: _flare = v.x; break;
    }
  }
  // Checked after the channels are set, so a long last frame still leaves every channel at its
  // final value.
  if (tl.time >= tl.length && tl.next_cue >= tl.cues.size()) tl.active = false;
}

void WorldTitanVisual::emerge() {
  if (!pit_variant()) return;
  _restart();
  // Set only after _restart, which would otherwise clear it and emit entered at the start of the
  // entrance.
  _entering = true;
  const bool climbs = _sprite->sprite_frames() && _sprite->sprite_frames()->has_animation("emerge");
  _sunk = climbs ? EMERGE_CLIMB : EMERGE_DEPTH;
  _play_sprite(climbs ? "emerge" : "idle");
  _fx("titan_emerge", BASE_POINT + Vec2{-190, 8}, {640, 640}, 1.0, 0.86);
  _shake(2.0);
  if (climbs) {
    // Two pulls with a rest: sunk stays at 340 until 0.18 s, reaches 170 at 0.68 s, holds there
    // until 0.82 s and is 0 at 1.37 s. Idle then lands at 1.59 s with a small drop, and the roar
    // follows at 1.91 s.
    _sunk_step(0.18, 0.68, 340, 170, Trans::Cubic, Ease::Out);
    _cue(0.68, [this] { _shake(1.2); });
    _sunk_step(0.82, 1.37, 170, 0, Trans::Cubic, Ease::Out);
    _cue(1.59, [this] {
      _play_sprite("idle");
      _shake(1.4);
    });
    _step(1.59, 1.91, Channel::Offset, {0, 26}, {0, 0}, Trans::Back, Ease::Out);
    _cue(1.91, [this] { _roar(); });
    _flare_step(1.91, 2.81, 1, 0);
    _cue(2.81, [this] { _finish_entrance(); });
  } else {
    // Without the climbing picture the idle pose rises in two parts: from 470 to 258.5 within
    // 0.855 s, then to 0 at 1.9 s, where the roar comes.
    const double mid = EMERGE_DEPTH * 0.55;
    const double first = EMERGE_TIME * 0.45;
    _sunk_step(0, first, EMERGE_DEPTH, mid, Trans::Sine, Ease::In);
    _cue(first, [this] { _shake(1.6); });
    _sunk_step(first, EMERGE_TIME, mid, 0, Trans::Back, Ease::Out);
    _cue(EMERGE_TIME, [this] { _roar(); });
    _flare_step(EMERGE_TIME, 2.8, 1, 0);
    _cue(2.8, [this] { _finish_entrance(); });
  }
}

void WorldTitanVisual::_roar() {
  _shake(2.2);
  _flare = 1;
  _play_sprite("emerge_roar");
  _fx("titan_roar", BODY_CENTER, {820, 820}, 0.9, 0.5);
}

// The entrance ends at about 2.8 s, before the roar pictures do, since they last 1.17 s from the
// roar on. The check keeps entered from being emitted twice for one entrance.
void WorldTitanVisual::_finish_entrance() {
  if (!_entering) return;
  _entering = false;
  entered.emit();
}

// Idle changes only the picture and lets a running motion finish. Other names than the three
// attacks are ignored, and an attack during the entrance ends it through _restart.
void WorldTitanVisual::play_animation(std::string_view name) {
  if (name == "idle") {
    _play_sprite("idle");
    return;
  }
  if (name != "attack" && name != "special" && name != "ultimate") return;
  _restart();
  if (name == "attack") {
    _play_sprite("attack");
    _step(SLAM_UP, 0.60, Channel::Offset, {-6, 14}, {0, 0}, Trans::Back, Ease::Out);
    _flare_step(SLAM_UP, 0.82, 0.9, 0);
    _cue(SLAM_UP, [this] {
      _slam_fx();
      _shake(1.6);
    });
  } else if (name == "special") {
    _play_sprite("special");
    _step(0, SWEEP_PULL, Channel::Offset, {0, 0}, {26, -6}, Trans::Sine, Ease::Out);
    // The offset jumps from (26, -6) to (170, 0) at the moment the picture changes to sweep. The
    // jump at 0.93 s likewise falls on the return to idle, so these times must move together with
    // the picture times.
    _step(0.22, 0.38, Channel::Offset, {170, 0}, {-30, 0}, Trans::Quart, Ease::Out);
    _step(0.38, 0.91, Channel::Offset, {-30, 0}, {-44, 0});
    _step(0.93, 1.23, Channel::Offset, {18, 0}, {0, 0}, Trans::Sine, Ease::Out);
    _flare_step(0.22, 0.22, 0.7, 0.7);
    _flare_step(0.38, 0.93, 0.7, 0);
    _cue(0.22, [this] {
      _sweep_fx();
      _shake(1.3);
    });
  } else {
    _play_sprite("ultimate");
    // Started at once and not by a cue: the effect is given the charge time and waits by itself.
    // Flare reaches 1 at 0.55 s, holds until 1.025 s and is gone at 1.5 s, when the 0.95 s of fire
    // end.
    _breath_fx();
    _flare_step(0, BREATH_CHARGE, 0, 1, Trans::Quad, Ease::In);
    _step(0, BREATH_CHARGE, Channel::Offset, {0, 0}, {16, -8}, Trans::Sine, Ease::InOut);
    _step(BREATH_CHARGE, 1.025, Channel::Offset, {-14, 6}, {-6, 2});
    _cue(BREATH_CHARGE, [this] { _shake(2.2); });
    _cue(1.025, [this] { _shake(1.6); });
    _step(1.025, 1.5, Channel::Offset, {-6, 2}, {0, 0});
    _flare_step(1.025, 1.5, 1, 0);
  }
  // Applies the steps that begin at 0 right away, without waiting for the next frame.
  _run(0);
}

// ---- shakes and effects ---------------------------------------------------------------------

void WorldTitanVisual::_shake(double strength) {
  if (!is_inside_tree()) return;
  for (engine::Node* n : tree().get_nodes_in_group(battle::BattleDriver::SHAKE_GROUP))
    if (auto* driver = dynamic_cast<battle::BattleDriver*>(n)) driver->shake(strength);
}

Color WorldTitanVisual::_fx_color() const {
  battle::BattleUnit* u = _unit();
  if (u == nullptr || u->hero_data.hero_id.empty()) return NO_ELEMENT_FX;
  return fx::DungeonFx::color(u->hero_data.element);
}

// Adds the unit's position only. The sprite's own offset is left out, so effects do not follow the
// body's lunges.
Vec2 WorldTitanVisual::_global(Vec2 local) const {
  battle::BattleUnit* u = _unit();
  return u != nullptr ? u->position + local : local;
}

void WorldTitanVisual::_fx(const char* strip, Vec2 at, Vec2 size, double life, double ground) {
  engine::Node* field = _field();
  if (field == nullptr) return;
  TitanFx::strip(field, strip, _global(at), size, life, _fx_color(), ground);
}

void WorldTitanVisual::_slam_fx() {
  engine::Node* field = _field();
  if (field == nullptr) return;
  std::vector<battle::BattleUnit*> heroes;
  if (auto* driver = dynamic_cast<battle::BattleDriver*>(field)) heroes = driver->player_squad;
  // Only the fist's x is used; the height is taken from the base, so the slam lies on the ground.
  // That is 212.16 - 738 * 0.53625, about 184 to the left of the unit.
  const Vec2 at = _global(BASE_POINT + Vec2{static_cast<float>(FIST.x * TEX_SCALE), -6});
  TitanFx::slam(field, at, _fx_color(), heroes);
}

void WorldTitanVisual::_sweep_fx() {
  engine::Node* field = _field();
  if (field == nullptr) return;
  const Vec2 base = _global(BASE_POINT);
  // The strip runs from 80 beyond the visible left edge to 40 short of the base. With the edge at
  // 0 and the base at 1152 it spans -80 to 1112: width 1192, centre 516.
  const double left = TitanFx::visible_left(*field) - 80;
  const double right = base.x - 40;
  TitanFx::strip(field, "titan_sweep", {static_cast<float>((left + right) / 2), base.y + 6},
                 {static_cast<float>(right - left), 520}, 0.75, _fx_color(), 0.78);
}

void WorldTitanVisual::_breath_fx() {
  engine::Node* field = _field();
  if (field == nullptr) return;
  const Vec2 base = _global(BASE_POINT);
  const Vec2 mouth = _global(BASE_POINT + MOUTH * static_cast<float>(TEX_SCALE));
  // The fire starts at the mouth and sweeps along the ground from 330 left of the mouth to 1082
  // left of the base.
  TitanFx::breath(field, mouth, {mouth.x - 330, base.y - 6}, {base.x - 1082, base.y - 6}, _fx_color(), BREATH_CHARGE,
                  BREATH_FIRE);
}

}  // namespace torlune::screens::visuals
