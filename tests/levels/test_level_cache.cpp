// The level cache: each level read once per process, shared by every reader; a level that
// cannot be read is an error value and a log line, never a crash.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/log.h"
#include "level_test_util.h"
#include "levelformat/levelcache.h"

using namespace game::levels;

namespace {

// A resource folder in memory that counts what is read from it.
struct FakeFolder {
    // Keyed by slash paths such as "levels/level1", the form the cache hands to its source, not by
    // the dotted module names the tests request.
    std::map<std::string, std::string> files;
    // Misses are recorded too, so an empty list proves that the source was never called.
    std::vector<std::string> asked;
    LevelCache::Source source() {
        // The function captures `this`, so the folder must stay in place and outlive the cache.
        // The tests therefore declare the folder first and the cache after it.
        return [this](const std::string& path) -> std::optional<std::string> {
            asked.push_back(path);
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
    }
};

// The sink writes into this object's own vector, so the destructor must take the sink away before
// the vector goes. Log lines are caught only while the object lives.
struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogLines() { engine::setLogSink(nullptr); }
};

TEST(LevelCache, readsEachLevelOnceAndSharesIt) {
    FakeFolder folder;
    folder.files["levels/level1"] = leveltest::fixture("reference.level");
    // Level 10 gets the text of level 0, whose one flag and empty block list tell it apart from
    // level 1.
    folder.files["levels/level10"] = leveltest::readFile(std::string(GAME_LEVELS) + "/level0");
    LevelCache cache(folder.source());

    LevelLoad first = cache.require("levels.level1");
    ASSERT_TRUE(first) << first.error;
    LevelLoad again = cache.requireLevel(1);
    EXPECT_EQ(first.level, again.level) << "the same shared value";
    // One request by name and one by number reach the same entry, so two requests cost one read.
    EXPECT_EQ(cache.reads(), 1u);

    // Level 10 is its own file, not level 1's.
    LevelLoad ten = cache.requireLevel(10);
    ASSERT_TRUE(ten) << ten.error;
    EXPECT_EQ(ten->flags.size(), 1u);
    EXPECT_TRUE(ten->blocks.empty());
    EXPECT_EQ(folder.asked, (std::vector<std::string>{"levels/level1", "levels/level10"}));

    // A file changed on disk takes effect only at the next start.
    folder.files["levels/level1"] = "garbage";
    // Reading again would turn the garbage into an error. The count of 2 below stands for level 1
    // and level 10, one read each.
    EXPECT_EQ(cache.requireLevel(1).level, first.level);
    EXPECT_EQ(cache.reads(), 2u);
}

TEST(LevelCache, aLevelThatCannotBeReadIsAnErrorLoggedOnce) {
    FakeFolder folder;
    folder.files["levels/level5"] = leveltest::fixture("missing-list.level");
    LevelCache cache(folder.source());
    LogLines log;

    LevelLoad missing = cache.requireLevel(19);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("levels.level19"), std::string::npos) << missing.error;
    LevelLoad broken = cache.requireLevel(5);
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find("line 4, column 3: list `spikes` missing"), std::string::npos)
        << broken.error;
    // An assertion rather than an expectation, because the next line indexes the first log line.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("levels.level19"), std::string::npos);

    // Asked again: the same answer, without reading or logging again.
    EXPECT_EQ(cache.requireLevel(19).error, missing.error);
    EXPECT_EQ(cache.requireLevel(5).error, broken.error);
    // Failures are remembered like successes: two levels asked twice each still make two reads and
    // two log lines. A remembered failure does not count as loaded, though.
    EXPECT_EQ(cache.reads(), 2u);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_FALSE(cache.isLoaded("levels.level5"));
}

TEST(LevelCache, onlyLevelNamesReachTheDisk) {
    FakeFolder folder;
    LevelCache cache(folder.source());
    LogLines log;
    for (const char* name : {"levels.level", "levels.level01", "levels.level-1", "levels.level1.5",
                             "levels.level 1", "levels.level1/../../x", "levels.level9999999",
                             "createdlevels.other", "modules.levelbuilder", "levels/level1", ""}) {
        LevelLoad l = cache.require(name);
        EXPECT_FALSE(l) << name;
        EXPECT_NE(l.error.find("not the name of a level module"), std::string::npos) << name;
    }
    // The names are refused before the source is asked, including the last but one, which is a
    // path rather than a dotted name.
    EXPECT_TRUE(folder.asked.empty());
    EXPECT_EQ(levelModulePath("levels.level0"), "levels/level0");
    EXPECT_EQ(levelModulePath("levels.level17"), "levels/level17");
    EXPECT_EQ(levelModulePath(kCreatedLevelModule), "createdlevels/levelcreated");
    EXPECT_EQ(levelModuleName(7), "levels.level7");
}

TEST(LevelCache, theProcessCacheReadsLevelZeroFromTheResourceFolder) {
    // The folder is set before the process cache is asked, since the request below reads from it.
    engine::files::setResourceDir(ZINNOA_RES_DIR);
    LevelLoad zero = levelCache().require("levels.level0");
    ASSERT_TRUE(zero) << zero.error;
    ASSERT_EQ(zero->flags.size(), 1u);
    EXPECT_EQ(zero->flags[0].position, (Position{-65.706726074219, 516.26666259766}));
    EXPECT_EQ(zero->levelLength(), 20000);
    EXPECT_EQ(levelCache().require("levels.level0").level, zero.level);
}

}  // namespace
