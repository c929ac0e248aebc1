#pragma once
// `modules.extrabuilder`: three extra strips (960 x 298) standing on the floor at x 0, 1000 and
// 2000, made invisible (alpha 0) and kept so for the whole run. The scroll loop moves them with
// the floor tiles (`extra1`). Needs the floor builder's tile 1 (`ground1` entry 1).
#include "engine/display.h"
#include "engine/modules.h"
#include "runstate.h"

namespace game {

class ExtraBuilder : public engine::Module {
public:
    static constexpr const char* kName = "modules.extrabuilder";
    static constexpr const char* kImage = "graphics/levelsgfx/extras/extra.png";
    static constexpr double kWidth = 960, kHeight = 298, kSpacing = 1000;

    // The strips have no theme, so nothing is read at load.
    // Builds the strips into the group (the run passes `extraitemsGroup`) and sets the run's `extra1`.
    void create(RunState& run, engine::Group& group);
};

}  // namespace game
