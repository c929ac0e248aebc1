#pragma once
// A headless engine with the settings screen and the three wheels defined, stand-ins for the
// screens they lead to, a recording sound backend behind the audio module, the tests' own save
// pass phrase and an injected calendar clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/scenes.h"
#include "engine/testing.h"
#include "engine/widgets.h"
#include "gamefixture.h"
#include "globals.h"
#include "libraries/gameclock.h"
#include "modules/audiomodule.h"
#include "registry.h"
#include "scenes/fortunewheel.h"
#include "scenes/languagez.h"
#include "scenes/settings.h"

namespace screens {

namespace data = game::data;
using data::RecordId;

using gametest::StandIn;

inline const char* kStandIns[] = {"scenes.menu",        "scenes.itemsbrek",   "scenes.itemstalvo",
                                  "scenes.itemspindle", "scenes.itemshurlan", "scenes.itemslumika",
                                  "scenes.itemsferolin"};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::Options o;
        o.passPhrase = "tests-only:wheels+settings27";
        o.captureLog = false;
        o.registrations = [](engine::ModuleCache& cache) {
            game::registerSettingsAndWheels(cache);
            cache.define(game::LanguageScene::kName, [] { return std::make_shared<game::LanguageScene>(); });
        };
        o.standIns.assign(std::begin(kStandIns), std::end(kStandIns));
        o.clock = [this] { return now_; };
        game_.start(o);
    }
    void TearDown() override {
        game::wheel::setSpinDraw(nullptr);
        game_.stop();
    }

    engine::Scenes& scenes() { return h_->engine().scenes(); }
    // Changes a field of a stored record.
    void store(RecordId id, const char* key, data::Record value) { game_.store(id, key, std::move(value)); }
    static int stored(RecordId id, const char* key) { return data::read(id).at(key).get<int>(); }
    static int64_t storedTime(RecordId id, const char* key) { return data::read(id).at(key).get<int64_t>(); }

    // Frames until `name` is on screen with no change running; -1 when it does not come.
    int framesUntil(const std::string& name, int maxFrames = 120) {
        for (int f = 0; f <= maxFrames; ++f) {
            if (scenes().currentName() == name && !scenes().busy()) return f;
            h_->step();
        }
        return -1;
    }
    // Enters a screen the way a scene change without effect does, up to its show "did".
    void enter(const std::string& name) {
        scenes().gotoScene(name);
        ASSERT_GE(framesUntil(name), 0) << "ended in " << scenes().currentName();
    }
    template <class T>
    std::shared_ptr<T> loaded(const std::string& name) {
        return game_.loaded<T>(name);
    }
    void tapOn(const engine::DisplayObject& obj) { game_.tapOn(obj); }
    // Makes every store of a record fail (its temporary file's place is taken by a folder).
    void breakStores(RecordId id) {
        std::filesystem::create_directory(h_->documents() / ("." + data::fileName(id) + ".tmp"));
    }
    // The last picture shows `want` at a point beside an object's centre, within a tolerance.
    void expectShows(const char* what, const engine::ObjectRef& obj, engine::Color want, double dx = 0,
                     double dy = 0) {
        ASSERT_TRUE(obj) << what;
        const engine::Vec2 c = engine::Harness::centreOf(*obj), at{c.x + dx, c.y + dy};
        EXPECT_TRUE(h_->shows(at, want))
            << what << ": want " << engine::Harness::describe(want) << ", the picture has "
            << engine::Harness::describe(h_->pixelAt(at));
    }
    bool screenshot(const std::string& file) {
        const std::filesystem::path out = std::filesystem::path(ZINNOA_TEST_OUTPUT_DIR) / file;
        std::filesystem::create_directories(out.parent_path());
        return h_->screenshot(out);
    }

    gametest::GameFixture game_;
    std::unique_ptr<engine::Harness>& h_ = game_.h;
    std::shared_ptr<engine::RecordingAudioBackend>& backend_ = game_.backend;
    std::unique_ptr<engine::Audio>& audio_ = game_.audio;
    int64_t now_ = 1'800'000'000;  // the injected calendar clock, in seconds
};

inline int testMain(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("ZINNOA_LOG");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace screens
