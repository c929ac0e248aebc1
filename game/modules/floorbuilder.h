#pragma once
// `modules.floorbuilder`: the ground of a run or a boss fight. Three floor tiles of the level's
// theme (1024 x 128, bodies named "floor") along the bottom of the screen, the invisible
// collision floor "floorc" under them (40 screen widths wide, never scrolled), and for levels
// 1 to 21 three ceiling strips along the top. Fills `ground1`: entries 1-3 the tiles, 4 the
// collision floor, 5-7 the ceiling strips when there are any.
#include "engine/display.h"
#include "engine/modules.h"
#include "runstate.h"
#include "modules/leveltheme.h"

namespace game {

class FloorBuilder : public engine::Module {
public:
    static constexpr const char* kName = "modules.floorbuilder";
    static constexpr double kTileWidth = 1024, kTileHeight = 128;

    FloorBuilder();  // reads `currentlevel` from the level record
    explicit FloorBuilder(int currentlevel);

    // Builds into the group (the run passes `floorGroup`) and sets the run's `ground1`. The theme follows
    // `currentlevel` as read at load and `bossstage` as it is now.
    void create(RunState& run, engine::Group& group);

    int currentlevel() const { return currentlevel_; }

private:
    int currentlevel_ = 1;
};

// The top edge of floor tile 1 (`ground1` entry 1), where the backgrounds and the extra strips
// stand; the screen's bottom - 128 when the floor was not built (logged).
double floorTop(const RunState& run, const char* builder);

}  // namespace game
