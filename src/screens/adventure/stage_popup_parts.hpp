#pragma once
// The drawn pieces of the pre-battle stage window: the monster icon of an enemy phase, a drop
// cell, the star mark of a star condition, the capsule behind the stamina pill and the repeat
// bar, and the flat buttons of that bar.
#include <string>

#include "render/texture.hpp"
#include "ui/base_button.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

// What a drop tile shows: its picture's stand-in is drawn from this while the picture is missing.
enum class DropKind { Soul, Gold, Divezi, Torlite, Gear };  // gear tiles are item icons

// The scale a drop picture is drawn at: its visible pixels (opacity above 0.16) fill the 54-px
// cell. Materials and gold use the larger side of their visible box, gear frames the mean of its
// sides. 54 for a missing picture. Cached per picture and mode.
float visual_for(const std::string& path, bool gear);

class MonsterIcon : public ui::Control {
 public:
  static constexpr float SIZE = 48;
  MonsterIcon(std::string monster_id, int level, bool hard);
  std::string_view type_name() const override { return "MonsterIcon"; }
  const std::string& monster_id() const { return _id; }
  engine::Color border() const;
  const std::string& element() const { return _element; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _id;
  std::string _element;
  int _level;
};

// The picture of one drop (sized v x v, centred on its 54-px cell); carries the tooltip.
class DropPicture : public ui::Control {
 public:
  DropPicture(DropKind kind, std::string path, float visual);
  std::string_view type_name() const override { return "DropPicture"; }
  DropKind kind() const { return _kind; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  DropKind _kind;
  std::string _path;
  float _visual;
};

// One to three stars of a star condition.
class MiniStars : public ui::Control {
 public:
  MiniStars(int count, bool hard);
  std::string_view type_name() const override { return "MiniStars"; }
  int count() const { return _count; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  int _count;
  bool _hard;
};

// The capsule behind the stamina pill and the repeat bar.
class Capsule : public ui::Control {
 public:
  static constexpr const char* ART = "assets/ui/stage/capsule_bar.png";
  Capsule(bool warning, std::string name = "Capsule");
  std::string_view type_name() const override { return "Capsule"; }
  bool warning() const { return _warning; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  bool _warning;
};

// A flat text button of the repeat bar, optionally with a drawn icon before its text.
class BarButton : public ui::BaseButton {
 public:
  enum class Icon { None, Repeat, Sweep };
  BarButton(std::string text, Icon icon, std::string name);
  std::string_view type_name() const override { return "BarButton"; }
  void set_text(std::string text);
  const std::string& text() const { return _text; }
  engine::Color text_color() const;

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _text;
  Icon _icon;
};

// The small drawn stamina bolt shown while the stamina icon is missing.
void draw_stamina_bolt(render::Canvas& canvas, engine::Rect2 rect);
// A drawn five-pointed star.
void draw_star(render::Canvas& canvas, engine::Vec2 centre, float outer, float inner, engine::Color fill,
               engine::Color outline);

}  // namespace torlune::screens
