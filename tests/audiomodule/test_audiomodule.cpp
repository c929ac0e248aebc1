// The audio module: which channel each sound goes to, at which volume, which channels are stopped
// before they play, the music, the sound switch, the hero's name a frame later, and that every
// clip the module names exists and decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/testing.h"
#include "gamefixture.h"
#include "globals.h"
#include "modules/audiomodule.h"
#include "modules/modulesettings.h"

using namespace game;
using Lines = std::vector<std::string>;

namespace {

// The recorder, also noting which channels were asked whether they still sound (the stop-then-play
// rule asks; a plain play on a busy channel does not).
class ProbeBackend : public engine::RecordingAudioBackend {
public:
    mutable std::map<int, int> asked;
    bool playing(int channel) const override {
        ++asked[channel];
        return RecordingAudioBackend::playing(channel);
    }
};

class AudioModuleTest : public ::testing::Test {
protected:
    static gametest::Options soundGame(std::shared_ptr<ProbeBackend> recorder) {
        gametest::Options o;
        o.backend = std::move(recorder);
        o.registrations = registerSoundAndServices;
        o.audioModule = false;
        return o;
    }

    std::shared_ptr<ProbeBackend> rec = std::make_shared<ProbeBackend>();
    gametest::GameFixture game_{soundGame(rec)};
    engine::Harness& h = *game_.h;
    engine::Audio& audio = *game_.audio;

    void TearDown() override { game_.stop(); }

    void store(data::RecordId id, const char* key, int value) { game_.store(id, key, value); }
    void clear() {
        rec->calls.clear();
        rec->asked.clear();
    }
    std::vector<engine::RecordingAudioBackend::Call> plays() const {
        std::vector<engine::RecordingAudioBackend::Call> out;
        for (const auto& c : rec->calls)
            if (c.what == "play") out.push_back(c);
        return out;
    }
};

TEST_F(AudioModuleTest, EachSoundHasItsChannelVolumeAndRestartRule) {
    struct Case {
        const char* op;
        std::function<void(AudioModule&)> play;
        int channel;
        const char* file;
        bool stopsFirst;  // a sound still sounding is stopped before the new one starts
        double volume;    // the channel's volume at the play
    };
    const Case cases[] = {
        {"clicksound", &AudioModule::clicksound, 2, "touch1.mp3", false, 1},
        {"collectsound", &AudioModule::collectsound, 3, "collect.mp3", true, 1},
        {"enemyhitsound", &AudioModule::enemyhitsound, 4, "enemyhit.mp3", false, 0.05},
        {"jumpsound", &AudioModule::jumpsound, 5, "jumpsound.mp3", true, 1},
        {"throwsound", &AudioModule::throwsound, 6, "throw.mp3", true, 1},
        {"fap", &AudioModule::fap, 6, "throw.mp3", true, 1},
        {"herophrase", &AudioModule::herophrase, 12, "brek name torvik.mp3", true, 0.5},
        {"herowin", &AudioModule::herowin, 12, "brek haha brektorvik.mp3", true, 0.5},
        {"heroouch", &AudioModule::heroouch, 12, "brek ouch ponese.mp3", true, 0.5},
        {"aretrompeta", &AudioModule::aretrompeta, 12, "brek ouch ponese.mp3", true, 0.5},
        {"aplafapvoice", &AudioModule::aplafapvoice, 12, "brek haha brektorvik.mp3", true, 0.5},
        {"introphrase", &AudioModule::introphrase, 12, "pindle znarmy mono.mp3", true, 0.5},
    };
    AudioModule& m = audioModule();
    for (const Case& c : cases) {
        audio.stop();
        c.play(m);                      // the channel now sounds
        audio.setVolume(c.channel, 1);  // as a screen's sound switch leaves it
        clear();
        c.play(m);  // a second time while the first still sounds
        ASSERT_EQ(rec->lines("play"), Lines{"play " + std::to_string(c.channel) + " " + c.file}) << c.op;
        EXPECT_DOUBLE_EQ(plays()[0].volume, c.volume) << c.op;
        EXPECT_EQ(rec->asked[c.channel] > 0, c.stopsFirst) << c.op;
        EXPECT_EQ(rec->lines("stop"), Lines{"stop " + std::to_string(c.channel) + " " + c.file}) << c.op;
        EXPECT_EQ(rec->fileOn(c.channel), c.file) << c.op;
    }
}

TEST_F(AudioModuleTest, VoicesFollowTheChosenHeroAndIntroPhraseIsAlwaysHeroThree) {
    const std::map<int, std::string> phrase = {{1, "brek name torvik.mp3"},
                                               {2, "talvo danger.mp3"},
                                               {4, "hurlan gamer.mp3"},
                                               {6, "ferolin fygame.mp3"},
                                               {7, ""},
                                               {0, ""}};
    for (const auto& [hero, file] : phrase) {
        h->modules().drop(AudioModule::kName);
        G().audiomodule.reset();
        game_.plant(data::RecordId::game, "playerschosen", hero);  // 0 and 7 as a damaged save holds them
        AudioModule& m = audioModule();
        clear();
        m.herophrase();
        EXPECT_EQ(rec->lines("play"), file.empty() ? Lines{} : Lines{"play 12 " + file}) << "hero " << hero;
        clear();
        m.introphrase();
        EXPECT_EQ(rec->lines("play"), Lines{"play 12 pindle znarmy mono.mp3"}) << "hero " << hero;
    }
}

TEST_F(AudioModuleTest, MenuMusicLoopsAtFullVolumeWhateverTheSwitchAndLevelMusicObeysIt) {
    struct Case {
        int musiconoff;
        bool level;
        Lines expected;  // volume and play lines on channel 1
        double volume;
    };
    const std::string track = "Bouncing-Around-in-Pixel-Town_Looping.mp3";
    const Case cases[] = {
        {0, false, {"volume 1", "play 1 " + track}, 1},
        {1, false, {"volume 1", "play 1 " + track}, 1},
        {0, true, {"volume 1", "play 1 " + track}, 0.5},
        {1, true, {}, 0},
    };
    for (const Case& c : cases) {
        h->modules().drop(AudioModule::kName);
        G().audiomodule.reset();
        audio.stop();
        store(data::RecordId::checks, "musiconoff", c.musiconoff);
        AudioModule& m = audioModule();
        clear();
        c.level ? m.levelmusic() : m.menumusic();
        Lines got;
        for (const std::string& line : rec->lines())
            if (line.rfind("volume", 0) == 0 || line.rfind("play", 0) == 0) got.push_back(line);
        EXPECT_EQ(got, c.expected) << "musiconoff " << c.musiconoff << (c.level ? " level" : " menu");
        if (c.expected.empty()) continue;
        EXPECT_EQ(plays()[0].channel, 1);
        EXPECT_EQ(plays()[0].loops, -1);
        EXPECT_DOUBLE_EQ(plays()[0].volume, c.volume);
        EXPECT_EQ(rec->lines("load"), Lines{"load " + track}) << "opened afresh as a stream";
    }
    // The music plays on through stopeffects; stopall ends it.
    audioModule().menumusic();
    audioModule().clicksound();
    audioModule().stopeffects();
    EXPECT_EQ(rec->fileOn(1), track);
    EXPECT_EQ(rec->fileOn(2), "");
    audioModule().stopall();
    EXPECT_EQ(rec->fileOn(1), "");
}

TEST_F(AudioModuleTest, NothingPlaysWithSoundsOff) {
    store(data::RecordId::checks, "soundsonoff", 1);
    AudioModule& m = audioModule();
    clear();
    for (auto op :
         {&AudioModule::clicksound, &AudioModule::collectsound, &AudioModule::enemyhitsound,
          &AudioModule::jumpsound, &AudioModule::throwsound, &AudioModule::herophrase, &AudioModule::herowin,
          &AudioModule::heroouch, &AudioModule::introphrase, &AudioModule::heroname, &AudioModule::fap,
          &AudioModule::aretrompeta, &AudioModule::aplafapvoice})
        (m.*op)();
    h.step(3);
    EXPECT_EQ(rec->lines("play"), Lines{});
}

TEST_F(AudioModuleTest, AfterTheSettingsBoxSwitchesSoundsOffNoVoicePlays) {
    AudioModule& m = audioModule();  // loaded with sounds on
    auto box = h->modules().require<ModuleSettings>(ModuleSettings::kName);
    box->setbox();
    engine::TouchEvent ended;
    ended.phase = engine::TouchPhase::Ended;
    box->stopSound(ended);
    clear();
    m.herophrase();
    m.heroouch();
    m.herowin();
    m.collectsound();
    m.clicksound();
    EXPECT_EQ(rec->lines("play"), Lines{});

    box->stopSound(ended);  // on again
    clear();
    m.heroouch();
    EXPECT_EQ(rec->lines("play"), Lines{"play 12 brek ouch ponese.mp3"});
}

TEST_F(AudioModuleTest, HeroNamePlaysOneFrameLaterWithTheHeroJustSaved) {
    AudioModule& m = audioModule();  // hero 1 at load
    store(data::RecordId::game, "playerschosen", 4);
    clear();
    m.heroname();
    m.heroname();  // a second call in the same frame: still one name
    EXPECT_EQ(rec->lines("play"), Lines{}) << "not in the calling frame";
    h.step(1);
    EXPECT_EQ(rec->lines("play"), Lines{"play 12 hurlan name.mp3"});
    EXPECT_DOUBLE_EQ(plays()[0].volume, 0.5);
    h.step(3);
    EXPECT_EQ(rec->lines("play").size(), 1u);
    EXPECT_FALSE(m.nameTimer().active());
    clear();
    m.herophrase();  // the refreshed hero serves the other voices too
    EXPECT_EQ(rec->lines("play"), Lines{"play 12 hurlan gamer.mp3"});

    // It reads the sound switch afresh: stored off, nothing is said.
    store(data::RecordId::checks, "soundsonoff", 1);
    clear();
    m.heroname();
    h.step(2);
    EXPECT_EQ(rec->lines("play"), Lines{});
}

TEST_F(AudioModuleTest, EveryClipItNamesExistsAndDecodes) {
    const std::vector<std::string> files = AudioModule::filesLoaded();
    EXPECT_EQ(files.size(), 35u);
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 33u);  // Ferolin repeats one
    int withBlanks = 0;
    engine::Audio& mixer = h->audio();  // the engine's own: SDL_mixer on the dummy driver
    for (const std::string& f : files) {
        withBlanks += f.find(' ') != std::string::npos;
        EXPECT_TRUE(std::filesystem::is_regular_file(engine::files::resource(f))) << f;
        if (mixer.active()) {
            EXPECT_NE(mixer.loadSound(f), nullptr) << f;
        }
    }
    EXPECT_EQ(withBlanks, 30);
    // And the module loads each distinct file once.
    clear();
    audioModule();
    EXPECT_EQ(rec->lines("load").size(), 33u);
    EXPECT_EQ(rec->loadedCount(), 33u);
}

}  // namespace

// Every screen and every switch applies the checks record through one function: the music as the
// screen asks (left alone, resumed, or restarted when an earlier screen stopped it) and the
// effects' volumes up to the screen's last channel, no further.
TEST_F(AudioModuleTest, SoundSwitchesReachTheChannelsAsEachScreenAsks) {
    using Music = SoundSwitches::Music;
    const std::string track = "Bouncing-Around-in-Pixel-Town_Looping.mp3";
    struct Case {
        const char* what;
        SoundSwitches switches;
        int musiconoff, soundsonoff;
        bool trackStopped;    // an earlier screen stopped the music outright (else it is paused)
        std::string fileOn1;  // what channel 1 holds afterwards
        bool paused1;
        double volume1;
        double effects;  // the volume of channels 2 to the last
    };
    const Case cases[] = {
        {"menus, music on, paused track", kMenuSounds, 0, 0, false, track, false, 0.3, 1},
        {"menus, music on, stopped track", kMenuSounds, 0, 1, true, track, false, 1, 0},
        {"run, music on, stopped track", kRunSounds, 0, 0, true, track, false, 0.5, 1},
        {"run, music off", kRunSounds, 1, 0, false, track, true, 0.3, 1},
        {"resume, music on, paused track", {}, 0, 1, false, track, false, 0.3, 0},
        {"resume, music on, stopped track", {}, 0, 0, true, "", false, 0.3, 1},
        {"resume, music off", {}, 1, 1, false, track, true, 0.3, 0},
        {"keep, music off", {.music = Music::keep}, 1, 0, false, track, true, 0.3, 1},
        {"music only", {.lastEffectChannel = 0}, 0, 1, false, track, false, 0.3, 0.7},
        {"effects to 12", {.music = Music::keep, .lastEffectChannel = 12}, 0, 1, false, track, true, 0.3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio.stop();
        for (int ch = 1; ch <= 12; ++ch) audio.setVolume(ch, ch == 1 ? 0.3 : 0.7);
        audio.play(audio.loadStream(AudioModule::kMusicTrack), AudioModule::kMusic, -1);
        if (c.trackStopped) audio.stop(AudioModule::kMusic);
        else audio.pause(AudioModule::kMusic);
        data::Record checks = data::read(data::RecordId::checks);
        checks["musiconoff"] = c.musiconoff;
        checks["soundsonoff"] = c.soundsonoff;

        applySoundSwitches(checks, c.switches);

        EXPECT_EQ(rec->fileOn(1), c.fileOn1);
        if (!c.fileOn1.empty()) {
            EXPECT_EQ(audio.isPaused(1), c.paused1);
        }
        EXPECT_DOUBLE_EQ(audio.volume(1), c.volume1);
        const int last = c.switches.lastEffectChannel;
        for (int ch = 2; ch <= 12; ++ch)
            EXPECT_DOUBLE_EQ(audio.volume(ch), ch <= last ? c.effects : 0.7) << "channel " << ch;
    }
}
