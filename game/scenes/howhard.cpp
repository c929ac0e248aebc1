/*
 * Draws the backdrop on create, then in show's did phase asks for the next scene and afterwards
 * has its own scene removed.
 */
#include "scenes/howhard.h"

#include "engine/engine.h"
#include "scenes/menushared.h"

namespace game {

void HowHardScene::create(const engine::SceneEvent&) { addMenuBackdrop(view()); }

void HowHardScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    engine::Scenes& scenes = engine::Engine::get().scenes();
    scenes.gotoScene(kNext, engine::SceneEffect::fade, kFadeMs);
    scenes.removeScene(kName);
}

}  // namespace game
