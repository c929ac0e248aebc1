// Timers fire on the frame clock: at most once per frame, never catching up, in due order and
// then creation order, and every way of cancelling one is safe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing.h"
#include "engine/timers.h"

using engine::Harness;
using engine::TimerEvent;
using engine::TimerHandle;

namespace {

// Makes a timer from inside frame `k` (a frame listener runs in the frame), as game code does.
template <class Make>
void inFrame(Harness& h, int64_t k, Make make) {
    int64_t l = h->addFrameListener([&h, k, make](const engine::FrameEvent& ev) {
        if (ev.frame == k) make();
    });
    h.step(static_cast<int>(k - h->frame()));
    h->removeFrameListener(l);
}

TEST(Timers, OneMillisecondRepeatingTimerFiresOncePerFrame) {
    Harness h;
    std::vector<int64_t> frames;
    h->timers().every(1, [&](const TimerEvent& ev) { frames.push_back(ev.frame); });
    h.step(120);
    ASSERT_EQ(frames.size(), 120u);
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], static_cast<int64_t>(i + 1));
}

TEST(Timers, FirstFiringComesFramesForDelayAfterTheFrameItWasMadeIn) {
    struct Case {
        int64_t delayMs, framesLater;
    };
    const Case cases[] = {{0, 1},  {1, 1},    {10, 1},    {16, 1},   {17, 2},
                          {20, 2}, {200, 12}, {1000, 60}, {1400, 84}};
    for (const Case& c : cases) {
        Harness h;
        int64_t fired = 0;
        const int64_t k = 5;
        inFrame(h, k, [&] { h->timers().after(c.delayMs, [&](const TimerEvent& ev) { fired = ev.frame; }); });
        h.step(100);
        EXPECT_EQ(fired, k + c.framesLater) << c.delayMs << " ms";
    }
}

TEST(Timers, RepeatingAndCountedTimersKeepTheirPeriod) {
    Harness h;
    std::vector<int64_t> every, counted;
    std::vector<int> counts;
    h->timers().every(200, [&](const TimerEvent& ev) { every.push_back(ev.frame); });
    TimerHandle c = h->timers().repeat(100, 3, [&](const TimerEvent& ev) {
        counted.push_back(ev.frame);
        counts.push_back(ev.count);
    });
    h.step(48);
    EXPECT_EQ(every, (std::vector<int64_t>{12, 24, 36, 48}));
    EXPECT_EQ(counted, (std::vector<int64_t>{6, 12, 18}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(h->timers().active(c));
}

TEST(Timers, CancellingIsSafeFromAnywhereAndTwice) {
    Harness h;
    auto& timers = h->timers();
    int selfCount = 0, victimCount = 0, finishedCount = 0;
    TimerHandle self = timers.every(1, [&](const TimerEvent& ev) {
        ++selfCount;
        if (ev.count == 3) {
            timers.cancel(ev.timer);
            timers.cancel(ev.timer);  // twice, from inside its own callback
        }
    });
    // Two timers due in the same frame: the first cancels the second, which must not fire.
    TimerHandle victim;
    timers.after(50, [&](const TimerEvent&) { timers.cancel(victim); });
    victim = timers.after(50, [&](const TimerEvent&) { ++victimCount; });
    TimerHandle finished = timers.after(1, [&](const TimerEvent&) { ++finishedCount; });
    h.step(10);
    EXPECT_EQ(selfCount, 3);
    EXPECT_EQ(victimCount, 0);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_FALSE(timers.active(self));
    timers.cancel(finished);  // finished, cancelled, empty: all harmless
    timers.cancel(self);
    timers.cancel(TimerHandle{});
    finished.cancel();
    EXPECT_EQ(timers.size(), 0u);
}

TEST(Timers, DueInOneFrameFireInCreationOrderAndNewOnesWaitForTheNextFrame) {
    Harness h;
    std::vector<std::string> order;
    auto& timers = h->timers();
    // Made in frames 1 and 2, both due in frame 4.
    inFrame(h, 1, [&] { timers.after(50, [&](const TimerEvent&) { order.push_back("x"); }); });
    inFrame(h, 2, [&] { timers.after(17, [&](const TimerEvent&) { order.push_back("y"); }); });
    timers.after(1, [&](const TimerEvent& ev) {
        order.push_back("made in " + std::to_string(ev.frame));
        // Made while timers fire, with the shortest delay: fires in the next frame, not now.
        timers.after(
            0, [&](const TimerEvent& ev2) { order.push_back("child in " + std::to_string(ev2.frame)); });
    });
    h.step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"made in 3", "x", "y", "child in 4"}));
}

TEST(Timers, PauseKeepsTheFramesThatRemain) {
    Harness h;
    int64_t fired = 0;
    TimerHandle t = h->timers().after(200, [&](const TimerEvent& ev) { fired = ev.frame; });  // due 12
    h.step(4);
    EXPECT_TRUE(h->timers().pause(t));
    h.step(30);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(h->timers().paused(t));
    EXPECT_TRUE(h->timers().resume(t));  // in frame 34, 8 frames were left
    h.step(20);
    EXPECT_EQ(fired, 42);
    EXPECT_FALSE(h->timers().pause(t));  // finished: nothing to pause
}

// Paused and resumed at once, a timer keeps its frame and fires there once; paused by an earlier
// timer of its own frame, it does not fire in it.
TEST(Timers, PausedAndResumedTimersFireOnceInTheirFrameInCreationOrder) {
    Harness h;
    auto& timers = h->timers();
    std::vector<std::string> fired;
    auto note = [&](const char* what) {
        return [&fired, what](const TimerEvent& ev) { fired.push_back(what + std::to_string(ev.frame)); };
    };
    TimerHandle c;
    timers.every(1, [&](const TimerEvent& ev) {
        fired.push_back("a" + std::to_string(ev.frame));
        if (ev.frame == 6) timers.pause(c);
    });
    TimerHandle b = timers.after(100, note("b"));  // due 6
    c = timers.every(50, note("c"));               // every 3 frames
    inFrame(h, 2, [&] {
        timers.pause(b);
        timers.resume(b);
    });
    h.step(6);         // to frame 8
    timers.resume(c);  // one frame was left: due 9
    h.step(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"a1", "a2", "a3", "c3", "a4", "a5", "a6", "b6", "a7", "a8",
                                               "a9", "c9"}));
}

TEST(Timers, ATimerBoundToARemovedObjectEndsWithoutFiring) {
    Harness h;
    auto obj = engine::newGroup();
    int fired = 0;
    engine::TimerOptions o;
    o.iterations = 0;
    o.target = obj;
    TimerHandle t = h->timers().start(
        1, [&](const TimerEvent&) { ++fired; }, o);
    h.step(3);
    obj->removeSelf();
    h.step(3);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(h->timers().active(t));
}

TEST(Timers, AHandleFromAnEarlierEngineNamesNothing) {
    TimerHandle old;
    {
        Harness h;
        old = h->timers().every(1000, [](const TimerEvent&) {});
    }
    Harness h;
    int fired = 0;
    h->timers().every(1, [&](const TimerEvent&) { ++fired; });
    old.cancel();
    h->timers().cancel(old);
    h.step(2);
    EXPECT_EQ(fired, 2);
}

}  // namespace
