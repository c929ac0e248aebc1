#pragma once
// A player's way through the game, frame by frame, in one engine: a fresh start (the splash), the
// language screen and a tap on a flag, the story intro played to its end, the daily wheel, the
// menu, the hero screen, a wardrobe shop, level select, a run of level 1 that ends won, a run of
// level 2 that ends lost, and the boss stage (which no player's screen leads to: a developer opens
// it with --scene). The screens follow each other with the effects their buttons use; the wins and
// losses are the run's own scene changes, made at a set frame rather than by playing the level
// through, so that every round does the same work.
//
// Every frame is stepped and drawn: in a window when one is open (and shown), else into the
// offscreen surface; frames are paced to 60 a second unless asked not to be. Each frame's wall
// time (without the wait for the next frame's turn) is kept.
#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/renderer.h"
#include "engine/scenes.h"
#include "engine/testing.h"
#include "globals.h"
#include "scenes/boss1.h"
#include "scenes/fortunewheel.h"
#include "scenes/game.h"
#include "scenes/gameover.h"
#include "scenes/gamewon.h"
#include "scenes/heroes.h"
#include "scenes/intro.h"
#include "scenes/items.h"
#include "scenes/languagez.h"
#include "scenes/levelselect.h"
#include "scenes/menu.h"

namespace route {

// A field of /proc/self/status in MB ("VmHWM", "VmRSS").
inline double statusMB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

// The renderer of a minimal SDL2 program, for the baselines: in a window, the accelerated renderer
// SDL picks with vsync asked (its software one if none); else SDL's software renderer over an
// offscreen ARGB surface. SDL's video is opened for it and closed with it.
struct MinimalRenderer {
    MinimalRenderer(bool windowed, int w, int h) : windowed(windowed) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (windowed) {
            win = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
            r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        } else {
            target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            r = SDL_CreateSoftwareRenderer(target);
        }
    }
    ~MinimalRenderer() {
        if (r) SDL_DestroyRenderer(r);
        if (win) SDL_DestroyWindow(win);
        if (target) SDL_FreeSurface(target);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    MinimalRenderer(const MinimalRenderer&) = delete;
    MinimalRenderer& operator=(const MinimalRenderer&) = delete;
    // The frame drawn so far shown: presented in the window, else flushed into the surface.
    void show() const {
        if (windowed) SDL_RenderPresent(r);
        else SDL_RenderFlush(r);
    }

    bool windowed;
    SDL_Window* win = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* r = nullptr;
};

// Wall times of frames, in ms.
struct Frames {
    std::vector<double> ms;
    // The longest frame, and where it fell.
    double longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    // Wall time beyond 1/60 s, summed over the frames that took longer: what a player sees stall.
    double stallMs() const {
        double s = 0;
        for (double m : ms) s += std::max(0.0, m - 1000.0 / 60.0);
        return s;
    }
    int over(double limitMs) const {
        return static_cast<int>(std::count_if(ms.begin(), ms.end(), [&](double m) { return m > limitMs; }));
    }
};

// What the game holds at a moment: every cached picture (with the scenes whose preloads hold it),
// the decoded pictures waiting for their textures, the sounds held decoded, the screen shown.
struct Holdings {
    double residentMB = 0;
    std::size_t frame = 0;
    std::string scene;
    std::vector<engine::Renderer::CachedPicture> pictures;
    std::map<std::string, std::vector<std::string>> heldBy;  // cache key -> scenes preloading it
    std::size_t waitingBytes = 0;
    std::size_t sounds = 0, soundBytes = 0;
    double heapUsedMB = 0, heapFreeMB = 0, mappedMB = 0;  // the allocator's: in use, free but kept, mapped alone

    static Holdings of(engine::Engine& e, double residentMB, std::size_t frame) {
        Holdings h;
        h.residentMB = residentMB;
        h.frame = frame;
        h.scene = e.scenes().currentName();
        h.pictures = e.renderer().cachedPictures();
        for (const auto& [scene, keys] : e.scenes().preloadedPictures())
            for (const std::string& k : keys) h.heldBy[k].push_back(scene);
        h.waitingBytes = e.renderer().decodedWaitingBytes();
        std::tie(h.sounds, h.soundBytes) = e.audio().decodedSounds();
#if defined(__GLIBC__)
        const struct mallinfo2 m = mallinfo2();
        h.heapUsedMB = m.uordblks / 1048576.0;
        h.heapFreeMB = m.fordblks / 1048576.0;
        h.mappedMB = m.hblkhd / 1048576.0;
#endif
        return h;
    }
    // The pictures largest first, with their bytes and holders, and the sums.
    void print(const char* title) const {
        std::vector<engine::Renderer::CachedPicture> rows = pictures;
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return double(a.w) * a.h > double(b.w) * b.h; });
        double total = 0, loading = 0;
        for (const auto& r : rows) (r.loading ? loading : total) += r.w * 4.0 * r.h / (1 << 20);
        std::printf("%s: %.0f MB resident after frame %zu on %s; %zu pictures cached, %.1f MB made, %.1f MB still "
                    "decoding; %.1f MB decoded waiting; %zu sounds decoded, %.1f MB\n",
                    title, residentMB, frame, scene.c_str(), rows.size(), total, loading, waitingBytes / 1048576.0,
                    sounds, soundBytes / 1048576.0);
        std::printf("  allocator: %.1f MB in use, %.1f MB free but kept, %.1f MB mapped alone\n", heapUsedMB,
                    heapFreeMB, mappedMB);
        for (const auto& r : rows) {
            std::string by;
            if (auto it = heldBy.find(r.key); it != heldBy.end())
                for (const std::string& s : it->second) by += " " + s;
            std::printf("  %7.2f MB %5dx%-5d %s%s holders %ld%s%s\n", r.w * 4.0 * r.h / (1 << 20), r.w, r.h,
                        r.key.c_str(), r.loading ? " (decoding)" : "", r.holders, by.empty() ? "" : " preload:",
                        by.c_str());
        }
    }
};

class Driver {
public:
    // windowed: the harness engine opened a window (not headless).
    Driver(engine::Engine& e, bool windowed, bool paced = true) : e_(e), windowed_(windowed), paced_(paced) {}

    Frames frames;
    // The screen each frame belongs to (the scene shown when it ended), beside frames.ms.
    std::vector<std::string> scenes;
    // The resident size after each frame, in MB, beside frames.ms.
    std::vector<double> residentMB;
    std::vector<double> peakMB;  // the peak resident size so far, after each frame
    // When on, what the game holds is kept at the frame with the largest resident size so far.
    bool keepHoldingsAtPeak = false;
    Holdings atPeak;

    // One frame: a step, then the drawing (the headless engine draws in its step).
    void frame(const std::function<void()>& input = {}) {
        const auto t0 = std::chrono::steady_clock::now();
        if (input) input();
        e_.stepFrames(1);
        if (windowed_) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
            }
            e_.renderer().render(e_.stage());
            e_.renderer().present();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frames.ms.push_back(ms);
        scenes.push_back(e_.scenes().currentName());
        residentMB.push_back(statusMB("VmRSS"));
        peakMB.push_back(statusMB("VmHWM"));
        if (keepHoldingsAtPeak && residentMB.back() > atPeak.residentMB)
            atPeak = Holdings::of(e_, residentMB.back(), residentMB.size() - 1);
        // Paced to 60 frames a second, as the game's own loop is (headless too: what a player
        // meets is a frame every 1/60 s, and work done ahead has that time).
        if (paced_ && ms < 1000.0 / 60.0) SDL_Delay(static_cast<Uint32>(1000.0 / 60.0 - ms));
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Screenshots of each screen once it has settled, into this folder (none when empty).
    std::string shotDir;
    void shoot(const std::string& what) {
        if (shotDir.empty()) return;
        e_.screenshot(shotDir + "/" + std::to_string(++shots_) + "-" + what + ".png");
    }
    // Frames until the scene is shown (at most maxFrames); true when it came.
    bool until(const std::string& scene, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (e_.scenes().currentName() == scene) return true;
            frame();
        }
        return e_.scenes().currentName() == scene;
    }
    // A tap on the centre of the named object: began in one frame, ended in the next.
    void tapObject(const std::string& name) {
        engine::ObjectRef o = find(e_.stage(), name);
        if (!o) return;
        const engine::Vec2 p = engine::Harness::centreOf(*o);
        frame([&] { e_.input().injectTouch(engine::TouchPhase::Began, p.x, p.y, 0); });
        frame([&] { e_.input().injectTouch(engine::TouchPhase::Ended, p.x, p.y, 0); });
    }
    static engine::ObjectRef find(engine::Group& g, const std::string& name) {
        for (const auto& c : g.children()) {
            if (c->name == name) return c;
            if (c->isGroup())
                if (auto f = find(static_cast<engine::Group&>(*c), name)) return f;
        }
        return nullptr;
    }
    void go(const std::string& scene, engine::SceneEffect effect, int64_t ms) {
        e_.scenes().gotoScene(scene, effect, ms);
    }

    static void store(game::data::RecordId id, const std::string& key, game::data::Record value) {
        game::data::Record r = game::data::read(id);
        r[key] = std::move(value);
        game::data::write(id, r);
    }

    // The first round starts from the splash (game::startUp() called); a later round starts on
    // the menu and goes through the language screen and the intro again as a later start does (the
    // language is kept, so that screen goes straight on), the menu gone before the intro comes.
    void round(bool first, int language) {
        using engine::SceneEffect;
        game::Globals& g = game::G();
        if (first) {
            until(game::LanguageScene::kName, 600);
            run(30);
            shoot("language");
            tapObject(language == game::LanguageScene::kGreek ? "greek" : "english");
        } else {
            g.introison = true;
            g.introheronumber = 1;
            go(game::LanguageScene::kName, SceneEffect::fade, 200);
        }
        until(game::IntroScene::kName, 600);
        run(60);
        shoot("intro");
        // The intro to its end (it leaves for the daily wheel, or the menu when the wheel is not due).
        for (int i = 0; i < 60 * 60 && e_.scenes().currentName() == game::IntroScene::kName; ++i) frame();
        run(60);
        if (e_.scenes().currentName() != game::MenuScene::kName) {
            if (e_.scenes().currentName() != game::FortuneWheelIntro::kName)
                go(game::FortuneWheelIntro::kName, SceneEffect::fade, 100);
            run(120);
            shoot("wheel");
            go(game::MenuScene::kName, SceneEffect::fade, 100);
        }
        until(game::MenuScene::kName, 120);
        run(120);
        shoot("menu");
        go(game::HeroesScene::kName, SceneEffect::fade, 200);
        run(120);
        shoot("heroes");
        go(game::shopSceneFor(1), SceneEffect::fade, 200);
        run(120);
        shoot("wardrobe");
        go(game::LevelSelectScene::kName, SceneEffect::fade, 200);
        run(120);
        shoot("levelselect");
        store(game::data::RecordId::level, "currentlevel", 1);
        g.bossstage = false;
        go(game::GameScene::kName, SceneEffect::fade, 200);
        run(600);
        shoot("level1");
        go(game::GameWonScene::kName, SceneEffect::slideLeft, 400);
        run(150);
        shoot("won");
        store(game::data::RecordId::level, "currentlevel", 2);
        go(game::GameScene::kName, SceneEffect::fade, 100);
        run(400);
        shoot("level2");
        go(game::GameOverScene::kName, SceneEffect::fade, 200);
        run(150);
        shoot("lost");
        g.bossstage = true;
        go(game::Boss1Scene::kName, SceneEffect::none, 0);
        run(400);
        shoot("boss");
        g.bossstage = false;
        go(game::MenuScene::kName, SceneEffect::fade, 200);
        until(game::MenuScene::kName, 120);
        run(60);
    }

private:
    engine::Engine& e_;
    bool windowed_;
    bool paced_;
    int shots_ = 0;
};

}  // namespace route
