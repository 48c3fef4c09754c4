// The offline mode records (tower, dungeon and arena local files) when someone has stuffed them
// with 40,000 extra keys (about 630 kB): each read the offline start makes, from the file on disk
// to the figure the mode shows, and the bare config read of the same file with the keys in one
// section or one key in each of 40,000 sections. Goal: well under a second a read (a few tens of
// milliseconds), growing with the file, not with its square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/arena_db.hpp"
#include "data/dungeon_db.hpp"
#include "data/tower_db.hpp"

namespace {

using namespace torlune;
namespace fs = std::filesystem;

constexpr int EXTRA_KEYS = 40000;

struct UserDir {
  fs::path dir = fs::temp_directory_path() / "torlune_bench_local_files";
  UserDir() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    core::set_user_dir_override(dir);
  }
  ~UserDir() {
    core::clear_user_dir_override();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// `head` lines first, then the extra keys: in one section, or one section each.
void write_stuffed(const fs::path& path, const std::string& head, bool one_section) {
  std::ofstream out(path, std::ios::binary);
  out << head;
  if (one_section) out << "[stuffing]\n";
  for (int i = 0; i < EXTRA_KEYS; ++i) {
    if (!one_section) out << "[s" << i << "]\n";
    out << "key_number_" << i << "=" << i * 7 << "\n";
  }
}

void BM_ConfigRead(benchmark::State& state) {
  UserDir d;
  const fs::path path = d.dir / "stuffed.cfg";
  write_stuffed(path, "[a]\nx=1\n", state.range(0) == 1);
  for (auto _ : state) {
    core::ConfigFile cfg;
    cfg.load(path);
    benchmark::DoNotOptimize(cfg.get_value("a", "x"));
  }
  state.counters["bytes"] = double(fs::file_size(path));
}
BENCHMARK(BM_ConfigRead)->ArgName("one_section")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The three reads an offline start makes, each of its own stuffed file.
void BM_OfflineModeRecords(benchmark::State& state) {
  UserDir d;
  const bool one_section = state.range(0) == 1;
  write_stuffed(core::user_path(data::TowerDb::LOCAL_PATH), "[weeks]\n2800=12\n", one_section);
  write_stuffed(core::user_path(data::DungeonDB::LOCAL_PATH), "[runs]\n20000=2\n", one_section);
  write_stuffed(core::user_path(data::ArenaDB::LOCAL_PATH), "[arena]\nrating=1300\n", one_section);
  for (auto _ : state) {
    benchmark::DoNotOptimize(data::TowerDb::_local_info().cleared);
    benchmark::DoNotOptimize(data::DungeonDB::_local_info());
    benchmark::DoNotOptimize(data::ArenaDB::local_rating());
  }
}
BENCHMARK(BM_OfflineModeRecords)->ArgName("one_section")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
