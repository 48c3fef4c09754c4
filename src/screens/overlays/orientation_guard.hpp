#pragma once
// OrientationGuard: the game is played in landscape. On phone, tablet and web builds a cover
// asks the player to turn the device whenever the visible area stands upright (height more than
// 1.02 x width). The cover is opaque, catches every pointer event, and shows a turning phone with
// the request in English and Thai. Android builds are put back into full screen when the app
// resumes, regains the focus or changes size; web builds on touch devices ask for full screen at
// the first press and a landscape lock 0.5 s later. Layer 200, present for the whole run, runs
// while paused.
#include <functional>

#include "engine/input_router.hpp"
#include "render/canvas_layer.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

class RotatePicture;

class OrientationGuard : public render::CanvasLayer {
 public:
  static constexpr int LAYER = 200;
  static constexpr double UPRIGHT_RATIO = 1.02;
  static constexpr float ROW_GAP = 22;
  static constexpr float PICTURE_SIZE = 160;
  static constexpr int TITLE_SIZE = 34;
  static constexpr int THAI_SIZE = 26;
  static constexpr float TEXT_WIDTH = 540;
  static constexpr double LANDSCAPE_LOCK_DELAY = 0.5;
  static constexpr const char* TEXT_EN = "Please rotate your device";
  static constexpr const char* TEXT_TH = "กรุณาหมุนอุปกรณ์ของคุณ";
  static constexpr engine::Color COVER_COLOR{0.02f, 0.03f, 0.08f, 1};
  static constexpr engine::Color PALE_GOLD{0.96f, 0.87f, 0.6f, 1};
  static constexpr engine::Color PALE_BLUE{0.7f, 0.82f, 0.96f, 1};

  // The test counts only on web and mobile builds.
  static bool is_upright(engine::Vec2 visible);

  OrientationGuard();
  std::string_view type_name() const override { return "OrientationGuard"; }

  bool cover_shown() const;
  ui::ColorRect* cover() const { return _cover; }
  RotatePicture* picture() const { return _picture; }
  ui::Label* english() const { return _english; }
  ui::Label* thai() const { return _thai; }
  bool fullscreen_asked() const { return _fullscreen_asked; }

  // How an Android build goes back to full screen (the app installs it).
  static inline std::function<void()> restore_fullscreen;

 protected:
  void _enter_tree() override;
  void _exit_tree() override;
  void _process(double delta) override;

 private:
  void _update();
  void _keep_fullscreen();

  ui::ColorRect* _cover = nullptr;
  RotatePicture* _picture = nullptr;
  ui::Label* _english = nullptr;
  ui::Label* _thai = nullptr;
  engine::InputRouter::HandlerId _first_press = 0;
  bool _fullscreen_asked = false;
};

// The turning phone, drawn about its centre from the time the cover has been shown.
class RotatePicture : public ui::Control {
 public:
  static constexpr float SWING_SPEED = 1.6f;
  static constexpr engine::Vec2 BODY{68, 116};
  static constexpr float BODY_RADIUS = 12;
  static constexpr float OUTLINE = 4;
  static constexpr engine::Vec2 SCREEN{52, 84};
  static constexpr float HOME_RADIUS = 4;
  static constexpr float ARC_RADIUS = 74;

  RotatePicture();
  std::string_view type_name() const override { return "RotatePicture"; }
  // 0 upright .. 1 lying on its side, a smooth step of 0.5 - 0.5 cos(1.6 t).
  static float turn(double seconds);
  void advance(double seconds);
  double time() const { return _time; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  double _time = 0;
};

}  // namespace torlune::screens
