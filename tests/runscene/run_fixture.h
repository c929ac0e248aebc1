#pragma once
// A headless game for the run, won and lost screens: a fresh documents folder with the start-up's
// records, every game module defined, a recording sound backend, stand-ins for the menu and level
// select, and levels of the test's own (by level number) in place of the shipped files.
//
//   RunFixture f;
//   f.levels[5] = f.flagAt(-200);     // level 5: a flag 280 points ahead of the hero
//   f.enterRun(5);                    // scenes.game with currentlevel 5
//   f.h->runUntil([&] { return f.run()->won(); }, 600);
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/savecodec.h"
#include "engine/scenes.h"
#include "engine/testing.h"
#include "globals.h"
#include "levelformat/levelcache.h"
#include "modules/audiomodule.h"
#include "modules/controllermodule.h"
#include "modules/enemiesbuilder.h"
#include "modules/levelbuilder.h"
#include "modules/trapsbuilder.h"
#include "registry.h"
#include "scenes/game.h"
#include "scenes/gameover.h"
#include "scenes/gamewon.h"
#include "showing_run.h"

namespace runfixture {

namespace data = game::data;
namespace levels = game::levels;

// Counts its entries: the menu and level select stand-ins.
class StubScene : public engine::Scene {
public:
    explicit StubScene(int* entries) : entries_(entries) {}
    void create(const engine::SceneEvent&) override { ++*entries_; }
    void hide(const engine::SceneEvent& e) override {
        if (e.phase == engine::ScenePhase::did) engine::Engine::get().scenes().removeScene(sceneName());
    }

private:
    int* entries_;
};

inline std::shared_ptr<const engine::SaveCodec> testCodec() {
    static auto c = std::make_shared<const engine::SaveCodec>("test-only:runscene/phrase#27");
    return c;
}

// Floor top: items stand on it with their bottom edge (coins are centred).
inline constexpr double kFloorTop = 512;

inline levels::LevelItem item(const std::string& file, const std::string& type, double x, double y,
                              double speed = 0) {
    levels::LevelItem it;
    it.filename = file;
    it.type = type;
    it.position = {x, y};
    it.speed = speed;
    it.allowedMovement = 180;
    return it;
}
inline levels::LevelItem flag(double x) {
    return item("graphics/levelsgfx/flags/flag.png", "flag", x, kFloorTop);
}
inline levels::LevelItem spike(double x) {
    return item("graphics/levelsgfx/traps/spikes.png", "spikes", x, kFloorTop);
}
inline levels::LevelItem coin(double x, double y) {
    return item("graphics/levelsgfx/collectables/coin.png", "coin", x, y);
}
inline levels::LevelItem enemy(const std::string& type, double x, double speed = 0) {
    const char* sheet = type == "mouse"      ? "turtle"
                        : type == "shadow"   ? "snail"
                        : type == "boar"     ? "boar"
                        : type == "enemybee" ? "bird"
                                             : "spikehorizontal";
    return item(std::string("graphics/spritesheets/enemies/") + sheet + ".png", type, x, kFloorTop, speed);
}
inline levels::LevelLoad load(levels::Level lv) {
    return {std::make_shared<const levels::Level>(std::move(lv)), ""};
}

struct RunFixture {
    std::unique_ptr<engine::Harness> h;
    std::shared_ptr<engine::RecordingAudioBackend> backend;
    std::unique_ptr<engine::Audio> audio;
    std::map<int, levels::Level> levels;  // a level of the test's own by number
    int menuEntries = 0, levelSelectEntries = 0;
    std::vector<std::string> log;

    RunFixture() {
        game::resetGlobals();
        game::G().introison = false;
        data::setSaveCodec(testCodec());
        engine::setLogSink([this](const std::string& l) { log.push_back(l); });
        h = std::make_unique<engine::Harness>();
        backend = std::make_shared<engine::RecordingAudioBackend>();
        audio = std::make_unique<engine::Audio>(backend);
        audio->reserveChannels(1);
        game::setSoundChannels(audio.get());
        auto& cache = h->engine().modules();
        game::registerModules(cache);
        data::bootstrap(cache);
        cache.define("scenes.menu", [this] { return std::make_shared<StubScene>(&menuEntries); });
        cache.define("scenes.levelselect",
                     [this] { return std::make_shared<StubScene>(&levelSelectEntries); });
        // Levels of the test's own replace the files, for the controller and the three builders
        // that read the level; the others build by the level number as always.
        auto content = [this](int n) -> levels::LevelLoad {
            if (auto it = levels.find(n); it != levels.end()) return load(it->second);
            return levels::levelCache().requireLevel(n);
        };
        cache.define(game::ControllerModule::kName, [content] {
            return std::make_shared<game::ControllerModule>(content(game::readCurrentLevel()));
        });
        cache.define(game::LevelBuilder::kName, [content] {
            const int n = game::readCurrentLevel();
            return std::make_shared<game::LevelBuilder>(n, content(n));
        });
        cache.define(game::EnemiesBuilder::kName, [content] {
            const int n = game::readCurrentLevel();
            return std::make_shared<game::EnemiesBuilder>(n, content(n));
        });
        cache.define(game::TrapsBuilder::kName, [content] {
            const int n = game::readCurrentLevel();
            return std::make_shared<game::TrapsBuilder>(n, content(n));
        });
        game::G().audiomodule = std::make_shared<game::AudioModule>();
    }
    ~RunFixture() {
        h->engine().scenes().gotoScene("scenes.menu");
        h->step(2);
        game::resetGlobals();
        h.reset();
        game::setSoundChannels(nullptr);
        audio.reset();
        engine::setLogSink(nullptr);
        data::setSaveCodec(nullptr);
    }

    void store(data::RecordId id, const std::string& key, data::Record value) {
        data::Record r = data::read(id);
        r[key] = std::move(value);
        data::write(id, r);
    }
    data::Record record(data::RecordId id) { return data::read(id); }

    // A level with a long floor and the given items.
    static levels::Level level(std::vector<levels::LevelItem> blocks = {},
                               std::vector<levels::LevelItem> coins = {},
                               std::vector<levels::LevelItem> spikes = {},
                               std::vector<levels::LevelItem> enemies = {},
                               std::vector<levels::LevelItem> flags = {}) {
        levels::Level lv;
        lv.blocks = std::move(blocks);
        lv.coins = std::move(coins);
        lv.spikes = std::move(spikes);
        lv.enemies = std::move(enemies);
        lv.flags = std::move(flags);
        lv.screenBounds = {0, 20000};
        return lv;
    }

    // Stores `currentlevel` and enters the run scene (no effect); one frame is stepped.
    void enterRun(int currentlevel) {
        store(data::RecordId::level, "currentlevel", currentlevel);
        h->engine().scenes().gotoScene(game::GameScene::kName);
        h->step(1);
    }
    std::shared_ptr<game::GameScene> run() const {
        return std::dynamic_pointer_cast<game::GameScene>(
            h->engine().scenes().loaded(game::GameScene::kName));
    }
    std::shared_ptr<game::GameWonScene> won() const {
        return std::dynamic_pointer_cast<game::GameWonScene>(
            h->engine().scenes().loaded(game::GameWonScene::kName));
    }
    std::shared_ptr<game::GameOverScene> lost() const {
        return std::dynamic_pointer_cast<game::GameOverScene>(
            h->engine().scenes().loaded(game::GameOverScene::kName));
    }
    std::string current() const { return h->engine().scenes().currentName(); }

    std::vector<float> hearts() const {
        std::vector<float> out;
        for (const auto& heart : showingRun().hartslives) out.push_back(heart ? heart->alpha : -1);
        return out;
    }
    int heartsLost() const {
        int n = 0;
        for (float a : hearts()) n += a != 1.0f;
        return n;
    }
    // Taps an object where it is drawn.
    void tap(const engine::ObjectRef& obj) {
        const engine::Vec2 p = engine::Harness::centreOf(*obj);
        h->tap(p.x, p.y);
    }
    // A tap on the jump area, away from every button.
    void jump() { h->tap(game::G().cx, game::G().bottom - 60); }

    // Plays on the given channel, as file names.
    std::vector<std::string> played(int channel) const {
        std::vector<std::string> out;
        for (const auto& c : backend->calls)
            if (c.what == "play" && c.channel == channel) out.push_back(c.file);
        return out;
    }
    static std::string clip(game::AudioModule::Role role, int hero = 1) {
        return std::filesystem::path(game::AudioModule::clipFile(hero, role)).filename().string();
    }
    // Frames stepped until pred() holds (or -1 after maxFrames).
    int framesUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 1; i <= maxFrames; ++i) {
            h->step(1);
            if (pred()) return i;
        }
        return -1;
    }
};

}  // namespace runfixture
