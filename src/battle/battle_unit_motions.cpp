// The unit's motions between the start of an action and its release: the generic attack, the
// melee dash, Aiden's painted melee and ultimate charge, the lunge, timed releases, the ranged
// launch, afterimages, draw depth and the placeholder visual. Everything runs on battle time.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "battle/battle_unit.hpp"
#include "battle/projectile.hpp"
#include "core/rng.hpp"
#include "battle/dungeon_kit.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"

namespace torlune::battle {
namespace {

using engine::Ease;
using engine::Trans;
using engine::Vec2;

constexpr double MELEE_DASH_OFFSET = 40.0;
constexpr double PAINTED_MELEE_OFFSET = 46.0;
constexpr double CHARGE_OFFSET = 42.0;
constexpr double PAINTED_CHARGE_OFFSET = 48.0;
constexpr Rgb AIDEN_GHOST_TINT{1.0, 0.86, 0.45};
constexpr double GHOST_OPACITY = 0.55;

// One motion's steps, one after the other. With a presentation they run as an engine tween (the
// unit glides); headless, nobody sees the glide, so each move jumps to its end point at the moment
// the tween would reach it and every step of one instant shares one timer. Release and home times
// are the same either way. The steps wait in the fight's pending steps, so no timer or tween
// callback holds more than the queue and an id.
class Timeline {
 public:
  explicit Timeline(BattleUnit* unit) : _unit(unit), _pending(unit->context().steps) {
    if (unit->context().fx->draws()) _tween = &engine::create_tween(unit);
  }
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;
  ~Timeline() {
    for (const Instant& instant : _instants) {
      if (instant.at <= 0.0) {
        _pending.run(instant.id);
      } else {
        _pending.run_after(*_unit, instant.at, instant.id);
      }
    }
  }
  void tween_interval(double seconds) {
    if (_tween != nullptr) {
      _tween->tween_interval(seconds);
    } else if (!_home_at_release) {
      _time += seconds;
    }
  }
  // Headless, the way home after the release is not waited for: the unit is back at the release
  // (its turn lasts longer than the way back, so nothing can tell the difference).
  void home_at_release() { _home_at_release = true; }
  template <class F>
  void tween_callback(F&& fn) {
    if (_tween != nullptr) {
      const PendingSteps::Id id = _pending.open();
      _pending.add(id, std::forward<F>(fn));
      _tween->tween_callback([pending = &_pending, id] { pending->run(id); });
    } else {
      _at(std::forward<F>(fn));
    }
  }
  // A step that only changes how the unit is drawn (its depth). Headless, nothing is drawn, so it
  // is left out: the motion's last step puts the depth back as it would have been anyway.
  template <class F>
  void drawing_step(F&& fn) {
    if (_tween != nullptr) tween_callback(std::forward<F>(fn));
  }
  // Moves the unit (from wherever it stands when the step starts) to `to`, easing out.
  void move(Vec2 to, double seconds) {
    if (_tween != nullptr) {
      _tween->tween_property(_unit, engine::prop(&BattleUnit::get_position, &BattleUnit::set_position), to, seconds)
          .trans(Trans::Quad)
          .ease(Ease::Out);
      return;
    }
    if (!_home_at_release) _time += seconds;
    BattleUnit* unit = _unit;
    _at([unit, to] { unit->position = to; });
  }
  // `move`, then `fn` on arrival. Headless, the two are one step (a release still fits in it).
  template <class F>
  void move_then(Vec2 to, double seconds, F&& fn) {
    if (_tween != nullptr) {
      move(to, seconds);
      tween_callback(std::forward<F>(fn));
      return;
    }
    if (!_home_at_release) _time += seconds;
    BattleUnit* unit = _unit;
    _at([unit, to, fn = std::forward<F>(fn)]() mutable {
      unit->position = to;
      fn();
    });
  }

 private:
  struct Instant {
    double at;
    PendingSteps::Id id;  // of its steps in the pending steps
  };
  template <class F>
  void _at(F&& fn) {
    if (_instants.empty() || _instants.back().at != _time) _instants.emplace_back(Instant{_time, _pending.open()});
    _pending.add(_instants.back().id, std::forward<F>(fn));
  }
  BattleUnit* _unit;
  PendingSteps& _pending;
  engine::Tween* _tween = nullptr;
  double _time = 0.0;
  bool _home_at_release = false;
  boost::container::small_vector<Instant, 4> _instants;
};

void move_to(Timeline& tw, BattleUnit*, Vec2 to, double seconds) { tw.move(to, seconds); }

Rgb element_tint(data::ElementType element, bool placeholder) {
  switch (element) {
    case data::ElementType::FIRE: return placeholder ? Rgb{1.0, 0.4, 0.4} : Rgb{1.0, 0.4, 0.3};
    case data::ElementType::EARTH: return {0.8, 0.55, 0.3};
    case data::ElementType::WATER: return placeholder ? Rgb{0.4, 0.7, 1.0} : Rgb{0.3, 0.7, 1.0};
    case data::ElementType::WIND: return {0.4, 1.0, 0.5};
    case data::ElementType::LIGHT: return {1.0, 0.95, 0.5};
    case data::ElementType::DARK: return {0.7, 0.4, 1.0};
    default: return {};
  }
}

// The icon of a unit without a visual scene, tinted by the unit's element. It offers none of the
// figure members: no animations, no body centre, no sprite to mirror, pause or play `death` on,
// so every fallback applies (aimed at the origin, faded out when the unit falls). Only its root
// colour takes the tint and the hit flash.
class PlaceholderVisual final : public UnitVisual {
 public:
  explicit PlaceholderVisual(Rgb tint) : _tint(tint) {}
  bool offers_play_animation() const override { return false; }
  Rgb tint() const override { return _tint; }
  void set_tint(Rgb tint) override { _tint = tint; }

 private:
  Rgb _tint;
};

}  // namespace

// --- lookups the kits share -------------------------------------------------------------------

// These walk the kept roster of the field (in battlefield order) and only read it, so they pick
// what they need straight from it instead of copying a side's list first.

UnitList BattleUnit::_front_or_all() const {
  UnitList front;
  for (BattleUnit* u : _field_units()) {
    if (u->is_player_team != is_player_team && u->is_alive && u->formation_row == FormationRow::FRONT) {
      front.emplace_back(u);
    }
  }
  return front.empty() ? _get_opponent_units() : front;
}

UnitList BattleUnit::_living_allies() const {
  UnitList out;
  for (BattleUnit* u : _field_units()) {
    if (u->is_player_team == is_player_team && u->is_alive) out.emplace_back(u);
  }
  return out;
}

BattleUnit* BattleUnit::_get_lowest_hp_ally() const {
  BattleUnit* best = nullptr;
  double lowest = 0.0;
  for (BattleUnit* u : _field_units()) {
    if (u->is_player_team != is_player_team || !u->is_alive) continue;
    const double ratio = u->max_hp > 0 ? static_cast<double>(u->current_hp) / u->max_hp : 0.0;
    if (best == nullptr || ratio < lowest) {
      best = u;
      lowest = ratio;
    }
  }
  return best;
}

void BattleUnit::shuffle(UnitList& units) const {
  for (std::size_t i = units.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(_ctx->rng.randi_range(0, static_cast<std::int64_t>(i) - 1));
    std::swap(units[i - 1], units[j]);
  }
}

// --- depth ------------------------------------------------------------------------------------

void BattleUnit::_draw_in_front_of(const BattleUnit* target) {
  if (!exists(target)) return;
  draw_depth = std::max(draw_depth, target->draw_depth + 3);
}

void BattleUnit::_restore_depth(Vec2 home) { draw_depth = static_cast<int>(home.y / 4.0f); }

// --- the generic attack and the melee dash ------------------------------------------------------

void BattleUnit::perform_attack(BattleUnit& target, Release&& on_hit) {
  if (is_ranged) {
    play_ranged_attack(&target, std::move(on_hit));
  } else {
    play_attack_animation_and_execute(target, std::move(on_hit));
  }
}

void BattleUnit::play_attack_animation_and_execute(BattleUnit& target, Release&& on_complete) {
  if (!is_inside_tree()) {
    if (on_complete) on_complete();
    return;
  }
  const Vec2 home = position;
  Timeline tw(this);
  const bool painted_melee = _is_aiden() && painted();
  const double offset = painted_melee ? PAINTED_MELEE_OFFSET : MELEE_DASH_OFFSET;
  const Vec2 stop = target.position + mirrored({static_cast<float>(-offset), 0.0f});
  if (painted_melee) {
    // The swing starts at once; the blow lands after a short hold at the target.
    _melee_animation_started = true;
    _play_visual_animation("attack");
  } else {
    _play_visual_animation("run");
  }
  _draw_in_front_of(&target);
  move_to(tw, this, stop, painted_melee ? 0.22 : 0.2);
  if (painted_melee) tw.tween_interval(0.18);
  tw.tween_callback([this, on_complete = std::move(on_complete), painted_melee] {
    on_complete();
    if (painted_melee) _melee_animation_started = false;
  });
  tw.home_at_release();
  tw.tween_interval(painted_melee ? 0.25 : 0.15);
  tw.move_then(home, 0.25, [this, home] { _restore_depth(home); });
}

// --- Aiden's charge ---------------------------------------------------------------------------

void BattleUnit::perform_aiden_ultimate(Release&& on_impact) {
  const UnitList targets = _front_or_all();
  if (targets.empty() || !is_inside_tree()) {
    if (on_impact) on_impact();
    return;
  }
  _aiden_ultimate_animation_started = true;
  _play_visual_animation("ultimate");
  BattleUnit* first = targets.front();
  const Vec2 home = position;
  const UnitRef first_ref(first);
  Timeline tw(this);
  if (painted()) {
    const Vec2 stop = first->position + mirrored({static_cast<float>(-PAINTED_CHARGE_OFFSET), 0.0f});
    _fx("vow_charge");
    tw.tween_interval(0.5);
    tw.tween_callback([this, first_ref] {
      _sound_after("vow_dash", 0.08, -8.0);
      _draw_in_front_of(of(first_ref));
      _spawn_afterimages(0.18, 5, AIDEN_GHOST_TINT, GHOST_OPACITY);
    });
    move_to(tw, this, stop, 0.18);
    tw.tween_interval(AIDEN_PAINTED_ULT_HIT - 0.68);
    tw.tween_callback(std::move(on_impact));
    tw.home_at_release();
    tw.tween_interval(0.24);
    tw.move_then(home, 0.22, [this, home] { _restore_depth(home); });
    return;
  }
  const Vec2 stop = first->position + mirrored({static_cast<float>(-CHARGE_OFFSET), 0.0f});
  _fx("vow_charge");
  FxArgs dash;
  dash.from = home;
  dash.to = stop;
  _fx_args("vow_dash", dash);
  tw.tween_interval(0.08);
  move_to(tw, this, stop, 0.18);
  tw.tween_interval(0.18);
  tw.tween_callback(std::move(on_impact));
  tw.home_at_release();
  tw.tween_interval(0.08);
  move_to(tw, this, home, 0.2);
}

// --- the lunge --------------------------------------------------------------------------------

void BattleUnit::_monster_lunge(BattleUnit* target, double wait_before, double travel, Release&& on_hit,
                                double reach) {
  if (!_lunge_active) {
    _lunge_home = position;
    _lunge_active = true;
  }
  const Vec2 home = _lunge_home;
  if (!is_inside_tree() || !exists(target)) {
    if (on_hit) on_hit();
    _lunge_active = false;
    return;
  }
  const Vec2 stop = target->position + mirrored({static_cast<float>(-reach), 0.0f});
  const UnitRef aimed(target);
  Timeline tw(this);
  if (wait_before > 0.0) tw.tween_interval(wait_before);
  tw.drawing_step([this, aimed] { _draw_in_front_of(of(aimed)); });
  tw.move_then(stop, travel, std::move(on_hit));
  tw.home_at_release();
  tw.tween_interval(0.12);
  tw.move_then(home, 0.22, [this, home] {
    _lunge_active = false;
    _restore_depth(home);
  });
}

void BattleUnit::_lunge_or_release(BattleUnit* target, double wait_before, double travel,
                                   Release&& on_hit, double reach) {
  if (!exists(target)) {
    if (on_hit) on_hit();
    return;
  }
  _monster_lunge(target, wait_before, travel, std::move(on_hit), reach);
}

// --- afterimages ------------------------------------------------------------------------------

void BattleUnit::_spawn_afterimages(double seconds, int count, Rgb tint, double opacity) {
  if (visual_sprite == nullptr || !visual_sprite->has_sprite_frames()) return;
  if (_ctx->fx->skill_fx_quality() < 1) return;
  const int n = std::max(1, count);
  for (int i = 0; i < n; ++i) {
    _after(seconds * i / n, [this, tint, opacity] {
      if (visual_sprite != nullptr && exists(this)) _ctx->fx->afterimage(*this, tint, opacity);
    });
  }
}

// --- the ranged launch ------------------------------------------------------------------------

void BattleUnit::play_ranged_attack(BattleUnit* target, Release&& on_complete) {
  if (!exists(target) || get_parent() == nullptr) return;
  // The launch table: the row of this unit gives style, speed and start point; every styled shot
  // aims at the target's body centre.
  enum class From : std::uint8_t { OFFSET, VISUAL_TIP, PAINTED_TIP, BOW };
  struct Launch {
    KnownUnit unit;
    std::string_view style;
    double speed;
    From from;
    Vec2 offset;
    std::optional<Rgb> orb;
  };
  static constexpr Launch LAUNCHES[] = {
      {KnownUnit::lumi, "wind", 900, From::PAINTED_TIP, LUMI_STAFF_TIP, std::nullopt},
      {KnownUnit::stella, "star", 950, From::VISUAL_TIP, STELLA_STAFF_TIP, std::nullopt},
      {KnownUnit::nerissa, "ice", 950, From::VISUAL_TIP, NERISSA_STAFF_TIP, std::nullopt},
      {KnownUnit::mira, "orb", 800, From::VISUAL_TIP, MIRA_STAFF_TIP, Rgb{0.6, 0.95, 0.35}},
      {KnownUnit::sylvara, "crystal_arrow", 1000, From::BOW, {}, std::nullopt},
      {KnownUnit::raina, "bubble", 900, From::OFFSET, RAINA_JAR_TIP, std::nullopt},
      {KnownUnit::cursed_gale_hawk, "feather", 900, From::OFFSET, GALE_HAWK_WING_TIP, std::nullopt},
      {KnownUnit::rift_phantom, "wisp", 700, From::OFFSET, PHANTOM_HAND_TIP, std::nullopt},
      {KnownUnit::cursed_spore, "spore", 650, From::OFFSET, CURSED_SPORE_CAP_TIP, std::nullopt},
  };
  const Launch* launch = nullptr;
  if (known() != KnownUnit::other) {
    for (const Launch& row : LAUNCHES) {
      if (row.unit == known()) {
        launch = &row;
        break;
      }
    }
  }
  const bool dungeon = launch == nullptr && kit != nullptr && [&] {
    const auto& k = *kit;
    return typeid(k) == typeid(DungeonKit);
  }();
  Vec2 from = position;
  Vec2 to = target->position;
  double speed = Projectile::DEFAULT_SPEED;
  if (launch != nullptr) {
    speed = launch->speed;
    to = target->get_body_center_global();
    const auto visual_tip = visual_sprite != nullptr ? visual_sprite->staff_tip_2d() : std::nullopt;
    Vec2 offset = launch->offset;
    if (launch->from == From::VISUAL_TIP || (launch->from == From::PAINTED_TIP && painted())) {
      offset = visual_tip.value_or(launch->offset);
    } else if (launch->from == From::BOW) {
      const double scale = visual_sprite != nullptr ? visual_sprite->display_scale().value_or(1.14) : 1.14;
      const double height = visual_sprite != nullptr ? visual_sprite->height_factor().value_or(1.0) : 1.0;
      offset = {static_cast<float>((SYLVARA_BOW_GRIP_FRAME.x - 64.0) * scale),
                static_cast<float>((SYLVARA_BOW_GRIP_FRAME.y - 122.0) * scale * height)};
    }
    from = position + mirrored(offset);
  } else if (dungeon) {
    speed = 750;
    from = get_body_center_global() + mirrored({30.0f, 0.0f});  // in front of it
    to = target->get_body_center_global();
  }
  const bool animate = _ctx->fx->draws();
  if (!animate && speed > 0.0 && get_parent()->is_inside_tree()) {
    // Nothing draws the flight: the release simply waits on the battlefield for the arrival time
    // (as a landing in one step would), and no projectile is made.
    _ctx->steps.after(*get_parent(), Projectile::flight_time(from, to, speed), std::move(on_complete));
    return;
  }
  Projectile shot;
  shot.position = from;
  shot.target_pos = to;
  shot.speed = speed;
  if (launch != nullptr) {
    shot.style = launch->style;
    if (launch->orb) shot.orb_color = *launch->orb;
  } else if (dungeon) {
    shot.style = "orb";
    shot.orb_color = dungeon_color(hero_data.element);
  }
  shot.modulate = element_tint(hero_data.element, false);
  shot.on_hit_callback = std::move(on_complete);
  auto flying = std::make_shared<Projectile>(std::move(shot));
  Projectile::launch(*get_parent(), flying, animate);
  _ctx->fx->projectile_launched(flying);
}

Rgb BattleUnit::dungeon_color(data::ElementType element) {
  switch (element) {
    case data::ElementType::FIRE: return {1.0, 0.5, 0.2};
    case data::ElementType::WATER: return {0.45, 0.8, 1.0};
    case data::ElementType::LIGHT: return {1.0, 0.92, 0.5};
    case data::ElementType::EARTH: return {0.78, 0.6, 0.35};
    case data::ElementType::WIND: return {0.55, 1.0, 0.75};
    default: return {0.78, 0.35, 1.0};
  }
}

// --- placeholder visual -----------------------------------------------------------------------

void BattleUnit::create_placeholder_visual() {
  _placeholder = std::make_unique<PlaceholderVisual>(element_tint(hero_data.element, true));
  visual_sprite = _placeholder.get();
}

}  // namespace torlune::battle
