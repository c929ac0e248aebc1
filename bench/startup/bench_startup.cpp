// Cold start to the first presented frame: `zinnoa-run --headless --frames 1` with a fresh
// documents folder each time (so the nine save files are written from their defaults), beside the
// baseline `startup-minimal`, a minimal SDL2 program that initialises video, a renderer, the mixer
// and the font library, draws one PNG and one text and presents them. Each program is handed the
// write end of a pipe (ZINNOA_FIRST_FRAME_FD) and writes one byte to it when its first frame is
// drawn and presented; the clock runs from the spawn to that byte, so neither program's shutdown
// (closing SDL's dummy audio device takes 50-70 ms) is counted. The time to exit is printed too.
// The two are started in turn, 15 times each, as separate processes; prints the median of each
// and their ratio. When DISPLAY is set, the same again in a real window: the game without
// --headless, the baseline with --window (a window and the renderer SDL picks there, vsync asked). The save key comes from the build, so a start runs no PBKDF2; what that
// derivation would cost is timed alone, in this process, to show what the build takes off every
// start.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/savecodec.h"

extern char** environ;

namespace {

struct Start {
    double firstFrame = -1;  // ms from the spawn to the first presented frame
    double exit = -1;        // ms from the spawn to the exit
};

// One run of the program; negative times when it failed.
Start timed(std::vector<std::string> args) {
    Start out;
    int fds[2];
    if (pipe(fds) != 0) return out;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ZINNOA_FIRST_FRAME_FD=", 0) != 0) env.emplace_back(*e);
    env.push_back("ZINNOA_FIRST_FRAME_FD=" + std::to_string(fds[1]));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return out;
    }
    char byte = 0;
    const bool signalled = read(fds[0], &byte, 1) == 1;
    auto t1 = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    auto t2 = std::chrono::steady_clock::now();
    if (!signalled || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return out;
    out.firstFrame = std::chrono::duration<double, std::milli>(t1 - t0).count();
    out.exit = std::chrono::duration<double, std::milli>(t2 - t0).count();
    return out;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Pairs {
    double game = 0, minimal = 0, gameExit = 0, minimalExit = 0;
    bool ok = false;
};

// The game and the minimal program started in turn, 16 times each; the first pair warms the file
// cache and is not counted. In a window when asked (DISPLAY must name a display).
Pairs pairs(bool window, const std::filesystem::path& root) {
    if (window) unsetenv("SDL_VIDEODRIVER");
    else setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::string res = RES_DIR;
    std::vector<double> game, minimal, gameExit, minimalExit;
    for (int i = 0; i < 16; ++i) {
        const std::filesystem::path docs = root / std::to_string(i);  // a fresh documents folder
        std::vector<std::string> g{GAME_EXE, "--frames", "1", "--documents", docs.string()};
        if (!window) g.insert(g.begin() + 1, "--headless");
        std::vector<std::string> m{MINIMAL_EXE, res + "/graphics/intro/brindlemoorstudio.png",
                                   res + "/fonts/Roboto-Regular.ttf"};
        if (window) m.insert(m.begin() + 1, "--window");
        const Start gs = timed(g);
        const Start ms = timed(m);
        if (gs.firstFrame < 0 || ms.firstFrame < 0) {
            std::fprintf(stderr, "a start failed%s (game %.0f, minimal %.0f)\n", window ? " in a window" : "",
                         gs.firstFrame, ms.firstFrame);
            return {};
        }
        if (i == 0) continue;
        game.push_back(gs.firstFrame);
        minimal.push_back(ms.firstFrame);
        gameExit.push_back(gs.exit);
        minimalExit.push_back(ms.exit);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return {median(game), median(minimal), median(gameExit), median(minimalExit), true};
}

void report(const Pairs& p, bool window) {
    if (window) {
        std::printf("cold start to the first frame presented in a window (zinnoa-run, fresh documents): %.1f ms\n",
                    p.game);
        std::printf("baseline, minimal SDL2 program (a window and the renderer SDL picks there, vsync asked, "
                    "mixer, ttf, one PNG, one text) to its first present: %.1f ms\n",
                    p.minimal);
    } else {
        std::printf("cold start to the first presented frame (zinnoa-run --headless, fresh documents): %.1f ms\n",
                    p.game);
        std::printf("baseline, minimal SDL2 program (video, renderer, mixer, ttf, one PNG, one text) to its "
                    "first present: %.1f ms\n",
                    p.minimal);
    }
    std::printf("game / minimal: %.2fx\n", p.minimal > 0 ? p.game / p.minimal : 0.0);
    std::printf("to exit (not counted above): game %.1f ms, minimal %.1f ms\n", p.gameExit, p.minimalExit);
}

}  // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zinnoa-bench-startup-" + std::to_string(getpid()));
    const Pairs headless = pairs(false, root / "headless");
    if (!headless.ok) return 1;
    Pairs window;
    if (std::getenv("DISPLAY")) {
        window = pairs(true, root / "window");
        if (!window.ok) return 1;
    }
    std::filesystem::remove_all(root);
    std::vector<double> key;
    for (int i = 0; i < 7; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine::SaveCodec codec("bench-only:startup/phrase#27");
        key.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    report(headless, false);
    if (window.ok) report(window, true);
    std::printf("the save-key derivation a start no longer runs (PBKDF2, timed in this process): %.1f ms\n",
                median(key));
    return 0;
}
