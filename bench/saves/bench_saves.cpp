// What one record change costs: the writer's round trip (read, store, read back) of the game
// record (a coin pickup does this inside a collision event) and of a wardrobe record (the
// largest), beside writing and reading the same record as plain JSON.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/records.h"
#include "engine/files.h"

namespace {

namespace fs = std::filesystem;
using game::data::Record;
using game::data::RecordId;

// A documents folder of the benchmark's own in the system's temp folder (TMPDIR, else /tmp).
struct Folder {
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "zinnoa-bench-saves-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw fs::filesystem_error("cannot make a folder", tmpl,
                                       std::error_code(errno, std::generic_category()));
        dir = tmpl;
        engine::files::setDocumentsDir(dir);
        static auto codec = std::make_shared<const engine::SaveCodec>("bench-only:pass/phrase#27ch");
        game::data::setSaveCodec(codec);
        engine::ModuleCache cache;
        game::data::bootstrap(cache);
    }
    ~Folder() {
        engine::files::flushWrites();  // no store still waiting for the folder to come back
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

void RoundTrip(benchmark::State& state, RecordId id) {
    Folder folder;
    int n = 0;
    for (auto _ : state) {
        Record copy = game::data::read(id);
        copy["besthours"] = ++n;  // any field; the whole record is written
        game::data::saveAndReadBack(id, copy);
        benchmark::DoNotOptimize(copy);
    }
}

void PlainJson(benchmark::State& state, RecordId id) {
    Folder folder;
    const fs::path file = folder.dir / "plain.json";
    Record record = game::data::defaultRecord(id);
    int n = 0;
    for (auto _ : state) {
        record["besthours"] = ++n;
        engine::files::writeTextAtomic(file, record.dump());
        auto back = Record::parse(*engine::files::readText(file));
        benchmark::DoNotOptimize(back);
    }
}

void Encode(benchmark::State& state, RecordId id) {
    Folder folder;
    Record record = game::data::defaultRecord(id);
    for (auto _ : state) {
        auto text = game::data::encode(record);
        auto back = game::data::decode(text);
        benchmark::DoNotOptimize(back);
    }
}

BENCHMARK_CAPTURE(RoundTrip, game_record, RecordId::game)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RoundTrip, wardrobe_record, RecordId::topItems)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainJson, game_record, RecordId::game)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainJson, wardrobe_record, RecordId::topItems)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Encode, game_record_in_memory, RecordId::game)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Encode, wardrobe_record_in_memory, RecordId::topItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
