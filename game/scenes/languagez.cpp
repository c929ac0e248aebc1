#include "scenes/languagez.h"

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "scenes/howhard.h"
#include "scenes/menushared.h"

namespace game {
namespace {

constexpr const char* kSettingsScene = "scenes.settings";
constexpr double kFlagOffsetX = 220;       // each flag's centre from cx
constexpr double kLabelBelowCentre = 155;  // the label under the flag
constexpr double kLabelSize = 38;

struct Flag {
    const char* id;
    const char* image;
    const char* label;
    double side;  // -1 left of cx, +1 right
    int language;
};
constexpr Flag kFlags[] = {
    {"greek", "graphics/flags/greeceflag.png", "ΕΛΛΗΝΙΚΑ", -1, LanguageScene::kGreek},
    {"english", "graphics/flags/englandflag.png", "ENGLISH", +1, LanguageScene::kEnglish},
};

}  // namespace

LanguageScene::LanguageScene() : checks_(data::read(data::RecordId::checks)) {}

void LanguageScene::create(const engine::SceneEvent&) {
    engine::Group& v = view();
    addMenuBackdrop(v);
    const Globals& g = G();
    for (const Flag& f : kFlags) {
        engine::ButtonOptions o;
        o.id = f.id;
        o.width = kFlagW;
        o.height = kFlagH;
        o.defaultFile = f.image;
        o.label = f.label;
        o.font = fonts::kBoldItalic;
        o.fontSize = kLabelSize;
        o.labelColorDefault = o.labelColorOver = {0.1f, 0.1f, 0.1f, 1};
        o.labelYOffset = kLabelBelowCentre;
        const int language = f.language;
        o.onEvent = [this, language](const engine::TouchEvent& e) { flagEvent(e, language); };
        auto button = engine::newButton(&v, std::move(o));
        button->name = f.id;
        button->setPosition(g.cx + f.side * kFlagOffsetX, g.cy);
    }
}

void LanguageScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    // A language is stored already: this start goes straight on.
    if (data::wholeField(data::RecordId::checks, checks_, "languagechosen") > 0 && !G().sendfromsettings) {
        engine::Scenes& scenes = engine::Engine::get().scenes();
        scenes.gotoScene(HowHardScene::kName);
        scenes.removeScene(kName);
    }
}

void LanguageScene::flagEvent(const engine::TouchEvent& e, int language) {
    if (e.phase != engine::TouchPhase::Ended) return;
    if (!leaving_) {
        leaving_ = true;
        checks_["languagechosen"] = language;
        // The round trip: the game plays on in this language from memory when the choice cannot
        // be stored (a read-only or full folder), and the player is told.
        data::saveAndReadBack(data::RecordId::checks, checks_);
        engine::Scenes& scenes = engine::Engine::get().scenes();
        scenes.gotoScene(G().sendfromsettings ? kSettingsScene : HowHardScene::kName);
        scenes.removeScene(kName);
    }
    G().sendfromsettings = false;
}

}  // namespace game
