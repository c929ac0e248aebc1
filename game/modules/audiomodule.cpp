/*
 * Plays the music, effects and hero voices through fixed channels of one `engine::Audio`, which
 * `soundChannels()` picks at each call. The constructor copies the checks and game records and
 * loads the clips; the switch tests then consult those copies, which `heroname()` refreshes from
 * the store. A changed switch has two paths: `soundSwitchesChanged()` updates the module's copy,
 * while `applySoundSwitches()` sets the channels themselves. `storeSoundSwitch()` covers the store
 * and the copy, so its caller still has to apply the channels.
 */
#include "modules/audiomodule.h"

#include <map>
#include <stdexcept>

#include "data/gdata.h"
#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/timers.h"
#include "globals.h"
#include "modules/moduleadextra.h"
#include "modules/moduleads.h"
#include "modules/modulegpgs.h"
#include "modules/modulesettings.h"

namespace game {
namespace {

// Not owned: whoever hands in channels must keep them alive until `setSoundChannels(nullptr)`.
engine::Audio* g_channels = nullptr;

constexpr const char* kClickFile = "audio/soundfx/touch1.mp3";
constexpr const char* kCollectFile = "audio/soundfx/collect.mp3";
constexpr const char* kEnemyHitFile = "audio/soundfx/enemyhit.mp3";
constexpr const char* kJumpFile = "audio/soundfx/jumpsound.mp3";
constexpr const char* kThrowFile = "audio/soundfx/throw.mp3";

// Name, phrase, ouch, win and enemy clip of each hero, by folder and file stem.
struct HeroClips {
    const char* folder;
    std::array<const char*, 5> stems;
};
// Row 0 is hero 1, and the stems must stand in the order of `Role`, because `clipFile()` indexes
// by the enum's value: hero 2 with `Role::ouch` (2) gives `audio/voices/talvo/talvo ouch.mp3`.
constexpr std::array<HeroClips, 6> kClips = {{
    {"brek",
     {"brek name", "brek name torvik", "brek ouch ponese", "brek haha brektorvik", "brek exthros prosoxi"}},
    {"talvo", {"talvo name", "talvo danger", "talvo ouch", "talvo haha", "talvo exthros"}},
    {"pindle",
     {"pindle name", "pindle znarmy mono", "pindle oaa", "pindle znarmy mono 2",
      "pindle megalos exthros prosohi"}},
    {"hurlan", {"hurlan name", "hurlan gamer", "hurlan ouch", "hurlan hehehe", "hurlan poly epikindynos"}},
    {"lumika",
     {"lumika name", "lumika velisa mamaaa", "lumika ouch auto ponese", "lumika ouou yeah",
      "lumika dynatos exthros"}},
    {"ferolin", {"ferolin name", "ferolin fygame", "ferolin oops", "ferolin fygame", "ferolin fygame"}},
}};

}  // namespace

engine::Audio& soundChannels() { return g_channels ? *g_channels : engine::Engine::get().audio(); }
void setSoundChannels(engine::Audio* channels) { g_channels = channels; }

std::string AudioModule::clipFile(int hero, Role role) {
    if (hero < 1 || hero > 6) return "";
    const HeroClips& h = kClips[static_cast<size_t>(hero - 1)];
    return std::string("audio/voices/") + h.folder + "/" + h.stems[static_cast<size_t>(role)] + ".mp3";
}

// A file shared by several roles is listed once per role: 5 effects and 6 × 5 clips make 35
// entries for 33 different files.
std::vector<std::string> AudioModule::filesLoaded() {
    std::vector<std::string> files = {kClickFile, kCollectFile, kEnemyHitFile, kJumpFile, kThrowFile};
    for (int hero = 1; hero <= 6; ++hero)
        for (int role = 0; role < 5; ++role) files.push_back(clipFile(hero, static_cast<Role>(role)));
    return files;
}

AudioModule::AudioModule()
    : checks_(data::read(data::RecordId::checks)), game_(data::read(data::RecordId::game)) {
    engine::Audio& audio = soundChannels();
    click_ = audio.loadSound(kClickFile);
    collect_ = audio.loadSound(kCollectFile);
    enemyHit_ = audio.loadSound(kEnemyHitFile);
    jump_ = audio.loadSound(kJumpFile);
    throw_ = audio.loadSound(kThrowFile);
    std::map<std::string, engine::SoundRef> byFile;  // Ferolin says one line for three roles
    for (int hero = 1; hero <= 6; ++hero)
        for (int role = 0; role < 5; ++role) {
            const std::string file = clipFile(hero, static_cast<Role>(role));
            // `try_emplace` leaves an existing entry alone, so `fresh` is true only the first time
            // a file comes up; later roles copy the reference already loaded.
            auto [it, fresh] = byFile.try_emplace(file);
            if (fresh) it->second = audio.loadSound(file);
            // Heroes count from 1, so row 0 of `clips_` stays empty and `voice()` has to turn hero
            // 0 away.
            clips_[static_cast<size_t>(hero)][static_cast<size_t>(role)] = it->second;
        }
}

bool AudioModule::musicOn() const {
    return data::wholeField(data::RecordId::checks, checks_, "musiconoff") == 0;
}
bool AudioModule::soundsOn() const {
    return data::wholeField(data::RecordId::checks, checks_, "soundsonoff") == 0;
}
// A stored hero that is not one of the six says nothing.
int AudioModule::chosenHero() const {
    // A field that does not fit becomes 0, which is no hero. A value that fits is passed on as it
    // is, and `voice()` checks its range.
    if (!data::fieldFits(data::RecordId::game, game_, "playerschosen")) return 0;
    return static_cast<int>(data::wholeField(data::RecordId::game, game_, "playerschosen"));
}

// Changes the copy in memory alone: nothing is stored and no channel is touched, so a sound
// already playing runs on.
void AudioModule::setSwitches(int musiconoff, int soundsonoff) {
    checks_["musiconoff"] = musiconoff;
    checks_["soundsonoff"] = soundsonoff;
}

// ---- music

void AudioModule::menumusic() {
    engine::Audio& audio = soundChannels();
    engine::SoundRef track = audio.loadStream(kMusicTrack);
    audio.setVolume(kMusic, 1);
    audio.play(track, kMusic, -1);
}

void AudioModule::levelmusic() {
    if (!musicOn()) return;
    engine::Audio& audio = soundChannels();
    engine::SoundRef track = audio.loadStream(kMusicTrack);
    audio.setVolume(kMusic, 0.5);
    audio.play(track, kMusic, -1);
}

void AudioModule::stopmusic() { soundChannels().stop(kMusic); }

void resumeMusic(double volume) {
    engine::Audio& audio = soundChannels();
    const int music = AudioModule::kMusic;
    // Resuming comes first, so a paused track goes on from its place and a new stream is opened
    // only for a channel that still does not play. `volume` therefore applies to a fresh start
    // only; a track found playing keeps the volume it had.
    if (audio.isPaused(music)) audio.resume(music);
    if (audio.isPlaying(music)) return;
    audio.setVolume(music, volume);
    audio.play(audio.loadStream(AudioModule::kMusicTrack), music, -1);
}

void applySoundSwitches(const data::Record& checks, const SoundSwitches& what) {
    engine::Audio& audio = soundChannels();
    if (what.music != SoundSwitches::Music::keep) {
        // Off wins over the requested mode: `resume` and `restart` both pause here. Pausing
        // instead of stopping keeps the track's place for the next time the switch goes on.
        if (data::wholeField(data::RecordId::checks, checks, "musiconoff") != 0)
            audio.pause(AudioModule::kMusic);
        else if (what.music == SoundSwitches::Music::restart) resumeMusic(what.musicVolume);
        else audio.resume(AudioModule::kMusic);
    }
    // Reached even when the music is kept, so a caller can set the effects alone. With the default
    // of 8 the voice on channel 12 is not touched; `soundsOn()` is what keeps new voice clips
    // silent.
    if (what.lastEffectChannel < 2) return;
    const double effects = data::wholeField(data::RecordId::checks, checks, "soundsonoff") == 0 ? 1 : 0;
    // This overwrites channel 4 as well, so `enemyhitsound()` has to set its 0.05 again before
    // each play.
    for (int ch = 2; ch <= what.lastEffectChannel; ++ch) audio.setVolume(ch, effects);
}

// ---- effects

// A sound that must start from its beginning: stop the channel first if it still sounds.
void AudioModule::restart(int channel, const engine::SoundRef& sound) {
    engine::Audio& audio = soundChannels();
    if (audio.isPlaying(channel)) audio.stop(channel);
    audio.play(sound, channel);
}

void AudioModule::clicksound() {
    if (soundsOn()) soundChannels().play(click_, kClick);
}

void AudioModule::collectsound() {
    if (soundsOn()) restart(kCollect, collect_);
}

void AudioModule::enemyhitsound() {
    if (!soundsOn()) return;
    // The stomp is mastered loud; its channel plays it quietly.
    soundChannels().setVolume(kEnemyHit, 0.05);
    soundChannels().play(enemyHit_, kEnemyHit);
}

void AudioModule::jumpsound() {
    if (soundsOn()) restart(kJump, jump_);
}

void AudioModule::throwsound() {
    if (soundsOn()) restart(kThrow, throw_);
}

// ---- voices

void AudioModule::voice(int hero, Role role) {
    engine::Audio& audio = soundChannels();
    // The stop comes before the range check, so a hero outside 1-6 still cuts off the clip that
    // was sounding and then says nothing.
    if (audio.isPlaying(kVoice)) audio.stop(kVoice);
    audio.setVolume(kVoice, 0.5);
    if (hero < 1 || hero > 6) return;
    audio.play(clips_[static_cast<size_t>(hero)][static_cast<size_t>(role)], kVoice);
}

void AudioModule::herophrase() {
    if (soundsOn()) voice(chosenHero(), Role::phrase);
}
void AudioModule::herowin() {
    if (soundsOn()) voice(chosenHero(), Role::win);
}
void AudioModule::heroouch() {
    if (soundsOn()) voice(chosenHero(), Role::ouch);
}
void AudioModule::introphrase() {
    if (soundsOn()) voice(3, Role::phrase);
}

void AudioModule::heroname() {
    // Read before the test below, so the answer follows the stored switches and not an older copy.
    checks_ = data::read(data::RecordId::checks);
    if (!soundsOn()) return;
    // The hero screen saves a new choice just before it calls this: read the game record a frame
    // later, so the name is the new hero's.
    engine::TimerOptions options;
    // The callback captures a bare `this`, so a shared reference travels with the timer.
    // `shared_from_this()` needs a module owned by a `shared_ptr`, as the factory in
    // `registerSoundAndServices()` makes it.
    options.keepAlive = shared_from_this();
    nameTimer_ = engine::Engine::get().timers().start(
        5, [this](const engine::TimerEvent&) { delayNameAbit(); }, options);
}

void AudioModule::delayNameAbit() {
    // Matters when this is called directly while the wait still runs: the pending timer is called
    // off, so the name is not said a second time.
    nameTimer_.cancel();
    nameTimer_ = {};
    game_ = data::read(data::RecordId::game);
    voice(chosenHero(), Role::name);
}

// ---- the boss stage's cues

void AudioModule::fap() { throwsound(); }
void AudioModule::aretrompeta() { heroouch(); }
void AudioModule::aplafapvoice() { herowin(); }

// Channel 0 stands for all the channels at once, the music included.
void AudioModule::stopall() { soundChannels().stop(0); }

void AudioModule::stopeffects() {
    for (int ch = 2; ch <= engine::kAudioChannels; ++ch) soundChannels().stop(ch);
}

// ---- shared access

AudioModule& audioModule() {
    Globals& g = G();
    if (!g.audiomodule)
        g.audiomodule = engine::Engine::get().modules().require<AudioModule>(AudioModule::kName);
    // A null here means `require` found no such module, so a missing definition ends in a clear
    // exception and not in a null dereference.
    if (!g.audiomodule) throw std::logic_error("modules.audiomodule is not defined");
    return *g.audiomodule;
}

void soundSwitchesChanged(const data::Record& checks) {
    std::shared_ptr<AudioModule> module = G().audiomodule;
    // `isLoaded` is asked first because `require` alone would build the module, with all its
    // clips, just to hand it two switches.
    if (!module && engine::Engine::exists() && engine::Engine::get().modules().isLoaded(AudioModule::kName))
        module = engine::Engine::get().modules().require<AudioModule>(AudioModule::kName);
    if (module)
        module->setSwitches(
            static_cast<int>(data::wholeField(data::RecordId::checks, checks, "musiconoff")),
            static_cast<int>(data::wholeField(data::RecordId::checks, checks, "soundsonoff")));
}

bool storeSoundSwitch(data::Record& checks, const char* key, int value) {
    // The change is made on a copy, so a failed write leaves no unsaved value in `checks`. The
    // read after the write runs in both cases and gives the caller what the store really holds.
    data::Record changed = checks;
    changed[key] = value;
    const bool kept = data::write(data::RecordId::checks, changed);
    checks = data::read(data::RecordId::checks);
    if (kept) soundSwitchesChanged(checks);
    return kept;
}

void registerSoundAndServices(engine::ModuleCache& cache) {
    // Each definition only hands over a factory; the audio module's records and clips are read
    // when the factory runs, not here.
    cache.define(AudioModule::kName, [] { return std::make_shared<AudioModule>(); });
    cache.define(ModuleSettings::kName, [] { return std::make_shared<ModuleSettings>(); });
    cache.define(data::GData::kName, [] { return std::make_shared<data::GData>(); });
    cache.define(ModuleGpgs::kName, [] { return std::make_shared<ModuleGpgs>(); });
    cache.define(ModuleAds::kName, [] { return std::make_shared<ModuleAds>(); });
    cache.define(ModuleAdExtra::kName, [] { return std::make_shared<ModuleAdExtra>(); });
}

}  // namespace game
