// The frame: the fixed order of its phases, per-frame listeners changed while they run, and the
// module cache's drop and reload with a module kept alive by a pending timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/testing.h"
#include "engine/timers.h"
#include "engine/transitions.h"

using engine::Harness;

namespace {

TEST(Frame, PhasesRunInputTimersTransitionsListeners) {
    Harness h;
    std::vector<std::string> order;
    auto pad = std::make_shared<engine::DisplayObject>();
    pad->setSize(50, 50);
    pad->setPosition(100, 100);
    pad->onTouch = [&](const engine::TouchEvent&) {
        order.push_back("touch");
        return true;
    };
    auto g = engine::newGroup();
    g->insert(pad);
    h->addFrameListener([&](const engine::FrameEvent& ev) {
        if (ev.frame == 1) order.push_back("listener");
    });
    h->transitions().to(pad, engine::TransitionSpec().toAlpha(0.5).over(16).then(
                                 [&](engine::DisplayObject&) { order.push_back("transition"); }));
    h->timers().after(1, [&](const engine::TimerEvent&) { order.push_back("timer"); });
    h->input().injectTouch(engine::TouchPhase::Began, 100, 100);
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"touch", "timer", "transition", "listener"}));
}

// Work put off past the first frame: none of it in the first step, all of it, in the order
// asked, at the start of the second (before its listeners); asked for later, or by such work, it
// runs at the start of the next step.
TEST(Frame, WorkAfterTheFirstFrameRunsAtTheStartOfTheSecondStep) {
    Harness h;
    std::vector<std::string> order;
    h->addFrameListener([&](const engine::FrameEvent& ev) { order.push_back("frame " + std::to_string(ev.frame)); });
    h->afterFirstFrame([&] { order.push_back("a"); });
    h->afterFirstFrame([&] {
        order.push_back("b");
        h->afterFirstFrame([&] { order.push_back("asked by b"); });
    });
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"frame 1"}));
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"frame 1", "a", "b", "frame 2"}));
    h->afterFirstFrame([&] { order.push_back("late"); });
    h.step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"frame 1", "a", "b", "frame 2", "asked by b", "late", "frame 3",
                                               "frame 4"}));
}

TEST(Frame, ListenersAddedOrRemovedWhileTheyRun) {
    Harness h;
    std::vector<std::string> calls;
    int64_t second = 0, third = 0;
    h->addFrameListener([&](const engine::FrameEvent& ev) {
        calls.push_back("first " + std::to_string(ev.frame));
        if (ev.frame == 1) {
            h->removeFrameListener(second);  // not called again in this dispatch
            third = h->addFrameListener([&](const engine::FrameEvent& e) {  // starts next frame
                calls.push_back("third " + std::to_string(e.frame));
                h->removeFrameListener(third);  // removes itself
            });
        }
    });
    second = h->addFrameListener(
        [&](const engine::FrameEvent& ev) { calls.push_back("second " + std::to_string(ev.frame)); });
    h.step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "third 2", "first 3"}));
    EXPECT_FALSE(h->hasFrameListener(second));
    EXPECT_FALSE(h->hasFrameListener(third));
    EXPECT_EQ(h->frameListenerCount(), 1u);
}

struct Counter : engine::Module {
    static inline int made = 0, alive = 0;
    int records = 0;
    Counter() {
        ++made;
        ++alive;
        records = made;  // what it read at its load
    }
    ~Counter() override { --alive; }
};

TEST(Modules, DropForgetsTheInstanceAndAPendingTimerKeepsTheOldOneAlive) {
    Counter::made = Counter::alive = 0;
    Harness h;
    auto& cache = h->modules();
    cache.define("modules.counter", [] { return std::make_shared<Counter>(); });
    auto first = cache.require<Counter>("modules.counter");
    EXPECT_EQ(cache.require<Counter>("modules.counter"), first);  // one shared instance

    int seen = 0;
    engine::TimerOptions o;
    o.keepAlive = first;
    std::weak_ptr<Counter> weak = first;
    h->timers().start(
        200, [&seen, weak](const engine::TimerEvent&) { seen = weak.lock()->records; }, std::move(o));
    first.reset();
    cache.drop("modules.counter");
    EXPECT_FALSE(cache.isLoaded("modules.counter"));
    EXPECT_EQ(Counter::alive, 1);  // the timer holds it

    auto fresh = cache.require<Counter>("modules.counter");
    EXPECT_EQ(fresh->records, 2);  // loaded afresh
    EXPECT_EQ(Counter::alive, 2);
    h.step(12);
    EXPECT_EQ(seen, 1);            // the old instance did its work
    EXPECT_EQ(Counter::alive, 1);  // and went when the timer let go
    cache.drop("modules.counter");
    fresh.reset();
    EXPECT_EQ(Counter::alive, 0);
    EXPECT_EQ(cache.require("modules.unknown"), nullptr);
}

}  // namespace
