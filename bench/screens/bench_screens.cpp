// Every screen a player meets, opened one after another as a player goes, at 960 × 640:
// headless on SDL's software renderer, and, when DISPLAY is set, again in a real window with the
// renderer SDL picks there (vsync asked for, as the game asks).
//
// For each screen: its first frame (the step that builds and shows it and its first draw, the
// pictures and texts it makes included), then 240 steady frames after a short settle. The menu and
// the hero screen are entered as a player enters them, from the screen before through the fade
// its button asks for: their first frame is the longest frame of that change.
// Headless, a frame is the step and the draw into the offscreen surface; in the window it is the
// step, the draw and the present, and its CPU time (every thread of the process) is reported too.
//
// The baseline runs in the same process before the screens: a minimal SDL2 program that draws one
// full-screen picture (a run's 1152 × 864 background) a frame with SDL_RenderCopy on the same kind of
// renderer, at the same size (headless: a software renderer over a surface; window: a window, an
// accelerated renderer with vsync, and a present each frame). Each row prints its p50 over the
// baseline's p50.
//   bench-screens [--headless-only] [--window-only] [--size WxH] [--only LABEL] [--calls] [--threads]
// (--calls prints each screen's draw list of one steady frame: what it covers, blended or scaled;
// --threads each screen's CPU per frame by thread: the game's, the GL driver's, the workers')
#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/records.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/renderer.h"
#include "engine/scenes.h"
#include "globals.h"
#include "registry.h"
#include "startup.h"

namespace {

using Clock = std::chrono::steady_clock;
int kW = 960, kH = 640;  // --size WxH
std::string gOnly;        // --only LABEL: that screen alone (for a profiler)
bool gCalls = false;      // --calls: print each screen's draw list of one steady frame
bool gThreads = false;    // --threads: print each screen's CPU per frame by thread
constexpr int kSettleFrames = 30, kTimedFrames = 240;
const char* const kPicture = "graphics/levelsgfx/backgrounds/forest/bga1.png";

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// CPU time of each thread of the process so far, by name (the GL driver's rasteriser threads
// summed), from /proc.
std::map<std::string, double> threadMs() {
    std::map<std::string, double> out;
    for (const auto& d : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream c(d.path() / "comm"), st(d.path() / "schedstat");
        std::string name;
        double ns = 0;
        std::getline(c, name); st >> ns;
        if (name.rfind("llvmpipe", 0) == 0) name = "llvmpipe";
        out[name] += ns / 1e6;
    }
    return out;
}
// --threads: a stretch of frames' CPU per frame, by thread.
void printThreads(const char* label, const std::map<std::string, double>& a, const std::map<std::string, double>& b,
                  int n) {
    if (!gThreads) return;
    std::printf("%s: CPU ms a frame by thread:", label);
    for (const auto& [k, v] : b) {
        const double d = (v - (a.count(k) ? a.at(k) : 0)) / n;
        if (d >= 0.005) std::printf("  %s %.2f", k.c_str(), d);
    }
    std::printf("\n");
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// In the window every frame waits for its 1/60 s tick after its present, as the game's loop does
// (vsync is asked for, but a virtual display may not honour it), so the drawing each frame queues
// is done within its frame and the CPU time of a stretch of frames is that of those frames.
class Pacer {
public:
    explicit Pacer(bool on) : on_(on), next_(Clock::now()) {}
    void wait() {
        if (!on_) return;
        next_ += std::chrono::microseconds(16667);
        const auto now = Clock::now();
        if (next_ > now) std::this_thread::sleep_until(next_);
        else next_ = now;  // late: no catching up
    }

private:
    bool on_;
    Clock::time_point next_;
};

struct Figures {
    double first = 0;             // the first frame, wall ms
    std::vector<double> wall;     // steady frames, wall ms
    double cpu = 0;               // steady frames: CPU ms of the whole process a frame, on average
    bool left = false;            // the screen went away before the timed frames ended
};

// ---- the baseline: one full-screen picture a frame ------------------------------------------

Figures baseline(bool window) {
    Figures f;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* win = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* ren = nullptr;
    if (window) {
        win = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH, 0);
        if (win) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) ren = SDL_CreateSoftwareRenderer(surface);
    }
    if (!ren) {
        std::fprintf(stderr, "baseline: no renderer: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(ren, &info);
    if (window) std::printf("window renderer: %s\n", info.name);
    const std::string path = std::string(ZINNOA_RES_DIR) + "/" + kPicture;
    const auto t0 = Clock::now();
    SDL_Texture* pic = IMG_LoadTexture(ren, path.c_str());
    if (!pic) {
        std::fprintf(stderr, "baseline: %s: %s\n", path.c_str(), IMG_GetError());
        std::exit(1);
    }
    auto draw = [&] {
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        SDL_RenderClear(ren);
        SDL_RenderCopy(ren, pic, nullptr, nullptr);
        if (window) SDL_RenderPresent(ren);
        else SDL_RenderFlush(ren);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    };
    draw();
    f.first = ms(Clock::now() - t0);
    Pacer pacer(window);
    for (int i = 0; i < kSettleFrames; ++i) {
        draw();
        pacer.wait();
    }
    const double c0 = cpuMs();
    const auto th0 = threadMs();
    for (int i = 0; i < kTimedFrames; ++i) {
        const auto w0 = Clock::now();
        draw();
        f.wall.push_back(ms(Clock::now() - w0));
        pacer.wait();
    }
    f.cpu = (cpuMs() - c0) / kTimedFrames;
    printThreads("one picture", th0, threadMs(), kTimedFrames);
    SDL_DestroyTexture(pic);
    SDL_DestroyRenderer(ren);
    if (surface) SDL_FreeSurface(surface);
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return f;
}

// ---- the game's screens ---------------------------------------------------------------------

void store(game::data::RecordId id, const std::string& key, game::data::Record value) {
    game::data::Record r = game::data::read(id);
    r[key] = std::move(value);
    game::data::write(id, r);
}

struct Screen {
    const char* label;
    const char* scene;
    std::function<void(engine::Engine&)> before;  // records or globals it needs, and the way in
    // The screen a player comes from, shown two seconds first, and the effect its button uses
    // (nullptr: the screen is asked for at once, with no effect).
    const char* from = nullptr;
    engine::SceneEffect effect = engine::SceneEffect::none;
    int64_t effectMs = 0;
};

void through(engine::Engine& e, const char* scene) {
    e.scenes().gotoScene(scene);
    e.runUntil([&] { return e.scenes().currentName() == scene && !e.scenes().busy(); }, 300);
}

std::vector<Screen> screens() {
    auto run = [](int level) {
        return [level](engine::Engine& e) {
            store(game::data::RecordId::level, "currentlevel", level);
            game::G().bossstage = false;
            through(e, "scenes.levelselect");  // a run is entered afresh only from another screen
        };
    };
    return {
        {"menu", "scenes.menu", {}, "scenes.heroes", engine::SceneEffect::fade, 200},
        {"hero screen", "scenes.heroes", {}, "scenes.menu", engine::SceneEffect::fade, 200},
        {"wardrobe", "scenes.itemsbrek", {}},
        {"daily wheel", "scenes.fortunewheelintro", {}},
        {"menu wheel", "scenes.fortunewheelmenu", {}},
        {"wardrobe wheel", "scenes.fortunewheelitems", {}},
        {"level select", "scenes.levelselect",
         [](engine::Engine&) { store(game::data::RecordId::level, "completedlevel", 17); }},
        {"settings", "scenes.settings", {}},
        {"achievements", "scenes.achievements", {}},
        {"run, forest (level 4)", "scenes.game", run(4)},
        {"run, desert (level 5)", "scenes.game", run(5)},
        {"run, inferno (level 6)", "scenes.game", run(6)},
        {"won", "scenes.gamewon", [](engine::Engine&) { store(game::data::RecordId::level, "currentlevel", 7); }},
        {"lost", "scenes.gameover", {}},
        {"boss stage", "scenes.boss1",
         [](engine::Engine&) {
             store(game::data::RecordId::level, "currentlevel", 18);
             game::G().bossstage = true;
         }},
        {"editor", "scenes.levelmaker", [](engine::Engine&) { game::G().bossstage = false; }},
    };
}

struct Row {
    std::string label;
    Figures f;
};

// One frame's SDL calls, each with the pixels it covers and whether it blends: where a screen's
// drawing goes (what a GPU or a software rasteriser pays for).
void printCalls(const char* label, engine::Renderer& r, const std::function<void()>& frame) {
    std::vector<engine::DrawCall> calls;
    r.recordDrawCalls(&calls);
    frame();
    r.recordDrawCalls(nullptr);
    double pixels = 0, blended = 0, scaled = 0;
    std::printf("%s: %zu calls\n", label, calls.size());
    for (const auto& c : calls) {
        int tw = 0, th = 0;
        if (c.texture) SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
        const char* kind = c.kind == engine::DrawCall::Kind::copy       ? "copy"
                           : c.kind == engine::DrawCall::Kind::fill     ? "fill"
                           : c.kind == engine::DrawCall::Kind::geometry ? "geometry"
                                                                        : "clip";
        if (c.kind == engine::DrawCall::Kind::geometry) {
            std::printf("  %-8s tex %4dx%-4d %zu vertices %zu indices alpha %d\n", kind, tw, th, c.vertices.size(),
                        c.indices.size(), c.vertices.empty() ? 0 : c.vertices[0].color.a);
            continue;
        }
        if (c.kind == engine::DrawCall::Kind::clip) {
            std::printf("  clip     %d %d %dx%d\n", c.clipRect.x, c.clipRect.y, c.clipRect.w, c.clipRect.h);
            continue;
        }
        const double x0 = std::max(0.0, double(c.dst.x)), y0 = std::max(0.0, double(c.dst.y));
        const double x1 = std::min(double(r.outputWidth()), double(c.dst.x + c.dst.w));
        const double y1 = std::min(double(r.outputHeight()), double(c.dst.y + c.dst.h));
        const double area = std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0);
        const int sw = c.hasSrc ? c.src.w : tw, sh = c.hasSrc ? c.src.h : th;
        const bool scale = c.kind == engine::DrawCall::Kind::copy &&
                           (std::fabs(c.dst.w - sw) > 1e-3 || std::fabs(c.dst.h - sh) > 1e-3);
        pixels += area;
        if (c.blend != SDL_BLENDMODE_NONE) blended += area;
        if (scale) scaled += area;
        std::printf("  %-8s tex %4dx%-4d src %4dx%-4d dst %7.1f %7.1f %7.1fx%-7.1f angle %5.1f %s%s a%d  %6.0f px\n",
                    kind, tw, th, sw, sh, c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.angle,
                    c.blend == SDL_BLENDMODE_NONE ? "opaque" : "blend ", scale ? " scaled" : "", c.color.a, area);
    }
    const double screen = double(r.outputWidth()) * r.outputHeight();
    std::printf("  copies and fills cover %.2f screens, %.2f blended, %.2f scaled\n", pixels / screen,
                blended / screen, scaled / screen);
    const engine::FrameStats& st = r.stats();
    std::printf("  %d drawings, %d sent as an opaque inside and strips, %d left out under opaque ones, %d cut "
                "around them\n",
                st.drawCalls, st.insides, st.hidden, st.cut);
}

std::vector<Row> walk(bool window, const std::filesystem::path& docs) {
    engine::Engine::Options o;
    o.headless = !window;
    o.audio = true;
    o.windowWidth = kW;
    o.windowHeight = kH;
    o.documentsDir = docs;
    o.resourceDir = ZINNOA_RES_DIR;
    game::resetGlobals();
    engine::Engine e(o);
    engine::Renderer& r = e.renderer();
    game::registerModules(e.modules());
    game::startUp();
    Pacer pacer(window);
    auto frame = [&] {
        e.step();
        r.render(e.stage());
        r.present();
    };
    auto paced = [&] {
        frame();
        pacer.wait();
    };
    for (int i = 0; i < 300; ++i) frame();  // the splash, then the language screen
    store(game::data::RecordId::checks, "languagechosen", 2);
    game::G().introison = false;
    game::G().introheronumber = 0;
    // The splash leaves a white layer beneath every scene until the story intro, which every
    // start goes through, takes it away; the screens here are opened without the intro, so it
    // goes as the intro would take it.
    if (game::G().splashMainPic2) {
        game::G().splashMainPic2->removeSelf();
        game::G().splashMainPic2.reset();
    }

    std::vector<Row> rows;
    for (const Screen& s : screens()) {
        if (!gOnly.empty() && gOnly != s.label && gOnly != s.scene) continue;
        if (s.before) s.before(e);
        Row row{s.label, {}};
        if (s.from) {
            // As a player comes: from the screen before, after two seconds there (paced, so its
            // hints have the time a player gives them), through the change and its effect. The
            // first frame is the longest of the change's frames, the first that shows it among them.
            if (e.scenes().currentName() != s.from) through(e, s.from);
            Pacer there(true);
            for (int i = 0; i < 120; ++i) {
                frame();
                there.wait();
            }
            e.scenes().gotoScene(s.scene, s.effect, s.effectMs);
            Pacer change(true);
            do {
                const auto t0 = Clock::now();
                frame();
                row.f.first = std::max(row.f.first, ms(Clock::now() - t0));
                change.wait();
            } while (e.scenes().busy());
        } else {
            e.scenes().gotoScene(s.scene);
            // The first frame: the step that builds and shows the screen, and its first draw.
            const auto t0 = Clock::now();
            frame();
            row.f.first = ms(Clock::now() - t0);
            pacer.wait();
        }
        for (int i = 0; i < kSettleFrames; ++i) paced();
        const double c0 = cpuMs();
        const auto th0 = threadMs();
        for (int i = 0; i < kTimedFrames; ++i) {
            if (e.scenes().currentName() != s.scene) {
                row.f.left = true;
                break;
            }
            const auto w0 = Clock::now();
            frame();
            row.f.wall.push_back(ms(Clock::now() - w0));
            pacer.wait();
        }
        row.f.cpu = row.f.wall.empty() ? 0 : (cpuMs() - c0) / static_cast<double>(row.f.wall.size());
        printThreads(s.label, th0, threadMs(), static_cast<int>(std::max<std::size_t>(1, row.f.wall.size())));
        if (gCalls && e.scenes().currentName() == s.scene) printCalls(s.label, r, frame);
        rows.push_back(std::move(row));
    }
    return rows;
}

int late(const std::vector<double>& wall) {
    return static_cast<int>(std::count_if(wall.begin(), wall.end(), [](double w) { return w > 1000.0 / 60; }));
}

void report(bool window, const Figures& base, const std::vector<Row>& rows) {
    if (window) {
        const double b = base.cpu;
        std::printf("\nin a window at %dx%d, paced to 60 frames a second: a frame is the step, the draw and the\n"
                    "present; CPU per frame (every thread, on average), wall time p50/p99, frames over 1/60 s\n",
                    kW, kH);
        std::printf("baseline, minimal SDL2 program drawing one full-screen picture a frame (vsync asked):\n");
        std::printf("  %-24s first %7.1f ms  cpu %6.2f ms  p50 %6.2f  p99 %6.2f ms  late %3d/%zu\n",
                    "one picture", base.first, b, percentile(base.wall, 0.5), percentile(base.wall, 0.99),
                    late(base.wall), base.wall.size());
        for (const Row& row : rows)
            std::printf("  %-24s first %7.1f ms  cpu %6.2f ms  p50 %6.2f  p99 %6.2f ms  late %3d/%zu  cpu %.2fx%s\n",
                        row.label.c_str(), row.f.first, row.f.cpu, percentile(row.f.wall, 0.5),
                        percentile(row.f.wall, 0.99), late(row.f.wall), row.f.wall.size(),
                        b > 0 ? row.f.cpu / b : 0.0, row.f.left ? "  (left early)" : "");
        return;
    }
    const double b50 = percentile(base.wall, 0.5);
    std::printf("\nheadless, software renderer at %dx%d: a frame is the step and the draw\n", kW, kH);
    std::printf("baseline, minimal SDL2 program drawing one full-screen picture a frame:\n");
    std::printf("  %-24s first %7.1f ms  p50 %6.2f ms  p99 %6.2f ms\n", "one picture", base.first, b50,
                percentile(base.wall, 0.99));
    for (const Row& row : rows) {
        const double p50 = percentile(row.f.wall, 0.5);
        std::printf("  %-24s first %7.1f ms  p50 %6.2f ms  p99 %6.2f ms  p50 %.2fx%s\n", row.label.c_str(),
                    row.f.first, p50, percentile(row.f.wall, 0.99), b50 > 0 ? p50 / b50 : 0.0,
                    row.f.left ? "  (left early)" : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = true, window = std::getenv("DISPLAY") != nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless-only") window = false;
        else if (a == "--window-only") headless = false;
        else if (a == "--only" && i + 1 < argc) gOnly = argv[++i];
        else if (a == "--calls") gCalls = true;
        else if (a == "--threads") gThreads = true;
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &kW, &kH);
    }
    setenv("ZINNOA_ADS", "none", 1);
    setenv("ZINNOA_GAME_SERVICES", "none", 1);
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zinnoa-bench-screens-" + std::to_string(getpid()));
    if (headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const Figures base = baseline(false);
        const auto rows = walk(false, root / "headless");
        report(false, base, rows);
    }
    if (window) {
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const Figures base = baseline(true);
        const auto rows = walk(true, root / "window");
        report(true, base, rows);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
