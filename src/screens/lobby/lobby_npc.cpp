/*
 * Runs one lobby character: its idle loop, name, speech bubble and click area. `_ready` builds the
 * sprite from `npc_id`, `face_left` and `fps`, so these have to be set before it. From then on
 * `_process` advances the frame, the anvil sound and the cycle of spoken lines. The bubble is a
 * child control with its own depth, but it holds no state and draws through `_draw_bubble` from
 * the character's text, alpha and clock. The node's origin is the point between the feet, and
 * everything is placed from there.
 */
#include "screens/lobby/lobby_npc.hpp"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "render/canvas_layer.hpp"
#include "render/material.hpp"
#include "render/sprite_frames.hpp"
#include "render/text/text_paragraph.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "services/sfx.hpp"
#include "services/ui_fonts.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;

namespace {
constexpr float FONT = 14;
const Color TEXT_INK{0.02f, 0.04f, 0.1f, 1};

render::TextParagraph paragraph(std::string_view text, Color color, int outline, Color outline_color) {
  render::TextParagraph p;
  p.set_text(std::string(text));
  render::TextStyle style;
  style.font = services::UIFonts::body();
  style.size = int(FONT);
  style.color = color;
  style.outline_size = outline;
  style.outline_color = outline_color;
  p.set_style(style);
  return p;
}

constexpr engine::Color OUTLINE_INK{0.06f, 0.05f, 0.09f, 1};
}  // namespace

// The bubble drawer: redrawn every frame, 700 depth units above the character.
class NpcBubble : public ui::Control {
 public:
  // The bubble hangs over other parts of the town, so it ignores the mouse and lets clicks reach
  // them.
  explicit NpcBubble(LobbyNpc* npc) : Control("Bubble"), _npc(npc) { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& canvas) override { _npc->_draw_bubble(canvas); }

 private:
  // Not owned: the character creates this bubble as its own child.
  LobbyNpc* _npc;
};

// The body's middle, in pixels, within a pixel frame 128 wide; 64 is the frame's own middle.
float LobbyNpc::body_center_x(const std::string& id) {
  if (id == "blacksmith") return 58.7f;
  if (id == "merchant") return 59.4f;
  if (id == "wizard") return 59.3f;
  return 64;
}

// A narrowing factor for painted figures; `_build_sprite` applies it to the width and leaves the
// height alone.
float LobbyNpc::painted_slim(const std::string& id) {
  if (id == "blacksmith" || id == "merchant") return 0.93f;
  if (id == "wizard") return 0.92f;
  return 0.9f;
}

float LobbyNpc::name_offset() const {
  if (_painted) return 0;
  // A flipped frame mirrors the body's middle: the merchant's 59.4 becomes 68.6, so the name moves
  // 4.6 frame pixels to the right, times the pixel scale.
  const float body = face_left ? 128 - body_center_x(npc_id) : body_center_x(npc_id);
  return (body - 64) * PIXEL_SCALE;
}

LobbyNpc::LobbyNpc() : Control("LobbyNpc"), _rng(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  // Random starting values keep several characters from bobbing and talking in step.
  _clock = _rng.randf_range(0, 10);
  _wait = _rng.randf_range(0.8, 3.0);
  _anvil = _rng.randf_range(0.5, 2.0);
}

std::string LobbyNpc::frame_path(const std::string& id, const std::string& folder, int n) {
  return "assets/npcs/" + id + "/" + folder + "/f" + std::to_string(n) + ".png";
}

void LobbyNpc::set_lines(std::vector<std::string> new_lines) {
  lines = std::move(new_lines);
  // An empty text means no line has been said yet, so there is nothing to exchange.
  if (_text.empty()) return;
  if (lines.empty()) {
    _text.clear();
    return;
  }
  // The line said last is the one before the index.
  const int n = int(lines.size());
  _text = lines[size_t(((_index - 1) % n + n) % n)];
  if (_bubble) _bubble->queue_redraw();
}

// Uses the same alpha limit as `_draw_bubble`, so the answer agrees with what is drawn.
bool LobbyNpc::bubble_shown() const { return !window_open && _alpha > 0.01f && !_text.empty(); }

void LobbyNpc::_ready() {
  // Chosen before the sprite is built, because `_build_sprite` starts the loop at this frame.
  _frame = int(_rng.randi_range(0, FRAME_COUNT - 1));
  _build_sprite();
  _bubble = make_child<NpcBubble>(this);
  // Over the whole town (drawn from -1000 up) but under the lobby's interface and windows (0 up).
  _bubble->set_z_as_relative(false);
  _bubble->set_z_index(-1);
  _press = make_child<ui::Button>("", "Press");
  make_drawn_button(_press);
  // The click area is 68 wide around the origin and reaches from 6 frame pixels above the head to
  // 2 below the feet, hence 6 in the top and 8 in the height.
  const float top = (FEET_Y - HEAD_Y + 6) * PIXEL_SCALE;
  _press->set_position({-34, -top});
  _press->set_size({68, (FEET_Y - HEAD_Y + 8) * PIXEL_SCALE});
  _press->pressed.connect(this, [this] { clicked.emit(); });
}

// The idle loop from the character's frames: painted ones when the first normal-tier frame
// exists (the tier chosen once, by the window's physical width), else the pixel frames; with
// neither, no sprite and the stand-in figure is drawn.
void LobbyNpc::_build_sprite() {
  auto& cache = render::TextureCache::shared();
  _painted = bool(cache.get(frame_path(npc_id, "anim2d_lobby", 0)));
  // Outside a tree the window's width is unknown and counts as 0.
  const float window_px = tree_or_null() ? render::window_pixels(*tree_or_null()).x : 0.0f;
  _hd = _painted && use_hd(int(std::floor(window_px)), bool(cache.get(frame_path(npc_id, "anim2d_lobby_hd", 0))));
  const std::string folder = _painted ? (_hd ? "anim2d_lobby_hd" : "anim2d_lobby") : "anim/idle";
  auto frames = render::SpriteFrames::create();
  frames->add_animation("idle", float(fps), true);
  for (int n = 0; n < FRAME_COUNT; ++n) {
    // Frames that fail to load are left out, so the loop can be shorter than `FRAME_COUNT`; the
    // starting frame is wrapped to the real count further down.
    if (auto pic = cache.get(frame_path(npc_id, folder, n))) frames->add_frame("idle", pic);
  }
  if (frames->frame_count("idle") == 0) {
    // Both flags are cleared because `name_offset` reads `_painted`. The sprite stays unset, which
    // tells `_process` to count frames itself and `_draw` to draw the figure.
    _painted = _hd = false;
    return;
  }
  _sprite = make_child<render::AnimatedSprite2D>("Sprite");
  _sprite->set_sprite_frames(frames);
  _sprite->set_centered(false);
  _sprite->set_flip_h(face_left);
  if (_painted) {
    const Vec2 feet = _hd ? PAINTED_FEET_HD : PAINTED_FEET;
    const float tier = _hd ? HD_SCALE : 1.0f;
    // With centring off, this offset puts the feet of the picture on the node's origin, whichever
    // tier is in use.
    _sprite->set_offset(-feet);
    _sprite->set_scale(Vec2{PAINTED_SCALE * painted_slim(npc_id), PAINTED_SCALE} * tier);
    _sprite->set_texture_filter(render::ItemTextureFilter::LinearMipmaps);
    _sprite->set_material(render::Material::outline(feet.x < 60 ? OUTLINE_WIDTH : OUTLINE_WIDTH_HD, OUTLINE_INK));
  } else {
    _sprite->set_offset({-64, -FEET_Y});
    _sprite->set_scale({PIXEL_SCALE, PIXEL_SCALE});
    // Nearest filtering keeps the enlarged pixels sharp, where the painted frames want smoothing.
    _sprite->set_texture_filter(render::ItemTextureFilter::Nearest);
  }
  _sprite->play("idle");
  _sprite->set_frame(_frame % frames->frame_count("idle"));
}

void LobbyNpc::_process(double delta) {
  _clock += delta;
  // A sprite keeps its own time and is merely read here. Without one the frame is counted from
  // `fps`: 2.5 frames' worth of time advances two and keeps 0.5 for the next call.
  if (_sprite) _frame = _sprite->frame();
  else _frame_clock += delta * fps;
  if (_frame_clock >= 1) {
    const int steps = int(_frame_clock);
    _frame_clock -= steps;
    _frame = (_frame + steps) % FRAME_COUNT;
    queue_redraw();
  }
  if (npc_id == "blacksmith") {
    _anvil -= delta;
    if (_anvil <= 0) {
      // Set anew instead of added to, so one very long frame gives a single ring and not a burst.
      _anvil = ANVIL_EVERY;
      ++_rings;
      services::SFX::play(this, "anvil_hit", 0.0, ANVIL_DB);
    }
  }
  const float step = float(delta / FADE_TIME);
  // While `_left` runs, the bubble fades in and stays; afterwards it fades out. The pause before
  // the next line starts counting only once it is fully gone.
  if (_left > 0) {
    _left = std::max(0.0, _left - delta);
    _alpha = std::min(1.0f, _alpha + step);
  } else {
    _alpha = std::max(0.0f, _alpha - step);
    if (_alpha <= 0 && !lines.empty()) {
      _wait -= delta;
      if (_wait <= 0) {
        // `_index` keeps growing and is wrapped at use; the check for an empty list above also
        // guards this modulo against zero.
        _text = lines[size_t(_index) % lines.size()];
        ++_index;
        _left = SHOW_TIME;
        // A long pause follows the last line of the list, a short one the others: with three lines
        // the waits are 0.35, 0.35, then 4 to 7 seconds.
        _wait = _index % int(lines.size()) == 0 ? _rng.randf_range(4.0, 7.0) : 0.35;
      }
    }
  }
  if (_bubble) {
    // An open window hides the bubble, but the cycle of lines runs on behind it.
    _bubble->set_visible(!window_open);
    _bubble->queue_redraw();
  }
}

void LobbyNpc::_draw(render::Canvas& canvas) {
  // Four stacked ellipses of 12 percent black make a soft shadow, about 40 percent dark in the
  // middle where all of them overlap.
  for (float r : {24.0f, 19.5f, 15.0f, 10.5f}) canvas.draw_ellipse({0, 0}, {r, r * 0.34f}, {0, 0, 0, 0.12f}, true, -1, true);
  if (!_sprite) _draw_figure(canvas);
  if (!display_name.empty()) {
    auto p = paragraph(display_name, {1.0f, 0.96f, 0.8f, 1}, 5, TEXT_INK.with_alpha(0.9f));
    const Vec2 s = p.size();
    p.draw(canvas, {name_offset() - s.x / 2, 17 - s.y * 0.78f});
  }
}

// The drawn stand-in: a small figure in the trade's colours, breathing with the idle loop.
void LobbyNpc::_draw_figure(render::Canvas& canvas) {
  // One full sine per idle loop, so the movement meets itself where the frames wrap.
  const float bob = std::sin(float(_frame) / FRAME_COUNT * 6.2832f) * 1.2f;
  // Mirrors the x of the hand, tool, eye and hat tip for a character facing left.
  const float m = face_left ? -1.0f : 1.0f;
  // A hat with zero alpha means no hat, which is tested further down; the blacksmith and unknown
  // ids keep it.
  Color robe{0.45f, 0.36f, 0.3f, 1}, trim{0.8f, 0.7f, 0.5f, 1}, hat{0, 0, 0, 0};
  if (npc_id == "blacksmith") robe = {0.42f, 0.3f, 0.22f, 1}, trim = {0.3f, 0.3f, 0.34f, 1};
  else if (npc_id == "merchant") robe = {0.3f, 0.6f, 0.38f, 1}, trim = {0.96f, 0.86f, 0.5f, 1}, hat = {0.75f, 0.3f, 0.25f, 1};
  else if (npc_id == "wizard") robe = {0.32f, 0.28f, 0.7f, 1}, trim = {0.95f, 0.8f, 0.35f, 1}, hat = {0.26f, 0.22f, 0.6f, 1};
  const Color ink = ui_kit::UIKit::INK.with_alpha(0.75f);
  const float top = -(FEET_Y - HEAD_Y) * PIXEL_SCALE;  // about 71 above the feet
  // Legs and robe.
  const Vec2 body[4] = {{-15, -2}, {15, -2}, {10, top + 30 + bob}, {-10, top + 30 + bob}};
  const Color body_cols[4] = {lobby_draw::shade(robe, -0.25f), lobby_draw::shade(robe, -0.25f), robe, robe};
  canvas.draw_polygon(body, body_cols);
  canvas.draw_polyline(std::span<const Vec2>(body), ink, 1.4f, true, true);
  canvas.draw_rect({-15, -8, 30, 4}, trim);
  // Arms, with the trade's tool in the front hand.
  canvas.draw_line({-10, top + 34 + bob}, {-16, top + 52 + bob}, lobby_draw::shade(robe, -0.1f), 6, true);
  canvas.draw_line({10, top + 34 + bob}, {16 * m, top + 50 + bob}, lobby_draw::shade(robe, -0.1f), 6, true);
  const Vec2 hand{16 * m, top + 52 + bob};
  if (npc_id == "blacksmith") {
    canvas.draw_line(hand, hand + Vec2{6 * m, -14}, {0.45f, 0.3f, 0.18f, 1}, 3, true);
    canvas.draw_rect({hand.x + 6 * m - 5, hand.y - 18, 10, 6}, {0.5f, 0.52f, 0.58f, 1});
  } else if (npc_id == "wizard") {
    canvas.draw_line(hand + Vec2{0, 18}, hand + Vec2{0, -34}, {0.5f, 0.35f, 0.2f, 1}, 3, true);
    canvas.draw_circle(hand + Vec2{0, -37}, 5, {0.6f, 0.9f, 1, 1}, true, -1, true);
  } else {
    canvas.draw_circle(hand + Vec2{0, 2}, 6, {0.85f, 0.65f, 0.25f, 1}, true, -1, true);
  }
  // Head.
  const Vec2 head{0, top + 20 + bob};
  canvas.draw_circle(head, 12, {0.98f, 0.84f, 0.7f, 1}, true, -1, true);
  canvas.draw_circle(head, 12, ink, false, 1.4f, true);
  canvas.draw_circle(head + Vec2{4 * m, -1}, 1.6f, ink, true, -1, true);
  if (npc_id == "blacksmith") canvas.draw_ellipse(head + Vec2{0, 8}, {11, 6}, {0.55f, 0.3f, 0.15f, 1}, true, -1, true);
  if (hat.a > 0) {
    if (npc_id == "wizard") {
      const Vec2 cone[3] = {head + Vec2{-15, -6}, head + Vec2{15, -6}, head + Vec2{6 * m, -34}};
      canvas.draw_colored_polygon(cone, hat);
      canvas.draw_polyline(std::span<const Vec2>(cone), ink, 1.2f, true, true);
      canvas.draw_circle(head + Vec2{2 * m, -16}, 2, trim, true, -1, true);
    } else {
      canvas.draw_ellipse(head + Vec2{0, -9}, {15, 4}, hat, true, -1, true);
      canvas.draw_rect({head.x - 8, head.y - 18, 16, 9}, hat);
    }
  }
}

void LobbyNpc::_draw_bubble(render::Canvas& canvas) {
  if (_alpha <= 0.01f || _text.empty()) return;
  auto text = paragraph(_text, {1.0f, 0.95f, 0.78f, _alpha}, 3, TEXT_INK.with_alpha(0.8f * _alpha));
  const float tw = text.size().x;
  const float w = tw + 24;
  const float bob = std::sin(float(_clock) * 2.2f) * 1.5f;
  const Vec2 tip{0, -(FEET_Y - HEAD_Y) * PIXEL_SCALE - 6 + bob};
  // The bubble grows from 0.82 to full size while fading in, and is full at an alpha of 0.625.
  const float k = 0.82f + 0.18f * std::clamp(_alpha * 1.6f, 0.0f, 1.0f);
  // From here on coordinates are relative to the tail's tip, so the scaling grows the bubble out
  // of that point.
  canvas.draw_set_transform(tip, 0, {k, k});
  const Color fill{0.04f, 0.08f, 0.2f, 0.9f * _alpha};
  const Color rim{0.86f, 0.72f, 0.4f, 0.95f * _alpha};
  lobby_draw::rounded_box(canvas, {-w / 2, -36, w, 28}, 11, fill, rim, 1);
  const Vec2 tail[3] = {{-6, -8.5f}, {6, -8.5f}, {0, 0}};
  canvas.draw_colored_polygon(tail, fill);
  canvas.draw_line(tail[0], tail[2], rim, 1, true);
  canvas.draw_line(tail[1], tail[2], rim, 1, true);
  // Covers the box's lower rim where the tail joins, so the two read as one shape.
  canvas.draw_line({-5, -8}, {5, -8}, fill, 2);
  text.draw(canvas, {-tw / 2, -16.96f - text.size().y * 0.78f});
  // Puts the canvas back to its normal placement, so later drawing is not shifted or scaled.
  canvas.draw_set_transform({0, 0});
}

}  // namespace torlune::screens
