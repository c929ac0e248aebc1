// One physics step of a run-sized level: 400 static bodies (the floor and blocks), 60 static
// sensors (coins) and 20 dynamic bodies (the hero and walkers) sliding through the coins, so
// contacts begin and end every few steps. Our step (Box2D step, objects following their bodies,
// buffered events dispatched to a listener) beside a careful raw-Box2D program doing the same.
//
// Two groups; the ratio printed after the runs is our step's cost over its baseline's:
//   physics_still      the world stands: one step a frame.
//                      baseline: raw Box2D stepping the same bodies, statics and walkers allowed
//                      to sleep.
//   physics_scrolling  a frame of the run's scroll: the level's group shifted by 3.84 points
//                      (Group::shiftChildren, as the run's scroll loop does), then one step.
//                      baseline: what a careful raw-Box2D program does for a scrolling level: the
//                      bodies stay where they are in the world and only a camera offset moves, so
//                      static bodies are never moved, only the walkers are stepped, and bodies
//                      may sleep. Its step is the same Box2D step as physics_still's baseline.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

using namespace engine;

namespace {

constexpr int kBlocks = 399;  // + the floor = 400 static bodies
constexpr int kCoins = 60;
constexpr int kWalkers = 20;
constexpr double kLevelEnd = 9000;  // walkers past it start again at x = 0
constexpr double kSpeed = 300;      // points per second

struct Layout {
    struct Box {
        double x, y, w, h;
    };
    Box floor{kLevelEnd / 2, 600, kLevelEnd + 400, 100};
    std::vector<Box> blocks, walkers;
    std::vector<Box> coins;  // x, y, radius
    Layout() {
        for (int i = 0; i < kBlocks; ++i)
            blocks.push_back({(i % 133) * 68.0, 100.0 + (i / 133) * 130.0, 64, 64});
        for (int i = 0; i < kCoins; ++i) coins.push_back({75.0 + i * 150.0, 530, 20, 20});
        for (int i = 0; i < kWalkers; ++i) walkers.push_back({i * 450.0, 530, 40, 40});
    }
};

// scroll: every static body moved by the run's step each frame, as the scroll loop does.
void ourWorld(benchmark::State& state, bool scroll) {
    Engine::Options o;
    o.headless = true;
    o.audio = false;
    Engine engine(o);
    Physics& physics = engine.physics();
    physics.setGravity(0, 30);
    physics.start();
    Layout l;
    GroupRef layer = std::make_shared<Group>();
    auto make = [&](const Layout::Box& b, const BodyOptions& opt) {
        auto obj = std::make_shared<DisplayObject>();
        obj->setSize(b.w, b.h);
        obj->setPosition(b.x, b.y);
        layer->insert(obj);
        physics.addBody(*obj, opt);
        return obj;
    };
    BodyOptions ground = BodyOptions::rectangle(BodyType::Static);
    ground.friction = 0;
    make(l.floor, ground);
    for (const auto& b : l.blocks) make(b, BodyOptions::rectangle(BodyType::Static));
    BodyOptions coin = BodyOptions::circle(BodyType::Static, 20);
    coin.isSensor = true;
    for (const auto& c : l.coins) make(c, coin)->name = "coin";
    BodyOptions walker = BodyOptions::rectangle(BodyType::Dynamic);
    walker.friction = 0;
    walker.fixedRotation = true;
    walker.sleepingAllowed = false;
    std::vector<ObjectRef> walkers;
    for (const auto& w : l.walkers) {
        walkers.push_back(make(w, walker));
        walkers.back()->body()->setLinearVelocity(kSpeed, 0);
    }
    int64_t events = 0;
    physics.addCollisionListener([&](const CollisionEvent& e) {
        if (e.object1->name == "coin" || e.object2->name == "coin") ++events;
    });
    double shift = -3.84;
    int frame = 0;
    for (auto _ : state) {
        if (scroll) {
            if (++frame % 600 == 0) shift = -shift;  // back and forth, staying over the floor
            layer->shiftChildren(shift);
        }
        physics.step();
        // The walkers' place in the level, whatever the scroll did.
        for (auto& w : walkers)
            if (w->x() - layer->childShift() > kLevelEnd) w->setX(layer->childShift());
    }
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
}

void rawBox2D(benchmark::State& state, bool scroll) {
    b2World world(b2Vec2(0, 30));
    Layout l;
    auto m = [](double v) { return static_cast<float>(v / kPointsPerMetre); };
    auto make = [&](const Layout::Box& b, b2BodyType type, bool circle, bool sensor, float friction) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(m(b.x), m(b.y));
        def.fixedRotation = type == b2_dynamicBody;
        def.allowSleep = true;  // a careful program lets bodies sleep; the walkers move, so they never do
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        b2CircleShape round;
        b2FixtureDef fd;
        if (circle) {
            round.m_radius = m(b.w);
            fd.shape = &round;
        } else {
            box.SetAsBox(m(b.w / 2), m(b.h / 2));
            fd.shape = &box;
        }
        fd.density = 1;
        fd.friction = friction;
        fd.restitution = 0.2f;
        fd.isSensor = sensor;
        body->CreateFixture(&fd);
        return body;
    };
    std::vector<b2Body*> statics;
    statics.push_back(make(l.floor, b2_staticBody, false, false, 0));
    for (const auto& b : l.blocks) statics.push_back(make(b, b2_staticBody, false, false, 0.3f));
    for (const auto& c : l.coins) statics.push_back(make(c, b2_staticBody, true, true, 0.3f));
    std::vector<b2Body*> walkers;
    for (const auto& w : l.walkers) {
        walkers.push_back(make(w, b2_dynamicBody, false, false, 0));
        walkers.back()->SetLinearVelocity({m(kSpeed), 0});
    }
    // The scroll is a camera offset: no body is moved for it.
    double camera = 0, shift = -3.84;
    int frame = 0;
    for (auto _ : state) {
        if (scroll) {
            if (++frame % 600 == 0) shift = -shift;
            camera += shift;
        }
        world.Step(static_cast<float>(kStepSeconds), Physics::kVelocityIterations,
                   Physics::kPositionIterations);
        for (b2Body* w : walkers)
            if (w->GetPosition().x > m(kLevelEnd)) w->SetTransform({0, w->GetPosition().y}, 0);
    }
    benchmark::DoNotOptimize(camera);
}

BENCHMARK_CAPTURE(ourWorld, step, false)->Name("physics_still/engine");
BENCHMARK_CAPTURE(rawBox2D, step, false)->Name("physics_still/baseline_raw_box2d");
BENCHMARK_CAPTURE(ourWorld, scrolling, true)->Name("physics_scrolling/engine");
BENCHMARK_CAPTURE(rawBox2D, scrolling, true)->Name("physics_scrolling/baseline_raw_box2d_camera");

// Prints each group's engine step over its baseline once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.benchmark_name();
            const std::string group = name.substr(0, name.find('/'));
            (name.find("/baseline_") != std::string::npos ? raw_ : ours_)[group] = r.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [group, t] : ours_) {
            auto b = raw_.find(group);
            if (b != raw_.end() && b->second > 0)
                std::printf("%-18s engine step / careful raw Box2D (statics never moved, bodies may "
                            "sleep): %.3f\n",
                            group.c_str(), t / b->second);
        }
    }

private:
    std::map<std::string, double> ours_, raw_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
