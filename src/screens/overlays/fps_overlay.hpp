#pragma once
// FpsOverlay: the "FPS · ms" line in the top-left corner of every screen, on drawing layer 190,
// running while the game is paused. Shows the frame rate and the round trip of a health ping to
// the backend, each coloured by how good it is, while the setting `show_fps` is on (or unset).
// The first ping goes 5 s after the overlay is shown, each next one PING_EVERY seconds after the
// previous ended, counting only shown time. A failed ping hides the ping until one succeeds.
#include <cstdint>
#include <functional>

#include "engine/scene_tree.hpp"
#include "engine/task.hpp"
#include "render/canvas_layer.hpp"
#include "screens/overlays/ping_link.hpp"
#include "ui/box_container.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

class FpsOverlay : public render::CanvasLayer {
 public:
  static constexpr int LAYER = 190;
  static constexpr int FONT_SIZE = 13;
  static constexpr double PING_EVERY = 30.0;
  static constexpr double FIRST_PING = 5.0;
  static constexpr double REFRESH_EVERY = 0.5;
  static constexpr float FAINT = 0.62f;
  static constexpr const char* HEALTH_PATH = "/auth/v1/health";

  enum class Level { Good, Fair, Poor };
  static Level fps_level(int fps);
  static Level ping_level(int ms);
  // The colour of a level (good is drawn faint).
  static engine::Color level_color(Level level);

  FpsOverlay();
  ~FpsOverlay() override;
  std::string_view type_name() const override { return "FpsOverlay"; }

  bool shown() const { return _shown; }
  int ping_ms() const { return _ping; }
  bool measuring() const { return _measuring; }
  double countdown() const { return _countdown; }
  int fps() const { return _fps; }
  ui::Label* fps_label() const { return _fps_label; }
  ui::Label* separator() const { return _sep; }
  ui::Label* ping_label() const { return _ping_label; }

  // The monotonic clock in ms the ping is timed with (tests give the tree's manual clock).
  static void set_clock(std::function<std::int64_t()> clock);

 protected:
  void _enter_tree() override;
  void _exit_tree() override;
  void _process(double delta) override;

 private:
  void _build();
  void _apply_visibility();
  void _refresh();
  engine::Task _measure();
  engine::TaskOf<int> _tries(PingLink& link, bool via_pipe, std::string target, std::string key);

  ui::HBoxContainer* _row = nullptr;
  ui::Label* _fps_label = nullptr;
  ui::Label* _sep = nullptr;
  ui::Label* _ping_label = nullptr;
  bool _shown = true;
  bool _measuring = false;
  int _ping = -1;
  int _fps = 0;
  double _countdown = FIRST_PING;
  int _frames = 0;
  double _frame_time = 0;
  int _listener = -1;
  engine::TimerHandle _timer;
};

}  // namespace torlune::screens
