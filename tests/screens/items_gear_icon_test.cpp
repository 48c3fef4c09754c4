// The gear icon and the gear detail card: each art fallback on its own (frame, tier frame, slot
// picture, padlock), the ring and the flat box, the marks, the frame scans and their caches, and
// the card's lines and row tiles.
#include <gtest/gtest.h>

#include "lang_scope.hpp"
#include "render/texture.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/item_detail.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "ui/label.hpp"
#include "ui/panel.hpp"
#include "ui/progress_bar.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"

namespace {

using namespace torlune;
using data::EquipmentDB;
using data::GearPiece;
using data::GearRow;
using screens::ItemDetail;
using screens::ItemIcon;

// A w x h picture, transparent except an opaque block at (x, y, bw, bh).
void provide(const std::string& path, int w = 8, int h = 8, render::PixelRect block = {0, 0, 8, 8}) {
  // Starts fully transparent, so the block alone counts as visible when a frame is scanned. A
  // block of width and height 0 leaves the whole picture transparent.
  render::Image img(w, h, {0, 0, 0, 0});
  for (int y = block.y; y < block.y + block.h; ++y)
    for (int x = block.x; x < block.x + block.w; ++x) img.set_pixel(x, y, {200, 150, 60, 255});
  // The shared cache outlives the test, so a picture put here is also found by later tests asking
  // for the same path. That is why the tests keep to rarities and slots of their own.
  render::TextureCache::shared().put(path, render::Texture::from_image(std::move(img), path));
}

// Sets only what the icon needs to pick its art. Upgrade, lock, enchant and rows keep the
// GearPiece defaults until a test changes them.
GearPiece piece(std::string slot, int rarity, int tier = 1, std::string weapon = "") {
  GearPiece p;
  p.id = "g1";
  p.slot = std::move(slot);
  p.rarity = rarity;
  p.tier = tier;
  p.weapon_type = std::move(weapon);
  return p;
}

// The first two flags are open and wiped, followed by the stat and its value. The closed rows in
// these tests are a plain GearRow{}.
GearRow open_row(std::string stat, int value) { return {true, false, std::move(stat), value, 1}; }

// Looks at direct children only and returns the first whose type matches and whose name begins
// with the given text; an empty name fits each child of that type. The result is null both when
// nothing matches and when the match is not a T.
template <class T = ui::Control>
T* child(ui::Control* parent, std::string_view type, std::string_view name = {}) {
  for (auto* c : parent->get_children())
    if (c->type_name() == type && c->name().starts_with(name)) return dynamic_cast<T*>(c);
  return nullptr;
}

// Adds 1 for each direct child that matches by type and by the start of its name. A longer name
// with the same start counts too, so the prefix has to be distinct.
int count(ui::Control* parent, std::string_view type, std::string_view name = {}) {
  int n = 0;
  // Siblings of one name are told apart by a number after it.
  for (auto* c : parent->get_children()) n += c->type_name() == type && c->name().starts_with(name);
  return n;
}

TEST(ItemsGearIcon, FrameAndSlotPicturesFallBackIndependently) {
  // Rarity 3 and the ring and necklace slots are used only here.
  provide("assets/items/equipment/frames/frame_3.png");
  // The two t1 pictures are decoys: they exist, yet a tier-1 piece must still take the plain frame
  // and the plain ring.
  provide("assets/items/equipment/frames/t1/frame_3.png");
  provide("assets/items/equipment/t1/ring.png");
  provide("assets/items/equipment/ring.png");
  provide("assets/items/equipment/t2/necklace.png");
  struct Case {
    int tier;
    const char* slot;
    const char* frame;
    const char* slot_art;  // empty: the glyph is drawn
  } cases[] = {
      {1, "ring", "assets/items/equipment/frames/frame_3.png", "assets/items/equipment/ring.png"},  // t1 never themed
      {3, "ring", "assets/items/equipment/frames/frame_3.png", "assets/items/equipment/ring.png"},
      {2, "necklace", "assets/items/equipment/frames/frame_3.png", "assets/items/equipment/t2/necklace.png"},
      {3, "necklace", "assets/items/equipment/frames/frame_3.png", ""},
  };
  // Tier 3 has no picture of its own for either slot. The ring falls back on its plain picture,
  // while the necklace, which has only a t2 one, ends at the glyph. The frame is the same in all
  // four cases, so the slot picture falls back without affecting it.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.slot) + " tier " + std::to_string(c.tier));
    const GearPiece p = piece(c.slot, 3, c.tier);
    EXPECT_EQ(ItemIcon::frame_file(3, c.tier), c.frame);
    auto icon = ItemIcon::make(p, 100);
    auto* frame = child<ui::TextureRect>(icon.get(), "TextureRect", "Frame");
    ASSERT_NE(frame, nullptr);
    // With a frame picture the button's own box must be empty, or it would be drawn along with the
    // frame.
    EXPECT_NE(std::dynamic_pointer_cast<ui::StyleBoxEmpty>(icon->get_theme_stylebox("hover")), nullptr);
    if (*c.slot_art) {
      auto* slot = child<ui::TextureRect>(icon.get(), "TextureRect", "Slot");
      ASSERT_NE(slot, nullptr);
      // The provided slot pictures have equal pixels, so only comparing with the cache entry
      // itself tells the themed picture from the plain one.
      EXPECT_EQ(slot->texture(), render::TextureCache::shared().get(c.slot_art));
      EXPECT_FLOAT_EQ(slot->size().x, 52);  // 52 % of a framed icon
      // The picture is centred: (100 - 52) / 2 = 24.
      EXPECT_FLOAT_EQ(slot->position().x, 24);
    } else {
      auto* glyph = child<screens::heroes::SlotGlyph>(icon.get(), "SlotGlyph");
      ASSERT_NE(glyph, nullptr);
      EXPECT_EQ(glyph->kind, "necklace");
      EXPECT_FLOAT_EQ(glyph->size().x, 52);
    }
  }
}

TEST(ItemsGearIcon, WithoutAFrameTheFlatBoxThickensItsBorderWhenChosen) {
  for (const bool chosen : {false, true}) {
    SCOPED_TRACE(chosen);
    // No test provides a frame for rarity 2, which is what sends this icon down the flat-box path.
    // Providing one anywhere in this file could break the test, since the cache is shared.
    auto icon = ItemIcon::make(piece("weapon", 2, 2), 70, chosen);  // no weapon type: the sword
    auto box = std::dynamic_pointer_cast<ui::StyleBoxFlat>(icon->get_theme_stylebox("pressed"));
    ASSERT_NE(box, nullptr);
    // 14 is a fifth of the 70 px side. Being chosen changes the border's width and colour, not the
    // rounding.
    EXPECT_FLOAT_EQ(box->corner_radius[2], 14);
    EXPECT_FLOAT_EQ(box->border_width[1], chosen ? 3 : 2);
    EXPECT_TRUE(box->border_color.is_equal_approx(chosen ? ItemIcon::PALE_GOLD : ItemIcon::rarity_border(2)));
    EXPECT_EQ(count(icon.get(), "Panel", "Ring"), 0) << "no ring without a frame";
    auto* glyph = child<screens::heroes::SlotGlyph>(icon.get(), "SlotGlyph");
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->kind, "weapon");
    EXPECT_FALSE(glyph->magic);
    // Without a frame the glyph takes 84 % of the side, 58.8 px of 70, against 52 % inside a
    // frame.
    EXPECT_NEAR(glyph->size().x, 0.84f * 70, 1e-4);
    auto* trim = child<screens::GearTrim>(icon.get(), "GearTrim");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->tier(), 2);
  }
}

TEST(ItemsGearIcon, AChosenFramedIconRingsTheFramesVisiblePart) {
  // A 100 x 100 frame whose opaque part is the 60 x 80 block at (20, 10).
  // Rarity 4's plain frame is provided only here; the flat-box cases use rarities 1 and 2.
  provide("assets/items/equipment/frames/frame_4.png", 100, 100, {20, 10, 60, 80});
  // Scans are kept from earlier calls, so they are dropped here to make sure the frame just
  // provided is the one measured.
  ItemIcon::clear_caches();
  auto icon = ItemIcon::make(piece("helm", 4), 50, true);
  auto* ring = child<ui::Panel>(icon.get(), "Panel", "Ring");
  ASSERT_NE(ring, nullptr);
  // A 100 px frame on a 50 px icon is halved, so the block at (20, 10) sized 60 x 80 becomes (10,
  // 5) sized 30 x 40. The ring goes 3 px beyond it on each side, giving (7, 2) and 36 x 46.
  EXPECT_TRUE(ring->position().is_equal_approx({10 - 3, 5 - 3}));
  EXPECT_TRUE(ring->size().is_equal_approx({30 + 6, 40 + 6}));
  auto box = std::dynamic_pointer_cast<ui::StyleBoxFlat>(ring->get_theme_stylebox("panel"));
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->corner_radius[0], 6 + 3);  // round(0.6 * 50 * 0.2) + 3
  // The ring's panel lies over the frame, so its fill has to be fully transparent to leave the
  // frame visible.
  EXPECT_FLOAT_EQ(box->bg_color.a, 0);
  // The ring lies between the frame and the slot glyph.
  const auto kids = icon->get_children();
  // Gives the index of the first child of a type, or -1. Children are drawn in list order, so a
  // lower index lies further back.
  auto at = [&](std::string_view type) {
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (kids[i]->type_name() == type) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(at("TextureRect"), at("Panel"));
  EXPECT_LT(at("Panel"), at("SlotGlyph"));
}

TEST(ItemsGearIcon, UpgradeMarkPadlockAndStarsShowOnlyWhenDue) {
  struct Case {
    int upgrade;
    bool locked;
    std::vector<GearRow> rows;
    const char* mark;  // empty: no mark
    int stars;
  } cases[] = {
      {0, false, {}, "", 0},
      {20, true, {GearRow{}, GearRow{}}, "+20", 0},  // closed rows give no stars
      {3, false, {open_row("hp", 100000)}, "+3", 5},
  };
  // The upgrade mark, the padlock and the stars each follow their own field. The last case uses an
  // hp value high enough to read as the full five stars.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.upgrade);
    GearPiece p = piece("shoe", 1);
    p.upgrade = c.upgrade;
    p.locked = c.locked;
    p.rows = c.rows;
    auto icon = ItemIcon::make(p, 100);
    auto* mark = child<ui::Label>(icon.get(), "Label", "Upgrade");
    // A missing mark reads as an empty text, so one comparison covers both the mark's absence at
    // +0 and its wording.
    EXPECT_EQ(mark ? mark->text() : "", c.mark);
    if (mark) {
      EXPECT_TRUE(mark->position().is_equal_approx({5, 3}));
    }
    auto* lock = child<screens::LockMark>(icon.get(), "LockMark");
    ASSERT_EQ(lock != nullptr, c.locked);
    if (lock) {
      EXPECT_TRUE(lock->position().is_equal_approx({100 - 5 - 24, 5}));  // 5 px in from the top right
      EXPECT_TRUE(lock->size().is_equal_approx({24, 26}));
    }
    auto* stars = child<screens::heroes::IconStars>(icon.get(), "IconStars");
    EXPECT_EQ(stars ? stars->count() : 0, c.stars);
    if (stars) {
      EXPECT_FALSE(stars->inside_frame);
    }
    // The press belongs to the icon's button. A child that took the mouse would swallow presses
    // made on top of it.
    for (auto* k : icon->get_children()) {
      if (auto* ctl = dynamic_cast<ui::Control*>(k)) {
        EXPECT_EQ(ctl->mouse_filter(), ui::MouseFilter::Ignore) << k->name();
      }
    }
  }
}

TEST(ItemsGearIcon, FrameScansAreExactAndCached) {
  ItemIcon::clear_caches();
  // No picture is provided for rarity 9. Scale 1 is the neutral answer, both for a missing frame
  // and for one with no opaque pixel.
  EXPECT_FLOAT_EQ(ItemIcon::fit_scale(9), 1.0f) << "missing frame";
  provide("assets/items/equipment/frames/frame_8.png", 10, 10, {0, 0, 0, 0});  // fully transparent
  EXPECT_FLOAT_EQ(ItemIcon::fit_scale(8), 1.0f);
  // With nothing opaque to measure, the whole picture counts as the visible part.
  EXPECT_TRUE(ItemIcon::frame_visible("assets/items/equipment/frames/frame_8.png").is_equal_approx({0, 0, 1, 1}));
  // 120 wide; the opaque part spans 60 x 40: (60 + 40) / 2 = 50, so 120 / 50.
  provide("assets/items/equipment/frames/frame_7.png", 120, 80, {30, 20, 60, 40});
  EXPECT_FLOAT_EQ(ItemIcon::fit_scale(7), 2.4f);
  // The visible part is given as shares of the picture: 30 / 120 and 20 / 80 are 0.25, 60 / 120
  // and 40 / 80 are 0.5.
  EXPECT_TRUE(ItemIcon::frame_visible("assets/items/equipment/frames/frame_7.png")
                  .is_equal_approx({0.25f, 0.25f, 0.5f, 0.5f}));
  // A later picture under the same name is not scanned again.
  provide("assets/items/equipment/frames/frame_7.png", 120, 80, {0, 0, 120, 80});
  EXPECT_FLOAT_EQ(ItemIcon::fit_scale(7), 2.4f);
  // The fit scale always reads the tier-1 frame.
  provide("assets/items/equipment/frames/t3/frame_6.png", 100, 100, {25, 25, 50, 50});
  // The plain frame for rarity 6 is missing, so the scale is 1. Had the t3 picture been read, its
  // 50 x 50 block in a width of 100 would have given 2.
  EXPECT_FLOAT_EQ(ItemIcon::fit_scale(6), 1.0f);
}

// ---- the detail card ------------------------------------------------------------------------

struct Card {
  ui::Control parent{"Host"};
  explicit Card(const GearPiece& p) { ItemDetail::build(&parent, {100, 50}, p); }
  std::string text(std::string_view name) {
    auto* l = child<ui::Label>(&parent, "Label", name);
    return l ? l->text() : "<none>";
  }
  // The leading :: is needed because this member hides the free function of the same name.
  int count(std::string_view type, std::string_view name = {}) { return ::count(&parent, type, name); }
};

TEST(ItemsGearDetail, TheCardPanelComesFirstAndTheLinesReadTheLevels) {
  test::LangScope en("en");
  GearPiece p = piece("weapon", 4, 2, "staff");
  p.upgrade = 3;
  p.enchant_exp = 600;
  p.enchant_level = 7;
  p.rows = {GearRow{}, GearRow{}, GearRow{}, GearRow{}};
  Card card(p);
  auto kids = card.parent.get_children();
  ASSERT_FALSE(kids.empty());
  // The panel has to be the first child; pieces added before it would be covered by it.
  EXPECT_EQ(kids.front()->name(), "DetailCard");
  EXPECT_TRUE(dynamic_cast<ui::Control*>(kids.front())->position().is_equal_approx({100, 50}));
  EXPECT_EQ(card.text("DetailLevel"), "Tier II    Upgrade +3 / 20    Enchant 7 / 20");
  // With all four rows closed there are no stars to add up, so the line shows a question mark
  // instead of 0.
  EXPECT_EQ(card.text("DetailStars"), "Stars: ? (open a row first)");
  // The piece itself is not locked, so the four padlocks come from the four closed rows.
  EXPECT_EQ(card.count("LockMark"), 4);
  EXPECT_EQ(card.count("Panel", "RowTile"), 4);
  auto* icon = child<ui::Button>(&card.parent, "Button", "DetailIcon");
  ASSERT_NE(icon, nullptr);
  // The card's icon is the same kind of button as in the bag, but here it is a picture only and
  // must not take a press.
  EXPECT_TRUE(icon->is_disabled());
  EXPECT_EQ(card.count("Label", "DetailMain"), 1);
}

TEST(ItemsGearDetail, StarsReadWithAPluralOnlyInEnglish) {
  struct Case {
    const char* lang;
    int stars;
    const char* text;
  } cases[] = {{"en", 1, "1 star"}, {"en", 3, "3 stars"}, {"th", 1, "1 ดาว"}, {"th", 2, "2 ดาว"}};
  for (const auto& c : cases) {
    test::LangScope lang(c.lang);
    EXPECT_EQ(ItemDetail::stars_text(c.stars), c.text);
  }
}

TEST(ItemsGearDetail, RowTilesShowOpenWipedAndClosedRows) {
  test::LangScope en("en");
  // 700 EXP: row 2 runs from level 5 (300 EXP) to level 10 (1,100 EXP), so it is half full.
  GearPiece p = piece("armor", 4);
  p.enchant_exp = 700;
  // The level is worked out from the same 700 EXP, so the two fields agree as they would on a real
  // piece.
  p.enchant_level = EquipmentDB::enchant_level(700);
  p.rows = {open_row("hp", 1), GearRow{}, GearRow{false, true, "", 0, 1}, GearRow{}};
  Card card(p);
  // Only the open row has a text and stars. The wiped row has its own label and no bar, and the
  // two closed rows have a bar and an opening level each.
  EXPECT_EQ(card.count("Label", "RowText"), 1);
  EXPECT_EQ(card.count("StarRow"), 1);
  EXPECT_EQ(card.count("Label", "RowWiped"), 1);
  // Bars are gathered in child order, which follows the rows. The first is row 2 at (700 - 300) /
  // (1100 - 300) = 0.5; the second is row 4, whose stretch 700 EXP has not reached.
  std::vector<double> bars;
  for (auto* k : card.parent.get_children())
    if (auto* b = dynamic_cast<ui::ProgressBar*>(k)) bars.push_back(b->value());
  ASSERT_EQ(bars.size(), 2u) << "the wiped row has no bar";
  EXPECT_DOUBLE_EQ(bars[0], 0.5);
  EXPECT_DOUBLE_EQ(bars[1], 0.0);
  std::vector<std::string> opens;
  for (auto* k : card.parent.get_children())
    if (k->name().starts_with("RowOpens")) opens.push_back(dynamic_cast<ui::Label*>(k)->text());
  EXPECT_EQ(opens, (std::vector<std::string>{"opens at Enchant 10", "opens at Enchant 20"}));
}

}  // namespace
