/*
 * Paints a fan of triangles around the object's centre, taking their angle from the engine's clock
 * at each draw, so no turning state is stored.
 */
#include "modules/radialstreak.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/engine.h"
#include "engine/renderer.h"

namespace game {

RadialStreak::RadialStreak() { setSize(2 * kRadius, 2 * kRadius); }

// At 6 degrees per second a full turn takes a minute: 75000 ms gives 450, which fmod brings down
// to 90.
double RadialStreak::turnAt(int64_t timeMs) {
    return std::fmod(static_cast<double>(timeMs) * kDegreesPerSecond / 1000.0, 360.0);
}

void RadialStreak::draw(engine::Renderer& r, const engine::Affine& toScreen, float alphaMul) const {
    const float a = alphaMul * alpha;
    if (a <= 0) return;
    // The centre of the object (its anchor point when centred).
    const double ox = boundsLeft() + width() / 2, oy = boundsTop() + height() / 2;
    const double turn = engine::Engine::exists() ? turnAt(engine::Engine::get().timeMs()) : 0;
    const double step = 2 * std::numbers::pi / kRays;
    // With 18 rays the step is 20 degrees and half is 5, so a ray spans 10 degrees and the gap
    // after it another 10.
    const double half = step / 4;  // each ray fills half of its share of the circle
    for (int i = 0; i < kRays; ++i) {
        const double ang = turn * std::numbers::pi / 180 + i * step;
        // Longer and shorter rays in turn.
        const double len = (i % 2 == 0) ? kRadius : kRadius * 0.75;
        std::vector<engine::Vec2> tri = {
            {ox, oy},
            {ox + len * std::cos(ang - half), oy + len * std::sin(ang - half)},
            {ox + len * std::cos(ang + half), oy + len * std::sin(ang + half)},
        };
        r.fillConvex(tri, toScreen, color, a);
    }
}

std::shared_ptr<RadialStreak> newRadialStreak(engine::Group* parent) {
    auto s = std::make_shared<RadialStreak>();
    // A null parent means the engine's default one.
    engine::Group* p = parent ? parent : engine::Engine::get().defaultParent();
    if (p) p->insert(s);
    return s;
}

}  // namespace game
