// The headless player: it follows the hints of levels 1 to 4, plays a level of blocks, traps and
// enemies by looking ahead, and the same script played twice gives the same trace. Screenshots
// of a run and of a jump are saved under the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/scenes.h"
#include "globals.h"
#include "modules/controllermodule.h"
#include "modules/enemiesbuilder.h"
#include "modules/levelbuilder.h"
#include "modules/trapsbuilder.h"
#include "scenes/game.h"
#include "scenes/gamewon.h"
#include "registry.h"
#include "headlessplayer.h"
#include "runsession.h"
#include "../support/picture.h"

namespace {

using game::G;

game::levels::LevelItem item(const std::string& file, const std::string& type, double x, double y) {
    game::levels::LevelItem it;
    it.filename = file;
    it.type = type;
    it.position = {x, y};
    return it;
}

// A short course: a low block, a spike, a tall block, a snail and some coins, then a flag.
game::levels::LevelLoad course() {
    game::levels::Level lv;
    lv.blocks.push_back(item("graphics/levelsgfx/forest/5x2blocks.png", "plain", 900, 512));
    lv.blocks.push_back(item("graphics/levelsgfx/forest/4x5blocks.png", "plain", 2600, 512));
    lv.spikes.push_back(item("graphics/levelsgfx/traps/spikes.png", "spikes", 1700, 512));
    game::levels::LevelItem snail = item("graphics/spritesheets/enemies/snail.png", "shadow", 3600, 500);
    snail.speed = -1;
    lv.enemies.push_back(snail);
    for (int i = 0; i < 5; ++i)
        lv.coins.push_back(
            item("graphics/spritesheets/collectables/coinsheet.png", "coin", 1200 + 40 * i, 470));
    lv.flags.push_back(item("graphics/levelsgfx/flags/flag.png", "flag", 4400, 512));
    lv.screenBounds = {0, 20000};
    return player::levelOf(std::move(lv));
}

player::RunOptions onLevel(int level, game::levels::LevelLoad content = player::flatLevel()) {
    player::RunOptions o;
    o.level = level;
    o.levelContent = std::move(content);
    return o;
}

TEST(HeadlessPlayer, FollowsTheHintsOfTheFirstFourLevels) {
    struct Case {
        int level;
        const char* firstAction;
        int jumpsBeforeScroll;
    } cases[] = {{1, "jump", 1}, {2, "jump", 2}, {3, "jump", 1}, {4, "star", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        player::HeadlessPlayer p;
        player::Trace t = p.play(onLevel(c.level), 400);
        ASSERT_TRUE(t.has(c.firstAction)) << t.str();
        ASSERT_FALSE(p.script().empty());
        // Replay the script step by step to see the world start.
        player::RunSession s(onLevel(c.level));
        std::size_t next = 0;
        while (s.frame() < 400) {
            if (next < p.script().size() && p.script()[next].frame <= s.frame()) {
                if (p.script()[next++].kind == "star") s.pressStar();
                else s.tap();
            } else {
                s.step(1);
            }
        }
        EXPECT_EQ(s.state().tutorialGesture->alpha, 0);
        EXPECT_GT(s.state().distChange, 0) << "the world runs once the hint is done";
        EXPECT_EQ(s.trace().count("jump"), t.count("jump"));
    }
}

// Landings, pickups and the flag come from the collision rules.
bool haveCollisionRules() {
    engine::Harness probe;
    game::registerModules(probe->modules());
    return probe->modules().defined("modules.collisionmodule");
}

TEST(HeadlessPlayer, PlaysACourseToTheFlagTheSameWayTwice) {
    ASSERT_TRUE(haveCollisionRules()) << "the collision rules are registered";
    player::HeadlessPlayer p;
    player::Trace t = p.play(onLevel(5, course()), 3000);
    EXPECT_TRUE(t.has("win")) << t.str();
    EXPECT_FALSE(t.has("death")) << t.str();
    EXPECT_GE(t.count("jump"), 3) << t.str();
    EXPECT_GE(t.count("land"), 2) << t.str();
    const player::Trace again = player::HeadlessPlayer::replay(onLevel(5, course()), p.script(), 3000);
    EXPECT_EQ(again.str(), t.str());
}

TEST(HeadlessPlayer, JitteredTapsAreSeededAndStillClearTheCourse) {
    ASSERT_TRUE(haveCollisionRules()) << "the collision rules are registered";
    player::PlayerOptions po;
    po.jitter = 2;
    po.seed = 7;
    player::HeadlessPlayer a(po), b(po);
    player::Trace ta = a.play(onLevel(5, course()), 3000);
    player::Trace tb = b.play(onLevel(5, course()), 3000);
    EXPECT_EQ(ta.str(), tb.str()) << "one seed, one run";
    EXPECT_EQ(a.script(), b.script());
    EXPECT_TRUE(ta.has("win")) << ta.str();
}

TEST(HeadlessPlayer, ScreenshotsMidRunAndMidJump) {
    player::RunSession s(onLevel(5, course()));
    const std::filesystem::path dir(SHOT_DIR);
    // Mid-run, with the first block on the screen ahead of the hero.
    engine::ObjectRef block;
    for (const auto& o : s.state().levelgfxGroup->children())
        if (!block && o->name == "block") block = o;
    ASSERT_TRUE(block);
    ASSERT_TRUE(s.runUntil([&] { return block->x() < 760; }, 1000));
    EXPECT_TRUE(s.harness().screenshot(dir / "run-mid.png"));
    // The picture shows the block ahead, whole, and the hero standing on the floor behind it.
    engine::ObjectRef hero = s.state().hero;
    ASSERT_TRUE(hero);
    const double floorTop = game::G().bottom - 128;
    EXPECT_GT(gametest::shownShare(s.harness(), *block), 0.8) << "the block";
    EXPECT_GT(gametest::shownShare(s.harness(), *hero), 0.03) << "the hero";
    EXPECT_LT(engine::contentBox(*hero).right, engine::contentBox(*block).left) << "the block ahead";
    const double onFloor = engine::contentBox(*hero).bottom;  // the frame reaches below the soles
    EXPECT_NEAR(onFloor, floorTop, 40) << "on the floor";
    // Mid-jump: a double jump near its top.
    s.tap();
    s.step(10);
    s.tap();
    s.step(8);
    EXPECT_GT(s.state().countjumps, 1);
    EXPECT_TRUE(s.harness().screenshot(dir / "run-jump.png"));
    // The picture shows the hero drawn high over the floor (a double jump lifts the feet about
    // 400 points at its top).
    EXPECT_GT(gametest::shownShare(s.harness(), *hero), 0.03) << "the hero";
    EXPECT_LT(engine::contentBox(*hero).bottom, onFloor - 200) << "high in the air";
}

}  // namespace

namespace {

// The same course entered through the run scene, where it is part of the game.
TEST(HeadlessPlayer, PlaysTheCourseThroughTheRunScene) {
    player::RunOptions o = onLevel(5, course());
    o.runScene = true;
    {
        engine::Harness probe;
        game::registerModules(probe->modules());
        ASSERT_TRUE(probe->modules().defined("scenes.game")) << "the run scene is registered";
    }
    player::HeadlessPlayer p;
    player::Trace t = p.play(o, 3000);
    EXPECT_TRUE(t.has("win")) << t.str();
    EXPECT_GE(t.count("jump"), 3) << t.str();
}

}  // namespace

namespace {

// A spike on the floor that nobody jumps: the loss, the lose overlay and its continue.
TEST(HeadlessPlayer, ALossInTheRunSceneIsTracedAndContinued) {
    ASSERT_TRUE(haveCollisionRules()) << "the collision rules are registered";
    game::levels::Level lv;
    lv.spikes.push_back(item("graphics/levelsgfx/traps/spikes.png", "spikes", 300, 512));
    player::RunOptions o = onLevel(5, player::levelOf(std::move(lv)));
    o.runScene = true;
    {
        engine::Harness probe;
        game::registerModules(probe->modules());
        ASSERT_TRUE(probe->modules().defined("scenes.game")) << "the run scene is registered";
    }
    player::RunSession s(o);
    ASSERT_TRUE(s.runUntil([&] { return s.trace().has("death") || s.state().gameOverCalled; }, 600));
    s.step(1);
    EXPECT_TRUE(s.trace().has("death")) << s.trace().str();
    EXPECT_EQ(s.trace().count("heart"), 3) << "a trap dims all three hearts";
    ASSERT_TRUE(s.runUntil([&] { return s.continueShown(); }, 400));
    s.pressContinue();
    EXPECT_TRUE(s.trace().has("continue")) << s.trace().str();
    for (const auto& h : s.state().hartslives) EXPECT_EQ(h->alpha, 1);
}

// The loop of play end to end: the player wins the course through the run scene (its script
// replayed in one session), the won screen opens, its button starts the next level's run, and
// that run stands on the next level's own world.
TEST(HeadlessPlayer, AWonRunLeadsThroughTheWonScreenIntoTheNextLevelsWorld) {
    ASSERT_TRUE(haveCollisionRules()) << "the collision rules are registered";
    player::RunOptions o = onLevel(5, course());
    o.runScene = true;
    player::HeadlessPlayer p;
    ASSERT_TRUE(p.play(o, 3000).has("win"));

    player::RunSession s(o);
    std::size_t next = 0;
    while (s.frame() < 3000 && !s.trace().has("win")) {
        if (next < p.script().size() && p.script()[next].frame <= s.frame()) {
            const player::Action& a = p.script()[next++];
            if (a.kind == "continue") s.pressContinue();
            else s.tap();
        } else {
            s.step(1);
        }
    }
    ASSERT_TRUE(s.trace().has("win")) << s.trace().str();
    EXPECT_FALSE(s.trace().has("death")) << s.trace().str();

    // Level 6 is a world of its own: three coins and a flag.
    game::levels::Level six;
    for (double x : {400.0, 500.0, 600.0})
        six.coins.push_back(item("graphics/spritesheets/collectables/coinsheet.png", "coin", x, 470));
    six.flags.push_back(item("graphics/levelsgfx/flags/flag.png", "flag", 3000, 512));
    six.screenBounds = {0, 20000};
    const game::levels::LevelLoad load6 = player::levelOf(std::move(six));
    engine::ModuleCache& cache = s.engine().modules();
    cache.define(game::ControllerModule::kName,
                 [load6] { return std::make_shared<game::ControllerModule>(load6); });
    cache.define(game::LevelBuilder::kName,
                 [load6] { return std::make_shared<game::LevelBuilder>(6, load6); });
    cache.define(game::EnemiesBuilder::kName,
                 [load6] { return std::make_shared<game::EnemiesBuilder>(6, load6); });
    cache.define(game::TrapsBuilder::kName,
                 [load6] { return std::make_shared<game::TrapsBuilder>(6, load6); });

    engine::Scenes& scenes = s.engine().scenes();
    auto won = [&] {
        return std::dynamic_pointer_cast<game::GameWonScene>(scenes.loaded(game::GameWonScene::kName));
    };
    ASSERT_TRUE(s.runUntil([&] { return won() && !scenes.effectRunning(); }, 300));
    s.step(30);  // the next-level button has faded in
    EXPECT_EQ(game::data::read(game::data::RecordId::level).value("currentlevel", -1), 6);
    const engine::Vec2 c = engine::Harness::centreOf(*won()->nextButton());
    s.harness().tap(c.x, c.y);
    auto run = [&] {
        return std::dynamic_pointer_cast<game::GameScene>(scenes.loaded(game::GameScene::kName));
    };
    ASSERT_TRUE(s.runUntil([&] { return run() && !scenes.effectRunning(); }, 120));
    EXPECT_EQ(scenes.currentName(), game::GameScene::kName);
    EXPECT_EQ(run()->currentlevel(), 6);
    EXPECT_EQ(s.state().levelgfxGroup->numChildren(), 4u) << "three coins and a flag: level 6's world";
    EXPECT_EQ(run()->lossCount(), 0);
    EXPECT_TRUE(s.state().gameIsActive);
    EXPECT_EQ(s.state().distChange, 0);
}

}  // namespace
