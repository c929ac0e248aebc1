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
    double levelspeed = 0;                     // scroll step per tick (run controller)
    double runSpeed = 960.0 / 250;             // acw / 250, set at start-up
    bool memhide = false;                      // the memory debug text stays invisible; never changed
    bool playerontheground = true;             // set true by the run and boss scenes at load
    bool bossstage = false;                    // a boss was beaten: inferno floor and background
    bool bossdefeated = false;                 // a boss was beaten: the boss stands still
    bool herostar = false;                     // star power is on
    int bosshitson = 0;                        // stomps landed on the boss in this fight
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

    // ---- run (run controller, run scene, collision rules, camera)
    std::string moveSide = "center";
    bool moving = false;
    bool movementAllowed = true;
    double distChange = 0;
    int countjumps = 0;
    bool singleJump = false;
    bool stopMovement = false;
    bool leftcollision = false, rightcollision = false;
    // Play groups, back to front, inside the controller group.
    engine::GroupRef background1Group, extraitemsGroup, levelgfxGroup, floorGroup, heroGroup, trapsGroup,
        enemyGroup, buttonsGroup;
    // The hero's three layers: top (the only one with a body, "player"), head, legs.
    engine::ObjectRef hero, heroh, herol;
    // Tile lists of the floor, background and extra builders, moved by the scroll loop.
    std::vector<engine::ObjectRef> ground1, bg1, bg2, extra1;
    // Round-trap timers of the traps builder (entry i - 1 holds trap i's), cancelled by the
    // level builder's destroy.
    std::vector<engine::TimerHandle> moveRoundTrapTimer;
    int roundtrapsNmbr = 0;
    // The collision rules' pending 10 ms throw of a stomped bird; the level builder's destroy
    // cancels it.
    engine::TimerHandle turnBirdToDynamicTimer;
    // Global functions of the showing scene and the run controller.
    std::function<void()> gameOver, gameWon, moveAll, keepHeroPiecesCM, countdownFunction;
    // ---- run controller, camera and star power (the rest of their state)
    std::function<bool(const engine::TouchEvent&)> moveButton;  // arrow-control handler (unused in a run)
    engine::TimerHandle moveTimer;                     // the scroll loop: 1 ms repeating, so once a frame
    engine::TimerHandle countdownFunctionTimer;        // star power's one-second countdown
    engine::ObjectRef jumpButton;                      // the invisible jump area (alpha 0.01)
    engine::ObjectRef starButton, starnmbr, showtime;  // star button, its count, the countdown text
    // The run scene's tutorial hint (hand and text); while the hand's alpha is not 0 the world
    // waits. Empty outside a run scene: the controller then treats the hint as hidden.
    engine::ObjectRef tutorialGesture, tutorialmessagetxt;
    // ---- run scene and collision rules (the run scene and the boss scene set them at load)
    bool gameIsActive = true;     // the collision rules' "began" steps are open
    bool gameOverCalled = false;  // a loss or a win has closed them (a continue opens them again)
    // The HUD: the three hearts (index 0 leftmost; alpha 1 lit, 0.5 lost, and a lost one carries
    // the number field "lost" until a continue) and the coin counter ([0] the icon, [1] the
    // "x<coins>" text), rewritten by the collision rules.
    std::vector<engine::ObjectRef> hartslives, herolives;
    engine::ObjectRef continuegameBtn, losemenuBtn;  // the lose overlay's continue and home
    double pushbackIs = 0;                           // the speed of the collision rules' latest push-back
    // The boss stage's display, read and changed by the collision rules (none exist in a run):
    // health text, health bar (points of bar per hit in healthbarsize), throw icon and count.
    engine::ObjectRef bosshealth, bosshealthbar, througherz, througherznmbr;
    double healthbarsize = 10;

    // ---- boss stage (boss scene, boss controller, boss builder and its behaviour)
    int developerboss = 0;  // the --boss option's pick (1-4) for every fight; 0: none
};

Globals& G();
void resetGlobals();

}  // namespace game
