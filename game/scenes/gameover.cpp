/*
 * Lays out the lost screen from the top down, plays its track while it shows and turns a button
 * release into a scene change. The constructor reads the settings and picks the text table that
 * create needs for the title; create also loads the sounds that show and the handlers play later.
 * Retry, level select and menu share one handler, which picks the target scene from the button's
 * id. Every handler tests the shared `gameActive` flag, which opening the settings clears. Hiding
 * undoes show in two phases: the memory timer first, then the music and the scene itself.
 */
#include "scenes/gameover.h"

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

engine::Engine& eng() { return engine::Engine::get(); }

// Gives the release handler the button's own id, so one function can serve several buttons. The id
// is captured by copy, which lets the handler outlive the caller's string.
engine::ButtonRef greenButton(engine::Group& v, const std::string& id, const std::string& label,
                              std::function<void(const std::string&)> onRelease) {
    engine::ButtonOptions o;
    o.id = id;
    o.width = 250;
    o.height = 77;
    o.defaultFile = "graphics/menugfx/greenButton.png";
    // The same Greek labels in both languages.
    o.label = label;
    o.font = fonts::kBoldItalic;
    o.fontSize = 40;
    o.labelColorDefault = {1, 1, 1, 1};
    o.labelColorOver = {1, 1, 1, 0.6f};
    o.onRelease = [id, onRelease = std::move(onRelease)](const engine::TouchEvent&) { onRelease(id); };
    // `o` is moved from here on, so the name below comes from `id` and not from `o.id`.
    auto b = engine::newButton(&v, std::move(o));
    b->name = id;
    return b;
}

}  // namespace

// `checks_` has to be read in the initialiser list, since the language for the text table is taken
// from it.
GameOverScene::GameOverScene() : checks_(data::read(data::RecordId::checks)) {
    texts_ = texts::pickTable(eng().modules(),
                              data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
    G().bossstage = false;  // the next run is built in its level's own theme
}

GameOverScene::~GameOverScene() {
    // The cancel covers a scene that ends without hiding, and is skipped when the engine has
    // already gone.
    if (engine::Engine::exists()) memoryTimer_.cancel();
}

// Null for an unknown id, and for the known ones until create has run.
engine::ButtonRef GameOverScene::button(const std::string& id) const {
    if (id == "repeatlevel") return retry_;
    if (id == "movetoLevels") return levels_;
    if (id == "movetoMenu") return menu_;
    return nullptr;
}

void GameOverScene::create(const engine::SceneEvent&) {
    const Globals& g = G();
    engine::Group& v = view();
    addMenuPicturesFromLeft(v);
    const double windowY = g.top + 110;
    auto window = engine::newImageRect(&v, "graphics/menugfx/window01.png", 450, 200);
    window->name = "window";
    window->setPosition(g.cx, windowY);
    title_ = engine::newText(&v, texts_->text("gameoveroops"), fonts::kBoldItalic, 30, {1, 1, 1, 1});
    title_->name = "gameovertitle";
    title_->setPosition(g.cx, windowY);
    window->contentInsets = textfit::kWindow;
    textfit::holdIn(*title_, window);

    auto onButton = [this](const std::string& id) { buttonReleased(id); };
    engine::ButtonOptions ro;
    ro.id = "repeatlevel";
    ro.width = ro.height = 160;
    ro.defaultFile = "graphics/ui/whiteButtonPlay.png";
    ro.overFile = "graphics/ui/whiteButtonPlayOver.png";
    ro.onRelease = [onButton](const engine::TouchEvent&) { onButton("repeatlevel"); };
    retry_ = engine::newButton(&v, std::move(ro));
    retry_->name = "repeatlevel";
    // Half the window, a gap of 10 and half the button. With `g.top` at 0 the centres are: window
    // 110, retry 300, level select 428.5, menu 515.5. Each position builds on the one before, so
    // moving the window moves the whole column.
    retry_->setPosition(g.cx, windowY + 100 + 10 + 80);
    levels_ = greenButton(v, "movetoLevels", "Άλλη πίστα!", onButton);
    levels_->setPosition(g.cx, retry_->y() + 80 + 10 + 38.5);
    menu_ = greenButton(v, "movetoMenu", "Μενού!", onButton);
    menu_->setPosition(g.cx, levels_->y() + 77 + 10);

    settings_ = newHiddenSettingsButton(v, "", [this] { openSettings(); });
    settings_->setPosition(g.right - 110, g.top + 40);

    memory_ = newMemoryText(v);

    engine::Audio& audio = soundChannels();
    music_ = audio.loadStream(kMusic);
    click_ = audio.loadSound(kClick);
}

void GameOverScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    engine::Audio& audio = soundChannels();
    if (music_) musicChannel_ = audio.play(music_, 1, -1);
    applySoundSwitches(checks_, kRunSounds);  // with music off the track is paused as soon as it has started
    engine::TimerOptions o;
    o.target = memory_;
    // The callback holds the label weakly, so a pending timer does not keep it alive, and a label
    // already gone is skipped.
    engine::WeakObject weakMem = memory_;
    memoryTimer_ = eng().timers().start(
        1000,
        [weakMem](const engine::TimerEvent&) {
            // The reading is added to whatever the label holds, so a second firing would put a
            // second figure behind the first.
            if (auto m = std::dynamic_pointer_cast<engine::Text>(weakMem.lock()))
                m->setText(m->text() + memoryInUse());
        },
        o);
}

void GameOverScene::buttonReleased(const std::string& id) {
    if (!G().gameActive) return;
    if (click_) soundChannels().play(click_);
    const char* to = id == "repeatlevel"    ? "scenes.game"
                     : id == "movetoLevels" ? "scenes.levelselect"
                                            : "scenes.menu";
    eng().scenes().gotoScene(to, engine::SceneEffect::fade, 200);
}

void GameOverScene::openSettings() {
    Globals& g = G();
    if (!g.gameActive) return;
    if (click_) soundChannels().play(click_);
    // Cleared before the box opens, so the buttons behind it do nothing for as long as the flag
    // stays false.
    g.gameActive = false;
    if (auto box = eng().modules().require<ModuleSettings>(ModuleSettings::kName)) box->setbox();
}

void GameOverScene::hide(const engine::SceneEvent& e) {
    if (e.phase == engine::ScenePhase::will) {
        memoryTimer_.cancel();
    } else if (e.phase == engine::ScenePhase::did) {
        // 0 means that nothing was started, as when the track did not load. Stopping waits for the
        // "did" phase, so the music plays on through the fade.
        if (musicChannel_ != 0) soundChannels().stop(musicChannel_);
        musicChannel_ = 0;
        eng().scenes().removeScene(kName);
    }
}

}  // namespace game
