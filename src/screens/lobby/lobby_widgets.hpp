#pragma once
// The lobby's small controls that draw themselves: the menu plates of the menu board
// (`MenuIcon`), the currency panel's backing plate, fold tab and plus marks (`CurrencyPlate`,
// `CurrencyTab`, `PlusMark`), the currency icons and their shine (`CurrencyIcon`, `IconFx`), the
// board's pull handle with its gem sparkle (`BoardHandle`, `GemSparkle`) and the account-EXP bar
// (`ExpFill`). Each holds only display inputs that the lobby sets; none keeps game state.
#include <array>
#include <memory>
#include <string>

#include "render/material.hpp"
#include "render/text/font.hpp"
#include "ui/base_button.hpp"
#include "ui/control.hpp"
#include "ui_kit/hover_ease.hpp"

namespace torlune::screens {

// A flat lobby button that draws only itself: no focus, pointing hand, empty styles.
void make_drawn_button(ui::BaseButton* button);

class MenuIcon : public ui::BaseButton {
 public:
  static constexpr float PLATE = 64;
  static constexpr float CAPTION_ROOM = 18;
  static constexpr float LIGHT_ANGLE = -2.356f;
  struct Tint {
    const char* glyph;
    engine::Color face;
  };
  static constexpr std::array<Tint, 5> TINTS{{{"heroes", {0.25f, 0.42f, 0.78f, 1}},
                                              {"battle", {0.74f, 0.22f, 0.2f, 1}},
                                              {"items", {0.6f, 0.38f, 0.16f, 1}},
                                              {"community", {0.18f, 0.54f, 0.64f, 1}},
                                              {"mall", {0.5f, 0.28f, 0.7f, 1}}}};
  // The face tint of a glyph; any other glyph takes the `heroes` tint.
  static engine::Color tint_of(const std::string& glyph);
  static bool known_glyph(const std::string& glyph);

  MenuIcon();
  std::string_view type_name() const override { return "MenuIcon"; }

  std::string glyph = "heroes";
  std::string title;
  std::string badge;
  std::shared_ptr<render::Font> font;
  render::TexturePtr art;
  bool caption_in_code = false;
  bool show_caption = true;

  float hover() const { return _hover.amount; }
  float press() const { return _press; }
  // 0.5 + 0.5 sin(2.2 t) for the battle plate, 0 for the others.
  float pulse() const;
  // Where the badge disc sits (local units); meaningful only while a badge shows.
  engine::Vec2 badge_center() const;

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;
  void _on_state_changed() override;

 private:
  void _draw_medal(render::Canvas& canvas, float p);
  void _draw_glyph(render::Canvas& canvas, engine::Vec2 c, float u, bool shadow);
  ui_kit::HoverEase _hover;
  float _press = 0;
  double _clock = 0;
};

class CurrencyPlate : public ui::Control {
 public:
  static constexpr float TAB_WIDTH = 22;
  static constexpr float TAB_HEIGHT = 56;
  static constexpr float TAB_TOP = 10;
  static constexpr float PANEL_RADIUS = 16;
  static constexpr float TAB_RADIUS = 11;
  CurrencyPlate();
  std::string_view type_name() const override { return "CurrencyPlate"; }
  // The outline (plate and tab as one shape) for a size; empty when there is no shape.
  static std::vector<engine::Vec2> outline(engine::Vec2 size);

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;
};

class BoardHandle : public ui::BaseButton {
 public:
  BoardHandle();
  std::string_view type_name() const override { return "BoardHandle"; }
  render::TexturePtr art;
  // 1.14 while the pointer is over it, else 1.
  float brightness() const;

 protected:
  void _draw(render::Canvas& canvas) override;
  void _on_state_changed() override { queue_redraw(); }
};

class GemSparkle : public ui::Control {
 public:
  static constexpr engine::Vec2 GEM{0.494f, 0.54f};
  GemSparkle();
  std::string_view type_name() const override { return "GemSparkle"; }

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  double _clock = 0;
};

class CurrencyTab : public ui::BaseButton {
 public:
  CurrencyTab();
  std::string_view type_name() const override { return "CurrencyTab"; }
  // Whether the currency panel is shown: the chevron points right while open, left while folded.
  bool open = true;
  // The chevron's three points (local units).
  std::array<engine::Vec2, 3> chevron() const;

 protected:
  void _draw(render::Canvas& canvas) override;
  void _on_state_changed() override { queue_redraw(); }
};

class PlusMark : public ui::Control {
 public:
  PlusMark();
  std::string_view type_name() const override { return "PlusMark"; }

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;
};

class IconFx : public ui::Control {
 public:
  struct Shine {
    const char* kind;
    float period, phase, strength;
    engine::Color tint;
    float pulse, flicker;
  };
  static constexpr std::array<Shine, 5> SHINES{{{"diamond", 4.2f, 0.0f, 0.6f, {0.85f, 0.95f, 1.0f, 1}, 0, 0},
                                               {"ruby", 5.0f, 1.6f, 0.5f, {1.0f, 0.78f, 0.78f, 1}, 0, 0},
                                               {"gold", 4.6f, 2.7f, 0.55f, {1.0f, 0.95f, 0.72f, 1}, 0, 0},
                                               {"stamina", 2.7f, 0.6f, 0.6f, {0.85f, 1.0f, 0.65f, 1}, 0, 1.0f},
                                               {"soul", 6.0f, 3.1f, 0.35f, {0.8f, 0.82f, 1.0f, 1}, 0.16f, 0}}};
  // The row of a kind; any other kind uses the `gold` row.
  static const Shine& shine_of(const std::string& kind);
  // A new material for a painted currency picture, set to the kind's shine; all share one shader.
  static render::MaterialPtr shine_material(const std::string& kind);

  IconFx();
  std::string_view type_name() const override { return "IconFx"; }
  std::string kind = "gold";

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  double _clock = 0;
  bool _animates = false;
};

class CurrencyIcon : public ui::Control {
 public:
  CurrencyIcon();
  std::string_view type_name() const override { return "CurrencyIcon"; }
  std::string kind = "gold";
  // max(0, sin(2.4 t + phase)) - 0.55 for the twinkling kinds (diamond, ruby); -1 for the others.
  float twinkle_strength() const;

 protected:
  void _on_resized() override { queue_redraw(); }
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  double _clock = 0;
};

class ExpFill : public ui::Control {
 public:
  ExpFill();
  std::string_view type_name() const override { return "ExpFill"; }
  float value = 0.35f;
  void set_value(float v) {
    value = v;
    queue_redraw();
  }
  // The light-blue fill's rectangle; empty (zero width) when it is not drawn.
  engine::Rect2 fill_rect() const;

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::screens

namespace torlune::screens {

// The menu board's plank while its picture is missing: a wooden board with planks, nails and
// vines along its top edge.
class BoardPlank : public ui::Control {
 public:
  BoardPlank();
  std::string_view type_name() const override { return "BoardPlank"; }

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::screens
