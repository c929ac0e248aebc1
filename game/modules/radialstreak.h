#pragma once
// The radial streak effect that glows behind the menu's logo: light rays fanning out from a
// centre and turning slowly. It animates itself from the frame clock as it is drawn, so no
// listener has to be added or removed; it takes no touches and goes with its group.
#include <memory>

#include "engine/display.h"

namespace game {

class RadialStreak : public engine::DisplayObject {
public:
    static constexpr int kRays = 18;
    static constexpr double kRadius = 420;
    static constexpr double kDegreesPerSecond = 6;

    RadialStreak();
    // The turn of the rays at a game time (degrees), on top of the object's own rotation.
    static double turnAt(int64_t timeMs);
    void draw(engine::Renderer& r, const engine::Affine& toScreen, float alpha) const override;
    bool hitsLocal(engine::Vec2) const override { return false; }

    engine::Color color{1.0f, 0.95f, 0.7f, 1};
};

// Makes the effect in `parent`, centred on (0, 0) of the group until moved.
std::shared_ptr<RadialStreak> newRadialStreak(engine::Group* parent);

}  // namespace game
