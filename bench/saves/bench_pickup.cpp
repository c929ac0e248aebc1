// What a coin pickup costs its frame, on the real disk: a run of a flat level with a coin every
// 40 points along the hero's path, each frame timed on the wall clock. A pickup frame stores the
// game record (the collision rule's round trip: the store is encoded on the frame and written by
// the background writer). The baseline is every other frame of the same run: the scroll loop,
// physics, the collision rules and the glue, with no store. For comparison, the same store made
// on the frame the old way (an atomic write and rename in the documents folder), and the
// pickup's round trip on its own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "data/records.h"
#include "engine/files.h"
#include "globals.h"
#include "levelformat/levelfile.h"
#include "runsession.h"

namespace {

using Clock = std::chrono::steady_clock;

game::levels::LevelItem coin(double x) {
    game::levels::LevelItem it;
    it.filename = "graphics/levelsgfx/collectables/coin.png";
    it.type = "coin";
    it.position = {x, 470};
    it.allowedMovement = 180;
    return it;
}

struct Stats {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double at(double q) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    }
    void print(const char* what) {
        std::printf("%-44s n=%5zu  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", what, ms.size(), at(0.5),
                    at(0.99), ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()));
    }
};

// The coins the game record holds (read outside the timed step).
long long coins() { return game::data::read(game::data::RecordId::game).value("playerscoins", 0LL); }

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

}  // namespace

int main() {
    game::levels::Level level;
    level.screenBounds = {0, 200000};
    for (double x = -300; x < 24000; x += 40) level.coins.push_back(coin(x));
    player::RunOptions o;
    o.level = 5;
    o.levelContent = player::levelOf(std::move(level));
    player::RunSession run(o);
    std::printf("documents folder: %s\n", engine::files::documentsDir().c_str());
    run.step(130);  // past the auto-run start

    Stats pickup, plain;
    for (int i = 0; i < 6000; ++i) {
        const long long before = coins();
        const Clock::time_point t = Clock::now();
        run.engine().step();
        const double ms = msSince(t);
        (coins() > before ? pickup : plain).add(ms);
    }
    game::data::flushStores();

    // The store's own part of a pickup frame: the round trip as the collision rule makes it.
    Stats roundTrip;
    for (int i = 0; i < 2000; ++i) {
        game::data::Record r;
        const Clock::time_point t = Clock::now();
        game::data::update(game::data::RecordId::game, r, [](game::data::Record& rec) {
            rec["playerscoins"] = rec.value("playerscoins", 0LL) + 1;
        });
        roundTrip.add(msSince(t));
    }
    game::data::flushStores();

    // The old way: the same record's store made on the frame, renamed over the file.
    Stats onFrame;
    const auto file = engine::files::documentsDir() / "gamedata1.json";
    const std::string text = game::data::encode(game::data::read(game::data::RecordId::game)) + "\n";
    for (int i = 0; i < 2000; ++i) {
        const Clock::time_point t = Clock::now();
        engine::files::writeTextAtomic(file, text);
        onFrame.add(msSince(t));
    }

    pickup.print("frame with a coin pickup (store off the frame)");
    plain.print("frame without a pickup (baseline)");
    roundTrip.print("the pickup's round trip alone (store handed off)");
    onFrame.print("the store's write made on the frame (old way)");
    std::printf("coins stored: %lld\n", coins());
    return 0;
}
