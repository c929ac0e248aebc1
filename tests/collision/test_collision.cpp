// The collision rules on their own: contacts handed to the listener as the physics would, against a
// hero box and bodies placed by the test, with the HUD's hearts and counters as plain objects.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "data/bossesinfo.h"
#include "data/records.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/savecodec.h"
#include "engine/shapes.h"
#include "engine/testing.h"
#include "engine/text.h"
#include "engine/transitions.h"
#include "gamefixture.h"
#include "globals.h"
#include "modules/audiomodule.h"
#include "modules/collisionmodule.h"
#include "registry.h"
#include "libraries/props.h"

namespace {

namespace data = game::data;
using game::G;

// Builds one small scene for each test, a hero box, three hearts and a run state, and drives the
// rules by calling their collision handler directly. began() and ended() deliver a contact at
// once; what the rules put off to a timer shows up after h_->step(), where one step is one frame
// of about 16.7 ms. Gravity is off, so a velocity on the hero comes from a rule and not from
// falling. The tests change state after create() and expect the rules to follow it, so both must
// work on the same object.
class Rules : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::Options o;
        o.passPhrase = "test-only:collision/phrase#";
        game_.start(o);
        auto& cache = game_.cache();
        h_->engine().physics().setGravity(0, 0);
        h_->engine().physics().start();

        world_ = engine::newGroup();
        hero_ = box("player", "", 480, 500, 40, 97, engine::BodyType::Dynamic);
        state.hero = hero_;
        // The hearts stand at x 30, 75 and 120. The order in the vector matters: damage takes them
        // from the back, so the first hit leaves 1, 1, 0.5.
        for (int i = 0; i < 3; ++i) {
            auto heart = engine::newRect(world_.get(), 40, 35);
            heart->setPosition(30 + 45 * i, 25);
            state.hartslives.push_back(heart);
        }
        // The callbacks stand in for the run scene: they count their calls and close the run
        // through the two flags. A test that wants further contacts to act must set both flags
        // back itself.
        state.gameOver = [this] {
            ++overs_;
            state.gameIsActive = false;
            state.gameOverCalled = true;
        };
        state.gameWon = [this] {
            ++wins_;
            state.gameIsActive = false;
            state.gameOverCalled = true;
        };
        rules_ = cache.require<game::CollisionModule>(game::CollisionModule::kName);
        rules_->create(state, hero_);
    }
    // The rules are taken down before the world and the game, so that no listener or pending step
    // outlives the objects it would act on. One test has already called removecollision() by then,
    // so a second call has to be harmless.
    void TearDown() override {
        rules_->removecollision();
        rules_.reset();
        game::resetGlobals();
        world_.reset();
        game_.stop();
    }

    // A box standing on its bottom centre at (x, y) (anchored at its centre when `centred`).
    engine::ObjectRef box(const std::string& name, const std::string& type, double x, double y, double w,
                          double h, engine::BodyType body = engine::BodyType::Static, bool centred = false) {
        auto r = engine::newRect(world_.get(), w, h);
        // With anchorY 1 the y given is the bottom edge: the hero at (480, 500), 40 by 97, covers
        // x 460 to 500 and y 403 to 500. The placements in the tests are worked out from these
        // edges.
        r->anchorY = centred ? 0.5 : 1;
        r->setPosition(x, y);
        r->name = name;
        r->type = type;
        engine::BodyOptions o;
        o.type = body;
        // Static boxes become sensors and dynamic ones solid bodies, so a test that expects a
        // dynamic enemy to be a sensor later sees a change made by the rules.
        o.isSensor = body == engine::BodyType::Static;
        engine::addBody(*r, o);
        return r;
    }
    void began(const engine::ObjectRef& other) {
        rules_->onCollision({engine::CollisionPhase::Began, hero_.get(), other.get(), hero_, other});
    }
    void ended(const engine::ObjectRef& other) {
        // The hero is the second party here but the first in began(), so between them the rules
        // have to find the hero on either side of a contact.
        rules_->onCollision({engine::CollisionPhase::Ended, other.get(), hero_.get(), other, hero_});
    }
    std::vector<float> hearts() const {
        std::vector<float> out;
        for (const auto& heart : state.hartslives) out.push_back(heart->alpha);
        return out;
    }
    int voices() const { return static_cast<int>(game_.played(game::AudioModule::kVoice).size()); }
    engine::Vec2 heroVelocity() const { return hero_->body()->linearVelocity(); }
    // A missing key reads as -1, which keeps it apart from a stored count of 0.
    int stored(const std::string& key) { return data::read(data::RecordId::game).value(key, -1); }

    gametest::GameFixture game_;
    // These references are bound before SetUp() calls start(). They refer to the fixture's
    // pointers themselves, so they see whatever those hold later; game_ must stay declared above
    // them.
    std::unique_ptr<engine::Harness>& h_ = game_.h;
    std::shared_ptr<engine::RecordingAudioBackend>& backend_ = game_.backend;
    engine::GroupRef world_;
    engine::ObjectRef hero_;
    game::RunState state;  // the run the rules play on
    std::shared_ptr<game::CollisionModule> rules_;
    int overs_ = 0, wins_ = 0;
};

TEST_F(Rules, ABlockSensorStopsTheHeroAndTellsWhichSideItIsOn) {
    struct Case {
        double sensorDx;  // sensor x - hero x, the sensor being 100 wide
        bool left, right;
    };
    // The hero covers x 460 to 500. At +30 the sensor covers 460 to 560, its left edge level with
    // the hero's; at -30 it covers 400 to 500, level on the right. At +10 it covers 440 to 540 and
    // sticks out on both sides, so movement stops but neither side flag is set.
    for (const Case c : {Case{30, true, false}, Case{-30, false, true}, Case{10, false, false}}) {
        state.leftcollision = state.rightcollision = state.stopMovement = false;
        began(box("blockc", "", 480 + c.sensorDx, 300, 100, 200));
        EXPECT_TRUE(state.stopMovement);
        EXPECT_EQ(state.leftcollision, c.left) << c.sensorDx;
        EXPECT_EQ(state.rightcollision, c.right) << c.sensorDx;
    }
    // Leaving a block clears both flags.
    state.leftcollision = true;
    ended(box("block", "", 600, 300, 100, 100));
    EXPECT_FALSE(state.leftcollision || state.rightcollision || state.stopMovement);
}

TEST_F(Rules, LandingsResetTheJumps) {
    // On a block: the hero's bottom edge at most 12 points below the block's middle.
    struct Case {
        double blockBottom;
        bool landed;
    };
    // The first bottom edge is 538, which puts the middle of the 100 high block at 488, exactly 12
    // above the hero's feet at 500: a landing. One point higher the middle is at 487, the distance
    // is 13 and nothing is reset.
    for (const Case c : {Case{500 + 118 - 130 + 50, true}, Case{500 + 118 - 130 + 50 - 1, false}}) {
        state.countjumps = 2;
        state.singleJump = true;
        began(box("block", "", 480, c.blockBottom, 100, 100));
        EXPECT_EQ(state.countjumps == 0, c.landed) << c.blockBottom;
        // The jump count has changed by the time the contact returns, but the single-jump flag
        // needs a frame, so it is checked after the step.
        h_->step(1);
        EXPECT_EQ(!state.singleJump, c.landed) << c.blockBottom;
    }
    // On the collision floor: the jump count at 10 ms, the single-jump flag at 20 ms.
    state.countjumps = 2;
    state.singleJump = true;
    // Centred at 560 and 128 high, the floor has its top at 496, just above the hero's feet at
    // 500.
    began(box("floorc", "", 480, 560, 960, 128, engine::BodyType::Static, true));
    EXPECT_EQ(state.countjumps, 2);
    // One frame is about 16.7 ms, past the 10 ms timer but short of the 20 ms one; the second
    // frame, at about 33 ms, passes both.
    h_->step(1);
    EXPECT_EQ(state.countjumps, 0);
    EXPECT_TRUE(state.singleJump);
    h_->step(1);
    EXPECT_FALSE(state.singleJump);
}

TEST_F(Rules, PickupsGoIntoTheGameRecordAndTheirCounters) {
    auto button = engine::newRect(world_.get(), 70, 70);
    button->setPosition(40, 90);
    state.starButton = button;
    state.starnmbr = engine::newText(world_.get(), "x8", "", 30);
    data::Record r = data::read(data::RecordId::game);
    // Starting from 8, the two stars give 9 and then 10, so the counter is seen both with one
    // digit and with two, which are placed differently.
    r["stars"] = 8;
    data::write(data::RecordId::game, r);

    auto star = box("star", "", 480, 450, 30, 30);
    began(star);
    EXPECT_TRUE(star->removed());
    EXPECT_EQ(stored("stars"), 9);
    auto& count = dynamic_cast<engine::Text&>(*state.starnmbr);
    EXPECT_EQ(count.text(), "x9");
    // The button's centre is at 40 and its half width is 35, so its right edge is at 75; the text
    // starts 2 points beyond that. From two digits on, the centre is a fixed 118, whatever the
    // text's width.
    EXPECT_DOUBLE_EQ(count.x(), 40 + 35 + count.width() / 2 + 2);
    began(box("star", "", 480, 450, 30, 30));
    EXPECT_EQ(count.text(), "x10");
    EXPECT_DOUBLE_EQ(count.x(), 40 + 70 + 8);

    // A throwable counts, and moves a throw counter only where the boss stage shows one.
    const int throwed = stored("throwed");
    // No throw counter exists yet, so this contact also shows that the rule copes with the empty
    // references in the run state.
    began(box("thrower", "", 480, 450, 30, 30));
    EXPECT_EQ(stored("throwed"), throwed + 1);
    state.througherz = engine::newRect(world_.get(), 40, 40);
    state.througherz->setPosition(100, 100);
    state.througherznmbr = engine::newText(world_.get(), "x1", "", 20);
    began(box("thrower", "", 480, 450, 30, 30));
    EXPECT_EQ(dynamic_cast<engine::Text&>(*state.througherznmbr).text(), "x" + std::to_string(throwed + 2));
    EXPECT_DOUBLE_EQ(state.througherznmbr->x(), throwed + 2 < 10 ? 140 : 148);

    began(box("coin", "", 480, 450, 30, 30));
    EXPECT_EQ(stored("playerscoins"), 1);
    int collects = 0;
    for (const auto& c : backend_->calls)
        collects += c.what == "play" && c.channel == game::AudioModule::kCollect;
    // Two stars, two throwables and one coin, with one collect sound for each.
    EXPECT_EQ(collects, 5);
}

TEST_F(Rules, ARoundTrapKillsOnceAndIsHiddenForGood) {
    auto trap = box("spiker", "roundtrap", 480, 500, 60, 60);
    began(trap);
    EXPECT_EQ(overs_, 1);
    EXPECT_EQ(hearts(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(trap->removed());
    // The trap is hidden rather than removed, and its zero alpha is what remains to tell a spent
    // trap from a live one at the next contact.
    EXPECT_EQ(trap->alpha, 0.0f);
    // After a continue the hidden trap, still circling, harms no more.
    for (const auto& heart : state.hartslives) {
        // Both the alpha and the lost mark have to be put back for a heart to count as whole; the
        // gameOver callback's flags follow below, or the next contact would be ignored for the
        // wrong reason.
        heart->alpha = 1;
        heart->num.erase(game::prop::lost);  // as the run scene's continue does
    }
    state.gameIsActive = true;
    state.gameOverCalled = false;
    began(trap);
    EXPECT_EQ(overs_, 1);
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 1}));
}

TEST_F(Rules, LandingOnAHorizontalSpikeIsNoStomp) {
    // The feet at 500 are 60 above the spike's bottom edge at 560, the same distance that counts
    // as a stomp on the enemies in the next test. Here the type decides: a heart goes, with no
    // voice and no push, and the spike keeps its name until it is removed.
    auto spike = box("enemy", "spikehorizontal", 480, 560, 100, 40);
    began(spike);  // the hero's feet are well above its bottom edge
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 0.5f}));
    EXPECT_EQ(voices(), 0);
    EXPECT_EQ(heroVelocity().x, 0);
    EXPECT_EQ(spike->name, "enemy");
    h_->step(60);
    EXPECT_TRUE(spike->removed());
}

// A stomp, by the enemy's type: the turtle, the snail, the bird and the boar. The enemy drops
// its name (no rule matches it again), stops walking and flies off (the bird 10 ms later, as a
// falling body); the hero bounces and loses nothing; the enemy goes a second later.
TEST_F(Rules, AStompThrowsEachKindOfEnemyOffItsOwnWay) {
    struct Case {
        const char *type, *becomes;
        engine::BodyType body;
        double vy;    // straight up at once (0: the bird waits)
        double lift;  // moved up by this many heights
        bool bird;
    };
    const Case cases[] = {
        {"mouse", "moused", engine::BodyType::Dynamic, -300, 5, false},
        {"shadow", "shadowd", engine::BodyType::Dynamic, -300, 5, false},
        {"enemybee", "enemybeed", engine::BodyType::Static, 0, 0, true},
        {"boar", "board", engine::BodyType::Dynamic, -600, 10, false},
    };
    int hits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The bounce of the previous case leaves the hero moving at -300 and the steps carry it
        // away, so speed and place are both set again; otherwise the bounce check could pass on an
        // old value.
        hero_->body()->setLinearVelocity(0, 0);
        hero_->setPosition(480, 500);  // its feet 60 points above the enemy's bottom edge
        auto enemy = box("enemy", c.type, 480, 560, 100, 80, c.body);
        // A walking speed other than 0 makes the later check for 0 mean something.
        enemy->num[game::prop::speed] = -2;
        began(enemy);
        EXPECT_EQ(enemy->name, "");
        EXPECT_EQ(enemy->type, c.becomes);
        EXPECT_EQ(enemy->getNum(game::prop::speed), 0);
        EXPECT_TRUE(enemy->body()->isSensor());
        EXPECT_NEAR(heroVelocity().y, -300, 1e-3) << "the hero bounces";
        EXPECT_EQ(static_cast<int>(game_.played(game::AudioModule::kEnemyHit).size()), ++hits);
        // With a height of 80, a lift of 5 moves the enemy from 560 to 160 and the boar's lift of
        // 10 to -240; the bird stays at 560.
        EXPECT_NEAR(enemy->y(), 560 - c.lift * 80, 1e-3);
        EXPECT_EQ(enemy->yScale, c.bird ? 1 : -1) << "flipped, the bird only 10 ms later";
        if (!c.bird) {
            EXPECT_NEAR(enemy->body()->linearVelocity().x, 0, 1e-3);
            EXPECT_NEAR(enemy->body()->linearVelocity().y, c.vy, 1e-3);
        }
        h_->step(1);
        EXPECT_TRUE(enemy->body()->isSensor());
        if (c.bird) {
            EXPECT_EQ(enemy->body()->type(), engine::BodyType::Dynamic);
            EXPECT_NEAR(enemy->body()->linearVelocity().x, 800, 1e-3);
            EXPECT_NEAR(enemy->body()->linearVelocity().y, -600, 1e-3);
            EXPECT_EQ(enemy->yScale, -1);
        }
        // A second contact of the stomped enemy matches no rule.
        began(enemy);
        EXPECT_EQ(static_cast<int>(game_.played(game::AudioModule::kEnemyHit).size()), hits);
        // With the step above this makes 59 frames, about 983 ms, so the enemy is still there; the
        // 60th frame completes the second.
        h_->step(58);
        EXPECT_FALSE(enemy->removed());
        h_->step(1);
        EXPECT_TRUE(enemy->removed()) << "a second after the stomp";
    }
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(voices(), 0);
}

TEST_F(Rules, AnEnemyCostsAtMostOneHeartEvenWhenItsContactBeginsAgain) {
    // The enemy's bottom edge is level with the hero's feet, so this is a side hit and no stomp.
    // It stands to the right, so the push goes left, with a negative sign.
    auto turtle = box("enemy", "mouse", 560, 500, 100, 80, engine::BodyType::Dynamic);
    began(turtle);
    EXPECT_EQ(turtle->type, "moused");
    EXPECT_EQ(state.pushbackIs, -1000);
    EXPECT_NEAR(heroVelocity().x, -1000, 1e-3);
    EXPECT_EQ(voices(), 1);
    // Two frames are about 33 ms, enough for the 20 ms push to have ended.
    h_->step(2);
    EXPECT_EQ(heroVelocity().x, 0) << "the push lasts 20 ms";
    // The same body begins its contact again (its sensor switch, or a second touch).
    began(turtle);
    began(turtle);
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 0.5f}));
    // Three different enemies, each after the safe time (1.5 s, 90 frames): the third costs
    // heart 1 and ends the run.
    const int safeFrames = 90;
    // Without this wait the next enemy would fall within the safe time and cost nothing.
    h_->step(safeFrames);
    began(box("enemy", "boar", 560, 500, 100, 80, engine::BodyType::Dynamic));
    EXPECT_EQ(overs_, 0);
    h_->step(safeFrames);
    began(box("enemy", "shadow", 400, 500, 100, 80, engine::BodyType::Dynamic));
    EXPECT_EQ(state.pushbackIs, 1000) << "the enemy was behind the hero";
    EXPECT_EQ(overs_, 1);
    EXPECT_EQ(hearts(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
}

TEST_F(Rules, AfterALostHeartTheHeroIsSafeAndBlinksForASecondAndAHalf) {
    const int safeFrames = 90;  // 1.5 s of the game's 60-frame clock
    began(box("enemy", "mouse", 560, 500, 100, 80, engine::BodyType::Dynamic));
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 0.5f}));
    float lowest = 1;
    for (int i = 0; i < 30; ++i) {
        h_->step(1);
        lowest = std::min(lowest, hero_->alpha);
    }
    EXPECT_LT(lowest, 0.5f) << "the safe time blinks";
    // Another enemy and the boss within the safe time cost nothing (the push-back still comes).
    began(box("enemy", "boar", 560, 500, 100, 80, engine::BodyType::Dynamic));
    began(box("boss", "", 560, 500, 100, 80, engine::BodyType::Dynamic));
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 0.5f}));
    EXPECT_TRUE(rules_->safe());
    // 30 frames have passed, so 59 more make 89 of the 90. The contacts at frames 30 and 89 must
    // not start the safe time afresh: it still ends at frame 90, counted from the lost heart.
    h_->step(safeFrames - 30 - 1);
    EXPECT_TRUE(rules_->safe()) << "still safe in the last frame of the 1.5 s";
    began(box("enemy", "boar", 560, 500, 100, 80, engine::BodyType::Dynamic));
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 0.5f}));
    h_->step(1);
    EXPECT_FALSE(rules_->safe());
    EXPECT_EQ(hero_->alpha, 1.0f) << "whole again when the safe time ends";
    began(box("enemy", "shadow", 400, 500, 100, 80, engine::BodyType::Dynamic));
    EXPECT_EQ(hearts(), (std::vector<float>{1, 0.5f, 0.5f}));
    // A trap still takes every heart, safe time or not.
    began(box("spike", "spikes", 480, 500, 60, 40));
    EXPECT_EQ(overs_, 1);
    EXPECT_EQ(hearts(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
}

TEST_F(Rules, AHeartLostWhileTheHudFadesInStaysLost) {
    for (const auto& heart : state.hartslives) {
        heart->alpha = 0;
        // The fade waits 1000 ms and then runs for 100. The hit at frame 30, about 500 ms, comes
        // while it is still waiting, and the 80 frames after that run well past its end at 1100
        // ms. A fade left running would bring the lost heart back to 1.
        h_->engine().transitions().to(heart, engine::TransitionSpec().toAlpha(1).over(100).after(1000));
    }
    h_->step(30);
    began(box("enemy", "mouse", 560, 500, 100, 80, engine::BodyType::Dynamic));
    h_->step(80);
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 0.5f}));
}

TEST_F(Rules, StarPowerLetsEnemiesFlyOffAndOnlyTheBirdPushes) {
    state.herostar = true;
    auto turtle = box("enemy", "mouse", 560, 500, 100, 80, engine::BodyType::Dynamic);
    began(turtle);
    EXPECT_EQ(turtle->type, "moused");
    EXPECT_NEAR(turtle->body()->linearVelocity().x, 800, 1e-3);
    EXPECT_EQ(heroVelocity().x, 0);
    EXPECT_EQ(voices(), 0);
    // The bird touches from the same side as the turtle did, yet it pushes the hero and brings a
    // voice, still without costing a heart.
    auto bird = box("enemy", "enemybee", 560, 500, 100, 80);
    began(bird);
    EXPECT_NEAR(heroVelocity().x, -1000, 1e-3);
    EXPECT_EQ(voices(), 1);
    h_->step(1);
    EXPECT_EQ(bird->body()->type(), engine::BodyType::Dynamic) << "a falling body 10 ms later";
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 1}));
    h_->step(60);
    EXPECT_TRUE(turtle->removed());
    EXPECT_TRUE(bird->removed());
}

TEST_F(Rules, StompsOnTheBossCountUpAndTheLastOneWinsOnce) {
    auto& bosses = *h_->engine().modules().require<data::BossesInfo>(data::BossesInfo::kName);
    const int hits = bosses.current().hits;
    // The texts and the bar below are written for four hits, so the test stops here if the current
    // boss needs another number.
    ASSERT_EQ(hits, 4);
    auto text = engine::newText(world_.get(), "0 / 4", "", 20);
    auto bar = engine::newRect(world_.get(), 10.0 * hits, 20);
    state.bosshealth = text;
    state.bosshealthbar = bar;
    // The boss's bottom edge at 800 is 300 below the hero's feet, which makes each contact a
    // stomp. The bounce is set to -300 each time and does not add up.
    auto boss = box("boss", "", 480, 800, 200, 200, engine::BodyType::Dynamic);
    for (int i = 1; i <= hits; ++i) {
        began(boss);
        EXPECT_NEAR(heroVelocity().y, -300, 1e-3);
        EXPECT_EQ(state.bosshitson, i);
        h_->step(1);
    }
    EXPECT_EQ(text->text(), "4 / 4");
    EXPECT_EQ(bar->width(), 0);
    EXPECT_EQ(wins_, 1);
    EXPECT_TRUE(G().bossdefeated && G().bossstage);
    // A side contact: a heart and a push away from the boss.
    state.gameIsActive = true;
    state.gameOverCalled = false;
    hero_->body()->setLinearVelocity(0, 0);
    hero_->setPosition(480, 500);
    auto side = box("boss", "", 700, 500, 200, 100, engine::BodyType::Dynamic);
    began(side);
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 0.5f}));
    // The boss pushes five times as hard as an ordinary enemy, whose push is 1000.
    EXPECT_EQ(state.pushbackIs, -5000);
}

TEST_F(Rules, AfterALossOnlyEndedContactsAct) {
    state.gameOverCalled = true;
    state.gameIsActive = false;
    began(box("coin", "", 480, 450, 30, 30));
    began(box("enemy", "mouse", 560, 500, 100, 80, engine::BodyType::Dynamic));
    // The value is 0 and not -1, so the record does hold the key and the coin was really not
    // counted.
    EXPECT_EQ(stored("playerscoins"), 0);
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 1}));
    // Set by hand, so that the false below can come only from the ended contact, which still has
    // to free the hero once the run is over.
    state.rightcollision = true;
    ended(box("block", "", 600, 300, 100, 100));
    EXPECT_FALSE(state.rightcollision);
}

TEST_F(Rules, ProjectilesAndSceneryMatchNoRule) {
    // The boxes lie right over the hero, so it is the name and not the distance that keeps the
    // rules quiet.
    for (const char* name : {"bullet", "bossbullet", "enviroment", "floor"})
        began(box(name, "", 480, 500, 40, 40));
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(overs_ + wins_, 0);
    EXPECT_EQ(backend_->lines("play").size(), 0u);
}

TEST_F(Rules, RemovingTheRulesCancelsEveryPendingStep) {
    state.countjumps = 2;
    began(box("floorc", "", 480, 560, 960, 128, engine::BodyType::Static, true));
    auto turtle = box("enemy", "mouse", 560, 500, 100, 80, engine::BodyType::Dynamic);
    began(turtle);
    EXPECT_GT(rules_->pendingSteps(), 0u);
    rules_->removecollision();
    EXPECT_EQ(rules_->pendingSteps(), 0u);
    EXPECT_EQ(h_->engine().physics().collisionListenerCount(), 0u);
    // 90 frames are 1.5 s, longer than the floor's 10 and 20 ms timers and the one second after
    // which a hit enemy goes. A step that survived would have reset the count or removed the
    // turtle by now.
    h_->step(90);
    EXPECT_EQ(state.countjumps, 2);
    EXPECT_FALSE(turtle->removed());
}

}  // namespace
