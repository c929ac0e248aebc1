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
#include "modules/bgbuilder.h"
#include "modules/bossbuilder.h"
#include "modules/bulletbuilder.h"
#include "modules/collisionmodule.h"
#include "modules/controllermodule.h"
#include "modules/enemiesbuilder.h"
#include "modules/extrabuilder.h"
#include "modules/floorbuilder.h"
#include "modules/herobuilder.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"
#include "modules/levelbuilder.h"
#include "modules/starpower.h"
#include "modules/trapsbuilder.h"

namespace game {

namespace {

engine::Engine& eng() { return engine::Engine::get(); }

// The stage's modules in the order of loading, and of dropping at the end.
constexpr const char* kStageModules[] = {
    HeroBuilder::kName,     HeroBuilderH::kName,  HeroBuilderL::kName,   FloorBuilder::kName,
    BgBuilder::kName,       ExtraBuilder::kName,  EnemiesBuilder::kName, TrapsBuilder::kName,
    CollisionModule::kName, BulletBuilder::kName,
};

bool alive(const engine::ObjectRef& o) { return o && !o->removed(); }

engine::Sprite* spriteOf(const engine::ObjectRef& o) {
    return alive(o) ? dynamic_cast<engine::Sprite*>(o.get()) : nullptr;
}

void eachLayer(const RunState& run, const std::function<void(engine::DisplayObject&)>& fn) {
    for (const engine::ObjectRef& l : {run.hero, run.heroh, run.herol})
        if (alive(l)) fn(*l);
}

void setText(const engine::ObjectRef& o, const std::string& s) {
    if (auto* t = dynamic_cast<engine::Text*>(o.get())) t->setText(s);
}

// Starts fully transparent and fades to `rest` over 100 ms after 1000 ms.
void fadeInControl(const engine::ObjectRef& o, float rest) {
    o->alpha = 0;
    eng().transitions().to(o, engine::TransitionSpec().toAlpha(rest).over(100).after(1000));
}

}  // namespace

// ---- load ------------------------------------------------------------------------------------

ControllerModuleBoss::ControllerModuleBoss() {
    group_ = std::make_shared<engine::Group>();
    group_->name = "controllerGroupBoss";
    eng().aboveLayer().insertAt(0, group_);
    (void)data::read(data::RecordId::game);
    currentlevel_ = readCurrentLevel();
    // The level whose enemies and traps stand in the arena (the builders take it from the cache).
    if (auto lv = levels::levelCache().requireLevel(currentlevel_); !lv)
        engine::log("boss stage: level " + std::to_string(currentlevel_) + ": " + lv.error);
    auto& cache = eng().modules();
    top_ = cache.require<HeroBuilder>(HeroBuilder::kName);
    head_ = cache.require<HeroBuilderH>(HeroBuilderH::kName);
    legs_ = cache.require<HeroBuilderL>(HeroBuilderL::kName);
    floor_ = cache.require(FloorBuilder::kName);
    bg_ = cache.require(BgBuilder::kName);
    extra_ = cache.require(ExtraBuilder::kName);
    enemies_ = cache.require(EnemiesBuilder::kName);
    traps_ = cache.require(TrapsBuilder::kName);
    collision_ = cache.require(CollisionModule::kName);
    bullets_ = cache.require<BulletBuilder>(BulletBuilder::kName);
}

ControllerModuleBoss::~ControllerModuleBoss() {
    if (!engine::Engine::exists()) return;
    if (created_ && !destroyed_) destroy();
    if (alive(group_)) group_->removeSelf();
}

// ---- create ----------------------------------------------------------------------------------

void ControllerModuleBoss::create(RunState& run) {
    if (created_) return;
    created_ = true;
    run_ = &run;
    const Globals& g = G();
    std::weak_ptr<ControllerModuleBoss> self = weak_from_this();

    // 1. The eight play groups, back to front.
    for (engine::GroupRef* grp :
         {&run.background1Group, &run.extraitemsGroup, &run.levelgfxGroup, &run.floorGroup, &run.heroGroup,
          &run.trapsGroup, &run.enemyGroup, &run.buttonsGroup})
        *grp = engine::newGroup(group_.get());

    // 2. The avatar, invisible at first, drawn legs, top, head.
    engine::SpriteRef top = top_ ? top_->create(run.heroGroup.get(), g.cx - 350, g.cy - 100) : nullptr;
    engine::SpriteRef head = head_ ? head_->create(run.heroGroup.get(), g.cx - 350, g.cy - 100) : nullptr;
    engine::SpriteRef legs = legs_ ? legs_->create(run.heroGroup.get(), g.cx - 350, g.cy - 100) : nullptr;
    run.hero = top;
    run.heroh = head;
    run.herol = legs;
    for (const engine::SpriteRef& s : {legs, top, head})
        if (s) {
            s->alpha = 0;
            run.heroGroup->insert(s);
        }

    // 3. The glue: head and legs on the top layer every frame (no legs offset here).
    {
        std::weak_ptr<engine::Sprite> wt = top, wh = head, wl = legs;
        run.keepHeroPiecesCM = [wt, wh, wl] {
            auto t = wt.lock();
            if (!t || t->removed()) return;
            if (auto h = wh.lock(); h && !h->removed()) h->setPosition(t->x(), t->y());
            if (auto l = wl.lock(); l && !l->removed()) l->setPosition(t->x(), t->y());
        };
        auto glue = run.keepHeroPiecesCM;
        glue_ = eng().addFrameListener([glue](const engine::FrameEvent&) { glue(); });
    }
    // 4. The layers fade in.
    for (const engine::SpriteRef& s : {top, head, legs})
        if (s) eng().transitions().to(s, engine::TransitionSpec().toAlpha(1).over(500).after(500));

    // 5. The world: floor first (the backdrop stands on it), then the level's enemies and traps.
    if (auto b = std::dynamic_pointer_cast<FloorBuilder>(floor_)) b->create(run, *run.floorGroup);
    if (auto b = std::dynamic_pointer_cast<BgBuilder>(bg_)) b->create(run, *run.background1Group);
    if (auto b = std::dynamic_pointer_cast<ExtraBuilder>(extra_)) b->create(run, *run.extraitemsGroup);
    if (auto b = std::dynamic_pointer_cast<EnemiesBuilder>(enemies_)) b->create(*run.enemyGroup);
    if (auto b = std::dynamic_pointer_cast<TrapsBuilder>(traps_)) b->create(run, *run.trapsGroup);

    // 6. The movement tick and the arrows' handler.
    run.moveAll = [self] {
        if (auto c = self.lock()) c->moveAll();
    };
    run.movementAllowed = true;
    run.moving = false;
    rightStart_ = leftStart_ = true;
    run.moveButton = [&run](const engine::TouchEvent& e) {
        auto& input = eng().input();
        engine::DisplayObject* control = e.target;
        if (!run.movementAllowed) {
            if (input.focus(e.finger) == control) input.setFocus(nullptr, e.finger);
            return true;
        }
        if (e.phase == "began" && !run.moving) {
            input.setFocus(control, e.finger);
            if (control) {
                control->alpha = 1;
                run.moveSide = control->str.count("dir") ? control->str["dir"] : run.moveSide;
            }
            run.moving = true;
            run.stopMovement = false;
            selectOnLayers(run, "run");
        } else if ((e.phase == "ended" || e.phase == "cancelled") && input.focus(e.finger) == control &&
                   run.moving) {
            input.setFocus(nullptr, e.finger);
        }
        return true;
    };

    // 7. The controls.
    engine::Group* buttons = run.buttonsGroup.get();
    auto jump = engine::newImageRect(buttons, "graphics/ui/buttonRight.png", kButton, kButton);
    jump->name = "jumpButton";
    jump->rotation = -90;
    jump->setPosition(g.right - kButton / 1.5, g.bottom - kButton / 1.5);
    jump->onTouch = [self](const engine::TouchEvent& e) {
        if (auto c = self.lock()) return c->jumpTouch(e);
        return true;
    };
    fadeInControl(jump, 0.6f);
    run.jumpButton = jump;

    auto action = engine::newImageRect(buttons, "graphics/ui/buttonAction.png", kButton, kButton);
    action->name = "actionButton";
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
    fadeInControl(star, 1);
    run.starButton = star;
    const long long stars = data::wholeField(data::RecordId::game, data::read(data::RecordId::game), "stars");
    auto count = engine::newText(buttons, "x" + std::to_string(stars), "", 30, {0, 0, 0, 1});
    count->name = "starnmbr";
    textfit::outline(*count);
    count->setPosition(starCountX(stars, star->x(), kStarButton, count->width(), star->x() + kStarButton),
                       starCountY(*star, count->height()));
    fadeInControl(count, 1);
    run.starnmbr = count;

    auto leftArrow = engine::newImageRect(buttons, "graphics/ui/buttonRight.png", kButton, kButton);
    leftArrow->name = "leftButton";
    leftArrow->xScale = -1;
    leftArrow->str["dir"] = "left";
    leftArrow->setPosition(g.left + kButton / 1.5, g.bottom - 64);
    leftArrow->onTouch = [&run](const engine::TouchEvent& e) { return run.moveButton(e); };
    fadeInControl(leftArrow, 0.6f);
    leftButton_ = leftArrow;
    auto rightArrow = engine::newImageRect(buttons, "graphics/ui/buttonRight.png", kButton, kButton);
    rightArrow->name = "rightButton";
    rightArrow->str["dir"] = "right";
    rightArrow->setPosition(leftArrow->x() + kButton / 0.7, leftArrow->y());
    rightArrow->onTouch = [&run](const engine::TouchEvent& e) { return run.moveButton(e); };
    fadeInControl(rightArrow, 0.6f);
    rightButton_ = rightArrow;

    auto sensor = engine::newRect(buttons, 350, g._H / 2);
    sensor->name = "leftrightButtonSensor";
    sensor->alpha = 0.01f;
    sensor->setPosition(leftArrow->x() + 95, g._H / 1.125);
    sensor->onTouch = [self](const engine::TouchEvent& e) {
        if (auto c = self.lock()) return c->sensorTouch(e);
        return true;
    };
    leftrightButtonSensor_ = sensor;

    // 8. The collision rules, last.
    if (auto rules = std::dynamic_pointer_cast<CollisionModule>(collision_))
        rules->create(run, top, leftArrow, rightArrow);
}

// ---- steering --------------------------------------------------------------------------------

void ControllerModuleBoss::moveAll() {
    Globals& g = G();
    if (run_->moveSide == "left") run_->levelspeed = std::min(run_->levelspeed + 1, g.runSpeed);
    else run_->levelspeed = std::max(run_->levelspeed - 1, -g.runSpeed);
    auto* top = spriteOf(run_->hero);
    if (!top) return;
    auto moveLayers = [&](double dx) {
        eachLayer(*run_, [dx](engine::DisplayObject& l) { l.setX(l.x() + dx); });
    };
    if (run_->moveSide == "right") {
        if (top->x() < g.acw - top->width() / 2) moveLayers(-run_->levelspeed);
    } else {
        moveLayers(-run_->levelspeed);
        if (top->x() <= 0) top->setX(0);
    }
}

void ControllerModuleBoss::startSteering(bool right, const engine::TouchEvent& e) {
    selectOnLayers(*run_, "run");
    run_->moveTimer.cancel();
    std::weak_ptr<ControllerModuleBoss> self = weak_from_this();
    run_->moveTimer = eng().timers().every(1, [self](const engine::TimerEvent&) {
        if (auto c = self.lock()) c->moveAll();
    });
    rightStart_ = !right;
    leftStart_ = right;
    run_->levelspeed = 0;
    if (run_->moveButton) run_->moveButton(e);
    run_->moveSide = right ? "right" : "left";
    // The layer sheets face left, so the mirrored avatar (-0.65) faces right: it faces its way.
    eachLayer(*run_, [right](engine::DisplayObject& l) { l.xScale = right ? -0.65 : 0.65; });
    if (rightButton_) rightButton_->alpha = right ? 1.0f : 0.6f;
    if (leftButton_) leftButton_->alpha = right ? 0.6f : 1.0f;
    if (leftrightButtonSensor_) leftrightButtonSensor_->alpha = 0.01f;
}

bool ControllerModuleBoss::sensorTouch(const engine::TouchEvent& e) {
    if (!run_->movementAllowed || !alive(leftrightButtonSensor_)) return true;
    const double centre = leftrightButtonSensor_->contentTransform().apply({0, 0}).x;
    if (e.x > centre && rightStart_) startSteering(true, e);
    else if (e.x <= centre && leftStart_) startSteering(false, e);
    if (e.phase == "ended" || e.phase == "cancelled") {
        rightStart_ = leftStart_ = true;
        run_->moving = false;
        run_->moveTimer.cancel();
        run_->moveTimer = {};
        selectOnLayers(*run_, "stand");
        run_->levelspeed = 0;
        if (rightButton_) rightButton_->alpha = 0.6f;
        if (leftButton_) leftButton_->alpha = 0.6f;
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
    if (e.phase == "began") {
        input.setFocus(button, e.finger);
        if (button) button->alpha = 1;
        auto rules = std::dynamic_pointer_cast<CollisionModule>(collision_);
        if (rules) rules->settleLanding();  // a landing of the last frames counts before the tap
        if (!run_->singleJump || run_->countjumps <= 1) {
            if (rules) rules->jumped();
            run_->countjumps += 1;
            run_->stopMovement = false;
            engine::ObjectRef hero = run_->hero;
            if (alive(hero) && hero->body()) {
                hero->body()->setLinearVelocity(0, 0);
                hero->body()->applyForce(0, kJumpForceY, hero->x(), hero->y());
            }
            selectOnLayers(*run_, "jump");
            if (g.audiomodule) g.audiomodule->jumpsound();
            jumpPush_.cancel();
            if (alive(hero)) {
                engine::WeakObject wh = hero;
                engine::TimerOptions o;
                o.target = hero;
                jumpPush_ = eng().timers().start(
                    kPushDelayMs,
                    [wh](const engine::TimerEvent&) {
                        auto h = wh.lock();
                        if (h && !h->removed() && h->body())
                            h->body()->applyForce(0, kPushForceY, h->x(), h->y());
                    },
                    o);
            }
        }
        run_->singleJump = true;
    } else if ((e.phase == "ended" || e.phase == "cancelled") && input.focus(e.finger) == button) {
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
    if (e.phase == "began" && !throwLock_) {
        input.setFocus(button, e.finger);
        if (button) button->alpha = 1;
        data::Record game = data::read(data::RecordId::game);
        const long long throwed = data::wholeField(data::RecordId::game, game, "throwed");
        if (throwed > 0) {
            throwLock_ = true;
            game["throwed"] = throwed - 1;
            data::saveAndReadBack(data::RecordId::game, game);
            const long long left = data::wholeField(data::RecordId::game, game, "throwed");
            setText(run_->througherznmbr, "x" + std::to_string(left));
            if (alive(run_->througherz) && alive(run_->througherznmbr))
                run_->througherznmbr->setX(
                    CollisionModule::throwCountX(*run_->througherz, left, run_->througherznmbr->x()));
            if (bullets_ && alive(run_->hero) && run_->heroGroup) {
                const double dx = run_->moveSide == "left" ? -50 : 50;
                bullets_->create(*run_, *run_->heroGroup, run_->hero->x() + dx, run_->hero->y() - 50);
            }
            if (g.audiomodule) g.audiomodule->fap();
            std::weak_ptr<ControllerModuleBoss> self = weak_from_this();
            hitEndstimer_ = eng().timers().after(kThrowLockMs, [self](const engine::TimerEvent&) {
                if (auto c = self.lock()) c->throwLock_ = false;
            });
        }
    } else if ((e.phase == "ended" || e.phase == "cancelled") && input.focus(e.finger) == button) {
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
    if (e.phase == "began") {
        input.setFocus(button, e.finger);
        if (button) button->alpha = 0.6f;
        data::Record game = data::read(data::RecordId::game);
        const long long stars = data::wholeField(data::RecordId::game, game, "stars");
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
            blinking_ = true;
            for (int i = 0; i < 3; ++i) blink(i, true);
            countdown_ = kStarSeconds;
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
            run_->countdownFunction = [self] {
                if (auto c = self.lock()) c->countdownStep();
            };
            run_->countdownFunctionTimer.cancel();
            run_->countdownFunctionTimer = eng().timers().every(1000, [self](const engine::TimerEvent&) {
                if (auto c = self.lock()) c->countdownStep();
            });
        }
    } else if ((e.phase == "ended" || e.phase == "cancelled") && input.focus(e.finger) == button) {
        input.setFocus(nullptr, e.finger);
        if (button) button->alpha = 1;
    }
    return true;
}

void ControllerModuleBoss::countdownStep() {
    countdown_ -= 1;
    setText(run_->showtime, std::to_string(countdown_));
    if (countdown_ > 0) return;
    run_->countdownFunctionTimer.cancel();
    run_->herostar = false;
    countdown_ = kStarIdle;
    if (alive(run_->showtime)) run_->showtime->alpha = 0;
    stopBlinking();
}

void ControllerModuleBoss::blink(int i, bool out) {
    const engine::ObjectRef layer = i == 0 ? run_->hero : i == 1 ? run_->heroh : run_->herol;
    if (!alive(layer) || !blinking_) return;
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
    blinking_ = false;
    for (auto& t : blinkFade_) t.cancel();
    // A hero that has lost stays faded out; otherwise the layers are whole again.
    const Globals& g = G();
    if (run_->gameOverCalled && !g.bossdefeated) return;
    eachLayer(*run_, [](engine::DisplayObject& l) { l.alpha = 1; });
}

// ---- destroy ---------------------------------------------------------------------------------

void ControllerModuleBoss::destroy() {
    if (destroyed_ || !created_) {
        destroyed_ = true;
        return;
    }
    destroyed_ = true;
    // The rules go first, so none acts on a world that is being taken down.
    if (auto rules = std::dynamic_pointer_cast<CollisionModule>(collision_)) rules->removecollision();
    // 1. The controller group and all it holds.
    if (alive(group_)) group_->removeSelf();
    // 2. The glue.
    if (glue_ != 0) eng().removeFrameListener(glue_);
    glue_ = 0;
    // 3. The blinking.
    blinking_ = false;
    for (auto& t : blinkFade_) t.cancel();
    // 4. Every timer of the controller, the round traps' and the bird's.
    run_->countdownFunctionTimer.cancel();
    run_->moveTimer.cancel();
    run_->moveTimer = {};
    jumpPush_.cancel();
    hitEndstimer_.cancel();
    for (int i = 0; i < run_->roundtrapsNmbr && i < static_cast<int>(run_->moveRoundTrapTimer.size()); ++i)
        run_->moveRoundTrapTimer[static_cast<std::size_t>(i)].cancel();
    run_->turnBirdToDynamicTimer.cancel();
    run_->herostar = false;
    // 5.
    if (bullets_) bullets_->removebullets();
    // 6. The stage's modules, so the next fight reads the records afresh.
    for (const char* name : kStageModules) eng().modules().drop(name);
    top_.reset();
    head_.reset();
    legs_.reset();
    floor_.reset();
    bg_.reset();
    extra_.reset();
    enemies_.reset();
    traps_.reset();
    collision_.reset();
    bullets_.reset();
    // What the run state still held of the removed arena.
    for (engine::ObjectRef* o :
         {&run_->hero, &run_->heroh, &run_->herol, &run_->jumpButton, &run_->starButton, &run_->starnmbr,
          &run_->showtime, &actionButton_, &leftButton_, &rightButton_, &leftrightButtonSensor_})
        o->reset();
    run_->moveAll = nullptr;
    run_->moveButton = nullptr;
    run_->keepHeroPiecesCM = nullptr;
    run_->countdownFunction = nullptr;
    run_->ground1.clear();
    run_->bg1.clear();
    run_->bg2.clear();
    run_->extra1.clear();
    for (engine::GroupRef* grp :
         {&run_->background1Group, &run_->extraitemsGroup, &run_->levelgfxGroup, &run_->floorGroup,
          &run_->heroGroup, &run_->trapsGroup, &run_->enemyGroup, &run_->buttonsGroup})
        grp->reset();
}

}  // namespace game
