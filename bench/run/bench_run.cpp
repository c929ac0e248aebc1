// What one frame of a run costs: the largest fixture level (841 items) running at full speed
// (the scroll loop moving every object of four groups and the fifteen tiles, physics, collision
// rules, glue and camera), without and with drawing into the offscreen surface, beside the
// engine's frame with the same objects standing still (the run paused: no scroll tick). The
// distChange counter shows the world really moved.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics.h"
#include "globals.h"
#include "levelformat/levelfile.h"
#include "runsession.h"

namespace {

game::levels::LevelLoad largestLevel() {
    std::ifstream in(std::string(LEVEL_FIXTURES) + "/large.level", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto r = game::levels::readLevelText(text);
    if (!r.ok()) return player::flatLevel(1e6);
    game::levels::Level lv = *r.level;
    lv.screenBounds = {0, 1e6};  // the world never reaches its end while measured
    return player::levelOf(std::move(lv));
}

void frame(benchmark::State& state, bool running, bool drawn) {
    player::RunOptions o;
    o.level = 5;
    o.levelContent = largestLevel();
    o.renderEveryFrame = drawn;
    player::RunSession run(o);
    // The hero floats through everything, so no block holds the world back: every measured
    // frame is a full scroll tick.
    if (auto* b = game::G().hero ? game::G().hero->body() : nullptr) {
        b->setGravityScale(0);
        b->setSensor(true);
    }
    run.step(130);  // past the auto-run start and the ramp
    game::G().gameActive = running;
    std::size_t objects = 0;
    for (const auto& g : {game::G().levelgfxGroup, game::G().trapsGroup, game::G().enemyGroup})
        objects += g ? g->numChildren() : 0;
    for (auto _ : state) run.engine().step();
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["distChange"] = game::G().distChange;
}

void BM_RunFrame(benchmark::State& s) { frame(s, true, false); }
void BM_RunFrameDrawn(benchmark::State& s) { frame(s, true, true); }
void BM_StillFrame(benchmark::State& s) { frame(s, false, false); }
void BM_StillFrameDrawn(benchmark::State& s) { frame(s, false, true); }

BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
