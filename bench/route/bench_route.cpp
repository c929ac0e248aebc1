// What a player waits for on the way through the game: the route of route.h (fresh start,
// language, intro, daily wheel, menu, hero screen, wardrobe, level select, level 1 won, level 2
// lost, the boss stage), every frame stepped and drawn: in a real window when DISPLAY is set,
// else headless into the offscreen surface, paced to 60 frames a second either way. Prints the
// longest frame, the frames over 50 ms, the stall total (wall time beyond 1/60 s summed over the
// frames that took longer) and the peak resident memory; first draws and picture loads are all
// counted. Arguments: [width height [greek|english]] (960 640 english). ZINNOA_ROUTE_SHOTS=DIR
// keeps a screenshot of each screen there; ZINNOA_ROUTE_UNPACED runs the frames back to back;
// ZINNOA_ROUTE_HOLDINGS prints what the game held (pictures, sounds) at its largest resident size;
// ZINNOA_ROUTE_TRACE=FILE writes each frame's screen, resident size (MB) and wall time (ms) there.
//
// The baseline runs after it in the same process: a minimal SDL2 program with the same window (or
// offscreen surface) and renderer that loads one full-screen PNG once and draws it with one
// sprite-sized copy of it per frame, for the same number of frames as the route.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <map>
#include <string>

#include "engine/renderer.h"
#include "route.h"
#include "registry.h"
#include "startup.h"

namespace {

route::Frames baseline(bool windowed, int w, int h, int count) {
    route::Frames f;
    IMG_Init(IMG_INIT_PNG);
    const route::MinimalRenderer m(windowed, w, h);
    SDL_Renderer* r = m.r;
    SDL_Texture* pic = nullptr;
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!pic) {
            SDL_Surface* s = IMG_Load(ZINNOA_RES_DIR "/graphics/intro/brindlemoorstudio.png");
            pic = SDL_CreateTextureFromSurface(r, s);
            SDL_FreeSurface(s);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, pic, nullptr, nullptr);
        SDL_Rect sprite{(i * 4) % w, h / 2, 180, 150};
        SDL_RenderCopy(r, pic, nullptr, &sprite);
        m.show();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        f.ms.push_back(ms);
        if (ms < 1000.0 / 60.0) SDL_Delay(static_cast<Uint32>(1000.0 / 60.0 - ms));
    }
    SDL_DestroyTexture(pic);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const bool windowed = std::getenv("DISPLAY") != nullptr && std::getenv("ZINNOA_ROUTE_HEADLESS") == nullptr;
    int w = 960, h = 640;
    if (argc >= 3) {
        w = std::atoi(argv[1]);
        h = std::atoi(argv[2]);
    }
    const int language = (argc >= 4 && std::string(argv[3]) == "greek") ? game::LanguageScene::kGreek
                                                                         : game::LanguageScene::kEnglish;
    if (!windowed) setenv("SDL_VIDEODRIVER", "dummy", 0);

    engine::Engine::Options o = engine::Harness::defaultOptions();
    o.headless = !windowed;
    o.renderEveryFrame = !windowed;
    o.windowWidth = w;
    o.windowHeight = h;
    route::Frames route;
    std::map<std::string, double> longestOn, residentOn;
    double peak = 0;
    std::string peakScene;
    {
        const std::filesystem::path docs =
            std::filesystem::temp_directory_path() / ("zinnoa-bench-route-" + std::to_string(getpid()));
        std::filesystem::create_directories(docs);
        o.documentsDir = docs;
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // sound plays nowhere, as in the benchmarks before
        engine::Engine e(o);
        if (!windowed) e.resize(w, h);
        route::Driver d(e, windowed, std::getenv("ZINNOA_ROUTE_UNPACED") == nullptr);
        if (const char* dir = std::getenv("ZINNOA_ROUTE_SHOTS")) d.shotDir = dir;
        d.keepHoldingsAtPeak = std::getenv("ZINNOA_ROUTE_HOLDINGS") != nullptr;
        game::registerModules(e.modules());
        game::startUp();
        d.round(true, language);
        peak = route::statusMB("VmHWM");
        route = d.frames;
        for (std::size_t i = 0; i < d.scenes.size(); ++i)
            longestOn[d.scenes[i]] = std::max(longestOn[d.scenes[i]], d.frames.ms[i]);
        for (std::size_t i = 0; i < d.scenes.size(); ++i)
            residentOn[d.scenes[i]] = std::max(residentOn[d.scenes[i]], d.residentMB[i]);
        for (std::size_t i = 0; i < d.scenes.size(); ++i)
            if (d.peakMB[i] >= peak - 0.5) {
                peakScene = d.scenes[i];
                break;
            }
        if (d.keepHoldingsAtPeak) d.atPeak.print("held at the largest resident size");
        if (const char* trace = std::getenv("ZINNOA_ROUTE_TRACE"))
            if (FILE* f = std::fopen(trace, "w")) {
                for (std::size_t i = 0; i < d.scenes.size(); ++i)
                    std::fprintf(f, "%zu %s %.1f %.2f\n", i, d.scenes[i].c_str(), d.residentMB[i], d.frames.ms[i]);
                std::fclose(f);
            }
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
    }
    const double routeSeconds = [&] {
        double s = 0;
        for (double m : route.ms) s += m;
        return s / 1000;
    }();

    // The baseline comes after, so that its memory is the game's leftover plus its own; its
    // peak is not told apart and only its frames are compared.
    route::Frames base = baseline(windowed, w, h, static_cast<int>(route.ms.size()));

    std::printf("route %s at %dx%d, %zu frames (%.1f s of play, %.1f s of it working)\n",
                windowed ? "in a window" : "headless, every frame drawn", w, h, route.ms.size(),
                route.ms.size() / 60.0, routeSeconds);
    std::printf("baseline: a minimal SDL2 loop, same %s and renderer, one full-screen PNG (loaded on its "
                "first frame) and one sprite-sized copy drawn per frame, same frame count\n",
                windowed ? "window" : "offscreen surface");
    std::printf("longest frame: route %.1f ms, baseline %.1f ms (ratio %.1f)\n", route.longest(),
                base.longest(), route.longest() / std::max(0.01, base.longest()));
    std::printf("frames over 50 ms: route %d, baseline %d\n", route.over(50), base.over(50));
    std::printf("stall total (time beyond 1/60 s a frame): route %.0f ms, baseline %.0f ms (difference %.0f ms)\n",
                route.stallMs(), base.stallMs(), route.stallMs() - base.stallMs());
    std::printf("peak resident over the route: %.0f MB (reached on %s)\n", peak, peakScene.c_str());
    std::printf("longest frame by screen:");
    for (const auto& [scene, ms] : longestOn) std::printf(" %s %.0f", scene.c_str(), ms);
    std::printf(" ms\n");
    std::printf("largest resident size by screen:");
    for (const auto& [scene, mb] : residentOn) std::printf(" %s %.0f", scene.c_str(), mb);
    std::printf(" MB\n");
    return 0;
}
