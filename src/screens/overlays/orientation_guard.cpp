/*
 * Shows a cover with a swinging phone while the canvas stands upright on a web or mobile build.
 * The constructor builds the whole node tree with the cover hidden. After that _process() polls
 * the canvas size through _update(), which toggles the cover, and feeds real time to the picture
 * while the cover shows. Entering the tree connects the full-screen handling, and leaving it takes
 * the press handler off again.
 */
#include "screens/overlays/orientation_guard.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "services/app_events.hpp"
#include "services/device_info.hpp"
#include "services/ui_fonts.hpp"
#include "services/web_bridge.hpp"
#include "ui/box_container.hpp"
#include "ui/center_container.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {
namespace {
using engine::Color;
using engine::Vec2;

// A rounded rectangle's outline, clockwise from the top-left corner's start.
std::vector<Vec2> rounded_rect(Vec2 centre, Vec2 size, float radius) {
  std::vector<Vec2> pts;
  const Vec2 half = size * 0.5f;
  // Centres of the corner arcs, set in by the radius, in the order top right, bottom right, bottom
  // left, top left, with y pointing down. The loop relies on this order: corner c starts at -90 +
  // 90c degrees, so the outline begins at the right end of the top edge.
  const Vec2 corners[4] = {{half.x - radius, -half.y + radius},
                           {half.x - radius, half.y - radius},
                           {-half.x + radius, half.y - radius},
                           {-half.x + radius, -half.y + radius}};
  constexpr int STEPS = 6;
  for (int c = 0; c < 4; ++c) {
    const float start = -std::numbers::pi_v<float> / 2 + c * std::numbers::pi_v<float> / 2;
    // Both ends of the quarter circle are included, so a corner gives 7 points and the outline 28.
    // The straight edges arise from joining one corner's last point to the next corner's first.
    for (int i = 0; i <= STEPS; ++i) {
      const float a = start + (std::numbers::pi_v<float> / 2) * i / STEPS;
      pts.push_back(centre + corners[c] + Vec2{std::cos(a), std::sin(a)} * radius);
    }
  }
  return pts;
}
}  // namespace

bool OrientationGuard::is_upright(Vec2 visible) {
  const auto& d = services::DeviceInfo::current();
  if (!d.web && !d.mobile) return false;
  // h > 1.02 w, in whole hundredths so that 816 over 800 is not upright.
  return static_cast<double>(visible.y) * 100.0 > static_cast<double>(visible.x) * (UPRIGHT_RATIO * 100.0);
}

OrientationGuard::OrientationGuard() : render::CanvasLayer(LAYER, "OrientationGuard") {
  set_process_mode(engine::ProcessMode::Always);
  _cover = make_child<ui::ColorRect>(COVER_COLOR, "Cover");
  _cover->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // The cover takes the pointer while the nodes on it ignore it, so a press on the picture or text
  // also ends at the cover.
  _cover->set_mouse_filter(ui::MouseFilter::Stop);
  _cover->hide();
  auto* centre = _cover->make_child<ui::CenterContainer>();
  centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  centre->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* column = centre->make_child<ui::VBoxContainer>();
  column->set_separation(static_cast<int>(ROW_GAP));
  column->set_mouse_filter(ui::MouseFilter::Ignore);
  _picture = column->make_child<RotatePicture>();
  _picture->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  const auto line = [&](const char* text, const char* role, int size, Color color) {
    auto* l = column->make_child<ui::Label>();
    l->set_text(text);
    l->set_font_role(role);
    l->set_font_size(size);
    l->set_font_color(color);
    l->set_horizontal_alignment(render::HAlign::Center);
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    // Word wrap needs a width to break at; the height is left to the text.
    l->set_custom_minimum_size({TEXT_WIDTH, 0});
    l->set_mouse_filter(ui::MouseFilter::Ignore);
    return l;
  };
  _english = line(TEXT_EN, "heading", TITLE_SIZE, PALE_GOLD);
  _thai = line(TEXT_TH, "body", THAI_SIZE, PALE_BLUE);
}

bool OrientationGuard::cover_shown() const { return _cover->is_visible(); }

void OrientationGuard::_enter_tree() {
  const auto& d = services::DeviceInfo::current();
  if (d.android) {
    const auto keep = [this] { _keep_fullscreen(); };
    services::AppEvents::resumed.connect(this, keep);
    services::AppEvents::focus_gained.connect(this, keep);
    services::AppEvents::window_resized.connect(this, keep);
  }
  // Handler id 0 means none is registered. On re-entering the tree the handler is added again,
  // unless full screen was already asked for.
  if (d.web && d.touch_screen && !_fullscreen_asked && !_first_press) {
    _first_press = tree().input().add_handler(
        engine::InputRouter::Stage::PreFilter, this,
        [this](engine::InputEvent& e) {
          const bool press = (e.as<engine::PointerButtonEvent>() && e.as<engine::PointerButtonEvent>()->pressed) ||
                             (e.as<engine::TouchEvent>() && e.as<engine::TouchEvent>()->pressed);
          // The handler stays registered after the first press and returns here from then on;
          // _exit_tree() removes it.
          if (!press || _fullscreen_asked) return;
          _fullscreen_asked = true;  // once per run; the press goes on to the game
          // Browsers grant full screen in answer to a user gesture, so the request waits for a
          // press. An orientation lock commonly needs full screen to be active first, hence the
          // timer after it.
          services::WebBridge::current().request_fullscreen();
          engine::add_real_timer(this, LANDSCAPE_LOCK_DELAY, engine::Repeat::No,
                                 [] { services::WebBridge::current().lock_landscape(); });
        },
        2000);
  }
  // Sets the cover on entry, without waiting for the first _process().
  _update();
}

void OrientationGuard::_exit_tree() {
  if (_first_press) tree().input().remove_handler(_first_press);
  _first_press = 0;
}

void OrientationGuard::_keep_fullscreen() {
  // The hook is looked up at each event, so it may be installed after the guard has entered the
  // tree. While it is empty, nothing happens.
  if (restore_fullscreen) restore_fullscreen();
}

void OrientationGuard::_process(double) {
  _update();
  // The swing's clock runs on real time and stands still while the cover is hidden, so the phone
  // goes on from where it stopped.
  if (cover_shown()) _picture->advance(tree().stats().real_delta);
}

void OrientationGuard::_update() {
  const bool upright = is_upright(render::canvas_size(tree()));
  if (upright != _cover->is_visible()) _cover->set_visible(upright);
}

RotatePicture::RotatePicture() : ui::Control("RotatePicture") {
  set_custom_minimum_size({OrientationGuard::PICTURE_SIZE, OrientationGuard::PICTURE_SIZE});
  set_mouse_filter(ui::MouseFilter::Ignore);
}

float RotatePicture::turn(double seconds) {
  // u swings from 0 to 1 and back in 2 pi / 1.6, about 3.9 s. The cubic flattens both ends, so the
  // phone lingers upright and on its side: u = 0.25 gives 0.16, u = 0.5 gives 0.5.
  const double u = 0.5 - 0.5 * std::cos(SWING_SPEED * seconds);
  return static_cast<float>(3 * u * u - 2 * u * u * u);
}

void RotatePicture::advance(double seconds) {
  _time += seconds;
  queue_redraw();
}

void RotatePicture::_draw(render::Canvas& canvas) {
  const Vec2 c = size() * 0.5f;
  const Color gold = ui_kit::UIKit::GOLD;
  // The way to turn, not turned with the phone: from 27 degrees above the right to straight up.
  constexpr float DEG = std::numbers::pi_v<float> / 180;
  canvas.draw_arc(c, ARC_RADIUS, -27 * DEG, -90 * DEG, 24, gold, OUTLINE, true);
  // From here on coordinates are relative to the centre and turn with the phone, up to 90 degrees
  // anticlockwise. The arc is drawn before this so that it stays still.
  canvas.draw_set_transform(c, -std::numbers::pi_v<float> / 2 * turn(_time));
  const auto body = rounded_rect({}, BODY, BODY_RADIUS);
  canvas.draw_colored_polygon(body, Color{0.09f, 0.12f, 0.2f, 1});
  canvas.draw_polyline(body, gold, OUTLINE, true, true);
  // The screen spans y -46 to 38 inside a body of -58 to 58. Shifting it up by 4 leaves 20 below
  // for the home button, centred at y 48.
  canvas.draw_rect({Vec2{-SCREEN.x / 2, -SCREEN.y / 2 - 4}, SCREEN}, Color{0.3f, 0.45f, 0.65f, 1});
  canvas.draw_circle({0, BODY.y / 2 - 10}, HOME_RADIUS, gold);
  canvas.draw_set_transform({});
}

}  // namespace torlune::screens
