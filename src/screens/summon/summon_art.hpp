#pragma once
// The drawn pieces of the summon hub and its reveal: a picture covering its rect, the card
// back, face frame, glow frame, hero picture and ribbon, the flat brown button look, the item
// icon drawn for materials without a picture, and the soft dot of motes and sparks. Each shows
// its painted picture when one is shipped and otherwise draws itself.
#include <string>

#include "render/texture.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"

namespace torlune::screens::summon {

using engine::Color;
using engine::Vec2;

// A small white radial dot (motes, sparks).
render::TexturePtr soft_dot();
// A radial glow picture, white in the middle fading out at the rim.
render::TexturePtr glow_picture();

// Flat brown (0.5, 0.33, 0.12), lighter on hover, 2 px gold border, the given corner radius.
void style_flat_button(ui::Button* button, float radius);
// The plate picture behind the text, brightened 1.18 times on hover, light cream text with an
// ink outline; `text_drop` px of room above the text moves it down.
void style_plate_button(ui::Button* button, const render::TexturePtr& plate, float text_drop = 0);

// A picture covering the control at its own aspect; a deep night gradient with soft light
// columns while it is missing.
class CoverPicture : public ui::Control {
 public:
  CoverPicture(std::string path, std::string name);
  std::string_view type_name() const override { return "CoverPicture"; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _path;
};

// The back of a face-down card (drawn per pixel once per card size), with the logo over it.
class CardBack : public ui::Control {
 public:
  CardBack();
  std::string_view type_name() const override { return "CardBack"; }
  // The per-pixel picture of a back of this size.
  static render::TexturePtr picture(int width, int height);

 protected:
  void _draw(render::Canvas& canvas) override;
};

// The frame of an open card: `card_hero.png` / `card_item.png`, else a drawn frame.
class CardFace : public ui::Control {
 public:
  explicit CardFace(bool hero);
  std::string_view type_name() const override { return "CardFace"; }
  bool hero() const { return _hero; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  bool _hero;
};

// The gold frame and soft shadow around a card that waits for a tap.
class CardGlow : public ui::Control {
 public:
  explicit CardGlow(float card_width);
  std::string_view type_name() const override { return "CardGlow"; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  float _card_width;
};

// A hero's painted picture, else its portrait, fitted and centred, clipped to the control.
class HeroArt : public ui::Control {
 public:
  explicit HeroArt(std::string hero_id);
  std::string_view type_name() const override { return "HeroArt"; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _hero;
};

// The NEW / DUPLICATE ribbon over a hero card: a region of the badge atlas, else a drawn banner.
class Ribbon : public ui::Control {
 public:
  Ribbon(bool is_new, std::string text);
  std::string_view type_name() const override { return "Ribbon"; }
  const std::string& text() const { return _text; }
  // The text's size for a ribbon of this width.
  static int text_size(float ribbon_width, const std::string& text);

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  bool _new;
  std::string _text;
};

// The hub's icon of an item without a picture, 84 x 84, drawn around its centre: a coin for
// kind "gold", a flask for `exp_potion`, a violet crystal otherwise.
class SummonItemIcon : public ui::Control {
 public:
  static constexpr float SIZE = 84;
  SummonItemIcon(std::string item_id, std::string item_kind = "material");
  std::string_view type_name() const override { return "SummonItemIcon"; }
  std::string item_id;
  std::string item_kind;
  // "coin", "flask" or "crystal".
  std::string look() const;

 protected:
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::screens::summon
