/*
 * Runs the boss fight from load to teardown, with run_ as the state that the scene, the controller
 * and the boss builder share. The constructor loads the modules, create has them fill the arena
 * around the heads-up display, and show starts the patrol and hands out the two endings. An ending
 * closes the run and schedules the change of scene through scope_. Hide undoes this in its will
 * phase, so that no timer, listener or callback still reaches the scene, and removes the scene in
 * its did phase.
 */
#include "scenes/boss1.h"

#include "data/bossesinfo.h"
#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/physics.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "libraries/textfit.h"
#include "modules/audiomodule.h"
#include "modules/bossbuilder.h"
#include "modules/collisionmodule.h"
#include "modules/controllermoduleboss.h"
#include "modules/levelbuilder.h"
#include "modules/modulesettings.h"
#include "scenes/game.h"
#include "scenes/gameover.h"
#include "scenes/gamewon.h"
#include "libraries/props.h"

namespace game {

namespace {

engine::Engine& eng() { return engine::Engine::get(); }
// Null when there is no audio module, which is why callers test the pointer before each sound.
AudioModule* sounds() { return G().audiomodule.get(); }
constexpr engine::Color kBlack{0, 0, 0, 1};

// A reference can outlive the object's place on screen, so being non-null is not enough.
bool alive(const engine::ObjectRef& o) { return o && !o->removed(); }

// A count's x right of its icon, further right the more digits it has.
double countX(const engine::ObjectRef& icon, long long n, const engine::ObjectRef& text) {
    return CollisionModule::throwCountX(*icon, n, text->x());
}

}  // namespace

// ---- load ------------------------------------------------------------------------------------

Boss1Scene::Boss1Scene()
    : game_(data::read(data::RecordId::game)), checks_(data::read(data::RecordId::checks)) {
    // Started here and stopped in the will phase of hide, so the physics world runs only around
    // this stage.
    eng().physics().start();
    eng().physics().setGravity(0, 30);
    // The fight's run state starts fresh with the scene; the arena's own flag here.
    Globals& g = G();
    g.bossdefeated = false;
    // A developer's pick (--boss N) stands in for currentlevel while the stage loads: boss N,
    // in the arena of its level with that level's enemies and traps.
    CurrentLevelOverride pick(data::levelForBoss(g.developerboss));
    auto& cache = eng().modules();
    cache.require(ControllerModuleBoss::kName);
    cache.require(ModuleSettings::kName);
    cache.require(BossBuilder::kName);
}

// The engine may already be gone when the scene is destroyed at exit, so it is asked for only if
// it exists. After a normal hide patrol_ is 0 and nothing is removed twice.
Boss1Scene::~Boss1Scene() {
    if (!engine::Engine::exists()) return;
    if (patrol_ != 0) eng().removeFrameListener(patrol_);
}

// ---- create ----------------------------------------------------------------------------------

void Boss1Scene::create(const engine::SceneEvent&) {
    auto& cache = eng().modules();
    // The controller goes first because buildHud and the boss builder both look up
    // run_.buttonsGroup afterwards. Without that group the display falls back to the scene's own
    // view and no boss is created.
    if (auto c = cache.require<ControllerModuleBoss>(ControllerModuleBoss::kName)) c->create(run_);
    buildHud();
    Globals& g = G();
    if (auto b = cache.require<BossBuilder>(BossBuilder::kName); b && run_.buttonsGroup) {
        b->create(run_, *run_.buttonsGroup, g.cx, g.cy);
        b->bossAI();
    }
}

void Boss1Scene::buildHud() {
    Globals& g = G();
    engine::Group* hud = run_.buttonsGroup ? run_.buttonsGroup.get() : &view();
    // Keeps an object invisible for 1000 ms, then fades it in over 100 ms. Going through scope_
    // lets hide cancel a fade that is still waiting.
    auto fadeIn = [this](const engine::ObjectRef& o) {
        o->alpha = 0;
        scope_.to(o, engine::TransitionSpec().toAlpha(1).over(100).after(1000));
    };
    const double rowY = g.top + 25;
    const engine::ObjectRef coinIcon = newHeartsAndCoinIcon(run_, *hud, fadeIn);
    const long long coins = data::wholeField(data::RecordId::game, game_, "playerscoins");
    auto coinText = engine::newText(hud, "x" + std::to_string(coins), fonts::kBoldItalic, 30, kBlack);
    coinText->name = "coincount";
    textfit::outline(*coinText);
    // Positioned before countX is called, since countX reads the text's current x.
    coinText->setPosition(coinIcon->x(), rowY);
    // Half the width is added so that a longer number grows to the right, away from the icon. The
    // text must already hold its digits for the width to be right.
    coinText->setX(countX(coinIcon, coins, coinText) + coinText->width() / 2);
    fadeIn(coinText);
    // In this scene the list holds the coin icon and the coin count.
    run_.herolives = {coinIcon, coinText};

    auto throwIcon = engine::newImageRect(hud, "graphics/ui/throwed.png", 40, 40);
    throwIcon->name = "througherz";
    // With the coin count centred at 100 and 50 wide, its right edge is 125 and the icon's centre
    // 165. The 40-point icon then starts at 145, which leaves a gap of 20.
    throwIcon->setPosition(coinText->x() + coinText->width() / 2 + 40, rowY);
    fadeIn(throwIcon);
    run_.througherz = throwIcon;
    const long long throws = data::wholeField(data::RecordId::game, game_, "throwed");
    auto throwText = engine::newText(hud, "x" + std::to_string(throws), fonts::kBoldItalic, 30, kBlack);
    throwText->name = "througherznmbr";
    textfit::outline(*throwText);
    throwText->setPosition(throwIcon->x(), rowY);
    throwText->setX(countX(throwIcon, throws, throwText));
    fadeIn(throwText);
    run_.througherznmbr = throwText;

    // The arena holds no fragments: the never-shown count stays at 0.
    auto fragments = engine::newText(hud, "0 / 6", fonts::kBoldItalic, 30, kBlack);
    fragments->name = "fragmentstxt";
    textfit::outline(*fragments);
    fragments->setPosition(g.cx, rowY);
    fragments->alpha = 0;
    fragmentstxt_ = fragments;

    engine::ButtonOptions ho;
    ho.id = "tomenu";
    ho.width = ho.height = 70;
    ho.defaultFile = "graphics/ui/pauseButton.png";
    ho.onRelease = scope_.guard([this](const engine::TouchEvent&) {
        // The button does nothing while gameActive is off, which includes the time after the
        // settings button has cleared it. leaving_ keeps a second tap from starting another change
        // of scene.
        if (!G().gameActive || leaving_) return;
        leaving_ = true;
        if (auto* a = sounds()) a->clicksound();
        G().bossstage = false;
        eng().scenes().gotoScene("scenes.menu", engine::SceneEffect::fade, 200);
    });
    home_ = engine::newButton(hud, std::move(ho));
    home_->name = "tomenu";
    home_->setPosition(g.right - 60, g.top + 60);
    fadeIn(home_);

    engine::ButtonOptions so;
    so.id = "settings";
    so.width = 200;
    so.height = 60;
    so.defaultFile = "graphics/menugfx/redButton.png";
    so.label = "Settings";
    so.font = fonts::kBoldItalic;
    so.fontSize = 18;
    so.onRelease = scope_.guard([](const engine::TouchEvent&) {
        if (!G().gameActive) return;
        if (auto* a = sounds()) a->clicksound();
        // Cleared before the box opens, so further taps on this button or on home are ignored from
        // here on.
        G().gameActive = false;
        if (auto box = eng().modules().require<ModuleSettings>(ModuleSettings::kName)) box->setbox();
    });
    settings_ = engine::newButton(hud, std::move(so));
    settings_->name = "settings";
    settings_->setPosition(home_->x(), home_->y() + 60 + 35);
    settings_->alpha = 0;

    // Never shown: the elapsed time and the bottom bar with its caption.
    auto elapsed = engine::newText(hud, "0", fonts::kBoldItalic, 20, kBlack);
    elapsed->setPosition(g.left + 80, rowY + 40);
    elapsed->alpha = 0;
    auto bar = engine::newRect(hud, g.acw, 128);
    bar->fill = kBlack;
    bar->setPosition(g.cx, g.bottom - 64);
    bar->alpha = 0;
    auto caption = engine::newText(hud, "", fonts::kBoldItalic, 20);
    caption->setPosition(g.cx, g.bottom - 64);
    caption->alpha = 0;
}

// ---- show ------------------------------------------------------------------------------------

void Boss1Scene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    if (auto* a = sounds()) a->levelmusic();
    applySoundSwitches(checks_, kRunSounds);
    // The id is kept because hide and the destructor need it to take the listener off again.
    patrol_ = eng().addFrameListener(scope_.guard([this](const engine::FrameEvent&) { patrol(); }));
    // These callbacks capture this scene, so hide sets run_.gameOver and run_.gameWon back to null
    // before the scene goes away.
    defineSceneEndings(
        run_, scope_, [this] { gameOver(); }, [this] { gameWon(); });
}

// Called each frame; moves each enemy by its own speed and turns it round at the end of its beat.
// Speed is therefore points per frame, not per second.
void Boss1Scene::patrol() {
    if (!run_.gameIsActive || !run_.enemyGroup) return;
    // A copy of the list, so the loop does not depend on the group staying unchanged; enemies
    // already removed are skipped.
    const auto enemies = run_.enemyGroup->children();
    for (auto it = enemies.rbegin(); it != enemies.rend(); ++it) {
        engine::DisplayObject& en = **it;
        if (en.removed()) continue;
        const double speed = en.getNum(prop::speed);
        en.setX(en.x() + speed);
        en.num[prop::travelled] = en.getNum(prop::travelled) + speed;
        const double allowed = en.getNum(prop::allowedMovement);
        // Both signs are tested because travelled counts down while the enemy walks left. With
        // speed 2 and allowedMovement 100 it turns after 50 frames, restarts the count at 0 and
        // walks back until -100, which is its starting point.
        if (en.num[prop::travelled] >= allowed || en.num[prop::travelled] <= -allowed) {
            en.num[prop::speed] = -speed;
            en.xScale = -en.xScale;
            en.num[prop::travelled] = 0;
        }
    }
}

// ---- the end of a fight ----------------------------------------------------------------------

void Boss1Scene::gameOver() {
    if (auto* a = sounds()) a->aretrompeta();
    closeRun(run_);
    run_.moveTimer.cancel();
    run_.moveTimer = {};
    // Up to three sprites fade and each has its own completion callback. The shared flag lets the
    // first one to finish schedule the slide and makes the others do nothing.
    auto started = std::make_shared<bool>(false);
    for (const engine::ObjectRef& layer : {run_.hero, run_.heroh, run_.herol}) {
        // Null for a missing or removed layer and for one that is not a sprite; such a layer is
        // skipped.
        auto* s = alive(layer) ? dynamic_cast<engine::Sprite*>(layer.get()) : nullptr;
        if (!s) continue;
        eng().transitions().cancelAll(*s);  // a star's blinking gives way to the fade
        s->setSequence("herolose");
        s->play();
        scope_.to(layer, engine::TransitionSpec()
                             .toAlpha(0)
                             .over(kLoseFadeMs)
                             .then([this, started](engine::DisplayObject&) {
                                 if (*started) return;
                                 *started = true;
                                 // Counted from the end of the fade, so the slide starts 1000 +
                                 // 1400 = 2400 ms after the loss. Hiding the scene earlier cancels
                                 // it with the rest of scope_.
                                 change_ = scope_.after(kLoseDelayMs, [] {
                                     eng().scenes().gotoScene(GameOverScene::kName,
                                                              engine::SceneEffect::slideLeft, kSlideMs);
                                 });
                             }));
    }
}

// Ends the fight as won. Nothing fades here, so a single timer leads on and no shared flag is
// needed.
void Boss1Scene::gameWon() {
    if (auto* a = sounds()) a->aplafapvoice();
    closeRun(run_);
    run_.moveTimer.cancel();
    run_.moveTimer = {};
    for (const engine::ObjectRef& layer : {run_.hero, run_.heroh, run_.herol})
        if (auto* s = alive(layer) ? dynamic_cast<engine::Sprite*>(layer.get()) : nullptr) {
            s->setSequence("stand");
            s->play();
        }
    change_ = scope_.after(kWinDelayMs, [] {
        eng().scenes().gotoScene(GameWonScene::kName, engine::SceneEffect::slideLeft, kSlideMs);
    });
}

// ---- hide ------------------------------------------------------------------------------------

void Boss1Scene::hide(const engine::SceneEvent& e) {
    auto& cache = eng().modules();
    if (e.phase == engine::ScenePhase::will) {
        // The patrol goes first because it walks run_.enemyGroup, which belongs to the arena taken
        // down next. Setting the id to 0 tells the destructor there is nothing left to remove.
        if (patrol_ != 0) eng().removeFrameListener(patrol_);
        patrol_ = 0;
        // Asked first because require would load an absent module only to destroy it.
        if (cache.isLoaded(ControllerModuleBoss::kName))
            if (auto c = cache.require<ControllerModuleBoss>(ControllerModuleBoss::kName)) c->destroy();
        if (cache.isLoaded(BossBuilder::kName))
            if (auto b = cache.require<BossBuilder>(BossBuilder::kName)) b->removebossgtm();
        // Dropped from the cache so that the next entry's constructor loads both anew, for the
        // level current at that time.
        cache.drop(ControllerModuleBoss::kName);
        cache.drop(BossBuilder::kName);
        eng().physics().stop();
        // Cancels the waiting fades and the pending change of scene, and retires the guarded
        // button and frame callbacks.
        scope_.cancelAll();
        // The references in run_ are released so that it does not hold on to parts of the display.
        run_.hartslives.clear();
        run_.herolives.clear();
        run_.througherz.reset();
        run_.througherznmbr.reset();
        fragmentstxt_.reset();
        run_.gameOver = nullptr;
        run_.gameWon = nullptr;
    } else if (e.phase == engine::ScenePhase::did) {
        // Left to the did phase, so sound goes on while the transition runs. Removing the scene
        // comes last, since nothing here may use the scene after it.
        if (auto* a = sounds()) a->stopall();
        eng().scenes().removeScene(kName);
    }
}

}  // namespace game
