// The walking guards of LobbyHud: up to ten of the player's heroes walk the town's open ground on
// the walk grid, sort in depth with the buildings, speak voice lines and open the hero page.
#include <algorithm>
#include <cmath>
#include <variant>

#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "render/animated_sprite_2d.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/speech_bubble.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/town_view.hpp"
#include "screens/kit/visuals/unit_figures.hpp"
#include "ui/gui.hpp"

namespace torlune::screens {

using engine::Rect2;
using engine::Vec2;

namespace {

// Turns the fractions in WALK_AREA into town units for the fallback in `_random_spot`; spots taken
// from the walk grid don't pass through it.
constexpr Vec2 WORLD{1152, 648};

// A walker's shadow: a soft dark ellipse about 59 x 18 units under the feet.
class WalkerShadow : public render::Node2D {
 public:
  WalkerShadow() : Node2D("WalkerShadow") {}

 protected:
  void _draw(render::Canvas& canvas) override {
    auto tex = lobby_draw::radial("lobby/walker_shadow", 64, {{0.0f, {0, 0, 0, 0.5f}}, {1.0f, {0, 0, 0, 0}}});
    // The rectangle is centred on the node's origin, so `set_depth` places the shadow by its
    // middle. The half size works out as 35.2 x 10.88 times 0.84, about 29.6 x 9.1.
    const Vec2 half = Vec2{32 * 1.1f, 32 * 0.34f} * (0.6f * 1.4f);
    canvas.draw_texture_rect(tex, {-half, half * 2});
  }
};

// A painted hero's frames run at 0.42 of their speed while it walks, at their own otherwise.
void _set_walk_cadence(visuals::UnitFigure* figure, bool walking) {
  // `_walk` passes the result of a dynamic_cast, so null is an expected input here; a figure
  // without 2D art simply keeps its own speed.
  if (!figure || !figure->uses_2d() || !figure->animated_sprite()) return;
  figure->animated_sprite()->set_speed_scale(walking ? LobbyHud::PAINTED_RUN_CADENCE : 1.0f);
}

// Depth is the whole part of the feet's y, so whoever stands lower on the screen is drawn in
// front. With feet at y 412.7 the figure gets 412 and its shadow 411, just behind it. It has to
// run again after each move, and it needs both the node and the shadow to exist.
void set_depth(LobbyHud::Walker& w) {
  const Vec2 feet = w.node->position();
  w.node->set_z_index(int(feet.y));
  w.shadow->set_position(feet + Vec2{0, 2});
  w.shadow->set_z_index(int(feet.y) - 1);
}

}  // namespace

// The box is centred on the feet in x and reaches from well above the head to a little below the
// ground. At s = 1 it is 81.6 x 132 units: 120 above the feet and 12 below.
Rect2 LobbyHud::hit_box(Vec2 feet, float s) {
  return {feet.x - 34 * s * 1.2f, feet.y - 100 * s * 1.2f, 68 * s * 1.2f, 110 * s * 1.2f};
}

// `p` must be in the same space as the walkers' positions, which is what `_pointer_world` gives.
// Where boxes overlap, the walker with the lowest feet wins, matching the draw order; on equal
// feet the earlier one stays. The result is -1 when nobody is hit.
int LobbyHud::walker_at(Vec2 p) const {
  int best = -1;
  for (size_t i = 0; i < _walkers.size(); ++i) {
    const Walker& w = _walkers[i];
    if (!w.node || !hit_box(w.node->position(), w.size).has_point(p)) continue;
    if (best < 0 || w.node->position().y > _walkers[size_t(best)].node->position().y) best = int(i);
  }
  return best;
}

void LobbyHud::_build_walk_grid() {
  std::vector<std::uint8_t> mask;
  auto& cache = render::TextureCache::shared();
  if (auto pic = cache.get(MASK_PATH); pic && pic->has_image()) {
    // The shipped mask, read at the cell grid by nearest sampling: white (red above half) is ground.
    const render::Image& img = pic->image();
    mask.resize(size_t(WalkGrid::COLS * WalkGrid::ROWS));
    for (int y = 0; y < WalkGrid::ROWS; ++y) {
      for (int x = 0; x < WalkGrid::COLS; ++x) {
        // Integer scaling keeps the sample inside the picture, since x is below COLS and y below
        // ROWS. A picture twice as wide as the grid is read at columns 0, 2, 4 and so on.
        const int px = x * img.width() / WalkGrid::COLS, py = y * img.height() / WalkGrid::ROWS;
        mask[size_t(y * WalkGrid::COLS + x)] = img.pixel(px, py).r > 127;
      }
    }
  } else {
    // No mask picture: the drawn town's own paths and plaza are the ground.
    mask = TownBackdrop::walk_mask(WalkGrid::COLS, WalkGrid::ROWS);
  }
  _grid = WalkGrid::build(mask, blocked_rects);
}

// The index is wrapped over the separate walkable areas so that the heroes spread out: with three
// areas, heroes 0 to 3 start in areas 0, 1, 2 and 0. Without a grid or areas, the spot is drawn
// from the WALK_AREA rectangle, whose entries are used as left, top, right, bottom.
Vec2 LobbyHud::_random_spot(int i) {
  if (_grid && !_grid->areas().empty()) {
    const auto& area = _grid->areas()[size_t(i) % _grid->areas().size()];
    return WalkGrid::centre_of(area[size_t(_rng.randi_range(0, std::int64_t(area.size()) - 1))]);
  }
  return {float(_rng.randf_range(WALK_AREA[0], WALK_AREA[2])) * WORLD.x, float(_rng.randf_range(WALK_AREA[1], WALK_AREA[3])) * WORLD.y};
}

// Rebuilds the whole group from the roster's lobby choice; the argument is not read. The old nodes
// are queued for freeing before the list that points to them is cleared.
void LobbyHud::set_hero(const std::string&) {
  for (Walker& w : _walkers) {
    if (w.node) w.node->queue_free();
    if (w.shadow) w.shadow->queue_free();
    if (w.anchor) w.anchor->queue_free();
  }
  _walkers.clear();
  ui::Control* host = world ? world : this;
  std::vector<std::string> ids = data::TeamRoster::lobby_choice();
  if (ids.size() > size_t(MAX_WALKERS)) ids.resize(size_t(MAX_WALKERS));
  for (size_t i = 0; i < ids.size(); ++i) {
    auto figure = visuals::make_hero_figure(ids[i]);
    // An id without a figure makes no walker, so a position in `_walkers` need not equal the
    // position in `ids`.
    if (!figure) continue;
    figure->setup();  // complete now, so a painted hero can take its lobby frames at once
    Walker w;
    w.id = ids[i];
    w.shadow = host->add_child(std::make_unique<WalkerShadow>());
    w.node = host->add_child(std::move(figure));
    w.node->set_position(_random_spot(int(i)));
    w.node->set_scale({WALKER_SCALE, WALKER_SCALE});
    // The index staggers the heroes: the first sets off after 0.2 to 2.5 s, the fourth after 2.6
    // to 4.9 s. The idle lines below are spread in the same way, by 5 s each.
    w.wait = _rng.randf_range(0.2, 2.5) + double(i) * 0.8;
    w.talk = _rng.randf_range(6, 18) + double(i) * 5;
    set_depth(w);
    _use_lobby_frames(w);
    _walkers.push_back(std::move(w));
  }
}

// Swaps a painted hero's frames for the lobby set of the current tier and adjusts scale, offset
// and outline so that its size on screen holds. A hero without 2D art or without the tier's first
// idle frame keeps the look it has.
void LobbyHud::_use_lobby_frames(Walker& w) {
  auto* figure = dynamic_cast<visuals::HeroFigure*>(w.node);
  if (!figure || !figure->uses_2d() || !figure->painted_sprite()) return;
  render::AnimatedSprite2D* sprite = figure->painted_sprite();
  if (_tier < 0) _tier = lobby_tier(size().x);
  const LobbyTier& tier = LOBBY_TIERS[size_t(_tier)];
  // The sprite's values are recorded just once per node. Later tier changes compute from this
  // record, so the ratio isn't applied on top of an earlier one.
  auto [at, fresh] = _lobby_base.try_emplace(w.node);
  LobbyBase& base = at->second;
  if (fresh) {
    base.frames = sprite->sprite_frames();
    base.scale = sprite->scale();
    base.offset = sprite->offset();
    if (const auto& m = sprite->material()) {
      if (const auto* p = m->param("width"); p && std::holds_alternative<float>(*p)) {
        base.width = std::get<float>(*p);
        base.has_width = true;
      }
    }
  }
  auto& cache = render::TextureCache::shared();
  const std::string dir = "assets/characters/" + w.id + "/" + tier.folder + "/";
  if (!base.frames || !cache.get(dir + "idle/f0.png")) return;
  // The set is cached by hero and tier folder, and the reference lets the code below fill the
  // cache entry in place.
  render::SpriteFramesPtr& set = _lobby_sets[w.id + "/" + tier.folder];
  if (!set) {
    set = render::SpriteFrames::create();
    for (const std::string& name : base.frames->animation_names()) {
      const render::SpriteAnimation* own = base.frames->animation(name);
      // An animation the folder lacks shows the lobby idle frames, so it keeps the lobby size.
      if (set->add_sequence(name, cache, dir + name + "/f", ".png", 0, own->fps, own->loop) == 0) {
        set->add_sequence(name, cache, dir + "idle/f", ".png", 0, own->fps, own->loop);
      }
    }
  }
  // Scale is multiplied by the ratio while offset and outline width are divided by it. At a ratio
  // of 2 the sprite is drawn twice as large with half the offset, so the offset on screen is
  // unchanged.
  const float ratio = float(BATTLE_FRAME_FACTOR / tier.size);
  const std::string was = sprite->animation();
  const int frame = sprite->frame();
  // A sprite with no animation chosen yet counts as playing, so it starts its idle loop below.
  const bool playing = sprite->is_playing() || was.empty();
  sprite->set_sprite_frames(set);
  sprite->set_scale(base.scale * ratio);
  sprite->set_offset(base.offset / ratio);
  if (base.has_width && sprite->material()) sprite->material()->set_param("width", base.width / ratio);
  const std::string now = set->has_animation(was) ? was : "idle";
  sprite->set_animation(now);
  // The new set may be shorter: frame 11 becomes 7 in a set of eight, and an empty animation gives
  // 0.
  sprite->set_frame(std::min(frame, std::max(0, set->frame_count(now) - 1)));
  if (playing) sprite->play(now);
}

void LobbyHud::_on_resized() {
  const int tier = lobby_tier(size().x);
  // A negative tier means that no frames have been fitted yet, so the tier is only noted for later
  // use.
  if (_tier < 0 || tier == _tier) {
    _tier = tier;
    return;
  }
  _tier = tier;
  for (Walker& w : _walkers) {
    if (w.node) _use_lobby_frames(w);
  }
}

// The order matters: depth, hover test and speech holder all use the position that `_walk` has
// just set.
void LobbyHud::_process(double delta) {
  for (Walker& w : _walkers) {
    if (!w.node) continue;
    _walk(w, delta);
    set_depth(w);
    _tick_voice(w, delta);
  }
}

// Alternates between waiting and following a path. The frame that picks a path only starts the run
// animation, and the one after the last waypoint only returns to idle, so neither moves the
// figure.
void LobbyHud::_walk(Walker& w, double delta) {
  auto* figure = dynamic_cast<visuals::UnitFigure*>(w.node);
  if (!w.moving) {
    w.wait -= delta;
    if (w.wait > 0) return;
    if (!_grid) {
      w.path = {_random_spot(0)};
    } else {
      w.path = _grid->pick_path(w.node->position(), _rng);
    }
    if (w.path.empty()) {
      // No path was found, so the walker stands idle and tries again shortly.
      w.wait = _rng.randf_range(0.5, 1.5);
      return;
    }
    w.moving = true;
    if (figure) figure->play_animation("run");
    _set_walk_cadence(figure, true);
    return;
  }
  if (w.path.empty()) {
    w.moving = false;
    w.wait = _rng.randf_range(1.6, 4.5);
    if (figure) figure->play_animation("idle");
    _set_walk_cadence(figure, false);
    return;
  }
  const float step = WALK_SPEED * float(delta);
  const Vec2 at = w.node->position(), to = w.path.front();
  const Vec2 d = to - at;
  // Snapping to a waypoint within one step prevents overshooting, and it also catches a zero
  // distance before the division below.
  if (d.length() <= step) {
    w.node->set_position(to);
    w.path.erase(w.path.begin());
    return;
  }
  w.node->set_position(at + d / d.length() * step);
  // Nearly vertical legs keep the old facing, so the figure doesn't flip back and forth. Facing
  // left is a negative x scale.
  if (std::fabs(d.x) > 2) {
    w.face = d.x > 0 ? 1 : -1;
    w.node->set_scale({WALKER_SCALE * float(w.face), WALKER_SCALE});
  }
}

Vec2 LobbyHud::_pointer_world() const {
  ui::Control* host = world ? world : const_cast<LobbyHud*>(this);
  return host->to_local(_pointer);
}

// Moves the speech holder along with the walker, frees it when its time is up, then handles the
// hover line and the idle line.
void LobbyHud::_tick_voice(Walker& w, double delta) {
  if (w.anchor) {
    w.anchor->set_position(w.node->position());
    w.anchor_left -= delta;
    if (w.anchor_left <= 0) {
      w.anchor->queue_free();
      w.anchor = nullptr;
    }
  }
  const bool inside = hit_box(w.node->position(), w.size).has_point(_pointer_world());
  // Speaks just as the pointer comes to lie over the walker, which also happens when a walker
  // passes under a resting pointer.
  if (inside && !w.hover && !w.anchor && (!can_click || can_click()) && !_covered_at(_pointer)) _speak(w, "lobby_tap");
  w.hover = inside;
  w.talk -= delta;
  if (w.talk <= 0) {
    // The timer restarts even if a line is still up, so that idle line is dropped instead of
    // queued.
    w.talk = _rng.randf_range(20, 40);
    if (!w.anchor) _speak(w, "lobby_idle");
  }
}

// Both callers check that no holder exists first, because `w.anchor` is overwritten here and is
// what `_tick_voice` uses to free it.
void LobbyHud::_speak(Walker& w, const char* kind) {
  const std::string line = data::TeamRoster::voice_line(w.id, kind, &_rng);
  if (line.empty() || !w.node) return;
  ui::Control* host = world ? world : this;
  auto* holder = host->add_child(std::make_unique<render::Node2D>("VoiceHolder"));
  holder->set_position(w.node->position());
  // 960 lies above the depth of walkers whose feet are within the town's 648 units.
  holder->set_z_index(960);
  w.anchor = holder;
  w.anchor_left = HOLDER_SECONDS;
  SpeechBubble::say(holder, line, SPEECH_SECONDS, SPEECH_HEAD, false);
}

// The walkers hear the press before the interface does, so a press on a control drawn over the
// town (the menu, the shortcut column, a lesson's speech panel, a toast that takes clicks) must
// not open the hero behind it: only the town itself, or nothing, may be under the pointer.
bool LobbyHud::_covered_at(engine::Vec2 pos) const {
  const ui::Gui* gui = ui::Gui::find(tree());
  const ui::Control* top = gui ? gui->control_at(pos) : nullptr;
  // The lobby itself, a control that contains it, or nothing at all under the pointer leaves the
  // town open to the press.
  if (!top || top == this || top->is_ancestor_of(this)) return false;
  return !(world && (top == world || world->is_ancestor_of(top)));
}

void LobbyHud::_input(engine::InputEvent& event) {
  if (auto* m = event.as<engine::PointerMotionEvent>()) _pointer = m->pos;
  auto* b = event.as<engine::PointerButtonEvent>();
  if (!b || !b->pressed || b->button != engine::MouseButton::Left) return;
  // Taken from the press as well, so the hit test is right even if no motion event came before it.
  _pointer = b->pos;
  if (can_click && !can_click()) return;
  if (_covered_at(b->pos)) return;
  const int hit = walker_at(_pointer_world());
  if (hit < 0) return;
  // The event is accepted only after a hit; a press that misses the heroes goes on to the
  // interface.
  event.accept();
  hero_pressed.emit(_walkers[size_t(hit)].id);
}

}  // namespace torlune::screens
