/*
 * Plays one level as a scene and ends it in a loss overlay, the won screen or the menu. The
 * constructor loads the modules and records, create() lets the controller fill run_ and then lays
 * the buttons, counters and hint over it, and show() starts the per-frame movement and hands the
 * two endings to run_. Two flags steer the play: the global gameActive drops during a pause, while
 * run_.gameIsActive drops once the run is lost or won. Repeated and delayed work goes through
 * scope_, so that hide() can stop it before the modules and the objects held by run_ are let go.
 */
#include "scenes/game.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/recordfields.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "libraries/textfit.h"
#include "levelformat/levelcache.h"
#include "modules/audiomodule.h"
#include "modules/avatarglue.h"
#include "modules/collisionmodule.h"
#include "modules/controllermodule.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"
#include "modules/levelbuilder.h"
#include "modules/modulesettings.h"
#include "scenes/gameover.h"
#include "scenes/menushared.h"
#include "scenes/gamewon.h"
#include "libraries/props.h"

namespace game {
namespace {

// May be null, so callers test the pointer before they play a sound.
AudioModule* sounds() { return G().audiomodule.get(); }
engine::Engine& eng() { return engine::Engine::get(); }

constexpr double kHeartW = 40, kHeartH = 35;
constexpr double kBigButton = 160;
constexpr double kHandW = 100, kHandH = 113;
constexpr const char* kHand = "graphics/gestures/handgesture04.png";

// Visits those of the three hero layers that exist, are sprites and have not been removed. A null
// layer is harmless, because the cast then yields null too.
void forEachLayer(const RunState& run, const std::function<void(engine::Sprite&)>& fn) {
    for (const engine::ObjectRef& layer : {run.hero, run.heroh, run.herol})
        if (auto* s = dynamic_cast<engine::Sprite*>(layer.get()); s && !s->removed()) fn(*s);
}

// Calls one LayerBuilder method on the three hero builders, so the layers pause and resume
// together. A builder that the cache does not deliver is skipped.
void eachBuilder(const RunState& run, void (LayerBuilder::*op)(const RunState&)) {
    auto& cache = eng().modules();
    for (const char* name : {HeroBuilder::kName, HeroBuilderH::kName, HeroBuilderL::kName})
        if (auto b = cache.require<LayerBuilder>(name)) (b.get()->*op)(run);
}

// The id serves three ends: widget id, object name and the argument handed to onRelease, where
// buttonReleased() tells the buttons apart by it. The look names two images, so "whiteButtonHome"
// needs both whiteButtonHome.png and whiteButtonHomeOver.png in graphics/ui.
engine::ButtonRef bigButton(engine::Group* parent, const std::string& id, const std::string& look,
                            std::function<void(const std::string&)> onRelease) {
    engine::ButtonOptions o;
    o.id = id;
    o.width = o.height = kBigButton;
    o.defaultFile = "graphics/ui/" + look + ".png";
    o.overFile = "graphics/ui/" + look + "Over.png";
    o.onRelease = [id, onRelease = std::move(onRelease)](const engine::TouchEvent&) { onRelease(id); };
    auto b = engine::newButton(parent, std::move(o));
    b->name = id;
    return b;
}

}  // namespace

// ---- shared by the run, won and lost screens

std::string memoryInUse() {
    // Stays 0 when the status file cannot be opened or has no VmRSS line, and the result is then
    // "0.0MB".
    double kb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream(line.substr(6)) >> kb;
            break;
        }
    // The kernel gives the figure in kB, and a megabyte counts as 1000 of them here.
    const double mb = kb / 1000;
    // Two significant digits.
    char buf[32];
    if (mb >= 10) {
        // The magnitude is the place value of the second digit. For 187.4 the logarithm's floor is
        // 2, so mag is 10, and round(18.74) * 10 gives "190MB"; for 42.3 mag is 1 and the result
        // is "42MB".
        const double mag = std::pow(10.0, std::floor(std::log10(mb)) - 1);
        std::snprintf(buf, sizeof buf, "%.0f", std::round(mb / mag) * mag);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f", mb);
    }
    return std::string(buf) + "MB";
}

// Stores both endings in the run, wrapped by the scope's guard, so code that detects a loss or a
// win needs the RunState alone and not the scene.
void defineSceneEndings(RunState& run, const engine::TimerScope& scope, std::function<void()> over,
                        std::function<void()> won) {
    run.gameOver = scope.guard(std::move(over));
    run.gameWon = scope.guard(std::move(won));
}

// The hearts stand at 30, 75 and 120 from the left edge and the coin icon at 175. Hearts are
// appended to run.hartslives from left to right, so the list must be empty beforehand or it ends
// up with more than three. The icon is returned because the caller places the coin count against
// it.
engine::ObjectRef newHeartsAndCoinIcon(RunState& run, engine::Group& hud,
                                       const std::function<void(const engine::ObjectRef&)>& fadeIn) {
    const Globals& g = G();
    const double rowY = g.top + 25;
    for (int i = 0; i < 3; ++i) {
        auto heart = engine::newImageRect(&hud, "graphics/ui/heart.png", kHeartW, kHeartH);
        heart->name = "heart" + std::to_string(i + 1);
        heart->setPosition(g.left + 30 + 45 * i, rowY);
        fadeIn(heart);
        run.hartslives.push_back(heart);
    }
    auto coinIcon = engine::newImageRect(&hud, "graphics/ui/coin.png", kHeartW, kHeartH);
    coinIcon->name = "coinicon";
    coinIcon->setPosition(g.left + 30 + 45 * 3 + 10, rowY);
    fadeIn(coinIcon);
    return coinIcon;
}

// Used for a win as well as a loss, so gameOverCalled alone does not tell which of the two ended
// the run; the scene keeps won_ for that.
void closeRun(RunState& run) {
    run.gameIsActive = false;
    run.gameOverCalled = true;
    run.movementAllowed = false;
}

// Comes back fully transparent and without a position, so the caller has to place it.
engine::ButtonRef newHiddenSettingsButton(engine::Group& parent, const std::string& font,
                                          std::function<void()> onRelease) {
    engine::ButtonOptions so;
    so.id = "settings";
    so.width = 200;
    so.height = 60;
    so.defaultFile = "graphics/menugfx/redButton.png";
    so.label = "Settings";
    so.font = font;
    so.fontSize = 18;
    so.labelColorDefault = {1, 1, 1, 1};
    so.onRelease = [fn = std::move(onRelease)](const engine::TouchEvent&) { fn(); };
    auto button = engine::newButton(&parent, std::move(so));
    button->name = "settings";
    button->alpha = 0;
    return button;
}

// The line is visible when memhide is true. It starts with the label alone; the run's show()
// appends the figure later.
engine::TextRef newMemoryText(engine::Group& view) {
    const Globals& g = G();
    auto mem = engine::newText(&view, "MemUsage: ", "", 16, {1, 1, 1, 1});
    mem->name = "memusage";
    mem->setPosition(g.cx, g.bottom - 12);
    mem->isVisible = g.memhide;
    return mem;
}

// ---- load

GameScene::GameScene()
    : game_(data::read(data::RecordId::game)),
      checks_(data::read(data::RecordId::checks)),
      level_(data::read(data::RecordId::level)) {
    auto& cache = eng().modules();
    texts_ = texts::pickTable(cache, data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
    cache.require(HeroBuilder::kName);
    cache.require(HeroBuilderH::kName);
    cache.require(HeroBuilderL::kName);

    // Physics runs from construction until the will phase of hide(), which stops it after the
    // controller has been destroyed.
    eng().physics().start();
    eng().physics().setGravity(0, 30);

    cache.require(ControllerModule::kName);
    // A level that cannot be read leads back to level select (create builds nothing). The
    // controller's load has given the level builder the level the run plays.
    auto levelBuilder = cache.require<LevelBuilder>(LevelBuilder::kName);
    // False when either the builder or its level is missing. create() and show() both test it, so
    // a failed load builds no run and starts no timers.
    levelOk_ = levelBuilder && levelBuilder->level().ok();
    cache.require(ModuleSettings::kName);
    // The level the game record names is loaded as well, and nothing of it is used; a missing
    // one only leaves a log line.
    levels::levelCache().requireLevel(
        static_cast<int>(data::wholeField(data::RecordId::game, game_, "playercurrentlevel")));
}

// Covers a scene destroyed without having been hidden. After a normal hide() this is a second
// call, which finds mover_ already 0.
GameScene::~GameScene() { cancelOwn(); }

void GameScene::cancelOwn() {
    // The destructor can run after the engine is gone, and removing the frame listener would need
    // it.
    if (!engine::Engine::exists()) return;
    scope_.cancelAll();
    losePulseTimer_.cancel();
    memoryTimer_.cancel();
    winTimer_.cancel();
    // Zero stands for no listener registered, which is the case until show() has run.
    if (mover_ != 0) eng().removeFrameListener(mover_);
    mover_ = 0;
}

// ---- create

void GameScene::create(const engine::SceneEvent&) {
    if (!levelOk_) {
        engine::log("run: level " + std::to_string(currentlevel()) + " cannot be read; back to level select");
        eng().scenes().gotoScene("scenes.levelselect", engine::SceneEffect::fade, 200);
        return;
    }
    // This has to come first: buildHud() and buildHint() read run_.buttonsGroup and
    // run_.starButton, which this scene does not set itself.
    if (auto c = eng().modules().require<ControllerModule>(ControllerModule::kName)) c->create(run_);
    buildHud();
    buildHint();
    memory_ = newMemoryText(view());
}

void GameScene::buildHud() {
    Globals& g = G();
    engine::Group* hud = run_.buttonsGroup.get();
    // Without a buttons group the controls go straight into the scene's own view.
    if (!hud) hud = &view();
    // Hides the object at once and brings it in after kHudDelayMs. The transition belongs to
    // scope_, so leaving the scene early cancels it.
    auto fadeIn = [this](const engine::ObjectRef& o) {
        o->alpha = 0;
        scope_.to(o, engine::TransitionSpec().toAlpha(1).over(kHudFadeMs).after(kHudDelayMs));
    };

    const double rowY = g.top + 25;
    const engine::ObjectRef coinIcon = newHeartsAndCoinIcon(run_, *hud, fadeIn);
    const int64_t coinCount = data::wholeField(data::RecordId::game, game_, "playerscoins");
    auto coins = engine::newText(hud, "x" + std::to_string(coinCount), fonts::kBoldItalic, 30);
    coins->name = "coincount";
    textfit::outline(*coins);
    // Its left edge on the icon's right edge; the collision rules keep the same place.
    coins->setPosition(coinIcon->x() + kHeartW / 2 + coins->width() / 2, rowY);
    fadeIn(coins);
    // The order is fixed as icon first, count second.
    run_.herolives = {coinIcon, coins};

    auto onButton = [this](const std::string& id) { buttonReleased(id); };
    engine::ButtonOptions po;
    po.id = "pause";
    po.width = po.height = 70;
    po.defaultFile = "graphics/ui/pauseButton.png";
    po.overFile = "graphics/ui/pauseButtonOver.png";
    po.onRelease = [onButton](const engine::TouchEvent&) { onButton("pause"); };
    pause_ = engine::newButton(hud, std::move(po));
    pause_->name = "pause";
    pause_->setPosition(g.right - 45, g.top + 45);
    fadeIn(pause_);

    // The pause overlay is built now and kept at alpha 0; buttonReleased() shows and hides it by
    // switching alpha, without creating anything during play.
    homePause_ = bigButton(hud, "tomenu", "whiteButtonHome", onButton);
    homePause_->setPosition(g.cx + 100, g.cy);
    homePause_->alpha = 0;
    play_ = bigButton(hud, "continue", "whiteButtonPlay", onButton);
    play_->setPosition(g.cx - 100, g.cy);
    play_->alpha = 0;

    settings_ = newHiddenSettingsButton(*hud, fonts::kBoldItalic, [this] { openSettings(); });
    // The home button reaches 80 below its centre, so at 120 below it this 60-high button leaves a
    // gap of 10.
    settings_->setPosition(homePause_->x(), homePause_->y() + kBigButton / 2 + 40);

    // The loss overlay takes the very places of the pause overlay: continue over play, and home
    // over home. The two must therefore not show together, which is why continueGame() clears
    // both.
    auto cont = bigButton(hud, "continuegame", "whiteButtonHeart", onButton);
    cont->setPosition(play_->x(), play_->y());
    cont->alpha = 0;
    run_.continuegameBtn = cont;
    auto hand = engine::newImageRect(hud, kHand, kHandW, kHandH);
    hand->name = "losehand";
    hand->anchorY = 0;  // its fingertip at the top, on the button's lower edge
    hand->setPosition(cont->x(), cont->y() + kBigButton / 2 - 10);
    hand->alpha = 0;
    loseHand_ = hand;
    auto loseHome = bigButton(hud, "menufromgame", "whiteButtonHome", onButton);
    loseHome->setPosition(homePause_->x(), homePause_->y());
    loseHome->alpha = 0;
    run_.losemenuBtn = loseHome;
}

// The hand and the text are made for every level but stay at alpha 0 outside levels 1 to 4. A
// visible hand also holds enemies and traps still, see moveEnemiesAndTraps().
void GameScene::buildHint() {
    Globals& g = G();
    engine::Group* hud = run_.buttonsGroup.get();
    if (!hud) hud = &view();
    auto hand = engine::newImageRect(hud, kHand, kHandW, kHandH);
    hand->name = "tutorialGesture";
    hand->anchorY = 0;
    hand->alpha = 0;
    auto text = engine::newText(hud, "tutorialtext", fonts::kBoldItalic, 30, {1, 1, 1, 1}, 420,
                                engine::TextAlign::Center);
    text->name = "tutorialmessagetxt";
    textfit::outline(*text);
    text->alpha = 0;
    run_.tutorialGesture = hand;
    run_.tutorialmessagetxt = text;

    const int level = currentlevel();
    if (level < 1 || level > 4) return;
    if (level == 4 && run_.starButton) {
        // Just right of and below the star button, pointing at it.
        hand->setPosition(run_.starButton->x() + run_.starButton->width() / 2 + 20,
                          run_.starButton->y() + run_.starButton->height() / 2 - 10);
    } else {
        hand->setPosition(g.left + g.acw * 0.25, g.cy - kHandH / 2);
    }
    // The level is padded to two digits, so level 3 looks up "tutorialtext03".
    char key[32];
    std::snprintf(key, sizeof key, "tutorialtext%02d", level);
    text->setText(texts_->text(key));
    // This must follow setText(), since the height depends on the wrapped text. The text is 420
    // wide, so a centre no less than 230 from the left edge keeps a margin of 20. The hand is
    // anchored at its top, hence its full height is added before the gap of 10.
    text->setPosition(std::max(hand->x(), g.left + 230), hand->y() + kHandH + 10 + text->height() / 2);
    hand->alpha = 1;
    text->alpha = 1;
    startHintPulse();
}

void GameScene::repeatGesture() { pulseHand(run_.tutorialGesture, scope_); }

// The first pulse is started directly, because the timer would otherwise leave the hand still for
// one whole interval.
void GameScene::startHintPulse() {
    repeatGesture();
    repeatGestureTimer_ = scope_.every(kPulseEveryMs, [this] { repeatGesture(); });
}

// ---- show

void GameScene::show(const engine::SceneEvent& e) {
    // Everything below waits for the did phase, so nothing moves and no ending can be reported
    // through run_ while the scene is still coming in.
    if (e.phase != engine::ScenePhase::did || !levelOk_) return;
    if (auto* a = sounds()) a->herophrase();
    applySoundSwitches(checks_, kRunSounds);
    // Taken once. The figure is appended to the text already there, so a repeating timer would
    // make the line grow.
    memoryTimer_ = scope_.after(1000, [this] {
        if (memory_) memory_->setText(memory_->text() + memoryInUse());
    });
    // The handle is kept because the listener is registered with the engine, and cancelOwn() has
    // to remove it explicitly.
    mover_ =
        eng().addFrameListener(scope_.guard([this](const engine::FrameEvent&) { moveEnemiesAndTraps(); }));
    defineSceneEndings(
        run_, scope_, [this] { gameOver(); }, [this] { gameWon(); });
}

// Runs once a frame, so speeds are distances per frame and not per second.
void GameScene::moveEnemiesAndTraps() {
    const Globals& g = G();
    // Both flags are needed: the first is false after a loss or win, the second during a pause or
    // while the settings box is open.
    if (!run_.gameIsActive || !g.gameActive) return;
    // While the tutorial hand shows, enemies and traps wait, giving the player time to read the
    // hint.
    if (run_.tutorialGesture && run_.tutorialGesture->alpha != 0) return;
    // Moving an object runs no rule, so the groups keep their children while walked, last first.
    if (run_.enemyGroup && run_.hero) {
        // Enemies further right than half a screen width ahead of the hero stay where they are
        // until he comes near.
        const double reach = run_.hero->x() + g.acw / 2;
        // An enemy a screen width beyond the screen's left edge that walks left (or stands) never
        // comes back: the scroll and its walk both take it further left, and only the hero's
        // contacts have rules. It leaves the run, so its body no longer costs a step and a
        // broad-phase move every frame. One walking right may outrun the scroll: it stays.
        const double gone = g.left - g.acw;
        const auto& enemies = run_.enemyGroup->children();
        passed_.clear();
        for (std::size_t i = enemies.size(); i-- > 0;) {
            engine::DisplayObject& e = *enemies[i];
            if (e.x() >= reach) continue;
            const double speed = e.getNum(prop::speed);
            if (retirePassed_ && speed <= 0 && e.x() + e.width() < gone) passed_.push_back(enemies[i]);
            else e.setX(e.x() + speed);
        }
        // Removal waits until the walk is over, because it changes the very list of children that
        // the loop above indexes.
        for (const engine::ObjectRef& e : passed_) e->removeSelf();
        // Drops the references as well; otherwise the removed enemies would be kept alive until
        // the next frame's walk.
        passed_.clear();
    }
    if (run_.trapsGroup) {
        const auto& traps = run_.trapsGroup->children();
        const engine::DisplayObject* last = traps.empty() ? nullptr : traps.back().get();
        // The vertical spikes are picked out again only when the number of traps or the last one
        // has changed, which spares comparing type strings for all traps in every frame.
        if (traps.size() != trapsNoted_ || last != lastTrapNoted_) {
            trapsNoted_ = traps.size();
            lastTrapNoted_ = last;
            upAndDown_.clear();
            for (std::size_t i = traps.size(); i-- > 0;)
                if (traps[i]->type == "spikevertical") upAndDown_.push_back(traps[i]);
        }
        for (const engine::ObjectRef& trap : upAndDown_) {
            engine::DisplayObject& t = *trap;
            if (t.removed()) continue;
            // Direction 1 moves down and -1 up. A spike 60 high turns down once y is 60 or less
            // and up once y is 580 or more; between the two it keeps its direction. One without
            // properties starts upwards at 5 a frame.
            if (t.y() <= t.height()) t.num[prop::direction] = 1;
            else if (t.y() >= 640 - t.height()) t.num[prop::direction] = -1;
            t.setY(t.y() + t.getNum(prop::direction, -1) * t.getNum(prop::speed, 5));
        }
    }
}

// ---- buttons

void GameScene::buttonReleased(const std::string& id) {
    // The click sounds for any button, even when the press is then ignored.
    if (auto* a = sounds()) a->clicksound();
    Globals& g = G();
    // Because gameActive is also false after a loss, the pause button does nothing while the loss
    // overlay is up.
    if (id == "pause") {
        // Once the level is won the run no longer pauses (the won screen needs `gameActive`).
        if (!g.gameActive || won_) return;
        g.gameActive = false;
        eng().transitions().cancelAll(*pause_);  // a press during its fade-in: it stays hidden
        pause_->alpha = 0;
        play_->alpha = 1;
        homePause_->alpha = 1;
        eachBuilder(run_, &LayerBuilder::pauseanimation);
    } else if (id == "continue") {
        // After a win gameWon() has already cleared the overlay and the change to the won screen
        // is pending, so a late press must not alter the state.
        if (won_) return;
        g.gameActive = true;
        pause_->alpha = 1;
        play_->alpha = 0;
        homePause_->alpha = 0;
        eachBuilder(run_, &LayerBuilder::playanimation);
    } else if (id == "continuegame") {
        continueGame();
    } else if (id == "tomenu" || id == "menufromgame") {
        if (id == "tomenu" && won_) return;
        goHome();
    }
}

// home_ lets this happen once, so a second tap during the fade does not request the menu again.
// The globals outlive the scene: gameActive, false after a pause or loss, is set back to true, and
// bossstage is cleared.
void GameScene::goHome() {
    if (home_) return;
    home_ = true;
    Globals& g = G();
    g.gameActive = true;
    g.bossstage = false;
    eng().scenes().gotoScene("scenes.menu", engine::SceneEffect::fade, 200);
}

// Ignored while the game is already paused. Clearing gameActive before the box opens stops the
// movement behind it.
void GameScene::openSettings() {
    Globals& g = G();
    if (!g.gameActive) return;
    if (auto* a = sounds()) a->clicksound();
    g.gameActive = false;
    if (auto box = eng().modules().require<ModuleSettings>(ModuleSettings::kName)) box->setbox();
}

// ---- losing and continuing

void GameScene::gameOver() {
    if (auto* a = sounds()) a->heroouch();
    Globals& g = G();
    g.gameActive = false;
    closeRun(run_);
    // Counts the losses of this scene and is not reset by continueGame(), so it also limits how
    // often the player can go on.
    ++losses_;
    forEachLayer(run_, [](engine::Sprite& s) {
        s.setSequence("herolose");
        s.play();
    });
    // One overlay per loss, whichever layer's fade ends first.
    auto shown = std::make_shared<bool>(false);
    // Captured by value to tell this loss from a later one. If the player continues and loses
    // again, losses_ is 2 while a delayed callback of the first loss still holds 1, and it then
    // shows nothing.
    const int loss = losses_;
    for (const engine::ObjectRef& layer : {run_.hero, run_.heroh, run_.herol}) {
        if (!layer) continue;
        scope_.to(layer, engine::TransitionSpec()
                             .toAlpha(0)
                             .over(kLoseFadeMs)
                             .then([this, shown, loss](engine::DisplayObject&) {
                                 // The layers fade in parallel and each reports its own end; the
                                 // shared flag lets the first one through and turns the others
                                 // away.
                                 if (*shown) return;
                                 *shown = true;
                                 scope_.after(kLoseOverlayDelayMs, [this, loss] {
                                     // The run may have been resumed or won during the delay, and
                                     // the overlay must then stay hidden. A win sets
                                     // gameOverCalled too, so won_ needs its own test.
                                     if (loss != losses_ || !run_.gameOverCalled || won_) return;
                                     const Globals& gg = G();
                                     // Continuing is offered up to and including loss number
                                     // kContinues. After that the home button appears alone, moved
                                     // to the centre of the screen.
                                     if (losses_ <= kContinues) {
                                         if (run_.continuegameBtn) run_.continuegameBtn->alpha = 1;
                                         if (run_.losemenuBtn) run_.losemenuBtn->alpha = 1;
                                         loseHand_->alpha = 1;
                                         startLosePulse();
                                     } else if (run_.losemenuBtn) {
                                         run_.losemenuBtn->alpha = 1;
                                         run_.losemenuBtn->setPosition(gg.cx, gg.cy);
                                     }
                                 });
                             }));
    }
}

// Cancels the timer of an earlier loss first, so that two pulses never run on the hand together.
// The latest pulse is kept in losePulse_ for continueGame() to stop.
void GameScene::startLosePulse() {
    losePulseTimer_.cancel();
    losePulse_ = pulseHand(loseHand_, scope_);
    losePulseTimer_ = scope_.every(kPulseEveryMs, [this] { losePulse_ = pulseHand(loseHand_, scope_); });
}

void GameScene::continueGame() {
    Globals& g = G();
    if (run_.continuegameBtn) run_.continuegameBtn->alpha = 0;
    loseHand_->alpha = 0;
    if (run_.losemenuBtn) run_.losemenuBtn->alpha = 0;
    // The timer goes before the pulse it repeats, so that no new pulse follows the one being
    // stopped.
    losePulseTimer_.cancel();
    losePulse_.cancel();
    // The player goes on with all hearts: besides being shown again, each one loses its mark as
    // lost, or it would look full and still count as spent.
    for (const engine::ObjectRef& h : run_.hartslives)
        if (h) {
            h->alpha = 1;
            h->num.erase(prop::lost);
        }
    // Undoes what gameOver() and closeRun() set; all four flags are needed for the run to move
    // again.
    g.gameActive = true;
    run_.gameIsActive = true;
    run_.gameOverCalled = false;
    run_.movementAllowed = true;
    // A loss during a pause: the run goes on unpaused, so the pause overlay goes too.
    play_->alpha = 0;
    homePause_->alpha = 0;
    pause_->alpha = 1;
    forEachLayer(run_, [](engine::Sprite& s) {
        s.setSequence("run");
        s.play();
    });
    for (const engine::ObjectRef& layer : {run_.hero, run_.heroh, run_.herol})
        if (layer) {
            eng().transitions().cancelAll(*layer);  // the loss's fade, should it still run
            // Fades in from whatever alpha the loss had reached, so continuing early causes no
            // jump.
            scope_.to(layer, engine::TransitionSpec().toAlpha(1).over(kLoseFadeMs));
        }
}

// ---- winning

void GameScene::gameWon() {
    if (auto* a = sounds()) a->herowin();
    Globals& g = G();
    // From here on pause, continue and the pause overlay's home button are ignored, and a loss
    // overlay still on its way stays hidden.
    won_ = true;
    closeRun(run_);
    // Stops the run's movement timer as well, which closing the run by its flags does not do.
    run_.moveTimer.cancel();
    run_.moveTimer = {};
    if (auto* top = dynamic_cast<engine::Sprite*>(run_.hero.get())) {
        top->setSequence("stand");
        top->play();
    }
    // A win during a pause ends the pause: the overlay goes, and the won screen opens live.
    if (!g.gameActive) {
        g.gameActive = true;
        play_->alpha = 0;
        homePause_->alpha = 0;
        pause_->alpha = 1;
        eachBuilder(run_, &LayerBuilder::playanimation);
    }

    const int current = static_cast<int>(data::wholeField(data::RecordId::level, level_, "currentlevel"));
    // Progress only ever rises. Winning level 8 with 7 completed stores 8; replaying level 3 with
    // 7 completed writes nothing.
    if (current > data::wholeField(data::RecordId::level, level_, "completedlevel")) {
        level_["completedlevel"] = current;
        data::saveAndReadBack(data::RecordId::level, level_);
    }
    // The callback captures nothing of the scene. It sets gameActive again because the flag may
    // have been cleared during the delay, for instance by opening the settings.
    winTimer_ = scope_.after(kWinDelayMs, [] {
        G().gameActive = true;
        eng().scenes().gotoScene(GameWonScene::kName, engine::SceneEffect::slideLeft, 400);
    });
}

// ---- hide

void GameScene::hide(const engine::SceneEvent& e) {
    auto& cache = eng().modules();
    if (e.phase == engine::ScenePhase::will) {
        // This comes first, so that no timer, transition or frame listener reaches the builders
        // and objects taken down below.
        cancelOwn();
        dropHeroBuilders(cache);
        // Without this test, require() would load the controller afresh merely to destroy it.
        // destroy() must come before drop(), while the module is still in the cache.
        if (cache.isLoaded(ControllerModule::kName))
            if (auto c = cache.require<ControllerModule>(ControllerModule::kName)) c->destroy();
        cache.drop(ControllerModule::kName);
        eng().physics().stop();
        // run_ shares ownership of these objects, so its references are released here and do not
        // keep them alive past the run.
        run_.hartslives.clear();
        run_.herolives.clear();
        run_.continuegameBtn.reset();
        run_.losemenuBtn.reset();
        run_.tutorialGesture.reset();
        run_.tutorialmessagetxt.reset();
    } else if (e.phase == engine::ScenePhase::did) {
        if (auto* a = sounds()) a->stopeffects();
        // Removing the scene means that the next run is constructed anew, reading the records
        // again and starting with losses_, won_ and home_ at their initial values. Nothing of the
        // scene is used after this call.
        eng().scenes().removeScene(kName);
    }
}

}  // namespace game
