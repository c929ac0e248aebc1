// Transitions run on the frame clock (frame f is at f × 1000 / 60 ms), take their start values
// when their delay ends, end exactly, and never call onComplete when cancelled or orphaned.
#include <gtest/gtest.h>

#include "engine/testing.h"
#include "engine/transitions.h"

using engine::Easing;
using engine::Harness;
using engine::TransitionSpec;

namespace {

engine::ObjectRef makeObject(float alpha = 1) {
    auto g = engine::newGroup();
    auto o = std::make_shared<engine::DisplayObject>();
    o->setSize(100, 20);
    o->alpha = alpha;
    g->insert(o);
    return o;
}

TEST(Transitions, RunOnTheFrameClockAndEndExactly) {
    Harness h;
    auto o = makeObject(0);
    int completed = 0;
    engine::DisplayObject* completedWith = nullptr;
    h->transitions().to(
        o, TransitionSpec().toAlpha(1).toX(300).toScale(0.7).toRotation(90).toWidth(40).over(1000).then(
               [&](engine::DisplayObject& d) {
                   ++completed;
                   completedWith = &d;
               }));
    h.step(30);  // 500 ms
    EXPECT_FLOAT_EQ(o->alpha, 0.5f);
    EXPECT_DOUBLE_EQ(o->x(), 150);
    EXPECT_DOUBLE_EQ(o->width(), 70);
    EXPECT_EQ(completed, 0);
    h.step(30);  // 1000 ms
    EXPECT_EQ(o->alpha, 1.0f);
    EXPECT_EQ(o->x(), 300);
    EXPECT_EQ(o->xScale, 0.7);
    EXPECT_EQ(o->yScale, 0.7);
    EXPECT_EQ(o->rotation, 90);
    EXPECT_EQ(o->width(), 40);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedWith, o.get());
    h.step(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(h->transitions().size(), 0u);
}

TEST(Transitions, ADelayedTransitionTakesItsStartValueWhenTheDelayEnds) {
    // A fade-in and, made at the same moment, a fade-out that waits 2000 ms: the fade-out must go
    // from 1 to 0 between 2000 and 3500 ms, not from the 0 the object had when it was made.
    Harness h;
    auto o = makeObject(0);
    h->transitions().to(o, TransitionSpec().toAlpha(1).over(1500));
    h->transitions().to(o, TransitionSpec().toAlpha(0).over(1500).after(2000));
    h.step(120);  // 2000 ms
    EXPECT_EQ(o->alpha, 1.0f);
    h.step(45);  // 2750 ms
    EXPECT_FLOAT_EQ(o->alpha, 0.5f);
    h.step(45);  // 3500 ms
    EXPECT_EQ(o->alpha, 0.0f);
}

TEST(Transitions, CancelledTransitionsNeverComplete) {
    Harness h;
    auto a = makeObject(0), b = makeObject(0);
    int completed = 0;
    auto count = [&](engine::DisplayObject&) { ++completed; };
    auto& tr = h->transitions();
    auto one = tr.to(a, TransitionSpec().toAlpha(1).over(100).then(count));
    tr.to(b, TransitionSpec().toAlpha(1).over(100).then(count));
    tr.to(b, TransitionSpec().toX(50).over(100).then(count));
    auto later = tr.to(a, TransitionSpec().toY(50).over(100).after(50).then(count));
    h.step(2);
    one.cancel();
    tr.cancelAll(*b);
    h.step(1);
    float bAlpha = b->alpha;
    h.step(20);
    EXPECT_EQ(b->alpha, bAlpha);  // b stopped where it was
    EXPECT_EQ(completed, 1);      // only `later`
    EXPECT_FALSE(tr.active(later));
    tr.cancel(one);  // finished and cancelled handles are harmless
    later.cancel();

    auto c = makeObject(0);
    tr.to(c, TransitionSpec().toAlpha(1).over(100).then(count));
    tr.cancelAll();
    h.step(20);
    EXPECT_EQ(c->alpha, 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST(Transitions, ATransitionReachingARemovedObjectEndsSilently) {
    Harness h;
    auto o = makeObject(0);
    int completed = 0;
    auto t = h->transitions().to(
        o, TransitionSpec().toAlpha(1).over(500).then([&](engine::DisplayObject&) { ++completed; }));
    auto pending = h->transitions().to(o, TransitionSpec().toAlpha(0).after(1000));
    h.step(5);
    o->parent()->removeSelf();  // the object goes with its group
    h.step(80);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h->transitions().active(t));
    EXPECT_FALSE(h->transitions().active(pending));
    // A removed object takes no new transition.
    EXPECT_TRUE(h->transitions().to(o, TransitionSpec().toAlpha(1)).empty());
}

TEST(Transitions, PauseHoldsTheValueAndResumeGoesOn) {
    Harness h;
    auto o = makeObject(0);
    auto t = h->transitions().to(o, TransitionSpec().toAlpha(1).over(1000));
    h.step(30);
    h->transitions().pause(t);
    h.step(60);
    EXPECT_FLOAT_EQ(o->alpha, 0.5f);
    h->transitions().resume(t);
    h.step(15);
    EXPECT_FLOAT_EQ(o->alpha, 0.75f);
    h->transitions().pauseAll();
    h.step(60);
    EXPECT_FLOAT_EQ(o->alpha, 0.75f);
    h->transitions().resumeAll();
    h.step(15);
    EXPECT_EQ(o->alpha, 1.0f);
}

TEST(Transitions, OverlappingTransitionsApplyInCreationOrder) {
    Harness h;
    auto o = makeObject(1);
    h->transitions().to(o, TransitionSpec().toAlpha(1).over(1000));
    h->transitions().to(o, TransitionSpec().toAlpha(0).over(250));  // made later: wins
    h.step(15);
    EXPECT_EQ(o->alpha, 0.0f);
}

TEST(Transitions, EveryEasingStartsAtZeroAndEndsAtOne) {
    const Easing all[] = {Easing::linear, Easing::inQuad, Easing::outQuad, Easing::inOutQuad,
                          Easing::outElastic};
    for (Easing e : all) {
        EXPECT_EQ(engine::ease(e, 0), 0) << static_cast<int>(e);
        EXPECT_EQ(engine::ease(e, 1), 1) << static_cast<int>(e);
    }
    EXPECT_DOUBLE_EQ(engine::ease(Easing::inQuad, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(engine::ease(Easing::outQuad, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(engine::ease(Easing::inOutQuad, 0.25), 0.125);
    double peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, engine::ease(Easing::outElastic, i / 100.0));
    EXPECT_GT(peak, 1.0);  // the elastic pulse overshoots
}

TEST(Transitions, AnEasedTransitionFollowsItsCurveAndStillEndsExactly) {
    Harness h;
    auto o = makeObject();
    o->xScale = o->yScale = 1;
    h->transitions().to(o, TransitionSpec().toScale(0.7).over(2000).eased(Easing::inQuad));
    h.step(60);  // halfway in time, a quarter of the way in value
    EXPECT_DOUBLE_EQ(o->xScale, 1 - 0.3 * 0.25);
    h.step(60);
    EXPECT_EQ(o->xScale, 0.7);
}

}  // namespace
