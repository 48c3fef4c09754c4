/*
 * Draws small material and currency pictures from vector shapes and works out which picture a name
 * stands for. The lookups form a chain: a reward key is tried as a currency, then as an item id,
 * which becomes a picture path, which is matched against a table of file names. Drawing wraps the
 * canvas in a Painter that maps unit coordinates onto the target box, then hands it to one
 * function per look. Within each look the call order is the layering, as later shapes cover
 * earlier ones.
 */
#include "screens/kit/material_emblem.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "data/equipment_db.hpp"
#include "render/canvas.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using ui_kit::UIKit;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Picture file names (without folder and ".png") as `material_art` gives them, and their kinds.
struct ArtKind {
  std::string_view file;
  MaterialKind kind;
};
// File names match exactly, capitals included, so "soul_crystal" would not find "Soul_Crystal".
// Gold, Gems, Rubies and Stamina have no row because they are reached by key and not by picture.
// The array size has to grow with a new row.
constexpr std::array<ArtKind, 13> ART_KINDS{{
    {"torlite", MaterialKind::Ore},
    {"torlite_radiant", MaterialKind::RadiantOre},
    {"divezi", MaterialKind::Stone},
    {"divezi_radiant", MaterialKind::RadiantStone},
    {"reforge_crystal", MaterialKind::WipeCrystal},
    {"soul_power", MaterialKind::Potion},
    {"awaken_shard", MaterialKind::AwakenShard},
    {"Soul_Fragment", MaterialKind::SoulFragment},
    {"Soul_Crystal", MaterialKind::SoulCrystal},
    {"hero_shard", MaterialKind::HeroShard},
    {"hero_shard_unknown", MaterialKind::UnknownShard},
    {"gold_2000", MaterialKind::GoldPouch},
    {"gold_10000", MaterialKind::GoldChest},
}};

constexpr std::string_view ART_DIR = "assets/items/materials/";
constexpr std::string_view ART_EXT = ".png";

Color shade(Color c, float amount) {
  const Color to = amount >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
  return c.lerp(to, std::fabs(amount));
}

// One drawing in a square: points in units of the square's half side about its centre, y down.
class Painter {
 public:
  // One unit is half the shorter side, so a drawing keeps its proportions in any box. A box of 100
  // by 60 gives a unit of 30, and the points from -1 to 1 fill a 60 by 60 square in its middle.
  Painter(render::Canvas& canvas, Rect2 box, float alpha)
      : _c(canvas), _alpha(alpha), _mid(box.center()), _u(std::min(box.size.x, box.size.y) * 0.5f) {}

  Vec2 at(float x, float y) const { return _mid + Vec2{x, y} * _u; }
  float units(float n) const { return n * _u; }
  // Multiplies the alphas, so translucent parts stay fainter than solid ones while the whole
  // drawing fades: 0.35 at a fade of 0.5 is drawn at 0.175.
  Color col(Color k) const { return k.with_alpha(k.a * _alpha); }
  // The ink edge grows with the drawing, 3.5 for a square of side 100, but stops shrinking at 1.2
  // so small icons (below a side of about 34) keep a visible outline.
  float edge() const { return std::max(1.2f, _u * 0.07f); }

  // A filled outline of points given in units, with an ink edge.
  void shape(std::initializer_list<Vec2> pts, Color fill, bool outline = true) {
    // Lets callers write points as a braced list. The span only borrows that list, which lives
    // until the call returns.
    shape(std::span<const Vec2>(pts.begin(), pts.size()), fill, outline);
  }
  void shape(std::span<const Vec2> pts, Color fill, bool outline = true) {
    std::vector<Vec2> p;
    p.reserve(pts.size());
    for (Vec2 q : pts) p.push_back(at(q.x, q.y));
    _c.draw_colored_polygon(p, col(fill));
    if (outline) _c.draw_polyline(p, col(UIKit::INK), edge(), true, true);
  }
  void disc(float x, float y, float r, Color fill) { _c.draw_circle(at(x, y), units(r), col(fill), true, -1, true); }
  // The centre and radius are in units but the width is in canvas pixels. line() below splits its
  // arguments the same way, which is why its callers pass p.units(...) for the width.
  void ring(float x, float y, float r, Color line, float width) {
    _c.draw_circle(at(x, y), units(r), col(line), false, width, true);
  }
  void line(float x0, float y0, float x1, float y1, Color c, float width) {
    _c.draw_line(at(x0, y0), at(x1, y1), col(c), width, true);
  }
  // A four-pointed sparkle.
  void sparkle(float x, float y, float r) {
    // The inner corners sit at 0.28 of the radius on both axes, which pinches the star into thin
    // rays.
    const float k = r * 0.28f;
    shape({{x, y - r}, {x + k, y - k}, {x + r, y}, {x + k, y + k}, {x, y + r}, {x - k, y + k}, {x - r, y}, {x - k, y - k}},
          Color{1, 1, 0.9f, 0.95f}, false);
  }
  // A cut gem: a kite with a light upper facet and a dark left one.
  void gem(float x, float y, float w, float h, Color light, Color dark) {
    // x, y is the centre, and w and h are half extents. The girdle lies a quarter of h above the
    // centre: with h = 0.84 at y = 0 the tip is at -0.84, the girdle at -0.21 and the foot at
    // 0.84.
    const Vec2 top{x, y - h}, left{x - w, y - h * 0.25f}, right{x + w, y - h * 0.25f}, bottom{x, y + h},
        girdle{x, y - h * 0.25f};
    shape({top, right, bottom, left}, dark);
    shape({top, right, girdle}, light, false);
    shape({left, girdle, bottom}, shade(dark, -0.25f), false);
    // The two facets have covered the inner half of the first outline, so the ink is stroked again
    // on top.
    _c.draw_polyline(std::array{at(top.x, top.y), at(right.x, right.y), at(bottom.x, bottom.y), at(left.x, left.y)},
                     col(UIKit::INK), edge(), true, true);
  }

 private:
  render::Canvas& _c;
  float _alpha;
  Vec2 _mid;
  float _u;
};

void ore(Painter& p, bool radiant) {
  const Color rock = radiant ? Color::hex(0x8A7A63) : Color::hex(0x6E6459);
  p.shape({{-0.8f, 0.55f}, {-0.85f, 0.05f}, {-0.5f, -0.35f}, {0.05f, -0.45f}, {0.6f, -0.2f}, {0.85f, 0.3f}, {0.5f, 0.7f},
           {-0.35f, 0.75f}},
          rock);
  p.shape({{-0.6f, 0.4f}, {-0.55f, 0.05f}, {-0.2f, -0.15f}, {0.1f, 0.1f}, {-0.15f, 0.5f}}, shade(rock, 0.18f), false);
  // The torlite crystals that grow out of the rock.
  const Color light = radiant ? Color::hex(0xFFF3B0) : Color::hex(0xFFE2B0);
  const Color dark = radiant ? Color::hex(0xF2B53A) : Color::hex(0xE07A1F);
  // Drawn after the rock so that their feet stand over it. The tallest runs from y = -0.9 to 0,
  // well below the rock's upper edge.
  p.gem(0.2f, -0.45f, 0.22f, 0.45f, light, dark);
  p.gem(-0.3f, -0.25f, 0.16f, 0.32f, light, dark);
  p.gem(0.55f, -0.1f, 0.13f, 0.26f, light, dark);
  if (radiant) {
    p.sparkle(-0.62f, -0.62f, 0.22f);
    p.sparkle(0.72f, -0.68f, 0.16f);
  }
}

void stone(Painter& p, bool radiant) {
  // A smooth river stone with a lighter top and a carved rune.
  const Color body = radiant ? Color::hex(0x7C5CE6) : Color::hex(0x2C6FD6);
  // The halo goes down first; only the part outside the stone's smaller outline remains visible.
  if (radiant) p.disc(0, 0.05f, 0.92f, Color{0.75f, 0.62f, 1, 0.35f});
  std::vector<Vec2> rim;
  // Twenty points, 18 degrees apart, trace an ellipse centred at y = 0.1. Step 0 gives (0.74, 0.1)
  // and step 5 gives (0, 0.7), the lowest point because y runs down.
  for (int i = 0; i < 20; ++i) {
    const float a = 2 * PI * float(i) / 20;
    rim.push_back({0.74f * std::cos(a), 0.1f + 0.6f * std::sin(a)});
  }
  p.shape(rim, body);
  p.shape({{-0.5f, -0.1f}, {-0.2f, -0.35f}, {0.25f, -0.36f}, {0.55f, -0.12f}, {0.1f, -0.05f}}, shade(body, 0.35f), false);
  const Color rune = radiant ? Color::hex(0xFFF1A8) : Color::hex(0xC9F2FF);
  const float w = p.units(0.09f);
  p.line(0, -0.15f, 0, 0.45f, rune, w);
  p.line(0, 0.05f, -0.25f, -0.1f, rune, w);
  p.line(0, 0.05f, 0.25f, -0.1f, rune, w);
  p.line(0, 0.3f, 0.22f, 0.45f, rune, w);
  if (radiant) {
    p.sparkle(0.62f, -0.55f, 0.22f);
    p.sparkle(-0.7f, -0.35f, 0.14f);
  }
}

void prism(Painter& p) {
  // A tall six-sided crystal: a pale left face, a bright front and a shaded right face.
  p.shape({{-0.38f, -0.45f}, {0, -0.9f}, {0.38f, -0.45f}, {0.38f, 0.5f}, {0, 0.88f}, {-0.38f, 0.5f}}, Color::hex(0x7FD8D0));
  // The front face shares the top and bottom tips with the full outline, and the right face shares
  // this face's right edge, so the three leave no gaps.
  p.shape({{-0.12f, -0.5f}, {0, -0.9f}, {0.14f, -0.5f}, {0.14f, 0.55f}, {0, 0.88f}, {-0.12f, 0.55f}}, Color::hex(0xE8FFFB),
          false);
  p.shape({{0.14f, -0.5f}, {0.38f, -0.45f}, {0.38f, 0.5f}, {0.14f, 0.55f}}, Color::hex(0x3FA7A0), false);
  p.line(-0.62f, 0.55f, 0.62f, -0.55f, Color{1, 1, 1, 0.55f}, p.units(0.05f));
  p.sparkle(-0.58f, -0.6f, 0.18f);
}

void potion(Painter& p) {
  p.shape({{-0.18f, -0.85f}, {0.18f, -0.85f}, {0.18f, -0.35f}, {-0.18f, -0.35f}}, Color::hex(0xB07A45));
  // Discs have no outline of their own: the ink disc beneath the glass shows as a rim 0.08 wide.
  // The coins on the pouch and chest and the round currency badges get their rims the same way.
  p.disc(0, 0.25f, 0.66f, UIKit::INK);
  p.disc(0, 0.25f, 0.58f, Color::hex(0xD8E6F5));
  // The liquid's corners all lie within the glass radius of 0.58; the lowest, at y = 0.8, is 0.55
  // from the flask's centre.
  p.shape({{-0.52f, 0.25f}, {0.52f, 0.25f}, {0.4f, 0.6f}, {0, 0.8f}, {-0.4f, 0.6f}}, Color::hex(0x9B5CF0), false);
  p.disc(0, 0.3f, 0.4f, Color::hex(0x9B5CF0));
  p.disc(-0.22f, 0.05f, 0.13f, Color{1, 1, 1, 0.8f});
  p.disc(0.15f, 0.42f, 0.07f, Color::hex(0xE9DDFF));
}

void shard_cluster(Painter& p) {
  const Color light = Color::hex(0xFFD0A0), dark = Color::hex(0xD9482B);
  p.shape({{-0.55f, 0.75f}, {-0.75f, -0.2f}, {-0.35f, 0.7f}}, dark);
  p.shape({{0.45f, 0.75f}, {0.8f, -0.1f}, {0.25f, 0.72f}}, dark);
  // The tall middle shard comes after the side ones so that it overlaps their feet, and its light
  // facet starts from the same tip.
  p.shape({{-0.3f, 0.8f}, {0, -0.9f}, {0.3f, 0.8f}}, dark);
  p.shape({{-0.05f, 0.75f}, {0, -0.9f}, {0.12f, 0.7f}}, light, false);
  p.sparkle(0.52f, -0.58f, 0.2f);
}

void fragment(Painter& p) {
  // A broken piece of a soul orb: a jagged wedge with a glowing core.
  p.disc(0, 0, 0.8f, Color{0.37f, 0.88f, 0.82f, 0.25f});
  p.shape({{-0.55f, -0.55f}, {0.3f, -0.7f}, {0.7f, -0.05f}, {0.35f, 0.15f}, {0.5f, 0.6f}, {-0.2f, 0.7f}, {-0.05f, 0.25f},
           {-0.65f, 0.1f}},
          Color::hex(0x2FB5A6));
  p.shape({{-0.35f, -0.4f}, {0.25f, -0.5f}, {0.45f, -0.1f}, {0.05f, -0.05f}}, Color::hex(0xA6F5EA), false);
  p.disc(0.05f, 0.15f, 0.14f, Color::hex(0xE6FFFB));
}

void orb(Painter& p) {
  p.disc(0, 0, 0.86f, Color{0.75f, 0.5f, 1, 0.28f});
  p.gem(0, 0.02f, 0.62f, 0.78f, Color::hex(0xF4C8FF), Color::hex(0x8B35D6));
  p.sparkle(0.6f, -0.6f, 0.2f);
  p.sparkle(-0.62f, 0.52f, 0.14f);
}

// Both versions share one outline and differ only in colour, so an unrevealed shard reads as the
// same object in grey.
void hero_shard(Painter& p, bool unknown) {
  const Color fill = unknown ? Color::hex(0x7D7A96) : Color::hex(0xB76BFF);
  const Color light = unknown ? Color::hex(0xC4C2D6) : Color::hex(0xE6C6FF);
  p.shape({{-0.17f, -0.85f}, {0.47f, -0.3f}, {0.26f, 0.8f}, {-0.42f, 0.47f}, {-0.51f, -0.25f}}, fill);
  p.shape({{-0.17f, -0.85f}, {0.47f, -0.3f}, {0, 0}}, light, false);
}

void pouch(Painter& p) {
  const Color leather = Color::hex(0x9A5B2E);
  p.shape({{-0.2f, -0.45f}, {-0.62f, 0.05f}, {-0.66f, 0.55f}, {-0.35f, 0.82f}, {0.35f, 0.82f}, {0.66f, 0.55f}, {0.62f, 0.05f},
           {0.2f, -0.45f}},
          leather);
  // The ruffled neck ends at y = -0.45, where the bag begins, and the cord is drawn along that
  // seam to hide it.
  p.shape({{-0.32f, -0.82f}, {0, -0.6f}, {0.32f, -0.82f}, {0.22f, -0.45f}, {-0.22f, -0.45f}}, shade(leather, 0.15f));
  p.line(-0.3f, -0.45f, 0.3f, -0.45f, Color::hex(0xE0B04A), p.units(0.1f));
  p.disc(0.05f, 0.3f, 0.3f, UIKit::INK);
  p.disc(0.05f, 0.3f, 0.25f, Color::hex(0xFFD65C));
  p.disc(-0.02f, 0.22f, 0.08f, Color::hex(0xFFF2B8));
}

void chest(Painter& p) {
  const Color wood = Color::hex(0x8A4F26), band = Color::hex(0xE0B04A);
  // Coins heaped over the open chest, then the chest body with its lid edge and lock.
  for (const auto& [x, y] : std::array<std::pair<float, float>, 4>{{{-0.4f, -0.2f}, {0.38f, -0.22f}, {0, -0.42f}, {0.05f, -0.12f}}}) {
    p.disc(x, y, 0.24f, UIKit::INK);
    p.disc(x, y, 0.2f, Color::hex(0xFFD65C));
  }
  p.shape({{-0.8f, -0.05f}, {0.8f, -0.05f}, {0.8f, 0.75f}, {-0.8f, 0.75f}}, wood);
  p.shape({{-0.8f, -0.05f}, {0.8f, -0.05f}, {0.8f, 0.12f}, {-0.8f, 0.12f}}, band);
  p.shape({{-0.58f, 0.12f}, {-0.44f, 0.12f}, {-0.44f, 0.75f}, {-0.58f, 0.75f}}, band, false);
  p.shape({{0.44f, 0.12f}, {0.58f, 0.12f}, {0.58f, 0.75f}, {0.44f, 0.75f}}, band, false);
  p.shape({{-0.14f, 0.1f}, {0.14f, 0.1f}, {0.14f, 0.42f}, {-0.14f, 0.42f}}, band);
}

void coin(Painter& p) {
  p.disc(0, 0, 0.84f, UIKit::INK);
  p.disc(0, 0, 0.74f, Color::hex(0xE0A526));
  p.disc(0, 0, 0.55f, Color::hex(0xFFD65C));
  p.disc(-0.17f, -0.18f, 0.18f, Color::hex(0xFFF2B8));
}

void stamina(Painter& p) {
  p.disc(0, 0, 0.84f, UIKit::INK);
  p.disc(0, 0, 0.74f, Color::hex(0x2F8F4E));
  // Each bolt corner has its mirror through the centre, such as (0.13, -0.59) and (-0.13, 0.59),
  // which keeps the bolt balanced in the disc.
  p.shape({{0.13f, -0.59f}, {-0.34f, 0.08f}, {-0.02f, 0.08f}, {-0.13f, 0.59f}, {0.34f, -0.08f}, {0.02f, -0.08f}},
          Color::hex(0xF4FF8A), false);
}

}  // namespace

MaterialEmblem::MaterialEmblem(MaterialKind kind) : Control("Emblem"), _kind(kind) {
  // Leaves the pointer to the control the emblem sits on, such as a tile with a tooltip.
  set_mouse_filter(ui::MouseFilter::Ignore);
}

MaterialKind MaterialEmblem::kind_of_art(std::string_view path) {
  if (!path.starts_with(ART_DIR) || !path.ends_with(ART_EXT)) return MaterialKind::Unknown;
  // For "assets/items/materials/torlite.png" this cuts 23 characters in front and 4 behind and
  // leaves "torlite". The folder holds no dot, so the two matches cannot overlap and the length
  // cannot wrap below zero. A name in a subfolder keeps its slash and finds no row.
  const std::string_view file = path.substr(ART_DIR.size(), path.size() - ART_DIR.size() - ART_EXT.size());
  for (const ArtKind& a : ART_KINDS) {
    if (a.file == file) return a.kind;
  }
  return MaterialKind::Unknown;
}

// An id is known only through its picture path, so an id whose art is not in the table comes back
// Unknown, as an empty one does.
MaterialKind MaterialEmblem::kind_of(std::string_view item_id) {
  if (item_id.empty()) return MaterialKind::Unknown;
  return kind_of_art(data::EquipmentDB::material_art(item_id));
}

MaterialKind MaterialEmblem::kind_of_key(std::string_view key) {
  if (key == "gold") return MaterialKind::Gold;
  if (key == "gems") return MaterialKind::Gems;
  if (key == "rubies") return MaterialKind::Rubies;
  if (key == "stamina") return MaterialKind::Stamina;
  return kind_of(key);
}

void MaterialEmblem::draw(render::Canvas& canvas, MaterialKind kind, Rect2 box, float alpha) {
  // Needed because the ink edge has a minimum width: a box without area would still leave strokes
  // on the canvas.
  if (box.size.x <= 0 || box.size.y <= 0) return;
  Painter p(canvas, box, alpha);
  // Every kind has a case and there is no default, so a kind added to the enum draws nothing until
  // it gets a case here.
  switch (kind) {
    case MaterialKind::Ore: ore(p, false); break;
    case MaterialKind::RadiantOre: ore(p, true); break;
    case MaterialKind::Stone: stone(p, false); break;
    case MaterialKind::RadiantStone: stone(p, true); break;
    case MaterialKind::WipeCrystal: prism(p); break;
    case MaterialKind::Potion: potion(p); break;
    case MaterialKind::AwakenShard: shard_cluster(p); break;
    case MaterialKind::SoulFragment: fragment(p); break;
    case MaterialKind::SoulCrystal: orb(p); break;
    case MaterialKind::HeroShard: hero_shard(p, false); break;
    case MaterialKind::UnknownShard: hero_shard(p, true); break;
    case MaterialKind::GoldPouch: pouch(p); break;
    case MaterialKind::GoldChest: chest(p); break;
    case MaterialKind::Gold: coin(p); break;
    case MaterialKind::Gems: p.gem(0, 0, 0.76f, 0.84f, Color::hex(0xCFF6FF), Color::hex(0x3FA9E6)); break;
    case MaterialKind::Rubies: p.gem(0, 0, 0.72f, 0.84f, Color::hex(0xFFB3C0), Color::hex(0xD0243F)); break;
    case MaterialKind::Stamina: stamina(p); break;
    case MaterialKind::Unknown: p.disc(0, 0, 0.84f, UIKit::GOLD); break;
  }
}

void MaterialEmblem::_draw(render::Canvas& canvas) { draw(canvas, _kind, {{0, 0}, size()}); }

}  // namespace torlune::screens
