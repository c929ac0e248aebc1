// What drawing the busiest shipped level (level 10, through the run scene with its HUD) costs in
// the software renderer, headless at 960 × 640, first draw included.
//
// The first draw: the run scene built (its pictures loaded) and drawn for the first time, with the
// texts made into textures then; it is printed apart from the steady frames.
// Every sampled frame after the auto-run start is drawn three times: once as a raw program would
// draw it, recorded (every picture, rectangle and text of the stage at its place, each one blended,
// nothing culled, nothing faint left out: the engine's reference drawing with culling off), then
// timed through the display tree (with its culling and shortcuts), then timed as raw SDL calls
// replaying the recorded list (the same textures, places, blend modes, colour and alpha
// modulation and clip rectangles, with no display tree and no bookkeeping). Prints the median
// (p50) and p90 of both and the ratio of the medians.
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
    auto t0 = Clock::now();
    player::RunSession run(o);
    engine::Renderer& r = run.engine().renderer();
    engine::Group& stage = run.engine().stage();
    auto t1 = Clock::now();
    r.render(stage);  // the first draw: the texts become textures here
    auto t2 = Clock::now();
    const double build = ms(t1 - t0), first = ms(t2 - t1);
    // The hero floats through everything, so the run goes on over the whole level.
    if (auto* b = run.state().hero ? run.state().hero->body() : nullptr) {
        b->setGravityScale(0);
        b->setSensor(true);
    }
    run.step(130);  // past the auto-run start and the ramp

    std::vector<double> tree, raw;
    std::vector<engine::DrawCall> calls;
    std::size_t callsSum = 0, engineCallsSum = 0;
    for (int i = 0; i < 900 && run.engine().scenes().currentName() == game::GameScene::kName; ++i) {
        run.step(2);
        r.setReferenceDrawing(true);
        r.setCulling(false);
        r.recordDrawCalls(&calls);
        r.render(stage);
        r.recordDrawCalls(nullptr);
        r.setCulling(true);
        r.setReferenceDrawing(false);
        callsSum += calls.size();

        auto a = Clock::now();
        r.render(stage);
        auto b = Clock::now();
        engineCallsSum += static_cast<std::size_t>(r.stats().drawCalls);
        replay(r.sdl(), calls);
        auto c = Clock::now();
        tree.push_back(ms(b - a));
        raw.push_back(ms(c - b));
    }
    const double treeP50 = percentile(tree, 0.5), rawP50 = percentile(raw, 0.5);
    const double n = tree.empty() ? 1.0 : static_cast<double>(tree.size());
    std::printf("level 10 drawn headless at %dx%d, %zu frames; SDL calls a frame: %.0f from the display tree, "
                "%.0f in the raw list\n",
                r.outputWidth(), r.outputHeight(), tree.size(), static_cast<double>(engineCallsSum) / n,
                static_cast<double>(callsSum) / n);
    std::printf("first draw: run scene built (pictures loaded) %.1f ms, then its first draw (texts made) %.1f ms\n",
                build, first);
    std::printf("display tree:                                   p50 %.3f ms  p90 %.3f ms\n", treeP50,
                percentile(tree, 0.9));
    std::printf("baseline, raw SDL drawing everything, all blended: p50 %.3f ms  p90 %.3f ms\n", rawP50,
                percentile(raw, 0.9));
    if (rawP50 > 0) std::printf("display tree / raw SDL (p50): %.2fx\n", treeP50 / rawP50);
    return 0;
}
