// What one frame of a running level costs, and how that grows with the level's items.
//
// Every measured frame is a full scroll tick of the run scene at full speed: the scroll loop
// shifting four groups and moving the fifteen tiles, the physics step, the collision
// rules, the glue, the camera and the scene's enemy and trap mover. The hero is taken out of
// every contact and floats at the middle of the screen, so no block holds the world back and no
// pickup, hit or landing (each a save round trip or a pose change) falls inside the measured
// frames: every frame does the same kind of work. Each case runs the same 600 frames (10 s of
// play, 2,300 points of world) from the auto-run start.
//
// Each group names its baseline, and the ratio printed after the runs is a case's cost over it:
//   run_frame        baseline: the same running frame on a level with no items (floor,
//                    backgrounds and strips only); measured: the shipped level 7 (about 150 items)
//   run_scaling      baseline: a synthetic level of 1,000 items; measured: 4,000 and 8,000 items.
//                    The synthetic levels are the largest fixture (841 items over 20,000 points)
//                    laid end to end, so that the same items are on screen however long the
//                    level: a ratio of 1 means a frame costs what is on screen, not the level.
//   run_frame_drawn  as run_frame, with drawing into the offscreen surface
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics.h"
#include "globals.h"
#include "levelformat/levelfile.h"
#include "runsession.h"

namespace {

using game::levels::Level;
using game::levels::LevelItem;
using game::levels::ListKind;

Level readLevel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto r = game::levels::readLevelText(text);
    return r.ok() ? *r.level : Level{};
}

// The largest fixture repeated every 21,000 points (its items reach from -900 to 19,650), cut
// after the first `items` items from the left.
Level tiledLevel(std::size_t items) {
    const Level tile = readLevel(std::string(LEVEL_FIXTURES) + "/large.level");
    struct Placed {
        ListKind kind;
        LevelItem item;
    };
    std::vector<Placed> one;
    for (ListKind k : game::levels::kAllLists)
        for (const LevelItem& it : tile.list(k)) one.push_back({k, it});
    std::sort(one.begin(), one.end(),
              [](const Placed& a, const Placed& b) { return a.item.position.x < b.item.position.x; });
    Level lv;
    for (std::size_t n = 0; !one.empty() && n < items; ++n) {
        Placed p = one[n % one.size()];
        p.item.position.x += 21000.0 * static_cast<double>(n / one.size());
        lv.list(p.kind).push_back(p.item);
    }
    return lv;
}

Level noItems() { return Level{}; }
Level level7() { return readLevel(std::string(GAME_DIR) + "/levels/level7"); }
Level items1000() { return tiledLevel(1000); }
Level items4000() { return tiledLevel(4000); }
Level items8000() { return tiledLevel(8000); }

void frame(benchmark::State& state, Level (*make)(), bool drawn) {
    Level lv = make();
    lv.screenBounds = {0, 1e9};  // the world never reaches its end while measured
    player::RunOptions o;
    o.level = 5;  // no hint
    o.runScene = true;
    o.levelContent = player::levelOf(std::move(lv));
    o.renderEveryFrame = drawn;
    player::RunSession run(o);
    run.step(115);  // the hero stands on the floor, just before the auto-run start
    if (auto* b = run.state().hero ? run.state().hero->body() : nullptr) {
        engine::CollisionFilter none;
        none.maskBits = 0;
        b->setFilter(none);
        b->setGravityScale(0);
        b->setLinearVelocity(0, 0);
    }
    run.step(15);  // past the auto-run start and the speed ramp
    std::size_t objects = 0;
    for (const auto& g : {run.state().levelgfxGroup, run.state().trapsGroup, run.state().enemyGroup})
        objects += g ? g->numChildren() : 0;
    const double scrolledBefore = run.state().distChange;
    for (auto _ : state) run.engine().step();
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["bodies"] = static_cast<double>(run.engine().physics().bodyCount());
    // 3.84 when every measured frame was a full scroll tick.
    state.counters["scroll/frame"] =
        (run.state().distChange - scrolledBefore) / static_cast<double>(state.iterations());
}

// Prints each case's cost over its group's baseline once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_.push_back({r.run_name.function_name,
                                  r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit)});
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto group = [](const std::string& name) { return name.substr(0, name.find('/')); };
        std::map<std::string, double> baseline;
        for (const auto& [name, t] : times_)
            if (name.find("/baseline_") != std::string::npos) baseline[group(name)] = t;
        for (const auto& [name, t] : times_) {
            auto b = baseline.find(group(name));
            if (b == baseline.end() || b->second <= 0 || name.find("/baseline_") != std::string::npos)
                continue;
            std::printf("%-32s %8.3f ms a frame, %6.2fx its baseline\n", name.c_str(), t * 1e3,
                        t / b->second);
        }
    }

private:
    std::vector<std::pair<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    constexpr int kFrames = 600;
    struct Case {
        const char* name;
        Level (*level)();
        bool drawn;
    };
    for (const Case& c :
         {Case{"run_frame/baseline_no_items", noItems, false},
          Case{"run_frame/shipped_level7", level7, false},
          Case{"run_scaling/baseline_items_1000", items1000, false},
          Case{"run_scaling/items_4000", items4000, false}, Case{"run_scaling/items_8000", items8000, false},
          Case{"run_frame_drawn/baseline_no_items", noItems, true},
          Case{"run_frame_drawn/shipped_level7", level7, true}})
        benchmark::RegisterBenchmark(c.name, frame, c.level, c.drawn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
