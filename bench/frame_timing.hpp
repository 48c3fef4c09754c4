#pragma once
// The frame loop shared by the drawing benchmarks: a scene that keeps itself busy (`top_up`) is
// stepped outside the timing, then drawn into a recording canvas and tessellated inside it.
#include <benchmark/benchmark.h>

#include "engine/scene_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"

namespace torlune::bench {

template <class Scene>
void time_drawn_frames(benchmark::State& state, Scene& s, engine::SceneTree& tree, double frame, int settle,
                       render::RecordingCanvas& canvas) {
  render::CanvasDrawer drawer;
  for (int i = 0; i < settle; ++i) {
    s.top_up();
    tree.step(frame);
  }
  for (auto _ : state) {
    state.PauseTiming();
    s.top_up();
    tree.step(frame);
    state.ResumeTiming();
    canvas.clear();
    drawer.draw(tree.root(), canvas);
    render::Mesh mesh = canvas.mesh();
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
}

}  // namespace torlune::bench
