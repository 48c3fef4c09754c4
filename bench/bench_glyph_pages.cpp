// First use of a face at a size: every glyph rasterised afresh and the page pictures made as the
// pages grow (a screen's labels drawn once, as a screen opening for the first time does). The
// counters give the glyph-page pixels the texts ended up holding.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "render/recording_canvas.hpp"
#include "render/text/font_library.hpp"
#include "render/text/text_canvas.hpp"
#include "render/texture.hpp"

namespace {

using namespace torlune::render;

void BM_FreshFaceLabels(benchmark::State& state) {
    const std::vector<std::string> texts = {
        "Start", "Settings", "ยินดีต้อนรับสู่เกม", "Daily dungeon", "ทีมของฉัน", "Summon x10",
        "Hero power 12,345", "ด่านที่ 3-7", "Gold 9,870", "(OK) Cancel", "คะแนน Level 42",
    };
    const int size = static_cast<int>(state.range(0));
    double page_pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextStyle st;
        st.size = size;
        // A face of its own each run: nothing rasterised before.
        st.font = Font::make({FontFace::from_file(FontLibrary::asset_root() / FontLibrary::NOTO_SANS),
                              FontFace::from_file(FontLibrary::asset_root() / FontLibrary::NOTO_SANS_THAI)});
        RecordingCanvas canvas;
        state.ResumeTiming();
        float y = 0;
        for (const auto& t : texts) {
            draw_text(canvas, layout_text(t, st, {}), {0, y});
            y += float(size) * 1.5f;
        }
        state.PauseTiming();
        const Texture* last = nullptr;
        page_pixels = 0;
        for (const auto& cmd : canvas.commands()) {
            if (!cmd.texture || cmd.texture.get() == last) continue;
            last = cmd.texture.get();
            page_pixels = double(cmd.texture->width()) * cmd.texture->height();
        }
        state.ResumeTiming();
    }
    state.counters["last_page_pixels"] = page_pixels;
}
BENCHMARK(BM_FreshFaceLabels)->Arg(18)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
