/*
 * Builds the enemies of one level from a fixed table that holds the look, animation and body of
 * each kind. The constructor settles which level is used, and create then loads one sheet per
 * table entry and walks the level's enemy list. An item's type is looked up in the table, and the
 * position of the entry found also selects its sheet, so the table and the sheet list must keep
 * the same order.
 */
#include "modules/enemiesbuilder.h"

#include "engine/log.h"
#include "libraries/props.h"

namespace game {

using engine::BodyType;

// The table is a local static, made on the first call and never changed, so pointers into it stay
// valid and enemyKind can hand them out.
const std::array<EnemyKind, 5>& enemyKinds() {
    static const std::array<EnemyKind, 5> kinds{{
        {"enemybee",
         "graphics/spritesheets/enemies/bird.png",
         {340, 320, 6, 12, "Idle_", 0, 3},
         {"fly", std::string("Idle_000"), 12, 1000, 0},
         -0.2,
         0.2,
         BodyType::Static,
         true,
         {-24, 120, -24, 150, 24, 150, 24, 120}},
        {"shadow",
         "graphics/spritesheets/enemies/snail.png",
         {212, 237, 9, 18, "Idle_", 0, 3},
         {"walk", std::string("Idle_000"), 18, 1000, 0},
         0.3,
         0.3,
         BodyType::Dynamic,
         false,
         {-30, 55, -30, 115, 30, 115, 30, 55}},
        {"mouse",
         "graphics/spritesheets/enemies/turtle.png",
         {395, 288, 5, 30, "Walking_", 0, 3},
         {"walk", std::string("Walking_000"), 30, 600, 0},
         0.35,
         0.35,
         BodyType::Dynamic,
         false,
         {-30, 80, -30, 126, 30, 126, 30, 80}},
        {"boar",
         "graphics/spritesheets/enemies/boar.png",
         {308, 308, 5, 20, "Running_", 0, 3},
         {"walk", std::string("Running_000"), 20, 300, 0},
         0.5,
         0.5,
         BodyType::Dynamic,
         false,
         {-40, 80, -40, 135, 40, 135, 40, 80}},
        {"spikehorizontal",
         "graphics/spritesheets/enemies/spikehorizontal.png",
         {330, 240, 6, 40, "spikehorizontal ", 1, 2},
         {"walk", std::string("spikehorizontal 01"), 40, 300, 0},
         0.5,
         0.5,
         BodyType::Static,
         false,
         {-30, 0, -30, 60, 30, 60, 30, 0}},
    }};
    return kinds;
}

const EnemyKind* enemyKind(const std::string& type) {
    for (const EnemyKind& k : enemyKinds())
        if (type == k.type) return &k;
    return nullptr;
}

EnemiesBuilder::EnemiesBuilder() : currentlevel_(readCurrentLevel()) {
    level_ = loadBuilderLevel(currentlevel_, kName);
}

// Takes a level that is already loaded; here the number serves only the log message of create.
EnemiesBuilder::EnemiesBuilder(int currentlevel, levels::LevelLoad level)
    : currentlevel_(currentlevel), level_(std::move(level)) {}

void EnemiesBuilder::create(engine::Group& group) {
    const auto& kinds = enemyKinds();
    // Emptied first so that entry i of sheets_ is the sheet of kind i after a repeated create as
    // well.
    sheets_.clear();
    for (const EnemyKind& k : kinds) sheets_.push_back(loadSheet(k.sheet, k.grid));
    if (!level_) {
        engine::log(std::string(kName) + ": nothing built, level " + std::to_string(currentlevel_) +
                    " could not be read");
        return;
    }

    for (const levels::LevelItem& item : level_->enemies) {
        const EnemyKind* kind = enemyKind(item.type);
        if (!kind) continue;  // an unknown type builds nothing, whatever its image
        // The distance from the table's start is the kind's index: "boar" is the fourth entry, so
        // it gives 3 and uses sheets_[3].
        const auto index = static_cast<std::size_t>(kind - kinds.data());
        engine::SpriteRef enemy = engine::newSprite(&group, sheets_[index], {kind->sequence});
        enemy->setPosition(item.position.x + kPlacementOffset, item.position.y + floorOffset());
        enemy->xScale = kind->xScale;
        enemy->yScale = kind->yScale;
        // The anchor is the middle of the bottom edge, so the position set above is where the
        // enemy's feet are.
        enemy->anchorX = 0.5;
        enemy->anchorY = 1;
        enemy->name = "enemy";
        enemy->type = item.type;
        enemy->num[prop::speed] = item.speed;
        enemy->num[prop::allowedMovement] = item.allowedMovement;
        enemy->num[prop::travelled] = 0;

        engine::BodyOptions o;
        o.type = kind->body;
        o.shape = engine::BodyShape::Polygon;
        // The corners are stored as x, y pairs, hence the step of two. The snail's eight numbers
        // become (-30, 55), (-30, 115), (30, 115) and (30, 55), a box of 60 by 60.
        for (std::size_t i = 0; i < kind->corners.size(); i += 2)
            o.corners.push_back({kind->corners[i], kind->corners[i + 1]});
        o.isSensor = kind->sensor;
        o.fixedRotation = true;
        o.restsFarAway = true;  // a walker standing far off screen costs nothing until it nears
        engine::addBody(*enemy, o);

        enemy->setSequence(kind->sequence.name);
        enemy->play();
    }
}

}  // namespace game
