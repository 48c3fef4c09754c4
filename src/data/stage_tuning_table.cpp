// Stage tuning rows: chapter-1 recommended levels, early wave levels, normal-mode health and
// attack factors, and the shown power of the first stages.
#include "data/stage_db.hpp"

namespace torlune::data {
namespace {

constexpr StageDB::LevelRow RECOMMENDED_ROWS[] = {
    {"1-1", 2}, {"1-2", 3}, {"1-3", 4},  {"1-4", 5},   {"1-5", 5},   {"1-6", 6},
    {"1-7", 7}, {"1-8", 7}, {"1-9", 8}, {"1-10", 9}, {"1-11", 10}, {"1-12", 10},
};

constexpr StageDB::WaveLevelRow WAVE_LEVEL_ROWS[] = {
    {"1-1", {1, 1, 2}}, {"1-2", {2, 2, 3}}, {"1-3", {3, 3, 4}},
    {"1-4", {4, 5, 5}}, {"1-5", {5, 5, 6}},
};

// id, regular health, boss health, attack
constexpr StageDB::TuningRow TUNING_ROWS[] = {
    {"1-1", 1.0, 1.0, 1.0},    {"1-2", 1.0, 1.0, 1.0},    {"1-3", 1.0, 1.0, 1.0},
    {"1-4", 2.0, 1.6, 3.25},   {"1-5", 1.0, 1.0, 4.25},   {"1-6", 0.9, 0.9, 4.5},
    {"1-7", 0.5, 0.5, 4.5},    {"1-8", 1.2, 1.2, 5.5},    {"1-9", 0.66, 0.54, 5.0},
    {"1-10", 0.96, 0.96, 4.5}, {"1-11", 0.6, 0.6, 3.4},   {"1-12", 0.9, 0.76, 3.5},
};

constexpr StageDB::PowerRow EARLY_POWER_ROWS[] = {
    {"1-1", 1501}, {"1-2", 2000}, {"1-3", 2745}, {"1-4", 3699}, {"1-5", 4742}, {"1-6", 5227},
};

}  // namespace

const std::span<const StageDB::LevelRow> StageDB::RECOMMENDED_LEVEL{RECOMMENDED_ROWS};
const std::span<const StageDB::WaveLevelRow> StageDB::WAVE_LEVELS{WAVE_LEVEL_ROWS};
const std::span<const StageDB::TuningRow> StageDB::NORMAL_TUNING{TUNING_ROWS};
const std::span<const StageDB::PowerRow> StageDB::EARLY_DISPLAY_POWER{EARLY_POWER_ROWS};

}  // namespace torlune::data
