// Cold start to the first frame: `zinnoa-run --headless --frames 1` with a fresh documents
// folder each time (so the nine save files are written from their defaults), beside the baseline
// `startup-minimal`, a minimal SDL2 program that initialises video, a renderer, the mixer and the
// font library and draws one PNG and one text. The two are started in turn, 15 times each, as
// separate processes; prints the median wall time of each and their ratio. The save key comes from
// the build, so a start runs no PBKDF2; what that derivation would cost is timed alone, in this
// process, to show what the build takes off every start.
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

// Wall time of one run of the program in ms, or a negative number when it failed.
double timed(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zinnoa-bench-startup-" + std::to_string(getpid()));
    const std::string res = RES_DIR;
    std::vector<double> game, minimal;
    for (int i = 0; i < 16; ++i) {
        const std::filesystem::path docs = root / std::to_string(i);  // a fresh documents folder
        const double g = timed({GAME_EXE, "--headless", "--frames", "1", "--documents", docs.string()});
        const double m = timed(
            {MINIMAL_EXE, res + "/graphics/intro/brindlemoorstudio.png", res + "/fonts/Roboto-Regular.ttf"});
        if (g < 0 || m < 0) {
            std::fprintf(stderr, "a start failed (game %.0f, minimal %.0f)\n", g, m);
            return 1;
        }
        if (i == 0) continue;  // the first pair warms the file cache
        game.push_back(g);
        minimal.push_back(m);
    }
    std::filesystem::remove_all(root);
    std::vector<double> key;
    for (int i = 0; i < 7; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine::SaveCodec codec("bench-only:startup/phrase#27");
        key.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double g = median(game), m = median(minimal), k = median(key);
    std::printf(
        "cold start to the first frame (zinnoa-run --headless --frames 1, fresh documents): %.1f ms\n", g);
    std::printf("baseline, minimal SDL2 program (video, renderer, mixer, ttf, one PNG, one text): %.1f ms\n",
                m);
    std::printf("game / minimal: %.2fx\n", m > 0 ? g / m : 0.0);
    std::printf("the save-key derivation a start no longer runs (PBKDF2, timed in this process): %.1f ms\n",
                k);
    return 0;
}
