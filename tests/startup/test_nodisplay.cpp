// The game started for a window where none can be shown: it says so on stderr, points to
// --headless and ends with a failure status, instead of running unseen until it is killed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "runprogram.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The environment of this process without any display or video driver, plus `extra`.
std::vector<std::string> environmentWithoutDisplay(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        std::string key = kv.substr(0, kv.find('='));
        if (key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "SDL_VIDEODRIVER" ||
            key == "SDL_AUDIODRIVER" || key == "ZINNOA_ADS" || key == "ZINNOA_GAME_SERVICES" ||
            key == "ZINNOA_LOG")
            continue;
        env.push_back(kv);
    }
    // No sound device and no outside services: only the window is in question here.
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("ZINNOA_ADS=none");
    env.push_back("ZINNOA_GAME_SERVICES=none");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Runs the game with this environment, killing it if it is still running after 30 seconds.
gametest::RunResult runGame(const std::vector<std::string>& args, const std::vector<std::string>& env,
                            const fs::path& dir) {
    gametest::RunOptions o;
    o.outFile = dir / "game.out";
    o.errFile = dir / "game.err";
    o.environment = env;
    o.timeLimit = std::chrono::seconds(30);
    return gametest::runProgram(GAME_EXE, args, o);
}

class NoDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            fs::path(ZINNOA_TEST_OUTPUT_DIR) / (std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "documents");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    std::vector<std::string> args(std::vector<std::string> more = {}) const {
        // A frame count, so that a game that runs unseen still ends (with status 0).
        std::vector<std::string> a{"--frames", "120", "--documents", (dir_ / "documents").string()};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    fs::path dir_;
};

// Without a display SDL would take a driver that draws into memory; the player would see nothing.
// A driver named for a display that is not there fails to start at all. Either way: a message
// that no window could be opened, the hint to --headless, and a failure status before any frame.
TEST_F(NoDisplay, AWindowThatCannotBeShownIsRefusedWithAMessage) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
    };
    const Case cases[] = {
        {"no display and no driver named", {}},
        {"the X11 driver named with no display", {"SDL_VIDEODRIVER=x11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gametest::RunResult r = runGame(args(), environmentWithoutDisplay(c.env), dir_);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.status, -1) << "it did not end by itself";
        EXPECT_NE(r.err.find("no window could be opened"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(dir_ / "documents")) << "it ends before the game starts (no saves made)";
    }
}

// The same environment still plays where nothing needs showing: headless, or on the in-memory
// driver when that is what was asked for.
TEST_F(NoDisplay, HeadlessOrAnInMemoryDriverAskedForStillRuns) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"--headless", {}, {"--headless"}},
        {"SDL_VIDEODRIVER=dummy", {"SDL_VIDEODRIVER=dummy"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gametest::RunResult r = runGame(args(c.args), environmentWithoutDisplay(c.env), dir_);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("no window could be opened"), std::string::npos) << r.err;
    }
}

}  // namespace
