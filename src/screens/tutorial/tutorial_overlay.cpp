// The tutorial's visible side: the veil with its hole, the blockers, the ring and arrow, Orlu's
// speech panel, the skip box, the toast, the input filter and the pause.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "backend/backend.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/tutorial/clear_spot.hpp"
#include "screens/tutorial/tutorial_drawing.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/center_container.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::tutorial {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

constexpr float PICTURE_SIDE = 112;
constexpr float COLUMN_MIN = 430;
constexpr float NEXT_MIN = 140;
constexpr float PANEL_EDGE = 28;
// Subtracted from the hole's top to decide whether the panel fits above it. The top row starts 28
// px down, so a hole that only just passes the test leaves 90 - 28 = 62 px between panel and hole.
constexpr float PANEL_CLEARANCE = 90;
constexpr float PANEL_ROW_STEP = 16;
constexpr float PANEL_NEAR_EDGE = 8;  // the last resort beside the view's side edges
constexpr float TOAST_TOP = 78;
constexpr float TOAST_MIN = 420;
constexpr float TOAST_STEP = 16;
constexpr float SKIP_COLUMN_MIN = 460;
// Both fade times are in seconds and come on top of the time passed to _say: a toast asked for 3
// seconds is on screen for 0.25 + 3 + 0.5 = 3.75.
constexpr double TOAST_FADE_IN = 0.25;
constexpr double TOAST_FADE_OUT = 0.5;

// Makes a new box on each call, so the panel, the skip box and the toast can have different
// margins without changing one another.
std::shared_ptr<ui::StyleBoxFlat> navy_box(float margin) {
  auto box = ui::StyleBoxFlat::make();
  box->bg_color = TutorialManager::NAVY;
  box->border_color = TutorialManager::GOLD;
  box->set_border_width_all(2);
  box->set_corner_radius_all(14);
  box->set_content_margin_all(margin);
  box->shadow_color = {0, 0, 0, 0.45f};
  box->shadow_size = 10;
  return box;
}

// Every step's caption of the Next button: the last step of each lesson says "Got it".
bool is_last_step(std::string_view id) {
  // Matched by exact id. A lesson whose last step gets a new id needs it added here, or its button
  // reads "Next".
  for (const char* last : {"finish", "g_forge", "t_window", "d_window", "a_page", "s_hub"})
    if (id == last) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The veil

const char* TutorialVeil::shader_code() {
  // The hole is x, y, width, height in the same pixels as UV. Its right and lower edges lie
  // outside it, and a width of 0 means no hole, so the whole veil is tinted.
  return R"(
uniform vec4 tint;
uniform vec4 hole;
void fragment() {
  vec2 p = UV;
  bool inside = hole.z > 0.0 && p.x >= hole.x && p.x < hole.x + hole.z && p.y >= hole.y && p.y < hole.y + hole.w;
  COLOR = inside ? vec4(0.0) : tint;
}
)";
}

// The veil only darkens and ignores the mouse; clicks are stopped by the four blockers, which can
// leave the hole open.
TutorialVeil::TutorialVeil() : Control("Veil") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  // The shader is made once and shared by all veils, while each veil gets its own material, so
  // that setting one veil's hole does not move another's.
  static const render::ShaderPtr shader = [] {
    auto s = render::Shader::create(shader_code(), {}, "tutorial/veil");
    s->set_default("tint", TutorialManager::DIM);
    s->set_default("hole", render::Vec4{0, 0, 0, 0});
    return s;
  }();
  _material = render::Material::create(shader);
  _material->set_param("tint", TutorialManager::DIM);
  _material->set_param("hole", render::Vec4{0, 0, 0, 0});
  set_material(_material);
}

void TutorialVeil::set_hole(Rect2 hole) {
  _hole = hole;
  _material->set_param("hole", render::Vec4{hole.position.x, hole.position.y, hole.size.x, hole.size.y});
  queue_redraw();
}

void TutorialVeil::_draw(render::Canvas& canvas) {
  // The points carry their own pixel position as UV, so the shader compares pixels.
  const Vec2 s = size();
  // These points serve as both corners and UVs, so the hole has to be given in the veil's own
  // coordinates. The fragment code overwrites COLOR, so the shown shade comes from the "tint"
  // parameter and not from the colour passed to the draw call.
  const Vec2 pts[4] = {{0, 0}, {s.x, 0}, s, {0, s.y}};
  canvas.draw_colored_polygon(pts, TutorialManager::DIM, pts);
}

// ---------------------------------------------------------------------------------------------
// The ring

std::vector<Vec2> Ring::_rounded(Rect2 rect, float radius) {
  // The radius is capped at half the shorter side, or the arcs of a small hole would cross: a hole
  // of 40 by 20 gets at most 10.
  const float r = std::min(radius, std::min(rect.size.x, rect.size.y) * 0.5f);
  const Vec2 a = rect.position, b = rect.end();
  const std::array<std::pair<Vec2, float>, 4> corners{{
      {{b.x - r, a.y + r}, -90.0f},  // top right
      {{b.x - r, b.y - r}, 0.0f},    // bottom right
      {{a.x + r, b.y - r}, 90.0f},   // bottom left
      {{a.x + r, a.y + r}, 180.0f},  // top left
  }};
  std::vector<Vec2> pts;
  // One point more than the four arcs need, for the closing point.
  pts.reserve(CORNER_POINTS * 4 + 1);
  for (const auto& [c, start] : corners)
    for (int i = 0; i < CORNER_POINTS; ++i) {
      // Each arc includes both of its ends, 0 and 90 degrees from its start, so the straight sides
      // come from joining one arc's last point to the next one's first. CORNER_POINTS must be at
      // least 2, or this divides by zero.
      const float deg = start + 90.0f * float(i) / float(CORNER_POINTS - 1);
      const float rad = deg * std::numbers::pi_v<float> / 180.0f;
      pts.push_back(c + Vec2{std::cos(rad), std::sin(rad)} * r);
    }
  // The polyline is not closed by itself; repeating the first point draws the last side.
  pts.push_back(pts.front());
  return pts;
}

// The arrow goes towards the half of the view with more room. In a view 720 high, a hole centred
// at 300 gets it below; one centred at exactly 360 gets it above.
Ring::Side Ring::first_side(Rect2 hole, float view_height) {
  return hole.center().y < view_height * 0.5f ? Side::Below : Side::Above;
}

std::vector<Vec2> Ring::arrow(Rect2 hole, float view_height, double t) { return arrow(hole, first_side(hole, view_height), t); }

// Returns seven points, the tip first, then the head (26 long, 17 to either side) and the shaft (7
// to either side, ending 52 from the tip). With the hole's lower edge at 200, side Below and t =
// 0, the tip is at 208 and the shaft ends at 260.
std::vector<Vec2> Ring::arrow(Rect2 hole, Side side, double t) {
  // Drawn as for a side below or above; to the left or right the same shape lies turned.
  const bool across = side == Side::Left || side == Side::Right;
  // The direction away from the hole: +1 for down or right, -1 for up or left.
  const float d = side == Side::Below || side == Side::Right ? 1.0f : -1.0f;
  // Swings 7 px either way, about once in 1.26 seconds. With the 8 px base distance the tip stays
  // 1 to 15 px off the edge and never enters the hole.
  const float bob = 7.0f * float(std::sin(5.0 * t));
  const float edge = side == Side::Below ? hole.end().y : side == Side::Above ? hole.position.y
                     : side == Side::Right ? hole.end().x : hole.position.x;
  const float off = edge + d * (8.0f + bob);
  const Vec2 tip = across ? Vec2{off, hole.center().y} : Vec2{hole.center().x, off};
  const Vec2 rel[7] = {{0, 0}, {-17, 26 * d}, {-7, 26 * d}, {-7, 52 * d}, {7, 52 * d}, {7, 26 * d}, {17, 26 * d}};
  std::vector<Vec2> pts;
  // Swapping x and y turns the downward shape to the right, and d has already set its direction.
  // The shape is symmetric about its axis, so the swap does not distort it.
  for (Vec2 p : rel) pts.push_back(tip + (across ? Vec2{p.y, p.x} : p));
  return pts;
}

// The area covers the arrow at every point of its swing, so a place judged clear stays clear as
// the arrow moves. Its numbers have to change together with those in arrow(). For a hole from
// (300, 100) to (400, 160) and side Below it is 34 by 66 at (333, 161).
Rect2 Ring::arrow_reach(Rect2 hole, Side side) {
  // The tip moves from 1 to 15 px off the hole's edge; the shaft ends 52 px beyond the tip.
  constexpr float NEAR = 1, FAR = 15 + 52, HALF = 17;
  switch (side) {
    case Side::Below: return {{hole.center().x - HALF, hole.end().y + NEAR}, {2 * HALF, FAR - NEAR}};
    case Side::Above: return {{hole.center().x - HALF, hole.position.y - FAR}, {2 * HALF, FAR - NEAR}};
    case Side::Right: return {{hole.end().x + NEAR, hole.center().y - HALF}, {FAR - NEAR, 2 * HALF}};
    case Side::Left: return {{hole.position.x - FAR, hole.center().y - HALF}, {FAR - NEAR, 2 * HALF}};
  }
  return {};
}

void Ring::_draw(render::Canvas& canvas) {
  // A step without a target has no hole, and so neither ring nor arrow.
  if (!hole.has_area()) return;
  // A pulse between 0 and 1, about 1.57 seconds long. It moves the glow's alpha between 0.28 and
  // 0.48 and the line's between 0.75 and 1.
  const float p = 0.5f + 0.5f * float(std::sin(4.0 * _t));
  const auto outline = _rounded(hole, CORNER);
  // The wide, faint glow is drawn first so that the thin, bright line lies on top of it.
  canvas.draw_polyline(outline, {1.0f, 0.82f, 0.35f, 0.28f + 0.2f * p}, 9, true);
  canvas.draw_polyline(outline, {1.0f, 0.86f, 0.4f, 0.75f + 0.25f * p}, 3, true);
  auto pts = arrow(hole, side, _t);
  canvas.draw_colored_polygon(pts, {1.0f, 0.84f, 0.36f, 1});
  // The first point is repeated only after the fill, since just the dark outline needs the closing
  // point.
  pts.push_back(pts.front());
  canvas.draw_polyline(pts, {0.25f, 0.14f, 0.02f, 1}, 2.5f, true);
}

// ---------------------------------------------------------------------------------------------
// Building

void TutorialManager::_build_ui() {
  // Built once; later calls keep the existing controls, and _fill_panel gives them each step's
  // content.
  if (_overlay) return;
  const Vec2 view = _visible_rect().size;
  _overlay = make_child<ui::Control>("Overlay");
  _overlay->set_mouse_filter(ui::MouseFilter::Ignore);
  _overlay->set_size(view);
  _overlay->set_visible(false);

  _veil = _overlay->make_child<TutorialVeil>();
  _veil->set_size(view);
  // The blockers stop the mouse all round the hole, so only what lies in the hole can be clicked.
  // _update_hole relies on this order: top, bottom, left, right.
  for (int i = 0; i < 4; ++i) {
    static constexpr const char* NAMES[4] = {"DimTop", "DimBottom", "DimLeft", "DimRight"};
    _dims[i] = _overlay->make_child<ui::Control>(NAMES[i]);
    _dims[i]->set_mouse_filter(ui::MouseFilter::Stop);
  }
  _ring = _overlay->make_child<Ring>();
  _ring->set_size(view);

  _panel = _overlay->make_child<ui::PanelContainer>("Panel");
  _panel->add_theme_stylebox_override("panel", navy_box(16));
  // Clicks on the panel's empty parts must not reach the screen behind it.
  _panel->set_mouse_filter(ui::MouseFilter::Stop);
  auto* row = _panel->make_child<ui::HBoxContainer>("Row");
  row->add_theme_constant_override("separation", 16);
  // A plain control holds the row's space for the picture, so the picture inside can be rotated
  // and keep the size and pivot set here.
  _picture_box = row->make_child<ui::Control>("PictureBox");
  _picture_box->set_custom_minimum_size({PICTURE_SIDE, PICTURE_SIDE});
  _picture_box->set_mouse_filter(ui::MouseFilter::Ignore);
  _picture = _picture_box->make_child<ui::TextureRect>();
  _picture->set_name("Picture");
  _picture->set_expand(true);
  _picture->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
  _picture->set_size({PICTURE_SIDE, PICTURE_SIDE});
  // The pivot is the centre, (56, 56), so the sway from _process rocks the picture in place
  // instead of swinging it round its corner.
  _picture->set_pivot_offset({PICTURE_SIDE * 0.5f, PICTURE_SIDE * 0.5f});
  _picture->set_mouse_filter(ui::MouseFilter::Ignore);

  auto* column = row->make_child<ui::VBoxContainer>("Column");
  column->set_custom_minimum_size({COLUMN_MIN, 0});
  column->add_theme_constant_override("separation", 8);
  _name = make_label(column, std::string{}, "Name", 20, GOLD);
  _name->set_autowrap_mode(ui::AutowrapMode::None);
  _name->set_font(services::UIFonts::heading_soft());
  _text = make_label(column, std::string{}, "Text", 17, UIKit::CREAM);
  auto* foot = column->make_child<ui::HBoxContainer>("Foot");
  foot->add_theme_constant_override("separation", 12);
  _skip = foot->make_child<ui::Button>(std::string{}, "Skip");
  _skip->set_flat(true);
  _skip->add_theme_font_size_override("font_size", 13);
  _skip->add_theme_color_override("font_color", {0.62f, 0.68f, 0.84f, 1});
  _skip->add_theme_color_override("font_hover_color", UIKit::CREAM);
  // Nothing is skipped yet: the player first chooses in the skip box.
  _skip->pressed.connect(this, [this] { _open_skip_box(); });
  // Takes up the spare width, which puts the skip button at the left end and Next at the right.
  auto* spacer = foot->make_child<ui::Control>("Spacer");
  spacer->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  spacer->set_mouse_filter(ui::MouseFilter::Ignore);
  _next = foot->make_child<ui::Button>(std::string{}, "Next");
  UIKit::style_primary(_next, 17);
  _next->set_custom_minimum_size({NEXT_MIN, 42});
  _next->pressed.connect(this, [this] { _advance(); });

  // Has to be part of the same build: _update_hole resizes the skip box after checking only that
  // the overlay exists.
  _build_skip_box();
}

// Needs _overlay, which becomes the parent and gives the size. The box covers the whole view and
// stops the mouse, so while it is open neither the panel nor the hole can be clicked; its shade
// and centring container ignore the mouse.
void TutorialManager::_build_skip_box() {
  if (_skip_box) return;
  _skip_box = _overlay->make_child<ui::Control>("SkipBox");
  _skip_box->set_mouse_filter(ui::MouseFilter::Stop);
  _skip_box->set_size(_overlay->size());
  _skip_box->set_visible(false);
  auto* shade = _skip_box->make_child<ui::ColorRect>(Color{0, 0, 0, 0.55f}, "Shade");
  shade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  shade->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* centre = _skip_box->make_child<ui::CenterContainer>("Centre");
  centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  centre->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* box = centre->make_child<ui::PanelContainer>("Box");
  box->add_theme_stylebox_override("panel", navy_box(22));
  auto* column = box->make_child<ui::VBoxContainer>("Column");
  column->set_custom_minimum_size({SKIP_COLUMN_MIN, 0});
  column->add_theme_constant_override("separation", 12);
  _skip_title = make_label(column, std::string{}, "Title", 22, GOLD);
  _skip_title->set_font(services::UIFonts::heading_soft());
  _skip_title->set_horizontal_alignment(render::HAlign::Center);
  _skip_body = make_label(column, std::string{}, "Body", 16, UIKit::CREAM);
  // The texts stay empty here because _open_skip_box sets them according to the lesson.
  auto button = [&](const char* name) {
    auto* b = column->make_child<ui::Button>(std::string{}, name);
    b->set_custom_minimum_size({0, 44});
    return b;
  };
  _skip_later = button("SkipLater");
  UIKit::style_secondary(_skip_later, 17);
  _skip_forever = button("SkipForever");
  UIKit::style_secondary(_skip_forever, 17);
  _keep = button("KeepLearning");
  UIKit::style_primary(_keep, 18);
  _skip_later->pressed.connect(this, [this] { _skip_now(); });
  _skip_forever->pressed.connect(this, [this] { _skip_forever_pressed(); });
  _keep->pressed.connect(this, [this] { _close_skip_box(); });
}

// ---------------------------------------------------------------------------------------------
// Filling and following

void TutorialManager::_fill_panel() {
  // Runs for each new step. The captions are looked up here and not at building time, so they are
  // in the language in use when the step appears.
  _name->set_text(Lang::t("Orlu", "ออร์ลู"));
  _text->set_text(_active.text);
  _picture->set_texture(_mood_texture(_active.mood.empty() ? "smile" : _active.mood));
  // Only "next" steps have the button; a "click" step moves on through _filter when the target is
  // clicked.
  _next->set_visible(_active.mode == "next");
  _next->set_text(is_last_step(_active.id) ? Lang::t("Got it", "เข้าใจแล้ว") : Lang::t("Next", "ถัดไป"));
  _skip->set_text(Lang::t("Skip tutorial", "ข้ามบทแนะนำ"));
  // A box left open on the previous step would carry that lesson's wording and cover the new step.
  _close_skip_box();
  _arrow_for = {};  // a new step: the arrow's side is chosen again
  // Must come before _update_hole, because _layout_panel does nothing while the overlay is hidden.
  _overlay->set_visible(true);
  // The pause is claimed only if the tree was running. If something else had paused it,
  // _paused_by_us stays as it was and this step does not take over that pause.
  if (_active.pause && !tree().paused()) {
    tree().set_paused(true);
    _paused_by_us = true;
  }
  _update_hole();
  // _update_hole has already placed the panel once; this is a second, deferred pass. The flag
  // keeps several fills before it runs down to one queued call, and it is cleared first so that a
  // later fill can queue again.
  if (!_layout_queued) {
    _layout_queued = true;
    call_deferred([this] {
      _layout_queued = false;
      _layout_panel();
    });
  }
}

// Called for a new step and then every frame while the overlay shows, so hole, blockers, ring and
// panel follow a target that moves and a view that changes size.
void TutorialManager::_update_hole() {
  if (!_overlay || _active.empty()) return;
  const Rect2 view = _visible_rect();
  _overlay->set_size(view.size);
  _veil->set_size(view.size);
  _ring->set_size(view.size);
  _skip_box->set_size(view.size);
  // A step without a target only talks: no hole, everything blocked, the panel in the middle.
  if (_active.target.empty()) {
    _target_rect = {};
    _hole = {};
  } else {
    _target_rect = _target_rect_of(_active.target);
    // The target has no area at the moment, so there is nothing to point at. Leaving here also
    // keeps the blockers and the veil from being set up around an empty rectangle.
    if (!_target_rect.has_area()) {
      _hide();
      return;
    }
    // The hole is a little larger than the target and cut to the view. _target_rect keeps the
    // uncut, ungrown size, and that is what _filter tests clicks against.
    _hole = _target_rect.grow(HOLE_GROW).intersection(view);
  }
  const float w = view.size.x, h = view.size.y;
  if (_hole.has_area()) {
    const Vec2 a = _hole.position, b = _hole.end();
    // The top and bottom blockers take the full width, the side ones only the hole's height, so
    // they meet without overlapping. In a 1280 by 720 view with a 200 by 60 hole at (300, 100):
    // the top is 100 high, the bottom starts at 160 and is 560 high, the left is 300 wide, the
    // right starts at 500 and is 780 wide.
    _dims[0]->set_rect({0, 0, w, a.y});
    _dims[1]->set_rect({0, b.y, w, std::max(0.0f, h - b.y)});
    _dims[2]->set_rect({0, a.y, a.x, _hole.size.y});
    _dims[3]->set_rect({b.x, a.y, std::max(0.0f, w - b.x), _hole.size.y});
  } else {
    // Without a hole the first blocker covers the view and the others shrink to nothing, so no
    // strip from the last step remains.
    _dims[0]->set_rect({0, 0, w, h});
    for (int i = 1; i < 4; ++i) _dims[i]->set_rect({0, 0, 0, 0});
  }
  // A hole cut away entirely by the view may still carry a position; veil and ring get a plain
  // empty rectangle instead.
  _veil->set_hole(_hole.has_area() ? _hole : Rect2{});
  _ring->hole = _hole.has_area() ? _hole : Rect2{};
  // The arrow's side is chosen when the hole moves, not every frame, so that it never wanders
  // with what moves on the screen.
  if (_hole.has_area() && (_hole.position - _arrow_for.position).length() + (_hole.size - _arrow_for.size).length() > 2) {
    // Updated only when the change in position plus the change in size exceeds 2 px. Slow drift
    // therefore adds up against the last chosen hole and is noticed in the end, while a tremble of
    // a pixel is not.
    _arrow_for = _hole;
    _ring->side = _arrow_side();
  }
  _ring->queue_redraw();
  // Comes last because the panel has to avoid both the new hole and the arrow on its newly chosen
  // side.
  _layout_panel();
}

Ring::Side TutorialManager::_arrow_side() const {
  const Rect2 view = _visible_rect();
  const Ring::Side first = Ring::first_side(_hole, view.size.y);
  // With no screen to look at there is nothing to avoid, so the plain rule by halves decides.
  if (!is_inside_tree() || !tree().current_screen()) return first;
  // The arrow keeps clear of what the screen shows, its texts too ("for rewards" on a card under
  // the button it points at): the first side, then the other one across, then left and right.
  const ScreenMarks marks = marks_of(tree().current_screen());
  const Ring::Side other = first == Ring::Side::Below ? Ring::Side::Above : Ring::Side::Below;
  const std::vector<Ring::Side> sides{first, other, Ring::Side::Left, Ring::Side::Right};
  // Filled in the same order as sides, so the index that clearest returns picks the side directly.
  std::vector<Rect2> places;
  for (Ring::Side s : sides) places.push_back(Ring::arrow_reach(_hole, s));
  MarkWeights w;
  // Texts count for the arrow, unlike for the panel, which uses the default weights.
  w.texts = 1;
  return sides[clearest(places, marks, {}, w, view)];
}

void TutorialManager::_layout_panel() {
  // Nothing to place before the build or while hidden; _update_hole calls this without checking.
  if (!_panel || !_overlay || !_overlay->is_visible() || !_panel->is_visible()) return;
  const Vec2 view = _visible_rect().size;
  // The size is taken anew each time, so the panel shrinks again after a long text or when Next is
  // hidden.
  const Vec2 s = _panel->get_combined_minimum_size();
  _panel->set_size(s);
  if (!_hole.has_area()) {
    _panel->set_position({std::round((view.x - s.x) * 0.5f), std::round((view.y - s.y) * 0.5f)});
    return;
  }
  // The panel keeps clear of the control it points at and its arrow, of the title of any open
  // window and of what the screen marks to be kept clear (what the lessons talk about). The places
  // it tries, in order: above or below the hole (the far side of the screen first), then those to
  // the left and to the right (then nearer the side edges), then the middle rows, then rows
  // between; where none is clear, the one that hides least. Texts in general do not count: they
  // move (a fight's numbers) and the panel would wander with them.
  const ScreenMarks marks = is_inside_tree() ? marks_of(tree().current_screen()) : ScreenMarks{};
  const float top = PANEL_EDGE, bottom = view.y - PANEL_EDGE - s.y, middle = (view.y - s.y) * 0.5f;
  // The top row comes first only if the hole lies in the lower half and starts low enough for the
  // panel to fit above it. With a panel 180 high in a view 720 high, the hole must start at 270 or
  // lower; the rows are then 28, 512 and 270.
  const bool hole_low = _hole.center().y > view.y * 0.5f && _hole.position.y >= s.y + PANEL_CLEARANCE;
  std::vector<float> rows{hole_low ? top : bottom, hole_low ? bottom : top, middle};
  for (float y = top + PANEL_ROW_STEP; y < bottom; y += PANEL_ROW_STEP) rows.push_back(y);
  // Centre, left, right, then closer to either edge. For a panel 590 wide in a 1280 view the x
  // values are 345, 28, 662, 8 and 682.
  const float columns[] = {(view.x - s.x) * 0.5f, PANEL_EDGE, view.x - PANEL_EDGE - s.x, PANEL_NEAR_EDGE,
                           view.x - PANEL_NEAR_EDGE - s.x};
  std::vector<Rect2> places;
  // Rows are the outer loop, so all five columns of a preferred row come before the next row.
  for (float y : rows)
    for (float x : columns) places.push_back({{std::round(x), std::round(y)}, s});
  // The hole gets a further margin here, on top of the growth it already has. The arrow's area
  // depends on _ring->side, which must therefore be chosen before this runs.
  const std::vector<Rect2> keep{_hole.grow(HOLE_GROW), Ring::arrow_reach(_hole, _ring->side)};
  _panel->set_position(places[clearest(places, marks, keep, {}, {{0, 0}, view})].position);
}

render::TexturePtr TutorialManager::_mood_texture(std::string_view mood) {
  // An unknown mood becomes "smile" before the cache is searched, so such moods share one entry
  // and no file is looked up for them.
  const bool known = std::find(MOODS.begin(), MOODS.end(), mood) != MOODS.end();
  const std::string name = known ? std::string(mood) : std::string("smile");
  if (auto it = _mood_cache.find(name); it != _mood_cache.end()) return it->second;
  render::TexturePtr tex = render::TextureCache::shared().get(std::string(ORLU_DIR) + "orlu_" + name + ".png");
  _mood_cache.emplace(name, tex);
  return tex;
}

// ---------------------------------------------------------------------------------------------
// The skip box

bool TutorialManager::_skip_box_open() const { return _skip_box && _skip_box->is_visible(); }

void TutorialManager::_open_skip_box() {
  // The wording depends on the active step's lesson, so without a step there is nothing to ask.
  if (!_skip_box || _active.empty()) return;
  // Only the basics lesson offers a permanent skip; for another lesson the box just offers to stop
  // it or carry on.
  const bool basics = _active.lesson_or_basics() == BASICS;
  _skip_title->set_text(basics ? Lang::t("Skip the tutorial?", "ข้ามบทแนะนำไหม?")
                               : Lang::t("Stop this lesson?", "หยุดบทเรียนนี้ไหม?"));
  // A player who is not signed in gets the basics text without the welcome gift.
  const bool offline = !backend::Backend::instance().is_signed_in();
  _skip_body->set_text(
      basics && offline
          ? Lang::t("Skip for now hides it until you restart the game. Skip forever turns the automatic tutorial off. "
                    "You can always finish it later with Orlu in town.",
                    "ข้ามไปก่อน จะซ่อนไว้จนกว่าคุณจะเปิดเกมใหม่ ข้ามถาวร จะปิดบทแนะนำอัตโนมัติ "
                    "คุณกลับมาเรียนให้จบกับออร์ลูในเมืองได้เสมอ")
      : basics ? Lang::t("Skip for now hides it until you restart the game. Skip forever turns the automatic tutorial off. "
                       "You can always finish it later with Orlu in town and still get the welcome gift.",
                       "ข้ามไปก่อน จะซ่อนไว้จนกว่าคุณจะเปิดเกมใหม่ ข้ามถาวร จะปิดบทแนะนำอัตโนมัติ "
                       "คุณกลับมาเรียนให้จบกับออร์ลูในเมืองได้เสมอ และยังได้รับของขวัญต้อนรับ")
             : Lang::t("You can start it again any time from Orlu in town.",
                       "คุณเริ่มบทเรียนนี้ใหม่ได้ทุกเมื่อจากออร์ลูในเมือง"));
  _skip_later->set_text(basics ? Lang::t("Skip for now", "ข้ามไปก่อน") : Lang::t("Stop lesson", "หยุดบทเรียน"));
  _skip_forever->set_text(Lang::t("Skip forever", "ข้ามถาวร"));
  // Set both ways each time, since the same box serves every lesson and would otherwise keep the
  // last one's buttons.
  _skip_forever->set_visible(basics);
  _keep->set_text(Lang::t("Keep learning", "เรียนต่อ"));
  _skip_box->set_visible(true);
}

void TutorialManager::_close_skip_box() {
  if (_skip_box) _skip_box->set_visible(false);
}

// ---------------------------------------------------------------------------------------------
// Toast, pause, input

void TutorialManager::_say(const std::string& text, double seconds) {
  if (!is_inside_tree()) return;
  // Made on the first message, and as a child of the manager instead of the overlay, so a toast
  // can show while the overlay is hidden.
  if (!_toast) {
    _toast = make_child<ui::PanelContainer>("Toast");
    _toast->add_theme_stylebox_override("panel", navy_box(14));
    _toast->set_mouse_filter(ui::MouseFilter::Ignore);
    _toast_label = make_label(_toast, std::string{}, "Text", 18, UIKit::CREAM);
    _toast_label->set_custom_minimum_size({TOAST_MIN, 0});
    _toast_label->set_horizontal_alignment(render::HAlign::Center);
  }
  _toast_label->set_text(text);
  // Drops the previous message's size before the new minimum is taken. The size must be final
  // before _place_toast, which reads it.
  _toast->set_size({0, 0});
  const Vec2 s = _toast->get_combined_minimum_size();
  _toast->set_size(s);
  _place_toast();
  _toast->set_modulate({1, 1, 1, 0});
  _toast->set_visible(true);
  // The earlier message's tween would otherwise go on changing the alpha and hide the new toast
  // too soon.
  _toast_fade.kill();
  auto set_alpha = [](ui::PanelContainer* p, float a) { p->set_modulate({1, 1, 1, a}); };
  engine::Tween& tw = tree().create_tween(this);
  tw.set_real_time(true);
  tw.tween_property(_toast, set_alpha, 0.0f, 1.0f, TOAST_FADE_IN);
  tw.tween_interval(seconds);
  tw.tween_property(_toast, set_alpha, 1.0f, 0.0f, TOAST_FADE_OUT);
  tw.tween_callback([this] { _toast->set_visible(false); });
  // Kept so that the next _say or _follow_toast can stop this fade.
  _toast_fade = tw;
}

// Moves the toast to the best place in any case; the result only tells whether that place hides
// nothing.
bool TutorialManager::_place_toast() {
  if (!_toast || !is_inside_tree()) return false;
  const Vec2 s = _toast->size();
  // Centred 78 px below the top unless that hides a window's title, what the screen marks to be
  // kept clear, a text or a scroll bar (the hero page's top row): then the first place lower down,
  // or over the middle of either half of the view, that hides nothing, or the one that hides least.
  const Rect2 view = _visible_rect();
  std::vector<Rect2> places;
  // Centred first, then over the middle of the left or the right half.
  for (float middle : {0.5f, 0.25f, 0.75f}) {
    // Keeps the toast 28 px inside the view. The inner max is needed because std::clamp requires
    // its upper bound not to be below the lower one, which a toast wider than the view would
    // break. A toast 448 wide in a 1280 view gets x = 416, 96 and 736.
    const float x = std::round(std::clamp(view.size.x * middle - s.x * 0.5f, PANEL_EDGE, std::max(PANEL_EDGE, view.size.x - PANEL_EDGE - s.x)));
    // The places.empty() test lets the first one through even if the view is too low for the
    // toast, so there is always a place to choose. For a toast 60 high in a view 720 high, y runs
    // from 78 to 622.
    for (float y = TOAST_TOP; y + s.y <= view.size.y - PANEL_EDGE || places.empty(); y += TOAST_STEP) places.push_back({{x, y}, s});
  }
  std::vector<Rect2> keep;
  // The toast must not cover the panel either, but only while the overlay shows it.
  if (_overlay && _overlay->is_visible() && _panel) keep.push_back(_panel->global_rect());
  MarkWeights w;
  w.texts = 1;
  const ScreenMarks marks = tree().current_screen() ? marks_of(tree().current_screen()) : ScreenMarks{};
  const Rect2 place = places[clearest(places, marks, keep, w, view)];
  _toast->set_position(place.position);
  return hidden_by(place, marks, keep, w, view) <= 0;
}

void TutorialManager::_follow_toast() {
  // A window opened under the toast since it was placed (Orlu's guide): the toast moves off what it
  // now hides, or, where no place is clear any more, steps aside at once.
  if (!_toast || !_toast->is_visible() || !is_inside_tree() || !tree().current_screen()) return;
  MarkWeights w;
  w.texts = 1;
  // Checked with the same weights as the placing, but without the panel in the keep list, so the
  // panel alone does not set the toast moving.
  if (hidden_by(_toast->rect(), marks_of(tree().current_screen()), {}, w, _visible_rect()) <= 0) return;
  if (_place_toast()) return;
  // Stopped before hiding, so no fade goes on running on a toast that has stepped aside.
  _toast_fade.kill();
  _toast->set_visible(false);
}

void TutorialManager::_release_pause() {
  // Ends only a pause that _fill_panel began. The flag is cleared even outside the tree, so an old
  // claim cannot lift a later pause that belongs to something else.
  if (_paused_by_us && is_inside_tree()) tree().set_paused(false);
  _paused_by_us = false;
}

// True means the event is used up here, false lets it go on. While the skip box is open everything
// passes, so its own buttons work.
bool TutorialManager::_filter(engine::InputEvent& event) {
  if (_disabled || _active.empty() || !_overlay || !_overlay->is_visible() || _skip_box_open()) return false;
  if (auto* key = event.as<engine::KeyEvent>()) {
    if (!key->pressed) return false;
    const engine::Keycode k = key->keycode;
    // The event is taken, so the same key press does not also act on a button or the screen
    // behind.
    if (_active.mode == "next" && (k == engine::keys::ENTER || k == engine::keys::KP_ENTER || k == engine::keys::SPACE)) {
      _advance();
      return true;
    }
    // A step may name keys that do the same as clicking its target. The key is passed on so that
    // the screen still reacts to it. Steps with an "until" do not advance here.
    if (_active.mode == "click" && _active.until.empty() &&
        std::find(_active.keys.begin(), _active.keys.end(), k) != _active.keys.end()) {
      _advance_later();
      return false;
    }
    // Every other key press is held back during a step, so shortcuts cannot lead the player away
    // from it; F11 alone gets through.
    return k != engine::keys::F11;
  }
  if (auto* b = event.as<engine::PointerButtonEvent>()) {
    // Counts on release, within the target itself and not the wider hole. The event is not taken,
    // so the control under the pointer gets its click too.
    if (_active.mode == "click" && _active.until.empty() && !b->pressed && b->button == engine::MouseButton::Left &&
        _target_rect.has_point(b->pos))
      _advance_later();
  }
  return false;
}

void TutorialManager::_process(double) {
  if (_disabled) return;
  // The tree's real frame time is used in place of the argument; the ring, the picture's sway and
  // the polling all run on it.
  const double dt = tree().stats().real_delta;
  _time += dt;
  if (_overlay && _overlay->is_visible() && !_active.empty()) {
    _ring->_t += dt;
    // Rocks the picture by 0.05 rad, almost 3 degrees, to either side, about every 2.9 seconds.
    _picture->set_rotation(0.05f * float(std::sin(2.2 * _time)));
    _update_hole();
    _ring->queue_redraw();
  }
  _poll += dt;
  // The tiny tolerance keeps rounding in the summed frame times from delaying a tick by a frame.
  // The counter restarts at 0 and drops any excess, so a long frame gives one tick, not several.
  if (_poll >= TICK_SECONDS - 1e-9) {
    _poll = 0;
    _tick();
  }
  // Outside the overlay's condition because a toast can be showing without a step, and after _tick
  // so that it sees what the tick has changed.
  _follow_toast();
}

}  // namespace torlune::screens::tutorial
