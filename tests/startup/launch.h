#pragma once
// A launch of the game in a test: a headless engine of a given window size, the game's modules,
// then the start-up, in a documents folder that can outlive the launch (so a second launch finds
// the first one's files). The save files use the tests' own pass phrase; the advertising and
// game-services clients are switched off by the test mains (no network, no cloud folder).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/records.h"
#include "engine/files.h"
#include "engine/scenes.h"
#include "engine/testing.h"
#include "gamefixture.h"
#include "globals.h"
#include "registry.h"
#include "startup.h"

namespace launch {

inline constexpr const char* kPassPhrase = "tests-own:launch/phrase+27c";

inline std::shared_ptr<const engine::SaveCodec> testCodec() {
    static auto codec = std::make_shared<const engine::SaveCodec>(kPassPhrase);
    return codec;
}

// The same launch for a test that keeps its game in the shared fixture (in the harness's own
// fresh folder).
inline gametest::Options launchOptions(int windowW = 960, int windowH = 640) {
    gametest::Options o = gametest::Options::bare();
    o.passPhrase = kPassPhrase;
    o.windowWidth = windowW;
    o.windowHeight = windowH;
    o.registrations = gametest::Options::defaultRegistrations();
    o.startUp = true;
    return o;
}

// Before any test: headless drivers and no outside services.
inline void prepareProcess() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ZINNOA_ADS", "none", 1);
    setenv("ZINNOA_GAME_SERVICES", "none", 1);
    unsetenv("ZINNOA_LOG");
}

// `documents` empty: the harness's own fresh folder. `beforeStartUp` may define stand-in
// scenes or write records first.
inline std::unique_ptr<engine::Harness> startGame(
    const std::filesystem::path& documents = {}, int windowW = 960, int windowH = 640,
    const std::function<void(engine::Harness&)>& beforeStartUp = {}) {
    game::resetGlobals();
    game::data::setSaveCodec(testCodec());
    engine::Engine::Options o = engine::Harness::defaultOptions();
    o.windowWidth = windowW;
    o.windowHeight = windowH;
    auto h = std::make_unique<engine::Harness>(o);
    if (!documents.empty()) engine::files::setDocumentsDir(documents);
    game::registerModules((*h)->modules());
    if (beforeStartUp) beforeStartUp(*h);
    game::startUp();
    return h;
}

using gametest::freshFolder;

// A scene that only counts how often it has come on screen (for the scenes that are built later).
class StandInScene : public engine::Scene {
public:
    void show(const engine::SceneEvent& e) override {
        if (e.phase == engine::ScenePhase::did) ++shown;
    }
    int shown = 0;
};

}  // namespace launch
