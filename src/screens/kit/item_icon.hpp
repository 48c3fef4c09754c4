#pragma once
// ItemIcon: a piece of gear as a small square button, the one look every screen that lists gear
// uses. It carries the rarity frame picture (tier-themed when the tier is above 1 and that picture
// exists), else a flat box in the rarity's colours with drawn tier trim; the slot picture
// (tier-themed likewise, falling back on its own), else the drawn slot glyph; the "+N" upgrade
// mark; a padlock when locked; the piece's stars; and, when chosen, a pale gold ring. Every
// picture and label inside ignores the pointer, so the whole square is the button.
//
// The class holds only two run-long caches: the fit scale of each rarity's frame and the visible
// rectangle of each frame picture, so each frame's pixels are scanned once per run.
#include <map>
#include <memory>
#include <string>

#include "data/equipment_db.hpp"
#include "engine/math.hpp"
#include "ui/button.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens {

class ItemIcon {
 public:
  ItemIcon() = delete;
  static constexpr const char* FRAME_DIR = "assets/items/equipment/frames/";
  static constexpr const char* SLOT_DIR = "assets/items/equipment/";
  static constexpr const char* PADLOCK = "assets/ui/padlock_locked.png";
  static constexpr engine::Color PALE_GOLD{1.0f, 0.95f, 0.7f};

  // The frame picture's path for a rarity and tier: the tier's own frame when the tier is above
  // 1 and that picture exists, else the rarity's common frame (whether it exists or not).
  static std::string frame_file(int rarity, int tier = 1);
  // The slot picture's path (tier-themed when above 1 and present); empty for an unsafe slot id.
  static std::string slot_file(const data::GearPiece& item);
  // The art name of a slot: `weapon_staff` / `weapon_sword` for weapons, else the slot id.
  static std::string art_name(const data::GearPiece& item);

  static std::unique_ptr<ui::Button> make(const data::GearPiece& item, float size, bool chosen = false);

  // The factor by which a caller scales a framed icon about its centre so that the visible part of
  // the rarity's tier-1 frame fills the cell; 1.0 without that picture or without opaque pixels.
  static float fit_scale(int rarity);
  // The bounding box of the picture's pixels with alpha above 0.5, as fractions of the picture.
  static engine::Rect2 frame_visible(const std::string& path);
  // A flat panel style: one border width and one corner radius all round, anti-aliased.
  static std::shared_ptr<ui::StyleBoxFlat> box(engine::Color fill, engine::Color border, float radius, float width);
  // The rarity's colours of the flat look (rarity clamped to 1..4).
  static engine::Color rarity_fill(int rarity);
  static engine::Color rarity_border(int rarity);

  // Forgets both caches (tests swap pictures in and out between cases).
  static void clear_caches();

 private:
  static std::map<int, float>& _fit_cache();
  static std::map<std::string, engine::Rect2>& _visible_cache();
};

// A drawn padlock (shackle, body, keyhole) of any size; ignores the pointer.
class LockMark : public ui::Control {
 public:
  LockMark();
  std::string_view type_name() const override { return "LockMark"; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

// The drawn trim of an icon without a frame picture: an inner bevel for every tier, a second
// inset line from tier 2 and corner studs at tier 3, in the rarity's border colour.
class GearTrim : public ui::Control {
 public:
  GearTrim(int tier, engine::Color line);
  std::string_view type_name() const override { return "GearTrim"; }
  int tier() const { return _tier; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  int _tier;
  engine::Color _line;
};

}  // namespace torlune::screens
