#pragma once
// Twelve numbered sound channels over SDL_mixer.
//
// Channels are 1 to 12. Channel 1 is reserved: it carries the music, and a sound played without a
// channel number goes to the lowest free channel that is not reserved (never 1); a free channel
// holds no sound, playing or paused. Playing on a busy channel replaces its sound. Each channel
// has a volume from 0 to 1 that acts at once on what it plays and stays for its next sounds.
// Pause acts on a sounding channel only; resume continues a paused channel only (a stopped or
// finished channel stays silent). A sound at volume 0 still counts as playing.
//
// Sounds and streams. loadSound reads a file into memory (the effects and voice clips); loadStream
// opens a file to be streamed (the music). Channel 1 streams through SDL_mixer's music player; a
// stream played on any other channel is read into memory at its first play there. A loaded sound
// lives as long as a SoundRef holds it or a channel plays it, so a stream opened afresh for every
// start is freed when it is replaced or stopped. Relative paths name files in the resource
// folder; paths may contain blanks.
//
// Without a sound device (or when it cannot be opened) every call is a silent no-op: loads give
// an inert sound, play gives channel 0 and nothing counts as playing. Tests hand the Audio a
// RecordingAudioBackend to see which channel played what, at which volume.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

inline constexpr int kAudioChannels = 12;
inline constexpr int kMusicChannel = 1;

// What the Audio class asks of a sound system. Channels are 1..12, sound ids come from load().
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Opens a file (a stream: to be read as it plays). 0 when it cannot be read.
    virtual int load(const std::filesystem::path& file, bool stream) = 0;
    virtual void unload(int id) = 0;
    // loops: 0 once, -1 for ever, n: n more times. False when it could not start.
    virtual bool play(int channel, int id, int loops) = 0;
    virtual void stop(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    // True while the channel's sound has not finished (paused counts as not finished).
    virtual bool playing(int channel) const = 0;
    // Sounds held decoded in memory: how many, and their bytes (for memory reports).
    virtual std::pair<std::size_t, std::size_t> decodedSounds() const { return {0, 0}; }
};

// The SDL_mixer backend on the default (or SDL_AUDIODRIVER's) device; nullptr when no device opens.
std::shared_ptr<AudioBackend> openMixerBackend();

// Plays nothing and writes down every call, for tests. Sounds play until stopped or finish()ed.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string what;  // "load", "unload", "play", "stop", "pause", "resume", "volume"
        int channel = 0;
        std::string file;   // the file's name (for load, unload, play)
        double volume = 0;  // the channel's volume at the call
        int loops = 0;
    };
    std::vector<Call> calls;

    // The sound on a channel ends by itself.
    void finish(int channel);
    // File name sounding on a channel ("" when none), its volume and pause state.
    std::string fileOn(int channel) const;
    double volumeOf(int channel) const;
    bool pausedOn(int channel) const;
    // Sounds loaded and not yet unloaded.
    std::size_t loadedCount() const { return files_.size(); }
    // Calls of one kind, in order, as "what channel file" lines (for compact expectations).
    std::vector<std::string> lines(const std::string& what = "") const;

    int load(const std::filesystem::path& file, bool stream) override;
    void unload(int id) override;
    bool play(int channel, int id, int loops) override;
    void stop(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void setVolume(int channel, double volume) override;
    bool playing(int channel) const override;

private:
    struct Channel {
        int id = 0;
        bool paused = false;
        double volume = 1;
    };
    Channel& at(int channel) { return channels_[channel]; }
    std::map<int, std::string> files_;
    std::map<int, Channel> channels_;
    int next_ = 1;
};

// A loaded sound or stream.
class Sound {
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    const std::string& path() const { return path_; }
    bool isStream() const { return stream_; }

private:
    friend class Audio;
    Sound() = default;
    std::weak_ptr<AudioBackend> backend_;
    int id_ = 0;  // 0: inert (no device)
    std::string path_;
    bool stream_ = false;
};
using SoundRef = std::shared_ptr<Sound>;

class Audio {
public:
    // Opens the sound device (SDL's dummy driver when headless) unless openDevice is false.
    explicit Audio(bool openDevice);
    // Plays through the given backend (nullptr: silent).
    explicit Audio(std::shared_ptr<AudioBackend> backend);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // True when sounds are really played (a device or a test backend).
    bool active() const { return backend_ != nullptr; }
    // Sounds held decoded in memory: how many, and their bytes (for memory reports).
    std::pair<std::size_t, std::size_t> decodedSounds() const {
        return backend_ ? backend_->decodedSounds() : std::pair<std::size_t, std::size_t>{0, 0};
    }

    // nullptr (and a log line) when the file cannot be read; an inert sound without a device.
    SoundRef loadSound(const std::string& path);
    SoundRef loadStream(const std::string& path);

    // Plays on a channel (0: the lowest free unreserved one). loops: 0 once, -1 for ever.
    // Returns the channel, or 0 when nothing was played (no device, no free channel, no sound).
    int play(const SoundRef& sound, int channel = 0, int loops = 0);

    // Channel 0 means every channel.
    void stop(int channel = 0);
    void pause(int channel = 0);
    void resume(int channel = 0);
    void setVolume(int channel, double volume);  // clamped to 0..1
    double volume(int channel) const;
    bool isPlaying(int channel) const;  // a sound is on it and not paused
    bool isPaused(int channel) const;

    // Channels 1..count are never picked for a play without a channel (at least channel 1).
    void reserveChannels(int count);
    int reservedChannels() const { return reserved_; }
    // The channel a play without a number would take now; 0 when all are busy.
    int freeChannel() const;

private:
    struct Channel {
        SoundRef sound;  // held while it plays, so a stream lives until replaced or stopped
        bool paused = false;
        double volume = 1;
    };
    SoundRef load(const std::string& path, bool stream);
    // Forgets a sound that has finished by itself.
    void refresh(int channel) const;
    static bool valid(int channel) { return channel >= 1 && channel <= kAudioChannels; }

    std::shared_ptr<AudioBackend> backend_;
    mutable Channel channels_[kAudioChannels + 1];
    int reserved_ = 1;
};

}  // namespace engine
