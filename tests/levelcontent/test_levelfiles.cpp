// The level files as shipped: the checker finds nothing, each is exactly what its source gives,
// and they hold what the level tables fix (counts, images, flag and snail places, the blocks of
// levels 5 to 17, level 9 built on level 5, the editor's inferno level).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "levelfiles.h"
#include "levelformat/levelcheck.h"
#include "levelformat/levelfile.h"
#include "levelsource.h"

namespace {

using namespace game::levels;
using levelcontent::levelPath;
using levelcontent::readText;
using levelcontent::sourcePath;

// Reads a shipped level by number, with -1 standing for the editor's level. A file that cannot be
// read as a level is reported without stopping the test, and an empty Level comes back, so callers
// check a list's size before they index into it.
Level load(int n) {
    auto r = readLevelText(readText(levelPath(n)));
    EXPECT_TRUE(r.ok()) << levelPath(n) << ": " << r.error.describe();
    return r.ok() ? *r.level : Level{};
}

// Gives the bare image name: "graphics/levelsgfx/forest/d5x4blocks.png" becomes "d5x4blocks". A
// name with no slash is kept from its start, since npos + 1 is 0. The last four characters are cut
// unseen, so this relies on a three-letter extension. The folder is lost, so two images of the
// same name in different folders compare equal here.
std::string image(const LevelItem& it) {
    std::string f = it.filename;
    f = f.substr(f.rfind('/') + 1);
    return f.substr(0, f.size() - 4);
}

// Tallies by bare image name; a name seen for the first time starts at zero. The map holds only
// images that occur, so comparing it with an expected map also catches an unexpected image.
std::map<std::string, int> imageCounts(const std::vector<LevelItem>& items) {
    std::map<std::string, int> out;
    for (const auto& it : items) ++out[image(it)];
    return out;
}

TEST(LevelFiles, EveryFilePassesTheChecker) {
    ItemImages images;
    std::string why;
    ASSERT_TRUE(images.loadItemList(ITEM_LIST, &why)) << why;
    for (int n = -1; n <= 18; ++n) {
        CheckOptions o;
        // The editor's level, n = -1, has no number, so the option keeps its default for it.
        if (n >= 0) o.levelNumber = n;
        o.images = &images;
        // Each problem found becomes a failure of its own and the loop goes on, so one run lists
        // the problems of all twenty files.
        for (const auto& p : checkLevelText(readText(levelPath(n)), o))
            ADD_FAILURE() << levelPath(n) << ": " << p.describe();
    }
}

TEST(LevelFiles, EachFileIsWhatItsSourceGives) {
    for (int n = -1; n <= 18; ++n) {
        if (n == 0) continue;  // level 0 is the one flag, written by hand
        auto src = game::levelmake::parseSource(readText(sourcePath(n)));
        ASSERT_TRUE(src.ok()) << sourcePath(n) << ": " << src.describe();
        auto text = game::levelmake::levelTextOf(*src.source);
        ASSERT_TRUE(text);
        // The comparison is byte for byte, and readText opens files in binary, so even a changed
        // space or line ending in a shipped file fails.
        EXPECT_EQ(*text, readText(levelPath(n)))
            << levelPath(n) << " differs from its source; run levelmake --all tools/levelmake/levels game";
    }
}

TEST(LevelFiles, EveryLevelEndsInOneFlagAndScrollsTwentyThousand) {
    for (int n = 1; n <= 18; ++n) {
        Level lv = load(n);
        EXPECT_EQ(lv.screenBounds[1], 20000) << n;
        // Fatal, because the next line reads flags[0].
        ASSERT_EQ(lv.flags.size(), 1u) << n;
        EXPECT_EQ(lv.flags[0].type, "flag") << n;
        for (const auto& e : lv.enemies) EXPECT_EQ(e.allowedMovement, 180) << n;
        for (const auto& b : lv.blocks) EXPECT_EQ(b.type, "plain") << n;
        // Levels 5 on are runs of about a minute: the world scrolls 3.84 points a frame.
        if (n >= 5) {
            // At 60 frames a second the world scrolls 230.4 points a second, so the two limits put
            // the flag's x between 11040 and 20256. The 480 is the same lead that the route test
            // adds when it works out its frame budget.
            const double seconds = (lv.flags[0].position.x + 480) / 3.84 / 60;
            EXPECT_GT(seconds, 50) << n;
            EXPECT_LT(seconds, 90) << n;
        }
    }
}

TEST(LevelFiles, TheFirstFourLevelsHoldTheirTables) {
    struct Case {
        int level;
        std::size_t blocks, coins, scenery, enemies;
        // Each map's numbers add up to the size given for its list: level 3 has 2 + 1 + 2 = 5
        // blocks and 5 + 6 = 11 pieces of scenery. Change both together.
        std::map<std::string, int> blockImages, sceneryImages;
        double flagX;
        // The x of each enemy, in the order the file lists them.
        std::vector<double> snails;
    };
    const std::vector<Case> cases = {
        {1,
         3,
         8,
         10,
         0,
         {{"3x3blocks", 1}, {"5x2blocks", 1}, {"icrate", 1}},
         {{"treeone", 3}, {"junglegrass", 7}},
         2678.6,
         {}},
        {2,
         4,
         11,
         8,
         0,
         {{"d4x4blocks", 1}, {"d5x4blocks", 1}, {"d6x4blocks", 1}, {"d7x4blocks", 1}},
         {{"dtreeone", 3}, {"ibottomone", 5}},
         2688.8,
         {}},
        {3,
         5,
         17,
         11,
         1,
         {{"i4x4blocks", 2}, {"i5x4blocks", 1}, {"i7x4blocks", 2}},
         {{"itreeone", 5}, {"winterflower", 6}},
         4166.8,
         {-248.3}},
        {4,
         5,
         11,
         18,
         3,
         {{"3x2blocks", 1}, {"3x5blocks", 1}, {"4x2blocks", 1}, {"4x5blocks", 1}, {"5x2blocks", 1}},
         {{"treeone", 5}, {"junglegrass", 13}},
         5361.4,
         {-325.1, 1601.7, 1908.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Level lv = load(c.level);
        EXPECT_EQ(lv.blocks.size(), c.blocks);
        EXPECT_EQ(lv.coins.size(), c.coins);
        EXPECT_TRUE(lv.spikes.empty());
        EXPECT_EQ(lv.enviroment.size(), c.scenery);
        EXPECT_EQ(lv.enemies.size(), c.enemies);
        EXPECT_EQ(imageCounts(lv.blocks), c.blockImages);
        EXPECT_EQ(imageCounts(lv.enviroment), c.sceneryImages);
        for (const auto& coin : lv.coins) {
            EXPECT_EQ(coin.type, "coin");
            EXPECT_EQ(image(coin), "coin");
            EXPECT_GE(coin.position.y, 210);
            EXPECT_LE(coin.position.y, 470);
        }
        ASSERT_EQ(lv.flags.size(), 1u);
        // Compared exactly, with no tolerance: the file has to give the same double as the table's
        // literal.
        EXPECT_EQ(lv.flags[0].position.x, c.flagX);
        // The second bound matters because the enemy count above is only an EXPECT: with too few
        // enemies the test carries on, and must not read past the end of the list.
        for (std::size_t i = 0; i < c.snails.size() && i < lv.enemies.size(); ++i) {
            const auto& e = lv.enemies[i];
            EXPECT_EQ(e.type, "shadow");
            EXPECT_EQ(image(e), "snail");
            EXPECT_EQ(e.speed, -2);
            EXPECT_EQ(e.position.x, c.snails[i]);
            EXPECT_GE(e.position.y, 316.5);
            EXPECT_LE(e.position.y, 320);
        }
    }
}

TEST(LevelFiles, LevelsFiveToSeventeenHoldTheirBlocks) {
    const std::vector<std::string> d = {"d3x4blocks", "d4x4blocks", "d5x4blocks", "d6x4blocks", "d7x4blocks"};
    const std::vector<std::string> in = {"i3x4blocks", "i4x4blocks", "i5x4blocks", "i6x4blocks",
                                         "i7x4blocks"};
    // Joins two lists into a set, so order and repeats do not matter. Both are taken by value,
    // which leaves d and in unchanged for the next row.
    auto with = [](std::vector<std::string> a, std::vector<std::string> more) {
        a.insert(a.end(), more.begin(), more.end());
        return std::set<std::string>(a.begin(), a.end());
    };
    struct Case {
        int level;
        std::size_t count;  // every block, or the first so many
        // True when the level has exactly count blocks. When false, the level must have more than
        // count, and only the first count are compared: level 10 needs at least 16 blocks, and
        // those after the 15th may be anything.
        bool whole;
        std::set<std::string> images;
        // The largest x among the compared blocks, to one decimal.
        double farthest;
    };
    const std::vector<Case> cases = {
        {5, 27, true, with(d, {"dplatform"}), 15663.7},
        {6, 29, true, with(in, {"iplatform"}), 15831.0},
        {7, 28, true,
         with({"3x4blocks", "3x5blocks", "4x2blocks", "4x3blocks", "4x4blocks", "4x5blocks", "5x2blocks",
               "5x3blocks", "5x5blocks", "platform"},
              {}),
         15913.8},
        {8, 27, true, with(d, {"dplatform", "crate"}), 15437.6},
        {9, 28, true, with(in, {"iplatform", "crate"}), 16312.3},
        {10, 15, false,
         with({"3x2blocks", "3x5blocks", "4x5blocks", "5x2blocks", "5x4blocks", "platform", "icrate"}, {}),
         6016.8},
        {11, 25, true, with(d, {"dplatform", "crate", "icrate"}), 15567.3},
        {12, 15, false, with(in, {"iplatform"}), 9841.4},
        {13, 26, true,
         with({"3x2blocks", "4x2blocks", "4x4blocks", "4x5blocks", "5x2blocks", "5x3blocks", "5x4blocks",
               "5x5blocks", "platform", "icrate"},
              {}),
         15879.6},
        {14, 15, false, with({"d5x4blocks", "d7x4blocks", "dplatform"}, {}), 5153.2},
        {15, 28, true,
         with({"i3x4blocks", "i4x4blocks", "i5x4blocks", "i7x4blocks", "iplatform", "crate"}, {}), 17146.0},
        {16, 15, false, with({"3x2blocks", "3x5blocks", "5x3blocks", "platform", "icrate"}, {}), 4435.6},
        {17, 15, false, with(d, {"dplatform"}), 5243.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Level lv = load(c.level);
        if (c.whole) EXPECT_EQ(lv.blocks.size(), c.count);
        else EXPECT_GT(lv.blocks.size(), c.count);
        // The size checks above do not stop the test, so this one guards the indexing below.
        ASSERT_GE(lv.blocks.size(), c.count);
        std::set<std::string> used;
        double farthest = -1e9;
        for (std::size_t i = 0; i < c.count; ++i) {
            used.insert(image(lv.blocks[i]));
            farthest = std::max(farthest, lv.blocks[i].position.x);
        }
        // Equality works both ways: an image outside the set fails, and so does a listed image
        // that none of the compared blocks uses.
        EXPECT_EQ(used, c.images);
        // The tolerance is half of the table's last decimal: 15663.7 accepts about 15663.65 to
        // 15663.75.
        EXPECT_NEAR(farthest, c.farthest, 0.05);
    }
}

// Compares the two levels block by block in file order, so reordering either file's first 27
// blocks breaks this. Level 9's 28th block is not looked at here; as level 5 has no crate, it must
// be the crate that level 9's row in the table above asks for.
TEST(LevelFiles, LevelNineBeginsWithLevelFivesBlocksInInfernoImages) {
    Level five = load(5), nine = load(9);
    ASSERT_EQ(five.blocks.size(), 27u);
    ASSERT_EQ(nine.blocks.size(), 28u);
    int moved = 0;
    for (std::size_t i = 0; i < 27; ++i) {
        std::string want = image(five.blocks[i]);
        // The first letter carries the theme: "d5x4blocks" becomes "i5x4blocks" and "dplatform"
        // becomes "iplatform". Other names stay as they are.
        if (want[0] == 'd') want[0] = 'i';
        EXPECT_EQ(image(nine.blocks[i]), want) << i + 1;
        EXPECT_EQ(nine.blocks[i].position.y, five.blocks[i].position.y) << i + 1;
        const double dx = std::abs(nine.blocks[i].position.x - five.blocks[i].position.x);
        // Any difference in x counts as a move, however small. Only platforms may move, by less
        // than 64 points, and exactly two of them do.
        if (dx > 0) {
            ++moved;
            EXPECT_EQ(want, "iplatform") << i + 1;
            EXPECT_LT(dx, 64) << i + 1;
        }
    }
    EXPECT_EQ(moved, 2);
}

TEST(LevelFiles, TheEditorsLevelBeginsWithFifteenInfernoBlocks) {
    Level lv = load(-1);
    ASSERT_GE(lv.blocks.size(), 15u);
    std::set<std::string> used;
    double farthest = -1e9;
    // Only the first fifteen blocks are fixed; more may follow without failing the test.
    for (std::size_t i = 0; i < 15; ++i) {
        used.insert(image(lv.blocks[i]));
        farthest = std::max(farthest, lv.blocks[i].position.x);
    }
    EXPECT_EQ(used, (std::set<std::string>{"icrate", "i3x4blocks", "i4x4blocks", "i5x4blocks", "iplatform"}));
    EXPECT_NEAR(farthest, 4614.8, 0.05);
    EXPECT_EQ(lv.flags.size(), 1u);
}

TEST(LevelSource, RefusesWhatItCannotWrite) {
    const std::vector<std::pair<std::string, int>> bad = {
        {"block nosuch 1 2\n", 1},
        {"# fine\nblock d5x4blocks 1\n", 2},
        {"enemy dragon 1 2\n", 1},
        {"coin 1 2 3\n", 1},
        {"jump 500\njump 400\n", 2},
        {"scenery treeone x 514\n", 1},
        {"teleport 1 2\n", 1},
        {"route\n", 1},
        {"route narrow\n", 1},
        {"route wide\njump 5\nroute wide\n", 3},
        {"route wide\njump 500\njump 400\n", 3},
    };
    for (const auto& [text, line] : bad) {
        auto r = game::levelmake::parseSource(text);
        EXPECT_FALSE(r.ok()) << text;
        EXPECT_EQ(r.line, line) << text;
    }
    // One line for each kind of entry that is accepted. The bird gives no speed and gets -2.2,
    // while the snail's own -1 is kept. The trap lands among the spikes, and the thrower among the
    // coins.
    auto ok = game::levelmake::parseSource(
        "block d5x4blocks 10 636\nenemy bird 5 372\nenemy snail 7 318 -1\ntrap roundtrap 1 80\n"
        "thrower 3 470\nflag 900 516\ndouble 40\nusestar 50\n");
    ASSERT_TRUE(ok.ok()) << ok.describe();
    const Level& lv = ok.source->level;
    EXPECT_EQ(lv.blocks[0].filename, "graphics/levelsgfx/forest/d5x4blocks.png");
    EXPECT_EQ(lv.enemies[0].type, "enemybee");
    EXPECT_EQ(lv.enemies[0].speed, -2.2);
    EXPECT_EQ(lv.enemies[1].speed, -1);
    EXPECT_EQ(lv.spikes[0].type, "roundtrap");
    EXPECT_EQ(lv.coins[0].filename, "graphics/levelsgfx/collectables/throwed.png");
    EXPECT_EQ(lv.coins[0].type, "thrower");
    ASSERT_EQ(ok.source->route.size(), 2u);
    EXPECT_EQ(ok.source->route[0].action, game::levelmake::RouteAction::doubleJump);
    EXPECT_EQ(ok.source->route[1].action, game::levelmake::RouteAction::star);
    EXPECT_FALSE(ok.source->hasWideRoute);
    // Compares addresses, not contents: without a wide route, wide() must return the first route
    // itself and not a copy.
    EXPECT_EQ(&ok.source->wide(), &ok.source->route);  // the one route serves every screen

    // A wide route of its own starts over from distance 0, and leaves the first route whole.
    auto two = game::levelmake::parseSource("flag 900 516\njump 500\ndouble 700\nroute wide\njump 450\n");
    // A jump at 450 would be refused after 700 in the same route; it passes here because "route
    // wide" begins a new order.
    ASSERT_TRUE(two.ok()) << two.describe();
    ASSERT_EQ(two.source->route.size(), 2u);
    ASSERT_EQ(two.source->wide().size(), 1u);
    EXPECT_EQ(two.source->wide()[0].distance, 450);
    EXPECT_EQ(two.source->wide()[0].line, 5);
}

}  // namespace
