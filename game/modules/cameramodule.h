#pragma once
// `modules.cameramodule`: the run's gentle vertical follow. Every frame it eases the distance
// between a reference line (`ach` / 1.2, taken at load) and the hero's y, and shifts the world's
// groups and the hero's group down by 5 % of the smoothed value. It never follows sideways (the
// groups' x stays 0) and never moves `buttonsGroup`. Only the run has a camera.
#include <array>
#include <cstdint>

#include "engine/display.h"
#include "engine/modules.h"
#include "libraries/ease.h"
#include "runstate.h"

namespace game {

class CameraModule : public engine::Module {
public:
    static constexpr const char* kName = "modules.cameramodule";
    static constexpr double kFollow = 0.05;  // share of the smoothed distance the view moves
    static constexpr double kSmoothing = 0.9;

    CameraModule();
    ~CameraModule() override;

    // Follows the run's `hero` and moves its background1Group, extraitemsGroup, floorGroup,
    // levelgfxGroup, heroGroup, enemyGroup and trapsGroup (as they are now). Puts the camera's
    // position at rest on 0 and installs the follow.
    void create(const RunState& run);
    // Removes the per-frame listener; the groups keep their last offset. Harmless twice.
    void destroy();

    double referenceLine() const { return referenceLine_; }
    // One frame of the follow (what the listener does).
    void follow();

private:
    double referenceLine_ = 0;
    // The smoothed position: x stays 0, y follows the hero.
    SmoothedValue cameraPositionX_, cameraPositionY_;
    int64_t listener_ = 0;  // the follow's frame listener
    engine::WeakObject hero_;
    // Set in this order: background, extra, floor, level items, hero, enemies, traps.
    std::array<std::weak_ptr<engine::Group>, 7> groups_;
};

}  // namespace game
