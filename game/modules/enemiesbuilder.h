#pragma once
// `modules.enemiesbuilder`: the level's enemies as animated sprites named "enemy", in the group
// it is given (the run passes `enemyGroup`). The item's type alone picks the kind: "enemybee"
// (bird, a static sensor that hangs in the air), "shadow" (snail), "mouse" (turtle), "boar"
// (dynamic solid bodies that fall onto the floor or a block) and "spikehorizontal" (a static
// solid body). Every enemy carries `speed` and `allowedMovement` from the level and
// `travelled` 0 in its number fields, for the run scene's mover and the boss stage's patrol.
#include <array>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "levelformat/levelcache.h"
#include "modules/levelbuilder.h"

namespace game {

struct EnemyKind {
    const char* type;               // the level type that makes this kind
    const char* sheet;              // sprite sheet image (its frame table beside it)
    SheetGrid grid;                 // the sheet's geometry, should the frame table be missing
    engine::SequenceData sequence;  // covers the whole sheet, forever
    double xScale, yScale;          // the bird's negative x scale mirrors it to face left
    engine::BodyType body;
    bool sensor;
    std::array<double, 8> corners;  // body polygon in points about the body origin, unscaled
};

// The five kinds, in the order bird, snail, turtle, boar, horizontal spike.
const std::array<EnemyKind, 5>& enemyKinds();
// The kind of a level type, or nullptr for a type that builds nothing.
const EnemyKind* enemyKind(const std::string& type);

class EnemiesBuilder : public engine::Module {
public:
    static constexpr const char* kName = "modules.enemiesbuilder";

    EnemiesBuilder();  // reads `currentlevel` and that level
    EnemiesBuilder(int currentlevel, levels::LevelLoad level);

    // Makes the five sheets, then one sprite with its body for every enemy of a known type, in
    // list order. Nothing when the level could not be read.
    void create(engine::Group& group);

    const levels::LevelLoad& level() const { return level_; }

private:
    int currentlevel_ = 1;
    levels::LevelLoad level_;
    std::vector<engine::SheetRef> sheets_;  // one per kind, made anew by every create
};

}  // namespace game
