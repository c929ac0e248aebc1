/*
 * Plays sounds on numbered channels, through SDL_mixer or through a recorder that only notes the
 * calls. Audio keeps the state of each channel (its sound, volume and pause flag) and hands the
 * work to a backend, which knows sounds by integer ids where 0 means none. A Sound unloads its id
 * when its last reference goes, so a channel holding a reference keeps its sound loaded. Nothing
 * reports the end of a sound: Audio asks the backend whenever a channel's state is needed. In the
 * calls that accept it, channel 0 means all channels or, for play, one that is free.
 */
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

// ---- SDL_mixer --------------------------------------------------------------------------------

namespace {

// Our channel n is mixer channel n (mixer channel 0 stays unused). Channel 1 plays streams with
// the music player and memory sounds on mixer channel 1; whichever started last owns it.
class MixerBackend : public AudioBackend {
public:
    // Returns null when there is no audio subsystem or device, after undoing the steps already
    // taken. A missing MP3 decoder is only logged, since other formats can still play.
    static std::shared_ptr<AudioBackend> open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(std::string("audio: no audio subsystem, sound is off: ") + SDL_GetError());
            return nullptr;
        }
        if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
            log(std::string("audio: no MP3 decoder: ") + Mix_GetError());
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log(std::string("audio: the sound device did not open, sound is off: ") + Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        // One extra, because mixer channels count from 0 and ours from 1.
        Mix_AllocateChannels(kAudioChannels + 1);
        // The mixer marks a paused channel with the time of the pause, and a time of 0 reads as
        // "not paused": a pause in SDL's first millisecond would be lost. Let that millisecond pass.
        while (SDL_GetTicks() == 0) SDL_Delay(1);
        return std::shared_ptr<AudioBackend>(new MixerBackend());
    }

    // Playback stops first, then the items are freed, and the device closes last: SDL_mixer's own
    // free calls must still have an open mixer.
    ~MixerBackend() override {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [id, item] : items_) freeItem(item);
        items_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // A stream is opened as music and decoded while it plays; any other sound is decoded into
    // memory here. Ids start at 1, which leaves 0 to mean failure.
    int load(const std::filesystem::path& file, bool stream) override {
        Item item;
        item.file = file;
        if (stream) item.music = Mix_LoadMUS(file.c_str());
        else item.chunk = Mix_LoadWAV(file.c_str());
        if (!item.music && !item.chunk) {
            log("audio: cannot read " + file.string() + ": " + Mix_GetError());
            return 0;
        }
        int id = next_++;
        items_.emplace(id, item);
        return id;
    }

    void unload(int id) override {
        auto it = items_.find(id);
        if (it == items_.end()) return;
        // Only the music player needs halting by hand; Mix_FreeChunk itself stops the channels
        // that play the chunk.
        if (musicId_ == id) {
            Mix_HaltMusic();
            musicId_ = 0;
        }
        freeItem(it->second);
        items_.erase(it);
    }

    // Streams go to the music player on the music channel only. The player holds one piece at a
    // time, so on any other channel a stream is played as a decoded chunk.
    bool play(int channel, int id, int loops) override {
        auto it = items_.find(id);
        if (it == items_.end()) return false;
        Item& item = it->second;
        if (channel == kMusicChannel) {
            // Either player may be sounding on this channel, so both are silenced before one of
            // them starts.
            Mix_HaltChannel(kMusicChannel);
            Mix_HaltMusic();
            musicId_ = 0;
            if (item.music) {
                // The music player has a volume of its own, apart from the mixer channel's, so the
                // remembered one is applied before each start.
                Mix_VolumeMusic(toMixer(volume1_));
                if (Mix_PlayMusic(item.music, loops) != 0) return fail(item);
                musicId_ = id;
                return true;
            }
        }
        if (!item.chunk) {
            // A stream played on an ordinary channel: read it into memory once.
            item.chunk = Mix_LoadWAV(item.file.c_str());
            // The chunk stays in the item, so later plays skip the decoding; freeItem releases it
            // along with the music.
            if (!item.chunk) return fail(item);
        }
        if (Mix_PlayChannel(channel, item.chunk, loops) < 0) return fail(item);
        return true;
    }

    void stop(int channel) override {
        if (channel == kMusicChannel && musicId_) {
            Mix_HaltMusic();
            musicId_ = 0;
        }
        Mix_HaltChannel(channel);
    }

    // A nonzero musicId_ tells that the music player, not mixer channel 1, is what sounds on the
    // music channel. The same test chooses the player in resume and playing.
    void pause(int channel) override {
        if (channel == kMusicChannel && musicId_) Mix_PauseMusic();
        else Mix_Pause(channel);
    }

    void resume(int channel) override {
        if (channel == kMusicChannel && musicId_) Mix_ResumeMusic();
        else Mix_Resume(channel);
    }

    void setVolume(int channel, double volume) override {
        Mix_Volume(channel, toMixer(volume));
        if (channel == kMusicChannel) {
            // Both players of the channel get the volume, so it holds whichever one starts next.
            volume1_ = volume;
            Mix_VolumeMusic(toMixer(volume));
        }
    }

    // A paused sound still counts as playing for the mixer. Audio::refresh relies on this:
    // otherwise it would drop a sound as soon as it was paused.
    bool playing(int channel) const override {
        if (channel == kMusicChannel && musicId_) return Mix_PlayingMusic() != 0;
        return Mix_Playing(channel) != 0;
    }

    // Counts streams too once they have been read into memory for an ordinary channel.
    std::pair<std::size_t, std::size_t> decodedSounds() const override {
        std::size_t n = 0, bytes = 0;
        for (const auto& [id, item] : items_)
            if (item.chunk) {
                ++n;
                bytes += item.chunk->alen;
            }
        return {n, bytes};
    }

private:
    struct Item {
        std::filesystem::path file;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    MixerBackend() = default;
    // Scales 0..1 to the mixer's 0..128, rounding to the nearest step: 0.5 gives 64.
    static int toMixer(double v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }
    static void freeItem(Item& item) {
        if (item.music) Mix_FreeMusic(item.music);
        if (item.chunk) Mix_FreeChunk(item.chunk);
        item.music = nullptr;
        item.chunk = nullptr;
    }
    static bool fail(const Item& item) {
        log("audio: cannot play " + item.file.string() + ": " + Mix_GetError());
        return false;
    }

    std::unordered_map<int, Item> items_;
    int next_ = 1;
    int musicId_ = 0;  // the stream the music player holds on channel 1
    double volume1_ = 1;
};

}  // namespace

std::shared_ptr<AudioBackend> openMixerBackend() { return MixerBackend::open(); }

// ---- the recorder -----------------------------------------------------------------------------

int RecordingAudioBackend::load(const std::filesystem::path& file, bool stream) {
    // The file is never opened, so loading always succeeds here, and only the name without its
    // folder is kept.
    int id = next_++;
    files_[id] = file.filename().string();
    calls.push_back({"load", 0, files_[id], 0, stream ? 1 : 0});
    return id;
}

void RecordingAudioBackend::unload(int id) {
    auto it = files_.find(id);
    if (it == files_.end()) return;
    calls.push_back({"unload", 0, it->second, 0, 0});
    // Channels that held the sound fall idle, so playing() does not go on reporting a sound that
    // is gone.
    for (auto& [ch, c] : channels_)
        if (c.id == id) c.id = 0;
    files_.erase(it);
}

bool RecordingAudioBackend::play(int channel, int id, int loops) {
    auto it = files_.find(id);
    if (it == files_.end()) return false;
    Channel& c = at(channel);
    c.id = id;
    c.paused = false;
    calls.push_back({"play", channel, it->second, c.volume, loops});
    return true;
}

void RecordingAudioBackend::stop(int channel) {
    Channel& c = at(channel);
    // Noted before the id is cleared; afterwards fileOn would give an empty name.
    calls.push_back({"stop", channel, fileOn(channel), c.volume, 0});
    c.id = 0;
    c.paused = false;
}

void RecordingAudioBackend::pause(int channel) {
    calls.push_back({"pause", channel, fileOn(channel), at(channel).volume, 0});
    // An idle channel is not marked as paused, though the call is still recorded.
    if (at(channel).id) at(channel).paused = true;
}

void RecordingAudioBackend::resume(int channel) {
    calls.push_back({"resume", channel, fileOn(channel), at(channel).volume, 0});
    at(channel).paused = false;
}

void RecordingAudioBackend::setVolume(int channel, double volume) {
    at(channel).volume = volume;
    calls.push_back({"volume", channel, fileOn(channel), volume, 0});
}

// Time does not pass in the recorder: a sound plays on until stop, finish or unload clears the id.
// A paused one counts as playing, as it does with the mixer.
bool RecordingAudioBackend::playing(int channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.id != 0;
}

// Stands for a sound reaching its end by itself, so no call is recorded.
void RecordingAudioBackend::finish(int channel) {
    at(channel).id = 0;
    at(channel).paused = false;
}

std::string RecordingAudioBackend::fileOn(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end() || it->second.id == 0) return "";
    auto f = files_.find(it->second.id);
    return f == files_.end() ? "" : f->second;
}

double RecordingAudioBackend::volumeOf(int channel) const {
    auto it = channels_.find(channel);
    // A channel not touched yet has full volume.
    return it == channels_.end() ? 1.0 : it->second.volume;
}

bool RecordingAudioBackend::pausedOn(int channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.paused;
}

// Gives one text line per call, leaving out a zero channel and an empty file: a play of a.wav on
// channel 2 becomes "play 2 a.wav", its load just "load a.wav". An empty `what` selects every
// call.
std::vector<std::string> RecordingAudioBackend::lines(const std::string& what) const {
    std::vector<std::string> out;
    for (const Call& c : calls) {
        if (!what.empty() && c.what != what) continue;
        std::string line = c.what;
        if (c.channel) line += " " + std::to_string(c.channel);
        if (!c.file.empty()) line += " " + c.file;
        out.push_back(line);
    }
    return out;
}

// ---- Sound and Audio --------------------------------------------------------------------------

Sound::~Sound() {
    // The backend is held weakly, so a sound that outlives it has nothing left to unload.
    if (auto b = backend_.lock(); b && id_) b->unload(id_);
}

Audio::Audio(bool openDevice) : Audio(openDevice ? openMixerBackend() : nullptr) {}

Audio::Audio(std::shared_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

Audio::~Audio() {
    stop(0);
    // The channels let go of their sounds while the backend is still there, so that those sounds
    // can unload themselves.
    for (auto& c : channels_) c.sound.reset();
    backend_.reset();
}

SoundRef Audio::loadSound(const std::string& path) { return load(path, false); }

SoundRef Audio::loadStream(const std::string& path) { return load(path, true); }

SoundRef Audio::load(const std::string& path, bool stream) {
    auto s = SoundRef(new Sound());
    s->path_ = path;
    s->stream_ = stream;
    // Callers get a usable object rather than null, and its id of 0 makes play return 0. Null is
    // kept for a file that could not be loaded.
    if (!backend_) return s;  // no device: an inert sound
    std::filesystem::path file(path);
    if (file.is_relative()) file = files::resource(path);
    s->id_ = backend_->load(file, stream);
    if (!s->id_) {
        log("audio: no sound from " + path);
        return nullptr;
    }
    s->backend_ = backend_;
    return s;
}

// Notices that a sound has ended and lets it go, which may unload it. The const queries call this
// first, so even asking for a state can free a sound.
void Audio::refresh(int channel) const {
    Channel& c = channels_[channel];
    if (c.sound && !backend_->playing(channel)) {
        c.sound.reset();
        c.paused = false;
    }
}

// Returns the channel used, or 0 when nothing was started.
int Audio::play(const SoundRef& sound, int channel, int loops) {
    if (!backend_ || !sound || !sound->id_) return 0;
    if (channel == 0) {
        channel = freeChannel();
        if (channel == 0) {
            log("audio: no free channel for " + sound->path_);
            return 0;
        }
    }
    if (!valid(channel)) return 0;
    Channel& c = channels_[channel];
    // The new sound replaces whatever the channel holds; the old one is let go only after the
    // new one started, so replaying the same stream does not free it first.
    SoundRef old = std::move(c.sound);
    if (old) backend_->stop(channel);
    c.paused = false;
    // On failure the channel is left empty, as its old sound was already stopped and taken out.
    // Any negative loop count is passed on as -1, endless.
    if (!backend_->play(channel, sound->id_, loops < 0 ? -1 : loops)) return 0;
    c.sound = sound;
    return channel;
}

void Audio::stop(int channel) {
    if (!backend_) return;
    if (channel == 0) {
        for (int ch = 1; ch <= kAudioChannels; ++ch) stop(ch);
        return;
    }
    if (!valid(channel)) return;
    Channel& c = channels_[channel];
    if (!c.sound) return;
    backend_->stop(channel);
    c.paused = false;
    c.sound.reset();  // a stream nothing else holds is freed here
}

void Audio::pause(int channel) {
    if (!backend_) return;
    if (channel == 0) {
        for (int ch = 1; ch <= kAudioChannels; ++ch) pause(ch);
        return;
    }
    // Also turns away invalid channels and ones already paused, so the backend gets no second
    // pause.
    if (!isPlaying(channel)) return;
    backend_->pause(channel);
    channels_[channel].paused = true;
}

void Audio::resume(int channel) {
    if (!backend_) return;
    if (channel == 0) {
        for (int ch = 1; ch <= kAudioChannels; ++ch) resume(ch);
        return;
    }
    if (!isPaused(channel)) return;  // a stopped or finished channel stays silent
    backend_->resume(channel);
    channels_[channel].paused = false;
}

void Audio::setVolume(int channel, double volume) {
    if (channel == 0) {
        for (int ch = 1; ch <= kAudioChannels; ++ch) setVolume(ch, volume);
        return;
    }
    if (!valid(channel)) return;
    // NaN is replaced first because clamp would let it through; 1.5 becomes 1. The value is kept
    // even without a device, so volume() still answers.
    volume = std::clamp(std::isnan(volume) ? 0.0 : volume, 0.0, 1.0);
    channels_[channel].volume = volume;
    if (backend_) backend_->setVolume(channel, volume);
}

double Audio::volume(int channel) const { return valid(channel) ? channels_[channel].volume : 0.0; }

bool Audio::isPlaying(int channel) const {
    if (!backend_ || !valid(channel)) return false;
    refresh(channel);
    return channels_[channel].sound && !channels_[channel].paused;
}

bool Audio::isPaused(int channel) const {
    if (!backend_ || !valid(channel)) return false;
    refresh(channel);
    return channels_[channel].sound && channels_[channel].paused;
}

// Reserved channels are skipped only by the automatic choice and can still be named in play. With
// 3 the search starts at channel 4; at least channel 1 stays reserved.
void Audio::reserveChannels(int count) { reserved_ = std::clamp(count, 1, kAudioChannels); }

int Audio::freeChannel() const {
    if (!backend_) return 0;
    for (int ch = reserved_ + 1; ch <= kAudioChannels; ++ch) {
        // Without this, a channel whose sound has ended would still look taken.
        refresh(ch);
        if (!channels_[ch].sound) return ch;
    }
    return 0;
}

}  // namespace engine
