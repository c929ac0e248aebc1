#include "data/records.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "data/recordfields.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/savecodec.h"
#include "game/save_key.h"  // derived by the build from the pass phrase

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

namespace files = engine::files;
namespace fs = std::filesystem;

// What this process holds of one save file.
struct Held {
    Record record;
    files::FileStamp stamp;    // the file as last read or written here
    uint64_t ticket = 0;       // the latest store handed to the background writer
    bool writing = false;      // that store is not on disk yet
    bool untouchable = false;  // it exists but could not be read: never written, never moved
};
// By full path, so that another documents folder (tests, the --documents option) starts empty.
std::map<fs::path, Held> g_held;
StorageProblem g_problem = StorageProblem::none;

// A bare file name only: the save files live directly in the documents folder.
bool isBareName(const std::string& file) {
    return !file.empty() && file != "." && file != ".." && file.find('/') == std::string::npos &&
           file.find('\\') == std::string::npos && file.find('\0') == std::string::npos;
}

fs::path documentPath(const std::string& file) { return (files::documentsDir() / file).lexically_normal(); }

void noteProblem(StorageProblem problem) {
    if (g_problem == StorageProblem::none) g_problem = problem;
}

StorageProblem problemOfWrite(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return StorageProblem::full;
        case EROFS:
        case EACCES:
        case EPERM: return StorageProblem::readOnly;
        default: return StorageProblem::other;
    }
}

// Takes what the background writer has finished: a store that is on disk gives its file's
// stamp; one that failed is a problem for the player to hear of.
void takeOutcomes() {
    for (const files::WriteOutcome& o : files::takeWriteOutcomes()) {
        if (!o.ok) {
            engine::log("saves: " + o.path.filename().string() + " not stored: " + o.message);
            noteProblem(problemOfWrite(o.error));
        }
        auto it = g_held.find(o.path);
        if (it == g_held.end() || o.ticket < it->second.ticket) continue;  // a later one waits
        Held& h = it->second;
        h.writing = false;
        // A newer write than ours (the file helper's store) leaves the stamp unknown: the file
        // is read again at the next read.
        if (o.ok && o.ticket == h.ticket) h.stamp = o.stamp;
    }
}

// The record as the store will write it: whole numbers whole, as a read-back would give, and
// every number within its field's range.
Record asStored(RecordId id, const Record& record) {
    Record stored = engine::wholeNumbersAsIntegers(record);
    keepInRange(id, stored);
    return stored;
}

void storeInBackground(Held& h, const fs::path& path, const std::string& text) {
    h.ticket = files::writeInBackground(path, text + "\n");
    h.writing = true;
}

// A file that exists but does not decode: keep it aside for a look later and put the default in
// its place, so the next start finds a good file. Should it not move, it is not written over.
void setAsideAndRestore(RecordId id, const fs::path& path, Held& h) {
    const std::string file = info(id).file;
    h.record = defaultRecord(id);
    int error = 0;
    std::optional<fs::path> aside = files::moveAside(path, error);
    if (!aside) {
        h.untouchable = true;
        noteProblem(problemOfWrite(error));
        engine::log("saves: " + file + " could not be decoded nor set aside (" + std::strerror(error) +
                    "); its default is used and the file is left as it is");
        return;
    }
    storeInBackground(h, path, encode(h.record));
    engine::log("saves: " + file + " could not be decoded; set aside as " + aside->filename().string() +
                ", its default restored");
}

// Reads the file into what is held. `status` tells the caller how the read went (the bootstrap,
// which makes a missing file, asks).
const Record& load(RecordId id, files::ReadStatus* status = nullptr) {
    const std::string file = info(id).file;
    const fs::path path = documentPath(file);
    auto [it, fresh] = g_held.try_emplace(path);
    Held& h = it->second;
    files::ReadResult r = files::readFile(path, kMaxSaveFileBytes);
    if (status) *status = r.status;
    switch (r.status) {
        case files::ReadStatus::ok:
            if (auto record = decode(r.text)) {
                h.record = std::move(*record);
                h.stamp = r.stamp;
            } else {
                setAsideAndRestore(id, path, h);
            }
            break;
        case files::ReadStatus::tooLarge:  // no record is that large: damaged
            setAsideAndRestore(id, path, h);
            break;
        case files::ReadStatus::missing:
            if (!status) engine::log("saves: " + file + " is missing; its default is used");
            h.record = defaultRecord(id);
            h.stamp = {};
            break;
        case files::ReadStatus::notRegular:
        case files::ReadStatus::failed:
            // Not a first start: whatever it holds is kept, and nothing is stored over it.
            engine::log("saves: " + file + " exists but cannot be read (" + r.reason() +
                        "); it is left as it is and nothing is stored over it");
            if (fresh) h.record = defaultRecord(id);
            h.untouchable = true;
            noteProblem(StorageProblem::unreadable);
            break;
    }
    return h.record;
}

Held& heldFor(RecordId id) {
    auto it = g_held.find(documentPath(info(id).file));
    if (it != g_held.end()) return it->second;
    (void)read(id);
    return g_held[documentPath(info(id).file)];
}

// The encoded record, or nothing (with a log line) when it cannot be encoded.
std::optional<std::string> encodeForStore(RecordId id, const Record& record) {
    try {
        return encode(record);
    } catch (const std::exception& e) {
        engine::log(std::string("saves: ") + info(id).file + " not stored: " + e.what());
        return std::nullopt;
    }
}

// What a store keeps of a record (asStored) and its text; nothing (with a log line) when it
// cannot be encoded. The depth is looked at first: making the stored copy recurses.
struct ForStore {
    Record record;
    std::string text;
};
std::optional<ForStore> prepareStore(RecordId id, const Record& record) {
    if (engine::nestingDepth(record) > engine::kMaxRecordDepth) {
        engine::log(std::string("saves: ") + info(id).file + " not stored: a record nested deeper than a record can be");
        return std::nullopt;
    }
    ForStore out{asStored(id, record), {}};
    std::optional<std::string> text = encodeForStore(id, out.record);
    if (!text) return std::nullopt;
    out.text = std::move(*text);
    return out;
}

// Files a killed store left beside the records.
void removeStaleTemporaries() {
    for (RecordId id : kAllRecords) {
        const fs::path temp = documentPath(std::string(".") + info(id).file + ".tmp");
        std::error_code ec;
        const auto type = fs::symlink_status(temp, ec).type();
        if (type != fs::file_type::regular && type != fs::file_type::symlink) continue;
        if (fs::remove(temp, ec))
            engine::log("saves: removed " + temp.filename().string() + " left by a killed store");
    }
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
        g_codec = std::make_shared<const engine::SaveCodec>(build::kSaveKey);
    }
    return *g_codec;
}

void setSaveCodec(std::shared_ptr<const engine::SaveCodec> codec) { g_codec = std::move(codec); }

std::string encode(const Record& record) { return saveCodec().encode(record); }

std::optional<Record> decode(std::string_view text) { return saveCodec().decode(text); }

// ---- The table-to-file helper. On disk a value is its text and one line break.

std::optional<std::string> fetch(const std::string& file) {
    if (!isBareName(file)) return std::nullopt;
    auto text = files::readText(documentPath(file), kMaxSaveFileBytes);
    if (text && !text->empty() && text->back() == '\n') text->pop_back();
    return text;
}

bool store(const std::string& text, const std::string& file) {
    if (!isBareName(file)) {
        engine::log("saves: refused to store under a name that is not bare");
        return false;
    }
    const files::WriteOutcome o = files::writeAndWait(documentPath(file), text + "\n");
    takeOutcomes();
    return o.ok;
}

// ---- Record operations

Record read(RecordId id) {
    takeOutcomes();
    auto it = g_held.find(documentPath(info(id).file));
    if (it != g_held.end()) {
        const Held& h = it->second;
        if (h.untouchable || h.writing || files::stampOf(it->first) == h.stamp) return h.record;
    }
    return load(id);
}

bool write(RecordId id, const Record& record) {
    takeOutcomes();
    std::optional<ForStore> stored = prepareStore(id, record);
    if (!stored) return false;
    Held& h = heldFor(id);
    const std::string file = info(id).file;
    if (h.untouchable) {
        engine::log("saves: " + file + " not stored: it could not be read, so it is kept as it is");
        noteProblem(StorageProblem::unreadable);
        return false;
    }
    const files::WriteOutcome o = files::writeAndWait(documentPath(file), stored->text + "\n");
    takeOutcomes();
    if (!o.ok) return false;  // what is held stays as it was
    h.record = std::move(stored->record);
    h.stamp = o.stamp;
    h.ticket = o.ticket;
    h.writing = false;
    return true;
}

void saveAndReadBack(RecordId id, Record& copy) {
    takeOutcomes();
    if (std::optional<ForStore> stored = prepareStore(id, copy)) {
        Held& h = heldFor(id);
        h.record = std::move(stored->record);  // play goes on with it, whether or not the disk keeps it
        if (h.untouchable) {
            engine::log(std::string("saves: ") + info(id).file +
                        " not stored: it could not be read, so it is kept as it is");
            noteProblem(StorageProblem::unreadable);
        } else {
            storeInBackground(h, documentPath(info(id).file), stored->text);
        }
    }
    copy = read(id);
}

void update(RecordId id, Record& copy, const std::function<void(Record&)>& change) {
    copy = read(id);
    change(copy);
    saveAndReadBack(id, copy);
}

StorageProblem takeStorageProblem() {
    takeOutcomes();
    return std::exchange(g_problem, StorageProblem::none);
}

void flushStores() {
    files::flushWrites();
    takeOutcomes();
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

    // A start reads every file afresh, after clearing away what a killed store left.
    files::flushWrites();
    takeOutcomes();
    g_problem = StorageProblem::none;
    for (RecordId id : kAllRecords) g_held.erase(documentPath(info(id).file));
    removeStaleTemporaries();

    for (RecordId id : kAllRecords) {
        // 1. The default module: its field holds the default record.
        auto module = cache.require<DefaultRecordModule>(info(id).module);
        if (!module) continue;  // a foreign definition under the name: nothing to fill
        // 2. What is stored now (the bosses default has read the checks record already).
        files::ReadStatus status = files::ReadStatus::ok;
        const bool known = g_held.count(documentPath(info(id).file)) > 0;
        Record stored = known ? read(id) : load(id, &status);
        if (status == files::ReadStatus::missing) {
            // 3, 4. A first start (or a deleted file): write the default and take it.
            if (std::optional<ForStore> first = prepareStore(id, module->record())) {
                Held& h = heldFor(id);
                h.record = std::move(first->record);
                storeInBackground(h, documentPath(info(id).file), first->text);
                engine::log(std::string("saves: ") + info(id).file + " made from its default");
            }
            module->record() = read(id);
            continue;
        }
        // 5. The file stays as it is; the field takes what it holds, fields and all (a damaged
        // file has been set aside and its default put in its place).
        module->record() = std::move(stored);
    }
    // The start knows at once whether its stores were kept.
    flushStores();
}

}  // namespace game::data
