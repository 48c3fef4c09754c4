#pragma once
// Drawn pieces of the result window: the stars (picture or a drawn star), pictures kept in
// aspect with a drawn emblem while the file is missing, and the window's stand-in boxes. No art
// ships, so every picture the window names has a drawn form that looks finished.
#include <memory>
#include <string>

#include "render/texture.hpp"
#include "ui/control.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens {

namespace result_art {
std::shared_ptr<ui::StyleBoxFlat> title_plate_stand_in();
// The content panel's plain look while the panel frame art is missing.
std::shared_ptr<ui::StyleBoxFlat> plain_content_box();
// A rounded box: fill, border width and colour, corner radius (the tiles and press areas).
std::shared_ptr<ui::StyleBoxFlat> box(engine::Color fill, float border, engine::Color border_color, float radius);
}  // namespace result_art

// One result star: the earned art (red on a hard stage), the empty art, or the earned art tinted
// dark when the empty one is missing; with no star art at all, a drawn five-pointed star.
class ResultStar : public ui::Control {
 public:
  ResultStar(bool earned, bool red, std::string name = {});
  std::string_view type_name() const override { return "ResultStar"; }
  bool earned() const { return _earned; }
  // The picture drawn and its tint; null picture: the drawn star.
  render::TexturePtr texture() const;
  engine::Color tint() const;

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  bool _earned;
  bool _red;
};

// A picture by path kept in aspect in the control's rect; while it is missing, a drawn emblem
// of `emblem` ("gold", "ruby", "soul", "stone", "torlite", "soul_fragment", "awaken_shard",
// "hero_shard", "level", "upgrade", "enchant"), or nothing for an empty emblem.
class ResultPicture : public ui::Control {
 public:
  ResultPicture(std::string path, std::string emblem, std::string name = {});
  std::string_view type_name() const override { return "ResultPicture"; }
  const std::string& path() const { return _path; }
  render::TexturePtr texture() const;

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _path;
  std::string _emblem;
};

// Draws the emblem of a kind into a square (used by ResultPicture).
void draw_emblem(render::Canvas& canvas, const std::string& emblem, const engine::Rect2& square);

}  // namespace torlune::screens
