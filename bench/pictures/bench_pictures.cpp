// What finding a picture's opaque inside adds to its decode on the loader's worker, on the
// biggest shipped pictures (the 1988 × 1888 hero layer sheets) and on big panels and backdrops.
// For each file, the median of 5 decodes by the loader's own path (decodePicture: read, convert to
// ARGB8888, opacity, visible box and opaque inside) beside the baseline: the same decode without
// the opaque inside (read, convert, opacity and visible box, as the loader did before).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/pictureloader.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The baseline: the decode without the opaque inside.
void decodeWithoutInside(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = argb;
    }
    if (!s) return;
    volatile bool opaque = engine::surfaceIsOpaque(s);
    volatile int visible = engine::surfaceVisibleRect(s).w;
    (void)opaque;
    (void)visible;
    SDL_FreeSurface(s);
}

}  // namespace

int main() {
    const std::filesystem::path res = ZINNOA_RES_DIR;
    const char* const files[] = {
        "graphics/spritesheets/heroes/ferolin/tiara.png",      "graphics/spritesheets/heroes/ferolin/hoodyblue.png",
        "graphics/spritesheets/heroes/brek/blousepurple.png",  "graphics/spritesheets/heroes/hurlan/blouseblue.png",
        "graphics/fortunewheel/pointeri.png",                  "graphics/levelsgfx/backgrounds/forest/bga2.png",
        "graphics/menugfx/menuimage.png",
    };
    std::printf("decode on the loader's path / baseline, the same decode without the opaque inside "
                "(median of 5 each)\n");
    double withSum = 0, withoutSum = 0;
    for (const char* f : files) {
        const auto file = res / f;
        if (!std::filesystem::exists(file)) continue;
        std::vector<double> with, without;
        SDL_Rect inside{};
        int w = 0, h = 0;
        for (int i = 0; i < 5; ++i) {
            auto t0 = Clock::now();
            decodeWithoutInside(file);
            auto t1 = Clock::now();
            engine::DecodedPicture p = engine::decodePicture(file, 0, 0);
            auto t2 = Clock::now();
            if (p.surface) {
                inside = p.inside;
                w = p.surface->w;
                h = p.surface->h;
                SDL_FreeSurface(p.surface);
            }
            without.push_back(ms(t1 - t0));
            with.push_back(ms(t2 - t1));
        }
        const double a = median(with), b = median(without);
        withSum += a;
        withoutSum += b;
        std::printf("  %-52s %4dx%-4d %7.2f ms / %7.2f ms  %.3fx  inside %dx%d\n", f, w, h, a, b, b > 0 ? a / b : 0.0,
                    inside.w, inside.h);
    }
    if (withoutSum > 0)
        std::printf("all: %.1f ms / %.1f ms  %.3fx\n", withSum, withoutSum, withSum / withoutSum);
    return 0;
}
