#pragma once
// What the screens show, for the scene manager to decode ahead (engine/scenes.h): the big
// pictures a screen shows on its first visit (the hero sheets above all) and the screens each one
// usually leads to, whose pictures are decoded while it shows. Everything else a screen shows the
// scene manager learns on its first visit. This is the one place to change.
#include "engine/scenes.h"

namespace game {

void registerScenePictures(engine::Scenes& scenes);
// During the splash: the pictures of the language screen and of the story intro.
void preloadFirstScreens(engine::Scenes& scenes);

}  // namespace game
