#pragma once
// One headless game for a test: a fresh engine (of a chosen window size), the tests' own save
// pass phrase, a log sink that keeps every line, a recording sound backend behind the game's sound
// channels, the game's modules (all of them, or the groups a test names), the start-up's records,
// stand-ins for the screens a test leads to, the audio module and an injected calendar clock.
// stop() takes it all down again in the reverse order, so the next test starts from nothing.
//
//   gametest::GameFixture game;
//   gametest::Options o;
//   o.standIns = {"scenes.menu"};
//   game.start(o);
//   game.enter("scenes.settings");
//   ...
//   game.stop();
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/modules.h"
#include "engine/savecodec.h"
#include "engine/scenes.h"
#include "engine/testing.h"

namespace gametest {

class GameFixture;

// A fresh empty folder under the system's temporary folder, named prefix-XXXXXX; empty when none
// could be made.
std::filesystem::path freshFolder(const std::string& prefix);

// Puts one field into a record's file as a save editor would, past the stores' own rules (a
// number outside its field's range stays there), for a test of a damaged save; the record
// layer reads the file afresh. A file that cannot be written fails the test.
void plantField(game::data::RecordId id, const std::string& key, game::data::Record value);

// What start() builds; each default is what most of the game tests want.
struct Options {
    // The window in pixels; 0 keeps the harness's own size.
    int windowWidth = 0, windowHeight = 0;
    // The save files' pass phrase; empty: the shared tests' phrase.
    std::string passPhrase;
    // Keep every log line in log (else the log goes where the engine sends it).
    bool captureLog = true;
    // The screen values in the game's globals (centre, edges) taken from the engine's screen.
    bool screenGlobals = false;
    // A recording backend behind the game's sound channels, with this many channels reserved.
    bool recordSound = true;
    int reservedChannels = 0;
    // The recorder to use (a test's own kind of recorder); empty: a plain one.
    std::shared_ptr<engine::RecordingAudioBackend> backend;
    // The module groups to define; empty: none. Every game module by default.
    std::function<void(engine::ModuleCache&)> registrations = defaultRegistrations();
    // The start-up's records (default modules filled from the files, missing files written).
    bool bootstrap = true;
    // The game's own start-up, last of all (after prepare), as a launch runs it; it reads the
    // records itself, so bootstrap is then left out.
    bool startUp = false;
    // Intro mode over (no intro hero) before anything loads.
    bool introOver = false;
    // Runs once the modules are defined, the records are read and the stand-ins are in place, and
    // before the audio module loads: a test's own definitions and records go here.
    std::function<void(GameFixture&)> prepare;
    // The audio module loaded into the globals, as after the intro.
    bool audioModule = true;
    // Scenes defined as stand-ins: each counts its entries and showings.
    std::vector<std::string> standIns;
    // Stand-ins take themselves out of the scene list when left (so the next visit is fresh).
    bool standInsLeave = false;
    // The calendar clock the game reads, in seconds; empty: the system's.
    std::function<int64_t()> clock;
    // Shown (and stepped for leaveFrames) before the game is taken down, so that the scene under
    // test hides and ends as it does in play; empty: none.
    std::string leaveTo;
    int leaveFrames = 2;

    static std::function<void(engine::ModuleCache&)> defaultRegistrations();
    // Only an engine and the tests' pass phrase: nothing defined, read, recorded or loaded.
    static Options bare();
};

// Stands in for a screen that is not under test.
class StandIn : public engine::Scene {
public:
    StandIn(std::map<std::string, int>* entries, std::string name, bool leave)
        : entries_(entries), name_(std::move(name)), leave_(leave) {}
    void create(const engine::SceneEvent&) override { ++(*entries_)[name_]; }
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;
    int shown = 0;  // how often it came on screen

private:
    std::map<std::string, int>* entries_;
    std::string name_;
    bool leave_;
};

class GameFixture {
public:
    GameFixture() = default;
    // Started at once (for a test that holds the harness by reference from its construction).
    explicit GameFixture(const Options& options) { start(options); }
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;
    ~GameFixture() { stop(); }

    // A fresh game; a running one is stopped first.
    void start(const Options& options = {});
    // Takes the game down (nothing when none runs).
    void stop();

    engine::ModuleCache& cache() { return h->engine().modules(); }
    engine::Scenes& scenes() { return h->engine().scenes(); }
    std::string current() const { return h->engine().scenes().currentName(); }
    // The scene loaded under `name` as T (nullptr when none or another kind).
    template <class T>
    std::shared_ptr<T> loaded(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(h->engine().scenes().loaded(name));
    }
    // Shows `name` (no effect) and steps `frames`.
    void enter(const std::string& name, int frames = 2);
    // Defines `name` as a stand-in (as Options::standIns does).
    void standIn(const std::string& name);
    // How often the stand-in `name` was entered: one count per name for the fixture's life (a
    // new start sets it back to 0), so a test may keep a reference to it.
    int& entries(const std::string& name) { return entries_[name]; }

    // Frames stepped until pred() holds, counting the one it first held in; -1 after maxFrames.
    int framesUntil(const std::function<bool()>& pred, int maxFrames);

    // Changes one field of a stored record; a store that is refused fails the test.
    void store(game::data::RecordId id, const std::string& key, game::data::Record value);
    // The same as a save editor would make the change (plantField).
    void plant(game::data::RecordId id, const std::string& key, game::data::Record value) {
        plantField(id, key, std::move(value));
    }

    // Taps an object where it is drawn.
    void tapOn(const engine::DisplayObject& obj);
    // Plays on `channel` (by file as given) in the order asked.
    std::vector<std::string> played(int channel) const;
    // Whether a kept log line holds `part`.
    bool logged(const std::string& part) const;

    std::unique_ptr<engine::Harness> h;
    std::shared_ptr<engine::RecordingAudioBackend> backend;
    std::unique_ptr<engine::Audio> audio;
    std::vector<std::string> log;

private:
    Options options_;
    std::map<std::string, int> entries_;
};

}  // namespace gametest
