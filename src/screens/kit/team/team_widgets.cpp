/*
 * Draws and edits a hero team held in a map from copy id to slot number that belongs to the
 * caller. Pointer and drag events become a slot through slot_at, drop_hero applies the rule for a
 * drop, and signals tell the owner the outcome. FormationView draws platforms, badges and pixel
 * heroes, and its child layer draws the painted heroes from the same clock, slot order and drag
 * state. Roster cells send the same drag payload as the field, so one drop path serves both.
 */
#include "screens/kit/team/team_widgets.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "backend/backend.hpp"
#include "data/asset_id.hpp"
#include "data/team_plan.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/drawn_text.hpp"
#include "ui/gui.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::screens {

using backend::Backend;
using data::TeamPlan;
using data::TeamRoster;
using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr const char* PLATFORM_NAMES[] = {"slot_empty", "slot_selected", "slot_filled"};

struct Caches {
  std::map<std::string, render::TexturePtr, std::less<>> plates;  // null: remembered as absent
  std::map<std::string, TeamWidgets::Body, std::less<>> bodies;
};

Caches& caches() {
  static Caches c;
  return c;
}

render::TexturePtr team_art(const std::string& name) {
  auto& plates = caches().plates;
  if (auto it = plates.find(name); it != plates.end()) return it->second;
  render::TexturePtr tex = render::TextureCache::shared().get("assets/ui/team/" + name + ".png");
  // Null is stored too, so an absent picture is looked up once and not on each redraw; art added
  // later is not seen before clear_caches().
  plates.emplace(name, tex);
  return tex;
}

Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Painted frames at the slot's clock (small set), or null.
render::TexturePtr painted_frame(const std::string& hero, int slot, double t) {
  const auto ult = TeamRoster::anim2d_frames(hero, "ultimate", true);
  const auto idle = TeamRoster::anim2d_frames(hero, "idle", true);
  const auto pick = TeamWidgets::cycle_frame(slot, t, int(ult.size()), TeamRoster::anim2d_fps(hero, "ultimate"),
                                             int(idle.size()), TeamRoster::anim2d_fps(hero, "idle"));
  if (pick.ultimate) return ult[pick.index];
  // With no idle frames the index is 0, which an empty list does not have, so this test comes
  // before the access.
  if (idle.empty()) return nullptr;
  return idle[pick.index];
}

render::TexturePtr pixel_frame(const std::string& hero, int slot, double t) {
  const auto ult = TeamRoster::frames(hero, "ultimate");
  const auto idle = TeamRoster::frames(hero, "idle");
  const auto pick = TeamWidgets::cycle_frame(slot, t, int(ult.size()), TeamRoster::anim_config(hero, "ultimate").fps,
                                             int(idle.size()), TeamRoster::anim_config(hero, "idle").fps);
  if (pick.ultimate) return ult[pick.index];
  if (idle.empty()) return TeamWidgets::body(hero).texture;
  return idle[pick.index];
}

// drag_preview() repeats this formula with 0.95 as the unit scale, so change both together or the
// dragged hero no longer matches the field.
float painted_scale(const std::string& hero, float unit_scale) {
  return static_cast<float>(unit_scale * 0.29 / 1.14 * TeamRoster::anim2d_size(hero));
}

const Vec2 ANIM2D_FRAME{float(TeamRoster::ANIM2D_FRAME_W), float(TeamRoster::ANIM2D_FRAME_H)};
// The point inside a painted frame that lands on the slot's feet point; scaled and subtracted, it
// gives the picture's top left corner.
const Vec2 ANIM2D_FEET{float(TeamRoster::ANIM2D_FEET_X), float(TeamRoster::ANIM2D_FEET_Y)};

// A control that draws one prepared picture at a rectangle (the drag preview's content).
class PictureHolder : public ui::Control {
 public:
  PictureHolder(render::TexturePtr tex, Rect2 at, render::TextureFilter filter)
      : Control("DragPreview"), _tex(std::move(tex)), _at(at) {
    set_mouse_filter(ui::MouseFilter::Ignore);
    set_texture_filter(filter == render::TextureFilter::Nearest ? render::ItemTextureFilter::Nearest
                                                                 : render::ItemTextureFilter::Linear);
    set_modulate({1, 1, 1, 0.85f});
  }
  const render::TexturePtr& texture() const { return _tex; }
  Rect2 picture_rect() const { return _at; }

 protected:
  void _draw(render::Canvas& canvas) override {
    if (_tex) canvas.draw_texture_rect(_tex, _at);
  }

 private:
  render::TexturePtr _tex;
  Rect2 _at;
};

}  // namespace

// =============================================================================================
// TeamWidgets

int TeamWidgets::stars(std::string_view copy_id) { return std::clamp(TeamRoster::stars(copy_id), 1, 5); }

render::TexturePtr TeamWidgets::platform(int kind) {
  if (kind < 0 || kind > 2) return nullptr;
  return team_art(PLATFORM_NAMES[kind]);
}

render::TexturePtr TeamWidgets::badge(int number) { return team_art("badge_" + std::to_string(number)); }

std::string TeamWidgets::hero_of(std::string_view copy_id) {
  std::string hero = Backend::instance().copy_hero(copy_id);
  // A copy id comes from the server; what it names is built into file paths below.
  return data::is_safe_asset_id(hero) ? hero : std::string();
}

// Measures a hero's still picture once and remembers failures as an empty Body. The reference
// points into a std::map, so later insertions leave it valid, but clear_caches() ends it.
const TeamWidgets::Body& TeamWidgets::body(std::string_view hero_id) {
  auto& bodies = caches().bodies;
  if (auto it = bodies.find(hero_id); it != bodies.end()) return it->second;
  Body b;
  if (data::is_safe_asset_id(hero_id)) {
    const std::string path = "assets/characters/" + std::string(hero_id) + "/anim/idle/f0.png";
    if (render::TexturePtr tex = render::TextureCache::shared().get(path)) {
      const render::PixelRect box = tex->image().alpha_bounds();
      b.texture = tex;
      if (!box.empty()) {
        // A visible box with x 40, w 48, y 20, h 100 gives center_x 64 and feet_y 120. A fully
        // transparent picture has no box and uses the image's middle and bottom edge instead.
        b.center_x = box.x + box.w * 0.5f;
        b.feet_y = float(box.y + box.h);
      } else {
        b.center_x = tex->width() * 0.5f;
        b.feet_y = float(tex->height());
      }
    }
  }
  return bodies.emplace(std::string(hero_id), std::move(b)).first->second;
}

void TeamWidgets::clear_caches() {
  caches().plates.clear();
  caches().bodies.clear();
}

// If A1 and A2 are copies of one hero, adding A2 to {A1: 3} gives {A2: 3}. The size does not
// change, so this replacement is tried before the limit test.
bool TeamWidgets::add_copy(TeamAssignment& assignment, const std::string& copy, int limit) {
  const auto& be = backend::Backend::instance();
  const std::string hero = be.copy_hero(copy);
  for (const auto& [key, slot] : assignment) {
    if (key == copy || be.copy_hero(key) != hero) continue;
    // Copied out first, because erase() destroys the entry that key and slot refer to. Returning
    // straight after also matters, since the loop's iterator is gone.
    const int taken = slot;
    assignment.erase(key);
    assignment[copy] = taken;
    return true;
  }
  if (static_cast<int>(assignment.size()) >= limit) return false;
  assignment[copy] = data::TeamPlan::_free_slot(assignment, copy);
  return true;
}

// A copy already in the team moves and swaps with the target's holder. A newcomer joins on a free
// target if the limit allows; on a held target it takes over, and the previous holder gets a free
// slot or leaves a full team.
bool TeamWidgets::drop_hero(TeamAssignment& assignment, const std::string& hero_id, int target, int limit) {
  std::string occupant;
  for (const auto& [key, slot] : assignment) {
    if (slot == target) {
      occupant = key;
      break;
    }
  }
  // Dropped on its own slot: nothing changes, yet the true result makes FormationView emit
  // changed.
  if (occupant == hero_id) return true;
  const bool placed = assignment.count(hero_id) > 0;
  if (!placed) {
    // One copy per hero: another copy of the same hero makes room for this one.
    const std::string hero = Backend::instance().copy_hero(hero_id);
    for (auto it = assignment.begin(); it != assignment.end(); ++it) {
      if (it->first != hero_id && Backend::instance().copy_hero(it->first) == hero) {
        // If the copy being replaced stood on the target, the target now counts as free.
        if (it->first == occupant) occupant.clear();
        assignment.erase(it);
        break;
      }
    }
  }
  if (placed) {
    // Read before it is overwritten, because the occupant receives it: dropping A on 3 in {A: 0,
    // B: 3} gives {A: 3, B: 0}. The size stays the same, so limit plays no part.
    const int from = assignment[hero_id];
    assignment[hero_id] = target;
    if (!occupant.empty()) assignment[occupant] = from;
    return true;
  }
  if (occupant.empty()) {
    if (static_cast<int>(assignment.size()) >= limit) return false;
    assignment[hero_id] = target;
    return true;
  }
  assignment.erase(occupant);
  assignment[hero_id] = target;
  // The newcomer is entered first, so _free_slot() is given a team in which the target is taken.
  // With three in the team, a limit of 3 drops the occupant and a limit of 4 moves it.
  if (static_cast<int>(assignment.size()) < limit) assignment[occupant] = TeamPlan::_free_slot(assignment, occupant);
  return true;
}

// Slots differ in cycle length and head start, so they do not play the ultimate in step. At t
// 10.05, slot 2 has a cycle of 12.4 s and a phase of 14.65 - 12.4 = 2.25 s; an ultimate of 24
// frames at 10 fps lasts 2.4 s, so frame 22 shows.
TeamWidgets::FrameChoice TeamWidgets::cycle_frame(int slot, double t, int ultimate_frames, double ultimate_fps,
                                                  int idle_frames, double idle_fps) {
  FrameChoice out;
  const double cycle = FormationView::ULT_EVERY + 1.7 * slot;
  double phase = std::fmod(t + 2.3 * slot, cycle);
  if (phase < 0) phase += cycle;
  if (ultimate_frames > 0 && ultimate_fps > 0 && phase < ultimate_frames / ultimate_fps) {
    out.ultimate = true;
    out.index = std::min(static_cast<int>(phase * ultimate_fps), ultimate_frames - 1);
    return out;
  }
  // Idle runs on the clock itself, not on the phase: 4 frames at 8 fps and t 1.3 give 10 % 4 =
  // frame 2. With no frames the index stays 0, and callers check for an empty list.
  if (idle_frames > 0) out.index = static_cast<int>(t * std::max(0.0, idle_fps)) % idle_frames;
  return out;
}

std::unique_ptr<ui::Control> TeamWidgets::drag_preview(std::string_view copy_id) {
  const std::string hero = hero_of(copy_id);
  if (!hero.empty()) {
    const auto painted = TeamRoster::anim2d_frames(hero, "idle", true);
    if (!painted.empty()) {
      const float s = static_cast<float>(0.95 * 0.29 / 1.14 * TeamRoster::anim2d_size(hero));
      const Vec2 at = ANIM2D_FEET * -s + Vec2{0, 20};
      return std::make_unique<PictureHolder>(painted.front(), Rect2{at, ANIM2D_FRAME * s},
                                             render::TextureFilter::Linear);
    }
    const Body& b = body(hero);
    if (!b.empty()) {
      // With center_x 64 and feet_y 120 the corner is (-60.8, -94), and the feet, 114 further
      // down, sit at y 20 as in the painted branch.
      const Vec2 at{-b.center_x * 0.95f, -b.feet_y * 0.95f + 20};
      return std::make_unique<PictureHolder>(b.texture, Rect2{at, Vec2{128, 128} * 0.95f},
                                             render::TextureFilter::Nearest);
    }
  }
  return std::make_unique<PictureHolder>(nullptr, Rect2{}, render::TextureFilter::Linear);
}

// =============================================================================================
// FormationView

// The painted heroes, over every pixel-drawn part of the field, with smooth filtering.
class FormationPaintedLayer : public ui::Control {
 public:
  explicit FormationPaintedLayer(FormationView* view) : Control("PaintedLayer"), _view(view) {
    set_mouse_filter(ui::MouseFilter::Ignore);
    set_texture_filter(render::ItemTextureFilter::Linear);
    set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  }

 protected:
  void _draw(render::Canvas& canvas) override {
    if (!_view->assignment) return;
    for (int slot : _view->_draw_order()) {
      const std::string copy = _view->hero_in(slot);
      if (copy.empty()) continue;
      const std::string hero = TeamWidgets::hero_of(copy);
      // The reverse of the test in FormationView::_draw, so a hero is drawn by one layer and not
      // by both.
      if (hero.empty() || !TeamRoster::has_anim2d(hero)) continue;
      render::TexturePtr tex = painted_frame(hero, slot, _view->_t);
      if (!tex) continue;
      const float s = painted_scale(hero, _view->unit_scale);
      const Vec2 feet = _view->feet_point(slot) + Vec2{0, 4 * _view->unit_scale};
      const Color tint{1, 1, 1, copy == _view->_dragging ? 0.35f : 1.0f};
      canvas.draw_texture_rect(tex, Rect2{feet - ANIM2D_FEET * s, ANIM2D_FRAME * s}, false, tint);
    }
  }

 private:
  FormationView* _view;
};

FormationView::FormationView(std::string name) : Control(std::move(name)) {
  const auto slots = data::Formation::slots(data::TeamPlan::KEY);
  for (std::size_t i = 0; i < slots.size() && i < _slots.size(); ++i) _slots[i] = slots[i].pos;
  set_mouse_filter(ui::MouseFilter::Stop);
}

void FormationView::_ready() {
  _painted = make_child<FormationPaintedLayer>(this);
  mouse_exited.connect(this, [this] { _set_hover(-1); });
  set_process(true);
}

std::string FormationView::hero_in(int slot) const {
  if (!assignment) return {};
  for (const auto& [key, s] : *assignment)
    if (s == slot) return key;
  return {};
}

Vec2 FormationView::feet_point(int slot) const {
  if (slot < 0 || slot >= 6) return {};
  const Vec2 p = _slots[slot];
  // x spreads about spread_pivot, y scales about 432, then everything moves by shift. With pivot
  // 245 and both factors 0.5, a slot at (145, 332) goes to (195, 382) before the shift.
  return Vec2{spread_pivot + (p.x - spread_pivot) * spread, 432 + (p.y - 432) * unit_scale} + shift;
}

int FormationView::slot_at(Vec2 local) const {
  int best = -1;
  float best_d = std::numeric_limits<float>::max();
  for (int i = 0; i < 6; ++i) {
    // Distance is measured to a point above the feet, so the figure can be hit and not just its
    // platform. At unit_scale 0.5 the lift is 18 and the reach 38; exactly 38 is a miss.
    const Vec2 body = feet_point(i) - Vec2{0, 36 * unit_scale};
    const float d = (local - body).length();
    if (d < best_d) {  // strict: on equal distances the lower index stays
      best_d = d;
      best = i;
    }
  }
  return best_d < 76 * unit_scale ? best : -1;
}

std::vector<int> FormationView::_draw_order() const {
  std::vector<int> order{0, 1, 2, 3, 4, 5};
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return feet_point(a).y < feet_point(b).y; });
  return order;
}

// Queues both layers, or painted heroes would stay behind the platforms. _redraws counts requests,
// not paints.
void FormationView::redraw() {
  ++_redraws;
  queue_redraw();
  if (_painted) _painted->queue_redraw();
}

void FormationView::_process(double delta) {
  // The clock stands still while the team is empty or the view is hidden, so animation resumes
  // where it stopped.
  if (!assignment || assignment->empty() || !is_visible_in_tree()) return;
  _t += delta;
  _accum += delta;
  if (_accum >= REDRAW_EVERY) {
    // Reset rather than reduced by one step: a frame of 0.5 s causes one redraw, not six in a row,
    // while _t still moves the full 0.5 s and animations keep their speed.
    _accum = 0;
    redraw();
  }
}

void FormationView::_set_hover(int slot) {
  if (slot == _hover) return;
  _hover = slot;
  redraw();
}

ui::CursorShape FormationView::get_cursor_shape(Vec2 local) const {
  const int slot = slot_at(local);
  return slot >= 0 && !hero_in(slot).empty() ? ui::CursorShape::Drag : ui::CursorShape::Arrow;
}

void FormationView::gui_input(engine::InputEvent& event) {
  if (auto* motion = event.as<engine::PointerMotionEvent>()) {
    _set_hover(slot_at(to_local(motion->pos)));
    return;
  }
  if (auto* button = event.as<engine::PointerButtonEvent>()) {
    if (button->button != engine::MouseButton::Left) return;
    // A click counts on release, for the slot under the pointer at that moment; the press is
    // accepted without any other effect.
    if (!button->pressed) {
      const int slot = slot_at(to_local(button->pos));
      const std::string copy = slot >= 0 ? hero_in(slot) : std::string();
      if (!copy.empty()) hero_clicked.emit(copy);
    }
    event.accept();
  }
}

json FormationView::get_drag_data(Vec2 local) {
  const int slot = slot_at(local);
  const std::string copy = slot >= 0 ? hero_in(slot) : std::string();
  if (copy.empty()) return nullptr;
  // Held until drag_ended(); it fades the copy in its slot and marks the drag as begun in this
  // view.
  _dragging = copy;
  set_drag_preview(TeamWidgets::drag_preview(copy));
  redraw();
  // The value is a copy id despite its key. RosterCell sends the same shape, and drop_data() reads
  // both.
  return json{{"hero", copy}};
}

bool FormationView::can_drop_data(Vec2 local, const json& data) {
  const int slot = slot_at(local);
  // The highlight follows the pointer even if the payload is refused. The limit is not tested
  // here; a full team shows up in drop_data() as rejected.
  _set_hover(slot);
  return data.is_object() && data.contains("hero") && data["hero"].is_string() && slot >= 0;
}

void FormationView::drop_data(Vec2 local, const json& data) {
  const int slot = slot_at(local);
  if (slot < 0 || !assignment || !data.is_object() || !data.contains("hero") || !data["hero"].is_string()) return;
  const bool ok = TeamWidgets::drop_hero(*assignment, data["hero"].get<std::string>(), slot, limit);
  if (ok) changed.emit();
  else rejected.emit();
  redraw();
}

void FormationView::drag_ended(bool accepted) {
  // Cleared before the redraw and the signal, so the slot is drawn at full strength and handlers
  // see no drag in progress.
  const std::string copy = std::exchange(_dragging, std::string());
  _hover = -1;
  redraw();
  // Reported only for a drag begun here that nothing took. The copy stays in the assignment;
  // removing it is left to the owner.
  if (copy.empty() || accepted || !is_inside_tree()) return;
  Vec2 at;
  if (ui::Gui* gui = ui::Gui::find(tree())) at = gui->pointer();
  dragged_out.emit(copy, at);
}

void FormationView::_draw(render::Canvas& canvas) {
  if (!assignment) return;
  const float us = unit_scale;
  for (int slot : _draw_order()) {
    const Vec2 feet = feet_point(slot);
    const std::string copy = hero_in(slot);
    const bool is_selected = !copy.empty() && copy == selected;
    const bool hovered = slot == _hover;
    const int kind = (is_selected || hovered) ? 1 : (copy.empty() ? 0 : 2);
    // 1. platform
    if (render::TexturePtr plate = TeamWidgets::platform(kind)) {
      const float w = 112 * us;
      // Height follows the picture: at scale 1 a 224 x 80 plate is drawn 112 x 40, with 16 above
      // the feet point and 24 below.
      const float h = w * plate->height() / std::max(1, plate->width());
      canvas.draw_texture_rect(plate, Rect2{feet.x - w * 0.5f, feet.y - h * 0.4f, w, h});
    } else {
      Color fill{1, 1, 1, 0.08f}, line{1, 1, 1, 0.45f};
      float width = 2;
      if (is_selected) {
        fill = {1.0f, 0.9f, 0.5f, 0.34f};
        line = {1.0f, 0.97f, 0.7f, 1};
        width = 3.5f;
      } else if (!copy.empty()) {
        fill = with_alpha(TeamWidgets::GOLD, 0.16f);
        line = with_alpha(TeamWidgets::GOLD, 0.85f);
      }
      if (hovered) {
        fill.a += 0.14f;
        line = {1, 1, 1, 0.95f};
      }
      canvas.draw_ellipse(feet, {44, 14}, fill, true);
      canvas.draw_ellipse(feet, {44, 14}, line, false, width, true);
    }
    const int number = TeamPlan::number(slot);
    // 2. an empty slot shows only its number
    if (copy.empty()) {
      if (render::TexturePtr b = TeamWidgets::badge(number)) {
        const float s = 28 * us;
        canvas.draw_texture_rect(b, Rect2{feet.x - s * 0.5f, feet.y + 5 * us - s * 0.5f, s, s});
      } else {
        DrawnText look{font, 22, {1.0f, 0.9f, 0.55f, 0.9f}, 6, TeamWidgets::INK};
        draw_text_centred(canvas, std::to_string(number), feet, look);
      }
      continue;
    }
    // 3. a pixel hero (painted ones go on the painted layer)
    const std::string hero = TeamWidgets::hero_of(copy);
    if (!hero.empty() && !TeamRoster::has_anim2d(hero)) {
      const TeamWidgets::Body& b = TeamWidgets::body(hero);
      if (!b.empty()) {
        render::TexturePtr tex = pixel_frame(hero, slot, _t);
        const float s = 128 * us;
        // Body values are in picture pixels and k turns them into drawn units. A picture 256 wide
        // at scale 1 has k 0.5, so center_x 130 puts the left edge 65 left of the feet.
        const float k = s / std::max(1, b.texture->width());
        const Vec2 anchor = feet + Vec2{0, 4 * us};
        canvas.set_texture_filter(render::TextureFilter::Nearest);
        canvas.draw_texture_rect(tex ? tex : b.texture, Rect2{anchor.x - b.center_x * k, anchor.y - b.feet_y * k, s, s},
                                 false, {1, 1, 1, copy == _dragging ? 0.35f : 1.0f});
        // Restores smooth filtering for the badge below and the slots still to come.
        canvas.set_texture_filter(render::TextureFilter::Linear);
      }
    }
    // 4. the number badge beside the hero
    if (render::TexturePtr b = TeamWidgets::badge(number)) {
      const float s = 24 * us;
      const Vec2 c = feet + Vec2{-52, -2} * us;
      canvas.draw_texture_rect(b, Rect2{c.x - s * 0.5f, c.y - s * 0.5f, s, s});
    } else {
      const Vec2 c = feet + Vec2{-50, -2};
      canvas.draw_circle(c, 10, {0.08f, 0.1f, 0.2f, 0.95f});
      DrawnText look{font, 14, TeamWidgets::GOLD, 0, TeamWidgets::INK};
      draw_text_centred(canvas, std::to_string(number), c, look);
    }
  }
  if (_painted) _painted->queue_redraw();
}

// =============================================================================================
// RosterCell and RosterGrid

RosterCell::RosterCell(std::string copy_id, int level_, render::TexturePtr portrait, bool placed_)
    : BaseButton("RosterCell"), hero_id(std::move(copy_id)), level(level_), placed(placed_),
      _portrait(std::move(portrait)) {
  set_custom_minimum_size({TeamWidgets::ICON, TeamWidgets::ICON});
  set_size({TeamWidgets::ICON, TeamWidgets::ICON});
  set_focus_mode(ui::FocusMode::None);
  set_default_cursor_shape(ui::CursorShape::PointingHand);
}

json RosterCell::get_drag_data(Vec2) {
  if (hero_id.empty()) return nullptr;
  set_drag_preview(TeamWidgets::drag_preview(hero_id));
  return json{{"hero", hero_id}};
}

void RosterCell::_draw(render::Canvas& canvas) {
  const float side = TeamWidgets::ICON;
  const float band = side * 0.25f - 2;
  const Color dim = placed ? Color{1, 1, 1, 1} : Color{0.55f, 0.55f, 0.6f, 1};
  const Color star_dim = placed ? Color{1, 1, 1, 1} : Color{0.7f, 0.7f, 0.75f, 1};
  // Backing tile, so a copy without a portrait still reads as a filled cell.
  canvas.draw_rect(Rect2{2, 2, side - 4, side - 4}, Color{0.1f, 0.14f, 0.26f, 1} * dim);
  if (_portrait) {
    // 60 x 60, lifted by half the band and cut above it.
    const Rect2 area{2, 2 - band * 0.5f, 60, 60};
    // The portrait spans y -5 to 55 and the clip lets 2 to 50 through; the star band drawn later
    // covers it from 48 down. Without pop_clip() the band and frame would be cut as well.
    canvas.push_clip(Rect2{2, 2, 60, side - band - 2});
    canvas.draw_texture_rect(_portrait, area, false, dim);
    canvas.pop_clip();
  } else {
    // A drawn bust: head and shoulders in the hero's placeholder colour.
    const Color c = Color{0.55f, 0.62f, 0.8f, 1} * dim;
    canvas.draw_circle({side * 0.5f, 22}, 11, c);
    canvas.draw_ellipse({side * 0.5f, 46}, {19, 12}, c);
  }
  // Star band.
  canvas.draw_rect(Rect2{2, side - band - 2, side - 4, band}, Color{0.02f, 0.03f, 0.08f, 0.78f});
  const int n = TeamWidgets::stars(hero_id);
  const float r = band * 0.36f;
  const float step = r * 2.3f;
  // Centres the row: three stars have r 5.04 and step 11.59 and sit at x 20.4, 32 and 43.6.
  const float x0 = side * 0.5f - step * (n - 1) * 0.5f;
  for (int i = 0; i < n; ++i) {
    std::vector<Vec2> pts;
    const Vec2 c{x0 + step * i, side - 2 - band * 0.5f};
    for (int k = 0; k < 10; ++k) {
      const float a = -float(M_PI) / 2 + k * float(M_PI) / 5;
      const float rr = (k % 2 == 0) ? r : r * 0.45f;
      pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * rr);
    }
    canvas.draw_colored_polygon(pts, Color{1.0f, 0.82f, 0.25f, 1} * star_dim);
  }
  // Frame.
  const Color frame = placed ? TeamWidgets::GOLD : Color{0.45f, 0.4f, 0.3f, 1};
  canvas.draw_rect(Rect2{1.5f, 1.5f, side - 3, side - 3}, frame, false, 3);
  // Level, top left.
  DrawnText look{nullptr, 15, Color::white(), 4, TeamWidgets::INK};
  const std::string lv = std::to_string(level);
  const float w = text_width(lv, look);
  draw_text_centred(canvas, lv, {6 + w * 0.5f, 12}, look);
}

RosterGrid::RosterGrid(int columns_, int visible_rows_, std::string name)
    : Control(std::move(name)), columns(std::max(1, columns_)), visible_rows(std::max(1, visible_rows_)) {
  // Six columns and two rows give 6 * 64 + 5 * 10 + 20 = 454 by 2 * 68 - 2 = 134. The row height
  // CELL_H - 4 is the one passed to setup().
  const Vec2 size{columns * TeamWidgets::ICON + (columns - 1) * GAP + 20, visible_rows * (CELL_H - 4) - 2};
  set_custom_minimum_size(size);
  set_size(size);
  set_mouse_filter(ui::MouseFilter::Ignore);
}

// Takes a snapshot of both arguments, so the owner must call it again after the assignment changes
// or cells keep their earlier frames.
void RosterGrid::refresh(const std::vector<data::TeamMember>& members, const TeamAssignment& placed) {
  const float offset = _grid ? _grid->v_scroll() : 0.0f;
  if (_grid) {
    // The old grid remains a child until queue_free() takes effect, so it gives up its name to the
    // new one and is hidden meanwhile.
    _grid->set_name("OldGrid");
    _grid->hide();
    _grid->queue_free();
  }
  _grid = make_child<ui_kit::VirtualGrid>("Grid");
  _grid->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _grid->set_vertical_scroll_mode(ui::ScrollMode::AlwaysShow);
  ui_kit::UIKit::style_scrollbar(_grid, "navy");
  struct Row {
    std::string copy;
    int level;
    render::TexturePtr portrait;
    bool placed;
  };
  // Shared with the cell builder, which may run after refresh() has returned and its arguments are
  // gone.
  auto rows = std::make_shared<std::vector<Row>>();
  for (const auto& m : members) rows->push_back({m.copy_id, m.level, m.portrait, placed.count(m.copy_id) > 0});
  _grid->setup(
      static_cast<int>(rows->size()), columns, Vec2{TeamWidgets::ICON + GAP, CELL_H - 4},
      [this, rows](int i) -> std::unique_ptr<ui::Control> {
        const Row& r = (*rows)[i];
        auto cell = std::make_unique<RosterCell>(r.copy, r.level, r.portrait, r.placed);
        const std::string copy = r.copy;
        cell->pressed.connect(this, [this, copy] { hero_pressed.emit(copy); });
        return cell;
      },
      visible_rows,
      [](int) -> std::unique_ptr<ui::Control> {
        // Being no RosterCell is what lets cells() and blank_count() tell a filler from a copy.
        class Blank : public ui::Control {
         public:
          Blank() : Control("Blank") {
            set_mouse_filter(ui::MouseFilter::Ignore);
            set_custom_minimum_size({TeamWidgets::ICON, TeamWidgets::ICON});
            set_size({TeamWidgets::ICON, TeamWidgets::ICON});
          }

         protected:
          void _draw(render::Canvas& canvas) override {
            canvas.draw_rect(Rect2{0, 0, TeamWidgets::ICON, TeamWidgets::ICON}, TeamWidgets::NAVY_EMPTY);
            canvas.draw_rect(Rect2{1, 1, TeamWidgets::ICON - 2, TeamWidgets::ICON - 2}, TeamWidgets::NAVY_EDGE, false,
                             2);
          }
        };
        return std::make_unique<Blank>();
      });
  if (offset > 0) {
    ui_kit::VirtualGrid* grid = _grid;
    call_deferred([grid, offset] { grid->set_v_scroll(offset); });
  }
}

std::vector<RosterCell*> RosterGrid::cells() const {
  std::vector<RosterCell*> out;
  if (!_grid) return out;
  for (int i = 0; i < _grid->total_cells(); ++i)
    if (auto* c = dynamic_cast<RosterCell*>(_grid->cell(i))) out.push_back(c);
  return out;
}

int RosterGrid::blank_count() const {
  if (!_grid) return 0;
  int n = 0;
  for (int i = 0; i < _grid->total_cells(); ++i) {
    ui::Control* c = _grid->cell(i);
    // The null test is needed: a null cell fails the cast too and would count as blank.
    if (c && !dynamic_cast<RosterCell*>(c)) ++n;
  }
  return n;
}

}  // namespace torlune::screens
