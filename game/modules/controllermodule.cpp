/*
 * Runs one scrolling level: create() builds the field and its input, a repeating timer then calls
 * tick(), and destroy() takes the run down. tick() raises the speed to its limit and passes on to
 * heroRule(), which moves the hero near the start and the end of the level and otherwise leaves
 * him in the middle while worldStep() shifts the scenery past him. Taps go through jumpTouch() to
 * acceptJump(). The methods share the RunState given to create() through a plain pointer, so
 * create() must come before tick() or jumpTouch().
 */
#include "modules/controllermodule.h"

#include <algorithm>
#include <cmath>

#include "data/bossesinfo.h"
#include "data/recordfields.h"
#include "data/weaponstats.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "engine/transitions.h"
#include "globals.h"
#include "modules/audiomodule.h"
#include "modules/bulletbuilder.h"
#include "modules/cameramodule.h"
#include "modules/herobuilder.h"
#include "modules/levelbuilder.h"

#include "modules/collisionmodule.h"
#include "libraries/props.h"

namespace game {

namespace {

void moveBy(const engine::ObjectRef& o, double dx) {
    if (o && !o->removed()) o->setX(o->x() + dx);
}

// Every object of a group by dx, at once (bodies follow from the group's last object to its first).
void moveGroup(const engine::GroupRef& g, double dx) {
    if (g) g->shiftChildren(dx);
}

// The range is half open and is cut at the end of the list: asked for 4 to 7 on a list of five, it
// moves entry 4 alone.
void moveEntries(const std::vector<engine::ObjectRef>& list, std::size_t from, std::size_t to, double dx) {
    for (std::size_t i = from; i < to && i < list.size(); ++i) moveBy(list[i], dx);
}

engine::Sprite* spriteOf(const engine::ObjectRef& o) {
    return o && !o->removed() ? dynamic_cast<engine::Sprite*>(o.get()) : nullptr;
}

}  // namespace

void selectOnLayers(const RunState& run, const std::string& name, int frame) {
    const engine::ObjectRef layers[3] = {run.hero, run.heroh, run.herol};
    // The sequence is set on the three layers before the second loop plays them, so that they
    // start together.
    for (const auto& l : layers)
        if (auto* s = spriteOf(l)) {
            s->setSequence(name);
            if (frame > 1) s->setFrame(frame);
        }
    for (const auto& l : layers)
        if (auto* s = spriteOf(l)) s->play();
}

void hideTutorialHint(RunState& run) {
    // The objects stay where they are. As tick() waits on the hand's alpha, hiding the hint also
    // lets the scrolling go on.
    if (run.tutorialGesture) run.tutorialGesture->alpha = 0;
    if (run.tutorialmessagetxt) run.tutorialmessagetxt->alpha = 0;
}

bool tutorialHintShown(const RunState& run) {
    const auto& hand = run.tutorialGesture;
    return hand && !hand->removed() && hand->alpha != 0;
}

// ---- load ------------------------------------------------------------------------------------

ControllerModule::ControllerModule() {
    currentlevel_ = readCurrentLevel();
    level_ = levels::levelCache().requireLevel(currentlevel_);
    // A level that fails to load is logged and the run carries on; load() then leaves levelLength_
    // at its default of 20000.
    if (!level_) engine::log("run controller: " + level_.error);
    load();
}

ControllerModule::ControllerModule(levels::LevelLoad level) : level_(std::move(level)) {
    // The number still comes from readCurrentLevel() and not from the level passed in, so the
    // start delay and the hint rules follow that number.
    currentlevel_ = readCurrentLevel();
    load();
}

void ControllerModule::load() {
    const data::Record gameRecord = data::read(data::RecordId::game);
    playerschosen_ = static_cast<int>(data::wholeField(data::RecordId::game, gameRecord, "playerschosen"));
    starsAtLoad_ = data::wholeField(data::RecordId::game, gameRecord, "stars");
    // heroRule() compares the distance scrolled with this length to tell when the world has to
    // stop.
    if (level_) levelLength_ = level_->levelLength();
    // The play field with the run's level builder; the camera loads before the rules.
    field_.load("controllerGroup", PlayField::kWithLevel, {CameraModule::kName});
    camera_ = engine::Engine::get().modules().require<CameraModule>(CameraModule::kName);
    // Star power starts idle (its countdown value is 21).
}

ControllerModule::~ControllerModule() {
    // Covers an owner that drops the module without calling destroy(). The RunState must still
    // exist at this point, because destroy() writes to it.
    if (created_ && !destroyed_ && engine::Engine::exists()) destroy();
}

// ---- create ----------------------------------------------------------------------------------

void ControllerModule::create(RunState& run) {
    // created_ stays true after destroy(), so a module serves for one run and a second call does
    // nothing, even with another RunState.
    if (created_) return;
    created_ = true;
    run_ = &run;
    const Globals& g = G();
    auto& engine = engine::Engine::get();
    // The callbacks below are stored in the RunState, the display objects and the timers. A strong
    // pointer in them would keep the module alive after its owners let go, and the destructor
    // could not do its part.
    std::weak_ptr<ControllerModule> self = weak_from_this();

    // 1. The eight play groups, back to front.
    field_.makeGroups(run);

    // 2-5. The hero's layers (legs 5 points below the top at first), glued with the legs offset of
    // the chosen hero, fading in.
    legsOffset_ = legsOffsetFor(playerschosen_);
    engine::SpriteRef top = field_.buildAvatar(run, legsOffset_, 5);

    // 6. The world.
    field_.buildWorld(run);

    // 7. The camera.
    if (camera_ && top) camera_->create(run);

    // 8. The scroll loop and the arrow-control handler.
    run.moveAll = [self] {
        if (auto c = self.lock()) c->tick();
    };
    run.movementAllowed = true;
    run.moving = false;
    // This handler refers to the RunState and not to the module, so it must not be called once
    // that state is gone.
    run.moveButton = [&run](const engine::TouchEvent& e) {
        auto& input = engine::Engine::get().input();
        engine::DisplayObject* control = e.target;
        if (!run.movementAllowed) {
            input.setFocus(nullptr, e.finger);
            return true;
        }
        if (e.phase == engine::TouchPhase::Began && !run.moving) {
            input.setFocus(control, e.finger);
            if (control) {
                control->alpha = 1;
                // A control without a direction property counts as right.
                run.moveSide = control->str.count(prop::dir) ? control->str[prop::dir] : std::string("right");
            }
            run.moving = true;
            run.stopMovement = false;
            selectOnLayers(run, "run");
        } else if ((e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) &&
                   input.focus(e.finger) == control) {
            input.setFocus(nullptr, e.finger);
            if (control) control->alpha = 0.6f;
        }
        return true;
    };

    // 9. The jump area: the lower two thirds of the screen, unseen but touchable.
    {
        auto area = engine::newRect(run.buttonsGroup.get(), g.acw, g.ach / 1.5);
        // The position is that of the centre. With ach at 900 the area is 600 high and its centre
        // lies 300 above the bottom edge, so the two lower edges meet.
        area->setPosition(g.cx, g.bottom - g.ach / 1.5 / 2);
        area->alpha = 0.01f;
        area->name = "jumpButton";
        area->onTouch = [self](const engine::TouchEvent& e) {
            if (auto c = self.lock()) return c->jumpTouch(e);
            return true;
        };
        run.jumpButton = area;
    }

    // 10. The star button and its count.
    star_.make(run, currentlevel_, *run.buttonsGroup, starsAtLoad_);

    // 11. The auto-run start.
    delayBeforeAutoRunTimer_ = engine.timers().after(
        currentlevel_ == 3 ? kAutoRunDelayLevel3Ms : kAutoRunDelayMs, [self](const engine::TimerEvent&) {
            if (auto c = self.lock()) c->delayBeforeAutoRun();
        });

    // 12. Level 2: the hint goes by itself.
    if (currentlevel_ == 2) {
        // On level 2 the auto-run timer fires at 2000 ms, but tick() holds still while the hand
        // shows. A double jump hides the hint sooner; otherwise this timer does, and the scrolling
        // begins then.
        autoJumpAfterDelayTimer_ = engine.timers().after(kLevel2HintMs, [&run](const engine::TimerEvent&) {
            hideTutorialHint(run);
            // delayBeforeAutoRun() picks this sequence just for levels above 4, so level 2 gets it
            // here.
            selectOnLayers(run, "run");
        });
    }

    // 13. The collision rules, last.
    if (top) field_.startRules(run, top);
}

// ---- the scroll loop -------------------------------------------------------------------------

void ControllerModule::tick() {
    Globals& g = G();
    // Leaving before the speed changes means that a pause keeps it: the run resumes at the speed
    // it had.
    if (!g.gameActive || tutorialHintShown(*run_)) return;
    // Negative speed moves the world to the left. From 0 and with a runSpeed of 12 the ticks give
    // -1, -2 and so on, and the value stays at -12 from the twelfth tick.
    run_->levelspeed = std::max(run_->levelspeed - 1, -g.runSpeed);
    heroRule();
}

void ControllerModule::moveHero(double dx) {
    moveBy(run_->hero, dx);
    moveBy(run_->heroh, dx);
    moveBy(run_->herol, dx);
}

// There are three cases, tested in this order: left of the middle the hero walks in, after the
// full level length he walks on to x = _W, and in between the world moves instead. levelspeed is
// negative here, so its opposite takes him to the right.
void ControllerModule::heroRule() {
    Globals& g = G();
    if (!run_->hero || run_->hero->removed()) return;
    // Physics keeps positions in single precision, so a hero standing on the middle reads a few
    // millionths of a point off it; that is still the middle.
    if (run_->hero->x() < g._W / 2 - kMiddleTolerance) {
        moveHero(-run_->levelspeed);
    } else if (run_->distChange >= levelLength_) {
        // The edge is put right one tick late. With _W at 1000 and a speed of -12, x goes from 996
        // to 1008, and the next tick sets it to 1000.
        if (run_->hero->x() >= g._W) run_->hero->setX(g._W);
        else moveHero(-run_->levelspeed);
    } else {
        worldStep();
    }
}

void ControllerModule::worldStep() {
    const double s = run_->levelspeed;
    moveGroup(run_->levelgfxGroup, s);
    moveGroup(run_->trapsGroup, s);
    // Smaller shares make a layer look farther away. At a speed of -12 the level moves 12 points,
    // this group 2, the first row 4.8 and the second 7.2.
    moveGroup(run_->background1Group, s * kParallaxBackground);
    moveGroup(run_->enemyGroup, s);
    moveEntries(run_->bg1, 0, 3, kParallaxRow1 * s);
    moveEntries(run_->bg2, 0, 3, kParallaxRow2 * s);
    moveEntries(run_->ground1, 0, 3, s);
    // Entry 3 is left out of both ranges, here and in wrapTiles(); keep the two methods in step
    // when changing the indices.
    moveEntries(run_->ground1, 4, 7, s);  // the ceiling strips, where there are any
    moveEntries(run_->extra1, 0, 3, s);
    // Counts the points scrolled as a positive number. The hero's own walk to the middle is not
    // part of it, and neither are the jumps made by wrapTiles().
    run_->distChange += -s;
    wrapTiles();
}

void ControllerModule::wrapTiles() {
    Globals& g = G();
    auto wrap = [&](const engine::ObjectRef& t, double by, const engine::ObjectRef& partner) {
        if (!t || t->removed()) return;
        // A tile that has left on the left goes to the end of its row. With a width of 1024, tiles
        // at -1030, -6 and 1018 become -6, 1018 and 2042, so the spacing holds.
        if (t->x() + t->width() <= 0) {
            t->setX(t->x() + by);
            moveBy(partner, by);
        } else if (t->x() - t->width() >= g.right) {
            t->setX(t->x() - by);
            moveBy(partner, -by);
        }
    };
    // The entry of extra1 with the same index jumps along with its floor tile, which keeps the
    // pair aligned; where extra1 is shorter the tile goes alone.
    for (std::size_t i = 0; i < 3 && i < run_->ground1.size(); ++i)
        wrap(run_->ground1[i], kFloorWrap, i < run_->extra1.size() ? run_->extra1[i] : nullptr);
    for (std::size_t i = 4; i < 7 && i < run_->ground1.size(); ++i)
        wrap(run_->ground1[i], kFloorWrap, nullptr);
    for (const auto* row : {&run_->bg1, &run_->bg2})
        for (std::size_t i = 0; i < 3 && i < row->size(); ++i) wrap((*row)[i], kBackgroundWrap, nullptr);
}

// ---- the jump --------------------------------------------------------------------------------

bool ControllerModule::jumpTouch(const engine::TouchEvent& e) {
    Globals& g = G();
    auto& input = engine::Engine::get().input();
    engine::DisplayObject* area = run_->jumpButton.get();
    // On level 4 taps count for nothing until the hint hand is hidden. A finger that this area
    // holds is let go, while focus held by another object is left alone.
    if (!run_->movementAllowed || !g.gameActive || (currentlevel_ == 4 && tutorialHintShown(*run_))) {
        if (input.focus(e.finger) == area) input.setFocus(nullptr, e.finger);
        return true;
    }
    if (e.phase == engine::TouchPhase::Began) {
        input.setFocus(area, e.finger);
        CollisionModule* rules = field_.rules();
        if (rules) rules->settleLanding();  // a landing of the last frames counts before the tap
        // With singleJump set, a count of 0 or 1 lets the tap through and 2 refuses it, which
        // gives two jumps in one air time.
        if (!run_->singleJump || run_->countjumps <= 1) {
            acceptJump();
            if (rules) rules->jumped();
        }
        if (!run_->singleJump) run_->singleJump = true;
    } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
        input.setFocus(nullptr, e.finger);
    }
    return true;
}

void ControllerModule::acceptJump() {
    Globals& g = G();
    if (currentlevel_ == 1 || currentlevel_ == 3) hideTutorialHint(*run_);
    run_->countjumps += 1;
    run_->stopMovement = false;
    engine::ObjectRef hero = run_->hero;
    if (hero && !hero->removed() && hero->body()) {
        // Clearing the velocity first gives the second jump the same strength as the first,
        // whether the hero is rising or falling at the tap.
        hero->body()->setLinearVelocity(0, 0);
        hero->body()->applyForce(0, kJumpForceY, hero->x(), hero->y());
    }
    // The second jump is the one that changes the picture, starting at frame 4, and on level 2 it
    // is also what the hint waits for.
    if (run_->countjumps == 2) {
        if (currentlevel_ == 2) hideTutorialHint(*run_);
        selectOnLayers(*run_, "jump", 4);
    }
    if (g.audiomodule) g.audiomodule->jumpsound();
    // The second force: downwards, 200 ms after the latest accepted tap.
    secondForce_.cancel();
    if (hero && !hero->removed()) {
        engine::TimerOptions o;
        o.target = hero;
        engine::WeakObject wh = hero;
        // Taps at 0 and 150 ms give one push, at 350 ms, because the first timer has been
        // cancelled. The hero is held weakly and checked again when it fires, since he may be gone
        // by then.
        secondForce_ = engine::Engine::get().timers().start(
            kSecondForceDelayMs,
            [wh](const engine::TimerEvent&) {
                auto h = wh.lock();
                if (h && !h->removed() && h->body()) h->body()->applyForce(0, kSecondForceY, h->x(), h->y());
            },
            o);
    }
}

// ---- the auto-run start ----------------------------------------------------------------------

void ControllerModule::delayBeforeAutoRun() {
    // With moving set, moveButton ignores new presses, so the run cannot be steered by hand.
    run_->moving = true;
    run_->stopMovement = false;
    if (currentlevel_ > 4) selectOnLayers(*run_, "run");
    run_->moveSide = "right";
    run_->levelspeed = 0;
    // Two timers left running would call tick() twice as often and double the scroll speed.
    run_->moveTimer.cancel();
    std::weak_ptr<ControllerModule> self = weak_from_this();
    run_->moveTimer = engine::Engine::get().timers().every(1, [self](const engine::TimerEvent&) {
        if (auto c = self.lock()) c->tick();
    });
}

// ---- destroy ---------------------------------------------------------------------------------

void ControllerModule::destroy() {
    if (destroyed_) return;
    destroyed_ = true;

    // 1. The rules, the controller group with every play group and everything in them, the glue.
    field_.stopRules();
    // 2. The run's timers (and the jump's pending second force).
    delayBeforeAutoRunTimer_.cancel();
    // This timer's callback refers to the RunState directly, so it must not fire after that state
    // has gone.
    autoJumpAfterDelayTimer_.cancel();
    // run_ is null when create() was not called; the camera and the field loaded by the
    // constructor are let go all the same.
    if (run_) run_->moveTimer.cancel();
    secondForce_.cancel();
    // 3.
    if (run_) run_->moveSide = "center";
    // 4. Star power: the blinking and its countdown.
    star_.teardown();
    // 5. The camera, then the field's builders and modules and what the run state held of them.
    if (camera_) camera_->destroy();
    camera_.reset();
    field_.finish(run_);
}

// ---- registry --------------------------------------------------------------------------------

void registerRunController(engine::ModuleCache& cache) {
    // The factory uses make_shared because the module calls weak_from_this(), which gives an empty
    // pointer for an object that no shared_ptr owns.
    cache.define(ControllerModule::kName, [] { return std::make_shared<ControllerModule>(); });
    cache.define(CameraModule::kName, [] { return std::make_shared<CameraModule>(); });
    cache.define(BulletBuilder::kName, [] { return std::make_shared<BulletBuilder>(); });
    cache.define(data::WeaponStats::kName, [] { return std::make_shared<data::WeaponStats>(); });
    cache.define(data::BossesInfo::kName, [] { return std::make_shared<data::BossesInfo>(); });
}

}  // namespace game
