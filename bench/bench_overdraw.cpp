// How many times each window pixel is filled per frame on the start, sign-in and lobby screens and
// in the twelve-unit fight (after 3 and 10 seconds of automatic play): the sum
// of the covered area of every drawn triangle (clipped to the window), divided by the window's
// area. Software GL pays for every one of those fills. With TORLUNE_OVERDRAW_DETAIL set, the
// biggest fillers are printed by item.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "headless_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_item.hpp"
#include "render/canvas_layer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/screen_registry.hpp"
#include "twelve_unit_fight.hpp"

namespace {

using namespace torlune;

// Area of a triangle clipped to the rectangle [0,w]x[0,h] (Sutherland-Hodgman).
double clipped_area(render::Vec2 a, render::Vec2 b, render::Vec2 c, float w, float h) {
  std::vector<render::Vec2> poly{a, b, c}, next;
  auto clip = [&](auto inside, auto cut) {
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      render::Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
      bool pi = inside(p), qi = inside(q);
      if (pi) next.push_back(p);
      if (pi != qi) next.push_back(cut(p, q));
    }
    poly.swap(next);
  };
  auto lerp_x = [](render::Vec2 p, render::Vec2 q, float x) {
    float t = (x - p.x) / (q.x - p.x);
    return render::Vec2{x, p.y + (q.y - p.y) * t};
  };
  auto lerp_y = [](render::Vec2 p, render::Vec2 q, float y) {
    float t = (y - p.y) / (q.y - p.y);
    return render::Vec2{p.x + (q.x - p.x) * t, y};
  };
  clip([](render::Vec2 p) { return p.x >= 0; }, [&](auto p, auto q) { return lerp_x(p, q, 0); });
  clip([&](render::Vec2 p) { return p.x <= w; }, [&](auto p, auto q) { return lerp_x(p, q, w); });
  clip([](render::Vec2 p) { return p.y >= 0; }, [&](auto p, auto q) { return lerp_y(p, q, 0); });
  clip([&](render::Vec2 p) { return p.y <= h; }, [&](auto p, auto q) { return lerp_y(p, q, h); });
  double area = 0;
  for (size_t i = 0; i + 2 < poly.size() + 1 && poly.size() >= 3; ++i) {
    if (i + 2 >= poly.size()) break;
    render::Vec2 p = poly[0], q = poly[i + 1], r = poly[i + 2];
    area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
  }
  return area;
}

double mesh_area(const render::Mesh& m, float w, float h) {
  double total = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    // The GL back end leaves out triangles whose corners are all clear.
    if (m.vertices[m.indices[i]].color.a <= 0 && m.vertices[m.indices[i + 1]].color.a <= 0 &&
        m.vertices[m.indices[i + 2]].color.a <= 0)
      continue;
    total += clipped_area(m.vertices[m.indices[i]].pos, m.vertices[m.indices[i + 1]].pos,
                          m.vertices[m.indices[i + 2]].pos, w, h);
  }
  return total;
}

constexpr float W = 1152, H = 648;

void measure_tree(benchmark::State& state, test::HeadlessTree& tree) {
  const float w = W, h = H;
  double fills = 0;
  for (auto _ : state) {
    tree.frame();
    render::RecordingCanvas rec;
    render::CanvasDrawer drawer;
    drawer.draw(tree.root(), rec);
    fills = mesh_area(rec.mesh(), w, h) / (w * h);
    benchmark::DoNotOptimize(fills);
  }
  state.counters["fills_per_pixel"] = fills;
  if (std::getenv("TORLUNE_OVERDRAW_DETAIL")) {
    render::CanvasDrawer drawer;
    render::RecordingCanvas all;
    drawer.draw(tree.root(), all);
    std::map<std::string, double> by_item;
    for (const auto& e : drawer.entries()) {
      render::RecordingCanvas one;
      for (const auto& cached : e.item->draw_cache()) {
        render::DrawCommand c = cached;
        c.state.transform = e.transform * cached.state.transform;
        c.state.modulate = e.modulate * cached.state.modulate;
        one.replay(std::move(c));
      }
      by_item[e.item->get_path() + " <" + std::string(e.item->type_name()) + ">"] += mesh_area(one.mesh(), w, h) / (w * h);
    }
    std::vector<std::pair<double, std::string>> rows;
    for (auto& [k, v] : by_item) rows.push_back({v, k});
    std::sort(rows.rbegin(), rows.rend());
    for (size_t i = 0; i < rows.size() && i < 25; ++i) std::printf("%7.3f  %s\n", rows[i].first, rows[i].second.c_str());
  }
}

void measure(benchmark::State& state, const char* screen) {
  test::HeadlessTree tree;
  render::set_canvas_size(tree.tree, {W, H});
  screens::register_all(tree.tree);
  tree.tree.change_screen(screen);
  for (int i = 0; i < 90; ++i) tree.frame();
  measure_tree(state, tree);
}

void BM_StartScreenFills(benchmark::State& state) { measure(state, screens::FIRST_SCREEN); }
BENCHMARK(BM_StartScreenFills)->Iterations(3);
void BM_SignInScreenFills(benchmark::State& state) { measure(state, "lobby/LoginScreen"); }
BENCHMARK(BM_SignInScreenFills)->Iterations(3);
void BM_LobbyFills(benchmark::State& state) { measure(state, "lobby/MainLobby"); }
BENCHMARK(BM_LobbyFills)->Iterations(3);

// The twelve-unit fight a few seconds into automatic play.
void BM_BattleFills(benchmark::State& state) {
  bench::TwelveUnitFight fight;
  render::set_canvas_size(fight.h.tree, {W, H});
  fight.h.frames(120);
  fight.press_auto();
  fight.h.frames(int(state.range(0)) * 60);
  measure_tree(state, fight.h);
  state.counters["units_standing"] = fight.units_standing();
}
BENCHMARK(BM_BattleFills)->Arg(3)->Arg(10)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
