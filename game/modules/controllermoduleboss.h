#pragma once
// `modules.controllermoduleboss`: the arena and the controls of the boss stage.
//
//   auto c = cache.require<game::ControllerModuleBoss>(game::ControllerModuleBoss::kName);
//   c->create(run); // on the scene's RunState: play groups, hero, floor and backdrop, the level's enemies and traps,
//                   // arrows with their steering sensor, jump, throw, star, collision rules
//   ...
//   c->destroy();   // everything above gone, every timer of it cancelled, modules dropped
//
// One fixed screen: nothing scrolls, the hero walks between the screen's edges (`moveAll` on a
// 1 ms timer, started by the steering sensor). The sensor spans both arrows; its centre line
// divides steering left from steering right. Throws spend `throwed` and launch one projectile
// each, at least 200 ms apart; a star gives twenty seconds of star power.
#include <cstdint>
#include <memory>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/timers.h"
#include "engine/transitions.h"
#include "modules/playfield.h"
#include "runstate.h"

namespace game {

class ControllerModuleBoss : public engine::Module,
                             public std::enable_shared_from_this<ControllerModuleBoss> {
public:
    static constexpr const char* kName = "modules.controllermoduleboss";
    static constexpr double kJumpForceY = -90, kPushForceY = 80;
    static constexpr int kPushDelayMs = 200, kThrowLockMs = 200;
    static constexpr double kButton = 128, kStarButton = 70;
    static constexpr int kStarIdle = 21, kStarSeconds = 20, kBlinkHalfMs = 250;
    // The controls fade in over kControlsFadeMs after kControlsDelayMs; nothing hurts the hero
    // before they are shown.
    static constexpr int kControlsDelayMs = 1000, kControlsFadeMs = 100;

    ControllerModuleBoss();
    ~ControllerModuleBoss() override;

    // Builds the arena on `run`, which must outlive destroy().
    void create(RunState& run);
    void destroy();

    void moveAll();
    bool sensorTouch(const engine::TouchEvent& e);
    bool jumpTouch(const engine::TouchEvent& e);
    bool throwTouch(const engine::TouchEvent& e);
    bool starTouch(const engine::TouchEvent& e);

    int currentlevel() const { return currentlevel_; }
    int starCountdown() const { return countdown_; }
    bool throwLocked() const { return throwLock_; }
    bool created() const { return created_; }
    RunState* run() const { return run_; }  // the run state create() was given (nullptr before)
    bool destroyed() const { return destroyed_; }
    const engine::GroupRef& controllerGroup() const { return field_.group(); }
    // The controls: the throw button, the two arrows and the steering sensor across them.
    const engine::ObjectRef& actionButton() const { return actionButton_; }
    const engine::ObjectRef& leftButton() const { return leftButton_; }
    const engine::ObjectRef& rightButton() const { return rightButton_; }
    const engine::ObjectRef& leftrightButtonSensor() const { return leftrightButtonSensor_; }

private:
    void startSteering(bool right, const engine::TouchEvent& e);
    void countdownStep();
    void blink(int layer, bool out);
    void stopBlinking();

    int currentlevel_ = 1;
    RunState* run_ = nullptr;
    PlayField field_;
    engine::ObjectRef actionButton_, leftButton_, rightButton_, leftrightButtonSensor_;
    bool throwLock_ = false;
    int countdown_ = kStarIdle;
    bool rightStart_ = true, leftStart_ = true;
    engine::TimerHandle jumpPush_;
    engine::TimerHandle hitEndstimer_;  // re-arms the throw 200 ms after a throw
    engine::TimerHandle controlsIn_;    // the controls shown: the hero can be hurt from then on
    bool blinking_ = false;
    engine::TransitionHandle blinkFade_[3];
    bool created_ = false, destroyed_ = false;
};

}  // namespace game
