/*
 * Advances the saved progress, then shows which level was won and leads on to the next one. The
 * constructor does the saving and keeps the advanced record in `level_`; title, last-level test
 * and button target are all worked out from that copy, where the level won is `currentlevel` minus
 * one. create builds the screen and starts the pulsing hand, whose timer and transition are
 * stopped as soon as hiding begins. The button works once per scene object, and not while
 * `gameActive` is false.
 */
#include "scenes/gamewon.h"

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "libraries/textfit.h"
#include "scenes/menushared.h"
#include "modules/audiomodule.h"
#include "modules/modulesettings.h"
#include "scenes/game.h"

namespace game {
namespace {

AudioModule* sounds() { return G().audiomodule.get(); }
engine::Engine& eng() { return engine::Engine::get(); }

// Two menu pictures side by side, standing on the bottom edge, and the window at the top centre.
engine::ObjectRef backgroundAndWindow(engine::Group& v, double windowY) {
    const Globals& g = G();
    addMenuPicturesFromLeft(v);
    auto window = engine::newImageRect(&v, "graphics/menugfx/window01.png", 450, 200);
    window->name = "window";
    window->setPosition(g.cx, windowY);
    window->contentInsets = textfit::kWindow;
    return window;
}

}  // namespace

// Constructing the scene has a lasting effect: every construction counts as a win and moves the
// saved level on by one. It must therefore happen once per level won, and not merely to look at
// the screen.
GameWonScene::GameWonScene()
    : level_(data::read(data::RecordId::level)), checks_(data::read(data::RecordId::checks)) {
    texts_ = texts::pickTable(eng().modules(),
                              data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
    // The progress: the level just won is completed, the next one becomes current. A value past
    // the last level (nothing leads here with one) changes nothing.
    if (data::wholeField(data::RecordId::level, level_, "currentlevel") <= G().maxavailablelevels) {
        data::Record r = data::read(data::RecordId::level);
        const int current = static_cast<int>(data::wholeField(data::RecordId::level, r, "currentlevel"));
        // `completedlevel` never goes down. Winning level 3 with 2 completed stores 3 and makes 4
        // current; replaying level 2 with 5 completed leaves the 5 and makes 3 current.
        if (current >= data::wholeField(data::RecordId::level, r, "completedlevel"))
            r["completedlevel"] = current;
        r["currentlevel"] = current + 1;
        data::saveAndReadBack(data::RecordId::level, r);
        // `levelWon()` subtracts one from this copy, so it needs the advanced record. With the old
        // one, the title after level 3 would name level 2.
        level_ = r;
    }
    pressed_ = false;
}

GameWonScene::~GameWonScene() {
    // For a scene that ends without hiding; skipped when the engine has gone first.
    if (engine::Engine::exists()) pulseTimer_.cancel();
}

// Both conditions are needed. With 10 levels, winning the tenth gives completed 10 and current 11,
// so the level won is 10 and this is true. Replaying level 4 later still finds completed 10, but
// the level won is 4.
bool GameWonScene::lastLevelWon() const {
    const int last = G().maxavailablelevels;
    return data::wholeField(data::RecordId::level, level_, "completedlevel") == last && levelWon() == last;
}

void GameWonScene::create(const engine::SceneEvent&) {
    const Globals& g = G();
    engine::Group& v = view();
    const double windowY = g.top + 115;
    const engine::ObjectRef window = backgroundAndWindow(v, windowY);

    title_ = engine::newText(
        &v, texts_->text("gamewon01") + std::to_string(levelWon()) + texts_->text("gamewon02"),
        fonts::kBoldItalic, 30, {1, 1, 1, 1});
    title_->name = "gamewontitle";
    title_->setPosition(g.cx, windowY);
    textfit::holdIn(*title_, window);
    // Both texts are built at the same spot and alpha decides which one is seen. The wrap width is
    // about 409 points, which keeps the longer text inside the 450 point window.
    completed_ = engine::newText(&v, texts_->text("gamewonandcompleted"), fonts::kBoldItalic, 36,
                                 {1, 1, 1, 1}, 450 / 1.1, engine::TextAlign::Center);
    completed_->name = "gamewoncompleted";
    completed_->setPosition(g.cx, windowY);
    textfit::holdIn(*completed_, window);
    completed_->alpha = 0;
    if (lastLevelWon()) {
        title_->alpha = 0;
        completed_->alpha = 1;
    }

    engine::ButtonOptions no;
    no.id = "nextlevel";
    no.width = no.height = 160;
    no.defaultFile = "graphics/ui/whiteButtonPlay.png";
    no.overFile = "graphics/ui/whiteButtonPlayOver.png";
    no.onRelease = [this](const engine::TouchEvent&) { nextLevel(); };
    next_ = engine::newButton(&v, std::move(no));
    next_->name = "nextlevel";
    next_->setPosition(g.cx, g.cy);

    settings_ = newHiddenSettingsButton(v, "", [this] { openSettings(); });
    settings_->setPosition(g.right - 110, g.top + 40);

    auto hand = engine::newImageRect(&v, "graphics/gestures/handgesture04.png", 100, 113);
    hand->name = "hand";
    hand->anchorY = 0;  // the fingertip on the button's lower edge
    // With `anchorY` 0 this is the picture's top edge. The button reaches 80 below its centre, so
    // the fingertip overlaps it by 10.
    hand->setPosition(next_->x(), next_->y() + 80 - 10);
    hand_ = hand;
    // The first pulse starts at once; the timer would otherwise leave the hand still for 2.5
    // seconds.
    pulseHand(hand_);
    engine::TimerOptions o;
    o.iterations = 0;
    o.target = hand_;
    engine::WeakObject weakHand = hand_;
    pulseTimer_ = eng().timers().start(
        2500, [weakHand](const engine::TimerEvent&) { pulseHand(weakHand.lock()); }, o);

    newMemoryText(v);
}

void GameWonScene::show(const engine::SceneEvent& e) {
    if (e.phase == engine::ScenePhase::did) applySoundSwitches(checks_, kRunSounds);
}

void GameWonScene::nextLevel() {
    if (!G().gameActive || pressed_) return;
    // Set before the scene change is asked for, so a second press during the fade neither clicks
    // nor asks again. It is not cleared here, because the scene is removed once hidden.
    pressed_ = true;
    if (auto* a = sounds()) a->clicksound();
    // The run scene plays the saved `currentlevel`, which already names the next level. After the
    // last level that number is past the end, so the way leads to the menu instead.
    if (levelWon() < G().maxavailablelevels)
        eng().scenes().gotoScene("scenes.game", engine::SceneEffect::fade, 100);
    else eng().scenes().gotoScene("scenes.menu", engine::SceneEffect::fade, 100);
}

void GameWonScene::openSettings() {
    Globals& g = G();
    if (!g.gameActive) return;
    if (auto* a = sounds()) a->clicksound();
    // From here `nextLevel` and this handler return early until the flag is set again.
    g.gameActive = false;
    if (auto box = eng().modules().require<ModuleSettings>(ModuleSettings::kName)) box->setbox();
}

void GameWonScene::hide(const engine::SceneEvent& e) {
    if (e.phase == engine::ScenePhase::will) {
        // Both have to go: the timer would start further pulses, and the cancel below ends the one
        // under way. `hand_` is null if create never ran.
        pulseTimer_.cancel();
        if (hand_) eng().transitions().cancelAll(*hand_);
    } else if (e.phase == engine::ScenePhase::did) {
        if (auto* a = sounds()) a->stopeffects();
        eng().scenes().removeScene(kName);
    }
}

}  // namespace game
