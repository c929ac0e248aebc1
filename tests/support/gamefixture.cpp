
/*
 * Brings one headless game up and takes it down again, keeping the options of the running game so
 * that stop() undoes just what start() set. A non-null h marks a running game, and the helpers
 * that step or tap need one. Much of what start() changes lives outside the object: the globals,
 * save codec, log sink, sound channels and clock source are set through free functions, so two
 * fixtures running at once would overwrite each other's.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/files.h"
#include "engine/log.h"
#include "gamefixture.h"
#include "globals.h"
#include "startup.h"
#include "libraries/gameclock.h"
#include "modules/audiomodule.h"
#include "registry.h"

namespace gametest {

namespace data = game::data;

namespace {

constexpr const char* kSharedPhrase = "test-only:game/fixture#27chr";

// One codec per pass phrase for the whole run: making one derives its key.
std::shared_ptr<const engine::SaveCodec> codecFor(const std::string& phrase) {
    static std::map<std::string, std::shared_ptr<const engine::SaveCodec>> codecs;
    auto& c = codecs[phrase];
    // operator[] makes an empty pointer for a new phrase and c refers to that slot, so the codec
    // made here stays in the map for later starts.
    if (!c) c = std::make_shared<const engine::SaveCodec>(phrase);
    return c;
}

}  // namespace

std::filesystem::path freshFolder(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the folder's final name over the six X in place, so it needs a buffer it may
    // change, and tmpl holds the real path afterwards.
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

std::function<void(engine::ModuleCache&)> Options::defaultRegistrations() {
    return [](engine::ModuleCache& cache) { game::registerModules(cache); };
}

Options Options::bare() {
    Options o;
    o.captureLog = false;
    o.recordSound = false;
    o.registrations = nullptr;
    o.bootstrap = false;
    o.audioModule = false;
    return o;
}

void StandIn::show(const engine::SceneEvent& e) {
    if (e.phase == engine::ScenePhase::did) ++shown;
}

void StandIn::hide(const engine::SceneEvent& e) {
    if (leave_ && e.phase == engine::ScenePhase::did) engine::Engine::get().scenes().removeScene(name_);
}

void GameFixture::start(const Options& options) {
    // Must come before options_ is replaced: stop() reads the old options to know what to undo.
    stop();
    options_ = options;
    for (auto& [name, count] : entries_) count = 0;
    game::resetGlobals();
    if (options_.introOver) {
        game::G().introison = false;
        game::G().introheronumber = 0;
    }
    // Set before the records are bootstrapped and before prepare runs, so that all of them are
    // read and written with the phrase of this start.
    data::setSaveCodec(codecFor(options_.passPhrase.empty() ? kSharedPhrase : options_.passPhrase));
    if (options_.captureLog) engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    engine::Engine::Options o = engine::Harness::defaultOptions();
    if (options_.windowWidth > 0) o.windowWidth = options_.windowWidth;
    if (options_.windowHeight > 0) o.windowHeight = options_.windowHeight;
    h = std::make_unique<engine::Harness>(o);
    if (options_.screenGlobals) game::setScreenGlobals(h->engine().screen());
    if (options_.recordSound) {
        backend = options_.backend ? options_.backend : std::make_shared<engine::RecordingAudioBackend>();
        audio = std::make_unique<engine::Audio>(backend);
        if (options_.reservedChannels > 0) audio->reserveChannels(options_.reservedChannels);
        game::setSoundChannels(audio.get());
    }
    if (options_.registrations) options_.registrations(cache());
    if (options_.bootstrap && !options_.startUp) data::bootstrap(cache());
    for (const auto& name : options_.standIns) standIn(name);
    if (options_.prepare) options_.prepare(*this);
    if (options_.startUp) game::startUp();
    if (options_.audioModule) game::G().audiomodule = std::make_shared<game::AudioModule>();
    if (options_.clock) game::gameclock::setSource(options_.clock);
}

void GameFixture::stop() {
    if (!h) return;
    // Runs while the clock, globals, log sink and codec are still in place, so the scene being
    // left hides under the conditions it was tested in.
    if (!options_.leaveTo.empty()) {
        scenes().gotoScene(options_.leaveTo);
        h->step(options_.leaveFrames);
    }
    if (options_.clock) game::gameclock::setSource(nullptr);
    game::resetGlobals();
    h.reset();
    if (options_.recordSound) {
        // The game was given a plain pointer to audio, so that is cleared before the object goes.
        game::setSoundChannels(nullptr);
        audio.reset();
    }
    if (options_.captureLog) engine::setLogSink(nullptr);
    data::setSaveCodec(nullptr);
}

void GameFixture::enter(const std::string& name, int frames) {
    scenes().gotoScene(name);
    h->step(frames);
}

// The step comes before the test, so a condition that already holds gives 1, not 0; one that first
// holds after the third step gives 3.
int GameFixture::framesUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
        h->step(1);
        if (pred()) return i;
    }
    return -1;
}

void GameFixture::standIn(const std::string& name) {
    cache().define(name, [this, name, leave = options_.standInsLeave] {
        return std::make_shared<StandIn>(&entries_, name, leave);
    });
}

void plantField(data::RecordId id, const std::string& key, data::Record value) {
    data::flushStores();
    data::Record r = data::read(id);
    r[key] = std::move(value);
    // Writes the encoded text straight to the file; data::write, which store() uses, could refuse
    // the value.
    EXPECT_TRUE(engine::files::writeTextAtomic(engine::files::documentsDir() / data::fileName(id),
                                               data::encode(r) + "\n"))
        << "planting " << key << " in " << data::fileName(id);
}

void GameFixture::store(data::RecordId id, const std::string& key, data::Record value) {
    data::Record r = data::read(id);
    r[key] = std::move(value);
    EXPECT_TRUE(data::write(id, r)) << "storing " << key << " in " << data::fileName(id);
}

void GameFixture::tapOn(const engine::DisplayObject& obj) {
    const engine::Vec2 c = engine::Harness::centreOf(obj);
    h->tap(c.x, c.y);
}

std::vector<std::string> GameFixture::played(int channel) const {
    std::vector<std::string> out;
    // No backend exists until a start records sound; stop() keeps it, so plays can still be read
    // afterwards.
    if (!backend) return out;
    for (const auto& c : backend->calls)
        if (c.what == "play" && c.channel == channel) out.push_back(c.file);
    return out;
}

bool GameFixture::logged(const std::string& part) const {
    for (const auto& line : log)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace gametest
