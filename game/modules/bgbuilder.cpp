/*
 * Lays two rows of three tiles at one shared height; the floor must be built first, because that
 * height is taken from its top.
 */
#include "modules/bgbuilder.h"

#include "engine/image.h"
#include "globals.h"
#include "modules/floorbuilder.h"
#include "modules/levelbuilder.h"

namespace game {

BgBuilder::BgBuilder() : currentlevel_(readCurrentLevel()) {}
BgBuilder::BgBuilder(int currentlevel) : currentlevel_(currentlevel) {}

void BgBuilder::create(RunState& run, engine::Group& group) {
    const Globals& g = G();
    const ThemeImages& images = themeImages(runTheme(currentlevel_, g.bossstage));
    const double y = floorTop(run, kName) - kTileHeight / 2;
    auto row = [&](const char* path, double firstX, std::vector<engine::ObjectRef>& tiles) {
        tiles.clear();
        for (int i = 0; i < 3; ++i) {
            engine::ImageRef tile = engine::newImageRect(&group, path, kTileWidth, kTileHeight);
            // With g.left at 0, row 1 gets the centres -576, 576 and 1728, and row 2, one tile
            // further right, gets 576, 1728 and 2880.
            tile->setPosition(firstX + i * kTileWidth, y);
            tiles.push_back(tile);
        }
    };
    row(images.row1, g.left - kTileWidth / 2, run.bg1);
    row(images.row2, g.left + kTileWidth / 2, run.bg2);
}

}  // namespace game
