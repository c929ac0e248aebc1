// Every way a player reaches the main menu and the hero screen, as the player goes: from the story
// intro (by the daily wheel, due or not), the daily wheel, the hero screen, a wardrobe shop, level
// select, settings, achievements, the menu's wheel, a won run, a lost run and the boss stage (the
// menu), and from the menu (the hero screen). Each change is asked for with the effect the screen's
// own button or timer uses, after the screen before has been shown for two seconds; its frames are
// timed from the request until a second after the new screen has been shown, each one stepped and
// drawn (in a real window when DISPLAY is set, else headless into the offscreen surface), paced to
// 60 frames a second. Prints each way's longest frame and its stall (wall time beyond 1/60 s summed
// over its frames); no frame should pass 50 ms.
//
// The baseline runs after it in the same process: a minimal SDL2 program with the same window (or
// offscreen surface) and renderer whose first frame loads one full-screen PNG and draws it.
//   bench-ways-in [width height]   (960 640)
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "libraries/gameclock.h"
#include "route.h"
#include "registry.h"
#include "scenes/achievements.h"
#include "scenes/settings.h"
#include "startup.h"

namespace {

using engine::SceneEffect;

double firstFrameBaseline(bool windowed, int w, int h) {
    const route::MinimalRenderer m(windowed, w, h);
    SDL_Renderer* r = m.r;
    const auto t0 = std::chrono::steady_clock::now();
    SDL_Surface* s = IMG_Load(ZINNOA_RES_DIR "/graphics/menugfx/menuimage.png");
    SDL_Texture* pic = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (pic) SDL_RenderCopy(r, pic, nullptr, nullptr);
    m.show();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (pic) SDL_DestroyTexture(pic);
    return ms;
}

struct Way {
    std::string label;
    double longest = 0, stall = 0;
    bool arrived = false;
};

class Ways {
public:
    Ways(engine::Engine& e, route::Driver& d) : e_(e), d_(d) {}
    std::vector<Way> ways;

    // Goes to a screen untimed (with no effect unless one is given) and lets it settle.
    void show(const std::string& scene, SceneEffect effect = SceneEffect::none, int64_t ms = 0) {
        d_.go(scene, effect, ms);
        d_.until(scene, 120);
        for (int i = 0; i < 240 && e_.scenes().busy(); ++i) d_.frame();
    }
    // After two seconds on the screen shown, asks for `to` as the player's way does and times the
    // change.
    void way(const std::string& label, const std::string& to, SceneEffect effect, int64_t ms) {
        d_.run(120);
        const std::size_t start = d_.frames.ms.size();
        d_.go(to, effect, ms);
        finish(label, start, to);
    }
    // Times frames from now (a change the screen shown asks for itself) until `to` has been shown.
    void timed(const std::string& label, const std::string& to, const std::function<void()>& ask) {
        const std::size_t start = d_.frames.ms.size();
        ask();
        finish(label, start, to);
    }

private:
    void finish(const std::string& label, std::size_t start, const std::string& to) {
        Way w{label};
        w.arrived = d_.until(to, 60 * 60);
        for (int i = 0; i < 240 && e_.scenes().busy(); ++i) d_.frame();
        d_.run(60);
        route::Frames f;
        f.ms.assign(d_.frames.ms.begin() + static_cast<std::ptrdiff_t>(start), d_.frames.ms.end());
        w.longest = f.longest();
        w.stall = f.stallMs();
        ways.push_back(w);
    }
    engine::Engine& e_;
    route::Driver& d_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool windowed = std::getenv("DISPLAY") != nullptr;
    int w = 960, h = 640;
    if (argc >= 3) {
        w = std::atoi(argv[1]);
        h = std::atoi(argv[2]);
    }
    if (!windowed) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZINNOA_ADS", "none", 1);
    setenv("ZINNOA_GAME_SERVICES", "none", 1);

    std::vector<Way> ways;
    {
        engine::Engine::Options o = engine::Harness::defaultOptions();
        o.headless = !windowed;
        o.renderEveryFrame = !windowed;
        o.windowWidth = w;
        o.windowHeight = h;
        const std::filesystem::path docs =
            std::filesystem::temp_directory_path() / ("zinnoa-bench-ways-in-" + std::to_string(getpid()));
        std::filesystem::create_directories(docs);
        o.documentsDir = docs;
        engine::Engine e(o);
        if (!windowed) e.resize(w, h);
        route::Driver d(e, windowed);
        game::registerModules(e.modules());
        game::startUp();
        game::Globals& g = game::G();
        Ways x(e, d);
        const std::string menu = game::MenuScene::kName, heroes = game::HeroesScene::kName;
        const std::string wheel = game::FortuneWheelIntro::kName;

        // A fresh start: the language, then the intro to its end, by the daily wheel to the menu.
        d.until(game::LanguageScene::kName, 600);
        d.run(30);
        d.tapObject("english");
        d.until(game::IntroScene::kName, 120);
        // The intro leaves for the daily wheel, which on a first start leaves for the menu at
        // once; were it shown, its home button is tapped after two seconds.
        x.timed("the intro, by the daily wheel", menu, [&] {
            int onWheel = 0;
            for (int i = 0; i < 60 * 60 && e.scenes().currentName() != menu; ++i) {
                d.frame();
                if (e.scenes().currentName() == wheel && !e.scenes().busy() && ++onWheel == 120)
                    d.go(menu, SceneEffect::fade, 100);
            }
        });
        // The daily wheel when it is due (left by its home button), then when it is not (it
        // leaves for the menu at once).
        auto daily = [](int64_t last) {
            route::Driver::store(game::data::RecordId::checks, "enablefortune", 1);
            route::Driver::store(game::data::RecordId::checks, "keeptimefortune", last);
        };
        daily(0);
        x.show(wheel, SceneEffect::fade, 100);
        x.way("the daily wheel", menu, SceneEffect::fade, 100);
        daily(game::gameclock::nowSeconds());
        d.run(120);
        x.timed("the daily wheel, not due", menu, [&] { d.go(wheel, SceneEffect::fade, 100); });

        x.way("the menu to the hero screen", heroes, SceneEffect::fade, game::menus::kFadeMs);
        x.way("the hero screen", menu, SceneEffect::fade, 200);
        x.show(game::shopSceneFor(1), SceneEffect::fade, game::menus::kFadeMs);
        x.way("a wardrobe shop", menu, SceneEffect::fade, game::ItemsScene::kLeaveFadeMs);
        x.show(game::LevelSelectScene::kName, SceneEffect::fade, game::menus::kFadeMs);
        x.way("level select", menu, SceneEffect::fade, game::menus::kFadeMs);
        x.show(game::SettingsScene::kName, SceneEffect::fade, game::menus::kFadeMs);
        x.way("settings", menu, SceneEffect::fade, 200);
        x.show(game::AchievementsScene::kName, SceneEffect::fade, game::menus::kFadeMs);
        x.way("achievements", menu, SceneEffect::fade, game::menus::kFadeMs);
        x.show(game::FortuneWheelMenu::kName, SceneEffect::fade, game::menus::kWheelFadeMs);
        x.way("the menu's wheel", menu, SceneEffect::fade, 100);
        auto run = [&](int level, const std::string& end, SceneEffect effect, int64_t ms) {
            route::Driver::store(game::data::RecordId::level, "currentlevel", level);
            g.bossstage = false;
            x.show(game::LevelSelectScene::kName, SceneEffect::fade, game::menus::kFadeMs);
            x.show(game::GameScene::kName, SceneEffect::fade, game::menus::kFadeMs);
            d.run(300);
            x.show(end, effect, ms);
        };
        run(1, game::GameWonScene::kName, SceneEffect::slideLeft, 400);
        x.way("a won run", menu, SceneEffect::fade, 100);
        run(2, game::GameOverScene::kName, SceneEffect::fade, 200);
        x.way("a lost run", menu, SceneEffect::fade, 200);
        route::Driver::store(game::data::RecordId::level, "currentlevel", 18);
        g.bossstage = true;
        x.show(game::Boss1Scene::kName);
        d.run(300);
        x.way("the boss stage", menu, SceneEffect::fade, 200);
        x.way("the menu to the hero screen, after a run", heroes, SceneEffect::fade, game::menus::kFadeMs);
        g.bossstage = false;
        ways = x.ways;
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
    }
    const double base = firstFrameBaseline(windowed, w, h);
    std::printf("ways into the menu and the hero screen, %s at %dx%d, paced to 60 frames a second\n",
                windowed ? "in a window" : "headless, every frame drawn", w, h);
    std::printf("baseline: a minimal SDL2 program's first frame on the same %s and renderer, loading one "
                "full-screen PNG and drawing it: %.1f ms\n",
                windowed ? "window" : "offscreen surface", base);
    for (const Way& way : ways)
        std::printf("  %-40s longest frame %6.1f ms (%.1fx the baseline's first)  stall %5.0f ms%s\n",
                    way.label.c_str(), way.longest, way.longest / std::max(0.01, base), way.stall,
                    way.arrived ? "" : "  (did not arrive)");
    return 0;
}
