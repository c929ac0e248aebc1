/*
 * Runs the boss of a fight from timer ticks: loading settles its number and movement family,
 * create builds the sprite, texts, bar and body, and bossAI sets it moving. Two tickers share the
 * sprite. The walk ticker shifts x and turns the boss at its lines, while the second ticker hops
 * or flies; flight and walk hand over to each other by starting and cancelling these tickers.
 * Callbacks hold the builder weakly, so a shared_ptr must own it before create or bossAI is
 * called. bossAI needs the sprite from create, and removebossgtm ends the fight.
 */
#include "modules/bossbuilder.h"

#include <random>

#include "data/bossesinfo.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "modules/levelbuilder.h"

namespace game {

namespace {

engine::Engine& eng() { return engine::Engine::get(); }

constexpr engine::Color kRed{1, 0, 0, 1};

// A reference can outlast its object's place on the display, so a non-null one must still be asked
// whether it was removed.
bool alive(const engine::ObjectRef& o) { return o && !o->removed(); }

void removeIfAlive(const engine::ObjectRef& o) {
    if (alive(o)) o->removeSelf();
}

// One generator serves all bosses; it is made at the first draw or the first seeding, whichever
// comes first.
std::mt19937& bossRandom() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

// Both ends can be drawn.
int randomWhole(int from, int to) { return std::uniform_int_distribution<int>(from, to)(bossRandom()); }

}  // namespace

void seedBossRandom(unsigned seed) { bossRandom().seed(seed); }

namespace {

// Bounds are offsets from the sprite's centre with y growing downward, so top is the smaller
// number.
struct ShapeRow {
    std::initializer_list<int> bosses;
    double left, top, right, bottom;
};

// The upright rectangles of the hit-shape table (boss 2 is a trapezoid of its own).
const ShapeRow kShapes[] = {
    {{1}, -100, -120, 100, 120},   {{3}, -60, -65, 100, 75},       {{4}, -60, -65, 60, 85},
    {{5, 23}, -50, -65, 80, 75},   {{6}, -40, -55, 90, 75},        {{7}, -40, -5, 90, 110},
    {{8}, -40, -45, 90, 90},       {{9}, -40, -55, 90, 80},        {{10}, -110, -55, 150, 155},
    {{11, 13}, -80, -65, 90, 85},  {{12, 15}, -160, -65, 140, 85}, {{14, 16, 18}, -120, -75, 140, 160},
    {{17}, -120, -115, 140, 150},  {{19, 24}, -70, -75, 100, 100}, {{20}, -120, -65, 130, 75},
    {{21}, -110, -115, 80, 145},   {{22}, -110, -80, 80, 105},     {{25}, -80, -90, 80, 110},
    {{26, 31}, -70, -105, 80, 80}, {{27, 32}, -70, -75, 70, 80},   {{28}, -110, -115, 120, 140},
    {{29}, -70, -100, 100, 80},    {{30}, -80, -90, 80, 75},       {{33}, -80, -115, 75, 100},
    {{34}, -70, -100, 100, 125},
};

bool among(int n, std::initializer_list<int> list) {
    for (int v : list)
        if (v == n) return true;
    return false;
}

}  // namespace

// Numbers named in no case, such as 5 or 33, walk the full field without hops or shots.
BossMoves bossMovesFor(int n) {
    if (n == 1) return {BossFamily::halfField, 0, false};
    if (n == 2) return {BossFamily::flyThenWalk, 0, false};
    if (n == 3) return {BossFamily::halfField, 160, false};
    if (n == 4) return {BossFamily::halfField, 0, true};
    if (among(n, {7, 19, 24, 26, 29, 30, 32, 34})) return {BossFamily::hoppingWalk, 160, false};
    if (among(n, {10, 14, 16, 18})) return {BossFamily::hoppingWalk, 460, false};
    if (among(n, {12, 15, 21, 27, 31})) return {BossFamily::flyWalkCycle, 0, false};
    return {BossFamily::fullField, 0, false};
}

// Corners run top left, bottom left, bottom right, top right. Boss 4 gives -60,-65, -60,85, 60,85,
// 60,-65.
std::vector<double> bossShapeFor(int n) {
    if (n == 2) return {-130, -45, -50, 70, 50, 70, 130, -45};
    for (const ShapeRow& r : kShapes)
        if (among(n, r.bosses)) return {r.left, r.top, r.left, r.bottom, r.right, r.bottom, r.right, r.top};
    // An unlisted number takes boss 1's shape; the recursion ends there only because the table has
    // a row for 1, so that row must stay.
    return bossShapeFor(1);
}

double healthBarSizeFor(int n) { return n <= 29 ? 10 : 5; }

// ---- load ------------------------------------------------------------------------------------

BossBuilder::BossBuilder() { load(readCurrentLevel()); }
BossBuilder::BossBuilder(int currentlevel) { load(currentlevel); }

// Keeps the level's choice in chosen_ and the boss that really fights in bossNumber_. A level
// without a boss gives 5, which has no entry, so chosen_ stays 5 while bossNumber_ becomes 1. A
// roster that did not load ends in the same way.
void BossBuilder::load(int currentlevel) {
    roster_ = eng().modules().require<data::BossesInfo>(data::BossesInfo::kName);
    chosen_ = data::bossForLevel(currentlevel);
    bossNumber_ = chosen_;
    if (!roster_ || !roster_->entry(chosen_)) {
        engine::log("boss stage: level " + std::to_string(currentlevel) +
                    " has no boss of its own; boss 1 fights");
        bossNumber_ = 1;
    }
    if (roster_) roster_->bossessettings.nowfrombosses = bossNumber_;
    moves_ = bossMovesFor(bossNumber_);
}

BossBuilder::~BossBuilder() {
    // At shutdown the engine may be gone before this object, and cancelling or removing through it
    // would then have nothing to work on.
    if (!engine::Engine::exists()) return;
    walkTicker_.cancel();
    secondTicker_.cancel();
    removeIfAlive(guide_);
}

// Always yields an entry, so callers need no null check: the fighting boss's, else the roster's
// current one, else an empty one when no roster is held, as after removebossgtm.
const data::BossEntry& BossBuilder::entry() const {
    static const data::BossEntry none{};
    if (!roster_) return none;
    if (const data::BossEntry* e = roster_->entry(bossNumber_)) return *e;
    return roster_->current();
}

// ---- create ----------------------------------------------------------------------------------

engine::SpriteRef BossBuilder::create(RunState& run, engine::Group& group, double, double) {
    Globals& g = G();
    run_ = &run;
    const data::BossEntry& e = entry();
    // Held weakly, so the group can go while the builder lives; makeBullet checks for that before
    // each shot.
    group_ = group.shared_from_this();

    // 1, 2. The sheet and the two looping sequences.
    engine::SheetRef sheet = engine::newImageSheet(e.imagesheet);
    if (!sheet) engine::log("boss stage: no frame table for " + e.imagesheet);
    std::vector<engine::SequenceData> seqs = {
        {"idle", e.idleframeindex, e.idleframecount, e.idleframetime, 0},
        {"walk", e.walkframeindex, e.walkframecount, e.walkframetime, 0},
    };
    if (!sheet) {
        // A boss without its sheet still fights: a one-frame box of the first shape's size.
        engine::FrameTable t;
        t.frames = {{0, 0, 200, 240}};
        t.sheetContentWidth = 200;
        t.sheetContentHeight = 240;
        t.frameIndex = {{e.idleframeindex, 1}, {e.walkframeindex, 1}};
        sheet = engine::newImageSheet(e.imagesheet, t);
        // The substitute sheet has a single frame, so the entry's own frame numbers and counts
        // cannot be used and both sequences show frame 1.
        seqs = {{"idle", 1, 1, 0, 0}, {"walk", 1, 1, 0, 0}};
    }
    // 3. The sprite, standing on its feet.
    boss_ = engine::newSprite(&group, sheet, seqs);
    boss_->anchorX = 0.5;
    boss_->anchorY = 1;
    boss_->name = "boss";
    boss_->type = "boss";
    // 4. The projectile maker.
    std::weak_ptr<BossBuilder> self = weak_from_this();
    bossBulletMaker_ = [self]() -> engine::ObjectRef {
        if (auto b = self.lock()) return b->makeBullet();
        return nullptr;
    };
    // 5. Its place: its right edge a sixth of its width inside the screen.
    const double w = boss_->width(), h = boss_->height();
    // x is the sprite's centre: at a width of 300 it lies 200 inside the right edge, which leaves
    // the boss's own right edge 50 inside.
    boss_->setPosition(g.acw - w / 1.5, g.bottom - 60);
    boss_->setSequence("idle");
    boss_->play();
    // 6. The name at the top centre, the hidden health text over the boss.
    auto name = engine::newText(&group, e.name, fonts::kBoldItalic, 50, kRed);
    name->name = "bossname";
    name->setPosition(g.cx, g.top + 2 * name->height());
    nameText_ = name;
    auto health = engine::newText(&group, "hits", fonts::kBoldItalic, 40, kRed);
    health->name = "bosshealth";
    health->anchorY = 1;
    // Even unseen, the text takes part in the layout, because placeBar hangs the bar on its
    // position.
    health->alpha = 0;
    run_->bosshealth = health;
    // 7. The bar: as wide as the hits at `healthbarsize` points each.
    run_->healthbarsize = healthBarSizeFor(bossNumber_);
    // At 10 points a hit, 30 hits make a bar 300 wide.
    auto bar = engine::newRect(&group, run_->healthbarsize * e.hits, 20);
    bar->name = "bosshealthbar";
    bar->fill = kRed;
    bar->anchorY = 1;
    run_->bosshealthbar = bar;
    // Must follow the storing of both text and bar in the run, since placeBar finds them there.
    placeBar();
    (void)h;
    // 8, 9. The body from the hit-shape table.
    g.playerShape = bossShapeFor(bossNumber_);
    auto body = engine::BodyOptions::polygon(engine::BodyType::Dynamic, g.playerShape);
    body.friction = 1;
    body.bounce = 0;
    // Keeps the boss upright when something pushes it or a force acts away from its centre.
    body.fixedRotation = true;
    body.sleepingAllowed = false;
    eng().physics().addBody(*boss_, body);
    return boss_;
}

// Stacks text and bar over the boss's head, which is y minus the height because the anchor is at
// the feet. With the head at 360 and a text 40 high, the text's bottom goes to 330 and the bar's
// to 350. The text's height cancels out, so the bar ends 10 above the head with or without the
// text.
void BossBuilder::placeBar() {
    if (!alive(boss_) || !run_) return;
    const double bossTop = boss_->y() - boss_->height();
    if (alive(run_->bosshealth)) {
        const double th = run_->bosshealth->height();
        run_->bosshealth->setPosition(boss_->x(), bossTop - (th / 2 + 10));
        if (alive(run_->bosshealthbar))
            run_->bosshealthbar->setPosition(run_->bosshealth->x(), run_->bosshealth->y() + th / 2);
    } else if (alive(run_->bosshealthbar)) {
        run_->bosshealthbar->setPosition(boss_->x(), bossTop - 10);
    }
}

// Makes one projectile and records it in bossbullet_, which is where the projectile's timer looks
// for it; returns null once the boss or the group is gone. The x set here is provisional, as shoot
// moves the ball to the side the boss faces.
engine::ObjectRef BossBuilder::makeBullet() {
    auto group = std::dynamic_pointer_cast<engine::Group>(group_.lock());
    if (!alive(boss_) || !group || group->removed()) return nullptr;
    auto ball = engine::newCircle(group.get(), kBulletRadius);
    ball->fill = {0, 0, 0, 1};
    ball->name = "bossbullet";
    ball->setPosition(boss_->x() + boss_->width() / 2, boss_->y() - boss_->height() / 2);
    // A kinematic body is not pulled down by gravity, so the ball keeps its height; as a sensor it
    // reports contacts without pushing what it touches.
    engine::BodyOptions body = engine::BodyOptions::circle(engine::BodyType::Kinematic, kBulletRadius);
    body.isSensor = true;
    body.isBullet = true;
    eng().physics().addBody(*ball, body);
    bossbullet_ = ball;
    return ball;
}

// ---- behaviour -------------------------------------------------------------------------------

// As in a pause, the boss waits (walking on the spot) until the fight's controls are shown.
bool BossBuilder::active() const {
    // Asked anew on each tick while the tickers keep running, so a fight resumes from a pause
    // without restarting anything. With no run set, the controls count as shown.
    return G().gameActive && !G().bossdefeated && (!run_ || run_->controlsShown);
}

// Repeats a member function without end. The weak reference keeps a ticker from holding the
// builder alive, and a tick that finds it gone does nothing.
engine::TimerHandle BossBuilder::every(int ms, void (BossBuilder::*fn)()) {
    std::weak_ptr<BossBuilder> self = weak_from_this();
    engine::TimerOptions o;
    o.iterations = 0;
    o.target = boss_;
    return eng().timers().start(
        ms,
        [self, fn](const engine::TimerEvent&) {
            if (auto b = self.lock()) (b.get()->*fn)();
        },
        o);
}

bool BossBuilder::bossAI() {
    if (!alive(boss_)) return false;
    // The boss begins near the right edge, so its first steps go left.
    direction_ = -1;
    step_ = kStep;
    boss_->setSequence("walk");
    boss_->play();
    std::weak_ptr<BossBuilder> self = weak_from_this();
    moveBoss1_ = [self] {
        if (auto b = self.lock()) b->walkTick();
    };
    switch (moves_.family) {
        case BossFamily::halfField:
        case BossFamily::fullField:
            startWalk();
            // Of the half-field and full-field bosses only number 3 has a hop force.
            if (moves_.hopForce > 0) startHops();
            break;
        case BossFamily::hoppingWalk:
            startWalk();
            startHops();
            break;
        case BossFamily::flyThenWalk:
        case BossFamily::flyWalkCycle: startFlight(); break;
    }
    return true;
}

void BossBuilder::startWalk() {
    // Two walk tickers at once would move the boss 8 points every 10 ms instead of 4, so the old
    // one goes first.
    walkTicker_.cancel();
    walkTicker_ = every(kTickMs, &BossBuilder::walkTick);
}

void BossBuilder::walkTick() {
    // Comes before the activity check, so text and bar stay over a boss that physics still moves
    // during a pause.
    placeBar();
    if (!alive(boss_) || !active()) return;
    const double w = boss_->width();
    switch (moves_.family) {
        case BossFamily::halfField:
        case BossFamily::flyThenWalk: halfFieldStep(); break;
        case BossFamily::fullField: fullFieldStep(w / 2, false); break;
        // The hopping bosses go further out on the left than the others: at a width of 240 the
        // line is 20, so the sprite's left edge reaches about -100 before the turn.
        case BossFamily::hoppingWalk: fullFieldStep(w / 12, false); break;
        case BossFamily::flyWalkCycle: fullFieldStep(w / 2, true); break;
    }
}

// Patrols between the screen's centre and a line near the right edge, acw - 30 for a width of 240.
// The two flags are always opposite, so each line turns the boss once and stays disarmed until the
// other line has been met; without them a boss still beyond a line would be mirrored again on
// every tick.
void BossBuilder::halfFieldStep() {
    const Globals& g = G();
    const double x = boss_->x(), w = boss_->width();
    if (x < g.cx && !leftTurnDone_) {
        leftTurnDone_ = true;
        rightTurnDone_ = false;
        direction_ = 1;
        // Changing only the sign mirrors the sprite and keeps its scale.
        boss_->xScale = -boss_->xScale;
        turned();
    } else if (x > g.acw - w / 8 && !rightTurnDone_) {
        rightTurnDone_ = true;
        leftTurnDone_ = false;
        direction_ = -1;
        boss_->xScale = -boss_->xScale;
        turned();
    }
    boss_->setX(boss_->x() + step_ * direction_);
}

// Steps first, then checks the lines, without turn flags. That works as long as a line is
// overstepped by no more than one step: with the line at 100, a boss at 102 goes to 98 and turns,
// and the next step brings it back to 102, where nothing turns it again.
void BossBuilder::fullFieldStep(double leftLine, bool followGuide) {
    const Globals& g = G();
    // The guide stays after a flight, so a fly-walk boss walks at the height where the guide
    // stopped. A boss that uses halfFieldStep after its flight is not held and falls.
    if (followGuide && alive(guide_)) {
        boss_->setY(guide_->y());
        // Clears only the vertical speed; otherwise gravity would build up a fall between ticks.
        if (auto* b = boss_->body()) b->setLinearVelocity(b->linearVelocity().x, 0);
    }
    boss_->setX(boss_->x() + step_ * direction_);
    const double x = boss_->x(), w = boss_->width();
    if (x < leftLine) {
        direction_ = 1;
        boss_->xScale = -boss_->xScale;
    } else if (x > g.acw - w / 2) {
        direction_ = -1;
        boss_->xScale = -boss_->xScale;
        if (followGuide) {
            // A fly-walk boss takes off again at each right turn; the walk goes on.
            secondTicker_.cancel();
            secondTicker_ = every(kTickMs, &BossBuilder::flightTick);
            moveBoss2_ = [self = weak_from_this()] {
                if (auto b = self.lock()) b->flightTick();
            };
        }
    }
}

void BossBuilder::startHops() {
    if (!alive(boss_)) return;
    const double force = moves_.hopForce;
    // The first hop comes at once and without the activity check; the later ones follow every
    // second and are skipped while the fight waits.
    if (auto* b = boss_->body()) b->applyForce(0, -force, boss_->x(), boss_->y());
    std::weak_ptr<BossBuilder> self = weak_from_this();
    auto hop = [self, force] {
        auto b = self.lock();
        if (!b || !alive(b->boss_) || !b->active()) return;
        if (auto* body = b->boss_->body()) body->applyForce(0, -force, b->boss_->x(), b->boss_->y());
    };
    moveBoss2_ = hop;
    engine::TimerOptions o;
    o.iterations = 0;
    o.target = boss_;
    secondTicker_.cancel();
    secondTicker_ = eng().timers().start(
        kHopMs, [hop](const engine::TimerEvent&) { hop(); }, o);
}

// Starts the flight without a walk; flightTick begins the walk when the count is reached. Only the
// guide's height steers the boss, its x does not matter.
void BossBuilder::startFlight() {
    Globals& g = G();
    boss_->setY(g.cy);
    imageSpeed_ = 10;
    imageDirection_ = 1;
    timecountnumber_ = 0;
    // At 10 ms a tick this is roughly 2 to 4 seconds in the air, and ticks spent waiting are not
    // counted.
    randomstopbossfly_ = randomWhole(200, 400);
    // Created outside the fight's group, so the group does not take it along and the builder has
    // to remove it itself.
    auto guide = engine::newRect(nullptr, kGuideSize, kGuideSize);
    guide->name = "flightguide";
    guide->alpha = 0.01f;
    guide->setPosition(g.right - 100, g.cy);
    guide_ = guide;
    std::weak_ptr<BossBuilder> self = weak_from_this();
    moveBoss2_ = [self] {
        if (auto b = self.lock()) b->flightTick();
    };
    secondTicker_.cancel();
    secondTicker_ = every(kTickMs, &BossBuilder::flightTick);
}

void BossBuilder::flightTick() {
    placeBar();
    if (!alive(boss_) || !alive(guide_)) return;
    // Used both in flight and while waiting for the controls, so the boss does not sink before its
    // flight has begun.
    auto hang = [this] {
        boss_->setY(guide_->y());
        if (auto* b = boss_->body()) b->setLinearVelocity(b->linearVelocity().x, 0);
    };
    if (!active()) {
        // Waiting for the controls, the boss hangs where its flight begins; a pause lets it fall.
        if (run_ && !run_->controlsShown && G().gameActive && !G().bossdefeated) hang();
        return;
    }
    // 1. The guide moves; the boss hangs at its height (held still there, not falling).
    guide_->setY(guide_->y() + imageSpeed_ * imageDirection_);
    hang();
    // 2. The flight's end: the walk takes over.
    bool landedNow = false;
    // Compared before the count goes up, so a draw of 300 ends the first flight on its 301st
    // active tick. Later flights start from 1, because the increment below also runs on the ending
    // tick.
    if (timecountnumber_ == randomstopbossfly_) {
        secondTicker_.cancel();
        timecountnumber_ = 0;
        startWalk();
        landedNow = true;
    }
    // 3.
    timecountnumber_ += 1;
    // 4. The guide turns at its two lines; a turn stops a walk still running from before the
    // flight, never the walk this very tick has begun (the boss would stand for good).
    if (imageDirection_ == 1 && guide_->y() > 640) {
        imageDirection_ = -1;
        if (!landedNow) walkTicker_.cancel();
    } else if (imageDirection_ == -1 && guide_->y() < kGuideSize / 2) {
        imageDirection_ = 1;
        if (!landedNow) walkTicker_.cancel();
    }
}

void BossBuilder::turned() {
    // Only halfFieldStep reports its turns here, and of all bosses only number 4 shoots.
    if (moves_.shoots) shoot();
}

void BossBuilder::shoot() {
    Globals& g = G();
    // One projectile at a time: a turn while the last shot still flies takes that one away.
    moveBulletTimer_.cancel();
    removeIfAlive(bossbullet_);
    bossbullet_.reset();
    // The ball is made on the timer's first tick rather than now, so it starts from where the boss
    // stands by then.
    shotPending_ = true;
    std::weak_ptr<BossBuilder> self = weak_from_this();
    moveBulletTimer_ =
        eng().timers().repeat(kTickMs, static_cast<int>(g.acw / 10), [self](const engine::TimerEvent& ev) {
            auto b = self.lock();
            if (!b) return;
            Globals& gg = G();
            if (b->shotPending_) {
                b->shotPending_ = false;
                engine::ObjectRef ball = b->bossBulletMaker_ ? b->bossBulletMaker_() : nullptr;
                if (ball && alive(b->boss_)) {
                    const double half = b->boss_->width() / 2, r = kBulletRadius;
                    // Sets the ball just inside the edge the boss faces: at x 700 and width 240 it
                    // starts at 800 going right and at 600 going left.
                    ball->setX(b->direction_ == 1 ? b->boss_->x() + half - r : b->boss_->x() - half + r);
                }
            }
            engine::ObjectRef ball = b->bossbullet_;
            // If the ball was never made or has been removed elsewhere, the remaining ticks pass
            // without effect.
            if (!alive(ball)) return;
            ball->setX(ball->x() + kBulletStep * b->direction_);
            // The radius is added so that the whole ball has left the screen before it disappears.
            if ((b->direction_ == 1 && ball->x() > gg.acw + kBulletRadius) ||
                (b->direction_ == -1 && ball->x() < gg.left - kBulletRadius)) {
                ev.timer.cancel();
                ball->removeSelf();
                b->bossbullet_.reset();
            }
        });
}

// ---- the end ---------------------------------------------------------------------------------

void BossBuilder::removebossgtm() {
    // Ticks stop first, so none of them runs on objects that are being taken apart below.
    walkTicker_.cancel();
    secondTicker_.cancel();
    moveBulletTimer_.cancel();
    moveBulletTimer_ = {};
    removeIfAlive(nameText_);
    nameText_.reset();
    if (run_) {
        removeIfAlive(run_->bosshealth);
        run_->bosshealth.reset();
        removeIfAlive(run_->bosshealthbar);
        run_->bosshealthbar.reset();
    }
    removeIfAlive(guide_);
    guide_.reset();
    // The sprite and a projectile in flight went with their group; the run state lets go of them.
    bossbullet_.reset();
    bossBulletMaker_ = nullptr;
    // Clearing bossReady_ also disarms a push-back whose 100 ms are still running.
    moveBoss1_ = moveBoss2_ = bossReady_ = nullptr;
    boss_.reset();
    // The cache lets go of the roster as well, so the next boss builder requires it anew; from
    // here on entry() gives the empty entry.
    eng().modules().drop(data::BossesInfo::kName);
    roster_.reset();
}

// Throws the boss back by its width plus 1 and adds a push to the right. After 100 ms it is halted
// with its right edge on the screen's right edge, wherever the push had taken it.
bool BossBuilder::pushbossback() {
    if (!alive(boss_)) return false;
    const double w = boss_->width();
    boss_->setX(boss_->x() + w + 1);
    if (auto* b = boss_->body()) b->applyForce(500, 0, boss_->x(), boss_->y());
    std::weak_ptr<BossBuilder> self = weak_from_this();
    bossReady_ = [self] {
        auto b = self.lock();
        if (!b || !alive(b->boss_)) return;
        if (auto* body = b->boss_->body()) body->setLinearVelocity(0, 0);
        b->boss_->setX(G().acw - b->boss_->width() / 2);
    };
    engine::TimerOptions o;
    o.target = boss_;
    eng().timers().start(
        100,
        [self](const engine::TimerEvent&) {
            // Goes through the member rather than a copy, so clearing bossReady_ in the meantime
            // cancels the ending.
            if (auto b = self.lock(); b && b->bossReady_) b->bossReady_();
        },
        o);
    return true;
}

// Without a living boss this gives the value of the last call that found one, not the boss's last
// place; it is 0 if there was no such call.
double BossBuilder::bossPositionXb() {
    if (alive(boss_)) bossXpositionb_ = boss_->x();
    return bossXpositionb_;
}

double BossBuilder::bossPositionYb() {
    // Half the height is taken off because y is at the feet.
    if (alive(boss_)) bossYpositionb_ = boss_->y() - boss_->height() / 2;
    return bossYpositionb_;
}

// Tests no defeat: it puts the boss into its idle sequence, and the result only says whether there
// was a boss to change.
bool BossBuilder::isdefeated() {
    if (!alive(boss_)) return false;
    boss_->setSequence("idle");
    boss_->play();
    return true;
}

// Unlike removebossgtm, this takes the sprite itself off the screen and keeps the roster, so
// entry() still answers with the boss's data.
void BossBuilder::removeboss() {
    walkTicker_.cancel();
    secondTicker_.cancel();
    moveBulletTimer_.cancel();
    removeIfAlive(nameText_);
    if (run_) {
        removeIfAlive(run_->bosshealth);
        run_->bosshealth.reset();
    }
    removeIfAlive(boss_);
    removeIfAlive(guide_);
}

}  // namespace game
