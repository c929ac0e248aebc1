#pragma once
// The game's shared state: the globals through which its modules share layout and play state,
// grouped by who owns them. Each line says who writes it. Everything lives in one struct so a test
// can start from a fresh state (resetGlobals) and anyone can see at a glance what is shared.
// Add a field to the group of its owner; keep the names the game uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/timers.h"
#include "libraries/ease.h"

namespace game {

class AudioModule;
class EaseHelper;
namespace data {
class AppearanceTable;
}

struct Globals {
    // ---- screen (start-up sets them once from the real screen; never changed afterwards)
    double _W = 960, _H = 640, cx = 480, cy = 320;
    double acw = 960, ach = 640;
    double left = 0, top = 0, right = 960, bottom = 640;

    // ---- game state (start-up sets the initial values; owners as noted)
    bool gameActive = true;                    // pause flag: cleared by pause, a lost run, the settings box
    double runSpeed = 960.0 / 250;             // acw / 250, set at start-up
    bool memhide = false;                      // the memory debug text stays invisible; never changed
    bool bossstage = false;                    // a boss was beaten: inferno floor and background
    bool bossdefeated = false;                 // a boss was beaten: the boss stands still
    bool sendfromsettings = false;             // language/difficulty screens return to settings
    bool introison = true;                     // the top layer builder is in intro mode
    int introheronumber = 1;                   // hero the intro builds next
    int maxavailablelevels = 18;               // playable levels
    int gpgsone = 0;                           // one-shot guard of the game-services start
    engine::ObjectRef splashMainPic2;          // the white rectangle under the scenes until the intro
    std::shared_ptr<EaseHelper> ease;          // the value-smoothing helper
    std::shared_ptr<AudioModule> audiomodule;  // set by the intro when it loads

    // ---- hero avatar (layer builders, hero selection screen)
    // The appearance table of the hero being built: set by each layer builder at its load and by
    // the top builder's intro mode; read by every layer builder's create.
    std::shared_ptr<const data::AppearanceTable> heroesData;
    std::vector<double>
        playerShape;  // corners (x, y pairs) of the body just made (top builder, boss builder)

    // ---- boss stage (boss scene, boss controller, boss builder and its behaviour)
    int developerboss = 0;  // the --boss option's pick (1-4) for every fight; 0: none
};

Globals& G();
void resetGlobals();

}  // namespace game
