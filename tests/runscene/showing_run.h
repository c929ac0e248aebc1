#pragma once
// The run state of the scene that plays: the run scene's or the boss scene's, whichever is
// loaded, read through the scene's own accessor. Usable anywhere in a test, lambdas included.
//
//   EXPECT_TRUE(runfixture::showingRun().moving);
#include "engine/engine.h"
#include "engine/scenes.h"
#include "runstate.h"
#include "scenes/boss1.h"
#include "scenes/game.h"

namespace runfixture {

// The loaded run or boss scene's state; a fresh one (nothing built) when neither is loaded.
inline game::RunState& showingRun() {
    auto& scenes = engine::Engine::get().scenes();
    if (auto s = std::dynamic_pointer_cast<game::GameScene>(scenes.loaded(game::GameScene::kName)))
        return s->run();
    if (auto s = std::dynamic_pointer_cast<game::Boss1Scene>(scenes.loaded(game::Boss1Scene::kName)))
        return s->run();
    static game::RunState none;
    none = game::RunState{};
    return none;
}

}  // namespace runfixture
