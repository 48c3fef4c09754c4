// The gear icon the result window shows for a dropped piece: the tier-themed frame and slot
// pictures fall back independently, a missing frame gives the flat rarity box, an unsafe slot id
// never reaches a path.
#include <gtest/gtest.h>

#include "render/texture_cache.hpp"
#include "screens/kit/item_icon.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::ItemIcon;

void provide(const std::string& path) {
  render::TextureCache::shared().put(path, test::checker_texture(8, 8, render::Color::white(), render::Color::black()));
}

data::GearPiece piece(std::string slot, int rarity, int tier, std::string weapon = "") {
  data::GearPiece p;
  p.slot = std::move(slot);
  p.rarity = rarity;
  p.tier = tier;
  p.weapon_type = std::move(weapon);
  return p;
}

TEST(ResultItemIcon, ThemedFramesAndSlotPicturesFallBackIndependently) {
  // Rarity 4 and these slots are used by no other test of this program.
  provide("assets/items/equipment/frames/t1/frame_4.png");
  provide("assets/items/equipment/frames/t3/frame_4.png");
  provide("assets/items/equipment/t1/bracelet.png");
  EXPECT_EQ(ItemIcon::frame_file(4, 1), "assets/items/equipment/frames/frame_4.png") << "tier 1 is never themed";
  EXPECT_EQ(ItemIcon::frame_file(4, 3), "assets/items/equipment/frames/t3/frame_4.png");
  EXPECT_EQ(ItemIcon::frame_file(4, 2), "assets/items/equipment/frames/frame_4.png");
  EXPECT_EQ(ItemIcon::slot_file(piece("bracelet", 4, 1)), "assets/items/equipment/bracelet.png");
  EXPECT_EQ(ItemIcon::slot_file(piece("bracelet", 4, 3)), "assets/items/equipment/bracelet.png");
  EXPECT_EQ(ItemIcon::slot_file(piece("weapon", 4, 1)), "assets/items/equipment/weapon_sword.png");
  EXPECT_EQ(ItemIcon::slot_file(piece("weapon", 4, 1, "staff")), "assets/items/equipment/weapon_staff.png");
  EXPECT_EQ(ItemIcon::slot_file(piece("../../secret", 4, 1)), "");
}

TEST(ResultItemIcon, WithoutAFrameTheIconIsAFlatRarityBox) {
  for (const bool chosen : {false, true}) {
    SCOPED_TRACE(chosen);
    auto icon = ItemIcon::make(piece("earring", 2, 1), 80, chosen);
    auto box = std::dynamic_pointer_cast<ui::StyleBoxFlat>(icon->get_theme_stylebox("normal"));
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->corner_radius[0], 16);
    EXPECT_FLOAT_EQ(box->border_width[0], chosen ? 3 : 2);
    EXPECT_NEAR(box->bg_color.b, data::EquipmentDB::RARITY_FILL[2].b, 1e-6);
    bool glyph = false;
    for (auto* child : icon->get_children()) glyph = glyph || child->type_name() == "SlotGlyph";
    EXPECT_TRUE(glyph) << "the missing slot picture is drawn";
    EXPECT_EQ(icon->focus_mode(), ui::FocusMode::None);
  }
}

}  // namespace
