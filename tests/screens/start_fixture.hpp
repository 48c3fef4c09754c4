#pragma once
// The start screen in a headless tree on the manual clock, against the fake backend, with a
// stand-in sign-in screen and a scripted millisecond clock for the server check.
//
//   StartFixture f;
//   f.open();
//   f.click(f.screen()->tab(2));
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "main_queue_wait.hpp"
#include "render/canvas_layer.hpp"
#include "screens/screen_registry.hpp"
#include "screens/start/start_parallax.hpp"
#include "screens/start/start_screen.hpp"

namespace torlune::test {

class StartFixture {
 public:
  StartFixture() {
    render::set_canvas_size(h.tree, {1152, 648});
    screens::register_all(h.tree);
    h.tree.register_screen(screens::StartScreen::LOGIN, [] { return std::make_unique<ui::Control>("LoginStandIn"); });
    net.server.on("POST", rpc("log_event"), FakeReply::empty(204));
    screens::StartScreen::set_clock([this] {
      if (clock.empty()) return std::int64_t(0);
      const std::int64_t v = clock.front();
      clock.pop_front();
      return v;
    });
    screens::StartScreen::set_quit_allowed_override(true);
  }
  ~StartFixture() {
    screens::StartScreen::set_clock(nullptr);
    screens::StartScreen::set_quit_allowed_override(std::nullopt);
    screens::StartScreen::set_updater_factory(nullptr);
  }

  void open() {
    h.tree.change_screen(screens::StartScreen::SCREEN);
    h.frame();
  }
  screens::StartScreen* screen() { return dynamic_cast<screens::StartScreen*>(h.tree.current_screen()); }
  std::string current() { return h.tree.current_screen_name(); }

  // Frames of 50 ms until `done` holds. Between frames it waits on the main queue for at most
  // 20 ms (never sleeping), so answers of the fake server come in while the title keeps
  // animating. False when it never held.
  template <class F>
  bool run_until(F done, int max_frames = 400) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      drain_until([&] { return done(); }, std::chrono::milliseconds(20));
      h.advance(0.05);
    }
    return done();
  }

  bool click(ui::Control* c) {
    h.frame();
    return h.click(c->global_rect().center());
  }

  BackendNet net;
  HeadlessTree h;
  std::deque<std::int64_t> clock;
};

}  // namespace torlune::test
