// What one frame of a running level costs: whole shipped levels played by their proving routes,
// the frame far into a long level against the frame at its start, and how the frame grows with a
// level's items.
//
// run_levels (printed first): every shipped level played from its start to the flag by its
// proving route (the taps and star presses levelmake proves it with), so the hero jumps, lands on
// blocks, picks up coins and stomps enemies. Each frame is timed on its own (the engine's frame:
// the scroll loop, the physics step, the collision rules, the glue, the camera, the enemy and trap
// mover). Printed per level: frames, p50, p99 and max in microseconds, and p50 and p99 over the
// baseline's. Then
// the same with every frame drawn into the offscreen surface, for the first level, the busiest
// (10) and the longest (18).
//   baseline: the same frames with the same taps on a level of the same length with no items on it
//   (floor, backgrounds and strips only).
// --levels=1,5 and --drawn-levels=10 choose the levels; "none" skips either.
//
// The Google Benchmark cases after it: each measured frame is a full scroll tick of the run scene at
// full speed. The hero is taken out of every contact and floats at the middle of the screen, so
// no block holds the world back and no pickup, hit or landing falls inside the measured frames:
// every frame does the same kind of work. Each case runs 600 frames (10 s of play, 2,300 points).
// Each group names its baseline, and the ratio printed after the runs is a case's cost over it:
//   run_distance     baseline: those 600 frames at the start of a level of six copies of the
//                    largest fixture laid end to end (21,000 points each); measured: the same
//                    place of the copy after 1, 2 and 4 copies were run through, so the same items
//                    are on screen and only the distance run differs.
//   run_frame        baseline: the same running frame on a level with no items (floor,
//                    backgrounds and strips only); measured: the shipped level 7 (about 150 items)
//   run_scaling      baseline: a synthetic level of 1,000 items; measured: 4,000 and 8,000 items.
//                    The synthetic levels are the largest fixture (841 items over 20,000 points)
//                    laid end to end, so that the same items are on screen however long the
//                    level: a ratio of 1 means a frame costs what is on screen, not the level.
//   run_frame_drawn  as run_frame, with drawing into the offscreen surface
//   run_scaling_drawn as run_scaling, with drawing: a ratio of 1 means the drawing visits only what
//                    may be on screen
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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
#include "levelsource.h"
#include "runsession.h"
#include "scenes/game.h"

namespace {

using game::levels::Level;
using game::levels::LevelItem;
using game::levels::ListKind;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Level readLevel(const std::string& path) {
    auto r = game::levels::readLevelText(readText(path));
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

// Brings a run past its auto-run start and speed ramp with the hero floating where it stood,
// touching nothing, so that a frame is the scroll and the world alone.
void floatHero(player::RunSession& run) {
    run.step(115);  // the hero stands on the floor, just before the auto-run start
    if (auto* b = run.state().hero ? run.state().hero->body() : nullptr) {
        engine::CollisionFilter none;
        none.maskBits = 0;
        b->setFilter(none);
        b->setGravityScale(0);
        b->setLinearVelocity(0, 0);
    }
    run.step(15);  // past the auto-run start and the speed ramp
}

void frame(benchmark::State& state, Level (*make)(), bool drawn) {
    Level lv = make();
    lv.screenBounds = {0, 1e9};  // the world never reaches its end while measured
    player::RunOptions o;
    o.level = 5;  // no hint
    o.runScene = true;
    o.levelContent = player::levelOf(std::move(lv));
    o.renderEveryFrame = drawn;
    player::RunSession run(o);
    floatHero(run);
    std::size_t objects = 0;
    for (const auto& g : {run.state().levelgfxGroup, run.state().trapsGroup, run.state().enemyGroup})
        objects += g ? g->numChildren() : 0;
    const double scrolledBefore = run.state().distChange;
    for (auto _ : state) run.engine().step();
    state.counters["objects"] = static_cast<double>(objects);
    if (drawn) {
        std::size_t visited = 0;
        for (const auto& g : {run.state().levelgfxGroup, run.state().trapsGroup, run.state().enemyGroup})
            visited += g ? g->visitedLastDraw() : 0;
        state.counters["visited"] = static_cast<double>(visited);  // of those objects, by the last draw
    }
    state.counters["bodies"] = static_cast<double>(run.engine().physics().bodyCount());
    // 3.84 when every measured frame was a full scroll tick.
    state.counters["scroll/frame"] =
        (run.state().distChange - scrolledBefore) / static_cast<double>(state.iterations());
}

// The same frames as `frame`, at the same place of the 21,000-point tile, after `tiles` tiles
// have been run through (the hero floating, as above).
void distance(benchmark::State& state, int tiles) {
    Level lv = tiledLevel(841 * 6);
    lv.screenBounds = {0, 1e9};
    player::RunOptions o;
    o.level = 5;
    o.runScene = true;
    o.levelContent = player::levelOf(std::move(lv));
    player::RunSession run(o);
    floatHero(run);
    while (run.state().distChange < 21000.0 * tiles) run.engine().step();
    const double scrolledBefore = run.state().distChange;
    for (auto _ : state) run.engine().step();
    state.counters["bodies"] = static_cast<double>(run.engine().physics().bodyCount());
    state.counters["scroll/frame"] =
        (run.state().distChange - scrolledBefore) / static_cast<double>(state.iterations());
}

// ---- whole levels by their routes

using game::levelmake::RouteAction;
using game::levelmake::RouteTap;

constexpr int kRouteStart = 125;  // route actions at distance 0 or less: once the hint shows

struct LevelPlay {
    std::vector<double> us;   // each frame's time, microseconds
    std::vector<int64_t> at;  // the frames a tap began in, for the baseline
    std::vector<int64_t> starAt;
    bool won = false;
};

// Plays `level` from its start: by `route` (taps when the world has scrolled to each action's
// distance), or, with `taps`/`stars` given, at those frames. Stops at the win or after `budget`.
LevelPlay playLevel(Level level, int number, const std::vector<RouteTap>* route, const std::vector<int64_t>* taps,
                    const std::vector<int64_t>* stars, int64_t budget, bool drawn) {
    player::RunOptions o;
    o.level = number;
    o.runScene = true;
    o.levelContent = player::levelOf(std::move(level));
    o.renderEveryFrame = drawn;
    player::RunSession s(o);
    LevelPlay out;
    std::vector<int64_t> pending;  // frames a tap begins in
    std::size_t next = 0, nextTap = 0, nextStar = 0;
    bool touching = false;
    int starPhase = 0;
    const int64_t start = s.frame();
    for (int64_t now = 0; now < budget; ++now) {
        if (route) {
            for (; next < route->size(); ++next) {
                const RouteTap& t = (*route)[next];
                if (!(t.distance <= 0 ? now >= kRouteStart : s.state().distChange >= t.distance)) break;
                if (t.action == RouteAction::star) {
                    out.starAt.push_back(now);
                    continue;
                }
                pending.push_back(now);
                if (t.action == RouteAction::doubleJump) pending.push_back(now + 12);
            }
        } else {
            for (; taps && nextTap < taps->size() && (*taps)[nextTap] <= now; ++nextTap) pending.push_back(now);
        }
        const std::vector<int64_t>& starList = route ? out.starAt : *stars;
        for (; nextStar < starList.size() && starList[nextStar] <= now; ++nextStar) starPhase = 1;
        std::sort(pending.begin(), pending.end());
        if (touching) {
            s.touchJump(engine::TouchPhase::Ended);
            touching = false;
        } else if (!pending.empty() && pending.front() <= now) {
            pending.erase(pending.begin());
            out.at.push_back(now);
            s.touchJump(engine::TouchPhase::Began);
            touching = true;
        }
        if (auto& b = s.state().starButton; starPhase > 0 && b) {
            s.engine().input().injectTouch(starPhase == 1 ? engine::TouchPhase::Began : engine::TouchPhase::Ended,
                                           b->x(), b->y());
            starPhase = starPhase == 1 ? 2 : 0;
        }
        const auto t0 = std::chrono::steady_clock::now();
        s.harness().step(1);
        out.us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        if (s.scene() && s.scene()->won()) {
            out.won = true;
            break;
        }
    }
    (void)start;
    s.finish();
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void runLevels(const std::vector<int>& numbers, bool drawn) {
    std::printf("run_levels%s: each shipped level played to its flag by its proving route, one timed frame "
                "at a time.\n  baseline: the same frames with the same taps on a level of the same length "
                "with no items (floor, backgrounds, strips).\n",
                drawn ? " (drawn)" : "");
    std::printf("  %-6s %6s %4s %9s %9s %9s   %9s %9s   %7s %7s\n", "level", "frames", "won", "p50 us",
                "p99 us", "max us", "base p50", "base p99", "p50 x", "p99 x");
    std::vector<double> all, allBase;
    for (int n : numbers) {
        const Level lv = readLevel(std::string(GAME_DIR) + "/levels/level" + std::to_string(n));
        auto src = game::levelmake::parseSource(readText(std::string(LEVEL_SOURCES) + "/level" +
                                                         std::to_string(n) + ".txt"));
        if (!src.ok()) continue;
        const double flagX = lv.flags.empty() ? 20000 : lv.flags[0].position.x;
        const auto budget = static_cast<int64_t>(1.5 * (flagX + 480) / 3.84);
        const LevelPlay play = playLevel(lv, n, &src.source->route, nullptr, nullptr, budget, drawn);
        Level flat;
        flat.screenBounds = lv.screenBounds;
        flat.flags = lv.flags;  // the same end
        const LevelPlay base =
            playLevel(flat, n, nullptr, &play.at, &play.starAt, static_cast<int64_t>(play.us.size()), drawn);
        const double p50 = percentile(play.us, 0.5), p99 = percentile(play.us, 0.99);
        const double b50 = percentile(base.us, 0.5), b99 = percentile(base.us, 0.99);
        std::printf("  %-6d %6zu %4s %9.1f %9.1f %9.1f   %9.1f %9.1f   %6.2fx %6.2fx\n", n, play.us.size(),
                    play.won ? "yes" : "no", p50, p99, percentile(play.us, 1.0), b50, b99,
                    b50 > 0 ? p50 / b50 : 0, b99 > 0 ? p99 / b99 : 0);
        all.insert(all.end(), play.us.begin(), play.us.end());
        allBase.insert(allBase.end(), base.us.begin(), base.us.end());
    }
    const double p50 = percentile(all, 0.5), p99 = percentile(all, 0.99);
    const double b50 = percentile(allBase, 0.5), b99 = percentile(allBase, 0.99);
    std::printf("  %-6s %6zu %4s %9.1f %9.1f %9.1f   %9.1f %9.1f   %6.2fx %6.2fx\n", "all", all.size(), "",
                p50, p99, percentile(all, 1.0), b50, b99, b50 > 0 ? p50 / b50 : 0, b99 > 0 ? p99 / b99 : 0);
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
    // Our own options, taken out before Google Benchmark reads the rest.
    std::vector<int> levels, drawnLevels = {1, 10, 18};
    for (int n = 1; n <= 18; ++n) levels.push_back(n);
    auto list = [](const char* p) {
        std::vector<int> out;
        while (*p) {
            char* end = nullptr;
            const long v = std::strtol(p, &end, 10);
            if (end == p) break;
            out.push_back(static_cast<int>(v));
            p = *end == ',' ? end + 1 : end;
        }
        return out;
    };
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--levels=", 9) == 0) levels = list(argv[i] + 9);
        else if (std::strncmp(argv[i], "--drawn-levels=", 15) == 0) drawnLevels = list(argv[i] + 15);
        else argv[kept++] = argv[i];
    }
    argc = kept;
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
          Case{"run_frame_drawn/shipped_level7", level7, true},
          Case{"run_scaling_drawn/baseline_items_1000", items1000, true},
          Case{"run_scaling_drawn/items_8000", items8000, true}})
        benchmark::RegisterBenchmark(c.name, frame, c.level, c.drawn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
    for (int t : {0, 1, 2, 4})
        benchmark::RegisterBenchmark(t == 0 ? "run_distance/baseline_tiles_0"
                                            : ("run_distance/tiles_" + std::to_string(t)).c_str(),
                                     distance, t)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
    if (!levels.empty()) runLevels(levels, false);
    if (!drawnLevels.empty()) runLevels(drawnLevels, true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
