#pragma once
// A headless game for the run, won and lost screens: the shared game fixture with intro mode over,
// stand-ins for the menu and level select, and levels of the test's own (by level number) in
// place of the shipped files.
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
#include "gamefixture.h"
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

struct RunFixture : gametest::GameFixture {
    std::map<int, levels::Level> levels;  // a level of the test's own by number
    int &menuEntries = entries("scenes.menu"), &levelSelectEntries = entries("scenes.levelselect");

    RunFixture() {
        gametest::Options o;
        o.passPhrase = "test-only:runscene/phrase#27";
        o.introOver = true;
        o.reservedChannels = 1;
        o.standIns = {"scenes.menu", "scenes.levelselect"};
        o.standInsLeave = true;
        o.leaveTo = "scenes.menu";
        o.prepare = [this](gametest::GameFixture&) { defineLevels(); };
        start(o);
    }
    ~RunFixture() { stop(); }

    // Levels of the test's own replace the files, for the controller and the three builders that
    // read the level; the others build by the level number as always.
    void defineLevels() {
        auto& cache = h->engine().modules();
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
    std::shared_ptr<game::GameScene> run() const { return loaded<game::GameScene>(game::GameScene::kName); }
    std::shared_ptr<game::GameWonScene> won() const {
        return loaded<game::GameWonScene>(game::GameWonScene::kName);
    }
    std::shared_ptr<game::GameOverScene> lost() const {
        return loaded<game::GameOverScene>(game::GameOverScene::kName);
    }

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
    void tap(const engine::ObjectRef& obj) { tapOn(*obj); }
    // A tap on the jump area, away from every button.
    void jump() { h->tap(game::G().cx, game::G().bottom - 60); }

    static std::string clip(game::AudioModule::Role role, int hero = 1) {
        return std::filesystem::path(game::AudioModule::clipFile(hero, role)).filename().string();
    }
};

}  // namespace runfixture
