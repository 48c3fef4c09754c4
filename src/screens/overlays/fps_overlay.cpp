/*
 * Sums frames and real time on each process step, and a repeating timer turns the sums into the
 * frame-rate text. The same process step counts down to a ping, which runs as a coroutine and
 * leaves its result in _ping for the next refresh to draw. A negative _ping means there is no
 * figure to show. Both the timer and the settings listener are tied to the node's stay in the
 * tree.
 */
#include "screens/overlays/fps_overlay.hpp"

#include <cmath>
#include <cstdio>

#include "core/clock.hpp"
#include "services/game_settings.hpp"
#include "services/ui_fonts.hpp"

namespace torlune::screens {

using engine::Color;

namespace {

// One slot shared by all overlays, created on first use.
std::function<std::int64_t()>& clock_slot() {
  static std::function<std::int64_t()> clock;
  return clock;
}

std::int64_t now_ms() {
  auto& c = clock_slot();
  // An empty function falls back to the monotonic clock, so set_clock({}) restores the default.
  return c ? c() : core::monotonic_ms();
}

constexpr Color OUTLINE{0.02f, 0.04f, 0.12f, 0.95f};

std::string format_number(const char* fmt, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}

}  // namespace

void FpsOverlay::set_clock(std::function<std::int64_t()> clock) { clock_slot() = std::move(clock); }

// Lower bounds are inclusive: 50 is Good, 49 and 30 are Fair, 29 is Poor.
FpsOverlay::Level FpsOverlay::fps_level(int fps) {
  if (fps >= 50) return Level::Good;
  if (fps >= 30) return Level::Fair;
  return Level::Poor;
}

// Here lower is better and upper bounds are exclusive: 199 is Good, 200 and 449 are Fair, 450 is
// Poor.
FpsOverlay::Level FpsOverlay::ping_level(int ms) {
  if (ms < 200) return Level::Good;
  if (ms < 450) return Level::Fair;
  return Level::Poor;
}

Color FpsOverlay::level_color(Level level) {
  switch (level) {
    case Level::Good: return {0.78f, 0.96f, 0.82f, FAINT};
    case Level::Fair: return {1.0f, 0.86f, 0.4f, 1};
    case Level::Poor: return {1.0f, 0.5f, 0.42f, 1};
  }
  return Color::white();
}

FpsOverlay::FpsOverlay() : CanvasLayer(LAYER, "FpsOverlay") { set_process_mode(engine::ProcessMode::Always); }

// Covers a listener that is still connected. _exit_tree() resets the id to -1, so the same one is
// not disconnected twice.
FpsOverlay::~FpsOverlay() {
  if (_listener >= 0)
    if (auto* s = services::GameSettings::instance()) s->disconnect_setting_changed(_listener);
}

void FpsOverlay::_build() {
  // The row outlives a trip out of the tree, so entering again must not build a second one.
  if (_row) return;
  _row = make_child<ui::HBoxContainer>("Row");
  _row->set_position({8, 1});
  _row->set_separation(6);
  _row->set_mouse_filter(ui::MouseFilter::Ignore);
  auto label = [this](const char* name, std::string text) {
    auto* l = _row->make_child<ui::Label>(std::move(text), name);
    l->set_font(services::UIFonts::body());
    l->set_font_size(FONT_SIZE);
    l->set_outline(4, OUTLINE);
    l->set_mouse_filter(ui::MouseFilter::Ignore);
    return l;
  };
  _fps_label = label("Fps", "");
  _sep = label("Separator", "·");
  _ping_label = label("Ping", "");
  _sep->hide();
  _ping_label->hide();
}

void FpsOverlay::_enter_tree() {
  _build();
  _apply_visibility();
  // The deferred second read picks up settings that become available just after this node enters.
  call_deferred([this] { _apply_visibility(); });
  if (_listener < 0)
    if (auto* s = services::GameSettings::instance())
      _listener = s->connect_setting_changed([this](const std::string& key, const json&) {
        if (key == "show_fps") _apply_visibility();
      });
  // The timer runs on real time, so its pace matches the real frame times summed in _process().
  if (!_timer.active()) _timer = tree().add_real_timer(this, REFRESH_EVERY, engine::Repeat::Yes, [this] { _refresh(); });
  _refresh();
}

void FpsOverlay::_exit_tree() {
  if (_listener >= 0)
    if (auto* s = services::GameSettings::instance()) s->disconnect_setting_changed(_listener);
  _listener = -1;
  _timer.cancel();
}

void FpsOverlay::_apply_visibility() {
  bool on = true;
  if (auto* s = services::GameSettings::instance()) {
    const json v = s->get_value("show_fps");
    // Only a stored false hides the overlay. An unset value or one of another type counts as on.
    on = v.is_null() || (v.is_boolean() ? v.get<bool>() : true);
  }
  _shown = on;
  set_visible(on);
}

void FpsOverlay::_refresh() {
  if (!_shown || !_row) return;
  // Frames divided by seconds, rounded: 30 frames in 0.5 s give 60. With no time summed, the last
  // figure stays and a division by zero is avoided.
  if (_frame_time > 0) _fps = int(std::lround(_frames / _frame_time));
  _frames = 0;
  _frame_time = 0;
  _fps_label->set_text(format_number("%d FPS", _fps));
  _fps_label->set_font_color(level_color(fps_level(_fps)));
  if (_ping >= 0) {
    _ping_label->set_text(format_number("%d ms", _ping));
    _ping_label->set_font_color(level_color(ping_level(_ping)));
    _sep->set_font_color(Color{1, 1, 1, FAINT});
    _sep->show();
    _ping_label->show();
  } else {
    _sep->hide();
    _ping_label->hide();
  }
}

void FpsOverlay::_process(double) {
  // Real time: the battle speed and pause do not change what is measured.
  const double dt = tree().stats().real_delta;
  ++_frames;
  _frame_time += dt;
  // Frames are counted before this return, but the countdown stands still while hidden or
  // measuring.
  if (!_shown || _measuring) return;
  PingLink* link = PingLink::current();
  if (!link || !link->is_configured()) return;
  _countdown -= dt;
  if (_countdown <= 0) {
    // Reset before the measurement starts, so the next wait begins from the full interval.
    _countdown = PING_EVERY;
    engine::start(this, _measure());
  }
}

// Sends two requests in a row and returns the time of the second, so connection setup in the first
// doesn't count: 180 ms, then 60 ms, gives 60. The strings are taken by value because the
// coroutine needs them across its waits, while the caller must keep link alive.
engine::TaskOf<int> FpsOverlay::_tries(PingLink& link, bool via_pipe, std::string target, std::string key) {
  int result = -1;
  for (int i = 0; i < 2; ++i) {
    const std::int64_t t0 = now_ms();
    HealthRequest req;
    req.via_pipe = via_pipe;
    req.target = target;
    req.headers = {"apikey: " + key};
    req.timeout = 6.0;
    const HealthAnswer a = co_await link.get(req);
    // Any status from 1 to 499 counts as an answer, even 401, since only the round trip matters.
    // One failure in either try gives -1.
    if (!a.sent || !a.transport_ok || a.status <= 0 || a.status >= 500) co_return -1;
    result = int(now_ms() - t0);
  }
  co_return result;
}

engine::Task FpsOverlay::_measure() {
  _measuring = true;
  // Held for the whole measurement, even if another link is installed meanwhile.
  const std::shared_ptr<PingLink> link = PingLink::current_shared();
  if (!link) {
    _measuring = false;
    co_return;
  }
  const std::string key = link->api_key();
  if (link->pipe_usable()) {
    const int result = co_await _tries(*link, true, HEALTH_PATH, key);
    // A failed pipe attempt is not stored; it falls through to the direct request.
    if (result >= 0) {
      _ping = result;
      _measuring = false;
      co_return;
    }
  }
  // The direct result is stored even when it is -1, which makes the next refresh hide the ping.
  _ping = co_await _tries(*link, false, link->base_url() + HEALTH_PATH, key);
  _measuring = false;
}

}  // namespace torlune::screens
