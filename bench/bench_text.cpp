// Shaping and laying out 1,000 mixed Thai/English labels, as a busy screen rebuilds them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "render/text/markup.hpp"
#include "render/text/text_layout.hpp"
#include "render/text/text_quads.hpp"
#include "render/text/text_shaper.hpp"

namespace {

using namespace torlune::render;

// Every string is distinct because it carries its index. With 14 parts, i * 7 + 3 modulo 14 is 3
// for even i and 10 for odd i, so the tail alternates between an English and a Thai word while the
// head walks through the whole table.
std::vector<std::string> labels() {
    const std::vector<std::string> parts = {
        "ด่านที่", "Stage", "ผู้เล่น", "Gold", "ยินดีต้อนรับสู่เกม", "Level", "น้ำ ปั้น", "Hero power",
        "ชั้นที่", "(OK)", "คะแนน", "Daily dungeon", "ทีมของฉัน", "Summon x10",
    };
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i) {
        out.push_back(parts[i % parts.size()] + " " + std::to_string(i) + " " + parts[(i * 7 + 3) % parts.size()]);
    }
    return out;
}

void BM_LayoutLabels(benchmark::State& state) {
    const auto texts = labels();
    TextStyle st;
    st.size = 18;
    LayoutOptions opt;
    // Without wrapping the default options stay, so the pair of runs differs only in line
    // breaking.
    if (state.range(0)) {
        opt.width = 120;
        opt.wrap = WrapMode::WordSmart;
    }
    const bool cold = state.range(1) != 0;
    for (auto _ : state) {
        // Clearing sits inside the timed loop, so its cost counts too. Warm runs keep whatever
        // earlier passes cached on this thread.
        if (cold) TextShaper::for_thread().clear_cache();  // every run shaped afresh
        for (const auto& t : texts) benchmark::DoNotOptimize(layout_text(t, st, opt));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
// The argument order must match range(0) and range(1) above; the product gives four runs.
BENCHMARK(BM_LayoutLabels)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"wrap", "cold"})
    ->Unit(benchmark::kMillisecond);

void BM_RichLabelsToQuads(benchmark::State& state) {
    std::vector<std::string> texts;
    // Built before timing starts; escaping keeps label text from being read as tags.
    for (const auto& t : labels()) texts.push_back("[b]Lv 3[/b] [color=#9fb4d8]" + escape_markup(t) + "[/color]");
    TextStyle st;
    st.size = 16;
    st.outline_size = 1;
    for (auto _ : state) {
        for (const auto& t : texts) {
            // Parsing, layout and quad making are timed together, and the shaper's cache is not
            // cleared between passes.
            auto l = layout_text(parse_markup(t, st), {});
            benchmark::DoNotOptimize(text_quads(l, 0, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_RichLabelsToQuads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
