/*
 * Places three invisible strips in a row, each centred half its height above the floor's top edge,
 * so that its lower edge rests there.
 */
#include "modules/extrabuilder.h"

#include "engine/image.h"
#include "modules/floorbuilder.h"

namespace game {

void ExtraBuilder::create(RunState& run, engine::Group& group) {
    const double y = floorTop(run, kName) - kHeight / 2;
    run.extra1.clear();
    for (int i = 0; i < 3; ++i) {
        engine::ImageRef strip = engine::newImageRect(&group, kImage, kWidth, kHeight);
        strip->setPosition(i * kSpacing, y);
        strip->alpha = 0;
        run.extra1.push_back(strip);
    }
}

}  // namespace game
