#pragma once
// `modules.levelbuilder`: the standing world of a run. Its create turns the level's blocks (each
// with its block sensor), collectables, scenery and flags into images, sprites and bodies in the
// group it is given (the run passes `levelgfxGroup`); its destroy stops the timers that would
// outlive the run (the round traps' and the collision rules' pending bird throw).
//
// This header also holds what all six world builders share: the placement offset, the reading
// of `currentlevel` and the level at a builder's load, the sheets cut from frame tables, and the
// one register function of the six modules.
//
// How the run controller uses the builders: it loads the six modules at its own load (each reads
// the level record then), and in its create calls, in this order,
//   level builder (levelgfxGroup), floor builder (floorGroup), background builder
//   (background1Group), extra builder (extraitemsGroup), enemies builder (enemyGroup),
//   traps builder (trapsGroup);
// the floor builder must come before the background and extra builders. Its destroy removes the
// groups, calls the level builder's destroy and drops the six modules.
//
// A level that is missing or cannot be read builds nothing (one log line per builder); the floor,
// background and extra builders do not read the level and build as always.
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/sprite.h"
#include "levelformat/levelcache.h"
#include "runstate.h"

namespace game {

// Every level item stands with its anchor at x = position x + 960 (fixed, whatever the screen's
// width) and y = position y.
inline constexpr double kPlacementOffset = 960;

// The levels are laid out on a 640-high screen whose floor top is at y 512. On a taller screen
// (4:3) the floor stands on the screen's bottom edge, `bottom` - 128, and every level item moves
// down with it by this much, so that it stands on the floor on every screen shape.
inline constexpr double kDesignFloorTop = 512;
double floorOffset();

// `currentlevel` of the level record, read now (1, the record's default, when it holds no whole
// number).
int readCurrentLevel();
// While one lives, readCurrentLevel gives `level` in place of the record's value (0: no change).
// The boss stage holds one over its load when a developer picked the boss (--boss), so the boss
// and its arena follow the pick and nothing is stored.
class CurrentLevelOverride {
public:
    explicit CurrentLevelOverride(int level);
    ~CurrentLevelOverride();
    CurrentLevelOverride(const CurrentLevelOverride&) = delete;
    CurrentLevelOverride& operator=(const CurrentLevelOverride&) = delete;

private:
    int previous_;
};
// The level `levels.level<currentlevel>` from the level cache; a level that is missing or cannot
// be read gives an empty load and a log line naming the builder.
levels::LevelLoad loadBuilderLevel(int currentlevel, const char* builder);

// A sheet of equal frames laid row by row from (0, 0), named prefix + number (zero-padded to
// `digits`, counting from `first`).
struct SheetGrid {
    int frameWidth = 0, frameHeight = 0;
    int columns = 1, frames = 1;
    std::string prefix;
    int first = 1, digits = 2;
};
// The frame table of that geometry.
engine::FrameTable gridFrameTable(const SheetGrid& grid);
// The sheet of an image with its frame table beside it; when the table cannot be read, the
// geometry given stands in for it (logged), so frames, sizes and bodies stay right.
engine::SheetRef loadSheet(const std::string& imagePath, const SheetGrid& grid);

// The coin sheet and its one sequence, also used by the main menu's spinning coins.
inline constexpr const char* kCoinSheet = "graphics/spritesheets/collectables/coinsheet.png";
const SheetGrid& coinSheetGrid();
engine::SequenceData coinIdleSequence();  // "idle": coin01, 6 frames, 700 ms, forever

class LevelBuilder : public engine::Module {
public:
    static constexpr const char* kName = "modules.levelbuilder";
    static constexpr double kCoinRadius = 20;
    static constexpr double kCollectableScale = 0.5;

    // The module's load: reads `currentlevel` and that level, and makes the coin sheet.
    LevelBuilder();
    // The same with the level given (tests, tools).
    LevelBuilder(int currentlevel, levels::LevelLoad level);

    // Builds the level's items into the group: blocks with their sensors in list order, then
    // the collectables, the scenery and the flags. Nothing when the level could not be read.
    void create(RunState& run, engine::Group& group);
    // Cancels the round-trap timers and the pending bird throw of the run it built; removes
    // nothing. Harmless twice, and before any create.
    void destroy();

    int currentlevel() const { return currentlevel_; }
    const levels::LevelLoad& level() const { return level_; }

private:
    int currentlevel_ = 1;
    levels::LevelLoad level_;
    engine::SheetRef coinSheet_;
    RunState* run_ = nullptr;  // the run of the latest create
};

// Defines the six world builders in the module cache: modules.levelbuilder, modules.floorbuilder,
// modules.bgbuilder, modules.extrabuilder, modules.enemiesbuilder, modules.trapsbuilder.
void registerWorldBuilders(engine::ModuleCache& cache);

}  // namespace game
