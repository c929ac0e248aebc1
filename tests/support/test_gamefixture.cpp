// The shared game fixture: what a stopped game hands back (so that the next test in the same
// process does not inherit it) and how its stand-ins count across visits and restarts.
#include <gtest/gtest.h>

#include "data/records.h"
#include "engine/log.h"
#include "gamefixture.h"
#include "libraries/gameclock.h"

namespace {

TEST(GameFixture, AStoppedGameHandsBackTheCodecTheClockAndTheLog) {
    const std::string buildsText = game::data::encode({{"playerscoins", 5}});  // the build's phrase
    gametest::GameFixture game;
    gametest::Options o = gametest::Options::bare();
    o.captureLog = true;
    o.clock = [] { return int64_t{5}; };
    game.start(o);
    EXPECT_FALSE(game::data::decode(buildsText)) << "the tests' phrase is in use";
    EXPECT_EQ(game::gameclock::nowSeconds(), 5);
    engine::log("while it runs");
    game.stop();
    engine::log("once it stopped");
    EXPECT_TRUE(game::data::decode(buildsText)) << "the build's phrase again";
    EXPECT_GT(game::gameclock::nowSeconds(), 1'000'000'000) << "the system clock again";
    EXPECT_TRUE(game.logged("while it runs"));
    EXPECT_FALSE(game.logged("once it stopped"));
    EXPECT_FALSE(game.h);
}

// A stand-in that leaves is made afresh on each visit (each visit is an entry); one that stays
// is entered once and shown on every visit. A restart counts from 0 again, through the same
// reference.
TEST(GameFixture, StandInsCountEntriesPerVisitOrOnceAndFromZeroAfterARestart) {
    struct Case {
        bool leave;
        int entries, shownOnScreen;
    };
    for (const Case c : {Case{true, 2, 1}, Case{false, 1, 2}}) {
        SCOPED_TRACE(c.leave ? "leaves" : "stays");
        gametest::GameFixture game;
        gametest::Options o = gametest::Options::bare();
        o.standIns = {"scenes.a", "scenes.b"};
        o.standInsLeave = c.leave;
        game.start(o);
        int& a = game.entries("scenes.a");
        game.enter("scenes.a");
        game.enter("scenes.b");
        game.enter("scenes.a");
        EXPECT_EQ(game.current(), "scenes.a");
        EXPECT_EQ(a, c.entries);
        EXPECT_EQ(game.entries("scenes.b"), 1);
        ASSERT_TRUE(game.loaded<gametest::StandIn>("scenes.a"));
        EXPECT_EQ(game.loaded<gametest::StandIn>("scenes.a")->shown, c.shownOnScreen);
        game.start(o);
        EXPECT_EQ(a, 0);
        game.enter("scenes.a");
        EXPECT_EQ(a, 1);
    }
}

}  // namespace
