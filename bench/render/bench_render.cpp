// One frame of 500 animated sprites and 100 texts, drawn headless through the display tree,
// beside the same pictures drawn with raw SDL calls on the same renderer in the same run. Prints
// the overhead ratio of the tree over raw SDL at the end.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/text.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The 12 frames lie in 4 columns and so fill 3 rows, which gives a sheet of 512x384. The
// constructor's JSON spells out 512, 384 and 128 as literals, so a change to the counts or sizes
// here has to be made there too.
constexpr int kSprites = 500, kTexts = 100, kFrames = 12, kFrameW = 128, kFrameH = 128, kCols = 4;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Both benchmarks draw from this one fixture. The engine is declared first and so destroyed last,
// after the sprites, texts and sheet texture that were made with it.
struct Scene {
    std::unique_ptr<Engine> engine;
    std::vector<SpriteRef> sprites;
    std::vector<TextRef> texts;
    // The raw side: positions, scales and the text textures, made once.
    struct RawSprite {
        float x, y, scale;
    };
    std::vector<RawSprite> raw;
    std::vector<SDL_Texture*> rawText;
    std::vector<SDL_FRect> rawTextRect;
    TextureRef sheetTexture;
    // Animation clock in ms. Both benchmarks move it on by 16 a frame and neither resets it, so
    // the second one carries on where the first stopped.
    int64_t t = 0;

    Scene() {
        fs::path res = fs::temp_directory_path() / "zinnoa-bench-render";
        fs::create_directories(res);
        // A sheet of 12 coloured frames, and its frame table.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kFrameW * kCols, kFrameH * 3, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < kFrames; ++i) {
            SDL_Rect r{kFrameW * (i % kCols), kFrameH * (i / kCols), kFrameW, kFrameH};
            // Each colour channel is i * 21, at most 231 for frame 11, so no channel carries into
            // the next or into the full alpha.
            SDL_FillRect(s, &r, 0xff000000u | static_cast<Uint32>(i * 0x151515));
            SDL_Rect inner{r.x + 20, r.y + 20, kFrameW - 40, kFrameH - 40};
            // SDL_FillRect writes pixels without blending, so the inner 88x88 square keeps its
            // alpha of 0x80 in the PNG.
            SDL_FillRect(s, &inner, 0x80ffffffu);
        }
        IMG_SavePNG(s, (res / "walker.png").c_str());
        SDL_FreeSurface(s);
        std::string json = "{\"sheetContentWidth\":512,\"sheetContentHeight\":384,\"frames\":[";
        // Frame 5, for example, sits at column 1, row 1, so its entry has x 128 and y 128.
        for (int i = 0; i < kFrames; ++i)
            json += (i ? "," : "") + std::string("{\"x\":") + std::to_string(kFrameW * (i % kCols)) +
                    ",\"y\":" + std::to_string(kFrameH * (i / kCols)) + ",\"width\":128,\"height\":128}";
        json += "],\"frameIndex\":{\"walk00\":1}}";
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before the engine is built over this folder.
        std::ofstream(res / "walker.json") << json;

        Engine::Options o;
        o.headless = true;
        o.audio = false;
        o.resourceDir = res;
        o.documentsDir = res / "docs";
        engine = std::make_unique<Engine>(o);

        auto sheet = newImageSheet("walker.png");
        sheetTexture = sheet->texture(engine->renderer());
        // A fixed seed repeats the same scatter on every run of a build, which keeps runs
        // comparable.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> px(0, 960), py(0, 640);
        for (int i = 0; i < kSprites; ++i) {
            auto sp = newSprite(nullptr, sheet, {{"walk", std::string("walk00"), 12, 1000, 0}});
            // The same position and scale go to the tree's sprite and to the raw list, so both
            // sides draw the same layout.
            RawSprite r{px(rng), py(rng), 0.5f};
            sp->setPosition(r.x, r.y);
            sp->xScale = sp->yScale = r.scale;
            sp->setSequence("walk");
            sp->play();
            sprites.push_back(sp);
            raw.push_back(r);
        }
        TTF_Font* font = TTF_OpenFont(kFont, 20);
        for (int i = 0; i < kTexts; ++i) {
            std::string label = "x" + std::to_string(i * 37);
            auto t = newText(nullptr, label, kFont, 20);
            float x = px(rng), y = py(rng);
            t->setPosition(x, y);
            texts.push_back(t);
            SDL_Surface* ts = TTF_RenderUTF8_Blended(font, label.c_str(), {255, 255, 255, 255});
            rawText.push_back(SDL_CreateTextureFromSurface(engine->renderer().sdl(), ts));
            // Copies are placed by their top left corner, so half the size is taken off: a 40x24
            // label at (100, 100) starts at (80, 88). The sizes are read before the surface is
            // freed.
            rawTextRect.push_back({x - ts->w / 2.0f, y - ts->h / 2.0f, float(ts->w), float(ts->h)});
            SDL_FreeSurface(ts);
        }
        TTF_CloseFont(font);
    }
    // This body runs before the members are destroyed, so the engine's renderer can still be asked
    // for while the text textures go.
    ~Scene() {
        for (auto* t : rawText)
            if (engine->renderer().sdl()) SDL_DestroyTexture(t);
    }
};

// Built on the first call and kept until the program exits; main makes that call before the
// benchmarks run, which keeps the set-up out of their times.
Scene& scene() {
    static Scene s;
    return s;
}

void BM_DisplayTree(benchmark::State& state) {
    Scene& s = scene();
    Renderer& r = s.engine->renderer();
    for (auto _ : state) {
        s.t += 16;
        s.engine->sprites().update(s.t);
        r.render(s.engine->stage());
    }
    state.counters["drawCalls"] = r.stats().drawCalls;
    int renders = 0;
    // The library may call this function several times while it settles the iteration count,
    // always on the same scene. A sum of 100 means one drawing per text.
    for (const auto& t : s.texts) renders += t->renderCount();
    state.counters["textRenders"] = renders;  // once each: unchanged texts are not drawn again
}

void BM_RawSDL(benchmark::State& state) {
    Scene& s = scene();
    SDL_Renderer* ren = s.engine->renderer().sdl();
    SDL_Texture* sheet = s.sheetTexture->sdl();
    for (auto _ : state) {
        s.t += 16;
        // Twelve frames span 1000 ms: t = 160 gives 1920 / 1000 = 1, and t = 1000 wraps round to
        // 0.
        int frame = static_cast<int>(s.t * kFrames / 1000 % kFrames);
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        SDL_RenderClear(ren);
        for (const auto& sp : s.raw) {
            SDL_Rect src{kFrameW * (frame % kCols), kFrameH * (frame / kCols), kFrameW, kFrameH};
            float w = kFrameW * sp.scale, h = kFrameH * sp.scale;
            SDL_FRect dst{sp.x - w / 2, sp.y - h / 2, w, h};
            SDL_RenderCopyF(ren, sheet, &src, &dst);
        }
        for (std::size_t i = 0; i < s.rawText.size(); ++i)
            SDL_RenderCopyF(ren, s.rawText[i], nullptr, &s.rawTextRect[i]);
        // SDL may queue draw calls. Without the flush the loop could time the queueing alone, as
        // nothing here presents the frame.
        SDL_RenderFlush(ren);
    }
}

// Both cases must keep the same time unit, because the ratio divides their reported times as they
// stand.
BENCHMARK(BM_DisplayTree)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawSDL)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's time per frame for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perFrame;
    // Keyed by the bare function name, without suffixes such as the minimum time, so main can look
    // it up. Aggregate rows are passed over, and with repetitions the last one stays.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                perFrame[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Set before scene() builds the engine, because SDL reads the driver names when its subsystems
    // start. The 1 overrides a value already in the environment.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    scene();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double tree = reporter.perFrame["BM_DisplayTree"], raw = reporter.perFrame["BM_RawSDL"];
    // A benchmark left out by a filter reads as 0 from the map, so the ratio is printed only when
    // both have run.
    if (tree > 0 && raw > 0)
        std::printf("display tree / raw SDL, %d sprites and %d texts a frame: %.2fx\n", kSprites, kTexts,
                    tree / raw);
    benchmark::Shutdown();
    return 0;
}
