#include "registry.h"

#include "startup.h"

#include "modules/audiomodule.h"
#include "modules/levelbuilder.h"
#include "modules/controllermodule.h"
#include "modules/controllermoduleboss.h"
#include "scenes/game.h"
#include "scenes/heroes.h"
#include "scenes/levelmaker.h"
#include "scenes/items.h"
#include "scenes/menu.h"
#include "scenes/settings.h"

namespace game {

void registerModules(engine::ModuleCache& cache) {
    // One line per subsystem; each subsystem's header declares its own register function.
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
