#include "modules/extrabuilder.h"

#include "engine/image.h"
#include "globals.h"
#include "modules/floorbuilder.h"

namespace game {

void ExtraBuilder::create(engine::Group& group) {
    Globals& g = G();
    const double y = floorTop(kName) - kHeight / 2;
    g.extra1.clear();
    for (int i = 0; i < 3; ++i) {
        engine::ImageRef strip = engine::newImageRect(&group, kImage, kWidth, kHeight);
        strip->setPosition(i * kSpacing, y);
        strip->alpha = 0;
        g.extra1.push_back(strip);
    }
}

}  // namespace game
