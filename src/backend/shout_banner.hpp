#pragma once
// The shout banner: shouts and game-master notices scroll right to left through a strip near the
// top of every screen, one line at a time.
//
// This node is the banner's model: the queue, the timing (fade in, scroll, fade out, all on real
// time so pause and battle speed do not touch it), the hold while a battle is on screen, the
// line's markup with the players' texts made harmless, and the strip's geometry. A drawn strip
// (screens/overlays) reads `strip()` every frame and installs `set_measure` so that the scroll
// knows the width of the text; it never takes input.
//
//   auto banner = std::make_unique<ShoutBanner>();   // listens to Backend::chat_received
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "backend/backend.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"

namespace torlune::backend {

class ShoutBanner : public engine::Node {
 public:
  static constexpr float TOP = 140.0f;            // from the top of the visible area to the strip
  static constexpr float STRIP_HEIGHT = 28.0f;
  static constexpr float STRIP_WIDTH_MAX = 700.0f;
  static constexpr float SIDE_ROOM = 460.0f;      // the strip is at most the visible width less this
  static constexpr float SPEED = 60.0f;           // pixels per second of scrolling
  static constexpr int QUEUE_MAX = 8;
  static constexpr float CLIP_INSET = 18.0f;      // free at the left and right ends of the strip
  static constexpr float MIN_TEXT_WIDTH = 40.0f;
  static constexpr float LABEL_PAD = 8.0f;
  static constexpr double FADE_SECONDS = 0.25;
  static constexpr double BATTLE_RECHECK_SECONDS = 3.0;
  static constexpr int FONT_SIZE = 16;
  static constexpr int OUTLINE_SIZE = 6;
  static constexpr int LAYER = 186;

  // What the drawn strip shows. Positions are in design pixels of the visible area; the clip
  // area is inside the strip, the label inside the clip area.
  struct Strip {
    bool visible = false;
    float alpha = 0.0f;
    bool notice = false;
    engine::Rect2 rect;        // the strip
    engine::Rect2 clip;        // relative to the strip
    engine::Rect2 label;       // relative to the clip area
    float text_width = 0.0f;
    std::string markup;        // for a single-line rich text label of FONT_SIZE
    engine::Color ground;
    engine::Color border;
  };
  static constexpr float CORNER_RADIUS = 14.0f;
  static constexpr float BORDER_WIDTH = 2.0f;
  static constexpr float GLOW_SIZE = 10.0f;
  static constexpr float GLOW_OPACITY = 0.4f;
  static engine::Color outline_color() { return {0.02f, 0.02f, 0.1f, 0.95f}; }

  // The size of a line's text as the label lays it out (no wrapping).
  using Measure = std::function<engine::Vec2(const std::string& markup)>;
  // The size of the visible area in design pixels.
  using VisibleSize = std::function<engine::Vec2()>;

  explicit ShoutBanner(Backend& backend = Backend::instance());
  std::string_view type_name() const override { return "ShoutBanner"; }

  void set_measure(Measure measure) { _measure = std::move(measure); }
  void set_visible_size(VisibleSize source) { _visible = std::move(source); }

  // A live chat line (the handler of `chat_received`); only shouts and notices are kept.
  void take(const json& line);

  const std::deque<json>& queue() const { return _queue; }
  bool busy() const { return _busy; }
  const Strip& strip() const { return _strip; }
  // After every change of the strip (shown, placed, faded, scrolled, hidden).
  engine::Signal<> strip_changed;

  // The markup of a line: the notice word or the sender's name, then the body, with every "["
  // and "]" of the players' texts turned into full-width brackets.
  static std::string markup_for(const json& line);
  // Screen names that count as a battle.
  static bool is_battle_screen(std::string_view screen_name);

 protected:
  void _enter_tree() override;

 private:
  engine::Task _run();
  void _set_alpha(float a) {
    _strip.alpha = a;
    strip_changed.emit();
  }
  void _set_label_x(float x) {
    _strip.label.position.x = x;
    strip_changed.emit();
  }
  bool _battle_on_screen();
  void _style(const json& line);
  void _place();

  Measure _measure;
  VisibleSize _visible;
  std::deque<json> _queue;
  bool _busy = false;
  Strip _strip;
  engine::TweenRef _tween;
};

}  // namespace torlune::backend
