#pragma once
// The lobby town's walk grid: 192 x 108 cells of 6 x 6 world units, each free or solid. Built once
// from a walk mask (white ground is free), the ground rectangles walkers may not enter, a shave
// that keeps every walkable cell 3 cells away from anything solid, and the split into separate
// areas (small ones dropped, the largest always kept). Paths come from A* over 8 neighbours with
// vertical steps costing 2.6 times as much, so walks run along the ground's length.
#include <cstdint>
#include <span>
#include <vector>

#include "core/rng.hpp"
#include "engine/math.hpp"

namespace torlune::screens {

class WalkGrid {
 public:
  static constexpr int COLS = 192;
  static constexpr int ROWS = 108;
  static constexpr float CELL = 6;
  static constexpr int EDGE_MARGIN = 3;
  static constexpr int MIN_AREA = 150;
  static constexpr float VERTICAL_COST = 2.6f;

  struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
  };

  // `free_mask` holds COLS x ROWS entries, row by row, non-zero where the mask is white.
  static WalkGrid build(std::span<const std::uint8_t> free_mask, std::span<const engine::Rect2> blocked);

  bool walkable(Cell c) const { return inside(c) && _walk[index(c)] != 0; }
  static bool inside(Cell c) { return c.x >= 0 && c.y >= 0 && c.x < COLS && c.y < ROWS; }
  // The kept areas, largest first; area numbers are their places here.
  const std::vector<std::vector<Cell>>& areas() const { return _areas; }
  // The area of a walkable cell, -1 for others.
  int area_of(Cell c) const { return inside(c) ? _area[index(c)] : -1; }
  // The cell holding a world point, clamped into the grid.
  static Cell cell_at(engine::Vec2 world);
  static engine::Vec2 centre_of(Cell c) { return {float(c.x) * CELL + CELL * 0.5f, float(c.y) * CELL + CELL * 0.5f}; }

  // The cheapest path from `from` to `to` over walkable cells, both ends included; empty when
  // there is none. A diagonal step needs both cells beside it free.
  std::vector<Cell> find_path(Cell from, Cell to) const;

  // A walk from a world point to a random far and mostly sideways cell of the start's own area:
  // up to 40 tries, as cell centres with the start cell's centre first; empty when none succeeds.
  std::vector<engine::Vec2> pick_path(engine::Vec2 from, core::Rng& rng) const;

 private:
  static int index(Cell c) { return c.y * COLS + c.x; }
  std::vector<std::uint8_t> _walk;
  std::vector<int> _area;
  std::vector<std::vector<Cell>> _areas;
};

}  // namespace torlune::screens
