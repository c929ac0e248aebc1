#pragma once
// `modules.bossbuilder`: the boss of the boss stage. Its load picks the boss from `currentlevel`
// (3, 6, 9 and 12 give bosses 1 to 4) and writes the number into the loaded roster
// `data.bossesinfo`; a level without a boss of its own fights boss 1 (with a log line).
//
//   auto boss = cache.require<game::BossBuilder>(game::BossBuilder::kName);
//   boss->create(run, *run.buttonsGroup, G().cx, G().cy);  // sprite, name, health text and bar
//   boss->bossAI();                                    // walking (and flying, hopping, shooting)
//   ...
//   boss->removebossgtm();                             // tickers off, texts gone, roster dropped
//
// The boss stands on its feet (anchor at its bottom centre), walks 4 points a tick on the walk
// ticker (10 ms) and moves only while `gameActive` is true, `bossdefeated` false and the fight's
// controls are shown (until then the fight waits as in a pause: the hero cannot act yet). The health
// bar (`healthbarsize` × hits wide) and the hidden health text follow it every tick.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/sprite.h"
#include "engine/timers.h"
#include "runstate.h"

namespace game {

namespace data {
class BossesInfo;
struct BossEntry;
}  // namespace data

// How a boss moves, by boss number (1 to 34).
enum class BossFamily { halfField, flyThenWalk, fullField, hoppingWalk, flyWalkCycle };

struct BossMoves {
    BossFamily family = BossFamily::fullField;
    double hopForce = 0;  // upward force of each hop (0: no hop)
    bool shoots = false;  // one projectile at each turn
};
BossMoves bossMovesFor(int bossNumber);
// The body polygon of a boss number: four corners (x, y pairs) about the sprite's centre.
std::vector<double> bossShapeFor(int bossNumber);
// Points of health bar per hit: 10 up to boss 29, 5 from 30 on.
double healthBarSizeFor(int bossNumber);
// Starts the bosses' random draws (how long a flying boss stays up) from a fixed seed, so that a
// fight can be played again exactly; the game seeds them from the system once.
void seedBossRandom(unsigned seed);

class BossBuilder : public engine::Module, public std::enable_shared_from_this<BossBuilder> {
public:
    static constexpr const char* kName = "modules.bossbuilder";
    static constexpr double kStep = 4;  // points per walk tick
    static constexpr int kTickMs = 10, kHopMs = 1000;
    static constexpr double kBulletRadius = 20;
    static constexpr double kBulletStep = 10;  // points per projectile tick
    static constexpr double kGuideSize = 200;

    BossBuilder();  // reads `currentlevel` from the level record
    explicit BossBuilder(int currentlevel);
    ~BossBuilder() override;

    // The boss of the current entry in `group`, its health text and bar in `run`; x and y are
    // not used. `run` must outlive removebossgtm.
    engine::SpriteRef create(RunState& run, engine::Group& group, double x = 0, double y = 0);
    bool bossAI();
    void removebossgtm();

    // Operations the fight does not call.
    bool pushbossback();
    double bossPositionXb();
    double bossPositionYb();
    bool isdefeated();
    void removeboss();

    // ---- for tests
    int bossNumber() const { return bossNumber_; }  // the number that sets shape and moves
    int chosenNumber() const { return chosen_; }    // what the level gave (5 when none)
    const engine::SpriteRef& boss() const { return boss_; }
    const engine::ObjectRef& nameText() const { return nameText_; }
    const engine::ObjectRef& guide() const { return guide_; }
    int direction() const { return direction_; }
    bool walking() const { return walkTicker_.active(); }
    bool secondMoving() const { return secondTicker_.active(); }
    const data::BossEntry& entry() const;

private:
    void load(int currentlevel);
    bool active() const;
    void placeBar();
    void walkTick();
    void halfFieldStep();
    void fullFieldStep(double leftLine, bool followGuide);
    void turned();  // after a turn of the half-field patrol
    void startWalk();
    void startHops();
    void startFlight();
    void flightTick();
    void shoot();
    engine::ObjectRef makeBullet();
    engine::TimerHandle every(int ms, void (BossBuilder::*fn)());

    RunState* run_ = nullptr;  // the fight of the latest create
    std::shared_ptr<data::BossesInfo> roster_;
    int chosen_ = 1, bossNumber_ = 1;
    BossMoves moves_;
    engine::SpriteRef boss_;
    engine::ObjectRef nameText_, guide_;
    engine::WeakObject group_;
    engine::TimerHandle walkTicker_, secondTicker_;
    int direction_ = -1;
    double step_ = kStep;
    bool leftTurnDone_ = false, rightTurnDone_ = true;
    bool firstFlight_ = true;
    bool shotPending_ = false;
    // The walk tick, the second movement (hops or flight) and the end of a push-back.
    std::function<void()> moveBoss1_, moveBoss2_, bossReady_;
    std::function<engine::ObjectRef()> bossBulletMaker_;  // makes one projectile (after create)
    engine::ObjectRef bossbullet_;                        // the projectile in flight, or none
    engine::TimerHandle moveBulletTimer_;                 // moves the projectile, 10 ms ticks
    double imageSpeed_ = 10;                              // the flight guide's step per flight tick
    int imageDirection_ = 1;                              // 1 downward, -1 upward
    int timecountnumber_ = 0;                             // flight ticks counted
    int randomstopbossfly_ = 0;  // flight ticks before walking (drawn once per flight start)
    double bossXpositionb_ = 0, bossYpositionb_ = 0;  // last reading of the boss's x and middle height
};

}  // namespace game
