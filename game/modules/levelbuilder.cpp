/*
 * Turns a level's item lists into images, sprites and physics bodies, and holds the helpers the
 * world builders share for the level number, the floor shift and sheet loading. The level is read
 * when a LevelBuilder is constructed, so create works from that stored copy and reads no record.
 * create also remembers the run it was given, and destroy uses that pointer to cancel the run's
 * timers. Items pass through standingImage or the coin branch, which place them, before a body is
 * added.
 */
#include "modules/levelbuilder.h"

#include "data/recordfields.h"
#include "data/records.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/shapes.h"
#include "globals.h"
#include "modules/bgbuilder.h"
#include "modules/enemiesbuilder.h"
#include "modules/extrabuilder.h"
#include "modules/floorbuilder.h"
#include "modules/trapsbuilder.h"

namespace game {

namespace {
// Shared by CurrentLevelOverride, which sets and restores it, and readCurrentLevel, which prefers
// it to the record. 0 means no override.
int g_levelOverride = 0;
}  // namespace

CurrentLevelOverride::CurrentLevelOverride(int level) : previous_(g_levelOverride) {
    // A level of 0 or less leaves an override already in force as it is; it does not clear it.
    if (level > 0) g_levelOverride = level;
}
// Puts back the value found at construction, so nested overrides must end in reverse order: with 5
// outside and 8 inside, readCurrentLevel gives 8, then 5, then the record's value again.
CurrentLevelOverride::~CurrentLevelOverride() { g_levelOverride = previous_; }

int readCurrentLevel() {
    if (g_levelOverride > 0) return g_levelOverride;
    return static_cast<int>(
        data::wholeField(data::RecordId::level, data::read(data::RecordId::level), "currentlevel"));
}

// With 128-high tiles, a bottom of 640 gives 640 - 128 - 512 = 0, and a bottom of 720 moves every
// item down by 80.
double floorOffset() { return G().bottom - FloorBuilder::kTileHeight - kDesignFloorTop; }

levels::LevelLoad loadBuilderLevel(int currentlevel, const char* builder) {
    levels::LevelLoad load = levels::levelCache().requireLevel(currentlevel);
    if (!load) engine::log(std::string(builder) + ": no level to build (" + load.error + ")");
    return load;
}

engine::FrameTable gridFrameTable(const SheetGrid& grid) {
    engine::FrameTable t;
    // At least one column, because the row count and the frame positions below divide by it.
    const int columns = std::max(1, grid.columns);
    // Rounds up so that a part-filled last row counts: 7 frames in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (grid.frames + columns - 1) / columns;
    t.sheetContentWidth = columns * grid.frameWidth;
    t.sheetContentHeight = rows * grid.frameHeight;
    for (int k = 0; k < grid.frames; ++k) {
        t.frames.push_back({(k % columns) * grid.frameWidth, (k / columns) * grid.frameHeight,
                            grid.frameWidth, grid.frameHeight});
        std::string number = std::to_string(grid.first + k);
        // Pads short numbers only: with 2 digits, 1 becomes "01" and 12 stays as it is. The test
        // also keeps the unsigned subtraction from wrapping when the number is longer than
        // `digits`.
        if (static_cast<int>(number.size()) < grid.digits)
            number.insert(0, static_cast<std::size_t>(grid.digits) - number.size(), '0');
        // Frame indexes count from 1 while k counts from 0, so the coin grid maps "coin01" to 1
        // and "coin06" to 6.
        t.frameIndex[grid.prefix + number] = k + 1;
    }
    return t;
}

engine::SheetRef loadSheet(const std::string& imagePath, const SheetGrid& grid) {
    if (engine::SheetRef sheet = engine::newImageSheet(imagePath)) return sheet;
    engine::log("sheet " + imagePath + ": no frame table beside it; its known geometry is used");
    return engine::newImageSheet(imagePath, gridFrameTable(grid));
}

const SheetGrid& coinSheetGrid() {
    static const SheetGrid grid{128, 128, 6, 6, "coin", 1, 2};
    return grid;
}

// The start name has to match a frame name of the sheet; gridFrameTable makes the same "coin01"
// from the coin grid's prefix, first number and digits.
engine::SequenceData coinIdleSequence() { return {"idle", std::string("coin01"), 6, 700, 0}; }

// The other constructor runs first with an empty load, so currentlevel_ and the coin sheet are set
// before the body loads the level by that number.
LevelBuilder::LevelBuilder() : LevelBuilder(readCurrentLevel(), levels::LevelLoad{}) {
    level_ = loadBuilderLevel(currentlevel_, kName);
}

LevelBuilder::LevelBuilder(int currentlevel, levels::LevelLoad level)
    : currentlevel_(currentlevel), level_(std::move(level)) {
    coinSheet_ = loadSheet(kCoinSheet, coinSheetGrid());
}

namespace {

using engine::BodyOptions;
using engine::BodyShape;
using engine::BodyType;

BodyOptions staticSensor(BodyShape shape) {
    BodyOptions o;
    o.type = BodyType::Static;
    o.shape = shape;
    o.isSensor = true;
    o.bounce = 0;
    return o;
}

// An image at its file's own size, anchored at its bottom centre on the item's place.
engine::ImageRef standingImage(engine::Group& group, const levels::LevelItem& item) {
    engine::ImageRef img = engine::newImage(&group, item.filename);
    img->anchorX = 0.5;
    img->anchorY = 1;
    img->setPosition(item.position.x + kPlacementOffset, item.position.y + floorOffset());
    img->type = item.type;
    return img;
}

void buildBlock(engine::Group& group, const levels::LevelItem& item) {
    engine::ImageRef block = standingImage(group, item);
    block->name = "block";
    BodyOptions o;
    o.shape = BodyShape::Rectangle;
    o.friction = 1;
    o.bounce = 0;
    // Pushable blocks are dynamic, with rotation locked so that they stay upright when shoved;
    // blocks of other types are static and need no density.
    if (item.type == "pushable") {
        o.type = BodyType::Dynamic;
        o.density = 0.004;
        o.fixedRotation = true;
    } else {
        o.type = BodyType::Static;
    }
    engine::addBody(*block, o);

    // The block sensor: as wide as the block, 10 less high, standing 10 lower, so it reaches
    // from 20 below the block's top to 10 below its bottom. It stays where it was placed even
    // when a pushable block moves.
    engine::RectRef sensor = engine::newRect(&group, block->width(), block->height() - 10);
    sensor->anchorX = 0.5;
    sensor->anchorY = 1;
    // For a block 100 high with its bottom at y 500, the sensor is 90 high and spans y 420 to 510.
    sensor->setPosition(block->x(), block->y() + 10);
    sensor->alpha = 0.01f;
    sensor->name = "blockc";
    // Block and sensor carry the same type and differ by name, "block" against "blockc", which is
    // how the two can be told apart.
    sensor->type = item.type;
    BodyOptions s = staticSensor(BodyShape::Rectangle);
    s.friction = 1;
    engine::addBody(*sensor, s);
}

}  // namespace

void LevelBuilder::create(RunState& run, engine::Group& group) {
    // Stored before the level check, so destroy still cancels this run's timers when no level
    // could be built.
    run_ = &run;
    if (!level_) {
        engine::log(std::string(kName) + ": nothing built, level " + std::to_string(currentlevel_) +
                    " could not be read");
        return;
    }
    const levels::Level& lv = *level_;

    for (const levels::LevelItem& item : lv.blocks) buildBlock(group, item);

    for (const levels::LevelItem& item : lv.coins) {
        if (item.type == "coin") {
            // Always the spinning coin, whatever the item's image.
            engine::SpriteRef coin = engine::newSprite(&group, coinSheet_, {coinIdleSequence()});
            coin->setSequence("idle");
            coin->play();
            // No anchor is set here, unlike standingImage, so the coin is placed by the sprite's
            // own default anchor.
            coin->setPosition(item.position.x + kPlacementOffset, item.position.y + floorOffset());
            coin->xScale = coin->yScale = kCollectableScale;
            coin->name = "coin";
            coin->type = item.type;
            BodyOptions o = staticSensor(BodyShape::Circle);
            // The radius is given outright and not taken from the picture, whose 128-point grid
            // frames are drawn 64 wide at half scale.
            o.radius = kCoinRadius;
            engine::addBody(*coin, o);
        } else if (item.type == "thrower" || item.type == "star") {
            engine::ImageRef img = standingImage(group, item);
            img->xScale = img->yScale = kCollectableScale;
            img->name = item.type;
            BodyOptions o = staticSensor(BodyShape::Rectangle);
            o.rectangleAsDrawn = true;  // the half-size picture, still standing on position y
            engine::addBody(*img, o);
        }
        // Any other collectable (hearts, secrets) is not part of a run.
    }

    for (const levels::LevelItem& item : lv.enviroment) {
        engine::ImageRef img = standingImage(group, item);
        img->name = "enviroment";
        BodyOptions o = staticSensor(BodyShape::Circle);
        // Taken from the width alone: a picture 200 wide gets a circle of radius 100, whatever its
        // height.
        o.radius = img->width() / 2;
        engine::addBody(*img, o);
    }

    for (const levels::LevelItem& item : lv.flags) {
        engine::ImageRef img = standingImage(group, item);
        // Every type other than "collsensor" is named "flag"; the item's own type stays readable
        // in `type`, set by standingImage.
        img->name = item.type == "collsensor" ? "collisionsensor" : "flag";
        engine::addBody(*img, staticSensor(BodyShape::Rectangle));
    }
}

void LevelBuilder::destroy() {
    if (!run_) return;
    RunState& run = *run_;
    // Bounded by both the trap count and the number of stored handles, so a count larger than the
    // vector cannot index past its end.
    for (int i = 0; i < run.roundtrapsNmbr && i < static_cast<int>(run.moveRoundTrapTimer.size()); ++i) {
        engine::TimerHandle& t = run.moveRoundTrapTimer[static_cast<std::size_t>(i)];
        if (!t.empty()) {
            t.cancel();
            // An emptied handle makes a second destroy skip this timer.
            t = {};
        }
    }
    if (!run.turnBirdToDynamicTimer.empty()) {
        run.turnBirdToDynamicTimer.cancel();
        run.turnBirdToDynamicTimer = {};
    }
    // run_ is kept after this, so the run must still exist whenever destroy is called.
    run.roundtrapsNmbr = 0;
}

void registerWorldBuilders(engine::ModuleCache& cache) {
    // Each definition is a factory that makes a new builder, and for the level builder that means
    // reading the level number again.
    cache.define(LevelBuilder::kName, [] { return std::make_shared<LevelBuilder>(); });
    cache.define(FloorBuilder::kName, [] { return std::make_shared<FloorBuilder>(); });
    cache.define(BgBuilder::kName, [] { return std::make_shared<BgBuilder>(); });
    cache.define(ExtraBuilder::kName, [] { return std::make_shared<ExtraBuilder>(); });
    cache.define(EnemiesBuilder::kName, [] { return std::make_shared<EnemiesBuilder>(); });
    cache.define(TrapsBuilder::kName, [] { return std::make_shared<TrapsBuilder>(); });
}

}  // namespace game
