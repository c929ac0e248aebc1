#pragma once
// Every module and scene of the game, by the name it is loaded with ("modules.audiomodule",
// "scenes.menu", ...), defined into the engine's module cache in one place.
#include "engine/modules.h"

namespace game {

// Defines the factories of every game module and scene. Call once after the engine starts.
void registerModules(engine::ModuleCache& cache);

}  // namespace game
