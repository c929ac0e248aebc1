#include "modules/modulesettings.h"

#include "data/recordfields.h"
#include "engine/engine.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "modules/audiomodule.h"

namespace game {
namespace {

constexpr const char* kClickFile = "audio/soundfx/touch1.mp3";
constexpr int kLastEffectChannel = 8;  // the switch sets channels 2 to 8

// Layout: a column in the top right corner, 10 points from both edges.
constexpr double kFrameW = 300, kFrameH = 150, kMargin = 10, kGap = 8;
constexpr double kSwitchW = 200, kSwitchH = 76, kCloseW = 87, kCloseH = 76;

int field(const data::Record& checks, const char* key) {
    return static_cast<int>(data::wholeField(data::RecordId::checks, checks, key));
}

float switchAlpha(int off) { return off == 0 ? 1.0f : 0.5f; }

engine::ButtonOptions switchButton(const char* id, const char* label) {
    engine::ButtonOptions o;
    o.id = id;
    o.width = kSwitchW;
    o.height = kSwitchH;
    o.defaultFile = "graphics/menugfx/greenBtn.png";
    o.overFile = "graphics/menugfx/greenBtnf.png";
    o.label = label;
    o.font = fonts::kPixel;
    o.fontSize = 20;
    o.labelColorDefault = {1, 1, 1, 1};
    o.labelColorOver = {1, 1, 1, 0.5f};
    return o;
}

}  // namespace

std::string ModuleSettings::title(int languagechosen) {
    switch (languagechosen) {
        case 1: return "Ρυθμίσεις";
        case 2: return "Settings R";
        default: return "Settings";
    }
}

ModuleSettings::~ModuleSettings() { takeDown(); }

// The members keep the removed objects alive until the next box replaces them: the close
// button's own handler is running when it is taken down.
void ModuleSettings::takeDown() {
    for (const engine::ObjectRef& obj :
         {engine::ObjectRef(frame_), engine::ObjectRef(title_), engine::ObjectRef(close_),
          engine::ObjectRef(music_), engine::ObjectRef(sounds_)})
        if (obj && !obj->removed()) obj->removeSelf();
}

bool ModuleSettings::isOpen() const { return frame_ && !frame_->removed(); }

void ModuleSettings::setbox() {
    if (isOpen()) return;  // one box at a time
    checks_ = data::read(data::RecordId::checks);
    click_ = soundChannels().loadStream(kClickFile);

    engine::Engine& engine = engine::Engine::get();
    engine::Group* layer = &engine.aboveLayer();  // above every scene, belonging to none
    const auto& s = engine.screen();
    const double cx = s.right - kMargin - kFrameW / 2;
    const double top = s.top + kMargin;

    frame_ = engine::newRoundedRect(layer, kFrameW, kFrameH, 10);
    frame_->setPosition(cx, top + kFrameH / 2);
    frame_->fill = engine::rgb255(30, 30, 40);
    frame_->stroke = engine::rgb255(255, 255, 255);
    frame_->strokeWidth = 6;
    frame_->alpha = 0.01f;
    frame_->name = "settingsBoxFrame";

    title_ = engine::newText(layer, title(field(checks_, "languagechosen")), fonts::kPixel, 30);
    title_->setPosition(cx, top + 25);
    title_->alpha = 0.01f;
    title_->name = "settingsBoxTitle";

    const double musicY = top + 25 + 15 + kGap + kSwitchH / 2;
    engine::ButtonOptions mo = switchButton("settingsBoxMusic", "Music");
    mo.onEvent = [this](const engine::TouchEvent& e) { stopMusic(e); };
    music_ = engine::newButton(layer, mo);
    music_->setPosition(cx, musicY);
    music_->name = "settingsBoxMusic";
    music_->alpha = switchAlpha(field(checks_, "musiconoff"));

    const double soundsY = musicY + kSwitchH + kGap;
    engine::ButtonOptions so = switchButton("settingsBoxSounds", "Sounds");
    so.onEvent = [this](const engine::TouchEvent& e) { stopSound(e); };
    sounds_ = engine::newButton(layer, so);
    sounds_->setPosition(cx, soundsY);
    sounds_->name = "settingsBoxSounds";
    sounds_->alpha = switchAlpha(field(checks_, "soundsonoff"));

    engine::ButtonOptions co;
    co.id = "settingsBoxClose";
    co.width = kCloseW;
    co.height = kCloseH;
    co.defaultFile = "graphics/menugfx/close.png";
    co.overFile = "graphics/menugfx/closef.png";
    co.onEvent = [this](const engine::TouchEvent& e) { removesetbox(e); };
    close_ = engine::newButton(layer, co);
    close_->setPosition(cx, soundsY + kSwitchH / 2 + kGap + kCloseH / 2);
    close_->name = "settingsBoxClose";
}

// The box's click goes to a free channel, so it is played only while sounds are on: with sounds
// off it would otherwise be heard whenever channels 2 to 8 are busy and it lands on 9 or above.
void ModuleSettings::click() {
    if (field(checks_, "soundsonoff") == 0) soundChannels().play(click_);
}

void ModuleSettings::stopMusic(const engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Ended || !isOpen()) return;
    click();
    const bool turnOff = field(checks_, "musiconoff") == 0;
    // Stored first: the picture and the channels follow only what the record kept.
    if (!storeSoundSwitch(checks_, "musiconoff", turnOff ? 1 : 0)) return;
    applySoundSwitches(checks_, {.lastEffectChannel = 0});
    music_->alpha = turnOff ? 0.5f : 1.0f;
}

void ModuleSettings::stopSound(const engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Ended || !isOpen()) return;
    click();
    const bool turnOff = field(checks_, "soundsonoff") == 0;
    if (!storeSoundSwitch(checks_, "soundsonoff", turnOff ? 1 : 0)) return;
    applySoundSwitches(checks_,
                       {.music = SoundSwitches::Music::keep, .lastEffectChannel = kLastEffectChannel});
    sounds_->alpha = turnOff ? 0.5f : 1.0f;
}

void ModuleSettings::removesetbox(const engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Ended || !isOpen()) return;
    click();
    takeDown();
    G().gameActive = true;
}

}  // namespace game
