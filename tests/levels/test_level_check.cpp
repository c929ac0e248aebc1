// The level checker: level 0 passes, and each fault of a fixture is caught, by the library and
// by the levelcheck tool.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "level_test_util.h"
#include "levelformat/levelcheck.h"
#include "runprogram.h"

using namespace game::levels;
namespace fs = std::filesystem;

namespace {

// Checks a text as the given level number. Without a number the theme rule is left out, because
// the expected theme follows from the number.
std::vector<LevelProblem> check(const std::string& text, std::optional<int> level) {
    // The options hold only a pointer to this object, so it has to outlive the call. Being static,
    // it is built once and serves every later call.
    static const ItemImages shipped;  // no resource folder, no item list: the shipped images
    CheckOptions o;
    o.levelNumber = level;
    o.images = &shipped;
    return checkLevelText(text, o);
}

// Each problem starts on its own line, and no problems give an empty string, so the result can be
// appended to a failure label as it is.
std::string describeAll(const std::vector<LevelProblem>& ps) {
    std::string s;
    for (const auto& p : ps) s += "\n  " + p.describe();
    return s;
}

TEST(LevelCheck, levelZeroAndTheReferenceLevelPass) {
    const std::string zero = leveltest::readFile(std::string(GAME_LEVELS) + "/level0");
    // The second check runs only when the expectation fails, since the message after it is not
    // evaluated on success.
    EXPECT_TRUE(check(zero, 0).empty()) << describeAll(check(zero, 0));
    const std::string reference = leveltest::fixture("reference.level");
    EXPECT_TRUE(check(reference, 1).empty()) << describeAll(check(reference, 1));
    const std::string large = leveltest::fixture("large.level");
    // Checked as level 4 because the themes repeat every three levels: (4 - 1) % 3 is 0, which is
    // forest again.
    EXPECT_TRUE(check(large, 4).empty()) << describeAll(check(large, 4));
}

TEST(LevelCheck, catchesEachFaultOfItsFixture) {
    struct Expected {
        // Where the problem must be reported. Items count from 1 within their list; an empty list
        // name with item 0 marks a fault of the whole level, such as a wrong number of flags.
        std::string list;
        int item;
        const char* says;
    };
    // One fixture can stand for several cases, as its faults depend on the number. In
    // wrong-theme.level block 1 is desert and block 3 is forest: level 1 (forest) faults block 1,
    // level 2 (desert) faults block 3, and level 18 (inferno) faults both.
    struct Case {
        const char* fixture;
        std::optional<int> level;
        std::vector<Expected> problems;
    } cases[] = {
        {"missing-list.level", 1, {{"", 0, "list `spikes` missing"}}},
        {"no-flag.level", 1, {{"", 0, "exactly one flag; this one has 0"}}},
        {"two-flags.level", 1, {{"", 0, "exactly one flag; this one has 2"}}},
        {"flag-beyond-end.level", 1, {{"flags", 1, "beyond where the hero stops"}}},
        {"wrong-theme.level", 1, {{"blocks", 1, "is desert, but level 1 is forest"}}},
        {"wrong-theme.level", 2, {{"blocks", 3, "is forest, but level 2 is desert"}}},
        {"wrong-theme.level",
         18,
         {{"blocks", 1, "level 18 is inferno"}, {"blocks", 3, "level 18 is inferno"}}},
        {"wrong-theme.level", std::nullopt, {}},  // no number: the theme is not checked
        {"missing-image.level", 1, {{"enviroment", 1, "palmtree.png\" does not exist"}}},
        {"enemy-underground.level", 3, {{"enemies", 2, "below the ground"}}},
        {"heart-secret.level",
         1,
         {{"coins", 2, "\"heart\" item: the run makes nothing of it"}, {"coins", 3, "\"secret\" item"}}},
    };
    for (const Case& c : cases) {
        auto got = check(leveltest::fixture(c.fixture), c.level);
        std::string label = std::string(c.fixture) + " as level " +
                            (c.level ? std::to_string(*c.level) : "?") + ":" + describeAll(got);
        // The exact count makes a surplus problem fail as well as a missing one, and it stops the
        // test before the loop below could index past the expected list. Problems are compared by
        // position, so the order in which the checker reports them matters too.
        ASSERT_EQ(got.size(), c.problems.size()) << label;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].list, c.problems[i].list) << label;
            EXPECT_EQ(got[i].item, c.problems[i].item) << label;
            EXPECT_NE(got[i].message.find(c.problems[i].says), std::string::npos) << label;
        }
    }
    // A text that cannot be read gives a single problem holding the reader's error, and its
    // description is the plain line and column message without a list or item in front.
    auto unreadable = check(leveltest::fixture("missing-list.level"), 1);
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].describe(), "line 4, column 3: list `spikes` missing");
}

TEST(LevelCheck, theFlagMustLieBetweenTheHerosStartAndWhereTheWorldStops) {
    // The flag (96 wide) stands at run x + 960; the hero's middle runs from 480 to 960 plus the
    // 20000 points the world scrolls.
    struct Case {
        // The limits come in pairs one unit apart. For x = 20048 the flag's left edge is 20048 +
        // 960 - 48 = 20960, exactly the hero's last middle, which still counts; 20049 misses it by
        // one. For x = -528 the right edge is -528 + 960 + 48 = 480, the hero's start, and -529
        // falls short of it.
        double x, y;
        bool reachable;
    } cases[] = {
        {20048, 516, true},
        {20049, 516, false},  // its left edge at the hero's last place
        {-528, 516, true},
        {-529, 516, false},  // its right edge at the hero's start
        {-65.706726074219, 516.26666259766, true},
        {500, 703, true},
        {500, 704, false},  // its top at the ground line: hidden
        {500, 1, true},
        {500, 0, false},  // wholly above the screen
    };
    for (const Case& c : cases) {
        // The bounds are left at their default here, and the expected results rely on that default
        // giving the 20000 points of scrolling.
        Level lv;
        lv.flags.push_back({"graphics/levelsgfx/flags/flag.png", "flag", {c.x, c.y}});
        auto got = checkLevel(lv, {});
        EXPECT_EQ(got.empty(), c.reachable) << c.x << ", " << c.y << describeAll(got);
    }
    Level shortLevel;
    // With 1000 points the hero's middle stops at 960 + 1000 = 1960, while the flag's left edge is
    // at 2000 + 960 - 48 = 2912. At the default length the same flag would be within reach.
    shortLevel.screenBounds = {0, 1000};
    shortLevel.flags.push_back({"graphics/levelsgfx/flags/flag.png", "flag", {2000, 516}});
    EXPECT_EQ(checkLevel(shortLevel, {}).size(), 1u) << "a shorter level stops sooner";
}

TEST(LevelCheck, themesByLevelNumber) {
    const Theme cycle[] = {Theme::forest, Theme::desert, Theme::inferno};
    // The cycle starts at level 1, hence the n - 1: level 3 gives 2 % 3 = 2, inferno, and level 4
    // gives 3 % 3 = 0, forest.
    for (int n = 1; n <= 21; ++n) EXPECT_EQ(levelTheme(n), cycle[(n - 1) % 3]) << n;
    EXPECT_EQ(levelTheme(0), Theme::forest);
    EXPECT_EQ(levelTheme(22), Theme::forest);
    // Level 2 is desert in the loop above; the second argument turns the same number into inferno.
    EXPECT_EQ(levelTheme(2, true), Theme::inferno);

    // The theme comes from the file name, as these blocks share the forest folder. A leading d
    // means desert, a leading i inferno, and no letter forest, but only before a size such as
    // 6x4blocks or before platform. A crate fits every theme, even as icrate. Names outside these
    // patterns, such as 5xblocks with half a size, give none.
    struct Case {
        const char* file;
        BlockTheme theme;
    } cases[] = {
        {"graphics/levelsgfx/forest/5x2blocks.png", BlockTheme::forest},
        {"graphics/levelsgfx/forest/platform.png", BlockTheme::forest},
        {"graphics/levelsgfx/forest/d6x4blocks.png", BlockTheme::desert},
        {"graphics/levelsgfx/forest/dplatform.png", BlockTheme::desert},
        {"graphics/levelsgfx/forest/i3x4blocks.png", BlockTheme::inferno},
        {"graphics/levelsgfx/forest/iplatform.png", BlockTheme::inferno},
        {"graphics/levelsgfx/forest/crate.png", BlockTheme::anyTheme},
        {"graphics/levelsgfx/forest/icrate.png", BlockTheme::anyTheme},
        {"graphics/levelsgfx/forest/xplatform.png", BlockTheme::none},
        {"graphics/levelsgfx/forest/5xblocks.png", BlockTheme::none},
        {"graphics/levelsgfx/enviroment/treeone.png", BlockTheme::none},
    };
    for (const Case& c : cases) EXPECT_EQ(blockImageTheme(c.file), c.theme) << c.file;
}

TEST(LevelCheck, imagesExistInTheResourceFolderOrTheItemList) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("levelcheck-" + std::to_string(::getpid()));
    fs::create_directories(dir / "graphics/levelsgfx/flags");
    // Only the file's presence counts for `exists`. The content is no image, so the size asked for
    // further down cannot come from it.
    std::ofstream(dir / "graphics/levelsgfx/flags/flag.png") << "not really a png";
    {
        // The inner block closes the stream, which puts the whole list on disk before it is loaded
        // below. The two entries cover both ways of giving a size: a pair of numbers, and an
        // object with width and height.
        std::ofstream list(dir / "level-items.json");
        list << R"({"graphics/levelsgfx/flags/bigflag.png": [128, 256],
                    "graphics/levelsgfx/forest/crate.png": {"width": 64, "height": 64}})";
    }
    ItemImages images;
    images.useResourceFolder(dir);
    EXPECT_TRUE(images.exists("graphics/levelsgfx/flags/flag.png"));
    EXPECT_FALSE(images.exists("graphics/levelsgfx/forest/crate.png"))
        << "a resource folder with graphics is the truth: the shipped list no longer counts";
    // Loading a list after choosing a folder adds to it: crate.png was absent a moment ago and
    // exists now, although no such file lies in the folder.
    ASSERT_TRUE(images.loadItemList(dir / "level-items.json"));
    EXPECT_TRUE(images.exists("graphics/levelsgfx/forest/crate.png"));
    EXPECT_TRUE(images.exists("graphics/levelsgfx/flags/bigflag.png"));
    EXPECT_FALSE(images.exists("graphics/levelsgfx/flags/none.png"));
    EXPECT_FALSE(images.exists("../level-items.json"));
    // The size may be absent, so its presence is asserted before the next line reads through it.
    ASSERT_TRUE(images.size("graphics/levelsgfx/flags/bigflag.png"));
    EXPECT_EQ(images.size("graphics/levelsgfx/flags/bigflag.png")->height, 256);
    EXPECT_EQ(images.size("graphics/levelsgfx/flags/flag.png")->height, 192) << "shipped size";

    // With no graphics to look at, the list speaks for its folders and the shipped images for
    // the rest.
    ItemImages listOnly;
    // The list names something in the forest folder, so there it alone decides: crate.png exists
    // and 5x2blocks.png does not. It names nothing under spritesheets, so the shipped images
    // answer for snail.png and dragon.png.
    ASSERT_TRUE(listOnly.loadItemList(dir / "level-items.json"));
    EXPECT_TRUE(listOnly.exists("graphics/levelsgfx/forest/crate.png"));
    EXPECT_FALSE(listOnly.exists("graphics/levelsgfx/forest/5x2blocks.png"));
    EXPECT_TRUE(listOnly.exists("graphics/spritesheets/enemies/snail.png"));
    EXPECT_FALSE(listOnly.exists("graphics/spritesheets/enemies/dragon.png"));

    std::ofstream(dir / "bad.json") << "{ not json";
    std::string why;
    EXPECT_FALSE(images.loadItemList(dir / "bad.json", &why));
    EXPECT_FALSE(why.empty());
    fs::remove_all(dir);
}

TEST(LevelCheck, jsonHoldsTheLevelAsRead) {
    auto j = levelToJson(leveltest::mustRead(leveltest::fixture("reference.level")));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // The order is part of the expectation: enviroment comes before enemies, which sorted keys
    // would reverse. The JSON value therefore has to keep the order in which its keys were added.
    EXPECT_EQ(keys, (std::vector<std::string>{"blocks", "coins", "spikes", "enviroment", "enemies", "flags",
                                              "screenBounds"}));
    EXPECT_EQ(j["screenBounds"].dump(), "[0,20000]");
    // JSON arrays count from 0, so this is the second enemy, whereas the checker's problems would
    // call it item 2.
    EXPECT_EQ(j["enemies"][1]["speed"].get<double>(), -2.2);
    EXPECT_EQ(j["blocks"][1]["position"][0].get<double>(), 1210.6666259766);
}

#ifdef LEVELCHECK_EXE
// The levelcheck tool's exit status (-1 when it did not exit by itself), and its stdout in `out`.
int runTool(const std::vector<std::string>& args, std::string* out = nullptr) {
    gametest::RunResult r = gametest::runProgram(LEVELCHECK_EXE, args);
    if (out) *out = r.out;
    return r.status;
}

TEST(LevelCheckTool, exitStatusSaysWhetherALevelIsFine) {
    const std::string fixtures = LEVEL_FIXTURES;
    // Status 0 means no problem was found, 1 that the level has problems or cannot be read as a
    // level, and 2 that there was nothing to check: a file that is absent or refused, or an option
    // without its value.
    EXPECT_EQ(runTool({std::string(GAME_LEVELS) + "/level0"}), 0);
    EXPECT_EQ(runTool({"--level", "1", fixtures + "/reference.level"}), 0);
    EXPECT_EQ(runTool({fixtures + "/two-flags.level"}), 1);
    EXPECT_EQ(runTool({fixtures + "/missing-list.level"}), 1);
    EXPECT_EQ(runTool({"--level", "2", fixtures + "/wrong-theme.level"}), 1);
    EXPECT_EQ(runTool({fixtures + "/no-such-level"}), 2);
    EXPECT_EQ(runTool({"--level"}), 2);
    // Devices, FIFOs and files larger than any level are refused before a byte is read.
    const std::string scratch = ::testing::TempDir() + "levelcheck-" + std::to_string(::getpid());
    std::filesystem::create_directories(scratch);
    // Nothing ever writes to this FIFO, so a tool that simply opened it for reading would wait
    // forever and hang the test.
    ASSERT_EQ(::mkfifo((scratch + "/fifo").c_str(), 0600), 0);
    // One byte more than 1 MiB: 1048576 + 1. The temporary stream is closed at the end of the
    // statement, so the file has its full size before the tool sees it.
    std::ofstream(scratch + "/huge.level") << std::string((1u << 20) + 1, ' ');
    // The last entry is the scratch folder itself, so a directory is refused like the devices.
    for (const std::string& refused : {std::string("/dev/zero"), std::string("/dev/urandom"),
                                       scratch + "/fifo", scratch + "/huge.level", scratch})
        EXPECT_EQ(runTool({refused}), 2) << refused;
    std::filesystem::remove_all(scratch);

    std::string json;
    EXPECT_EQ(runTool({"--json", std::string(GAME_LEVELS) + "/level0"}, &json), 0);
    // With exceptions switched off, bad output gives a discarded value instead of a throw, and the
    // assertion below can then show the text that failed to parse.
    auto j = nlohmann::json::parse(json, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << json;
    EXPECT_EQ(j["flags"][0]["type"], "flag");
    EXPECT_EQ(j["screenBounds"][1], 20000);
}
#endif

}  // namespace
