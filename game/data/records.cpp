#include "data/records.h"

#include <filesystem>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"
#include "game/save_passphrase.h"  // generated into the build folder

namespace game::data {
namespace {

constexpr std::array<RecordInfo, 9> kInfo = {{
    {RecordId::game, "gamedata1.json", "data.gamedata", "gamesdata"},
    {RecordId::checks, "checksdata1.json", "data.checksdata", "checkdata"},
    {RecordId::bosses, "bossesdata01.json", "data.bossesdata", "bossessettings"},
    {RecordId::headItems, "accedata1.json", "data.accedata", "accedataTable"},
    {RecordId::legsItems, "legsdata1.json", "data.legsdata", "legsdataTable"},
    {RecordId::topItems, "companionsalldata1.json", "data.companionsalldata", "companionssettings"},
    {RecordId::extra, "extradata1.json", "data.extradata", "extrasettings"},
    {RecordId::achievements, "achievedata1.json", "data.achievedata", "achievedataTable"},
    {RecordId::level, "leveldata1.json", "data.leveldata", "levelsdata"},
}};

std::shared_ptr<const engine::SaveCodec> g_codec;

// A bare file name only: the save files live directly in the documents folder.
bool isBareName(const std::string& file) {
    return !file.empty() && file != "." && file != ".." && file.find('/') == std::string::npos &&
           file.find('\\') == std::string::npos && file.find('\0') == std::string::npos;
}

std::filesystem::path documentPath(const std::string& file) {
    return engine::files::documentsDir() / file;
}

// A file that exists but does not decode: keep it as <name>.bad for a look later and put the
// default in its place, so the next start finds a good file.
Record setAsideAndRestore(RecordId id, const std::string& encodedDefault) {
    const std::string file = info(id).file;
    std::error_code ec;
    std::filesystem::rename(documentPath(file), documentPath(file + ".bad"), ec);
    const bool restored = store(encodedDefault, file);
    engine::log("saves: " + file + " could not be decoded; " +
                (ec ? std::string("it could not be set aside") : "set aside as " + file + ".bad") +
                (restored ? ", its default restored" : ", its default is used (not stored)"));
    return defaultRecord(id);
}

}  // namespace

const RecordInfo& info(RecordId id) { return kInfo[static_cast<size_t>(id)]; }

std::optional<RecordId> recordForFile(std::string_view file) {
    for (const auto& i : kInfo)
        if (file == i.file) return i.id;
    return std::nullopt;
}

// ---- The save encoding

const engine::SaveCodec& saveCodec() {
    if (!g_codec) {
        g_codec = std::make_shared<const engine::SaveCodec>(
            std::string_view(build::kSavePassphrase, build::kSavePassphraseLength));
    }
    return *g_codec;
}

void setSaveCodec(std::shared_ptr<const engine::SaveCodec> codec) { g_codec = std::move(codec); }

std::string encode(const Record& record) { return saveCodec().encode(record); }

std::optional<Record> decode(std::string_view text) { return saveCodec().decode(text); }

// ---- The table-to-file helper. On disk a value is its text and one line break.

std::optional<std::string> fetch(const std::string& file) {
    if (!isBareName(file)) return std::nullopt;
    auto text = engine::files::readText(documentPath(file));
    if (text && !text->empty() && text->back() == '\n') text->pop_back();
    return text;
}

bool store(const std::string& text, const std::string& file) {
    if (!isBareName(file)) {
        engine::log("saves: refused to store under a name that is not bare");
        return false;
    }
    return engine::files::writeTextAtomic(documentPath(file), text + "\n");
}

// ---- Record operations

Record read(RecordId id) {
    const std::string file = info(id).file;
    auto text = fetch(file);
    if (!text) {
        engine::log("saves: " + file + " is missing; its default is used");
        return defaultRecord(id);
    }
    if (auto record = decode(*text)) return std::move(*record);
    return setAsideAndRestore(id, encode(defaultRecord(id)));
}

bool write(RecordId id, const Record& record) {
    std::string text;
    try {
        text = encode(record);
    } catch (const std::exception& e) {
        engine::log(std::string("saves: ") + info(id).file + " not stored: " + e.what());
        return false;
    }
    return store(text, info(id).file);
}

void saveAndReadBack(RecordId id, Record& copy) {
    write(id, copy);  // a failed store leaves the old file; reading back then gives it
    copy = read(id);
}

void update(RecordId id, Record& copy, const std::function<void(Record&)>& change) {
    copy = read(id);
    change(copy);
    saveAndReadBack(id, copy);
}

// ---- Default modules and the bootstrap

DefaultRecordModule::DefaultRecordModule(RecordId id) : id_(id), record_(defaultRecord(id)) {
    // The bosses default reads the checks record when it loads, though it uses none of it.
    if (id == RecordId::bosses) (void)read(RecordId::checks);
}

void registerDataModules(engine::ModuleCache& cache) {
    for (RecordId id : kAllRecords)
        cache.define(info(id).module, [id] { return std::make_shared<DefaultRecordModule>(id); });
}

void bootstrap(engine::ModuleCache& cache) {
    for (RecordId id : kAllRecords)
        if (!cache.defined(info(id).module))
            cache.define(info(id).module, [id] { return std::make_shared<DefaultRecordModule>(id); });

    for (RecordId id : kAllRecords) {
        const std::string file = info(id).file;
        // 1. The default module: its field holds the default record.
        auto module = cache.require<DefaultRecordModule>(info(id).module);
        if (!module) continue;  // a foreign definition under the name: nothing to fill
        // 2. What is stored now.
        auto stored = fetch(file);
        // 3. The default, enciphered up front; only a missing or damaged file uses it.
        const std::string encodedDefault = encode(module->record());
        if (!stored) {
            // 4. A first start (or a deleted file): write the default and take it back.
            store(encodedDefault, file);
            engine::log("saves: " + file + " made from its default");
            if (auto back = decode(encodedDefault)) module->record() = std::move(*back);
            continue;
        }
        // 5. The file stays as it is; the field takes what it holds, fields and all.
        stored = fetch(file);
        std::optional<Record> record = stored ? decode(*stored) : std::nullopt;
        if (record)
            module->record() = std::move(*record);
        else
            module->record() = setAsideAndRestore(id, encodedDefault);
    }
}

}  // namespace game::data
