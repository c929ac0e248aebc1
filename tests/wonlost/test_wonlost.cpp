// The won and lost screens headless: the progress a win stores, where the next-level button
// leads, the loop from one level's win to the next level's run, and the lost screen's music,
// labels and buttons.
#include <gtest/gtest.h>

#include "../runscene/run_fixture.h"
#include "engine/image.h"
#include "modules/leveltheme.h"

namespace {

using namespace runfixture;
using data::RecordId;
using game::G;

class WonLost : public ::testing::Test, public RunFixture {
protected:
    // The run scene replaced by a stand-in that counts its entries.
    void stubRun() { standIn(game::GameScene::kName); }
    void enter(const char* scene) { GameFixture::enter(scene, 1); }
    // A reference to the fixture's counter, so it follows each new entry and can be compared
    // before and after.
    int& runEntries = entries(game::GameScene::kName);
};

// Levels up to 18 store current + 1 and the larger of completed and current: 3 with 9 gives 4 and
// 9.
TEST_F(WonLost, TheWonScreenAdvancesTheProgressAndLeadsOn) {
    struct Case {
        int current, completed;  // on arrival
        int storedCurrent, storedCompleted;
        bool completedText;  // in place of the title
        const char* leadsTo;
    };
    const Case cases[] = {
        {1, 0, 2, 1, false, "scenes.game"},      // the first win of level 1
        {3, 9, 4, 9, false, "scenes.game"},      // a replay keeps completedlevel
        {17, 16, 18, 17, false, "scenes.game"},  // level 17 opens 18
        {18, 17, 19, 18, true, "scenes.menu"},   // the last level
        {19, 18, 19, 18, true, "scenes.menu"},   // nothing leads here with 19: nothing changes
    };
    stubRun();
    for (const Case& c : cases) {
        SCOPED_TRACE("arriving with currentlevel " + std::to_string(c.current));
        data::Record lv = record(RecordId::level);
        lv["currentlevel"] = c.current;
        lv["completedlevel"] = c.completed;
        data::write(RecordId::level, lv);
        // The counters keep growing from row to row, so each row checks only its own difference.
        const int menuBefore = menuEntries, runBefore = runEntries;
        enter(game::GameWonScene::kName);
        ASSERT_TRUE(won());
        // Read again before any tap: entering the screen is what stores the progress.
        lv = record(RecordId::level);
        EXPECT_EQ(lv.value("currentlevel", -1), c.storedCurrent);
        EXPECT_EQ(lv.value("completedlevel", -1), c.storedCompleted);
        EXPECT_EQ(won()->completedText()->alpha, c.completedText ? 1.0f : 0.0f);
        EXPECT_EQ(won()->title()->alpha, c.completedText ? 0.0f : 1.0f);
        if (c.current <= 18) {
            EXPECT_EQ(won()->title()->text(), "LEVEL " + std::to_string(c.current) + " COMPLETED!");
        }
        // Two quick presses: one scene change.
        tap(won()->nextButton());
        tap(won()->nextButton());
        h->step(20);
        EXPECT_EQ(current(), c.leadsTo);
        // Summing both counters also catches a second press that leads to the other scene.
        EXPECT_EQ(menuEntries - menuBefore + runEntries - runBefore, 1);
        enter("scenes.levelselect");
    }
}

TEST_F(WonLost, TheWonScreenShowsItsHandAndKeepsItsSettingsHidden) {
    enter(game::GameWonScene::kName);
    EXPECT_EQ(won()->settingsButton()->alpha, 0.0f);
    EXPECT_EQ(won()->hand()->alpha, 1.0f);
    h->step(60);
    EXPECT_LT(won()->hand()->xScale, 1.0);
    // Without `gameActive` the button does nothing.
    G().gameActive = false;
    tap(won()->nextButton());
    h->step(10);
    EXPECT_EQ(current(), game::GameWonScene::kName);
}

TEST_F(WonLost, AWonLevelLeadsThroughTheWonScreenToTheNextLevelsRun) {
    levels[5] = level({}, {}, {}, {}, {flag(-200)});
    levels[6] = level({}, {coin(400, 470), coin(500, 470), coin(600, 470)}, {}, {}, {flag(3000)});
    enterRun(5);
    // Level 5's flag at -200 ends the run without any input. The wait includes the scene effect,
    // so the tap comes after the change has finished.
    ASSERT_GT(framesUntil([&] { return won() && !h->engine().scenes().effectRunning(); }, 800), 0);
    EXPECT_EQ(record(RecordId::level).value("currentlevel", -1), 6);
    tap(won()->nextButton());
    ASSERT_GT(framesUntil([&] { return run() != nullptr && !h->engine().scenes().effectRunning(); }, 60), 0);
    EXPECT_EQ(run()->currentlevel(), 6);
    EXPECT_EQ(showingRun().levelgfxGroup->numChildren(), 4u) << "three coins and a flag: level 6's world";
    EXPECT_EQ(run()->lossCount(), 0);
    EXPECT_TRUE(showingRun().gameIsActive);
}

TEST_F(WonLost, TheLostScreenPlaysItsOwnTrackAndShowsItsFixedLabels) {
    for (int musicOff : {0, 1}) {
        SCOPED_TRACE(musicOff);
        store(RecordId::checks, "musiconoff", musicOff);
        // Set to true so that the check below proves that entering the screen clears it.
        G().bossstage = true;
        enter(game::GameOverScene::kName);
        ASSERT_TRUE(lost());
        EXPECT_FALSE(G().bossstage);
        EXPECT_EQ(lost()->musicChannel(), 1);
        EXPECT_EQ(backend->fileOn(1), "mistybog.mp3");
        // The track is loaded on channel 1 with either setting; with music off it is paused there.
        EXPECT_EQ(backend->pausedOn(1), musicOff == 1);
        EXPECT_EQ(lost()->button("movetoLevels")->label(), "Άλλη πίστα!");
        EXPECT_EQ(lost()->button("movetoMenu")->label(), "Μενού!");
        EXPECT_EQ(lost()->title()->text(), "OOPS! TRY AGAIN!");
        EXPECT_EQ(lost()->settingsButton()->alpha, 0.0f);
        for (const char* id : {"repeatlevel", "movetoLevels", "movetoMenu"}) {
            const engine::Vec2 p = engine::Harness::centreOf(*lost()->button(id));
            EXPECT_TRUE(p.y + 40 < G().bottom) << id << " within the screen";
        }
        // Leaving empties channel 1, so the second pass cannot find the first pass's track.
        enter("scenes.menu");
        EXPECT_EQ(backend->fileOn(1), "") << "leaving stops its track";
    }
}

TEST_F(WonLost, ADoubleTapOnALostScreenButtonChangesSceneOnce) {
    enter(game::GameOverScene::kName);
    tap(lost()->button("movetoLevels"));
    tap(lost()->button("movetoLevels"));
    h->step(30);
    EXPECT_EQ(levelSelectEntries, 1);
    EXPECT_EQ(current(), "scenes.levelselect");
}

TEST_F(WonLost, RetryBuildsTheLevelInItsOwnTheme) {
    levels[5] = level({}, {}, {}, {}, {flag(3000)});
    store(RecordId::level, "currentlevel", 5);
    G().bossstage = true;  // as after a beaten boss
    enter(game::GameOverScene::kName);
    tap(lost()->button("repeatlevel"));
    ASSERT_GT(framesUntil([&] { return run() != nullptr; }, 60), 0);
    // The cast gives null for anything but an image, so the pointer is asserted before its path is
    // read.
    auto floor = std::dynamic_pointer_cast<engine::Image>(showingRun().ground1.at(0));
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->path(), game::themeImages(game::runTheme(5, false)).floor);
    // Proves that the two themes have different floors for level 5; without that the check above
    // would also pass for the boss theme.
    EXPECT_NE(floor->path(), game::themeImages(game::runTheme(5, true)).floor);
}

}  // namespace
