/*
 * Runs the lobby mascot from one clock: each frame advances the timers for badge, bubble and
 * blink, moves the text labels to match, and asks for a redraw. Drawing then derives the figure's
 * place from the same clock, so the painted shapes and the labels stay together. The bubble and
 * badge are split between the two passes: labels carry the words, while the shapes behind them are
 * painted here. A click drops the current bubble and opens the guide on the helper's parent, which
 * is also where the helper looks to learn whether the guide is open.
 */
#include "screens/tutorial/orlu_helper.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "backend/backend.hpp"
#include "render/canvas_layer.hpp"
#include "screens/tutorial/clear_spot.hpp"
#include "screens/tutorial/orlu_guide.hpp"
#include "screens/tutorial/tutorial_drawing.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/label.hpp"

namespace torlune::screens::tutorial {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr Color GOLD{0.96f, 0.78f, 0.33f, 1};
// The text always wraps at this width, so with the margins of 12 on either side each bubble is 214
// wide and only its height varies.
constexpr float BUBBLE_WRAP = 190;
constexpr Vec2 BUBBLE_MARGIN{12, 9};
// Offsets from the figure's centre as fractions of its size: -0.46 on a figure 120 wide is about
// 55 to the left. There must be one place for each entry of _sparkles, since both are walked with
// the same index.
constexpr std::array<Vec2, 8> SPARKLE_PLACES{{{-0.46f, -0.28f}, {-0.3f, 0.02f}, {0.44f, -0.3f}, {0.3f, 0.3f},
                                              {-0.12f, -0.47f}, {0.12f, 0.42f}, {0.48f, 0.04f}, {-0.4f, 0.32f}}};

// Rotates a point about the origin by an angle in radians; as y grows downwards here, a positive
// angle turns clockwise on screen.
Vec2 turn(Vec2 p, float a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }

}  // namespace

// The generator starts from a constant seed, so blink gaps and sparkle timing follow the same
// sequence for each new helper. The helper itself stops the mouse to receive clicks, while its
// labels ignore it so they don't get in the way.
OrluHelper::OrluHelper() : Control("OrluHelper"), _rng(0x0271u) {
  set_mouse_filter(ui::MouseFilter::Stop);
  set_default_cursor_shape(ui::CursorShape::PointingHand);
  // The bubble stands above the figure, outside the helper's own rectangle: its text lives in a
  // box of its own size.
  _bubble_box = make_child<ui::Control>("BubbleBox");
  _bubble_box->set_mouse_filter(ui::MouseFilter::Ignore);
  _bubble_box->set_visible(false);
  _bubble_label = _bubble_box->make_child<ui::Label>(std::string{}, "Bubble");
  _bubble_label->set_font_size(14);
  _bubble_label->set_font_color({0.95f, 0.95f, 1.0f, 1});
  _bubble_label->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _bubble_label->set_mouse_filter(ui::MouseFilter::Ignore);
  _badge_label = make_child<ui::Label>("!", "Badge");
  _badge_label->set_font_size(20);
  _badge_label->set_font(services::UIFonts::heading_soft());
  _badge_label->set_font_color(Color::white());
  _badge_label->set_horizontal_alignment(ui::HAlign::Center);
  _badge_label->set_vertical_alignment(ui::VAlign::Center);
  _badge_label->set_mouse_filter(ui::MouseFilter::Ignore);
  _badge_label->set_visible(false);
}

// The text is chosen at the moment of the call, from the current language and sign-in state. The
// double modulo accepts negative indexes too: -1 gives 2, the last invitation.
std::string OrluHelper::invite(int index) {
  // Lesson gifts come by mail from the server: offline the invitations promise none.
  const bool offline = !backend::Backend::instance().is_signed_in();
  switch (((index % 3) + 3) % 3) {
    case 0:
      if (offline)
        return services::Lang::t("Psst! New here? Tap me and I'll walk you through your first fight!",
                                 "ชู่ว์! มาใหม่ใช่ไหม? แตะฉันแล้วฉันจะพาคุณผ่านการต่อสู้ครั้งแรกเอง!");
      return services::Lang::t("Psst! New here? Finish my First steps lesson and I'll mail you a gift: 10 summons!",
                               "ชู่ว์! มาใหม่ใช่ไหม? เรียนบท “ก้าวแรก” ของฉันให้จบ แล้วฉันจะส่งของขวัญไปให้ทางจดหมาย: อัญเชิญ 10 ครั้ง!");
    case 1:
      return services::Lang::t("Tap me to see all the lessons. I'll show you around!",
                               "แตะฉันเพื่อดูบทเรียนทั้งหมด ฉันจะพาเที่ยวเอง!");
    default:
      if (offline)
        return services::Lang::t("Lesson gifts come to your mailbox when you are signed in. Tap me to see the lessons!",
                                 "ของขวัญบทเรียนจะส่งไปที่กล่องจดหมายเมื่อเข้าสู่ระบบ แตะฉันเพื่อดูบทเรียน!");
      return services::Lang::t("A free gift is waiting for you. Finish First steps and check your mailbox!",
                               "มีของขวัญฟรีรอคุณอยู่ เรียนบท “ก้าวแรก” ให้จบแล้วเช็กกล่องจดหมายนะ!");
  }
}

// The lid closes over 0.06 s, stays shut until 0.11 s and opens over the next 0.09 s, ending at
// 0.2 s, the length of BLINK_SECONDS; change them together. At 0.03 s and again at 0.155 s it is
// half closed. The clamp keeps later times at fully open.
float OrluHelper::eyelid_closure(double b) {
  if (b < 0) return 0;
  if (b < 0.06) return float(b / 0.06);
  if (b < 0.11) return 1;
  return std::clamp(float(1.0 - (b - 0.11) / 0.09), 0.0f, 1.0f);
}

// The side is the smallest of the width, 96% of the height and 120: a rectangle of 130 x 100 gives
// 96, or about 104 when hovered. Width and height then pulse at different rates, which reads as
// breathing rather than zooming, and the height keeps the source picture's proportions.
Vec2 OrluHelper::figure_size(Vec2 rect, bool hovered, double t) {
  const float side = std::min({rect.x, 0.96f * rect.y, SIDE});
  const float scale = hovered ? 1.08f : 1.0f;
  const float breath = 1.0f + 0.018f * float(std::sin(2.6 * t));
  const float flutter = 1.0f + 0.012f * float(std::sin(7.0 * t));
  return {side * scale * flutter, side * scale * breath * SOURCE_SIZE.y / SOURCE_SIZE.x};
}

// The figure is centred across the control and hangs from its lower edge: its bottom rests 16
// above that edge (6 for the foot, 10 of air) and moves 5 either way with the bob. Growth on hover
// therefore goes upwards and sideways.
Rect2 OrluHelper::figure_rect() const {
  const Vec2 fs = figure_size(size(), _hovered(), _t);
  const float bob = 5.0f * float(std::sin(2.0 * _t));
  const Vec2 foot{size().x * 0.5f, size().y - 6};
  return {{foot.x - fs.x * 0.5f, foot.y - 10 - fs.y + bob}, fs};
}

void OrluHelper::_enter_tree() {
  set_anchor(ui::SIDE_LEFT, 0.845f, false);
  set_anchor(ui::SIDE_RIGHT, 0.975f, false);
  set_anchor(ui::SIDE_TOP, 0.52f, false);
  set_anchor(ui::SIDE_BOTTOM, 0.79f, false);
  // With zero offsets the rectangle is given by the anchors alone: 13% of the parent's width and
  // 27% of its height, so 166 x 194 in a parent of 1280 x 720.
  for (int s = 0; s < 4; ++s) set_offset(static_cast<ui::Side>(s), 0);
  set_z_index(3);
  set_tooltip_text(services::Lang::t("Orlu: your guide", "ออร์ลู: ผู้นำทางของคุณ"));
  add_to_group("tut_orlu");
  auto& cache = render::TextureCache::shared();
  _still = cache.get(STILL);
  // Cleared first because the node may enter a tree more than once, and frames would otherwise
  // pile up.
  _frames.clear();
  for (int i = 0; i < FRAME_COUNT; ++i) {
    auto f = cache.get(std::string(FRAME_DIR) + "f" + std::to_string(i) + ".png");
    // The animation is all or nothing: one missing frame empties the list and drawing falls back
    // to the still picture. The frame index in _draw is taken modulo FRAME_COUNT, so a partly
    // filled list would be read past its end.
    if (!f) {
      _frames.clear();
      break;
    }
    _frames.push_back(std::move(f));
  }
  for (std::size_t i = 0; i < _sparkles.size(); ++i) {
    Sparkle& s = _sparkles[i];
    s.at = SPARKLE_PLACES[i];
    // Random phases and speeds keep the sparkles from twinkling in step.
    s.phase = _rng.randf_range(0, 2 * std::numbers::pi);
    s.speed = _rng.randf_range(1.6, 2.8);
    s.size = float(_rng.randf_range(7, 11));
  }
  // Read once at entry, so the badge is right from the first frame instead of after the first
  // BADGE_REFRESH interval.
  _refresh_badge();
}

// Without a tutorial manager there is no badge, and as _step counts towards invitations only while
// the badge is on, no new bubbles either.
void OrluHelper::_refresh_badge() {
  const TutorialManager* t = TutorialManager::current();
  _badge = t != nullptr && t->has_pending();
}

// An active lesson alone is not enough: its overlay must exist and be visible as well.
bool OrluHelper::_lesson_showing() {
  const TutorialManager* t = TutorialManager::current();
  return t && !t->active().empty() && t->overlay() && t->overlay()->is_visible();
}

// Narrower than bubble_showing, which only tells whether a bubble is running. _step goes on
// counting the bubble's time while this returns false, so an invitation can run out unseen behind
// the guide.
bool OrluHelper::_bubble_drawn() const {
  // The invitation waits while the guide it invites to is open over the lobby, and while a
  // lesson's step speaks.
  auto* guide = get_parent() ? dynamic_cast<ui::Control*>(get_parent()->get_node(OrluGuide::DIALOG_NAME)) : nullptr;
  return bubble_showing() && !(guide && guide->is_visible()) && !_lesson_showing();
}

// Collects candidate positions in local units, compares them as screen rectangles and returns the
// one that clearest picks. The preferred spot puts the bubble's right edge 14 beyond the figure's
// and its bottom 16 above the figure's top, which leaves room for the tail of 12.
Vec2 OrluHelper::_bubble_spot(Vec2 box, Rect2 fig) const {
  const Vec2 above{fig.end().x + 14 - box.x, fig.position.y - 16 - box.y};
  auto* lobby = get_parent();
  // Without a parent or a tree there are no marks to avoid and no canvas to measure, so the
  // preferred spot is used as it is.
  if (!lobby || !is_inside_tree()) return above;
  const engine::Transform2D to_screen = get_global_transform();
  auto on_screen = [&](Vec2 at) {
    Rect2 r{to_screen.xform(at), {0, 0}};
    // All four corners are mapped and enclosed, so the result bounds the box even when the
    // transform scales or turns it.
    for (Vec2 c : {at + Vec2{box.x, 0}, at + Vec2{0, box.y}, at + box}) r = r.expand_to(to_screen.xform(c));
    return r;
  };
  const ScreenMarks marks = marks_of(lobby, this);
  // Above the figure first; then lower, just under each mark it meets, as long as it leaves the
  // figure's face free; then beside the figure, level with its head.
  std::vector<Vec2> spots{above};
  const engine::Transform2D to_local = to_screen.affine_inverse();
  const Rect2 first = on_screen(above);
  for (const auto* rects : {&marks.landmarks, &marks.texts})
    for (const Rect2& r : *rects) {
      if (!r.intersects(first)) continue;
      // Converts the mark's lower edge back to local units and leaves a gap of 6 under it; only y
      // is used, so the x passed in is arbitrary.
      const float top = to_local.xform(Vec2{0, r.end().y}).y + 6;
      // The bubble may reach at most 30% down the figure. With the figure's top at 60 and a height
      // of 120 the limit is 96: a bubble 60 high starting at 26 ends at 86 and is kept, one
      // starting at 46 ends at 106 and is dropped.
      if (top + box.y <= fig.position.y + 0.3f * fig.size.y) spots.push_back({above.x, top});
    }
  // This spot is added in every case, so there is an alternative even when nothing lower fits
  // under a mark.
  spots.push_back({fig.position.x + 0.3f * fig.size.x - box.x, fig.position.y + 0.45f * fig.size.y - box.y});
  std::vector<Rect2> places;
  // Places must stay in the same order as spots, because the index found among the places selects
  // the spot to return.
  for (Vec2 s : spots) places.push_back(on_screen(s));
  MarkWeights w;
  w.texts = 1;
  return spots[clearest(places, marks, {}, w, {{0, 0}, render::canvas_size(tree())})];
}

// Timers advance first and the labels are placed afterwards, so they match the clock that the
// following draw will use.
void OrluHelper::_step(double dt) {
  _t += dt;
  _badge_clock += dt;
  if (_badge_clock > BADGE_REFRESH) {
    _badge_clock = 0;
    _refresh_badge();
  }
  // A running bubble and the wait for the next one never count down together. The wait also stands
  // still while the badge is off or a lesson speaks, so the 40 s begin only when the 6.5 s bubble
  // has ended.
  if (_bubble_left > 0) {
    _bubble_left -= dt;
    if (_bubble_left <= 0) {
      _bubble_left = 0;
      _bubble_text.clear();
    }
  } else if (_badge && !_lesson_showing()) {
    _next_bubble -= dt;
    if (_next_bubble <= 0) {
      _bubble_text = invite(_invite);
      _bubble_left = BUBBLE_SECONDS;
      _invite = (_invite + 1) % 3;
      _next_bubble = BUBBLE_GAP;
      // Forgets the last place, so that the new text, which may be taller, gets a spot chosen for
      // its own size.
      _spot.reset();
    }
  }
  if (_blink >= 0) {
    _blink += dt;
    if (_blink > BLINK_SECONDS) {
      _blink = -1;
      // Four times in five the next blink comes after 2.8 to 5.5 s; otherwise it follows after
      // 0.25 s, which looks like a double blink.
      _next_blink = _rng.randf() < 0.8 ? _rng.randf_range(2.8, 5.5) : 0.25;
    }
  } else {
    _next_blink -= dt;
    if (_next_blink <= 0) _blink = 0;
  }

  // The labels follow the drawing.
  const Rect2 fig = figure_rect();
  const bool bubble = _bubble_drawn();
  _bubble_box->set_visible(bubble);
  if (bubble) {
    if (_bubble_label->text() != _bubble_text) _bubble_label->set_text(_bubble_text);
    // The width has to be set before the minimum size is read, because the height of wrapped text
    // depends on it; the second set_size then applies the measured height.
    _bubble_label->set_size({BUBBLE_WRAP, 0});
    const Vec2 ts{BUBBLE_WRAP, _bubble_label->get_combined_minimum_size().y};
    _bubble_label->set_size(ts);
    const Vec2 box = ts + BUBBLE_MARGIN * 2.0f;
    // The spot is taken from the figure at rest (without its bob), then bobs by 2 sin(3t).
    if (!_spot) _spot = _bubble_spot(box, {{fig.position.x, fig.position.y - 5.0f * float(std::sin(2.0 * _t))}, fig.size});
    const Vec2 at = *_spot + Vec2{0, 5.0f * float(std::sin(2.0 * _t)) + 2.0f * float(std::sin(3.0 * _t))};
    _bubble_box->set_rect({at, box});
    _bubble_label->set_position(BUBBLE_MARGIN);
    // Fades in over the first 0.3 s and out over the last 0.4 s; 0.15 s after the start, or 0.2 s
    // before the end, the opacity is one half. It is stored in the box's modulate, where
    // _draw_bubble reads it back for the painted shapes.
    const float f = std::clamp(std::min(float((BUBBLE_SECONDS - _bubble_left) / 0.3), float(_bubble_left / 0.4)), 0.0f, 1.0f);
    _bubble_box->set_modulate({1, 1, 1, f});
  }
  // The label also depends on the still picture, since _draw paints nothing without it and a lone
  // "!" would be left hanging.
  _badge_label->set_visible(_badge && _still);
  if (_badge) {
    // The same centre formula stands in _draw_badge and the two must change together, or the "!"
    // drifts off its red disc. On a figure of 120 x 120 it lies 14.4 in from the right edge and
    // 19.2 below the top.
    const Vec2 c{fig.end().x - 0.12f * fig.size.x, fig.position.y + 0.16f * fig.size.y + 2.0f * float(std::sin(6.0 * _t))};
    _badge_label->set_rect({c - Vec2{13, 14}, {26, 26}});
  }
  queue_redraw();
}

// Prefers the tree's real frame time and falls back to the delta passed in when that is not
// positive.
void OrluHelper::_process(double delta) { _step(tree().stats().real_delta > 0 ? tree().stats().real_delta : delta); }

// Ends the bubble at once and sets the wait to 60 s, longer than the usual 40 s, as the player has
// just answered the invitation. The order of invitations carries on where it was.
void OrluHelper::_clicked() {
  _bubble_left = 0;
  _bubble_text.clear();
  _spot.reset();
  _next_bubble = CLICK_GAP;
  OrluGuide::open(parent_control());
}

// Both press and release of the left button are consumed, but only the release opens the guide.
// Other buttons and pointer motion are left for others to handle.
void OrluHelper::gui_input(engine::InputEvent& event) {
  auto* b = event.as<engine::PointerButtonEvent>();
  if (!b || b->button != engine::MouseButton::Left) return;
  event.accept();
  if (!b->pressed) _clicked();
}

void OrluHelper::_draw(render::Canvas& canvas) {
  // The still picture is required even when the animation frames have loaded.
  if (!_still) return;
  const Vec2 foot{size().x * 0.5f, size().y - 6};
  // Taken without hover or breathing, so the shadow and glow don't pulse along with the figure's
  // size.
  const float side = std::min({size().x, 0.96f * size().y, SIDE});
  const bool hovered = _hovered();
  const Rect2 fig = figure_rect();
  const float bob = 5.0f * float(std::sin(2.0 * _t));

  // Shadow, shrinking as the figure rises.
  const float k = 1.0f - (bob + 5.0f) / 90.0f;
  {
    std::vector<Vec2> pts;
    for (int i = 0; i < 24; ++i) {
      const float a = 2 * PI * float(i) / 24;
      pts.push_back(foot + Vec2{std::cos(a) * 0.26f * side * k, std::sin(a) * 7 * k});
    }
    canvas.draw_colored_polygon(pts, {0, 0, 0, 0.28f});
  }
  // Glow.
  const float g = 0.5f + 0.5f * float(std::sin(1.8 * _t));
  const Vec2 glow_at = fig.center() + Vec2{0, 0.05f * fig.size.y};
  // Five discs laid over each other, from 0.62 down to 0.26 of the side, add up to a glow that is
  // brightest in the middle.
  for (int i = 0; i < 5; ++i)
    canvas.draw_circle(glow_at, side * (0.62f - 0.09f * float(i)),
                       {1.0f, 0.86f, 0.45f, (0.035f + 0.02f * g) * (1 + 0.3f * float(i))}, true, -1, true);

  // The figure, turned and mirrored about its centre.
  const float sway = 0.045f * float(std::sin(1.5 * _t));
  // From here the origin is the figure's centre and x is flipped, so the picture and its eyelids
  // are drawn in local coordinates and mirror together.
  canvas.draw_set_transform(fig.center(), sway, {-1, 1});
  const Color tint = hovered ? Color{1.1f, 1.1f, 1.1f, 1} : Color::white();
  const Rect2 local{fig.size * -0.5f, fig.size};
  if (!_frames.empty()) {
    // At 8 frames a second the loop of 8 lasts one second: at 1.3 s the product is 10.4, which
    // gives frame 2. Eyelids are painted only over the still picture, in the other branch.
    canvas.draw_texture_rect(_frames[std::size_t(int(_t * FRAME_FPS) % FRAME_COUNT)], local, false, tint);
  } else {
    canvas.draw_texture_rect(_still, local, false, tint);
    const float closure = eyelid_closure(_blink);
    if (closure > 0.01f) _draw_eyelids(canvas, fig.size, closure);
  }
  // The transform must be reset before the sparkles, bubble and badge, which use the control's own
  // coordinates and would otherwise come out displaced and mirrored.
  canvas.draw_set_transform({0, 0});

  // Sparkles.
  for (const Sparkle& s : _sparkles) {
    // Negative sines are cut to zero, which keeps each sparkle dark for half its cycle and keeps
    // pow from getting a negative base, for which it would give NaN. The exponent sharpens the
    // flash: a sine of 0.5 yields a strength of about 0.33.
    const float strength = std::pow(std::max(0.0f, float(std::sin(s.speed * _t + s.phase))), 1.6f);
    if (strength < 0.04f) continue;
    const Vec2 c = fig.center() + Vec2{s.at.x * fig.size.x, s.at.y * fig.size.y};
    const float r = s.size * (0.55f + 0.6f * strength);
    canvas.draw_circle(c, 1.25f * r, {1.0f, 0.86f, 0.4f, 0.22f * strength}, true, -1, true);
    fill_star(canvas, c, 4, r, 0.2f * r, {1.0f, 0.9f, 0.5f, 0.95f * strength});
    canvas.draw_circle(c, 0.22f * r, {1.0f, 1.0f, 0.95f, strength}, true, -1, true);
  }
  if (_bubble_drawn()) _draw_bubble(canvas, fig);
  if (_badge) _draw_badge(canvas, fig, fig.size);
}

// Expects the transform set by _draw. Eye positions are pixels of the 421 x 420 source, so they
// are measured from its centre and scaled to the drawn size: the eye at (246, 176) lies 35.5 right
// and 34 above the centre before scaling and mirroring.
void OrluHelper::_draw_eyelids(render::Canvas& canvas, Vec2 fig, float closure) {
  const Vec2 f{fig.x / SOURCE_SIZE.x, fig.y / SOURCE_SIZE.y};
  const Vec2 centre_src{210.5f, 210.0f};
  for (Vec2 eye : EYES) {
    const Vec2 c{(eye.x - centre_src.x) * f.x, (eye.y - centre_src.y) * f.y};
    // The lid is 18% larger than the eye, so no rim shows around it when shut.
    const Vec2 r{EYE_RADIUS.x * f.x * 1.18f, EYE_RADIUS.y * f.y * 1.18f};
    std::vector<Vec2> lid;
    // The cap is the lid's lower edge, sliding from the top of the ellipse to its bottom. Points
    // below it are raised to it, so a closure of 0.5 puts the cap at 0 and fills just the upper
    // half.
    const float cap = -r.y + 2 * r.y * closure;
    for (int i = 0; i < 20; ++i) {
      const float a = 2 * PI * float(i) / 20;
      Vec2 p{std::cos(a) * r.x, std::min(std::sin(a) * r.y, cap)};
      lid.push_back(c + turn(p, EYE_TILT));
    }
    canvas.draw_colored_polygon(lid, FUR);
    // The lash line appears only when the eye is nearly shut; it spans 90% of the lid's half-width
    // either way and sags in the middle.
    if (closure > 0.6f) {
      std::vector<Vec2> lash;
      for (int i = 0; i < 9; ++i) {
        const float s = float(i) / 8;
        const Vec2 p{-0.9f * r.x + 1.8f * r.x * s, 0.1f * r.y + 0.28f * r.y * std::sin(PI * s)};
        lash.push_back(c + turn(p, EYE_TILT));
      }
      canvas.draw_polyline(lash, LASH, 3.2f * fig.x / SOURCE_SIZE.x, true);
    }
  }
}

// Position and opacity come from the box that _step placed, so the shape and its text move and
// fade as one.
void OrluHelper::_draw_bubble(render::Canvas& canvas, Rect2 fig) {
  const float f = _bubble_box->modulate().a;
  const Rect2 box = _bubble_box->rect();
  const Color fill{0.06f, 0.09f, 0.19f, 0.95f * f};
  const Color edge{GOLD.r, GOLD.g, GOLD.b, f};
  const auto outline = Ring::_rounded(box, 12);
  canvas.draw_colored_polygon(outline, fill);
  canvas.draw_polyline(outline, edge, 2, true, true);
  float x0 = fig.center().x - 0.05f * fig.size.x;
  // The tail points at the figure but stays 22 from either side, so its base, 8 to each side,
  // keeps clear of the corners rounded by 12. The clamp needs a box at least 44 wide, which the
  // fixed wrap width ensures.
  x0 = std::clamp(x0, box.position.x + 22, box.end().x - 22);
  const float y = box.end().y;
  // The base starts 1 above the box's lower edge so that the fill covers the border there. Only
  // the two slanted sides get an edge line, which makes the tail open into the bubble.
  const Vec2 tail[3] = {{x0 - 8, y - 1}, {x0 + 8, y - 1}, {x0 + 2, y + 12}};
  canvas.draw_colored_polygon(tail, fill);
  const Vec2 left[2] = {tail[0], tail[2]};
  const Vec2 right[2] = {tail[1], tail[2]};
  canvas.draw_polyline(left, edge, 2, true);
  canvas.draw_polyline(right, edge, 2, true);
}

// Paints just the discs and the pale ring; the "!" is the label that _step moves to the same
// centre.
void OrluHelper::_draw_badge(render::Canvas& canvas, Rect2 fig, Vec2 fig_size) {
  const Vec2 c{fig.end().x - 0.12f * fig_size.x, fig.position.y + 0.16f * fig_size.y + 2.0f * float(std::sin(6.0 * _t))};
  canvas.draw_circle(c, 15, {0.1f, 0.02f, 0.02f, 0.55f}, true, -1, true);
  canvas.draw_circle(c, 13, {0.9f, 0.16f, 0.14f, 1}, true, -1, true);
  canvas.draw_circle(c, 12, {1.0f, 0.85f, 0.8f, 0.9f}, false, 2, true);
}

}  // namespace torlune::screens::tutorial
