/*
 * Turns the hero's contacts into game effects: onCollision picks out the body that is not the
 * hero, and began or ended chooses a rule by its name. Rules change the shared RunState at once
 * and put what must happen later into `steps_`, which removecollision cancels as a whole. Landings
 * are tracked by frame number, so that settleLanding and jumped, called from the jump controls,
 * can bring a pending landing forward or void it. Hits by enemies and the boss go through hurt,
 * which takes a heart and opens a safe time; traps bypass it and end the run directly.
 */
#include "modules/collisionmodule.h"

#include <algorithm>
#include <string_view>

#include "data/bossesinfo.h"
#include "data/recordfields.h"
#include "data/records.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "globals.h"
#include "modules/audiomodule.h"
#include "modules/starpower.h"
#include "libraries/props.h"

namespace game {
namespace {

// May be null, so each caller tests the result before playing a sound.
AudioModule* sounds() { return G().audiomodule.get(); }

// The four living kinds that fly off when hit, and how.
struct FlyOff {
    const char* type;
    double vx, vy;  // stomped: (0, vy); hit from the side: (vx, vy)
    double stompVy;
    double lift;  // moved up by this many heights
    bool bird;    // the bird turns into a falling body 10 ms later instead
};
// throwOff leaves by its own branch for the bird before it reads the speeds and lift of that row;
// the bird's flight is set there.
constexpr FlyOff kFlyOffs[] = {
    {"mouse", 800, -600, -300, 5, false},
    {"shadow", 800, -600, -300, 5, false},
    {"enemybee", 800, -600, 0, 0, true},
    {"boar", 1400, -1200, -600, 10, false},
};
// The result points into the constant table, so it stays valid after throwOff has changed the
// enemy's type. Null means the enemy does not fly off, which is also the answer for one already
// thrown, such as "moused".
const FlyOff* flyOffOf(const std::string& type) {
    for (const FlyOff& f : kFlyOffs)
        if (type == f.type) return &f;
    return nullptr;
}

// A heart lost is dimmed to 0.5 and marked, so the HUD's fade-in at the start of a run neither
// lights it again nor hides a lit one from the rules.
void dimHeart(const engine::ObjectRef& heart) {
    if (!heart) return;
    // A fade still running would overwrite the dimmed alpha on its next step, so it is cancelled
    // first.
    engine::Engine::get().transitions().cancelAll(*heart);
    heart->alpha = 0.5f;
    heart->num[prop::lost] = 1;
}

void setCountText(const engine::ObjectRef& obj, const std::string& s) {
    if (auto* t = dynamic_cast<engine::Text*>(obj.get())) t->setText(s);
}

}  // namespace

CollisionModule::CollisionModule() {
    bosses_ = engine::Engine::get().modules().require<data::BossesInfo>(data::BossesInfo::kName);
}

CollisionModule::~CollisionModule() { removecollision(); }

void CollisionModule::create(RunState& run, const engine::ObjectRef& hero, const engine::ObjectRef&,
                             const engine::ObjectRef&) {
    auto& physics = engine::Engine::get().physics();
    if (listener_ != 0) physics.removeCollisionListener(listener_);
    run_ = &run;
    hero_ = hero;
    // The listener holds the module weakly, so it neither keeps it alive nor calls into a
    // destroyed one. This needs the module to be owned by a shared_ptr; otherwise lock() gives
    // null and every contact is ignored.
    std::weak_ptr<CollisionModule> self = weak_from_this();
    listener_ = physics.addCollisionListener([self](const engine::CollisionEvent& e) {
        if (auto s = self.lock()) s->onCollision(e);
    });
}

// Does not touch `run_`, unlike endSafe: the destructor calls this too, possibly when create never
// ran and `run_` is still null. The engine may also be gone by then, hence the exists() test. The
// blink transitions are cancelled separately because `steps_` holds only timers.
void CollisionModule::removecollision() {
    if (listener_ != 0 && engine::Engine::exists())
        engine::Engine::get().physics().removeCollisionListener(listener_);
    listener_ = 0;
    steps_.cancelAll();
    for (auto& t : safeBlink_) t.cancel();
    safeBlink_.clear();
    safeUntil_ = -1;
}

std::size_t CollisionModule::pendingSteps() const { return steps_.activeTimers(); }

void CollisionModule::onCollision(const engine::CollisionEvent& e) {
    if (!e.object1 || !e.object2) return;
    engine::DisplayObject* other = nullptr;
    engine::WeakObject otherRef;
    if (e.object1->name == "player") {
        other = e.object2;
        otherRef = e.weak2;
    } else if (e.object2->name == "player") {
        other = e.object1;
        otherRef = e.weak1;
    } else {
        return;  // two bodies neither of which is the hero
    }
    // "ended" is not gated by the run's state, so side contacts are still cleared after a loss or
    // a win.
    if (e.began()) {
        if (run_->gameIsActive && !run_->gameOverCalled) began(*other, otherRef);
    } else {
        ended(*other);
    }
}

// ---- "began"

void CollisionModule::began(engine::DisplayObject& other, const engine::WeakObject& otherRef) {
    // The rules called from here dereference `hero_` without testing it again; this check is their
    // precondition.
    auto hero = hero_.lock();
    if (!hero) return;
    const std::string name = other.name;  // a rule may rename the body

    if (name == "blockc") blockSensor(other);
    if (name == "block") blockLanding(other);

    // Any contact: the floor step 10 ms later (it tests the name itself), then the pickups,
    // hazards and the flag.
    if (name == "floorc") floorStep(otherRef);
    if (name == "coin") {
        coin(other);
    } else if (name == "thrower") {
        thrower(other);
    } else if (name == "star") {
        star(other);
    } else if (name == "spike" || name == "spiker") {
        trap(other);
    } else if (name == "enemy") {
        enemy(other, otherRef);
    } else if (name == "boss") {
        boss(other);
    } else if (name == "flag" || name == "collisionsensor") {
        levelEnd();
    }
}

// The middle 40 % of the sensor's width counts as neither side. For a sensor at x 500 and 100
// wide, a hero at 470 touches the left, one at 530 the right, and one from 480 to 520 sets no
// flag.
void CollisionModule::blockSensor(engine::DisplayObject& sensor) {
    auto hero = hero_.lock();
    run_->stopMovement = true;
    if (hero->x() < sensor.x() - 0.2 * sensor.width()) run_->leftcollision = true;
    else if (hero->x() > sensor.x() + 0.2 * sensor.width()) run_->rightcollision = true;
    pose("stand");
    // Y grows downward, so this holds when the hero's lower edge is level with or above the
    // sensor's top; only then are the jumps given back.
    if (hero->y() + kHeroHeight / 2 <= sensor.y() - sensor.height() / 2) run_->countjumps = 0;
}

void CollisionModule::blockLanding(engine::DisplayObject& block) {
    auto hero = hero_.lock();
    // The lower edge may be up to 130 points below the block's top and still count as a landing.
    // With the top at y 400, a hero at 412 passes (412 + 118 - 130 = 400) and one at 413 does not.
    if (hero->y() + kHeroHeight / 2 - 130 > block.y() - block.height() / 2) return;  // its side
    const int64_t now = engine::Engine::get().frame();
    if (voided(now)) return;  // a tap of this frame has already sent the hero up again
    run_->countjumps = 0;
    landing_ = {now, {}, false, true};
    steps_.after(kStepMs, [this, now] {
        // Closes only its own landing. If another contact began in a later frame, `landing_`
        // already describes that one and must stay open for settleLanding.
        if (landing_.frame == now) landing_.open = false;
        if (voided(now)) return;
        run_->singleJump = false;
        landingPose(false);
    });
}

// Runs in two stages. After 10 ms the hero's height is tested and, if it stands on the floor, pose
// and `countjumps` are reset; after another 10 ms `singleJump` is cleared, whatever the height
// test gave. A jump accepted in between voids the rest, because each stage asks voided() again.
void CollisionModule::floorStep(const engine::WeakObject& floorRef) {
    const int64_t now = engine::Engine::get().frame();
    if (voided(now)) return;
    landing_ = {now, floorRef, true, true};
    steps_.after(kStepMs, [this, floorRef, now] {
        auto floor = floorRef.lock();
        auto hero = hero_.lock();
        if (!floor || !hero || floor->removed() || voided(now)) {
            if (landing_.frame == now) landing_.open = false;
            return;
        }
        // Queued before the height test but runs 10 ms after it, so the landing stays open for
        // settleLanding until 20 ms after the contact.
        steps_.after(kStepMs, [this, now] {
            if (landing_.frame == now) landing_.open = false;
            if (!voided(now)) run_->singleJump = false;
        });
        if (heroStandsOn(*floor)) {
            landingPose(true);
            run_->countjumps = 0;
        }
    });
}

bool CollisionModule::heroStandsOn(const engine::DisplayObject& floor) const {
    auto hero = hero_.lock();
    // True once the hero's lower edge has reached the floor's top or lies below it: with the top
    // at y 600 the hero's y must be at least 482 (482 + 118 = 600).
    return hero && hero->y() + kHeroHeight / 2 >= floor.y() - floor.height() / 2;
}

// Does early what the pending steps would do to the jump counters, leaving the pose to them. A
// floor landing must still pass the height test here; a block landing passed its own before it was
// opened.
void CollisionModule::settleLanding() {
    if (!landing_.open || voided(landing_.frame)) return;
    if (landing_.onFloor) {
        auto floor = landing_.floor.lock();
        if (!floor || floor->removed() || !heroStandsOn(*floor)) return;
    }
    run_->countjumps = 0;
    run_->singleJump = false;
}

void CollisionModule::jumped() {
    // voided() compares with >=, so a jump in frame 120 cancels landings of frame 120 and earlier,
    // while one begun in frame 121 counts.
    if (engine::Engine::exists()) lastJump_ = engine::Engine::get().frame();
}

void CollisionModule::landingPose(bool onFloor) const {
    if (!run_->moving) {
        pose("stand");
        return;
    }
    const bool side = run_->leftcollision || run_->rightcollision;
    if (onFloor) {
        const bool hint = run_->tutorialGesture && run_->tutorialGesture->alpha != 0;
        pose(!side && !hint ? "run" : "stand");
    } else if (!side) {
        pose("run");
    } else {
        pose("");  // the sequence stays; the layers play on
    }
}

// The hero is drawn as three sprites that must change together or they drift apart. An empty
// sequence and frame 0 each mean "leave as it is". The sequence is set before the frame, since the
// frame number counts within the new sequence.
void CollisionModule::pose(const std::string& sequence, int frame) const {
    for (const engine::ObjectRef& layer : {run_->hero, run_->heroh, run_->herol}) {
        auto* s = dynamic_cast<engine::Sprite*>(layer.get());
        if (!s || s->removed()) continue;
        if (!sequence.empty()) s->setSequence(sequence);
        if (frame > 0) s->setFrame(frame);
        s->play();
    }
}

// ---- pickups

void CollisionModule::coin(engine::DisplayObject& coin) {
    coin.removeSelf();
    if (auto* a = sounds()) a->collectsound();
    data::Record r;
    // The count is read and raised inside the update callback, and the HUD then shows the value
    // from `r`. Saving comes before the HUD tests, so a coin counts even where no counter is
    // shown.
    data::update(data::RecordId::game, r, [](data::Record& rec) {
        rec["playerscoins"] = data::wholeField(data::RecordId::game, rec, "playerscoins") + 1;
    });
    if (run_->herolives.size() < 2 || !run_->herolives[0] || !run_->herolives[1]) return;
    auto& text = *run_->herolives[1];
    setCountText(run_->herolives[1],
                 "x" + std::to_string(data::wholeField(data::RecordId::game, r, "playerscoins")));
    const double heartW = !run_->hartslives.empty() && run_->hartslives[0] ? run_->hartslives[0]->width() : 0;
    // Placed after the text is set, because the width used here depends on the number of digits.
    text.setX(run_->herolives[0]->x() + heartW / 2 + text.width() / 2);
}

// The offset grows in steps with the digits: 7 gives the base, 42 adds 8 and 1500 adds 26. From
// 1000000 on the text stays where it was.
double CollisionModule::throwCountX(const engine::DisplayObject& icon, long long n, double currentX) {
    const double base = icon.x() + icon.width();
    if (n < 10) return base;
    if (n < 100) return base + 8;
    if (n < 1000) return base + 14;
    if (n < 10000) return base + 26;
    if (n < 100000) return base + 48;
    if (n < 1000000) return base + 60;
    return currentX;
}

void CollisionModule::thrower(engine::DisplayObject& item) {
    item.removeSelf();
    if (auto* a = sounds()) a->collectsound();
    data::Record r;
    data::update(data::RecordId::game, r, [](data::Record& rec) {
        rec["throwed"] = data::wholeField(data::RecordId::game, rec, "throwed") + 1;
    });
    if (!run_->througherz || !run_->througherznmbr) return;  // only the boss stage shows a throw count
    const long long n = data::wholeField(data::RecordId::game, r, "throwed");
    setCountText(run_->througherznmbr, "x" + std::to_string(n));
    run_->througherznmbr->setX(throwCountX(*run_->througherz, n, run_->througherznmbr->x()));
}

void CollisionModule::star(engine::DisplayObject& item) {
    item.removeSelf();
    if (auto* a = sounds()) a->collectsound();
    data::Record r;
    data::update(data::RecordId::game, r, [](data::Record& rec) {
        rec["stars"] = data::wholeField(data::RecordId::game, rec, "stars") + 1;
    });
    if (!run_->starnmbr) return;
    const long long n = data::wholeField(data::RecordId::game, r, "stars");
    // Must come before the placing below, which passes the width of the new text to starCountX.
    setCountText(run_->starnmbr, "x" + std::to_string(n));
    if (run_->starButton)
        run_->starnmbr->setX(starCountX(n, run_->starButton->x(), run_->starButton->width(),
                                        run_->starnmbr->width(), run_->starnmbr->x()));
}

// ---- hazards

void CollisionModule::trap(engine::DisplayObject& trap) {
    if (run_->herostar || harmless()) return;   // nothing hurts a paused hero
    if (trap.getNum(prop::spent) != 0) return;  // a hidden round trap that has already killed
    // The safe time gives no protection from traps. It is ended before gameOver runs, because
    // endSafe no longer restores the layers' opacity once `gameOverCalled` is set.
    endSafe();
    for (const engine::ObjectRef& h : run_->hartslives) dimHeart(h);
    if (trap.name == "spike") {
        trap.removeSelf();
    } else {
        trap.alpha = 0;  // a round trap keeps its body and its circling, hidden
        trap.num[prop::spent] = 1;
    }
    if (run_->gameOver) run_->gameOver();
}

void CollisionModule::levelEnd() {
    pose("stand");
    if (run_->gameWon) run_->gameWon();
}

void CollisionModule::loseHeart() {
    // Hearts go from the last to the first, skipping those already lost: with three, the order is
    // 2, 1, 0, and taking index 0 ends the run.
    for (int i = static_cast<int>(run_->hartslives.size()) - 1; i >= 0; --i) {
        const engine::ObjectRef& h = run_->hartslives[static_cast<std::size_t>(i)];
        if (!h || h->getNum(prop::lost) != 0) continue;
        dimHeart(h);
        if (i == 0 && run_->gameOver) run_->gameOver();
        return;
    }
}

bool CollisionModule::harmless() const { return !G().gameActive || !run_->controlsShown; }

// ---- the safe time after a lost heart

bool CollisionModule::safe() const {
    return safeUntil_ >= 0 && engine::Engine::exists() && engine::Engine::get().timeMs() < safeUntil_;
}

// `safeUntil_` must be set before blinkSafe is called, which does nothing unless safe() holds. A
// heart lost at 10000 ms protects until 11500 ms, enough for three full blinks of 500 ms.
void CollisionModule::hurt() {
    if (safe()) return;
    loseHeart();
    if (run_->gameOverCalled) return;  // the last heart: the loss takes over the layers
    safeUntil_ = engine::Engine::get().timeMs() + kSafeMs;
    safeEnd_.cancel();
    safeEnd_ = steps_.after(kSafeMs, [this] { endSafe(); });
    blinkSafe(true);
}

// The blinking of star power: fully opaque, out over 250 ms, in over 250 ms, again.
void CollisionModule::blinkSafe(bool out) {
    // Runs before the test below, so a call made after the safe time leaves no fade behind.
    for (auto& t : safeBlink_) t.cancel();
    safeBlink_.clear();
    // Star power's own blinking or a loss's fade own the layers from then on.
    if (!safe() || run_->herostar || run_->gameOverCalled) return;
    std::weak_ptr<CollisionModule> self = weak_from_this();
    bool first = true;
    for (const engine::ObjectRef& layer : {run_->hero, run_->heroh, run_->herol}) {
        if (!layer || layer->removed()) continue;
        if (out) layer->alpha = 1;
        auto spec = engine::TransitionSpec().toAlpha(out ? 0 : 1).over(kBlinkHalfMs);
        // Only the first layer present carries the callback. One on each layer would start the
        // next half of the blink up to three times.
        if (first)
            spec.then([self, out](engine::DisplayObject&) {
                if (auto s = self.lock()) s->blinkSafe(!out);
            });
        first = false;
        safeBlink_.push_back(engine::Engine::get().transitions().to(layer, spec));
    }
}

void CollisionModule::endSafe() {
    const bool wasSafe = safeUntil_ >= 0;
    safeUntil_ = -1;
    safeEnd_.cancel();
    for (auto& t : safeBlink_) t.cancel();
    safeBlink_.clear();
    // Star power and a loss control the layers' opacity themselves, so alpha is put back to 1 only
    // when neither is in charge.
    if (!wasSafe || run_->herostar || run_->gameOverCalled) return;
    for (const engine::ObjectRef& layer : {run_->hero, run_->heroh, run_->herol})
        if (layer && !layer->removed()) layer->alpha = 1;
}

// The sign of `pushbackIs` points away from the other body: negative when the hero is left of it,
// positive otherwise. At 1000 points per second for 20 ms an enemy moves the hero about 20 points;
// the boss, at 5000, about 100.
void CollisionModule::pushBack(engine::DisplayObject& from, double speed) {
    auto hero = hero_.lock();
    run_->pushbackIs = hero->x() < from.x() ? -speed : speed;
    engine::WeakObject heroRef = hero_;
    steps_.after(kPushStopMs, [heroRef] {
        auto h = heroRef.lock();
        if (h && !h->removed() && h->body()) h->body()->setLinearVelocity(0, 0);
    });
    if (auto* a = sounds()) a->heroouch();
    if (hero->body()) hero->body()->setLinearVelocity(run_->pushbackIs, 0);
}

// May be queued several times for one enemy, as each new contact does so; the first to run removes
// it and the others find it gone.
void CollisionModule::scheduleRemoval(const engine::WeakObject& enemyRef) {
    steps_.after(kRemoveEnemyMs, [enemyRef] {
        auto e = enemyRef.lock();
        if (!e || e->removed()) return;
        e->alpha = 0;
        e->removeSelf();
    });
}

// The enemy flies off: stomped (straight up) or hit from the side (up and away).
void CollisionModule::throwOff(engine::DisplayObject& enemy, const engine::WeakObject& ref, bool stomped) {
    const FlyOff* f = flyOffOf(enemy.type);
    if (!f) return;
    // The changed type makes flyOffOf return null from now on, so a repeated contact neither
    // throws the enemy nor pushes the hero again.
    enemy.type += "d";
    if (f->bird) {
        run_->turnBirdToDynamicTimer = steps_.after(kStepMs, [ref] {
            auto e = ref.lock();
            if (!e || e->removed() || !e->body()) return;
            e->body()->setType(engine::BodyType::Dynamic);
            e->body()->setSensor(true);
            e->body()->setLinearVelocity(800, -600);
            e->yScale = -e->yScale;
        });
        return;
    }
    if (enemy.body()) enemy.body()->setLinearVelocity(stomped ? 0 : f->vx, stomped ? f->stompVy : f->vy);
    enemy.yScale = -enemy.yScale;
    // Subtracting moves it up: a mouse 40 high rises by 5 x 40 = 200 points.
    enemy.setY(enemy.y() - f->lift * enemy.height());
    steps_.after(kStepMs, [ref] {
        auto e = ref.lock();
        if (e && !e->removed() && e->body()) e->body()->setSensor(true);
    });
}

void CollisionModule::enemy(engine::DisplayObject& enemy, const engine::WeakObject& enemyRef) {
    auto hero = hero_.lock();
    // The hero must be above the enemy's y by more than 1 % of its height: for an enemy at y 500
    // and 100 high, a hero at 498 stomps and one at 499 is hit from the side. "spikehorizontal"
    // cannot be stomped.
    const bool stomp = hero->y() < enemy.y() - 0.01 * enemy.height() && enemy.type != "spikehorizontal";
    if (stomp) {
        enemy.name.clear();  // no rule matches it again
        if (enemy.body()) enemy.body()->setSensor(true);
        enemy.num[prop::speed] = 0;
        // Asked before throwOff, which changes the type and would make the answer false.
        const bool living = flyOffOf(enemy.type) != nullptr;
        throwOff(enemy, enemyRef, true);
        if (living) pose("jump", 4);
        scheduleRemoval(enemyRef);
        if (auto* a = sounds()) a->enemyhitsound();
        if (hero->body()) hero->body()->setLinearVelocity(0, kBounce);
        return;
    }

    // Placed after the stomp branch, so a stomp still counts where the hero cannot be hurt.
    if (harmless()) return;  // nothing hurts a paused hero
    const std::string type = enemy.type;
    const FlyOff* f = flyOffOf(type);
    if (!run_->herostar) {
        if (f) {
            throwOff(enemy, enemyRef, false);
            pushBack(enemy, kEnemyPush);
        }
        scheduleRemoval(enemyRef);
        // One heart per enemy: a contact that begins again (the body changed its type or
        // sensor flag, or the hero touches it once more before it goes) costs nothing more.
        if (enemy.getNum(prop::costHeart) == 0) {
            enemy.num[prop::costHeart] = 1;
            hurt();
        }
        return;
    }
    // Star power: the enemy flies off, the hero loses nothing; only the bird pushes back.
    if (f) {
        throwOff(enemy, enemyRef, false);
        if (f->bird) pushBack(enemy, kEnemyPush);
    }
    scheduleRemoval(enemyRef);
}

void CollisionModule::boss(engine::DisplayObject& boss) {
    auto hero = hero_.lock();
    if (hero->y() < boss.y() - 0.05 * boss.height()) {
        if (auto* a = sounds()) a->enemyhitsound();
        if (hero->body()) hero->body()->setLinearVelocity(0, kBounce);
        const int hits = bosses_ ? bosses_->current().hits : 0;
        // The step reads `bosshitson` 10 ms later, after the increment below. With 5 hits needed,
        // the fifth stomp raises it to 5 and its step wins; the fourth stomp's step finds 4 and
        // returns, unless the fifth has landed by then.
        steps_.after(kStepMs, [this, hits] {
            Globals& gg = G();
            // A stomp that begins again after the winning one does not win twice.
            if (run_->bosshitson < hits || run_->gameOverCalled) return;
            // Both flags are set before gameWon is called, so they already hold while it runs.
            gg.bossstage = true;
            gg.bossdefeated = true;
            if (run_->gameWon) run_->gameWon();
        });
        ++run_->bosshitson;
        setCountText(run_->bosshealth, std::to_string(run_->bosshitson) + " / " + std::to_string(hits));
        // The width stops at 0, so a last step larger than what remains cannot make it negative:
        // 10 left minus 20 gives 0.
        if (run_->bosshealthbar)
            run_->bosshealthbar->setSize(std::max(0.0, run_->bosshealthbar->width() - run_->healthbarsize),
                                         run_->bosshealthbar->height());
        return;
    }
    if (harmless()) return;  // nothing hurts a paused hero
    if (!run_->herostar) hurt();
    // The push comes even with star power or during the safe time; only the heart is spared.
    pushBack(boss, kBossPush);
}

// ---- "ended"

void CollisionModule::ended(engine::DisplayObject& other) {
    // Leaving a floor or a block shows the jump pose even without a tap, as when walking off an
    // edge. The side flags that blockSensor sets for "blockc" are cleared here, on leaving a
    // "block".
    if (other.name != "block" && other.name != "floorc") return;
    pose("jump", 4);
    if (other.name == "block") {
        run_->leftcollision = run_->rightcollision = false;
        run_->stopMovement = false;
    }
}

}  // namespace game
