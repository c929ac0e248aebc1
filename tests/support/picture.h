#pragma once
// What the picture on screen shows of one object, for tests that take screenshots: the share of
// points on a grid over the object's box whose colour changes when that object alone is hidden.
// 0: it is not drawn there (transparent, hidden, off its place or covered by what lies in front);
// 1: every point of its box is its own. An outline or a line of text covers a small share of its
// box; an opaque picture nearly all of it. The stage is drawn again twice, no frame is stepped.
#include <cmath>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/testing.h"

namespace gametest {

inline double shownShare(engine::Harness& h, engine::DisplayObject& obj, int grid = 24) {
    engine::Engine& eng = h.engine();
    const engine::Bounds b = engine::contentBox(obj);
    auto sample = [&] {
        eng.renderer().render(eng.stage());
        std::vector<engine::Color> colours;
        for (int i = 0; i < grid; ++i)
            for (int j = 0; j < grid; ++j)
                colours.push_back(
                    h.pixelAt(b.left + b.width() * (i + 0.5) / grid, b.top + b.height() * (j + 0.5) / grid));
        return colours;
    };
    const std::vector<engine::Color> with = sample();
    const bool visible = obj.isVisible;
    obj.isVisible = false;
    const std::vector<engine::Color> without = sample();
    obj.isVisible = visible;
    eng.renderer().render(eng.stage());
    int changed = 0;
    for (std::size_t k = 0; k < with.size(); ++k) {
        const engine::Color& a = with[k];
        const engine::Color& z = without[k];
        changed += std::abs(a.r - z.r) + std::abs(a.g - z.g) + std::abs(a.b - z.b) > 0.06f;
    }
    return with.empty() ? 0 : static_cast<double>(changed) / static_cast<double>(with.size());
}

}  // namespace gametest
