#pragma once
// `modules.trapsbuilder`: the level's traps, images at their file's own size with static sensor
// circles, in the group it is given (the run passes `trapsGroup`). A "roundtrap" is named
// "spiker", centred, a quarter of its width as radius, raised so its bottom edge is on its
// position, and circles clockwise on its own repeating timer; every other trap ("spikes",
// "spikegear", "spikevertical", ...) is a "spike" standing on its bottom centre with half its
// width as radius. Every trap carries `direction` -1 and `speed` 5 for the run scene's mover.
//
// The round traps' timers go into the run's `moveRoundTrapTimer` (counted by `roundtrapsNmbr`),
// which the first create after this module's load empties; the level builder's destroy cancels
// them. Each timer is also tied
// to its trap, so it ends by itself when the trap's group is removed (the boss stage, which has
// no level builder, relies on that).
#include "engine/display.h"
#include "engine/modules.h"
#include "engine/timers.h"
#include "levelformat/levelcache.h"
#include "runstate.h"

namespace game {

class TrapsBuilder : public engine::Module {
public:
    static constexpr const char* kName = "modules.trapsbuilder";
    static constexpr int kCirclePeriodMs = 10;
    static constexpr double kTurnDegrees = 2, kStride = 6;

    // The module's load: reads `currentlevel` and that level.
    TrapsBuilder();
    TrapsBuilder(int currentlevel, levels::LevelLoad level);

    // Builds every trap in list order and starts the round traps' timers; the first create of
    // this load starts the run's timer list afresh. Nothing is built when the level could not be
    // read.
    void create(RunState& run, engine::Group& group);

    const levels::LevelLoad& level() const { return level_; }

    // One step of a round trap: its own angle turns by 2 degrees (kept under 360), then it
    // moves 6 points that way (y grows downwards, so it turns clockwise on the screen).
    static void circleStep(engine::DisplayObject& trap);

private:
    static void resetTimers(RunState& run);

    int currentlevel_ = 1;
    bool fresh_ = true;  // no create since the load
    levels::LevelLoad level_;
};

}  // namespace game
