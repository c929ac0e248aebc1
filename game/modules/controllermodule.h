#pragma once
// `modules.controllermodule`: builds and drives one run of one level.
//
// At its load it makes the controller group (on the stage, outside every scene's view, so scene
// effects neither move nor fade it), reads the game and level records, takes the level
// `levels.level<currentlevel>` and loads, in order, the three layer builders, the six world
// builders, the camera, the collision rules and the projectile builder.
//
// The run scene calls create() as the first step of its own create and destroy() when it hides:
//
//   auto run = cache.require<game::ControllerModule>(game::ControllerModule::kName);
//   run->create(state); // on the scene's RunState: groups, hero, world, camera, jump area, star
//                       // button, timers, rules
//   ...                // frames: the auto-run starts 2000 ms later (10 ms on level 3)
//   run->destroy();    // before physics stops; then drop the module from the cache
//
// Play groups, back to front in the controller group: background1Group, extraitemsGroup,
// levelgfxGroup, floorGroup, heroGroup, trapsGroup, enemyGroup, buttonsGroup. The scroll loop
// `moveAll` ticks once a frame (a 1 ms repeating timer) while `gameActive` is true and the hint
// hand is hidden; every speed is in points per frame.
//
// The jump: force (0, -70) at the tap (velocity zeroed first), force (0, 80) 200 ms later; the
// engine's force scale (kForceScale in engine/physics.h) turns them into a rise of about 200
// points for one tap and about 400 for a double tap. Two jumps per air time.
#include <cstdint>
#include <memory>
#include <string>

#include "data/records.h"
#include "engine/display.h"
#include "engine/modules.h"
#include "engine/timers.h"
#include "levelformat/levelcache.h"
#include "modules/playfield.h"
#include "modules/starpower.h"
#include "runstate.h"

namespace game {

class CameraModule;

// Sequence `name` on the run's three hero layers (`hero`, `heroh`, `herol`), at frame `frame`,
// playing.
void selectOnLayers(const RunState& run, const std::string& name, int frame = 1);
// Hides the run scene's hint: hand and text to alpha 0 (when they exist).
void hideTutorialHint(RunState& run);
// True while the hint hand exists and its alpha is not 0.
bool tutorialHintShown(const RunState& run);

class ControllerModule : public engine::Module, public std::enable_shared_from_this<ControllerModule> {
public:
    static constexpr const char* kName = "modules.controllermodule";
    // The jump's two forces (game units, see kForceScale) and the delay of the second one.
    static constexpr double kJumpForceY = -70, kSecondForceY = 80;
    static constexpr int kSecondForceDelayMs = 200;
    static constexpr int kAutoRunDelayMs = 2000, kAutoRunDelayLevel3Ms = 10, kLevel2HintMs = 8000;
    // A wrapped tile moves by three tile widths: floor 3 × 1024, background 3 × 1152.
    static constexpr double kFloorWrap = 3072, kBackgroundWrap = 3456;
    // How far left of the middle the hero may read and still count as in the middle (points).
    static constexpr double kMiddleTolerance = 1e-3;
    static constexpr double kParallaxBackground = 1.0 / 6, kParallaxRow1 = 0.4, kParallaxRow2 = 0.6;

    // The module's load: reads the records and the level of `currentlevel`.
    ControllerModule();
    // The same with the level given (tests and tools that play a level of their own).
    explicit ControllerModule(levels::LevelLoad level);
    ~ControllerModule() override;

    // Builds the run on `run`, which must outlive destroy().
    void create(RunState& run);
    void destroy();

    // One tick of the scroll loop (what `moveAll` runs).
    void tick();
    // The jump area's handler.
    bool jumpTouch(const engine::TouchEvent& e);

    int currentlevel() const { return currentlevel_; }
    double levelLength() const { return levelLength_; }
    double legsOffset() const { return legsOffset_; }
    int countdown() const { return star_.countdown(); }
    const StarPower& starPower() const { return star_; }
    bool secondForcePending() const { return secondForce_.active(); }
    const engine::GroupRef& controllerGroup() const { return field_.group(); }
    bool created() const { return created_; }
    // The run state create() was given (nullptr before).
    RunState* run() const { return run_; }
    bool destroyed() const { return destroyed_; }

private:
    void load();
    void heroRule();
    void worldStep();
    void wrapTiles();
    void moveHero(double dx);
    void delayBeforeAutoRun();
    void acceptJump();

    int currentlevel_ = 1;
    levels::LevelLoad level_;
    double levelLength_ = 20000;
    int playerschosen_ = 1;
    long long starsAtLoad_ = 0;
    double legsOffset_ = 5;

    RunState* run_ = nullptr;
    PlayField field_;
    std::shared_ptr<CameraModule> camera_;

    StarPower star_;
    engine::TimerHandle secondForce_;
    engine::TimerHandle delayBeforeAutoRunTimer_;  // 2000 ms (10 ms on level 3) after create
    engine::TimerHandle autoJumpAfterDelayTimer_;  // level 2: hides the hint 8000 ms after create
    bool created_ = false, destroyed_ = false;
};

// Defines the run's modules: modules.controllermodule, modules.cameramodule,
// modules.bulletbuilder, data.weaponStats and data.bossesinfo.
void registerRunController(engine::ModuleCache& cache);

}  // namespace game
