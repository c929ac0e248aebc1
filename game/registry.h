#pragma once
// Every module and scene of the game, by the name it is loaded with ("modules.audiomodule",
// "scenes.menu", ...), defined into the engine's module cache in one place: registry.cpp lists
// every scene and calls the register function of each subsystem whose modules live beside it.
#include "engine/modules.h"

namespace game {

// Defines the factories of every game module and scene. Call once after the engine starts.
void registerModules(engine::ModuleCache& cache);

// One subsystem's scenes and modules, for tests that load only that part of the game.
// `libraries.ease`, `scenes.languagez` and `scenes.howhard`.
void registerStartup(engine::ModuleCache& cache);
// The appearance and frame tables, the three layer builders and the hero selection screen.
void registerHeroAvatar(engine::ModuleCache& cache);
// `modules.collisionmodule`, `scenes.game`, `scenes.gamewon` and `scenes.gameover`.
void registerRunScenes(engine::ModuleCache& cache);
// The level editor: its scene and its eight scripts.
void registerLevelEditor(engine::ModuleCache& cache);
// The price tables and the six shop scenes.
void registerWardrobeShop(engine::ModuleCache& cache);
// The story intro, the main menu, level select and the achievements screen.
void registerMenus(engine::ModuleCache& cache);
// The settings screen and the three fortune wheels.
void registerSettingsAndWheels(engine::ModuleCache& cache);
// The three fortune wheels.
void registerFortuneWheels(engine::ModuleCache& cache);
// The boss stage: `scenes.boss1`, `modules.controllermoduleboss` and `modules.bossbuilder`.
void registerBossStage(engine::ModuleCache& cache);

}  // namespace game
