/*
 * Builds the settings screen from a copy of the checks record read at construction, and writes
 * each switch back before its effect is applied. create() lays out the banner, the title and a two
 * by two block of buttons measured from the title; show() then sets the switch alphas and the
 * channels from the record. The button handlers read and change that same copy, while one leave
 * flag is shared by the two ways out. Once hidden, the screen removes itself.
 */
#include "scenes/settings.h"

#include "data/recordfields.h"
#include "engine/dialogs.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/services/gameservices.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "libraries/textfit.h"
#include "modules/audiomodule.h"
#include "scenes/fortunewheel.h"
#include "scenes/languagez.h"
#include "scenes/menu.h"
#include "scenes/menushared.h"

#ifndef ZINNOA_PRIVACY_POLICY_LINK
#define ZINNOA_PRIVACY_POLICY_LINK ""
#endif

namespace game {
namespace {

constexpr const char* kMenu = "scenes.menu";
constexpr double kBannerW = 200, kBannerH = 80, kTitleSize = 35, kTitleAboveBanner = 7;
constexpr int kLastSwitchChannel = 12;  // the Sounds switch covers channels 2 to 12
constexpr int kLastShowChannel = 8;     // coming on screen sets channels 2 to 8

// Null until the audio module has been loaded, so callers test it and go without sound.
AudioModule* sounds() { return G().audiomodule.get(); }
void click() {
    if (auto* a = sounds()) a->clicksound();
}
float switchAlpha(int off) { return off == 0 ? 1.0f : 0.5f; }

// Two tiles of 1024 cover cx - 1024 to cx + 1024 along the bottom edge; create() adds them after
// the backdrop.
void addFloorStrip(engine::Group& v) {
    const Globals& g = G();
    for (double anchor : {1.0, 0.0}) {  // the left tile ends at cx, the right one starts there
        auto tile = engine::newImageRect(&v, "graphics/levelsgfx/floor/floor.png", 1024, 128);
        tile->name = "menuFloor";
        tile->anchorX = anchor;
        tile->anchorY = 1;
        tile->setPosition(g.cx, g.bottom);
    }
}

}  // namespace

std::string privacyPolicyLink() {
    return engine::services::setting("ZINNOA_PRIVACY_POLICY_LINK", ZINNOA_PRIVACY_POLICY_LINK);
}

// The record has to be read before the table is picked, because field() looks "languagechosen" up
// in checks_.
SettingsScene::SettingsScene() : checks_(data::read(data::RecordId::checks)) {
    texts_ = texts::pickTable(engine::Engine::get().modules(), field("languagechosen"));
}

// Reads the screen's own copy of the record, not the storage, so it sees what this scene last read
// or changed.
int SettingsScene::field(const char* key) const {
    return static_cast<int>(data::wholeField(data::RecordId::checks, checks_, key));
}

void SettingsScene::create(const engine::SceneEvent&) {
    engine::Group& v = view();
    const Globals& g = G();
    addMenuBackdrop(v);
    addFloorStrip(v);

    auto banner = engine::newImageRect(&v, "graphics/menugfx/banner01.png", kBannerW, kBannerH);
    banner->name = "settingsBanner";
    banner->setPosition(g.cx, g.top + kBannerH / 1.5);
    title_ = engine::newText(&v, texts_->text("settingstitle"), fonts::kBoldItalic, kTitleSize);
    title_->name = "settingsTitle";
    title_->setPosition(g.cx, banner->y() - kTitleAboveBanner);
    banner->contentInsets = textfit::kBanner;
    textfit::holdIn(*title_, banner);

    // Measured after holdIn has fitted the title, so the rows follow its final height. With the
    // title at y 50 and 40 high, row1 is 50 + 20 + 135 = 205 and row2 is 330.
    const double row1 = title_->y() + title_->height() / 2 + kFirstRowBelowTitle;
    const double row2 = row1 + kRowGap;
    // The action is a member function pointer, so one lambda serves the four buttons. It captures
    // this, which ties the buttons to the life of the scene.
    auto makeButton = [&](const char* id, const std::string& label, double x, double y,
                          void (SettingsScene::*action)()) {
        engine::ButtonOptions o;
        o.id = id;
        o.width = kButtonW;
        o.height = kButtonH;
        o.defaultFile = "graphics/menugfx/whiteButton.png";
        o.label = label;
        o.font = fonts::kBoldItalic;
        o.fontSize = kLabelSize;
        o.labelColorDefault = {0, 0, 0, 1};
        o.labelColorOver = {0, 0, 0, 0.5f};
        o.onRelease = [this, action](const engine::TouchEvent&) { (this->*action)(); };
        auto b = engine::newButton(&v, std::move(o));
        b->name = id;
        b->setPosition(x, y);
        return b;
    };
    music_ = makeButton("musiccontrol", texts_->text("settingsmusic"), g.cx + kColumn, row1,
                        &SettingsScene::toggleMusic);
    sounds_ = makeButton("soundscontrol", texts_->text("settingssounds"), g.cx - kColumn, row1,
                         &SettingsScene::toggleSounds);
    privacy_ = makeButton("ppolicybutton", texts_->text("settingsprivacy"), g.cx - kColumn, row2,
                          &SettingsScene::openPrivacy);
    language_ = makeButton("laguagebutton", kLanguageLabel, g.cx + kColumn, row2, &SettingsScene::toLanguage);
    if (engine::Text* t = language_->labelText()) t->setAlign(engine::TextAlign::Center);  // two lines

    home_ =
        menus::newHomeButton(v, "heroestomenu", g.left + menus::kHomeSize / 1.5,
                             g.top + menus::kHomeSize / 1.5, [this](const engine::TouchEvent&) { home(); });
}

// Acts only in the did phase. The alphas are set here and not in create(), from the same fields
// that drive the channels.
void SettingsScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    music_->alpha = switchAlpha(field("musiconoff"));
    sounds_->alpha = switchAlpha(field("soundsonoff"));
    applySoundSwitches(checks_, {.lastEffectChannel = kLastShowChannel});
}

void SettingsScene::hide(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    if (auto* a = sounds()) a->stopeffects();
    // leaving_ is never set back to false, so a scene kept for a second visit would ignore
    // Language and Home.
    engine::Engine::get().scenes().removeScene(kName);
}

// The click is played before the channels change, under the switches as they were.
void SettingsScene::toggleMusic() {
    click();
    // The fields hold "off" flags: a stored 0 means the music plays, so this tap stores 1, and the
    // picture fades to 0.5. The next tap reads 1 and goes back to 0.
    const bool turnOff = field("musiconoff") == 0;
    // Stored first: the picture and the channels follow only what the record kept.
    if (!storeSoundSwitch(checks_, "musiconoff", turnOff ? 1 : 0)) return;
    // Effect channels start at 2, so a last channel of 0 leaves them out and only the music
    // changes.
    applySoundSwitches(checks_, {.lastEffectChannel = 0});
    music_->alpha = turnOff ? 0.5f : 1.0f;
}

void SettingsScene::toggleSounds() {
    click();
    const bool turnOff = field("soundsonoff") == 0;
    if (!storeSoundSwitch(checks_, "soundsonoff", turnOff ? 1 : 0)) return;
    // Music::keep leaves the music channel as it is; this switch reaches up to channel 12, further
    // than the 8 set when the screen appears.
    applySoundSwitches(checks_,
                       {.music = SoundSwitches::Music::keep, .lastEffectChannel = kLastSwitchChannel});
    sounds_->alpha = turnOff ? 0.5f : 1.0f;
}

// The page opens in the system's browser; the screen stays. Only a web link is ever opened.
void SettingsScene::openPrivacy() {
    // leaving_ is not tested, as opening the page changes no scene.
    if (!G().gameActive) return;
    click();
    engine::dialogs::openUrl(privacyPolicyLink());
}

void SettingsScene::toLanguage() {
    if (!G().gameActive) return;
    click();
    // Set before gotoScene, so the flag is already true when the language screen is asked for.
    G().sendfromsettings = true;
    if (leaving_) return;
    leaving_ = true;
    engine::Engine::get().scenes().gotoScene(LanguageScene::kName, engine::SceneEffect::fade, 200);
}

void SettingsScene::home() {
    if (!G().gameActive) return;
    click();
    // Tested after the click: a second tap during the 200 ms fade still sounds but starts no
    // second scene change, whichever of Home and Language came first.
    if (leaving_) return;
    leaving_ = true;
    engine::Engine::get().scenes().gotoScene(kMenu, engine::SceneEffect::fade, 200);
}

}  // namespace game
