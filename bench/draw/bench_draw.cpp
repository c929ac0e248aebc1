// What drawing one frame of the busiest shipped level (level 10, through the run scene with its
// HUD) costs in the software renderer, headless at 960 × 640. Every sampled frame is drawn three
// times: once through the display tree while the SDL calls it makes are recorded, then timed
// through the display tree, then timed as raw SDL calls replaying that recorded list (the same
// textures, rectangles, blend modes, colour and alpha modulation and clip rectangles, with no
// display tree, no culling and no bookkeeping). Prints the median (p50) and p90 of both and the
// ratio of the medians.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/scenes.h"
#include "globals.h"
#include "runsession.h"
#include "scenes/game.h"

namespace {

using Clock = std::chrono::steady_clock;

// The baseline: the recorded frame as a hand-written SDL program would send it.
void replay(SDL_Renderer* ren, const std::vector<engine::DrawCall>& calls) {
    using Kind = engine::DrawCall::Kind;
    SDL_RenderSetClipRect(ren, nullptr);
    SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
    SDL_RenderClear(ren);
    for (const auto& c : calls) {
        switch (c.kind) {
            case Kind::copy:
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
                    SDL_RenderCopyF(ren, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst);
                else
                    SDL_RenderCopyExF(ren, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst, c.angle, nullptr,
                                      c.flip);
                break;
            case Kind::fill:
                SDL_SetRenderDrawBlendMode(ren, c.blend);
                SDL_SetRenderDrawColor(ren, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(ren, &c.dst);
                SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
                break;
            case Kind::geometry:
                SDL_RenderGeometry(ren, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                   c.indices.data(), static_cast<int>(c.indices.size()));
                break;
            case Kind::clip: SDL_RenderSetClipRect(ren, c.hasClip ? &c.clipRect : nullptr); break;
        }
    }
    SDL_RenderSetClipRect(ren, nullptr);
    SDL_RenderFlush(ren);
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main() {
    player::RunOptions o;
    o.level = 10;  // the shipped level with the most items
    o.runScene = true;
    player::RunSession run(o);
    // The hero floats through everything, so the run goes on over the whole level.
    if (auto* b = run.state().hero ? run.state().hero->body() : nullptr) {
        b->setGravityScale(0);
        b->setSensor(true);
    }
    run.step(130);  // past the auto-run start and the ramp
    engine::Renderer& r = run.engine().renderer();
    engine::Group& stage = run.engine().stage();

    std::vector<double> tree, raw;
    std::vector<engine::DrawCall> calls;
    std::size_t callsSum = 0;
    for (int i = 0; i < 900 && run.engine().scenes().currentName() == game::GameScene::kName; ++i) {
        run.step(2);
        r.recordDrawCalls(&calls);
        r.render(stage);
        r.recordDrawCalls(nullptr);
        callsSum += calls.size();

        auto t0 = Clock::now();
        r.render(stage);
        auto t1 = Clock::now();
        replay(r.sdl(), calls);
        auto t2 = Clock::now();
        tree.push_back(ms(t1 - t0));
        raw.push_back(ms(t2 - t1));
    }
    const double treeP50 = percentile(tree, 0.5), rawP50 = percentile(raw, 0.5);
    std::printf("level 10 drawn headless at %dx%d, %zu frames, %.0f SDL calls a frame on average\n",
                r.outputWidth(), r.outputHeight(), tree.size(),
                tree.empty() ? 0.0 : static_cast<double>(callsSum) / static_cast<double>(tree.size()));
    std::printf("display tree:                       p50 %.3f ms  p90 %.3f ms\n", treeP50,
                percentile(tree, 0.9));
    std::printf("baseline, the same calls as raw SDL: p50 %.3f ms  p90 %.3f ms\n", rawP50,
                percentile(raw, 0.9));
    if (rawP50 > 0) std::printf("display tree / raw SDL (p50): %.2fx\n", treeP50 / rawP50);
    return 0;
}
