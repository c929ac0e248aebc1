#pragma once
// `scenes.languagez`: the language screen, the first screen of every start. Two flags, Greek and
// English; a tap on one stores the choice in the checks record (`languagechosen` 1 or 2; when it
// cannot be stored, the session still plays in that language from memory) and
// goes on to the difficulty screen, or back to the settings screen when that opened it
// (`sendfromsettings`). Once a language is stored, a start passes the screen at once.
#include <memory>

#include "data/records.h"
#include "engine/scenes.h"
#include "engine/widgets.h"

namespace game {

class LanguageScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.languagez";
    static constexpr int kGreek = 1, kEnglish = 2;
    static constexpr double kFlagW = 400, kFlagH = 267;  // each flag's size on the screen

    LanguageScene();  // reads the checks record

    void create(const engine::SceneEvent&) override;
    void show(const engine::SceneEvent&) override;

private:
    void flagEvent(const engine::TouchEvent& e, int language);

    data::Record checks_;
    bool leaving_ = false;  // the one-shot leave flag
};

}  // namespace game
