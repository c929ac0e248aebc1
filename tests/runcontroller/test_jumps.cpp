// The jump as a player meets it: taps in the frames around a landing on the floor and on a block
// (one jump on the ground, one double jump in the air, never a third, no ground tap dropped), and
// the hero's three layers through single and double jumps of every hero (same sequence frame, the
// head and legs on the top layer), with pictures of the first frames of a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "globals.h"
#include "modules/herobuilder.h"
#include "runsession.h"

namespace {

using game::G;
using player::RunOptions;
using player::RunSession;

// A low wide block (320 × 128) on the floor, far enough ahead to land on after a jump.
game::levels::LevelLoad levelWithStep() {
    game::levels::Level lv;
    game::levels::LevelItem block;
    block.filename = "graphics/levelsgfx/forest/5x2blocks.png";
    block.type = "plain";
    block.position = {480 + 330 - 960, 512};
    lv.blocks.push_back(block);
    return player::levelOf(std::move(lv));
}

RunOptions onLevel5(game::levels::LevelLoad content) {
    RunOptions o;
    o.level = 5;
    o.levelContent = std::move(content);
    return o;
}

bool isGround(const engine::DisplayObject* o) { return o && (o->name == "floorc" || o->name == "block"); }

// What the test sees of the hero, independently of the run's own counters: whether it stands on
// the floor or a block (its contacts with them), the frames its standing contacts began, and the
// jumps the physics shows (a jump stops the hero and pushes it up: the same upward speed after
// every accepted tap).
class Watch {
public:
    explicit Watch(RunSession& run) : run_(run) {
        handle_ = run.engine().physics().addCollisionListener([this](const engine::CollisionEvent& e) {
            const engine::DisplayObject* other = nullptr;
            if (e.object1 && e.object1->name == "player") other = e.object2;
            else if (e.object2 && e.object2->name == "player") other = e.object1;
            if (!isGround(other)) return;
            if (e.began()) {
                if (contacts_++ == 0) landings_.push_back(run_.frame());
            } else if (contacts_ > 0) {
                --contacts_;
            }
        });
    }
    ~Watch() { run_.engine().physics().removeCollisionListener(handle_); }

    bool standing() const { return contacts_ > 0; }
    const std::vector<int64_t>& landings() const { return landings_; }
    double vy() const { return run_.state().hero->body()->linearVelocity().y; }

    // One frame; notes the longest time the hero showed "run" off the ground.
    void step() {
        run_.step(1);
        auto* top = dynamic_cast<engine::Sprite*>(run_.state().hero.get());
        runningInAir_ = !standing() && top && top->sequence() == "run" ? runningInAir_ + 1 : 0;
        longestRunInAir_ = std::max(longestRunInAir_, runningInAir_);
    }
    int longestRunInAir() const { return longestRunInAir_; }

    // A tap whose "began" comes in the next frame; true when the hero jumped in it.
    bool tap() {
        const bool ground = standing();
        run_.touchJump(engine::TouchPhase::Began);
        step();
        const bool jumped = jumpSpeed_ ? std::abs(vy() - *jumpSpeed_) < 1e-3 : true;
        if (!jumpSpeed_) jumpSpeed_ = vy();
        run_.touchJump(engine::TouchPhase::Ended);
        taps_.push_back({run_.frame(), ground, jumped});
        return jumped;
    }
    void stepTo(int64_t frame) {
        while (run_.frame() < frame) step();
    }

    struct Tap {
        int64_t frame;
        bool ground, jumped;
    };
    const std::vector<Tap>& taps() const { return taps_; }

private:
    RunSession& run_;
    int64_t handle_ = 0;
    int contacts_ = 0;
    std::vector<int64_t> landings_;
    std::optional<double> jumpSpeed_;
    std::vector<Tap> taps_;
    int runningInAir_ = 0, longestRunInAir_ = 0;
};

constexpr int64_t kFirstJump = 150;  // the run is under way
constexpr int64_t kDoubleAfter = 8;

// The setup jump: one tap, or two for a double jump; the frame of the next landing after it.
void setupJump(Watch& w, int taps) {
    w.stepTo(kFirstJump - 1);
    ASSERT_TRUE(w.standing());
    ASSERT_TRUE(w.tap());
    if (taps == 2) {
        w.stepTo(kFirstJump + kDoubleAfter - 1);
        ASSERT_TRUE(w.tap());
    }
}

TEST(Jump, TapsAroundALandingGiveOneJumpOnTheGroundAndOneDoubleJumpInTheAir) {
    struct Surface {
        const char* name;
        game::levels::LevelLoad (*level)();
    };
    const Surface surfaces[] = {{"floor", [] { return player::flatLevel(); }}, {"block", levelWithStep}};
    for (const Surface& surface : surfaces) {
        for (const int before : {1, 2}) {
            // The frame in which the setup jump lands, from a run without the extra tap.
            int64_t landing = 0;
            {
                RunSession run(onLevel5(surface.level()));
                Watch w(run);
                setupJump(w, before);
                const std::size_t seen = w.landings().size();
                ASSERT_TRUE(run.runUntil([&] { return w.landings().size() > seen; }, 200));
                landing = w.landings().back();
                if (std::string(surface.name) == "block") {
                    ASSERT_LT(run.state().hero->y(), 512 - 100) << "the setup jump lands on the block";
                }
            }
            for (int offset = -3; offset <= 3; ++offset) {
                SCOPED_TRACE(std::string(surface.name) + ", after " +
                             (before == 1 ? "a single" : "a double") + " jump, tap " +
                             std::to_string(offset) + " frames from the landing");
                RunSession run(onLevel5(surface.level()));
                Watch w(run);
                setupJump(w, before);
                w.stepTo(landing + offset - 1);
                w.tap();
                // Two more taps in the air time that follows: at most one of them may jump.
                w.stepTo(run.frame() + 7);
                w.tap();
                w.stepTo(run.frame() + 5);
                w.tap();
                w.stepTo(run.frame() + 150);

                // Every tap on the ground jumps; an air time holds at most two jumps. A landing
                // in the frame of a tap comes after it (the tap is judged before the physics).
                int inAir = 0;
                int64_t previous = 0;
                for (const Watch::Tap& t : w.taps()) {
                    for (int64_t l : w.landings())
                        if (l >= previous && l < t.frame) inAir = 0;
                    if (t.ground) {
                        EXPECT_TRUE(t.jumped) << "a tap on the ground in frame " << t.frame << " was dropped";
                        inAir = 0;
                    }
                    if (t.jumped) ++inAir;
                    EXPECT_LE(inAir, 2) << "a third jump in one air time, frame " << t.frame;
                    previous = t.frame;
                }
                // Leaving the ground shows the jump at once (the contact's end comes a frame later).
                EXPECT_LE(w.longestRunInAir(), 2) << "the hero showed \"run\" in the air";
                EXPECT_TRUE(w.standing()) << "back on the ground at the end";
                EXPECT_EQ(run.state().countjumps, 0);
                EXPECT_FALSE(run.state().singleJump);
                auto* top = dynamic_cast<engine::Sprite*>(run.state().hero.get());
                EXPECT_EQ(top->sequence(), "run") << "running again after the last landing";
            }
        }
    }
}

}  // namespace

namespace {

engine::Sprite* spriteOf(const engine::ObjectRef& o) { return dynamic_cast<engine::Sprite*>(o.get()); }

TEST(Jump, TheThreeLayersShowOneFrameAndStayGluedThroughEveryJumpOfEveryHero) {
    const std::filesystem::path shots = std::filesystem::path(SHOT_DIR) / "jump";
    std::filesystem::create_directories(shots);
    for (int hero = 1; hero <= 6; ++hero) {
        SCOPED_TRACE("hero " + std::to_string(hero));
        RunOptions o = onLevel5(player::flatLevel());
        o.hero = hero;
        RunSession run(o);
        const double legsOffset = game::legsOffsetFor(hero);
        int checked = 0;
        // Every frame: head and legs on the top's sequence and frame, at the glued place.
        auto check = [&] {
            auto *top = spriteOf(run.state().hero), *head = spriteOf(run.state().heroh),
                 *legs = spriteOf(run.state().herol);
            ASSERT_TRUE(top && head && legs);
            for (engine::Sprite* layer : {head, legs}) {
                EXPECT_EQ(layer->sequence(), top->sequence()) << "frame " << run.frame();
                EXPECT_EQ(layer->frame(), top->frame()) << top->sequence() << ", frame " << run.frame();
                EXPECT_EQ(layer->sheetFrame(), top->sheetFrame()) << "frame " << run.frame();
                EXPECT_EQ(layer->x(), top->x()) << "frame " << run.frame();
            }
            EXPECT_EQ(head->y(), top->y()) << "frame " << run.frame();
            EXPECT_EQ(legs->y(), top->y() + legsOffset) << "frame " << run.frame();
            ++checked;
        };
        auto stepChecked = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                run.step(1);
                check();
            }
        };
        stepChecked(kFirstJump - 1 - static_cast<int>(run.frame()));
        // A single jump, with pictures of its first twelve frames.
        run.touchJump(engine::TouchPhase::Began);
        for (int i = 0; i < 12; ++i) {
            stepChecked(1);
            if (i == 0) run.touchJump(engine::TouchPhase::Ended);
            const std::string name =
                "hero" + std::to_string(hero) + "_" + (i < 10 ? "0" : "") + std::to_string(i) + ".png";
            EXPECT_TRUE(run.harness().screenshot(shots / name));
        }
        stepChecked(80);
        // A double jump.
        run.tap();
        check();
        stepChecked(10);
        run.tap();
        check();
        stepChecked(100);
        EXPECT_GT(checked, 300);
    }
}

}  // namespace
