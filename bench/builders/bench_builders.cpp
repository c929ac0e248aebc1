// What it costs to build a run's world: the largest fixture level (841 items, about 100 KB)
// parsed from its text into a fresh level cache, beside the same parse followed by all six world
// builders (level items, floor, backgrounds, extra strips, enemies, traps) into the play groups
// of a headless engine with physics running. The world is torn down outside the timing.
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/physics.h"
#include "engine/testing.h"
#include "globals.h"
#include "levelformat/levelcache.h"
#include "modules/bgbuilder.h"
#include "modules/enemiesbuilder.h"
#include "modules/extrabuilder.h"
#include "modules/floorbuilder.h"
#include "modules/levelbuilder.h"
#include "modules/trapsbuilder.h"

namespace {

using game::levels::LevelCache;
using game::levels::LevelLoad;

std::string largest() {
    std::ifstream in(std::string(LEVEL_FIXTURES) + "/large.level", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

engine::Harness& harness() {
    static engine::Harness h;
    static bool started = [] {
        h->physics().setGravity(0, 30);
        h->physics().start();
        return true;
    }();
    (void)started;
    return h;
}

// A fresh cache each time, so the level is read and parsed again.
LevelLoad parse(const std::string& text) {
    LevelCache cache([&](const std::string&) { return std::optional<std::string>(text); });
    return cache.require("levels.level7");
}

// The run state the world is built on.
game::RunState& world() {
    static game::RunState run;
    return run;
}

// The six builders, in the run controller's order, into groups under one controller group.
engine::GroupRef buildWorld(const LevelLoad& level) {
    game::RunState& g = world();
    auto controller = engine::newGroup(&harness()->stage());
    for (engine::GroupRef* grp : {&g.background1Group, &g.extraitemsGroup, &g.levelgfxGroup, &g.floorGroup,
                                  &g.trapsGroup, &g.enemyGroup})
        *grp = engine::newGroup(controller.get());
    game::LevelBuilder(7, level).create(g, *g.levelgfxGroup);
    game::FloorBuilder(7).create(g, *g.floorGroup);
    game::BgBuilder(7).create(g, *g.background1Group);
    game::ExtraBuilder().create(g, *g.extraitemsGroup);
    game::EnemiesBuilder(7, level).create(*g.enemyGroup);
    game::TrapsBuilder(7, level).create(g, *g.trapsGroup);
    return controller;
}

void tearDown(engine::GroupRef& controller) {
    controller->removeSelf();
    for (engine::TimerHandle& t : world().moveRoundTrapTimer) t.cancel();  // as the level builder's destroy
    world() = game::RunState{};
    game::resetGlobals();
    harness().step();  // the removed bodies are destroyed after the step
}

void BM_ParseLargestLevel(benchmark::State& state) {
    const std::string text = largest();
    for (auto _ : state) {
        LevelLoad l = parse(text);
        if (!l) state.SkipWithError(l.error.c_str());
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_ParseLargestLevel)->Unit(benchmark::kMillisecond);

void BM_ParseAndBuildLargestLevel(benchmark::State& state) {
    const std::string text = largest();
    {  // first use loads every texture and frame table once; a run finds them cached as well
        auto warm = buildWorld(parse(text));
        tearDown(warm);
    }
    std::size_t bodies = 0;
    for (auto _ : state) {
        LevelLoad l = parse(text);
        auto world = buildWorld(l);
        state.PauseTiming();
        bodies = harness()->physics().bodyCount();
        tearDown(world);
        state.ResumeTiming();
    }
    state.counters["bodies"] = static_cast<double>(bodies);
}
BENCHMARK(BM_ParseAndBuildLargestLevel)->Unit(benchmark::kMillisecond);

void BM_BuildLargestLevel(benchmark::State& state) {
    const LevelLoad l = parse(largest());
    {
        auto warm = buildWorld(l);
        tearDown(warm);
    }
    for (auto _ : state) {
        auto world = buildWorld(l);
        state.PauseTiming();
        tearDown(world);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
