// The in-game settings box: its five objects above the screen, the title by language, the two
// switches (channels and the stored checks record), the click only with sounds on, the close, and
// a screenshot over a plain background.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/shapes.h"
#include "engine/testing.h"
#include "engine/text.h"
#include "gamefixture.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "modules/audiomodule.h"
#include "modules/modulesettings.h"

using namespace game;
using Lines = std::vector<std::string>;

namespace {

// The settings box's modules and the start-up's records over a recording sound backend.
gametest::Options boxGame() {
    gametest::Options o;
    // Only the sound and service modules are registered and the fixture's own audio module is
    // switched off; the test that reads G().audiomodule directly puts one there itself.
    o.registrations = registerSoundAndServices;
    o.audioModule = false;
    return o;
}

// Runs the box inside a whole game. The references below point into game_, and members are
// initialised in the order they are declared, so game_ has to stay first.
class SettingsBoxTest : public ::testing::Test {
protected:
    gametest::GameFixture game_{boxGame()};
    engine::Harness& h = *game_.h;
    std::shared_ptr<engine::RecordingAudioBackend>& rec = game_.backend;
    engine::Audio& audio = *game_.audio;
    std::shared_ptr<ModuleSettings> box;

    void SetUp() override { box = h->modules().require<ModuleSettings>(ModuleSettings::kName); }
    void TearDown() override {
        // The test's own pointer goes before the game stops, so that it does not keep the module
        // alive past the shutdown.
        box.reset();
        game_.stop();
    }

    void store(const char* key, int value) { game_.store(data::RecordId::checks, key, value); }
    // Reads the record afresh instead of the box's copy, so a test can tell a switch that was
    // stored from one that only changed in memory.
    static int stored(const char* key) { return data::read(data::RecordId::checks)[key].get<int>(); }
    // The way an opening button calls it.
    void open() {
        // The pause is the caller's part, done before setbox(); the box's part is to lift it on
        // closing, which the first test checks.
        G().gameActive = false;
        box->setbox();
    }
    void press(const engine::ButtonRef& button) { game_.tapOn(*button); }
    // Asks the box again at each call. After a close the tests use this to look at removed(), so
    // the box must still hand out the old objects then.
    std::vector<engine::ObjectRef> objects() const {
        return {box->frame(), box->titleText(), box->musicButton(), box->soundsButton(), box->closeButton()};
    }
};

// The same box is opened and closed once per language, so each pass after the first also checks
// that it can be opened again after a close.
TEST_F(SettingsBoxTest, FiveObjectsAboveTheScreenTitledByLanguageAndAllGoneOnClose) {
    struct Case {
        int languagechosen;
        const char* title;
    };
    // Only the title follows the language: the labels are expected to be "Music" and "Sounds" in
    // all three cases.
    const Case cases[] = {{0, "Settings"}, {1, "Ρυθμίσεις"}, {2, "Settings R"}};
    for (const Case& c : cases) {
        store("languagechosen", c.languagechosen);
        // Counted before opening, so the checks for five more and then none left hold whatever
        // else is already on the layer.
        const std::size_t before = h->aboveLayer().numChildren();
        open();
        ASSERT_TRUE(box->isOpen());
        EXPECT_EQ(h->aboveLayer().numChildren(), before + 5) << c.title;
        for (const auto& obj : objects()) EXPECT_EQ(obj->parent(), &h->aboveLayer());
        EXPECT_EQ(box->titleText()->text(), c.title);
        EXPECT_FLOAT_EQ(box->frame()->alpha, 0.01f);
        EXPECT_FLOAT_EQ(box->titleText()->alpha, 0.01f);
        EXPECT_DOUBLE_EQ(box->frame()->width(), 300);
        EXPECT_DOUBLE_EQ(box->musicButton()->width(), 200);
        EXPECT_DOUBLE_EQ(box->closeButton()->width(), 87);
        EXPECT_EQ(box->musicButton()->label(), "Music");
        EXPECT_EQ(box->soundsButton()->label(), "Sounds");
        EXPECT_NE(engine::text::resolveFont(fonts::kPixel).find("PressStart2P"), std::string::npos);
        // Top right corner, and the column in order downwards.
        EXPECT_NEAR(box->frame()->x() + 150, h->screen().right, 20);
        // y grows downwards, so a smaller y is higher up: title, music, sounds, close.
        EXPECT_LT(box->titleText()->y(), box->musicButton()->y());
        EXPECT_LT(box->musicButton()->y(), box->soundsButton()->y());
        EXPECT_LT(box->soundsButton()->y(), box->closeButton()->y());

        box->setbox();  // a second opening while it is open adds nothing
        EXPECT_EQ(h->aboveLayer().numChildren(), before + 5);

        press(box->closeButton());
        EXPECT_FALSE(box->isOpen());
        for (const auto& obj : objects()) EXPECT_TRUE(obj->removed()) << c.title;
        EXPECT_EQ(h->aboveLayer().numChildren(), before);
        EXPECT_TRUE(G().gameActive);
    }
}

// The stored value is reversed: 1 means off, shown at alpha 0.5, and 0 means on, shown at alpha 1.
// Starting from 1, the first press resumes the music and stores 0, the second pauses it and stores
// 1.
TEST_F(SettingsBoxTest, MusicSwitchPausesOrResumesChannelOneAndStoresIt) {
    audio.play(audio.loadStream(AudioModule::kMusicTrack), 1, -1);
    store("musiconoff", 1);
    audio.pause(1);  // as the screen left it
    open();
    EXPECT_FLOAT_EQ(box->musicButton()->alpha, 0.5f);

    press(box->musicButton());
    // Looks at the recording backend as well as the engine's own state, so a resume that never
    // reached the backend would fail here.
    EXPECT_FALSE(rec->pausedOn(1));
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_FLOAT_EQ(box->musicButton()->alpha, 1.0f);
    EXPECT_EQ(stored("musiconoff"), 0);

    press(box->musicButton());
    EXPECT_TRUE(rec->pausedOn(1));
    EXPECT_FLOAT_EQ(box->musicButton()->alpha, 0.5f);
    EXPECT_EQ(stored("musiconoff"), 1);
    EXPECT_EQ(box->checks()["musiconoff"], 1);
    EXPECT_FALSE(G().gameActive) << "the switches leave the pause alone";
}

// A switch whose store fails changes nothing: the record, the picture, the channels and the
// audio module's copy stay as they were, and the player is told.
TEST_F(SettingsBoxTest, AFailedStoreLeavesThePictureTheChannelsAndTheAudioModuleAsTheyWere) {
    // Needed because the fixture was started without one, and the last checks read this module's
    // switches.
    G().audiomodule = std::make_shared<AudioModule>();
    audio.play(audio.loadStream(AudioModule::kMusicTrack), 1, -1);
    open();
    // A directory sitting at the temporary file's name keeps the store from opening that file for
    // writing. It stays there for both passes of the loop.
    std::filesystem::create_directory(h.documents() / ".checksdata1.json.tmp");
    (void)data::takeStorageProblem();
    // Both fields start at 0, so after each failed press everything must still read as on: alpha
    // 1, music not paused, volume 1.
    for (const char* key : {"musiconoff", "soundsonoff"}) {
        SCOPED_TRACE(key);
        const bool music = std::string(key) == "musiconoff";
        const engine::ButtonRef& button = music ? box->musicButton() : box->soundsButton();
        press(button);
        EXPECT_EQ(stored(key), 0);
        EXPECT_EQ(box->checks()[key], 0);
        EXPECT_FLOAT_EQ(button->alpha, 1.0f);
        EXPECT_FALSE(audio.isPaused(1));
        EXPECT_EQ(audio.volume(2), 1);
        EXPECT_TRUE(music ? G().audiomodule->musicOn() : G().audiomodule->soundsOn());
        EXPECT_NE(data::takeStorageProblem(), data::StorageProblem::none) << "the player is told";
    }
}

TEST_F(SettingsBoxTest, SoundsSwitchSetsChannelsTwoToEightAndLeavesNineToTwelve) {
    // 0.7 is neither the switch's off value 0 nor its on value 1, so a channel the switch leaves
    // alone can be told from one it sets.
    for (int ch = 2; ch <= 12; ++ch) audio.setVolume(ch, 0.7);
    open();
    EXPECT_FLOAT_EQ(box->soundsButton()->alpha, 1.0f);

    press(box->soundsButton());
    for (int ch = 2; ch <= 12; ++ch)
        EXPECT_DOUBLE_EQ(audio.volume(ch), ch <= 8 ? 0.0 : 0.7) << "channel " << ch;
    EXPECT_FLOAT_EQ(box->soundsButton()->alpha, 0.5f);
    EXPECT_EQ(stored("soundsonoff"), 1);
    EXPECT_FALSE(audioModule().soundsOn()) << "the audio module follows at once";

    // Switching on sets channels 2 to 8 to full volume; it does not bring back the 0.7 they had
    // before.
    press(box->soundsButton());
    for (int ch = 2; ch <= 12; ++ch)
        EXPECT_DOUBLE_EQ(audio.volume(ch), ch <= 8 ? 1.0 : 0.7) << "channel " << ch;
    EXPECT_EQ(stored("soundsonoff"), 0);
    EXPECT_TRUE(audioModule().soundsOn());
}

TEST_F(SettingsBoxTest, TheClickSoundsOnAFreeChannelOnlyWhileSoundsAreOn) {
    struct Case {
        const char* what;
        int soundsonoff;
        std::vector<int> busy;  // channels already sounding
        Lines plays;
    };
    // The click takes the lowest free channel from 2 up: with 2 and 3 busy it lands on 4. With
    // sounds off no play may be made at all.
    const Case cases[] = {
        {"sounds on", 0, {}, {"play 2 touch1.mp3"}},
        {"sounds on, 2 and 3 busy", 0, {2, 3}, {"play 4 touch1.mp3"}},
        {"sounds off", 1, {}, {}},
        // Channels 2 to 8 are silenced, so the click would be heard on 9.
        {"sounds off, 2 to 8 busy", 1, {2, 3, 4, 5, 6, 7, 8}, {}},
    };
    auto voice = audio.loadSound("audio/voices/brek/brek name.mp3");
    for (const Case& c : cases) {
        // Clears the channels left sounding by the case before, which would otherwise shift the
        // channel the click gets.
        audio.stop();
        store("soundsonoff", c.soundsonoff);
        open();
        for (int ch : c.busy) audio.play(voice, ch);
        // Forgets the voices just started on the busy channels, so that only the click made by
        // closing is compared.
        rec->calls.clear();
        press(box->closeButton());
        EXPECT_EQ(rec->lines("play"), c.plays) << c.what;
    }
}

// Calls the handlers directly, since a full tap would finish with the ended phase. A wrongly
// accepted close would show as a closed box and a game active again.
TEST_F(SettingsBoxTest, HandlersActOnEndedOnly) {
    open();
    for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Cancelled}) {
        engine::TouchEvent e;
        e.phase = phase;
        box->stopMusic(e);
        box->stopSound(e);
        box->removesetbox(e);
    }
    EXPECT_TRUE(box->isOpen());
    EXPECT_EQ(stored("musiconoff"), 0);
    EXPECT_EQ(stored("soundsonoff"), 0);
    EXPECT_FALSE(G().gameActive);
}

TEST_F(SettingsBoxTest, ScreenshotOverAPlainBackground) {
    // Fills the whole area below the box with one known colour, which the ground probe can then
    // look for and which shows through the dimmed button.
    auto bg = engine::newRect(&h->belowLayer(), h->screen().acw, h->screen().ach);
    bg->setPosition(h->screen().cx, h->screen().cy);
    bg->fill = engine::rgb255(70, 120, 170);
    store("soundsonoff", 1);  // one switch off, to show both looks
    open();
    const std::filesystem::path dir = ZINNOA_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.screenshot(dir / "settingsbox.png"));
    // Music on (full green), sounds off (dimmed over the ground), the red close button, and the
    // plain ground beside them; each looked at beside its label.
    const engine::Color green{0.33f, 0.75f, 0.25f, 1}, dimmed{0.24f, 0.52f, 0.45f, 1},
        red{0.9f, 0.27f, 0.25f, 1};
    const engine::Color ground = engine::rgb255(70, 120, 170);
    struct Probe {
        const char* what;
        const char* name;
        // Offset from the named object's centre. The music button is 200 wide, so -70 falls inside
        // its left edge at -100; -300 from the close button falls outside the box, on the ground.
        double dx, dy;
        engine::Color want;
    };
    for (const Probe& p : {Probe{"music", "settingsBoxMusic", -70, 10, green},
                           Probe{"sounds", "settingsBoxSounds", -70, 10, dimmed},
                           Probe{"close", "settingsBoxClose", -30, 15, red},
                           Probe{"the ground", "settingsBoxClose", -300, 200, ground}}) {
        auto obj = h.find(p.name);
        // Stops the test when the name is not found, because the object is dereferenced on the
        // next line.
        ASSERT_TRUE(obj) << p.name;
        const engine::Vec2 c = engine::Harness::centreOf(*obj), at{c.x + p.dx, c.y + p.dy};
        EXPECT_TRUE(h.shows(at, p.want)) << p.what << ": want " << engine::Harness::describe(p.want)
                                         << ", the picture has " << engine::Harness::describe(h.pixelAt(at));
    }
}

}  // namespace
