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

void eachLayer(const std::function<void(engine::DisplayObject&)>& fn) {
    const Globals& g = G();
    for (const engine::ObjectRef& l : {g.hero, g.heroh, g.herol})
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

void ControllerModuleBoss::create() {
    if (created_) return;
    created_ = true;
    Globals& g = G();
    std::weak_ptr<ControllerModuleBoss> self = weak_from_this();

    // 1. The eight play groups, back to front.
    for (engine::GroupRef* grp : {&g.background1Group, &g.extraitemsGroup, &g.levelgfxGroup, &g.floorGroup,
                                  &g.heroGroup, &g.trapsGroup, &g.enemyGroup, &g.buttonsGroup})
        *grp = engine::newGroup(group_.get());

    // 2. The avatar, invisible at first, drawn legs, top, head.
    engine::SpriteRef top = top_ ? top_->create(g.heroGroup.get(), g.cx - 350, g.cy - 100) : nullptr;
    engine::SpriteRef head = head_ ? head_->create(g.heroGroup.get(), g.cx - 350, g.cy - 100) : nullptr;
    engine::SpriteRef legs = legs_ ? legs_->create(g.heroGroup.get(), g.cx - 350, g.cy - 100) : nullptr;
    g.hero = top;
    g.heroh = head;
    g.herol = legs;
    for (const engine::SpriteRef& s : {legs, top, head})
        if (s) {
            s->alpha = 0;
            g.heroGroup->insert(s);
        }

    // 3. The glue: head and legs on the top layer every frame (no legs offset here).
    {
        std::weak_ptr<engine::Sprite> wt = top, wh = head, wl = legs;
        g.keepHeroPiecesCM = [wt, wh, wl] {
            auto t = wt.lock();
            if (!t || t->removed()) return;
            if (auto h = wh.lock(); h && !h->removed()) h->setPosition(t->x(), t->y());
            if (auto l = wl.lock(); l && !l->removed()) l->setPosition(t->x(), t->y());
        };
        auto glue = g.keepHeroPiecesCM;
        glue_ = eng().addFrameListener([glue](const engine::FrameEvent&) { glue(); });
    }
    // 4. The layers fade in.
    for (const engine::SpriteRef& s : {top, head, legs})
        if (s) eng().transitions().to(s, engine::TransitionSpec().toAlpha(1).over(500).after(500));

    // 5. The world: floor first (the backdrop stands on it), then the level's enemies and traps.
    if (auto b = std::dynamic_pointer_cast<FloorBuilder>(floor_)) b->create(*g.floorGroup);
    if (auto b = std::dynamic_pointer_cast<BgBuilder>(bg_)) b->create(*g.background1Group);
    if (auto b = std::dynamic_pointer_cast<ExtraBuilder>(extra_)) b->create(*g.extraitemsGroup);
    if (auto b = std::dynamic_pointer_cast<EnemiesBuilder>(enemies_)) b->create(*g.enemyGroup);
    if (auto b = std::dynamic_pointer_cast<TrapsBuilder>(traps_)) b->create(*g.trapsGroup);

    // 6. The movement tick and the arrows' handler.
    g.moveAll = [self] {
        if (auto c = self.lock()) c->moveAll();
    };
    g.movementAllowed = true;
    g.moving = false;
    rightStart_ = leftStart_ = true;
    g.moveButton = [](const engine::TouchEvent& e) {
        Globals& gg = G();
        auto& input = eng().input();
        engine::DisplayObject* control = e.target;
        if (!gg.movementAllowed) {
            if (input.focus(e.finger) == control) input.setFocus(nullptr, e.finger);
            return true;
        }
        if (e.phase == engine::TouchPhase::Began && !gg.moving) {
            input.setFocus(control, e.finger);
            if (control) {
                control->alpha = 1;
                gg.moveSide = control->str.count("dir") ? control->str["dir"] : gg.moveSide;
            }
            gg.moving = true;
            gg.stopMovement = false;
            selectOnLayers("run");
        } else if ((e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) &&
                   input.focus(e.finger) == control && gg.moving) {
            input.setFocus(nullptr, e.finger);
        }
        return true;
    };

    // 7. The controls.
    engine::Group* buttons = g.buttonsGroup.get();
    auto jump = engine::newImageRect(buttons, "graphics/ui/buttonRight.png", kButton, kButton);
    jump->name = "jumpButton";
    jump->rotation = -90;
    jump->setPosition(g.right - kButton / 1.5, g.bottom - kButton / 1.5);
    jump->onTouch = [self](const engine::TouchEvent& e) {
        if (auto c = self.lock()) return c->jumpTouch(e);
        return true;
    };
    fadeInControl(jump, 0.6f);
    g.jumpButton = jump;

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
    g.starButton = star;
    const long long stars = data::wholeField(data::RecordId::game, data::read(data::RecordId::game), "stars");
    auto count = engine::newText(buttons, "x" + std::to_string(stars), "", 30, {0, 0, 0, 1});
    count->name = "starnmbr";
    textfit::outline(*count);
    count->setPosition(starCountX(stars, star->x(), kStarButton, count->width(), star->x() + kStarButton),
                       starCountY(*star, count->height()));
    fadeInControl(count, 1);
    g.starnmbr = count;

    auto leftArrow = engine::newImageRect(buttons, "graphics/ui/buttonRight.png", kButton, kButton);
    leftArrow->name = "leftButton";
    leftArrow->xScale = -1;
    leftArrow->str["dir"] = "left";
    leftArrow->setPosition(g.left + kButton / 1.5, g.bottom - 64);
    leftArrow->onTouch = [](const engine::TouchEvent& e) { return G().moveButton(e); };
    fadeInControl(leftArrow, 0.6f);
    leftButton_ = leftArrow;
    auto rightArrow = engine::newImageRect(buttons, "graphics/ui/buttonRight.png", kButton, kButton);
    rightArrow->name = "rightButton";
    rightArrow->str["dir"] = "right";
    rightArrow->setPosition(leftArrow->x() + kButton / 0.7, leftArrow->y());
    rightArrow->onTouch = [](const engine::TouchEvent& e) { return G().moveButton(e); };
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
        rules->create(top, leftArrow, rightArrow);
}

// ---- steering --------------------------------------------------------------------------------

void ControllerModuleBoss::moveAll() {
    Globals& g = G();
    if (g.moveSide == "left") g.levelspeed = std::min(g.levelspeed + 1, g.runSpeed);
    else g.levelspeed = std::max(g.levelspeed - 1, -g.runSpeed);
    auto* top = spriteOf(g.hero);
    if (!top) return;
    auto moveLayers = [&](double dx) { eachLayer([dx](engine::DisplayObject& l) { l.setX(l.x() + dx); }); };
    if (g.moveSide == "right") {
        if (top->x() < g.acw - top->width() / 2) moveLayers(-g.levelspeed);
    } else {
        moveLayers(-g.levelspeed);
        if (top->x() <= 0) top->setX(0);
    }
}

void ControllerModuleBoss::startSteering(bool right, const engine::TouchEvent& e) {
    Globals& g = G();
    selectOnLayers("run");
    g.moveTimer.cancel();
    std::weak_ptr<ControllerModuleBoss> self = weak_from_this();
    g.moveTimer = eng().timers().every(1, [self](const engine::TimerEvent&) {
        if (auto c = self.lock()) c->moveAll();
    });
    rightStart_ = !right;
    leftStart_ = right;
    g.levelspeed = 0;
    if (g.moveButton) g.moveButton(e);
    g.moveSide = right ? "right" : "left";
    // The layer sheets face left, so the mirrored avatar (-0.65) faces right: it faces its way.
    eachLayer([right](engine::DisplayObject& l) { l.xScale = right ? -0.65 : 0.65; });
    if (rightButton_) rightButton_->alpha = right ? 1.0f : 0.6f;
    if (leftButton_) leftButton_->alpha = right ? 0.6f : 1.0f;
    if (leftrightButtonSensor_) leftrightButtonSensor_->alpha = 0.01f;
}

bool ControllerModuleBoss::sensorTouch(const engine::TouchEvent& e) {
    Globals& g = G();
    if (!g.movementAllowed || !alive(leftrightButtonSensor_)) return true;
    const double centre = leftrightButtonSensor_->contentTransform().apply({0, 0}).x;
    if (e.x > centre && rightStart_) startSteering(true, e);
    else if (e.x <= centre && leftStart_) startSteering(false, e);
    if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
        rightStart_ = leftStart_ = true;
        g.moving = false;
        g.moveTimer.cancel();
        g.moveTimer = {};
        selectOnLayers("stand");
        g.levelspeed = 0;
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
    engine::DisplayObject* button = g.jumpButton.get();
    if (!g.movementAllowed) {
        if (input.focus(e.finger) == button) input.setFocus(nullptr, e.finger);
        return true;
    }
    if (e.phase == engine::TouchPhase::Began) {
        input.setFocus(button, e.finger);
        if (button) button->alpha = 1;
        auto rules = std::dynamic_pointer_cast<CollisionModule>(collision_);
        if (rules) rules->settleLanding();  // a landing of the last frames counts before the tap
        if (!g.singleJump || g.countjumps <= 1) {
            if (rules) rules->jumped();
            g.countjumps += 1;
            g.stopMovement = false;
            engine::ObjectRef hero = g.hero;
            if (alive(hero) && hero->body()) {
                hero->body()->setLinearVelocity(0, 0);
                hero->body()->applyForce(0, kJumpForceY, hero->x(), hero->y());
            }
            selectOnLayers("jump");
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
        g.singleJump = true;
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
    if (!g.movementAllowed) {
        if (input.focus(e.finger) == button) input.setFocus(nullptr, e.finger);
        return true;
    }
    if (e.phase == engine::TouchPhase::Began && !throwLock_) {
        input.setFocus(button, e.finger);
        if (button) button->alpha = 1;
        data::Record game = data::read(data::RecordId::game);
        const long long throwed = data::wholeField(data::RecordId::game, game, "throwed");
        if (throwed > 0) {
            throwLock_ = true;
            game["throwed"] = throwed - 1;
            data::saveAndReadBack(data::RecordId::game, game);
            const long long left = data::wholeField(data::RecordId::game, game, "throwed");
            setText(g.througherznmbr, "x" + std::to_string(left));
            if (alive(g.througherz) && alive(g.througherznmbr))
                g.througherznmbr->setX(
                    CollisionModule::throwCountX(*g.througherz, left, g.througherznmbr->x()));
            if (bullets_ && alive(g.hero) && g.heroGroup) {
                const double dx = g.moveSide == "left" ? -50 : 50;
                bullets_->create(*g.heroGroup, g.hero->x() + dx, g.hero->y() - 50);
            }
            if (g.audiomodule) g.audiomodule->fap();
            std::weak_ptr<ControllerModuleBoss> self = weak_from_this();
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
    engine::DisplayObject* button = g.starButton.get();
    if (!g.movementAllowed) {
        if (input.focus(e.finger) == button) input.setFocus(nullptr, e.finger);
        return true;
    }
    if (e.phase == engine::TouchPhase::Began) {
        input.setFocus(button, e.finger);
        if (button) button->alpha = 0.6f;
        data::Record game = data::read(data::RecordId::game);
        const long long stars = data::wholeField(data::RecordId::game, game, "stars");
        if (stars > 0 && countdown_ == kStarIdle) {
            game["stars"] = stars - 1;
            data::saveAndReadBack(data::RecordId::game, game);
            const long long left = data::wholeField(data::RecordId::game, game, "stars");
            setText(g.starnmbr, "x" + std::to_string(left));
            if (alive(g.starnmbr) && alive(g.starButton))
                g.starnmbr->setX(
                    starCountX(left, g.starButton->x(), kStarButton, g.starnmbr->width(), g.starnmbr->x()));
            if (g.audiomodule) g.audiomodule->fap();
            g.herostar = true;
            blinking_ = true;
            for (int i = 0; i < 3; ++i) blink(i, true);
            countdown_ = kStarSeconds;
            if (!alive(g.showtime)) {
                auto t = engine::newText(g.buttonsGroup.get(), "20", "", 20, {1, 0, 0, 1});
                t->name = "showtime";
                textfit::outline(*t);
                g.showtime = t;
            }
            setText(g.showtime, std::to_string(countdown_));
            g.showtime->alpha = 1;
            placeStarCountdown(*g.showtime, *g.starButton, stars);
            std::weak_ptr<ControllerModuleBoss> self = weak_from_this();
            g.countdownFunction = [self] {
                if (auto c = self.lock()) c->countdownStep();
            };
            g.countdownFunctionTimer.cancel();
            g.countdownFunctionTimer = eng().timers().every(1000, [self](const engine::TimerEvent&) {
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

void ControllerModuleBoss::countdownStep() {
    Globals& g = G();
    countdown_ -= 1;
    setText(g.showtime, std::to_string(countdown_));
    if (countdown_ > 0) return;
    g.countdownFunctionTimer.cancel();
    g.herostar = false;
    countdown_ = kStarIdle;
    if (alive(g.showtime)) g.showtime->alpha = 0;
    stopBlinking();
}

void ControllerModuleBoss::blink(int i, bool out) {
    const Globals& g = G();
    const engine::ObjectRef layer = i == 0 ? g.hero : i == 1 ? g.heroh : g.herol;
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
    if (g.gameOverCalled && !g.bossdefeated) return;
    eachLayer([](engine::DisplayObject& l) { l.alpha = 1; });
}

// ---- destroy ---------------------------------------------------------------------------------

void ControllerModuleBoss::destroy() {
    if (destroyed_ || !created_) {
        destroyed_ = true;
        return;
    }
    destroyed_ = true;
    Globals& g = G();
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
    g.countdownFunctionTimer.cancel();
    g.moveTimer.cancel();
    g.moveTimer = {};
    jumpPush_.cancel();
    hitEndstimer_.cancel();
    for (int i = 0; i < g.roundtrapsNmbr && i < static_cast<int>(g.moveRoundTrapTimer.size()); ++i)
        g.moveRoundTrapTimer[static_cast<std::size_t>(i)].cancel();
    g.turnBirdToDynamicTimer.cancel();
    g.herostar = false;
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
    // What the globals still held of the removed arena.
    for (engine::ObjectRef* o :
         {&g.hero, &g.heroh, &g.herol, &g.jumpButton, &g.starButton, &g.starnmbr, &g.showtime, &actionButton_,
          &leftButton_, &rightButton_, &leftrightButtonSensor_})
        o->reset();
    g.moveAll = nullptr;
    g.moveButton = nullptr;
    g.keepHeroPiecesCM = nullptr;
    g.countdownFunction = nullptr;
    g.ground1.clear();
    g.bg1.clear();
    g.bg2.clear();
    g.extra1.clear();
    for (engine::GroupRef* grp : {&g.background1Group, &g.extraitemsGroup, &g.levelgfxGroup, &g.floorGroup,
                                  &g.heroGroup, &g.trapsGroup, &g.enemyGroup, &g.buttonsGroup})
        grp->reset();
}

}  // namespace game
