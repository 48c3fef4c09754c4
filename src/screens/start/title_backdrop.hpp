#pragma once
// TitleBackdrop: the animated title picture behind the start and sign-in screens: the layered
// landscape (`parallax`), the three title heroes standing in it, three particle emitters and the
// logo with its glow and tagline. Built once when it joins a shown screen, from the visible area
// of that moment; fills its parent and lets every pointer event pass.
#include <array>
#include <vector>

#include "render/cpu_particles_2d.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

class LogoGlow;
class StartParallax;

class TitleBackdrop : public ui::Control {
 public:
  struct HeroRow {
    const char* id;
    float feet_x, feet_y, height;
  };
  static constexpr std::array<HeroRow, 3> HERO_LINEUP{{
      {"raina", 0.164f, 0.775f, 0.41f},
      {"aiden", 0.326f, 0.765f, 0.43f},
      {"lumi", 0.245f, 0.795f, 0.42f},
  }};
  static constexpr engine::Rect2 LOGO_RECT{0.0913f, 0.01f, 0.3f, 0.2441f};
  static constexpr engine::Rect2 TAGLINE_RECT{0.0913f, 0.255f, 0.3f, 0.035f};
  static constexpr const char* LOGO = "h_logo.png";
  static constexpr const char* TAGLINE = "A FANTASY TURN-BASED RPG";

  // One entering hero: its shadow, its figure, the scale that fits it and its entrance delay.
  struct Hero {
    std::string id;
    ui::Control* shadow = nullptr;
    ui::Control* figure = nullptr;
    float scale = 1;
    double delay = 0;
    engine::Vec2 feet;
  };

  TitleBackdrop();
  std::string_view type_name() const override { return "TitleBackdrop"; }

  StartParallax* parallax = nullptr;

  const std::vector<Hero>& heroes() const { return _heroes; }
  const std::vector<render::CPUParticles2D*>& emitters() const { return _emitters; }
  LogoGlow* logo_glow() const { return _logo_glow; }
  ui::Label* tagline() const { return _tagline; }
  engine::Vec2 visible() const { return _v; }

 protected:
  void _ready() override;

 private:
  void _add_sparkles();
  void _build_heroes();
  void _add_front_sparkles();
  void _add_logo();
  render::CPUParticles2D* _emitter(engine::Vec2 centre, engine::Vec2 extents, int count, float life);

  engine::Vec2 _v{1152, 648};
  std::vector<Hero> _heroes;
  std::vector<render::CPUParticles2D*> _emitters;
  LogoGlow* _logo_glow = nullptr;
  ui::Label* _tagline = nullptr;
};

}  // namespace torlune::screens
