#pragma once
// `scenes.settings`: the settings screen, opened from the main menu. Two switches (Sounds on the
// left, Music on the right), the privacy-policy link and the way to the language screen, under a
// title banner, with a home button back to the menu.
//
// A switch is stored in the checks record (0 on, 1 off), then takes effect on the channels at
// once, is handed to the audio module and shows by its alpha: 1 on, 0.5 off. A switch whose
// store fails changes nothing (the storage notice tells the player). The switches answer
// every tap, also once the screen is leaving; Privacy, Language and Home act only while
// `gameActive` is true, and only one of Language and Home starts a scene change. The screen
// removes itself when it has hidden, so the next visit reads the record and the language afresh.
#include <memory>
#include <string>

#include "data/records.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "texts/texts.h"

namespace game {

// The privacy-policy page: the configuration value ZINNOA_PRIVACY_POLICY_LINK (the environment,
// else the build's); "" when neither gives one.
std::string privacyPolicyLink();

class SettingsScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.settings";
    static constexpr double kButtonW = 200, kButtonH = 100, kLabelSize = 22;
    static constexpr double kColumn = 135;              // each column's centre from cx
    static constexpr double kFirstRowBelowTitle = 135;  // from the title text's bottom edge
    static constexpr double kRowGap = 125;
    static constexpr const char* kLanguageLabel = "Γλώσσα\nLanguage";

    SettingsScene();  // reads the checks record and picks the text table

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // What the buttons do on "ended".
    void toggleMusic();
    void toggleSounds();
    void openPrivacy();
    void toLanguage();
    void home();

    // ---- for tests and tools
    const data::Record& checks() const { return checks_; }
    bool leaving() const { return leaving_; }
    const engine::ButtonRef& musicButton() const { return music_; }
    const engine::ButtonRef& soundsButton() const { return sounds_; }
    const engine::ButtonRef& privacyButton() const { return privacy_; }
    const engine::ButtonRef& languageButton() const { return language_; }
    const engine::ButtonRef& homeButton() const { return home_; }
    const engine::TextRef& title() const { return title_; }

private:
    int field(const char* key) const;

    data::Record checks_;
    std::shared_ptr<const texts::TextTable> texts_;
    bool leaving_ = false;  // the one-shot leave flag
    engine::TextRef title_;
    engine::ButtonRef music_, sounds_, privacy_, language_, home_;
};

}  // namespace game
