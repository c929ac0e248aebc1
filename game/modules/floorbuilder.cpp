#include "modules/floorbuilder.h"

#include "engine/image.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/shapes.h"
#include "globals.h"
#include "modules/levelbuilder.h"

namespace game {

FloorBuilder::FloorBuilder() : currentlevel_(readCurrentLevel()) {}
FloorBuilder::FloorBuilder(int currentlevel) : currentlevel_(currentlevel) {}

void FloorBuilder::create(RunState& run, engine::Group& group) {
    const Globals& g = G();
    const bool ceiling = hasCeiling(currentlevel_, g.bossstage);
    const ThemeImages& images = themeImages(runTheme(currentlevel_, g.bossstage));
    run.ground1.clear();

    // Three tiles edge to edge from the screen's left, filling its bottom 128 points.
    const double x1 = g._W - g.acw;
    const double y = g.bottom - kTileHeight / 2;
    for (int i = 0; i < 3; ++i) {
        engine::ImageRef tile = engine::newImageRect(&group, images.floor, kTileWidth, kTileHeight);
        tile->setPosition(x1 + i * kTileWidth, y);
        tile->name = "floor";
        engine::BodyOptions o = engine::BodyOptions::rectangle(engine::BodyType::Static);
        o.friction = 0.1;
        o.bounce = 0;
        engine::addBody(*tile, o);
        run.ground1.push_back(tile);
    }

    // What the hero really lands on: the same line, 20 screen widths to each side, never moved.
    engine::RectRef floorc = engine::newRect(&group, 40 * g.acw, kTileHeight);
    floorc->setPosition(g.cx, y);
    floorc->alpha = 0.01f;
    floorc->name = "floorc";
    engine::BodyOptions c = engine::BodyOptions::rectangle(engine::BodyType::Static);
    c.friction = 0;
    c.bounce = 0;
    engine::addBody(*floorc, c);
    run.ground1.push_back(floorc);

    if (!ceiling) return;
    // Hung along the top, mostly above the screen: an eighth of the strip's height higher.
    const double h = images.ceilingHeight;
    for (int i = 0; i < 3; ++i) {
        engine::ImageRef strip = engine::newImageRect(&group, images.ceiling, kTileWidth, h);
        strip->setPosition(x1 + i * kTileWidth, g.top - h / 8);
        strip->name = "floor";
        run.ground1.push_back(strip);
    }
}

double floorTop(const RunState& run, const char* builder) {
    if (!run.ground1.empty() && run.ground1.front()) {
        const engine::DisplayObject& tile = *run.ground1.front();
        return tile.y() - tile.height() / 2;
    }
    engine::log(std::string(builder) + ": no floor tile yet; standing on the screen's bottom - 128");
    return G().bottom - FloorBuilder::kTileHeight;
}

}  // namespace game
