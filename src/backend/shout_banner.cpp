/*
 * Queues shouts and notices and plays them one by one as a strip that fades in, scrolls and fades
 * out. take filters and queues the lines, then starts the coroutine _run if it is idle;
 * _enter_tree does the same for lines that came before the node was in the tree. _run styles a
 * line, waits a frame, places the strip and animates it, until the queue is empty. Each change of
 * the shared _strip during placing and animation is announced through strip_changed.
 */
#include "backend/shout_banner.hpp"

#include <algorithm>

#include "core/text_util.hpp"
#include "engine/scene_tree.hpp"
#include "render/text/markup.hpp"
#include "services/lang.hpp"

namespace torlune::backend {
namespace {

// Stands in for the visible area until set_visible_size has supplied a source.
constexpr engine::Vec2 DESIGN_AREA{1152.0f, 648.0f};

// A player's text for the single-line label: brackets become full-width look-alikes, so no text
// can open a tag, and line breaks and tabs become spaces.
std::string harmless(std::string_view text) {
  std::string out = render::escape_markup_fullwidth(text);
  for (char& c : out) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return out;
}

bool is_notice(const json& line) { return core::text(line, "channel") == "announce"; }

}  // namespace

ShoutBanner::ShoutBanner(Backend& backend) {
  set_name("ShoutBanner");
  set_process_mode(engine::ProcessMode::Always);  // keeps running while the game is paused
  backend.chat_received.connect(this, [this](const json& line) { take(line); });
}

bool ShoutBanner::is_battle_screen(std::string_view screen_name) {
  return core::contains(core::to_lower_ascii(screen_name), "battle");
}

std::string ShoutBanner::markup_for(const json& line) {
  const std::string body = harmless(core::text(line, "body"));
  if (is_notice(line)) {
    // The word's own square brackets are escaped, or they would be read as a tag.
    const std::string word = render::escape_markup("[" + services::Lang::t("Notice", "ประกาศ") + "]");
    return "[b][color=#ff8a70]" + word + "[/color][/b] [color=#fff3e6]" + body + "[/color]";
  }
  std::string name = core::text(line, "name");
  if (name.empty()) name = "?";
  return "[rainbow freq=0.28 sat=0.75 val=1.0][b]" + harmless(name) + ":[/b] " + body + "[/rainbow]";
}

void ShoutBanner::take(const json& line) {
  if (!line.is_object()) return;
  const std::string channel = core::text(line, "channel");
  if (channel != "shout" && channel != "announce") return;
  if (channel == "announce") {
    // A notice goes behind the waiting notices but ahead of the first shout: N1 S1 S2 plus N2
    // becomes N1 N2 S1 S2.
    auto at = std::find_if(_queue.begin(), _queue.end(), [](const json& l) { return !is_notice(l); });
    _queue.insert(at, line);
  } else {
    // The trim below cuts from the back, so with 8 lines waiting a new shout is itself dropped,
    // while a new notice pushes out the last shout, if there is one.
    _queue.push_back(line);
  }
  while (_queue.size() > static_cast<std::size_t>(QUEUE_MAX)) _queue.pop_back();
  // A busy _run picks up new lines by itself. Outside the tree the line stays queued for
  // _enter_tree.
  if (!_busy && is_inside_tree()) engine::start(this, _run());
}

void ShoutBanner::_enter_tree() {
  if (!_busy && !_queue.empty()) engine::start(this, _run());
}

bool ShoutBanner::_battle_on_screen() {
  return is_inside_tree() && is_battle_screen(tree().current_screen_name());
}

void ShoutBanner::_style(const json& line) {
  _strip.notice = is_notice(line);
  if (_strip.notice) {
    _strip.ground = {0.32f, 0.03f, 0.05f, 0.94f};
    _strip.border = {1.0f, 0.42f, 0.3f, 1.0f};
  } else {
    _strip.ground = {0.1f, 0.07f, 0.3f, 0.92f};
    _strip.border = {0.72f, 0.6f, 1.0f, 1.0f};
  }
  _strip.markup = markup_for(line);
}

void ShoutBanner::_place() {
  // Without a measure function the size is zero, and the minimums below give a label text 40 wide
  // and 1 high.
  const engine::Vec2 text = _measure ? _measure(_strip.markup) : engine::Vec2{};
  const engine::Vec2 area = _visible ? _visible() : DESIGN_AREA;
  _strip.text_width = std::max(text.x, MIN_TEXT_WIDTH);
  // A very narrow area still leaves the clip insets, so the scroll never runs backwards.
  const float width = std::max(std::min(STRIP_WIDTH_MAX, area.x - SIDE_ROOM), 2.0f * CLIP_INSET);
  // An area 1152 wide gives a strip of 1152 - 460 = 692 at x = 230, and a run of 692 - 36 = 656.
  _strip.rect = {{(area.x - width) / 2.0f, TOP}, {width, STRIP_HEIGHT}};
  const float run = width - 2.0f * CLIP_INSET;
  _strip.clip = {{CLIP_INSET, 0.0f}, {run, STRIP_HEIGHT}};
  const float label_h = std::max(text.y, 1.0f);
  // The label starts at x = run, just past the right end of the clip area, so the text scrolls in
  // from outside.
  _strip.label = {{run, (STRIP_HEIGHT - label_h) / 2.0f - 1.0f}, {_strip.text_width + LABEL_PAD, label_h}};
  _strip.alpha = 0.0f;
  _strip.visible = true;
  strip_changed.emit();
}

engine::Task ShoutBanner::_run() {
  while (true) {
    if (_queue.empty()) {
      _busy = false;
      co_return;
    }
    _busy = true;
    if (_battle_on_screen()) {
      // _busy stays true during this wait, so take starts no second _run; a notice arriving
      // meanwhile can still move ahead.
      co_await engine::wait_real(this, BATTLE_RECHECK_SECONDS);
      continue;  // the line stays first in the queue
    }
    const json line = _queue.front();
    // Taken out before the waits below, so that take can reorder or trim the queue without
    // touching the line on show.
    _queue.pop_front();
    _style(line);
    co_await engine::next_frame(this);  // the label knows the size of its text from here on
    _place();

    if (auto* old = _tween.get()) old->kill();
    const float run = _strip.clip.size.x;
    // The label travels the run plus its own text: (656 + 304) / 60 = 16 seconds, and 16.5 with
    // both fades.
    const double scroll = (run + _strip.text_width) / SPEED;
    engine::Tween& tw = tree().create_tween(this);
    tw.set_real_time();
    tw.tween_property(this, &ShoutBanner::_set_alpha, 0.0f, 1.0f, FADE_SECONDS);
    tw.tween_property(this, &ShoutBanner::_set_label_x, run, -_strip.text_width, scroll);
    tw.tween_property(this, &ShoutBanner::_set_alpha, 1.0f, 0.0f, FADE_SECONDS);
    _tween = tw;
    // The line's own clock, not the tween's end: a tween killed from outside never stalls the queue.
    co_await engine::wait_real(this, 2.0 * FADE_SECONDS + scroll);
    // A tween still alive here could change the alpha or position again after the strip is hidden.
    if (auto* left = _tween.get()) left->kill();
    _strip.alpha = 0.0f;
    _strip.visible = false;
    strip_changed.emit();
  }
}

}  // namespace torlune::backend
