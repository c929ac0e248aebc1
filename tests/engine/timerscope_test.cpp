// A timer scope ends what was scheduled through it: when it goes out of scope, or on request,
// none of its timers fires again, none of its transitions moves or completes, and the callbacks it
// guarded do nothing. The engine's own timers and transitions are left alone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/shapes.h"
#include "engine/testing.h"
#include "engine/timerscope.h"

using engine::Harness;
using engine::TimerEvent;
using engine::TimerHandle;
using engine::TimerScope;
using engine::TransitionSpec;

namespace {

TEST(TimerScope, EndingTheScopeCancelsItsTimersAndTransitions) {
    Harness h;
    auto box = engine::newRect(nullptr, 40, 40);
    int once = 0, ticks = 0, outside = 0;
    bool completed = false;
    h->timers().every(1, [&](const TimerEvent&) { ++outside; });  // not the scope's
    {
        TimerScope scope;
        scope.after(200, [&] { ++once; });  // due in frame 12
        scope.every(1, [&](const TimerEvent& ev) { ticks = ev.count; });
        scope.to(box, TransitionSpec().toAlpha(0).over(1000).then(
                          [&](engine::DisplayObject&) { completed = true; }));
        h.step(6);
        EXPECT_EQ(scope.activeTimers(), 2u);
        EXPECT_EQ(scope.activeTransitions(), 1u);
    }
    const double alphaWhenEnded = box->alpha;
    h.step(120);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(ticks, 6);
    EXPECT_FALSE(completed);
    EXPECT_EQ(box->alpha, alphaWhenEnded);
    EXPECT_GT(alphaWhenEnded, 0.0);
    EXPECT_EQ(outside, 126);
    EXPECT_EQ(h->timers().size(), 1u);
    EXPECT_EQ(h->transitions().size(), 0u);
}

TEST(TimerScope, CancelAllOnRequestAndTheScopeGoesOn) {
    Harness h;
    TimerScope scope;
    std::vector<std::string> fired;
    scope.after(100, [&] { fired.push_back("before"); });
    auto before = scope.guard([&] { fired.push_back("guarded before"); });
    h.step(2);
    scope.cancelAll();
    EXPECT_EQ(scope.activeTimers(), 0u);
    scope.after(100, [&] { fired.push_back("after"); });
    auto after = scope.guard([&] { fired.push_back("guarded after"); });
    before();
    after();
    h.step(20);
    EXPECT_EQ(fired, (std::vector<std::string>{"guarded after", "after"}));
}

TEST(TimerScope, CancellingFromInsideItsOwnCallbackIsSafe) {
    Harness h;
    // Three timers due in the same frame: the first ends the scope's work; the second must not
    // fire, and the first runs to its end.
    {
        TimerScope scope;
        std::vector<std::string> order;
        scope.after(50, [&] {
            order.push_back("first");
            scope.cancelAll();
            scope.cancelAll();
            order.push_back("first, after cancelling");
        });
        scope.after(50, [&] { order.push_back("second"); });
        h.step(10);
        EXPECT_EQ(order, (std::vector<std::string>{"first", "first, after cancelling"}));
    }
    // The scope itself destroyed from inside one of its timers: what the callback holds stays
    // alive until it returns.
    {
        auto scope = std::make_unique<TimerScope>();
        auto held = std::make_shared<std::string>("still here");
        std::string seen;
        int later = 0;
        scope->after(1, [&scope, &seen, held] {
            scope.reset();
            seen = *held;
        });
        scope->after(1, [&] { ++later; });
        h.step(3);
        EXPECT_EQ(scope, nullptr);
        EXPECT_EQ(seen, "still here");
        EXPECT_EQ(held.use_count(), 1);
        EXPECT_EQ(later, 0);
    }
}

TEST(TimerScope, GuardedCallbacksDoNothingOnceTheScopeHasEnded) {
    Harness h;
    std::vector<std::string> calls;
    std::function<void()> shared;
    std::function<void(const engine::FrameEvent&)> listener;
    engine::TouchHandler touch;
    {
        TimerScope scope;
        shared = scope.guard([&] { calls.push_back("shared"); });
        listener = scope.guard(
            [&](const engine::FrameEvent& ev) { calls.push_back("frame " + std::to_string(ev.frame)); });
        touch = scope.guard([&](const engine::TouchEvent&) { return true; });
        int64_t l = h->addFrameListener(listener);
        h.step(1);
        shared();
        EXPECT_TRUE(touch(engine::TouchEvent{}));
        h->removeFrameListener(l);
    }
    int64_t l = h->addFrameListener(listener);
    h.step(1);
    shared();
    EXPECT_FALSE(touch(engine::TouchEvent{}));  // skipped: the touch is not consumed
    h->removeFrameListener(l);
    EXPECT_EQ(calls, (std::vector<std::string>{"frame 1", "shared"}));
}

TEST(TimerScope, NothingDanglesWhenTheEngineGoesFirstOrTheObjectIsRemoved) {
    std::optional<TimerScope> scope;
    scope.emplace();
    {
        Harness h;
        auto box = engine::newRect(nullptr, 10, 10);
        int fired = 0;
        scope->every(1, [&] { ++fired; });
        scope->to(box, TransitionSpec().toX(100).over(500));
        h.step(2);
        box->removeSelf();  // the transition of a removed object ends silently
        h.step(2);
        EXPECT_EQ(scope->activeTransitions(), 0u);
        EXPECT_EQ(fired, 4);
    }
    // A later engine: the old scope's handles name nothing of it.
    Harness h;
    int fresh = 0;
    h->timers().every(1, [&](const TimerEvent&) { ++fresh; });
    EXPECT_EQ(scope->activeTimers(), 0u);
    scope.reset();
    h.step(2);
    EXPECT_EQ(fresh, 2);
}

TEST(TimerScope, ALongLivedScopeKeepsOnlyWhatMayStillFire) {
    Harness h;
    TimerScope scope;
    int fired = 0;
    TimerHandle ticking = scope.every(1000, [&] {});
    for (int i = 0; i < 1000; ++i) {
        scope.after(1, [&] { ++fired; });
        h.step(1);
    }
    EXPECT_EQ(fired, 1000);
    EXPECT_EQ(scope.activeTimers(), 1u);
    EXPECT_TRUE(ticking.active());
    scope.cancelAll();  // the live timer was kept through the clean-ups
    EXPECT_FALSE(ticking.active());
}

TEST(TimerScope, WithoutAnEngineItMakesNothing) {
    TimerScope scope;
    EXPECT_TRUE(scope.after(10, [] {}).empty());
    EXPECT_TRUE(scope.to(engine::ObjectRef{}, TransitionSpec().toAlpha(0)).empty());
    scope.cancelAll();
    EXPECT_EQ(scope.activeTimers(), 0u);
}

}  // namespace
