#pragma once
// ItemIcon: a piece of gear as a small square button: the rarity frame picture (tier-themed when
// the tier is above 1 and that picture exists), else a flat box in the rarity's colours; the slot
// picture (tier-themed likewise), else a drawn slot glyph; the "+N" upgrade mark; a padlock when
// locked. Every picture and label inside ignores the pointer, so the whole square is the button.
//
// This form draws no sub-stat stars and no "chosen" ring scaled to the frame's visible part:
// the screens that list owned gear add those when they come.
#include <memory>
#include <string>

#include "data/equipment_db.hpp"
#include "ui/button.hpp"

namespace torlune::screens {

class ItemIcon {
 public:
  ItemIcon() = delete;
  static constexpr const char* FRAME_DIR = "assets/items/equipment/frames/";
  static constexpr const char* SLOT_DIR = "assets/items/equipment/";
  static constexpr const char* PADLOCK = "assets/ui/padlock_locked.png";

  // The frame picture's path for a rarity and tier: the tier's own frame when the tier is above
  // 1 and that picture exists, else the rarity's common frame (whether it exists or not).
  static std::string frame_file(int rarity, int tier = 1);
  // The slot picture's path (tier-themed when above 1 and present); empty for an unsafe slot id.
  static std::string slot_file(const data::GearPiece& item);
  // The art name of a slot: `weapon_staff` / `weapon_sword` for weapons, else the slot id.
  static std::string art_name(const data::GearPiece& item);

  static std::unique_ptr<ui::Button> make(const data::GearPiece& item, float size, bool chosen = false);
};

// A drawn slot glyph (sword, staff, or a generic piece of armour) while the slot picture is missing.
class SlotGlyph : public ui::Control {
 public:
  SlotGlyph(std::string slot, bool magic);
  std::string_view type_name() const override { return "SlotGlyph"; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _slot;
  bool _magic;
};

// A drawn padlock (shackle, body, keyhole) of any size; ignores the pointer.
class LockMark : public ui::Control {
 public:
  LockMark();
  std::string_view type_name() const override { return "LockMark"; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::screens
