// One frame of a run with a coin pickup (the rules' record round trip: read, change, store, read
// back) beside a plain running frame. Aim: a pickup frame under 2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "../../tests/runscene/run_fixture.h"
#include "engine/files.h"
#include "engine/shapes.h"

namespace {

using namespace runfixture;
using game::G;

// With `inMemory` the saves go to a folder in memory (/dev/shm), so the frame's cost is seen
// without the disk's flush of the atomic store.
std::unique_ptr<RunFixture> runningLevel(bool inMemory = false) {
    auto f = std::make_unique<RunFixture>();
    if (inMemory && std::filesystem::is_directory("/dev/shm")) {
        const auto dir =
            std::filesystem::path("/dev/shm") / ("bench-collision-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::files::setDocumentsDir(dir);
        game::data::bootstrap(f->h->engine().modules());
    }
    f->levels[5] = RunFixture::level();
    f->enterRun(5);
    f->framesUntil([] { return showingRun().moving && showingRun().levelspeed <= -G().runSpeed; }, 400);
    return f;
}

void BM_RunningFrame(benchmark::State& state) {
    auto f = runningLevel();
    for (auto _ : state) f->h->step(1);
    state.counters["distance"] = showingRun().distChange;
}
BENCHMARK(BM_RunningFrame)->Unit(benchmark::kMicrosecond);

void BM_CoinPickupFrame(benchmark::State& state) {
    auto f = runningLevel(state.range(0) == 1);
    int collected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A coin on the hero: its contact begins in the next step.
        auto coin = engine::newCircle(showingRun().levelgfxGroup.get(), 20);
        coin->name = "coin";
        coin->setPosition(showingRun().hero->x(), showingRun().hero->y() - 60);
        engine::BodyOptions o;
        o.isSensor = true;
        engine::addBody(*coin, o);
        state.ResumeTiming();
        f->h->step(1);
        collected += coin->removed();
    }
    state.counters["collected"] = benchmark::Counter(collected, benchmark::Counter::kAvgIterations);
    const auto dir = engine::files::documentsDir();
    f.reset();
    if (dir.string().rfind("/dev/shm/bench-collision-", 0) == 0) std::filesystem::remove_all(dir);
}
// Argument 0: saves on the test's disk folder; 1: saves in memory.
BENCHMARK(BM_CoinPickupFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
