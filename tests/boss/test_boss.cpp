// The boss stage headless: which boss each level brings, stomps that beat it, a hero that loses,
// a throw, and leaving the stage (also mid-fight) with nothing left running. Touches go through
// the engine's input; collisions with the boss go through the collision rules' own listener.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "data/bossesinfo.h"
#include "data/records.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/savecodec.h"
#include "engine/scenes.h"
#include "engine/sprite.h"
#include "engine/testing.h"
#include "engine/text.h"
#include "gamefixture.h"
#include "picture.h"
#include "globals.h"
#include "levelformat/levelcache.h"
#include "modules/audiomodule.h"
#include "modules/bossbuilder.h"
#include "modules/collisionmodule.h"
#include "modules/controllermoduleboss.h"
#include "modules/enemiesbuilder.h"
#include "modules/levelbuilder.h"
#include "modules/trapsbuilder.h"
#include "registry.h"
#include "scenes/boss1.h"
#include "scenes/gameover.h"
#include "scenes/gamewon.h"
#include "scenes/menu.h"
#include "../runscene/showing_run.h"
#include "libraries/props.h"

namespace {

namespace data = game::data;
namespace levels = game::levels;
using game::G;
using runfixture::showingRun;

// Fixture for the boss fight. A test sets the stored records and the arena fields first and then
// calls enter(), because the builders read both while the stage is being built. After that it
// reads results from showingRun(), from G() and from the fight's modules, which exist just while
// the stage is loaded. Tests that run several levels return to scenes.menu between rounds, so that
// the next entry builds a new fight.
class Boss : public ::testing::Test, public gametest::GameFixture {
protected:
    // A reference to the fixture's own counter, so a test reads the current number of menu entries
    // from it and not the one from the start.
    int& menuEntries = entries("scenes.menu");
    // Read when the builders are made, not in SetUp, so a test can still clear it in its first
    // line as long as that comes before the stage is entered.
    bool emptyArena = true;                       // the arena without the level's enemies and traps
    std::vector<levels::LevelItem> arenaEnemies;  // what an empty arena holds all the same

    void SetUp() override {
        gametest::Options o;
        o.passPhrase = "test-only:bossstage/phrase#2";
        o.introOver = true;
        o.reservedChannels = 1;
        o.standIns = {"scenes.menu"};
        o.standInsLeave = true;
        o.leaveTo = "scenes.menu";
        // The lambdas capture this and look at emptyArena and arenaEnemies when a factory runs.
        // Copying the two fields here would freeze them at their initial values, since tests
        // change them after SetUp has returned.
        o.prepare = [this](gametest::GameFixture&) {
            // The return type is written out because one return is a braced list, from which a
            // lambda cannot deduce its type.
            auto content = [this](int n) -> levels::LevelLoad {
                if (emptyArena) {
                    levels::Level lv;
                    lv.screenBounds = {0, 20000};
                    lv.enemies = arenaEnemies;
                    // Each call builds its own level and hands it over as shared const data, so
                    // the enemy and the trap builder share nothing that one could change under the
                    // other.
                    return {std::make_shared<const levels::Level>(std::move(lv)), ""};
                }
                return levels::levelCache().requireLevel(n);
            };
            cache().define(game::EnemiesBuilder::kName, [content] {
                // The level number is read inside the factory, so a builder made for a later fight
                // follows the record as it is then. Read outside, the number from the start would
                // serve every fight of a test.
                const int n = game::readCurrentLevel();
                return std::make_shared<game::EnemiesBuilder>(n, content(n));
            });
            cache().define(game::TrapsBuilder::kName, [content] {
                const int n = game::readCurrentLevel();
                return std::make_shared<game::TrapsBuilder>(n, content(n));
            });
        };
        start(o);
    }
    void TearDown() override { stop(); }

    // Enters the stage for `level` (no effect) and steps until the fight is set up.
    void enter(int level) {
        // The record has to be written before the scene change, because the builders take their
        // level from it. The two steps then let the stage come up, so a test that counts frames
        // from here has already used two of the 66 before the controls show.
        store(data::RecordId::level, "currentlevel", level);
        h->engine().scenes().gotoScene(game::Boss1Scene::kName);
        h->step(2);
        // The hero out of the boss's way (it walks to the centre, where the hero starts).
        if (showingRun().hero) showingRun().hero->setX(120);
    }
    // Gives null when no builder is loaded, and boss() passes that on as a null object, so both
    // can be asked outside a fight. require() is reached just for a module that is already there.
    std::shared_ptr<game::BossBuilder> builder() const {
        auto& cache = h->engine().modules();
        return cache.isLoaded(game::BossBuilder::kName)
                   ? cache.require<game::BossBuilder>(game::BossBuilder::kName)
                   : nullptr;
    }
    std::shared_ptr<game::CollisionModule> rules() const {
        return h->engine().modules().require<game::CollisionModule>(game::CollisionModule::kName);
    }
    engine::ObjectRef boss() const { return builder() ? builder()->boss() : nullptr; }
    // One contact of the hero with the boss, from above (a stomp) or from the side.
    void touchBoss(bool fromAbove) {
        // Holds a strong reference for the whole call, so the raw pointer put into the event stays
        // valid even if the rules let go of the boss while they handle the contact. A failed
        // assertion here leaves this helper alone; the calling test goes on.
        auto b = boss();
        ASSERT_TRUE(b && showingRun().hero);
        // y is measured at the foot and grows downward, so y - height is the boss's top: the
        // hero's foot on it makes a stomp, while equal feet make a side contact. The hero stands
        // 40 points left of the boss's x in both cases.
        showingRun().hero->setPosition(b->x() - 40, fromAbove ? b->y() - b->height() : b->y());
        engine::CollisionEvent e;
        e.phase = engine::CollisionPhase::Began;
        e.object1 = showingRun().hero.get();
        e.object2 = b.get();
        e.weak1 = showingRun().hero;
        e.weak2 = b;
        // The listener is called directly, without a physics step, so hits, hearts and the health
        // bar can be checked on the very next line. What the rules put on a timer still needs a
        // step.
        rules()->onCollision(e);
    }
    // Counts what the channel has played since the fixture began recording, so tests note the
    // number first and compare the difference.
    int plays(int channel) const { return static_cast<int>(played(channel).size()); }
    int bullets() const {
        // Adds a bool per child, so 1 for a bullet still in play and 0 for others or for one
        // already removed. Without a hero group the count is 0.
        int n = 0;
        if (showingRun().heroGroup)
            for (const auto& o : showingRun().heroGroup->children())
                n += !o->removed() && o->name == "bullet";
        return n;
    }
    // The boss controller of the fight on show.
    std::shared_ptr<game::ControllerModuleBoss> controls() const {
        return h->engine().modules().require<game::ControllerModuleBoss>(game::ControllerModuleBoss::kName);
    }
    // Takes the control's centre at the moment of the press. The finger number tells simultaneous
    // touches apart, so release() must be given the same one, and a test that holds the steering
    // sensor with finger 2 has to press with another.
    void press(const engine::ObjectRef& o, int finger = 1) {
        const engine::Vec2 p = engine::Harness::centreOf(*o);
        h->touch(engine::TouchPhase::Began, p.x, p.y, finger);
    }
    void release(const engine::ObjectRef& o, int finger = 1) {
        const engine::Vec2 p = engine::Harness::centreOf(*o);
        h->touch(engine::TouchPhase::Ended, p.x, p.y, finger);
    }
};

TEST_F(Boss, EachLevelBringsItsBossAndAnyOtherLevelBoss1) {
    struct Case {
        int level, chosen, boss, hits;
        const char* sheet;
        bool logged;
    };
    // Levels 3, 6, 9 and 12 choose bosses 1 to 4. Levels 1 and 7 choose number 5, for which boss 1
    // fights with its 4 hits and its sheet, and that replacement has to leave a line in the log.
    const Case cases[] = {
        {3, 1, 1, 4, "franboss.png", false},   {6, 2, 2, 6, "bosshands.png", false},
        {9, 3, 3, 9, "shieldboss.png", false}, {12, 4, 4, 24, "hatboss.png", false},
        {1, 5, 1, 4, "franboss.png", true},    {7, 5, 1, 4, "franboss.png", true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a line logged for level 1 cannot pass for one from level 7.
        log.clear();
        enter(c.level);
        auto b = builder();
        ASSERT_TRUE(b) << c.level;
        EXPECT_EQ(b->chosenNumber(), c.chosen) << c.level;
        EXPECT_EQ(b->bossNumber(), c.boss) << c.level;
        auto roster = h->engine().modules().require<data::BossesInfo>(data::BossesInfo::kName);
        EXPECT_EQ(roster->bossessettings.nowfrombosses, c.boss) << c.level;
        EXPECT_EQ(roster->current().hits, c.hits) << c.level;
        EXPECT_EQ(std::filesystem::path(b->entry().imagesheet).filename(), c.sheet) << c.level;
        ASSERT_TRUE(showingRun().bosshealthbar);
        // The bar is 10 points wide per hit left, so it starts at 40 for boss 1 and at 240 for
        // boss 4 with its 24 hits.
        EXPECT_EQ(showingRun().bosshealthbar->width(), 10.0 * c.hits) << c.level;
        auto* s = dynamic_cast<engine::Sprite*>(boss().get());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->sequence(), "walk") << c.level;
        EXPECT_EQ(s->name, "boss");
        EXPECT_TRUE(s->body());
        bool sawLine = false;
        for (const auto& l : log) sawLine |= l.find("boss 1 fights") != std::string::npos;
        EXPECT_EQ(sawLine, c.logged) << c.level;
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

TEST_F(Boss, Boss1TurnsAtTheCentreAndNearTheRightEdgeOnly) {
    enter(3);
    auto b = boss();
    const double w = b->width();
    // Starting values beyond any real position, so the first step replaces both.
    double minX = 1e9, maxX = -1e9;
    int turns = 0, dir = builder()->direction();
    for (int i = 0; i < 400; ++i) {
        h->step(1);
        minX = std::min(minX, b->x());
        maxX = std::max(maxX, b->x());
        // A turn is a change of direction between two frames. The comma keeps both updates under
        // the one condition; with a semicolon dir would be refreshed each frame outside the if,
        // which is harmless here but hides that the two belong together.
        if (builder()->direction() != dir) ++turns, dir = builder()->direction();
    }
    EXPECT_GE(turns, 2);
    // Both limits allow one walking step of 4 points, because the boss may pass the turning point
    // by a step before it turns. The 1e-6 is for rounding.
    EXPECT_GE(minX, G().cx - 4 - 1e-6);
    EXPECT_LE(maxX, G().acw - w / 8 + 4 + 1e-6);
    // The bar keeps 10 points above the boss's top, placed before the tick's step.
    EXPECT_NEAR(showingRun().bosshealthbar->y(), b->y() - b->height() - 10, 1e-3);
    // The bar is put over the boss before the boss takes its step, so while it walks the two are
    // one step of 4 points apart, on the side that depends on the direction.
    EXPECT_NEAR(std::abs(showingRun().bosshealthbar->x() - b->x()), 4, 1e-3);
}

TEST_F(Boss, EnoughStompsBeatTheBossAndTheWonScreenSlidesIn1800msLater) {
    for (const int level : {3, 12}) {
        enter(level);
        // The controls are shown 66 frames after the stage is built. With the two frames of
        // enter() this makes 72, so the fight is running; before that, contacts cost the hero
        // nothing and the boss stays put.
        h->step(70);
        const int hits = builder()->entry().hits;
        // Stomps one frame apart count separately here. For boss 1 the text runs from 1 / 4 to 4 /
        // 4 while the bar shrinks through 30, 20 and 10 to 0.
        for (int i = 1; i <= hits; ++i) {
            touchBoss(true);
            EXPECT_EQ(showingRun().bosshitson, i);
            EXPECT_EQ(dynamic_cast<engine::Text*>(showingRun().bosshealth.get())->text(),
                      std::to_string(i) + " / " + std::to_string(hits));
            EXPECT_EQ(showingRun().bosshealthbar->width(), 10.0 * (hits - i));
            // No step after the last stomp, or the 10 ms timer that decides the fight would fire
            // before the check that it has not yet done so.
            if (i < hits) h->step(1);
        }
        EXPECT_FALSE(G().bossdefeated) << "decided 10 ms after the last stomp";
        // One frame at 60 a second is 16.7 ms, longer than the 10 ms wait, so the decision falls
        // in the very next frame.
        const int toWin = framesUntil([] { return G().bossdefeated; }, 5);
        EXPECT_EQ(toWin, 1);
        EXPECT_TRUE(G().bossstage);
        EXPECT_TRUE(showingRun().gameOverCalled);
        EXPECT_FALSE(showingRun().movementAllowed);
        const double x = boss()->x();
        h->step(10);
        EXPECT_EQ(boss()->x(), x) << "a beaten boss stands";
        const int toChange = framesUntil([&] { return current() == game::GameWonScene::kName; }, 200);
        // 1800 ms are 108 frames, of which 10 were already stepped to see that the boss stands.
        // The 2 frames of tolerance cover where in a frame the timers start and end.
        EXPECT_NEAR(toChange, 108 - 10, 2);
        EXPECT_TRUE(h->engine().scenes().effectRunning()) << "slides in";
        // Lets the slide finish; the old stage is unloaded by then, which the second fight needs
        // in order to start from nothing.
        h->step(30);
        EXPECT_FALSE(h->engine().scenes().loaded(game::Boss1Scene::kName));
        // A second fight, without a restart: the boss walks again (once the controls are shown).
        enter(level);
        h->step(70);
        const double x2 = boss()->x();
        h->step(5);
        EXPECT_NE(boss()->x(), x2) << level;
        // The hit count has to start at 0 again, or the second boss would fall after fewer stomps.
        EXPECT_EQ(showingRun().bosshitson, 0);
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

TEST_F(Boss, AHeroKilledFadesAndGoesToTheLostScreen1400msLater) {
    enter(3);
    h->step(70);
    const int voices = plays(game::AudioModule::kVoice);
    for (int i = 0; i < 3; ++i) {
        touchBoss(false);
        // Leaves right at the third contact, so no extra frames pass between the loss and the
        // counting of frames below.
        if (i == 2) break;
        showingRun().hero->setX(120);  // out of the boss's way again until the safe time is over
        h->step(90);                   // 1.5 s
    }
    ASSERT_TRUE(showingRun().gameOverCalled);
    EXPECT_EQ(plays(game::AudioModule::kVoice), voices + 4) << "three ouch voices, then the loss cue";
    // Two flags with different jobs: gameIsActive ends with the hero's loss, while G().gameActive
    // stays on and keeps the boss walking. Clearing the second one here would freeze the boss as a
    // pause does.
    EXPECT_FALSE(showingRun().gameIsActive);
    EXPECT_TRUE(G().gameActive) << "the boss goes on moving";
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(showingRun().hero.get())->sequence(), "herolose");
    const double x = boss()->x();
    h->step(30);
    EXPECT_NE(boss()->x(), x) << "after a loss the boss walks on";
    const int toChange = framesUntil([&] { return current() == game::GameOverScene::kName; }, 400);
    // Counted from the third contact: 60 frames, then 84 for the 1400 ms. 30 of these 144 were
    // stepped above, so about 114 are left for framesUntil to find.
    EXPECT_NEAR(30 + toChange, 60 + 84, 3);
    EXPECT_FALSE(G().bossstage);
}

TEST_F(Boss, AHeroNeverSteeredLosesAHeartNoFasterThanOnePerSafeTime) {
    const int safeFrames = 90;  // 1.5 s
    for (const int level : {3, 6, 9, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        store(data::RecordId::level, "currentlevel", level);
        // Done without enter(), because that moves the hero to x 120 and this test needs it in the
        // boss's path.
        h->engine().scenes().gotoScene(game::Boss1Scene::kName);
        h->step(2);             // the hero stays where it was built, in the boss's way
        std::vector<int> lost;  // frames at which a heart went
        bool blinkedMeanwhile = false;
        // At most 900 frames, 15 s, and it stops at the loss of the fight, since no further heart
        // can be timed after that.
        for (int frame = 0; frame < 900 && !showingRun().gameOverCalled; ++frame) {
            h->step(1);
            int dimmed = 0;
            // Counts hearts marked as lost. If the count rises by two in one frame, the loop below
            // notes that frame twice, and the gap of 0 then fails the comparison with safeFrames.
            for (const auto& heart : showingRun().hartslives) dimmed += heart->getNum(game::prop::lost) != 0;
            while (static_cast<int>(lost.size()) < dimmed) lost.push_back(frame);
            // Looks for a dimmed hero well inside the safe time, 10 frames clear of both ends, so
            // that neither the contact itself nor the end of the blinking decides the result. One
            // such frame is enough.
            if (!lost.empty() && frame - lost.back() > 10 && frame - lost.back() < safeFrames - 10 &&
                showingRun().hero->alpha < 0.5f)
                blinkedMeanwhile = true;
        }
        for (std::size_t i = 1; i < lost.size(); ++i)
            EXPECT_GE(lost[i] - lost[i - 1], safeFrames) << "heart " << i + 1 << " went too soon";
        // With fewer than two hearts lost, the last loss may have come too late in the run to see
        // the blinking, so it is not asked for.
        if (lost.size() >= 2) {
            EXPECT_TRUE(blinkedMeanwhile) << "the safe time shows as blinking";
        }
        // Without this check a boss that misses the hero would pass the test, because the
        // comparison of gaps has nothing to compare when fewer than two hearts are lost.
        EXPECT_FALSE(lost.empty()) << "the boss does reach a hero that stands in its way";
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

// The controls fade in over 100 ms after 1000 ms: 66 frames in which the player cannot act. The
// fight waits as in a pause: the boss walks on the spot and nothing costs the hero a heart, even
// the boss pressed against it; from the frame the controls are shown the boss walks and hurts.
TEST_F(Boss, NothingHurtsTheHeroBeforeTheControlsAreShown) {
    for (const int level : {3, 6, 9, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        store(data::RecordId::level, "currentlevel", level);
        h->engine().scenes().gotoScene(game::Boss1Scene::kName);
        h->step(1);  // the stage is built: the hero stands where it was made, at the centre
        const engine::ObjectRef jump = showingRun().jumpButton;
        ASSERT_TRUE(jump && boss());
        const double startX = boss()->x(), startY = boss()->y();
        const int voices = plays(game::AudioModule::kVoice);
        auto heartsLost = [&] {
            int n = 0;
            for (const auto& heart : showingRun().hartslives) n += heart->getNum(game::prop::lost) != 0;
            return n;
        };
        int frame = 1;  // frames since the stage was built
        for (; frame < 90; ++frame) {
            // The contact is forced once in the waiting time, because the boss standing still
            // might not reach the hero by itself. The hero's position is put back so that the rest
            // of the wait runs as if nothing had moved it.
            if (frame == 30) {  // the boss against the hero's side, then the hero back in place
                const engine::Vec2 at{showingRun().hero->x(), showingRun().hero->y()};
                touchBoss(false);
                showingRun().hero->setPosition(at.x, at.y);
            }
            h->step(1);
            // Leaves before the assertions below: in the frame that shows the controls the boss
            // may already move, so it must not be held to its starting place there.
            if (jump->alpha >= 0.6f) break;  // shown
            ASSERT_EQ(heartsLost(), 0) << "frame " << frame;
            ASSERT_EQ(boss()->x(), startX) << "frame " << frame;
            if (level == 6) {
                ASSERT_NEAR(boss()->y(), startY, 1) << "a flyer hangs where it starts";
            }
        }
        // Breaking at 65 means 65 steps in this loop. With the step that built the stage that is
        // 66 frames, or 1100 ms at 60 a second. If the button never shows, the loop runs out at 90
        // and this fails.
        EXPECT_EQ(frame, 65) << "1000 ms and 100 ms of fade after the frame it was built in";
        EXPECT_EQ(plays(game::AudioModule::kVoice), voices) << "no ouch";
        // Either direction of movement will do: boss 2 may still have its starting x while it
        // flies, so a change in height of more than 5 points counts as well.
        EXPECT_TRUE(boss()->x() != startX || std::abs(boss()->y() - startY) > 5)
            << "the fight goes on once the controls show (boss 2 flies first)";
        touchBoss(false);
        EXPECT_EQ(heartsLost(), 1) << "and the boss hurts from then on";
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

// Boss 4 shoots once at each turn of its patrol: the projectile starts flush with the side of
// the boss that faces its new way, keeps the boss's middle height and flies that way at 10 points
// a tick, 2.5 times the boss's walk.
TEST_F(Boss, Boss4ShootsOncePerTurnFromItsFacingSide) {
    enter(12);
    h->step(70);  // the controls shown: the fight is on
    auto b = boss();
    const double w = b->width(), h4 = b->height(), r = game::BossBuilder::kBulletRadius;
    // The boss's projectile is kept among the children of buttonsGroup, unlike the hero's, which
    // bullets() finds in heroGroup.
    auto projectiles = [&] {
        std::vector<engine::ObjectRef> out;
        for (const auto& o : showingRun().buttonsGroup->children())
            if (!o->removed() && o->name == "bossbullet") out.push_back(o);
        return out;
    };
    int turns = 0, shots = 0, dir = builder()->direction();
    engine::ObjectRef flying;
    double lastX = 0;
    for (int frame = 0; frame < 700; ++frame) {
        h->step(1);
        if (builder()->direction() != dir) ++turns, dir = builder()->direction();
        const auto now = projectiles();
        ASSERT_LE(now.size(), 1u) << "one projectile at a time";
        // A new shot is recognised by being a different object. flying keeps the previous one
        // alive, so a new projectile cannot get its address and be taken for it.
        if (!now.empty() && now[0] != flying) {
            ++shots;
            flying = now[0];
            SCOPED_TRACE("shot " + std::to_string(shots));
            EXPECT_EQ(shots, turns) << "made in the tick after the turn";
            // Made flush with the facing side, then moved once in this same tick.
            EXPECT_NEAR(flying->x(), b->x() + dir * (w / 2 - r) + dir * 10, 0.05);
            EXPECT_NEAR(flying->y(), b->y() - h4 / 2, 0.05) << "at the boss's middle height";
        } else if (!now.empty()) {
            // Compared with the position of the frame before: at 10 points a tick, lastX 500 has
            // to become 510 when the boss heads right and 490 when it heads left.
            EXPECT_NEAR(flying->x() - lastX, 10 * dir, 0.05) << "its way is the boss's";
        }
        if (!now.empty()) lastX = flying->x();
    }
    EXPECT_GE(turns, 4);
    EXPECT_EQ(shots, turns);
}

// Boss 2 flies first, held at the flight guide's height, for its drawn number of ticks plus one:
// 201 to 401 ticks; then it walks and drops to the floor.
TEST_F(Boss, Boss2FliesFor201To401TicksThenWalks) {
    std::set<int> lengths;
    // Each seed gives one fight. The set keeps distinct flight lengths, so six fights need at
    // least four different ones, which leaves room for two chance repeats.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded before the stage is entered, because the length of the flight is drawn for the
        // fight and a later seed could miss the draw.
        game::seedBossRandom(seed);
        enter(6);
        const int toControls = framesUntil([] { return showingRun().controlsShown; }, 90);
        ASSERT_GT(toControls, 0);
        ASSERT_FALSE(builder()->walking());
        // Its first active tick ran in the frame the controls came.
        int ticks = 1;
        // The bound of 500 ends the loop for a boss that keeps flying, and the upper limit of 401
        // then reports it.
        while (!builder()->walking() && ticks < 500) {
            h->step(1);
            ++ticks;
            // Held at the guide's height, but where the guide dips below the floor's top.
            if (!builder()->walking() && builder()->guide()->y() < G().bottom - 128 - 60) {
                ASSERT_NEAR(boss()->y(), builder()->guide()->y(), 0.5) << "held at the guide's height";
            }
        }
        EXPECT_GE(ticks, 201);
        EXPECT_LE(ticks, 401);
        lengths.insert(ticks);
        const double x = boss()->x();
        // A second and a half for the fall from the flight's height; the next 10 frames then show
        // that the height no longer changes.
        h->step(90);
        EXPECT_NE(boss()->x(), x) << "it walks";
        const double restY = boss()->y();
        h->step(10);
        EXPECT_NEAR(boss()->y(), restY, 0.5) << "resting";
        EXPECT_GT(restY, G().bottom - 128) << "on the floor (its shape ends above its frame's foot)";
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
    EXPECT_GE(lengths.size(), 4u) << "drawn afresh for each fight";
}

// Boss 3 hops: an upward push every second of play, none while the game is paused.
TEST_F(Boss, Boss3HopsOnceASecondAndNotWhilePaused) {
    enter(9);
    h->step(70);
    // The resting height, taken a few frames after the controls show and so well before the first
    // hop, which comes a second into play.
    const double floorY = boss()->y();
    auto takeOffs = [&](int frames) {
        int n = 0;
        // Starts from the present state, so a hop already in the air is not counted as a new
        // take-off.
        bool up = boss()->y() < floorY - 2;
        for (int i = 0; i < frames; ++i) {
            h->step(1);
            const bool nowUp = boss()->y() < floorY - 2;
            // Counts the change from down to up, not the frames in the air: a hop of 20 frames
            // above the line adds 1. The 2 point margin keeps small movements at rest from
            // counting.
            n += nowUp && !up;
            up = nowUp;
        }
        return n;
    };
    const int hops = takeOffs(300);
    // At one push a second, 300 frames hold about five hops; one more or less depends on where in
    // the rhythm the counting begins.
    EXPECT_GE(hops, 4) << "five seconds";
    EXPECT_LE(hops, 6);
    G().gameActive = false;
    h->step(60);  // a hop under way lands
    EXPECT_EQ(takeOffs(180), 0) << "paused";
    G().gameActive = true;
    EXPECT_GE(takeOffs(120), 1);
}

// While the game is paused every boss stands (a flyer is no longer held and drops); when play
// resumes it moves on, a flyer back at its guide's height.
TEST_F(Boss, APausedFightStopsTheBoss) {
    for (const int level : {3, 6, 9, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        enter(level);
        h->step(100);
        // A flyer is paused high up, with room to drop.
        if (level == 6) {
            // Waits for the guide to climb above y 300. Lower down, the boss could meet the floor
            // before it had dropped the 100 points asked for below.
            ASSERT_GT(framesUntil([&] { return builder()->guide()->y() < 300; }, 200), 0);
        }
        G().gameActive = false;
        // Two frames for the pause to take hold before the positions are noted, so a step still
        // under way does not count as movement.
        h->step(2);
        // A boss that does not fly may have no guide; the 0 then stands in and is not looked at,
        // as the guide's checks run for level 6 alone.
        const double x = boss()->x(), guideY = builder()->guide() ? builder()->guide()->y() : 0;
        h->step(90);
        EXPECT_EQ(boss()->x(), x);
        if (level == 6) {
            EXPECT_EQ(builder()->guide()->y(), guideY) << "the flight stands still";
            EXPECT_GT(boss()->y(), guideY + 100) << "and the boss drops";
        }
        // The boss stands, so the one-step gap seen while it walks is gone and bar and boss share
        // the same x.
        EXPECT_NEAR(showingRun().bosshealthbar->x(), boss()->x(), 1e-3) << "the bar keeps over it";
        G().gameActive = true;
        h->step(2);
        if (level == 6) EXPECT_NEAR(boss()->y(), builder()->guide()->y(), 0.5);
        else EXPECT_NE(boss()->x(), x);
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

TEST_F(Boss, ThrowMakesOneProjectileSpendsOneThrowAndPlaysTheThrowSound) {
    // Stored before the stage is entered, so the fight starts with three throws and one throw
    // leaves 2 in the record and x2 on screen.
    store(data::RecordId::game, "throwed", 3);
    enter(3);
    h->step(70);
    const int before = plays(game::AudioModule::kThrow);
    press(controls()->actionButton());
    EXPECT_EQ(bullets(), 1);
    // Picks the projectile out by name. There is just one at this point, so it does not matter
    // that the loop keeps the last match.
    engine::ObjectRef meat;
    for (const auto& o : showingRun().heroGroup->children())
        if (o->name == "bullet") meat = o;
    ASSERT_TRUE(meat && meat->body());
    EXPECT_EQ(meat->body()->options().filter.categoryBits, 4);
    // 11 is 1 + 2 + 8, so the projectile's own category 4 is not in its mask.
    EXPECT_EQ(meat->body()->options().filter.maskBits, 11);
    EXPECT_EQ(plays(game::AudioModule::kThrow), before + 1);
    // The fallback of -1 is no possible count here, so a missing field fails the check and cannot
    // look like a right one.
    EXPECT_EQ(data::read(data::RecordId::game).value("throwed", -1), 2);
    EXPECT_EQ(dynamic_cast<engine::Text*>(showingRun().througherznmbr.get())->text(), "x2");
    release(controls()->actionButton());
    press(controls()->actionButton());  // within 200 ms: locked
    release(controls()->actionButton());
    EXPECT_EQ(bullets(), 1);
    // 13 frames are about 217 ms, just past the 200 ms lock that swallowed the press before. 12
    // frames would be exactly 200 ms and could fall on either side.
    h->step(13);
    press(controls()->actionButton());
    release(controls()->actionButton());
    EXPECT_EQ(bullets(), 2);
    EXPECT_EQ(data::read(data::RecordId::game).value("throwed", -1), 1);
}

TEST_F(Boss, LeavingMidFightLeavesNoTimerListenerOrPhysics) {
    auto& eng = h->engine();
    for (const int level : {3, 6, 9, 12}) {
        store(data::RecordId::game, "stars", 2);
        store(data::RecordId::game, "throwed", 2);
        // Taken before the stage is entered, because the engine may have listeners of its own;
        // leaving has to bring the number back to this and not to 0.
        const std::size_t listeners = eng.frameListenerCount();
        enter(level);
        h->step(70);
        // A finger steering right, a star running, a projectile in flight.
        const engine::Vec2 s = engine::Harness::centreOf(*controls()->leftrightButtonSensor());
        h->touch(engine::TouchPhase::Began, s.x + 60, s.y, 2);
        h->step(5);
        EXPECT_TRUE(showingRun().moveTimer.active());
        press(showingRun().starButton, 3);
        EXPECT_TRUE(showingRun().herostar);
        press(controls()->actionButton(), 4);
        h->step(level == 12 ? 120 : 30);
        // A weak reference, so that the test itself does not keep the bar alive. If it has not
        // expired after leaving, a timer, listener or module still owns it.
        const engine::WeakObject bar = showingRun().bosshealthbar;
        ASSERT_FALSE(bar.expired());
        eng.scenes().gotoScene("scenes.menu", engine::SceneEffect::fade, 200);
        // 20 frames are about 333 ms, which goes past the 200 ms given for the fade.
        h->step(20);
        EXPECT_EQ(current(), "scenes.menu") << level;
        EXPECT_FALSE(eng.physics().isStarted()) << level;
        EXPECT_EQ(eng.timers().size(), 0u) << level;
        EXPECT_EQ(eng.frameListenerCount(), listeners) << level;
        EXPECT_FALSE(eng.modules().isLoaded(game::BossBuilder::kName));
        EXPECT_FALSE(eng.modules().isLoaded(game::ControllerModuleBoss::kName));
        EXPECT_FALSE(eng.modules().isLoaded(data::BossesInfo::kName));
        EXPECT_FALSE(eng.modules().isLoaded(game::CollisionModule::kName));
        EXPECT_FALSE(eng.scenes().loaded(game::Boss1Scene::kName));
        EXPECT_FALSE(G().bossstage);
        EXPECT_TRUE(bar.expired()) << "nothing of the fight holds its health bar";
        // The finger went down in a scene that no longer exists. Lifting it must do no harm, and
        // it leaves the steering finger free for the next level.
        h->touch(engine::TouchPhase::Ended, s.x + 60, s.y, 2);
        h->step(2);
    }
}

TEST_F(Boss, HomeDuringTheWinWaitLeadsToTheMenuOnly) {
    enter(3);
    h->step(70);
    for (int i = 0; i < 4; ++i) {
        touchBoss(true);
        h->step(1);
    }
    // A few frames for the 10 ms decision to fall, while the 108 frame wait for the won screen has
    // barely begun.
    h->step(5);
    ASSERT_TRUE(G().bossdefeated);
    auto home = engine::Harness::centreOf(
        *dynamic_cast<game::Boss1Scene&>(*h->engine().scenes().current()).homeButton());
    h->tap(home.x, home.y);
    // Longer than the 108 frames of the win wait, so a timer that survived the tap would have
    // changed the scene by now. The single menu entry shows that the menu was not left and entered
    // again.
    h->step(200);
    EXPECT_EQ(current(), "scenes.menu");
    EXPECT_EQ(menuEntries, 1);
    EXPECT_FALSE(G().bossstage);
}

TEST_F(Boss, SteeringHeldMovesTheHeroToItsLimitAndLiftingStopsIt) {
    struct Case {
        double dx;  // from the sensor's centre
        const char* side;
        double scale;
    };
    // Steering right goes with a negative x scale, so the hero's picture is mirrored for that
    // side.
    for (const Case c : {Case{60, "right", -0.65}, Case{-60, "left", 0.65}}) {
        enter(3);
        h->step(70);
        // Without this the 400 frames of steering would bring contacts with the boss, and a lost
        // fight would stop the hero before it reached its limit.
        builder()->removeboss();  // the arena to the hero alone
        showingRun().hero->setX(G().cx);
        const engine::Vec2 s = engine::Harness::centreOf(*controls()->leftrightButtonSensor());
        h->touch(engine::TouchPhase::Began, s.x + c.dx, s.y, 2);
        EXPECT_EQ(showingRun().moveSide, c.side);
        EXPECT_EQ(showingRun().hero->xScale, c.scale);
        EXPECT_EQ((c.dx > 0 ? controls()->rightButton() : controls()->leftButton())->alpha, 1.0f);
        h->step(400);
        const double w = showingRun().hero->width();
        if (c.dx > 0) {
            // On the right the hero may end up to one step of runSpeed past the limit, as its last
            // step can start just short of it. On the left it ends at exactly 0.
            EXPECT_GE(showingRun().hero->x(), G().acw - w / 2 - 1e-3);
            EXPECT_LE(showingRun().hero->x(), G().acw - w / 2 + G().runSpeed + 1e-3);
        } else {
            EXPECT_EQ(showingRun().hero->x(), 0);
        }
        // The other parts of the hero are moved along with it, so a difference here would show
        // them coming apart from its body.
        EXPECT_NEAR(showingRun().heroh->x(), showingRun().hero->x(), 1e-9);
        EXPECT_NEAR(showingRun().herol->y(), showingRun().hero->y(), 1e-9) << "no legs offset in the stage";
        h->touch(engine::TouchPhase::Ended, s.x + c.dx, s.y, 2);
        EXPECT_FALSE(showingRun().moving);
        EXPECT_FALSE(showingRun().moveTimer.active());
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(showingRun().hero.get())->sequence(), "stand");
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

TEST_F(Boss, AStarLastsTwentySecondsAndASecondPressMeanwhileSpendsNothing) {
    store(data::RecordId::game, "stars", 2);
    enter(3);
    h->step(70);
    press(showingRun().starButton);
    release(showingRun().starButton);
    EXPECT_TRUE(showingRun().herostar);
    EXPECT_EQ(data::read(data::RecordId::game).value("stars", -1), 1);
    press(showingRun().starButton);
    release(showingRun().starButton);
    // Still 1 after the second press: the first took one of the two stars, and a press while the
    // star runs must not take the other.
    EXPECT_EQ(data::read(data::RecordId::game).value("stars", -1), 1);
    // Side contacts cost no heart meanwhile.
    touchBoss(false);
    EXPECT_EQ(showingRun().hartslives[2]->alpha, 1.0f);
    h->step(1199);
    EXPECT_FALSE(showingRun().herostar);
    auto c = h->engine().modules().require<game::ControllerModuleBoss>(game::ControllerModuleBoss::kName);
    // The countdown is back at 21, one above the 20 that a running star shows first, and so ready
    // for the next star.
    EXPECT_EQ(c->starCountdown(), 21);
    EXPECT_EQ(showingRun().hero->alpha, 1.0f);
}

TEST_F(Boss, TheStarCountdownStandsClearOfTheStarCount) {
    // Screen boxes of two texts overlap?
    auto overlap = [](const engine::DisplayObject& a, const engine::DisplayObject& b) {
        const engine::Vec2 ca = engine::Harness::centreOf(a), cb = engine::Harness::centreOf(b);
        // Two boxes overlap when their centres are closer than half the sum of their sizes in both
        // directions. Two boxes 20 wide with centres 20 apart just touch and do not count.
        return std::abs(ca.x - cb.x) < (a.width() + b.width()) / 2 &&
               std::abs(ca.y - cb.y) < (a.height() + b.height()) / 2;
    };
    // The press spends one star, so the count shown beside the countdown is 0, 11 or 149: one, two
    // and three digits, as a longer number takes more room.
    for (const int stars : {1, 12, 150}) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        store(data::RecordId::game, "stars", stars);
        enter(3);
        h->step(70);
        press(showingRun().starButton);
        release(showingRun().starButton);
        ASSERT_TRUE(showingRun().herostar);
        ASSERT_TRUE(showingRun().showtime && showingRun().starnmbr);
        EXPECT_EQ(dynamic_cast<engine::Text*>(showingRun().showtime.get())->text(), "20");
        EXPECT_FALSE(overlap(*showingRun().showtime, *showingRun().starnmbr));
        EXPECT_FALSE(overlap(*showingRun().showtime, *showingRun().starButton));
        if (stars == 12) {
            // Creates missing parent folders too and does nothing if the folder exists, so the
            // tests that write pictures can run in any order or alone.
            std::filesystem::create_directories(BOSS_SCREENSHOTS);
            EXPECT_TRUE(h->screenshot(std::filesystem::path(BOSS_SCREENSHOTS) / "star_countdown.png"));
        }
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

TEST_F(Boss, AfterTheFightTheMenuPlaysItsMusicWithMusicOn) {
    // The real main menu this time.
    h->engine().modules().define(game::MenuScene::kName, [] { return std::make_shared<game::MenuScene>(); });
    struct Case {
        int musiconoff;
        bool playing;
    };
    // The stored value is 0 for music on and 1 for music off, the reverse of what one may expect,
    // so the menu plays in the first case and stays silent in the second.
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE("musiconoff " + std::to_string(c.musiconoff));
        store(data::RecordId::checks, "musiconoff", c.musiconoff);
        enter(3);
        h->step(70);
        // The cast is to a reference, so if another scene is current it throws and the test fails
        // here, before a tap goes to a wrong place.
        auto home = engine::Harness::centreOf(
            *dynamic_cast<game::Boss1Scene&>(*h->engine().scenes().current()).homeButton());
        h->tap(home.x, home.y);
        h->step(60);
        ASSERT_EQ(current(), game::MenuScene::kName);
        EXPECT_EQ(audio->isPlaying(game::AudioModule::kMusic), c.playing);
        if (c.playing) {
            EXPECT_NE(backend->fileOn(game::AudioModule::kMusic).find("Bouncing-Around"), std::string::npos);
        }
        h->engine().scenes().gotoScene(game::Boss1Scene::kName);  // leave the menu for the next case
        h->step(3);
    }
}

// A player of the fight through the real controls: a thumb on the steering sensor keeps the hero
// under the boss's path, the other taps the jump button when the boss is near, and twice when the
// boss hangs in the air, so that the hero comes down on it; each stomp bounces it up for the next.
struct Fight {
    bool won = false;
    int heartsLost = 0;
    int frames = 0;
};

TEST_F(Boss, TheHeadlessPlayerBeatsEachOfTheFourBosses) {
    for (const int level : {3, 6, 9, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        store(data::RecordId::level, "currentlevel", level);
        // Has to come before the scene change, as the fight draws its random values from this
        // seed.
        game::seedBossRandom(static_cast<unsigned>(level));  // the same flights every time
        h->engine().scenes().gotoScene(game::Boss1Scene::kName);
        h->step(2);
        Fight f;
        const engine::Vec2 sensor = engine::Harness::centreOf(*controls()->leftrightButtonSensor());
        const engine::Vec2 jump = engine::Harness::centreOf(*showingRun().jumpButton);
        // Tells whether finger 2 is already down: 0 just until the first steer, after which the
        // finger stays on the sensor and slides from side to side.
        int steering = 0;  // -1 left, 0 not, +1 right
        // Engine frames at which the jump finger is to act; -1 matches no frame and so means
        // nothing is planned.
        int64_t secondTapAt = -1, jumpReleaseAt = -1;
        // Ends after 5400 passes, 90 s at one frame each, so a fight that neither side wins fails
        // and does not hang.
        for (; f.frames < 60 * 90 && !G().bossdefeated && !showingRun().gameOverCalled; ++f.frames) {
            auto b = boss();
            if (!b || !showingRun().hero) break;
            const int64_t now = h->engine().frame();
            const double dx = b->x() - showingRun().hero->x();
            // Screen heights grow downward, so a y more than 60 points above the floor line at
            // bottom - 128 means the boss is in the air.
            const bool flying = b->y() < G().bottom - 128 - 60;
            // Steer toward the boss while it is well to one side.
            const int want = dx > 40 ? 1 : dx < -40 ? -1 : steering;
            // Within 40 points the old direction is kept, so the hero runs on under the boss and
            // turns once it is past. At dx 100 the finger goes down at +60; it slides to -60 when
            // dx drops below -40. Without this band it would turn back and forth under the boss.
            if (want != steering && want != 0) {
                h->touch(steering == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved,
                         sensor.x + 60 * want, sensor.y, 2);
                steering = want;
            }
            const bool onGround = showingRun().countjumps == 0 && !showingRun().singleJump;
            // The lift comes first in the chain, so the finger is up before it goes down again.
            // The chain relies on touch() moving the engine's frame on as step() does; otherwise
            // now would stay equal to jumpReleaseAt and this branch would repeat.
            if (jumpReleaseAt == now) h->touch(engine::TouchPhase::Ended, jump.x, jump.y, 1);
            else if (secondTapAt == now) {
                h->touch(engine::TouchPhase::Began, jump.x, jump.y, 1);
                jumpReleaseAt = now + 1;
            } else if (onGround && std::abs(dx) < b->width() / 2 + 120 && jumpReleaseAt < now) {
                h->touch(engine::TouchPhase::Began, jump.x, jump.y, 1);
                jumpReleaseAt = now + 1;
                // For a boss in the air a second tap follows 10 frames later, while the hero is
                // still rising or near the top, to gain the height for a stomp. For one on the
                // floor a single jump is enough.
                secondTapAt = flying ? now + 10 : -1;
            } else {
                h->step(1);
            }
        }
        int dimmed = 0;
        for (const auto& heart : showingRun().hartslives) dimmed += heart->getNum(game::prop::lost) != 0;
        f.heartsLost = dimmed;
        // Three more frames for anything decided on a short timer, such as the win 10 ms after the
        // last stomp, before the result is read.
        h->step(3);
        f.won = G().bossdefeated;
        EXPECT_TRUE(f.won) << "after " << f.frames << " frames, " << f.heartsLost << " hearts lost, "
                           << showingRun().bosshitson << " stomps";
        // Goes into the test report, so the length of each fight can be compared between runs even
        // when the test passes.
        RecordProperty("boss_" + std::to_string(level) + "_frames", f.frames);
        h->touch(engine::TouchPhase::Ended, sensor.x, sensor.y, 2);
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

TEST_F(Boss, AnEnemyPatrolsBackAndForthEvenOffScreen) {
    levels::LevelItem snail;
    snail.filename = "graphics/spritesheets/enemies/snail.png";
    snail.type = "shadow";
    snail.position = {500, 512};
    // Negative, so the snail sets out to the left: its start is the right end of the patrol and
    // start - 180 the left one.
    snail.speed = -2;
    snail.allowedMovement = 180;
    arenaEnemies = {snail};
    enter(3);
    ASSERT_EQ(showingRun().enemyGroup->numChildren(), 1u);
    engine::ObjectRef e = showingRun().enemyGroup->child(0);
    // The snail's level position of 500 comes out at 1460 on show, 960 points further right.
    const double start = 1460;
    double minX = 1e9, maxX = -1e9;
    int flips = 0;
    double scale = e->xScale;
    for (int i = 0; i < 400; ++i) {
        h->step(1);
        minX = std::min(minX, e->x());
        maxX = std::max(maxX, e->x());
        if (e->xScale != scale) ++flips, scale = e->xScale;
    }
    EXPECT_NEAR(minX, start - 180, 0.05);  // positions pass through the body in single precision
    EXPECT_NEAR(maxX, start, 0.05);
    // 180 points at 2 a frame take 90 frames for one way. The fifth turn would come at 450, so 400
    // frames leave room on both sides of the fourth.
    EXPECT_EQ(flips, 4);  // 400 frames: turns at 90, 180, 270 and 360
}

TEST_F(Boss, ScreenshotOfTheArenaMidFight) {
    // Must come before enter(), so the picture shows the real enemies and traps of the level.
    emptyArena = false;
    store(data::RecordId::checks, "languagechosen", 2);
    enter(12);
    const engine::Vec2 s = engine::Harness::centreOf(*controls()->leftrightButtonSensor());
    h->step(60);
    h->touch(engine::TouchPhase::Began, s.x + 60, s.y, 2);
    h->step(40);
    h->touch(engine::TouchPhase::Began, s.x - 60, s.y, 2);
    h->step(8);
    h->touch(engine::TouchPhase::Ended, s.x - 60, s.y, 2);
    h->step(22);
    std::filesystem::create_directories(BOSS_SCREENSHOTS);
    EXPECT_TRUE(h->screenshot(std::filesystem::path(BOSS_SCREENSHOTS) / "arena_midfight.png"));
    // What the picture shows: three lit hearts, the five controls, the boss with its name and its
    // whole bar, the hero; the settings button is never shown.
    const game::RunState& run = showingRun();
    ASSERT_EQ(run.hartslives.size(), 3u);
    for (const auto& heart : run.hartslives) EXPECT_GT(gametest::shownShare(*h, *heart), 0.3) << "a heart";
    struct Shown {
        const char* what;
        engine::ObjectRef object;
        double atLeast;
    };
    // Least share of each object that must be visible. The limits differ because what covers an
    // object's box differs: the plain bar nearly fills it, while thin letters and the hero leave
    // much of theirs empty or covered.
    const Shown shown[] = {
        {"jump button", run.jumpButton, 0.3},
        {"throw button", controls()->actionButton(), 0.3},
        {"star button", run.starButton, 0.3},
        {"left arrow", controls()->leftButton(), 0.3},
        {"right arrow", controls()->rightButton(), 0.3},
        {"boss", boss(), 0.2},
        {"boss name", builder()->nameText(), 0.05},
        {"health bar", run.bosshealthbar, 0.9},
        {"hero", run.hero, 0.03},
    };
    for (const Shown& o : shown) {
        ASSERT_TRUE(o.object) << o.what;
        EXPECT_GT(gametest::shownShare(*h, *o.object), o.atLeast) << o.what;
    }
    // 24 hits at 10 points each, so no stomp has landed and the bar in the picture is whole.
    EXPECT_EQ(run.bosshealthbar->width(), 240);
    ASSERT_TRUE(h->find("settings"));
    // The button exists but nothing of it may be seen, so both are checked: that it is found and
    // that its visible share is 0.
    EXPECT_EQ(gametest::shownShare(*h, *h->find("settings")), 0) << "the settings button";
    h->engine().scenes().gotoScene("scenes.menu");
    h->step(3);
    enter(6);
    // With the two frames of enter() this is frame 82, about 16 after the controls show. Boss 2
    // flies for at least 201 ticks, so it is still in the air for the picture.
    h->step(80);
    ASSERT_TRUE(builder()->guide());
    EXPECT_NEAR(boss()->y(), builder()->guide()->y(), 0.5) << "held there, one step of gravity at most";
    EXPECT_TRUE(h->screenshot(std::filesystem::path(BOSS_SCREENSHOTS) / "arena_flying.png"));
}

}  // namespace
