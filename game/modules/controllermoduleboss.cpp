/*
 * Drives the boss fight, in which the player steers the hero left and right while the arena stands
 * still. create() builds the field and the controls, whose touches go to handlers for steering,
 * jumping, throwing and star power. Steering starts a timer that calls moveAll() until the finger
 * lifts; star power runs a countdown next to a fade that restarts itself. The handlers share the
 * RunState given to create(), so create() must come first, and destroy() cancels the timers before
 * the field lets go of that state.
 */
#include "modules/controllermoduleboss.h"

#include <algorithm>
#include <string>

#include "data/recordfields.h"
#include "data/records.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "globals.h"
#include "libraries/textfit.h"
#include "levelformat/levelcache.h"
#include "modules/audiomodule.h"
#include "modules/avatarglue.h"
#include "modules/bossbuilder.h"
#include "modules/bulletbuilder.h"
#include "modules/collisionmodule.h"
#include "modules/controllermodule.h"
#include "modules/herobuilder.h"
#include "modules/levelbuilder.h"
#include "modules/starpower.h"
#include "libraries/props.h"

namespace game {

namespace {

engine::Engine& eng() { return engine::Engine::get(); }

bool alive(const engine::ObjectRef& o) { return o && !o->removed(); }

engine::Sprite* spriteOf(const engine::ObjectRef& o) {
    return alive(o) ? dynamic_cast<engine::Sprite*>(o.get()) : nullptr;
}

void eachLayer(const RunState& run, const std::function<void(engine::DisplayObject&)>& fn) {
    // The loop runs over copies of the three references, so the objects stay alive while fn works
    // on them.
    for (const engine::ObjectRef& l : {run.hero, run.heroh, run.herol})
        if (alive(l)) fn(*l);
}

void setText(const engine::ObjectRef& o, const std::string& s) {
    // A null object, or one that is not a text, is passed over, so the counters can be updated
    // without a check by the caller.
    if (auto* t = dynamic_cast<engine::Text*>(o.get())) t->setText(s);
}

// Starts fully transparent and fades to `rest` over 100 ms after 1000 ms.
void fadeInControl(const engine::ObjectRef& o, float rest) {
    // The alpha has to be 0 before the delayed transition is set up; otherwise the control would
    // stand in full view during the delay.
    o->alpha = 0;
    eng().transitions().to(o, engine::TransitionSpec()
                                  .toAlpha(rest)
                                  .over(ControllerModuleBoss::kControlsFadeMs)
                                  .after(ControllerModuleBoss::kControlsDelayMs));
}

}  // namespace

// ---- load ------------------------------------------------------------------------------------

ControllerModuleBoss::ControllerModuleBoss() {
    (void)data::read(data::RecordId::game);
    // If this level fails to load, the error is logged and the arena is loaded regardless.
    currentlevel_ = readCurrentLevel();
    // The level whose enemies and traps stand in the arena (the builders take it from the cache).
    if (auto lv = levels::levelCache().requireLevel(currentlevel_); !lv)
        engine::log("boss stage: level " + std::to_string(currentlevel_) + ": " + lv.error);
    field_.load("controllerGroupBoss", PlayField::kArena);
}

ControllerModuleBoss::~ControllerModuleBoss() {
    // The engine is asked for first because destroy() reaches timers and display objects. The
    // RunState must still exist if the module is dropped without a call to destroy().
    if (!engine::Engine::exists()) return;
    if (created_ && !destroyed_) destroy();
}

// ---- create ----------------------------------------------------------------------------------

void ControllerModuleBoss::create(RunState& run) {
    // created_ is not cleared by destroy(), so one module serves one fight and a second call is
    // ignored.
    if (created_) return;
    created_ = true;
    run_ = &run;
    const Globals& g = G();
    // Callbacks kept by the RunState, the buttons and the timers hold the module weakly, so they
    // neither prolong its life nor reach it afterwards.
    std::weak_ptr<ControllerModuleBoss> self = weak_from_this();

    // 1. The eight play groups, back to front.
    field_.makeGroups(run);

    // 2-4. The avatar, invisible at first, drawn legs, top, head, glued with no legs offset,
    // fading in.
    engine::SpriteRef top = field_.buildAvatar(run, kBossLegsOffset, std::nullopt);

    // 5. The world: floor first (the backdrop stands on it), then the level's enemies and traps.
    field_.buildWorld(run);

    // 6. The movement tick and the arrows' handler.
    run.moveAll = [self] {
        if (auto c = self.lock()) c->moveAll();
    };
    run.movementAllowed = true;
    run.moving = false;
    // Both directions are open at first; sensorTouch() reads these flags to tell a new direction
    // from one already under way.
    rightStart_ = leftStart_ = true;
    // Until the controls have faded in the player cannot act, and nothing hurts the hero (the
    // boss walks from the first frame, toward where the hero stands).
    run.controlsShown = false;
    // The sum of the constants that fadeInControl() uses, so the flag turns when the fades end:
    // 1000 + 100 gives 1100 ms. The handle is kept so that destroy() can stop it earlier.
    controlsIn_ = eng().timers().after(kControlsDelayMs + kControlsFadeMs, [self](const engine::TimerEvent&) {
        if (auto c = self.lock(); c && c->run_) c->run_->controlsShown = true;
    });
    // Called by the arrows and also by startSteering(), which passes on the sensor's event, so the
    // control here may be the sensor rather than an arrow.
    run.moveButton = [&run](const engine::TouchEvent& e) {
        auto& input = eng().input();
        engine::DisplayObject* control = e.target;
        if (!run.movementAllowed) {
            if (input.focus(e.finger) == control) input.setFocus(nullptr, e.finger);
            return true;
        }
        if (e.phase == engine::TouchPhase::Began && !run.moving) {
            input.setFocus(control, e.finger);
            if (control) {
                control->alpha = 1;
                // The sensor carries no direction property. In that case the old side is kept, and
                // startSteering() sets the right one straight after the call.
                run.moveSide = control->str.count(prop::dir) ? control->str[prop::dir] : run.moveSide;
            }
            run.moving = true;
            run.stopMovement = false;
            selectOnLayers(run, "run");
        } else if ((e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) &&
                   input.focus(e.finger) == control && run.moving) {
            input.setFocus(nullptr, e.finger);
        }
        return true;
    };

    // 7. The controls.
    engine::Group* buttons = run.buttonsGroup.get();
    auto jump = engine::newImageRect(buttons, "graphics/ui/buttonRight.png", kButton, kButton);
    jump->name = "jumpButton";
    // One arrow image serves three buttons: as it is for right, mirrored for left and given a
    // quarter turn here for the jump.
    jump->rotation = -90;
    // If the button size were 105, the centre would lie 70 from the right and bottom edges,
    // leaving a margin of 17.5 on both sides.
    jump->setPosition(g.right - kButton / 1.5, g.bottom - kButton / 1.5);
    jump->onTouch = [self](const engine::TouchEvent& e) {
        if (auto c = self.lock()) return c->jumpTouch(e);
        return true;
    };
    fadeInControl(jump, 0.6f);
    run.jumpButton = jump;

    auto action = engine::newImageRect(buttons, "graphics/ui/buttonAction.png", kButton, kButton);
    action->name = "actionButton";
    // With that same size the centres are 150 apart across, which leaves 45 between the two
    // buttons, and this one sits 64 higher.
    action->setPosition(jump->x() - kButton / 0.7, jump->y() - 64);
    action->onTouch = [self](const engine::TouchEvent& e) {
        if (auto c = self.lock()) return c->throwTouch(e);
        return true;
    };
    fadeInControl(action, 0.6f);
    actionButton_ = action;

    auto star = engine::newImageRect(buttons, StarPower::kButtonImage, kStarButton, kStarButton);
    star->name = "starButton";
    star->setPosition(g.left + kStarButton / 1.5, g.top + 105);
    star->onTouch = [self](const engine::TouchEvent& e) {
        if (auto c = self.lock()) return c->starTouch(e);
        return true;
    };
    // The star button rests at full alpha and dims to 0.6 when pressed, the reverse of the jump
    // and throw buttons.
    fadeInControl(star, 1);
    run.starButton = star;
    // The record is read at this point, so the count shown takes in what was saved since the
    // module was loaded.
    const long long stars = data::wholeField(data::RecordId::game, data::read(data::RecordId::game), "stars");
    auto count = engine::newText(buttons, "x" + std::to_string(stars), "", 30, {0, 0, 0, 1});
    count->name = "starnmbr";
    textfit::outline(*count);
    // Comes after the outline and the text are in place, because the position is worked out from
    // the text's own width and height.
    count->setPosition(starCountX(stars, star->x(), kStarButton, count->width(), star->x() + kStarButton),
                       starCountY(*star, count->height()));
    fadeInControl(count, 1);
    run.starnmbr = count;

    auto leftArrow = engine::newImageRect(buttons, "graphics/ui/buttonRight.png", kButton, kButton);
    leftArrow->name = "leftButton";
    leftArrow->xScale = -1;
    leftArrow->str[prop::dir] = "left";
    leftArrow->setPosition(g.left + kButton / 1.5, g.bottom - 64);
    // The handler is looked up at the time of the touch. destroy() takes the arrows away with
    // their group before it empties run.moveButton, and that order has to stay.
    leftArrow->onTouch = [&run](const engine::TouchEvent& e) { return run.moveButton(e); };
    fadeInControl(leftArrow, 0.6f);
    leftButton_ = leftArrow;
    auto rightArrow = engine::newImageRect(buttons, "graphics/ui/buttonRight.png", kButton, kButton);
    rightArrow->name = "rightButton";
    rightArrow->str[prop::dir] = "right";
    rightArrow->setPosition(leftArrow->x() + kButton / 0.7, leftArrow->y());
    rightArrow->onTouch = [&run](const engine::TouchEvent& e) { return run.moveButton(e); };
    fadeInControl(rightArrow, 0.6f);
    rightButton_ = rightArrow;

    // One area covers the arrows, so a finger can slide from one side to the other without
    // lifting. sensorTouch() splits it at its centre.
    auto sensor = engine::newRect(buttons, 350, g._H / 2);
    sensor->name = "leftrightButtonSensor";
    sensor->alpha = 0.01f;
    // The area reaches from 80 points left of the left arrow's centre to 270 right of it. With _H
    // at 900 its centre is at 800 and its height 450, so it runs from 575 to beyond the bottom
    // edge.
    sensor->setPosition(leftArrow->x() + 95, g._H / 1.125);
    sensor->onTouch = [self](const engine::TouchEvent& e) {
        if (auto c = self.lock()) return c->sensorTouch(e);
        return true;
    };
    leftrightButtonSensor_ = sensor;

    // 8. The collision rules, last.
    field_.startRules(run, top, leftArrow, rightArrow);
}

// ---- steering --------------------------------------------------------------------------------

void ControllerModuleBoss::moveAll() {
    Globals& g = G();
    // The speed keeps the sense it has in the scrolling run, so the hero moves by its opposite:
    // steering right takes it towards -runSpeed. From 0 with a runSpeed of 12 the steps are 1, 2,
    // 3 and so on, 78 points in the first twelve ticks.
    if (run_->moveSide == "left") run_->levelspeed = std::min(run_->levelspeed + 1, g.runSpeed);
    else run_->levelspeed = std::max(run_->levelspeed - 1, -g.runSpeed);
    auto* top = spriteOf(run_->hero);
    // With the hero gone the speed still changes, but nothing moves.
    if (!top) return;
    auto moveLayers = [&](double dx) {
        eachLayer(*run_, [dx](engine::DisplayObject& l) { l.setX(l.x() + dx); });
    };
    if (run_->moveSide == "right") {
        // The right edge is tested before the step. With acw at 1000 and a width of 100, a hero at
        // 949 still takes a full step, and from 950 on he takes none.
        if (top->x() < g.acw - top->width() / 2) moveLayers(-run_->levelspeed);
    } else {
        moveLayers(-run_->levelspeed);
        // The left edge is tested after the step: from x = 5 a step of 12 gives -7, which is then
        // set to 0.
        if (top->x() <= 0) top->setX(0);
    }
}

// Serves both a first touch and a turn with the finger still down. The speed goes back to 0 in
// both cases, so a turn starts from a standstill instead of carrying the old speed along.
void ControllerModuleBoss::startSteering(bool right, const engine::TouchEvent& e) {
    selectOnLayers(*run_, "run");
    // On a turn the timer of the old direction is still running; with two of them the hero would
    // move twice per frame.
    run_->moveTimer.cancel();
    std::weak_ptr<ControllerModuleBoss> self = weak_from_this();
    run_->moveTimer = eng().timers().every(1, [self](const engine::TimerEvent&) {
        if (auto c = self.lock()) c->moveAll();
    });
    // Closes the direction just begun and opens the other one. Later events on the same side then
    // do nothing, while crossing the centre starts a turn.
    rightStart_ = !right;
    leftStart_ = right;
    run_->levelspeed = 0;
    // On a first touch this takes the finger's focus for the sensor and sets moving. On a turn the
    // event is no Began, so the call changes nothing. moveSide has to be set after it, since the
    // handler may write that field too.
    if (run_->moveButton) run_->moveButton(e);
    run_->moveSide = right ? "right" : "left";
    // The layer sheets face left, so the mirrored avatar (-0.65) faces right: it faces its way.
    eachLayer(*run_, [right](engine::DisplayObject& l) { l.xScale = right ? -0.65 : 0.65; });
    if (rightButton_) rightButton_->alpha = right ? 1.0f : 0.6f;
    if (leftButton_) leftButton_->alpha = right ? 0.6f : 1.0f;
    // moveButton has just set its control to full alpha, and here that control is the sensor, so
    // it is made faint again.
    if (leftrightButtonSensor_) leftrightButtonSensor_->alpha = 0.01f;
}

bool ControllerModuleBoss::sensorTouch(const engine::TouchEvent& e) {
    if (!run_->movementAllowed || !alive(leftrightButtonSensor_)) return true;
    // The centre is converted to content coordinates because e.x is compared with it.
    const double centre = leftrightButtonSensor_->contentTransform().apply({0, 0}).x;
    // The phase is not looked at, so a sliding finger can start a direction as well as a new
    // press. A touch exactly on the centre counts as left.
    if (e.x > centre && rightStart_) startSteering(true, e);
    else if (e.x <= centre && leftStart_) startSteering(false, e);
    // Tested after the steering on purpose: a release on the far side of the centre first starts
    // that direction, and this block stops it again within the same call.
    if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
        rightStart_ = leftStart_ = true;
        run_->moving = false;
        run_->moveTimer.cancel();
        run_->moveTimer = {};
        selectOnLayers(*run_, "stand");
        run_->levelspeed = 0;
        if (rightButton_) rightButton_->alpha = 0.6f;
        if (leftButton_) leftButton_->alpha = 0.6f;
        // startSteering() took the focus through moveButton, but the release does not pass through
        // there, so the finger is given back here.
        if (eng().input().focus(e.finger) == leftrightButtonSensor_.get())
            eng().input().setFocus(nullptr, e.finger);
    }
    return true;
}

// ---- jump, throw, star -----------------------------------------------------------------------

bool ControllerModuleBoss::jumpTouch(const engine::TouchEvent& e) {
    Globals& g = G();
    auto& input = eng().input();
    engine::DisplayObject* button = run_->jumpButton.get();
    if (!run_->movementAllowed) {
        if (input.focus(e.finger) == button) input.setFocus(nullptr, e.finger);
        return true;
    }
    if (e.phase == engine::TouchPhase::Began) {
        input.setFocus(button, e.finger);
        if (button) button->alpha = 1;
        CollisionModule* rules = field_.rules();
        if (rules) rules->settleLanding();  // a landing of the last frames counts before the tap
        // A count of 0 or 1 accepts the tap and 2 refuses it, so a third tap in the air does
        // nothing until the count has gone down again.
        if (!run_->singleJump || run_->countjumps <= 1) {
            if (rules) rules->jumped();
            run_->countjumps += 1;
            run_->stopMovement = false;
            engine::ObjectRef hero = run_->hero;
            if (alive(hero) && hero->body()) {
                // Without this a tap during a fall would lose part of its force against the
                // downward speed, and one during a rise would add to it.
                hero->body()->setLinearVelocity(0, 0);
                hero->body()->applyForce(0, kJumpForceY, hero->x(), hero->y());
            }
            selectOnLayers(*run_, "jump");
            if (g.audiomodule) g.audiomodule->jumpsound();
            // Stops the push still waiting from an earlier tap, so a quick double jump gets a
            // single downward push, timed from the second tap.
            jumpPush_.cancel();
            if (alive(hero)) {
                engine::WeakObject wh = hero;
                engine::TimerOptions o;
                o.target = hero;
                jumpPush_ = eng().timers().start(
                    kPushDelayMs,
                    [wh](const engine::TimerEvent&) {
                        // The hero may have been removed during the delay, so the weak reference
                        // and the body are checked again before the force is applied.
                        auto h = wh.lock();
                        if (h && !h->removed() && h->body())
                            h->body()->applyForce(0, kPushForceY, h->x(), h->y());
                    },
                    o);
            }
        }
        // From the first tap on, the count alone decides whether another jump is accepted.
        run_->singleJump = true;
    } else if ((e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) &&
               input.focus(e.finger) == button) {
        input.setFocus(nullptr, e.finger);
        if (button) button->alpha = 0.6f;
    }
    return true;
}

bool ControllerModuleBoss::throwTouch(const engine::TouchEvent& e) {
    Globals& g = G();
    auto& input = eng().input();
    engine::DisplayObject* button = actionButton_.get();
    if (!run_->movementAllowed) {
        if (input.focus(e.finger) == button) input.setFocus(nullptr, e.finger);
        return true;
    }
    // While the lock is set a new press is ignored altogether: it takes no focus and does not
    // light the button.
    if (e.phase == engine::TouchPhase::Began && !throwLock_) {
        input.setFocus(button, e.finger);
        if (button) button->alpha = 1;
        data::Record game = data::read(data::RecordId::game);
        const long long throwed = data::wholeField(data::RecordId::game, game, "throwed");
        // With nothing left to throw, the button still lights up and takes the finger, but no lock
        // is set and the record is not written.
        if (throwed > 0) {
            throwLock_ = true;
            game["throwed"] = throwed - 1;
            data::saveAndReadBack(data::RecordId::game, game);
            // The number shown is taken from the record after the save. Starting with 5, the
            // record holds 4 and the text reads x4.
            const long long left = data::wholeField(data::RecordId::game, game, "throwed");
            setText(run_->througherznmbr, "x" + std::to_string(left));
            if (alive(run_->througherz) && alive(run_->througherznmbr))
                run_->througherznmbr->setX(
                    CollisionModule::throwCountX(*run_->througherz, left, run_->througherznmbr->x()));
            if (auto* bullets = field_.bullets(); bullets && alive(run_->hero) && run_->heroGroup) {
                // The projectile starts 50 points ahead of the hero and 50 above his position: at
                // (400, 600) and facing left that is (350, 550). A side other than left throws to
                // the right.
                const double dx = run_->moveSide == "left" ? -50 : 50;
                bullets->create(*run_, *run_->heroGroup, run_->hero->x() + dx, run_->hero->y() - 50);
            }
            if (g.audiomodule) g.audiomodule->fap();
            std::weak_ptr<ControllerModuleBoss> self = weak_from_this();
            // The lock opens by time and not on release, so quick tapping cannot throw faster than
            // one projectile per kThrowLockMs.
            hitEndstimer_ = eng().timers().after(kThrowLockMs, [self](const engine::TimerEvent&) {
                if (auto c = self.lock()) c->throwLock_ = false;
            });
        }
    } else if ((e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) &&
               input.focus(e.finger) == button) {
        input.setFocus(nullptr, e.finger);
        if (button) button->alpha = 0.6f;
    }
    return true;
}

bool ControllerModuleBoss::starTouch(const engine::TouchEvent& e) {
    Globals& g = G();
    auto& input = eng().input();
    engine::DisplayObject* button = run_->starButton.get();
    if (!run_->movementAllowed) {
        if (input.focus(e.finger) == button) input.setFocus(nullptr, e.finger);
        return true;
    }
    if (e.phase == engine::TouchPhase::Began) {
        input.setFocus(button, e.finger);
        if (button) button->alpha = 0.6f;
        data::Record game = data::read(data::RecordId::game);
        const long long stars = data::wholeField(data::RecordId::game, game, "stars");
        // The idle value doubles as a lock: a tap while the countdown runs changes the button's
        // alpha but spends no star.
        if (stars > 0 && countdown_ == kStarIdle) {
            game["stars"] = stars - 1;
            data::saveAndReadBack(data::RecordId::game, game);
            const long long left = data::wholeField(data::RecordId::game, game, "stars");
            setText(run_->starnmbr, "x" + std::to_string(left));
            if (alive(run_->starnmbr) && alive(run_->starButton))
                run_->starnmbr->setX(starCountX(left, run_->starButton->x(), kStarButton,
                                                run_->starnmbr->width(), run_->starnmbr->x()));
            if (g.audiomodule) g.audiomodule->fap();
            run_->herostar = true;
            // Has to be set before the calls to blink(), which return at once while it is false.
            blinking_ = true;
            for (int i = 0; i < 3; ++i) blink(i, true);
            countdown_ = kStarSeconds;
            // The text is made for the first star and used again for later ones, as
            // countdownStep() hides it without removing it.
            if (!alive(run_->showtime)) {
                auto t = engine::newText(run_->buttonsGroup.get(), "20", "", 20, {1, 0, 0, 1});
                t->name = "showtime";
                textfit::outline(*t);
                run_->showtime = t;
            }
            setText(run_->showtime, std::to_string(countdown_));
            run_->showtime->alpha = 1;
            placeStarCountdown(*run_->showtime, *run_->starButton, stars);
            std::weak_ptr<ControllerModuleBoss> self = weak_from_this();
            // The same step that the timer below runs, offered through the RunState; a call from
            // elsewhere also takes one off the count.
            run_->countdownFunction = [self] {
                if (auto c = self.lock()) c->countdownStep();
            };
            run_->countdownFunctionTimer.cancel();
            run_->countdownFunctionTimer = eng().timers().every(1000, [self](const engine::TimerEvent&) {
                if (auto c = self.lock()) c->countdownStep();
            });
        }
    } else if ((e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) &&
               input.focus(e.finger) == button) {
        input.setFocus(nullptr, e.finger);
        if (button) button->alpha = 1;
    }
    return true;
}

// Runs once a second. Counting from 20, the first call shows 19 and the twentieth reaches 0 and
// ends the star power.
void ControllerModuleBoss::countdownStep() {
    countdown_ -= 1;
    setText(run_->showtime, std::to_string(countdown_));
    if (countdown_ > 0) return;
    run_->countdownFunctionTimer.cancel();
    run_->herostar = false;
    // Going back to the idle value is what lets starTouch() accept the next star.
    countdown_ = kStarIdle;
    if (alive(run_->showtime)) run_->showtime->alpha = 0;
    stopBlinking();
}

// Fades one layer out or in and, when that fade ends, calls itself with the opposite direction, so
// a layer goes on blinking until blinking_ is false or the layer is gone. Index 0 is hero, 1 is
// heroh and 2 is herol.
void ControllerModuleBoss::blink(int i, bool out) {
    const engine::ObjectRef layer = i == 0 ? run_->hero : i == 1 ? run_->heroh : run_->herol;
    if (!alive(layer) || !blinking_) return;
    // A fade out begins at full alpha, whatever value an earlier fade left behind.
    if (out) layer->alpha = 1;
    std::weak_ptr<ControllerModuleBoss> self = weak_from_this();
    blinkFade_[i] = eng().transitions().to(layer, engine::TransitionSpec()
                                                      .toAlpha(out ? 0 : 1)
                                                      .over(kBlinkHalfMs)
                                                      .then([self, i, out](engine::DisplayObject&) {
                                                          if (auto c = self.lock()) c->blink(i, !out);
                                                      }));
}

void ControllerModuleBoss::stopBlinking() {
    // The flag goes first, so that a fade ending at this moment finds it false and does not start
    // the next one; the loop then stops the fades under way.
    blinking_ = false;
    for (auto& t : blinkFade_) t.cancel();
    // A hero that has lost stays faded out; otherwise the layers are whole again.
    const Globals& g = G();
    if (run_->gameOverCalled && !g.bossdefeated) return;
    eachLayer(*run_, [](engine::DisplayObject& l) { l.alpha = 1; });
}

// ---- destroy ---------------------------------------------------------------------------------

void ControllerModuleBoss::destroy() {
    // Without create() run_ is null, so the method leaves before using it. destroyed_ is set here
    // as well, which marks the module as finished.
    if (destroyed_ || !created_) {
        destroyed_ = true;
        return;
    }
    destroyed_ = true;
    // 1. The rules (so none acts on a world that is being taken down), the controller group and
    // all it holds, the glue.
    field_.stopRules();
    // 2. The blinking.
    blinking_ = false;
    // Cancelled directly and not through stopBlinking(), which would also set the layers' alpha,
    // and these have gone with the group by now.
    for (auto& t : blinkFade_) t.cancel();
    // 3. Every timer of the controller, the round traps' and the bird's.
    run_->countdownFunctionTimer.cancel();
    run_->moveTimer.cancel();
    run_->moveTimer = {};
    jumpPush_.cancel();
    hitEndstimer_.cancel();
    controlsIn_.cancel();
    // The number of traps and the number of timers may differ; the loop ends at the smaller one.
    for (int i = 0; i < run_->roundtrapsNmbr && i < static_cast<int>(run_->moveRoundTrapTimer.size()); ++i)
        run_->moveRoundTrapTimer[static_cast<std::size_t>(i)].cancel();
    run_->turnBirdToDynamicTimer.cancel();
    // Cancelling the countdown skips its last step, which would have cleared this flag, so it is
    // cleared here.
    run_->herostar = false;
    // 4. The projectiles, the stage's modules (so the next fight reads the records afresh) and
    // what the run state still held of the removed arena.
    field_.finish(run_);
    // These references would keep the removed buttons in memory for as long as the module lives.
    for (engine::ObjectRef* o : {&actionButton_, &leftButton_, &rightButton_, &leftrightButtonSensor_})
        o->reset();
    // The RunState outlives this teardown, so its callbacks are emptied here. They come last,
    // after the timers and buttons that could have called them are gone.
    run_->moveAll = nullptr;
    run_->moveButton = nullptr;
    run_->keepHeroPiecesCM = nullptr;
    run_->countdownFunction = nullptr;
}

}  // namespace game
