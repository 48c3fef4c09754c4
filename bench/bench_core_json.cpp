// Reading the largest answer the game takes in: a market browse of 1,000 listings (about 0.4 MB
// of text). Parse is the text to a value alone; Read adds what a page does with it, every field
// of every listing looked up by name through the record readers.
#include <benchmark/benchmark.h>

#include <string>

#include "core/json.hpp"

namespace {

using namespace torlune;

// Written out by hand, in the order a server lists its fields, so that the text is the same
// byte for byte whatever object type the build's values use.
std::string browse_text(int count) {
  const char* slots[] = {"weapon", "helm", "armor", "trouser", "glove", "shoe", "necklace", "earring", "bracelet", "ring"};
  std::string out = R"({"rows":[)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    const std::string n = std::to_string(i);
    if (i % 5 == 4) {
      out += R"({"id":"m)" + n + R"(","kind":"material","item_id":")" + (i % 2 ? "torlite" : "enchant_stone") +
             R"(","qty":)" + std::to_string(1 + i % 40) + R"(,"price":)" + std::to_string(100 + i) +
             R"(,"unit_price":12.5,"seller_name":"Seller )" + n +
             R"(","expires_at":"2030-05-01T09:30:00+00:00","class_key":"torlite"})";
      continue;
    }
    out += R"({"id":"g)" + n + R"(","kind":"gear","item":{"id":"p)" + n + R"(","slot":")" + slots[i % 10] +
           R"(","weapon_type":")" + (i % 10 ? "" : "sword") + R"(","rarity":)" + std::to_string(1 + i % 4) +
           R"(,"tier":)" + std::to_string(1 + i % 3) + R"(,"upgrade":)" + std::to_string(i % 21) +
           R"(,"enchant_exp":)" + std::to_string((i * 37) % 1100) +
           R"(,"rows":[{"open":true,"stat":"hp","value":3},{"open":false}]},"price":)" + std::to_string(1000 + i * 7) +
           R"(,"seller_name":"Seller )" + n + R"(","mine":)" + (i % 97 == 0 ? "true" : "false") +
           R"(,"expires_at":"2030-05-01T09:30:00+00:00","class_key":"helm::2:1"})";
  }
  out += R"(],"total":)" + std::to_string(count) + R"(,"size":20})";
  return out;
}

void BM_ParseBrowseAnswer1000(benchmark::State& state) {
  const std::string text = browse_text(1000);
  for (auto _ : state) {
    json v = core::parse_json(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseBrowseAnswer1000)->Unit(benchmark::kMillisecond);

void BM_ReadBrowseAnswer1000(benchmark::State& state) {
  const std::string text = browse_text(1000);
  for (auto _ : state) {
    const json v = core::parse_json(text);
    std::int64_t sum = 0;
    for (const json& row : core::array(v, "rows")) {
      sum += core::integer(row, "price") + core::integer(row, "qty") + (core::flag(row, "mine") ? 1 : 0);
      sum += static_cast<std::int64_t>(core::text(row, "seller_name").size() + core::text(row, "expires_at").size());
      sum += core::text_is(row, "kind", "gear") ? 1 : 0;
      const json& item = core::object(row, "item");
      sum += core::integer(item, "rarity") + core::integer(item, "tier") + core::integer(item, "upgrade") +
             core::integer(item, "enchant_exp") + static_cast<std::int64_t>(core::text(item, "slot").size());
      for (const json& r : core::array(item, "rows")) sum += core::integer(r, "value");
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadBrowseAnswer1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
