// The generated sound and font files, opened the way the game opens them: every sound decodes
// through the mixer, lasts what it should and is not silent; the music loops wrap without a gap
// or a jump; every face shows Latin and Greek.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The build supplies this macro as a string literal, and the paths in the tests below are relative
// to the folder it names.
const std::string kRes = ZINNOA_RES_DIR;

// Googletest calls SetUp once before the first test and TearDown once after the last, so the tests
// share one open mixer and one font library. A failed ASSERT in SetUp leaves the later steps
// undone.
class MixerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // SDL reads these variables while it initialises, so they have to be set before SDL_Init.
        // The dummy drivers let the tests run without a sound card or a display.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mix_Init returns a bit mask of the decoders it has ready, not a zero-for-success status,
        // hence the test of the MP3 bit.
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        // Mix_LoadWAV converts what it loads to the format opened here, so this call sets the rate
        // and the channel count that decode works with.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    // Shut down in the reverse order of SetUp: the fonts and the mixer rest on SDL, which
    // therefore goes last.
    void TearDown() override {
        TTF_Quit();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};
// Registered during static initialisation, so before RUN_ALL_TESTS can start. Googletest takes
// ownership of the object and deletes it; kEnv must not be deleted here.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new MixerEnvironment);

// A sound decoded whole by the mixer, as mono samples in [-1, 1].
struct Decoded {
    // Stays 0 when decoding failed, and seconds() then gives 0 instead of dividing by zero.
    int rate = 0;
    std::vector<float> samples;
    double seconds() const { return rate ? double(samples.size()) / rate : 0.0; }
};

// On failure this records a test failure and returns an empty Decoded, so a caller has to check
// that samples is not empty before it indexes into them.
Decoded decode(const std::string& rel) {
    Decoded d;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The rate and channel count are read from the open mixer, not assumed from the values SetUp
    // asked for, because a device may be opened with others.
    if (!Mix_QuerySpec(&freq, &format, &channels)) {
        ADD_FAILURE() << "mixer not open";
        return d;
    }
    EXPECT_EQ(format, AUDIO_S16SYS);
    Mix_Chunk* chunk = Mix_LoadWAV((kRes + "/" + rel).c_str());
    if (!chunk) {
        ADD_FAILURE() << rel << ": " << Mix_GetError();
        return d;
    }
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    // alen counts bytes, and a frame holds one sample per channel. In 16-bit mono, 88200 bytes are
    // 44100 frames, which is one second at 44100 Hz.
    const size_t frames = chunk->alen / (sizeof(int16_t) * channels);
    d.rate = freq;
    d.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1; the channels are
        // then averaged into one.
        for (int c = 0; c < channels; ++c) sum += s[i * channels + c] / 32768.0f;
        d.samples[i] = sum / channels;
    }
    Mix_FreeChunk(chunk);
    return d;
}

// Peak level in decibels relative to full scale, where a peak of 0.5 gives about -6. The range is
// cut off at the end of the samples, and silence or an empty range gives -180 because of the 1e-9
// floor.
double peakDb(const std::vector<float>& s, size_t from, size_t n) {
    float pk = 0;
    for (size_t i = from; i < from + n && i < s.size(); ++i) pk = std::max(pk, std::fabs(s[i]));
    return 20 * std::log10(std::max(pk, 1e-9f));
}

// The mean of the squares goes through 10 * log10, which equals 20 * log10 of its root. A constant
// 0.1 has a mean square of 0.01 and gives -20. The 1e-18 floor puts silence at -180, the same as
// in peakDb.
double rmsDb(const std::vector<float>& s, size_t from, size_t n) {
    double sum = 0;
    size_t k = 0;
    for (size_t i = from; i < from + n && i < s.size(); ++i, ++k) sum += double(s[i]) * s[i];
    return 10 * std::log10(std::max(k ? sum / k : 0.0, 1e-18));
}

struct SoundCase {
    const char* path;
    double minSeconds, maxSeconds;
};

// Both bounds are in seconds and inclusive. A row added here is checked by the next test without
// further changes.
const SoundCase kSounds[] = {
    {"audio/music/Bouncing-Around-in-Pixel-Town_Looping.mp3", 20, 60},
    {"audio/music/mistybog.mp3", 20, 40},
    {"audio/soundfx/touch1.mp3", 0.035, 0.09},
    {"audio/soundfx/collect.mp3", 0.18, 0.32},
    {"audio/soundfx/enemyhit.mp3", 0.08, 0.32},
    {"audio/soundfx/jumpsound.mp3", 0.15, 0.26},
    {"audio/soundfx/throw.mp3", 0.18, 0.32},
    {"audio/voices/brek/brek name.mp3", 0.4, 2},
    {"audio/voices/brek/brek name torvik.mp3", 0.4, 2},
    {"audio/voices/brek/brek ouch ponese.mp3", 0.4, 2},
    {"audio/voices/brek/brek haha brektorvik.mp3", 0.4, 2},
    {"audio/voices/brek/brek exthros prosoxi.mp3", 0.4, 2},
    {"audio/voices/talvo/talvo name.mp3", 0.4, 2},
    {"audio/voices/talvo/talvo danger.mp3", 0.4, 2},
    {"audio/voices/talvo/talvo ouch.mp3", 0.4, 2},
    {"audio/voices/talvo/talvo haha.mp3", 0.4, 2},
    {"audio/voices/talvo/talvo exthros.mp3", 0.4, 2},
    {"audio/voices/pindle/pindle name.mp3", 0.4, 2},
    {"audio/voices/pindle/pindle znarmy mono.mp3", 0.4, 2},
    {"audio/voices/pindle/pindle oaa.mp3", 0.4, 2},
    {"audio/voices/pindle/pindle znarmy mono 2.mp3", 0.4, 2},
    {"audio/voices/pindle/pindle megalos exthros prosohi.mp3", 0.4, 2},
    {"audio/voices/hurlan/hurlan name.mp3", 0.4, 2},
    {"audio/voices/hurlan/hurlan gamer.mp3", 0.4, 2},
    {"audio/voices/hurlan/hurlan ouch.mp3", 0.4, 2},
    {"audio/voices/hurlan/hurlan hehehe.mp3", 0.4, 2},
    {"audio/voices/hurlan/hurlan poly epikindynos.mp3", 0.4, 2},
    {"audio/voices/lumika/lumika name.mp3", 0.4, 2},
    {"audio/voices/lumika/lumika velisa mamaaa.mp3", 0.4, 2},
    {"audio/voices/lumika/lumika ouch auto ponese.mp3", 0.4, 2},
    {"audio/voices/lumika/lumika ouou yeah.mp3", 0.4, 2},
    {"audio/voices/lumika/lumika dynatos exthros.mp3", 0.4, 2},
    {"audio/voices/ferolin/ferolin name.mp3", 0.4, 2},
    {"audio/voices/ferolin/ferolin fygame.mp3", 0.4, 2},
    {"audio/voices/ferolin/ferolin oops.mp3", 0.4, 2},
};

TEST(Sounds, EveryFileDecodesLastsItsLengthAndIsHeard) {
    for (const auto& c : kSounds) {
        SCOPED_TRACE(c.path);
        const Decoded d = decode(c.path);
        // ASSERT ends the whole test, so the rows after an undecodable file are not checked, while
        // the EXPECTs below let the loop go on.
        ASSERT_FALSE(d.samples.empty());
        EXPECT_GE(d.seconds(), c.minSeconds);
        EXPECT_LE(d.seconds(), c.maxSeconds);
        // A peak above about half of full scale, and below it an average level above a hundredth
        // of full scale, so one loud click in a silent file is not enough.
        EXPECT_GT(peakDb(d.samples, 0, d.samples.size()), -6.0);
        EXPECT_GT(rmsDb(d.samples, 0, d.samples.size()), -40.0);
    }
}

// The enemy hit plays at a twentieth of full volume, so it must be mastered far louder than a
// plain effect.
TEST(Sounds, EnemyHitIsMasteredLoud) {
    const Decoded d = decode("audio/soundfx/enemyhit.mp3");
    ASSERT_FALSE(d.samples.empty());
    // A twentieth of full volume takes off about 26 dB, so a level of -9 is still heard at about
    // -35.
    EXPECT_GT(rmsDb(d.samples, 0, d.samples.size()), -9.0);
}

// Mix_LoadMUS opens a file for streaming, a different path from the whole-file decoding in decode,
// so a file that passes there still needs checking here.
TEST(Sounds, StreamedFilesOpenAsMusic) {
    for (const char* rel : {"audio/music/Bouncing-Around-in-Pixel-Town_Looping.mp3",
                            "audio/music/mistybog.mp3", "audio/soundfx/touch1.mp3"}) {
        SCOPED_TRACE(rel);
        Mix_Music* m = Mix_LoadMUS((kRes + "/" + rel).c_str());
        ASSERT_NE(m, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(m), MUS_MP3);
        Mix_FreeMusic(m);
    }
}

// Where a loop wraps there is no gap (the encoder's lead-in and tail are dropped), the level at
// the two ends matches, and the last sample runs on into the first without a jump.
TEST(Sounds, MusicLoopsWrapWithoutGapOrJump) {
    for (const char* rel :
         {"audio/music/Bouncing-Around-in-Pixel-Town_Looping.mp3", "audio/music/mistybog.mp3"}) {
        SCOPED_TRACE(rel);
        const Decoded d = decode(rel);
        // The windows below take one second from each end. Without this check a short file would
        // make the unsigned n - sec wrap around to a huge index.
        ASSERT_GT(d.seconds(), 2.0);
        const auto& s = d.samples;
        // At 44100 Hz these are 441 and 44100 samples.
        const size_t n = s.size(), ms10 = d.rate / 100, sec = d.rate;
        EXPECT_GT(rmsDb(s, 0, ms10), -50.0) << "silent lead-in";
        EXPECT_GT(rmsDb(s, n - ms10, ms10), -50.0) << "silent tail";
        EXPECT_LT(std::fabs(rmsDb(s, 0, sec) - rmsDb(s, n - sec, sec)), 5.0);
        // The largest step between neighbouring samples in the first second is the yardstick for
        // the wrap: the step from the last sample to the first may be no larger than one the music
        // itself makes.
        float maxStep = 0;
        for (size_t i = 1; i < sec; ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s[0] - s[n - 1]), maxStep);
    }
}

TEST(Fonts, EveryFaceHasLatinDigitsAndGreek) {
    const char* faces[] = {"fonts/Roboto-BoldItalic.ttf",   "fonts/Roboto-Italic.ttf",
                           "fonts/Roboto-Regular.ttf",      "fonts/Roboto-Bold.ttf",
                           "fonts/DejaVuSans.ttf",          "fonts/DejaVuSans-Bold.ttf",
                           "fonts/PressStart2P-Regular.otf"};
    std::vector<Uint32> need;
    for (Uint32 c = 0x20; c <= 0x7e; ++c) need.push_back(c);
    // From U+0386 to U+03CE, the accented and plain Greek letters. U+038B, U+038D and U+03A2 are
    // unassigned in Unicode, and U+0387 is a punctuation mark, so no face has to supply them.
    for (Uint32 c = 0x386; c <= 0x3ce; ++c)
        if (c != 0x387 && c != 0x38b && c != 0x38d && c != 0x3a2) need.push_back(c);
    for (const char* rel : faces) {
        SCOPED_TRACE(rel);
        TTF_Font* f = TTF_OpenFont((kRes + "/" + rel).c_str(), 30);
        ASSERT_NE(f, nullptr) << TTF_GetError();
        for (Uint32 c : need) EXPECT_NE(TTF_GlyphIsProvided32(f, c), 0) << "missing U+" << std::hex << c;
        // The string holds accented letters and a final sigma, and is passed on as UTF-8, so this
        // source file must stay in that encoding.
        SDL_Surface* text = TTF_RenderUTF8_Blended(f, "Ρυθμίσεις Άλλη πίστα! ς", SDL_Color{0, 0, 0, 255});
        ASSERT_NE(text, nullptr) << TTF_GetError();
        EXPECT_GT(text->w, 100);
        SDL_FreeSurface(text);
        TTF_CloseFont(f);
    }
}

}  // namespace
