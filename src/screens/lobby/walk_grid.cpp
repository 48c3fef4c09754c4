/*
 * Turns the ground mask and the blocked rectangles into walkable cells grouped by area, then finds
 * walks over them. The build runs in a fixed order: open cells, shave near solid ground, flood
 * fill into areas, drop the small ones. The path search reads the walkable flags, while the random
 * walk draws its target from the area lists and hands it to the path search. Walkable flags, area
 * numbers and area lists must agree, so they are filled together and the queries only read them.
 */
#include "screens/lobby/walk_grid.hpp"

#include <algorithm>
#include <cmath>
#include <queue>

namespace torlune::screens {

namespace {
constexpr int N = WalkGrid::COLS * WalkGrid::ROWS;
constexpr int MAX_TRIES = 40;
constexpr int RELAXED_FROM = 30;  // tries 31 to 40 accept steeper targets
constexpr float MIN_DISTANCE = 10;
constexpr float SIDEWAYS_RATIO = 3.0f;
constexpr float SIDEWAYS_RELAXED = 1.2f;

// Length of a step or gap in cells: 1 sideways, 2.6 up or down, about 2.79 diagonally. Step cost
// and goal estimate share it, so the estimate never exceeds the real remaining cost, which A*
// needs to return the cheapest path.
float stretched(int dx, int dy) {
  const float v = WalkGrid::VERTICAL_COST * float(dy);
  return std::sqrt(float(dx * dx) + v * v);
}
}  // namespace

WalkGrid::Cell WalkGrid::cell_at(engine::Vec2 world) {
  // With 6-unit cells, (100, 700) divides to column 16 and row 116, and the row is clamped to 107.
  return {std::clamp(int(world.x / CELL), 0, COLS - 1), std::clamp(int(world.y / CELL), 0, ROWS - 1)};
}

WalkGrid WalkGrid::build(std::span<const std::uint8_t> free_mask, std::span<const engine::Rect2> blocked) {
  WalkGrid g;
  std::vector<std::uint8_t> open(N, 0);
  // A mask shorter than the grid leaves the remaining cells solid; extra entries are ignored.
  for (int i = 0; i < N && i < int(free_mask.size()); ++i) open[size_t(i)] = free_mask[size_t(i)] != 0;
  for (const engine::Rect2& r : blocked) {
    // Both ends are inclusive, so a rectangle from x 12 to 24 closes columns 2 to 4, one past its
    // right edge.
    const int x0 = int(std::floor(r.position.x / CELL)), x1 = int(std::ceil((r.position.x + r.size.x) / CELL));
    const int y0 = int(std::floor(r.position.y / CELL)), y1 = int(std::ceil((r.position.y + r.size.y) / CELL));
    for (int y = std::max(0, y0); y <= std::min(ROWS - 1, y1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(COLS - 1, x1); ++x) open[size_t(y * COLS + x)] = 0;
    }
  }
  // The shave reads the unshaved state: a cell stays free only with its whole 7 x 7 square free.
  g._walk.assign(N, 0);
  for (int y = 0; y < ROWS; ++y) {
    for (int x = 0; x < COLS; ++x) {
      bool ok = open[size_t(y * COLS + x)] != 0;
      for (int dy = -EDGE_MARGIN; ok && dy <= EDGE_MARGIN; ++dy) {
        for (int dx = -EDGE_MARGIN; ok && dx <= EDGE_MARGIN; ++dx) {
          const Cell c{x + dx, y + dy};
          // Cells outside the grid count as solid, so the outer three rows and columns are never
          // walkable. The bounds test must come first, as it guards the index.
          ok = inside(c) && open[size_t(index(c))] != 0;
        }
      }
      g._walk[size_t(y * COLS + x)] = ok;
    }
  }
  // Areas: cells touching on any of 8 sides, largest first; small ones made solid.
  std::vector<int> seen(N, -1);
  std::vector<std::vector<Cell>> found;
  for (int i = 0; i < N; ++i) {
    if (!g._walk[size_t(i)] || seen[size_t(i)] >= 0) continue;
    std::vector<Cell> cells;
    std::vector<int> stack{i};
    seen[size_t(i)] = int(found.size());
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const Cell c{at % COLS, at / COLS};
      cells.push_back(c);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Cell n{c.x + dx, c.y + dy};
          if (!inside(n) || !g._walk[size_t(index(n))] || seen[size_t(index(n))] >= 0) continue;
          // Marking on push rather than on pop puts a cell on the stack at most once.
          seen[size_t(index(n))] = int(found.size());
          stack.push_back(index(n));
        }
      }
    }
    found.push_back(std::move(cells));
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  g._area.assign(N, -1);
  for (size_t k = 0; k < found.size(); ++k) {
    // The sort put the largest area at 0, which stays even below the minimum. Dropped areas lose
    // their walkable flags too, so a walkable cell has an area number of at least 0.
    if (k > 0 && int(found[k].size()) < MIN_AREA) {
      for (const Cell& c : found[k]) g._walk[size_t(index(c))] = 0;
      continue;
    }
    for (const Cell& c : found[k]) g._area[size_t(index(c))] = int(g._areas.size());
    g._areas.push_back(std::move(found[k]));
  }
  return g;
}

std::vector<WalkGrid::Cell> WalkGrid::find_path(Cell from, Cell to) const {
  if (!walkable(from) || !walkable(to)) return {};
  // The buffers are kept per thread to save allocations; the assigns below wipe the previous
  // search.
  thread_local std::vector<float> cost;
  thread_local std::vector<int> came;
  thread_local std::vector<std::uint8_t> closed;
  cost.assign(N, INFINITY);
  came.assign(N, -1);
  closed.assign(N, 0);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const int goal = index(to);
  auto estimate = [&](int i) { return stretched(i % COLS - to.x, i / COLS - to.y); };
  cost[size_t(index(from))] = 0;
  open.push({estimate(index(from)), index(from)});
  while (!open.empty()) {
    const int at = open.top().second;
    open.pop();
    // A cell is pushed again when a cheaper way to it turns up, so older entries for it are
    // skipped here.
    if (closed[size_t(at)]) continue;
    closed[size_t(at)] = 1;
    if (at == goal) break;
    const Cell c{at % COLS, at / COLS};
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        const Cell n{c.x + dx, c.y + dy};
        if (!walkable(n) || closed[size_t(index(n))]) continue;
        // The flood fill has no such corner rule, so two cells of one area can still lack a path;
        // pick_path then tries another target.
        if (dx && dy && (!walkable({c.x + dx, c.y}) || !walkable({c.x, c.y + dy}))) continue;
        const float next = cost[size_t(at)] + stretched(dx, dy);
        if (next >= cost[size_t(index(n))]) continue;
        cost[size_t(index(n))] = next;
        came[size_t(index(n))] = at;
        open.push({next + estimate(index(n)), index(n)});
      }
    }
  }
  if (!closed[size_t(goal)]) return {};
  std::vector<Cell> path;
  // The start keeps -1 as its predecessor, which ends the walk back from the goal.
  for (int i = goal; i >= 0; i = came[size_t(i)]) path.push_back({i % COLS, i / COLS});
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<engine::Vec2> WalkGrid::pick_path(engine::Vec2 from, core::Rng& rng) const {
  const Cell start = cell_at(from);
  if (!walkable(start) || _areas.empty()) return {};
  const auto& own = _areas[size_t(std::max(0, area_of(start)))];
  for (int attempt = 0; attempt < MAX_TRIES; ++attempt) {
    // The cap keeps the index valid even if the draw reaches 1.
    const Cell target = own[size_t(std::min<double>(rng.randf() * double(own.size()), double(own.size() - 1)))];
    const int dx = std::abs(target.x - start.x), dy = std::abs(target.y - start.y);
    if (std::sqrt(float(dx * dx + dy * dy)) < MIN_DISTANCE) continue;
    // A target 12 across and 5 down fails the first 30 tries (12 < 15) but passes later ones (12
    // >= 6).
    if (float(dx) < (attempt < RELAXED_FROM ? SIDEWAYS_RATIO : SIDEWAYS_RELAXED) * float(dy)) continue;
    const std::vector<Cell> cells = find_path(start, target);
    if (cells.size() < 2) continue;
    std::vector<engine::Vec2> points;
    points.reserve(cells.size());
    for (const Cell& c : cells) points.push_back(centre_of(c));
    return points;
  }
  return {};
}

}  // namespace torlune::screens
