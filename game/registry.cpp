/*
 * Fills the engine's module cache with factories, each under the name its module or scene is
 * loaded by. registerModules runs through the subsystems; those with their own register function
 * are called directly, and the others are listed here through the define template. The functions
 * keep no state of their own and share only the cache passed in, so one group can be registered
 * without the rest.
 */
#include "registry.h"

#include <memory>

#include "data/heroesalldata.h"
#include "data/prices.h"
#include "data/records.h"
#include "levelmakerscripts/catalogue.h"
#include "levelmakerscripts/editorstate.h"
#include "levelmakerscripts/loadlevel.h"
#include "levelmakerscripts/removeitem.h"
#include "libraries/ease.h"
#include "modules/audiomodule.h"
#include "modules/bossbuilder.h"
#include "modules/collisionmodule.h"
#include "modules/controllermodule.h"
#include "modules/controllermoduleboss.h"
#include "modules/herobuilder.h"
#include "modules/levelbuilder.h"
#include "scenes/achievements.h"
#include "scenes/boss1.h"
#include "scenes/fortunewheel.h"
#include "scenes/game.h"
#include "scenes/gameover.h"
#include "scenes/gamewon.h"
#include "scenes/heroes.h"
#include "scenes/howhard.h"
#include "scenes/intro.h"
#include "scenes/items.h"
#include "scenes/languagez.h"
#include "scenes/levelmaker.h"
#include "scenes/levelselect.h"
#include "scenes/menu.h"
#include "scenes/settings.h"
#include "texts/texts.h"

namespace game {
namespace {

// A module or scene made with no arguments, under its own name.
template <class T>
void define(engine::ModuleCache& cache) {
    // T must offer a static kName and a constructor without arguments; a type lacking either does
    // not compile here.
    cache.define(T::kName, [] { return std::make_shared<T>(); });
}

}  // namespace

void registerStartup(engine::ModuleCache& cache) {
    define<EaseHelper>(cache);
    define<LanguageScene>(cache);
    define<HowHardScene>(cache);
}

// The tables and the layer builders come from their own register functions; only the selection
// scene is defined directly.
void registerHeroAvatar(engine::ModuleCache& cache) {
    data::registerAppearanceData(cache);
    registerHeroBuilders(cache);
    define<HeroesScene>(cache);
}

// Brings in neither the run controller nor the world builders. Those are registered by
// registerRunController and registerWorldBuilders, so a caller that uses this group alone gets
// just these four.
void registerRunScenes(engine::ModuleCache& cache) {
    define<CollisionModule>(cache);
    define<GameScene>(cache);
    define<GameWonScene>(cache);
    define<GameOverScene>(cache);
}

void registerLevelEditor(engine::ModuleCache& cache) {
    editor::registerCatalogueScripts(cache);
    define<editor::LoadLevelScript>(cache);
    define<editor::RemoveItemScript>(cache);
    define<editor::KeptLevelText>(cache);
    define<LevelMakerScene>(cache);
}

void registerWardrobeShop(engine::ModuleCache& cache) {
    data::registerPriceTables(cache);
    // The shop scene needs a hero number, so the define template does not fit. The lambda captures
    // hero by value because the factory outlives the loop variable; each of the six names thus
    // keeps its own number, 1 to 6.
    for (int hero = 1; hero <= 6; ++hero)
        cache.define(shopSceneFor(hero), [hero] { return std::make_shared<ItemsScene>(hero); });
}

void registerMenus(engine::ModuleCache& cache) {
    define<IntroScene>(cache);
    define<MenuScene>(cache);
    define<LevelSelectScene>(cache);
    define<AchievementsScene>(cache);
}

void registerSettingsAndWheels(engine::ModuleCache& cache) {
    define<SettingsScene>(cache);
    // Registers the wheels as part of this group, which is why registerModules has no separate
    // call for them.
    registerFortuneWheels(cache);
}

void registerFortuneWheels(engine::ModuleCache& cache) {
    define<FortuneWheelIntro>(cache);
    define<FortuneWheelMenu>(cache);
    define<FortuneWheelItems>(cache);
}

// Covers only what belongs to the fight itself; the hero's layer builders are registered by
// registerHeroAvatar.
void registerBossStage(engine::ModuleCache& cache) {
    define<Boss1Scene>(cache);
    define<ControllerModuleBoss>(cache);
    define<BossBuilder>(cache);
}

// A new subsystem has to be added to this list to be registered with the rest of the game;
// defining its register function alone does not do it.
void registerModules(engine::ModuleCache& cache) {
    // One line per subsystem. The text tables and the default records are defined by their own
    // layers too (the first use defines them when missing); here they are listed with the rest.
    texts::registerTextModules(cache);
    data::registerDataModules(cache);
    registerStartup(cache);
    registerSoundAndServices(cache);
    registerHeroAvatar(cache);
    registerWorldBuilders(cache);
    registerRunController(cache);
    registerRunScenes(cache);
    registerLevelEditor(cache);
    registerWardrobeShop(cache);
    registerMenus(cache);
    registerSettingsAndWheels(cache);
    registerBossStage(cache);
}

}  // namespace game
