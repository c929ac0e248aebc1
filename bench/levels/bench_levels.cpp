// What a level costs: reading the largest fixture (841 items, about 100 KB) from text, writing
// it back, and asking the cache for a level it already holds (what every builder of a run does).
#include <fstream>
#include <iterator>
#include <string>

#include <benchmark/benchmark.h>

#include "levelformat/levelcache.h"
#include "levelformat/levelfile.h"

namespace {

using namespace game::levels;

std::string largest() {
    std::ifstream in(std::string(LEVEL_FIXTURES) + "/large.level", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_ReadLargestLevel(benchmark::State& state) {
    const std::string text = largest();
    for (auto _ : state) {
        ReadResult r = readLevelText(text);
        if (!r) state.SkipWithError(r.error.describe().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadLargestLevel);

void BM_WriteLargestLevel(benchmark::State& state) {
    const Level level = *readLevelText(largest()).level;
    for (auto _ : state) {
        auto text = writeLevelText(level);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteLargestLevel);

void BM_CacheHit(benchmark::State& state) {
    const std::string text = largest();
    LevelCache cache([&](const std::string&) { return std::optional<std::string>(text); });
    if (!cache.require("levels.level7")) state.SkipWithError("the fixture does not read");
    for (auto _ : state) {
        LevelLoad l = cache.require("levels.level7");
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_CacheHit);

}  // namespace

BENCHMARK_MAIN();
