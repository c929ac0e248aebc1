// Sprite sequences follow the engine's frame clock: which frame shows at each step, one-shot
// sequences, pause and resume, and sprites that are removed while others still refer to them.
#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class SpriteTest : public RenderTest {
protected:
    SheetRef sheet;
    void SetUp() override {
        RenderTest::SetUp();
        start();
        // 24 frames of 40 × 30 in rows of 6.
        sheet = newImageSheet(writeSheet(res, "sheets/walker.png", 24, 40, 30, 6));
        ASSERT_NE(sheet, nullptr);
    }
    SpriteRef make(std::vector<SequenceData> seqs) {
        auto s = newSprite(nullptr, sheet, seqs);
        s->setPosition(100, 100);
        return s;
    }
};

TEST_F(SpriteTest, TwelveFramesOverASecondShowTheFrameOfTheElapsedTime) {
    auto s = make({{"run", std::string("f05"), 12, 1000, 0}});
    engine->stepFrames(7);  // start off the clock's origin
    s->setSequence("run");
    s->play();
    const int64_t t0 = engine->timeMs();
    for (int i = 0; i < 150; ++i) {
        engine->step();
        int64_t elapsed = engine->timeMs() - t0;
        int want = static_cast<int>(elapsed * 12 / 1000 % 12) + 1;
        ASSERT_EQ(s->frame(), want) << "step " << i << ", " << elapsed << " ms";
        ASSERT_EQ(s->sheetFrame(), 5 + want);
        ASSERT_TRUE(s->isPlaying());
        if (i % 13 == 0) {
            // What is drawn is that frame.
            draw();
            ASSERT_TRUE(near(at(100, 100), colourOf(frameColour(5 + want)))) << "step " << i;
        }
    }
}

TEST_F(SpriteTest, APlayOnceSequenceStopsOnItsLastFrameAndEndsOnce) {
    auto s = make({{"stand", 1, 4, 400, 0}, {"jump", std::string("f12"), 6, 300, 1}});
    int ended = 0;
    int64_t endedAt = -1;
    s->onEnded = [&](Sprite& sp) {
        ++ended;
        endedAt = engine->timeMs();
        EXPECT_EQ(sp.sequence(), "jump");
    };
    s->setSequence("jump");
    s->play();
    const int64_t t0 = engine->timeMs();
    engine->stepFrames(60);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->frame(), 6);
    EXPECT_EQ(s->sheetFrame(), 13 + 5);
    // It ended in the first frame at which the whole pass had been played.
    EXPECT_GE(endedAt - t0, 300);
    EXPECT_LT(endedAt - t0, 300 + 17);
    // Playing again starts over from its first frame.
    s->play();
    engine->step();
    EXPECT_EQ(s->frame(), 1);
    engine->stepFrames(30);
    EXPECT_EQ(ended, 2);
}

TEST_F(SpriteTest, SelectingPausingAndShowingAFrame) {
    auto a = make({{"run", 1, 12, 1000, 0}, {"jump", std::string("f12"), 12, 1000, 1}});
    auto b = make({{"run", 1, 12, 1000, 0}});
    // A start name the sheet lacks leaves that sequence out; the others are kept.
    auto c = make({{"attack", std::string("nosuchframe"), 5, 500, 1}, {"run", 1, 12, 1000, 0}});
    EXPECT_FALSE(c->hasSequence("attack"));
    EXPECT_FALSE(c->setSequence("attack"));
    EXPECT_EQ(c->sequence(), "run");

    // Selecting puts the sequence on its first frame, not playing; playing resumes from there.
    a->setSequence("jump");
    EXPECT_FALSE(a->isPlaying());
    a->setFrame(4);
    EXPECT_EQ(a->frame(), 4);
    EXPECT_EQ(a->sheetFrame(), 16);
    a->play();
    engine->stepFrames(6);  // 100 ms: 1.2 frames on
    EXPECT_EQ(a->frame(), 5);

    // Reselecting the current sequence restarts it.
    a->setSequence("run");
    a->play();
    b->play();
    engine->stepFrames(20);
    EXPECT_EQ(a->frame(), b->frame());
    EXPECT_GT(a->frame(), 1);
    a->setSequence("run");
    EXPECT_EQ(a->frame(), 1);
    EXPECT_FALSE(a->isPlaying());

    // Pausing keeps the phase: only the time played counts, across pause and resume.
    a->setSequence("run");
    a->play();
    int64_t played = 0, last = engine->timeMs();
    auto stepPlaying = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine->step();
            played += engine->timeMs() - last;
            last = engine->timeMs();
            ASSERT_EQ(a->frame(), played * 12 / 1000 % 12 + 1) << played << " ms played";
        }
    };
    stepPlaying(13);
    a->pause();
    int held = a->frame();
    engine->stepFrames(40);
    EXPECT_EQ(a->frame(), held);
    a->play();
    last = engine->timeMs();
    stepPlaying(70);

    // Width and height are the frame's, unscaled.
    a->xScale = -0.65;
    EXPECT_EQ(a->width(), 40);
    EXPECT_EQ(a->height(), 30);
}

TEST_F(SpriteTest, LayersStartedTogetherStayOnMatchingFrames) {
    auto top = make({{"run", 1, 12, 1000, 0}, {"stand", 13, 12, 1200, 0}});
    auto head = make({{"run", 1, 12, 1000, 0}, {"stand", 13, 12, 1200, 0}});
    auto legs = make({{"run", 1, 12, 1000, 0}, {"stand", 13, 12, 1200, 0}});
    for (int round = 0; round < 5; ++round) {
        const char* seq = round % 2 ? "stand" : "run";
        for (auto& s : {top, head, legs}) {
            s->setSequence(seq);
            s->play();
        }
        for (int i = 0; i < 37 + round * 11; ++i) {
            engine->step();
            ASSERT_EQ(top->frame(), head->frame());
            ASSERT_EQ(top->frame(), legs->frame());
        }
        for (auto& s : {top, head, legs}) s->pause();
        engine->stepFrames(9);
    }
}

TEST_F(SpriteTest, RemovedSpritesAreLeftAloneAndDropOut) {
    auto keep = make({{"run", 1, 12, 1000, 0}});
    auto gone = make({{"jump", 1, 3, 100, 1}});
    auto selfRemoving = make({{"jump", 1, 3, 100, 1}});
    selfRemoving->onEnded = [](Sprite& s) { s.removeSelf(); };
    WeakObject weak = gone;
    for (auto& s : {keep, gone, selfRemoving}) s->play();
    const std::size_t before = engine->sprites().size();
    gone->removeSelf();
    // Everything done to a removed sprite is harmless.
    gone->setSequence("jump");
    gone->play();
    gone->setFrame(2);
    gone->pause();
    gone.reset();
    engine->stepFrames(30);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(selfRemoving->removed());
    EXPECT_EQ(engine->sprites().size(), before - 2);
    EXPECT_TRUE(keep->isPlaying());
    draw();
}

// A sprite that loops forever is only brought up to date when it is read; one read now and then
// must show what one read in every step shows, across pause, play, a shown frame and a removal.
TEST_F(SpriteTest, ASpriteReadNowAndThenShowsTheFrameOfOneReadInEveryStep) {
    const std::vector<SequenceData> seqs = {{"run", 1, 12, 1000, 0}, {"fast", 13, 7, 130, 0}};
    auto watched = make(seqs);
    auto seldom = make(seqs);
    struct Do {
        int steps;  // steps before the change
        void (*change)(Sprite&);
    };
    const Do plan[] = {
        {5, [](Sprite& s) { s.play(); }},
        {61, [](Sprite& s) { s.pause(); }},
        {9, [](Sprite& s) { s.play(); }},
        {300, [](Sprite& s) { s.setFrame(7); }},
        {1,
         [](Sprite& s) {
             s.setSequence("fast");
             s.play();
         }},
        {47, [](Sprite& s) { s.pause(); }},
        {0, [](Sprite& s) { s.play(); }},
        {123, [](Sprite& s) { s.removeSelf(); }},
        {50, [](Sprite&) {}},
    };
    for (const Do& d : plan) {
        for (int i = 0; i < d.steps; ++i) {
            engine->step();
            ASSERT_GE(watched->frame(), 1);  // read in every step
        }
        d.change(*watched);
        d.change(*seldom);
        ASSERT_EQ(seldom->frame(), watched->frame()) << "frame " << engine->frame();
        ASSERT_EQ(seldom->sheetFrame(), watched->sheetFrame());
        ASSERT_EQ(seldom->width(), watched->width());
    }
    EXPECT_EQ(seldom->frame(), watched->frame());
}

// An ended callback runs while the animator goes through the sprites in the order they were made:
// the sprites before the ending one are at this step's time, those after it still at the last.
TEST_F(SpriteTest, AnEndedCallbackSeesTheSpritesMadeBeforeItAdvancedAndTheOthersNotYet) {
    // One frame every 1000/60 ms: each step shows the next frame.
    const SequenceData everyStep{"run", 1, 12, 200, 0};
    auto before = make({everyStep});
    auto ending = make({{"once", 13, 3, 100, 1}});
    auto after = make({everyStep});
    const int64_t t0 = engine->timeMs();
    for (auto& s : {before, ending, after}) s->play();
    auto frameAt = [&](int64_t t) { return static_cast<int>((t - t0) * 12 / 200 % 12) + 1; };
    int seenBefore = 0, seenAfter = 0, ended = 0;
    int64_t last = t0;
    ending->onEnded = [&](Sprite&) {
        ++ended;
        seenBefore = before->frame();
        seenAfter = after->frame();
    };
    for (int i = 0; i < 20 && !ended; ++i) {
        last = engine->timeMs();
        engine->step();
    }
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(seenBefore, frameAt(engine->timeMs()));
    EXPECT_EQ(seenAfter, frameAt(last));
    EXPECT_NE(seenBefore, seenAfter);
    EXPECT_EQ(after->frame(), frameAt(engine->timeMs()));
}

}  // namespace
