// Resident memory of the game played through headless and drawn every frame, as a player goes:
// the menu, the hero screen, each of the six wardrobe shops, a run of the busiest level and the
// boss stage, then back to the menu; four rounds in one process. Prints the peak resident size
// (VmHWM) after the first round and at the end, and the resident size (VmRSS) on the menu after
// each round: a round that leaves more behind than the one before shows as growth.
//
// The baseline printed beside it is the same process before the game starts: the engine with its
// window surface, fonts and sound device open and no screen shown.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scenes.h"
#include "engine/testing.h"
#include "globals.h"
#include "registry.h"
#include "scenes/boss1.h"
#include "scenes/game.h"
#include "scenes/heroes.h"
#include "scenes/items.h"
#include "scenes/menu.h"
#include "startup.h"

namespace {

// A field of /proc/self/status in MB ("VmHWM", "VmRSS").
double statusMB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

void store(game::data::RecordId id, const std::string& key, game::data::Record value) {
    game::data::Record r = game::data::read(id);
    r[key] = std::move(value);
    game::data::write(id, r);
}

void visit(engine::Harness& h, const std::string& scene, int frames) {
    h->scenes().gotoScene(scene);
    h.step(frames);
}

}  // namespace

int main() {
    engine::Engine::Options o = engine::Harness::defaultOptions();
    o.renderEveryFrame = true;
    engine::Harness h(o);
    const double bare = statusMB("VmRSS");

    auto& cache = h->modules();
    game::registerModules(cache);
    game::startUp();
    h.step(400);  // the splash, then the language screen
    store(game::data::RecordId::checks, "languagechosen", 2);
    game::G().introison = false;
    game::G().introheronumber = 0;

    std::vector<double> settled;
    double firstPeak = 0;
    constexpr int kRounds = 4;
    for (int round = 1; round <= kRounds; ++round) {
        visit(h, game::MenuScene::kName, 90);
        visit(h, game::HeroesScene::kName, 90);
        for (int hero = 1; hero <= 6; ++hero) visit(h, game::shopSceneFor(hero), 60);
        store(game::data::RecordId::level, "currentlevel", 10);
        game::G().bossstage = false;
        visit(h, game::GameScene::kName, 400);
        game::G().bossstage = true;
        visit(h, game::Boss1Scene::kName, 400);
        game::G().bossstage = false;
        visit(h, game::MenuScene::kName, 90);
        settled.push_back(statusMB("VmRSS"));
        if (round == 1) firstPeak = statusMB("VmHWM");
    }

    std::printf("engine alone (baseline: headless engine, fonts and sound open, no screen): %.0f MB\n", bare);
    std::printf("peak resident, first round of menu, heroes, 6 shops, level 10 run, boss: %.0f MB\n",
                firstPeak);
    std::printf("peak resident after %d rounds: %.0f MB\n", kRounds, statusMB("VmHWM"));
    std::printf("resident on the menu after each round:");
    for (double mb : settled) std::printf(" %.0f", mb);
    std::printf(" MB\n");
    std::printf("growth from round 2 to round %d: %+.1f MB; textures cached at the end: %zu\n", kRounds,
                settled.back() - settled[1], h->renderer().cachedTextureCount());
    return 0;
}
