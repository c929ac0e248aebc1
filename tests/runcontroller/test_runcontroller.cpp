// The run controller on its own (the run scene stood in for by the player's session): the fade-in,
// the speed ramp, the hero rule and the world step, the jump, the level-dependent starts, star
// power, the camera and the teardown. Frames are the engine's: 60 a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/bossesinfo.h"
#include "data/records.h"
#include "data/weaponstats.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "engine/testing.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "engine/transitions.h"
#include "globals.h"
#include "registry.h"
#include "modules/bulletbuilder.h"
#include "modules/cameramodule.h"
#include "modules/controllermodule.h"
#include "modules/starpower.h"
#include "runsession.h"
#include "libraries/props.h"

namespace {

using game::G;
using player::RunOptions;
using player::RunSession;

// The level number and the world are set apart: the number brings its own start (levels 2 to 4
// hold the world behind a hint), while the content is a flat level unless the test passes its own.
RunOptions onLevel(int level, game::levels::LevelLoad content = player::flatLevel()) {
    RunOptions o;
    o.level = level;
    o.levelContent = std::move(content);
    return o;
}

// Fields beyond these three keep the defaults of LevelItem. A y of 512 puts the item's bottom on
// the floor line of a 640-point-high screen (640 - 128).
game::levels::LevelItem item(const std::string& file, const std::string& type, double x, double y) {
    game::levels::LevelItem it;
    it.filename = file;
    it.type = type;
    it.position = {x, y};
    return it;
}

// A tall block (256 × 320) standing on the floor, `ahead` points right of the screen's middle.
game::levels::LevelLoad levelWithWall(double ahead) {
    game::levels::Level lv;
    // Level x runs 960 behind screen x: with `ahead` = 300 the block gets 480 + 300 - 960 = -180
    // and stands at 780 on the screen.
    lv.blocks.push_back(item("graphics/levelsgfx/forest/4x5blocks.png", "plain", 480 + ahead - 960, 512));
    return player::levelOf(std::move(lv));
}

// The frame in which the auto-run has started and the first scroll tick is about to come.
constexpr int kAutoRunFrame = 120;

// ---- fade-in, ramp, hero rule, world step ---------------------------------------------------

TEST(RunController, LayersFadeInBetweenHalfASecondAndASecond) {
    // The fade runs from frame 30 to frame 60, so frame 45 lies halfway: 15 of 30 frames, an alpha
    // near 0.5.
    RunSession run(onLevel(5));
    struct Case {
        int frame;
        float lo, hi;
    } cases[] = {{1, 0, 0}, {30, 0, 0}, {45, 0.4f, 0.6f}, {60, 1, 1}, {100, 1, 1}};
    // The frames in the table are absolute and each round steps only the difference, so the cases
    // must stay in ascending order and share one session.
    for (const Case& c : cases) {
        run.step(static_cast<int>(c.frame - run.frame()));
        for (const engine::ObjectRef& l : {run.state().hero, run.state().heroh, run.state().herol}) {
            ASSERT_TRUE(l);
            EXPECT_GE(l->alpha, c.lo) << "frame " << c.frame;
            EXPECT_LE(l->alpha, c.hi) << "frame " << c.frame;
        }
    }
}

// Each tick adds one point to the speed until the cap of runSpeed is reached. At width 960 the cap
// is 960 / 250 = 3.84, so the fourth step is 3.84 and not 4; at 1280 it is 5.12 and takes a sixth
// step.
TEST(RunController, TheWorldRampsUpToItsRunSpeed) {
    struct Case {
        double contentWidth;
        std::vector<double> steps;
    } cases[] = {{960, {-1, -2, -3, -3.84, -3.84}}, {1280, {-1, -2, -3, -4, -5, -5.12, -5.12}}};
    for (const Case& c : cases) {
        RunSession run(onLevel(5));
        // Set before the first scroll tick, so that the whole ramp runs against this cap instead
        // of the one the session started with.
        G().runSpeed = c.contentWidth / 250;  // start-up's acw / 250
        run.step(kAutoRunFrame);
        EXPECT_TRUE(run.state().moving);
        // The hero is already running but the world still stands. If the first tick came a frame
        // earlier, every expected step below would be off by one.
        EXPECT_EQ(run.state().levelspeed, 0);
        EXPECT_EQ(run.state().distChange, 0);
        EXPECT_NEAR(run.state().hero->x(), 480, 1e-3);
        double dist = 0;
        for (double want : c.steps) {
            run.step(1);
            // Speeds are negative because the world moves left, while distChange grows. For width
            // 960 the five steps add up to 1 + 2 + 3 + 3.84 + 3.84 = 13.68.
            dist -= want;
            EXPECT_NEAR(run.state().levelspeed, want, 1e-9) << c.contentWidth;
            EXPECT_NEAR(run.state().distChange, dist, 1e-9) << c.contentWidth;
        }
        EXPECT_NEAR(run.state().hero->x(), 480, 1e-3) << "the hero stays in the middle while the world moves";
        auto* top = dynamic_cast<engine::Sprite*>(run.state().hero.get());
        ASSERT_TRUE(top);
        EXPECT_EQ(top->sequence(), "run");
    }
}

TEST(RunController, AtTheLevelsEndTheWorldStopsAndTheHeroRunsToTheRightEdge) {
    RunSession run(onLevel(5));
    // The ramp's first three ticks cover 6 points instead of 11.52, so the end comes at about tick
    // 5210; 5300 leaves some 90 ticks to spare.
    run.step(kAutoRunFrame + 5300);  // 20000 / 3.84 = 5209 ticks
    const double d = run.state().distChange;
    EXPECT_GE(d, 20000);
    // The step that crosses the end is not cut short, so the distance may overshoot 20000, but by
    // less than one step.
    EXPECT_LT(d, 20000 + 3.84);
    run.step(200);
    // From here the distance stands still and the hero's own x changes instead, from the middle at
    // 480 to the edge at 960, where it must stop exactly.
    EXPECT_EQ(run.state().distChange, d);
    EXPECT_EQ(run.state().hero->x(), 960);
    EXPECT_EQ(run.state().heroh->x(), 960) << "the head follows";
}

TEST(RunController, AHeroHeldBehindABlockFreezesTheDistance) {
    // Nobody taps in this run, so the hero cannot get over the wall and is pushed back by it.
    RunSession run(onLevel(5, levelWithWall(300)));
    run.step(kAutoRunFrame + 200);
    // Without this check a distance that stands still for some other reason would pass as the rule
    // under test: the world advances only while the hero holds the middle.
    ASSERT_LT(run.state().hero->x(), 480) << "the wall has pushed the hero back";
    const double d = run.state().distChange;
    run.step(60);
    EXPECT_EQ(run.state().distChange, d);
    EXPECT_LT(run.state().hero->x(), 480);
}

TEST(RunController, ParallaxOfTheBackgroundAndItsTwoRows) {
    RunSession run(onLevel(5));
    auto marker = engine::newRect(run.state().background1Group.get(), 10, 10);  // a plain background object
    // Ten frames past the auto-run the four-tick ramp is over, so the measured frames all move at
    // the full 3.84.
    run.step(kAutoRunFrame + 10);
    ASSERT_EQ(run.state().bg1.size(), 3u);
    ASSERT_EQ(run.state().bg2.size(), 3u);
    const double d0 = run.state().distChange;
    struct Row {
        engine::ObjectRef o;
        double ratio;
    };
    // The ratio is an object's movement as a share of the world's. Over 384 points of world the
    // marker moves 64, the first row 217.6 and the second 294.4.
    std::vector<Row> rows = {{engine::ObjectRef(marker), 1.0 / 6},
                             {run.state().bg1[0], 17.0 / 30},
                             {run.state().bg2[1], 23.0 / 30}};
    std::vector<double> starts;
    for (auto& r : rows) starts.push_back(r.o->x());
    // Sum per row over the same 100 frames.
    std::vector<double> sums(rows.size(), 0), last = starts;
    for (int i = 0; i < 100; ++i) {
        run.step(1);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const double dx = rows[k].o->x() - last[k];
            // A scroll step of the faster row is about 2.94 points (3.84 × 23 / 30). A difference
            // of 100 or more can only be a tile set back to the other end of its row, so it is
            // left out of the sum.
            if (std::abs(dx) < 100) sums[k] += dx;
            last[k] = rows[k].o->x();
        }
    }
    const double world = run.state().distChange - d0;
    // 100 frames × 3.84. It also proves that the world ran at full speed the whole time, which the
    // ratios below rely on.
    EXPECT_NEAR(world, 384, 1e-6);
    // The rows move left, so their sums are negative and the sign is turned before comparing.
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_NEAR(-sums[k] / world, rows[k].ratio, 1e-9) << k;
}

TEST(RunController, TheFloorHasNoGapOver10000Frames) {
    // 10000 frames cover about 38400 points, past the 20000 at which the usual flat level stops
    // the world, hence the far longer level.
    RunSession run(onLevel(5, player::flatLevel(1e6)));
    run.step(kAutoRunFrame);
    ASSERT_GE(run.state().ground1.size(), 4u);
    // Entries 0 to 2 of ground1 are the moving tiles measured below; entry 3 is the floor the hero
    // collides with, which has to stay put while they pass.
    const engine::ObjectRef collisionFloor = run.state().ground1[3];
    const double floorX = collisionFloor->x();
    int gaps = 0;
    for (int f = 0; f < 10000; ++f) {
        run.step(1);
        std::vector<std::pair<double, double>> spans;
        for (int i = 0; i < 3; ++i) {
            const auto& t = run.state().ground1[static_cast<std::size_t>(i)];
            spans.push_back({t->x() - t->width() / 2, t->x() + t->width() / 2});
        }
        // Sorted by left edge, the tiles can be checked in one sweep: `covered` is how far right
        // the floor reaches without a break. Take tiles from -100 to 400 and from 410 to 1100: the
        // second starts beyond 400, so `covered` stays at 400 and the frame counts as a gap. The
        // tolerance of 1e-6 forgives rounding where two tiles meet.
        std::sort(spans.begin(), spans.end());
        double covered = G().left;
        for (auto [a, b] : spans)
            if (a <= covered + 1e-6) covered = std::max(covered, b);
        if (covered < G().right) ++gaps;
    }
    EXPECT_EQ(gaps, 0);
    // A world that stood still would have no gaps either, so the distance shows that the tiles
    // really moved.
    EXPECT_GT(run.state().distChange, 30000);
    EXPECT_EQ(collisionFloor->x(), floorX) << "the collision floor never moves";
}

TEST(RunController, LevelItemsStandOnTheFloorOnEveryScreenShape) {
    // One level serves all the screen shapes, so it is handed to levelOf below without std::move;
    // moving it would leave the later shapes with an emptied level.
    game::levels::Level lv;
    // All on the first screen, either side of the hero.
    lv.blocks = {item("graphics/levelsgfx/forest/5x2blocks.png", "plain", -760, 512),
                 item("graphics/levelsgfx/forest/crate.png", "pushable", -300, 512)};
    lv.spikes = {item("graphics/levelsgfx/traps/spikes.png", "spikes", -200, 512)};
    lv.enviroment = {item("graphics/levelsgfx/enviroment/dtreeone.png", "enviroment", -580, 514)};
    lv.flags = {item("graphics/levelsgfx/flags/flag.png", "flag", -60, 516.26666259766)};
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{960, 640}, Shape{1024, 768}, Shape{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        RunOptions o = onLevel(5, player::levelOf(lv));
        o.windowWidth = shape.w;
        o.windowHeight = shape.h;
        RunSession run(o);  // as built, before gravity settles the crate
        ASSERT_FALSE(run.state().ground1.empty());
        // A tile's y is its centre, so half its height is taken off to get the top edge.
        const double floorTop = run.state().ground1[0]->y() - run.state().ground1[0]->height() / 2;
        EXPECT_NEAR(floorTop, G().bottom - 128, 1e-9);
        // Each item's bottom edge stands where it stood over the floor in the level's design.
        int checked = 0;
        for (const engine::ObjectRef& group :
             {engine::ObjectRef(run.state().levelgfxGroup), engine::ObjectRef(run.state().trapsGroup)})
            for (const auto& obj : dynamic_cast<engine::Group&>(*group).children()) {
                if (obj->name == "blockc") continue;  // the block's sensor reaches 10 below it
                // The expected heights are those of a 640-high screen, where the floor's top is
                // 512. Comparing offsets from the floor makes them hold on every shape: the tree
                // sits 2 points below the floor line, the flag about 4.27, the rest on it.
                const double designBottom = obj->type == "enviroment" ? 514
                                            : obj->name == "flag"     ? 516.26666259766
                                                                      : 512;
                // The y of these items is their bottom edge, unlike that of the floor tiles, so no
                // height is taken off here.
                EXPECT_NEAR(obj->y() - floorTop, designBottom - 512, 0.01) << obj->name << " " << obj->type;
                ++checked;
            }
        // Two blocks, a spike, a tree and a flag. An item that was not built would simply be
        // absent from the loop, and only this count would notice.
        EXPECT_EQ(checked, 5);
        run.step(60);  // the hero faded in
        EXPECT_TRUE(run.harness().screenshot(std::string(SHOT_DIR) + "/items_on_floor_" +
                                             std::to_string(shape.w) + "x" + std::to_string(shape.h) +
                                             ".png"));
    }
}

TEST(RunController, LegsOffsetByHero) {
    for (auto [hero, offset] : {std::pair{1, 5.0}, {4, 5.0}, {5, 1.0}, {6, 1.0}}) {
        RunOptions o = onLevel(5);
        o.hero = hero;
        RunSession run(o);
        run.step(90);
        // y grows downward, so a positive offset puts the legs below the top layer. The head
        // shares the top's y and the legs share its x.
        EXPECT_NEAR(run.state().herol->y() - run.state().hero->y(), offset, 1e-9) << "hero " << hero;
        EXPECT_EQ(run.state().heroh->y(), run.state().hero->y());
        EXPECT_EQ(run.state().herol->x(), run.state().hero->x());
        // Drawn legs, top, head.
        const auto& kids = run.state().heroGroup->children();
        // Children are drawn in order, a later one over an earlier one, so this order is what puts
        // the head in front and the legs behind.
        ASSERT_EQ(kids.size(), 3u);
        EXPECT_EQ(kids[0], run.state().herol);
        EXPECT_EQ(kids[1], run.state().hero);
        EXPECT_EQ(kids[2], run.state().heroh);
    }
}

TEST(RunController, APauseStopsTheWorldAndTheJumpsAndItGoesOnAtFullSpeed) {
    RunSession run(onLevel(5));
    // 30 frames are enough to finish the ramp, so the speed before the pause is the full 3.84.
    run.step(kAutoRunFrame + 30);
    G().gameActive = false;
    const double d = run.state().distChange;
    run.tap();
    EXPECT_EQ(run.state().countjumps, 0) << "no jump while paused";
    run.step(60);
    EXPECT_EQ(run.state().distChange, d);
    G().gameActive = true;
    run.step(1);
    // The first frame after the pause already moves a full step; a ramp started afresh would move
    // 1 point.
    EXPECT_NEAR(run.state().distChange - d, 3.84, 1e-9) << "no new ramp";
}

// ---- the jump -------------------------------------------------------------------------------

// Landings come from the collision rules.
bool haveCollisionRules() {
    // A throwaway engine is enough: the module only has to be defined in the cache, it is not
    // loaded, and the probe is gone when the function returns.
    engine::Harness probe;
    game::registerModules(probe->modules());
    return probe->modules().defined("modules.collisionmodule");
}

TEST(RunController, TwoJumpsPerAirTimeAThirdIsRefusedTwoAgainAfterALanding) {
    ASSERT_TRUE(haveCollisionRules()) << "the collision rules are registered";
    RunSession run(onLevel(5));
    run.step(kAutoRunFrame + 20);
    ASSERT_EQ(run.state().countjumps, 0);
    run.tap();
    EXPECT_EQ(run.state().countjumps, 1);
    EXPECT_TRUE(run.state().singleJump);
    // The waits of 8 and 4 frames keep all three taps inside one air time; a landing between them
    // would reset the count and the third tap would be accepted.
    run.step(8);
    run.tap();
    EXPECT_EQ(run.state().countjumps, 2);
    run.step(4);
    run.tap();
    EXPECT_EQ(run.state().countjumps, 2) << "a third tap in one air time";
    // Waits for both fields, since a landing has to clear the counter and the single-jump flag
    // before two more jumps are allowed.
    ASSERT_TRUE(run.runUntil([&] { return run.state().countjumps == 0 && !run.state().singleJump; }, 300))
        << "the landing resets the jumps";
    run.tap();
    run.step(6);
    run.tap();
    EXPECT_EQ(run.state().countjumps, 2);
    // Two jumps before the landing and two after it; the refused tap is traced under its own name
    // and not as a jump.
    EXPECT_EQ(run.trace().count("jump"), 4);
    EXPECT_EQ(run.trace().count("refused"), 1);
}

// Highest rise of the feet over a jump with taps at the given frames after the first.
double apex(std::vector<int> taps) {
    // The extra 30 frames let the run settle, so `rest` is the height of a hero standing on the
    // floor.
    RunSession run(onLevel(5));
    run.step(kAutoRunFrame + 30);
    const double rest = run.state().hero->y();
    double top = rest;
    const int64_t start = run.frame();
    for (int i = 0; i < 150; ++i) {
        // Read before the step, so a tap at 0 falls in the first frame of the loop. {0, 12} means
        // a second tap twelve frames after the first.
        const int at = static_cast<int>(run.frame() - start);
        if (std::find(taps.begin(), taps.end(), at) != taps.end()) {
            run.touchJump(engine::TouchPhase::Began);
            run.step(1);
            run.touchJump(engine::TouchPhase::Ended);
        } else {
            run.step(1);
        }
        // y grows downward, so the highest point is the smallest y, and `rest - top` comes out
        // positive.
        top = std::min(top, run.state().hero->y());
    }
    // The rise only counts for a whole jump: 150 frames must be enough to come down again, also
    // from a double jump.
    EXPECT_NEAR(run.state().hero->y(), rest, 1.0) << "back on the floor";
    return rest - top;
}

// One jump lifts the feet by about 200 points and a second tap twelve frames later brings the
// total to about 400. The bounds leave some 7 percent either way, so a change in gravity or jump
// force shows up here.
TEST(RunController, JumpApexesOfOneAndTwoTaps) {
    struct Case {
        std::vector<int> taps;
        double lo, hi;
    } cases[] = {{{0}, 185, 215}, {{0, 12}, 375, 425}};
    for (const Case& c : cases) {
        const double rise = apex(c.taps);
        EXPECT_GT(rise, c.lo) << c.taps.size() << " taps";
        EXPECT_LT(rise, c.hi) << c.taps.size() << " taps";
        // Writes the measured rise into the test report, under a key chosen by the number of taps.
        RecordProperty(c.taps.size() == 1 ? "single_apex" : "double_apex", std::to_string(rise));
    }
}

// ---- the level-dependent starts ---------------------------------------------------------------

TEST(RunController, LevelThreeStartsAfterOneFrameButWaitsForTheFirstJump) {
    RunSession run(onLevel(3));
    run.step(1);
    // `moving` and the scroll are separate: here the hero is set going at once, yet the distance
    // stays at 0 until the tap clears the hint.
    EXPECT_TRUE(run.state().moving);
    run.step(100);
    EXPECT_EQ(run.state().distChange, 0) << "the hint holds the world";
    run.tap();
    EXPECT_EQ(run.state().tutorialGesture->alpha, 0);
    EXPECT_EQ(run.state().tutorialmessagetxt->alpha, 0);
    run.step(10);
    EXPECT_GT(run.state().distChange, 0);
}

TEST(RunController, LevelTwosHintHidesAtTheSecondJumpOrAfterEightSeconds) {
    {
        RunSession run(onLevel(2));
        // Both taps come well before frame 480, so the timeout cannot be what hides the hint in
        // this half.
        run.step(200);
        run.tap();
        EXPECT_EQ(run.state().tutorialGesture->alpha, 1) << "one jump is not enough";
        run.step(6);
        run.tap();
        EXPECT_EQ(run.state().tutorialGesture->alpha, 0);
    }
    {
        RunSession run(onLevel(2));
        // Eight seconds are 480 frames at 60 a second. Stopping one frame short and then stepping
        // once pins the change to that very frame.
        run.step(479);
        EXPECT_EQ(run.state().tutorialGesture->alpha, 1);
        EXPECT_EQ(run.state().distChange, 0);
        run.step(1);
        EXPECT_EQ(run.state().tutorialGesture->alpha, 0) << "frame 480";
        auto* top = dynamic_cast<engine::Sprite*>(run.state().hero.get());
        EXPECT_EQ(top->sequence(), "run");
        run.step(5);
        EXPECT_GT(run.state().distChange, 0);
    }
}

TEST(RunController, OnLevelFourTapsDoNotJumpUntilTheStarIsPressed) {
    RunOptions o = onLevel(4);
    // The record starts with no stars, so the "x1" below can only come from the star given for the
    // hint.
    o.records[game::data::RecordId::game] = {{"stars", 0}, {"playerschosen", 2}};
    RunSession run(o);
    run.step(130);
    auto* count = dynamic_cast<engine::Text*>(run.state().starnmbr.get());
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), "x1") << "a star is given for the hint";
    EXPECT_EQ(run.state().starButton->alpha, 1);
    // While the hint waits for the star, a tap neither jumps nor starts the world. The same tap
    // after the star is pressed does both.
    run.tap();
    EXPECT_EQ(run.state().countjumps, 0);
    EXPECT_EQ(run.state().distChange, 0);
    run.pressStar();
    EXPECT_TRUE(run.state().herostar);
    EXPECT_EQ(run.state().tutorialGesture->alpha, 0);
    EXPECT_EQ(count->text(), "x0");
    // The spent star has to be gone from the saved record too, not just from the text on the
    // screen.
    EXPECT_EQ(game::data::read(game::data::RecordId::game)["stars"], 0);
    run.tap();
    EXPECT_EQ(run.state().countjumps, 1);
    run.step(5);
    EXPECT_GT(run.state().distChange, 0);
}

// ---- star power -----------------------------------------------------------------------------

TEST(StarPower, LastsTwelveHundredFramesAlsoThroughAPause) {
    RunOptions o = onLevel(6);
    o.records[game::data::RecordId::game] = {{"stars", 3}, {"playerschosen", 1}};
    RunSession run(o);
    run.step(130);
    // The later marks are counted from this frame, so frames used up by the calls in between do
    // not shift them.
    const int64_t pressed = run.frame();
    run.pressStar();
    ASSERT_TRUE(run.state().herostar);
    EXPECT_EQ(run.controller()->countdown(), 20);
    run.step(30);
    EXPECT_LT(run.state().hero->alpha, 1) << "the hero blinks";
    // The game stays paused to the end of the test, so the rest of the countdown runs entirely
    // during the pause.
    G().gameActive = false;  // paused
    run.step(300);
    run.pressStar();  // spends nothing while star power runs
    // Three stars less one for the first press. A second press that still counted would leave 1.
    EXPECT_EQ(game::data::read(game::data::RecordId::game)["stars"], 2);
    // 20 counts of 60 frames make 1200, so one frame before the end the power is still on and the
    // countdown shows its last 1.
    run.step(static_cast<int>(pressed + 1199 - run.frame()));
    EXPECT_TRUE(run.state().herostar) << "frame " << run.frame();
    EXPECT_EQ(run.controller()->countdown(), 1);
    run.step(2);
    EXPECT_FALSE(run.state().herostar);
    // When the power ends the countdown goes back to 21, one above the 20 it shows right after a
    // press.
    EXPECT_EQ(run.controller()->countdown(), 21);
    EXPECT_EQ(run.state().showtime->alpha, 0);
    for (const engine::ObjectRef& l : {run.state().hero, run.state().heroh, run.state().herol})
        EXPECT_EQ(l->alpha, 1);
    run.step(60);
    for (const engine::ObjectRef& l : {run.state().hero, run.state().heroh, run.state().herol})
        EXPECT_EQ(l->alpha, 1) << "no blink left";
}

TEST(StarPower, OnLevelsOneToThreeTheButtonStaysHidden) {
    RunOptions o = onLevel(3);
    // With three stars in the record, the hidden button and the press without effect come from the
    // level and not from a lack of stars.
    o.records[game::data::RecordId::game] = {{"stars", 3}, {"playerschosen", 1}};
    RunSession run(o);
    run.step(130);
    EXPECT_EQ(run.state().starButton->alpha, 0);
    EXPECT_EQ(run.state().starnmbr->alpha, 0);
    run.pressStar();
    EXPECT_FALSE(run.state().herostar);
}

TEST(StarPower, TheDigitRule) {
    // `cur` is the text's present x. At -7 it differs from every computed result, so a case that
    // expects it shows that the position was left alone.
    const double bx = 45, bw = 70, tw = 30, cur = -7;
    struct Case {
        long long n;
        double want;
    } cases[] = {{0, bx + 35 + 15 + 2}, {9, bx + 35 + 15 + 2}, {10, bx + 78},     {99, bx + 78},
                 {100, bx + 84},        {9999, bx + 96},       {10000, bx + 118}, {999999, bx + 130},
                 {1000000, cur},        {5000000, cur}};
    // The cases sit on both sides of each change of width: 9 and 10, 99 and 100, 9999 and 10000,
    // 999999 and 1000000. A single digit goes at half the button plus half the text plus 2, here
    // 45 + 35 + 15 + 2 = 97; from a million on the text stays where it is.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(game::starCountX(c.n, bx, bw, tw, cur), c.want) << c.n;
}

// ---- camera -----------------------------------------------------------------------------------

TEST(Camera, FollowsTheHeroHeightSmoothly) {
    // The camera runs here without a run session, so the test has to fill in the groups and the
    // hero that it reads from the run state.
    engine::Harness h;
    game::resetGlobals();
    game::RunState run;
    auto root = engine::newGroup(&h->stage());
    std::vector<engine::GroupRef> groups;
    for (engine::GroupRef* grp :
         {&run.background1Group, &run.extraitemsGroup, &run.levelgfxGroup, &run.floorGroup, &run.heroGroup,
          &run.trapsGroup, &run.enemyGroup, &run.buttonsGroup})
        *grp = engine::newGroup(root.get());
    auto hero = engine::newRect(run.heroGroup.get(), 10, 10);
    run.hero = hero;
    game::CameraModule cam;
    EXPECT_NEAR(cam.referenceLine(), 640 / 1.2, 1e-9);
    hero->setY(cam.referenceLine() - 400);
    cam.create(run);
    const engine::GroupRef followed[] = {run.background1Group, run.extraitemsGroup, run.floorGroup,
                                         run.levelgfxGroup,    run.heroGroup,       run.trapsGroup,
                                         run.enemyGroup};
    // The groups aim for a twentieth of the hero's height over the line, 400 / 20 = 20, and cover
    // nine tenths of what is left in each frame: 18, then 18 + 0.9 × 2 = 19.8.
    for (double want : {18.0, 19.8}) {
        h.step(1);
        for (const auto& grp : followed) {
            EXPECT_NEAR(grp->y(), want, 1e-9);
            EXPECT_EQ(grp->x(), 0);
        }
        // The buttons are not among the followed groups: they must keep their place on the screen
        // however high the hero jumps.
        EXPECT_EQ(run.buttonsGroup->y(), 0);
    }
    hero->setY(cam.referenceLine());
    h.step(200);
    EXPECT_NEAR(run.floorGroup->y(), 0, 1e-9) << "a hero on the line shifts nothing";
    hero->setY(cam.referenceLine() - 100);
    h.step(200);
    EXPECT_NEAR(run.floorGroup->y(), 5, 1e-6);
    cam.destroy();
    // A camera still listening would now pull the groups toward 533.33 / 20, about 26.7, so an
    // offset that stays at 5 shows that it has stopped.
    hero->setY(0);
    h.step(5);
    EXPECT_NEAR(run.floorGroup->y(), 5, 1e-6) << "after destroy the groups keep their offset";
    // The globals are shared by all tests of the process, so they are put back for the next one.
    game::resetGlobals();
}

// ---- teardown ---------------------------------------------------------------------------------

// What may still be alive of a run once it is torn down.
void expectNothingLeft(RunSession& run) {
    auto& e = run.engine();
    // One frame runs before the counting, so anything that registers itself again right after the
    // teardown is counted as well.
    e.step();
    EXPECT_EQ(e.frameListenerCount(), 0u);
    EXPECT_EQ(e.physics().collisionListenerCount(), 0u);
    EXPECT_EQ(e.physics().bodyCount(), 0u);
    EXPECT_EQ(e.timers().size(), 0u);
    EXPECT_EQ(e.transitions().size(), 0u);
    EXPECT_EQ(run.state().moveSide, "center");
    // The run's modules must leave the cache, or the next run would get the old instances with
    // their old state.
    EXPECT_FALSE(e.modules().isLoaded("modules.herobuilder"));
    EXPECT_FALSE(e.modules().isLoaded("modules.collisionmodule"));
    EXPECT_FALSE(e.modules().isLoaded("modules.bulletbuilder"));
    const double d = run.state().distChange;
    // Over 200 frames a delayed start would show itself too: the auto-run is under way within 120.
    e.stepFrames(200);
    EXPECT_EQ(run.state().distChange, d) << "no scroll tick after destroy";
}

TEST(RunController, DestroyLeavesNothingOfTheRunAtEveryMoment) {
    struct Case {
        const char* moment;
        int level;
        std::function<void(RunSession&)> reach;
    } cases[] = {
        {"during the auto-run delay", 5, [](RunSession& r) { r.step(10); }},
        {"right after create", 3, [](RunSession&) {}},
        {"with the second jump force pending", 5,
         [](RunSession& r) {
             r.step(kAutoRunFrame + 20);
             r.touchJump(engine::TouchPhase::Began);
             r.step(3);
             // Each moment that could be missed is checked on arrival; otherwise the teardown
             // would pass without having had anything pending to clear.
             EXPECT_TRUE(r.controller()->secondForcePending());
         }},
        {"during star power", 4,
         [](RunSession& r) {
             r.step(130);
             r.pressStar();
             r.step(100);
             EXPECT_TRUE(r.state().herostar);
         }},
        {"while the world scrolls", 5, [](RunSession& r) { r.step(kAutoRunFrame + 60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        RunSession run(onLevel(c.level));
        c.reach(run);
        // The session outlives its run: finish tears the run down, while the engine and the state
        // stay readable for the checks that follow.
        run.finish();
        expectNothingLeft(run);
    }
}

// ---- projectile builder, weapon profiles, boss roster --------------------------------------------

TEST(Projectiles, AThrowIsASensorCircleLaunchedToTheSideOfTheLastSteering) {
    RunSession run(onLevel(5));
    auto bullets = run.engine().modules().require<game::BulletBuilder>(game::BulletBuilder::kName);
    ASSERT_TRUE(bullets);
    for (const char* side : {"right", "left"}) {
        run.state().moveSide = side;
        bullets->create(run.state(), *run.state().heroGroup, 500, 300);
        // A new child is appended at the end of its group, so the last one is the bullet just
        // thrown.
        auto b = run.state().heroGroup->children().back();
        EXPECT_EQ(b->name, "bullet");
        EXPECT_EQ(b->getNum(game::prop::damage), 1);
        EXPECT_EQ(b->getNum(game::prop::penetration), 1);
        ASSERT_TRUE(b->body());
        EXPECT_TRUE(b->body()->isSensor());
        EXPECT_EQ(b->body()->options().filter.categoryBits, 4);
        // 11 is 8 + 2 + 1. The mask leaves out 4, the bullet's own category, so bullets do not
        // collide with each other.
        EXPECT_EQ(b->body()->options().filter.maskBits, 11);
        EXPECT_NEAR(b->body()->linearVelocity().x, std::string(side) == "left" ? -600 : 600, 1e-3);
        // Negative is upward: both throws start with the same lift, and only the sideways speed
        // follows moveSide.
        EXPECT_NEAR(b->body()->linearVelocity().y, -300, 1e-3);
    }
    EXPECT_EQ(bullets->held(), 2u);
    bullets->removebullets();
    // The second call finds nothing left to remove and must do no harm, as a teardown may come
    // after the bullets are already cleared.
    bullets->removebullets();
    EXPECT_EQ(bullets->held(), 0u);
}

TEST(BossRoster, FourEntriesAndAFallbackForEveryOtherNumber) {
    engine::Harness h;
    game::data::BossesInfo roster(2);
    struct Case {
        int level, boss, hits;
        const char* sheet;
    } cases[] = {{3, 1, 4, "graphics/spritesheets/bosses/franboss.png"},
                 {6, 2, 6, "graphics/spritesheets/bosses/bosshands.png"},
                 {9, 3, 9, "graphics/spritesheets/bosses/shieldboss.png"},
                 {12, 4, 24, "graphics/spritesheets/bosses/hatboss.png"},
                 {1, 5, 4, "graphics/spritesheets/bosses/franboss.png"},
                 {7, 5, 4, "graphics/spritesheets/bosses/franboss.png"}};
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    for (const Case& c : cases) {
        // bossForLevel gives 1 to 4 for levels 3, 6, 9 and 12 and 5 for the other levels tried.
        // `current` then looks up this number; 5 has no entry, so the result carries the first
        // boss's hits and sheet.
        roster.bossessettings.nowfrombosses = game::data::bossForLevel(c.level);
        EXPECT_EQ(roster.bossessettings.nowfrombosses, c.boss) << c.level;
        const game::data::BossEntry& e = roster.current();
        EXPECT_EQ(e.hits, c.hits) << c.level;
        EXPECT_EQ(e.imagesheet, c.sheet) << c.level;
    }
    // The sink holds a reference to `lines`, so it is taken off before that vector goes out of
    // scope.
    engine::setLogSink(nullptr);
    // Levels 1 and 7 take the fallback and log one line each; the four levels with an entry of
    // their own log nothing.
    EXPECT_EQ(lines.size(), 2u) << "each fallback says so";
    // `entry` reports an unknown number with null, while `current` above replaces it; a caller of
    // `entry` has to check the result.
    EXPECT_EQ(roster.entry(5), nullptr);
    EXPECT_EQ(roster.bossessettings.availablebosses, 34);
    EXPECT_FALSE(roster.entry(1)->name.empty());
    EXPECT_EQ(roster.entry(1)->walkframetime, 700);
    game::data::WeaponStats w;
    ASSERT_TRUE(w.profile("shotgun"));
    EXPECT_EQ(w.profile("shotgun")->shotsFired, 8);
    EXPECT_EQ(w.profile("rifle")->inventoryKey, "3");
    // An unknown weapon name also gives null and no default profile.
    EXPECT_EQ(w.profile("sword"), nullptr);
}

}  // namespace
