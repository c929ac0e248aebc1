// Resident memory of the game played headless and drawn every frame along a player's route
// (bench/route/route.h): a fresh start, the language screen, the story intro, the daily wheel, the
// menu, the hero screen, a wardrobe shop, level select, level 1 won, level 2 lost, the boss stage
// and back to the menu; four rounds in one process (a later round goes from the menu through the
// language screen and the intro again, as a later start does, the language kept). Frames are not
// paced, so a round takes seconds. Prints the peak resident size (VmHWM) after the first round and
// at the end, and the resident size (VmRSS) on the menu after each round: a round that leaves more
// behind than the one before shows as growth. Each round's own peak (the largest resident size
// after one of its frames) is printed with the screen it fell on, so that a later round's higher
// peak shows where it comes from.
// ZINNOA_MEMORY_HOLDINGS prints what the game held (pictures, sounds) at each round's peak.
// Arguments: [width height] (960 640). With DISPLAY set and ZINNOA_MEMORY_WINDOW, the rounds are
// drawn in a real window of that size instead, as a player's screen shows them.
//
// The baseline printed beside it is the same process before the game starts: the engine with its
// offscreen surface (or its window), fonts and sound device open and no screen shown.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "registry.h"
#include "route.h"
#include "startup.h"

int main(int argc, char** argv) {
    const bool windowed = std::getenv("DISPLAY") != nullptr && std::getenv("ZINNOA_MEMORY_WINDOW") != nullptr;
    const bool sized = argc >= 3;
    const int w = sized ? std::atoi(argv[1]) : 960, h = sized ? std::atoi(argv[2]) : 640;
    if (!windowed) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path docs =
        std::filesystem::temp_directory_path() / ("zinnoa-bench-memory-" + std::to_string(getpid()));
    std::filesystem::create_directories(docs);
    std::vector<double> settled, roundPeak;
    std::vector<std::string> roundPeakOn;
    double bare = 0, firstPeak = 0, lastPeak = 0;
    std::size_t cached = 0;
    constexpr int kRounds = 4;
    {
        engine::Engine::Options o;
        o.headless = !windowed;
        o.audio = true;
        o.renderEveryFrame = !windowed;
        if (sized || windowed) {
            o.windowWidth = w;
            o.windowHeight = h;
        }
        o.resourceDir = ZINNOA_RES_DIR;
        o.documentsDir = docs;
        engine::Engine e(o);
        if (sized && !windowed) e.resize(w, h);
        bare = route::statusMB("VmRSS");
        route::Driver d(e, windowed, false);
        d.keepHoldingsAtPeak = std::getenv("ZINNOA_MEMORY_HOLDINGS") != nullptr;
        game::registerModules(e.modules());
        game::startUp();
        for (int round = 1; round <= kRounds; ++round) {
            const std::size_t from = d.residentMB.size();
            d.atPeak = {};
            d.round(round == 1, game::LanguageScene::kEnglish);
            if (d.keepHoldingsAtPeak)
                d.atPeak.print(("held at round " + std::to_string(round) + "'s largest resident size").c_str());
            settled.push_back(route::statusMB("VmRSS"));
            if (round == 1) firstPeak = route::statusMB("VmHWM");
            // The round's own peak: the largest resident size after one of its frames, and its screen.
            std::size_t at = from;
            for (std::size_t i = from; i < d.residentMB.size(); ++i)
                if (d.residentMB[i] > d.residentMB[at]) at = i;
            roundPeak.push_back(at < d.residentMB.size() ? d.residentMB[at] : 0);
            roundPeakOn.push_back(at < d.scenes.size() ? d.scenes[at] : "");
        }
        lastPeak = route::statusMB("VmHWM");
        cached = e.renderer().cachedTextureCount();
    }
    std::error_code ec;
    std::filesystem::remove_all(docs, ec);

    std::printf("%s\n", windowed ? ("in a window at " + std::to_string(w) + "x" + std::to_string(h)).c_str()
                                 : ("headless at " + std::to_string(w) + "x" + std::to_string(h)).c_str());
    std::printf("engine alone (baseline: %s engine, fonts and sound open, no screen): %.0f MB\n",
                windowed ? "windowed" : "headless", bare);
    std::printf("peak resident, first round (start, language, intro, wheel, menu, heroes, wardrobe, "
                "level select, level 1 won, level 2 lost, boss, menu): %.0f MB (%.1fx the baseline)\n",
                firstPeak, firstPeak / bare);
    std::printf("peak resident after %d rounds: %.0f MB\n", kRounds, lastPeak);
    std::printf("largest resident size after a frame, each round:");
    for (std::size_t i = 0; i < roundPeak.size(); ++i) std::printf(" %.0f (%s)", roundPeak[i], roundPeakOn[i].c_str());
    std::printf(" MB\n");
    std::printf("resident on the menu after each round:");
    for (double mb : settled) std::printf(" %.0f", mb);
    std::printf(" MB\n");
    std::printf("growth from round 2 to round %d: %+.1f MB; textures cached at the end: %zu\n", kRounds,
                settled.back() - settled[1], cached);
    return 0;
}
