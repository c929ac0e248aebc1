// The game started for a window where none can be shown: it says so on stderr, points to
// --headless and ends with a failure status, instead of running unseen until it is killed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;  // exit status; -1 when it did not exit by itself in time
    std::string err;  // what it wrote on stderr
};

std::string slurp(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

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

// Runs the game (no shell in between), killing it if it is still running after `limit`.
Result runGame(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& dir,
               std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::vector<std::string> all{GAME_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    const fs::path errFile = dir / "game.err", outFile = dir / "game.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Result r;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, GAME_EXE, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int ws = 0;
        for (;;) {
            pid_t got = waitpid(pid, &ws, WNOHANG);
            if (got == pid) {
                if (WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
                break;
            }
            if (std::chrono::steady_clock::now() - start > limit) {
                kill(pid, SIGKILL);
                waitpid(pid, &ws, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    r.err = slurp(errFile);
    return r;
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
        Result r = runGame(args(), environmentWithoutDisplay(c.env), dir_);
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
        Result r = runGame(args(c.args), environmentWithoutDisplay(c.env), dir_);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("no window could be opened"), std::string::npos) << r.err;
    }
}

}  // namespace
