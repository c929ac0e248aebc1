#pragma once
// The state of one run or one boss fight. The run scene and the boss scene each hold one from
// their load until they are gone, and hand it by reference to everything that plays on it: the
// run or boss controller, the world builders, the camera, the collision rules, star power and the
// boss builder. A new RunState holds the start values of a run.
//
//   game::RunState run;                 // a scene's member
//   controller->create(run);            // groups, hero, world, rules: all read and write `run`
//   run.hero->x();                      // tests and tools reach it through the scene's run()
#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/timers.h"

namespace game {

struct RunState {
    // ---- the hero's movement (run and boss controllers, collision rules)
    std::string moveSide = "right";
    bool moving = false;
    bool movementAllowed = true;
    // False while the controls are still fading in at a fight's start: until the player can act
    // the fight waits as in a pause (the boss stands, nothing hurts the hero). A run's controls
    // act at once.
    bool controlsShown = true;
    double distChange = 0;  // how far the world has scrolled
    int countjumps = 0;
    bool singleJump = false;
    bool stopMovement = false;
    bool leftcollision = false, rightcollision = false;
    double levelspeed = 0;          // scroll step per tick (run controller), walk step (boss controller)
    bool playerontheground = true;  // true at a run's start; nothing reads it
    double pushbackIs = 0;          // the speed of the collision rules' latest push-back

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

    // The showing scene's endings (guarded by its timer scope) and the controller's scroll loop
    // and layer glue.
    std::function<void()> gameOver, gameWon, moveAll, keepHeroPiecesCM, countdownFunction;
    std::function<bool(const engine::TouchEvent&)> moveButton;  // arrow-control handler (unused in a run)
    engine::TimerHandle moveTimer;                     // the scroll loop: 1 ms repeating, so once a frame
    engine::TimerHandle countdownFunctionTimer;        // star power's one-second countdown
    engine::ObjectRef jumpButton;                      // the invisible jump area (alpha 0.01)
    engine::ObjectRef starButton, starnmbr, showtime;  // star button, its count, the countdown text
    bool herostar = false;                             // star power is on
    // The run scene's tutorial hint (hand and text); while the hand's alpha is not 0 the world
    // waits. Empty outside a run scene: the controller then treats the hint as hidden.
    engine::ObjectRef tutorialGesture, tutorialmessagetxt;

    // ---- collision rules and the HUD
    bool gameIsActive = true;     // the collision rules' "began" steps are open
    bool gameOverCalled = false;  // a loss or a win has closed them (a continue opens them again)
    // The HUD: the three hearts (index 0 leftmost; alpha 1 lit, 0.5 lost, and a lost one carries
    // the number field "lost" until a continue) and the coin counter ([0] the icon, [1] the
    // "x<coins>" text), rewritten by the collision rules.
    std::vector<engine::ObjectRef> hartslives, herolives;
    engine::ObjectRef continuegameBtn, losemenuBtn;  // the lose overlay's continue and home

    // ---- boss fight: health text, health bar (points of bar per hit in healthbarsize), throw
    // icon and count, read and changed by the collision rules (none exist in a run)
    engine::ObjectRef bosshealth, bosshealthbar, througherz, througherznmbr;
    double healthbarsize = 10;
    int bosshitson = 0;  // stomps landed on the boss in this fight
};

}  // namespace game
