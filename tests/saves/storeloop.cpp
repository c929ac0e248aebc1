// storeloop DIR PHRASE: stores the game record again and again in DIR, one more coin each time, the way
// pickups do (the round trip, written by the background writer), and after every tenth store
// waits until it is on disk. It says "stored N" after each store and "flushed N" after each wait,
// on stdout, until it is killed. The kill test reads those lines and then kills it.
#include <cstdio>
#include <string>

#include <memory>

#include "data/records.h"
#include "engine/files.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    engine::files::setDocumentsDir(argv[1]);
    game::data::setSaveCodec(std::make_shared<const engine::SaveCodec>(argv[2]));  // the tests' phrase
    engine::ModuleCache cache;
    game::data::bootstrap(cache);
    for (long n = 1;; ++n) {
        game::data::Record r;
        game::data::update(game::data::RecordId::game, r,
                           [n](game::data::Record& rec) { rec["playerscoins"] = n; });
        std::printf("stored %ld\n", n);
        if (n % 10 == 0) {
            game::data::flushStores();
            std::printf("flushed %ld\n", n);
        }
        std::fflush(stdout);
    }
}
