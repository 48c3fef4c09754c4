/*
 * Runs the stage map of one chapter in one mode: it turns stage data and progress into twelve
 * medals, joins them with a dashed route and leads from a pressed medal through the team window to
 * the battle. The chapter and mode are settled first in _ready, since the medals, switch and notes
 * depend on them; a change of mode loads the screen anew instead of updating them. _layout places
 * the medals and the route is computed from their positions. The window pointer, the pending-start
 * flag and the fade's leaving state keep actions from overlapping. Back, home and battle leave
 * through the fade, while the mode switch and the mall change screens directly.
 */
#include "screens/adventure/stage_select.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "backend/backend.hpp"
#include "core/log.hpp"
#include "data/monster_rules.hpp"
#include "data/repeat_run.hpp"
#include "data/stage_db.hpp"
#include "data/stage_progress.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/kit/drawn_text.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/adventure/map_painting.hpp"
#include "screens/kit/scene_fade.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "screens/adventure/stage_popup_parts.hpp"
#include "screens/adventure/stage_team_popup.hpp"
#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "services/music_manager.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/home_medallion.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using data::StageDB;
using data::StageProgress;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

// Indexed by chapter - 1, then stage number - 1. The pairs are fractions of the screen's width and
// height and mark the centre of a medal's circle, not the corner of its control.
const std::array<std::array<Vec2, 12>, 3> StageSelect::STAGE_POSITIONS = {{
    {{{0.121f, 0.755f}, {0.2f, 0.61f}, {0.17f, 0.42f}, {0.365f, 0.312f}, {0.3f, 0.62f}, {0.43f, 0.81f},
      {0.52f, 0.62f}, {0.572f, 0.42f}, {0.68f, 0.45f}, {0.78f, 0.6f}, {0.88f, 0.47f}, {0.832f, 0.275f}}},
    {{{0.11f, 0.74f}, {0.17f, 0.6f}, {0.16f, 0.4f}, {0.35f, 0.37f}, {0.31f, 0.56f}, {0.42f, 0.77f}, {0.5f, 0.63f},
      {0.53f, 0.42f}, {0.67f, 0.46f}, {0.75f, 0.62f}, {0.88f, 0.4f}, {0.8f, 0.22f}}},
    {{{0.155f, 0.785f}, {0.345f, 0.705f}, {0.525f, 0.645f}, {0.82f, 0.605f}, {0.265f, 0.545f}, {0.165f, 0.355f},
      {0.32f, 0.305f}, {0.445f, 0.395f}, {0.565f, 0.325f}, {0.68f, 0.39f}, {0.82f, 0.27f}, {0.875f, 0.135f}}},
}};

// The vector is the circle's centre within the picture and the last number its diameter, both in
// picture pixels; StageFace uses them to align art of different sizes. The normal entry must stay
// first because medal_art returns it for an unknown key.
const std::array<StageSelect::MedalArt, 4> StageSelect::MEDALS = {{
    {"normal", "medal_normal", {78.0f, 78.6f}, 154.8f},
    {"mini", "medal_mini", {79.0f, 90.7f}, 156.6f},
    {"boss", "medal_boss", {97.5f, 127.0f}, 180.0f},
    {"locked", "medal_locked", {78.0f, 79.5f}, 153.0f},
}};

namespace {

constexpr float PI = 3.14159265f;

// The reference points into the static table, so it stays valid after the call.
const StageSelect::MedalArt& medal_art(std::string_view key) {
  for (const auto& m : StageSelect::MEDALS)
    if (m.key == key) return m;
  return StageSelect::MEDALS[0];
}

render::TexturePtr medal_picture(std::string_view key) {
  return render::TextureCache::shared().get("assets/ui/stage/" + std::string(medal_art(key).file) + ".png");
}

// Kind colours of a drawn medal: dark and light ends of its face.
std::pair<Color, Color> kind_colours(std::string_view key) {
  // A key that matches none of these gets the green of a normal stage, in line with medal_art.
  if (key == "mini") return {{0.1f, 0.22f, 0.5f, 1}, {0.45f, 0.68f, 1.0f, 1}};
  if (key == "boss") return {{0.45f, 0.06f, 0.06f, 1}, {1.0f, 0.42f, 0.35f, 1}};
  if (key == "locked") return {{0.22f, 0.23f, 0.26f, 1}, {0.55f, 0.57f, 0.62f, 1}};
  return {{0.08f, 0.32f, 0.14f, 1}, {0.45f, 0.85f, 0.45f, 1}};
}

// Builds the medal from back to front: shadow, dark rim, gold ring, shaded face, highlight. The
// rim reaches 4 px beyond r, so callers pass a radius that much smaller than the size they want.
void drawn_medal(render::Canvas& canvas, Vec2 c, float r, std::string_view key, bool locked) {
  canvas.draw_circle(c + Vec2{0, 3}, r + 5, {0, 0, 0, 0.3f}, true, -1, true);
  canvas.draw_circle(c, r + 4, {0.12f, 0.08f, 0.04f, 1}, true, -1, true);
  // Ring of 40 gold segments, lit from the upper left.
  const float light = -2.356f;
  for (int i = 0; i < 40; ++i) {
    const float a0 = 2 * PI * i / 40, a1 = 2 * PI * (i + 1) / 40;
    // The light angle is -135 degrees, up and to the left with y pointing down. Brightness is 1
    // for a segment facing it, 0.5 at a right angle and 0 on the opposite side.
    const float lit = 0.5f + 0.5f * std::cos((a0 + a1) * 0.5f - light);
    Color g = Color{0.62f, 0.45f, 0.16f, 1}.lerp(Color{1.0f, 0.9f, 0.55f, 1}, lit);
    if (locked) g = g.lerp(Color{0.55f, 0.55f, 0.58f, 1}, 0.6f);
    // The extra 0.01 radians makes neighbouring segments overlap, so no hairline gap shows between
    // them.
    canvas.draw_arc(c, r + 1.5f, a0, a1 + 0.01f, 3, g, 3.5f, true);
  }
  const auto [dark, bright] = kind_colours(locked ? "locked" : key);
  // Imitates a gradient with eight discs that shrink, brighten and shift to the upper left. With r
  // = 23 the radius goes from 22 down to 5.5, and the last disc is offset by about (-3.1, -3.6).
  // The large dark disc has to come first or it would cover the others.
  for (int k = 0; k < 8; ++k) {
    const float t = k / 7.0f;
    const float rr = (r - 1) * (1 - t * 0.75f);
    const Vec2 off = Vec2{-0.3f, -0.35f} * (r * t * 0.45f);
    canvas.draw_circle(c + off, rr, dark.lerp(bright, t), true, -1, true);
  }
  canvas.draw_arc(c, r - 1, 0, 2 * PI, 48, {0, 0, 0, 0.4f}, 1.2f, true);
  // The highlight runs from 198 to 288 degrees, the stretch between the left side and just past
  // the top, on the same side as the ring's light.
  canvas.draw_arc(c, r * 0.78f, 1.1f * PI, 1.6f * PI, 12, {1, 1, 1, 0.55f}, 2, true);
}

// All lengths are fractions of s. Each part is drawn dark and then again smaller or thinner in the
// light colour, which leaves a dark outline. The body comes after the shackle so that it covers
// the shackle's open ends.
void padlock(render::Canvas& canvas, Vec2 c, float s) {
  const Color body{0.85f, 0.87f, 0.92f, 1}, dark{0.1f, 0.1f, 0.14f, 1};
  canvas.draw_arc(c - Vec2{0, s * 0.12f}, s * 0.28f, PI, 2 * PI, 12, dark, s * 0.16f, true);
  canvas.draw_arc(c - Vec2{0, s * 0.12f}, s * 0.28f, PI, 2 * PI, 12, body, s * 0.09f, true);
  canvas.draw_rect(Rect2{c.x - s * 0.42f, c.y - s * 0.14f, s * 0.84f, s * 0.62f}, dark);
  canvas.draw_rect(Rect2{c.x - s * 0.36f, c.y - s * 0.08f, s * 0.72f, s * 0.5f}, body);
  canvas.draw_circle(c + Vec2{0, s * 0.12f}, s * 0.08f, dark);
}

// The dashed route line under the medals.
class RouteLine : public ui::Control {
 public:
  explicit RouteLine(StageSelect* map) : Control("RouteLine"), _map(map) { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _ready() override { set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect); }
  void _draw(render::Canvas& canvas) override {
    // The curves are computed from the medals at each draw, so nothing is cached here and moving a
    // medal needs no more than a redraw of this control.
    const auto curves = _map->route_curves();
    // The wide dark pass covers the whole route before the narrow light one begins. Doing both per
    // curve would let the dark edge of one curve cover the light dashes of the one before it.
    for (int pass = 0; pass < 2; ++pass) {
      const Color col = pass == 0 ? Color{0.1f, 0.06f, 0.03f, 0.75f} : Color{1.0f, 0.95f, 0.82f, 1};
      const float width = pass == 0 ? 7.0f : 4.0f;
      for (const auto& curve : curves) {
        // 12 px dash, 9 px gap, restarting at each curve.
        float along = 0;
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
          const Vec2 a = curve[i], b = curve[i + 1];
          const float len = (b - a).length();
          float s = 0;
          while (s < len) {
            // The phase is the position within a 21-px period, where 0 to 12 is dash and the rest
            // gap. After 30 px of curve the phase is 9, so this step draws the remaining 3 px of
            // the dash and the next skips 9 px.
            const float phase = std::fmod(along + s, 21.0f);
            const float run = phase < 12 ? std::min(12 - phase, len - s) : std::min(21 - phase, len - s);
            if (phase < 12 && len > 0) {
              canvas.draw_line(a + (b - a) * (s / len), a + (b - a) * ((s + run) / len), col, width, true);
            }
            // The minimum step guarantees progress: when rounding leaves a run of zero at a dash
            // boundary, the loop would otherwise repeat forever.
            s += std::max(run, 0.01f);
          }
          // Carries the distance into the next piece, so dashes continue across the short straight
          // pieces that make up a curve.
          along += len;
        }
      }
    }
  }

 private:
  StageSelect* _map;
};

class PlusButton : public ui::BaseButton {
 public:
  PlusButton() : BaseButton("StaminaPlus") {
    set_focus_mode(ui::FocusMode::None);
    set_default_cursor_shape(ui::CursorShape::PointingHand);
  }

 protected:
  // The smaller side sets the radius, so the disc stays round in a rectangle that is not square.
  // Hovering brightens the face, while a press without hover keeps the resting colour.
  void _draw(render::Canvas& canvas) override {
    const Vec2 s = size();
    const Vec2 c = s * 0.5f;
    const float r = std::min(s.x, s.y) * 0.5f;
    const bool hot = draw_mode() == ui::DrawMode::Hover || draw_mode() == ui::DrawMode::HoverPressed;
    canvas.draw_circle(c, r, {0.04f, 0.2f, 0.08f, 1}, true, -1, true);
    canvas.draw_circle(c, r - 2, hot ? Color{0.4f, 0.85f, 0.4f, 1} : Color{0.28f, 0.72f, 0.32f, 1}, true, -1, true);
    const float arm = std::min(s.x, s.y) * 0.24f;
    canvas.draw_line(c - Vec2{arm, 0}, c + Vec2{arm, 0}, Color::white(), 3, true);
    canvas.draw_line(c - Vec2{0, arm}, c + Vec2{0, arm}, Color::white(), 3, true);
  }
};

class MapBackdrop : public ui::Control {
 public:
  MapBackdrop(int chapter, bool hard) : Control("Background"), _chapter(chapter), _hard(hard) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }

 protected:
  void _ready() override { set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect); }
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override {
    auto& cache = render::TextureCache::shared();
    // Tries the chapter's own picture, then chapter 1's, and paints a landscape when neither
    // loads. The hard flag affects the painted landscape alone; a picture looks the same in both
    // modes.
    render::TexturePtr pic = cache.get("bg/Stage Select Map Chapter " + std::to_string(_chapter) + ".png");
    if (!pic) pic = cache.get("bg/Stage Select Map Chapter 1.png");
    if (pic) canvas.draw_texture_rect(pic, Rect2{{}, size()});
    else paint_stage_map(canvas, size(), _chapter, _hard);
  }

 private:
  int _chapter;
  bool _hard;
};

std::shared_ptr<ui::StyleBoxFlat> pill_box() {
  auto b = ui::StyleBoxFlat::make(Color{0.03f, 0.06f, 0.14f, 0.88f});
  b->set_corner_radius_all(20);
  b->set_border_width_all(2);
  b->border_color = UIKit::GOLD;
  b->shadow_size = 4;
  b->shadow_color = {0, 0, 0, 0.4f};
  return b;
}

class Pill : public ui::Control {
 public:
  explicit Pill(std::string name) : Control(std::move(name)) { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& canvas) override { pill_box()->draw(canvas, Rect2{{}, size()}); }
};

}  // namespace

// =============================================================================================
// StageNode and StageFace

StageNode::StageNode() : BaseButton("StageNode") {
  set_size(SIZE);
  set_custom_minimum_size(SIZE);
  set_focus_mode(ui::FocusMode::None);
  set_default_cursor_shape(ui::CursorShape::PointingHand);
}

// The innermost ring has a radius of 28 at rest, and the outermost, ring 6 at full hover, 27.5 + 3
// + 18 = 48.5. The hover factor matches the face's 10 percent growth.
float StageNode::halo_radius(int ring, float hover) { return 25 * (1 + 0.1f * hover) + 3 + 3.0f * ring; }

// The sine repeats about every 2.1 seconds and moves the brightness between 60 and 100 percent.
// Ring 0 goes from 0.096 to 0.16, and ring 6 peaks near 0.023. A ring number of 7 would give zero,
// so this divisor and the loop in _draw belong together.
float StageNode::halo_alpha(int ring, double pulse_t) {
  const double pulse = 0.5 + 0.5 * std::sin(3 * pulse_t);
  return static_cast<float>(0.16 * (1 - ring / 7.0) * (0.6 + 0.4 * pulse));
}

// Reads stage_id, so the owner has to fill in the fields before adding the medal to the tree. The
// face is a separate child so that hovering can scale and brighten it while the medal's own
// rectangle stays put.
void StageNode::_ready() {
  _clock = (std::hash<std::string>{}(stage_id) % 6000) / 1000.0;  // a different start per medal
  add_to_group("tut_stage_" + StageDB::base_id(stage_id));
  add_to_group(tutorial::TUT_KEEP_CLEAR);  // "every circle is a stage": the lesson's panel leaves them on view
  _face = make_child<StageFace>(this);
  _face->set_rect(Rect2{{}, SIZE});
  // Scaling happens around the circle's centre, so the medal grows in place instead of drifting
  // away from the route.
  _face->set_pivot_offset({SIZE.x * 0.5f, CIRCLE_CENTER_Y});
  set_process(true);
}

// Applies the hover amount to the face's transform and colour without asking for a redraw. At full
// hover the face is 1.1 times as large, 2 px higher and 15 percent brighter. The check covers
// calls made before _ready has created the face.
void StageNode::_apply_hover() {
  if (!_face) return;
  const float k = 1 + 0.1f * _hover;
  _face->set_scale({k, k});
  _face->set_position({0, -2 * _hover});
  const float b = 1 + 0.15f * _hover;
  _face->set_modulate({b, b, b, 1});
}

void StageNode::_process(double delta) {
  const float target = is_hovered() ? 1.0f : 0.0f;
  if (_hover != target) {
    // The hover amount moves by 8 per second, so a full change takes 0.125 seconds. Clamping makes
    // it land exactly on the target, which the inequality test above relies on to stop.
    const float step = static_cast<float>(8 * delta);
    _hover = target > _hover ? std::min(target, _hover + step) : std::max(target, _hover - step);
    _apply_hover();
    if (current && !locked) queue_redraw();
  }
  // The clock advances just for the open current stage, so other medals request no redraw from
  // here while they are at rest.
  if (current && !locked) {
    _clock += delta;
    queue_redraw();
  }
}

void StageNode::_draw(render::Canvas& canvas) {
  // The halo marks the stage to play next. Its discs overlap, so their faint colours add up
  // towards the medal and fade outwards.
  if (!current || locked) return;
  const Vec2 c{SIZE.x * 0.5f, CIRCLE_CENTER_Y};
  for (int k = 0; k < 7; ++k)
    canvas.draw_circle(c, halo_radius(k, _hover), {0.45f, 1.0f, 0.45f, halo_alpha(k, _clock)}, true, -1, true);
}

StageFace::StageFace(const StageNode* node) : Control("StageFace"), _node(node) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

// Reads the medal's fields at draw time, so a changed field shows up once the face is redrawn.
// Picture and drawn medal share the circle centre, and the padlock or number and the stars go on
// top of either.
void StageFace::_draw(render::Canvas& canvas) {
  ++_draws;
  const StageNode& n = *_node;
  const bool closed = n.locked || !n.available;
  const std::string key = n.locked ? "locked" : n.kind;
  const Vec2 c{StageNode::SIZE.x * 0.5f, StageNode::CIRCLE_CENTER_Y};
  // The larger size is for an open boss stage; a locked one uses the locked art at the common
  // size.
  const float diameter = n.kind == "boss" && !n.locked ? 62.1f : 54.0f;
  const Color tint = n.available ? Color::white() : Color{0.8f, 0.8f, 0.85f, 1};
  if (render::TexturePtr pic = medal_picture(key)) {
    const auto& art = medal_art(key);
    // Scales the art so that its circle, not its whole picture, has the wanted diameter. For an
    // open boss, 62.1 / 180 = 0.345, and the centre (97.5, 127) becomes about (33.6, 43.8), which
    // is subtracted to bring it onto c.
    const float k = diameter / art.diameter;
    canvas.draw_circle(c + Vec2{0, 3}, diameter * 0.5f, {0, 0, 0, 0.35f}, true, -1, true);
    canvas.draw_texture_rect(pic, Rect2{c - art.centre * k, Vec2{float(pic->width()), float(pic->height())} * k}, false,
                             tint);
  } else {
    // Passing 4 px less makes the drawn rim end at the wanted size: 54 / 2 - 4 = 23, and the rim
    // adds 4 to reach 27.
    drawn_medal(canvas, c, diameter * 0.5f - 4, n.kind, n.locked);
    if (!n.available) canvas.draw_circle(c, diameter * 0.5f, {0.8f, 0.8f, 0.85f, 0.25f}, true, -1, true);
  }
  if (closed) {
    padlock(canvas, c, 22);
  } else {
    // The medal shows the base id, and ids of five or more characters, such as 10-12, use the
    // smaller font to fit in the circle.
    const std::string base = StageDB::base_id(n.stage_id);
    draw_text_centred(canvas, base, c,
                      DrawnText{services::UIFonts::button(), base.size() >= 5 ? 15 : 17, Color::white(), 4,
                                {0.05f, 0.03f, 0.02f, 1}});
  }
  // Three stars under the circle.
  auto& cache = render::TextureCache::shared();
  const bool hard = StageDB::is_hard_id(n.stage_id);
  render::TexturePtr full = hard ? cache.get("assets/ui/star_full_red.png") : nullptr;
  if (!full) full = cache.get("assets/ui/star_full.png");
  // The empty star is looked up only together with a full one, so pictures and drawn stars do not
  // mix in a row. Without an empty picture, a darkened full star takes its place.
  render::TexturePtr empty = full ? cache.get("assets/ui/star_empty.png") : nullptr;
  for (int i = 0; i < 3; ++i) {
    // The stars sit 20 px apart, with the middle one 2 px lower to follow the curve of the medal.
    const Vec2 sc{c.x + (i - 1) * 20.0f, 82.0f + (i == 1 ? 2.0f : 0.0f)};
    const bool filled = !n.locked && i < n.stars;
    if (full) {
      const Rect2 r{sc - Vec2{11.5f, 11.5f}, {23, 23}};
      if (filled) canvas.draw_texture_rect(full, r);
      else if (empty) canvas.draw_texture_rect(empty, r);
      else canvas.draw_texture_rect(full, r, false, {0.3f, 0.3f, 0.35f, 1});
    } else {
      const Color fill = filled ? (hard ? Color{1.0f, 0.4f, 0.3f, 0.78f} : Color{1.0f, 0.82f, 0.25f, 0.78f})
                                : Color{0.45f, 0.47f, 0.52f, 0.78f};
      draw_star(canvas, sc, 10, 4.5f, fill, {0.08f, 0.05f, 0.03f, 1});
    }
  }
}

// =============================================================================================
// StageSelect: rules

bool StageSelect::team_note_shown(int chapter) {
  // A missing or unreadable flag counts as not shown, because both the read and the conversion are
  // given false as their default.
  const json v = LobbyFiles::read(AdventureFile::PATH, "adventure", "team_note_" + std::to_string(chapter), false);
  return LobbyFiles::as_bool(v, false);
}

bool StageSelect::set_team_note_shown(int chapter) {
  return LobbyFiles::write(AdventureFile::PATH, "adventure", "team_note_" + std::to_string(chapter), true);
}

// Hard stages differ from normal ones by an offset on the chapter part: chapter 2, stage 5 is 2-5
// on the normal map. Nothing checks the range here; callers ask StageDB whether the stage exists.
std::string StageSelect::stage_id_of(int chapter, bool hard, int number) {
  return std::to_string(chapter + (hard ? StageDB::HARD_CHAPTER_OFFSET : 0)) + "-" + std::to_string(number);
}

// Compares the base id, so a hard stage has the same kind as its normal counterpart. The boss list
// is searched first and wins if an id is in both.
std::string StageSelect::kind_of(std::string_view stage_id) {
  const std::string base = StageDB::base_id(stage_id);
  if (std::find(BOSS_STAGES.begin(), BOSS_STAGES.end(), base) != BOSS_STAGES.end()) return "boss";
  if (std::find(MINI_BOSS_STAGES.begin(), MINI_BOSS_STAGES.end(), base) != MINI_BOSS_STAGES.end()) return "mini";
  return "normal";
}

// Mini bosses and bosses both pay the boss price. Hard mode multiplies whichever price applies.
int StageSelect::stage_cost(std::string_view stage_id) {
  const int base = kind_of(stage_id) == "normal" ? STAGE_COST : BOSS_STAGE_COST;
  return StageDB::is_hard_id(stage_id) ? base * StageDB::HARD_STAMINA_MULT : base;
}

// Finds the first unlocked stage without stars. With stars on stages 1 to 4 and stage 5 open, it
// returns stage 5; if each reachable stage has stars, it returns the last of them. The search ends
// at the first absent or locked stage.
std::string StageSelect::current_stage(int chapter, bool hard) {
  std::string last;
  for (int n = 1; n <= 12; ++n) {
    const std::string id = stage_id_of(chapter, hard, n);
    if (!StageDB::has_stage(id) || !StageProgress::is_unlocked(id)) break;
    if (StageProgress::stars(id) == 0) return id;
    last = id;
  }
  // If even stage 1 cannot be played, its id is returned all the same, so a caller must check the
  // lock before treating the result as playable.
  return last.empty() ? stage_id_of(chapter, hard, 1) : last;
}

// Tries the requested chapter, then the last one saved, then chapter 1. A chapter whose first
// stage is absent or locked also leads to chapter 1, so a stale request cannot open a closed map.
int StageSelect::resolve_chapter(const json& wanted_value) {
  // A value that is not a number counts as no request, and a fraction is cut off, so 2.9 means
  // chapter 2.
  int wanted = wanted_value.is_number() ? static_cast<int>(wanted_value.get<double>()) : 0;
  if (wanted < 1) wanted = AdventureFile::last_chapter();  // 0 when the file or key is missing
  if (wanted < 1) return 1;
  const std::string first = stage_id_of(wanted, false, 1);
  if (!StageDB::has_stage(first) || !StageProgress::is_unlocked(first)) return 1;
  return wanted;
}

// Falls back to normal mode when the value is not a boolean or the chapter's first hard stage is
// locked. The chapter must be resolved before this is called.
bool StageSelect::resolve_hard(int chapter, const json& wanted) {
  const bool hard = wanted.is_boolean() ? wanted.get<bool>() : false;
  return hard && StageProgress::is_unlocked(stage_id_of(chapter, true, 1));
}

// Returns one curve between each pair of neighbouring medals, so twelve medals give eleven curves
// and fewer than two give none. The medals need their final positions first, which _layout sets.
std::vector<std::vector<Vec2>> StageSelect::route_curves() const {
  std::vector<Vec2> centres;
  for (int n = 1; n <= 12; ++n) {
    if (StageNode* m = medal(stage_id_of(_chapter, _hard, n)))
      centres.push_back(m->position() + Vec2{StageNode::SIZE.x * 0.5f, StageNode::CIRCLE_CENTER_Y});
  }
  std::vector<std::vector<Vec2>> out;
  for (std::size_t i = 0; i + 1 < centres.size(); ++i) {
    const Vec2 a = centres[i], b = centres[i + 1];
    const Vec2 d = b - a;
    // A quarter turn counter-clockwise on screen (y down): (x, y) -> (y, -x).
    Vec2 normal{d.y, -d.x};
    // Alternating the side makes the route wind from left to right instead of bending the same way
    // at each step.
    if (i % 2 == 1) normal = -normal;
    // The normal is as long as the segment, so the bend grows with the distance. From (0, 0) to
    // (100, 0) the control point is (50, -12), and the curve passes through (50, -6) at its
    // middle.
    const Vec2 ctrl = (a + b) * 0.5f + normal * 0.12f;
    std::vector<Vec2> curve;
    // The 25 points include both ends, t = 0 and t = 1, so a curve starts and finishes exactly on
    // the medal centres.
    for (int k = 0; k < 25; ++k) {
      const float t = k / 24.0f;
      curve.push_back(a * ((1 - t) * (1 - t)) + ctrl * (2 * (1 - t) * t) + b * (t * t));
    }
    out.push_back(std::move(curve));
  }
  return out;
}

// =============================================================================================
// StageSelect: screen

StageSelect::StageSelect() : Control("StageSelect") {}

// Returns null for an id without a medal. The map stores plain pointers; the medals themselves
// belong to the tree.
StageNode* StageSelect::medal(std::string_view stage_id) const {
  auto it = _medals.find(stage_id);
  return it == _medals.end() ? nullptr : it->second;
}

// The fade is created late in _ready, so until then the screen counts as not leaving.
bool StageSelect::leaving() const { return _fade && _fade->leaving(); }

// Builds the screen from back to front: backdrop, route, medals, then buttons and pills. The
// medals get their positions at the very end from _layout.
void StageSelect::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _chapter = resolve_chapter(tree().get_global("stage_map_chapter", 0));
  _hard = resolve_hard(_chapter, tree().get_global("stage_map_hard", false));
  if (auto* music = services::MusicManager::instance()) music->play_lobby();

  make_child<MapBackdrop>(_chapter, _hard);
  _route = make_child<RouteLine>(this);
  const std::string current = current_stage(_chapter, _hard);
  for (int n = 1; n <= 12; ++n) {
    const std::string id = stage_id_of(_chapter, _hard, n);
    auto node = std::make_unique<StageNode>();
    node->set_name("Stage" + StageDB::base_id(id));
    node->stage_id = id;
    node->kind = kind_of(id);
    node->stars = StageProgress::stars(id);
    node->available = StageDB::has_stage(id);
    // A stage absent from the data is marked locked as well as unavailable, so code that tells the
    // two apart has to test availability first.
    node->locked = !node->available || !StageProgress::is_unlocked(id);
    // Checks the lock again because current_stage can return a first stage that is still closed,
    // and a closed medal must not carry the halo.
    node->current = id == current && !node->locked;
    // The fields are filled in before this call because the medal's _ready uses its stage id for a
    // group name and for the start of its pulse.
    StageNode* raw = add_child(std::move(node));
    raw->pressed.connect(this, [this, raw] { _on_medal_pressed(raw); });
    _medals.emplace(id, raw);
  }

  _back = make_child<ui_kit::BackMedallion>();
  _back->set_tooltip_text(Lang::t("Back to the world map", "กลับไปแผนที่โลก"));
  _back->set_anchors_preset(ui::LayoutPreset::TopRight);
  // Offsets count from the right edge, so they are negative: the button spans 78 px and ends 14 px
  // from the side.
  _back->set_offset(ui::SIDE_LEFT, -14 - 78);
  _back->set_offset(ui::SIDE_RIGHT, -14);
  _back->set_offset(ui::SIDE_TOP, 12);
  _back->set_offset(ui::SIDE_BOTTOM, 90);
  _back->pressed.connect(this, [this] { _go(WORLD_MAP); });
  _home = make_child<ui_kit::HomeMedallion>();
  _home->set_tooltip_text(Lang::t("Lobby", "ล็อบบี้"));
  _home->set_rect(Rect2{14, 12, 78, 78});
  _home->add_to_group("tut_home");
  _home->pressed.connect(this, [this] { _go(LOBBY); });

  _build_switch();
  _build_stamina();

  _toast = make_child<FadingToast>(TOAST_HOLD, TOAST_FADE);
  _toast->set_anchors_preset(ui::LayoutPreset::CenterBottom);
  _toast->set_offset(ui::SIDE_LEFT, -TOAST_HALF_WIDTH);
  _toast->set_offset(ui::SIDE_RIGHT, TOAST_HALF_WIDTH);
  _toast->set_offset(ui::SIDE_TOP, TOAST_TOPS[0]);
  _toast->set_offset(ui::SIDE_BOTTOM, TOAST_TOPS[0] + TOAST_HEIGHT);
  _toast->set_font_size(20);
  _toast->set_font_color(UIKit::GOLD);
  _toast->set_outline(8, UIKit::INK);
  _toast->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  // These depths are absolute: the message at 200 lies above the fade at 150, which lies above the
  // bigger-team dialog at 120.
  _toast->set_z_index(200);
  _toast->set_z_as_relative(false);

  _build_team_note();

  _fade = make_child<SceneFade>();
  _fade->set_z_index(150);
  _fade->set_z_as_relative(false);

  auto& be = Backend::instance();
  // Connected before the load is started, so its update cannot arrive unheard.
  be.save_updated.connect(this, [this] { _refresh_stamina(); });
  if (be.is_signed_in()) be.load_save();  // started without waiting; the pill follows save_updated
  _fade->fade_in();
  _layout();
}

// The two buttons are 164 px wide with 8 px between them. Starting at -168, they span -168 to -4
// and 4 to 168, which is symmetric about the screen's centre.
void StageSelect::_build_switch() {
  _normal = make_child<ui::Button>(Lang::t("NORMAL", "ปกติ"), "Normal");
  _hard_button = make_child<ui::Button>(Lang::t("HARD", "ยาก"), "Hard");
  float left = -168;
  for (auto [button, is_hard] : {std::pair{_normal, false}, std::pair{_hard_button, true}}) {
    if (is_hard == _hard) UIKit::style_primary(button, 20);
    else UIKit::style_secondary(button, 20);
    button->set_anchors_preset(ui::LayoutPreset::CenterTop);
    button->set_offset(ui::SIDE_LEFT, left);
    button->set_offset(ui::SIDE_RIGHT, left + 164);
    button->set_offset(ui::SIDE_TOP, 18);
    button->set_offset(ui::SIDE_BOTTOM, 18 + 52);
    left += 164 + 8;
    // A copy for the handler, so each button keeps its own mode after the loop has moved on.
    const bool mode = is_hard;
    button->pressed.connect(this, [this, mode] { _on_mode(mode); });
    button->add_to_group(tutorial::TUT_KEEP_CLEAR);
  }
  // The button is dimmed but not disabled, so pressing it still reaches _on_mode, which explains
  // what has to be cleared.
  if (!_hard && !StageProgress::is_unlocked(stage_id_of(_chapter, true, 1))) _hard_button->set_modulate({1, 1, 1, 0.55f});
}

void StageSelect::_build_stamina() {
  auto* pill = make_child<Pill>("StaminaPill");
  pill->set_anchors_preset(ui::LayoutPreset::BottomRight);
  pill->set_offset(ui::SIDE_LEFT, -24 - 196);
  pill->set_offset(ui::SIDE_RIGHT, -24);
  pill->set_offset(ui::SIDE_TOP, -24 - 46);
  pill->set_offset(ui::SIDE_BOTTOM, -24);
  // Looks the picture up first to choose between two different controls, the icon or the drawn
  // bolt. The choice is made once, when the pill is built.
  if (render::TextureCache::shared().get("lobby/icons/cur_stamina.png")) {
    auto* icon = pill->make_child<ui_kit::ArtRect>("lobby/icons/cur_stamina.png", nullptr, Vec2{30, 30}, "Icon");
    icon->set_rect(Rect2{10, 8, 30, 30});
  } else {
    class Bolt : public ui::Control {
     protected:
      void _draw(render::Canvas& canvas) override { draw_stamina_bolt(canvas, Rect2{0, 0, 28, 28}); }
    };
    auto* bolt = pill->make_child<Bolt>();
    bolt->set_mouse_filter(ui::MouseFilter::Ignore);
    bolt->set_rect(Rect2{12, 9, 28, 28});
  }
  _stamina = pill->make_child<ui::Label>("", "Stamina");
  _stamina->set_font(services::UIFonts::button());
  _stamina->set_font_size(20);
  _stamina->set_font_color(UIKit::CREAM);
  _stamina->set_outline(3, UIKit::INK);
  _stamina->set_horizontal_alignment(ui::HAlign::Center);
  _stamina->set_vertical_alignment(ui::VAlign::Center);
  _stamina->set_rect(Rect2{44, 0, 104, 46});
  auto* plus = pill->make_child<PlusButton>();
  plus->set_rect(Rect2{154, 7, 32, 32});
  plus->pressed.connect(this, [this] { _on_stamina_plus(); });
  _plus = plus;
  // Fills the label at once, so it shows a value before any save update arrives.
  _refresh_stamina();
}

// Shows the backend's numbers for a signed-in player and the screen's own constants otherwise. It
// needs the label, so it may run only after _build_stamina has created it.
void StageSelect::_refresh_stamina() {
  auto& be = Backend::instance();
  if (be.is_signed_in()) _stamina->set_text(std::to_string(be.stamina()) + "/" + std::to_string(be.stamina_max()));
  else _stamina->set_text(std::to_string(STAMINA) + "/" + std::to_string(STAMINA_MAX));
}

void StageSelect::_build_team_note() {
  const int limit = StageDB::hero_limit(stage_id_of(_chapter, false, 1));
  auto* pill = make_child<Pill>("TeamNotePill");
  pill->set_anchors_preset(ui::LayoutPreset::BottomLeft);
  pill->set_offset(ui::SIDE_LEFT, 24);
  pill->set_offset(ui::SIDE_RIGHT, 24 + 330);
  pill->set_offset(ui::SIDE_TOP, -24 - 42);
  pill->set_offset(ui::SIDE_BOTTOM, -24);
  _team_note = pill->make_child<ui::Label>(
      fill(Lang::t("Team in this chapter: up to %d heroes", "ทีมในบทนี้: สูงสุด %d ฮีโร่"), limit), "TeamNote");
  _team_note->set_font_size(16);
  _team_note->set_font_color(UIKit::CREAM);
  _team_note->set_outline(3, UIKit::INK);
  _team_note->set_horizontal_alignment(ui::HAlign::Center);
  _team_note->set_vertical_alignment(ui::VAlign::Center);
  _team_note->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // The small note is there on each visit, but the dialog opens once per chapter and just where
  // more than three heroes are allowed.
  if (limit <= 3 || team_note_shown(_chapter)) return;
  // Marked before the dialog is built, so leaving the screen without pressing OK still counts as
  // having seen it.
  set_team_note_shown(_chapter);
  // The clamp keeps the lookup at chapter 1 or above when there is no earlier chapter.
  const int before = StageDB::hero_limit(stage_id_of(std::max(1, _chapter - 1), false, 1));
  _bigger = UIKit::make_dialog(this, Lang::t("BIGGER TEAM", "ทีมใหญ่ขึ้น"), 0.62f, true);
  _bigger->set_name("BiggerTeam");
  _bigger->set_z_index(120);
  _bigger->set_z_as_relative(false);
  auto* panel = _bigger->panel();
  panel->set_anchor(ui::SIDE_LEFT, 0.29f);
  panel->set_anchor(ui::SIDE_RIGHT, 0.71f);
  panel->set_anchor(ui::SIDE_TOP, 0.3f);
  panel->set_anchor(ui::SIDE_BOTTOM, 0.7f);
  // With zero offsets the anchors alone set the panel's size: 42 percent of the width and 40
  // percent of the height.
  for (auto side : {ui::SIDE_LEFT, ui::SIDE_RIGHT, ui::SIDE_TOP, ui::SIDE_BOTTOM}) panel->set_offset(side, 0);
  const std::string text =
      fill(Lang::t("In chapter %d, %d heroes fight in every stage.\n(Chapter %d allowed %d.)\nOpen a stage and add one "
                   "more hero to your team.",
                   "ในบทที่ %d ฮีโร่ %d ตัวจะออกสู้ในทุกด่าน\n(บทที่ %d ใช้ได้ %d ตัว)\nเปิดด่านแล้วเพิ่มฮีโร่อีกหนึ่งตัวในทีมของคุณ"),
           _chapter, limit, _chapter - 1, before);
  auto* column = _bigger->content();
  column->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 24});
  auto* body = column->make_child<ui::Label>(text, "Text");
  body->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  body->set_horizontal_alignment(ui::HAlign::Center);
  body->set_font_size(17);
  body->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  auto* ok = column->make_child<ui::Button>(Lang::t("OK", "ตกลง"), "OK");
  UIKit::style_primary(ok, 20);
  ok->set_custom_minimum_size({180, 58});
  ok->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  ui_kit::DialogLayer* dialog = _bigger;
  // Hides the dialog and leaves it in place, so the pointer kept in _bigger is not affected by the
  // press.
  ok->pressed.connect(dialog, [dialog] { dialog->hide(); });
  _bigger->show();
}

void StageSelect::_on_resized() { _layout(); }

// Runs at the end of _ready and on each resize. It turns the table's fractions into positions,
// then asks for a new route because the route follows the medals.
void StageSelect::_layout() {
  const Vec2 s = size();
  // The clamp keeps the table index valid; a chapter above 3 uses the third row's positions.
  const int row = std::clamp(_chapter, 1, 3) - 1;
  for (auto& [id, node] : _medals) {
    const int n = StageDB::stage_number(StageDB::base_id(id));
    if (n < 1 || n > 12) continue;
    // On a 1280 x 720 screen, stage 1 of chapter 1 has its circle centre at 0.121 * 1280 = 154.9
    // and 0.755 * 720 = 543.6. Subtracting the circle's place within the control and rounding
    // gives a corner on whole pixels.
    const Vec2 c = STAGE_POSITIONS[row][n - 1] * s;
    node->set_position({std::round(c.x - StageNode::SIZE.x * 0.5f), std::round(c.y - StageNode::CIRCLE_CENTER_Y)});
  }
  if (_route) _route->queue_redraw();
}

void StageSelect::_say(const std::string& text) {
  // One line at the bottom centre; where its words would lie over a medal or a pill of the map's
  // foot, the same line a little lower, or higher, where it lies over none.
  _toast->set_text(text);
  // The text has to be set first, because this measures the laid-out paragraph. The width is
  // capped at that of the message control.
  const float words = std::min(_toast->paragraph().size().x + 8, TOAST_HALF_WIDTH * 2);
  std::vector<Rect2> marks;
  for (const auto& [id, node] : _medals)
    if (node->is_visible()) marks.push_back(node->rect());
  // Finds the pills by the names given when they were built, so renaming one there would drop it
  // from this test.
  for (const char* pill : {"StaminaPill", "TeamNotePill"})
    if (auto* c = get_node<ui::Control>(pill); c && c->is_visible()) marks.push_back(c->rect());
  // If each candidate height touches a medal or pill, the first one is used.
  float chosen = TOAST_TOPS[0];
  for (float top : TOAST_TOPS) {
    // The message hangs from the bottom edge, so its tops are offsets from the screen's height and
    // the test rectangle adds that height to compare with the medals' positions.
    const Rect2 line{{(size().x - words) * 0.5f, size().y + top}, {words, TOAST_HEIGHT}};
    if (std::none_of(marks.begin(), marks.end(), [&](const Rect2& r) { return r.intersects(line); })) {
      chosen = top;
      break;
    }
  }
  _toast->set_offset(ui::SIDE_TOP, chosen);
  _toast->set_offset(ui::SIDE_BOTTOM, chosen + TOAST_HEIGHT);
  _toast->say(text);
}

// Reports false when there is no fade yet or the fade does not take the request.
bool StageSelect::_go(const std::string& screen) { return _fade && _fade->go(screen); }

void StageSelect::_on_medal_pressed(StageNode* node) {
  if (leaving() || !node) return;
  const std::string base = StageDB::base_id(node->stage_id);
  // Tested before the lock because an unavailable stage is also marked locked; the other order
  // would tell the player to clear a stage that opens nothing.
  if (!node->available) {
    _say(fill(Lang::t("Stage %s is coming soon.", "ด่าน %s จะเปิดให้เล่นเร็ว ๆ นี้"), base));
    return;
  }
  if (node->locked) {
    const std::string before = StageDB::base_id(StageProgress::previous_stage_id(node->stage_id));
    _say(fill(Lang::t("Clear stage %s first to unlock this one.", "ผ่านด่าน %s ก่อนเพื่อปลดล็อกด่านนี้"), before));
    return;
  }
  // One window at a time: while it is open, pressing another open medal does nothing.
  if (_popup) return;
  auto popup = std::make_unique<StageTeamPopup>();
  popup->stage_id = node->stage_id;
  popup->cost = stage_cost(node->stage_id);
  // Copies the pill's current text, so the window starts with the same stamina figures as the map.
  popup->have_text = _stamina->text();
  StageTeamPopup* raw = popup.get();
  raw->start_pressed.connect(this, [this](std::string id, data::TeamAssignment) { _on_start_pressed(id); });
  raw->closed.connect(this, [this, raw] {
    // Clears the pointer only if it still refers to this window, so a late signal from an old
    // window cannot drop a newer one.
    if (_popup == raw) _popup = nullptr;
  });
  _popup = add_child(std::move(popup));
}

// Going to Hard has two conditions, that the chapter has a hard version and that its first stage
// is unlocked, and each failure has its own message. Going back to Normal needs neither.
void StageSelect::_on_mode(bool hard) {
  if (hard == _hard || _popup || leaving()) return;
  if (hard) {
    if (!data::MonsterRules::has_hard_chapter(_chapter)) {
      _say(Lang::t(std::string(data::MonsterRules::HARD_COMING_SOON.en), std::string(data::MonsterRules::HARD_COMING_SOON.th)));
      return;
    }
    if (!StageProgress::is_unlocked(stage_id_of(_chapter, true, 1))) {
      _say(fill(Lang::t("Clear Normal %d-12 first to unlock Hard mode.", "ผ่านด่านปกติ %d-12 ก่อนเพื่อปลดล็อกโหมดยาก"),
                 _chapter));
      return;
    }
  }
  // Stored before the change because the new map reads it in _ready, where resolve_hard checks the
  // unlock again.
  tree().set_global("stage_map_hard", hard);
  tree().change_screen(SCREEN);
}

void StageSelect::_on_stamina_plus() {
  if (leaving()) return;
  // Both values are set before the change so that the mall can read them as it opens. If the
  // change fails they stay set and the map remains on screen.
  tree().set_global("mall_tab", "stamina");
  tree().set_global("mall_back", SCREEN);
  if (!tree().change_screen(ITEM_MALL)) core::log_warn("stage map: the item mall is not there");
}

void StageSelect::_on_start_pressed(const std::string& stage_id) {
  // One start at a time: a second press while the first waits sends nothing.
  if (_starting || leaving()) return;
  // Set before the coroutine starts and cleared in _start once the answer is in, whether it
  // succeeded or not.
  _starting = true;
  engine::start(this, _start(stage_id));
}

// Takes the id by value: the coroutine can outlive the caller's string while it waits, so a
// reference could dangle.
engine::Task StageSelect::_start(std::string stage_id) {
  auto& be = Backend::instance();
  // A practice fight needs a tutorial, no repeat run in progress and a practice_fight hook that
  // accepts this stage. It skips the backend's begin call and goes on with the successful result
  // prepared below.
  const bool practice = !data::RepeatRun::active && be.tutorial() != nullptr && practice_fight &&
                        practice_fight(stage_id);
  data::BeginResult result{true, ""};
  if (!practice) result = co_await StageProgress::begin(stage_id);
  // Cleared right after the wait so that a failed start can be tried again. On success, the fade's
  // leaving state takes over the blocking of further presses.
  _starting = false;
  if (!result.ok) {
    // A refused start also ends a repeat run, so it does not carry on after the error.
    data::RepeatRun::reset();
    const std::string text = Backend::friendly_error(result.error);
    // The window may have closed during the wait, so it is tested again here, and the map's own
    // message line is used when it is gone.
    if (_popup) _popup->_say(text);
    else _say(text);
    co_return;
  }
  // The stage is recorded before the screen change, so the battle can find it when it starts.
  StageDB::current_stage_id = stage_id;
  _go(BATTLE);
}

void StageSelect::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Reacts to the first press of Escape; releases and the repeats of a held key are ignored, so
  // holding it down does not trigger the exit again.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  if (_popup) return;  // the window handles its own keys
  // Accepted only once the map acts on the key; in the earlier returns the event is left untouched
  // for others.
  event.accept();
  _go(WORLD_MAP);
}

}  // namespace torlune::screens
