// The settings screen: the two switches (channels, the stored checks record and the audio
// module's copy), the privacy link, the way to the language screen and back, home, and
// screenshots in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../wheels/screenfixture.h"
#include "engine/dialogs.h"

namespace {

using namespace screens;
using game::SettingsScene;

class Settings : public ScreenTest {
protected:
    std::shared_ptr<SettingsScene> screen() { return loaded<SettingsScene>(SettingsScene::kName); }
    int clicks() const {
        int n = 0;
        for (const auto& c : backend_->calls) n += c.what == "play" && c.channel == game::AudioModule::kClick;
        return n;
    }
};

struct SwitchCase {
    const char* what;
    const char* key;  // the field the switch stores
    int before;       // its value as the screen opens
};

class SettingsSwitch : public Settings, public ::testing::WithParamInterface<SwitchCase> {
protected:
    bool music() const { return std::string(GetParam().key) == "musiconoff"; }
    // The screen opened with the switch stored as the case says and the music playing; its button.
    engine::ButtonRef open() {
        const SwitchCase& c = GetParam();
        store(RecordId::checks, c.key, c.before);
        game::G().audiomodule->setSwitches(music() ? c.before : 0, music() ? 0 : c.before);
        audio_->play(audio_->loadStream(game::AudioModule::kMusicTrack), 1, -1);
        enter(SettingsScene::kName);
        return music() ? screen()->musicButton() : screen()->soundsButton();
    }
};

// Each tap flips the field, stores it, tells the audio module, changes the channels at once and
// shows the state by alpha; the next tap flips it back.
TEST_P(SettingsSwitch, FlipsStoresAndTellsTheAudioModule) {
    const SwitchCase& c = GetParam();
    const bool music = this->music();
    const engine::ButtonRef button = open();
    EXPECT_EQ(button->alpha, c.before == 0 ? 1.0f : 0.5f) << "shown as stored";

    int value = c.before;
    for (int tap = 0; tap < 2; ++tap) {
        const int clicksBefore = clicks();
        const bool soundsWereOn = game::G().audiomodule->soundsOn();
        tapOn(*button);
        value = 1 - value;
        EXPECT_EQ(stored(RecordId::checks, c.key), value);
        EXPECT_EQ(screen()->checks().at(c.key), value) << "the copy read back";
        EXPECT_EQ(button->alpha, value == 0 ? 1.0f : 0.5f);
        EXPECT_EQ(clicks() - clicksBefore, soundsWereOn ? 1 : 0) << "the click follows the module's copy";
        if (music) {
            EXPECT_EQ(game::G().audiomodule->musicOn(), value == 0);
            EXPECT_EQ(audio_->isPaused(1), value == 1);
        } else {
            EXPECT_EQ(game::G().audiomodule->soundsOn(), value == 0);
            for (int ch = 2; ch <= 12; ++ch) EXPECT_EQ(audio_->volume(ch), value == 0 ? 1 : 0) << ch;
        }
    }
}

// A switch whose store fails (its temporary file's place is taken) changes nothing: the record,
// the picture, the channels and the audio module stay as they were, and the player is told.
TEST_P(SettingsSwitch, AFailedStoreLeavesThePictureTheChannelsAndTheAudioModuleAsTheyWere) {
    const SwitchCase& c = GetParam();
    const bool music = this->music();
    const engine::ButtonRef button = open();
    (void)data::takeStorageProblem();
    const float alpha = button->alpha;
    const bool paused = audio_->isPaused(1);
    std::vector<double> volumes;
    for (int ch = 2; ch <= 12; ++ch) volumes.push_back(audio_->volume(ch));

    breakStores(RecordId::checks);
    tapOn(*button);
    EXPECT_EQ(stored(RecordId::checks, c.key), c.before);
    EXPECT_EQ(screen()->checks().at(c.key), c.before);
    EXPECT_EQ(button->alpha, alpha);
    EXPECT_EQ(audio_->isPaused(1), paused);
    for (int ch = 2; ch <= 12; ++ch) EXPECT_EQ(audio_->volume(ch), volumes[ch - 2]) << ch;
    EXPECT_EQ(music ? game::G().audiomodule->musicOn() : game::G().audiomodule->soundsOn(), c.before == 0);
    EXPECT_NE(data::takeStorageProblem(), data::StorageProblem::none) << "the player is told";
}

INSTANTIATE_TEST_SUITE_P(Both, SettingsSwitch,
                         ::testing::Values(SwitchCase{"MusicOn", "musiconoff", 0},
                                           SwitchCase{"MusicOff", "musiconoff", 1},
                                           SwitchCase{"SoundsOn", "soundsonoff", 0},
                                           SwitchCase{"SoundsOff", "soundsonoff", 1}),
                         [](const auto& p) { return std::string(p.param.what); });

// Coming on screen applies the stored switches: music paused, channels 2 to 8 silent.
TEST_F(Settings, ComingOnScreenAppliesTheStoredSwitches) {
    store(RecordId::checks, "musiconoff", 1);
    store(RecordId::checks, "soundsonoff", 1);
    audio_->play(audio_->loadStream(game::AudioModule::kMusicTrack), 1, -1);
    enter(SettingsScene::kName);
    EXPECT_TRUE(audio_->isPaused(1));
    for (int ch = 2; ch <= 8; ++ch) EXPECT_EQ(audio_->volume(ch), 0) << ch;
    EXPECT_EQ(audio_->volume(9), 1) << "9 to 12 are the switch's, not the screen's";
    EXPECT_EQ(screen()->musicButton()->alpha, 0.5f);
    EXPECT_EQ(screen()->soundsButton()->alpha, 0.5f);
}

// Home leads to the menu with a 200 ms fade, once; the switches still answer while it fades.
TEST_F(Settings, HomeLeadsToTheMenuOnceAndTheSwitchesKeepWorking) {
    enter(SettingsScene::kName);
    auto s = screen();
    tapOn(*s->homeButton());
    tapOn(*s->homeButton());
    ASSERT_TRUE(scenes().busy());
    tapOn(*s->musicButton());
    EXPECT_EQ(stored(RecordId::checks, "musiconoff"), 1) << "a switch during the fade still stores";
    const int frames = framesUntil("scenes.menu");
    EXPECT_GE(frames, 6) << "a fade of 200 ms (12 frames) in all";
    EXPECT_EQ(loaded<StandIn>("scenes.menu")->shown, 1);
    EXPECT_FALSE(h_->engine().modules().isLoaded(SettingsScene::kName)) << "it removes itself";
}

// Privacy, Language and Home do nothing while the game is paused; the switches still do.
TEST_F(Settings, OnlyTheSwitchesActWhileTheGameIsPaused) {
    std::vector<std::vector<std::string>> opened;
    engine::dialogs::setLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    setenv("ZINNOA_PRIVACY_POLICY_LINK", "https://example.com/privacy", 1);
    enter(SettingsScene::kName);
    auto s = screen();
    game::G().gameActive = false;
    for (const auto& b : {s->privacyButton(), s->languageButton(), s->homeButton()}) tapOn(*b);
    h_->step(30);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(game::G().sendfromsettings);
    EXPECT_EQ(scenes().currentName(), SettingsScene::kName);
    tapOn(*s->soundsButton());
    EXPECT_EQ(stored(RecordId::checks, "soundsonoff"), 1);

    // Active again: each Privacy tap opens the link and nothing else changes.
    game::G().gameActive = true;
    const auto before = data::read(RecordId::checks);
    tapOn(*s->privacyButton());
    tapOn(*s->privacyButton());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].back(), "https://example.com/privacy");
    EXPECT_EQ(data::read(RecordId::checks), before);
    h_->step(20);
    EXPECT_EQ(scenes().currentName(), SettingsScene::kName);

    // Only a web link is ever handed to the opener.
    setenv("ZINNOA_PRIVACY_POLICY_LINK", "file:///etc/passwd", 1);
    tapOn(*s->privacyButton());
    EXPECT_EQ(opened.size(), 2u);
    unsetenv("ZINNOA_PRIVACY_POLICY_LINK");
    engine::dialogs::setLauncher(nullptr);
}

// Language: sets `sendfromsettings`, fades to the language screen, whose flag brings the
// settings screen back at once, now in the chosen language.
TEST_F(Settings, LanguageRoundTripComesBackInTheNewLanguage) {
    store(RecordId::checks, "languagechosen", 2);
    enter(SettingsScene::kName);
    EXPECT_EQ(screen()->title()->text(), "SETTINGS");
    tapOn(*screen()->languageButton());
    EXPECT_TRUE(game::G().sendfromsettings);
    const int frames = framesUntil(game::LanguageScene::kName);
    EXPECT_GE(frames, 6) << "a fade of 200 ms";
    h_->step(10);
    EXPECT_EQ(scenes().currentName(), game::LanguageScene::kName) << "it waits for a flag";
    tapOn(*h_->find("greek"));
    EXPECT_LE(framesUntil(SettingsScene::kName), 2) << "back without an effect";
    EXPECT_FALSE(game::G().sendfromsettings);
    EXPECT_EQ(screen()->title()->text(), "ΡΥΘΜΙΣΕΙΣ");
    EXPECT_EQ(screen()->musicButton()->label(), "ΜΟΥΣΙΚΗ");
    EXPECT_EQ(screen()->languageButton()->label(), "Γλώσσα\nLanguage");
}

TEST_F(Settings, Screenshots) {
    for (int language : {1, 2}) {
        store(RecordId::checks, "languagechosen", language);
        store(RecordId::checks, "soundsonoff", 1);  // one switch shown off
        enter(SettingsScene::kName);
        auto s = screen();
        EXPECT_EQ(s->musicButton()->x(), 480 + 135);
        EXPECT_EQ(s->soundsButton()->x(), 480 - 135);
        EXPECT_NEAR(s->musicButton()->y(), s->title()->y() + s->title()->height() / 2 + 135, 1e-9);
        EXPECT_EQ(s->languageButton()->y(), s->musicButton()->y() + 125);
        EXPECT_TRUE(screenshot(language == 1 ? "settings-greek.png" : "settings-english.png"));
        scenes().gotoScene("scenes.menu");
        ASSERT_GE(framesUntil("scenes.menu"), 0);
    }
}

}  // namespace

int main(int argc, char** argv) { return screens::testMain(argc, argv); }
