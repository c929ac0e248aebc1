// The run scene headless: a win, a trap death, stomps and side hits, continues, pickups during a
// pause, one outcome per step, the win delay, and leaving the scene while things are pending.
// Touches go through the engine's input and hit testing; levels are the test's own.
#include <gtest/gtest.h>

#include "run_fixture.h"

namespace {

using namespace runfixture;
using data::RecordId;
using game::G;

// GoogleTest builds a new object of this class for each TEST_F, so the game starts in the
// fixture's constructor, stops in its destructor, and the levels map begins empty. Tests that need
// several games in one body use plain TEST and build a RunFixture themselves.
class RunScene : public ::testing::Test, public RunFixture {
protected:
    // Frames until the auto-run has started and the hero is up to speed.
    void untilRunning() {
        // The world scrolls left, so levelspeed is negative and full speed means at or below
        // -runSpeed. A failing ASSERT returns from this helper only; the calling test carries on.
        ASSERT_GT(
            framesUntil([] { return showingRun().moving && showingRun().levelspeed <= -G().runSpeed; }, 400),
            0);
    }
    engine::ObjectRef firstEnemy() const {
        return showingRun().enemyGroup && showingRun().enemyGroup->numChildren()
                   ? showingRun().enemyGroup->child(0)
                   : nullptr;
    }
};

TEST_F(RunScene, LevelZeroIsWonWithoutATapAndOpensTheWonScreen108FramesLater) {
    // The levels map has no entry 0 here, so the builders fall back to the level cache and this
    // run plays the shipped level.
    enterRun(0);
    ASSERT_TRUE(run());
    // No tap is sent while waiting. run() is dereferenced on the frames waited through, so the
    // scene has to stay loaded until the win.
    const int toWin = framesUntil([&] { return run()->won(); }, 900);
    ASSERT_GT(toWin, 0);
    EXPECT_EQ(played(game::AudioModule::kVoice).back(), clip(game::AudioModule::Role::win));
    EXPECT_FALSE(showingRun().moveTimer.active());
    EXPECT_TRUE(showingRun().gameOverCalled);
    EXPECT_FALSE(showingRun().gameIsActive);
    EXPECT_FALSE(showingRun().movementAllowed);
    const int toChange = framesUntil([&] { return current() == game::GameWonScene::kName; }, 200);
    // The 1800 ms timer fires 108 frames after the win; the change is applied before the next.
    EXPECT_EQ(toChange, 109);
    ASSERT_TRUE(won());
    // Slid in from the right over 400 ms (24 frames).
    EXPECT_GT(won()->view().parent()->x(), 0);
    // Counted from the frame the change was applied in: 1 + 23 frames.
    EXPECT_EQ(framesUntil([&] { return !h->engine().scenes().effectRunning(); }, 60), 23);
    EXPECT_FALSE(run());  // the run scene removed itself
    EXPECT_TRUE(G().gameActive);
}

TEST_F(RunScene, AWinStoresTheLevelAsCompletedOnlyWhenItIsNew) {
    struct Case {
        int current, completedBefore, completedAfterWin;
    };
    // The first case beats level 7 with 3 completed, so the record rises to 7. The second beats
    // level 2 with 9 completed, and the 9 must survive.
    for (const Case c : {Case{7, 3, 7}, Case{2, 9, 9}}) {
        // The arguments of level() are positional: blocks, coins, spikes, enemies, flags. An item
        // in the wrong slot goes to another builder, hence the empty lists in front.
        levels[c.current] = level({}, {}, {}, {}, {flag(-200)});
        store(RecordId::level, "completedlevel", c.completedBefore);
        enterRun(c.current);
        ASSERT_GT(framesUntil([&] { return run() && run()->won(); }, 600), 0) << c.current;
        EXPECT_EQ(record(RecordId::level).value("completedlevel", -1), c.completedAfterWin) << c.current;
        EXPECT_EQ(record(RecordId::level).value("currentlevel", -1), c.current)
            << "raised by the won screen only";
        // Leaves within the 108-frame delay after the win, so the won screen does not open and the
        // next case enters a newly built run scene.
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

TEST_F(RunScene, ATrapKillsDimsAllHeartsRemovesTheSpikeAndOffersAContinueLater) {
    levels[5] = level({}, {}, {spike(-250)});
    enterRun(5);
    // The reference is taken before the death because the hit removes the spike; afterwards
    // child(0) of the group could no longer reach it.
    engine::ObjectRef trap = showingRun().trapsGroup->child(0);
    ASSERT_TRUE(trap);
    const int toDeath = framesUntil([&] { return showingRun().gameOverCalled; }, 600);
    ASSERT_GT(toDeath, 0);
    // A lost heart is drawn at alpha 0.5. One trap dims all three at once, unlike a side hit,
    // which dims one.
    EXPECT_EQ(hearts(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(trap->removed());
    EXPECT_EQ(run()->lossCount(), 1);
    EXPECT_EQ(played(game::AudioModule::kVoice).back(), clip(game::AudioModule::Role::ouch));
    // Read at the moment of death and compared after the overlay has appeared, about 144 frames
    // later, so any scrolling after the loss would show.
    const double dist = showingRun().distChange;
    const int toOverlay = framesUntil([] { return showingRun().continuegameBtn->alpha == 1.0f; }, 300);
    // 1000 ms of fading out, then 1400 ms: 60 + 84 frames.
    EXPECT_NEAR(toOverlay, 144, 2);
    EXPECT_EQ(showingRun().distChange, dist) << "the world stands after a loss";
    EXPECT_EQ(showingRun().losemenuBtn->alpha, 1.0f);
    EXPECT_EQ(run()->loseHand()->alpha, 1.0f);
}

TEST_F(RunScene, WithStarPowerTheSameTrapDoesNothingAndStays) {
    levels[5] = level({}, {}, {spike(-250)});
    enterRun(5);
    engine::ObjectRef trap = showingRun().trapsGroup->child(0);
    // Star power is set straight on the run state, one frame after entry and before the hero can
    // get to the spike 230 points ahead.
    showingRun().herostar = true;
    h->step(400);  // well past the spike
    EXPECT_FALSE(showingRun().gameOverCalled);
    EXPECT_EQ(heartsLost(), 0);
    EXPECT_FALSE(trap->removed());
    EXPECT_EQ(trap->alpha, 1.0f);
    // The spike stood 230 points ahead, so more than 700 scrolled proves the hero went through it
    // and did not stop short.
    EXPECT_GT(showingRun().distChange, 700);
}

// A tap at every frame of a window before the hero reaches a turtle: every tap whose jump touches
// it gives a stomp or a side hit, never nothing and never two hearts (a jump timed to clear the
// turtle touches nothing); a stomp bounces, sounds and removes the turtle a second later.
TEST(RunSceneSweep, EveryTapFrameBeforeAnEnemyGivesAStompOrASideHit) {
    // The 46 runs (0 to 45) each land in one of these three counters. With at most 3 cleared, at
    // least 43 must have touched the turtle.
    int stomps = 0, sides = 0, cleared = 0;
    for (int tapAt = 0; tapAt <= 45; ++tapAt) {
        SCOPED_TRACE("tap at " + std::to_string(tapAt));
        // A whole new game for each tap frame: hearts, sounds and listeners start over, and the
        // previous game is destroyed at the end of its iteration, before the next one starts.
        auto fp = std::make_unique<RunFixture>();
        RunFixture& f = *fp;
        // The turtle has speed 0, so the gap closes by the scrolling alone and the lead computed
        // below holds.
        f.levels[5] = RunFixture::level({}, {}, {}, {enemy("mouse", -100)});
        f.enterRun(5);
        ASSERT_GT(f.framesUntil(
                      [] { return showingRun().moving && showingRun().levelspeed <= -G().runSpeed; }, 400),
                  0);
        engine::ObjectRef e = showingRun().enemyGroup->child(0);
        int contacts = 0;
        double vyAfterStomp = 0;
        // Called after the rules' own listener: it sees what the rule has just done.
        f.h->engine().physics().addCollisionListener([&](const engine::CollisionEvent& ev) {
            // The engine may report the pair in either order, so both slots are checked for the
            // hero and for the turtle.
            const bool hero = ev.object1 == showingRun().hero.get() || ev.object2 == showingRun().hero.get();
            const bool turtle = ev.object1 == e.get() || ev.object2 == e.get();
            if (!ev.began() || !hero || !turtle) return;
            // An emptied name marks a stomped enemy. Only the first contact is measured, since a
            // later one could come after the bounce has changed the speed.
            if (++contacts == 1 && e->name.empty())
                vyAfterStomp = showingRun().hero->body()->linearVelocity().y;
        });
        // 45 frames before the turtle would reach the hero, plus the frame of the sweep.
        const int lead = static_cast<int>((e->x() - showingRun().hero->x()) / G().runSpeed) - 45 + tapAt;
        // Were the gap 380 points and the speed 4 per frame, the turtle would arrive in 95 frames:
        // tapAt 0 gives a lead of 50, tapAt 45 a lead of 95. A lead of zero or less means the
        // window has already begun, so the tap comes at once.
        if (lead > 0) f.h->step(lead);
        const std::size_t hitsBefore = f.played(game::AudioModule::kEnemyHit).size();
        f.jump();
        bool stomped = false;
        // Stops at the first outcome. The name is looked at before stepping, so no frame passes
        // between a stomp and the reading of side. If 200 frames bring neither, both flags stay
        // false.
        for (int i = 0; i < 200 && !stomped && f.heartsLost() == 0; ++i) {
            stomped = e->name.empty();
            if (!stomped) f.h->step(1);
        }
        const bool side = f.heartsLost() > 0;
        // Two seconds more: long enough for the turtle's removal one second after the contact, and
        // for a wrongly taken second heart to show up in the checks below.
        f.h->step(120);
        EXPECT_LE(f.heartsLost(), 1);
        // The listener counts contacts independently of the rules. Zero therefore means the jump
        // really cleared the turtle, and a contact that the rules ignored falls through to the
        // check for exactly one outcome.
        if (contacts == 0) {
            ++cleared;
            EXPECT_FALSE(stomped || side);
            continue;
        }
        EXPECT_NE(stomped, side) << "exactly one outcome for a jump that touches the turtle";
        if (stomped) {
            ++stomps;
            // Y grows downwards, so -300 is an upward speed: the bounce was already applied when
            // this listener ran.
            EXPECT_EQ(vyAfterStomp, -300);
            EXPECT_EQ(f.played(game::AudioModule::kEnemyHit).size(), hitsBefore + 1);
            EXPECT_EQ(f.heartsLost(), 0);
        } else {
            ++sides;
        }
        EXPECT_TRUE(e->removed()) << "gone a second after the contact";
    }
    // These bounds keep the sweep meaningful. If the window drifted so that nearly all taps ended
    // the same way, the checks inside the loop would still pass.
    EXPECT_GT(stomps, 10);
    EXPECT_GT(sides, 10);
    EXPECT_LE(cleared, 3) << "only a narrow window of jumps clears the turtle";
}

TEST_F(RunScene, ASideHitCostsOneHeartPushesBackAndTheWorldWaits) {
    // Speed -1 makes the turtle walk towards the hero, so the two meet without a jump.
    levels[5] = level({}, {}, {}, {enemy("mouse", -150, -1)});
    enterRun(5);
    untilRunning();
    engine::ObjectRef e = showingRun().enemyGroup->child(0);
    ASSERT_GT(framesUntil([&] { return heartsLost() > 0; }, 400), 0);
    // Hearts are lost from the end of the row: the third one dims first.
    EXPECT_EQ(hearts(), (std::vector<float>{1, 1, 0.5f}));
    EXPECT_EQ(played(game::AudioModule::kVoice).back(), clip(game::AudioModule::Role::ouch));
    EXPECT_EQ(showingRun().pushbackIs, -1000);
    EXPECT_EQ(e->type, "moused");
    h->step(3);
    EXPECT_LT(showingRun().hero->x(), G().cx);  // pushed back
    const double dist = showingRun().distChange;
    // The wait ends on the very frame the hero is back at the middle, so the distance must still
    // equal the value read while it was pushed back.
    ASSERT_GT(framesUntil([] { return showingRun().hero->x() >= G().cx; }, 200), 0);
    EXPECT_EQ(showingRun().distChange, dist) << "the world waits while the hero is left of the middle";
    h->step(5);
    EXPECT_GT(showingRun().distChange, dist) << "and moves again once it is back";
    // Together with the frames before, this passes the second after which a touched enemy is
    // removed.
    h->step(80);
    EXPECT_TRUE(e->removed());
    EXPECT_EQ(heartsLost(), 1) << "one heart per enemy, also when its contact begins again";
    EXPECT_FALSE(showingRun().gameOverCalled);
}

TEST_F(RunScene, ThreeSideHitsEndTheRun) {
    // The enemies stand 330, 780 and 1280 points ahead of the hero's start. The gaps of 450 and
    // 500 points keep the three hits apart, and three kinds are used so that the rule is not tied
    // to the turtle.
    levels[5] = level({}, {}, {}, {enemy("mouse", -150), enemy("shadow", 300), enemy("boar", 800)});
    enterRun(5);
    ASSERT_GT(framesUntil([] { return showingRun().gameOverCalled; }, 1500), 0);
    EXPECT_EQ(hearts(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(run()->lossCount(), 1);
}

TEST_F(RunScene, ContinuesRestoreHeartsSpeedAndCoinsThreeTimesThenOnlyHomeAtTheCentre) {
    // A coin, then four spikes far apart.
    levels[5] = level({}, {coin(-300, 470)}, {spike(100), spike(900), spike(1700), spike(2500)});
    enterRun(5);
    for (int loss = 1; loss <= 4; ++loss) {
        SCOPED_TRACE("loss " + std::to_string(loss));
        // Rounds two to four depend on the continue having cleared gameOverCalled. A flag left set
        // would satisfy this wait at once, without a new loss.
        ASSERT_GT(framesUntil([] { return showingRun().gameOverCalled; }, 1200), 0);
        const double speed = showingRun().levelspeed;
        EXPECT_EQ(run()->lossCount(), loss);
        // Waits for the home button because it appears after all four losses. The continue button
        // stays at alpha 0 on the fourth, so waiting for it would time out.
        ASSERT_GT(framesUntil([] { return showingRun().losemenuBtn->alpha == 1.0f; }, 300), 0);
        if (loss == 4) {
            EXPECT_EQ(showingRun().continuegameBtn->alpha, 0.0f);
            EXPECT_EQ(run()->loseHand()->alpha, 0.0f);
            EXPECT_EQ(showingRun().losemenuBtn->x(), G().cx);
            EXPECT_EQ(showingRun().losemenuBtn->y(), G().cy);
            tap(showingRun().losemenuBtn);
            h->step(20);
            EXPECT_EQ(current(), "scenes.menu");
            break;
        }
        tap(showingRun().continuegameBtn);
        EXPECT_EQ(heartsLost(), 0);
        EXPECT_TRUE(showingRun().gameIsActive);
        EXPECT_FALSE(showingRun().gameOverCalled);
        EXPECT_EQ(showingRun().levelspeed, speed);
        // The coin lies before the first spike, so it is collected once, ahead of the first loss.
        // The stored count has to stay 1 through all three continues, neither lost nor counted
        // again.
        EXPECT_EQ(record(RecordId::game).value("playerscoins", -1), 1);
        EXPECT_EQ(showingRun().continuegameBtn->alpha, 0.0f);
        h->step(70);
        EXPECT_EQ(showingRun().hero->alpha, 1.0f);
        EXPECT_EQ(dynamic_cast<engine::Sprite&>(*showingRun().hero).sequence(), "run");
    }
}

TEST_F(RunScene, ACoinCollectedWhilePausedCountsAndIsStored) {
    // A coin above the hero: a jump, then a pause in the air, and the hero rises into it.
    levels[5] = level({}, {coin(-480, 300)});
    enterRun(5);
    h->step(70);  // the pause button has faded in
    // The coin hangs at the hero's own x, 212 points above the floor top. The pause must come
    // while the hero is still rising, as it keeps moving in the air although the world stands.
    jump();
    tap(run()->pauseButton());
    ASSERT_FALSE(G().gameActive);
    // The coin is the only item in this group, so an empty group means it was picked up.
    ASSERT_GT(framesUntil([] { return showingRun().levelgfxGroup->numChildren() == 0; }, 60), 0);
    EXPECT_FALSE(G().gameActive);
    EXPECT_EQ(record(RecordId::game).value("playerscoins", -1), 1);
    auto text = std::dynamic_pointer_cast<engine::Text>(showingRun().herolives[1]);
    EXPECT_EQ(text->text(), "x1");
    EXPECT_EQ(played(game::AudioModule::kCollect).size(), 1u);
}

TEST_F(RunScene, ATrapAndTheFlagInOneStepGiveOneOutcome) {
    // Spike and flag share one x, so the hero meets both together and whichever rule runs first
    // must shut out the other.
    levels[5] = level({}, {}, {spike(-250)}, {}, {flag(-250)});
    enterRun(5);
    ASSERT_GT(framesUntil([] { return showingRun().gameOverCalled; }, 600), 0);
    h->step(300);
    // After a win the run scene removes itself within these 300 frames, so a null run() counts as
    // the one outcome. If the scene is still there, losses plus win must make 1; a loss followed
    // by a win would give 2.
    EXPECT_EQ(run() ? run()->lossCount() + (run()->won() ? 1 : 0) : 1, 1);
}

TEST_F(RunScene, AfterTheWinThePauseIsInertAndTheWonScreenOpensLive) {
    levels[5] = level({}, {}, {}, {}, {flag(-200)});
    enterRun(5);
    ASSERT_GT(framesUntil([&] { return run()->won(); }, 600), 0);
    tap(run()->pauseButton());
    EXPECT_TRUE(G().gameActive);
    EXPECT_EQ(run()->playButton()->alpha, 0.0f);
    ASSERT_GT(framesUntil([&] { return won() != nullptr; }, 200), 0);
    // The won screen slides in for 24 frames. The tap goes to where the button is drawn, so the
    // slide has to be over first.
    h->step(30);
    tap(won()->nextButton());
    h->step(1);
    EXPECT_EQ(current(), game::GameScene::kName);
}

TEST_F(RunScene, AWinDuringAPauseEndsThePause) {
    // The flag is far out of reach, so the only win here is the one called by hand below.
    levels[5] = level({}, {}, {}, {}, {flag(3000)});
    enterRun(5);
    h->step(70);
    tap(run()->pauseButton());
    ASSERT_FALSE(G().gameActive);
    showingRun().gameWon();  // as the flag would, were the hero to reach it during the pause
    EXPECT_TRUE(G().gameActive);
    EXPECT_EQ(run()->playButton()->alpha, 0.0f);
    EXPECT_EQ(run()->homeButton()->alpha, 0.0f);
    // The win delay has to run on after the pause; if the game stayed paused, the won screen would
    // never open.
    ASSERT_GT(framesUntil([&] { return won() != nullptr; }, 200), 0);
    h->step(30);
    tap(won()->nextButton());
    h->step(1);
    EXPECT_EQ(current(), game::GameScene::kName);
}

TEST_F(RunScene, PauseStopsTheWorldAndPlayResumesIt) {
    levels[5] = level();
    enterRun(5);
    untilRunning();
    tap(run()->pauseButton());
    EXPECT_EQ(run()->playButton()->alpha, 1.0f);
    EXPECT_EQ(run()->homeButton()->alpha, 1.0f);
    EXPECT_EQ(run()->pauseButton()->alpha, 0.0f);
    const double dist = showingRun().distChange;
    h->step(30);
    EXPECT_EQ(showingRun().distChange, dist);
    tap(run()->playButton());
    EXPECT_TRUE(G().gameActive);
    h->step(5);
    EXPECT_GT(showingRun().distChange, dist);
    // Home from the pause overlay: a double tap changes scene once.
    tap(run()->pauseButton());
    tap(run()->homeButton());
    // The second tap lands on a button whose scene change is already requested. It must not enter
    // the menu again, which the entry count of 1 below confirms.
    tap(run()->homeButton());
    h->step(30);
    EXPECT_EQ(menuEntries, 1);
    EXPECT_FALSE(G().bossstage);
}

TEST_F(RunScene, APausePressedWhileItsButtonFadesInKeepsItHidden) {
    levels[5] = level();
    enterRun(5);
    ASSERT_GT(framesUntil([&] { return run()->pauseButton()->alpha > 0.3f; }, 120), 0);
    // Makes sure the fade is still running; with a fully shown button the test would prove
    // nothing.
    ASSERT_LT(run()->pauseButton()->alpha, 1.0f);
    tap(run()->pauseButton());
    // Gives a fade-in that was not cancelled 20 frames to raise the alpha again, which would bring
    // the button back over the paused game.
    h->step(20);
    EXPECT_FALSE(G().gameActive);
    EXPECT_EQ(run()->pauseButton()->alpha, 0.0f);
    EXPECT_EQ(run()->playButton()->alpha, 1.0f);
}

TEST_F(RunScene, NothingHurtsAPausedHero) {
    // Each hazard is brought to the paused hero (as a falling hero or a circling trap would reach
    // it); pickups still count while paused, hurts do not.
    struct Case {
        const char* what;
        levels::Level lv;
    };
    levels::LevelItem round = item("graphics/levelsgfx/traps/roundtrap.png", "roundtrap", -250, 80);
    const Case cases[] = {
        {"spikes", level({}, {}, {spike(-250)})},
        {"round trap", level({}, {}, {round})},
        {"turtle from the side", level({}, {}, {}, {enemy("mouse", -300)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levels[5] = c.lv;
        enterRun(5);
        untilRunning();
        tap(run()->pauseButton());
        ASSERT_FALSE(G().gameActive);
        // Star power would keep the hero whole by itself and hide a hurt that got through the
        // pause, so it is ruled out.
        showingRun().herostar = false;
        engine::ObjectRef hazard = showingRun().trapsGroup->numChildren() ? showingRun().trapsGroup->child(0)
                                                                          : showingRun().enemyGroup->child(0);
        // The enemy is put at the hero's own height for a contact from the side, the traps 40
        // points higher. Contacts still happen while paused, as the coin test shows, so the rules
        // themselves must ignore them.
        hazard->setPosition(showingRun().hero->x(),
                            showingRun().hero->y() - (hazard->name == "enemy" ? 0 : 40));
        h->step(30);
        EXPECT_FALSE(showingRun().gameOverCalled);
        for (const auto& heart : showingRun().hartslives) EXPECT_EQ(heart->alpha, 1.0f);
        EXPECT_EQ(showingRun().hero->alpha, 1.0f);
        // The run goes on with the hero whole.
        tap(run()->playButton());
        EXPECT_TRUE(G().gameActive);
        EXPECT_TRUE(showingRun().gameIsActive);
        // Going through the menu unloads this run, so the next case builds its level from the
        // replaced entry 5.
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(3);
    }
}

// Leaving the scene while something of it is pending: nothing fires later, nothing dangles.
TEST(RunSceneLeaving, LeavingWithSomethingPendingLeavesNothingBehind) {
    enum What { midStomp, loseFade, winDelay, jumpForce };
    for (What w : {midStomp, loseFade, winDelay, jumpForce}) {
        SCOPED_TRACE(static_cast<int>(w));
        auto fp = std::make_unique<RunFixture>();
        RunFixture& f = *fp;
        // In level 5 the spike stands before the flag: the win case passes it with star power, and
        // the jump case leaves before getting that far.
        f.levels[5] = RunFixture::level({}, {}, {spike(-250)}, {}, {flag(-150)});
        f.levels[6] = RunFixture::level({}, {}, {}, {enemy("mouse", -300)});
        f.levels[7] = RunFixture::level({}, {}, {spike(-250)});
        f.enterRun(w == midStomp ? 6 : w == loseFade ? 7 : 5);
        if (w == midStomp) {
            // Drop the hero onto the turtle.
            engine::ObjectRef e = showingRun().enemyGroup->child(0);
            f.h->step(60);
            // Placed 200 points above the turtle, the hero falls onto it, which makes a stomp
            // certain without timing a jump.
            showingRun().hero->setPosition(e->x(), e->y() - 200);
            // The name empties at the stomp while the removal is still a second away, so the scene
            // is left with that timer pending.
            ASSERT_GT(f.framesUntil([&] { return e->name.empty(); }, 120), 0);
        } else if (w == loseFade) {
            ASSERT_GT(f.framesUntil([] { return showingRun().gameOverCalled; }, 600), 0);
        } else if (w == winDelay) {
            showingRun().herostar = true;  // past the spike, on to the flag
            ASSERT_GT(f.framesUntil([&] { return f.run()->won(); }, 600), 0);
        } else {
            f.h->step(70);
            f.jump();
        }
        f.h->step(2);
        f.h->engine().scenes().gotoScene("scenes.menu", engine::SceneEffect::fade, 200);
        // 200 frames outlast the 12-frame fade and the pending work: the removal after a second,
        // the win delay of 108 frames and the loss overlay at about 144. Anything left running
        // would fire in this time.
        f.h->step(200);
        EXPECT_EQ(f.current(), "scenes.menu");
        EXPECT_EQ(f.menuEntries, 1);
        EXPECT_FALSE(f.won());
        EXPECT_FALSE(f.run());
        // Listeners left behind would go on calling into a scene that is gone, so both counts must
        // return to zero.
        EXPECT_EQ(f.h->engine().physics().collisionListenerCount(), 0u);
        EXPECT_EQ(f.h->engine().frameListenerCount(), 0u);
    }
}

TEST_F(RunScene, EachEntryStartsFromAFreshRunState) {
    levels[5] = level();
    enterRun(5);
    untilRunning();
    // What a run leaves behind: a scrolled world, jumps in the air, star power, a closed run.
    showingRun().countjumps = 2;
    showingRun().herostar = true;
    showingRun().gameOverCalled = true;
    // Guards the comparison below: a distance of 0 after re-entry means something only if this run
    // had scrolled.
    ASSERT_GT(showingRun().distChange, 0);
    h->engine().scenes().gotoScene("scenes.menu");
    h->step(2);
    enterRun(5);
    ASSERT_TRUE(run());
    // Fetched again after the second entry, since showingRun() returns the state of whichever
    // scene is loaded at the time of the call.
    const game::RunState& fresh = showingRun();
    EXPECT_EQ(fresh.distChange, 0);
    EXPECT_EQ(fresh.levelspeed, 0);
    EXPECT_EQ(fresh.countjumps, 0);
    EXPECT_FALSE(fresh.herostar);
    EXPECT_FALSE(fresh.gameOverCalled);
    EXPECT_TRUE(fresh.gameIsActive);
    EXPECT_EQ(fresh.moveSide, "right") << "the last run's teardown left \"center\"";
    EXPECT_EQ(fresh.hartslives.size(), 3u) << "the hearts of this entry only";
}

TEST_F(RunScene, AnUnreadableLevelLeadsBackToLevelSelect) {
    enterRun(42);
    h->step(30);
    EXPECT_EQ(levelSelectEntries, 1);
    EXPECT_EQ(current(), "scenes.levelselect");
}

TEST_F(RunScene, AMissingLevelNamedByTheGameRecordStopsNothing) {
    // This number sits in the game record, whereas the run takes its level from currentlevel in
    // the level record. A missing level 99 must not keep level 0 from being won.
    store(RecordId::game, "playercurrentlevel", 99);
    enterRun(0);
    EXPECT_GT(framesUntil([&] { return run()->won(); }, 900), 0);
}

TEST_F(RunScene, EnemiesWalkOnlyWithinHalfAScreenAndVerticalSpikesBounce) {
    levels[5] =
        level({}, {}, {item("graphics/levelsgfx/traps/spikevertical.png", "spikevertical", 2000, 600)},
              {enemy("spikehorizontal", 2000, -2)});
    enterRun(5);
    engine::ObjectRef e = showingRun().enemyGroup->child(0), spikeV = showingRun().trapsGroup->child(0);
    const double x0 = e->x(), y0 = spikeV->y();
    h->step(60);  // before the auto-run: neither is near enough / both wait for nothing
    // The enemy has a speed of -2, so standing exactly still for 60 frames shows that its walk is
    // held back by distance. The spike at the same x moves all the same.
    EXPECT_EQ(e->x(), x0) << "more than half a screen ahead it stands";
    EXPECT_LT(spikeV->y(), y0) << "a vertical spike moves up first";
    // Paused: nothing moves.
    tap(run()->pauseButton());
    // Read after the pause has begun, so that movement before the tap does not count.
    const double y1 = spikeV->y();
    h->step(10);
    EXPECT_EQ(spikeV->y(), y1);
}

TEST_F(RunScene, LevelOneShowsItsHintAndTheWorldWaitsForTheFirstJump) {
    levels[1] = level();
    enterRun(1);
    EXPECT_EQ(showingRun().tutorialGesture->alpha, 1.0f);
    auto text = std::dynamic_pointer_cast<engine::Text>(showingRun().tutorialmessagetxt);
    EXPECT_EQ(text->text(), "Tap to jump!");
    // 200 frames without a tap: the hint holds the world, and only the jump below sets it moving.
    h->step(200);
    EXPECT_EQ(showingRun().distChange, 0);
    jump();
    h->step(30);
    EXPECT_EQ(showingRun().tutorialGesture->alpha, 0.0f);
    EXPECT_GT(showingRun().distChange, 0);
}

}  // namespace
