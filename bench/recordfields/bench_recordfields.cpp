// What reading one field of a record copy costs through the typed reader (the table look-up, the
// kind and range checks), beside the plain JSON look-up it replaced; a damaged field (read as
// its default, the log off as in a player's game); an owned list; and building a default record.
#include <benchmark/benchmark.h>

#include "data/recordfields.h"

namespace {

namespace data = game::data;
using data::Record;
using data::RecordId;

void WholeField(benchmark::State& state, const char* stored) {
    Record game = data::defaultRecord(RecordId::game);
    game["playerscoins"] = Record::parse(stored);
    for (auto _ : state) benchmark::DoNotOptimize(data::wholeField(RecordId::game, game, "playerscoins"));
}

void PlainLookUp(benchmark::State& state) {
    const Record game = data::defaultRecord(RecordId::game);
    for (auto _ : state) benchmark::DoNotOptimize(game.value("playerscoins", 0));
}

void OwnedList(benchmark::State& state) {
    const Record top = data::defaultRecord(RecordId::topItems);
    const std::string key = data::ownedKey(RecordId::topItems, 6);  // the last of the table
    for (auto _ : state) benchmark::DoNotOptimize(data::listField(RecordId::topItems, top, key));
}

void DefaultRecord(benchmark::State& state, RecordId id) {
    for (auto _ : state) benchmark::DoNotOptimize(data::defaultRecord(id));
}

BENCHMARK_CAPTURE(WholeField, good, "12");
BENCHMARK_CAPTURE(WholeField, text, "\"abc\"");
BENCHMARK(PlainLookUp);
BENCHMARK(OwnedList);
BENCHMARK_CAPTURE(DefaultRecord, game_record, RecordId::game);
BENCHMARK_CAPTURE(DefaultRecord, wardrobe_record, RecordId::topItems);

}  // namespace

BENCHMARK_MAIN();
