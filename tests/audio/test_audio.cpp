// The twelve sound channels: which channel a sound lands on, volumes, pause and resume, streams
// freed when replaced; the same rules through SDL_mixer on the dummy driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/files.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// Gives each test a fresh Audio over a recording backend. Tests act through audio and read the
// outcome through rec, which point to the same backend. The order of the members matters: audio is
// built from rec, and the sounds are loaded through audio.
class ChannelTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingAudioBackend> rec = std::make_shared<RecordingAudioBackend>();
    Audio audio{rec};
    SoundRef click = audio.loadSound("audio/soundfx/touch1.mp3");
    SoundRef collect = audio.loadSound("audio/soundfx/collect.mp3");
    SoundRef voice = audio.loadSound("audio/voices/brek/brek name.mp3");
    // Drops whatever was recorded while the fixture loaded its sounds, so a test's expected calls
    // start from an empty list.
    void SetUp() override { rec->calls.clear(); }
};

TEST_F(ChannelTest, StopThenPlayRestartsAndABusyChannelIsReplaced) {
    EXPECT_EQ(audio.play(collect, 3), 3);
    audio.stop(3);
    EXPECT_FALSE(audio.isPlaying(3));
    EXPECT_EQ(audio.play(collect, 3), 3);
    EXPECT_TRUE(audio.isPlaying(3));
    EXPECT_EQ(audio.play(click, 3), 3);  // busy: the new sound is heard
    EXPECT_EQ(rec->fileOn(3), "touch1.mp3");
    // The whole sequence is compared, so replacing a sound must stop the old one before the new
    // one starts.
    EXPECT_EQ(rec->lines(), (Lines{"play 3 collect.mp3", "stop 3 collect.mp3", "play 3 collect.mp3",
                                   "stop 3 collect.mp3", "play 3 touch1.mp3"}));
}

TEST_F(ChannelTest, AnUnnumberedSoundTakesTheLowestFreeChannelButNeverChannelOne) {
    struct Case {
        const char* what;
        std::vector<int> busy, paused, finished;
        int expected;
    };
    // An expected 0 means that no channel was found. In the last case 2 and 3 are started and 2
    // then finishes, which makes 2 the lowest free channel again.
    const Case cases[] = {
        {"all free", {}, {}, {}, 2},
        {"music on 1 and effects on 2 to 4", {1, 2, 3, 4}, {}, {}, 5},
        {"only channel 1 free", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}, 0},
        {"a paused channel is not free", {3}, {2}, {}, 4},
        {"a finished sound frees its channel", {2, 3}, {}, {2}, 2},
    };
    for (const Case& c : cases) {
        // Without a channel number this stops all of them, so nothing carries over from the case
        // before.
        audio.stop();
        for (int ch : c.busy) audio.play(voice, ch);
        for (int ch : c.paused) {
            audio.play(voice, ch);
            audio.pause(ch);
        }
        for (int ch : c.finished) rec->finish(ch);
        rec->calls.clear();
        EXPECT_EQ(audio.freeChannel(), c.expected) << c.what;
        EXPECT_EQ(audio.play(click), c.expected) << c.what;
        // When no channel is free, the backend must not receive a play call at all.
        EXPECT_EQ(rec->lines("play"),
                  c.expected ? Lines{"play " + std::to_string(c.expected) + " touch1.mp3"} : Lines{})
            << c.what;
    }
}

TEST_F(ChannelTest, VolumeActsAtOnceAndStaysForTheNextSound) {
    audio.play(voice, 12);
    audio.setVolume(12, 0.5);
    EXPECT_DOUBLE_EQ(rec->volumeOf(12), 0.5);  // on the sound already playing
    audio.setVolume(0, 1);                     // every channel, 12 included
    EXPECT_DOUBLE_EQ(rec->volumeOf(12), 1.0);
    audio.setVolume(4, 0.05);
    audio.setVolume(5, 7);  // clamped
    audio.play(collect, 4);
    audio.play(collect, 5);
    // Confirms that the last call is a play before its volume is read. The two plays follow each
    // other on idle channels, so the last call belongs to channel 5 and the one before it to
    // channel 4.
    ASSERT_EQ(rec->calls.back().what, "play");
    EXPECT_DOUBLE_EQ(rec->calls.back().volume, 1.0);
    EXPECT_DOUBLE_EQ(rec->calls[rec->calls.size() - 2].volume, 0.05);
    EXPECT_DOUBLE_EQ(audio.volume(4), 0.05);
    // A silent channel still counts as playing.
    audio.setVolume(2, 0);
    audio.play(click, 2);
    EXPECT_TRUE(audio.isPlaying(2));
}

TEST_F(ChannelTest, ResumeContinuesOnlyAPausedChannel) {
    SoundRef music = audio.loadStream("audio/music/Bouncing-Around-in-Pixel-Town_Looping.mp3");
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // applied to channel 1 after a looping play
        bool playing, paused;
        int resumeCalls;
    };
    const Case cases[] = {
        {"pause then resume", {"pause", "resume"}, true, false, 1},
        {"stop then resume stays silent", {"stop", "resume"}, false, false, 0},
        {"pause, stop, resume stays silent", {"pause", "stop", "resume"}, false, false, 0},
        {"resume of a playing channel does nothing", {"resume"}, true, false, 0},
        {"a finished sound is not resumed", {"pause", "finish", "resume"}, false, false, 0},
        {"pause twice, resume once", {"pause", "pause", "resume"}, true, false, 1},
        {"a new play on a paused channel is heard", {"pause", "play"}, true, false, 0},
    };
    for (const Case& c : cases) {
        audio.stop();
        // The -1 loops without end, so the music cannot run out by itself; in these cases only the
        // "finish" step ends it.
        audio.play(music, 1, -1);
        rec->calls.clear();
        for (const std::string& s : c.steps) {
            if (s == "pause") audio.pause(1);
            if (s == "resume") audio.resume(1);
            if (s == "stop") audio.stop(1);
            if (s == "finish") rec->finish(1);
            if (s == "play") audio.play(music, 1, -1);
        }
        EXPECT_EQ(audio.isPlaying(1), c.playing) << c.what;
        EXPECT_EQ(audio.isPaused(1), c.paused) << c.what;
        // Counts the resume calls that reached the backend, which shows that a refused resume is
        // stopped in Audio and not merely ignored further down.
        EXPECT_EQ(rec->lines("resume").size(), static_cast<std::size_t>(c.resumeCalls)) << c.what;
        // Audio's own state and the backend's must agree on whether the channel is paused.
        EXPECT_EQ(rec->pausedOn(1), c.paused) << c.what;
    }
    // Pausing an idle channel does nothing either.
    audio.stop();
    rec->calls.clear();
    audio.pause(7);
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(ChannelTest, StreamsOpenedForEveryStartAreFreedWhenReplacedOrStopped) {
    const std::size_t base = rec->loadedCount();  // the fixture's three sounds
    for (int i = 0; i < 5; ++i) {
        // As the menu music does: open the track afresh, play it on channel 1 for ever.
        audio.play(audio.loadStream("audio/music/mistybog.mp3"), 1, -1);
        // The temporary handle is gone by now, so only the playing channel keeps the stream alive.
        // The count staying at base + 1 in each round shows that the previous stream was freed; a
        // leak would give base + 2 in the second round.
        EXPECT_EQ(rec->loadedCount(), base + 1);
        EXPECT_TRUE(audio.isPlaying(1));
    }
    audio.stop(1);
    // Stopping the channel releases the last stream, as the test holds no handle to it.
    EXPECT_EQ(rec->loadedCount(), base);
    // A kept handle survives its channel stopping and plays again.
    SoundRef kept = audio.loadStream("audio/music/mistybog.mp3");
    // Here the test's own handle keeps the stream loaded after the stop, so the same object can be
    // played again.
    audio.play(kept, 1);
    audio.stop(1);
    EXPECT_EQ(audio.play(kept, 1), 1);
}

TEST(AudioWithoutDevice, EverythingIsASilentNoOp) {
    Audio audio(false);
    EXPECT_FALSE(audio.active());
    SoundRef s = audio.loadSound("audio/soundfx/touch1.mp3");
    // Even without a device a load gives a usable handle; the silence shows only in play returning
    // 0, the value for no channel.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(audio.play(s), 0);
    EXPECT_EQ(audio.play(s, 3, -1), 0);
    audio.setVolume(3, 0.5);
    audio.pause(3);
    audio.resume(3);
    audio.stop();
    EXPECT_FALSE(audio.isPlaying(3));
    EXPECT_EQ(audio.play(nullptr, 2), 0);
}

// ---- through SDL_mixer on the dummy driver ---------------------------------------------------

// One second of a quiet tone as 16-bit mono WAV.
void writeWav(const std::filesystem::path& file) {
    const int rate = 22050, n = rate;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus the samples. With
    // 22050 samples of 2 bytes that is 36 + 44100 = 44136.
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame and bits per sample. The last four must agree, so 22050 Hz at 2 bytes
    // gives 44100 bytes per second.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    // A square wave with 25 samples high and 25 low, so 22050 / 50 = 441 Hz. The cast keeps the
    // bit pattern of -500, which a reader of signed 16-bit samples sees as negative again.
    for (int i = 0; i < n; ++i) u16(static_cast<uint16_t>((i % 50 < 25) ? 500 : -500));
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Audio opens its device. The final 1 replaces any driver already set, so
        // the test does not reach for real sound hardware.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The fixture's address in the name keeps this folder apart from that of another fixture
        // alive in the same process.
        dir = std::filesystem::temp_directory_path() /
              ("zinnoa-audio-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir / "sound fx");
        writeWav(dir / "sound fx" / "a tone.wav");
        files::setResourceDir(dir);
        audio = std::make_unique<Audio>(true);
        // Without a device the mixer checks would mean nothing, so the test is skipped; TearDown
        // still runs and removes the folder.
        if (!audio->active()) GTEST_SKIP() << "the dummy audio driver did not open";
    }
    void TearDown() override {
        // Audio goes first, so that it no longer uses the sound file when the folder is deleted.
        audio.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Audio> audio;
};

TEST_F(MixerTest, ChannelsPlayPauseAndStopThroughTheMixer) {
    // A resource-relative path with blanks, and the same file by its full path.
    SoundRef tone = audio->loadSound("sound fx/a tone.wav");
    ASSERT_NE(tone, nullptr);
    SoundRef music = audio->loadStream((dir / "sound fx" / "a tone.wav").string());
    ASSERT_NE(music, nullptr);
    // With a device open, a file that does not exist gives a null handle.
    EXPECT_EQ(audio->loadSound("sound fx/missing.wav"), nullptr);

    EXPECT_EQ(audio->play(tone, 3), 3);
    EXPECT_TRUE(audio->isPlaying(3));
    audio->setVolume(3, 0.25);
    // SDL_mixer's full volume is 128, so 0.25 becomes 32. Passing -1 only asks for the volume and
    // leaves it unchanged.
    EXPECT_EQ(Mix_Volume(3, -1), 32);  // at once, on the playing sound
    audio->pause(3);
    EXPECT_EQ(Mix_Paused(3), 1);
    EXPECT_EQ(audio->play(tone, 3), 3);  // a new sound on a paused channel is heard
    EXPECT_EQ(Mix_Paused(3), 0);
    EXPECT_EQ(Mix_Volume(3, -1), 32);  // and keeps the channel's volume
    audio->stop(3);
    EXPECT_FALSE(audio->isPlaying(3));
    EXPECT_EQ(Mix_Playing(3), 0);

    EXPECT_EQ(audio->play(music, 1, -1), 1);
    // A stream on channel 1 plays as SDL_mixer's music, which has its own state, so these checks
    // use the music functions instead of a channel number.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio->setVolume(1, 0.5);
    // Music volume uses the same scale of 128, so 0.5 becomes 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio->pause(1);
    EXPECT_TRUE(audio->isPaused(1));
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio->resume(1);
    EXPECT_TRUE(audio->isPlaying(1));
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // A stream played without a channel (the settings box's click) goes to channel 2.
    EXPECT_EQ(audio->play(music), 2);
    // The same handle now plays on an ordinary mixer channel while channel 1 still has it as
    // music.
    EXPECT_EQ(Mix_Playing(2), 1);
    audio->stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio->resume(1);
    EXPECT_EQ(Mix_PlayingMusic(), 0);  // stopped music stays silent
}

}  // namespace
