#pragma once
// `modules.bgbuilder`: the two parallax rows behind a run or a boss fight, three tiles of
// 1152 x 864 each in the level's theme, standing on the floor. Row 1 (`bg1`, far) starts with its
// right edge on the screen's left edge, row 2 (`bg2`, near, drawn in front) with its left edge
// there. Needs the floor builder's tile 1 (`ground1` entry 1).
#include "engine/display.h"
#include "engine/modules.h"
#include "runstate.h"
#include "modules/leveltheme.h"

namespace game {

class BgBuilder : public engine::Module {
public:
    static constexpr const char* kName = "modules.bgbuilder";
    static constexpr double kTileWidth = 1152, kTileHeight = 864;

    BgBuilder();  // reads `currentlevel` from the level record
    explicit BgBuilder(int currentlevel);

    // Builds both rows into the group (the run passes `background1Group`) and sets the run's `bg1`, `bg2`.
    void create(RunState& run, engine::Group& group);

    int currentlevel() const { return currentlevel_; }

private:
    int currentlevel_ = 1;
};

}  // namespace game
