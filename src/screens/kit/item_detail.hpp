#pragma once
// ItemDetail: the standard detail card of one piece of gear, drawn at an origin inside a page: a
// large icon, the title, tier, upgrade and enchant levels, the stars, the main stat and one tile
// per sub-stat row (open with its value and stars, wiped, or closed with its enchant progress).
// Pages that show something else in the same place use SIZE for their own panel and put their
// buttons at BUTTONS. The class holds nothing between calls: each call adds new elements to the
// parent, which owns them.
#include <memory>
#include <string>

#include "data/equipment_db.hpp"
#include "engine/math.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

class ItemDetail {
 public:
  ItemDetail() = delete;
  static constexpr engine::Vec2 SIZE{464, 482};
  static constexpr engine::Vec2 BUTTONS{16, 426};
  static constexpr engine::Color GOLD{1.0f, 0.82f, 0.35f};
  static constexpr engine::Color CREAM{0.97f, 0.93f, 0.8f};
  static constexpr engine::Color INK{0.04f, 0.03f, 0.02f, 0.92f};
  static constexpr engine::Color CARD_FILL{0.06f, 0.1f, 0.21f, 0.95f};
  static constexpr engine::Color CARD_BORDER{0.78f, 0.6f, 0.28f};

  // Adds the card's elements to `parent` from `origin`; the card panel is always the first one
  // added, the rest lie directly on `parent` (not inside the card).
  static void build(ui::Control* parent, engine::Vec2 origin, const data::GearPiece& item);
  // One sub-stat row tile whose text line is `y` below `origin`; `index` is the row's place (0..3).
  static void _build_row(ui::Control* parent, engine::Vec2 origin, const data::GearRow& row, int index,
                         int enchant_exp, float y, int tier);
  // A label of that size and colour with a 3-px INK outline, ignoring the pointer.
  static std::unique_ptr<ui::Label> _label(const std::string& text, int size, engine::Color colour = CREAM);
  // The stars line: "N star(s)" ("N ดาว" in Thai), or the hint while no row is open.
  static std::string stars_text(int stars);
  // The level line: tier, upgrade and enchant levels, both out of 20.
  static std::string level_text(const data::GearPiece& item);
  // The plain card panel of SIZE at `origin` (also the empty-state panel of the pages).
  static ui::Control* card(ui::Control* parent, engine::Vec2 origin);
};

}  // namespace torlune::screens
