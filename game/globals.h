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

    // ---- level editor (the editor scene sets these on every visit; its catalogue, LOAD and
    // REMOVE scripts fill and read them). Lists are numbered from 1: slot i sits at index i - 1.
    bool slideactive = true;       // false while a catalogue panel is open
    double spawnitemposition = 0;  // the view's x as last scrolled; new items go to acw/2 - it
    // Placed items by kind (a removed item leaves nullptr in its slot) and the next slot.
    std::vector<engine::ObjectRef> leftup, coinz, spikez, enviromentz, flagz, enemybee;
    int leftupnumber = 1, coinznumber = 1, spikeznumber = 1, enviromentznumber = 1, flagznumber = 1,
        enemybeenumber = 1;
    // Entry texts by kind and entry number ("" for an item without one), and the next number.
    std::vector<std::string> sendtolevelfile, sendtolevelfileCOLLECT, sendtolevelfileTRAPS,
        sendtolevelfileenviroment, sendtolevelfileFLAG, sendtolevelfileENEMY;
    int sendtolevelfileNum = 1, sendtolevelfileCOLLECTNum = 1, sendtolevelfileTRAPSNum = 1,
        sendtolevelfileenviromentNum = 1, sendtolevelfileFLAGNum = 1, sendtolevelfileENEMYNum = 1;
    // Each kind's entry texts joined in entry order.
    std::string allblocksforlevel, allblocksforlevelCoins, allblocksforlevelTraps,
        allblocksforlevelenviroment, allblocksforlevelFlags, allblocksforlevelEnemies;
    double gridsize = 64;      // side of a grid square
    double levelsize = 20000;  // level length written into the level text
    // The level text SAVE writes; empty until the first change since start-up. Kept between
    // visits; levelDataThisVisit says whether this visit has rebuilt it yet.
    std::string levelData;
    bool levelDataThisVisit = false;
    // The last touched placed item, on which REMOVE acts (0 and "": none), and the kind whose
    // lists it was placed or loaded into (editor::Kind as a number; -1: none).
    int anyitemNumber = 0;
    std::string anyitemId;
    int anyitemKind = -1;
    // The column buttons; the catalogues make them transparent while a panel is open.
    engine::ObjectRef createLevelButton, loadLevelButton, repoSceneGroupButton, showblocksButton,
        showenviromentButton, showcoinsButton, showspikesButton, showenemiesButton, showflagsButton,
        saveloadremoveButton, removeitemButton;
    // The open catalogue's panel (one per kind) and its thumbnails.
    engine::ObjectRef blocksBGrectangle, coinsBGrectangle, trapsBGrectangle, enviromentBGrectangle,
        flagsBGrectangle, enemiesBGrectangle;
    std::vector<engine::ObjectRef> catalogueThumbnails;
    // The catalogues' tap handlers and the drag handlers of placed items, defined afresh by
    // each catalogue and by LOAD; an item keeps the handler it was given.
    std::function<bool(const engine::TouchEvent&)> onObjectTouch, onObjectTouch2, onObjectTouchCoins,
        onObjectTouchCoins2, onObjectTouchTraps, onObjectTouchTraps2, onObjectTouchenviroment,
        onObjectTouchenviroment2, onObjectTouchFlags, onObjectTouchFlag2, onObjectTouchEnemies,
        onObjectTouchEnemies2;
    // The editor scene's: a placed item's entry number (`numberI`) and image path (`id`).
    std::function<void(const engine::DisplayObject&, int& numberI, std::string& id)> removeAnyItem;

    // ---- boss stage (boss scene, boss controller, boss builder and its behaviour)
    int developerboss = 0;  // the --boss option's pick (1-4) for every fight; 0: none
};

Globals& G();
void resetGlobals();

}  // namespace game
