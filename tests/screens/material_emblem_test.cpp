// The drawn material emblems: which kind an id, a picture path or a reward key reads as, that
// every kind draws its own picture inside its square and fades as a whole, and that the screens
// which show a material without its picture (mode reward tiles, mail attachments, check-in
// days) draw the same emblem.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/equipment_db.hpp"
#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/kit/material_emblem.hpp"
#include "screens/lobby/checkin_window.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "screens/social/mail_window.hpp"

namespace {

using namespace torlune;
using engine::Rect2;
using engine::Vec2;
using screens::MaterialEmblem;
using screens::MaterialKind;

// Every kind, Unknown last.
std::vector<MaterialKind> all_kinds() {
  std::vector<MaterialKind> out;
  for (int k = int(MaterialKind::Ore); k <= int(MaterialKind::Stamina); ++k) out.push_back(MaterialKind(k));
  out.push_back(MaterialKind::Unknown);
  return out;
}

render::RecordingCanvas drawn(MaterialKind kind, Rect2 box, float alpha = 1) {
  render::RecordingCanvas canvas;
  MaterialEmblem::draw(canvas, kind, box, alpha);
  return canvas;
}

// The outline of a drawing: kinds, colours and rounded points of its commands.
std::string signature(const render::RecordingCanvas& canvas) {
  std::string s;
  for (const auto& c : canvas.commands()) {
    s += std::to_string(int(c.kind)) + ":" + std::to_string(int(c.color.r * 255)) + "," + std::to_string(int(c.color.g * 255)) +
         "," + std::to_string(int(c.color.b * 255)) + ";";
    for (Vec2 p : c.points) s += std::to_string(int(p.x)) + "/" + std::to_string(int(p.y)) + " ";
  }
  return s;
}

TEST(MaterialEmblem, KindsFromIdsPicturePathsAndRewardKeys) {
  struct Id {
    const char* id;
    MaterialKind kind;
  } ids[] = {
      {"torlite", MaterialKind::Ore},           {"torlite_radiant", MaterialKind::RadiantOre},
      {"enchant_stone", MaterialKind::Stone},   {"exp_potion", MaterialKind::Potion},
      {"soul_crystal", MaterialKind::SoulCrystal}, {"shard_lumi", MaterialKind::HeroShard},
      {"shard_", MaterialKind::HeroShard},      {"gold_10000", MaterialKind::GoldChest},
      {"star_dust_9", MaterialKind::Unknown},   {"../torlite", MaterialKind::Unknown},
      {"", MaterialKind::Unknown},              {"gold", MaterialKind::Unknown},
  };
  for (const auto& c : ids) EXPECT_EQ(MaterialEmblem::kind_of(c.id), c.kind) << c.id;

  struct Art {
    const char* path;
    MaterialKind kind;
  } arts[] = {
      {"assets/items/materials/hero_shard_unknown.png", MaterialKind::UnknownShard},
      {"assets/items/materials/divezi_radiant.png", MaterialKind::RadiantStone},
      {"assets/items/materials/gold_2000.png", MaterialKind::GoldPouch},
      {"assets/items/materials/torlite.jpg", MaterialKind::Unknown},
      {"assets/items/other/torlite.png", MaterialKind::Unknown},
      {"assets/items/materials/.png", MaterialKind::Unknown},
      {"", MaterialKind::Unknown},
  };
  for (const auto& c : arts) EXPECT_EQ(MaterialEmblem::kind_of_art(c.path), c.kind) << c.path;

  EXPECT_EQ(MaterialEmblem::kind_of_key("gold"), MaterialKind::Gold);
  EXPECT_EQ(MaterialEmblem::kind_of_key("stamina"), MaterialKind::Stamina);
  EXPECT_EQ(MaterialEmblem::kind_of_key("reforge_crystal"), MaterialKind::WipeCrystal) << "a material id as a key";
  EXPECT_EQ(MaterialEmblem::kind_of_key("soul"), MaterialKind::Unknown) << "the month's short names are the check-in's own";
}

TEST(MaterialEmblem, EveryKindDrawsItsOwnPictureInsideItsSquareAndFadesWhole) {
  const Rect2 box{{30, 40}, {64, 64}};
  std::set<std::string> looks;
  for (MaterialKind kind : all_kinds()) {
    SCOPED_TRACE(int(kind));
    const auto canvas = drawn(kind, box);
    ASSERT_FALSE(canvas.commands().empty());
    EXPECT_TRUE(looks.insert(signature(canvas)).second) << "two kinds look the same";
    for (const auto& c : canvas.commands()) {
      for (Vec2 p : c.points) EXPECT_TRUE(box.grow(1).has_point(p)) << p.x << ", " << p.y;
      if (c.kind == render::DrawKind::Circle) {
        EXPECT_TRUE(box.grow(1).has_point(c.center - Vec2{c.radii.x, c.radii.x}));
        EXPECT_TRUE(box.grow(1).has_point(c.center + Vec2{c.radii.x, c.radii.x}));
      }
    }
    const auto faded = drawn(kind, box, 0.4f);
    ASSERT_EQ(faded.commands().size(), canvas.commands().size());
    for (std::size_t i = 0; i < faded.commands().size(); ++i) {
      EXPECT_FLOAT_EQ(faded.commands()[i].color.a, canvas.commands()[i].color.a * 0.4f);
    }
  }
  EXPECT_TRUE(drawn(MaterialKind::Ore, {{0, 0}, {0, 64}}).commands().empty()) << "an empty square draws nothing";
}

TEST(MaterialEmblem, ScreensWithoutAPictureDrawTheMaterialsEmblem) {
  // A mode window's reward square reads the kind from the picture path it was handed.
  struct Tile {
    std::string art;
    bool emblem;
  } tiles[] = {{data::EquipmentDB::material_art("awaken_shard"), true},
               {"assets/items/materials/hero_shard_unknown.png", true},
               {"assets/ui/no_such_reward.png", false}};
  for (const auto& t : tiles) {
    SCOPED_TRACE(t.art);
    auto tile = screens::modes::mode_parts::reward_tile(t.art, "x3", "tip", 72);
    auto* emblem = tile->find_child<MaterialEmblem>("Emblem");
    EXPECT_EQ(emblem != nullptr, t.emblem);
    if (emblem) {
      EXPECT_EQ(emblem->kind(), MaterialEmblem::kind_of_art(t.art));
    }
  }
  // A mail attachment keeps its item id, so a radiant stone is not drawn as a plain one.
  const auto entries = screens::social::MailWindow::reward_entries(
      {{"gold", 10}, {"items", {{"divezi_radiant", 2}, {"shard_lumi", 1}}}});
  ASSERT_EQ(entries.size(), 3u);
  std::vector<MaterialKind> kinds;
  for (const auto& e : entries) kinds.push_back(MaterialEmblem::kind_of_key(e.emblem));
  EXPECT_EQ(kinds, (std::vector<MaterialKind>{MaterialKind::Gold, MaterialKind::RadiantStone, MaterialKind::HeroShard}));
  // The check-in's month names its materials by short names: the same pictures as the ids.
  const Rect2 box{{0, 0}, {48, 48}};
  const std::pair<const char*, MaterialKind> month[] = {
      {"soul", MaterialKind::Potion}, {"divezi", MaterialKind::Stone}, {"gems", MaterialKind::Gems}};
  for (const auto& [key, kind] : month) {
    render::RecordingCanvas canvas;
    screens::KindIcon::draw_emblem(canvas, key, box);
    EXPECT_EQ(signature(canvas), signature(drawn(kind, box))) << key;
  }
}

}  // namespace
