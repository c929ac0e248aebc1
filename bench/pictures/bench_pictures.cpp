// What describing a picture for drawing adds to its decode on the loader's worker, on the biggest
// shipped pictures (the 1988 × 1888 hero layer sheets), the 1152 × 864 middle background layers and
// big scenery, panels and backdrops. For each file, the median of 5 decodes by the loader's own path
// (decodePicture: read, convert to ARGB8888, opacity, visible box, and the regions of a big ragged
// picture or else its one opaque inside) beside the baseline: the same decode finding only the one
// opaque inside (read, convert, opacity, visible box and opaque inside, as the loader did before).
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

// The baseline: the decode with the one opaque inside and no regions.
void decodeWithInsideOnly(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = argb;
    }
    if (!s) return;
    const bool opaque = engine::surfaceIsOpaque(s);
    const SDL_Rect visible = engine::surfaceVisibleRect(s);
    volatile int inside = opaque ? visible.w : engine::surfaceOpaqueRect(s, visible).w;
    (void)inside;
    SDL_FreeSurface(s);
}

}  // namespace

int main() {
    const std::filesystem::path res = ZINNOA_RES_DIR;
    const char* const files[] = {
        "graphics/spritesheets/heroes/ferolin/tiara.png",
        "graphics/spritesheets/heroes/ferolin/hoodyblue.png",
        "graphics/spritesheets/heroes/brek/blousepurple.png",
        "graphics/spritesheets/heroes/hurlan/blouseblue.png",
        "graphics/fortunewheel/pointeri.png",
        "graphics/levelsgfx/backgrounds/forest/bga2.png",
        "graphics/levelsgfx/backgrounds/desert/bga2.png",
        "graphics/levelsgfx/backgrounds/inferno/bga2.png",
        "graphics/levelsgfx/enviroment/treeone.png",
        "graphics/menugfx/menuimage.png",
    };
    std::printf("decode on the loader's path / baseline, the same decode finding only the one opaque inside "
                "(median of 5 each)\n");
    double withSum = 0, withoutSum = 0;
    for (const char* f : files) {
        const auto file = res / f;
        if (!std::filesystem::exists(file)) continue;
        std::vector<double> with, without;
        engine::DecodedPicture last;
        for (int i = 0; i < 5; ++i) {
            auto t0 = Clock::now();
            decodeWithInsideOnly(file);
            auto t1 = Clock::now();
            engine::DecodedPicture p = engine::decodePicture(file, 0, 0);
            auto t2 = Clock::now();
            if (last.surface) SDL_FreeSurface(last.surface);
            last = std::move(p);
            without.push_back(ms(t1 - t0));
            with.push_back(ms(t2 - t1));
        }
        const double a = median(with), b = median(without);
        withSum += a;
        withoutSum += b;
        int w = 0, h = 0;
        long opaquePx = 0, blendedPx = 0;
        if (last.surface) {
            w = last.surface->w;
            h = last.surface->h;
            SDL_FreeSurface(last.surface);
        }
        for (const engine::PictureRegion& r : last.regions) (r.opaque ? opaquePx : blendedPx) += long(r.rect.w) * r.rect.h;
        const double all = std::max(1.0, double(w) * h);
        std::printf("  %-52s %4dx%-4d %7.2f ms / %7.2f ms  %.3fx  ", f, w, h, a, b, b > 0 ? a / b : 0.0);
        if (last.regions.empty()) std::printf("inside %dx%d\n", last.inside.w, last.inside.h);
        else
            std::printf("%zu regions: %.0f%% opaque, %.0f%% blended, %.0f%% left out\n", last.regions.size(),
                        100 * opaquePx / all, 100 * blendedPx / all, 100 * (1 - (opaquePx + blendedPx) / all));
    }
    if (withoutSum > 0)
        std::printf("all: %.1f ms / %.1f ms  %.3fx\n", withSum, withoutSum, withSum / withoutSum);
    return 0;
}
