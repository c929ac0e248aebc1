#pragma once
// `modules.collisionmodule`: the rules of play. One global collision listener dispatches on the
// collision name every body carries: it lands the hero on the floor and on blocks, collects
// coins, throwables and stars into the game record, kills the hero on traps, lets the hero stomp
// enemies (or be hurt by them), counts stomps on the boss and ends the level at a flag. Losing and
// winning go to the run's `gameOver` and `gameWon`, which the showing scene defines.
//
//   auto rules = cache.require<game::CollisionModule>(game::CollisionModule::kName);
//   rules->create(run, run.hero);  // the controller's last create step
//   ...
//   rules->removecollision();    // the controller's destroy
//
// "began" contacts act only while `gameIsActive` is true and `gameOverCalled` is false, so the
// first loss or win of a step closes the rules for the rest of it; "ended" contacts act whenever
// the listener is installed. Pause stops neither physics nor this listener: a pickup, a hit or the
// flag still counts during a pause.
//
// Beyond the plain rules: an enemy costs the hero at most one heart (a body whose type changes is
// dropped and begun again by the physics, and such a second "began" must not hurt twice); a round
// trap that has killed the hero is hidden and harms no more; and every deferred step of the rules
// is cancelled by removecollision, so nothing of a torn-down run fires later.
//
// Landings and taps: the landing steps run 10 and 20 ms after the contact, after the input of
// that frame. So that a tap gives one jump on the ground and one double jump in the air whatever
// its frame, the jump controls call settleLanding() before they judge a tap (a landing still
// pending counts now) and jumped() when they accept one (the steps of a landing that began in
// that frame or before are dropped: they would reset the jumps of a hero already in the air).
//
// Hurting: while the run is paused (`gameActive` false), and at a fight's start until its
// controls are shown (`controlsShown` false), traps, enemies and the boss hurt nothing.
// After a heart is lost to an enemy or the boss, the hero is safe for kSafeMs: further contacts
// with enemies and the boss cost no heart, and the three layers blink as in star power.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/physics.h"
#include "engine/timers.h"
#include "engine/timerscope.h"
#include "engine/transitions.h"
#include "runstate.h"

namespace game {

namespace data {
class BossesInfo;
}

class CollisionModule : public engine::Module, public std::enable_shared_from_this<CollisionModule> {
public:
    static constexpr const char* kName = "modules.collisionmodule";
    static constexpr int kStepMs = 10;           // landing, flag, sensor and bird steps
    static constexpr int kPushStopMs = 20;       // the push-back lasts this long
    static constexpr int kRemoveEnemyMs = 1000;  // a hit enemy goes after this
    static constexpr double kBounce = -300;      // the hero's vertical speed after a stomp (pt/s)
    static constexpr double kEnemyPush = 1000, kBossPush = 5000;
    static constexpr double kHeroHeight = 236;  // frame height of the hero sheets
    static constexpr int kSafeMs = 1500;        // the safe time after a heart is lost
    static constexpr int kBlinkHalfMs = 250;    // the safe time's blinking, as star power's

    // The module's load: takes the boss roster `data.bossesinfo` (loading it on first use).
    CollisionModule();
    ~CollisionModule() override;

    // Installs the listener for the hero's top layer, playing on `run` (which must outlive
    // removecollision); further arguments are ignored (the boss stage passes its two arrow
    // controls). Installing again replaces the first listener.
    void create(RunState& run, const engine::ObjectRef& hero, const engine::ObjectRef& = nullptr,
                const engine::ObjectRef& = nullptr);
    // Removes the listener and cancels every step the rules still have pending. Harmless twice.
    void removecollision();
    bool installed() const { return listener_ != 0; }

    // One collision event (what the listener does).
    void onCollision(const engine::CollisionEvent& e);

    // Deferred steps still pending (for tests).
    std::size_t pendingSteps() const;

    // Called by a jump control before it judges a tap: a landing whose steps are still pending
    // counts now (`countjumps` 0, `singleJump` false).
    void settleLanding();
    // Called by a jump control when it accepts a tap: landings begun in this frame or before that
    // have not been acted on are dropped.
    void jumped();
    // True during the safe time after a lost heart.
    bool safe() const;

    // The x of the boss stage's throw count beside its icon, by the count n.
    static double throwCountX(const engine::DisplayObject& icon, long long n, double currentX);

private:
    void began(engine::DisplayObject& other, const engine::WeakObject& otherRef);
    void ended(engine::DisplayObject& other);

    void blockSensor(engine::DisplayObject& sensor);
    void blockLanding(engine::DisplayObject& block);
    void floorStep(const engine::WeakObject& floor);
    void coin(engine::DisplayObject& coin);
    void thrower(engine::DisplayObject& item);
    void star(engine::DisplayObject& item);
    void trap(engine::DisplayObject& trap);
    void levelEnd();
    void enemy(engine::DisplayObject& enemy, const engine::WeakObject& enemyRef);
    void boss(engine::DisplayObject& boss);

    // Enemy rule pieces.
    void throwOff(engine::DisplayObject& enemy, const engine::WeakObject& ref, bool stomped);
    void scheduleRemoval(const engine::WeakObject& enemy);
    void pushBack(engine::DisplayObject& from, double speed);
    void loseHeart();
    // Paused, or the controls not shown yet: the hero cannot act, so nothing hurts it.
    bool harmless() const;
    // A heart lost to an enemy or the boss, unless the hero is safe; starts the safe time.
    void hurt();
    void blinkSafe(bool out);
    void endSafe();

    // A landing begun in frame `frame` whose steps have not all run; on the floor `floor` is set.
    struct Landing {
        int64_t frame = -1;
        engine::WeakObject floor;
        bool onFloor = false;
        bool open = false;
    };
    bool voided(int64_t landingFrame) const { return lastJump_ >= landingFrame; }
    bool heroStandsOn(const engine::DisplayObject& floor) const;

    // The pose of the three layers: a sequence (at a frame when given), then all three play.
    void pose(const std::string& sequence, int frame = 0) const;
    // The landing pose: "run" while moving with no side contact (and, for the floor, no hint
    // showing), otherwise "stand"; on a block a side contact leaves the pose as it is.
    void landingPose(bool onFloor) const;

    std::shared_ptr<data::BossesInfo> bosses_;
    RunState* run_ = nullptr;
    engine::WeakObject hero_;
    int64_t listener_ = 0;
    // The rules' delayed steps; removecollision (or the module's end) cancels them all.
    engine::TimerScope steps_;
    Landing landing_;
    int64_t lastJump_ = -1;   // frame of the latest accepted jump
    int64_t safeUntil_ = -1;  // game time (ms) at which the safe time ends
    engine::TimerHandle safeEnd_;
    std::vector<engine::TransitionHandle> safeBlink_;
};

}  // namespace game
