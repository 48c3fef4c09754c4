#pragma once
// The small self-drawing controls of the hero page. Each shows its painted picture when one is
// shipped and otherwise draws itself with shapes. Other screens make them too (gear icons, the
// forge, the team editor) without a hero page. None keeps game state: the toggles show what
// their owner set and report presses.
#include <string>

#include "render/texture.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"

namespace torlune::screens::heroes {

using engine::Color;
using engine::Vec2;

// A picture of the shared cache by asset path; null while it is not shipped.
render::TexturePtr picture(const std::string& path);
// The colour brightened (factor > 1) or darkened, alpha kept.
Color scaled(Color c, float factor);

// A button that draws only itself: no background plate, no focus, the pointing hand.
class DrawnButton : public ui::Button {
 public:
  explicit DrawnButton(std::string name);
  bool hovered() const;

 protected:
  void _draw(render::Canvas& canvas) override { _draw_self(canvas); }
  virtual void _draw_self(render::Canvas& canvas) = 0;
};

// The round level-up badge with an up arrow. `dim` changes only the look.
class LevelUpArrow : public DrawnButton {
 public:
  LevelUpArrow();
  std::string_view type_name() const override { return "LevelUpArrow"; }
  void set_dim(bool dim);
  bool dim() const { return _dim; }
  bool is_on() const;

 protected:
  void _draw_self(render::Canvas& canvas) override;
  Vec2 _get_minimum_size() const override { return {30, 26}; }

 private:
  bool _dim = false;
};

// The silhouette of a gear slot, in fractions of its rectangle.
class SlotGlyph : public ui::Control {
 public:
  SlotGlyph();
  std::string_view type_name() const override { return "SlotGlyph"; }
  std::string kind = "weapon";
  bool magic = false;
  Color FILL{0.93f, 0.82f, 0.55f, 0.22f};
  Color LINE{0.93f, 0.82f, 0.55f, 0.30f};

 protected:
  void _draw(render::Canvas& canvas) override;
};

// A rounded track with a green fill (a fraction of 0..1) and quarter ticks.
class ExpBar : public ui::Control {
 public:
  ExpBar();
  std::string_view type_name() const override { return "ExpBar"; }
  void setup(double fraction);
  double fraction() const { return _fraction; }

 protected:
  void _draw(render::Canvas& canvas) override;
  Vec2 _get_minimum_size() const override { return {150, 20}; }

 private:
  double _fraction = 0.0;
};

// Gold frames and corner brackets over a panel.
class PanelOrnament : public ui::Control {
 public:
  PanelOrnament();
  std::string_view type_name() const override { return "PanelOrnament"; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

// A padlock that shows a copy's lock flag; pressing it tells the owner.
class PadlockToggle : public DrawnButton {
 public:
  explicit PadlockToggle(bool locked);
  std::string_view type_name() const override { return "PadlockToggle"; }
  bool locked() const { return _locked; }
  static constexpr const char* LOCKED_ART = "ui/padlock_locked.png";
  static constexpr const char* OPEN_ART = "ui/padlock_open.png";

 protected:
  void _draw_self(render::Canvas& canvas) override;

 private:
  bool _locked;
};

// The grid / detail view switch of the hero page.
class ViewToggle : public DrawnButton {
 public:
  explicit ViewToggle(std::string kind);
  std::string_view type_name() const override { return "ViewToggle"; }
  const std::string& kind() const { return _kind; }
  bool active = false;

 protected:
  void _draw_self(render::Canvas& canvas) override;

 private:
  std::string _kind;
};

// `total` five-pointed stars in a row, the first `filled` gold; 26 px per star, 24 high.
class StarRow : public ui::Control {
 public:
  StarRow(int filled, int total);
  std::string_view type_name() const override { return "StarRow"; }
  int filled() const { return _filled; }
  int total() const { return _total; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  int _filled, _total;
};

// Stars at the bottom of a square icon of side S: a band plate, star pictures, or drawn stars.
class IconStars : public ui::Control {
 public:
  static constexpr const char* STAR_ART = "ui/star_full.png";
  IconStars(int count, float side);
  std::string_view type_name() const override { return "IconStars"; }
  bool band = false;
  bool inside_frame = false;
  int count() const { return _count; }
  // Height of the band plate of an icon of this side.
  static float band_height(float side) { return side * 0.25f - 2.0f; }
  // Which look draws now: "band", "picture" or "drawn".
  std::string look() const;

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  int _count;
  float _side;
};

// The animated backdrop of the hero stage: a breathing glow, a lit floor disc and sixteen rising
// particles in the manner of the hero's element.
class StageDecor : public ui::Control {
 public:
  StageDecor(Color tint, std::string element, Vec2 feet);
  std::string_view type_name() const override { return "StageDecor"; }
  Vec2 feet() const { return _feet; }
  const std::string& element() const { return _element; }

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  void _particle(render::Canvas& canvas, int i) const;
  Color _tint;
  std::string _element;
  Vec2 _feet;
  double _t = 0.0;
};

// The medallion of a tab ("skill", "equip", "awaken", "rune").
class TabIcon : public ui::Control {
 public:
  explicit TabIcon(std::string kind);
  std::string_view type_name() const override { return "TabIcon"; }

 protected:
  void _draw(render::Canvas& canvas) override;
  Vec2 _get_minimum_size() const override { return {32, 32}; }

 private:
  std::string _kind;
};

// A coloured element dot, or the element's picture.
class ElementDot : public ui::Control {
 public:
  ElementDot(Color color, std::string element);
  std::string_view type_name() const override { return "ElementDot"; }

 protected:
  void _draw(render::Canvas& canvas) override;
  Vec2 _get_minimum_size() const override { return {28, 28}; }

 private:
  Color _color;
  std::string _element;
};

// The shared drawing of one five-pointed star.
void draw_star(render::Canvas& canvas, Vec2 centre, float outer, float inner, Color fill, Color line, float width,
               int points = 5);

}  // namespace torlune::screens::heroes
