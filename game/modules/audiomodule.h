#pragma once
// `modules.audiomodule`: everything the game plays, through its channel plan:
//   1 music · 2 click · 3 collect · 4 enemy hit · 5 jump · 6 throw · 12 the chosen hero's voice
// (7 to 11 carry nothing of this module). It loads once per process, the first time someone needs
// it (audioModule()), and stays in the global `audiomodule`. At its load it reads the checks and
// game records and loads the five effects and every voice clip into memory; the music is opened
// as a stream each time it starts.
//
// Effects and voices play only while sounds are on in the module's copy of the checks record.
// Every writer of `musiconoff` or `soundsonoff` hands the new switches on (soundSwitchesChanged),
// so a sound the player switched off stays off everywhere at once.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/modules.h"
#include "engine/timers.h"

namespace game {

// The channels the game plays through: the engine's, unless a test handed others.
engine::Audio& soundChannels();
void setSoundChannels(engine::Audio* channels);  // nullptr: the engine's again
// The music switch's "on" for a screen: channel 1 plays on where it was paused; where an earlier
// screen stopped it outright (the boss stage's hide stops every channel), the track starts again,
// looped at `volume`.
void resumeMusic(double volume);

class AudioModule : public engine::Module, public std::enable_shared_from_this<AudioModule> {
public:
    static constexpr const char* kName = "modules.audiomodule";
    static constexpr int kMusic = 1, kClick = 2, kCollect = 3, kEnemyHit = 4, kJump = 5, kThrow = 6,
                         kVoice = 12;
    static constexpr const char* kMusicTrack = "audio/music/Bouncing-Around-in-Pixel-Town_Looping.mp3";

    enum class Role { name, phrase, ouch, win, enemy };
    // The clip of a role for hero 1-6 ("" outside 1-6).
    static std::string clipFile(int hero, Role role);
    // Every file the module loads at its load: the five effects, then the voice clips.
    static std::vector<std::string> filesLoaded();

    AudioModule();

    // ---- music (channel 1)
    void menumusic();   // volume 1, looped; plays whatever the music switch says
    void levelmusic();  // volume 0.5, looped; only with music on
    void stopmusic();

    // ---- effects (only with sounds on)
    void clicksound();     // channel 2
    void collectsound();   // channel 3, restarted
    void enemyhitsound();  // channel 4 at 0.05
    void jumpsound();      // channel 5, restarted
    void throwsound();     // channel 6, restarted

    // ---- the chosen hero's voice on channel 12 at 0.5, restarted (only with sounds on)
    void herophrase();
    void herowin();
    void heroouch();
    void introphrase();  // hero 3's phrase, whoever is chosen
    // Reads the checks record again; with sounds on, reads the game record again one frame later
    // (a 5 ms timer) and says the chosen hero's name.
    void heroname();
    void delayNameAbit();

    // ---- the boss stage's cues
    void fap();           // the throw effect
    void aretrompeta();   // the hero's ouch clip, for a lost fight
    void aplafapvoice();  // the hero's win clip, for a won fight

    void stopall();      // channels 1 to 12
    void stopeffects();  // channels 2 to 12; the music plays on

    // ---- the module's copies of the switches and the chosen hero
    bool musicOn() const;
    bool soundsOn() const;
    int chosenHero() const;
    const data::Record& checks() const { return checks_; }
    // The 5 ms wait before a hero's name (the latest heroname() started).
    const engine::TimerHandle& nameTimer() const { return nameTimer_; }
    void setSwitches(int musiconoff, int soundsonoff);

private:
    void restart(int channel, const engine::SoundRef& sound);
    void voice(int hero, Role role);

    data::Record checks_, game_;
    engine::TimerHandle nameTimer_;
    engine::SoundRef click_, collect_, enemyHit_, jump_, throw_;
    // [hero 1-6][role]; clips that share a file share one sound.
    std::array<std::array<engine::SoundRef, 5>, 7> clips_;
};

// What a screen applies of the checks record's sound switches (0 on, 1 off).
struct SoundSwitches {
    enum class Music {
        keep,     // channel 1 stays as it is
        resume,   // on: a paused track plays on; off: paused
        restart,  // as resume, and a track an earlier screen stopped starts again (resumeMusic)
    };
    Music music = Music::resume;
    double musicVolume = 1;  // the volume of a restarted track
    // Channels 2 to this one at volume 1 (sounds on) or 0 (off); below 2 the effects stay as they are.
    int lastEffectChannel = 8;
};
// The menus' music at volume 1; the run, boss, won and lost screens' level music at 0.5.
inline constexpr SoundSwitches kMenuSounds{.music = SoundSwitches::Music::restart, .musicVolume = 1};
inline constexpr SoundSwitches kRunSounds{.music = SoundSwitches::Music::restart, .musicVolume = 0.5};

// The one place the switches reach the channels: every screen's show and every switch's tap.
void applySoundSwitches(const data::Record& checks, const SoundSwitches& what = {});

// The audio module, loaded on its first use and kept in `audiomodule`.
AudioModule& audioModule();

// The checks record's switches changed (0 on, 1 off): the audio module's copy follows at once.
// Call it after every store of `musiconoff` or `soundsonoff`; harmless before the module loads
// (it reads the record then).
void soundSwitchesChanged(const data::Record& checks);
// A sound switch's store: sets `key` of the checks record to `value` and stores the whole record,
// waiting for the disk; `checks` then holds the record as kept, and the audio module learns the
// switches. False when the store failed: `checks` and the audio module stay as they were, so the
// caller changes neither the switch's picture nor the channels (the player is told).
bool storeSoundSwitch(data::Record& checks, const char* key, int value);

// Defines the audio module, the settings box, the advertising and game-services wrappers and
// data.gdata in the module cache.
void registerSoundAndServices(engine::ModuleCache& cache);

}  // namespace game
